// The fund container: its module tree follows the kind of fund shown.
#include "fundamentals/viewer/FundForm.h"

#include "fundamentals/viewer/ModuleTree.h"

namespace corvane {
namespace {

// The nodes that differ, the group they join as its last child and whether a money-market fund
// shows them. A group holds one of them at a time, so its order does not change with the funds
// shown before.
struct TFundVariantNode {
    const char* caption;
    const char* group;
    bool moneyFund;
    TModule module;
};
constexpr TFundVariantNode kVariantNodes[] = {
    {"基金升贴水", "价值分析", false, 54},
    {"货币基金每万份收益", "价值分析", true, 43},
    {"基金十大持有人", "持有人结构", false, 41},
};

}  // namespace

void TFundFrm::SetInnerCode(std::int64_t innerCode) {
    TF10Frm::SetInnerCode(innerCode);
    if (!CodeTable()) return;
    const bool moneyFund = (CodeTable()->GetMarket(innerCode) & 0xFF) == kMoneyFundMarket;
    AdjustFundModules(moneyFund);
    // A page of the other kind of fund (the premium or top holders on a money-market fund, its
    // yield on another) gives way to the start page: the new fund's tree does not list it.
    if (CurrentFrame() && !ListsModule(moneyFund, CurrentFrame()->Module())) ExecuteAction("actNav");
}

bool TFundFrm::ListsModule(bool moneyFund, TModule module) {
    for (const TFundVariantNode& variant : kVariantNodes)
        if (variant.module == module && variant.moneyFund != moneyFund) return false;
    return true;
}

int TFundFrm::FindModuleNode(const QString& caption) const {
    const QList<QTreeWidgetItem*> nodes = Tree()->NodesInOrder();
    for (int i = 0; i < nodes.size(); ++i) {
        if (nodes[i]->text(0) == caption) return i;
    }
    return -1;
}

void TFundFrm::AdjustFundModules(bool isMoneyFund) {
    moneyFund_ = isMoneyFund;
    for (const TFundVariantNode& variant : kVariantNodes) {
        const int index = FindModuleNode(QString::fromUtf8(variant.caption));
        if (variant.moneyFund == isMoneyFund) {
            if (index >= 0) continue;
            const int group = FindModuleNode(QString::fromUtf8(variant.group));
            if (group < 0) continue;
            Tree()->AddLeaf(Tree()->NodesInOrder()[group], QString::fromUtf8(variant.caption));
        } else if (index >= 0) {
            Tree()->RemoveNode(Tree()->NodesInOrder()[index]);
        }
    }
}

}  // namespace corvane

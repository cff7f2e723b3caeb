// The fund container: its module tree follows the kind of fund shown.
#include "fundamentals/viewer/FundForm.h"

#include "fundamentals/viewer/ModuleTree.h"

namespace corvane {
namespace {

// The nodes that differ, the group they join, the node they follow there (so that the group's
// order does not change with the funds shown before) and whether a money-market fund shows them.
struct TFundVariantNode {
    const char* caption;
    const char* group;
    const char* after;
    bool moneyFund;
};
constexpr TFundVariantNode kVariantNodes[] = {
    {"基金升贴水", "价值分析", "基金净值", false},
    {"货币基金每万份收益", "价值分析", "基金净值", true},
    {"基金十大持有人", "持有人结构", "基金份额结构", false},
};

// The place after the child captioned `after`; the end of the group when it has none.
int PlaceAfter(const QTreeWidgetItem& group, const char* after) {
    for (int i = 0; i < group.childCount(); ++i)
        if (group.child(i)->text(0) == QString::fromUtf8(after)) return i + 1;
    return group.childCount();
}

}  // namespace

void TFundFrm::SetInnerCode(std::int64_t innerCode) {
    TF10Frm::SetInnerCode(innerCode);
    if (CodeTable()) AdjustFundModules((CodeTable()->GetMarket(innerCode) & 0xFF) == kMoneyFundMarket);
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
            QTreeWidgetItem* parent = Tree()->NodesInOrder()[group];
            const int place = PlaceAfter(*parent, variant.after);
            QTreeWidgetItem* node = Tree()->AddLeaf(parent, QString::fromUtf8(variant.caption));
            parent->insertChild(place, parent->takeChild(parent->indexOfChild(node)));
        } else if (index >= 0) {
            Tree()->RemoveNode(Tree()->NodesInOrder()[index]);
        }
    }
}

}  // namespace corvane

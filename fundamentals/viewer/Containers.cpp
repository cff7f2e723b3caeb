// The seven container forms as data: trees, actions and start pages.
#include "fundamentals/viewer/Containers.h"

#include <array>

namespace corvane {
namespace {

TActionPlan Action(const char* name, const std::string& caption, TModule module, TActionPage page) {
    TActionPlan action;
    action.name = name;
    action.caption = caption;
    action.module = module;
    action.page = page;
    return action;
}
TActionPlan Page(const char* name, const char* caption, TModule module) {
    return Action(name, caption, module, TActionPage::Module);
}
TActionPlan Listed(const char* name, const char* caption, TModule module, TPageFamily family, int kind,
                   const char* title) {
    TActionPlan action = Action(name, caption, module, TActionPage::Family);
    action.family = family;
    action.kind = kind;
    action.title = title;
    action.fillClient = true;
    return action;
}
TActionPlan NoHandler(const char* name, const char* caption) { return Action(name, caption, 0, TActionPage::None); }

// Stocks, and every security the hub does not route elsewhere: modules 1-28.
TContainerPlan StockPlan() {
    TContainerPlan plan;
    plan.name = "TStockFrm";
    plan.kind = TFormKind::Stock;
    plan.tree = {
        {"开始界面", {{"快速导航", {}}}},
        {"资讯与评论", {{"公司资讯", {}}, {"公司评论", {}}}},
        {"公司基本资料", {{"公司概况", {}}}},
        {"股东股本", {{"股本结构", {}}, {"大股东", {}}, {"大流通股东", {}}, {"基金持仓", {}}}},
        {"财务状况",
         {{"业绩状况", {}}, {"分红送配", {}}, {"重要财务指标", {}}, {"资产负债表", {}}, {"利润及利润分配表", {}},
          {"现金流量表", {}}}},
        {"公司文档", {{"日常公告", {}}, {"季报中报年报", {}}, {"发行新股与配股", {}}}},
    };
    using F = TPageFamily;
    plan.actions = {
        Action("actNavigate", "快速导航", 1, TActionPage::Start),
        Page("actGeneral", "公司概况", 13),
        Page("actManagers", "高级管理人员", 4),
        Page("actAchieveReport", "业绩预报", 10),
        NoHandler("actCollect", "募集资金投向"),
        Page("actStructure", "股本结构", 3),
        Page("actTop10", "大股东", 2),
        Page("actRelation", "关联公司", 8),
        Listed("actComment", "公司评论", 28, F::News, 55, " 公司评论 "),
        Listed("actNews", "公司资讯", 27, F::News, 54, " 公司资讯 "),
        Page("actAudit", "审计意见", 9),
        Page("actTrade", "关联交易", 11),
        Page("actFinanceIndex", "重要财务指标", 15),
        Page("actBonus", "分红送配", 14),
        Page("actFundHolder", "基金持仓", 6),
        Page("actLtgd", "大流通股东", 5),
        Page("actProfits", "业绩状况", 7),
        Listed("actRCGG", "日常公告", 23, F::Documents, 1, " 日常公告 "),
        Listed("actDQBG", "季报中报年报", 24, F::Documents, 2, " 季报中报年报 "),
        Listed("actRZGB", "发行新股与配股", 25, F::Documents, 3, " 发行新股与配股 "),
        Listed("actGSZC", "公司章程", 26, F::Documents, 4, " 公司章程 "),
        Page("actCHMX", "存货明细", 22),
        NoHandler("actSLMX", "税率明细"),
        NoHandler("actZQKR", "应收账款主要欠款人"),
        NoHandler("actGDQK", "应收账款大股东欠款"),
        NoHandler("actZZSB", "应交增值税明细表"),
        Page("actJZZB", "资产减值准备明细表", 19),
        Page("actZLFX", "应收账款账龄分析", 21),
        Page("actQYZJ", "股东权益增减变动表", 20),
        Page("actXJLL", "现金流量表", 18),
        Page("actLRFP", "利润及利润分配表", 17),
        Page("actZCFZ", "资产负债表", 16),
    };
    plan.start.module = 1;
    plan.start.width = 736;
    plan.start.height = 492;
    const std::array<const char*, 9> buttons = {"btnGSGK", "btnYJZK", "btnFHSP", "btnGBJG", "btnSDGD",
                                                "btnLTGD", "btnCWZB", "btnYJYB", "btnGSXW"};
    const std::array<const char*, 9> actions = {"actGeneral", "actProfits",      "actBonus",
                                                "actStructure", "actTop10",      "actLtgd",
                                                "actFinanceIndex", "actAchieveReport", "actNews"};
    for (int i = 0; i < 9; ++i) {
        plan.start.buttons.push_back(TStartButtonPlan{buttons[i], 40 + 176 * (i % 3), 136 * (i / 3), 165, 125, actions[i]});
    }
    plan.pageButtons = false;
    return plan;
}

// A container whose pages are not built yet: its start page and one action per module of its
// range, by the module's caption; news modules open the news page on their channel.
struct TNewsModule {
    TModule module;
    int channel;
};

TContainerPlan RangePlan(const char* name, TFormKind kind, TModule first, TModule last,
                         std::initializer_list<TNewsModule> news, bool pageButtons) {
    TContainerPlan plan;
    plan.name = name;
    plan.kind = kind;
    plan.start.module = first;
    TTreeNodePlan pages{kind == TFormKind::Fund    ? "基金资料"
                        : kind == TFormKind::Index ? "财经资讯"
                                                   : "债券资料",
                        {}};
    for (int module = first; module <= last; ++module) {
        const std::string caption = ModuleName(static_cast<TModule>(module));
        if (caption == ModuleName(0)) continue;
        TActionPlan action = Action("", caption, static_cast<TModule>(module), TActionPage::Module);
        action.name = "act" + std::to_string(module);
        if (module == first) action.page = TActionPage::Start;
        for (const TNewsModule& n : news) {
            if (n.module == module) {
                action.page = TActionPage::Family;
                action.family = TPageFamily::News;
                action.kind = n.channel;
                action.title = " " + caption + " ";
                action.fillClient = true;
            }
        }
        plan.actions.push_back(action);
        if (module != first) pages.children.push_back({caption, {}});
    }
    plan.tree = {{"开始界面", {{ModuleName(first), {}}}}, pages};
    plan.pageButtons = pageButtons;
    return plan;
}

TContainerPlan IndexPlan() {
    TContainerPlan plan = RangePlan("TIndexForm", TFormKind::Index, 119, 188, {}, false);
    // The share-reform pages 201-205 and the share-reform and warrant news columns 206-214.
    const TContainerPlan reform = RangePlan("", TFormKind::Index, 201, 214,
                                            {{206, 105}, {207, 106}, {208, 107}, {209, 108}, {210, 109},
                                             {211, 110}, {212, 111}, {213, 112}, {214, 113}},
                                            false);
    for (const TActionPlan& action : reform.actions) {
        TActionPlan page = action;
        if (page.page == TActionPage::Start) page.page = TActionPage::Module;
        plan.actions.push_back(page);
        plan.tree.back().children.push_back({action.caption, {}});
    }
    return plan;
}

std::array<TContainerPlan, kFormCount> BuildPlans() {
    return {
        StockPlan(),
        RangePlan("TFundFrm", TFormKind::Fund, 29, 55, {{53, 56}}, false),
        RangePlan("TDebt_GZForm", TFormKind::TreasuryBond, 56, 64, {{61, 57}}, true),
        RangePlan("TDebt_QZForm", TFormKind::CorporateBond, 65, 73, {{70, 58}}, true),
        RangePlan("TDebt_ZZForm", TFormKind::ConvertibleBond, 80, 103, {{81, 59}, {82, 60}}, true),
        RangePlan("TDebt_HGForm", TFormKind::Repo, 74, 79, {{76, 61}}, true),
        IndexPlan(),
    };
}

}  // namespace

const TContainerPlan& ContainerPlanOf(TFormKind kind) {
    static const std::array<TContainerPlan, kFormCount> plans = BuildPlans();
    return plans[static_cast<int>(kind)];
}

}  // namespace corvane

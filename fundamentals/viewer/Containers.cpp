// The seven container forms as data: trees, actions and start pages.
#include "fundamentals/viewer/Containers.h"

#include <array>
#include <span>

#include "common/ClientMessages.h"

namespace corvane {
namespace {

// Builds the tables that describe seven container forms: a navigation tree, a list of actions that
// tie a caption to a module number and a kind of page, and a start page with buttons. Small
// helpers make one action each, a plan function per form puts them together (one function serves
// both bond forms), and ContainerPlanOf hands the finished plan out by form kind. The parts are
// linked by plain text: a start button names its action, and a tree node carries the same caption
// as its action. The compiler checks none of these links, so a renamed action or caption must be
// changed in every place.
TActionPlan Action(const char* name, const std::string& caption, TModule module, TActionPage page) {
    TActionPlan action;
    action.name = name;
    action.caption = caption;
    action.module = module;
    action.page = page;
    return action;
}
// Family, kind, title and fillClient keep the defaults of TActionPlan. A caller that needs another
// value sets it on the returned action, as `reform` and `filling` do further down.
TActionPlan Page(const char* name, const char* caption, TModule module) {
    return Action(name, caption, module, TActionPage::Module);
}
// A page of a family with its kind or channel and title; `fillClient`: aligned to the whole
// client area (news, documents, code lists, trade rankings) or kept at its design size.
TActionPlan Listed(const char* name, const char* caption, TModule module, TPageFamily family, int kind,
                   const char* title, bool fillClient = true) {
    // `kind` only has meaning within its family, so the same number recurs: 1 is 今日提示 under News,
    // 涨跌幅 under TradeRanking and 日常公告 under Documents. Family and kind must therefore be changed
    // together.
    TActionPlan action = Action(name, caption, module, TActionPage::Family);
    action.family = family;
    action.kind = kind;
    action.title = title;
    action.fillClient = fillClient;
    return action;
}
// Module 0 with page None keeps the action in the list under its name and caption although it
// leads to no page. In the stock form these captions have no tree node either.
TActionPlan NoHandler(const char* name, const char* caption) { return Action(name, caption, 0, TActionPage::None); }
TActionPlan WithListExpanded(TActionPlan action, const char* list) {
    // The action arrives by value, so this can wrap a fresh Page(...) inside an initializer list
    // and hand back the changed copy.
    action.expandList = list;
    return action;
}
// The module passed here has to equal the start.module of the same plan, for example 74 in the
// repo form and 29 in the fund form.
TActionPlan Start(const char* name, const char* caption, TModule module) {
    return Action(name, caption, module, TActionPage::Start);
}
// A form's actions by category, in order: each action takes its category's name.
using TCategory = std::pair<const char*, std::vector<TActionPlan>>;
// Appends to plan.actions and clears nothing, so the final order is the order of the rows. A
// category may appear in several rows; the repo form uses that to keep its modules in sequence.
void AddCategorised(TContainerPlan& plan, std::span<const TCategory> categories) {
    for (const auto& [category, actions] : categories) {
        // The loop variable is a copy because the table behind the span is const. The copy gets
        // its category and is then moved into the plan, while the table stays as written.
        for (TActionPlan action : actions) {
            action.category = category;
            plan.actions.push_back(std::move(action));
        }
    }
}

// Stocks, and every security the hub does not route elsewhere: modules 1-28.
TContainerPlan StockPlan() {
    // This plan lists its actions directly instead of going through AddCategorised, so their
    // category keeps its default.
    TContainerPlan plan;
    plan.name = "TStockFrm";
    plan.kind = TFormKind::Stock;
    // A node is a caption followed by its children, and empty braces make a leaf. Leaf captions
    // repeat the action captions character for character; the padded titles such as " 公司评论 " are a
    // separate text and do not match a node.
    plan.tree = {
        {"开始界面", {{"快速导航", {}}}},
        {"资讯与评论", {{"公司资讯", {}}, {"公司评论", {}}}},
        // Every built page has a node: those other pages do not link to follow their group's pages.
        {"公司基本资料", {{"公司概况", {}}, {"高级管理人员", {}}, {"关联公司", {}}}},
        {"股东股本", {{"股本结构", {}}, {"大股东", {}}, {"大流通股东", {}}, {"基金持仓", {}}}},
        {"财务状况",
         {{"业绩状况", {}}, {"分红送配", {}}, {"重要财务指标", {}}, {"资产负债表", {}}, {"利润及利润分配表", {}},
          {"现金流量表", {}}, {"业绩预报", {}}, {"审计意见", {}}, {"关联交易", {}}, {"存货明细", {}},
          {"资产减值准备明细表", {}}, {"应收账款账龄分析", {}}, {"股东权益增减变动表", {}}}},
        {"公司文档", {{"日常公告", {}}, {"季报中报年报", {}}, {"发行新股与配股", {}}, {"公司章程", {}}}},
    };
    using F = TPageFamily;
    // The entries do not follow module order (1, 13, 4, 10 and so on), so an action's position
    // says nothing about its module. Look an action up by its name or caption, not by its index.
    plan.actions = {
        Action("actNavigate", "快速导航", 1, TActionPage::Start),
        Page("actGeneral", "公司概况", 13),
        Page("actManagers", "高级管理人员", 4),
        Page("actAchieveReport", "业绩预报", 10),
        NoHandler("actCollect", "募集资金投向"),
        WithListExpanded(Page("actStructure", "股本结构", 3), "TLChange"),  // the share changes, all open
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
    // Module 1 is the same number that actNavigate carries above. The button grid below has to fit
    // this size: its last column ends at 392 + 165 = 557 of 736, its last row at 272 + 125 = 397
    // of 492.
    plan.start.module = 1;
    plan.start.width = 736;
    plan.start.height = 492;
    // This array and the next are paired by index, so an entry moved in one must move in the
    // other. For example buttons[3], btnGBJG, opens actions[3], actStructure.
    const std::array<const char*, 9> buttons = {"btnGSGK", "btnYJZK", "btnFHSP", "btnGBJG", "btnSDGD",
                                                "btnLTGD", "btnCWZB", "btnYJYB", "btnGSXW"};
    const std::array<const char*, 9> actions = {"actGeneral", "actProfits",      "actBonus",
                                                "actStructure", "actTop10",      "actLtgd",
                                                "actFinanceIndex", "actAchieveReport", "actNews"};
    // Fills a grid of three columns row by row: i % 3 gives the column and i / 3 the row. For i =
    // 5 that is column 2, row 1, so btnLTGD lands at left 40 + 352 = 392, top 136. Steps of 176
    // and 136 around buttons of 165 by 125 leave gaps of 11 both ways.
    for (int i = 0; i < 9; ++i) {
        plan.start.buttons.push_back(TStartButtonPlan{buttons[i], 40 + 176 * (i % 3), 136 * (i / 3), 165, 125, actions[i]});
    }
    // The statement pages reach their export, compare and trend dialogs only through these
    // buttons: shown, disabled until a page raises them.
    plan.pageButtons = true;
    return plan;
}

// The government-bond and corporate-bond forms: one form twice, by its member row.
struct TBondFormMember {
    const char* name;       // "TDebt_GZForm"
    TFormKind kind;
    // Goes into the middle of each action name: "GZ" gives ActGZ_GKXX for a page and
    // actDebt_GZMinute for a chart.
    const char* code;       // "GZ": the actions' names
    const char* startNode;  // the first tree node's caption
    // The form takes up nine numbers in a row. With 56 the pages are 57 to 64, and the corporate
    // form starts right behind at 65, so a ninth page would collide with it.
    TModule first;          // the start page; the eight pages follow in the table's order
    // Passed as the `kind` of the News page and used for no other row. It is a channel number, not
    // a module: the treasury form's channel 57 has nothing to do with its module 57.
    int newsChannel;
};

// Whatever differs between the two bond forms comes in through `member`; the rest of the tree, the
// rows, the sizes and the button positions are shared. An edit to the shared part therefore
// changes both forms at once.
TContainerPlan BondPlan(const TBondFormMember& member) {
    TContainerPlan plan;
    plan.name = member.name;
    plan.kind = member.kind;
    plan.tree = {
        {member.startNode, {{"快速导航", {}}}},
        {"债券发行资料", {{"发行资料", {}}}},
        {"债券基本资料", {{"概况信息", {}}}},
        {"债券付息资料", {{"付息资料", {}}}},
        {"公告资讯", {{"债券公告", {}}, {"资讯与评论", {}}}},
        {"相关债券", {{"相同发行人", {}}, {"相近到期日", {}}, {"相同付息方式", {}}}},
    };
    // Copied into a std::string so that "Act" + code joins text; with two plain character pointers
    // the + would not compile.
    const std::string code = member.code;
    auto name = [&](const char* part) { return "Act" + code + "_" + part; };
    // Offset 0 is the start page and the pages count from 1. The cast turns the sum back into a
    // TModule.
    auto at = [&](int offset) { return static_cast<TModule>(member.first + offset); };
    struct TRow {
        const char* part;
        const char* category;
        const char* caption;
    };
    // The position of a row fixes its module: row 0, FXZL, becomes first + 1, which is 57 for
    // treasury and 66 for corporate bonds, and row 7, XTFX, becomes 64 and 73. Inserting or
    // swapping rows renumbers the pages, so the order must stay.
    const TRow pages[] = {
        {"FXZL", "债券发行资料", "发行资料"}, {"GKXX", "债券基本资料", "概况信息"}, {"ZQFX", "债券付息资料", "付息资料"},
        {"ZQGG", "公告资讯", "债券公告"},     {"News", "公告资讯", "资讯与评论"},   {"TFXR", "相关债券", "相同发行人"},
        {"XJQX", "相关债券", "相近到期日"},   {"XTFX", "相关债券", "相同付息方式"},
    };
    // The string behind c_str() lives only until the end of this statement, so the action has to
    // keep its own copy of the name.
    plan.actions.push_back(Action(name("Navigate").c_str(), "快速导航", member.first, TActionPage::Start));
    // Categories are set by hand in this plan. The start action gets the plain 开始界面, while the
    // tree's first node shows member.startNode, so the two texts differ on purpose of display and
    // must not be used to find each other.
    plan.actions.back().category = "开始界面";
    // The bound 8 is the number of rows in `pages`; a row added there is skipped unless this
    // number grows with it.
    for (int i = 0; i < 8; ++i) {
        const TRow& row = pages[i];
        // row.part is a character pointer, so it is wrapped in a std::string to compare the text
        // and not the address. The name is left empty here because it is put together at run time
        // and filled in just below.
        TActionPlan action = std::string(row.part) == "News"
                                 ? Listed("", row.caption, at(i + 1), TPageFamily::News, member.newsChannel, " 资讯与评论 ")
                                 : Page("", row.caption, at(i + 1));
        action.name = name(row.part);
        action.category = row.category;
        // The notices fill the whole client area.
        if (std::string(row.part) == "ZQGG") action.fillClient = true;
        plan.actions.push_back(action);
    }
    // Reached only through the host's messages: no tree node carries their captions.
    plan.actions.push_back(Action(("actDebt_" + code + "Minute").c_str(), "债券分时走势", 0, TActionPage::MinuteChart));
    plan.actions.push_back(Action(("actDebt_" + code + "History").c_str(), "债券历史K线", 0, TActionPage::KLineChart));
    // Marks the two chart actions pushed just above. The list then holds 1 start, 8 page and 2
    // chart actions, so the loop covers indexes 9 and 10. An action pushed between the charts and
    // this line would shift the range and leave the first chart without its category.
    for (std::size_t i = plan.actions.size() - 2; i < plan.actions.size(); ++i) plan.actions[i].category = "债券行情";
    // The values are module, width, height and the buttons, each with name, left, top, width,
    // height and target action. Button names are the same in both bond forms, but the targets go
    // through `name`, so btnGKXX opens ActGZ_GKXX in one and ActQZ_GKXX in the other.
    plan.start = {member.first, 516, 353,
                  {{"btnGKXX", 80, 8, 165, 125, name("GKXX")},
                   {"btnFXZL", 296, 8, 165, 125, name("FXZL")},
                   {"btnZQFX", 184, 168, 165, 125, name("ZQFX")}}};
    // No bond page offers export, comparison or trend: the buttons stay, disabled.
    plan.pageButtons = true;
    return plan;
}

// Treasury repos: modules 74-79.
TContainerPlan RepoPlan() {
    TContainerPlan plan;
    plan.name = "TDebt_HGForm";
    plan.kind = TFormKind::Repo;
    // 国债回购概况 and 资讯与评论 are top-level nodes without children, so the node itself carries the
    // caption of its action. The tree order is independent of the action order below.
    plan.tree = {
        {"开始界面", {{"快速导航", {}}}},
        {"国债回购概况", {}},
        {"资讯与评论", {}},
        {"回购相关概念", {{"回购规则", {}}, {"回购概念", {}}, {"回购品种", {}}}},
    };
    // 回购相关概念 appears twice so that the actions run from module 74 to 79 without a break. Merging
    // the two rows would put 78 and 79 ahead of 76.
    const TCategory categories[] = {
        {"开始界面", {Start("ActHG_Navigate", "快速导航", 74)}},
        {"回购相关概念", {Page("ActHG_HGGZ", "回购规则", 75)}},
        {"资讯与评论", {Listed("ActHG_News", "资讯与评论", 76, TPageFamily::News, 61, " 资讯与评论 ")}},
        {"国债回购概况", {Page("ActHG_HGGK", "国债回购概况", 77)}},
        {"回购相关概念", {Page("ActHG_HGGN", "回购概念", 78), Page("ActHG_HGPZ", "回购品种", 79)}},
    };
    AddCategorised(plan, categories);
    // Button names need not resemble their targets: btnDebt_HG_HGPL opens ActHG_News. Only the
    // last field decides where a button leads.
    plan.start = {74, 580, 404,
                  {{"btnDebt_HG_HGGK", 88, 40, 165, 125, "ActHG_HGGK"},
                   {"btnDebt_HG_HGPL", 352, 40, 165, 125, "ActHG_News"},
                   {"btnDebt_HG_HGGN", 224, 208, 165, 125, "ActHG_HGGN"}}};
    plan.pageButtons = true;
    return plan;
}

// Convertible bonds: modules 80-103. The issuer's statement and report pages hang under the
// bond's own pages; 转股条款 comes before 高级管理人员 in the tree.
TContainerPlan ConvertiblePlan() {
    TContainerPlan plan;
    plan.name = "TDebt_ZZForm";
    plan.kind = TFormKind::ConvertibleBond;
    // The first node reads 可转债档案开始界面 while the start action's category is 开始界面. Category and tree
    // group are separate texts, and the tie between tree and action is the leaf caption.
    plan.tree = {
        {"可转债档案开始界面", {{"快速导航", {}}}},
        {"资讯与评论", {{"公司资讯", {}}, {"公司评论", {}}}},
        {"公司基本资料",
         {{"基本资料", {}}, {"可转债发行资料", {}}, {"证券概况", {}}, {"转股条款", {}}, {"高级管理人员", {}},
          {"业绩预告", {}}, {"份额变动", {}}}},
        {"债券付息资料", {{"付息资料", {}}}},
        {"持有人情况", {{"十大持有人一览", {}}}},
        {"财务状况",
         {{"业绩状况", {}}, {"分红送配", {}}, {"重要财务指标", {}}, {"资产负债表", {}}, {"利润及利润分配表", {}},
          {"现金流量表", {}}, {"资产减值准备明细表", {}}, {"股东权益增减变动表", {}}}},
        {"财务附注", {{"应收账款账龄分析", {}}, {"存货明细", {}}}},
        {"审计意见", {}},
        {"关联交易", {}},
    };
    using F = TPageFamily;
    // Page has no parameter for filling the client area, so this sets the flag on a copy. It is
    // used for modules 99 and 100.
    auto filling = [](TActionPlan action) {
        action.fillClient = true;
        return action;
    };
    // The two chart actions stay without a tree node: nothing runs them.
    auto quote = [](const char* name, const char* caption, TActionPage chart) { return Action(name, caption, 0, chart); };
    // The page actions run from 80 to 103 in order, one number each, followed by the two chart
    // actions with module 0. The chart entries differ from NoHandler ones in that they name a
    // chart as their page.
    const TCategory categories[] = {
        {"开始界面", {Start("ActZZ_Navigate", "快速导航", 80)}},
        {"资讯与评论",
         {Listed("ActZZ_News", "公司资讯", 81, F::News, 59, " 公司资讯 "),
          Listed("ActZZ_Comment", "公司评论", 82, F::News, 60, " 公司评论 ")}},
        {"公司基本资料",
         {Page("ActZZ_ZQGY", "基本资料", 83), Page("ActZZ_FXZL", "可转债发行资料", 84), Page("ActZZ_ZQGK", "证券概况", 85),
          Page("ActZZ_GGRY", "高级管理人员", 86), Page("ActZZ_YJYG", "业绩预告", 87), Page("ActZZ_FEBD", "份额变动", 88),
          Page("ActZZ_ZGTK", "转股条款", 89)}},
        {"债券付息资料", {Page("ActZZ_ZQFX", "付息资料", 90)}},
        {"持有人情况", {Page("ActZZ_SDCY", "十大持有人一览", 91)}},
        {"财务状况",
         {Page("ActZZ_YJZK", "业绩状况", 92), Page("ActZZ_FHSP", "分红送配", 93), Page("ActZZ_CWZB", "重要财务指标", 94),
          Page("ActZZ_ZCFZ", "资产负债表", 95), Page("ActZZ_LRFP", "利润及利润分配表", 96),
          Page("ActZZ_XJLL", "现金流量表", 97), Page("ActZZ_JZZB", "资产减值准备明细表", 98),
          filling(Page("ActZZ_QYZJ", "股东权益增减变动表", 99))}},
        {"财务附注", {filling(Page("ActZZ_ZLFX", "应收账款账龄分析", 100)), Page("ActZZ_CHMX", "存货明细", 101)}},
        {"审计意见", {Page("ActZZ_SJYJ", "审计意见", 102)}},
        {"关联交易", {Page("ActZZ_GLJY", "关联交易", 103)}},
        {"债券行情",
         {quote("actDebt_ZZ_Minute", "债券分时走势", TActionPage::MinuteChart),
          quote("actDebt_ZZ_History", "债券历史K线", TActionPage::KLineChart)}},
    };
    AddCategorised(plan, categories);
    // Nine buttons in three columns at 40, 216 and 392 and three rows at 0, 144 and 288. The last
    // one ends at 557 of 604 across and 413 of 468 down, so a fourth row or column needs a larger
    // page.
    plan.start = {80, 604, 468,
                  {{"btnDebt_ZZ_JBZL", 40, 0, 165, 125, "ActZZ_ZQGY"},
                   {"btnDebt_ZZ_YJYG", 216, 0, 165, 125, "ActZZ_YJYG"},
                   {"btnDebt_ZZ_ZQGK", 392, 0, 165, 125, "ActZZ_ZQGK"},
                   {"btnDebt_ZZ_FHSP", 40, 144, 165, 125, "ActZZ_FHSP"},
                   {"btnDebt_ZZ_FEBD", 216, 144, 165, 125, "ActZZ_FEBD"},
                   {"btnDebt_ZZ_SDCY", 392, 144, 165, 125, "ActZZ_SDCY"},
                   {"btnDebt_ZZ_CWZB", 40, 288, 165, 125, "ActZZ_CWZB"},
                   {"btnDebt_ZZ_ZQFX", 216, 288, 165, 125, "ActZZ_ZQFX"},
                   {"btnDebt_ZZ_GSXW", 392, 288, 165, 125, "ActZZ_News"}}};
    // Export, compare and trend show on the toolbar; no page of this form enables them.
    plan.pageButtons = true;
    return plan;
}

// Funds: modules 29-55. The tree as stored; TFundFrm adjusts it to the kind of fund.
TContainerPlan FundPlan() {
    TContainerPlan plan;
    plan.name = "TFundFrm";
    plan.kind = TFormKind::Fund;
    plan.tree = {
        {"开始界面", {{"快速导航", {}}}},
        // Every page of the actions below has a node, under the group its pages belong with.
        {"基金基本资料",
         {{"基金概况", {}}, {"基金首次发行", {}}, {"基金扩募", {}}, {"基金经理", {}}, {"基金发起人", {}}, {"基金托管人", {}}}},
        // The premium (the yield for a money-market fund) is the group's last child.
        {"价值分析", {{"基金净值", {}}, {"基金操盘统计", {}}, {"基金升贴水", {}}}},
        {"投资组合分析", {{"基金持仓", {}}, {"基金持仓调整", {}}, {"行业配置及调整", {}}, {"资产配置及调整", {}}}},
        {"基金分红", {}},
        {"财务状况", {{"资产负债表", {}}, {"利润表", {}}, {"财务指标", {}}}},
        {"基金管理公司", {{"基金管理公司概况", {}}, {"基金管理公司业绩", {}}, {"基金管理公司交叉持仓", {}}}},
        {"持有人结构", {{"基金份额结构", {}}}},
        {"基金文档", {{"基金公告", {}}, {"业绩报告", {}}, {"资讯与评论", {}}}},
    };
    using F = TPageFamily;
    // The list covers modules 29 to 55 once each but not in order: the start page, 29, and 43
    // stand at the end. Names must be copied exactly, since ActCWZB starts with a capital where
    // its neighbours do not.
    plan.actions = {
        Page("actGLR", "基金管理公司概况", 30),
        Page("actGSYJ", "基金管理公司业绩", 31),
        Page("actJJCC", "基金持仓", 32),
        Page("actCCTZ", "基金持仓调整", 33),
        Page("actHYTZ", "行业配置及调整", 34),
        Page("actJJGK", "基金概况", 35),
        Page("actSCFX", "基金首次发行", 36),
        Page("actJJKM", "基金扩募", 37),
        Page("actJJJL", "基金经理", 38),
        Page("actFHSP", "基金分红", 39),
        Page("actFEJG", "基金份额结构", 40),
        Page("actSDCY", "基金十大持有人", 41),
        Page("actFQR", "基金发起人", 42),
        Page("actJJJZ", "基金净值", 44),
        Page("actZCTZ", "资产配置及调整", 45),
        Page("actGSCC", "基金管理公司交叉持仓", 46),
        Page("actCPTJ", "基金操盘统计", 47),
        Page("ActCWZB", "财务指标", 48),
        Page("actZCFZ", "资产负债表", 49),
        Page("actLRFP", "利润表", 50),
        Listed("actJJWD", "基金公告", 51, F::Documents, 5, " 基金公告 "),
        Listed("actYJBG", "业绩报告", 52, F::Documents, 6, " 业绩报告 "),
        Listed("actNews", "资讯与评论", 53, F::News, 56, " 资讯与评论 "),
        Page("actSTSL", "基金升贴水", 54),
        Page("actTGR", "基金托管人", 55),
        Start("actNav", "快速导航", 29),
        Page("actSYQK", "货币基金每万份收益", 43),
    };
    // btnFundJJFH leads to actFHSP, whose caption 基金分红 is a top-level tree node without children.
    plan.start = {29, 590, 454,
                  {{"btnFundJJGK", 40, 0, 165, 125, "actJJGK"},
                   {"btnFundJJJZ", 304, 0, 165, 125, "actJJJZ"},
                   {"btnFundJJFH", 40, 160, 165, 125, "actFHSP"},
                   {"btnFundJJCC", 304, 160, 165, 125, "actJJCC"}}};
    // Off here and in the index form; the other plans set it to true.
    plan.pageButtons = false;
    return plan;
}

// Indexes: the market-wide information of modules 119-188 and the share-reform and warrant
// pages 201-214.
TContainerPlan IndexPlan() {
    TContainerPlan plan;
    plan.name = "TIndexForm";
    plan.kind = TFormKind::Index;
    // Makes childless nodes from a list of captions. A group that mixes leaves with deeper groups
    // has to be written out with braces, as 数据资讯 is.
    auto leaves = [](std::initializer_list<const char*> captions) {
        std::vector<TTreeNodePlan> nodes;
        for (const char* caption : captions) nodes.push_back({caption, {}});
        return nodes;
    };
    // This tree goes three levels deep, for example 数据资讯, 交易数据, 涨跌幅. It shows fewer pages than
    // there are actions: 债券公告 and 异常交易信息 have an action but no node. Group captions also differ
    // from categories, such as 股权分置资讯 here and 全流通资讯 below.
    plan.tree = {
        {"开始界面", leaves({"快速导航"})},
        {"股权分置资讯",
         {{"股改方案一览", {}},
          {"全流通数据", leaves({"已经实施", "未实施", "同一板块", "个股关联"})},
          {"股改公告", {}},
          {"方案点评", {}}}},
        {"权证相关资料", leaves({"权证资讯", "市场分析", "创设动态", "权证学堂"})},
        {"交易资讯", leaves({"今日提示", "沪市公告摘要", "深市公告摘要", "一周备忘"})},
        {"公告资讯", leaves({"个股公告", "基金公告"})},
        {"财经资讯", leaves({"国内财讯", "股市快讯", "个股新闻", "国际财讯"})},
        {"股评资讯", leaves({"实时股评", "股市分析", "个股评述", "交易异动股点评", "股市板块分析", "公告点评", "投资技巧",
                             "名人名家", "机构看盘", "股市实战", "B股资讯"})},
        {"数据资讯",
         {{"交易数据", leaves({"涨跌幅", "振幅", "换手率", "成交量", "成交额", "连续上涨", "连续下跌", "最低价收盘",
                               "最高价收盘", "成交额突减", "成交额突增"})},
          {"板块数据", leaves({"行业板块", "地域板块", "概念板块", "主力板块"})},
          {"财务数据", {}},
          {"宏观数据", {}},
          {"行业数据", {}},
          {"热点概念股", {}},
          {"基金数据", {}}}},
        {"新股资讯", leaves({"新股发行信息", "新股上市信息", "新股申购中签", "新股评论"})},
        {"中小板资讯", leaves({"中小板动态", "个股快讯", "中小板评论", "个股评论", "全部中小板代码"})},
        {"基金资讯", leaves({"基金新闻", "基金评论"})},
    };

    // The six page openers differ by family, title label and whether the page fills the client
    // area: news columns, code lists and trade rankings do; rankings, boards and new issues keep
    // their design size.
    using F = TPageFamily;
    // A function that returns a function: the outer call fixes family and fillClient, the inner
    // one takes what varies per page. The inner lambda captures by value because the outer
    // parameters are gone by the time it runs.
    const auto opener = [](F family, bool fillClient) {
        return [family, fillClient](const char* name, const char* caption, TModule module, int kind, const char* title) {
            return Listed(name, caption, module, family, kind, title, fillClient);
        };
    };
    // With these, news("actJRTS", "今日提示", 120, 1, ...) becomes a Listed action of family News,
    // kind 1, that fills the client area.
    const auto news = opener(F::News, true), codes = opener(F::CodeList, true), trade = opener(F::TradeRanking, true);
    const auto rank = opener(F::MarketRanking, false), board = opener(F::Boards, false),
               newIssue = opener(F::NewStocks, false);
    // The share-reform pages depend on the index and fill the client area.
    auto reform = [](const char* name, const char* caption, TModule module) {
        // The pages made here have modules 201 to 205, the range IsShareReformModule in
        // ControlCenter.cpp tests for. A further page that depends on the index needs that range
        // widened, or switching the index will not reload it.
        TActionPlan action = Page(name, caption, module);
        action.fillClient = true;
        return action;
    };

    // Module and kind are both written out because neither follows from the other: 个股评论 is module
    // 185 with channel 24, and 最高价收盘 is module 158 with kind 4 while 最低价收盘 is 159 with kind 3.
    // Keep each pair together when moving entries.
    const TCategory categories[] = {
        {"交易资讯",
         {news("actJRTS", "今日提示", 120, 1, " 今日提示 "), news("actHSGG", "沪市公告摘要", 121, 2, " 沪市公告摘要 "),
          news("actSSGG", "深市公告摘要", 122, 3, " 深市公告摘要 "), news("actYZBW", "一周备忘", 123, 4, " 一周备忘 "),
          news("actGSLH", "异常交易信息", 124, 5, " 异常交易信息 "),
          news("actZXLH", "中小板异常交易信息", 125, 6, " 中小板异常交易信息 ")}},
        {"公告资讯",
         {news("actGGGG", "个股公告", 126, 7, " 个股公告 "), news("actJJGG", "基金公告", 127, 8, " 基金公告 "),
          news("actZQGG", "债券公告", 128, 9, " 债券公告 ")}},
        {"财经资讯",
         {news("actCJTT", "每日财经要闻", 129, 10, " 每日财经要闻 "), news("actGNCJ", "国内财讯", 130, 11, " 国内财讯 "),
          news("actGSZX", "股市快讯", 131, 12, " 股市快讯 "), news("actJRDD", "时政要闻", 132, 13, " 时政要闻 "),
          news("actGGQJ", "个股新闻", 133, 50, " 个股新闻 "), news("actGJCJ", "国际财讯", 134, 14, " 国际财讯 "),
          news("actJJDT", "基金快讯", 135, 15, " 基金快讯 "), news("actHYDT", "行业新闻", 136, 16, " 行业新闻 "),
          news("actZBSC", "综合财经消息", 137, 17, " 综合财经消息 "), news("actLZFT", "CEO专访", 138, 18, " CEO专访 ")}},
        {"股评资讯",
         {news("actGSZB", "实时股评", 139, 19, " 实时股评 "), news("actDPZS", "股市分析", 140, 20, " 股市分析 "),
          news("actHMTJ", "个股评述", 141, 21, " 个股评述 "),
          news("actYDGG", "交易异动股点评", 142, 22, " 交易异动股点评 "),
          news("actBKJJ", "股市板块分析", 143, 23, " 股市板块分析 "), news("actGGPL", "公告点评", 144, 47, " 公告点评 "),
          news("actYJBG", "研究报告", 145, 25, " 研究报告 "), news("actBJZM", "投资技巧", 146, 26, " 投资技巧 "),
          news("actMJZL", "名人名家", 147, 51, " 名人名家 "), news("actJGGD", "机构看盘", 148, 52, " 机构看盘 "),
          news("actGSSZ", "股市实战", 149, 27, " 股市实战 "), news("actBGZL", "B股资讯", 150, 53, " B股资讯 ")}},
        {"数据资讯",
         {trade("actZDF", "涨跌幅", 151, 1, " 涨跌幅排行榜 "), trade("actZF", "振幅", 152, 2, " 振幅排行榜 "),
          trade("actHSL", "换手率", 153, 3, " 换手率排行榜 "), trade("actCJL", "成交量", 154, 4, " 成交量排行榜 "),
          trade("actCJE", "成交额", 155, 5, " 成交额排行榜 "), rank("actLXSZ", "连续上涨", 156, 1, " 连续上涨排行榜 "),
          rank("actLXXD", "连续下跌", 157, 2, " 连续下跌排行榜 "), rank("actZDSP", "最低价收盘", 159, 3, " 最低价收盘 "),
          rank("actZGSP", "最高价收盘", 158, 4, " 最高价收盘 "), rank("actCJTJ", "成交额突减", 161, 5, " 成交额突减 "),
          rank("actCJTZ", "成交额突增", 160, 6, " 成交额突增 "), board("actHYBK", "行业板块", 162, 1, " 行业板块 "),
          board("actDYBK", "地域板块", 163, 2, " 地域板块 "), board("actGNBK", "概念板块", 164, 3, " 概念板块 "),
          board("actZLBK", "主力板块", 165, 4, " 主力板块 "), Page("actCWSJ", "财务数据", 166),
          news("actHGSJ", "宏观数据", 167, 32, " 宏观数据 "), news("actHYSJ", "行业数据", 168, 33, " 行业数据 "),
          news("actRDGN", "热点概念股", 169, 34, " 热点概念股 "), news("actJJSJ", "基金数据", 170, 35, " 基金数据 ")}},
        {"基金资讯",
         {news("actJJSB", "基金新闻", 171, 36, " 基金新闻 "), news("actJJPL", "基金评论", 172, 37, " 基金评论 "),
          news("actZCDP", "基金所持股票点评", 173, 38, " 基金所持股票点评 "),
          news("actJJZS", "基金知识", 174, 39, " 基金知识 "), codes("actJJCX", "全部基金代码", 175, 1, " 全部基金代码 ")}},
        {"新股资讯",
         {newIssue("actXGFX", "新股发行信息", 176, 1, " 新股发行信息 "),
          newIssue("actXGSS", "新股上市信息", 177, 2, " 新股上市信息 "),
          news("actSGZQ", "新股申购中签", 178, 40, " 新股申购中签 "), news("actXGQZ", "新股评论", 179, 41, " 新股评论 "),
          news("actXGYJ", "定价分析", 180, 42, " 定价分析 "), news("actXGTJ", "新股统计", 181, 43, " 新股统计 ")}},
        {"中小板资讯",
         {news("actZXKX", "中小板动态", 182, 44, " 中小板动态 "), news("actGGZX", "个股快讯", 183, 45, " 个股快讯 "),
          news("actZXPL", "中小板评论", 184, 46, " 中小板评论 "), news("actGGDP", "个股评论", 185, 24, " 个股评论 "),
          codes("actZXCX", "全部中小板代码", 186, 2, " 全部中小板代码 ")}},
        {"债券资讯",
         {news("actZQZX", "债券新闻", 187, 48, " 债券新闻 "), news("actZSPL", "债市评论", 188, 49, " 债市评论 "),
          // The bond code list records no module number of its own.
          codes("actZQCX", "全部债券代码", 0, 3, " 全部债券代码 ")}},
        {"开始界面", {Start("actNavigate", "快速导航", 119)}},
        {"全流通资讯",
         {reform("actGGFA", "股改方案一览", 201), reform("actYJSS", "已经实施", 202), reform("actWSS", "未实施", 203),
          reform("actTYBK", "同一板块", 204), reform("actGGGL", "个股关联", 205),
          news("actQLTGGGG", "股改公告", 206, 105, " 股改公告"), news("actFADP", "方案点评", 207, 106, " 方案点评"),
          news("actFAYC", "方案预测", 208, 107, " 方案预测"), news("actXSZN", "新手指南", 209, 108, " 新手指南"),
          news("actZCDT", "政策动态", 210, 109, " 政策动态")}},
        {"权证相关资讯",
         {news("actQZZX", "权证资讯", 211, 110, " 权证资讯 "), news("actSCFX", "市场分析", 212, 111, " 市场分析 "),
          news("actCSDT", "创设动态", 213, 112, " 创设动态 "), news("actQZXT", "权证学堂", 214, 113, " 权证学堂 ")}},
    };
    AddCategorised(plan, categories);
    // Two rows of three buttons, 200 apart. Each target is one of the news actions above, and
    // module 119 matches actNavigate.
    plan.start = {119, 590, 454,
                  {{"btnIndexJRTS", 40, 0, 165, 125, "actJRTS"},
                   {"btnIndexGGGG", 216, 0, 165, 125, "actGGGG"},
                   {"btnIndexGSZB", 392, 0, 165, 125, "actGSZB"},
                   {"btnIndexHMTJ", 40, 200, 165, 125, "actHMTJ"},
                   {"btnIndexJJSB", 216, 200, 165, 125, "actJJSB"},
                   {"btnIndexZXKX", 392, 200, 165, 125, "actZXKX"}}};
    plan.pageButtons = false;
    return plan;
}

// The position in this array has to equal the numeric value of the plan's TFormKind, because
// ContainerPlanOf uses that value as the index. Leaving an entry out still compiles and fills the
// end of the array with empty plans.
std::array<TContainerPlan, kFormCount> BuildPlans() {
    return {
        StockPlan(),
        FundPlan(),
        BondPlan({"TDebt_GZForm", TFormKind::TreasuryBond, "GZ", "国债档案开始界面", 56, 57}),
        BondPlan({"TDebt_QZForm", TFormKind::CorporateBond, "QZ", "企债档案开始界面", 65, 58}),
        ConvertiblePlan(),
        RepoPlan(),
        IndexPlan(),
    };
}

}  // namespace

// The plans are built on the first call and stay until the program ends, so callers may keep the
// reference. `kind` must be one of the seven forms, as the index is not checked.
const TContainerPlan& ContainerPlanOf(TFormKind kind) {
    static const std::array<TContainerPlan, kFormCount> plans = BuildPlans();
    return plans[static_cast<int>(kind)];
}

}  // namespace corvane

// The stock, fund and index containers, offscreen: their trees, every action, the fund tree's
// money-market variant, module jumps and the start pages.
#include <gtest/gtest.h>

#include <QLabel>
#include <QPointer>
#include <QScrollBar>
#include <QToolButton>
#include <QTreeWidget>
#include <algorithm>
#include <list>
#include <map>
#include <optional>
#include <set>
#include <tuple>

#include "fundamentals/viewer/ChildBaseFrame.h"
#include "fundamentals/viewer/ControlCenter.h"
#include "fundamentals/viewer/F10Form.h"
#include "fundamentals/viewer/FrameRegistry.h"
#include "fundamentals/viewer/FundForm.h"
#include "fundamentals/viewer/ModuleTree.h"
#include "fundamentals/viewer/NavigateFrame.h"
#include "fundamentals/viewer/ScrollBox.h"
#include "fundamentals/ProbePages.h"
#include "common/ClientMessages.h"
#include "common/InnerCode.h"
#include "fundamentals/core/download/F10DownCentres.h"
#include "fundamentals/MarketOverride.h"
#include "fundamentals/ViewerTestSupport.h"

using namespace corvane;
using viewertest::MarketOverride;
using viewertest::Settle;

namespace {

// Fixture for all the tests here. It builds the real forms through the control centre, on a shown
// host panel and with probe pages in the registry, then drives them by tree node, action name or
// module number. The control centre, the download centre and the registry are shared singletons,
// so they are set up and torn down around each test.
class ContainerTest : public viewertest::ViewerTest {
protected:
    void SetUp() override {
        ViewerTest::SetUp();
        for (const sim::SampleSecurity& s : market_.Securities()) {
            if (s.kind == common::kKindFund) funds_.push_back(s.InnerCode());
        }
        // Tests index funds_[0] to funds_[2]: the first plays the money-market fund, the other two
        // stay equity funds. With fewer than three in the sample those accesses would run past the
        // end, so setup stops here.
        ASSERT_GE(funds_.size(), 3u);
        // The override sits in front of the sample code table and changes the market word of one
        // fund. In 0x0107 the low byte is 0x07 and the high byte 0x01, so code that compared the
        // whole word with 7 would take the fund for an ordinary one.
        table_ = std::make_shared<MarketOverride>(codeTable_);
        table_->markets[funds_[0]] = 0x0107;  // only the low byte counts: a money-market fund
        // The page factories have to be registered before CreateForms, because a newly created
        // form already holds its start page. A test that wants its own page class replaces a
        // registration later, before that page is first shown.
        RegisterProbePages(FrameRegistry());
        panel_.show();
        TControlCenter& hub = Hub();
        // Configuration, code table and wizard go into the control centre before CreateForms, so
        // the forms are created with all three in place.
        hub.SetConfig(config_);
        hub.SetCodeTable(table_);
        hub.SetWizard(wizard_);
        hub.CreateForms(panel_.Handle());
        Settle();
    }
    void TearDown() override {
        // Teardown starts with the control centre, which holds the forms, then frees the download
        // centre, then empties the registry, and leaves the base fixture for last. Clearing the
        // registry also drops page classes registered by a single test, such as KindRecorder, so
        // they don't reach the next one.
        TControlCenterFactory::Destroy();
        f10::THttpDownCenterFactory::FreeHttpDownCenter();
        FrameRegistry().Clear();
        ViewerTest::TearDown();
    }

    static TControlCenter& Hub() { return TControlCenterFactory::ControlCenter(); }
    static TF10Frm* Form(TFormKind kind) { return Hub().Form(kind); }
    // Null if the form of that kind is not a TFundFrm; the money-market test asserts on this
    // before using it.
    static TFundFrm* Fund() { return dynamic_cast<TFundFrm*>(Form(TFormKind::Fund)); }
    // Returns 0 both when the form has no page and when the page itself carries module 0, as the
    // bond code list does. A result of 0 therefore doesn't prove that the form is empty.
    static TModule PageShown(TF10Frm* form) { return form->CurrentFrame() ? form->CurrentFrame()->Module() : 0; }
    // Returns the first node in display order whose caption matches exactly, at any depth, or
    // null. Null is a normal answer for the fund tree, where some nodes come and go with the kind
    // of fund.
    static QTreeWidgetItem* Node(TF10Frm* form, const char* caption) {
        for (QTreeWidgetItem* node : form->Tree()->NodesInOrder()) {
            if (node->text(0) == QString::fromUtf8(caption)) return node;
        }
        return nullptr;
    }
    // The tree as text: one line per node, two blanks of indent per level.
    static std::vector<std::string> Outline(TF10Frm* form) {
        std::vector<std::string> lines;
        for (QTreeWidgetItem* node : form->Tree()->NodesInOrder()) {
            int depth = 0;
            // Depth is the number of ancestors, so a top-level node has 0. A node two levels down
            // gets four blanks, as in "    已经实施".
            for (QTreeWidgetItem* p = node->parent(); p; p = p->parent()) ++depth;
            lines.push_back(std::string(2 * depth, ' ') + node->text(0).toStdString());
        }
        return lines;
    }
    // Returns the visited routes oldest first, so back() is the latest one. The history yields
    // newest first and each route is inserted at the front: C, B, A becomes [C], then [B, C], then
    // [A, B, C].
    static std::vector<std::pair<std::int64_t, int>> Routes() {
        std::vector<std::pair<std::int64_t, int>> routes;
        for (const TRoute& r : Hub().History().NewestFirst()) routes.insert(routes.begin(), {r.innerCode, r.module});
        return routes;
    }

    std::vector<std::int64_t> funds_;
    std::shared_ptr<MarketOverride> table_;
    // The forms are created on this panel's handle. As a member it is destroyed after TearDown has
    // run, so it outlives the control centre and its forms.
    viewertest::HostPanel panel_;
    // These lookups run while the fixture is being constructed, before SetUp, so they can't depend
    // on anything SetUp prepares.
    std::int64_t pufa_ = Code("600000", 1);
    std::int64_t shIndex_ = Code("000001", 1);
    std::int64_t bond_ = FirstOfKind(common::kKindConvertibleBond);
};

// --- Trees -------------------------------------------------------------------------------------

// Each leaf with the module its selection shows.
struct TreeCase {
    TFormKind form;
    std::vector<std::string> outline;  // "caption" for groups, "caption=module" for leaves
};

// Selects the leaves of three trees one after another and compares tree shape and shown pages with
// a text outline. No security has been shown yet, so the fund tree is in its stored state: it has
// 基金升贴水 but neither the money-market yield nor the ten largest holders.
TEST_F(ContainerTest, EveryTreeLeafShowsItsModule) {
    const TreeCase cases[] = {
        {TFormKind::Stock,
         {"开始界面", "  快速导航=1", "资讯与评论", "  公司资讯=27", "  公司评论=28", "公司基本资料", "  公司概况=13",
          "  高级管理人员=4", "  关联公司=8",
          "股东股本", "  股本结构=3", "  大股东=2", "  大流通股东=5", "  基金持仓=6", "财务状况", "  业绩状况=7",
          "  分红送配=14", "  重要财务指标=15", "  资产负债表=16", "  利润及利润分配表=17", "  现金流量表=18",
          "  业绩预报=10", "  审计意见=9", "  关联交易=11", "  存货明细=22", "  资产减值准备明细表=19",
          "  应收账款账龄分析=21", "  股东权益增减变动表=20", "公司文档",
          "  日常公告=23", "  季报中报年报=24", "  发行新股与配股=25", "  公司章程=26"}},
        {TFormKind::Fund,  // as stored, before a fund is shown: every page of the actions has a node
         {"开始界面", "  快速导航=29", "基金基本资料", "  基金概况=35", "  基金首次发行=36", "  基金扩募=37",
          "  基金经理=38", "  基金发起人=42", "  基金托管人=55", "价值分析", "  基金净值=44", "  基金操盘统计=47",
          "  基金升贴水=54", "投资组合分析", "  基金持仓=32", "  基金持仓调整=33", "  行业配置及调整=34",
          "  资产配置及调整=45", "基金分红=39", "财务状况", "  资产负债表=49", "  利润表=50", "  财务指标=48",
          "基金管理公司", "  基金管理公司概况=30", "  基金管理公司业绩=31", "  基金管理公司交叉持仓=46", "持有人结构",
          "  基金份额结构=40", "基金文档", "  基金公告=51", "  业绩报告=52", "  资讯与评论=53"}},
        {TFormKind::Index,
         {"开始界面", "  快速导航=119",
          "股权分置资讯", "  股改方案一览=201", "  全流通数据", "    已经实施=202", "    未实施=203", "    同一板块=204",
          "    个股关联=205", "  股改公告=206", "  方案点评=207",
          "权证相关资料", "  权证资讯=211", "  市场分析=212", "  创设动态=213", "  权证学堂=214",
          "交易资讯", "  今日提示=120", "  沪市公告摘要=121", "  深市公告摘要=122", "  一周备忘=123",
          "公告资讯", "  个股公告=126", "  基金公告=127",
          "财经资讯", "  国内财讯=130", "  股市快讯=131", "  个股新闻=133", "  国际财讯=134",
          "股评资讯", "  实时股评=139", "  股市分析=140", "  个股评述=141", "  交易异动股点评=142", "  股市板块分析=143",
          "  公告点评=144", "  投资技巧=146", "  名人名家=147", "  机构看盘=148", "  股市实战=149", "  B股资讯=150",
          "数据资讯", "  交易数据", "    涨跌幅=151", "    振幅=152", "    换手率=153", "    成交量=154", "    成交额=155",
          "    连续上涨=156", "    连续下跌=157", "    最低价收盘=159", "    最高价收盘=158", "    成交额突减=161",
          "    成交额突增=160", "  板块数据", "    行业板块=162", "    地域板块=163", "    概念板块=164", "    主力板块=165",
          "  财务数据=166", "  宏观数据=167", "  行业数据=168", "  热点概念股=169", "  基金数据=170",
          "新股资讯", "  新股发行信息=176", "  新股上市信息=177", "  新股申购中签=178", "  新股评论=179",
          "中小板资讯", "  中小板动态=182", "  个股快讯=183", "  中小板评论=184", "  个股评论=185", "  全部中小板代码=186",
          "基金资讯", "  基金新闻=171", "  基金评论=172"}},
    };
    for (const TreeCase& c : cases) {
        TF10Frm* form = Form(c.form);
        std::vector<std::string> seen;
        for (QTreeWidgetItem* node : form->Tree()->NodesInOrder()) {
            int depth = 0;
            for (QTreeWidgetItem* p = node->parent(); p; p = p->parent()) ++depth;
            std::string line = std::string(2 * depth, ' ') + node->text(0).toStdString();
            // Groups are recorded by caption alone and are not selected here; what selecting a
            // group does is checked in the bond tests.
            if (node->childCount() == 0) {
                // The node may already be the selected one, as the start page's node can be at the
                // beginning of the walk. A false return from SelectNode is accepted in that case
                // and in no other.
                EXPECT_TRUE(form->Tree()->SelectNode(node) || form->Tree()->SelectedNode() == node) << line;
                // The number comes from the page on screen, not from the node. The comparison of
                // seen with the outline thus checks order, depth, caption and page in one go: the
                // leaf 公司概况 has to yield "  公司概况=13".
                line += "=" + std::to_string(PageShown(form));
                // The form keeps its own module number beside the page's. Both have to move
                // together when a leaf is selected, or later jumps and the history would start
                // from the wrong module.
                EXPECT_EQ(form->ModuleNumber(), PageShown(form)) << line;
            }
            seen.push_back(line);
        }
        EXPECT_EQ(seen, c.outline) << form->Plan().name;
        // Created with export, compare and trend hidden, but on the stock form, where the
        // statement pages raise them: shown, disabled.
        const bool stock = c.form == TFormKind::Stock;
        for (const char* name : {"btnExport", "btnCompare", "btnTrend", "RzSpacer3"}) {
            // isHidden() reports whether the widget itself was hidden, whatever its parents do.
            // isVisible() would be false for every button on a form that isn't on screen and could
            // not tell the cases apart.
            EXPECT_EQ(form->findChild<QWidget*>(name)->isHidden(), !stock) << name;
        }
        for (const char* name : {"btnExport", "btnCompare", "btnTrend"}) {
            // The enabled state is checked on the stock form alone; for the other two forms the
            // left side is already true and the button is not looked up.
            EXPECT_TRUE(!stock || !form->findChild<QWidget*>(name)->isEnabled()) << name;
        }
    }
}

// A form that is shown again must not keep the collapsed nodes and scroll position it was left
// with. The test spoils both, hides the form and shows it again through the control centre.
TEST_F(ContainerTest, ShowingAFormExpandsTheWholeTreeAndScrollsToTheTop) {
    TF10Frm* index = Form(TFormKind::Index);
    index->resize(900, 300);  // the tree does not fit
    Settle();
    QTreeWidgetItem* data = Node(index, "数据资讯");
    // 数据资讯 is a top-level group and 交易数据 a group inside it. Collapsing both makes sure the
    // expansion reaches below the first level.
    data->setExpanded(false);
    Node(index, "交易数据")->setExpanded(false);
    QScrollBar* bar = index->Tree()->verticalScrollBar();
    bar->setValue(bar->maximum());
    // The bar must have moved away from 0 first, otherwise the final check for 0 would pass
    // without any scrolling back.
    ASSERT_GT(bar->value(), 0);
    // The form has to be hidden here, since the tree is reset on showing and ShowSecurity would
    // otherwise find the form already on screen.
    index->hide();
    Hub().ShowSecurity(true, shIndex_);
    EXPECT_TRUE(data->isExpanded());
    EXPECT_TRUE(Node(index, "交易数据")->isExpanded());
    EXPECT_EQ(bar->value(), 0);
}

// --- Actions -----------------------------------------------------------------------------------

enum class Shown { Page, Start, Nothing, News, Documents, Codes, Trade, Rank, Boards, NewStocks };

// One row of an action table. Module 0 means that the form records no module for the action. Kind
// and title are compared only when the page is a TProbeList, so rows for plain pages leave them at
// their defaults, and fillsClient is false for pages that keep their own size.
struct ActionCase {
    const char* action;
    const char* caption;
    int module;      // the page's module number after the action
    Shown shown;
    int kind = 0;    // family pages: the kind or channel
    const char* title = "";
    bool fillsClient = false;
};

// Page, Start and Nothing map to no family. CheckActions compares the result directly with the
// page's Family(), so a plain page that claims a family fails just like a family page that reports
// the wrong one.
std::optional<TPageFamily> FamilyOf(Shown shown) {
    switch (shown) {
        case Shown::News: return TPageFamily::News;
        case Shown::Documents: return TPageFamily::Documents;
        case Shown::Codes: return TPageFamily::CodeList;
        case Shown::Trade: return TPageFamily::TradeRanking;
        case Shown::Rank: return TPageFamily::MarketRanking;
        case Shown::Boards: return TPageFamily::Boards;
        case Shown::NewStocks: return TPageFamily::NewStocks;
        default: return std::nullopt;
    }
}

// Runs every action of a form in turn and checks the page it leaves shown.
void CheckActions(TF10Frm* form, std::int64_t code, const std::vector<ActionCase>& cases) {
    // Equal counts here and the name lookup in the loop together make the table complete: if it
    // names no action twice, no action of the form can be left out. A new action in the plan fails
    // here until it gets a row.
    ASSERT_EQ(form->Plan().actions.size(), cases.size()) << form->Plan().name;
    std::set<std::string> names;
    for (const TActionPlan& a : form->Plan().actions) names.insert(a.name);
    for (const ActionCase& c : cases) {
        SCOPED_TRACE(c.action);
        ASSERT_TRUE(names.count(c.action));
        // Taken anew for each row, because the rows run on one form and each starts from the page
        // its predecessor left. The order of a table therefore matters for rows that expect
        // nothing to change.
        TChildBaseFrame* before = form->CurrentFrame();
        const TModule moduleBefore = form->ModuleNumber();
        form->ExecuteAction(c.action);
        // The caption label is checked before the Nothing branch, so it has to be right even for
        // actions that leave the page alone. The full-width colon is added by the form and isn't
        // part of the captions in the tables.
        EXPECT_EQ(form->ItemName()->text(), QString::fromUtf8(c.caption) + QStringLiteral("："));
        TChildBaseFrame* page = form->CurrentFrame();
        // No new page may appear, not even another object of the same class, hence the pointer
        // comparison. In the stock table actCollect follows actAchieveReport, so the page and
        // module number 10 have to stay.
        if (c.shown == Shown::Nothing) {
            EXPECT_EQ(page, before);
            EXPECT_EQ(form->ModuleNumber(), moduleBefore);
            continue;
        }
        EXPECT_EQ(page->Module(), c.module);
        // Example: in the index table actZQCX (module 0) follows actZXCX (186). Its page reports
        // module 0 while the form's number has to stay at 186.
        EXPECT_EQ(form->ModuleNumber(), c.module == 0 ? moduleBefore : c.module);  // 0: none recorded
        EXPECT_EQ(page->InnerCode(), code);
        EXPECT_EQ(page->Family(), FamilyOf(c.shown));
        // Measured after the action, because the viewport shrinks when the new page brings scroll
        // bars with it.
        const QSize client = form->ScrollBox()->viewport()->size();
        // The page's class decides which checks apply. News, document, code and ranking pages are
        // one list class told apart by family and kind; the start page and the plain pages have
        // neither a kind nor a title to compare.
        if (auto* list = dynamic_cast<TProbeList*>(page)) {
            EXPECT_EQ(list->Kind(), c.kind);
            EXPECT_EQ(list->Title()->text(), QString::fromUtf8(c.title));
            // Code lists and news name their title label lblName, the rankings lblTitle.
            const bool named = c.shown == Shown::News || c.shown == Shown::Documents || c.shown == Shown::Codes;
            EXPECT_EQ(list->Title()->objectName(), named ? "lblName" : "lblTitle");
        } else if (c.shown == Shown::Start) {
            EXPECT_NE(dynamic_cast<TNavigateFrame*>(page), nullptr);
        } else {
            EXPECT_NE(dynamic_cast<TProbePage*>(page), nullptr);
        }
        // The two sides are compared as booleans, so it works both ways: a page that should fill
        // must match the viewport exactly, and a page that should keep its size must not. The
        // width is printed to tell which of them went wrong.
        EXPECT_EQ(page->geometry() == QRect(QPoint(0, 0), client), c.fillsClient) << page->geometry().width();
    }
}

// The security is shown first, since each page's inner code is compared with it. Five actions have
// a caption but no page. Four of them run one after another behind 存货明细, so module 22 has to
// survive all four before actJZZB moves on to 19.
TEST_F(ContainerTest, EveryStockActionShowsItsPage) {
    TF10Frm* stock = Form(TFormKind::Stock);
    Hub().ShowSecurity(true, pufa_);
    const bool fill = true;
    CheckActions(stock, pufa_,
                 {
                     {"actNavigate", "快速导航", 1, Shown::Start},
                     {"actGeneral", "公司概况", 13, Shown::Page},
                     {"actManagers", "高级管理人员", 4, Shown::Page},
                     {"actAchieveReport", "业绩预报", 10, Shown::Page},
                     {"actCollect", "募集资金投向", 0, Shown::Nothing},
                     {"actStructure", "股本结构", 3, Shown::Page},
                     {"actTop10", "大股东", 2, Shown::Page},
                     {"actRelation", "关联公司", 8, Shown::Page},
                     {"actComment", "公司评论", 28, Shown::News, 55, " 公司评论 ", fill},
                     {"actNews", "公司资讯", 27, Shown::News, 54, " 公司资讯 ", fill},
                     {"actAudit", "审计意见", 9, Shown::Page},
                     {"actTrade", "关联交易", 11, Shown::Page},
                     {"actFinanceIndex", "重要财务指标", 15, Shown::Page},
                     {"actBonus", "分红送配", 14, Shown::Page},
                     {"actFundHolder", "基金持仓", 6, Shown::Page},
                     {"actLtgd", "大流通股东", 5, Shown::Page},
                     {"actProfits", "业绩状况", 7, Shown::Page},
                     {"actRCGG", "日常公告", 23, Shown::Documents, 1, " 日常公告 ", fill},
                     {"actDQBG", "季报中报年报", 24, Shown::Documents, 2, " 季报中报年报 ", fill},
                     {"actRZGB", "发行新股与配股", 25, Shown::Documents, 3, " 发行新股与配股 ", fill},
                     {"actGSZC", "公司章程", 26, Shown::Documents, 4, " 公司章程 ", fill},
                     {"actCHMX", "存货明细", 22, Shown::Page},
                     {"actSLMX", "税率明细", 0, Shown::Nothing},
                     {"actZQKR", "应收账款主要欠款人", 0, Shown::Nothing},
                     {"actGDQK", "应收账款大股东欠款", 0, Shown::Nothing},
                     {"actZZSB", "应交增值税明细表", 0, Shown::Nothing},
                     {"actJZZB", "资产减值准备明细表", 19, Shown::Page},
                     {"actZLFX", "应收账款账龄分析", 21, Shown::Page},
                     {"actQYZJ", "股东权益增减变动表", 20, Shown::Page},
                     {"actXJLL", "现金流量表", 18, Shown::Page},
                     {"actLRFP", "利润及利润分配表", 17, Shown::Page},
                     {"actZCFZ", "资产负债表", 16, Shown::Page},
                 });
}

// Runs on an equity fund, yet the table includes actSYQK with module 43, whose node this fund's
// tree doesn't have: an action shows its page whether or not the tree offers it. Names are matched
// with their case, so ActCWZB keeps its capital A.
TEST_F(ContainerTest, EveryFundActionShowsItsPage) {
    TF10Frm* fund = Form(TFormKind::Fund);
    Hub().ShowSecurity(true, funds_[1]);
    const bool fill = true;
    CheckActions(fund, funds_[1],
                 {
                     {"actGLR", "基金管理公司概况", 30, Shown::Page},
                     {"actGSYJ", "基金管理公司业绩", 31, Shown::Page},
                     {"actJJCC", "基金持仓", 32, Shown::Page},
                     {"actCCTZ", "基金持仓调整", 33, Shown::Page},
                     {"actHYTZ", "行业配置及调整", 34, Shown::Page},
                     {"actJJGK", "基金概况", 35, Shown::Page},
                     {"actSCFX", "基金首次发行", 36, Shown::Page},
                     {"actJJKM", "基金扩募", 37, Shown::Page},
                     {"actJJJL", "基金经理", 38, Shown::Page},
                     {"actFHSP", "基金分红", 39, Shown::Page},
                     {"actFEJG", "基金份额结构", 40, Shown::Page},
                     {"actSDCY", "基金十大持有人", 41, Shown::Page},
                     {"actFQR", "基金发起人", 42, Shown::Page},
                     {"actJJJZ", "基金净值", 44, Shown::Page},
                     {"actZCTZ", "资产配置及调整", 45, Shown::Page},
                     {"actGSCC", "基金管理公司交叉持仓", 46, Shown::Page},
                     {"actCPTJ", "基金操盘统计", 47, Shown::Page},
                     {"ActCWZB", "财务指标", 48, Shown::Page},
                     {"actZCFZ", "资产负债表", 49, Shown::Page},
                     {"actLRFP", "利润表", 50, Shown::Page},
                     {"actJJWD", "基金公告", 51, Shown::Documents, 5, " 基金公告 ", fill},
                     {"actYJBG", "业绩报告", 52, Shown::Documents, 6, " 业绩报告 ", fill},
                     {"actNews", "资讯与评论", 53, Shown::News, 56, " 资讯与评论 ", fill},
                     {"actSTSL", "基金升贴水", 54, Shown::Page},
                     {"actTGR", "基金托管人", 55, Shown::Page},
                     {"actNav", "快速导航", 29, Shown::Start},
                     {"actSYQK", "货币基金每万份收益", 43, Shown::Page},
                 });
}

TEST_F(ContainerTest, EveryIndexActionShowsItsPage) {
    TF10Frm* index = Form(TFormKind::Index);
    Hub().ShowSecurity(true, shIndex_);
    const bool fill = true;
    // The news kind cannot be derived from the module number. Modules 120 to 132 use kinds 1 to
    // 13, but 133 uses 50 and 134 goes on with 14; likewise 144 uses 47, while kind 24 belongs to
    // 185. Each pair has to be listed.
    const std::vector<ActionCase> news = {
        {"actJRTS", "今日提示", 120, Shown::News, 1, " 今日提示 ", fill},
        {"actHSGG", "沪市公告摘要", 121, Shown::News, 2, " 沪市公告摘要 ", fill},
        {"actSSGG", "深市公告摘要", 122, Shown::News, 3, " 深市公告摘要 ", fill},
        {"actYZBW", "一周备忘", 123, Shown::News, 4, " 一周备忘 ", fill},
        {"actGSLH", "异常交易信息", 124, Shown::News, 5, " 异常交易信息 ", fill},
        {"actZXLH", "中小板异常交易信息", 125, Shown::News, 6, " 中小板异常交易信息 ", fill},
        {"actGGGG", "个股公告", 126, Shown::News, 7, " 个股公告 ", fill},
        {"actJJGG", "基金公告", 127, Shown::News, 8, " 基金公告 ", fill},
        {"actZQGG", "债券公告", 128, Shown::News, 9, " 债券公告 ", fill},
        {"actCJTT", "每日财经要闻", 129, Shown::News, 10, " 每日财经要闻 ", fill},
        {"actGNCJ", "国内财讯", 130, Shown::News, 11, " 国内财讯 ", fill},
        {"actGSZX", "股市快讯", 131, Shown::News, 12, " 股市快讯 ", fill},
        {"actJRDD", "时政要闻", 132, Shown::News, 13, " 时政要闻 ", fill},
        {"actGGQJ", "个股新闻", 133, Shown::News, 50, " 个股新闻 ", fill},
        {"actGJCJ", "国际财讯", 134, Shown::News, 14, " 国际财讯 ", fill},
        {"actJJDT", "基金快讯", 135, Shown::News, 15, " 基金快讯 ", fill},
        {"actHYDT", "行业新闻", 136, Shown::News, 16, " 行业新闻 ", fill},
        {"actZBSC", "综合财经消息", 137, Shown::News, 17, " 综合财经消息 ", fill},
        {"actLZFT", "CEO专访", 138, Shown::News, 18, " CEO专访 ", fill},
        {"actGSZB", "实时股评", 139, Shown::News, 19, " 实时股评 ", fill},
        {"actDPZS", "股市分析", 140, Shown::News, 20, " 股市分析 ", fill},
        {"actHMTJ", "个股评述", 141, Shown::News, 21, " 个股评述 ", fill},
        {"actYDGG", "交易异动股点评", 142, Shown::News, 22, " 交易异动股点评 ", fill},
        {"actBKJJ", "股市板块分析", 143, Shown::News, 23, " 股市板块分析 ", fill},
        {"actGGPL", "公告点评", 144, Shown::News, 47, " 公告点评 ", fill},
        {"actYJBG", "研究报告", 145, Shown::News, 25, " 研究报告 ", fill},
        {"actBJZM", "投资技巧", 146, Shown::News, 26, " 投资技巧 ", fill},
        {"actMJZL", "名人名家", 147, Shown::News, 51, " 名人名家 ", fill},
        {"actJGGD", "机构看盘", 148, Shown::News, 52, " 机构看盘 ", fill},
        {"actGSSZ", "股市实战", 149, Shown::News, 27, " 股市实战 ", fill},
        {"actBGZL", "B股资讯", 150, Shown::News, 53, " B股资讯 ", fill},
        {"actHGSJ", "宏观数据", 167, Shown::News, 32, " 宏观数据 ", fill},
        {"actHYSJ", "行业数据", 168, Shown::News, 33, " 行业数据 ", fill},
        {"actRDGN", "热点概念股", 169, Shown::News, 34, " 热点概念股 ", fill},
        {"actJJSJ", "基金数据", 170, Shown::News, 35, " 基金数据 ", fill},
        {"actJJSB", "基金新闻", 171, Shown::News, 36, " 基金新闻 ", fill},
        {"actJJPL", "基金评论", 172, Shown::News, 37, " 基金评论 ", fill},
        {"actZCDP", "基金所持股票点评", 173, Shown::News, 38, " 基金所持股票点评 ", fill},
        {"actJJZS", "基金知识", 174, Shown::News, 39, " 基金知识 ", fill},
        {"actSGZQ", "新股申购中签", 178, Shown::News, 40, " 新股申购中签 ", fill},
        {"actXGQZ", "新股评论", 179, Shown::News, 41, " 新股评论 ", fill},
        {"actXGYJ", "定价分析", 180, Shown::News, 42, " 定价分析 ", fill},
        {"actXGTJ", "新股统计", 181, Shown::News, 43, " 新股统计 ", fill},
        {"actZXKX", "中小板动态", 182, Shown::News, 44, " 中小板动态 ", fill},
        {"actGGZX", "个股快讯", 183, Shown::News, 45, " 个股快讯 ", fill},
        {"actZXPL", "中小板评论", 184, Shown::News, 46, " 中小板评论 ", fill},
        {"actGGDP", "个股评论", 185, Shown::News, 24, " 个股评论 ", fill},
        {"actZQZX", "债券新闻", 187, Shown::News, 48, " 债券新闻 ", fill},
        {"actZSPL", "债市评论", 188, Shown::News, 49, " 债市评论 ", fill},
        // The share-reform news: a leading blank only.
        {"actQLTGGGG", "股改公告", 206, Shown::News, 105, " 股改公告", fill},
        {"actFADP", "方案点评", 207, Shown::News, 106, " 方案点评", fill},
        {"actFAYC", "方案预测", 208, Shown::News, 107, " 方案预测", fill},
        {"actXSZN", "新手指南", 209, Shown::News, 108, " 新手指南", fill},
        {"actZCDT", "政策动态", 210, Shown::News, 109, " 政策动态", fill},
        {"actQZZX", "权证资讯", 211, Shown::News, 110, " 权证资讯 ", fill},
        {"actSCFX", "市场分析", 212, Shown::News, 111, " 市场分析 ", fill},
        {"actCSDT", "创设动态", 213, Shown::News, 112, " 创设动态 ", fill},
        {"actQZXT", "权证学堂", 214, Shown::News, 113, " 权证学堂 ", fill},
    };
    // Kinds restart at 1 within each family, so kind 1 means a different page for code lists,
    // trade rankings and boards. The modules don't follow the kinds either: 最低价收盘 is kind 3 with
    // 159, and 最高价收盘 is kind 4 with 158.
    const std::vector<ActionCase> others = {
        {"actJJCX", "全部基金代码", 175, Shown::Codes, 1, " 全部基金代码 ", fill},
        {"actZXCX", "全部中小板代码", 186, Shown::Codes, 2, " 全部中小板代码 ", fill},
        {"actZQCX", "全部债券代码", 0, Shown::Codes, 3, " 全部债券代码 ", fill},
        {"actZDF", "涨跌幅", 151, Shown::Trade, 1, " 涨跌幅排行榜 ", fill},
        {"actZF", "振幅", 152, Shown::Trade, 2, " 振幅排行榜 ", fill},
        {"actHSL", "换手率", 153, Shown::Trade, 3, " 换手率排行榜 ", fill},
        {"actCJL", "成交量", 154, Shown::Trade, 4, " 成交量排行榜 ", fill},
        {"actCJE", "成交额", 155, Shown::Trade, 5, " 成交额排行榜 ", fill},
        {"actLXSZ", "连续上涨", 156, Shown::Rank, 1, " 连续上涨排行榜 "},
        {"actLXXD", "连续下跌", 157, Shown::Rank, 2, " 连续下跌排行榜 "},
        {"actZDSP", "最低价收盘", 159, Shown::Rank, 3, " 最低价收盘 "},
        {"actZGSP", "最高价收盘", 158, Shown::Rank, 4, " 最高价收盘 "},
        {"actCJTJ", "成交额突减", 161, Shown::Rank, 5, " 成交额突减 "},
        {"actCJTZ", "成交额突增", 160, Shown::Rank, 6, " 成交额突增 "},
        {"actHYBK", "行业板块", 162, Shown::Boards, 1, " 行业板块 "},
        {"actDYBK", "地域板块", 163, Shown::Boards, 2, " 地域板块 "},
        {"actGNBK", "概念板块", 164, Shown::Boards, 3, " 概念板块 "},
        {"actZLBK", "主力板块", 165, Shown::Boards, 4, " 主力板块 "},
        {"actXGFX", "新股发行信息", 176, Shown::NewStocks, 1, " 新股发行信息 "},
        {"actXGSS", "新股上市信息", 177, Shown::NewStocks, 2, " 新股上市信息 "},
        {"actCWSJ", "财务数据", 166, Shown::Page},
        {"actGGFA", "股改方案一览", 201, Shown::Page, 0, "", fill},
        {"actYJSS", "已经实施", 202, Shown::Page, 0, "", fill},
        {"actWSS", "未实施", 203, Shown::Page, 0, "", fill},
        {"actTYBK", "同一板块", 204, Shown::Page, 0, "", fill},
        {"actGGGL", "个股关联", 205, Shown::Page, 0, "", fill},
        {"actNavigate", "快速导航", 119, Shown::Start},
    };
    // The two tables are joined with the news first, so the module expected for a row that records
    // none is that of the row before it in this combined order.
    std::vector<ActionCase> all = news;
    all.insert(all.end(), others.begin(), others.end());
    // The table's order is not the form's: run them in the table's order.
    ASSERT_EQ(all.size(), 85u);
    CheckActions(index, shIndex_, all);

    // Twelve categories.
    std::map<std::string, int> categories;
    // The counts add up to 85, the number of actions, so each action belongs to exactly one
    // category. Category names are not the captions of the tree: actions under 全流通资讯 have their
    // nodes below 股权分置资讯.
    for (const TActionPlan& a : index->Plan().actions) ++categories[a.category];
    EXPECT_EQ(categories, (std::map<std::string, int>{{"交易资讯", 6}, {"公告资讯", 3}, {"财经资讯", 10}, {"股评资讯", 12},
                                                      {"数据资讯", 20}, {"基金资讯", 5}, {"新股资讯", 6}, {"中小板资讯", 5},
                                                      {"债券资讯", 3}, {"开始界面", 1}, {"全流通资讯", 10},
                                                      {"权证相关资讯", 4}}));
}

// --- The convertible-bond container ----------------------------------------------------------------

TEST_F(ContainerTest, TheConvertibleBondTreeShowsItsModulesInDisplayOrder) {
    // The tree is checked after a bond has been shown, because the history entries compared below
    // carry the bond's inner code.
    TF10Frm* bond = Form(TFormKind::ConvertibleBond);
    Hub().ShowSecurity(true, bond_);
    ASSERT_EQ(bond->Plan().name, "TDebt_ZZForm");
    // Nodes don't follow module order: 转股条款=89 stands between 85 and 86. 审计意见 and 关联交易 are leaves
    // at the top level, so they show pages although they look like groups.
    const std::vector<std::string> outline = {
        "可转债档案开始界面", "  快速导航=80", "资讯与评论", "  公司资讯=81", "  公司评论=82", "公司基本资料",
        "  基本资料=83", "  可转债发行资料=84", "  证券概况=85", "  转股条款=89", "  高级管理人员=86", "  业绩预告=87",
        "  份额变动=88", "债券付息资料", "  付息资料=90", "持有人情况", "  十大持有人一览=91", "财务状况",
        "  业绩状况=92", "  分红送配=93", "  重要财务指标=94", "  资产负债表=95", "  利润及利润分配表=96",
        "  现金流量表=97", "  资产减值准备明细表=98", "  股东权益增减变动表=99", "财务附注", "  应收账款账龄分析=100",
        "  存货明细=101", "审计意见=102", "关联交易=103"};
    std::vector<std::string> seen;
    for (QTreeWidgetItem* node : bond->Tree()->NodesInOrder()) {
        int depth = 0;
        for (QTreeWidgetItem* p = node->parent(); p; p = p->parent()) ++depth;
        std::string line = std::string(2 * depth, ' ') + node->text(0).toStdString();
        if (node->childCount() == 0) {
            // The return value isn't tested here. A selection without effect shows up in the
            // checks that follow, as caption, module number and history would still belong to the
            // previous leaf.
            bond->Tree()->SelectNode(node);
            line += "=" + std::to_string(PageShown(bond));
            EXPECT_EQ(bond->ModuleNumber(), PageShown(bond)) << line;
            EXPECT_EQ(bond->ItemName()->text(), node->text(0) + QStringLiteral("：")) << line;
            // Each selection has to add its own route at the end of the history, with the bond and
            // the module now shown.
            EXPECT_EQ(Routes().back(), (std::pair<std::int64_t, int>{bond_, PageShown(bond)})) << line;
        }
        seen.push_back(line);
    }
    EXPECT_EQ(seen, outline);
    // Export, compare and trend are on the toolbar, and no page of this form enables them.
    for (const char* name : {"btnExport", "btnCompare", "btnTrend"}) {
        EXPECT_FALSE(bond->findChild<QWidget*>(name)->isHidden()) << name;
        EXPECT_FALSE(bond->findChild<QWidget*>(name)->isEnabled()) << name;
    }
    // A group opens its first page; the start group the navigation page.
    const std::pair<const char*, TModule> groups[] = {{"财务状况", 92}, {"财务附注", 100}, {"可转债档案开始界面", 80}};
    for (const auto& [group, module] : groups) {
        // Module 103 is shown before each group is picked, so the expected page can't be a
        // leftover from the previous round. 财务状况 then has to move from 103 to 92.
        bond->Tree()->SelectNode(Node(bond, "关联交易"));
        bond->Tree()->SelectNode(Node(bond, group));
        EXPECT_EQ(PageShown(bond), module) << group;
    }
    EXPECT_NE(dynamic_cast<TNavigateFrame*>(bond->CurrentFrame()), nullptr);
}

TEST_F(ContainerTest, EveryConvertibleBondActionShowsItsPage) {
    TF10Frm* bond = Form(TFormKind::ConvertibleBond);
    Hub().ShowSecurity(true, bond_);
    const bool fill = true;
    std::vector<TActionPlan> actions = bond->Plan().actions;
    // The two chart actions have no page: the host's chart test runs them.
    std::erase_if(actions, [](const TActionPlan& a) { return a.page == TActionPage::MinuteChart || a.page == TActionPage::KLineChart; });
    // Counted after the chart actions are removed. This is also the number of rows in the table
    // below, as CheckActions demands equal counts.
    ASSERT_EQ(actions.size(), 24u);
    const std::map<std::string, std::string> categories = {
        {"ActZZ_Navigate", "开始界面"},     {"ActZZ_News", "资讯与评论"},      {"ActZZ_Comment", "资讯与评论"},
        {"ActZZ_ZQGY", "公司基本资料"},     {"ActZZ_FXZL", "公司基本资料"},    {"ActZZ_ZQGK", "公司基本资料"},
        {"ActZZ_GGRY", "公司基本资料"},     {"ActZZ_YJYG", "公司基本资料"},    {"ActZZ_FEBD", "公司基本资料"},
        {"ActZZ_ZGTK", "公司基本资料"},     {"ActZZ_ZQFX", "债券付息资料"},    {"ActZZ_SDCY", "持有人情况"},
        {"ActZZ_YJZK", "财务状况"},         {"ActZZ_FHSP", "财务状况"},        {"ActZZ_CWZB", "财务状况"},
        {"ActZZ_ZCFZ", "财务状况"},         {"ActZZ_LRFP", "财务状况"},        {"ActZZ_XJLL", "财务状况"},
        {"ActZZ_JZZB", "财务状况"},         {"ActZZ_QYZJ", "财务状况"},        {"ActZZ_ZLFX", "财务附注"},
        {"ActZZ_CHMX", "财务附注"},         {"ActZZ_SJYJ", "审计意见"},        {"ActZZ_GLJY", "关联交易"},
        {"actDebt_ZZ_Minute", "债券行情"},  {"actDebt_ZZ_History", "债券行情"}};
    // Runs over the unfiltered plan, so the two chart actions are covered too. at() throws for a
    // name missing from the map, which makes an action without an expected category fail the test.
    for (const TActionPlan& a : bond->Plan().actions) EXPECT_EQ(a.category, categories.at(a.name)) << a.name;
    // CheckActions requires a row for each action of the form's plan, so it can't run on the real
    // form with its chart actions. A copy of the plan without them is used to build a second form.
    TContainerPlan pages = bond->Plan();
    pages.actions = actions;
    // The form lives on the stack although it has a Qt parent. Its destructor takes it out of the
    // parent's children at the end of the test, before the parent goes, so it isn't deleted twice.
    TF10Frm form(pages, bond->parentWidget());
    form.resize(bond->size());
    form.show();
    // This form was not created by the control centre, so the test gives it the code table and the
    // security itself. The table goes first, so it is in place when the inner code is set.
    form.SetCodeTable(table_);
    form.SetInnerCode(bond_);
    CheckActions(&form, bond_,
                 {
                     {"ActZZ_Navigate", "快速导航", 80, Shown::Start},
                     {"ActZZ_News", "公司资讯", 81, Shown::News, 59, " 公司资讯 ", fill},
                     {"ActZZ_Comment", "公司评论", 82, Shown::News, 60, " 公司评论 ", fill},
                     {"ActZZ_ZQGY", "基本资料", 83, Shown::Page},
                     {"ActZZ_FXZL", "可转债发行资料", 84, Shown::Page},
                     {"ActZZ_ZQGK", "证券概况", 85, Shown::Page},
                     {"ActZZ_GGRY", "高级管理人员", 86, Shown::Page},
                     {"ActZZ_YJYG", "业绩预告", 87, Shown::Page},
                     {"ActZZ_FEBD", "份额变动", 88, Shown::Page},
                     {"ActZZ_ZGTK", "转股条款", 89, Shown::Page},
                     {"ActZZ_ZQFX", "付息资料", 90, Shown::Page},
                     {"ActZZ_SDCY", "十大持有人一览", 91, Shown::Page},
                     {"ActZZ_YJZK", "业绩状况", 92, Shown::Page},
                     {"ActZZ_FHSP", "分红送配", 93, Shown::Page},
                     {"ActZZ_CWZB", "重要财务指标", 94, Shown::Page},
                     {"ActZZ_ZCFZ", "资产负债表", 95, Shown::Page},
                     {"ActZZ_LRFP", "利润及利润分配表", 96, Shown::Page},
                     {"ActZZ_XJLL", "现金流量表", 97, Shown::Page},
                     {"ActZZ_JZZB", "资产减值准备明细表", 98, Shown::Page},
                     {"ActZZ_QYZJ", "股东权益增减变动表", 99, Shown::Page, 0, "", fill},
                     {"ActZZ_ZLFX", "应收账款账龄分析", 100, Shown::Page, 0, "", fill},
                     {"ActZZ_CHMX", "存货明细", 101, Shown::Page},
                     {"ActZZ_SJYJ", "审计意见", 102, Shown::Page},
                     {"ActZZ_GLJY", "关联交易", 103, Shown::Page},
                 });
}

// Going from one kind to another of the same family must reuse the page object and change only its
// content. The test keeps the page pointer and checks that kind, module and title move from 59 and
// 81 to 60 and 82.
TEST_F(ContainerTest, ConvertibleBondNewsAndCommentShareOnePageAndTheShownPageIsKept) {
    TF10Frm* bond = Form(TFormKind::ConvertibleBond);
    Hub().ShowSecurity(true, bond_);
    bond->ExecuteAction("ActZZ_News");
    auto* news = dynamic_cast<TProbeList*>(bond->CurrentFrame());
    ASSERT_NE(news, nullptr);
    EXPECT_EQ(news->Kind(), 59);
    bond->ExecuteAction("ActZZ_Comment");
    EXPECT_EQ(bond->CurrentFrame(), news);
    EXPECT_EQ(news->Kind(), 60);
    EXPECT_EQ(news->Module(), 82);
    EXPECT_EQ(news->Title()->text(), QStringLiteral(" 公司评论 "));
    EXPECT_EQ(bond->ModuleNumber(), 82);
    // Choosing the page shown keeps its object and loads it again for the security.
    bond->ExecuteAction("ActZZ_ZQGY");
    TChildBaseFrame* basic = bond->CurrentFrame();
    // ActZZ_ZQGY has just shown module 83, so this jump asks for the page already on screen, this
    // time through the control centre.
    Hub().GoToModule(83, bond_);
    EXPECT_EQ(bond->CurrentFrame(), basic);
    EXPECT_EQ(basic->InnerCode(), bond_);
    // 资产减值准备明细表 keeps its size, centred; 股东权益增减变动表 fills the scroll box.
    bond->ExecuteAction("ActZZ_JZZB");
    EXPECT_NE(bond->CurrentFrame()->size(), bond->ScrollBox()->viewport()->size());
    bond->ExecuteAction("ActZZ_QYZJ");
    EXPECT_EQ(bond->CurrentFrame()->size(), bond->ScrollBox()->viewport()->size());
}

// Three ways a page can be kept or placed are checked on the index form: a trade ranking that
// changes its kind, a market ranking with a fixed size, and a share-reform page that is asked for
// again by module number.
TEST_F(ContainerTest, FamilyPagesAreKeptAcrossKinds) {
    TF10Frm* index = Form(TFormKind::Index);
    Hub().ShowSecurity(true, shIndex_);
    index->ExecuteAction("actZDF");
    TChildBaseFrame* trade = index->CurrentFrame();
    index->ExecuteAction("actCJE");
    // actZDF is kind 1 and actCJE kind 5 of the same family, so the object stays and its title
    // changes. The cast below relies on this pointer being the trade ranking page created by the
    // first action.
    EXPECT_EQ(index->CurrentFrame(), trade);
    EXPECT_EQ(static_cast<TProbeList*>(trade)->Title()->text(), QStringLiteral(" 成交额排行榜 "));
    // Rankings keep their design size, centred like any page that does not fill the client area.
    index->ExecuteAction("actLXSZ");
    EXPECT_EQ(index->CurrentFrame()->size(), QSize(590, 300));
    // A page lower than the client area stays at the top edge. The left offset depends on the
    // viewport's width and is not compared.
    EXPECT_EQ(index->CurrentFrame()->y(), 0);
    // Share-reform pages keep the page of their class and fill the client area.
    index->ExecuteAction("actYJSS");
    TChildBaseFrame* reform = index->CurrentFrame();
    // 202 is the module of actYJSS, so the same page is requested by action first and then by
    // number.
    index->GoToModule(202);
    EXPECT_EQ(index->CurrentFrame(), reform);
    EXPECT_EQ(reform->size(), index->ScrollBox()->viewport()->size());
}

// A code-list page that records every kind it is given.
class KindRecorder : public TProbeList {
public:
    KindRecorder() : TProbeList(TPageFamily::CodeList) {}
    // Stores the kind before passing it on, so repeated and intermediate values stay visible.
    // Kind() afterwards would tell only the last one.
    void SetKind(int kind) override {
        kinds.push_back(kind);
        TProbeList::SetKind(kind);
    }
    std::vector<int> kinds;
};

TEST_F(ContainerTest, TheBondCodeListIsShownAfterKindZeroAndRecordedByItsOwnModule) {
    // Replaces the probe page registered in SetUp. It has to happen before the index form shows
    // its first code list, because the form then keeps that page and wouldn't ask the factory
    // again.
    FrameRegistry().RegisterFamily(TPageFamily::CodeList, [] { return std::make_unique<KindRecorder>(); });
    TF10Frm* index = Form(TFormKind::Index);
    Hub().GoToModule(175, shIndex_);
    auto* codes = dynamic_cast<KindRecorder*>(index->CurrentFrame());
    ASSERT_NE(codes, nullptr);
    // Drops the kinds set while the fund list (175) was being opened, leaving those of the bond
    // action alone.
    codes->kinds.clear();
    index->ExecuteAction("actZQCX");
    EXPECT_EQ(index->CurrentFrame(), codes);
    // The page goes through kind 0 before it gets 3. Checking Kind() would see the 3 and miss the
    // step in between.
    EXPECT_EQ(codes->kinds, (std::vector<int>{0, 3}));
    EXPECT_EQ(index->ModuleNumber(), 175);  // the form records no module for it
    // The history holds the page shown, not the one before it.
    EXPECT_EQ(Routes().back(), (std::pair<std::int64_t, int>{shIndex_, 0}));
    // The two routes are module 175 from the jump and module 0 from the action. Passing through
    // kind 0 must not leave a route of its own.
    EXPECT_EQ(Routes().size(), 2u);
}

// --- Module jumps --------------------------------------------------------------------------------

TEST_F(ContainerTest, GoToModuleShowsOnlyTheContainersOwnModules) {
    // Each form gets a number of its own and at least one that it must ignore. Some of these
    // belong to another form: 29 is the fund's start page and 28 the stock's comment page. 79 and
    // 104 lie just outside the convertible bond's range of 80 to 103.
    const struct {
        TFormKind form;
        std::int64_t code;
        TModule module;
        TModule expected;  // 0: the page stays
    } cases[] = {
        {TFormKind::Stock, pufa_, 12, 0},          {TFormKind::Stock, pufa_, 29, 0},
        {TFormKind::Stock, pufa_, 4, 4},           {TFormKind::Fund, funds_[1], 43, 43},
        {TFormKind::Fund, funds_[1], 28, 0},       {TFormKind::Index, shIndex_, 195, 0},
        {TFormKind::Index, shIndex_, 189, 0},      {TFormKind::Index, shIndex_, 206, 206},
        {TFormKind::ConvertibleBond, bond_, 79, 0}, {TFormKind::ConvertibleBond, bond_, 104, 0},
        {TFormKind::ConvertibleBond, bond_, 80, 80}, {TFormKind::ConvertibleBond, bond_, 103, 103},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.module));
        TF10Frm* form = Form(c.form);
        Hub().ShowSecurity(true, c.code);
        // Puts the form on its first page before the baseline is taken, so that a page left by an
        // earlier case doesn't blur what "the page stays" means.
        form->SelectFirstModule();
        TChildBaseFrame* before = form->CurrentFrame();
        QTreeWidgetItem* selected = form->Tree()->SelectedNode();
        Hub().GoToModule(c.module, c.code);
        if (c.expected == 0) {
            EXPECT_EQ(form->CurrentFrame(), before);
            continue;
        }
        EXPECT_EQ(PageShown(form), c.expected);
        // The jump has to be recorded with the security it was made for, as the newest route.
        EXPECT_EQ(Routes().back(), (std::pair<std::int64_t, int>{c.code, c.expected}));
        // Not in the tree of this fund: the selection stays; the managers' node is selected.
        if (c.module == 43) {
            // funds_[1] is an equity fund, so module 43 has a page but no node in its tree. The
            // page changes while the selection stays on the node chosen before the jump.
            EXPECT_EQ(form->Tree()->SelectedNode(), selected);
        }
        if (c.module == 4) {
            EXPECT_EQ(form->Tree()->SelectedNode(), Node(form, "高级管理人员"));
        }
    }
    // Relies on the order of the cases: 206 is the last one for the index form, and the
    // convertible bond cases after it don't touch that form. It therefore still shows the
    // share-reform notices, kind 105.
    auto* news = dynamic_cast<TProbeList*>(Form(TFormKind::Index)->CurrentFrame());
    ASSERT_NE(news, nullptr);
    EXPECT_EQ(news->Kind(), 105);
    EXPECT_EQ(news->Title()->text(), QStringLiteral(" 股改公告"));
}

// A share-structure page with a change list of two levels, collapsed.
class StructurePage : public TProbePage {
public:
    // The list is a child of the page and its items belong to the list, so Qt deletes them with
    // the page. The items are nested year, month, entry; year and month both have children, and
    // these are the two levels that can be expanded.
    StructurePage() : TProbePage(3) {
        list = new QTreeWidget(this);
        list->setObjectName("TLChange");
        auto* year = new QTreeWidgetItem(list, QStringList{"2006"});
        new QTreeWidgetItem(new QTreeWidgetItem(year, QStringList{"2006-06"}), QStringList{"股改"});
        list->collapseAll();
    }
    QTreeWidget* list;
};

TEST_F(ContainerTest, TheShareStructureOpensWithItsChangeListFullyExpanded) {
    // Takes the place of the plain probe page for module 3, and has to be registered before the
    // stock form shows that module for the first time.
    FrameRegistry().RegisterModule(3, [] { return std::make_unique<StructurePage>(); });
    TF10Frm* stock = Form(TFormKind::Stock);
    Hub().ShowSecurity(true, pufa_);
    stock->ExecuteAction("actStructure");
    auto* page = dynamic_cast<StructurePage*>(stock->CurrentFrame());
    ASSERT_NE(page, nullptr);
    QTreeWidgetItem* year = page->list->topLevelItem(0);
    EXPECT_TRUE(year->isExpanded());
    // The month is checked as well as the year, because expanding the top-level items alone would
    // leave the entries hidden.
    EXPECT_TRUE(year->child(0)->isExpanded());
    // Again through the tree, with the list collapsed meanwhile.
    page->list->collapseAll();
    // Leaves for another page first, so that the jump to module 3 is a real change of page and not
    // a request for the one on screen.
    stock->ExecuteAction("actTop10");
    Hub().GoToModule(3, pufa_);
    EXPECT_TRUE(page->list->topLevelItem(0)->child(0)->isExpanded());
}

// --- The money-market variant of the fund tree ---------------------------------------------------

TEST_F(ContainerTest, AMoneyMarketFundSwapsThePremiumAndTopHolderNodesForTheYield) {
    // Follows one fund form through money-market, equity, equity and money-market again. After
    // each switch it checks which nodes exist, where they stand, and what happens to the page and
    // the selection.
    TFundFrm* fund = Fund();
    ASSERT_NE(fund, nullptr);
    // Taken before any fund is shown. It is the base from which the expected equity tree is built
    // further down.
    const std::vector<std::string> stored = Outline(fund);
    // "group/the node before it": a variant node is its group's last child whatever was shown before.
    auto placeOf = [&](const char* caption) -> std::string {
        // Yields an empty text for a missing node and for one at the top level. For a first child
        // the part after the slash is empty, so "group/" still differs from not found.
        QTreeWidgetItem* node = Node(fund, caption);
        if (!node || !node->parent()) return "";
        QTreeWidgetItem* group = node->parent();
        const int at = group->indexOfChild(node);
        return group->text(0).toStdString() + "/" + (at > 0 ? group->child(at - 1)->text(0).toStdString() : "");
    };

    Hub().ShowSecurity(true, funds_[0]);  // money-market
    EXPECT_TRUE(fund->IsMoneyFund());
    // The yield node takes the place that 基金升贴水 has in the stored tree, right behind 基金操盘统计.
    EXPECT_EQ(placeOf("货币基金每万份收益"), "价值分析/基金操盘统计");
    EXPECT_EQ(placeOf("基金升贴水"), "");
    EXPECT_EQ(placeOf("基金十大持有人"), "");
    // Its yield page from the tree.
    fund->Tree()->SelectNode(Node(fund, "货币基金每万份收益"));
    EXPECT_EQ(PageShown(fund), 43);

    Hub().ShowSecurity(true, funds_[1]);  // then an equity fund reverses it
    EXPECT_FALSE(fund->IsMoneyFund());
    EXPECT_EQ(placeOf("货币基金每万份收益"), "");
    EXPECT_EQ(placeOf("基金升贴水"), "价值分析/基金操盘统计");
    EXPECT_EQ(placeOf("基金十大持有人"), "持有人结构/基金份额结构");
    // The yield page went with the money-market fund: the equity fund's start page shows.
    EXPECT_EQ(PageShown(fund), 29);
    EXPECT_EQ(fund->Tree()->SelectedNode(), Node(fund, "快速导航"));
    // The start page must have been loaded for the new fund, not carried over from the
    // money-market one.
    EXPECT_EQ(fund->CurrentFrame()->InnerCode(), funds_[1]);

    std::vector<std::string> equity = stored;
    // The equity tree is the stored one plus 基金十大持有人 right after 基金份额结构. As the whole outline is
    // compared, the trip through the money-market variant must leave no other trace, neither a
    // lost node nor a doubled one.
    equity.insert(std::find(equity.begin(), equity.end(), "  基金份额结构") + 1, "  基金十大持有人");
    EXPECT_EQ(Outline(fund), equity);
    // 基金净值 exists in both variants, so unlike the yield page it can stay selected across the next
    // two switches.
    fund->Tree()->SelectNode(Node(fund, "基金净值"));
    Hub().ShowSecurity(true, funds_[2]);  // two equity funds: no change
    EXPECT_EQ(Outline(fund), equity);
    EXPECT_EQ(fund->Tree()->SelectedNode(), Node(fund, "基金净值"));

    Hub().ShowSecurity(true, funds_[0]);  // the selection stays where it is
    EXPECT_EQ(fund->Tree()->SelectedNode(), Node(fund, "基金净值"));
    // Positions count from 0 in display order, groups included. 开始界面 is 0 and 快速导航 1; the second
    // group with its six pages takes 2 to 8, 价值分析 is 9, 基金净值 10, 基金操盘统计 11, and the yield node 12.
    // A caption without a node gives -1.
    EXPECT_EQ(fund->FindModuleNode(QStringLiteral("快速导航")), 1);
    EXPECT_EQ(fund->FindModuleNode(QStringLiteral("货币基金每万份收益")), 12);
    EXPECT_EQ(fund->FindModuleNode(QStringLiteral("基金十大持有人")), -1);
}

// --- The bond and repo containers ----------------------------------------------------------------

TEST_F(ContainerTest, TheBondAndRepoTreesShowTheirModules) {
    // In the repo tree 国债回购概况 and 资讯与评论 are leaves at the top level, and the order is 77, 76, 75,
    // so module numbers say nothing about positions there.
    const TreeCase cases[] = {
        {TFormKind::TreasuryBond,
         {"国债档案开始界面", "  快速导航=56", "债券发行资料", "  发行资料=57", "债券基本资料", "  概况信息=58", "债券付息资料",
          "  付息资料=59", "公告资讯", "  债券公告=60", "  资讯与评论=61", "相关债券", "  相同发行人=62", "  相近到期日=63",
          "  相同付息方式=64"}},
        {TFormKind::CorporateBond,
         {"企债档案开始界面", "  快速导航=65", "债券发行资料", "  发行资料=66", "债券基本资料", "  概况信息=67", "债券付息资料",
          "  付息资料=68", "公告资讯", "  债券公告=69", "  资讯与评论=70", "相关债券", "  相同发行人=71", "  相近到期日=72",
          "  相同付息方式=73"}},
        {TFormKind::Repo,
         {"开始界面", "  快速导航=74", "国债回购概况=77", "资讯与评论=76", "回购相关概念", "  回购规则=75", "  回购概念=78",
          "  回购品种=79"}},
    };
    for (const TreeCase& c : cases) {
        TF10Frm* form = Form(c.form);
        SCOPED_TRACE(form->Plan().name);
        // A new form holds its start page, with its module number.
        EXPECT_EQ(PageShown(form), form->Plan().start.module);
        EXPECT_EQ(form->ModuleNumber(), form->Plan().start.module);
        std::vector<std::string> seen;
        for (QTreeWidgetItem* node : form->Tree()->NodesInOrder()) {
            int depth = 0;
            for (QTreeWidgetItem* p = node->parent(); p; p = p->parent()) ++depth;
            std::string line = std::string(2 * depth, ' ') + node->text(0).toStdString();
            if (node->childCount() == 0) {
                EXPECT_TRUE(form->Tree()->SelectNode(node) || form->Tree()->SelectedNode() == node) << line;
                line += "=" + std::to_string(PageShown(form));
                EXPECT_EQ(form->ModuleNumber(), PageShown(form)) << line;
                // No bond page offers export, comparison or trend: shown, never enabled.
                for (const char* name : {"btnExport", "btnCompare", "btnTrend"}) {
                    EXPECT_FALSE(form->Button(name)->isHidden()) << name;
                    EXPECT_FALSE(form->Button(name)->isEnabled()) << name;
                }
            }
            seen.push_back(line);
        }
        EXPECT_EQ(seen, c.outline);
        // A group shows its first child: the notices, the repo rules.
        form->SelectFirstModule();
        const char* group = c.form == TFormKind::Repo ? "回购相关概念" : "公告资讯";
        form->Tree()->SelectNode(Node(form, group));
        // The group has to open its first child and not the child last visited: 75 for the repo,
        // 60 for the treasury bond and 69 for the corporate bond.
        EXPECT_EQ(PageShown(form), c.form == TFormKind::Repo ? 75 : (c.form == TFormKind::TreasuryBond ? 60 : 69));
    }
}

TEST_F(ContainerTest, EveryBondAndRepoActionShowsItsPage) {
    const bool fill = true;
    const std::int64_t treasury = FirstOfKind(common::kKindGovernmentBond);
    const std::int64_t corporate = FirstOfKind(common::kKindCorporateBond);
    const std::int64_t repo = FirstOfKind(common::kKindRepo);
    // Zero is taken to mean that the sample has no security of that kind. The test stops then, as
    // the pages would have nothing to be loaded for.
    ASSERT_TRUE(treasury != 0 && corporate != 0 && repo != 0);
    // The two bond forms have the same pages in the same order, 9 modules apart: 56 to 64 and 65
    // to 73. One table serves both, given the name prefix, the news channel and the number of the
    // start page.
    for (const auto& [kind, code, form, channel, first] :
         {std::tuple{TFormKind::TreasuryBond, treasury, "GZ", 57, 56}, std::tuple{TFormKind::CorporateBond, corporate, "QZ", 58, 65}}) {
        TF10Frm* bond = Form(kind);
        Hub().ShowSecurity(true, code);
        // Builds action names such as ActGZ_FXZL. ActionCase stores bare pointers, so the texts
        // must outlive the table. A std::list never moves its elements when it grows, while a
        // vector could move short strings and leave earlier pointers dangling.
        auto name = [form = std::string(form)](const char* part) {
            static std::list<std::string> names;  // the texts stay where they are
            names.push_back("Act" + form + "_" + part);
            return names.back().c_str();
        };
        // Offsets count from the start page: at(4) is 60 for the treasury bond and 69 for the
        // corporate bond.
        const auto at = [first = first](int offset) { return first + offset; };
        // Named variables, because the table holds their c_str() pointers until CheckActions
        // returns; temporaries would be gone by then.
        const std::string minute = "actDebt_" + std::string(form) + "Minute", history = "actDebt_" + std::string(form) + "History";
        // The two chart rows come last and expect the caption 相同付息方式 of the row before them. These
        // actions leave the label as it was, unlike the stock form's actions without a page, which
        // set their own caption.
        CheckActions(bond, code,
                     {
                         {name("Navigate"), "快速导航", at(0), Shown::Start},
                         {name("FXZL"), "发行资料", at(1), Shown::Page},
                         {name("GKXX"), "概况信息", at(2), Shown::Page},
                         {name("ZQFX"), "付息资料", at(3), Shown::Page},
                         {name("ZQGG"), "债券公告", at(4), Shown::Page, 0, "", fill},
                         {name("News"), "资讯与评论", at(5), Shown::News, channel, " 资讯与评论 ", fill},
                         {name("TFXR"), "相同发行人", at(6), Shown::Page},
                         {name("XJQX"), "相近到期日", at(7), Shown::Page},
                         {name("XTFX"), "相同付息方式", at(8), Shown::Page},
                         // The quote actions show no page: the host gets the chart messages.
                         {minute.c_str(), "相同付息方式", 0, Shown::Nothing},
                         {history.c_str(), "相同付息方式", 0, Shown::Nothing},
                     });
    }
    Hub().ShowSecurity(true, repo);
    // The repo form has no chart actions and its own set of pages, so it gets a separate table.
    CheckActions(Form(TFormKind::Repo), repo,
                 {
                     {"ActHG_Navigate", "快速导航", 74, Shown::Start},
                     {"ActHG_HGGZ", "回购规则", 75, Shown::Page},
                     {"ActHG_News", "资讯与评论", 76, Shown::News, 61, " 资讯与评论 ", fill},
                     {"ActHG_HGGK", "国债回购概况", 77, Shown::Page},
                     {"ActHG_HGGN", "回购概念", 78, Shown::Page},
                     {"ActHG_HGPZ", "回购品种", 79, Shown::Page},
                 });
}

// First sends module numbers straight to the bond and repo forms, including neighbours just
// outside their ranges, then checks the messages of the two chart actions.
TEST_F(ContainerTest, BondModuleJumpsStayInTheirFormAndTheQuoteActionsPostToTheHost) {
    const std::int64_t treasury = FirstOfKind(common::kKindGovernmentBond);
    const std::int64_t corporate = FirstOfKind(common::kKindCorporateBond);
    const std::int64_t repo = FirstOfKind(common::kKindRepo);
    const struct {
        TFormKind form;
        std::int64_t code;
        TModule module;
        TModule shown;  // 0: the page stays
        // The expected news kind; 0 marks a case whose page is not a news page and skips those
        // checks.
        int channel = 0;
    } cases[] = {
        {TFormKind::TreasuryBond, treasury, 61, 61, 57}, {TFormKind::TreasuryBond, treasury, 64, 64},
        {TFormKind::TreasuryBond, treasury, 65, 0},      {TFormKind::TreasuryBond, treasury, 55, 0},
        {TFormKind::CorporateBond, corporate, 70, 70, 58}, {TFormKind::CorporateBond, corporate, 65, 65},
        {TFormKind::CorporateBond, corporate, 64, 0},    {TFormKind::CorporateBond, corporate, 74, 0},
        {TFormKind::Repo, repo, 76, 76, 61},             {TFormKind::Repo, repo, 79, 79},
        {TFormKind::Repo, repo, 73, 0},                  {TFormKind::Repo, repo, 80, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.module));
        TF10Frm* form = Form(c.form);
        Hub().ShowSecurity(true, c.code);
        // Returns to the start page, so the page remembered below is known and doesn't come from
        // the previous case.
        form->GoToModule(form->Plan().start.module);
        TChildBaseFrame* before = form->CurrentFrame();
        form->GoToModule(c.module);
        // For the treasury bond and module 65 the form's number becomes 65 while its start page,
        // module 56, stays on screen. After a refused jump the number and the page therefore
        // differ.
        EXPECT_EQ(form->ModuleNumber(), c.module);  // stored, whether or not a page follows
        if (c.shown == 0) {
            EXPECT_EQ(form->CurrentFrame(), before);
            continue;
        }
        EXPECT_EQ(PageShown(form), c.shown);
        if (c.channel != 0) {
            auto* news = dynamic_cast<TProbeList*>(form->CurrentFrame());
            ASSERT_NE(news, nullptr);
            EXPECT_EQ(news->Kind(), c.channel);
            EXPECT_EQ(news->Title()->text(), QStringLiteral(" 资讯与评论 "));
            // Again on the shown news page: the page is kept.
            form->GoToModule(c.module);
            EXPECT_EQ(form->CurrentFrame(), news);
        }
    }

    // The minute and K-line actions post to the host's application window with the bond.
    viewertest::AppWindow app;
    // The window is set for the whole process, whereas app lives only in this test. It is reset at
    // the end so that no later message goes to a handle that no longer exists.
    SetApplicationWindow(app.Handle());
    TF10Frm* bond = Form(TFormKind::TreasuryBond);
    Hub().ShowSecurity(true, treasury);
    bond->ExecuteAction("actDebt_GZMinute");
    bond->ExecuteAction("actDebt_GZHistory");
    // The messages are posted, not sent, so they have to be let through before they can be
    // counted.
    Settle();
    ASSERT_EQ(app.messages.size(), 2u);
    EXPECT_EQ(app.messages[0].msg, common::messages::WM_F10_MINUTECHART);
    EXPECT_EQ(app.messages[1].msg, common::messages::WM_F10_KLINECHART);
    // wParam is compared with the low part of the inner code, the piece common::InnerCodeLow
    // extracts.
    EXPECT_EQ(app.messages[0].wParam, static_cast<std::uint32_t>(common::InnerCodeLow(treasury)));
    SetApplicationWindow(platform::kNoWindow);
}

// --- Start pages -------------------------------------------------------------------------------

TEST_F(ContainerTest, StartPageButtonsSitInTheirPlacesAndOpenTheirPages) {
    // One row per form: the size of its start page, then each button with its place and the module
    // it opens. All the buttons measure 165 by 125, so the rows differ in position, name and
    // target.
    const struct {
        TFormKind form;
        std::int64_t code;
        QSize size;
        std::vector<std::tuple<const char*, QRect, TModule>> buttons;
    } cases[] = {
        {TFormKind::Stock, pufa_, {736, 492},
         {{"btnGSGK", {40, 0, 165, 125}, 13}, {"btnYJZK", {216, 0, 165, 125}, 7}, {"btnFHSP", {392, 0, 165, 125}, 14},
          {"btnGBJG", {40, 136, 165, 125}, 3}, {"btnSDGD", {216, 136, 165, 125}, 2}, {"btnLTGD", {392, 136, 165, 125}, 5},
          {"btnCWZB", {40, 272, 165, 125}, 15}, {"btnYJYB", {216, 272, 165, 125}, 10},
          {"btnGSXW", {392, 272, 165, 125}, 27}}},
        {TFormKind::Fund, funds_[1], {590, 454},
         {{"btnFundJJGK", {40, 0, 165, 125}, 35}, {"btnFundJJJZ", {304, 0, 165, 125}, 44},
          {"btnFundJJFH", {40, 160, 165, 125}, 39}, {"btnFundJJCC", {304, 160, 165, 125}, 32}}},
        {TFormKind::TreasuryBond, FirstOfKind(common::kKindGovernmentBond), {516, 353},
         {{"btnGKXX", {80, 8, 165, 125}, 58}, {"btnFXZL", {296, 8, 165, 125}, 57}, {"btnZQFX", {184, 168, 165, 125}, 59}}},
        {TFormKind::CorporateBond, FirstOfKind(common::kKindCorporateBond), {516, 353},
         {{"btnGKXX", {80, 8, 165, 125}, 67}, {"btnFXZL", {296, 8, 165, 125}, 66}, {"btnZQFX", {184, 168, 165, 125}, 68}}},
        // The repo's buttons run their pages from the first start page on.
        {TFormKind::Repo, FirstOfKind(common::kKindRepo), {580, 404},
         {{"btnDebt_HG_HGGK", {88, 40, 165, 125}, 77}, {"btnDebt_HG_HGPL", {352, 40, 165, 125}, 76},
          {"btnDebt_HG_HGGN", {224, 208, 165, 125}, 78}}},
        {TFormKind::Index, shIndex_, {590, 454},
         {{"btnIndexJRTS", {40, 0, 165, 125}, 120}, {"btnIndexGGGG", {216, 0, 165, 125}, 126},
          {"btnIndexGSZB", {392, 0, 165, 125}, 139}, {"btnIndexHMTJ", {40, 200, 165, 125}, 141},
          {"btnIndexJJSB", {216, 200, 165, 125}, 171}, {"btnIndexZXKX", {392, 200, 165, 125}, 182}}},
        {TFormKind::ConvertibleBond, bond_, {604, 468},
         {{"btnDebt_ZZ_JBZL", {40, 0, 165, 125}, 83}, {"btnDebt_ZZ_YJYG", {216, 0, 165, 125}, 87},
          {"btnDebt_ZZ_ZQGK", {392, 0, 165, 125}, 85}, {"btnDebt_ZZ_FHSP", {40, 144, 165, 125}, 93},
          {"btnDebt_ZZ_FEBD", {216, 144, 165, 125}, 88}, {"btnDebt_ZZ_SDCY", {392, 144, 165, 125}, 91},
          {"btnDebt_ZZ_CWZB", {40, 288, 165, 125}, 94}, {"btnDebt_ZZ_ZQFX", {216, 288, 165, 125}, 90},
          {"btnDebt_ZZ_GSXW", {392, 288, 165, 125}, 81}}},
    };
    for (const auto& c : cases) {
        TF10Frm* form = Form(c.form);
        SCOPED_TRACE(form->Plan().name);
        Hub().ShowSecurity(true, c.code);
        for (const auto& [name, place, module] : c.buttons) {
            SCOPED_TRACE(name);
            // A click leaves the start page, so it is opened again for each button and the page
            // pointer is fetched anew instead of being kept across clicks.
            form->GoToModule(form->Plan().start.module);
            auto* start = dynamic_cast<TNavigateFrame*>(form->CurrentFrame());
            ASSERT_NE(start, nullptr);
            EXPECT_EQ(start->size(), c.size);
            // Catches a button that the row doesn't list, which a lookup by name would never
            // notice.
            EXPECT_EQ(start->Buttons().size(), c.buttons.size());
            QToolButton* button = start->Button(name);
            ASSERT_NE(button, nullptr);
            EXPECT_EQ(button->geometry(), place);
            // The buttons carry a single blank and not an empty text, so a comparison with ""
            // would fail.
            EXPECT_EQ(button->text(), QStringLiteral(" "));
            // click() runs the connected slots before it returns, so the page and the history can
            // be checked straight away.
            button->click();
            EXPECT_EQ(PageShown(form), module);
            // Recorded in the history.
            EXPECT_EQ(Routes().back(), (std::pair<std::int64_t, int>{c.code, module}));
        }
    }
}

}  // namespace

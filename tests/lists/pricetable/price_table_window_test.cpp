// The price table window over a recording hub: list switches (titles, tabs, requests, browse
// list), typed list codes, the refresh per column set, the pages it loads, the layout rectangles
// and what a grab shows.
#include <gtest/gtest.h>

#include <QImage>
#include <QTemporaryDir>
#include <filesystem>
#include <map>

#include "common/ClientMessages.h"
#include "lists/pricetable/PriceTableTestSupport.h"
#include "lists/pricetable/RecordingPriceHub.h"
#include "platform/WindowMessages.h"
#include "quote/lists/pricetable/PriceTableWindow.h"
#include "tests/shell/ShellTestSupport.h"

namespace {

using namespace velmora;
using pricetabletest::RecordingHub;

// Each test gets a fresh window over its own hub and its own temporary directory, so files written
// by one test are not seen by another.
class PriceTableWindowTest : public testing::Test {
protected:
    void SetUp() override {
        // A fatal failure here makes gtest skip the test body, so no test runs with a root path
        // that does not exist.
        ASSERT_TRUE(dir_.isValid());
        theme_->SelectScheme(0);  // views copy the scheme when created and after each paint
        root_ = dir_.path().toStdString() + "/";
        auto hub = std::make_unique<RecordingHub>(root_);
        // The raw pointer is taken before the move because the window then owns the hub. It stays
        // valid only until the window is reset in TearDown.
        hub_ = hub.get();
        window_ = std::make_unique<TfrmPriceTable>(std::move(hub));
        // The expected rectangles and scroll maxima below are written for this size.
        window_->resize(TfrmPriceTable::kDesignWidth, TfrmPriceTable::kDesignHeight);
        // A stub that drops the text, so messages from the window have no effect in these tests.
        window_->Inform = [](const QString&) {};
        // Forgets whatever was recorded during construction, so a test compares only the calls it
        // causes itself.
        hub_->calls.clear();
    }
    void TearDown() override { window_.reset(); }

    std::shared_ptr<TColorTheme> theme_ = TColorTheme::Create();
    QTemporaryDir dir_;
    // Ends in a slash, so relative file names are appended to it directly.
    std::string root_;
    RecordingHub* hub_ = nullptr;
    std::unique_ptr<TfrmPriceTable> window_;
};

TEST_F(PriceTableWindowTest, CreationShowsShanghaiASharesAndCreatesTheCustomBoardFile) {
    EXPECT_EQ(window_->Title(), QStringLiteral("上证A股报价列表"));
    EXPECT_EQ(window_->ListKind(), 0);
    EXPECT_EQ(window_->Keys().size(), 5u);
    EXPECT_EQ(window_->MarketTabs().GetTabCount(), 6);
    EXPECT_EQ(window_->SetTabs().GetTab(1).Caption, QStringLiteral("财务"));
    EXPECT_TRUE(std::filesystem::exists(root_ + "Data/Group/CustomBoard.dat"));
    TCustomStockData boards;
    // Existence alone is not enough: the new file must also load as a valid one that holds no
    // groups.
    EXPECT_EQ(TCustomStockFile::LoadFromFile(root_ + "Data/Group/CustomBoard.dat", boards), GroupFileStatus::Loaded);
    EXPECT_TRUE(boards.groups.empty());
}

// Rectangles are left, top, right, bottom. The vertical scroll bar begins at the table's right
// edge (612) and is 15 wide; the market tabs and the horizontal scroll bar share one strip and
// meet at 412. That strip starts at 321, three pixels above the table's bottom of 324.
TEST_F(PriceTableWindowTest, LayoutOfTheDesignSize) {
    window_->CalcLayout();
    EXPECT_EQ(window_->SetTabsRect(), (TRect{0, 5, 100, 30}));
    EXPECT_EQ(window_->TableRect(), (TRect{0, 40, 612, 324}));
    EXPECT_EQ(window_->VScrollRect(), (TRect{612, 40, 627, 324}));
    EXPECT_EQ(window_->MarketTabsRect(), (TRect{0, 321, 412, 338}));
    EXPECT_EQ(window_->HScrollRect(), (TRect{412, 321, 612, 338}));
}

// Runs every list kind twice through the same window, first online and then offline. The expected
// title, tab and keys are the same in both passes; only the calls made to the hub differ.
TEST_F(PriceTableWindowTest, ShowListSwitchesTitleTabKeysAndRequests) {
    struct Case {
        int kind;
        const char* title;
        int tab;
        const char* tabCaption;  // of that tab
        std::size_t keys;
        std::vector<std::string> online;   // requests while logged in
        std::vector<std::string> offline;  // local builds otherwise
    };
    // The order of the rows matters. Kind 10 has no market tab of its own, so its expected tab is
    // the one kind 9 left selected; moving either row breaks that expectation. The second number
    // in the local board calls does not follow the kind: kinds 0 to 4 ask for 2, 4, 6, 7 and 3.
    const std::vector<Case> cases = {
        {0, "上证A股报价列表", 1, "上证A股", 5, {"board"}, {"local board 1/2"}},
        {1, "上证B股报价列表", 1, "上证B股", 2, {"board"}, {"local board 1/4"}},
        {2, "上证基金报价列表", 1, "上证基金", 0, {"board"}, {"local board 1/6"}},
        {3, "上证债券报价列表", 1, "上证债券", 0, {"board"}, {"local board 1/7"}},
        {4, "上证权证报价列表", 1, "上证权证", 2, {"board"}, {"local board 1/3"}},
        {5, "深证A股报价列表", 2, "深证A股", 4, {"board"}, {"local board 2/2"}},
        {6, "深证B股报价列表", 2, "深证B股", 0, {"board"}, {"local board 2/4"}},
        {7, "深证基金报价列表", 2, "深证基金", 0, {"board"}, {"local board 2/6"}},
        {8, "深证债券报价列表", 2, "深证债券", 0, {"board"}, {"local board 2/7"}},
        {9, "深证权证报价列表", 2, "深证权证", 5, {"board"}, {"local board 2/3"}},
        {10, "系统板块报价列表", 2, "深证权证", 0, {}, {}},
        {11, "自选股报价列表", 5, "自选股", 0, {}, {}},
        {12, "指数报价列表", 0, "指数报价", 3, {"index 1/2", "index 2/1"}, {"local indexes"}},
    };
    for (bool online : {true, false}) {
        // Changed on the live hub, without building a new window, so the window has to ask for the
        // state on each switch.
        hub_->online = online;
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << "kind " << c.kind << (online ? " online" : " offline"));
            // Both logs are emptied before the switch, so the exact comparisons below see one
            // ShowList and nothing from the previous case.
            hub_->calls.clear();
            hub_->boardRequests.clear();
            window_->ShowList(c.kind);
            EXPECT_EQ(window_->Title(), QString::fromUtf8(c.title));
            EXPECT_EQ(window_->ListKind(), c.kind);
            EXPECT_EQ(window_->MarketTabs().TabIndex(), c.tab);
            EXPECT_EQ(window_->MarketTabs().GetTab(c.tab).Caption, QString::fromUtf8(c.tabCaption));
            EXPECT_EQ(window_->Keys().size(), c.keys);
            EXPECT_EQ(window_->VScroll().Max(), static_cast<int>(c.keys));
            EXPECT_EQ(hub_->calls, online ? c.online : c.offline);
            // Kinds 0 to 9 are the market lists. System boards, own stocks and indexes make no
            // board request and are left out of these checks.
            if (c.kind < 10) {
                // Sorted by change, descending, from the first row, 50 rows, on the list's board.
                EXPECT_EQ(window_->Table().SortColumn(), 3);
                EXPECT_EQ(window_->QuoteState().sortColumn, 3);
                EXPECT_EQ(window_->QuoteState().order, 0);
                EXPECT_EQ(window_->HScroll().Max(), 34);
                if (online) {
                    // Fatal on purpose: the next lines index the first request.
                    ASSERT_EQ(hub_->boardRequests.size(), 1u);
                    TBoardSortRequest expected;
                    // The expected request is built by the same function from the window's own
                    // market and class, with sort column 3, zeros for order and first row, and 50
                    // rows. Since that alone would not reveal a wrong builder, the fields are also
                    // checked against plain numbers below.
                    BuildStockSortRequest({window_->Market(), window_->SecurityClass(), 3, 0, 0, 50}, expected);
                    EXPECT_EQ(hub_->boardRequests[0], expected);
                    EXPECT_EQ(expected.firstRow, 0);
                    EXPECT_EQ(expected.rowCount, 50);
                    EXPECT_EQ(expected.order, 0);
                }
            }
            // PageUp and PageDown in the charts walk the list shown (an empty list changes nothing).
            if (c.keys > 0) {
                EXPECT_EQ(hub_->browse, window_->Keys());
            }
        }
    }
    // The Shenzhen warrants are the class-3 then the class-5 securities.
    window_->ShowList(9);
    EXPECT_EQ(window_->Keys(), (std::vector<std::int64_t>{2031, 2032, 2051, 2052, 2053}));
    // GetKindKeys answers for a kind without switching to it: the window still shows kind 9 here.
    // The Shanghai indexes come before the Shenzhen one.
    EXPECT_EQ(window_->GetKindKeys(12), (std::vector<std::int64_t>{1011, 1012, 2011}));
    // This test saves no own stock file. In that state the keys for kind 11 equal those of kind 0,
    // although ShowList(11) itself showed an empty table above.
    EXPECT_EQ(window_->GetKindKeys(11), window_->GetKindKeys(0));
}

TEST_F(PriceTableWindowTest, TypedListCodes) {
    struct Case {
        const char* code;
        int kind;
    };
    for (const Case& c : {Case{"61", 0}, Case{"62", 1}, Case{"63", 5}, Case{"64", 6}, Case{"51", 12}}) {
        // Kind 3 is not the target of any code in the table, so a code that was ignored would
        // leave 3 and fail.
        window_->ShowList(3);
        window_->ShowListByCode(c.code);
        EXPECT_EQ(window_->ListKind(), c.kind) << c.code;
    }
    // Starts from kind 12, left by the last code above, and expects it to stay. "611" begins with
    // the valid "61", so a code has to match as a whole and not by its prefix; an empty code is
    // ignored too.
    for (const char* other : {"06", "65", "", "611"}) {
        window_->ShowListByCode(other);
        EXPECT_EQ(window_->ListKind(), 12) << other;
    }
}

TEST_F(PriceTableWindowTest, MarketMenusSwitchListsAndNameTheTab) {
    // The list kinds in menu order, which is not numeric order: kind 4 comes before 3 in the
    // Shanghai menu. A kind of -1 marks an entry that must be hidden and is never triggered.
    const std::vector<std::pair<QMenu*, std::vector<int>>> menus = {
        {&window_->ShanghaiMenu(), {0, 1, 2, 4, 3}}, {&window_->ShenzhenMenu(), {5, 6, 7, 9, -1, 8}}};
    for (const auto& [menu, kinds] : menus) {
        // Fatal, because the loop below uses the same index for the kinds and the actions.
        ASSERT_EQ(menu->actions().size(), static_cast<qsizetype>(kinds.size()));
        for (std::size_t i = 0; i < kinds.size(); ++i) {
            QAction* action = menu->actions()[static_cast<qsizetype>(i)];
            if (kinds[i] < 0) {
                EXPECT_FALSE(action->isVisible());  // "深证B股权证"
                continue;
            }
            action->trigger();
            EXPECT_EQ(window_->ListKind(), kinds[i]);
            EXPECT_EQ(window_->MarketTabs().GetTab(window_->MarketTabs().TabIndex()).Caption, action->text());
        }
    }
}

TEST_F(PriceTableWindowTest, RefreshAsksTheLastPageOnlyWhileActiveAndOnline) {
    hub_->online = true;
    window_->ShowList(5);
    // A copy taken right after the switch. The refresh must later repeat exactly this request
    // instead of building a different page.
    const TBoardSortRequest page = window_->SortRequest();
    hub_->calls.clear();
    hub_->boardRequests.clear();
    window_->RefreshData();
    EXPECT_TRUE(hub_->calls.empty()) << "not the view on screen";
    window_->SetViewActive(true);  // refreshes at once
    window_->RefreshData();
    // Two identical rounds: one from activating the view, one from the explicit refresh. Each asks
    // for the list's page first and for the market indexes second.
    EXPECT_EQ(hub_->calls, (std::vector<std::string>{"board", "market indexes", "board", "market indexes"}));
    EXPECT_EQ(hub_->boardRequests.back(), page);

    hub_->calls.clear();
    window_->ShowList(12);
    // Drops the index requests ShowList has just made, which are the same two that the refresh is
    // expected to make.
    hub_->calls.clear();
    window_->RefreshData();
    EXPECT_EQ(hub_->calls, (std::vector<std::string>{"index 1/2", "index 2/1", "market indexes"}));

    // The view is still active here, so being offline is by itself enough to stop the requests.
    hub_->online = false;
    hub_->calls.clear();
    window_->RefreshData();
    EXPECT_TRUE(hub_->calls.empty());
    window_->SetViewActive(false);
}

TEST_F(PriceTableWindowTest, DataMessageLoadsTheReplyPageWhileOnline) {
    hub_->online = true;
    window_->ShowList(0);
    hub_->replyRows = {pricetabletest::QuoteRow(1021), pricetabletest::QuoteRow(1022)};
    window_->HandleMessage(WM_PRICETABLE_DATA, 0, 0);
    // Loading a page selects its first row, which makes the first reply row visible through the
    // selected security.
    EXPECT_EQ(window_->GetSelectedSecurity(), 1021);
    // Offline the message only repaints: the local page stays.
    hub_->online = false;
    window_->ShowList(0);
    // A code found in no list of this test, so it could only be selected if the reply had been
    // loaded.
    hub_->replyRows = {pricetabletest::QuoteRow(9999)};
    window_->HandleMessage(WM_PRICETABLE_DATA, 0, 0);
    EXPECT_EQ(window_->GetSelectedSecurity(), 1021);
}

TEST_F(PriceTableWindowTest, GivenListsAndOwnStocksBrowseTheirOwnSecurities) {
    // The order given is kept: 2021 stays ahead of 1022 and is the row selected at first.
    window_->ShowSecurityList("银行", {2021, 1022});
    EXPECT_EQ(window_->Title(), QStringLiteral("银行报价列表"));
    EXPECT_EQ(window_->ListKind(), 10);
    EXPECT_EQ(window_->GetListKeys(), (std::vector<std::int64_t>{2021, 1022}));
    EXPECT_EQ(window_->Table().GetSelectedKey(), 2021);

    TCustomStockData own;
    // The counts are filled in by hand: one group here, and a 2 beside the two keys below.
    own.count = 1;
    own.groups.push_back({"\xD7\xD4\xD1\xA1\xB9\xC9", 2, {1023, 2024}});
    // Has to be saved before ShowList(11), which takes the own stocks from this file.
    ASSERT_TRUE(TCustomStockFile::SaveToFile(root_ + "Data/Group/ZXG.dat", own));
    window_->ShowList(11);
    EXPECT_EQ(window_->Title(), QStringLiteral("自选股报价列表"));
    EXPECT_EQ(window_->GetListKeys(), (std::vector<std::int64_t>{1023, 2024}));
    window_->ShowList(0);
    EXPECT_EQ(window_->GetListKeys().size(), 5u);
}

TEST_F(PriceTableWindowTest, FinanceColumnsOfAMarketListAndOfAGivenList) {
    window_->ShowList(5);
    window_->ShowColumnSet(csFinance);
    EXPECT_EQ(window_->Title(), QStringLiteral("深证A股财务列表"));
    EXPECT_EQ(window_->ColumnSet(), csFinance);
    EXPECT_EQ(window_->Table().ColumnCount(), 18);
    // The finance set has its own sort state, column 1 with order 1, apart from the quote set's
    // column 3 with order 0.
    EXPECT_EQ(window_->Table().SortColumn(), 1);
    EXPECT_EQ(window_->Table().FinanceSortState().order, 1);
    window_->ShowColumnSet(csQuote);
    EXPECT_EQ(window_->Title(), QStringLiteral("深证A股报价列表"));
    EXPECT_EQ(window_->ColumnSet(), csQuote);

    // The index list has no finance columns: it stays as it is.
    window_->ShowList(12);
    window_->ShowColumnSet(csFinance);
    EXPECT_EQ(window_->ColumnSet(), csIndex);
    EXPECT_EQ(window_->Title(), QStringLiteral("指数报价列表"));

    // A given list keeps its name across both sets.
    window_->ShowSecurityList("银行", {2021, 1022});
    window_->ShowColumnSet(csFinance);
    EXPECT_EQ(window_->Title(), QStringLiteral("银行财务列表"));
    window_->ShowColumnSet(csQuote);
    EXPECT_EQ(window_->Title(), QStringLiteral("银行报价列表"));
    EXPECT_EQ(window_->Keys(), (std::vector<std::int64_t>{2021, 1022}));
}

TEST_F(PriceTableWindowTest, GrabShowsTitleTableAndTabs) {
    // The same scheme the fixture selects, so these colours are the ones the window paints with.
    const ColorBlock colors = TColorTheme::Scheme(0);
    window_->ShowList(0);  // offline: one local row
    window_->show();
    const QImage image = window_->grab().toImage();
    window_->hide();
    EXPECT_EQ(window_->Table().Row(0).captions[1], QStringLiteral("600000"));
    // The title in colour 17 above the tabs' bottom, the rule line in colour 3, the selected
    // row's fill in colour 73.
    EXPECT_GT(shelltest::CountColor(image, QRect(150, 0, 330, 28), colors[17]), 50);
    // The strip is 470 pixels wide and one high, so more than 460 matches means an almost unbroken
    // line.
    EXPECT_GT(shelltest::CountColor(image, QRect(100, 28, 470, 1), colors[3]), 460);  // right of the set tabs
    // The area holds 612 x 19 = 11628 pixels. The low bound leaves room for cell text and for
    // parts of the strip the row does not fill.
    EXPECT_GT(shelltest::CountColor(image, QRect(0, 64, 612, 19), colors[73]), 2000);
}

}  // namespace

// The price table's key lists and input over a recording hub: own stocks (file re-read before each
// change), the custom-board menu, the row menu, Enter, paging, the wheel, header sorting at the
// server and the "昨收" key-list mode, the set tabs and activation.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <QTest>
#include <QWheelEvent>
#include <filesystem>
#include <fstream>

#include "lists/pricetable/RecordingPriceHub.h"
#include "platform/GbText.h"
#include "platform/Paths.h"
#include "quote/lists/pricetable/OwnStockFile.h"
#include "quote/lists/pricetable/PricePaging.h"
#include "quote/lists/pricetable/PriceTableWindow.h"

namespace {

using namespace velmora;
using pricetabletest::RecordingHub;

// Drives the price table window with Qt events and direct calls, and checks what reaches the hub,
// the command sink, the group files on disk and the message and popup hooks. The paging functions
// are tested first, by themselves. For the rest, SetUp hands the hub to the window but keeps a
// plain pointer to it, so a test acts on the window and then reads the hub's records. Order
// matters: tests that send events show the window first, those that click also make the view
// active, and the tab strips must be painted before their rectangles are used.
TEST(PricePaging, BackAndForwardNeverLeaveTheList) {
    // n is the number of rows in the list, p the page size and start the current first row.
    // PageBack takes no cut, so that field has no effect on the backward cases.
    struct Case {
        int n, p, start;
        bool forward;
        TPageCut cut;
        TPricePage page;
    };
    // Forward from 60 with 95 rows gives start 80 and 95 - 80 = 15 rows; KeepPageSize still
    // reports 20 there. Back from 60 with only 30 rows would give 40, past the end, so the start
    // becomes 30 - 20 = 10.
    const Case cases[] = {
        {100, 20, 0, true, TPageCut::Remaining, {20, 20}},   // the next whole page
        {100, 20, 80, true, TPageCut::Remaining, {80, 20}},  // the last page stays
        {95, 20, 60, true, TPageCut::Remaining, {80, 15}},   // the last page holds what is left
        {81, 20, 60, true, TPageCut::Remaining, {80, 1}},    // one row left
        {95, 20, 80, true, TPageCut::Remaining, {80, 15}},   // already on the last page
        {95, 20, 80, true, TPageCut::KeepPageSize, {80, 20}},
        {0, 20, 0, true, TPageCut::Remaining, {0, 0}},  // an empty list
        {100, 20, 40, false, TPageCut::Remaining, {20, 20}},
        {100, 20, 10, false, TPageCut::Remaining, {0, 20}},  // never before row 0
        {100, 20, 0, false, TPageCut::Remaining, {0, 20}},
        {30, 20, 60, false, TPageCut::Remaining, {10, 20}},  // a start past the end: the last whole page
        {5, 20, 40, false, TPageCut::Remaining, {0, 5}},     // fewer rows than a page: from row 0
        {0, 20, 0, false, TPageCut::Remaining, {0, 0}},      // an empty list stays at 0
    };
    for (const Case& c : cases) {
        const TPricePage page = c.forward ? PageForward(c.n, c.p, c.start, c.cut) : PageBack(c.n, c.p, c.start);
        EXPECT_EQ(page, c.page) << "N " << c.n << " P " << c.p << " start " << c.start << (c.forward ? " down" : " up");
    }
}

QPoint Centre(const TRect& r) { return {(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2}; }

// Records the numbered commands the window hands on.
struct RecordingCommands : ICommandSink {
    std::vector<TCommand> run;
    bool Execute(const TCommand& command) override {
        // Keeps a copy, so id and code can be read after the call; returning true reports the
        // command as handled.
        run.push_back(command);
        return true;
    }
};

class PriceTableInputTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        // The closing slash is needed because the file paths are made by appending
        // "Data/Group/..." directly.
        root_ = dir_.path().toStdString() + "/";
        auto hub = std::make_unique<RecordingHub>(root_);
        // Taken before the move, which empties the local pointer. The window owns the hub from
        // then on, so hub_ may be used only while window_ exists.
        hub_ = hub.get();
        window_ = std::make_unique<TfrmPriceTable>(std::move(hub), &commands_);
        // A fixed size matters, since the rows and columns on screen depend on it.
        window_->resize(TfrmPriceTable::kDesignWidth, TfrmPriceTable::kDesignHeight);
        window_->Inform = [this](const QString& text) { told_.push_back(text.toStdString()); };
        // Only the menu's address is kept and nothing opens, so a test is not held up and triggers
        // the items itself.
        window_->Popup = [this](QMenu& menu, QPoint) { popups_.push_back(&menu); };
        // Drops calls made while the window was being built.
        hub_->calls.clear();
    }
    // Members are destroyed in reverse order, so told_ and popups_ would go before the window
    // whose hooks write to them. Resetting the window first avoids that.
    void TearDown() override { window_.reset(); }

    std::filesystem::path OwnStockFile() const { return root_ + "Data/Group/ZXG.dat"; }
    void WriteGroups(const std::filesystem::path& file, std::vector<TCustomStock> groups) {
        TCustomStockData data;
        // Counts are derived from the vectors here, so callers can write 0 for the count in their
        // group lists.
        for (TCustomStock& group : groups) group.count = static_cast<std::int32_t>(group.keys.size());
        data.groups = std::move(groups);
        data.count = static_cast<std::int32_t>(data.groups.size());
        // A failed assertion in a helper leaves the helper, not the test that called it.
        ASSERT_TRUE(TCustomStockFile::SaveToFile(file, data));
    }
    std::vector<std::int64_t> OwnStocks() const {
        TCustomStockData data;
        // Reads the file afresh, so the tests compare what was saved and not what the window
        // holds. EXPECT is used because ASSERT cannot stand in a function that returns a value.
        EXPECT_EQ(TCustomStockFile::LoadFromFile(OwnStockFile(), data), GroupFileStatus::Loaded);
        return data.groups.empty() ? std::vector<std::int64_t>{} : data.groups[0].keys;
    }
    // The centre of the header cell of a quote column id, or of data row `row`.
    QPoint HeaderOf(int columnId) const {
        // Searches by position, since a column's id and its place differ once columns have been
        // moved. Columns scrolled out of view have empty cells, which the width check skips.
        const TPriceRow& header = window_->Table().HeaderRow();
        for (int j = 0; j < static_cast<int>(header.cells.size()); ++j) {
            const TRect& cell = header.cells[static_cast<std::size_t>(j)];
            if (window_->Table().ColumnIdAt(j) == columnId && cell.Right > cell.Left)
                return {(cell.Left + cell.Right) / 2, (cell.Top + cell.Bottom) / 2};
        }
        // Marks the test as failed but lets it go on with the point (0, 0).
        ADD_FAILURE() << "column " << columnId << " is not on screen";
        return {};
    }
    QPoint RowAt(int row) const {
        const TRect& bounds = window_->Table().Row(row).bounds;
        // The middle of the row's height stays clear of the borders between rows, where a click
        // selects nothing.
        return {bounds.Left + 40, (bounds.Top + bounds.Bottom) / 2};
    }
    void Key(std::uint16_t key) {
        // A number other than 13, 33, 34 or 38 becomes Down, so a new key must be added here
        // before a test can use it.
        const int qtKey = key == 13 ? Qt::Key_Return : key == 33 ? Qt::Key_PageUp : key == 34 ? Qt::Key_PageDown
                          : key == 38 ? Qt::Key_Up : Qt::Key_Down;
        QTest::keyClick(window_.get(), static_cast<Qt::Key>(qtKey));
    }
    void Wheel(QPoint at, int delta) {
        QWheelEvent wheel(at, window_->mapToGlobal(at), {}, {0, delta}, Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        // sendEvent delivers at once, so the event can live on the stack and its effect is visible
        // on return. A delta of 120 is one step of an ordinary wheel; a negative one moves the
        // selection down.
        QCoreApplication::sendEvent(window_.get(), &wheel);
    }

    QTemporaryDir dir_;
    std::string root_;
    RecordingHub* hub_ = nullptr;
    RecordingCommands commands_;
    // Declared after commands_, whose address it was given, so the sink outlives the window.
    std::unique_ptr<TfrmPriceTable> window_;
    std::vector<std::string> told_;
    std::vector<QMenu*> popups_;
};

TEST_F(PriceTableInputTest, OwnStockAdditionsAndRemovalsReadTheFileFirst) {
    // Group names are stored in GB encoding, so a name is converted before it is written or
    // compared.
    const std::string own = platform::Utf8ToGb("自选股");
    std::vector<std::int64_t> full;
    // The codes start at 5000, so code 1 in the "full" case is new to the list and is refused for
    // the limit, not as a duplicate.
    for (int i = 0; i < kMaxOwnStocks; ++i) full.push_back(5000 + i);
    struct Case {
        const char* what;
        std::vector<std::int64_t> before;  // empty: no file
        bool add;
        std::int64_t code;
        std::vector<std::int64_t> after;
        const char* told;
    };
    // A duplicate addition and the removal of an absent code change nothing and say nothing, while
    // a missing selection and a full list each give a message.
    const Case cases[] = {
        {"no file yet", {}, true, 1021, {1021}, ""},
        {"appended", {1021, 2021}, true, 1022, {1021, 2021, 1022}, ""},
        {"already there", {1021, 2021}, true, 2021, {1021, 2021}, ""},
        {"no selection", {1021}, true, -1, {1021}, "您没有选中股票"},
        {"full", full, true, 1, full, "自选股不能超过150支股票"},
        {"removed, order kept", {1021, 2021, 1022}, false, 2021, {1021, 1022}, ""},
        {"not there", {1021}, false, 7, {1021}, ""},
        {"the last one", {1021}, false, 1021, {}, ""},
    };
    for (const Case& c : cases) {
        told_.clear();
        // Each case starts without the file of the one before it; with an empty before list the
        // window has to manage with no file at all.
        std::filesystem::remove(OwnStockFile());
        if (!c.before.empty()) WriteGroups(OwnStockFile(), {{own, 0, c.before}});
        if (c.add) {
            window_->AddOwnStock(c.code);
        } else {
            window_->RemoveOwnStock(c.code);
        }
        EXPECT_EQ(OwnStocks(), c.after) << c.what;
        EXPECT_EQ(told_, c.told[0] ? std::vector<std::string>{c.told} : std::vector<std::string>{}) << c.what;
    }
    // The last one removed leaves one empty group "自选股".
    TCustomStockData left;
    // Reads what the final case left behind, so "the last one" must stay at the end of the table.
    TCustomStockFile::LoadFromFile(OwnStockFile(), left);
    ASSERT_EQ(left.groups.size(), 1u);
    EXPECT_EQ(left.groups[0].name, own);

    // Another writer's addition between two additions here is kept; other groups stay.
    WriteGroups(OwnStockFile(), {{own, 0, {1021}}, {"B", 0, {9}}});
    window_->AddOwnStock(2021);
    TCustomStockGroup elsewhere(root_);
    elsewhere.Load();
    elsewhere.SetGroupStocks(own, {1021, 2021, 1023});
    ASSERT_TRUE(elsewhere.Save());
    // Working from the list of its first addition, the window would write 1021, 2021, 2022 and
    // lose 1023. Reading the file again keeps it.
    window_->AddOwnStock(2022);
    EXPECT_EQ(OwnStocks(), (std::vector<std::int64_t>{1021, 2021, 1023, 2022}));
    TCustomStockData both;
    TCustomStockFile::LoadFromFile(OwnStockFile(), both);
    EXPECT_EQ(both.groups.size(), 2u);

    // A file that does not decode is left as it is, and the user hears why.
    told_.clear();
    { std::ofstream(OwnStockFile(), std::ios::binary | std::ios::trunc) << "not a group file"; }
    // The stream above is a temporary and is closed by now, so the window finds the complete text
    // on disk.
    window_->AddOwnStock(1021);
    std::string bytes;
    // Compares raw bytes, because the group loader cannot decode this content.
    ASSERT_TRUE(platform::ReadWholeFile(OwnStockFile(), bytes));
    EXPECT_EQ(bytes, "not a group file");
    EXPECT_EQ(told_, (std::vector<std::string>{"自选股文件无法读取，股票没有加入自选股"}));
}

TEST_F(PriceTableInputTest, RemovingWhileOwnStocksShowReshowsThem) {
    WriteGroups(OwnStockFile(), {{platform::Utf8ToGb("自选股"), 0, {1021, 2021}}});
    window_->ShowList(kOwnStocksList);
    // No ShowList follows, so the removal itself has to bring the keys on display up to date.
    window_->RemoveOwnStock(1021);
    EXPECT_EQ(window_->Keys(), (std::vector<std::int64_t>{2021}));
    window_->RemoveOwnStock(2021);
    // An emptied list stays open under its own title, with -1 as the selected security.
    EXPECT_EQ(window_->RowCount(), 0);
    EXPECT_EQ(window_->Title(), QStringLiteral("自选股报价列表"));
    EXPECT_EQ(window_->GetSelectedSecurity(), -1);
}

TEST_F(PriceTableInputTest, CustomBoardMenuListsTheBoardsThenNewBoard) {
    const std::filesystem::path boards = root_ + "Data/Group/CustomBoard.dat";
    // The first name is stored with blanks around it, and the menu is expected to show it without
    // them.
    WriteGroups(boards, {{platform::Utf8ToGb(" 银行 "), 0, {1021, 2021}}, {platform::Utf8ToGb("科技"), 0, {1023}}});
    window_->BuildCustomBoardMenu();
    QStringList captions, names;
    for (QAction* item : window_->CustomBoardMenu().actions()) {
        captions << (item->isSeparator() ? QStringLiteral("-") : item->text());
        names << item->objectName();
    }
    EXPECT_EQ(captions, (QStringList{"银行", "科技", "-", "新建自定义板块"}));
    // The separator has an object name too and counts as an action, so "new board" is action 3
    // although there are two boards.
    EXPECT_EQ(names, (QStringList{"CustomBoard_0", "CustomBoard_1", "CustomBoardTempCaption", "CustomBoardAdd"}));

    window_->CustomBoardMenu().actions()[1]->trigger();
    EXPECT_EQ(window_->Title(), QStringLiteral("科技报价列表"));
    EXPECT_EQ(window_->Keys(), (std::vector<std::int64_t>{1023}));
    window_->CustomBoardMenu().actions()[3]->trigger();
    ASSERT_FALSE(commands_.run.empty());
    EXPECT_EQ(commands_.run.back().id, TCommandId::ShowCustomBoardManager);

    // A board index past the end shows an empty table.
    window_->ShowCustomBoard(2);
    EXPECT_EQ(window_->GetSelectedSecurity(), -1);
}

TEST_F(PriceTableInputTest, RightClickOpensTheRowMenuExceptOnIndexes) {
    window_->show();
    window_->SetViewActive(true);
    window_->ShowList(0);
    QTest::mouseClick(window_.get(), Qt::RightButton, {}, RowAt(0));
    ASSERT_EQ(popups_.size(), 1u);
    EXPECT_EQ(popups_[0], &window_->RowMenu());
    // findChild returns null for an unknown name, so these names must match the object names of
    // the menu items.
    auto item = [&](const char* name) { return window_->RowMenu().findChild<QAction*>(QString::fromLatin1(name)); };
    EXPECT_TRUE(item("MAdd")->isVisible());
    item("MAdd")->trigger();
    // Row 0 of list 0 is the first key of market 1, class 2: 1000 + 20 + 1 = 1021.
    EXPECT_EQ(OwnStocks(), (std::vector<std::int64_t>{1021}));
    item("K1")->trigger();
    item("N1")->trigger();
    // Making the view active runs a command of its own, so the two menu commands are read from the
    // end of the list.
    ASSERT_GE(commands_.run.size(), 2u);
    EXPECT_EQ(commands_.run[commands_.run.size() - 2].id, TCommandId::ShowKLineChart);
    EXPECT_EQ(commands_.run.back().id, TCommandId::ShowBelongBoards);
    EXPECT_EQ(commands_.run.back().code, 1021);

    // In the own stocks "加入自选股" is hidden.
    window_->ShowList(kOwnStocksList);
    // Row 0 exists here because 1021 was added through the menu above.
    QTest::mouseClick(window_.get(), Qt::RightButton, {}, RowAt(0));
    ASSERT_EQ(popups_.size(), 2u);
    EXPECT_FALSE(item("MAdd")->isVisible());
    EXPECT_TRUE(item("MDel")->isVisible());

    // Index rows have no menu.
    window_->ShowList(kIndexList);
    QTest::mouseClick(window_.get(), Qt::RightButton, {}, RowAt(0));
    EXPECT_EQ(popups_.size(), 2u);
    // Nor does a window that is not the view on screen take presses.
    window_->ShowList(0);
    window_->SetViewActive(false);
    QTest::mouseClick(window_.get(), Qt::RightButton, {}, RowAt(0));
    EXPECT_EQ(popups_.size(), 2u);
}

TEST_F(PriceTableInputTest, EnterOpensTheMinuteChartOfTheSelectedRowWithTheListAsBrowseList) {
    window_->show();
    window_->ShowSecurityList("银行", {2021, 1022, 1023});
    // One step down selects row 1, so Enter must open 1022 and not the first security.
    Key(40);
    Key(13);
    EXPECT_EQ(hub_->browse, (std::vector<std::int64_t>{2021, 1022, 1023}));
    // Exactly one command: the view was not made active here, so no activation command comes
    // before it.
    ASSERT_EQ(commands_.run.size(), 1u);
    EXPECT_EQ(commands_.run[0].id, TCommandId::ShowMinuteChart);
    EXPECT_EQ(commands_.run[0].code, 1022);

    // No selected row (an empty own-stock list): nothing.
    hub_->browse.clear();
    window_->ShowList(kOwnStocksList);
    // A marker set after the list is shown; if Enter wrote a browse list, even an empty one, the 7
    // would be gone.
    hub_->browse = {7};
    Key(13);
    EXPECT_EQ(commands_.run.size(), 1u);
    EXPECT_EQ(hub_->browse, (std::vector<std::int64_t>{7}));
}

TEST_F(PriceTableInputTest, PageDownShowsTheNextRowsThatFitAndPageUpGoesBack) {
    window_->show();
    std::vector<std::int64_t> keys;
    for (int i = 0; i < 40; ++i) keys.push_back(1021 + i);
    window_->ShowSecurityList("多", keys);
    // The page size follows from the window's height and font, so it is read from the table; the
    // assertion after it makes sure there is a second page.
    const int fit = window_->Table().GetPageRows();
    ASSERT_LT(fit, 40);
    hub_->listPages.clear();
    Key(34);
    EXPECT_EQ(window_->PageStart(), fit);
    EXPECT_EQ(window_->Table().GetSelectedKey(), keys[static_cast<std::size_t>(fit)]);
    EXPECT_EQ(window_->Table().RowNumberBase, fit);
    ASSERT_FALSE(hub_->listPages.empty());
    // Column 3 and order 0 are the sort the table starts with. If 26 rows fit, the second page
    // starts at 26 and asks for the 14 that remain: "3/0 26+14".
    EXPECT_EQ(hub_->listPages.back(), "3/0 " + std::to_string(fit) + "+" + std::to_string(std::min(fit, 40 - fit)));
    Key(33);
    // The second Page Up starts from row 0 and must stay there.
    Key(33);
    EXPECT_EQ(window_->PageStart(), 0);
    EXPECT_EQ(window_->Table().GetSelectedKey(), 1021);
}

TEST_F(PriceTableInputTest, WheelStepsMoveTheSelectionAndWrapOnThePage) {
    window_->show();
    window_->ShowSecurityList("三", {2021, 1022, 1023});
    const int visible = window_->Table().VisibleRows();
    const QPoint over = RowAt(0);
    Wheel(over, -120);
    EXPECT_EQ(window_->Table().SelectedRow(), 1);
    // The first step returns from row 1 to row 0 and the second wraps. The wrap goes by visible
    // rows, so the selection can land below the three rows that hold data.
    Wheel(over, 120);
    Wheel(over, 120);
    EXPECT_EQ(window_->Table().SelectedRow(), visible - 1);  // wrapped to the last visible row
}

TEST_F(PriceTableInputTest, HeaderClicksSortAtTheServerExceptPrevCloseWhichKeepsAKeyListPage) {
    hub_->online = true;
    // Makes room for the header of column 9; HeaderOf fails for a column that is not on screen.
    window_->resize(1600, TfrmPriceTable::kDesignHeight);
    window_->show();
    window_->SetViewActive(true);
    window_->ShowList(0);
    // Forgets the requests ShowList made, so the counts below come from the clicks.
    hub_->boardRequests.clear();
    hub_->quoteRequests.clear();

    // "现价": a board request sorted by the price, descending first, from row 0.
    QTest::mouseClick(window_.get(), Qt::LeftButton, {}, HeaderOf(5));
    ASSERT_EQ(hub_->boardRequests.size(), 1u);
    TBoardSortRequest expected;
    // The fields are market, class, sort column, order, first row and row count. The order is read
    // back from the window, so this comparison does not check the direction itself.
    BuildStockSortRequest({1, 2, 5, window_->QuoteState().order, 0, window_->Table().GetPageRows()}, expected);
    EXPECT_EQ(hub_->boardRequests[0], expected);
    EXPECT_FALSE(window_->KeyListMode());

    // "昨收": the page is sorted here and only its securities' quotes are asked for; the list
    // itself stays whole (Enter makes it the browse list).
    QTest::mouseClick(window_.get(), Qt::LeftButton, {}, HeaderOf(9));
    EXPECT_TRUE(window_->KeyListMode());
    // Still the one request from the click before: this column sends no board request and takes
    // its rows from the hub's local builder, as lastBoardState shows.
    EXPECT_EQ(hub_->boardRequests.size(), 1u);
    EXPECT_EQ(hub_->lastBoardState.sortColumn, 9);
    ASSERT_EQ(hub_->quoteRequests.size(), 1u);
    EXPECT_EQ(hub_->quoteRequests[0], window_->PageKeys());
    // Market 1, class 2 has five keys and they fit on one page. The recording hub does not sort,
    // so they stay in key order.
    EXPECT_EQ(window_->PageKeys(), (std::vector<std::int64_t>{1021, 1022, 1023, 1024, 1025}));
    EXPECT_EQ(window_->Keys().size(), 5u);
    hub_->calls.clear();
    window_->RefreshData();
    // A refresh in this mode asks again for the quotes of the page.
    EXPECT_EQ(hub_->quoteRequests.back(), window_->PageKeys());
    Key(13);
    EXPECT_EQ(hub_->browse, window_->Keys());

    // Back to a server column: out of key-list mode.
    QTest::mouseClick(window_.get(), Qt::LeftButton, {}, HeaderOf(3));
    EXPECT_FALSE(window_->KeyListMode());
    // The count goes from 1 to 2: leaving the mode sends a new board request at once.
    EXPECT_EQ(hub_->boardRequests.size(), 2u);
}

TEST_F(PriceTableInputTest, SetTabsSwitchColumnsAndTheIndexListHasNoFinance) {
    window_->show();
    window_->SetViewActive(true);
    window_->grab();  // the tab strips place their tabs when painted
    // Both points are taken once and used after the list has changed, which relies on the tabs
    // keeping their places.
    const QPoint finance = Centre(window_->SetTabs().TabRects(1).Tab);
    const QPoint quote = Centre(window_->SetTabs().TabRects(0).Tab);
    window_->ShowSecurityList("银行", {2021, 1022});
    QTest::mouseClick(window_.get(), Qt::LeftButton, {}, finance);
    EXPECT_EQ(window_->Title(), QStringLiteral("银行财务列表"));
    QTest::mouseClick(window_.get(), Qt::LeftButton, {}, quote);
    EXPECT_EQ(window_->Title(), QStringLiteral("银行报价列表"));
    EXPECT_EQ(window_->ColumnSet(), csQuote);

    window_->ShowList(kIndexList);
    QTest::mouseClick(window_.get(), Qt::LeftButton, {}, finance);
    EXPECT_EQ(told_, (std::vector<std::string>{"指数没有财务信息"}));
    EXPECT_EQ(window_->ColumnSet(), csIndex);
    // The refused click must leave the first tab selected, in step with the unchanged column set.
    EXPECT_EQ(window_->SetTabs().TabIndex(), 0);
    EXPECT_EQ(window_->Table().GetSelectedKey(), 1011);  // still painted and usable
}

TEST_F(PriceTableInputTest, TheSystemBoardTabAndActivationRunTheirCommands) {
    window_->show();
    window_->SetViewActive(true);
    ASSERT_FALSE(commands_.run.empty());
    // Activation alone runs this command, before a tab is touched.
    EXPECT_EQ(commands_.run.back().id, TCommandId::HideAlertMonitor);
    window_->grab();
    // This tab hands a command to the sink, whereas the own-stocks tab below changes the list
    // inside the window.
    QTest::mouseClick(window_.get(), Qt::LeftButton, {}, Centre(window_->MarketTabs().TabRects(mtSystemBoards).Tab));
    EXPECT_EQ(commands_.run.back().id, TCommandId::ShowSystemBoards);
    QTest::mouseClick(window_.get(), Qt::LeftButton, {}, Centre(window_->MarketTabs().TabRects(mtOwnStocks).Tab));
    EXPECT_EQ(window_->ListKind(), kOwnStocksList);
}

}  // namespace

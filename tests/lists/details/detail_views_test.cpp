// The detail windows over a fake hub, offscreen: the deal details' requests per page, its scroll
// bars that follow the newest rows, its pages and tabs; the minute deals' refresh; the K-line
// table's rows.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QWheelEvent>
#include <QTest>
#include <map>
#include <set>
#include <string>
#include <type_traits>
#include <vector>

#include "common/ClientMessages.h"
#include "quote/lists/details/DayLineTableView.h"
#include "quote/lists/details/DealDetailView.h"
#include "quote/lists/details/MinuteDealView.h"
#include "lists/details/FakeDetailSource.h"

namespace {

using namespace velmora;
using detailtest::FakeSource;
using detailtest::Push;
using detailtest::RecordingSink;

// Drives the detail windows offscreen against one in-memory state: a test edits state_, calls
// grab() to make the view paint, then reads back its tables, scroll bars and requests. The view's
// source works on that same state_, so it is both the input and the log of what the view asked
// for, and an edit reaches a view that already exists. Commands of the deal view end up in sink_.
// In the deal and minute views painting brings rows and bars up to date, so checks after an edit
// need a grab() first; the K-line view loads on activation instead.
class DetailViewsTest : public testing::Test {
protected:
    void SetUp() override {
        theme_->SelectScheme(0);
        state_.snapshot.name = "东泰银行";
        state_.snapshot.prevClose = 10;
        for (int i = 0; i < 1000; ++i) {
            // Three ticks share a second, and seconds carry into minutes by hand because the time
            // is a decimal hhmmss: i = 999 is second 333, that is 5 * 100 + 33, which gives 93533.
            const std::uint32_t time = 93000 + static_cast<std::uint32_t>(i / 3 / 60 * 100 + i / 3 % 60);
            // The volume 100 + i is unique to its tick, so the volume text alone tells which tick
            // a row shows; 1099 is the last one. The paging test counts ticks this way.
            state_.ticks.push_back({time, 10.f + float(i % 7) * 0.01f, 100.f + float(i), std::uint8_t(i % 2 ? 1 : 255),
                                    std::uint32_t(i / 4 + 1), std::int8_t(i % 8 < 4 ? 1 : -1)});
        }
        // Stored by rising price, 9.80 up to 10.19, so the table has to turn the order round to
        // list the highest price first.
        for (int i = 0; i < 40; ++i) Push(state_.snapshot.priceLevels, {9.8f + float(i) * 0.01f, 100.f * float(i + 1), 50, 50});
        for (int i = 0; i < 5; ++i) {
            // The buys fall in five different seconds, the sells all in 93100; the page test needs
            // sells that share a second.
            Push(state_.snapshot.cancelledBuys, {93000 + i, 9.9f, 100});
            Push(state_.snapshot.cancelledSells, {93100, 10.1f, 200});
        }
    }
    // The view keeps using state_ and sink_ after this returns, so both must outlive it; the tests
    // hold the view in a local, which goes before the fixture's members. The fixed size matters
    // because the number of visible rows depends on the height.
    std::unique_ptr<TfrmDetail> MakeDetail() {
        auto view = std::make_unique<TfrmDetail>(std::make_unique<FakeSource>(state_), &sink_);
        view->resize(1000, 700);
        return view;
    }

    std::shared_ptr<TColorTheme> theme_ = TColorTheme::Create();  // shared with the views while it lives
    // Used from both sides: tests edit the market data, and the source adds to requests. Clear
    // requests before a step to compare that step alone.
    FakeSource::State state_;
    RecordingSink sink_;
};

TEST_F(DetailViewsTest, EachPageAsksForItsOwnDataOnlyWhileOnScreen) {
    auto view = MakeDetail();
    view->RefreshData();
    EXPECT_TRUE(state_.requests.empty());
    view->SetViewActive(true);  // refreshes at once
    EXPECT_EQ(state_.requests, (std::vector<std::string>{"10015", "10014 50 -1"}));
    EXPECT_TRUE(view->RefreshTimer().isActive());
    EXPECT_EQ(view->RefreshTimer().interval(), 3000);
    // The view starts on page 1, so page 1 comes last here and each entry is a real switch: 1 to
    // 2, 2 to 3, 3 back to 1.
    const std::pair<int, std::vector<std::string>> pages[] = {
        {2, {"10014 50 -1"}}, {3, {"10016 both"}}, {1, {"10015", "10014 50 -1"}}};
    for (const auto& [page, requests] : pages) {
        // Cleared before SetPage() and not after it, so a request sent by the switch itself would
        // be caught too: the switch and the refresh together must send each request once.
        state_.requests.clear();
        view->SetPage(page);
        view->RefreshData();
        EXPECT_EQ(state_.requests, requests) << page;
    }
    view->SetViewActive(false);
    state_.requests.clear();
    view->RefreshData();
    EXPECT_TRUE(state_.requests.empty());
}

// Each case sets up the bar and table as an earlier paint left them, then syncs them to n ticks.
// The range becomes 0 to n - 1. The position moves to n less the visible rows only if the old page
// reached the old end, the user is not browsing and the ticks no longer fit the lines.
TEST_F(DetailViewsTest, TheScrollBarFollowsTheNewestRowsUnlessTheUserBrowses) {
    auto view = MakeDetail();
    TCanvas canvas;
    TBaseF1Graph table(canvas, kTickTable, TRect{0, 0, 300, 265});
    // The height gives a round row count: 65 pixels of title and header leave 200, which is ten
    // lines of 20.
    table.SetBoundsRect(TRect{0, 0, 300, 265});  // 10 visible rows
    ASSERT_EQ(table.VisibleRows(), 10);
    // max, position, painted and browsing are the state before the sync, n is the new tick count,
    // and the last three are the expected result.
    struct Case {
        const char* what;
        int max, position, painted;
        bool browsing;
        int n;
        int newMax, newPosition, top;
    };
    // In the first case the old page ends at 50 + 10 = 60, short of 100, so 50 stays. In the third
    // 95 + 10 passes 100, so the position becomes 120 - 10 = 110. Eight ticks fit ten lines, so
    // the position stays 0 and only the range grows. With no ticks the bar goes to -1 while topRow
    // stays at 0, a valid index.
    const Case cases[] = {
        {"scrolled away: stays", 100, 50, 10, false, 120, 119, 50, 50},
        {"browsing: stays", 100, 95, 10, true, 120, 119, 95, 95},
        {"at the end: jumps to the newest", 100, 95, 10, false, 120, 119, 110, 110},
        {"a few new rows with free lines: only the range", 5, 0, 6, false, 8, 7, 0, 0},
        {"no ticks: the top row stays at 0", 0, 0, 0, false, 0, -1, -1, 0},
        {"first ticks fill the table from 0", 0, 0, 0, false, 5, 4, 0, 0},
        {"more first ticks than lines: the newest page", 0, 0, 0, false, 30, 29, 20, 20},
    };
    for (const Case& c : cases) {
        // The bar is new for each case, but the table and the view are shared, so their rows,
        // topRow and browsing flag are all set again below.
        TDrawScrollBar bar(canvas);
        bar.SetMax(c.max);
        bar.SetPosition(c.position);
        // Filled and painted before the sync, so that the table has drawn c.painted lines when
        // SyncScrollBar() looks at it.
        table.rows.assign(static_cast<std::size_t>(c.painted), TDetailRow{{"1", 0}});
        table.Paint();
        table.topRow = c.position;
        view->SetBrowsing(c.browsing);
        view->SyncScrollBar(c.n, table, bar);
        EXPECT_EQ(bar.Max(), c.newMax) << c.what;
        EXPECT_EQ(bar.Position(), c.newPosition) << c.what;
        EXPECT_EQ(table.topRow, c.top) << c.what;
    }
}

TEST_F(DetailViewsTest, TheTickPageShowsTheNewestTicksAndTheLevelsByPriceDescending) {
    auto view = MakeDetail();
    view->SetViewActive(true);
    // The grab both paints the page, which fills the tables and bars, and yields the picture whose
    // pixels are counted below.
    const QImage image = view->grab().toImage();
    const TBaseF1Graph& ticks = view->Table(kTickTable);
    const int visible = ticks.VisibleRows();
    ASSERT_GT(visible, 20);
    EXPECT_EQ(ticks.titleText, "东泰银行:: 逐笔成交明细");
    // The two tables count differently: 1000 ticks give a row limit and a bar maximum of 999,
    // while 40 levels give 39 and 38.
    EXPECT_EQ(ticks.rowLimit, 999);
    EXPECT_EQ(view->LeftBar().Max(), 999);
    EXPECT_EQ(view->LeftBar().Position(), 1000 - visible);
    // The last line is the day's last tick.
    ASSERT_EQ(static_cast<int>(ticks.rows.size()), visible);
    EXPECT_EQ(ticks.rows.back()[3].text, "1099");
    EXPECT_FALSE(view->Browsing());

    const TBaseF1Graph& levels = view->Table(kPriceLevelTable);
    EXPECT_EQ(levels.rowLimit, 39);
    EXPECT_EQ(view->RightBar().Max(), 38);
    ASSERT_EQ(levels.rows.size(), 40u);
    EXPECT_EQ(levels.rows.front()[0].text, "10.19");
    EXPECT_EQ(levels.rows.back()[0].text, "9.80");
    EXPECT_EQ(levels.rows.front()[4].text, "1.00");
    // Both tables and the page tabs are drawn.
    const ColorBlock colors = theme_->Colors();
    // Guards the pixel count below: if entries 17 and 0 were the same colour, a match could not
    // tell them apart.
    ASSERT_NE(colors[17], colors[0]);
    int bars = 0;
    for (int y = 0; y < image.height(); ++y) {
        // Samples one pixel column, 15 pixels into the fifth table column, down the whole picture.
        // Each pixel is turned into a scheme colour first, since a QRgb orders its bytes in its
        // own way.
        const QRgb p = image.pixel(levels.Columns()[4].x + 15, y);
        bars += ColorFromRgb(std::uint8_t(qRed(p)), std::uint8_t(qGreen(p)), std::uint8_t(qBlue(p))) == colors[17];
    }
    EXPECT_GT(bars, 100);

    // New ticks arrive: the table follows them; after a key it stays where the user put it.
    for (int i = 0; i < 50; ++i) state_.ticks.push_back({150000, 10.f, 5000.f + float(i), 1, 0, 0});
    view->grab();
    EXPECT_EQ(view->Table(kTickTable).rows.back()[3].text, "5049");
    // A reply that changes the deals by price shows at the next paint, sorted in.
    Push(state_.snapshot.priceLevels, {10.5f, 50, 25, 25});
    view->grab();
    EXPECT_EQ(view->Table(kPriceLevelTable).rows.front()[0].text, "10.50");
    EXPECT_EQ(view->Table(kPriceLevelTable).rows.size(), 41u);
    QTest::keyClick(view.get(), Qt::Key_PageUp);
    EXPECT_TRUE(view->Browsing());
    // Read before the next grab: the key moves the bar at once, without waiting for a paint.
    const int browsed = view->LeftBar().Position();
    // The table stood at 1050 - visible, the newest page of 1050 ticks, and Page Up took it one
    // page further up.
    EXPECT_EQ(browsed, 1050 - visible - visible);
    state_.ticks.push_back({150001, 10.f, 1.f, 1, 0, 0});
    view->grab();
    EXPECT_EQ(view->LeftBar().Position(), browsed);
    EXPECT_EQ(view->Table(kTickTable).topRow, browsed);
    // The flag protects the position for one rebuild only. After that the place is kept because
    // the page ends well short of the last tick, as in the first scroll bar case.
    EXPECT_FALSE(view->Browsing());  // cleared by the rebuild
}

// Page Down and Page Up each move the tick table by the rows it shows, so that paging through the
// day either way shows every tick.
TEST_F(DetailViewsTest, PagingThroughTheTicksShowsEveryTick) {
    auto view = MakeDetail();
    view->SetViewActive(true);
    view->grab();
    // Enough key presses to cross the day from either end: with 30 visible rows, 33 + 2 = 35
    // presses cover 1050 rows. Presses left over just stay at the end.
    const int pages = 1000 / view->Table(kTickTable).VisibleRows() + 2;
    std::set<std::string> seen;
    const auto look = [&] {
        view->grab();
        const TBaseF1Graph& ticks = view->Table(kTickTable);
        // Rows beyond the last visible line do not count as seen, even if the table holds them.
        const std::size_t drawn = std::min(ticks.rows.size(), static_cast<std::size_t>(ticks.VisibleRows()));
        for (std::size_t r = 0; r < drawn; ++r) seen.insert(ticks.rows[r][3].text);
    };
    // The order matters: paging up starts on the newest page, where the view opens, and leaves the
    // table on the first page, where paging down has to start.
    for (const auto& [key, way] : {std::pair{Qt::Key_PageUp, "up from the newest"}, std::pair{Qt::Key_PageDown, "down from the first"}}) {
        SCOPED_TRACE(way);
        seen.clear();
        // The starting page counts too, before the first key.
        look();
        for (int i = 0; i < pages; ++i) {
            QTest::keyClick(view.get(), key);
            look();
        }
        // The set swallows ticks seen twice on overlapping pages, so exactly 1000 means that none
        // was skipped.
        EXPECT_EQ(seen.size(), 1000u);
        EXPECT_TRUE(seen.contains("100") && seen.contains("1099"));
    }
}

TEST_F(DetailViewsTest, PagesSwitchByCommandAndByTheirTabs) {
    auto view = MakeDetail();
    view->SetViewActive(true);
    view->SetPage(2);
    // Pages count from 1 and tabs from 0, so page 2 is tab 1.
    EXPECT_EQ(view->PageTabs().TabIndex(), 1);
    view->grab();
    const TBaseF1Graph& replay = view->Table(kReplayTable);
    EXPECT_EQ(replay.titleText, "东泰银行:: 盘口还原");
    ASSERT_FALSE(replay.rows.empty());
    // The first replay column is the tick's number counted from 1, while topRow counts from 0.
    EXPECT_EQ(replay.rows.front()[0].text, std::to_string(replay.topRow + 1));
    view->SetPage(3);
    EXPECT_EQ(view->PageTabs().TabIndex(), 2);
    view->grab();
    EXPECT_EQ(view->Table(kCancelBuyTable).rows.size(), 5u);
    EXPECT_EQ(view->Table(kCancelSellTable).titleText, "东泰银行:: 撤卖明细");
    EXPECT_EQ(view->Table(kCancelSellTable).rows[1][1].text, "2");  // same second
    view->SetPage(9);  // out of range: the selected tab's page
    EXPECT_EQ(view->Page(), 3);

    // A press on the first tab shows page 1; the chart tabs open the charts of the security.
    const TRect tab = view->PageTabs().TabRects(0).Tab;
    QTest::mouseClick(view.get(), Qt::LeftButton, {}, QPoint(tab.Left + 3, tab.Top + 3));
    EXPECT_EQ(view->Page(), 1);
    // Paints page 1 before the chart tabs are looked up, so that the click aims at the page as
    // drawn.
    view->grab();
    const TRect kline = view->ChartTabs().TabRects(1).Tab;
    QTest::mouseClick(view.get(), Qt::LeftButton, {}, QPoint(kline.Left + 3, kline.Top + 3));
    // Only the chart tab sends a command; the page tab clicked before it switched inside the view.
    ASSERT_EQ(sink_.commands.size(), 1u);
    EXPECT_EQ(sink_.commands[0].id, TCommandId::ShowKLineChart);
    // The code that FakeSource::State starts with; the fixture does not set one.
    EXPECT_EQ(sink_.commands[0].code, 7);
}

// Switching to the replay page by its tab is no browsing: like the switch by command, the page
// comes up on the newest ticks and follows the ones that arrive.
TEST_F(DetailViewsTest, TheReplayTabShowsAndFollowsTheNewestTicks) {
    auto view = MakeDetail();
    view->SetViewActive(true);
    view->grab();
    const TRect tab = view->PageTabs().TabRects(1).Tab;
    QTest::mouseClick(view.get(), Qt::LeftButton, {}, QPoint(tab.Left + 3, tab.Top + 3));
    ASSERT_EQ(view->Page(), 2);
    view->grab();
    const TBaseF1Graph& replay = view->Table(kReplayTable);
    ASSERT_FALSE(replay.rows.empty());
    // If the click counted as browsing, the sync would leave the bar where it was and this row
    // would not be the last tick.
    EXPECT_EQ(replay.rows.back()[0].text, "1000");
    for (int i = 0; i < 30; ++i) state_.ticks.push_back({150000, 10.f, 1.f, 1, 0, 0});
    view->grab();
    EXPECT_EQ(view->Table(kReplayTable).rows.back()[0].text, "1030");
}

TEST_F(DetailViewsTest, TheReplayPageForgetsAnotherSecuritysRowsWhileItsTicksAreOnTheirWay) {
    auto view = MakeDetail();
    view->SetViewActive(true);
    view->SetPage(2);
    view->grab();
    ASSERT_FALSE(view->Table(kReplayTable).rows.empty());
    state_.ticks.clear();  // the same security, ticks missing for a moment: the rows stay
    view->grab();
    EXPECT_FALSE(view->Table(kReplayTable).rows.empty());
    // Only the code changes, not the name, so it is the code that decides whether the old rows may
    // stay.
    state_.code = 8;  // another security without ticks yet
    view->grab();
    EXPECT_TRUE(view->Table(kReplayTable).rows.empty());
}

TEST_F(DetailViewsTest, ClicksSelectLinesAndKeysMoveTheSelectionOfTheFocusedTable) {
    auto view = MakeDetail();
    view->SetViewActive(true);
    view->grab();
    const TRect left = view->LeftTableRect();
    // A click on the title row selects nothing; on the third line it selects it.
    view->Table(kTickTable).SetSelectedRow(1);
    QTest::mouseClick(view.get(), Qt::LeftButton, {}, QPoint(left.Left + 50, left.Top + 50));
    EXPECT_EQ(view->Table(kTickTable).SelectedRow(), 1);
    QTest::mouseClick(view.get(), Qt::LeftButton, {}, QPoint(left.Left + 50, left.Top + 65 + 45));
    EXPECT_EQ(view->Table(kTickTable).SelectedRow(), 2);
    EXPECT_TRUE(view->LeftFocus());
    QTest::keyClick(view.get(), Qt::Key_Down);
    EXPECT_EQ(view->Table(kTickTable).SelectedRow(), 3);
    // Right of the left table: the volume-by-price table takes the focus.
    const TRect right = view->RightTableRect();
    QTest::mouseClick(view.get(), Qt::LeftButton, {}, QPoint(right.Left + 50, right.Top + 65 + 5));
    EXPECT_FALSE(view->LeftFocus());
    EXPECT_EQ(view->Table(kPriceLevelTable).SelectedRow(), 0);
    QTest::keyClick(view.get(), Qt::Key_Up);
    EXPECT_EQ(view->Table(kPriceLevelTable).SelectedRow(), view->Table(kPriceLevelTable).PaintedRows() - 1);
}

TEST_F(DetailViewsTest, TheMinuteDealsRefreshAddsItsRequestsAndShowsBothHalves) {
    state_.index = true;
    state_.snapshot.name = "上证指数";
    // Entry 0 stands for 9:20, so the ten entries before 9:30 are not in the morning table. Entry
    // 10, price 3010, is its first row and entry 99, price 3099, is 10:59.
    for (int m = 0; m < 100; ++m) Push(state_.minutes, {3000.f + float(m), 0, 1e8f, 1e6f});
    state_.stamp = 111500;
    TfrmIndexDealNew view(std::make_unique<FakeSource>(state_));
    view.resize(1000, 700);
    view.RefreshData();
    EXPECT_TRUE(state_.requests.empty());
    view.SetViewActive(true);
    EXPECT_EQ(state_.requests, (std::vector<std::string>{"minutes", "indexes"}));
    view.grab();
    EXPECT_EQ(view.Morning().titleText, "上证指数 :: 上午成交");
    EXPECT_EQ(view.Afternoon().titleText, "上证指数 :: 下午成交");
    // One row for each minute from 9:30 to 11:30, both included, whether or not it has data; row
    // 90, 11:00, has no entry and stays blank.
    ASSERT_EQ(view.Morning().rows.size(), 121u);
    EXPECT_EQ(view.Morning().rows[0][2].text, "3010.00");
    EXPECT_EQ(view.Morning().rows[89][2].text, "3099.00");  // 10:59
    EXPECT_EQ(view.Morning().rows[90][2].text, "");
    EXPECT_EQ(view.MorningBar().Max(), 120);
    // Page Down moves the focused table by a page.
    QTest::keyClick(&view, Qt::Key_PageDown);
    view.grab();
    // The morning table has the focus without a click, and one page takes its top row from 0 to
    // the number of visible rows.
    EXPECT_EQ(view.Morning().topRow, view.Morning().VisibleRows());
    // No minutes: both tables empty.
    state_.minutes = {};
    view.grab();
    EXPECT_TRUE(view.Morning().rows.empty());
    EXPECT_TRUE(view.Afternoon().rows.empty());
}

TEST_F(DetailViewsTest, TheKLineTableListsTheBarsNewestFirstForItsPeriod) {
    for (int d = 0; d < 60; ++d) {
        // Builds months of 28 days, so each date exists: d = 28 gives 20240201 and d = 59 gives
        // 20240304, the date expected in the first row.
        Push(state_.bars.dates, std::uint32_t(20240101 + d % 28 + d / 28 * 100));
        for (auto* list : {&state_.bars.open, &state_.bars.high, &state_.bars.low, &state_.bars.close})
            Push(*list, 10.f + float(d) * 0.1f);
        Push(state_.bars.amount, 1e6f);
        Push(state_.bars.volume, 1e5f + float(d));
    }
    TfrmDayLineNew view(std::make_unique<FakeSource>(state_));
    view.resize(1000, 700);
    EXPECT_EQ(view.GetPeriod(), 1);
    // A period the view does not know is ignored and the one in use stays.
    view.SetPeriod(8);
    EXPECT_EQ(view.GetPeriod(), 1);
    view.SetViewActive(true);
    EXPECT_EQ(state_.requests, (std::vector<std::string>{"indexes"}));
    view.grab();
    const TBaseF1Graph& table = view.Table();
    EXPECT_EQ(table.titleText, "东泰银行 :: 日线报表");
    ASSERT_EQ(table.rows.size(), 60u);
    EXPECT_EQ(table.rowLimit, 60);
    EXPECT_EQ(table.rows.front()[1].text, "2024-03-04");
    EXPECT_EQ(table.rows.back()[1].text, "2024-01-01");
    EXPECT_EQ(table.rows.front()[6].text, "100059");
    EXPECT_EQ(view.Bar().Max(), 59);
    // Unlike the tick table this one holds all 60 bars and paints a page of them, so topRow is an
    // index into rows.
    EXPECT_EQ(table.PaintedRows(), table.VisibleRows());
    // The wheel moves one bar; a security switch shows only after the next activation.
    QWheelEvent wheel(QPointF(300, 300), QPointF(300, 300), {}, QPoint(0, -120), Qt::NoButton, {}, Qt::NoScrollPhase, false);
    QApplication::sendEvent(&view, &wheel);
    view.grab();
    EXPECT_EQ(table.topRow, 1);
    state_.snapshot.name = "另一只";
    view.grab();
    EXPECT_EQ(table.titleText, "东泰银行 :: 日线报表");
    view.SetPeriod(2);
    // Activating a view that is already active loads again at once: the title and the weekly rows
    // are checked without a grab().
    view.SetViewActive(true);
    EXPECT_EQ(view.Table().titleText, "另一只 :: 周线报表");
    EXPECT_LT(view.Table().rows.size(), 60u);
}

}  // namespace

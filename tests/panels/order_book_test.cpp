// Order queue lists, tick and cancellation lists, the order-book panel and the Level-2 strip, offscreen.
#include <QApplication>

#include "panels/OrderBookFixture.h"
#include "quote/panels/Level2RecordLists.h"
#include "quote/panels/Level2Window.h"
#include "quote/panels/OrderQueueLists.h"
#include "quote/panels/PkPanelGraph.h"

namespace velmora::test {
namespace {

// --- Order queue lists ---------------------------------------------------------------------------

TEST(LockWindowTest, WindowAroundTheLevelOfTheLockPrice) {
    // Forty levels on each side at steps of 0.01: bids fall from 9.99 and asks rise from 10.01, so
    // level 0 is the best price of both.
    std::vector<float> bids, asks;
    for (int i = 0; i < 40; ++i) {
        bids.push_back(9.99f - 0.01f * float(i));
        asks.push_back(10.01f + 0.01f * float(i));
    }
    const struct {
        const char* name;
        const std::vector<float>& prices;
        bool bidSide;
        float lock;
        // The order is found, first, last, highlight, with both ends inclusive. Around level 12
        // the window runs from 12 - 7 = 5 to 12 + 8 = 20, one level more than the 15 rows asked
        // for. Near the top it is 0 to 14, and near the end it is pushed back to 24 to 39.
        TLockWindow expected;
    } cases[] = {
        {"level 12 in the middle", bids, true, bids[12], {true, 5, 20, 12}},
        {"near the top", bids, true, bids[3], {true, 0, 14, 3}},
        {"near the end", bids, true, bids[36], {true, 24, 39, 36}},
        {"bid between levels takes the next lower", bids, true, 9.975f, {true, 0, 14, 2}},
        {"bid below every level", bids, true, 5.0f, {false, 0, 14, -1}},
        {"ask above every level", asks, false, 99.0f, {false, 0, 14, -1}},
        {"ask at level 20", asks, false, asks[20], {true, 13, 28, 20}},
    };
    for (const auto& c : cases) {
        // 15 is the number of rows on a page. Both the place of the window and the decision
        // whether a window is needed depend on it.
        const TLockWindow window = LockWindowOf(c.prices, 15, c.lock, c.bidSide);
        EXPECT_EQ(window.found, c.expected.found) << c.name;
        EXPECT_EQ(window.highlight, c.expected.highlight) << c.name;
        // Without a match the bounds in the table are not compared, so a caller should look at
        // found before relying on this check for them.
        if (c.expected.found) {
            EXPECT_EQ(window.first, c.expected.first) << c.name;
            EXPECT_EQ(window.last, c.expected.last) << c.name;
        }
    }
    // Every level fits: all of them, drawn whether or not one matches.
    const TLockWindow all = LockWindowOf({9.99f, 9.98f}, 15, 1.0f, true);
    // A lock price of 1.0 is below both bids, which with forty levels would mean not found. With
    // two levels on a page of 15 nothing has to be chosen, so the whole side counts as found.
    EXPECT_TRUE(all.found);
    EXPECT_EQ(all.first, 0);
    EXPECT_EQ(all.last, 1);
    // An empty side is the exception to the rule that a short list is found.
    EXPECT_FALSE(LockWindowOf({}, 15, 1.0f, true).found);
}

TEST(OrderQueueTextsTest, TimesAndPopupLines) {
    EXPECT_EQ(QueueTimeText(0), "00:00:00");
    // The time is one number with two digits each for hours, minutes and seconds. 93015 has lost
    // its leading zero, which the text must restore.
    EXPECT_EQ(QueueTimeText(93015), "09:30:15");
    EXPECT_EQ(QueueTimeText(145959), "14:59:59");
    std::vector<std::int32_t> volumes;
    for (int i = 1; i <= 23; ++i) volumes.push_back(i);
    // Ten volumes fit on a line, so 23 orders give lines of 10, 10 and 3. No order gives no line
    // at all, not one empty line.
    const auto lines = OrderPopupLines(volumes);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], "1|2|3|4|5|6|7|8|9|10");
    EXPECT_EQ(lines[1], "11|12|13|14|15|16|17|18|19|20");
    EXPECT_EQ(lines[2], "21|22|23");
    EXPECT_TRUE(OrderPopupLines({}).empty());
}

class OrderQueueListTest : public OrderBookFixture {
protected:
    void SetUp() override {
        OrderBookFixture::SetUp();
        // 20 pixels of header and room for exactly 15 rows. The page size of 15 and the scroll
        // positions in these tests depend on this height.
        buy.SetBoundsRect(Bounds(10, 10, 255, 20 + 15 * buy.RowHeight()));
        sell.SetBoundsRect(Bounds(300, 10, 255, 20 + 15 * sell.RowHeight()));
    }
    void PaintBoth() {
        // Both lists read the same quote, since its queues hold bids and asks together. A test
        // changes the quote and calls this again to see the effect in DrawnRows.
        buy.HandOver(Quote());
        sell.HandOver(Quote());
        PaintPanel(buy);
        Paint([&] { sell.Paint(); });
    }
    TCommissionBuyPanel buy{canvas, hub};
    TCommissionSalePanel sell{canvas, hub};
};

TEST_F(OrderQueueListTest, UnlockedListScrollsByPagesOfTheWheel) {
    Quote().orderQueues = Queues(50);
    TPoint at{100, 100};
    bool handled = false;
    PaintBoth();
    // The lists start locked, so one press on the lock button frees this one. A locked list takes
    // its first level from the lock price and would not show the effect of the wheel.
    buy.MouseDown(TMouseButton::mbLeft, {}, buy.LockRect().Left + 5, buy.LockRect().Top + 5);  // unlock
    ASSERT_FALSE(buy.Locked());
    PaintBoth();
    // 50 levels less the 15 visible ones leave 35 positions.
    EXPECT_EQ(buy.ScrollBar().Max(), 35);
    EXPECT_EQ(buy.ScrollBar().LargeChange(), 15);
    ASSERT_FALSE(buy.DrawnRows().empty());
    EXPECT_EQ(buy.DrawnRows().front().level, 0);
    buy.MouseWheelDown({}, at, handled);
    // The wheel moves the bar at once, but DrawnRows describes the last paint, so the first level
    // is read only after a new one.
    PaintBoth();
    EXPECT_EQ(buy.ScrollBar().Position(), 15);
    EXPECT_EQ(buy.DrawnRows().front().level, 15);
    buy.MouseWheelDown({}, at, handled);
    // The second page down reaches 30 and the third would reach 45, ten past the end.
    buy.MouseWheelDown({}, at, handled);
    EXPECT_EQ(buy.ScrollBar().Position(), 35);  // kept within the range
    buy.MouseWheelUp({}, at, handled);
    buy.MouseWheelUp({}, at, handled);
    // Upwards the position goes from 35 to 20 and 5, and the third page would end at -10, so it is
    // held at 0.
    buy.MouseWheelUp({}, at, handled);
    EXPECT_EQ(buy.ScrollBar().Position(), 0);
}

TEST_F(OrderQueueListTest, LockedListCentresTheBestQueueLevelInColour73) {
    Quote().orderQueues = Queues(40);
    // Gives 9.87, the price of level 12. The window then starts seven levels higher, at 5, and the
    // bar follows it.
    Quote().bestBid.header.price = 9.99f - 0.01f * 12;
    PaintBoth();
    ASSERT_FALSE(buy.DrawnRows().empty());
    EXPECT_EQ(buy.DrawnRows().front().level, 5);
    EXPECT_EQ(buy.ScrollBar().Position(), 5);
    const auto& rows = buy.DrawnRows();
    const auto highlighted = std::find_if(rows.begin(), rows.end(), [](const auto& row) { return row.highlighted; });
    ASSERT_NE(highlighted, rows.end());
    EXPECT_EQ(highlighted->level, 12);
    // Two pixels from the left edge and one below the row's top the sample meets the row's
    // background, not its text.
    EXPECT_EQ(At(buy.Left() + 2, highlighted->y + 1), Scheme(73));
    EXPECT_NE(At(buy.Left() + 2, rows.front().y + 1), Scheme(73));
    EXPECT_EQ(highlighted->price, "9.87");
}

TEST_F(OrderQueueListTest, LockPriceBeyondEveryLevelEmptiesTheBuyListOnly) {
    Quote().orderQueues = Queues(40);
    Quote().bestBid.header.price = 1.0f;   // below every bid
    Quote().bestAsk.header.price = 99.0f;  // above every ask
    PaintBoth();
    EXPECT_TRUE(buy.DrawnRows().empty());
    // Neither side finds a level for its lock price, but the lists react differently: the buy list
    // draws nothing, and the sale list falls back to the page from level 0 without a highlight.
    ASSERT_FALSE(sell.DrawnRows().empty());
    EXPECT_EQ(sell.DrawnRows().front().level, 0);
    for (const auto& row : sell.DrawnRows()) EXPECT_FALSE(row.highlighted);
}

TEST_F(OrderQueueListTest, RowTextsForEmptyValues) {
    Quote().orderQueues = Queues(3);
    PaintBoth();
    ASSERT_EQ(sell.DrawnRows().size(), 3u);
    EXPECT_EQ(sell.DrawnRows()[0].time, "00:00:00");
    EXPECT_EQ(buy.DrawnRows()[0].time, "09:30:00");
    EXPECT_EQ(buy.DrawnRows()[0].increment, "-");
    EXPECT_EQ(buy.DrawnRows()[1].increment, "-100");
    EXPECT_EQ(buy.DrawnRows()[1].volume, "2000");
    EXPECT_EQ(buy.DrawnRows()[0].priceColor, Scheme(16));
    EXPECT_EQ(sell.DrawnRows()[0].priceColor, Scheme(14));
    // A count beyond the levels held draws the levels present; a side without levels draws none.
    Quote().orderQueues.bidCount = 9;
    // The number of rows is the smaller of the count and the levels held: 9 against 3 draws three
    // bids, and 0 against 3 draws no ask although the levels are still stored.
    Quote().orderQueues.askCount = 0;
    PaintBoth();
    EXPECT_EQ(buy.DrawnRows().size(), 3u);
    EXPECT_TRUE(sell.DrawnRows().empty());
}

TEST_F(OrderQueueListTest, PopupOfTheOrdersAtAPressedLevel) {
    // Twenty levels, with 23 orders at the first one. The orders run from 100 to 2300 shares, so
    // the third line of the pop-up holds the last three.
    Quote().orderQueues = Queues(20, 23);
    PaintBoth();
    buy.MouseDown(TMouseButton::mbLeft, {}, buy.LockRect().Left + 5, buy.LockRect().Top + 5);  // unlock
    PaintBoth();
    // Three pixels left of the scroll bar lies in the increment column, where a press opens the
    // pop-up.
    const int inIncrement = buy.ScrollBar().Left() - 3;
    const int firstRow = buy.Top() + TCommissionPanel::kRowsTop + 2;
    buy.MouseDown(TMouseButton::mbLeft, {}, inIncrement, firstRow);
    EXPECT_TRUE(buy.PopupShown());
    EXPECT_EQ(buy.SelectedLevel(), 0);
    // The press only records the level and the anchor; the lines of the pop-up exist after the
    // next paint.
    PaintBoth();
    ASSERT_EQ(buy.DrawnPopup().size(), 3u);
    EXPECT_EQ(buy.DrawnPopup()[2], "2100|2200|2300");
    EXPECT_EQ(At(inIncrement - 4, firstRow + 3), Scheme(76));  // the pop-up's face left of the anchor

    // A level without orders shows no pop-up; a press on the lock button closes it and toggles the lock.
    buy.MouseDown(TMouseButton::mbLeft, {}, inIncrement, firstRow + buy.RowHeight());
    PaintBoth();
    // Being open and having lines are separate states. On a level without orders the pop-up counts
    // as shown but has nothing to draw.
    EXPECT_TRUE(buy.PopupShown());
    EXPECT_TRUE(buy.DrawnPopup().empty());
    // One press does both things here, so the pop-up must close without using up the press meant
    // for the lock.
    buy.MouseDown(TMouseButton::mbLeft, {}, buy.LockRect().Left + 5, buy.LockRect().Top + 5);
    EXPECT_FALSE(buy.PopupShown());
    EXPECT_TRUE(buy.Locked());
}

// A queue that shrinks below a page after the list was scrolled down still shows its rows, and
// the orders of a short queue open their pop-up.
TEST_F(OrderQueueListTest, AShortQueueAfterALongOneShowsItsRowsAndPopups) {
    Quote().orderQueues = Queues(50);
    PaintBoth();
    buy.MouseDown(TMouseButton::mbLeft, {}, buy.LockRect().Left + 5, buy.LockRect().Top + 5);  // unlock
    bool handled = false;
    buy.MouseWheelDown({}, {50, 50}, handled);
    buy.MouseWheelDown({}, {50, 50}, handled);
    PaintBoth();
    // Two pages of 15 stay below the limit of 35. The position is now far past the five levels
    // that come next.
    ASSERT_EQ(buy.ScrollBar().Position(), 30);
    Quote().orderQueues = Queues(5, 12);
    PaintBoth();
    ASSERT_EQ(buy.DrawnRows().size(), 5u);
    // A position of 30 taken over unchanged would start behind the end of the short queue and draw
    // nothing, so it has to return to 0.
    EXPECT_EQ(buy.DrawnRows().front().level, 0);
    buy.MouseDown(TMouseButton::mbLeft, {}, buy.ScrollBar().Left() - 3, buy.Top() + TCommissionPanel::kRowsTop + 2);
    PaintBoth();
    // The first level has twelve orders, which make one line of ten and one of two.
    ASSERT_EQ(buy.DrawnPopup().size(), 2u);
}

TEST_F(OrderQueueListTest, OnlyTheBuyListAsksForTheFullQueues) {
    buy.RefreshData();
    sell.RefreshData();
    // One request brings both sides, so a second one from the sale list would ask for the same
    // data twice.
    EXPECT_EQ(hub.orderQueueRequests, std::vector<std::int64_t>{code});
}

TEST_F(OrderQueueListTest, HandCursorOverTheLockForShenzhenStocksOnly) {
    PaintBoth();
    const int x = buy.LockRect().Left + 5, y = buy.LockRect().Top + 5;
    buy.MouseMove({}, x, y);
    EXPECT_EQ(buy.Cursor, crHandPoint);
    // Only the hub's current security changes; the list keeps the share's quote and the pointer
    // stays in place. The cursor therefore depends on the current security.
    hub.current = fund;
    buy.MouseMove({}, x, y);
    EXPECT_EQ(buy.Cursor, crDefault);
}

// --- Tick and cancellation lists ------------------------------------------------------------------

TEST(RecordTimeTextsTest, RunningNumbersWithinASecond) {
    // Each raw time is compared with the one before it. An equal one gets the next number and a
    // different one shows the time and starts counting again.
    EXPECT_EQ(RecordTimeTexts({101503, 101503, 101503, 101504}),
              (std::vector<QString>{"10:15:03", "2", "3", "10:15:04"}));
    // A sell-initiated trade has a raw time of its own: it starts a new run.
    EXPECT_EQ(RecordTimeTexts({101503, 1101503, 1101503, 101503}),
              (std::vector<QString>{"10:15:03", "10:15:03", "2", "10:15:03"}));
    // The comparison begins with 0 and a count of 1, so a first record at time 0 already looks
    // like a repeat and gets 2.
    EXPECT_EQ(RecordTimeTexts({0, 0}), (std::vector<QString>{"2", "3"}));  // the first row compares with 0
}

class RecordListTest : public OrderBookFixture {
protected:
    // Trade i gets time 100000 + i and 100 * (i + 1) shares, so its lot count is i + 1 and names
    // the trade. Trades with i % 3 == 1 are marked as sales. From i = 60 on the last digits are no
    // real seconds, which does no harm since the times only need to differ.
    void SetDeals(int count, float price = 10.05f) {
        std::vector<TDealData> deals;
        for (int i = 0; i < count; ++i)
            deals.push_back({(i % 3 == 1 ? kSellInitiatedTime : 0) + 100000 + i, price, 100.0f * float(i + 1)});
        Quote().deals = TDealDataList(std::move(deals));
    }
    void PaintTicks(std::int64_t security = 0) {
        // 0 stands for the fixture's own stock, so most tests need no argument.
        ticks.HandOver(hub.quotes[security == 0 ? code : security]);
        PaintPanel(ticks);
    }
    TBargainPanel ticks{canvas, hub};
};

TEST_F(RecordListTest, NewestTradesAtTheBottomWithDirectionMarks) {
    ticks.SetBoundsRect(Bounds(10, 10, 185, 400));
    PaintTicks();
    EXPECT_TRUE(ticks.DrawnRows().empty());
    // Rows that would go into the list below its 20 pixel header; the bound used further down
    // takes off three pixels more, so it is never larger than this one.
    const int room = (400 - 20) / ticks.RowHeight();
    SetDeals(200);
    PaintTicks();
    const auto& rows = ticks.DrawnRows();
    // The last row is drawn only when it fits.
    const int fitting = (400 - 22 - 1) / ticks.RowHeight();
    ASSERT_EQ(static_cast<int>(rows.size()), std::min(room, fitting));
    EXPECT_EQ(rows.back().volume, "200");  // trade 200: 20,000 shares
    // With 20 rows the first index is 180, and its time text is 10:01:80. The expected text is
    // made from the digits in the same way, without carrying seconds into minutes.
    const int firstShown = 200 - static_cast<int>(rows.size());  // trade 181 for 20 rows
    EXPECT_EQ(rows.front().time, QString::asprintf("10:%02d:%02d", firstShown / 100, firstShown % 100));
    // 199 % 3 is 1, the remainder that SetDeals marks as a sale.
    EXPECT_EQ(rows.back().mark, "↓");  // trade index 199 is sell-initiated
    for (const auto& row : rows) EXPECT_LE(row.rect.Bottom, 410);
}

TEST_F(RecordListTest, MarksPricesAndDecimals) {
    ticks.SetBoundsRect(Bounds(10, 10, 185, 200));
    // The same second in three forms: without a marker the trade is a purchase, with
    // kSellInitiatedTime added a sale, and with 2 in the millions digit neutral.
    Quote().deals = TDealDataList({{101503, 10.05f, 100}, {kSellInitiatedTime + 101503, 9.95f, 200}, {2101503, 10.0f, 300}});
    PaintTicks();
    const auto& rows = ticks.DrawnRows();
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].mark, "↑");
    EXPECT_EQ(rows[0].markColor, Scheme(14));
    // The marker is removed before the time is shown. The full time appears instead of 2 because
    // the raw value differs from the row above.
    EXPECT_EQ(rows[1].time, "10:15:03");
    EXPECT_EQ(rows[1].mark, "↓");
    EXPECT_EQ(rows[1].markColor, Scheme(16));
    EXPECT_EQ(rows[1].priceColor, Scheme(16));
    EXPECT_EQ(rows[2].mark, "-");
    EXPECT_EQ(rows[2].markColor, Scheme(15));
    EXPECT_EQ(rows[0].price, "10.05");
    EXPECT_EQ(rows[0].priceColor, Scheme(14));

    // The fund needs three decimals where the stock has two. Its volume of 0 is printed as a
    // number, not as a dash.
    hub.quotes[fund].deals = TDealDataList({{93000, 1.234f, 0}});
    PaintTicks(fund);
    ASSERT_EQ(ticks.DrawnRows().size(), 1u);
    EXPECT_EQ(ticks.DrawnRows()[0].price, "1.234");
    EXPECT_EQ(ticks.DrawnRows()[0].volume, "0");
}

// While the Level-2 preference is on the hub keeps no trade list for a Shanghai share, only its
// ticks: the list shows the newest segment's ticks, a sell-initiated one marked down. With the
// preference off, and for a Shenzhen share, it shows the trade list.
TEST_F(RecordListTest, AShanghaiShareUnderLevel2ShowsItsNewestTicks) {
    const std::int64_t shanghai = TestCode(0x600000, 1, 2);
    TPanelQuote& quote = hub.AddStock(MakeItem(shanghai, 1, 2, 10.0f, "浦发银行"));
    // Two segments, starting at ticks 0 and 250. Only the last one is listed, so the 09:30:00 tick
    // of the first must not appear.
    quote.tickSegments = TL2FullTransAll({
        {0, TL2FullTransList({{93000, 9.0f, 100, 1}})},
        {250, TL2FullTransList({{145650, 10.02f, 300, 1}, {145650, 10.01f, 500, 255}, {145653, 9.99f, 700, 0}})},
    });
    quote.deals = TDealDataList({{93000, 9.0f, 100}});  // kept from an earlier run with the preference off
    // The Shenzhen share gets ticks as well, so the last check shows that its trade list is
    // preferred even when ticks are there.
    Quote().tickSegments = quote.tickSegments;
    ticks.SetBoundsRect(Bounds(10, 10, 185, 200));
    hub.level2Shanghai = true;
    PaintTicks(shanghai);
    std::vector<std::vector<QString>> shown;
    for (const auto& row : ticks.DrawnRows()) shown.push_back({row.time, row.price, row.volume, row.mark});
    // A tick with direction 255 is treated as a sale with its own raw time, so the second row
    // repeats 14:56:50 instead of showing 2. Direction 0 gets the up arrow here, while
    // TTransactionPanel leaves it blank. Volumes are in lots, 300 shares as 3.
    EXPECT_EQ(shown, (std::vector<std::vector<QString>>{{"14:56:50", "10.02", "3", "↑"},
                                                        {"14:56:50", "10.01", "5", "↓"},
                                                        {"14:56:53", "9.99", "7", "↑"}}));
    EXPECT_EQ(ticks.DrawnRows()[1].markColor, Scheme(16));

    hub.level2Shanghai = false;
    PaintTicks(shanghai);
    // The stored trade list has one entry against three ticks in the newest segment, so the count
    // alone shows which source was used.
    ASSERT_EQ(ticks.DrawnRows().size(), 1u);
    EXPECT_EQ(ticks.DrawnRows()[0].time, "09:30:00");
    hub.level2Shanghai = true;
    SetDeals(2);
    PaintTicks(code);  // Shenzhen: its trade list
    EXPECT_EQ(ticks.DrawnRows().size(), 2u);
}

TEST_F(RecordListTest, TheWheelMovesTheBarButNotTheRows) {
    ticks.SetBoundsRect(Bounds(10, 10, 185, 200));
    SetDeals(100);
    PaintTicks();
    // A copy, because the next paint may rebuild the rows it was read from.
    const auto before = ticks.DrawnRows().back().time;
    bool handled = false;
    ticks.MouseWheelUp({}, {50, 50}, handled);
    EXPECT_EQ(ticks.ScrollBar().Position(), 0);
    ticks.MouseWheelDown({}, {50, 50}, handled);
    EXPECT_GT(ticks.ScrollBar().Position(), 0);
    PaintTicks();
    // The rows stay tied to the newest trade however far the bar has moved, unlike an unlocked
    // queue list, whose first level is the bar's position.
    EXPECT_EQ(ticks.DrawnRows().back().time, before);
}

TEST_F(RecordListTest, CancellationListsAskAtTheirRefreshNotTheirPaintAndMayCutTheirLastRow) {
    TWithdrawBuyPanel buys(canvas, hub);
    TWithdrawSalePanel sells(canvas, hub);
    std::vector<TL2CancelDetail> records;
    for (int i = 0; i < 50; ++i) records.push_back({100000 + i, 10.0f, 500});
    // Only the buy side gets records, so the sale list must stay empty and not borrow them.
    Quote().cancelledBuys = TL2CancelDetailList(records);
    buys.HandOver(Quote());
    sells.HandOver(Quote());
    PaintPanel(buys);
    const int h = buys.RowHeight();
    // Places the edge at five whole rows below a 20 pixel header, so that the last row drawn
    // crosses it.
    buys.SetBoundsRect(Bounds(0, 0, 255, 20 + 5 * h));
    sells.SetBoundsRect(Bounds(0, 300, 255, 100));
    PaintPanel(buys);
    Paint([&] { sells.Paint(); });
    // Painting happens far more often than a refresh, so a request made there would be repeated
    // needlessly.
    EXPECT_TRUE(hub.cancelRequests.empty());
    buys.RefreshData();
    sells.RefreshData();
    // Here each side asks for itself, unlike the queue lists, where the buy list asks for both.
    EXPECT_EQ(hub.cancelRequests, (std::vector<std::int64_t>{code, code}));
    EXPECT_TRUE(sells.DrawnRows().empty());
    ASSERT_FALSE(buys.DrawnRows().empty());
    EXPECT_EQ(buys.DrawnRows().back().time, "10:00:49");
    EXPECT_GT(buys.DrawnRows().back().rect.Bottom, buys.BoundsRect().Bottom);  // cut at the edge
}

// --- The order-book panel --------------------------------------------------------------------------

class PkPanelTest : public OrderBookFixture {
protected:
    void SetUp() override {
        OrderBookFixture::SetUp();
        Quote().orderQueues = Queues(50);
        // This is the price of bid level 0, so the locked buy list finds its level and has rows to
        // draw. A price below every bid would empty it.
        Quote().bestBid.header.price = 9.99f;
        Quote().bestAsk.header.price = 10.01f;
        Quote().deals = TDealDataList({{93000, 10.0f, 100}});
        graph.SetColors(TColorTheme::Scheme(0));
        // Given as left, top, right and bottom, while Bounds takes width and height. The width of
        // 440 is 255 for the queues plus 185 for the book and ticks.
        graph.SetBoundsRect({10, 0, 450, 660});
    }
    void PaintGraph() {
        // Clears earlier paints, so a colour found afterwards comes from this one.
        image.fill(Qt::black);
        Paint([&] { graph.Paint(); });
    }
    pkpanel::TPkPanelGraph graph{canvas, hub, code};
};

TEST_F(PkPanelTest, GridOfQueuesBookAndTicksUnderTheTitle) {
    PaintGraph();
    const auto& container = graph.Container();
    const int top = graph.Title().BoundsRect().Bottom;
    // The upper row has a fixed height of 310 and the lower one takes what is left. The right
    // column starts at 10 + 255 = 265.
    EXPECT_EQ(container.SellList().BoundsRect(), Bounds(10, top, 255, 310));
    EXPECT_EQ(container.BuyList().BoundsRect(), Bounds(10, top + 310, 255, 660 - top - 310));
    EXPECT_EQ(container.Book().BoundsRect(), Bounds(265, top, 185, 310));
    EXPECT_EQ(container.TickList().BoundsRect(), Bounds(265, top + 310, 185, 660 - top - 310));
    // The cancellation lists exist but get no area in this layout, which is also why they send no
    // request.
    EXPECT_EQ(container.CancelledBuys().BoundsRect(), TRect{});
    EXPECT_EQ(graph.Title().DrawnText(), QStringLiteral("万科Ａ 000002"));
    EXPECT_FALSE(container.BuyList().DrawnRows().empty());
    EXPECT_EQ(container.TickList().DrawnRows().size(), 1u);
    EXPECT_TRUE(hub.cancelRequests.empty());  // the cancellation lists are not painted
    // The right edge of 450 is exclusive, so 449 is the last column of the graph.
    EXPECT_EQ(At(449, 300), Scheme(3));       // the right border line
    EXPECT_EQ(graph.IndexSnapshot().code, 0); // the reference index is not in this fake hub
}

TEST_F(PkPanelTest, ReturnButtonAndCursor) {
    PaintGraph();
    graph.MouseMove(nullptr, {}, 450 - 20, 15);
    EXPECT_EQ(graph.Cursor, crHandPoint);
    graph.MouseMove(nullptr, {}, 100, 15);
    EXPECT_EQ(graph.Cursor, crDefault);
    // The press reports its wish through ReturnRequested, which the owner of the graph can read,
    // and hides the title at the same time.
    graph.MouseDown(nullptr, TMouseButton::mbLeft, {}, 450 - 20, 15);
    EXPECT_TRUE(graph.ReturnRequested);
    EXPECT_EQ(graph.BoxActive, 0);
    EXPECT_FALSE(graph.Title().Visible);
    graph.MouseDown(nullptr, TMouseButton::mbLeft, {}, 100, 15);
    // The flag describes the latest press, so a press elsewhere clears it.
    EXPECT_FALSE(graph.ReturnRequested);
}

TEST_F(PkPanelTest, PressesReachOneSubPanelAndRightPressesNone) {
    PaintGraph();
    auto& buy = graph.Container().BuyList();
    const TRect lock = buy.LockRect();
    graph.MouseDown(nullptr, TMouseButton::mbRight, {}, lock.Left + 5, lock.Top + 5);
    EXPECT_TRUE(buy.Locked());
    graph.MouseDown(nullptr, TMouseButton::mbLeft, {}, lock.Left + 5, lock.Top + 5);
    EXPECT_FALSE(buy.Locked());
    // The press is passed to the list under the point alone; the sale list keeps its own lock.
    EXPECT_TRUE(graph.Container().SellList().Locked());
    // The wheel pages the list under the point.
    PaintGraph();
    // true means downwards. The list was unlocked and painted before this, so its bar has the
    // range for a full page.
    graph.MouseWheel(true, buy.Left() + 50, buy.Top() + 100);
    EXPECT_EQ(buy.ScrollBar().Position(), buy.ScrollBar().LargeChange());
    EXPECT_EQ(graph.Container().SellList().ScrollBar().Position(), 0);
}

TEST_F(PkPanelTest, SmallGraphLeavesTheLowerListsNoRows) {
    graph.SetBoundsRect({0, 0, 300, 200});
    PaintGraph();
    // For a title ending at t the lower row gets 200 - t - 310 pixels, which is negative. The
    // lists must treat that as no room instead of counting rows from it.
    EXPECT_LE(graph.Container().BuyList().Height(), 0);
    EXPECT_TRUE(graph.Container().BuyList().DrawnRows().empty());
    EXPECT_TRUE(graph.Container().TickList().DrawnRows().empty());
}

TEST_F(PkPanelTest, AnIndexKeepsThePreviousStocksLists) {
    PaintGraph();
    graph.SetSecurity(index);
    PaintGraph();
    // An index shows its name followed by the space, without a code.
    EXPECT_EQ(graph.Title().DrawnText(), QStringLiteral("上证指数 "));
    // An index has no order queues of its own, so the container keeps the last stock. Title and
    // lists then belong to different securities.
    EXPECT_EQ(graph.Container().StockData().code, code);
    EXPECT_FALSE(graph.Container().BuyList().DrawnRows().empty());
    graph.Container().RefreshData();
    EXPECT_EQ(hub.orderQueueRequests, std::vector<std::int64_t>{code});  // the hub's current security
}

// --- The Level-2 strip ----------------------------------------------------------------------------

class Level2StripTest : public OrderBookFixture {
protected:
    void SetUp() override {
        OrderBookFixture::SetUp();
        strip.SetBoundsRect(Bounds(0, 400, 640, 200));
        strip.SetSecurity(code);
        // The callbacks only count, so a test can tell that a change of state was reported once
        // and in which direction.
        strip.OnUp = [this](TCustomDrawPanel&) { ++ups; };
        strip.OnDown = [this](TCustomDrawPanel&) { ++downs; };
        PaintStrip();
    }
    void PaintStrip() { PaintPanel(strip); }
    void ClickTab(int index) {
        // Aims at the middle of the tab's current rectangle and paints after the press, so the
        // next step sees the new state.
        const TRect tab = strip.Tabs().TabRects(index).Tab;
        strip.MouseDown(TMouseButton::mbLeft, {}, (tab.Left + tab.Right) / 2, (tab.Top + tab.Bottom) / 2);
        PaintStrip();
    }
    TLevel2Window strip{canvas, hub};
    int ups = 0, downs = 0;
};

TEST_F(Level2StripTest, TheStatisticsTabOpensAndClosesTheWindow) {
    EXPECT_EQ(strip.Tabs().TabIndex(), TLevel2Window::kQueueTab);
    // The window is created by the first press on its tab, not together with the strip.
    EXPECT_EQ(strip.StatWindow(), nullptr);
    ClickTab(0);
    ASSERT_NE(strip.StatWindow(), nullptr);
    EXPECT_TRUE(strip.StatWindow()->isVisible());
    EXPECT_EQ(strip.StatWindow()->windowTitle(), "Level-2统计数据");
    // The statistics tab acts as a button: the queue tab stays selected, and the strip neither
    // switches nor collapses.
    EXPECT_EQ(strip.Tabs().TabIndex(), TLevel2Window::kQueueTab);
    ClickTab(0);
    // The second press hides the window but keeps the object, so the pointer is still valid here.
    EXPECT_FALSE(strip.StatWindow()->isVisible());
    EXPECT_EQ(strip.Tabs().TabIndex(), TLevel2Window::kQueueTab);
    EXPECT_EQ(strip.PanelState, kPanelExpanded);
}

TEST_F(Level2StripTest, TheActiveTabCollapsesAndExpands) {
    // Tab 3 is already active after the set-up, so pressing it toggles the strip instead of
    // selecting a tab.
    ClickTab(3);
    EXPECT_EQ(strip.PanelState, kPanelCollapsed);
    EXPECT_EQ(downs, 1);
    EXPECT_EQ(strip.Tabs().Buttons, kUpButton);
    // Earlier steps may already have asked for queues, so the count is compared with this one and
    // not with 0.
    const int requests = static_cast<int>(hub.bestQueueRequests.size());
    strip.RefreshData();
    EXPECT_EQ(static_cast<int>(hub.bestQueueRequests.size()), requests);  // nothing while collapsed
    EXPECT_EQ(hub.rankingRequests, 0);
    ClickTab(3);
    EXPECT_EQ(strip.PanelState, kPanelExpanded);
    EXPECT_EQ(ups, 1);
    // A click right of the last tab changes nothing.
    const TRect last = strip.Tabs().TabRects(3).Tab;
    strip.MouseDown(TMouseButton::mbLeft, {}, last.Right + 40, (last.Top + last.Bottom) / 2);
    EXPECT_EQ(strip.PanelState, kPanelExpanded);
    EXPECT_EQ(strip.Tabs().TabIndex(), 3);
}

TEST_F(Level2StripTest, RequestsOfEachTab) {
    const struct {
        int tab;
        int rankings;
        int bestQueues;
    } cases[] = {{1, 1, 0}, {2, 1, 0}, {3, 0, 1}};
    for (const auto& c : cases) {
        // Set directly, since a press on a tab that is already active would collapse the strip and
        // so stop its requests.
        strip.Tabs().SetTabIndex(c.tab);
        // The hub is shared by the rows of the table, so its counters start again for each tab.
        hub.rankingRequests = 0;
        hub.bestQueueRequests.clear();
        strip.RefreshData();
        EXPECT_EQ(hub.rankingRequests, c.rankings) << c.tab;
        EXPECT_EQ(static_cast<int>(hub.bestQueueRequests.size()), c.bestQueues) << c.tab;
    }
    // The last row of the table is the queue tab, so its request is still recorded after the loop.
    EXPECT_EQ(hub.bestQueueRequests.front(), code);
}

TEST_F(Level2StripTest, TheSideMenuSwitchesToTheOrderRankings) {
    strip.SideMenu().actions().at(1)->trigger();
    EXPECT_EQ(strip.Tabs().TabIndex(), TLevel2Window::kOrderRankTab);
    // The position in the menu becomes the side of the ranking: action 1 selects side 1 and action
    // 0 side 0.
    EXPECT_EQ(strip.OrderRankGraph().RankSide(), 1);
    EXPECT_EQ(hub.refreshes, 1);
    // The graphs swap their visibility during the paint, so one is needed between the choice and
    // these checks.
    PaintStrip();
    EXPECT_TRUE(strip.OrderRankGraph().Visible);
    EXPECT_FALSE(strip.QueueGraph().Visible);
    // While collapsed the choice expands the strip instead of repainting.
    strip.Collapse();
    strip.SideMenu().actions().at(0)->trigger();
    EXPECT_EQ(strip.PanelState, kPanelExpanded);
    EXPECT_EQ(strip.OrderRankGraph().RankSide(), 0);
    // The count stays at the 1 from the first choice, because expanding takes the place of the
    // refresh.
    EXPECT_EQ(hub.refreshes, 1);
}

}  // namespace
}  // namespace velmora::test

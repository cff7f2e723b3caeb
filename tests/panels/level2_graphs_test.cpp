// Level-2 order-detail panels, the order-queue graph and the ranking graphs, drawn offscreen.
#include <QTest>
#include <cstring>

#include "panels/panel_fixture.h"
#include "platform/WindowMessages.h"
#include "quote/panels/Level2Graphs.h"

namespace velmora::test {
namespace {

TL2OrderQueueTrans Queue(float price, std::int32_t total, std::vector<TL2SubOrder> orders) {
    TL2OrderQueueTrans queue;
    queue.header = {price, total, static_cast<std::uint16_t>(orders.size())};
    queue.entries = TL2SubOrderList(std::move(orders));
    return queue;
}

class OrderDetailTest : public PanelFixture {
protected:
    void SetUp() override {
        PanelFixture::SetUp();
        hub.AddStock(MakeItem(code, 2, 2, 10.0f));
        panel.SetBoundsRect({10, 10, 410, 220});
        panel.SetSecurity(code);  // ends the creation's fresh period
    }
    void SetQueue(std::vector<TL2SubOrder> orders, std::int32_t total = -1) {
        const auto count = static_cast<std::int32_t>(orders.size());
        hub.quotes[code].bestBid = Queue(10.01f, total < 0 ? count : total, std::move(orders));
    }
    std::vector<int> DrawnLots() const {
        std::vector<int> lots;
        for (const auto& cell : panel.DrawnCells()) lots.push_back(cell.lots);
        return lots;
    }

    const std::int64_t code = TestCode(0x000001, 2, 2);
    TOrderDetailPanel panel{canvas, hub};
};

TEST_F(OrderDetailTest, FreshFromCreationAndAfterAVolumeChangeOnly) {
    TOrderDetailPanel created(canvas, hub);
    EXPECT_TRUE(created.Fresh());
    EXPECT_TRUE(created.FreshTimer().isActive());
    EXPECT_EQ(created.FreshTimer().interval(), 1500);

    SetQueue({{1000, 2, 0}, {2000, 2, 0}});
    PaintPanel(panel);  // the first queue after a change of security is taken as it is
    EXPECT_FALSE(panel.Fresh());
    SetQueue({{1000, 1, 500}, {2000, 255, 0}});  // statuses changed, volumes not
    PaintPanel(panel);
    EXPECT_FALSE(panel.Fresh());
    SetQueue({{1000, 2, 0}, {2500, 1, 2000}});
    PaintPanel(panel);
    EXPECT_TRUE(panel.Fresh());
    EXPECT_TRUE(panel.FreshTimer().isActive());
    SetQueue({{1000, 2, 0}});  // a shorter queue is a change too
    panel.EndFreshPeriod();
    PaintPanel(panel);
    EXPECT_TRUE(panel.Fresh());
}

TEST_F(OrderDetailTest, TheEndOfTheFreshPeriodRepaintsTheActiveView) {
    TOrderDetailPanel created(canvas, hub);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !created.Fresh(); }, 5000));
    EXPECT_EQ(hub.refreshes, 1);
    panel.EndFreshPeriod();
    EXPECT_EQ(hub.refreshes, 2);
}

TEST_F(OrderDetailTest, ChangingTheSecurityEndsTheFreshPeriodAtOnce) {
    SetQueue({{1000, 2, 0}});
    PaintPanel(panel);
    SetQueue({{3000, 2, 0}});
    PaintPanel(panel);
    ASSERT_TRUE(panel.Fresh());
    panel.SetSecurity(code);
    EXPECT_FALSE(panel.Fresh());
    EXPECT_FALSE(panel.FreshTimer().isActive());
    PaintPanel(panel);  // the queue was forgotten: shown as it is, without highlights
    EXPECT_FALSE(panel.Fresh());
}

TEST_F(OrderDetailTest, RemovedAndUnchangedNewOrdersTakeNoCellOutsideTheFreshPeriod) {
    const std::vector<TL2SubOrder> orders{{100, 2, 0}, {200, 255, 0}, {300, 0, 0}, {400, 0, 900}, {500, 1, 0}, {600, 7, 0}};
    SetQueue(orders);
    PaintPanel(panel);
    EXPECT_EQ(DrawnLots(), (std::vector<int>{1, 4, 5, 6}));
    const auto& cells = panel.DrawnCells();
    EXPECT_EQ(cells[1].cell.Left, cells[0].cell.Right);  // the following orders moved up
    for (const auto& cell : cells) {
        EXPECT_EQ(cell.textColor, Scheme(14));  // the buy side's colour, no highlight
        EXPECT_EQ(cell.fillColor, Scheme(0));
    }

    // While fresh every order has a cell, highlighted by its status.
    SetQueue({{100, 2, 0}});
    PaintPanel(panel);
    SetQueue(orders);
    PaintPanel(panel);
    ASSERT_TRUE(panel.Fresh());
    ASSERT_EQ(DrawnLots(), (std::vector<int>{1, 2, 3, 4, 5, 6}));
    const struct {
        TColor text, fill;
        bool struck;
    } expected[] = {{Scheme(14), Scheme(0), false}, {Scheme(78), Scheme(0), true},  {Scheme(79), Scheme(0), false},
                    {Scheme(81), Scheme(0), false}, {Scheme(74), Scheme(73), false}, {Scheme(14), Scheme(0), false}};
    for (std::size_t i = 0; i < 6; ++i) {
        EXPECT_EQ(panel.DrawnCells()[i].textColor, expected[i].text) << i;
        EXPECT_EQ(panel.DrawnCells()[i].fillColor, expected[i].fill) << i;
        EXPECT_EQ(panel.DrawnCells()[i].struckOut, expected[i].struck) << i;
    }
    // The changed order's cell is filled in the highlight colour on screen.
    const TRect changed = panel.DrawnCells()[4].cell;
    EXPECT_EQ(At(changed.Left + 2, changed.Top + 2), Scheme(73));
}

TEST_F(OrderDetailTest, FiveHundredLotsAreBoldAndFourHundredNinetyNineAreNot) {
    panel.Side = 1;
    hub.quotes[code].bestAsk = Queue(10.02f, 2, {{50000, 2, 0}, {49999, 2, 0}});
    PaintPanel(panel);
    ASSERT_EQ(panel.DrawnCells().size(), 2u);
    EXPECT_EQ(panel.DrawnCells()[0].lots, 500);
    EXPECT_TRUE(panel.DrawnCells()[0].bold);
    EXPECT_EQ(panel.DrawnCells()[1].lots, 499);
    EXPECT_FALSE(panel.DrawnCells()[1].bold);
    EXPECT_EQ(panel.DrawnCells()[0].textColor, Scheme(16));  // the sell side's colour
    // On screen: the bold 500 covers more pixels than the same digits drawn regular.
    const TRect cell = panel.DrawnCells()[0].cell;
    const auto inkInCell = [&] {
        int ink = 0;
        for (int y = cell.Top; y < cell.Bottom; ++y)
            for (int x = cell.Left; x < cell.Right; ++x) ink += At(x, y) == Scheme(16) ? 1 : 0;
        return ink;
    };
    const int bold = inkInCell();
    image.fill(Qt::black);
    Paint([&] {
        canvas.Font.Name = QStringLiteral("宋体");
        canvas.Font.Size = 11;
        canvas.Font.Style = 0;
        canvas.Font.Color = Scheme(16);
        canvas.Brush.Style = bsClear;
        canvas.TextOut(cell.Left + 2, cell.Top + 1, QStringLiteral("500"));
    });
    EXPECT_GT(bold, inkInCell() + 5);
}

TEST_F(OrderDetailTest, MoreOrdersThanDeliveredShowDotsInTheNextFreeCell) {
    std::vector<TL2SubOrder> orders;
    for (int i = 0; i < 20; ++i) orders.push_back({(i + 1) * 100, 2, 0});
    SetQueue(orders, 30);
    PaintPanel(panel);
    ASSERT_EQ(panel.DrawnCells().size(), 20u);
    ASSERT_TRUE(panel.MoreMarkDrawn());
    const TRect last = panel.DrawnCells().back().cell;
    const int pitch = panel.Height() / 7;
    // The dots end where the cell after the last order ends, on that order's row or the next one.
    const TPoint at = panel.MoreMarkAt();
    const bool sameRow = at.X == last.Right + last.Width() && at.Y == last.Top + pitch / 2;
    const bool nextRow = at.X == panel.Left() + 2 + last.Width() && at.Y == last.Top + pitch + pitch / 2;
    EXPECT_TRUE(sameRow || nextRow) << at.X << "," << at.Y;

    SetQueue(orders, 20);  // all delivered: no dots
    panel.SetSecurity(code);
    PaintPanel(panel);
    EXPECT_FALSE(panel.MoreMarkDrawn());

    // Whichever cell is the next free one, also the last of a row, the dots stay in the panel
    // and end at that cell's right edge.
    for (std::size_t count = 1; count <= 20; ++count) {
        SetQueue(std::vector<TL2SubOrder>(orders.begin(), orders.begin() + static_cast<long>(count)), 40);
        panel.SetSecurity(code);
        PaintPanel(panel);
        ASSERT_TRUE(panel.MoreMarkDrawn()) << count;
        const TRect lastCell = panel.DrawnCells().back().cell;
        const int right = panel.MoreMarkAt().X;
        EXPECT_TRUE(right == lastCell.Right + lastCell.Width() || right == panel.Left() + 2 + lastCell.Width()) << count;
        EXPECT_LE(right, panel.BoundsRect().Right - 2) << count;
    }
}

TEST_F(OrderDetailTest, HeaderFrameAndGridOfAnEmptyQueue) {
    SetQueue({});
    PaintPanel(panel);
    EXPECT_TRUE(panel.DrawnCells().empty());
    EXPECT_EQ(At(12, 12), Scheme(7));            // header band
    EXPECT_EQ(At(410, 100), Scheme(3));           // right frame line at L + W
    EXPECT_EQ(At(200, 220), Scheme(3));           // bottom frame line
    EXPECT_EQ(At(10, 28 + 30), Scheme(84));       // first dotted row line at HB + H div 7
    EXPECT_EQ(At(11, 28 + 30), Scheme(0));        // dotted: every third pixel
    // The headline is drawn in colour 10 in the band's left part.
    int headline = 0;
    for (int y = 10; y < 28; ++y)
        for (int x = 25; x < 200; ++x) headline += At(x, y) == Scheme(10) ? 1 : 0;
    EXPECT_GT(headline, 30);
}

TEST_F(OrderDetailTest, TheBalloonShowsTheFirstEarlierVolumeWhileFresh) {
    SetQueue({{100, 2, 0}});
    PaintPanel(panel);
    SetQueue({{100, 2, 0}, {700, 0, 123400}});
    PaintPanel(panel);
    ASSERT_TRUE(panel.Fresh());
    const TRect anchor = panel.DrawnCells()[1].cell;
    // The balloon's fill lies above the anchor cell's top right corner.
    EXPECT_EQ(At(anchor.Right + 6, anchor.Top - 6), Scheme(75));
    panel.EndFreshPeriod();
    PaintPanel(panel);
    EXPECT_NE(At(anchor.Right + 6, anchor.Top - 6), Scheme(75));
}

TEST_F(OrderDetailTest, TheQueueGraphSplitsItsAreaBetweenBuyAndSell) {
    TOrderQueueGraph graph(canvas, hub);
    graph.SetBoundsRect({0, 0, 600, 200});
    graph.SetSecurity(code);
    EXPECT_EQ(graph.BuyPanel().Key(), code);
    EXPECT_EQ(graph.SellPanel().Key(), code);
    PaintPanel(graph);
    EXPECT_EQ(graph.BuyPanel().BoundsRect(), (TRect{2, 2, 298, 198}));
    EXPECT_EQ(graph.SellPanel().BoundsRect(), (TRect{302, 2, 598, 198}));
    EXPECT_EQ(graph.BuyPanel().Side, 0);
    EXPECT_EQ(graph.SellPanel().Side, 1);
    EXPECT_EQ(At(300, 100), Scheme(7));  // the gap between them
}

// --- Rankings ------------------------------------------------------------------------------------

void PutEntry(TL2RankBlock& block, int group, int row, std::int64_t code, float price, float value) {
    const std::size_t at = static_cast<std::size_t>((group * 10 + row) * 16);
    std::memcpy(&block[at], &code, 8);  // little-endian on this machine, as the block is
    std::memcpy(&block[at + 8], &price, 4);
    std::memcpy(&block[at + 12], &value, 4);
}

class RankingTest : public PanelFixture {
protected:
    void SetUp() override {
        PanelFixture::SetUp();
        for (int i = 0; i < 9; ++i) hub.AddStock(MakeItem(codes[i], 1, 2, 10.0f));
        for (int group = 0; group < 9; ++group)
            for (int row = 0; row < 10; ++row)
                if (row != 2) PutEntry(hub.rankings, group, row, codes[group], 10.5f, 1000.0f * (row + 1));
    }
    // The centre of a row of a column, as the clicks compute it.
    TPoint RowPoint(const TRankingGraphBase& graph, int column, int row) const {
        return {graph.Left() + 6 + column * (graph.ColumnWidth() + 6) + 10, graph.Top() + 43 + 20 * row + 10};
    }

    std::int64_t codes[9] = {TestCode(0x600001, 1, 2), TestCode(0x600002, 1, 2), TestCode(0x600003, 1, 2),
                             TestCode(0x600004, 1, 2), TestCode(0x600005, 1, 2), TestCode(0x600006, 1, 2),
                             TestCode(0x600007, 1, 2), TestCode(0x600008, 1, 2), TestCode(0x600009, 1, 2)};
};

TEST_F(RankingTest, TheBlockDecodesAsNineGroupsOfTenLittleEndianEntries) {
    TL2RankBlock block{};
    // Hand-written entry 1 of group 4: inner code 0x0101020100600000, price 10.5, value 2.0.
    const std::uint8_t entry[16] = {0x00, 0x00, 0x60, 0x00, 0x01, 0x02, 0x01, 0x01,
                                    0x00, 0x00, 0x28, 0x41, 0x00, 0x00, 0x00, 0x40};
    std::memcpy(&block[(4 * 10 + 1) * 16], entry, 16);
    const TL2Rankings rankings = DecodeRankings(block);
    EXPECT_EQ(rankings[4][1], (TL2RankEntry{0x0101020100600000LL, 10.5f, 2.0f}));
    EXPECT_EQ(rankings[4][0], TL2RankEntry{});
}

TEST_F(RankingTest, ClicksAnnounceTheEntryOfTheColumnsGroup) {
    TOrderRankingGraph orders(canvas, hub);
    TNowDealRankGraph deals(canvas, hub);
    for (TRankingGraphBase* graph : {static_cast<TRankingGraphBase*>(&orders), static_cast<TRankingGraphBase*>(&deals)}) {
        graph->SetBoundsRect({0, 0, 630, 200});
        PaintPanel(*graph);
        EXPECT_EQ(graph->ColumnWidth(), 202);
    }
    EXPECT_EQ(hub.rankingRequests, 0);  // a paint asks for nothing; the refresh does
    orders.RefreshData();
    deals.RefreshData();
    EXPECT_EQ(hub.rankingRequests, 2);
    std::vector<std::int64_t> chosen;
    const auto record = [&](TCustomDrawDataPanel&, const common::TTickerbookItem& item) { chosen.push_back(item.innerCode); };
    orders.OnSecurityChosen = record;
    deals.OnSecurityChosen = record;

    const auto click = [&](TRankingGraphBase& graph, int column, int row) {
        const TPoint p = RowPoint(graph, column, row);
        graph.MouseDown(TMouseButton::mbLeft, 0, p.X, p.Y);
    };
    click(deals, 0, 0);   // group 0
    click(deals, 2, 5);   // group 2
    click(orders, 1, 0);  // buy side: group 4
    orders.SetRankSide(1);
    PaintPanel(orders);
    click(orders, 1, 0);  // sell side: group 7
    EXPECT_EQ(chosen, (std::vector<std::int64_t>{codes[0], codes[2], codes[4], codes[7]}));

    chosen.clear();
    click(deals, 0, 2);   // inner code 0: an empty row
    click(deals, 0, 6);   // rows 6 to 9 are not shown
    const TPoint gap{deals.Left() + 6 + deals.ColumnWidth() + 3, 100};
    deals.MouseDown(TMouseButton::mbLeft, 0, gap.X, gap.Y);  // between two columns
    deals.MouseDown(TMouseButton::mbLeft, 0, 20, 40);        // above the rows
    EXPECT_TRUE(chosen.empty());
}

TEST_F(RankingTest, RowsShowNameValueAndPriceAndEmptyEntriesOnlyTheirLine) {
    TNowDealRankGraph deals(canvas, hub);
    deals.SetBoundsRect({0, 0, 630, 200});
    PaintPanel(deals);
    const int x = 6, right = 6 + 202, top = 3;
    const auto inkIn = [&](int x1, int x2, int y1, int y2, TColor color) {
        int ink = 0;
        for (int y = y1; y < y2; ++y)
            for (int xx = x1; xx < x2; ++xx) ink += At(xx, y) == color ? 1 : 0;
        return ink;
    };
    // Row 0: the price 10.50 against 10.00 in the rise colour; the name and value in colour 5.
    EXPECT_GT(inkIn(right - 80, right - 15, top + 43, top + 58, Scheme(14)), 10);
    EXPECT_GT(inkIn(x, x + 58, top + 43, top + 58, Scheme(5)), 10);
    // Row 2 has inner code 0: nothing but its dotted line.
    EXPECT_EQ(inkIn(x, right, top + 83, top + 98, Scheme(5)), 0);
    EXPECT_EQ(inkIn(x, right, top + 83, top + 98, Scheme(14)), 0);
    // Row 6 would start at TT + 163: never drawn.
    EXPECT_EQ(inkIn(x, right, top + 164, 200, Scheme(14)), 0);
    // Title band in colour 7 and the column on colour 0.
    EXPECT_EQ(At(x + 1, top + 1), Scheme(7));
    EXPECT_EQ(At(x + 1, top + 30), Scheme(0));
    EXPECT_EQ(At(2, 100), Scheme(7));
}

}  // namespace
}  // namespace velmora::test

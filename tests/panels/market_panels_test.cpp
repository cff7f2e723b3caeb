// Market-data and finance tables and the trade list of the stock container: texts, colours, rows.
#include <limits>

#include "panels/panel_fixture.h"
#include "quote/panels/MarketDataPanels.h"
#include "quote/panels/TransactionPanel.h"

namespace velmora::test {
namespace {

// Keeps the cells in panel order, so a whole panel compares against one list and a swapped or
// missing cell shows up as well as a wrong text.
std::vector<QString> Texts(const std::vector<TBookCell>& cells) {
    std::vector<QString> texts;
    for (const auto& cell : cells) texts.push_back(cell.text);
    return texts;
}

// Holds one security of each class the panels tell apart, with the Shenzhen share as the hub's
// current one and the only one given figures here. A test about another security must both switch
// hub.current and fill that quote itself.
class MarketPanelTest : public PanelFixture {
protected:
    void SetUp() override {
        PanelFixture::SetUp();
        hub.AddStock(MakeItem(shenzhen, 2, 2, 10.0f));
        hub.AddStock(MakeItem(shanghai, 1, 2, 10.0f));
        hub.AddStock(MakeItem(warrant, 2, 3, 0.5f));
        hub.AddStock(MakeItem(shenzhenBond, 2, 8, 100.0f));
        hub.AddStock(MakeItem(shanghaiBond, 1, 8, 100.0f));
        hub.AddStock(MakeItem(fund, 2, 6, 1.0f));
        hub.AddStock(MakeItem(odd, 2, 12, 1.0f));
        hub.AddStock(MakeItem(index, 1, common::kKindIndex, 3000.0f));
        // The finance labels and the trade list depend on the hub's current security, not just on
        // the quote handed over, so tests that look at another security change this first.
        hub.current = shenzhen;
        TAllStockNowData& now = hub.quotes[shenzhen].stock;
        // The last argument of MakeItem is the previous close, 10.0 here. The prices lie on both
        // sides of it so that the colours differ: 10.5 above, the open of 9.9 below and the low of
        // 10.0 equal.
        now.price = 10.5f;
        now.averagePrice = 10.2f;
        now.change = 0.5f;
        now.changePercent = 5.0f;
        now.open = 9.9f;
        now.high = 10.6f;
        now.low = 10.0f;
        // Counted in shares and shown in lots of 100, so 1234500 appears as 12345. The amount
        // below is shown in units of 10,000 and rounded: 12345678 becomes 1234.57 and then 1235.
        now.volume = 1234500;
        now.amount = 12345678;
        now.turnover = 0.0123f;
        now.tradeCount = 321;
        now.volumeRatio = 1.5f;
        // The two parts add up to the volume of 1234500 and are shown in lots as well, 7000 and
        // 5345.
        now.volumeA = 700000;
        now.volumeB = 534500;
        // One positive and one negative ratio: the finance panel rounds 23.4 to 23, but replaces
        // -5 with the word for a loss.
        now.pe1 = 23.4f;
        now.pe2 = -5;
        hub.quotes[shenzhen].item.circulatingShares = 5000;
        TFinanceBlock& f = hub.details[shenzhen].finance;
        f.totalShares = 10000;
        f.shareholders = 45678;
        f.earningsPerShare = 0.4567f;
        // The float nearest to this literal is 987649984, which is 98764.9984 in units of 10,000
        // and still has to show as 98765.
        f.figures[0] = 987650000.0f;  // total assets
        f.figures[2] = 3.2109f;    // net assets per share
        f.figures[3] = 123450000;  // revenue
        f.netProfit = 45670000;
        f.reportDate = 20261231;
    }

    // TestCode takes the security's digits written as a hexadecimal number, then market and kind.
    // Market 1 is Shanghai and 2 is Shenzhen. These members are initialised before SetUp runs,
    // which is why it can use them although they are declared below it.
    const std::int64_t shenzhen = TestCode(0x000002, 2, 2);
    const std::int64_t shanghai = TestCode(0x600000, 1, 2);
    const std::int64_t warrant = TestCode(0x031001, 2, 3);
    const std::int64_t shenzhenBond = TestCode(0x112001, 2, 8);
    const std::int64_t shanghaiBond = TestCode(0x122001, 1, 8);
    const std::int64_t fund = TestCode(0x160001, 2, 6);
    // Kind 12 belongs to none of the label sets, which makes this the case for
    // TFinanceLabelSet::None.
    const std::int64_t odd = TestCode(0x990001, 2, 12);
    const std::int64_t index = TestCode(0x000001, 1, common::kKindIndex);
};

TEST_F(MarketPanelTest, MarketDataShowsTheFourteenFiguresInTwoColumns) {
    TMarketDataPanel panel(canvas, hub);
    const int h = canvas.TextHeight(QStringLiteral("H"));
    // Seven rows of text height plus 2 pixels each: 7 * (h + 2) = 7 * h + 14.
    EXPECT_EQ(panel.RequiredHeight(), 7 * h + 14);
    EXPECT_EQ(panel.RowHeight(), h + 2);
    panel.SetBoundsRect({0, 0, 200, panel.RequiredHeight()});
    panel.HandOver(hub.Quote(shenzhen));
    PaintPanel(panel);
    // The cells run row by row, left column before right: price and average, change and open,
    // percentage and high, volume and low, and so on. The turnover is a fraction in the data, so
    // 0.0123 shows as 1.23%.
    const std::vector<QString> expected{"10.50", "10.20", "0.50", "9.90", "5.00%", "10.60", "12345", "10.00",
                                        "1235",  "1.23%", "321",  "1.50", "7000",  "5345"};
    EXPECT_EQ(Texts(panel.Cells()), std::vector<QString>(expected.begin(), expected.end()));
    // Column 1 ends at x2 - 12 with x2 = round(50 x 2.3) = 115; column 2 at the right edge less 5.
    const auto& cells = panel.Cells();
    EXPECT_EQ(cells[0].at.X, 103);
    EXPECT_EQ(cells[1].at.X, 195);
    // The last cell sits in row 6 counted from 0, below a top margin of 2 pixels.
    EXPECT_EQ(cells[13].at.Y, 2 + 6 * panel.RowHeight());
    const struct {
        std::size_t cell;
        int color;
    } colors[] = {{0, 14}, {1, 14}, {2, 14}, {3, 16}, {4, 14}, {5, 14}, {6, 17},
                  {7, 15}, {8, 17}, {9, 17}, {10, 17}, {11, 17}, {12, 14}, {13, 16}};
    // Colour 14 marks a value above its reference, 16 one below and 15 an equal one, as the low of
    // 10.00 is. Colour 17 is for figures without a direction. Cells 12 and 13 have fixed colours,
    // 14 and 16.
    for (const auto& c : colors) EXPECT_EQ(cells[c.cell].color, Scheme(c.color)) << c.cell;
    // On screen: the first label in colour 11 from x = 5, the price's ink ending before x = 103.
    const QRect label = Ink(QRect(0, 2, 40, h));
    // A glyph's ink may begin a pixel or two after its origin, so the edge is checked as a range.
    // The exact anchor is already covered by the cell positions.
    EXPECT_GE(label.left(), 5);
    EXPECT_LE(label.left(), 7);
    const QRect price = Ink(QRect(60, 2, 50, h));
    EXPECT_LE(price.right(), 102);
    EXPECT_GE(price.right(), 98);
    EXPECT_GT(CountColor(Scheme(11)), 50);
}

TEST_F(MarketPanelTest, ASuspendedStockShowsDashesEverywhere) {
    // Only the price is cleared; average, volume and the other figures keep their values. The
    // dashes must therefore follow from the price alone, not from empty fields.
    hub.quotes[shenzhen].stock.price = 0;
    TMarketDataPanel panel(canvas, hub);
    panel.SetBoundsRect({0, 0, 200, panel.RequiredHeight()});
    panel.HandOver(hub.Quote(shenzhen));
    PaintPanel(panel);
    ASSERT_EQ(panel.Cells().size(), 14u);
    for (const auto& cell : panel.Cells()) EXPECT_EQ(cell.text, QStringLiteral("-"));
    EXPECT_EQ(panel.Cells()[12].color, Scheme(14));  // still coloured as listed
    // A price of 0 takes precedence over the ratio: 23.4 is not printed, and -3 gives a dash
    // instead of the loss text.
    EXPECT_EQ(TFinancePanel::EarningsRatioText(0, 23.4f), QStringLiteral("-"));
    EXPECT_EQ(TFinancePanel::EarningsRatioText(0, -3), QStringLiteral("-"));
}

TEST_F(MarketPanelTest, WarrantsShowThreeDecimalsAndColoursCompareAfterRounding) {
    hub.current = warrant;
    TAllStockNowData& now = hub.quotes[warrant].stock;
    now.price = 0.525f;
    // Unrounded, 0.5004 would lie above the previous close of 0.5 and take colour 14. As 0.500 it
    // is equal and takes 15, so the colour never contradicts the text on screen.
    now.averagePrice = 0.5004f;  // the previous close after rounding to three decimals
    // With two decimals this would round to 0.50 and count as equal. Three decimals keep it at
    // 0.499, below the close, hence colour 16.
    now.open = 0.499f;
    TMarketDataPanel panel(canvas, hub);
    panel.SetBoundsRect({0, 0, 200, panel.RequiredHeight()});
    panel.HandOver(hub.Quote(warrant));
    PaintPanel(panel);
    EXPECT_EQ(panel.Cells()[0].text, QStringLiteral("0.525"));
    EXPECT_EQ(panel.Cells()[1].text, QStringLiteral("0.500"));
    EXPECT_EQ(panel.Cells()[1].color, Scheme(15));
    EXPECT_EQ(panel.Cells()[3].color, Scheme(16));
    // A value of 0 counts as unchanged, not as a fall from 10. 10.001 is equal to 10 at two
    // decimals but above it at three. NaN has no order against any number and must also end in the
    // neutral colour 15.
    const struct {
        float value, reference;
        bool three;
        int color;
    } cases[] = {{0, 10, false, 15},     {10.001f, 10, false, 15}, {10.001f, 10, true, 14},
                 {9.99f, 10, false, 16}, {std::numeric_limits<float>::quiet_NaN(), 10, false, 15}};
    for (const auto& c : cases)
        EXPECT_EQ(TMarketDataPanel::ValueColorIndex(c.value, c.reference, c.three), c.color) << c.value;
}

TEST_F(MarketPanelTest, FinanceLabelSetFollowsTheCurrentSecurityAndClass) {
    const struct {
        std::int64_t current, panel;
        TFinanceLabelSet set;
    } cases[] = {
        {shenzhen, shenzhen, TFinanceLabelSet::Stock},         {shenzhenBond, shenzhenBond, TFinanceLabelSet::Bond},
        {shanghaiBond, shanghaiBond, TFinanceLabelSet::Stock}, {warrant, warrant, TFinanceLabelSet::Warrant},
        {fund, fund, TFinanceLabelSet::Fund},                  {odd, odd, TFinanceLabelSet::None},
        {index, shenzhenBond, TFinanceLabelSet::Stock},
    };
    // A new panel for each row keeps a label set chosen for one security from carrying over to the
    // next. In the last row the panel holds a Shenzhen bond while the hub's current security is an
    // index, and the stock labels win. Bond labels apply to Shenzhen bonds; the Shanghai bond gets
    // the stock labels.
    for (const auto& c : cases) {
        hub.current = c.current;
        TFinancePanel panel(canvas, hub);
        panel.SetSecurity(c.panel);
        EXPECT_EQ(panel.LabelSet(), c.set) << std::hex << c.current;
    }
    // The second argument is the label's row counted from 0. Rows 3 and 4 are checked for several
    // sets because their meaning changes with the class of security.
    EXPECT_EQ(TFinancePanel::Label(TFinanceLabelSet::Bond, 3), QStringLiteral("每百元应计利息"));
    EXPECT_EQ(TFinancePanel::Label(TFinanceLabelSet::Bond, 4), QStringLiteral("到期收益率"));
    EXPECT_EQ(TFinancePanel::Label(TFinanceLabelSet::Fund, 4), QStringLiteral("IOPV或净值"));
    EXPECT_EQ(TFinancePanel::Label(TFinanceLabelSet::Warrant, 3), QStringLiteral("市盈率1[现价/(净利/总股本)]"));
    EXPECT_EQ(TFinancePanel::Label(TFinanceLabelSet::Warrant, 4), QStringLiteral("溢价率"));
    EXPECT_EQ(TFinancePanel::Label(TFinanceLabelSet::Stock, 11), QStringLiteral("报告日期"));
    // A security without a label set gets an empty text, not a label borrowed from another set.
    EXPECT_EQ(TFinancePanel::Label(TFinanceLabelSet::None, 0), QString());
}

TEST_F(MarketPanelTest, FinanceShowsTheTwelveFiguresWithTheirFormats) {
    TFinancePanel panel(canvas, hub);
    panel.SetSecurity(shenzhen);
    panel.SetBoundsRect({0, 0, 300, 300});
    panel.HandOver(hub.Quote(shenzhen), hub.StockDetail(shenzhen));
    PaintPanel(panel);
    const auto& cells = panel.Cells();
    // The twelve labels come first and the twelve values after them, so value i is cell 12 + i.
    // The assertion stops the test before an index could run past the end.
    ASSERT_EQ(cells.size(), 24u);
    // The per-share figures are rounded to three decimals, 0.4567 to 0.457 and 3.2109 to 3.211.
    // Revenue, total assets and net profit are in units of 10,000: 123450000 gives 12345, and
    // 45670000 gives 4567.
    const std::vector<QString> values{"10000", "5000",   "45678", "23",    "亏损",  "100000",
                                      "0.457", "3.211", "12345", "98765", "4567", "2026年12月31日"};
    for (std::size_t i = 0; i < values.size(); ++i) {
        EXPECT_EQ(cells[12 + i].text, values[i]) << i;
        EXPECT_EQ(cells[12 + i].at.X, 295);
        EXPECT_EQ(cells[12 + i].color, Scheme(17));
        // A label and its value are separate cells, so their common row has to be checked on its
        // own.
        EXPECT_EQ(cells[12 + i].at.Y, cells[i].at.Y);
    }
    EXPECT_EQ(cells[0].text, QStringLiteral("总股本[万股]"));
    // The line along the top edge in colour 3 above the background.
    EXPECT_EQ(At(150, 0), Scheme(3));
    // The background colour is back one pixel lower, so the line is exactly one pixel thick.
    EXPECT_EQ(At(150, 1), Scheme(0));
    // Dates without leading zeros, no date (a repo's) as "-"; ratios of 0 show "-".
    const struct {
        std::int32_t date;
        const char* shown;
    } dates[] = {{20260301, "2026年3月1日"}, {0, "-"}};
    hub.quotes[shenzhen].stock.pe1 = 0;
    for (const auto& d : dates) {
        hub.details[shenzhen].finance.reportDate = d.date;
        // The cells describe the last paint, so each changed date is handed over and painted again
        // before it is read.
        panel.HandOver(hub.Quote(shenzhen), hub.StockDetail(shenzhen));
        PaintPanel(panel);
        EXPECT_EQ(panel.Cells()[23].text, QString::fromUtf8(d.shown)) << d.date;
        // Cell 15 is the value in row 3, the first earnings ratio, which was just set to 0.
        EXPECT_EQ(panel.Cells()[15].text, QStringLiteral("-"));
        // On the row, the ink of that text alone, right-aligned at 295.
        const int top = panel.Cells()[23].at.Y;
        // Starts beyond the text's right edge. If no pixel of colour 17 is found it stays at 300,
        // and the check against 295 fails instead of passing on an empty row.
        int leftmost = 300;
        for (int y = top; y < top + canvas.TextHeight(QStringLiteral("H")); ++y)
            for (int x = 100; x < 300; ++x)
                if (At(x, y) == Scheme(17)) leftmost = std::min(leftmost, x);
        EXPECT_LT(leftmost, 295) << d.date;
        // The long date is painted before the dash. Any ink of it left on the row would lie
        // further left than the width of the dash allows.
        EXPECT_GE(leftmost, 295 - canvas.TextWidth(QString::fromUtf8(d.shown))) << d.date;
    }
}

TEST_F(MarketPanelTest, AShortFinancePanelShowsTheRowsThatFitAndAlwaysTheFirstValue) {
    // This is the row pitch, text height plus 3, not the bare text height.
    const int h = canvas.TextHeight(QStringLiteral("H")) + 3;
    const struct {
        int height;
        std::size_t labels, values;
    } cases[] = {{5 + 3 * h, 3, 3}, {5 + 3 * h - 1, 2, 2}, {5 + h - 1, 0, 1}, {2, 0, 1}};
    // The rows start 5 pixels down and a label needs its full pitch: a height of 5 + 3 * h holds
    // three, and one pixel less holds two. The first value is drawn without that test, so even a
    // panel 2 pixels high reports one value and no label.
    for (const auto& c : cases) {
        TFinancePanel panel(canvas, hub);
        panel.SetSecurity(shenzhen);
        panel.SetBoundsRect({0, 0, 300, c.height});
        panel.HandOver(hub.Quote(shenzhen), hub.StockDetail(shenzhen));
        PaintPanel(panel);
        std::size_t labels = 0, values = 0;
        // Labels start at x = 5 and values end at x = 295, so the anchor tells the two kinds apart
        // even when their numbers differ.
        for (const auto& cell : panel.Cells()) (cell.at.X == 5 ? labels : values) += 1;
        EXPECT_EQ(labels, c.labels) << c.height;
        EXPECT_EQ(values, c.values) << c.height;
    }
}

// The trade list ------------------------------------------------------------------------------

class TickListTest : public MarketPanelTest {
protected:
    // Replaces the security's ticks with a single segment. A tick holds time, price, volume in
    // shares and direction: 1 is up, 255 is down and 0 has no direction.
    void SetTicks(std::int64_t code, std::vector<TL2FullTrans> ticks) {
        hub.details[code].tickSegments = TL2FullTransAll{TL2FullTransAllItem{0, TL2FullTransList(std::move(ticks))}};
    }
    // A panel of `rows` list rows.
    void Place(TTransactionPanel& panel, int rows) {
        const int c = canvas.TextHeight(QStringLiteral("H"));
        const int header = static_cast<int>(std::lround(c * 1.5));
        // The extra pixel matches the first row's start one pixel below the top of the list area.
        // Without it the last of the requested rows would not have its full height.
        panel.SetBoundsRect({0, 0, 240, header + rows * (c + 2) + 1});
    }
    std::vector<QString> TimeColumn(const TTransactionPanel& panel) const {
        std::vector<QString> times;
        // A row takes four cells: time, price, volume and arrow. Index 4 * r + k is therefore
        // column k of row r, which the tests below use directly.
        for (std::size_t i = 0; i < panel.Cells().size(); i += 4) times.push_back(panel.Cells()[i].text);
        return times;
    }
    void Show(TTransactionPanel& panel, std::int64_t code) {
        panel.HandOver(hub.Quote(code), hub.StockDetail(code));
        PaintPanel(panel);
    }
};

TEST_F(TickListTest, TicksAreNumberedWithinTheirSecondAndMergedPerSecond) {
    // Three ticks share one second and differ in direction. They still form one run numbered 2 and
    // 3, because the direction of a Level-2 tick is held apart from its time.
    SetTicks(shenzhen, {{100001, 10.1f, 1000, 1}, {100001, 10.2f, 2000, 255}, {100001, 10.0f, 300, 0},
                        {100002, 9.9f, 500, 1}});
    TTransactionPanel ticks(canvas, hub);
    Place(ticks, 10);
    Show(ticks, shenzhen);
    EXPECT_EQ(TimeColumn(ticks), (std::vector<QString>{"10:00:01", "2", "3", "10:00:02"}));
    const auto& cells = ticks.Cells();
    EXPECT_EQ(cells[1].text, QStringLiteral("10.10"));
    EXPECT_EQ(cells[1].color, Scheme(14));
    EXPECT_EQ(cells[2].text, QStringLiteral("10"));  // lots
    EXPECT_EQ(cells[3].text, QStringLiteral("↑"));
    EXPECT_EQ(cells[7].text, QStringLiteral("↓"));
    EXPECT_EQ(cells[7].color, Scheme(16));
    EXPECT_EQ(cells[11].text, QStringLiteral("  "));  // direction 0: no arrow, flat colour
    EXPECT_EQ(cells[11].color, Scheme(15));
    EXPECT_EQ(cells[0].color, Scheme(11));
    EXPECT_EQ(cells[2].color, Scheme(18));

    TTransactionPanel merged(canvas, hub);
    // Merging is a display mode over the same ticks: a run of equal times becomes one row.
    merged.Mode = TTransactionPanel::kMergeMode;
    Place(merged, 10);
    Show(merged, shenzhen);
    EXPECT_EQ(TimeColumn(merged), (std::vector<QString>{"10:00:01", "10:00:02"}));
    EXPECT_EQ(merged.Cells()[1].text, QStringLiteral("10.10"));  // the run's first tick
    EXPECT_EQ(merged.Cells()[2].text, QStringLiteral("33"));     // 1000 + 2000 + 300 shares
    // The last tick of that second has no direction and the second one points down, so the arrow
    // can only come from the first.
    EXPECT_EQ(merged.Cells()[3].text, QStringLiteral("↑"));
}

TEST_F(TickListTest, TheNewestRowsShowAndTheFirstCountsItsSecondFromAbove) {
    std::vector<TL2FullTrans> list;
    for (int i = 0; i < 5; ++i) list.push_back({100001, 10, 100, 1});
    SetTicks(shenzhen, list);
    TTransactionPanel panel(canvas, hub);
    Place(panel, 3);
    Show(panel, shenzhen);
    // Rows 3-5 of the second: the third tick shows the time, the next ones 4 and 5.
    EXPECT_EQ(TimeColumn(panel), (std::vector<QString>{"10:00:01", "4", "5"}));
    // Five ticks in a room of three leave 5 - 3 = 2 steps, and a page is the number of visible
    // rows.
    EXPECT_EQ(panel.ScrollBar().Max(), 2);
    EXPECT_EQ(panel.ScrollBar().LargeChange(), 3);
    // The wheel moves the bar a page and has the view repainted; the newest rows stay shown.
    bool handled = false;
    panel.MouseWheelDown({}, {10, 40}, handled);
    EXPECT_TRUE(handled);
    // A page of 3 would pass the end, so the position is held at 2. On the way back 2 - 3 is held
    // at 0.
    EXPECT_EQ(panel.ScrollBar().Position(), 2);
    EXPECT_EQ(hub.refreshes, 1);
    panel.MouseWheelUp({}, {10, 40}, handled);
    EXPECT_EQ(panel.ScrollBar().Position(), 0);
    EXPECT_EQ(hub.refreshes, 2);
    // A short list starts at the top of the list area.
    SetTicks(shenzhen, {{93000, 10, 100, 1}});
    Place(panel, 10);
    Show(panel, shenzhen);
    ASSERT_EQ(panel.RowsShown(), 1);
    EXPECT_EQ(panel.Cells()[0].at.Y, panel.ListRect().Top + 1);
    EXPECT_EQ(panel.ScrollBar().Position(), 0);
    // The range is the row count less the room with no floor at 0, so one row in a room of ten
    // gives -9 while the position stays at 0.
    EXPECT_EQ(panel.ScrollBar().Max(), 1 - 10);
}

TEST_F(TickListTest, PlainTradesShowTheirDirectionAndDoNotShareOrdinalsAcrossDirections) {
    hub.current = shanghai;  // no Level-2 preference: the plain trades
    // A plain trade carries its direction in the millions digit of its time: 1100001 is a sale at
    // 10:00:01, 100001 a purchase and 2100002 neutral. Ordinals compare this raw number, so the
    // first purchase shows the time again and only the second becomes 2.
    hub.details[shanghai].deals = TDealDataList{{1100001, 10.0f, 200}, {100001, 10.1f, 300}, {100001, 10.2f, 400},
                                                {2100002, 10.0f, 100}};
    TTransactionPanel panel(canvas, hub);
    Place(panel, 10);
    Show(panel, shanghai);
    EXPECT_EQ(TimeColumn(panel), (std::vector<QString>{"10:00:01", "10:00:01", "2", "10:00:02"}));
    EXPECT_EQ(panel.Cells()[3].text, QStringLiteral("↓"));
    EXPECT_EQ(panel.Cells()[7].text, QStringLiteral("↑"));
    EXPECT_EQ(panel.Cells()[15].text, QStringLiteral("-"));
    EXPECT_EQ(panel.Cells()[15].color, Scheme(15));
    // Times of plain trades use colour 5, those of Level-2 ticks colour 11, which shows which list
    // was drawn.
    EXPECT_EQ(panel.Cells()[0].color, Scheme(5));
    // With the preference the same Shanghai stock lists its Level-2 ticks (none here).
    hub.level2Shanghai = true;
    Show(panel, shanghai);
    // The four plain trades are still stored. An empty tick list does not fall back to them.
    EXPECT_EQ(panel.RowsShown(), 0);
}

TEST_F(TickListTest, AnotherMarketUsesThePlainListAcrossTheScrollBarColumn) {
    const std::int64_t other = TestCode(0x000003, 7, 2);
    hub.AddStock(MakeItem(other, 7, 2, 10.0f));
    hub.current = other;
    hub.details[other].deals = TDealDataList{{100001, 10.0f, 200}};
    // Ticks are present too, so the plain list is chosen because of the market and not because the
    // ticks are missing.
    hub.details[other].tickSegments = TL2FullTransAll{TL2FullTransAllItem{0, TL2FullTransList{{100001, 10, 100, 1}}}};
    TTransactionPanel panel(canvas, hub);
    Place(panel, 5);
    Show(panel, other);
    ASSERT_EQ(panel.RowsShown(), 1);
    // Integer division gives 3 + 236 / 3 = 81. With the scroll bar's 12 pixels taken off, the
    // Shenzhen row below has 3 + 224 / 3 = 77.
    EXPECT_EQ(panel.Cells()[0].at.X, 3 + (240 - 4) / 3);  // the row spans the whole width
    EXPECT_EQ(panel.Cells()[3].text, QStringLiteral("↑"));
    hub.current = shenzhen;
    SetTicks(shenzhen, {{100001, 10, 100, 1}});
    Show(panel, shenzhen);
    EXPECT_EQ(panel.Cells()[0].at.X, 3 + (240 - 12 - 4) / 3);  // the list stops at the scroll bar
}

TEST_F(TickListTest, TheHeaderCarriesItsCaptionBetweenDoubleLines) {
    TTransactionPanel panel(canvas, hub);
    Place(panel, 5);
    Show(panel, shenzhen);
    const TRect header = panel.HeaderRect();
    // The two double lines lie at one and two thirds of the header's height, each a black line
    // with a silver one directly beneath it. The division drops the remainder, so the tests must
    // use the same d.
    const int d = header.Height() / 3;
    EXPECT_EQ(At(20, header.Top + d), clBlack);
    EXPECT_EQ(At(20, header.Top + d + 1), clSilver);
    EXPECT_EQ(At(20, header.Top + 2 * d), clBlack);
    EXPECT_EQ(At(20, header.Top + 2 * d + 1), clSilver);
    EXPECT_EQ(At(20, header.Top + 1), Scheme(7));
    EXPECT_NE(At(header.Right - 25, header.Top + d), clBlack);  // the lines end 30 pixels before the right
    // The panel is 240 wide, so x = 110 is just left of the middle, inside the gap kept for the
    // centred caption.
    EXPECT_NE(At(120 - 10, header.Top + d), clBlack);           // and pause behind the caption
    EXPECT_GT(CountColor(Scheme(6)), 20);
    EXPECT_EQ(At(0, 30), Scheme(3));  // the frame
}

}  // namespace
}  // namespace velmora::test

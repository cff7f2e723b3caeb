// The statistics pie panel and the related securities panel: slices, labels, tables, lines, scrolling.
#include <cmath>
#include <numeric>

#include "panels/panel_fixture.h"
#include "quote/panels/RelationStockPanel.h"
#include "quote/panels/TransStat.h"

namespace velmora::test {
namespace {

// Checks two panels that show details of one stock: a pie with tables of deal, big order and
// cancel statistics, and a scrolling list of related securities. In both fixtures the test writes
// into hub.details, and Show() hands that detail to the panel and paints it, so a change becomes
// visible only after another Show(). Texts, colours and places are read back from what the panel
// recorded while drawing, and some pixels from the canvas. Requests to the hub are recorded there,
// which shows when a panel asks for data.
class TransStatTest : public PanelFixture {
protected:
    void SetUp() override {
        PanelFixture::SetUp();
        hub.AddStock(MakeItem(stock, 2, 2, 10.0f));
        panel.SetSecurity(stock);
        panel.SetBoundsRect({0, 0, 200, 400});
    }
    void Show() {
        panel.HandOver(hub.StockDetail(stock));
        PaintPanel(panel);
    }
    std::vector<QString> Texts() const {
        std::vector<QString> texts;
        for (const auto& cell : panel.Cells()) texts.push_back(cell.text);
        return texts;
    }

    // Statistics as their replies filled them.
    TPanelStockDetail& Replied() {
        // Creates the detail if the stock has none yet. Setting the three flags without touching
        // the figures stands for replies full of zeros; the returned reference lets a test fill in
        // figures before Show().
        TPanelStockDetail& detail = hub.details[stock];
        detail.dealStatArrived = detail.bigOrderStatArrived = detail.bigCancelStatArrived = true;
        return detail;
    }

    const std::int64_t stock = TestCode(0x000002, 2, 2);
    TTransStat panel{canvas, hub};
};

// Until its statistic's first reply a tab's table names its rows without figures (its zeros would
// read as data); a reply of zeros shows them.
TEST_F(TransStatTest, BeforeTheFirstReplyTheTablesShowNoFigures) {
    // With zeros replied, the deal table shows volumes but leaves out the shares, while the other
    // two tables write 0.00%.
    const struct Case {
        int tab;
        std::vector<QString> before, replied;
    } cases[] = {
        {0,
         {"成交单统计", "手", "比例", "大买单", "中买单", "小买单", "大卖单", "中卖单", "小卖单"},
         {"成交单统计", "手", "比例", "大买单", "0", "中买单", "0", "小买单", "0", "大卖单", "0", "中卖单", "0", "小卖单", "0"}},
        {1, {"委托大单统计", "手", "比例", "大买单", "大卖单"},
         {"委托大单统计", "手", "比例", "大买单", "0", "0.00%", "大卖单", "0", "0.00%"}},
        {2, {"撤单大单统计", "手", "比例", "撤买", "撤卖"}, {"撤单大单统计", "手", "比例", "撤买", "0", "0.00%", "撤卖", "0", "0.00%"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tab);
        // The round before has set all three flags, so the detail must go before the state without
        // a reply can be shown again.
        hub.details.erase(stock);
        panel.Tabs().SetTabIndex(c.tab);
        Show();
        EXPECT_EQ(Texts(), c.before);
        EXPECT_TRUE(panel.Pie().Slices.empty());
        Replied();
        Show();
        EXPECT_EQ(Texts(), c.replied);
    }
}

// With a total of 0 there is nothing to divide, so the pie gets no slices and its whole area stays
// background.
TEST_F(TransStatTest, AllZeroStatisticsDrawNoPieAndNoShareColumn) {
    Replied();
    Show();
    EXPECT_TRUE(panel.Pie().Slices.empty());
    const TRect pie = panel.Pie().BoundsRect();
    for (int y = pie.Top + 2; y < pie.Bottom; ++y)  // below the strip's baseline
        for (int x = pie.Left; x < pie.Right; ++x) ASSERT_EQ(At(x, y), Scheme(0)) << x << "," << y;
    EXPECT_EQ(At((pie.Left + pie.Right) / 2, pie.Top + pie.Width() / 2), Scheme(0));
    EXPECT_EQ(Texts(), (std::vector<QString>{"成交单统计", "手", "比例", "大买单", "0", "中买单", "0", "小买单", "0",
                                             "大卖单", "0", "中卖单", "0", "小卖单", "0"}));
}

// Only every second word counts. 100 + 50 make the big buys and 70 + 30 the big sells; together
// with 30, 20, 40 and 10 the total is 350, so the big buys have 150 / 350 = 42.86%. Reading any of
// the nines would change that total.
TEST_F(TransStatTest, DealStatisticsSplitIntoSixSlicesWhoseSharesMakeTheWhole) {
    TDealStatBlock& s = Replied().dealStat;
    s = {100, 9, 50, 9, 30, 9, 20, 9, 70, 9, 30, 9, 40, 9, 10, 9};  // the words between are not read
    Show();
    const auto& cells = panel.Cells();
    // Three headings, then six rows of label, volume and share; row n, counted from 0, starts at
    // index 3 + 3n.
    ASSERT_EQ(cells.size(), 3u + 6 * 3);
    EXPECT_EQ(cells[3].text, QStringLiteral("大买单"));
    EXPECT_EQ(cells[4].text, QStringLiteral("150"));
    EXPECT_EQ(cells[5].text, QStringLiteral("42.86%"));
    EXPECT_EQ(cells[3].color, TTransStat::kSliceColors[0]);
    EXPECT_EQ(cells[13].text, QStringLiteral("100"));  // big sell: 70 + 30
    double sum = 0;
    for (std::size_t i = 5; i < cells.size(); i += 3) sum += cells[i].text.chopped(1).toDouble();
    // Six shares rounded to two decimals can each be off by 0.005, which adds up to 0.03.
    EXPECT_NEAR(sum, 100.0, 0.03);
    // Table geometry: rows one every h + 10 pixels from A + 2h + 26.
    canvas.Font.Name = QStringLiteral("System");
    canvas.Font.Size = 10;
    // The expected rows depend on the text height, so it has to be measured in the font set just
    // above.
    const int h = canvas.TextHeight(QStringLiteral("H"));
    const int a = panel.TextArea().Top;
    EXPECT_EQ(cells[3].at.Y, a + 2 * h + 26);
    EXPECT_EQ(cells[6].at.Y, a + 3 * h + 36);
    EXPECT_EQ(cells[5].at.X, 3 * 60 + 10);
    // The six slices on screen.
    EXPECT_EQ(panel.Pie().Labels().size(), 6u);
    for (const auto& color : TTransStat::kSliceColors) EXPECT_GT(CountColor(color), 30) << std::hex << color;
}

// The label belongs at the middle of its slice. A full slice runs from 0 to 360 degrees, its
// middle is 180, and that is left of the centre.
TEST_F(TransStatTest, OneFullSliceIsLabelledOneHundredPercentLeftOfThePie) {
    Replied().dealStat[0] = 500;
    Show();
    const TCirclePie& pie = panel.Pie();
    ASSERT_EQ(pie.Labels().size(), 1u);
    EXPECT_EQ(pie.Labels()[0].text, QStringLiteral("100%"));
    // The circle's centre lies half the width below the top, whatever the height, and its radius
    // is a quarter of the width.
    const int cx = pie.Left() + pie.Width() / 2, cy = pie.Top() + pie.Width() / 2, r = pie.Width() / 4;
    EXPECT_LT(pie.Labels()[0].at.X, cx - r - 5);
    EXPECT_EQ(pie.Labels()[0].at.Y, cy);
    const TColor big = TTransStat::kSliceColors[0];
    // A full slice starts and ends on the same ray, so it could easily come out as no slice.
    // Probing above, below, left and right of the centre shows that the whole circle is filled.
    for (const auto& [x, y] : {std::pair{cx, cy - r / 2}, {cx, cy + r / 2}, {cx - r / 2, cy}, {cx + r / 2, cy}})
        EXPECT_EQ(At(x, y), big) << x << "," << y;
}

// The slices' middles lie at 45, 135, 225 and 315 degrees, one in each quarter, counted against
// the clock from three o'clock.
TEST_F(TransStatTest, QuarterSlicesPlaceTheirLabelsAroundThePieCounterClockwise) {
    TCirclePie pie(canvas);
    pie.SetBoundsRect({0, 0, 200, 200});
    for (int i = 0; i < 4; ++i) pie.Slices.push_back({0.25f, TTransStat::kSliceColors[static_cast<std::size_t>(i)]});
    PaintPanel(pie);
    ASSERT_EQ(pie.Labels().size(), 4u);
    const int cx = 100, cy = 100;
    canvas.Font.Name = QStringLiteral("System");
    canvas.Font.Size = 9;
    const int w = canvas.TextWidth(QStringLiteral("25%")), h = canvas.TextHeight(QStringLiteral("25%"));
    const auto& l = pie.Labels();
    for (const auto& label : l) EXPECT_EQ(label.text, QStringLiteral("25%"));
    // A label's place is its top left corner, so its width and height are added wherever it must
    // end before the centre line.
    EXPECT_TRUE(l[0].at.X > cx && l[0].at.Y + h <= cy + 1);      // upper right
    EXPECT_TRUE(l[1].at.X + w <= cx + 1 && l[1].at.Y + h <= cy + 1);  // upper left
    EXPECT_TRUE(l[2].at.X + w <= cx + 1 && l[2].at.Y >= cy);     // lower left
    EXPECT_TRUE(l[3].at.X > cx && l[3].at.Y >= cy);              // lower right
    // The first slice starts at three o'clock and runs counter-clockwise: upper right is slice 0.
    EXPECT_EQ(At(cx + 20, cy - 20), TTransStat::kSliceColors[0]);
    EXPECT_EQ(At(cx - 20, cy - 20), TTransStat::kSliceColors[1]);
    EXPECT_EQ(At(cx - 20, cy + 20), TTransStat::kSliceColors[2]);
    EXPECT_EQ(At(cx + 20, cy + 20), TTransStat::kSliceColors[3]);
}

// RefreshData asks for the tab that is showing, and a click on another tab asks for that tab's
// statistic without waiting for the next refresh.
TEST_F(TransStatTest, TheTabsRequestTheirStatisticAtOnceAndShowTheirTables) {
    panel.RefreshData();
    // The clicks below aim at the middle of the tabs, whose places are known only once they are
    // laid out.
    Show();  // lays out the tabs
    for (int tab : {1, 2}) {
        const TRect r = panel.Tabs().TabRects(tab).Tab;
        panel.MouseDown(TMouseButton::mbLeft, {}, (r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
    }
    EXPECT_EQ(hub.statRequests, (std::vector<std::pair<TStatKind, std::int64_t>>{
                                    {TStatKind::Deals, stock}, {TStatKind::BigOrders, stock}, {TStatKind::BigCancels, stock}}));
    // The last click left the cancel tab showing. Words 0 and 2 are the volumes: 30 of 40 gives
    // 75%.
    Replied().bigCancelStat = {30, 0, 10, 0};
    Show();
    EXPECT_EQ(Texts(), (std::vector<QString>{"撤单大单统计", "手", "比例", "撤买", "30", "75.00%", "撤卖", "10", "25.00%"}));
    // The two rows take the second and the fifth slice colour, not the first two.
    EXPECT_EQ(panel.Cells()[3].color, TTransStat::kSliceColors[1]);
    EXPECT_EQ(panel.Cells()[6].color, TTransStat::kSliceColors[4]);
    // Big orders of nothing: both shares 0.00%, no pie.
    panel.Tabs().SetTabIndex(1);
    Show();
    EXPECT_EQ(Texts(), (std::vector<QString>{"委托大单统计", "手", "比例", "大买单", "0", "0.00%", "大卖单", "0", "0.00%"}));
    EXPECT_TRUE(panel.Pie().Slices.empty());
}

// Related securities -------------------------------------------------------------------------

std::array<char, 9> Code(const char* text) {
    // The array starts out zeroed and at most 8 characters are copied, so the ninth byte always
    // ends the text.
    std::array<char, 9> code{};
    std::strncpy(code.data(), text, code.size() - 1);
    return code;
}

// The detail holds one convertible bond and one put warrant. Their names and previous closes come
// from the stocks registered in the hub under the same codes: 100 for the bond and 0 for the
// warrant.
class RelatedTest : public PanelFixture {
protected:
    void SetUp() override {
        PanelFixture::SetUp();
        hub.AddStock(MakeItem(stock, 2, 2, 10.0f));
        hub.AddStock(MakeItem(TestCode(0x125002, 2, 10), 2, 10, 100.0f, "万科转债", "125002"));
        hub.AddStock(MakeItem(TestCode(0x031002, 2, 3), 2, 3, 0.0f, "万科认购", "031002"));
        panel.SetSecurity(stock);
        panel.SetBoundsRect({0, 0, 260, 400});
        TSZRelationStockData& r = hub.details[stock].related;
        // The count has to be set along with the array, because the panel shows only as many
        // entries as the count allows.
        r.convertibleCount = 1;
        r.lists.convertibles = TSZZZDatas{{Code("125002"), 2, 102.5f, 100.0f, 5.5f, 1.2f, 20281231}};
        r.putWarrantCount = 1;
        r.lists.putWarrants = TSZWarrantDatas{{Code("031002"), 2, 0.45f, 3.2f, 20270615}};
    }
    void Show() {
        panel.HandOver(hub.StockDetail(stock));
        PaintPanel(panel);
    }

    const std::int64_t stock = TestCode(0x000002, 2, 2);
    TRelationStockPanel panel{canvas, hub};
};

// The bond gives eight lines and the warrant six. The bond's change is 102.5 against 100, so
// 2.500% in the rise colour; the warrant has no previous close to divide by and shows 0.000% as
// flat.
TEST_F(RelatedTest, AConvertibleBondAndAWarrantGiveFourteenLines) {
    Show();
    const auto lines = panel.BuildLines();
    std::vector<QString> texts;
    for (const auto& line : lines) texts.push_back(line.text);
    EXPECT_EQ(texts, (std::vector<QString>{
                         "名    称：  万科转债", "    代    码：  125002", "    最 新 价：  102.500",
                         "    涨 跌 幅：  2.500%", "    发 行 价：  100.000", "    转 股 价：  5.500",
                         "    票面利率：  1.200", "    转股截至日：  20281231",
                         // the second warrant list's first two labels are spaced differently
                         "名    称：万科认购", "      代    码：  031002", "    最 新 价：  0.450",
                         "    涨 跌 幅：  0.000%", "    行 权 价：  3.200", "    行 权 日：  20270615"}));
    EXPECT_EQ(lines[0].color, Scheme(18));
    EXPECT_EQ(lines[2].color, Scheme(14));
    EXPECT_EQ(lines[4].color, Scheme(5));
    EXPECT_EQ(lines[11].color, Scheme(15));  // no previous close: flat
    EXPECT_EQ(lines[10].color, Scheme(15));
    // Max is the number of lines, not the index of the last one.
    EXPECT_EQ(panel.ScrollBar().Max(), 14);
    ASSERT_EQ(panel.Drawn().size(), 14u);
    // The first line sits at 5 and the next follows after the text height plus 3.
    EXPECT_EQ(panel.Drawn()[1].second.Y, 5 + canvas.TextHeight(QStringLiteral("H")) + 3);
    EXPECT_EQ(At(100, 0), Scheme(3));
}

TEST_F(RelatedTest, AStockWithoutRelatedSecuritiesShowsAnEmptyPanel) {
    hub.details[stock].related = {};
    Show();
    EXPECT_TRUE(panel.Drawn().empty());
    EXPECT_EQ(panel.ScrollBar().Max(), 0);
    EXPECT_EQ(At(100, 0), Scheme(3));
    EXPECT_EQ(At(100, 50), Scheme(0));
    panel.RefreshData();
    // A single entry: the paint before asked for nothing, only RefreshData did.
    EXPECT_EQ(hub.relatedRequests, std::vector<std::int64_t>{stock});
}

// Counts come with the data and may be nonsense. 50 bonds and a million warrants still give one of
// each, 8 + 6 = 14 lines, and a negative count gives none.
TEST_F(RelatedTest, CountsBeyondTheArraysStopAtTheirEnds) {
    TSZRelationStockData& r = hub.details[stock].related;
    r.convertibleCount = 50;
    r.bondCount = 3;  // no array at all
    r.callWarrantCount = -2;
    r.putWarrantCount = 1000000;
    Show();
    EXPECT_EQ(panel.BuildLines().size(), 14u);
}

TEST_F(RelatedTest, TheScrollBarChoosesTheFirstLineWhenTheLinesDoNotFit) {
    const int h = canvas.TextHeight(QStringLiteral("H"));
    panel.SetBoundsRect({0, 0, 260, 5 * (h + 3)});
    Show();
    EXPECT_EQ(panel.ScrollBar().LargeChange(), 5);
    // Rows start at 5, so the fifth would end at 5 + 4 * (h + 3) + h, which is 2 pixels past the
    // height of 5 * (h + 3). A row is drawn only if it fits whole.
    ASSERT_EQ(panel.Drawn().size(), 4u);  // the fifth row would end past the bottom
    EXPECT_EQ(panel.Drawn()[0].first.text, QStringLiteral("名    称：  万科转债"));
    // The position is the index of the first line drawn. It has to survive the HandOver inside
    // Show(), or the list would jump back to its start with new data.
    panel.ScrollBar().SetPosition(3);
    Show();
    EXPECT_EQ(panel.Drawn()[0].first.text, QStringLiteral("    涨 跌 幅：  2.500%"));
    EXPECT_EQ(panel.Drawn()[0].second.Y, 5);
    panel.ScrollBar().SetPosition(13);
    Show();
    // Position 13 is the last of the 14 lines, so the rest of the panel stays empty.
    ASSERT_EQ(panel.Drawn().size(), 1u);
    EXPECT_EQ(panel.Drawn()[0].first.text, QStringLiteral("    行 权 日：  20270615"));
}

}  // namespace
}  // namespace velmora::test

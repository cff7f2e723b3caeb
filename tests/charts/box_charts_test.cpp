// The point-and-figure and profile charts: column rules, rows, periods, letters, groups, drawing, dialogs.
#include <gtest/gtest.h>

#include <QImage>
#include <QTest>

#include "charts/ChartsTestSupport.h"
#include "quote/charts/boxcharts/BoxChartForms.h"
#include "quote/charts/technical/BaseKLine.h"

namespace velmora {
// GoogleTest finds this through the argument's namespace, so it has to live in velmora beside the
// type. A failed comparison then shows X4..10 instead of raw bytes.
void PrintTo(const TOXColumn& c, std::ostream* os) { *os << (c.isX ? "X" : "O") << c.bottom << ".." << c.top; }
}  // namespace velmora

namespace {

using namespace velmora;
using charts::TBaseKLine;

// --- Point-and-figure columns --------------------------------------------------------------------

TEST(PointFigureColumns, SmallMovesAddUpUntilTheyReachABox) {
    // A column is written as top row, bottom row and whether it is an X column. With base 0 and
    // box 1 a close of 2.2 lies in row 3 and one of 3.9 in row 4, so the fall in the third case
    // gives the O column {4, 3}.
    struct Case {
        const char* what;
        std::vector<float> closes;
        std::vector<TOXColumn> columns;
    };
    const Case cases[] = {
        {"steps under a box add up", {0.5f, 1.2f, 1.6f, 2.0f, 2.3f}, {{3, 2, true}}},
        {"nothing reaches a box", {0.3f, 0.6f, 0.9f}, {}},
        {"a fall starts an O column at its first row", {5.0f, 5.5f, 3.9f, 2.2f}, {{5, 5, true}, {4, 3, false}}},
        {"a small bounce in a fall changes nothing", {5.0f, 3.9f, 4.5f, 2.8f}, {{5, 5, true}, {4, 3, false}}},
    };
    for (const Case& c : cases) {
        // Both indexes are inclusive, hence size - 1 for the last close.
        EXPECT_EQ(RawOXColumns(c.closes, 0, static_cast<int>(c.closes.size()) - 1, 0.0f, 1.0f), c.columns) << c.what;
    }
    // The reference of a range that starts later is the close before it.
    const std::vector<float> closes = {10.0f, 10.5f, 11.2f};
    // Measured from 10.0, the close 11.2 is more than a box higher and starts an X column in row
    // 12. Measured from 10.5, it would be a rise of 0.7 and give no column.
    EXPECT_EQ(RawOXColumns(closes, 1, 2, 0.0f, 1.0f), (std::vector<TOXColumn>{{12, 12, true}}));
}

TEST(PointFigureColumns, ReversalFilterAndAdjustment) {
    // Raw columns go in and the columns that survive the reversal of 3 come out. Length counts
    // both end rows: {5, 3} has three rows and stays, {2, 1} has two and goes.
    struct Case {
        const char* what;
        std::vector<TOXColumn> raw;
        std::vector<TOXColumn> kept;
    };
    const Case cases[] = {
        {"a one-row O column is dropped and the next X merged",
         {{5, 1, true}, {4, 4, false}, {8, 5, true}},
         {{8, 1, true}}},
        {"short columns before the first long one are skipped",
         {{2, 2, true}, {1, 1, false}, {6, 2, true}, {5, 2, false}},
         {{6, 2, true}, {5, 2, false}}},
        {"an O column after an X topping at 10 reaches up to 9",
         {{10, 4, true}, {7, 3, false}},
         {{10, 4, true}, {9, 3, false}}},
        {"an X column after an O bottoming at 4 reaches down to 5",
         {{9, 4, false}, {12, 8, true}},
         {{9, 4, false}, {12, 5, true}}},
        {"a dropped column with nothing after it ends the scan",
         {{6, 2, true}, {5, 3, false}, {4, 4, true}},
         {{6, 2, true}, {5, 3, false}}},
        {"no column reaches the reversal", {{2, 1, true}, {1, 1, false}}, {}},
    };
    // In the first case the O column {4, 4} has one row and is dropped, so two X columns meet and
    // join: top 8 from the later one, bottom 1 from the earlier.
    for (const Case& c : cases) EXPECT_EQ(KeepOXColumns(c.raw, 3, 40), c.kept) << c.what;
}

// Builds a series on default parameters, enough for charts that need bars and no particular
// indicator settings.
TBaseKLine Series(const std::vector<chartstest::Bar>& bars) {
    TBaseKLine series;
    series.SetHistory(chartstest::MakeBars(bars));
    return series;
}

// Bars whose closes wander between 10 and 20.
std::vector<chartstest::Bar> Wave(std::size_t count) {
    const auto days = chartstest::TradingDays(count);
    std::vector<chartstest::Bar> bars;
    for (std::size_t i = 0; i < count; ++i) {
        // One full swing takes about 38 bars, so 120 bars hold roughly three rises and falls,
        // enough for both X and O columns.
        const float close = 15.0f + 5.0f * static_cast<float>(std::sin(static_cast<double>(i) / 6));
        // High and low reach beyond the close, so the price range of the bars is a little wider
        // than the 10 to 20 of the closes.
        bars.push_back({days[i], close - 0.2f, close + 0.4f, close - 0.5f, close, 1000, 100});
    }
    return bars;
}

// Counts exact matches, so a pixel blended at the edge of a letter or line does not count. The
// tests therefore compare against rough lower limits, or against 0 where nothing may be drawn.
int CountColour(const QImage& image, TColor colour) {
    const QRgb wanted = ToQColor(colour).rgb();
    int n = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) n += image.pixel(x, y) == wanted ? 1 : 0;
    }
    return n;
}

// Draws one chart on a black picture and returns it. The draw object belongs to the caller, who
// can read its rows, columns and flags afterwards.
QImage DrawOX(TOXDraw& draw, TBaseKLine& series, int first, int last, float box, int reversal, int w = 600, int h = 400) {
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(Qt::black);
    TCanvas canvas;
    {
        // The canvas paints on the image while the scope lives; the inner block ends it before the
        // image is returned.
        TCanvasScope scope(canvas, image);
        draw.SetCanvas(canvas);
        draw.SetSeries(&series);
        draw.SetBounds(TRect{0, 0, w, h});
        // Series, bounds and range must all be set before Draw, since the layout depends on all
        // three.
        draw.SetRange(first, last, box, reversal);
        draw.Draw();
    }
    return image;
}

TEST(PointFigureDraw, BoxZeroGivesFortyRowsAndTheColumnsAreDrawn) {
    TBaseKLine series = Series(Wave(120));
    TCanvas canvas;
    TOXDraw draw(canvas);
    // A box of 0 asks for the automatic size, the price range divided into 40 rows.
    const QImage image = DrawOX(draw, series, 0, 119, 0, 3);
    EXPECT_EQ(draw.Rows(), 40);
    EXPECT_NEAR(draw.BoxSize(), (draw.TopPrice() - draw.BottomPrice()) / 40, 1e-5);
    // Whole-number division: 378 / 40 gives rows 9 pixels high, and the rest stays unused.
    EXPECT_EQ(draw.RowHeight(), (400 - 22) / 40);
    ASSERT_FALSE(draw.Columns().empty());
    EXPECT_GT(CountColour(image, TOXDraw::kXColor), 100);
    EXPECT_GT(CountColour(image, TOXDraw::kOColor), 100);
    EXPECT_GT(CountColour(image, TOXDraw::kLabelColor), 50);  // price labels
}

TEST(PointFigureDraw, AFlatRangeDrawsOnlyTheFrameAndTooManyRowsAreRefused) {
    std::vector<chartstest::Bar> flat = Wave(30);
    // With all four prices equal the range is 0, so no automatic box can be derived from it.
    for (auto& bar : flat) bar.open = bar.high = bar.low = bar.close = 12.0f;
    TBaseKLine series = Series(flat);
    TCanvas canvas;
    TOXDraw draw(canvas);
    QImage image = DrawOX(draw, series, 0, 29, 0, 3);
    EXPECT_EQ(draw.Rows(), 0);
    EXPECT_GT(CountColour(image, TOXDraw::kFrameColor), 500);
    EXPECT_EQ(CountColour(image, TOXDraw::kLabelColor), 0);
    EXPECT_EQ(CountColour(image, TOXDraw::kXColor), 0);

    TBaseKLine wave = Series(Wave(120));
    // The same draw object is used again on purpose: its state from the flat chart must not carry
    // over.
    image = DrawOX(draw, wave, 0, 119, 0.001f, 3);  // 10 / 0.001 rows on 400 pixels
    EXPECT_TRUE(draw.TooManyRows());
    EXPECT_EQ(CountColour(image, TOXDraw::kXColor), 0);
    EXPECT_EQ(CountColour(image, TOXDraw::kLabelColor), 0);
}

// --- Profile -------------------------------------------------------------------------------------

std::vector<TSiDuBar> ProfileBars(std::size_t count) {
    std::vector<TSiDuBar> bars;
    for (std::size_t i = 0; i < count; ++i) {
        // Closes climb from 10 to 19 and start again every ten bars, so ten or more bars span
        // exactly 9 to 20.
        const float close = 10.0f + static_cast<float>(i % 10);
        // The order is date, close, open, high, low, not the order of the other fixtures. Dates
        // just count up, so beyond 31 bars they are labels and not calendar days.
        bars.push_back({static_cast<std::int32_t>(20200101 + i), close, close - 0.5f, close + 1.0f, close - 1.0f});
    }
    return bars;
}

// Keeps picture, canvas and drawing together so that several runs can follow each other. The
// canvas is declared before the drawing because the drawing is built on it.
struct ProfileFixture {
    QImage image{700, 500, QImage::Format_RGB32};
    TCanvas canvas;
    TSiDuDraw draw{canvas};

    void Run(int first, int last, float step, int barsPerLetter) {
        // Clears the former picture first, so colour counts belong to the latest run alone. Bars
        // must have been loaded before.
        image.fill(Qt::black);
        TCanvasScope scope(canvas, image);
        draw.SetBounds(TRect{0, 0, image.width(), image.height()});
        draw.SetRange(first, last, step, barsPerLetter);
        draw.Draw();
    }
};

TEST(ProfileChart, RowsFromTheStepAndFromStepZero) {
    ProfileFixture f;
    f.draw.LoadBars(ProfileBars(30), 0, 0);
    // The last index is not a period of its own: 0 to 20 makes twenty periods.
    f.Run(0, 20, 0, 1);
    EXPECT_EQ(f.draw.Rows(), 40);
    EXPECT_NEAR(f.draw.Step(), (f.draw.Highest() - f.draw.Lowest()) / 40, 1e-5);
    EXPECT_EQ(f.draw.Periods(), 20);  // bars 0..19; bar 20 only widens the range
    f.Run(0, 20, 0.5f, 1);
    EXPECT_EQ(f.draw.Rows(), 22);  // (20 - 9) / 0.5
    // The step would need 11 / 0.0005 = 22000 rows on a picture 500 pixels high.
    f.Run(0, 20, 0.0005f, 1);      // more rows than pixel rows: refused
    EXPECT_TRUE(f.draw.TooManyRows());
    EXPECT_EQ(CountColour(f.image, TSiDuDraw::kRiseColor), 0);
    EXPECT_EQ(CountColour(f.image, clWhite) > 0, true);  // the frame still shows
}

TEST(ProfileChart, AFlatRangeDrawsOnlyBackgroundAndFrame) {
    ProfileFixture f;
    std::vector<TSiDuBar> flat(10, TSiDuBar{20200101, 5, 5, 5, 5});
    f.draw.LoadBars(flat, 5, 5);
    f.Run(0, 9, 0, 1);
    EXPECT_EQ(f.draw.Rows(), 0);
    EXPECT_GT(CountColour(f.image, clWhite), 500);
    // Two lines across of 700 pixels and two down of 498, since the four corner pixels already
    // belong to the lines across: 2396 in all.
    EXPECT_EQ(CountColour(f.image, TSiDuDraw::kAxisColor), 2 * 700 + 2 * 498);  // the outline only
}

TEST(ProfileChart, LettersGroupsAndColours) {
    ProfileFixture f;
    f.draw.LoadBars(ProfileBars(30), 0, 0);
    f.Run(0, 8, 0.5f, 1);  // 8 periods
    ASSERT_EQ(f.draw.Periods(), 8);
    const QStringList captions = {QStringLiteral("A-H"), QStringLiteral("A-C"), QStringLiteral("A-E"), QStringLiteral("A-G")};
    // Zero-based, so the last letter of each caption matches: H is column 7, C is 2, E is 4 and G
    // is 6.
    const int lastColumns[] = {7, 2, 4, 6};
    for (int g = 0; g < 4; ++g) {
        EXPECT_EQ(f.draw.Groups()[static_cast<std::size_t>(g)].caption, captions[g]);
        EXPECT_EQ(f.draw.Groups()[static_cast<std::size_t>(g)].lastColumn, lastColumns[g]);
    }
    // Packed: the lowest rows only see bar 0 (lows 9..), so its letter sits in column 0.
    const auto& grid = f.draw.Grid();
    EXPECT_TRUE(grid[0][0].shown);
    EXPECT_EQ(grid[0][0].letter, 'A');
    EXPECT_GT(CountColour(f.image, TSiDuDraw::kCloseColor), 0);
    EXPECT_GT(CountColour(f.image, TSiDuDraw::kOpenColor), 0);

    // A bar whose open and close share a row shows every letter in white.
    std::vector<TSiDuBar> bars = ProfileBars(5);
    // Rows start at the lowest price 9 in steps of 0.5. The open 11.9 lies between 11.5 and 12.0
    // and the close 12.0 on the upper edge, so the two share a row because that edge belongs to
    // the row below it.
    bars[1] = {20200102, 12.0f, 11.9f, 13.0f, 11.0f};
    f.draw.LoadBars(bars, 0, 0);
    f.Run(0, 4, 0.5f, 1);
    int white = 0, other = 0;
    for (const auto& column : f.draw.Grid()) {
        for (const TSiDuSign& sign : column) {
            // Bar 1 is the second period and so carries the letter B; empty cells and other
            // letters do not matter here.
            if (!sign.shown || sign.letter != 'B') continue;
            (sign.color == clWhite ? white : other)++;
        }
    }
    // Makes sure B was drawn at all, otherwise the check for no other colour would pass on an
    // empty grid.
    EXPECT_GT(white, 2);
    EXPECT_EQ(other, 0);
}

TEST(ProfileChart, MoreThan222PeriodsKeepTheLast222) {
    ProfileFixture f;
    f.draw.LoadBars(ProfileBars(400), 0, 0);
    f.Run(0, 300, 0, 1);
    EXPECT_EQ(f.draw.Periods(), 222);
    // The 300 periods are bars 0 to 299, and the last 222 of them begin at bar 78.
    EXPECT_EQ(f.draw.FirstBar(), 299 - 222 + 1);
    // The codes run from 65 to 254 for periods 0 to 189, then go on from 33 to 64 for periods 190
    // to 221. That makes 190 + 32 = 222 different letters, which is why no more periods fit.
    EXPECT_EQ(PeriodLetter(0), 'A');
    EXPECT_EQ(PeriodLetter(189), 254);
    EXPECT_EQ(PeriodLetter(190), '!');
    EXPECT_EQ(PeriodLetter(221), 64);
    // Groups take their letters by period, so the wrapped letters stay in the whole-range group.
    const TSiDuGroup& whole = f.draw.Groups()[0];
    bool wrappedShown = false;
    for (const auto& column : whole.columns) {
        // The exclamation mark stands for period 190, the first one after the wrap, so finding it
        // shows that such periods are drawn.
        for (const TSiDuSign& sign : column) wrappedShown |= sign.shown && sign.letter == '!';
    }
    EXPECT_TRUE(wrappedShown);
    // Several bars a letter: periods of three bars.
    f.Run(0, 31, 0, 3);
    EXPECT_EQ(f.draw.Periods(), 11);  // ceil(31 / 3)
}

TEST(ProfileChart, AWideLabelWidensTheMarginAndDrawsAgain) {
    ProfileFixture f;
    std::vector<TSiDuBar> bars = ProfileBars(12);
    f.draw.LoadBars(bars, 0, 0);
    f.Run(0, 11, 0.5f, 1);
    EXPECT_EQ(f.draw.DrawPasses(), 1);
    // A bottom price far wider than the top: its label does not fit the margin.
    bars[3].low = -123456.0f;
    f.draw.LoadBars(bars, 0, 0);
    // The step is now automatic: at 0.5 a range of more than 123000 would need far more rows than
    // the picture has pixels.
    f.Run(0, 11, 0, 1);
    // The first pass finds the label too wide, and the second draws everything with the wider
    // margin.
    EXPECT_EQ(f.draw.DrawPasses(), 2);
    EXPECT_GT(f.draw.LeftMargin(), f.canvas.TextWidth(QStringLiteral("-123456.00")));
}

// --- Dialogs -------------------------------------------------------------------------------------

TEST(BoxChartForms, TheProfileDialogStartsOnTheLast13BarsWithTwelvePeriods) {
    TBaseKLine series = Series(Wave(60));
    // Sets the visible extremes of the series for the same bars that ShowChart gets next: 30 to
    // 59, thirty bars.
    series.CalcVisibleRange(30, 59);
    TSiDuGraphForm form;
    form.codeText = "600000";
    form.name = "ABC";
    form.ShowChart(series, 30, 59, 30);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    // The dialog does not take over the thirty visible bars. It goes back twelve from the end, 59
    // - 12 = 47, and bar 59 only widens the range, which leaves twelve periods, A to L.
    EXPECT_EQ(form.BeginIndex(), 47);
    EXPECT_EQ(form.EndIndex(), 59);
    EXPECT_EQ(form.seTradeDate->value(), 12);
    // The begin date cannot be chosen here; it follows from the end date, the spin and the bars
    // per letter.
    EXPECT_FALSE(form.cbbBeginDate->isEnabled());
    EXPECT_FALSE(form.FirstTime());
    EXPECT_EQ(form.Drawing().Periods(), 12);
    EXPECT_EQ(form.Drawing().Groups()[0].caption, QStringLiteral("A-L"));
    EXPECT_NEAR(form.Drawing().Rows(), 40, 1);  // the step was rounded to three decimals
    EXPECT_TRUE(form.lblCaption->text().startsWith(QStringLiteral("(600000 ABC)四度空间图，时间区间：")));
    EXPECT_GT(CountColour(form.image->Image(), TSiDuDraw::kAxisColor), 100);
    // A non-number step and a count of 0: automatic step, one bar a letter.
    form.edtGeZhi->setText(QString());
    form.edtZuLiGe->setText(QStringLiteral("0"));
    form.btnReDraw->click();
    EXPECT_EQ(form.edtZuLiGe->text(), QStringLiteral("1"));
    // Exactly 40 this time, because the automatic step is used as computed and not read back from
    // rounded text.
    EXPECT_EQ(form.Drawing().Rows(), 40);
    // The spin moves the begin date: end - bars per letter x periods.
    form.edtZuLiGe->setText(QStringLiteral("2"));
    form.seTradeDate->setValue(5);
    EXPECT_EQ(form.BeginIndex(), 59 - 10);
    form.close();
}

TEST(BoxChartForms, ThePointFigureDialogKeepsBeginNotAfterEnd) {
    TBaseKLine series = Series(Wave(200));
    series.CalcVisibleRange(80, 199);
    TOXGraphForm form;
    form.ShowChart(series, 80, 199, 120);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    // The spin takes the bar count given to ShowChart, which is 199 - 80 + 1 = 120.
    EXPECT_EQ(form.seTradeDate->value(), 120);
    EXPECT_TRUE(form.cbbBeginDate->isEnabled());
    EXPECT_EQ(form.edtZuLiGe->text(), QStringLiteral("3"));
    // The box offered is the visible price range in 40 parts with three decimals. It uses the
    // extremes set by CalcVisibleRange above, so that call must cover the same bars.
    EXPECT_EQ(form.edtGeZhi->text(), QString::number((series.rangeHigh - series.rangeLow) / 40, 'f', 3));
    EXPECT_GT(CountColour(form.image->Image(), TOXDraw::kXColor), 50);
    // An end date before the begin date moves the begin date there; the spin shows 1.
    form.cbbEndDate->setCurrentIndex(50);
    EXPECT_EQ(form.BeginIndex(), 50);
    EXPECT_EQ(form.cbbBeginDate->currentIndex(), 50);
    EXPECT_EQ(form.seTradeDate->value(), 1);
    form.cbbEndDate->setCurrentIndex(150);
    // The number is subtracted from the end index: 150 - 30 = 120.
    form.seTradeDate->setValue(30);
    EXPECT_EQ(form.BeginIndex(), 120);
    form.edtZuLiGe->setText(QStringLiteral("0"));
    form.btnReDraw->click();
    // A reversal of 0 is replaced by 3, whereas the profile dialog turns a 0 in its field of the
    // same name into 1.
    EXPECT_EQ(form.edtZuLiGe->text(), QStringLiteral("3"));
    form.close();
}

TEST(BoxChartForms, HelpPicturesDifferByKind) {
    EXPECT_NE(HelpPicture(1), HelpPicture(2));
}

}  // namespace

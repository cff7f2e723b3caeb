// K-line chart geometry without painting: zoom, layouts and split drags, visible bars, value
// ranges, the price axis, the superposed index, moving-average groups, cursor keys and regions.
#include <gtest/gtest.h>

#include <map>

#include "quote/charts/kline/KLineModel.h"
#include "quote/hub/TimeUtil.h"
#include "tests/charts/ChartsTestSupport.h"

namespace {

using namespace velmora;
using namespace velmora::charts;

constexpr std::int64_t kStock = 0x0102010200600000;

// Bars handed out as they stand, for one stock and the market index.
class FixtureSource : public IKLineSource {
public:
    THisData2 stockBars, indexBars;
    std::int32_t tradeDate = 20990101;
    bool IsIndex(std::int64_t code) const override { return code == kMarketIndexKey; }
    std::int64_t unknownKey = 0;  // not in the code table: identity cleared, bars left as they were
    std::map<std::int64_t, std::vector<TInner_Outter>> innerOuter;  // Level-2 day series by security
    void GetStockData(std::uint8_t period, TStockData& out, std::int64_t code) override {
        if (code == unknownKey) {
            out.item.innerCode = 0;
            return;
        }
        out.period = period;
        out.bars = stockBars;
        out.innerOuter.Replace(innerOuter[code]);
    }
    void GetIndexData(std::uint8_t period, TIndexData& out, std::int64_t) override {
        out.period = period;
        out.bars = indexBars;
    }
    std::int32_t TradeDate() const override { return tradeDate; }
    void RequestHistory(std::uint8_t, std::int64_t) override {}
    void RequestQuote(std::int64_t) override {}
    std::string NameAtDate(std::int32_t, std::int64_t) const override { return "name"; }
    double VolumeToLots(double v, std::int64_t) const override { return v / 100; }
    double TurnoverRate(double v, std::int64_t) const override { return v / 1e6; }
    bool ProfileFlag(std::string_view) const override { return false; }
    void SetProfileFlag(std::string_view, bool) override {}
};

struct ModelFixture : testing::Test {
    chartstest::TestParams params;
    FixtureSource source;
    TKLineModel model{&source, params.params, TTechEngineFactory::GetEngine()};

    void Show(const THisData2& bars, TRect bounds = {0, 0, 1000, 600}) {
        source.stockBars = bars;
        model.Key = kStock;
        model.Bounds = bounds;
        ASSERT_TRUE(model.Prepare());
        model.Painted = true;
    }
};

TEST(KLineZoomTable, WidthsAndPitchesByLevel) {
    const int expected[27][2] = {{1, 1},  {1, 2},  {1, 3},  {1, 4},  {1, 5},  {1, 6},   {1, 7},   {1, 8},   {1, 9},
                                 {2, 10}, {2, 12}, {2, 14}, {2, 16}, {2, 20}, {2, 24},  {3, 28},  {3, 32},  {3, 40},
                                 {5, 48}, {5, 56}, {7, 64}, {7, 80}, {11, 112}, {15, 144}, {19, 192}, {25, 280}, {40, 440}};
    for (int level = 0; level < 27; ++level) {
        EXPECT_EQ(kZoomTable[std::size_t(level)].width, expected[level][0]) << level;
        EXPECT_EQ(kZoomTable[std::size_t(level)].pitch, expected[level][1]) << level;
    }
}

TEST(KLineNearest, RoundsLikeTheHubsSafeRound) {
    for (double v : {0.5, 1.5, 2.5, -0.5, -1.5, 2.4999, 2.5001, -7.5, 311.46, 1e12, -1e12})
        EXPECT_EQ(Nearest(v), std::fabs(v) < 2.1e9 ? SafeRound(v) : 0) << v;
    EXPECT_EQ(Nearest(std::nan("")), 0);
}

TEST_F(ModelFixture, ZoomStopsAtBothEnds) {
    Show(chartstest::LongFixture(300));
    model.ZoomLevel = 26;
    model.ZoomIn();
    EXPECT_EQ(model.ZoomLevel, 26);
    model.ZoomLevel = 0;
    model.ZoomOut();
    EXPECT_EQ(model.ZoomLevel, 0);
    model.Painted = false;
    model.ZoomLevel = 5;
    model.ZoomIn();
    EXPECT_EQ(model.ZoomLevel, 5) << "nothing moves before the first paint";
}

TEST_F(ModelFixture, PanesOfEveryLayoutOnTheReferenceRectangle) {
    // Chart 1000 x 600: H = 600, U = H - 63 = 537 for layout 0, H - 49 = 551 for layouts 1 and 3.
    struct Case {
        int layout;
        int kTop, kBottom, vTop, vBottom, tTop, tBottom;
    } cases[] = {
        {0, 30, 341, 355, 473, 487, 584},  // 537 x 0.58 = 311.46, 537 x 0.22 = 118.14
        {1, 30, 416, 430, 584, -1, -1},    // 551 x 0.7 = 385.7
        {2, 30, 584, -1, -1, -1, -1},
        {3, 30, 416, -1, -1, 430, 584},
        {4, -1, -1, -1, -1, 30, 584},
    };
    Show(chartstest::LongFixture(300));
    for (const Case& c : cases) {
        model.Layout = std::uint8_t(c.layout);
        model.CalcLayout();
        EXPECT_EQ(model.TitleRect, (TRect{2, 0, 940, 16}));
        EXPECT_EQ(model.DateRect.Top, 585);
        if (c.kTop >= 0) {
            EXPECT_EQ(model.KLineRect.Top, c.kTop) << c.layout;
        }
        if (c.kBottom >= 0) {
            EXPECT_EQ(model.KLineRect.Bottom, c.kBottom) << c.layout;
        }
        if (c.vTop >= 0) {
            EXPECT_EQ(model.VolumeRect.Top, c.vTop) << c.layout;
        }
        if (c.vBottom >= 0) {
            EXPECT_EQ(model.VolumeRect.Bottom, c.vBottom) << c.layout;
        }
        if (c.tTop >= 0) {
            EXPECT_EQ(model.TechRect.Top, c.tTop) << c.layout;
        }
        if (c.tBottom >= 0) {
            EXPECT_EQ(model.TechRect.Bottom, c.tBottom) << c.layout;
        }
    }
    model.Layout = 0;
    model.CalcLayout();
    EXPECT_EQ(model.PriceDivisions, 8) << "311 px hold 6 divisions of 45 px, at least 8";
}

TEST_F(ModelFixture, SplitDragsStopAtTheirLimitsAndKeepOtherRatios) {
    Show(chartstest::LongFixture(300));
    model.Layout = 0;
    model.CalcLayout();
    model.SplitIndex = 0;
    model.SplitY = 0;
    model.DragPaneSplit();
    EXPECT_EQ(model.KLineRect.Height(), 40);
    model.SplitIndex = 1;
    model.SplitY = 0;
    model.DragPaneSplit();
    EXPECT_EQ(model.VolumeRect.Height(), 35);
    EXPECT_EQ(model.TechRect.Top, model.VolumeRect.Bottom + 14);
    EXPECT_FLOAT_EQ(model.KRatio1, 0.7f) << "layout 1 keeps its share";
    model.Layout = 1;
    model.CalcLayout();
    model.SplitY = 10000;
    model.DragPaneSplit();
    EXPECT_EQ(model.KLineRect.Bottom, 600 - 90);
}

TEST_F(ModelFixture, VisibleBarCountsOnTheReferenceRectangle) {
    // K-line pane 2..940: cap = (938 - 1) x 8 div pitch.
    struct Case {
        int level;
        std::size_t bars;
        std::int64_t count;
        bool wantsHistory;
    } cases[] = {
        {0, 7500, 7496, false}, {20, 7500, 117, false}, {26, 7500, 17, false},
        {20, 50, 50, true},     {20, 1, 1, true},
        {0, 7496, 7496, true},  // everything fits exactly: the first bar is shown, more are wanted
    };
    for (const Case& c : cases) {
        model.ZoomLevel = c.level;
        model.ScrollOffset = 0;
        const auto bars = chartstest::LongFixture(c.bars);
        source.tradeDate = std::int32_t(bars.dates.Back());
        Show(bars);
        Show(bars);  // the second paint sees where the first put the first visible bar
        EXPECT_EQ(model.VisibleCount, c.count) << c.level << " " << c.bars;
        EXPECT_EQ(model.WantsHistory, c.wantsHistory) << c.level << " " << c.bars;
        EXPECT_EQ(model.LastIndex, std::int64_t(c.bars) - 1);
    }
    // Fewer bars than fit start at the pane's left edge.
    model.ZoomLevel = 20;
    Show(chartstest::LongFixture(50));
    EXPECT_EQ(model.FirstIndex, 0);
    EXPECT_EQ(model.BarX(0), model.KLineRect.Left + model.HalfWidth + 1);
    // Bars dated before the trading date ask for more history whatever fits.
    source.tradeDate = 20990101;
    model.ZoomLevel = 26;
    Show(chartstest::LongFixture(300));
    model.FirstIndex = 200;
    EXPECT_EQ(model.CalcVisibleCount(), 17);
    EXPECT_TRUE(model.WantsHistory);
}

TEST_F(ModelFixture, ScrollOffsetIsPulledBackInsideTheSeries) {
    model.ZoomLevel = 20;
    Show(chartstest::LongFixture(300));
    model.ScrollOffset = -1000;
    model.SetVisibleRange(300 - 117, 299);
    EXPECT_EQ(model.FirstIndex, 0);
    EXPECT_EQ(model.ScrollOffset, -(300 - 117));
    model.ScrollOffset = 25;
    model.SetVisibleRange(300 - 117, 299);
    EXPECT_EQ(model.LastIndex, 299);
    EXPECT_EQ(model.ScrollOffset, 0);
}

TEST_F(ModelFixture, CoordinatesAndPriceAtY) {
    Show(chartstest::LongFixture(300));
    EXPECT_EQ(model.BarAtX(model.BarX(model.FirstIndex + 5)), model.FirstIndex + 5);
    EXPECT_EQ(model.BarAtX(-100), model.FirstIndex);
    EXPECT_EQ(model.BarAtX(5000), model.LastIndex);
    EXPECT_EQ(model.PriceAtY(model.KLineRect.Top), 0.0f);
    EXPECT_NEAR(model.PriceAtY(model.KLineRect.Bottom - 1), model.MinPrice, (model.MaxPrice - model.MinPrice) / 100);
    // The price range has 3.5 % margins around the visible bars.
    const float span = model.KLine.rangeHigh - model.KLine.rangeLow;
    EXPECT_NEAR(model.MaxPrice, model.KLine.rangeHigh + 0.035f * span, 1e-4);
}

TEST_F(ModelFixture, FlatRangeKeepsTheMinimumPerDivision) {
    std::vector<chartstest::Bar> bars;
    const auto days = chartstest::TradingDays(20);
    for (auto d : days) bars.push_back({d, 5, 5, 5, 5, 500, 100});
    Show(chartstest::MakeBars(bars));
    EXPECT_FLOAT_EQ(model.MaxPrice, 5.0f);
    EXPECT_NEAR(model.MinPrice, 5.0f - model.PriceDivisions * 0.01f, 1e-5);
}

TEST_F(ModelFixture, PriceAxisTable) {
    struct Case {
        float min, max;
        std::vector<std::pair<double, int>> ticks;
    } cases[] = {
        // 0.375 per division: steps of 0.5 from 9, five labels stay.
        {9.5f, 12.5f, {{10, 289}, {10.5, 237}, {11, 185}, {11.5, 134}, {12, 82}}},
        // 0.25 per division gives three labels of 0.5: one step finer, 0.2.
        {10.0f, 12.0f, {{10.2, 310}, {10.4, 279}, {10.6, 248}, {10.8, 217}, {11.0, 186}, {11.2, 154}, {11.4, 123}, {11.6, 92}, {11.8, 61}}},
    };
    Show(chartstest::LongFixture(300));
    model.KLineRect.Top = 30;
    model.KLineRect.Bottom = 341;
    model.PriceDivisions = 8;
    for (const Case& c : cases) {
        model.MinPrice = c.min;
        model.MaxPrice = c.max;
        const auto ticks = model.PriceAxis();
        ASSERT_EQ(ticks.size(), c.ticks.size()) << c.min;
        for (std::size_t i = 0; i < ticks.size(); ++i) {
            EXPECT_NEAR(ticks[i].value, c.ticks[i].first, 1e-6) << c.min << " #" << i;
            EXPECT_EQ(ticks[i].y, c.ticks[i].second) << c.min << " #" << i;
        }
    }
    EXPECT_DOUBLE_EQ(PriceStepUnit(0), 0.01);
    EXPECT_DOUBLE_EQ(PriceStepUnit(8), 1);
    EXPECT_DOUBLE_EQ(PriceStepUnit(21), 100000);
}

TEST_F(ModelFixture, SuperposedIndexWithoutTheFirstDateDrawsNothing) {
    const auto stock = chartstest::LongFixture(200);
    source.indexBars = chartstest::LongFixture(200);
    model.IndexSuperposed = true;
    Show(stock);
    EXPECT_FALSE(model.IndexCloses.empty());
    EXPECT_EQ(model.IndexCloses.size(), std::size_t(model.LastIndex - model.FirstIndex + 1));
    // An index that starts after the first visible bar.
    std::vector<std::uint32_t> dates(stock.dates.begin(), stock.dates.end());
    std::vector<chartstest::Bar> late;
    for (std::size_t i = std::size_t(model.FirstIndex) + 1; i < dates.size(); ++i) late.push_back({dates[i], 3000, 3100, 2900, 3050, 1, 1});
    source.indexBars = chartstest::MakeBars(late);
    model.IndexKLine.Clear();
    model.ScrollOffset = 0;
    Show(stock);
    EXPECT_TRUE(model.IndexCloses.empty());
    const float span = model.KLine.rangeHigh - model.KLine.rangeLow;
    EXPECT_NEAR(model.MaxPrice, model.KLine.rangeHigh + 0.035f * span, 1e-4) << "the range is not stretched";
}

TEST_F(ModelFixture, MovingAverageGroupsAndSpecialLines) {
    Show(chartstest::LongFixture(100));
    model.SetTechName("HJLP");
    EXPECT_EQ(model.TechName, "MACD") << "special lines leave the pane's indicator";
    EXPECT_EQ(model.KLine.SpecialName(), "HJLP");
    model.SelectMAGroup(0);
    EXPECT_EQ(model.KLine.GetPriceMA(0)->Period(), 0);
    EXPECT_EQ(model.KLine.SpecialName(), "HJLP") << "group 0 keeps the special line";
    model.SelectMAGroup(4);
    EXPECT_EQ(model.KLine.SpecialName(), "");
    EXPECT_EQ(model.Period, kPeriodWeek) << "MA4 is a weekly group";
    EXPECT_EQ(model.KLine.GetPriceMA(0)->Period(), 5);
    model.SelectMAGroup(1);
    EXPECT_EQ(model.Period, kPeriodDay);
}

TEST_F(ModelFixture, CursorKeysAndIndicatorCycle) {
    model.ZoomLevel = 20;
    Show(chartstest::LongFixture(300));
    model.CursorLeft(true);
    EXPECT_TRUE(model.CursorShown);
    EXPECT_EQ(model.CursorIndex, model.LastIndex - model.VisibleCount / 10);
    model.SetCursorShown(false);
    model.GoLast();
    EXPECT_EQ(model.TechName, params.params.NextIndicator("MACD"));
    model.GoFirst();
    EXPECT_EQ(model.TechName, "MACD");
    // Stepping left past the first visible bar scrolls by one bar.
    model.CursorRight(false);
    EXPECT_EQ(model.CursorIndex, model.FirstIndex);
    const auto first = model.FirstIndex;
    model.CursorLeft(false);
    EXPECT_EQ(model.FirstIndex, first - 1);
    EXPECT_EQ(model.CursorIndex, first - 1);
    EXPECT_EQ(model.CursorDate, model.DateOf(first - 1));
}

TEST_F(ModelFixture, ZoomToRegionCentresTheRegionOrChangesNothing) {
    model.ZoomLevel = 0;
    Show(chartstest::LongFixture(7600));
    model.CursorIndex = 10;
    model.RegionEndIndex = 7590;
    model.RegionSelected = true;
    model.ZoomToRegion();
    EXPECT_EQ(model.ZoomLevel, 0) << "longer than fits at level 0";
    model.CursorIndex = 7000;
    model.RegionEndIndex = 7040;
    model.ZoomToRegion();
    EXPECT_GT(model.ZoomLevel, 18);
    model.Prepare();
    EXPECT_LE(model.FirstIndex, 7000);
    EXPECT_GE(model.LastIndex, 7040);
    EXPECT_EQ(model.CursorIndex, 7000);
    EXPECT_EQ(model.RegionEndIndex, 7040);
    EXPECT_TRUE(model.RegionSelected);
}

TEST_F(ModelFixture, RegionFiguresOfTwoBars) {
    Show(chartstest::ShortFixture());
    // Bars 3 and 4: open 10 high 13/14 low 10/11 close 12/13; the bar before closes at 10.
    const TRegionFigures f = model.RegionFigures(3, 4);
    EXPECT_FLOAT_EQ(f.prev, 10);
    EXPECT_FLOAT_EQ(f.open, 10);
    EXPECT_FLOAT_EQ(f.high, 14);
    EXPECT_EQ(f.highBar, 4);
    EXPECT_FLOAT_EQ(f.low, 10);
    EXPECT_EQ(f.lowBar, 3);
    EXPECT_FLOAT_EQ(f.close, 13);
    EXPECT_DOUBLE_EQ(f.volume, 500);
    EXPECT_FLOAT_EQ(f.average, 6200.0f / 500.0f);
    EXPECT_EQ(f.rising, 2);
    EXPECT_FLOAT_EQ(f.changePercent, 30);
    EXPECT_FLOAT_EQ(f.amplitude, 40);
    // With the ex-rights base date inside, the average is the mean of the closes.
    model.KLine.quanBaseDate = std::int32_t(model.DateOf(4));
    EXPECT_FLOAT_EQ(model.RegionFigures(3, 4).average, 12.5f);
}

TEST_F(ModelFixture, DateTicksAtMonthChanges) {
    model.ZoomLevel = 20;
    Show(chartstest::LongFixture(300));
    const auto ticks = model.DateTicks();
    ASSERT_FALSE(ticks.empty());
    int previousX = model.KLineRect.Right + 60;
    for (const auto& tick : ticks) {
        EXPECT_NE(model.DateOf(tick.bar) / 100 % 100, model.DateOf(tick.bar - 1) / 100 % 100) << "a tick marks a new month";
        EXPECT_LT(model.BarX(tick.bar - 1), previousX - 60);
        previousX = model.BarX(tick.bar - 1);
    }
}

TEST_F(ModelFixture, ZigZagKeepsAlternatingExtremes) {
    Show(chartstest::LongFixture(200));
    std::vector<float> H, L;
    model.ZigZag(H, L);
    int last = 0;  // 1 high, -1 low
    for (std::size_t k = 0; k < H.size(); ++k) {
        EXPECT_FALSE(H[k] != 0 && L[k] != 0);
        const int kind = H[k] != 0 ? 1 : L[k] != 0 ? -1 : 0;
        if (kind == 0) continue;
        EXPECT_NE(kind, last) << "turning points alternate at " << k;
        last = kind;
    }
    // Kept between paints, worked out again for another last visible bar.
    std::vector<float> H2, L2;
    model.ZigZag(H2, L2);
    EXPECT_EQ(H2, H);
    model.LastIndex -= 20;
    model.ZigZag(H2, L2);
    EXPECT_EQ(H2.size(), H.size() - 20);
}

TEST_F(ModelFixture, ASecurityTheCodeTableDoesNotKnowShowsNoBars) {
    Show(chartstest::LongFixture(300));
    ASSERT_EQ(model.BarCount, 300);
    source.unknownKey = kStock + 1;
    model.SetSecurity(source.unknownKey);
    EXPECT_EQ(model.BarCount, 0);
    model.SetSecurity(kStock);
    EXPECT_EQ(model.BarCount, 300);
}

// Another security's bars: days 40..279 of the long fixture, every price doubled.
THisData2 OtherSecurityBars() {
    const THisData2 all = chartstest::LongFixture(300);
    std::vector<chartstest::Bar> bars;
    for (std::size_t i = 40; i < 280; ++i)
        bars.push_back({all.dates[i], all.open[i] * 2, all.high[i] * 2, all.low[i] * 2, all.close[i] * 2,
                        all.amount[i], all.volume[i]});
    return chartstest::MakeBars(bars);
}

// The cursor keeps its date when another security comes: the data tip reads the new security's bar
// of that date, or its nearest bar when it has none.
TEST_F(ModelFixture, TheCursorStaysOnItsDateWhenAnotherSecurityIsShown) {
    const auto days = chartstest::TradingDays(300);
    const THisData2 other = OtherSecurityBars();
    struct Case {
        std::size_t day;       // the cursor's day in the first security
        std::int64_t newBar;   // its bar in the other one
    };
    for (const Case& c : {Case{200, 160}, Case{230, 190}, Case{10, 0}, Case{290, 239}}) {
        SCOPED_TRACE(c.day);
        model.ZoomLevel = 0;  // every bar visible
        model.ScrollOffset = 0;
        Show(chartstest::LongFixture(300));
        model.CursorShown = true;
        model.CursorIndex = std::int64_t(c.day);
        model.CursorDate = days[c.day];
        source.stockBars = other;
        model.SetSecurity(kStock + 2);
        ASSERT_TRUE(model.Prepare());
        ASSERT_EQ(model.BarCount, 240);
        ASSERT_LE(model.FirstIndex, c.newBar);
        EXPECT_EQ(model.CursorIndex, c.newBar);
        EXPECT_EQ(model.KLine.GetBar(model.CursorIndex).close, other.close[std::size_t(c.newBar)]);
        model.SetSecurity(kStock);
    }
}

// Four 5-minute bars a day, stamped mmddhhmm, for the given days; each bar's close is its index.
THisData2 MinuteBars(const std::vector<std::uint32_t>& days) {
    std::vector<chartstest::Bar> bars;
    for (std::uint32_t day : days)
        for (std::uint32_t time : {935u, 1030u, 1400u, 1500u}) {
            const float close = float(bars.size());
            bars.push_back({day % 10000 * 10000 + time, close, close + 1, close, close, 100, 10});
        }
    return chartstest::MakeBars(bars);
}

// Minute stamps carry no year and do not compare with days: a switch between the two keeps the
// cursor on its moment, the day's last minute bar or the minute's day, also across a new year.
TEST_F(ModelFixture, TheCursorKeepsItsMomentAcrossDaysAndMinutes) {
    const auto days = chartstest::TradingDays(266);  // days[259] is 2027-01-01, a holiday for the minutes
    std::vector<std::uint32_t> minuteDays;
    for (std::size_t k = 256; k < 266; ++k)
        if (k != 259) minuteDays.push_back(days[k]);
    const THisData2 dayBars = chartstest::LongFixture(266), minutes = MinuteBars(minuteDays);
    source.tradeDate = std::int32_t(days[265]);
    model.ZoomLevel = 0;  // every bar visible
    const auto show = [&](std::uint8_t period, const THisData2& bars, std::int64_t cursor) {
        model.SetPeriod(period);
        Show(bars);
        model.CursorShown = true;
        model.CursorIndex = cursor;
        model.CursorDate = model.DateOf(cursor);
    };
    struct Case {
        std::int64_t day;     // the day bar
        std::int64_t minute;  // its last minute bar
    };
    // The minute history comes after the switch: at first the hub holds only the last day's bars.
    const THisData2 lastDay = MinuteBars({days[265]});
    for (const Case& c : {Case{257, 7}, Case{261, 19}, Case{259, 11}, Case{250, 0}}) {
        SCOPED_TRACE(days[std::size_t(c.day)]);
        show(kPeriodDay, dayBars, c.day);
        model.SetPeriod(kPeriodMin5);
        source.stockBars = lastDay;
        ASSERT_TRUE(model.Prepare());
        source.stockBars = minutes;
        ASSERT_TRUE(model.Prepare());
        EXPECT_EQ(model.CursorIndex, c.minute);
    }
    for (const Case& c : {Case{257, 5}, Case{260, 13}, Case{265, 35}, Case{256, 0}}) {
        SCOPED_TRACE(c.minute);
        show(kPeriodMin5, minutes, c.minute);
        model.SetPeriod(kPeriodDay);
        source.stockBars = dayBars;
        ASSERT_TRUE(model.Prepare());
        EXPECT_EQ(model.CursorIndex, c.day);
    }
}

// The Level-2 pane reads the shown security's day series in the minute periods as in the days:
// after a switch it never keeps the series of the security shown before.
TEST_F(ModelFixture, TheLevelTwoPaneFollowsTheSecurityInEveryPeriod) {
    const THisData2 minutes = MinuteBars(chartstest::TradingDays(4));
    source.innerOuter[kStock] = {{20260108, 300, 100}};
    source.innerOuter[kStock + 2] = {{20260108, 50, 250}};
    model.SetTechName("BVSV");
    const auto newest = [&](std::size_t line) { return model.KLine.GetTechValues().at(line).back(); };
    for (std::uint8_t period : {kPeriodDay, kPeriodMin5, kPeriodMin15, kPeriodMin30, kPeriodMin60}) {
        SCOPED_TRACE(int(period));
        model.SetPeriod(kPeriodDay);
        Show(chartstest::LongFixture(20));
        ASSERT_EQ(newest(0), 300);
        model.SetPeriod(period);
        source.stockBars = minutes;
        model.SetSecurity(kStock + 2);
        ASSERT_TRUE(model.Prepare());
        EXPECT_EQ(newest(0), 50);
        EXPECT_EQ(newest(1), 250);
        model.SetSecurity(kStock);
        ASSERT_TRUE(model.Prepare());
        EXPECT_EQ(newest(0), 300);
    }
}

}  // namespace

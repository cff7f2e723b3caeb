// The bar series: averages, indicator holders, ex-rights adjustment, period conversion, extents, chips.
#include <gtest/gtest.h>

#include <cmath>

#include "charts/ChartsTestSupport.h"
#include "quote/charts/technical/BaseKLine.h"
#include "quote/charts/technical/TechRoutines.h"

using namespace velmora;
using namespace velmora::charts;
using namespace chartstest;

namespace {

// Common ground of the series tests. GoogleTest builds a new fixture for each test, so names,
// history and stock data set in one test do not reach the next.
class BarSeriesTest : public testing::Test {
protected:
    // The declaration order counts: series is built from setup.params and engine, so both must
    // exist before it.
    TestParams setup;
    // Shared with the series, which lets a test run the same engine directly and compare results.
    std::shared_ptr<TStaticTechCalcEngine> engine = std::make_shared<TStaticTechCalcEngine>();
    TBaseKLine series{setup.params, engine};
};

// The reverse of MakeBars: turns the columns back into rows, so results can be compared or edited
// bar by bar.
std::vector<Bar> Rows(const THisData2& bars) {
    std::vector<Bar> out;
    for (std::size_t i = 0; i < bars.Size(); ++i)
        out.push_back({bars.dates[i], bars.open[i], bars.high[i], bars.low[i], bars.close[i], bars.amount[i], bars.volume[i]});
    return out;
}

// Compares bar by bar: dates exactly, the six values with a tolerance. The text in what names the
// case in each failure message.
void ExpectBars(const THisData2& got, const std::vector<Bar>& want, const std::string& what) {
    const auto rows = Rows(got);
    // A different length ends this helper before the loop could index past the shorter list. It
    // returns from the helper alone; the calling test goes on with its next case.
    ASSERT_EQ(rows.size(), want.size()) << what;
    for (std::size_t i = 0; i < want.size(); ++i) {
        const Bar &g = rows[i], &w = want[i];
        EXPECT_EQ(g.date, w.date) << what << " bar " << i;
        // The tolerance is relative for values above 1 and a flat 1e-4 below: 1300 may differ by
        // 0.13, 0.5 by 0.0001.
        for (auto [a, b] : {std::pair{g.open, w.open}, {g.high, w.high}, {g.low, w.low}, {g.close, w.close},
                            {g.amount, w.amount}, {g.volume, w.volume}})
            EXPECT_NEAR(a, b, 1e-4 * std::max(1.0f, std::fabs(b))) << what << " bar " << i;
    }
}

TEST_F(BarSeriesTest, AveragesFromTheGroupAndVolumeSections) {
    // MA1 of the test file: 2, 3, 5, 0, 1, 3 and a missing seventh (period 0).
    const int periods[] = {2, 3, 5, 0, 1, 3, 0};
    for (int i = 0; i < 7; ++i) ASSERT_EQ(series.GetPriceMA(i)->Period(), periods[i]);
    EXPECT_EQ(series.GetPriceMA(7), nullptr);
    EXPECT_EQ(series.CountLongMAs(), 3);
    // VOLMA lists three periods, 2, 3 and 4. A fourth volume average does not exist at all, unlike
    // the missing seventh price average, which exists with period 0.
    EXPECT_EQ(series.GetVolumeMA(2)->Period(), 4);
    EXPECT_EQ(series.GetVolumeMA(3), nullptr);

    series.SetHistory(ShortFixture());
    const auto& ma2 = series.GetPriceMA(0)->Values();
    ASSERT_EQ(ma2.size(), 10u);
    EXPECT_EQ(ma2[0], 10.0f);  // before the first average: the close itself
    // The first two closes are 10 and 11, so the two-bar average is 10.5; the last two, 12 and 13,
    // give 12.5.
    EXPECT_EQ(ma2[1], 10.5f);
    EXPECT_EQ(ma2[9], 12.5f);
    EXPECT_TRUE(series.GetPriceMA(3)->Values().empty());  // period 0 is switched off
    // The first two volumes, 100 and 200, average 150.
    EXPECT_EQ(series.GetVolumeMA(0)->Values()[1], 150.0f);

    // One bar: averages longer than 1 stay equal to the source.
    series.SetHistory(MakeBars({{20260105, 1, 2, 1, 1.5f, 10, 100}}));
    // The period here is 5 with a single bar, so the line holds just the close.
    EXPECT_EQ(series.GetPriceMA(2)->Values(), std::vector<float>{1.5f});
    // MACD still has its three lines when there is a single bar.
    EXPECT_EQ(series.GetTechValues().size(), 3u);

    // A section without groups: no averages at all.
    TestParams bare("[MACD]\nParamSet=S[3],L[5],M[2]\n");
    TBaseKLine without(bare.params, engine);
    EXPECT_EQ(without.GetPriceMA(0), nullptr);
    EXPECT_EQ(without.GetVolumeMA(0), nullptr);
}

TEST_F(BarSeriesTest, HoldersComputeThePaneIndicatorAndTheOverlay) {
    const THisData2 bars = LongFixture(30);
    series.SetHistory(bars);
    // No name has been set yet, so this is the series' default indicator.
    EXPECT_EQ(series.TechName(), "MACD");
    TTechValue macd;
    // The engine works on the data last given to it, so SetData has to come before Calc. The
    // series must arrive at the same lines through its own holder.
    engine->SetData(bars);
    engine->Calc("MACD", macd);
    EXPECT_EQ(series.GetTechValues(), macd);

    series.SetTechName("KDJ");
    series.SetSpecialName("CPYH");
    // The history is set again after the names are changed, and the values are read after that;
    // the steps below follow the same order.
    series.SetHistory(bars);
    EXPECT_EQ(series.GetTechValues().size(), 3u);
    EXPECT_EQ(series.GetSpecialValues().size(), 2u);

    // The series hands its snapshot to the shared engine before its own calculation.
    TStockData stock;
    stock.item.innerCode = 7;
    // The record is dated before the first bar of 5 January, yet the last bar has to show its 4.5:
    // a rate stays in force until a newer record.
    stock.handRates.Replace({{20260101, 4.5f}});
    series.SetStockData(stock);
    series.SetTechName("VOLER");
    series.SetHistory(bars);
    EXPECT_EQ(series.GetTechValues()[0].back(), 4.5f);

    // An empty history has to clear the earlier results, not leave the lines of the former bars
    // standing.
    series.SetHistory(THisData2{});
    EXPECT_EQ(series.GetBarCount(), 0u);
    EXPECT_TRUE(series.GetTechValues().empty());
    EXPECT_TRUE(series.GetPriceMA(0)->Values().empty());
}

TEST_F(BarSeriesTest, GetBarOutsideTheRangeIsAllZeros) {
    series.SetHistory(ShortFixture());
    // Ten bars have the indexes 0 to 9, so -1 and 10 lie just outside on either side.
    EXPECT_EQ(series.GetBar(-1), THisData{});
    EXPECT_EQ(series.GetBar(10), THisData{});
    EXPECT_EQ(series.GetBar(9), (THisData{static_cast<std::int32_t>(TradingDays(10)[9]), 12, 13, 11, 13, 3900, 300}));
}

TEST(BarSeriesQuan, ExRightsAdjustmentBothWays) {
    // Mon 5th .. Fri 9th January; records on Wednesday the 7th or on Saturday the 10th.
    const std::vector<Bar> base = {{20260105, 10, 11, 9, 10, 100, 1000}, {20260106, 10, 11, 9, 10, 100, 1000},
                                   {20260107, 10, 11, 9, 10, 100, 1000}, {20260108, 10, 11, 9, 10, 100, 1000},
                                   {20260112, 10, 11, 9, 10, 100, 1000}};
    // Builds an expected result from base: the listed bars get new open, high, low, close and
    // volume, while date and amount stay, since adjustment must not touch the amount.
    auto bars = [&](std::initializer_list<std::pair<int, std::array<float, 5>>> changed) {
        std::vector<Bar> out = base;
        for (const auto& [i, v] : changed) out[i] = {base[i].date, v[0], v[1], v[2], v[3], 100, v[4]};
        return out;
    };
    // Cash of 0.5 per share: upward 10 becomes 10.5 from the record date on, downward 10 becomes
    // 9.5 before it. Volume is unchanged.
    TQuanData cash{0, 20260107, 0, 0, 0.5f, 0, 0};
    // The 6 and 4 add up to ten new shares for ten old ones. Upward doubles prices and halves
    // volume, 1000 to 500; downward does the opposite.
    TQuanData bonus{0, 20260107, 6, 4, 0, 0, 0};      // 10 for 10: S = 1
    // Upward the close becomes 10 * 1.3 - 5 * 0.3 = 11.5 and the volume 1000 / 1.3; downward the
    // close becomes (10 + 1.5) / 1.3, about 8.85, and the volume 1300.
    TQuanData rights{0, 20260107, 0, 0, 0, 3, 5};     // 3 for 10 at 5 yuan
    TQuanData saturday{0, 20260110, 0, 0, 0.5f, 0, 0};
    const std::array<float, 5> up05{10.5f, 11.5f, 9.5f, 10.5f, 1000}, down05{9.5f, 10.5f, 8.5f, 9.5f, 1000};
    // Direction 0 adjusts the bars from the record's date on, direction 1 the bars before it. The
    // base date limits the records: upward ignores those before it, downward those after it, and 0
    // switches the adjustment off.
    struct Case {
        const char* what;
        std::vector<TQuanData> list;
        std::uint8_t direction;
        std::int32_t baseDate;
        std::vector<Bar> want;
    } cases[] = {
        {"cash upward", {cash}, 0, 19910101, bars({{2, up05}, {3, up05}, {4, up05}})},
        {"cash downward", {cash}, 1, 20991231, bars({{0, down05}, {1, down05}})},
        {"bonus upward", {bonus}, 0, 19910101, bars({{2, {20, 22, 18, 20, 500}}, {3, {20, 22, 18, 20, 500}}, {4, {20, 22, 18, 20, 500}}})},
        {"bonus downward", {bonus}, 1, 20991231, bars({{0, {5, 5.5f, 4.5f, 5, 2000}}, {1, {5, 5.5f, 4.5f, 5, 2000}}})},
        {"rights upward", {rights}, 0, 19910101,
         bars({{2, {11.5f, 12.8f, 10.2f, 11.5f, 1000 / 1.3f}}, {3, {11.5f, 12.8f, 10.2f, 11.5f, 1000 / 1.3f}},
               {4, {11.5f, 12.8f, 10.2f, 11.5f, 1000 / 1.3f}}})},
        {"rights downward", {rights}, 1, 20991231,
         bars({{0, {11.5f / 1.3f, 12.5f / 1.3f, 10.5f / 1.3f, 11.5f / 1.3f, 1300}},
               {1, {11.5f / 1.3f, 12.5f / 1.3f, 10.5f / 1.3f, 11.5f / 1.3f, 1300}}})},
        {"non-trading day upward: from the next trading day", {saturday}, 0, 19910101, bars({{4, up05}})},
        {"non-trading day downward: the bars before it", {saturday}, 1, 20991231,
         bars({{0, down05}, {1, down05}, {2, down05}, {3, down05}})},
        {"upward, record before the base date", {cash}, 0, 20260108, base},
        {"downward, record after the base date", {cash}, 1, 20260106, base},
        {"record after the last bar", {{0, 20260301, 0, 0, 0.5f, 0, 0}}, 0, 19910101, base},
        {"base date 0: no adjustment", {cash}, 0, 0, base},
    };
    for (const auto& c : cases) {
        // ApplyQuan changes the bars in place, so each case starts from a new copy of base.
        THisData2 b = MakeBars(base);
        TBaseKLine::ApplyQuan(b, c.list, c.direction, c.baseDate);
        ExpectBars(b, c.want, c.what);
    }
}

// A share that trades every day at the exchange's reference price of the day before: 3 for 10 at
// 5 yuan on the 6th, 0.5 yuan cash on the 8th, 10 for 10 on the 12th. Adjusted either way over all
// three records, every bar is the same price: no record may leave a step at another's date.
TEST(BarSeriesQuan, SeveralRecordsLeaveNoStep) {
    // In numbers: 20, then 21.5 / 1.3 = 16.538, then 16.038 after the cash, then 8.019 after the
    // bonus.
    const float p0 = 20, p1 = (p0 + 5 * 0.3f) / 1.3f, p2 = p1 - 0.5f, p3 = p2 / 2;
    const std::vector<Bar> base = {{20260105, p0, p0, p0, p0, 100, 1000}, {20260106, p1, p1, p1, p1, 100, 1000},
                                   {20260107, p1, p1, p1, p1, 100, 1000}, {20260108, p2, p2, p2, p2, 100, 1000},
                                   {20260112, p3, p3, p3, p3, 100, 1000}};
    const std::vector<TQuanData> list = {{0, 20260106, 0, 0, 0, 3, 5}, {0, 20260108, 0, 0, 0.5f, 0, 0}, {0, 20260112, 6, 4, 0, 0, 0}};
    // Upward ends at the first price and downward at the last. For the last bar upward, the
    // records must be undone newest first: 8.019 * 2 = 16.038, plus 0.5 is 16.538, times 1.3 minus
    // 1.5 is 20. Another order would miss the level.
    for (const auto& [direction, baseDate, level] : {std::tuple{0, 19910101, p0}, std::tuple{1, 20991231, p3}}) {
        THisData2 b = MakeBars(base);
        TBaseKLine::ApplyQuan(b, list, static_cast<std::uint8_t>(direction), baseDate);
        for (std::size_t i = 0; i < b.Size(); ++i)
            for (const float x : {b.open[i], b.high[i], b.low[i], b.close[i]})
                EXPECT_NEAR(x, level, level * 1e-5) << "direction " << direction << ", bar " << i;
    }
}

TEST(BarSeriesPeriods, WeeksMonthsAndMinuteGroups) {
    // A merged bar takes the first open, the highest high, the lowest low, the last close, the
    // sums of amount and volume, and the date of its last bar. In the holiday week three bars
    // become 10, 12, 8, 9 with amount 6 and volume 60, dated the 9th.
    struct Case {
        const char* what;
        std::uint8_t period;
        std::vector<Bar> in;
        std::vector<Bar> want;
    } cases[] = {
        {"a holiday week starting on Wednesday", kPeriodWeek,
         {{20260107, 10, 11, 9, 10, 1, 10}, {20260108, 10, 12, 9, 11, 2, 20}, {20260109, 11, 11, 8, 9, 3, 30},
          {20260112, 9, 10, 8, 9, 4, 40}, {20260113, 9, 13, 9, 12, 5, 50}},
         {{20260109, 10, 12, 8, 9, 6, 60}, {20260113, 9, 13, 8, 12, 9, 90}}},
        {"same weekday a week later", kPeriodWeek,
         {{20260105, 1, 1, 1, 1, 1, 1}, {20260112, 2, 2, 2, 2, 1, 1}},
         {{20260105, 1, 1, 1, 1, 1, 1}, {20260112, 2, 2, 2, 2, 1, 1}}},
        {"months, and the same month of two years stays apart", kPeriodMonth,
         {{20250303, 10, 11, 9, 10, 1, 1}, {20250331, 10, 12, 9, 11, 1, 1}, {20260302, 11, 11, 10, 10, 1, 1},
          {20260401, 10, 10, 10, 10, 1, 1}},
         {{20250331, 10, 12, 9, 11, 2, 2}, {20260302, 11, 11, 10, 10, 1, 1}, {20260401, 10, 10, 10, 10, 1, 1}}},
        {"15 minutes restart with each day", kPeriodMin15,
         {{1050935, 1, 2, 1, 2, 1, 1}, {1050940, 2, 3, 2, 3, 1, 1}, {1050945, 3, 4, 3, 4, 1, 1},
          {1050950, 4, 5, 4, 5, 1, 1}, {1060935, 5, 6, 5, 6, 1, 1}, {1060940, 6, 7, 6, 7, 1, 1}},
         {{1050945, 1, 4, 1, 4, 3, 3}, {1050950, 4, 5, 4, 5, 1, 1}, {1060940, 5, 7, 5, 7, 2, 2}}},
        {"day bars unchanged", kPeriodDay,
         {{20260105, 1, 1, 1, 1, 1, 1}, {20260106, 2, 2, 2, 2, 1, 1}},
         {{20260105, 1, 1, 1, 1, 1, 1}, {20260106, 2, 2, 2, 2, 1, 1}}},
    };
    for (const auto& c : cases) {
        THisData2 b = MakeBars(c.in);
        // Converts in place, so b holds the merged bars afterwards.
        TBaseKLine::ConvertPeriod(b, c.period);
        ExpectBars(b, c.want, c.what);
    }
    // 60 minutes: twelve 5-minute bars a group.
    std::vector<Bar> day;
    // The numbers simply count up and are not real clock times. They all keep the day part 105, so
    // the 48 bars belong to one day and form 48 / 12 = 4 groups.
    for (int i = 0; i < 48; ++i) day.push_back({static_cast<std::uint32_t>(1050935 + i), 1, 1, 1, 1, 1, 1});
    THisData2 b = MakeBars(day);
    TBaseKLine::ConvertPeriod(b, kPeriodMin60);
    ASSERT_EQ(b.Size(), 4u);
    // Twelve bars of volume 1 fill the last group completely.
    EXPECT_EQ(b.volume[3], 12.0f);
}

TEST_F(BarSeriesTest, VisibleRangeWithTheIndicatorsWarmUp) {
    std::vector<Bar> rows = Rows(LongFixture(30));
    // The fixture's own highs stay below 15, its lows above 9 and its volumes at 2600 or less, so
    // the planted values are sure to be the extremes of bars 5 to 25.
    rows[12].high = rows[20].high = 50;  // the first of equal highs keeps the index
    rows[15].low = 1;
    rows[17].volume = 99999;
    series.SetHistory(MakeBars(rows));
    series.CalcVisibleRange(5, 25);
    EXPECT_EQ(series.rangeHigh, 50.0f);
    EXPECT_EQ(series.rangeHighIndex, 12);
    EXPECT_EQ(series.rangeLow, 1.0f);
    EXPECT_EQ(series.rangeLowIndex, 15);
    EXPECT_EQ(series.rangeMaxVolume, 99999.0f);

    struct Case {
        const char* name;
        // The number of leading bars left out of the indicator's extremes. For MACD the 7 equals
        // its L of 5 plus its M of 2, for DMA the 6 equals 4 plus 2.
        std::int64_t warmup;  // from the test parameters
        bool overlay;
    } cases[] = {{"MACD", 7, false}, {"DMA", 6, false}, {"BOLL", 4, true}, {"SAR", 20, true}, {"KDJ", 3, false}, {"ASI", 0, false}};
    for (const auto& c : cases) {
        series.SetTechName(c.name);
        series.SetHistory(MakeBars(rows));
        // A marker value: it must survive for an indicator with a pane of its own and be replaced
        // for one drawn over the bars.
        series.rangeTop = series.rangeBottom = -1;
        series.CalcVisibleRange(2, 29);
        // The expected extremes are worked out here separately from the series, starting beyond
        // any value in the data.
        float hi = -10000000.0f, lo = 10000000.0f;
        // Points at lines owned by the series, so the list is rebuilt in each round after
        // SetHistory.
        std::vector<const std::vector<float>*> lines;
        for (const auto& line : series.GetTechValues()) lines.push_back(&line);
        // BOLL is drawn over the bars: their open, high, low and close count as its lines.
        const THisData2& bars = series.Bars();
        if (FindIndicator(c.name)->overBars)
            for (const auto* column : {&bars.open, &bars.high, &bars.low, &bars.close}) lines.push_back(&column->Items());
        // The scan starts at the later of the first visible bar and the warm-up: 7 for MACD, 20
        // for SAR, but 2 for ASI, which has none.
        for (const auto* line : lines)
            hi = RangeMax(*line, std::max<std::int64_t>(2, c.warmup), 29, hi), lo = RangeMin(*line, std::max<std::int64_t>(2, c.warmup), 29, lo);
        EXPECT_EQ(series.TechHolder().maxValue, hi) << c.name;
        EXPECT_EQ(series.TechHolder().minValue, lo) << c.name;
        // For an overlay the price range must hold both the bars and the indicator lines, or the
        // lines would run out of the picture.
        EXPECT_EQ(series.rangeTop, c.overlay ? std::max(series.rangeHigh, hi) : -1.0f) << c.name;
        EXPECT_EQ(series.rangeBottom, c.overlay ? std::min(series.rangeLow, lo) : -1.0f) << c.name;
    }
    // Nothing happens for an empty range.
    series.rangeHigh = -3;
    series.CalcVisibleRange(9, 8);
    EXPECT_EQ(series.rangeHigh, -3.0f);
}

TEST_F(BarSeriesTest, ChipDistributionAndItsLimit) {
    // In cents the first bar covers 1000 to 1002 and the second 1001 to 1003. Each bar adds its
    // volume / 100 to every level it touches, undivided: 3 and 2. The cells are therefore 3, 3 +
    // 2, 3 + 2 and 2.
    series.SetHistory(MakeBars({{20260105, 10, 10.02f, 10, 10.01f, 1, 300}, {20260106, 10.02f, 10.03f, 10.01f, 10.02f, 1, 200}}));
    TVolumeChip chip;
    series.CalcVolumeChip(0, 1, chip);
    EXPECT_EQ(chip.base, 1000);
    EXPECT_EQ(chip.low, 1000);
    EXPECT_EQ(chip.high, 1003);
    EXPECT_EQ(chip.count, 4);
    EXPECT_EQ(chip.cells, (std::vector<float>{3, 5, 5, 2}));
    EXPECT_EQ(chip.maxVolume, 5.0f);

    // A span over 300 yuan: no new chip, the caller's is left alone.
    series.SetHistory(MakeBars({{20260105, 1, 400, 1, 2, 1, 300}}));
    series.CalcVolumeChip(0, 0, chip);
    EXPECT_EQ(chip.count, 4);
    // An empty range hands back the reset chip.
    series.CalcVolumeChip(1, 0, chip);
    EXPECT_EQ(chip.count, 0);
    EXPECT_TRUE(chip.cells.empty());
    EXPECT_EQ(chip.base, 1000);
}

TEST_F(BarSeriesTest, ChipCentsRoundTheFloatProductsTiesToEven) {
    // Prices whose 32-bit product with 100 is exactly a half (a double product misses the tie).
    struct Case {
        float low, high;
        std::int32_t lowCents, highCents;
    } cases[] = {
        {10.035f, 10.045f, 1004, 1004},  // 1003.5 and 1004.5: one cent level
        {12.345f, 12.36f, 1234, 1236},   // 1234.5 goes down to the even 1234
        {2.675f, 2.68f, 268, 268},       // 267.5 goes up to the even 268
    };
    for (const Case& c : cases) {
        // Adds the low price to a failure message, so the failing case can be told apart.
        SCOPED_TRACE(c.low);
        // Open equals low and close equals high, so the two prices under test are the only ones in
        // the bar.
        series.SetHistory(MakeBars({{20260105, c.low, c.high, c.low, c.high, 1, 100}}));
        TVolumeChip chip;
        series.CalcVolumeChip(0, 0, chip);
        EXPECT_EQ(chip.low, c.lowCents);
        EXPECT_EQ(chip.high, c.highCents);
        // Both ends count: 1234 to 1236 are three levels, and equal cents make one.
        EXPECT_EQ(chip.count, c.highCents - c.lowCents + 1);
    }
}

TEST_F(BarSeriesTest, DirectionOfTheNearestMovingBar) {
    // By open and close: bar 0 rises from 10 to 11, bar 1 is flat, bar 2 falls from 12 to 11 and
    // bar 3 is flat. The search goes back from the bar before the given index and passes over flat
    // bars.
    series.SetHistory(MakeBars({{20260105, 10, 11, 9, 11, 1, 1}, {20260106, 11, 11, 11, 11, 1, 1},
                                {20260107, 12, 12, 11, 11, 1, 1}, {20260108, 11, 11, 11, 11, 1, 1}}));
    EXPECT_TRUE(series.PrevBarRising(0));   // no earlier bar
    EXPECT_TRUE(series.PrevBarRising(2));   // bar 1 is flat, bar 0 rose
    EXPECT_FALSE(series.PrevBarRising(3));  // bar 2 fell
    EXPECT_TRUE(series.PrevBarRising(4));   // not below the count
}

}  // namespace

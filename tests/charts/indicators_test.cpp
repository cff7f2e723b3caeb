// The 50 indicators of the engine against hand-worked tables over small bar fixtures.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "charts/ChartsTestSupport.h"
#include "quote/charts/technical/BaseKLine.h"
#include "quote/charts/technical/TechEngine.h"
#include "quote/charts/technical/TechRoutines.h"

using namespace velmora;
using namespace velmora::charts;
using namespace chartstest;

namespace {

struct ExpectedLines {
    const char* name;
    std::size_t bars;  // 0: the 10-bar fixture, else that many bars of the long fixture
    std::vector<std::vector<double>> lines;
};

const ExpectedLines kExpected[] = {
#include "charts/indicator_expected.inc"
};

class IndicatorTest : public testing::Test {
protected:
    TTechValue Run(const std::string& name, const THisData2& bars) {
        engine.SetTechParam(&setup.params);
        engine.SetData(bars);
        TTechValue values;
        engine.Calc(name, values);
        return values;
    }
    void ExpectLines(const std::string& what, const TTechValue& got, const std::vector<std::vector<double>>& want) {
        ASSERT_EQ(got.size(), want.size()) << what;
        for (std::size_t k = 0; k < want.size(); ++k) {
            ASSERT_EQ(got[k].size(), want[k].size()) << what << " line " << k;
            for (std::size_t i = 0; i < want[k].size(); ++i)
                EXPECT_NEAR(got[k][i], want[k][i], 2e-4 * std::max(1.0, std::fabs(want[k][i])))
                    << what << " line " << k << " bar " << i;
        }
    }
    TestParams setup;
    TStaticTechCalcEngine engine;
};

TEST_F(IndicatorTest, EveryIndicatorMatchesItsWorkedTable) {
    std::set<std::string> covered;
    for (const auto& c : kExpected) {
        const THisData2 bars = c.bars ? LongFixture(c.bars) : ShortFixture();
        ExpectLines(std::string(c.name) + " over " + std::to_string(bars.Size()) + " bars", Run(c.name, bars), c.lines);
        covered.insert(c.name);
    }
    // The six Level-2 indicators have their own test below.
    EXPECT_EQ(covered.size() + 6, IndicatorTable().size());
}

TEST_F(IndicatorTest, TooFewBarsGiveTheEmptyResultOrZeroLines) {
    struct Case {
        const char* name;
        std::size_t emptyAt;   // bars that still give no lines (0: never empty)
        std::size_t linesAt;   // bars that give lines
    } cases[] = {
        {"PSY", 3, 4},   {"WR", 3, 4},    {"BRAR", 3, 4}, {"CR", 3, 4},    {"B3612", 11, 12}, {"DMI", 2, 3},
        {"TAPI", 2, 3},  {"VR", 2, 3},    {"TWR", 3, 4},  {"BOLL", 2, 3},  {"TREND", 3, 4},   {"CHAIKIN", 5, 6},
        {"MASS", 4, 5},
    };
    for (const auto& c : cases) {
        EXPECT_TRUE(Run(c.name, LongFixture(c.emptyAt)).empty()) << c.name << " over " << c.emptyAt;
        EXPECT_FALSE(Run(c.name, LongFixture(c.linesAt)).empty()) << c.name << " over " << c.linesAt;
    }
    // Never empty, but zero lines below their fixed windows.
    for (const char* name : {"BDZX", "DKX"}) {
        const TTechValue values = Run(name, LongFixture(name == std::string("BDZX") ? 20 : 19));
        ASSERT_EQ(values.size(), 2u) << name;
        for (const auto& line : values)
            for (float v : line) EXPECT_EQ(v, 0.0f) << name;
    }
    // SAR below N bars: all five lines stay 0.
    const TTechValue sar = Run("SAR", LongFixture(2));
    ASSERT_EQ(sar.size(), 5u);
    for (const auto& line : sar)
        for (float v : line) EXPECT_EQ(v, 0.0f);
}

TEST_F(IndicatorTest, NamedEdgeCases) {
    // PSY with N = 3: 0 up to index N, values from N + 1 on.
    const TTechValue psy = Run("PSY", ShortFixture());
    EXPECT_EQ(psy[0][3], 0.0f);
    EXPECT_NE(psy[0][4], 0.0f);
    // DKX over 20 bars: DKX[19] is the weighted mean of MID[0..19].
    const THisData2 twenty = LongFixture(20);
    const TTechValue dkx = Run("DKX", twenty);
    double weighted = 0;
    for (int i = 0; i < 20; ++i) {
        const double mid = (3.0 * twenty.close[i] + twenty.low[i] + twenty.open[i] + twenty.high[i]) / 6;
        weighted += (i + 1) * mid;
    }
    EXPECT_NEAR(dkx[0][19], weighted / 210, 1e-4);
    EXPECT_EQ(dkx[0][18], 0.0f);
    // HJLP over 40 bars: its first line (EMA 250) is all zeros, the others are computed.
    const TTechValue hjlp = Run("HJLP", LongFixture(40));
    for (float v : hjlp[0]) EXPECT_EQ(v, 0.0f);
    EXPECT_NE(hjlp[1][39], 0.0f);
    // TAPI of a bar whose amount x 100 / close is 5 shows 500.
    const THisData2 small = MakeBars({{20260105, 10, 10, 10, 10, 0.5f, 1}, {20260106, 10, 10, 10, 10, 20, 1},
                                      {20260107, 10, 10, 10, 10, 20, 1}});
    EXPECT_FLOAT_EQ(Run("TAPI", small)[0][0], 500.0f);
    // BRAR on a day that gaps down: PC - L goes to the down sum, nothing to the up sum.
    const THisData2 gap = MakeBars({{20260105, 10, 11, 9, 10, 1, 1}, {20260106, 10, 11, 9, 10, 1, 1},
                                    {20260107, 10, 11, 9, 10, 1, 1}, {20260108, 8, 9, 7, 8, 1, 1}});
    const TTechValue brar = Run("BRAR", gap);  // N = 3: at bar 3, up = 1 + 1 + 0, down = 1 + 1 + 3
    EXPECT_FLOAT_EQ(brar[0][3], 2.0f / 5.0f * 200);
}

TEST_F(IndicatorTest, LevelTwoSeriesSitUnderTheNewestBars) {
    TStockData stock;
    stock.handRates.Replace({{20260107, 1.5f}, {20260108, 2.5f}, {20260109, 3.5f}});
    stock.innerOuter.Replace({{20260108, 300, 100}, {20260109, 50, 250}});
    stock.tractorNums.Replace({{20260109, 7}});
    stock.bigOrders.Replace({{20260108, {1, 2}}, {20260109, {3, 4}}});
    stock.relativeChange.Replace({0.25f, -0.5f});
    engine.SetStockData(stock);
    // Five bars, the last with no volume.
    THisData2 bars = MakeBars({{20260105, 1, 1, 1, 1, 1, 100}, {20260106, 1, 1, 1, 1, 1, 100}, {20260107, 1, 1, 1, 1, 1, 100},
                               {20260108, 1, 1, 1, 1, 1, 100}, {20260109, 1, 1, 1, 1, 1, 0}});
    struct Case {
        const char* name;
        std::vector<std::vector<double>> lines;
    } cases[] = {
        {"VOLER", {{0, 0, 1.5, 2.5, 3.5}}},
        {"BVSV", {{0, 0, 0, 300, 50}, {0, 0, 0, 100, 250}}},
        {"LBSB", {{0, 0, 0, 2, 2}}},  // the bar without volume repeats the value before it
        {"CI", {{0, 0, 0, 0.25, -0.5}}},
        {"BBOBSO", {{0, 0, 0, 1, 3}, {0, 0, 0, 2, 4}}},
        {"TBTS", {{0, 0, 0, 0, 7}}},
    };
    for (const auto& c : cases) ExpectLines(c.name, Run(c.name, bars), c.lines);

    // A series longer than the bars keeps its newest elements.
    const THisData2 two = MakeBars({{20260108, 1, 1, 1, 1, 1, 1}, {20260109, 1, 1, 1, 1, 1, 1}});
    ExpectLines("VOLER over 2 bars", Run("VOLER", two), {{2.5, 3.5}});
    // Without Level-2 data the lines are zeros.
    engine.SetStockData(TStockData{});
    ExpectLines("BVSV without data", Run("BVSV", two), {{0, 0}, {0, 0}});
}

TEST_F(IndicatorTest, DtldSellLineStaysAtHundredWithoutCrossings) {
    // Rising closes never cross down.
    std::vector<Bar> rising;
    const auto days = TradingDays(12);
    for (int i = 0; i < 12; ++i) rising.push_back({days[i], 10.0f + i, 10.5f + i, 9.5f + i, 10.25f + i, 1, 1});
    const TTechValue dtld = Run("DTLD", MakeBars(rising));
    for (float v : dtld[3]) EXPECT_EQ(v, 100.0f);
}

TEST_F(IndicatorTest, UnknownNamesAndParameterSectionsGiveNothing) {
    for (const char* name : {"VOLMA", "MA1", "macd", "", "NOPE"}) EXPECT_TRUE(Run(name, ShortFixture()).empty()) << name;
}

}  // namespace

namespace {

// Every indicator over 0 to 30 bars, with the smallest and the largest parameters, over bars
// that are flat, zero or without volume: each gives either no lines or full-length lines.
TEST(IndicatorRobustness, ShortSeriesExtremeParametersAndDegenerateBars) {
    std::string smallest, largest;
    for (const auto& entry : IndicatorTable()) {
        smallest += std::string("[") + entry.name + "]\nParamSet=A[1],B[1],C[1],D[1],E[1]\n";
        largest += std::string("[") + entry.name + "]\nParamSet=A[999],B[999],C[999],D[999],E[999]\n";
    }
    TestParams low(smallest), high(largest);
    TStockData stock;
    stock.handRates.Replace({{1, 1}, {2, 2}, {3, 3}});
    stock.innerOuter.Replace({{1, 1, 2}});
    TStaticTechCalcEngine engine;
    engine.SetStockData(stock);
    const auto days = TradingDays(30);
    for (std::size_t n : {0u, 1u, 2u, 3u, 12u, 21u, 30u}) {
        std::vector<Bar> flat, zero;
        for (std::size_t i = 0; i < n; ++i) {
            flat.push_back({days[i], 5, 5, 5, 5, 0, 0});
            zero.push_back({days[i], 0, 0, 0, 0, 0, 0});
        }
        for (const THisData2& bars : {MakeBars(flat), MakeBars(zero), LongFixture(n)}) {
            engine.SetData(bars);
            for (const TTechParam* params : {&low.params, &high.params}) {
                engine.SetTechParam(params);
                for (const auto& entry : IndicatorTable()) {
                    TTechValue values;
                    engine.Calc(entry.name, values);
                    for (const auto& line : values) ASSERT_EQ(line.size(), n) << entry.name << " over " << n;
                    TTechMarkerData marks;
                    engine.CalcMarkers(entry.name, values, marks);
                }
            }
        }
    }
}

// Cases the indicator descriptions name, each with its own parameters.
TEST(IndicatorRobustness, NamedCasesWithTheirOwnParameters) {
    TestParams setup("[MACD]\nParamSet=S[12],L[26],M[9]\n[BOLL]\nParamSet=N[20]\n[CHAIKIN]\nParamSet=S[3],L[2]\n"
                     "[SAR]\nParamSet=N[4],S[10],M[5]\n");
    TStaticTechCalcEngine engine;
    engine.SetTechParam(&setup.params);
    TTechValue values;
    // MACD over 20 bars with a long period of 26: EMA 26 is all 0, so DIF is EMA(C, 12).
    const THisData2 twenty = LongFixture(20);
    engine.SetData(twenty);
    engine.Calc("MACD", values);
    const TFloatArray ema12 = routines::Ema(twenty.close.Items(), 12);
    EXPECT_EQ(values[0], ema12);
    // BOLL with N = 20: over 30 bars MID from index 19 and no bands; over 45 bars bands at 39..44.
    engine.SetData(LongFixture(30));
    engine.Calc("BOLL", values);
    EXPECT_EQ(values[0][18], 0.0f);
    EXPECT_NE(values[0][19], 0.0f);
    for (float v : values[1]) EXPECT_EQ(v, 0.0f);
    engine.SetData(LongFixture(45));
    engine.Calc("BOLL", values);
    EXPECT_EQ(values[1][38], 0.0f);
    for (int i = 39; i < 45; ++i) EXPECT_GT(values[1][i], values[2][i]) << i;
    // CHAIKIN with p1 = 2: the second smoothing needs a period of 3, so nothing at all.
    engine.Calc("CHAIKIN", values);
    EXPECT_TRUE(values.empty());
    // SAR whose maximum is below its step: only SAR[N - 1] is set.
    engine.Calc("SAR", values);
    ASSERT_EQ(values.size(), 5u);
    for (int i = 0; i < 45; ++i) EXPECT_EQ(values[0][i] != 0.0f, i == 3) << i;
}

// The chart's MACD over a series worked out by hand. Periods 3, 7 and 3 make the averages' factors
// 1/2 and 3/4, so every value is an exact binary fraction: the lines are compared bit for bit. Bars
// 0..p-1 close at 10 and leave every line at 0; from bar p the closes are 10 12 11 9 8 10 13 12 10 9
// 11, whose lines are
//   DIF  0  .5     .375    -.21875 -.6640625 -.248046875 .68896484375 ...
//   DEA  0  .25    .3125   .046875 -.30859375 -.2783203125 .205322265625 ...
// Their hundredfolds, rounded (37.5 to the even 38), lie on the sides + + - - + + + - - + from
// bar p+1: the first sets the side, and the chart marks p+3 down, p+5 up, p+8 down, p+10 up. With
// p = 61 the first mark falls on bar 64 and needs the side of the bars before it, carried from one
// run of sixty-four bars to the next.
TEST(ChartIndicator, MacdLinesAndCrossingMarksOfAHandWorkedSeries) {
    TestParams setup("[MACD]\nParamSet=S[3],L[7],M[3]\n");
    const std::vector<float> closes{10, 12, 11, 9, 8, 10, 13, 12, 10, 9, 11};
    const std::vector<float> dif{0.0f, 0.5f, 0.375f, -0.21875f, -0.6640625f, -0.248046875f, 0.68896484375f,
                                 0.7042236328125f, 0.121917724609375f, -0.36168670654296875f,
                                 0.0021724700927734375f};
    const std::vector<float> dea{0.0f, 0.25f, 0.3125f, 0.046875f, -0.30859375f, -0.2783203125f, 0.205322265625f,
                                 0.45477294921875f, 0.2883453369140625f, -0.036670684814453125f,
                                 -0.017249107360839844f};
    const struct {
        std::size_t bar;
        std::int32_t kind;
    } marks[] = {{3, kMarkCrossDown}, {5, kMarkCrossUp}, {8, kMarkCrossDown}, {10, kMarkCrossUp}};
    for (const bool wide : {false, true}) {
        routines::AllowWideVectors(wide);
        for (const std::size_t p : {0u, 61u}) {
            SCOPED_TRACE(testing::Message() << "from bar " << p << (wide ? ", wide vectors" : ", baseline vectors"));
            const auto days = TradingDays(p + closes.size());
            std::vector<Bar> bars;
            for (std::size_t i = 0; i < days.size(); ++i) {
                const float c = i < p ? 10.0f : closes[i - p];
                bars.push_back({days[i], c, c, c, c, c * 100, 100});
            }
            TBaseKLine chart(setup.params, std::make_shared<TStaticTechCalcEngine>());
            chart.SetTechName("MACD");
            chart.SetHistory(MakeBars(bars));
            const TTechValue& lines = chart.GetTechValues();
            ASSERT_EQ(lines.size(), 3u);
            for (std::size_t i = 0; i < days.size(); ++i) {
                const float wantDif = i < p ? 0.0f : dif[i - p], wantDea = i < p ? 0.0f : dea[i - p];
                EXPECT_EQ(lines[0][i], wantDif) << "DIF at bar " << i;
                EXPECT_EQ(lines[1][i], wantDea) << "DEA at bar " << i;
                EXPECT_EQ(lines[2][i], wantDif - wantDea) << "MACD at bar " << i;
            }
            std::vector<TTechMarker> want;
            for (const auto& m : marks) want.push_back({static_cast<std::int32_t>(days[p + m.bar]), m.kind});
            EXPECT_EQ(chart.TechHolder().Markers().marks, want);
        }
    }
    routines::AllowWideVectors(true);
}

}  // namespace

// The shared averaging and window routines, the moving-average objects and the crossing marks.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>
#include <functional>

#include "charts/ChartsTestSupport.h"
#include "quote/charts/technical/MovingAverage.h"
#include "quote/charts/technical/TechEngine.h"
#include "quote/charts/technical/TechRoutines.h"

using namespace velmora;
using namespace velmora::charts;
using namespace velmora::charts::routines;

namespace {

void ExpectArray(const TFloatArray& got, const std::vector<double>& want, const std::string& what) {
    ASSERT_EQ(got.size(), want.size()) << what;
    for (std::size_t i = 0; i < want.size(); ++i) EXPECT_NEAR(got[i], want[i], 1e-5) << what << " at " << i;
}

TEST(TechRoutines, EachRoutineOverSmallSeries) {
    struct Case {
        const char* what;
        std::function<TFloatArray()> run;
        std::vector<double> want;
    } cases[] = {
        {"EMA 3", [] { return Ema({1, 2, 3, 4}, 3); }, {1, 1.5, 2.25, 3.125}},
        {"EMA longer than the series", [] { return Ema({1, 2, 3, 4, 5, 6, 7, 8, 9}, 10); }, {0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"EMA of period 0", [] { return Ema({1, 2}, 0); }, {0, 0}},
        {"MA 5 over 6 values", [] { return Ma({1, 2, 3, 4, 5, 6}, 5); }, {0, 0, 0, 0, 3, 4}},
        {"MA 5 over 5 values", [] { return Ma({1, 2, 3, 4, 5}, 5); }, {0, 0, 0, 0, 0}},
        {"MA 2 running mean", [] { return Ma({2, 4, 8, 4}, 2); }, {0, 3, 6, 6}},
        {"SUM running total", [] { return Sum({1, 2, 3, 4}, 0); }, {1, 3, 6, 10}},
        {"SUM of the last 2", [] { return Sum({1, 2, 3, 4}, 2); }, {1, 3, 5, 7}},
        {"SUM longer than the series", [] { return Sum({1, 2, 3, 4}, 5); }, {0, 0, 0, 0}},
        {"SMA 3, 1", [] { return Sma({3, 6, 9}, 3, 1); }, {3, 4, 17.0 / 3}},
        {"SMA of period 0", [] { return Sma({3, 6}, 0, 1); }, {0, 0}},
        {"HHV 3", [] { return Hhv({1, 3, 2, 5, 4}, 3); }, {0, 0, 3, 5, 5}},
        {"HHV running", [] { return Hhv({1, 3, 2, 5, 4}, 0); }, {1, 3, 3, 5, 5}},
        {"LLV 3", [] { return Llv({1, 3, 2, 5, 4}, 3); }, {0, 0, 1, 2, 2}},
        {"LLV running", [] { return Llv({4, 3, 5, 1, 2}, 0); }, {4, 3, 3, 1, 1}},
        {"HHV longer than the series", [] { return Hhv({1, 2}, 3); }, {0, 0}},
        {"STD 3 (sample)", [] { return Std({2, 4, 4, 4, 5}, 3); }, {0, 0, std::sqrt(4.0 / 3), 0, std::sqrt(1.0 / 3)}},
        {"STD over exactly k values", [] { return Std({2, 4, 4}, 3); }, {0, 0, 0}},
        {"STD of period 1", [] { return Std({2, 4, 4}, 1); }, {0, 0, 0}},
        {"TSMA 2", [] { return Tsma({1, 2, 3, 4}, 2); }, {0, 1.5, 2.5, 3.5}},
        {"TSMA needs k + 1 values", [] { return Tsma({1, 2}, 2); }, {0, 0}},
        {"TEMA 3 over 5", [] { return Tema({1, 2, 3, 4, 5}, 3); }, {1, 1.5, 2.25, 3.125, 4.0625}},
        {"TEMA 3 over 4 is empty", [] { return Tema({1, 2, 3, 4}, 3); }, {}},
        {"TEMA 2 is empty", [] { return Tema({1, 2, 3, 4, 5}, 2); }, {}},
    };
    for (const auto& c : cases) ExpectArray(c.run(), c.want, c.what);
}

TEST(TechRoutines, WindowExtremesEqualAScanWhateverThePeriod) {
    TFloatArray x;
    for (int i = 0; i < 3000; ++i) x.push_back(std::sin(i * 0.37f) * 100 + (i % 13));
    for (int k : {1, 2, 7, 600, 999, 2999, 3000}) {
        const TFloatArray hh = Hhv(x, k), ll = Llv(x, k);
        for (std::size_t i = k - 1; i < x.size(); i += 97) {
            float hi = x[i], lo = x[i];
            for (std::size_t j = i + 1 - k; j <= i; ++j) hi = std::max(hi, x[j]), lo = std::min(lo, x[j]);
            ASSERT_EQ(hh[i], hi) << k << " " << i;
            ASSERT_EQ(ll[i], lo) << k << " " << i;
        }
    }
}

TEST(TechRoutines, RoundingIsToEven) {
    EXPECT_EQ(RoundEven(2.5), 2);
    EXPECT_EQ(RoundEven(3.5), 4);
    EXPECT_EQ(RoundEven(-2.5), -2);
    EXPECT_EQ(RoundEven(2.51), 3);
}

// The crossing marks' rounding against the library's, where its trick could slip: halves, the
// neighbours of 2^22, 2^23 and 2^24, signed zeros, tiny and huge values, infinities and NaN.
TEST(TechRoutines, RoundingToEvenInFloatsMatchesTheLibrary) {
    std::vector<float> values{0.0f, -0.0f, 0.5f, 1.5f, 2.5f, -2.5f, 0.49999997f, 0x1p-149f, -0x1p-126f, 1e30f, -3e38f,
                              std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity()};
    for (const float base : {0x1p22f, 0x1p23f, 0x1p24f, 1.0f, 100.0f, 1e6f}) {
        float up = base, down = base;
        for (int k = 0; k < 2000; ++k) {
            values.insert(values.end(), {up, -up, down, -down, up + 0.5f, down - 0.5f});
            up = std::nextafter(up, 1e38f), down = std::nextafter(down, 0.0f);
        }
    }
    for (int k = -4000; k <= 4000; ++k) values.push_back(static_cast<float>(k) / 8);  // every half and quarter
    for (const float x : values) {
        const float want = std::nearbyint(x), got = RoundToEven(x);
        ASSERT_EQ(std::bit_cast<std::uint32_t>(got), std::bit_cast<std::uint32_t>(want)) << x;
    }
    EXPECT_TRUE(std::isnan(RoundToEven(std::nanf(""))));
}

TEST(MovingAverages, ObjectsAndRangeFolds) {
    const TFloatArray five{1, 2, 3, 4, 5}, six{1, 2, 3, 4, 5, 6};
    TPMA ma5(5);
    ma5.Calc(five);
    ExpectArray(ma5.Values(), {1, 2, 3, 4, 5}, "TPMA 5 over 5 keeps the source");
    ma5.Calc(six);
    ExpectArray(ma5.Values(), {1, 2, 3, 4, 3, 4}, "TPMA 5 over 6");
    TPMA off(0);
    off.Calc(six);
    ExpectArray(off.Values(), {1, 2, 3, 4, 5, 6}, "TPMA 0 copies");
    off.Calc({});
    EXPECT_TRUE(off.Values().empty());

    TEMA e2(2), e3(3);
    e2.Calc(five);
    EXPECT_TRUE(e2.Values().empty());
    e3.Calc({1, 2, 3, 4});
    EXPECT_TRUE(e3.Values().empty());
    e3.Calc(five);
    ExpectArray(e3.Values(), {1, 1.5, 2.25, 3.125, 4.0625}, "TEMA 3 over 5");

    EXPECT_EQ(RangeMax({}, 0, 10, -7.0f), -7.0f);
    EXPECT_EQ(RangeMax({1, 5, 3}, -2, 10, 0), 5.0f);
    EXPECT_EQ(RangeMax({1, 5, 3}, 2, 2, 0), 3.0f);
    EXPECT_EQ(RangeMax({1, 5, 3}, 3, 9, 0), 0.0f);
    EXPECT_EQ(RangeMin({1, 5, 3}, 1, 2, 10), 3.0f);
    EXPECT_EQ(RangeMin({1, 5, 3}, 0, 1, -1), -1.0f);
}

TEST(CrossMarks, UpAndDownCrossingsOnRoundedValues) {
    const auto days = chartstest::TradingDays(30);
    TTechLine a(30), b(30, 1.0f);
    for (int i = 0; i < 30; ++i) a[i] = i < 10 ? 2.0f : i < 20 ? 0.5f : 1.5f;
    const auto marks = CrossMarks(days, a, b);
    ASSERT_EQ(marks.size(), 2u);
    EXPECT_EQ(marks[0], (TTechMarker{static_cast<std::int32_t>(days[10]), kMarkCrossDown}));
    EXPECT_EQ(marks[1], (TTechMarker{static_cast<std::int32_t>(days[20]), kMarkCrossUp}));

    // Equal after rounding to two decimals: 1.004 and 1.0 do not differ.
    EXPECT_TRUE(CrossMarks(days, TTechLine(30, 1.004f), TTechLine(30, 1.0f)).empty());
    TTechLine wobble(30, 1.0f);
    for (int i = 0; i < 30; i += 2) wobble[i] = 1.004f;
    EXPECT_TRUE(CrossMarks(days, wobble, TTechLine(30, 1.0f)).empty());
    // The first differing bar only sets the state; equal bars in between are skipped.
    TTechLine c(30, 1.0f);
    c[3] = 0.0f, c[7] = 2.0f;
    const auto one = CrossMarks(days, c, TTechLine(30, 1.0f));
    ASSERT_EQ(one.size(), 1u);
    EXPECT_EQ(one[0].date, static_cast<std::int32_t>(days[7]));
    // A line shorter than the bars, or a value that is not a number: no marks at all.
    EXPECT_TRUE(CrossMarks(days, TTechLine(29, 2.0f), b).empty());
    TTechLine bad = a;
    bad[25] = std::nanf("");
    EXPECT_TRUE(CrossMarks(days, bad, b).empty());
    // Dates carry the day-file marker above 10^8 away.
    const std::vector<std::uint32_t> marked{120260105, 120260106, 120260107};
    const auto m = CrossMarks(marked, {2, 0, 2}, {1, 1, 1});
    ASSERT_EQ(m.size(), 2u);
    EXPECT_EQ(m[0].date, 20260106);
}

// Values whose 32-bit product with 100 is exactly a half: the float product rounds to the even
// neighbour, where a double product lies a hair off the tie and rounds to the other one.
TEST(CrossMarks, TiesOfTheFloatProductGoToTheEvenNeighbour) {
    const std::vector<std::uint32_t> days{20260105, 20260106};
    struct Tie {
        float value;
        std::int32_t even;   // its hundredfold as the marks round it
        std::int32_t wider;  // what a double product would round it to
    } ties[] = {{0x1.eb851ep-7f, 2, 1},  // 0.0149999997: 1.5 in float
                {0.025f, 2, 3},          // 0.0250000004: 2.5
                {0.055f, 6, 5},          // 0.0549999997: 5.5
                {0.085f, 8, 9},          // 0.0850000009: 8.5
                {1.015f, 102, 101}};     // 1.01499999: 101.5
    for (const Tie& t : ties) {
        SCOPED_TRACE(t.value);
        // Bar 0 sets the state on the side the wider rounding would cross to; on bar 1 the value
        // meets its even neighbour, which counts as equal and leaves no mark.
        const float start = t.wider > t.even ? 0.0f : 1.0f;
        EXPECT_TRUE(CrossMarks(days, {start, t.value}, {0.5f, static_cast<float>(t.even) / 100}).empty());
        // Above the cent below it and below the cent above it: a crossing each way.
        const float below = static_cast<float>(t.even - 1) / 100, above = static_cast<float>(t.even + 1) / 100;
        EXPECT_EQ(CrossMarks(days, {0.0f, t.value}, {0.5f, below}).size(), 1u);
        EXPECT_EQ(CrossMarks(days, {1.0f, t.value}, {0.5f, above}).size(), 1u);
    }
}

// The marks as the plain definition computes them: both products rounded by the library, compared
// as 64-bit integers bar by bar.
std::vector<TTechMarker> PlainCrossMarks(const std::vector<std::uint32_t>& dates, const TTechLine& first,
                                         const TTechLine& second) {
    std::vector<TTechMarker> marks;
    bool started = false, up = false;
    for (std::size_t i = 0; i < dates.size(); ++i) {
        const float fa = first[i] * 100.0f, fb = second[i] * 100.0f;
        if (!std::isfinite(fa) || !std::isfinite(fb) || std::fabs(fa) > 9e18f || std::fabs(fb) > 9e18f) return {};
        const auto a = static_cast<std::int64_t>(std::nearbyint(static_cast<double>(fa)));
        const auto b = static_cast<std::int64_t>(std::nearbyint(static_cast<double>(fb)));
        if (a == b) continue;
        if (started && (a > b) != up) marks.push_back({static_cast<std::int32_t>(dates[i] % 100000000u), a > b ? kMarkCrossUp : kMarkCrossDown});
        started = true, up = a > b;
    }
    return marks;
}

// Lines drawn from a few values near each other (many bars equal after rounding, many crossings)
// over lengths around the blocks the marks are taken in, a spoiling value late in a long series,
// and values of every size.
TEST(CrossMarks, AgreeWithThePlainDefinition) {
    std::uint64_t seed = 12345;
    auto pick = [&seed](const std::vector<float>& from) {
        seed ^= seed << 13, seed ^= seed >> 7, seed ^= seed << 17;
        return from[seed % from.size()];
    };
    const std::vector<float> close{1.0f, 1.004f, 1.005f, 1.006f, 0.995f, 0.025f, 0.035f, -0.025f, 0.0f, -0.0f},
        sizes{0.0f,       1e-30f,     -1e-30f,     83886.08f,   83886.1f,   -83886.08f, 167772.16f,
              1e15f,      -1e15f,     8.9e16f,     -8.9e16f,
              // hundredfolds that are halves above 2^22, and the largest and smallest 32-bit integers
              // beside the products just outside them
              41943.045f, -41943.045f, 50000.015f, 21474834.0f, -21474834.0f, 21474836.0f, -21474836.0f};
    struct Case {
        const char* what;
        std::size_t bars;
        const std::vector<float>& values;
        float spoiler;  // put at the last bar unless 0
    } cases[] = {
        {"one bar", 1, close, 0},
        {"a block less one", 511, close, 0},
        {"one block", 512, close, 0},
        {"a block and one", 513, close, 0},
        {"many blocks", 5000, close, 0},
        {"every size", 5000, sizes, 0},
        {"a NaN at the end", 3000, close, std::nanf("")},
        {"an infinity at the end", 3000, close, INFINITY},
        {"too large a product", 3000, sizes, 1e17f},
    };
    for (const bool wide : {false, true}) {
        AllowWideVectors(wide);
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (wide ? ", wide vectors" : ", baseline vectors"));
            std::vector<std::uint32_t> dates(c.bars);
            for (std::size_t i = 0; i < c.bars; ++i) dates[i] = 120000000u + static_cast<std::uint32_t>(i);
            TTechLine a(c.bars), b(c.bars);
            for (std::size_t i = 0; i < c.bars; ++i) a[i] = pick(c.values), b[i] = pick(c.values);
            if (c.spoiler != 0) a.back() = c.spoiler;
            const auto want = PlainCrossMarks(dates, a, b);
            EXPECT_EQ(CrossMarks(dates, a, b), want);
            if (c.spoiler != 0)
                EXPECT_TRUE(want.empty());
            else if (c.bars > 100)
                EXPECT_GT(want.size(), c.bars / 20);
        }
    }
    AllowWideVectors(true);
}

TEST(CrossMarks, EachIndicatorComparesItsOwnPair) {
    TStaticTechCalcEngine engine;
    engine.SetData(chartstest::MakeBars(
        {{20260105, 1, 1, 1, 1, 1, 1}, {20260106, 1, 1, 1, 1, 1, 1}, {20260107, 1, 1, 1, 1, 1, 1}}));
    const TTechLine cross{2, 0, 2}, flat{1, 1, 1};
    struct Case {
        const char* name;
        int first, second;
    } cases[] = {{"MACD", 0, 1}, {"VMA", 0, 1},   {"CCI", 2, 3},   {"SAR", 4, 0},
                 {"EMV", 1, 2},  {"OBV", -1, -1}, {"BOLL", -1, -1}};
    for (const auto& c : cases) {
        TTechValue values(7, flat);
        if (c.first >= 0) values[c.first] = cross;
        TTechMarkerData marks;
        marks.marks.push_back({1, 1});
        engine.CalcMarkers(c.name, values, marks);
        EXPECT_EQ(marks.marks.size(), c.first >= 0 ? 2u : 0u) << c.name;
    }
    // Too few lines for the pair: no marks.
    TTechMarkerData marks;
    engine.CalcMarkers("SAR", TTechValue(2, cross), marks);
    EXPECT_TRUE(marks.marks.empty());
}

}  // namespace

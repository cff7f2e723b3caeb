// Every indicator, bit for bit: digests of all lines over long and short generated series with the
// shipped parameters and with every period at 1, 12 and 999, against digests recorded from the
// engine before its work buffers were reused. One engine and one result object serve every call,
// so a buffer that keeps values from an earlier call (or an earlier, longer series) shows up.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdio>
#include <map>

#include "charts/ChartsTestSupport.h"
#include "quote/charts/technical/BaseKLine.h"
#include "quote/charts/technical/TechEngine.h"
#include "quote/charts/technical/TechRoutines.h"

using namespace velmora;
using namespace velmora::charts;
using namespace chartstest;

namespace {

struct Digest {
    const char* name;
    std::uint64_t value;
};

// Recorded from the engine as it was before the buffer reuse; a changed bit anywhere changes these.
const Digest kRecorded[] = {
#include "charts/indicator_digests.inc"
};

// The crossing marks of every indicator that has them, over the same series, as the chart computes
// them; recorded before their rounding became an instruction.
const Digest kRecordedMarks[] = {
#include "charts/indicator_mark_digests.inc"
};

// A random walk with what makes indicators take their side paths: flat stretches (equal closes,
// high = low), bars without volume or amount, gaps and a crash to a tiny price.
THisData2 Walk(std::size_t n, std::uint64_t seed) {
    std::vector<Bar> bars;
    const auto days = TradingDays(n);
    auto next = [&seed] {
        seed ^= seed << 13, seed ^= seed >> 7, seed ^= seed << 17;
        return static_cast<float>(seed % 100000) / 100000.0f;
    };
    float price = 12.5f;
    for (std::size_t i = 0; i < n; ++i) {
        const bool flat = (i / 97) % 5 == 3;
        const float open = flat ? price : price * (1 + (next() - 0.5f) * 0.02f);
        if (!flat) price = std::max(0.01f, price * (1 + (next() - 0.5f) * 0.06f));
        if (i % 1013 == 500) price *= 0.02f;  // crash
        if (i % 1013 == 700) price *= 40.0f;  // recovery
        const float high = flat ? price : std::max(open, price) * (1 + next() * 0.015f);
        const float low = flat ? price : std::min(open, price) * (1 - next() * 0.015f);
        const float volume = i % 37 == 5 ? 0.0f : 100.0f + std::floor(next() * 90000.0f);
        bars.push_back({days[i], open, high, low, price, volume * price, volume});
    }
    return MakeBars(bars);
}

TStockData LevelTwoSeries(std::size_t n) {
    TStockData stock;
    std::vector<THandRate> rates;
    std::vector<TInner_Outter> innerOuter;
    std::vector<TBigOrder> big;
    std::vector<TTractorNum> tractors;
    std::vector<float> relative;
    for (std::size_t k = 0; k < n; ++k) {
        const auto i = static_cast<std::int32_t>(k);
        const float f = static_cast<float>(k);
        rates.push_back({20200101 + i, 0.5f + f * 0.01f});
        innerOuter.push_back({20200101 + i, 1000 + f * 3, 900 + f * 5});
        big.push_back({20200101 + i, {f * 0.5f, -f * 0.25f}});
        tractors.push_back({20200101 + i, i % 9});
        relative.push_back(std::sin(f) * 2);
    }
    stock.handRates.Replace(rates), stock.innerOuter.Replace(innerOuter), stock.bigOrders.Replace(big);
    stock.tractorNums.Replace(tractors), stock.relativeChange.Replace(relative);
    return stock;
}

// The shipped parameter file with every value replaced by `period`.
std::string EveryPeriod(int period) {
    std::string text;
    for (const auto& section : TTechParam::LoadFromFile(VELMORA_TECHPARAM_FILE)) {
        text += "[" + section.name + "]\nParamSet=";
        for (std::size_t k = 0; k < section.params.size(); ++k)
            text += (k ? "," : "") + section.params[k].name + "[" + std::to_string(period) + "]";
        text += "\n";
    }
    return text;
}

std::string ShippedText() {
    std::ifstream in(VELMORA_TECHPARAM_FILE, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void Mix(std::uint64_t& h, std::uint64_t word) {
    for (int b = 0; b < 8; ++b) {
        h ^= (word >> (8 * b)) & 0xFF;
        h *= 1099511628211ull;
    }
}

// The shipped parameters and every period at 1, 12 and 999.
std::vector<std::unique_ptr<TestParams>> ParamSets() {
    std::vector<std::unique_ptr<TestParams>> paramSets;
    paramSets.push_back(std::make_unique<TestParams>(ShippedText()));
    for (int period : {1, 12, 999}) paramSets.push_back(std::make_unique<TestParams>(EveryPeriod(period)));
    return paramSets;
}

// Long, then short, then long again: a reused buffer must not keep what a longer call left.
std::vector<THisData2> Series() {
    return {Walk(30000, 88172645463325252ull), Walk(3, 7), Walk(250, 11), Walk(2100, 99991)};
}

std::string Table(const std::map<std::string, std::uint64_t>& digests) {
    std::string table;
    for (const auto& [name, value] : digests) {
        char row[64];
        std::snprintf(row, sizeof row, "{\"%s\", 0x%016llxull},\n", name.c_str(), static_cast<unsigned long long>(value));
        table += row;
    }
    return table;
}

// Both forms of the vector kernels: the baseline one and, where the processor has it, the 256-bit one.
class IndicatorDigestTest : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override { routines::AllowWideVectors(GetParam()); }
    void TearDown() override { routines::AllowWideVectors(true); }
};
INSTANTIATE_TEST_SUITE_P(VectorForms, IndicatorDigestTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Wide" : "Baseline"; });

TEST_P(IndicatorDigestTest, EveryIndicatorGivesTheRecordedBits) {
    const auto paramSets = ParamSets();
    const std::vector<THisData2> series = Series();

    std::map<std::string, std::uint64_t> digests;
    for (const auto& entry : IndicatorTable()) digests[entry.name] = 14695981039346656037ull;
    TStaticTechCalcEngine engine;
    engine.SetStockData(LevelTwoSeries(2500));
    TTechValue values;
    for (const auto& params : paramSets) {
        engine.SetTechParam(&params->params);
        for (const THisData2& bars : series) {
            engine.SetData(bars);
            for (const auto& entry : IndicatorTable()) {
                engine.Calc(entry.name, values);
                std::uint64_t& h = digests[entry.name];
                // An indicator drawn over the bars has the bars' open, high, low and close after its
                // lines, as its picture has them (they were copies among its lines when recorded).
                const bool overBars = entry.overBars && !values.empty();
                Mix(h, values.size() + (overBars ? 4 : 0));
                auto mixLine = [&h](const std::vector<float>& line) {
                    Mix(h, line.size());
                    for (float v : line) Mix(h, std::bit_cast<std::uint32_t>(v));
                };
                for (const TTechLine& line : values) mixLine(line);
                if (overBars) {
                    for (const auto* column : {&bars.open, &bars.high, &bars.low, &bars.close}) mixLine(column->Items());
                }
            }
        }
    }

    const std::string table = Table(digests);
    ASSERT_EQ(std::size(kRecorded), IndicatorTable().size()) << "today's table:\n" << table;
    for (const Digest& d : kRecorded)
        EXPECT_EQ(digests[d.name], d.value) << d.name << " changed; today's table:\n" << table;
}

// The chart's whole recalculation (lines, then marks) through one holder per indicator: every date
// and kind of every mark, bit for bit.
TEST_P(IndicatorDigestTest, EveryIndicatorGivesTheRecordedMarks) {
    const auto paramSets = ParamSets();
    const std::vector<THisData2> series = Series();
    auto engine = std::make_shared<TStaticTechCalcEngine>();
    engine->SetStockData(LevelTwoSeries(2500));
    std::map<std::string, std::uint64_t> digests;
    std::vector<TBaseTech> holders;
    for (const auto& entry : IndicatorTable()) {
        if (entry.markFirst < 0) continue;
        digests[entry.name] = 14695981039346656037ull;
        holders.emplace_back(engine, entry.name);
    }
    std::size_t marked = 0;
    for (const auto& params : paramSets) {
        engine->SetTechParam(&params->params);
        for (const THisData2& bars : series) {
            for (TBaseTech& holder : holders) {
                holder.Calc(bars);
                std::uint64_t& h = digests[holder.Name()];
                const auto& marks = holder.Markers().marks;
                Mix(h, marks.size());
                marked += marks.size();
                for (const TTechMarker& m : marks) Mix(h, static_cast<std::uint64_t>(m.date) << 32 | static_cast<std::uint32_t>(m.kind));
            }
        }
    }
    EXPECT_GT(marked, 10000u) << "the series cross too rarely to test the marks";
    const std::string table = Table(digests);
    ASSERT_EQ(std::size(kRecordedMarks), digests.size()) << "today's table:\n" << table;
    for (const Digest& d : kRecordedMarks)
        EXPECT_EQ(digests[d.name], d.value) << d.name << " changed; today's table:\n" << table;
}

}  // namespace

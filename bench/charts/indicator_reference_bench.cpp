// The engine's Bollinger bands and RSI against a widely used C library of indicators, whose
// published algorithms are written out here as plain loops (the library itself is not packaged
// for Debian 12): the same sine series, one process, bars per second on both sides. The library
// side writes into arrays it is handed, as the library does; the engine reuses its result lines
// and work arrays, made by a first call before the timing.
// Also the stochastic KDJ, whose work arrays are the ones the engine now keeps.
#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

#include "quote/charts/technical/TechEngine.h"
#include "quote/charts/technical/TechParam.h"

using namespace velmora;
using namespace velmora::charts;
namespace fs = std::filesystem;

namespace {

constexpr int kBollPeriod = 20;
constexpr double kBollDeviations = 2.0;
constexpr int kRsiPeriod = 14;

struct SineSeries {
    std::vector<float> close, high, low;
    THisData2 bars;

    explicit SineSeries(std::size_t n) : close(n), high(n), low(n) {
        std::vector<std::uint32_t> dates(n);
        std::vector<float> volume(n, 1000.0f), amount(n);
        for (std::size_t i = 0; i < n; ++i) {
            dates[i] = 20000101 + static_cast<std::uint32_t>(i);
            close[i] = 100.0f + 10.0f * static_cast<float>(std::sin(static_cast<double>(i) * 0.05));
            high[i] = close[i] + 0.5f;
            low[i] = close[i] - 0.5f;
            amount[i] = close[i] * volume[i];
        }
        bars.dates.Replace(dates), bars.open.Replace(close), bars.high.Replace(high), bars.low.Replace(low);
        bars.close.Replace(close), bars.amount.Replace(amount), bars.volume.Replace(volume);
    }
};

const SineSeries& Series(std::size_t n) {
    static std::map<std::size_t, std::unique_ptr<SineSeries>> made;
    auto& slot = made[n];
    if (!slot) slot = std::make_unique<SineSeries>(n);
    return *slot;
}

// The shipped parameters with the periods of the comparison: BOLL over 20 bars, RSI1 over 14.
const TTechParam& Params() {
    static const std::unique_ptr<TTechParam> params = [] {
        const fs::path folder = fs::temp_directory_path() / ("velmora-bench-reference-" + std::to_string(::getpid()));
        fs::create_directories(folder);
        std::ofstream(folder / "techparam.cfg") << "[BOLL]\nParamSet=N[20]\n[RSI]\nParamSet=N1[14],N2[12],M[6]\n"
                                                   "[KDJ]\nParamSet=N[9],M1[3],M2[3]\n";
        auto made = std::make_unique<TTechParam>(folder);
        fs::remove_all(folder);
        return made;
    }();
    return *params;
}

// Bollinger bands as the library computes them: a simple average by running sum, the deviation
// from the running sum of squares less the squared average.
void ReferenceBbands(const std::vector<float>& in, int period, double devs, std::vector<double>& upper,
                     std::vector<double>& middle, std::vector<double>& lower) {
    const std::size_t n = in.size();
    double total = 0, total2 = 0;
    for (int i = 0; i < period - 1; ++i) {
        total += in[i];
        total2 += static_cast<double>(in[i]) * in[i];
    }
    for (std::size_t i = period - 1, out = 0; i < n; ++i, ++out) {
        const double x = in[i];
        total += x;
        total2 += x * x;
        const double mean = total / period;
        const double variance = total2 / period - mean * mean;
        const double sd = variance > 0 ? std::sqrt(variance) : 0.0;
        middle[out] = mean;
        upper[out] = mean + devs * sd;
        lower[out] = mean - devs * sd;
        const double old = in[i - (period - 1)];
        total -= old;
        total2 -= old * old;
    }
}

// RSI as the library computes it: the first averages of gains and losses over the period, then
// Wilder's smoothing avg = (avg (period - 1) + change) / period.
void ReferenceRsi(const std::vector<float>& in, int period, std::vector<double>& out) {
    const std::size_t n = in.size();
    double gain = 0, loss = 0;
    for (int i = 1; i <= period; ++i) {
        const double d = static_cast<double>(in[i]) - in[i - 1];
        if (d < 0) loss -= d; else gain += d;
    }
    gain /= period;
    loss /= period;
    std::size_t k = 0;
    out[k++] = gain + loss != 0 ? 100.0 * (gain / (gain + loss)) : 0.0;
    for (std::size_t i = period + 1; i < n; ++i) {
        const double d = static_cast<double>(in[i]) - in[i - 1];
        gain *= period - 1;
        loss *= period - 1;
        if (d < 0) loss -= d; else gain += d;
        gain /= period;
        loss /= period;
        out[k++] = gain + loss != 0 ? 100.0 * (gain / (gain + loss)) : 0.0;
    }
}

void BM_ReferenceBollinger(benchmark::State& state) {
    const SineSeries& s = Series(static_cast<std::size_t>(state.range(0)));
    std::vector<double> upper(s.close.size()), middle(s.close.size()), lower(s.close.size());
    for (auto _ : state) {
        ReferenceBbands(s.close, kBollPeriod, kBollDeviations, upper, middle, lower);
        benchmark::DoNotOptimize(upper.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_ReferenceRsi(benchmark::State& state) {
    const SineSeries& s = Series(static_cast<std::size_t>(state.range(0)));
    std::vector<double> out(s.close.size());
    for (auto _ : state) {
        ReferenceRsi(s.close, kRsiPeriod, out);
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void RunEngine(benchmark::State& state, const char* name) {
    const SineSeries& s = Series(static_cast<std::size_t>(state.range(0)));
    TStaticTechCalcEngine engine;
    engine.SetTechParam(&Params());
    engine.SetData(s.bars);
    TTechValue values;
    engine.Calc(name, values);  // the first call over these bars makes the engine's arrays
    for (auto _ : state) {
        engine.Calc(name, values);
        benchmark::DoNotOptimize(values.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_EngineBollinger(benchmark::State& state) { RunEngine(state, "BOLL"); }
void BM_EngineRsi(benchmark::State& state) { RunEngine(state, "RSI"); }
void BM_EngineKdj(benchmark::State& state) { RunEngine(state, "KDJ"); }

// Each pair side by side, so that a drift of the machine's speed touches both.
BENCHMARK(BM_ReferenceBollinger)->Arg(7500)->Arg(1000000);
BENCHMARK(BM_EngineBollinger)->Arg(7500)->Arg(1000000);
BENCHMARK(BM_ReferenceRsi)->Arg(7500)->Arg(1000000);
BENCHMARK(BM_EngineRsi)->Arg(7500)->Arg(1000000);
BENCHMARK(BM_EngineKdj)->Arg(7500)->Arg(1000000);

}  // namespace

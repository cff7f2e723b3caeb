// The engine's EXPMA, MACD, KDJ, DMI, RSI and BOLL against Tulip Indicators 0.8.20 and TA-Lib (the
// C sources of the npm packages tulind 0.8.20 and talib 1.1.6, compiled with the engine's flags).
// One random-walk series of 7,500 and of 1,000,000 bars; the libraries read it as doubles made
// before the timing, the engine as the floats it keeps. Each indicator's three runs (Tulip, the
// engine, TA-Lib) are registered one after the other, so that a drift of the machine's speed touches
// all three; times are the CPU time of the benchmark's thread. Each side computes the same lines,
// named beside each comparison; the libraries write into arrays they are handed and the engine
// reuses its result lines and work arrays, made by a first call before the timing.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

#include "RandomWalkBars.h"
#include "quote/charts/technical/TechEngine.h"
#include "quote/charts/technical/TechParam.h"

extern "C" {
#include "indicators.h"
#include "ta_libc.h"
}

using namespace velmora;
using namespace velmora::charts;
namespace fs = std::filesystem;

namespace {

// The shared random walk, as the engine keeps it and as doubles for the libraries.
struct Walk {
    THisData2 bars;
    std::vector<double> high, low, close;

    explicit Walk(std::size_t n) {
        const bench::TRandomWalk walk(n);
        bars = walk.Bars();
        high.assign(walk.high.begin(), walk.high.end());
        low.assign(walk.low.begin(), walk.low.end());
        close.assign(walk.close.begin(), walk.close.end());
    }
};

const Walk& Series(std::size_t n) {
    static const Walk small(7500), large(1000000);
    return n == small.close.size() ? small : large;
}

// The periods of the comparisons (RSI's first line over 14 bars instead of the shipped 6).
const TTechParam& Params() {
    static const std::unique_ptr<TTechParam> params = [] {
        const fs::path folder = fs::temp_directory_path() / ("velmora-bench-anchors-" + std::to_string(::getpid()));
        fs::create_directories(folder);
        std::ofstream(folder / "techparam.cfg")
            << "[EXPMA]\nParamSet=N1[12],N2[50]\n[MACD]\nParamSet=SHORT[12],LONG[26],MID[9]\n"
               "[KDJ]\nParamSet=N[9],M1[3],M2[3]\n[DMI]\nParamSet=N[14]\n"
               "[RSI]\nParamSet=N1[14],N2[12],M[6]\n[BOLL]\nParamSet=N[20]\n";
        auto made = std::make_unique<TTechParam>(folder);
        fs::remove_all(folder);
        return made;
    }();
    return *params;
}

// Output arrays of one library run, kept across iterations.
struct Outputs {
    std::vector<std::vector<double>> lines;
    Outputs(std::size_t count, std::size_t n) : lines(count, std::vector<double>(n)) {}
    double* operator[](std::size_t k) { return lines[k].data(); }
};

using LibraryRun = std::function<void(const Walk&, Outputs&)>;

void RunLibrary(benchmark::State& state, std::size_t lines, const LibraryRun& run) {
    const Walk& w = Series(static_cast<std::size_t>(state.range(0)));
    Outputs out(lines, w.close.size());
    for (auto _ : state) {
        run(w, out);
        benchmark::DoNotOptimize(out.lines.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void RunEngine(benchmark::State& state, const std::string& name) {
    const Walk& w = Series(static_cast<std::size_t>(state.range(0)));
    TStaticTechCalcEngine engine;
    engine.SetTechParam(&Params());
    engine.SetData(w.bars);
    TTechValue values;
    engine.Calc(name, values);  // the first call over these bars makes the engine's arrays
    for (auto _ : state) {
        engine.Calc(name, values);
        benchmark::DoNotOptimize(values.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// --- Tulip Indicators ---------------------------------------------------------------------------

void Tulip(int (*indicator)(int, const TI_REAL* const*, const TI_REAL*, TI_REAL* const*), int size,
           std::initializer_list<const double*> inputs, std::initializer_list<double> options,
           std::initializer_list<double*> outputs) {
    std::array<const double*, 4> in{};
    std::array<double, 4> opt{};
    std::array<double*, 4> out{};
    std::copy(inputs.begin(), inputs.end(), in.begin());
    std::copy(options.begin(), options.end(), opt.begin());
    std::copy(outputs.begin(), outputs.end(), out.begin());
    indicator(size, in.data(), opt.data(), out.data());
}

// J = 3K - 2D beside a stochastic's K and D, over the bars the library filled.
void KdjJ(const double* k, const double* d, double* j, int count) {
    for (int i = 0; i < count; ++i) j[i] = 3 * k[i] - 2 * d[i];
}

// Two exponential averages, 12 and 50: EXPMA's two lines.
void TulipExpma(const Walk& w, Outputs& o) {
    const int n = static_cast<int>(w.close.size());
    Tulip(ti_ema, n, {w.close.data()}, {12}, {o[0]});
    Tulip(ti_ema, n, {w.close.data()}, {50}, {o[1]});
}
// MACD(12, 26, 9): the difference, its signal average and their difference, as the engine's DIF, DEA, MACD.
void TulipMacd(const Walk& w, Outputs& o) {
    Tulip(ti_macd, static_cast<int>(w.close.size()), {w.close.data()}, {12, 26, 9}, {o[0], o[1], o[2]});
}
// stoch(9, 3, 3) and J from its K and D: the engine's K, D, J.
void TulipKdj(const Walk& w, Outputs& o) {
    const int n = static_cast<int>(w.close.size());
    Tulip(ti_stoch, n, {w.high.data(), w.low.data(), w.close.data()}, {9, 3, 3}, {o[0], o[1]});
    const double options[] = {9, 3, 3};
    KdjJ(o[0], o[1], o[2], n - ti_stoch_start(options));
}
// di(14) and adx(14) and adxr(14): the engine's PDI, MDI, ADX, ADXR.
void TulipDmi(const Walk& w, Outputs& o) {
    const int n = static_cast<int>(w.close.size());
    Tulip(ti_di, n, {w.high.data(), w.low.data(), w.close.data()}, {14}, {o[0], o[1]});
    Tulip(ti_adx, n, {w.high.data(), w.low.data(), w.close.data()}, {14}, {o[2]});
    Tulip(ti_adxr, n, {w.high.data(), w.low.data(), w.close.data()}, {14}, {o[3]});
}
// di(14) and adx(14) alone: PDI, MDI, ADX without ADXR.
void TulipDiAdx(const Walk& w, Outputs& o) {
    const int n = static_cast<int>(w.close.size());
    Tulip(ti_di, n, {w.high.data(), w.low.data(), w.close.data()}, {14}, {o[0], o[1]});
    Tulip(ti_adx, n, {w.high.data(), w.low.data(), w.close.data()}, {14}, {o[2]});
}
// rsi(14), rsi(12) and sma(6) of the first: the engine's RSI1, RSI2, RSIMA.
void TulipRsi(const Walk& w, Outputs& o) {
    const int n = static_cast<int>(w.close.size());
    Tulip(ti_rsi, n, {w.close.data()}, {14}, {o[0]});
    Tulip(ti_rsi, n, {w.close.data()}, {12}, {o[1]});
    Tulip(ti_sma, n - 14, {o[0]}, {6}, {o[2]});
}
// bbands(20, 2): lower, middle and upper band, the engine's MID, UPPER, LOWER.
void TulipBoll(const Walk& w, Outputs& o) {
    Tulip(ti_bbands, static_cast<int>(w.close.size()), {w.close.data()}, {20, 2}, {o[2], o[0], o[1]});
}

// --- TA-Lib -------------------------------------------------------------------------------------

void TalibExpma(const Walk& w, Outputs& o) {
    const int last = static_cast<int>(w.close.size()) - 1;
    int begin, count;
    TA_EMA(0, last, w.close.data(), 12, &begin, &count, o[0]);
    TA_EMA(0, last, w.close.data(), 50, &begin, &count, o[1]);
}
void TalibMacd(const Walk& w, Outputs& o) {
    int begin, count;
    TA_MACD(0, static_cast<int>(w.close.size()) - 1, w.close.data(), 12, 26, 9, &begin, &count, o[0], o[1], o[2]);
}
void TalibKdj(const Walk& w, Outputs& o) {
    int begin, count;
    TA_STOCH(0, static_cast<int>(w.close.size()) - 1, w.high.data(), w.low.data(), w.close.data(), 9, 3, TA_MAType_SMA,
             3, TA_MAType_SMA, &begin, &count, o[0], o[1]);
    KdjJ(o[0], o[1], o[2], count);
}
void TalibDmi(const Walk& w, Outputs& o) {
    const int last = static_cast<int>(w.close.size()) - 1;
    const double *h = w.high.data(), *l = w.low.data(), *c = w.close.data();
    int begin, count;
    TA_PLUS_DI(0, last, h, l, c, 14, &begin, &count, o[0]);
    TA_MINUS_DI(0, last, h, l, c, 14, &begin, &count, o[1]);
    TA_ADX(0, last, h, l, c, 14, &begin, &count, o[2]);
    TA_ADXR(0, last, h, l, c, 14, &begin, &count, o[3]);
}
void TalibRsi(const Walk& w, Outputs& o) {
    const int last = static_cast<int>(w.close.size()) - 1;
    int begin, count;
    TA_RSI(0, last, w.close.data(), 12, &begin, &count, o[1]);
    TA_RSI(0, last, w.close.data(), 14, &begin, &count, o[0]);
    TA_SMA(0, count - 1, o[0], 6, &begin, &count, o[2]);
}
void TalibBoll(const Walk& w, Outputs& o) {
    int begin, count;
    TA_BBANDS(0, static_cast<int>(w.close.size()) - 1, w.close.data(), 20, 2, 2, TA_MAType_SMA, &begin, &count, o[1],
              o[0], o[2]);
}

struct Comparison {
    const char* name;       // the engine's indicator
    std::size_t lines;      // the lines each side computes
    LibraryRun tulip, talib;
};

const int kRegistered = [] {
    TA_Initialize();
    Params();
    const Comparison comparisons[] = {
        {"EXPMA", 2, TulipExpma, TalibExpma}, {"MACD", 3, TulipMacd, TalibMacd}, {"KDJ", 3, TulipKdj, TalibKdj},
        {"DMI", 4, TulipDmi, TalibDmi},       {"RSI", 3, TulipRsi, TalibRsi},    {"BOLL", 3, TulipBoll, TalibBoll},
    };
    for (const int bars : {7500, 1000000}) {
        for (const Comparison& c : comparisons) {
            const std::string tail = std::string("/") + c.name;
            benchmark::RegisterBenchmark(("Tulip" + tail).c_str(), RunLibrary, c.lines, c.tulip)->Arg(bars);
            benchmark::RegisterBenchmark(("Engine" + tail).c_str(), RunEngine, std::string(c.name))->Arg(bars);
            benchmark::RegisterBenchmark(("TaLib" + tail).c_str(), RunLibrary, c.lines, c.talib)->Arg(bars);
        }
        // DMI's ADXR line left out of the anchor: di + adx only (three lines of the engine's four).
        benchmark::RegisterBenchmark("TulipDiAdx/DMI", RunLibrary, std::size_t{3}, LibraryRun(TulipDiAdx))->Arg(bars);
    }
    return 0;
}();

}  // namespace

// The engine's EXPMA, MACD, KDJ, DMI, RSI and BOLL against Tulip Indicators 0.8.20 and TA-Lib (the
// C sources of the npm packages tulind 0.8.20 and talib 1.1.6, compiled with the engine's flags,
// once for the baseline instruction set and once for AVX2, which the engine's vector kernels pick
// where the processor has it). The engine is timed twice: its Calc alone ("Engine") and what the
// chart runs on each recalculation, lines and crossing marks ("Chart"; "ChartBaseline" with the
// engine's baseline vector kernels, as on a processor without AVX2). One random-walk series of
// 7,500 and of 1,000,000 bars; the libraries read it as doubles made before the timing, the engine
// as the floats it keeps. Each indicator's runs are registered one after the other, so that a
// drift of the machine's speed touches all of them; times are the CPU time of the benchmark's thread. Each side computes the same lines,
// named beside each comparison; the libraries write into arrays they are handed and the engine
// reuses its result lines and work arrays, made by a first call before the timing. Where an anchor
// computes the engine's very lines (EXPMA: Tulip's averages; MACD: TA-Lib's three lines), the
// engine's values are checked against it before the timing, and the run fails when they differ.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

#include "RandomWalkBars.h"
#include "quote/charts/technical/BaseKLine.h"
#include "quote/charts/technical/TechEngine.h"
#include "quote/charts/technical/TechParam.h"
#include "quote/charts/technical/TechRoutines.h"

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

// Where an anchor computes the same lines as the engine, how far the engine's values lie from the
// anchor's, before any timing: the largest difference over the bars compared, against the largest
// close. A library's k-th value belongs to bar begin + k; bars before `from` are left out, where the
// libraries start their averages otherwise than the engine (TA-Lib from the mean of the first
// bars, the engine from the first close) and the difference has not yet died away. Tulip's
// MACD(12, 26) runs with the fixed factors 0.15 and 0.075 instead of 2/13 and 2/27: the same work,
// other lines, so the engine's MACD is compared with TA-Lib's.
struct Agreement {
    const char* with;
    double worst;  // relative to the largest close
};
constexpr double kAgreementLimit = 1e-5;  // the engine keeps floats: about ten of their steps

double WorstDifference(const TTechValue& engine, const Outputs& library, std::size_t lines, std::size_t begin,
                       std::size_t from, const Walk& w) {
    const double scale = *std::max_element(w.close.begin(), w.close.end());
    double worst = 0;
    for (std::size_t k = 0; k < lines; ++k)
        for (std::size_t bar = std::max(begin, from); bar < w.close.size(); ++bar)
            worst = std::max(worst, std::abs(engine[k][bar] - library.lines[k][bar - begin]) / scale);
    return worst;
}

std::vector<Agreement> Agreements(const std::string& name, const TTechValue& engine, const Walk& w);

// Fails the run when the engine's lines differ from an anchor's that computes the same lines, and
// shows the largest difference.
bool CheckAgreement(benchmark::State& state, const std::string& name, const TTechValue& values, const Walk& w) {
    for (const Agreement& a : Agreements(name, values, w)) {
        state.counters[std::string("diff_") + a.with] = a.worst;
        if (!(a.worst <= kAgreementLimit)) {
            state.SkipWithError((name + ": the engine's lines differ from " + a.with + "'s").c_str());
            return false;
        }
    }
    return true;
}

void RunEngine(benchmark::State& state, const std::string& name) {
    const Walk& w = Series(static_cast<std::size_t>(state.range(0)));
    TStaticTechCalcEngine engine;
    engine.SetTechParam(&Params());
    engine.SetData(w.bars);
    TTechValue values;
    engine.Calc(name, values);  // the first call over these bars makes the engine's arrays
    if (!CheckAgreement(state, name, values, w)) return;
    for (auto _ : state) {
        engine.Calc(name, values);
        benchmark::DoNotOptimize(values.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// What the chart runs on each recalculation (TBaseTech::Calc): the bars handed over, the lines and
// the crossing marks of their first two lines; with the wide vector kernels where the processor
// has them, or with the baseline ones.
void RunChart(benchmark::State& state, const std::string& name, bool wide) {
    routines::AllowWideVectors(wide);
    struct Restore {
        ~Restore() { routines::AllowWideVectors(true); }
    } restore;
    const Walk& w = Series(static_cast<std::size_t>(state.range(0)));
    auto engine = std::make_shared<TStaticTechCalcEngine>();
    engine->SetTechParam(&Params());
    TBaseTech tech(engine, name);
    tech.Calc(w.bars);  // the first call over these bars makes the engine's arrays
    if (!CheckAgreement(state, name, tech.GetValues(), w)) return;
    for (auto _ : state) {
        tech.Calc(w.bars);
        benchmark::DoNotOptimize(tech.GetValues().data());
        benchmark::DoNotOptimize(tech.Markers().marks.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.counters["marks"] = static_cast<double>(tech.Markers().marks.size());
}

// --- The libraries' two builds ------------------------------------------------------------------

// The functions of one build of each library: the baseline build and the AVX2 build (its symbols
// prefixed avx2_, see PrefixSymbols.cmake).
using TulipIndicator = int (*)(int, const TI_REAL* const*, const TI_REAL*, TI_REAL* const*);
struct TulipApi {
    TulipIndicator ema, macd, stoch, di, adx, adxr, rsi, sma, bbands;
    int (*stochStart)(const TI_REAL*);
};
struct TalibApi {
    decltype(&TA_EMA) ema;
    decltype(&TA_MACD) macd;
    decltype(&TA_STOCH) stoch;
    decltype(&TA_PLUS_DI) plusDi;
    decltype(&TA_MINUS_DI) minusDi;
    decltype(&TA_ADX) adx;
    decltype(&TA_ADXR) adxr;
    decltype(&TA_RSI) rsi;
    decltype(&TA_SMA) sma;
    decltype(&TA_BBANDS) bbands;
    decltype(&TA_Initialize) initialize;
};

}  // namespace

extern "C" {
decltype(ti_ema) avx2_ti_ema;
decltype(ti_macd) avx2_ti_macd;
decltype(ti_stoch) avx2_ti_stoch;
decltype(ti_stoch_start) avx2_ti_stoch_start;
decltype(ti_di) avx2_ti_di;
decltype(ti_adx) avx2_ti_adx;
decltype(ti_adxr) avx2_ti_adxr;
decltype(ti_rsi) avx2_ti_rsi;
decltype(ti_sma) avx2_ti_sma;
decltype(ti_bbands) avx2_ti_bbands;
decltype(TA_EMA) avx2_TA_EMA;
decltype(TA_MACD) avx2_TA_MACD;
decltype(TA_STOCH) avx2_TA_STOCH;
decltype(TA_PLUS_DI) avx2_TA_PLUS_DI;
decltype(TA_MINUS_DI) avx2_TA_MINUS_DI;
decltype(TA_ADX) avx2_TA_ADX;
decltype(TA_ADXR) avx2_TA_ADXR;
decltype(TA_RSI) avx2_TA_RSI;
decltype(TA_SMA) avx2_TA_SMA;
decltype(TA_BBANDS) avx2_TA_BBANDS;
decltype(TA_Initialize) avx2_TA_Initialize;
}

namespace {

constexpr TulipApi kTulip{ti_ema, ti_macd, ti_stoch, ti_di, ti_adx, ti_adxr, ti_rsi, ti_sma, ti_bbands, ti_stoch_start};
constexpr TulipApi kTulipAvx2{avx2_ti_ema, avx2_ti_macd, avx2_ti_stoch, avx2_ti_di,    avx2_ti_adx,
                              avx2_ti_adxr, avx2_ti_rsi, avx2_ti_sma,  avx2_ti_bbands, avx2_ti_stoch_start};
constexpr TalibApi kTalib{TA_EMA, TA_MACD, TA_STOCH, TA_PLUS_DI, TA_MINUS_DI, TA_ADX,
                          TA_ADXR, TA_RSI, TA_SMA, TA_BBANDS, TA_Initialize};
constexpr TalibApi kTalibAvx2{avx2_TA_EMA, avx2_TA_MACD, avx2_TA_STOCH, avx2_TA_PLUS_DI, avx2_TA_MINUS_DI, avx2_TA_ADX,
                              avx2_TA_ADXR, avx2_TA_RSI, avx2_TA_SMA, avx2_TA_BBANDS, avx2_TA_Initialize};

// --- Tulip Indicators ---------------------------------------------------------------------------

void Tulip(TulipIndicator indicator, int size, std::initializer_list<const double*> inputs,
           std::initializer_list<double> options, std::initializer_list<double*> outputs) {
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
void TulipExpma(const TulipApi& ti, const Walk& w, Outputs& o) {
    const int n = static_cast<int>(w.close.size());
    Tulip(ti.ema, n, {w.close.data()}, {12}, {o[0]});
    Tulip(ti.ema, n, {w.close.data()}, {50}, {o[1]});
}
// MACD(12, 26, 9): the difference, its signal average and their difference, as the engine's DIF, DEA, MACD.
void TulipMacd(const TulipApi& ti, const Walk& w, Outputs& o) {
    Tulip(ti.macd, static_cast<int>(w.close.size()), {w.close.data()}, {12, 26, 9}, {o[0], o[1], o[2]});
}
// stoch(9, 3, 3) and J from its K and D: the engine's K, D, J.
void TulipKdj(const TulipApi& ti, const Walk& w, Outputs& o) {
    const int n = static_cast<int>(w.close.size());
    Tulip(ti.stoch, n, {w.high.data(), w.low.data(), w.close.data()}, {9, 3, 3}, {o[0], o[1]});
    const double options[] = {9, 3, 3};
    KdjJ(o[0], o[1], o[2], n - ti.stochStart(options));
}
// di(14) and adx(14) and adxr(14): the engine's PDI, MDI, ADX, ADXR.
void TulipDmi(const TulipApi& ti, const Walk& w, Outputs& o) {
    const int n = static_cast<int>(w.close.size());
    Tulip(ti.di, n, {w.high.data(), w.low.data(), w.close.data()}, {14}, {o[0], o[1]});
    Tulip(ti.adx, n, {w.high.data(), w.low.data(), w.close.data()}, {14}, {o[2]});
    Tulip(ti.adxr, n, {w.high.data(), w.low.data(), w.close.data()}, {14}, {o[3]});
}
// di(14) and adx(14) alone: PDI, MDI, ADX without ADXR.
void TulipDiAdx(const TulipApi& ti, const Walk& w, Outputs& o) {
    const int n = static_cast<int>(w.close.size());
    Tulip(ti.di, n, {w.high.data(), w.low.data(), w.close.data()}, {14}, {o[0], o[1]});
    Tulip(ti.adx, n, {w.high.data(), w.low.data(), w.close.data()}, {14}, {o[2]});
}
// rsi(14), rsi(12) and sma(6) of the first: the engine's RSI1, RSI2, RSIMA.
void TulipRsi(const TulipApi& ti, const Walk& w, Outputs& o) {
    const int n = static_cast<int>(w.close.size());
    Tulip(ti.rsi, n, {w.close.data()}, {14}, {o[0]});
    Tulip(ti.rsi, n, {w.close.data()}, {12}, {o[1]});
    Tulip(ti.sma, n - 14, {o[0]}, {6}, {o[2]});
}
// bbands(20, 2): lower, middle and upper band, the engine's MID, UPPER, LOWER.
void TulipBoll(const TulipApi& ti, const Walk& w, Outputs& o) {
    Tulip(ti.bbands, static_cast<int>(w.close.size()), {w.close.data()}, {20, 2}, {o[2], o[0], o[1]});
}

// --- TA-Lib -------------------------------------------------------------------------------------

void TalibExpma(const TalibApi& ta, const Walk& w, Outputs& o) {
    const int last = static_cast<int>(w.close.size()) - 1;
    int begin, count;
    ta.ema(0, last, w.close.data(), 12, &begin, &count, o[0]);
    ta.ema(0, last, w.close.data(), 50, &begin, &count, o[1]);
}
void TalibMacd(const TalibApi& ta, const Walk& w, Outputs& o) {
    int begin, count;
    ta.macd(0, static_cast<int>(w.close.size()) - 1, w.close.data(), 12, 26, 9, &begin, &count, o[0], o[1], o[2]);
}
void TalibKdj(const TalibApi& ta, const Walk& w, Outputs& o) {
    int begin, count;
    ta.stoch(0, static_cast<int>(w.close.size()) - 1, w.high.data(), w.low.data(), w.close.data(), 9, 3, TA_MAType_SMA,
             3, TA_MAType_SMA, &begin, &count, o[0], o[1]);
    KdjJ(o[0], o[1], o[2], count);
}
void TalibDmi(const TalibApi& ta, const Walk& w, Outputs& o) {
    const int last = static_cast<int>(w.close.size()) - 1;
    const double *h = w.high.data(), *l = w.low.data(), *c = w.close.data();
    int begin, count;
    ta.plusDi(0, last, h, l, c, 14, &begin, &count, o[0]);
    ta.minusDi(0, last, h, l, c, 14, &begin, &count, o[1]);
    ta.adx(0, last, h, l, c, 14, &begin, &count, o[2]);
    ta.adxr(0, last, h, l, c, 14, &begin, &count, o[3]);
}
void TalibRsi(const TalibApi& ta, const Walk& w, Outputs& o) {
    const int last = static_cast<int>(w.close.size()) - 1;
    int begin, count;
    ta.rsi(0, last, w.close.data(), 12, &begin, &count, o[1]);
    ta.rsi(0, last, w.close.data(), 14, &begin, &count, o[0]);
    ta.sma(0, count - 1, o[0], 6, &begin, &count, o[2]);
}
void TalibBoll(const TalibApi& ta, const Walk& w, Outputs& o) {
    int begin, count;
    ta.bbands(0, static_cast<int>(w.close.size()) - 1, w.close.data(), 20, 2, 2, TA_MAType_SMA, &begin, &count, o[1],
              o[0], o[2]);
}

// The anchors, baseline and AVX2 builds, that compute the engine's lines: EXPMA's two averages
// (Tulip's ema from the first close, as the engine), MACD's DIF, DEA and MACD (TA-Lib's, from bar
// 300 on: the mean TA-Lib starts from has then died away far below a float's precision).
std::vector<Agreement> Agreements(const std::string& name, const TTechValue& engine, const Walk& w) {
    const bool avx2 = __builtin_cpu_supports("avx2");
    std::vector<Agreement> found;
    Outputs out(3, w.close.size());
    if (name == "EXPMA") {
        for (const auto& [with, api] : {std::pair{"tulip", &kTulip}, std::pair{"tulip_avx2", &kTulipAvx2}}) {
            if (api == &kTulipAvx2 && !avx2) continue;
            TulipExpma(*api, w, out);
            found.push_back({with, WorstDifference(engine, out, 2, 0, 0, w)});
        }
    } else if (name == "MACD") {
        for (const auto& [with, api] : {std::pair{"talib", &kTalib}, std::pair{"talib_avx2", &kTalibAvx2}}) {
            if (api == &kTalibAvx2 && !avx2) continue;
            int begin = 0, count = 0;
            api->macd(0, static_cast<int>(w.close.size()) - 1, w.close.data(), 12, 26, 9, &begin, &count, out[0], out[1],
                      out[2]);
            found.push_back({with, WorstDifference(engine, out, 3, static_cast<std::size_t>(begin), 300, w)});
        }
    }
    return found;
}

struct Comparison {
    const char* name;       // the engine's indicator
    std::size_t lines;      // the lines each side computes
    void (*tulip)(const TulipApi&, const Walk&, Outputs&);
    void (*talib)(const TalibApi&, const Walk&, Outputs&);
};

const int kRegistered = [] {
    // The AVX2 builds only where the processor runs them, as the engine's kernels.
    const bool avx2 = __builtin_cpu_supports("avx2");
    kTalib.initialize();
    if (avx2) kTalibAvx2.initialize();
    Params();
    const Comparison comparisons[] = {
        {"EXPMA", 2, TulipExpma, TalibExpma}, {"MACD", 3, TulipMacd, TalibMacd}, {"KDJ", 3, TulipKdj, TalibKdj},
        {"DMI", 4, TulipDmi, TalibDmi},       {"RSI", 3, TulipRsi, TalibRsi},    {"BOLL", 3, TulipBoll, TalibBoll},
    };
    auto tulip = [](auto run, const TulipApi& api) { return LibraryRun([run, &api](const Walk& w, Outputs& o) { run(api, w, o); }); };
    auto talib = [](auto run, const TalibApi& api) { return LibraryRun([run, &api](const Walk& w, Outputs& o) { run(api, w, o); }); };
    for (const int bars : {7500, 1000000}) {
        for (const Comparison& c : comparisons) {
            const std::string tail = std::string("/") + c.name;
            benchmark::RegisterBenchmark(("Tulip" + tail).c_str(), RunLibrary, c.lines, tulip(c.tulip, kTulip))->Arg(bars);
            if (avx2)
                benchmark::RegisterBenchmark(("TulipAvx2" + tail).c_str(), RunLibrary, c.lines, tulip(c.tulip, kTulipAvx2))->Arg(bars);
            benchmark::RegisterBenchmark(("Engine" + tail).c_str(), RunEngine, std::string(c.name))->Arg(bars);
            benchmark::RegisterBenchmark(("Chart" + tail).c_str(), RunChart, std::string(c.name), true)->Arg(bars);
            if (avx2)
                benchmark::RegisterBenchmark(("ChartBaseline" + tail).c_str(), RunChart, std::string(c.name), false)->Arg(bars);
            benchmark::RegisterBenchmark(("TaLib" + tail).c_str(), RunLibrary, c.lines, talib(c.talib, kTalib))->Arg(bars);
            if (avx2)
                benchmark::RegisterBenchmark(("TaLibAvx2" + tail).c_str(), RunLibrary, c.lines, talib(c.talib, kTalibAvx2))->Arg(bars);
        }
        // DMI's ADXR line left out of the anchor: di + adx only (three lines of the engine's four).
        benchmark::RegisterBenchmark("TulipDiAdx/DMI", RunLibrary, std::size_t{3}, tulip(TulipDiAdx, kTulip))->Arg(bars);
        if (avx2)
            benchmark::RegisterBenchmark("TulipAvx2DiAdx/DMI", RunLibrary, std::size_t{3}, tulip(TulipDiAdx, kTulipAvx2))->Arg(bars);
    }
    return 0;
}();

}  // namespace

// Speed of the indicator engine: every indicator over 7,500 bars with the shipped parameters, with
// every period at 12 and at 999, and five common indicators over 1,000,000 bars.
#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>

#include "RandomWalkBars.h"
#include "platform/IniFile.h"
#include "quote/charts/technical/TechEngine.h"
#include "quote/charts/technical/TechParam.h"

using namespace velmora;
using namespace velmora::charts;
namespace fs = std::filesystem;

namespace {

// A System folder holding the shipped parameters, or those with every value replaced by `period`.
std::unique_ptr<TTechParam> Params(const std::string& tag, int period) {
    // The process id and the tag keep two runs, and the three parameter sets of one run, out of
    // each other's files.
    const fs::path folder = fs::temp_directory_path() / ("velmora-bench-" + std::to_string(::getpid()) + "-" + tag);
    fs::create_directories(folder);
    fs::copy_file(VELMORA_TECHPARAM_FILE, folder / "techparam.cfg", fs::copy_options::overwrite_existing);
    fs::remove(folder / "userparam.cfg");
    if (period > 0) {
        platform::IniFile ini(folder / "techparam.cfg");
        // The sections are read from the untouched copy, and the edits stay in ini until Save.
        // Sections without parameters are left as they are.
        for (const auto& section : TTechParam::LoadFromFile(folder / "techparam.cfg")) {
            if (section.params.empty()) continue;
            std::vector<std::string> items;
            // The names stay and only the bracketed value changes: with period 12, parameters A
            // and B become A[12] and B[12], joined into one ParamSet line.
            for (const auto& p : section.params) items.push_back(p.name + "[" + std::to_string(period) + "]");
            ini.WriteString(section.name, "ParamSet", JoinCommaText(items));
        }
        ini.Save();
    }
    // The object must be built while the folder still exists, because the files are gone by the
    // time a benchmark uses it.
    auto params = std::make_unique<TTechParam>(folder);
    fs::remove_all(folder);
    return params;
}

// params and bars are plain pointers that the engine works from, so their owners must outlive the
// benchmark run.
void RunIndicator(benchmark::State& state, const TTechParam* params, const THisData2* bars, std::string name) {
    TStaticTechCalcEngine engine;
    engine.SetTechParam(params);
    engine.SetData(*bars);
    TTechValue values;
    engine.Calc(name, values);  // the first call over these bars makes the engine's arrays
    for (auto _ : state) {
        engine.Calc(name, values);
        benchmark::DoNotOptimize(values.data());
    }
    // An item is one bar, so the reported rate is bars per second and can be compared between the
    // 7,500 and 1,000,000 bar runs.
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(bars->Size()));
}

// The initializer registers the benchmarks before main starts. The registrations hold pointers to
// the bars and parameters, which are static because the runs begin after this lambda has returned.
const int kRegistered = [] {
    static const THisData2 small = bench::TRandomWalk(7500).Bars(), large = bench::TRandomWalk(1000000).Bars();
    static const auto shipped = Params("shipped", 0), twelve = Params("p12", 12), wide = Params("p999", 999);
    for (const auto& entry : IndicatorTable()) {
        for (const auto& [tag, params] : {std::pair{"default", shipped.get()}, {"p12", twelve.get()}, {"p999", wide.get()}}) {
            benchmark::RegisterBenchmark((std::string("Indicator/") + entry.name + "/" + tag + "/7500").c_str(),
                                         RunIndicator, params, &small, std::string(entry.name))
                ->Unit(benchmark::kMicrosecond);
        }
    }
    for (const char* name : {"MACD", "RSI", "BOLL", "KDJ", "DMI"})
        benchmark::RegisterBenchmark((std::string("Million/") + name).c_str(), RunIndicator, shipped.get(), &large,
                                     std::string(name))
            ->Unit(benchmark::kMillisecond);
    return 0;
}();

}  // namespace

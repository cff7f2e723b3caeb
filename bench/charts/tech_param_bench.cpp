// Speed of reading a parameter file against its size: a file of many sections reads in time
// linear in its size (the complexity Google Benchmark fits should be N).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "quote/charts/technical/TechParam.h"

namespace fs = std::filesystem;

namespace {

// `sections` sections of names of one length (so that no name tells itself apart by its length),
// each with a parameter and a label: about 40 bytes a section.
fs::path WriteSections(int sections) {
    const fs::path file = fs::temp_directory_path() / ("velmora-bench-params-" + std::to_string(::getpid()) + ".cfg");
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    char name[16];
    for (int i = 0; i < sections; ++i) {
        std::snprintf(name, sizeof name, "S%07d", i);
        out << '[' << name << "]\r\nParamSet=N[" << i % 999 + 1 << "]\r\nLabels=L\r\n";
    }
    return file;
}

void BM_ReadParamFile(benchmark::State& state) {
    const int sections = static_cast<int>(state.range(0));
    const fs::path file = WriteSections(sections);
    for (auto _ : state) {
        auto set = velmora::charts::TTechParam::ReadParamFile(file);
        if (!set || set->size() != static_cast<std::size_t>(sections)) state.SkipWithError("not read whole");
        benchmark::DoNotOptimize(set);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(fs::file_size(file)));
    state.SetComplexityN(sections);
    fs::remove(file);
}
// Up to about 800 KB, below the size past which a file counts as damaged.
BENCHMARK(BM_ReadParamFile)->RangeMultiplier(4)->Range(128, 20000)->Complexity()->Unit(benchmark::kMillisecond);

}  // namespace

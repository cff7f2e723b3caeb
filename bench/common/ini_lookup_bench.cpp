// A key lookup in a settings file costs the same whatever the file's size: the last key of the
// last section of files of a hundred to a hundred thousand keys.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/IniFile.h"

namespace {

namespace fs = std::filesystem;

fs::path WriteIni(int keys) {
    const fs::path file = fs::temp_directory_path() / ("velmora-ini-bench-" + std::to_string(::getpid()) + "-" +
                                                      std::to_string(keys) + ".ini");
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    for (int k = 0; k < keys; ++k) {
        if (k % 100 == 0) out << "[Section" << k / 100 << "]\r\n";
        out << "Key" << k << "=" << k << "\r\n";
    }
    return file;
}

void BM_IniLastKeyLookup(benchmark::State& state) {
    const int keys = static_cast<int>(state.range(0));
    const fs::path file = WriteIni(keys);
    const platform::IniFile ini(file);
    const std::string section = "section" + std::to_string((keys - 1) / 100);
    const std::string key = "KEY" + std::to_string(keys - 1);
    for (auto _ : state) benchmark::DoNotOptimize(ini.ReadInt(section, key));
    fs::remove(file);
}
BENCHMARK(BM_IniLastKeyLookup)->Arg(100)->Arg(10'000)->Arg(100'000);

}  // namespace

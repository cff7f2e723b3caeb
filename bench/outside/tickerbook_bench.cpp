// Look-ups of the code table over a market of 5,000 securities.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <vector>

#include "common/Tickerbook.h"
#include "tools/sim/SampleMarket.h"

namespace {

// Writes the sample market's codes to a temporary file, loads them into the book and deletes the
// file at once, since look-ups need only the loaded book. The market is kept because the
// benchmarks draw their look-up keys from it.
struct Loaded {
    sim::SampleMarket market{sim::SampleMarketOptions{1, 5000, 20261214}};
    std::shared_ptr<common::ITickerbook> book = common::CreateTickerbookObject();

    Loaded() {
        auto file = std::filesystem::temp_directory_path() / ("velmora-bench-" + std::to_string(::getpid()) + ".dat");
        market.WriteCodeTable(file);
        book->LoadFromFile(file);
        std::filesystem::remove(file);
    }
};

const Loaded& Table() {
    // Built on the first call. Each benchmark calls Table() before its timed loop, so the build is
    // never timed.
    static const Loaded loaded;
    return loaded;
}

void BM_FindInnerCode(benchmark::State& state) {
    const auto& all = Table().market.Securities();
    std::size_t i = 0;
    for (auto _ : state) {
        // The index wraps around, so the list must not be empty: a size of 0 would divide by zero.
        const auto& s = all[i++ % all.size()];
        benchmark::DoNotOptimize(Table().book->FindInnerCode(s.code, s.market));
    }
}
BENCHMARK(BM_FindInnerCode);

void BM_IndexOf(benchmark::State& state) {
    // The codes are worked out beforehand, so the loop times IndexOf and not InnerCode.
    std::vector<std::int64_t> codes;
    for (const auto& s : Table().market.Securities()) codes.push_back(s.InnerCode());
    std::size_t i = 0;
    for (auto _ : state) benchmark::DoNotOptimize(Table().book->IndexOf(codes[i++ % codes.size()]));
}
BENCHMARK(BM_IndexOf);

void BM_GetItem(benchmark::State& state) {
    const int count = Table().book->GetCount();
    common::TTickerbookItem item;
    int i = 0;
    for (auto _ : state) {
        Table().book->GetItem(i++ % count, item);
        benchmark::DoNotOptimize(item);
    }
}
BENCHMARK(BM_GetItem);

}  // namespace

// Benchmarks of encoding and decoding the fixed-layout records.
#include <benchmark/benchmark.h>

#include "bench/hub/Level2Day.h"
#include "quote/hub/records/SecurityRecords.h"

using namespace velmora;

namespace {

// A stock record holding a day of Level-2 data and a few years of day bars.
TStockData FullDay(std::size_t ticks) {
    TStockData stock;
    stock.item.code = "600000";
    stock.item.name = "sample";
    FillLevel2Day(stock, ticks);
    stock.bars.dates.Replace(std::vector<std::uint32_t>(1000, 20080101));
    stock.bars.close.Replace(std::vector<float>(1000, 10.0f));
    return stock;
}

// The snapshot copy windows take under the table lock: its cost must not grow with the ticks.
void BM_CopyStockRecord(benchmark::State& state) {
    const TStockData stock = FullDay(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        TStockData copy = stock;
        benchmark::DoNotOptimize(copy);
    }
    state.SetLabel(std::to_string(state.range(0)) + " ticks");
}
BENCHMARK(BM_CopyStockRecord)->Arg(0)->Arg(2000)->Arg(20000);

// What one tick reply costs a record whose ticks are shared with a snapshot: the newest segment
// is copied once and the tick appended.
void BM_AppendTickWhileShared(benchmark::State& state) {
    TStockData stock = FullDay(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        const TStockData snapshot = stock;
        stock.tickSegments.Mutate([](std::vector<TL2FullTransAllItem>& segments) {
            segments.back().ticks.Mutate([](std::vector<TL2FullTrans>& t) { t.push_back({150000, 10.5f, 1.0f, 1, 0, 0}); });
        });
        benchmark::DoNotOptimize(snapshot);
    }
}
BENCHMARK(BM_AppendTickWhileShared)->Arg(20000);

}  // namespace

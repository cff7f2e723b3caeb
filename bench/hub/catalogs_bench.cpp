// The board-catalog query over long catalog chains, in both orders of the file.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <random>

#include "common/PackedStream.h"
#include "platform/Bytes.h"
#include "quote/hub/store/CatalogFiles.h"

using namespace velmora;
namespace fs = std::filesystem;

namespace {

// A chain of `count` catalogs, each below the next; child first, or parent first.
platform::Bytes Chain(std::int32_t count, bool childFirst) {
    platform::Bytes plain;
    platform::ByteWriter w(plain);
    for (std::int32_t i = 0; i < count; ++i) {
        const std::int32_t id = childFirst ? i + 1 : count - i;
        w.I32(id);
        w.U8(1);
        w.U8('c');
        w.Zeros(50);
        w.I32(id + 1);
        w.U8(1);
        w.U8(1);
        w.Zeros(2);
    }
    return plain;
}

// The catalogs of the top of the chain; the query has to walk all of it.
void BM_CatalogStocksOfAChain(benchmark::State& state) {
    const auto count = static_cast<std::int32_t>(state.range(0));
    const fs::path folder = fs::temp_directory_path() / ("velmora-catalogs-bench-" + std::to_string(std::random_device{}()));
    fs::create_directories(folder);
    common::PackStreamToFile(platform::MemoryStream(Chain(count, state.range(1) != 0)), folder / "catas.dat",
                             common::PackLevel::Default);
    platform::Bytes members;
    platform::ByteWriter w(members);
    w.I32(600000);
    w.U8(1);
    w.U16(1);
    w.I32(1);
    common::PackStreamToFile(platform::MemoryStream(members), folder / "stocks.dat", common::PackLevel::Default);
    TF10ModulAndStock catalogs;
    catalogs.LoadFromFolder(folder);
    std::vector<std::int64_t> list;
    for (auto _ : state) {
        catalogs.GetCatalogStocks(count, 1, list);
        benchmark::DoNotOptimize(list);
    }
    state.SetLabel(state.range(1) ? "child first" : "parent first");
    fs::remove_all(folder);
}
BENCHMARK(BM_CatalogStocksOfAChain)->Args({2000, 1})->Args({20000, 1})->Args({20000, 0})->Unit(benchmark::kMillisecond);

}  // namespace

// Snapshot copies and look-ups of the hub over a market of 5,000 securities.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>

#include "bench/hub/Level2Day.h"
#include "platform/Paths.h"
#include "quote/hub/DataCenter.h"
#include "quote/hub/quotes/QuoteService.h"
#include "quote/hub/tables/SecurityTables.h"
#include "tools/sim/SampleMarket.h"

using namespace velmora;

namespace {

// One hub for the whole program, over a temporary root folder holding the sample market.
struct Market {
    sim::SampleMarket market{sim::SampleMarketOptions{1, 5000, 20261214}};
    std::filesystem::path root =
        std::filesystem::temp_directory_path() / ("velmora-bench-hub-" + std::to_string(::getpid()));
    TDataCenter* hub = nullptr;

    Market() {
        std::filesystem::create_directories(root / "System");
        market.WriteCodeTable(root / "System" / "CodeTable.dat");
        platform::SetRootFolder(root);
        hub = GetDataCenter();
        hub->Config()->SetUserNumber(1);  // logged in: snapshots come from memory only
    }
    ~Market() {
        FreeDataCenter();
        std::filesystem::remove_all(root);
    }

    std::int64_t FirstShare() const {
        for (const auto& s : market.Securities())
            if (s.kind == common::kKindAShare) return s.InnerCode();
        return 0;
    }
};

Market& Loaded() {
    static Market loaded;
    return loaded;
}

// What a window pays every refresh: the copy must cost the same for 0 and 20,000 ticks.
void BM_GetStockData(benchmark::State& state) {
    Market& m = Loaded();
    const std::int64_t code = m.FirstShare();
    {
        auto lock = m.hub->Tables().Lock();
        FillLevel2Day(m.hub->Tables().StockAt(m.hub->Tables().FindSecurity(code)), static_cast<std::size_t>(state.range(0)));
    }
    TStockData copy;
    for (auto _ : state) {
        m.hub->Quotes().GetStockData(0, copy, code);
        benchmark::DoNotOptimize(copy);
    }
    state.SetLabel(std::to_string(state.range(0)) + " ticks");
}
BENCHMARK(BM_GetStockData)->Arg(0)->Arg(2000)->Arg(20000);

void BM_FindSecurity(benchmark::State& state) {
    Market& m = Loaded();
    const auto& all = m.market.Securities();
    std::size_t i = 0;
    for (auto _ : state) benchmark::DoNotOptimize(m.hub->Tables().FindSecurity(all[i++ % all.size()].InnerCode()));
    state.SetLabel(std::to_string(all.size()) + " securities");
}
BENCHMARK(BM_FindSecurity);

// What the status line and the quote panels pay every paint: one now-block, whatever the record holds.
void BM_GetStockNow(benchmark::State& state) {
    Market& m = Loaded();
    const std::int64_t code = m.FirstShare();
    {
        auto lock = m.hub->Tables().Lock();
        FillLevel2Day(m.hub->Tables().StockAt(m.hub->Tables().FindSecurity(code)), static_cast<std::size_t>(state.range(0)));
    }
    for (auto _ : state) benchmark::DoNotOptimize(m.hub->Quotes().GetStockNow(code));
    state.SetLabel(std::to_string(state.range(0)) + " ticks");
}
BENCHMARK(BM_GetStockNow)->Arg(0)->Arg(20000);

}  // namespace

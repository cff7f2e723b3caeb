// Snapshot copies and look-ups of the hub over a market of 5,000 securities.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>

#include "bench/hub/Level2Day.h"
#include "platform/Paths.h"
#include "quote/hub/DataCenter.h"
#include "quote/hub/quotes/QuoteService.h"
#include "quote/hub/store/HistoryDataCenter.h"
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

// What a chart pays every refresh for its day bars: the snapshot shares the series the hub keeps,
// so 7,500 bars cost what none do (the quote, hence today's bar, stays as it is between refreshes).
void BM_DaySnapshot(benchmark::State& state) {
    Market& m = Loaded();
    const std::size_t count = static_cast<std::size_t>(state.range(0));
    std::int64_t code = 0;
    int skip = count == 0 ? 1 : 2;  // a share of its own for each size, not the first
    for (const auto& s : m.market.Securities())
        if (s.kind == common::kKindAShare && code == 0 && skip-- == 0) code = s.InnerCode();
    {
        auto lock = m.hub->Tables().Lock();
        std::vector<THisData> bars(count);
        for (std::size_t i = 0; i < count; ++i) {
            const float close = 10 + float(i % 50) / 10;
            bars[i] = {static_cast<std::int32_t>(19950101 + 10000 * (i / 250) + 100 * (i % 250 / 21) + i % 21),
                       close, close + 0.2f, close - 0.2f, close, close * 1e5f, 1e4f};
        }
        if (count > 0) m.hub->HistoryData().WriteHisFile(bars, kDaySeriesKey, code);
        m.hub->HistoryData().RefreshCacheEntry(1, code);
        auto& now = m.hub->Tables().StockAt(m.hub->Tables().FindSecurity(code)).now;
        now.open = 10, now.high = 10.5f, now.low = 9.8f, now.price = 10.2f, now.volume = 1e6f, now.amount = 1e7f;
    }
    TStockData copy;
    m.hub->Quotes().GetStockData(1, copy, code);
    if (copy.bars.Size() != count + 1) state.SkipWithError("the series was not loaded");
    for (auto _ : state) {
        m.hub->Quotes().GetStockData(1, copy, code);
        benchmark::DoNotOptimize(copy);
    }
    state.SetLabel(std::to_string(count) + " bars");
}
BENCHMARK(BM_DaySnapshot)->Arg(0)->Arg(7500);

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

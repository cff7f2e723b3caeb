// Quote replies for a whole market, today's bars of every security, and a 20-year day file.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>

#include "platform/Bytes.h"
#include "platform/Paths.h"
#include "quote/hub/DataCenter.h"
#include "quote/hub/channel/TcpPacket.h"
#include "quote/hub/quotes/QuoteRequests.h"
#include "quote/hub/quotes/QuoteService.h"
#include "quote/hub/tables/SecurityTables.h"
#include "tools/sim/SampleMarket.h"

using namespace velmora;
namespace fs = std::filesystem;

namespace {

struct Market {
    sim::SampleMarket market{sim::SampleMarketOptions{1, 5000, 20261214}};
    fs::path root = fs::temp_directory_path() / ("velmora-bench-quotes-" + std::to_string(::getpid()));
    TDataCenter* hub = nullptr;

    Market() {
        fs::create_directories(root / "System");
        market.WriteCodeTable(root / "System" / "CodeTable.dat");
        platform::SetRootFolder(root);
        hub = GetDataCenter();
        hub->Config()->SetUserNumber(1);
    }
    ~Market() {
        FreeDataCenter();
        fs::remove_all(root);
    }
};

Market& Loaded() {
    static Market loaded;
    return loaded;
}

double SecondsOf(const std::function<void()>& work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void PutF32(platform::Bytes& bytes, std::size_t at, float v) {
    const auto u = std::bit_cast<std::uint32_t>(v);
    for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<std::uint8_t>(u >> (8 * i));
}

// The stock quote replies of every stock of the market, one after another as the channel hands
// them to the hub: decoded, converted into the now-block and the derived figures, under the lock.
void BM_QuoteRepliesOfTheMarket(benchmark::State& state) {
    Market& m = Loaded();
    std::vector<std::pair<std::int64_t, platform::MemoryStream>> replies;
    for (const auto& s : m.market.Securities()) {
        if (s.kind == common::kKindIndex) continue;
        platform::Bytes data(10 + 225, 0);
        for (int level = 0; level < 20; ++level) PutF32(data, 10 + 16 + 8 * level, 10.0f + float(level));
        PutF32(data, 10 + 188, s.prevClose * 1.01f);
        PutF32(data, 10 + 192, s.prevClose);
        PutF32(data, 10 + 196, 12345);
        PutF32(data, 10 + 200, 12345 * 100 * s.prevClose);
        replies.emplace_back(s.InnerCode(), platform::MemoryStream(std::move(data)));
    }
    for (auto _ : state) {
        for (auto& [code, reply] : replies) Answer(m.hub->Quotes(), TQuoteService::StockQuote, code, reply.Data());
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(replies.size()));
    state.SetLabel(std::to_string(replies.size()) + " stocks");
}
BENCHMARK(BM_QuoteRepliesOfTheMarket)->Unit(benchmark::kMillisecond);

// A combined minute reply for every security of the market: a refresh that brings the last two
// points of each, applied under one hold of the table lock (the minute files are written too).
// "first_ms": the first reply, which creates the 5,000 minute files; the runs measured replace them.
void BM_CombinedMinutesOfTheMarket(benchmark::State& state) {
    Market& m = Loaded();
    platform::Bytes body;
    for (const auto& s : m.market.Securities()) {
        platform::Bytes data;
        platform::ByteWriter out(data);
        out.FixedString(s.code, 9);
        out.U8(s.market);
        out.I32(0);
        out.U16(0);
        out.U16(2);
        for (int point = 0; point < 2; ++point) {
            out.F32(s.prevClose);
            out.F32(1000.0f * float(point + 1) * s.prevClose);
            out.F32(10.0f * float(point + 1));
        }
        AppendSubRecord(body, kMinuteRequestType, 1, data);
    }
    const auto apply = [&] {
        platform::MemoryStream reply(body);
        Answer(m.hub->Quotes(), TQuoteService::MultiMinutes, {}, reply.Data());
    };
    const double firstSeconds = SecondsOf(apply);
    for (auto _ : state) apply();
    state.counters["first_ms"] = benchmark::Counter(firstSeconds * 1000);
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(m.market.Securities().size()));
}
BENCHMARK(BM_CombinedMinutesOfTheMarket)->Unit(benchmark::kMillisecond);

// Today's bar of every security (10030): the records are read under the table lock, the 5,000 day
// files written after it was left. "lock_ms" is how long the table lock was held per reply: the
// time of CollectTodayBars, which takes the decoded reply.
// "first_ms": the first reply, which creates the 5,000 day files; the runs measured merge into them.
void BM_TodayBarsOfTheMarket(benchmark::State& state) {
    Market& m = Loaded();
    const auto& all = m.market.Securities();
    platform::Bytes data;
    platform::ByteWriter out(data);
    out.I32(0);
    out.I32(static_cast<std::int32_t>(all.size()));
    for (const auto& s : all) {
        out.FixedString(s.code, 9);
        out.U8(s.market);
        for (float v : {s.prevClose, s.prevClose * 1.05f, s.prevClose * 0.97f, s.prevClose * 1.01f, 1e7f, 50000.0f})
            out.F32(v);
    }
    const double firstSeconds =
        SecondsOf([&] { Answer(m.hub->Quotes(), TQuoteService::TodayBars, {}, std::span<const std::uint8_t>(data)); });
    using Clock = std::chrono::steady_clock;
    const auto seconds = [](Clock::time_point since) {
        return std::chrono::duration<double>(Clock::now() - since).count();
    };
    double lockSeconds = 0;
    for (auto _ : state) {
        const auto decoded = DecodeTodayBarsReply(data);
        const auto start = Clock::now();
        const auto merges = m.hub->Quotes().CollectTodayBars(*decoded);
        lockSeconds += seconds(start);
        m.hub->Quotes().WriteTodayBars(merges);
    }
    state.counters["first_ms"] = benchmark::Counter(firstSeconds * 1000);
    state.counters["lock_ms"] = benchmark::Counter(lockSeconds * 1000 / static_cast<double>(state.iterations()));
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(all.size()));
}
BENCHMARK(BM_TodayBarsOfTheMarket)->Unit(benchmark::kMillisecond);

// A day file of 20 years (about 5,000 bars).
std::vector<THisData> TwentyYears() {
    std::vector<THisData> bars;
    for (int year = 2006; year <= 2025; ++year)
        for (int month = 1; month <= 12; ++month)
            for (int day = 1; day <= 21; ++day) {
                const float close = 10 + float(bars.size() % 300) / 100;
                bars.push_back({year * 10000 + month * 100 + day, close, close + 0.2f, close - 0.2f, close, 1e7f, 1e6f});
            }
    bars.front().date += kCompleteMarker;
    return bars;
}

std::int64_t FirstShare(const Market& m) {
    for (const auto& s : m.market.Securities())
        if (s.kind == common::kKindAShare) return s.InnerCode();
    return 0;
}

void BM_LoadTwentyYearDayFile(benchmark::State& state) {
    Market& m = Loaded();
    const std::int64_t code = FirstShare(m);
    auto lock = m.hub->Tables().Lock();
    THistoryDataCenter& history = m.hub->HistoryData();
    history.WriteHisFile(TwentyYears(), kDaySeriesKey, code);
    THisData2 bars;
    for (auto _ : state) {
        history.RefreshCacheEntry(1, code);  // a fresh read of the file into the cache
        history.GetHisData(1, bars, code);
        benchmark::DoNotOptimize(bars);
    }
    state.SetLabel(std::to_string(bars.Size()) + " bars");
}
BENCHMARK(BM_LoadTwentyYearDayFile)->Unit(benchmark::kMillisecond);

// A week of new bars merged into the 20-year file: read, merge, write.
void BM_MergeIntoTwentyYearDayFile(benchmark::State& state) {
    Market& m = Loaded();
    const std::int64_t code = FirstShare(m);
    auto lock = m.hub->Tables().Lock();
    THistoryDataCenter& history = m.hub->HistoryData();
    const auto twenty = TwentyYears();
    std::vector<THisData> week;
    for (int day = 0; day < 5; ++day) week.push_back({20251219 + day, 11, 11.2f, 10.8f, 11, 1e7f, 1e6f});
    for (auto _ : state) {
        state.PauseTiming();
        history.WriteHisFile(twenty, kDaySeriesKey, code);
        state.ResumeTiming();
        history.MergeHisData(week, 1, 20251223, 20251219, code);
    }
}
BENCHMARK(BM_MergeIntoTwentyYearDayFile)->Unit(benchmark::kMillisecond);

}  // namespace

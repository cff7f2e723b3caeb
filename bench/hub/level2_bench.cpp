// Level-2 back-fill of a busy stock's whole day from the simulated market server: replies per
// second, bytes written, how long the replies hold the table lock, and the snapshot copy afterwards.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <atomic>

#include "platform/Paths.h"
#include "platform/WindowMessages.h"
#include "quote/hub/DataCenter.h"
#include "quote/hub/level2/Level2Replies.h"
#include "quote/hub/level2/Level2Requests.h"
#include "quote/hub/level2/Level2Service.h"
#include "quote/hub/quotes/QuoteService.h"
#include "quote/hub/session/SessionService.h"
#include "quote/hub/store/LocalData.h"
#include "quote/hub/tables/SecurityTables.h"
#include "tools/sim/Level2Day.h"
#include "tools/sim/MarketHandlers.h"
#include "tools/sim/SessionHandlers.h"

using namespace velmora;
using namespace std::chrono_literals;

namespace {

constexpr std::size_t kDayTicks = 50000;

// Bytes this process has written so far (files and sockets).
std::uint64_t BytesWritten() {
    std::ifstream io("/proc/self/io");
    std::string key;
    std::uint64_t value = 0;
    while (io >> key >> value)
        if (key == "wchar:") return value;
    return 0;
}

// One logged-in hub against a simulated server, over a temporary root folder.
struct Online {
    sim::SampleMarket market{sim::SampleMarketOptions{5, 300, 20261214}};
    sim::Level2Day level2{std::make_shared<sim::MarketDay>(market)};
    sim::MarketServer server;
    std::filesystem::path root =
        std::filesystem::temp_directory_path() / ("velmora-bench-level2-" + std::to_string(::getpid()));
    TDataCenter* hub = nullptr;
    const sim::SampleSecurity* busy = nullptr;  // a share with at least kDayTicks ticks
    const sim::SampleSecurity* quiet = nullptr;

    Online() {
        std::filesystem::create_directories(root / "System");
        TLocalData::CreateFolders(root);
        market.WriteCodeTable(root / "System" / "CodeTable.dat");
        platform::SetRootFolder(root);
        sim::RegisterMarketHandlers(server, market);
        hub = GetDataCenter();
        hub->Config()->SetServerList({"sim=127.0.0.1:" + std::to_string(server.Port())});
        hub->Config()->SetServerIndex(0);
        const sim::SimAccount account;
        std::int32_t error = 0;
        hub->Session().Login(account.UserName, account.Password, error);
        for (const auto& s : market.Securities()) {
            if (s.kind != common::kKindAShare) continue;
            const std::size_t n = level2.Ticks(s)->size();
            if (n >= kDayTicks && (!busy || n < level2.Ticks(*busy)->size())) busy = &s;
            if (!quiet && s.market == common::kMarketShenzhen) quiet = &s;
        }
    }
    ~Online() {
        FreeDataCenter();
        platform::DrainMessages();
        std::filesystem::remove_all(root);
    }

    std::size_t HeldTicks(std::int64_t code) const {
        auto lock = hub->Tables().Lock();
        std::size_t n = 0;
        for (const auto& segment : hub->Tables().StockAt(hub->Tables().FindSecurity(code)).tickSegments) n += segment.ticks.Size();
        return n;
    }
    void Forget(std::int64_t code) {
        auto lock = hub->Tables().Lock();
        TStockData& stock = hub->Tables().StockAt(hub->Tables().FindSecurity(code));
        stock.tickSegments.Clear();
        stock.deals.Clear();
    }
};

Online& Connected() {
    static Online online;
    return online;
}

// From the first look at the newest ticks until the whole day is held.
void BM_BackFillFullDay(benchmark::State& state) {
    Online& o = Connected();
    if (!o.busy || !o.hub->Config()->GetOnline()) return state.SkipWithError("no busy share or not logged in");
    const std::int64_t code = o.busy->InnerCode();
    const std::size_t dayTicks = o.level2.Ticks(*o.busy)->size();
    std::uint64_t replies = 0, written = 0;
    // A second thread takes the table lock over and over, as windows copying records do; its
    // longest wait is the longest time a reply held the lock.
    std::atomic<bool> probing{true};
    std::chrono::nanoseconds longestWait{0}, waited{0};
    std::uint64_t takes = 0;
    std::thread probe([&] {
        while (probing.load()) {
            const auto t0 = std::chrono::steady_clock::now();
            {
                auto lock = o.hub->Tables().Lock();
            }
            const auto wait = std::chrono::steady_clock::now() - t0;
            longestWait = std::max(longestWait, std::chrono::duration_cast<std::chrono::nanoseconds>(wait));
            waited += std::chrono::duration_cast<std::chrono::nanoseconds>(wait);
            ++takes;
            std::this_thread::sleep_for(20us);
        }
    });
    for (auto _ : state) {
        state.PauseTiming();
        o.Forget(code);
        const std::size_t sentBefore = o.server.Received().size();
        const std::uint64_t writtenBefore = BytesWritten();
        state.ResumeTiming();
        std::vector<TL2FullTrans> window;
        std::int32_t total = 0;
        o.hub->Level2().GetTicks(window, total, 20, -1, code);
        if (!platform::PumpMessagesUntil([&] { return o.HeldTicks(code) == dayTicks; }, 120s))
            return state.SkipWithError("the back-fill did not complete");
        state.PauseTiming();
        std::this_thread::sleep_for(50ms);  // the last file write follows the last merge
        replies += o.server.Received().size() - sentBefore;
        written += BytesWritten() - writtenBefore;
        state.ResumeTiming();
    }
    probing.store(false);
    probe.join();
    state.counters["longest lock wait"] = benchmark::Counter(static_cast<double>(longestWait.count()) * 1e-9);
    state.counters["mean lock wait"] =
        benchmark::Counter(static_cast<double>(waited.count()) * 1e-9 / static_cast<double>(std::max<std::uint64_t>(takes, 1)));
    state.counters["replies/s"] = benchmark::Counter(static_cast<double>(replies), benchmark::Counter::kIsRate);
    state.counters["bytes written/day"] =
        benchmark::Counter(static_cast<double>(written) / static_cast<double>(state.iterations()));
    state.SetLabel(std::to_string(dayTicks) + " ticks");
}
BENCHMARK(BM_BackFillFullDay)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// What one back-fill reply builds outside the table lock, replayed for the whole day: the join
// into the newest segment and the deal list rebuilt from it (Shenzhen).
void BM_TickReplyMergeOutsideTheLock(benchmark::State& state) {
    Online& o = Connected();
    if (!o.busy) return state.SkipWithError("no busy share");
    const auto day = o.level2.Ticks(*o.busy);
    const auto total = static_cast<std::int32_t>(day->size());
    std::vector<std::vector<TL2FullTrans>> replies;  // newest first, as the chain asks
    for (std::int32_t end = total; end > 0; end -= kTickStep) {
        const std::int32_t start = std::max(0, end - kTickStep);
        std::vector<TL2FullTrans> ticks;
        for (std::int32_t k = start; k < end; ++k) {
            const auto& t = (*day)[static_cast<std::size_t>(k)];
            ticks.push_back({static_cast<std::uint32_t>(t.time), t.price, t.lots * 100, t.direction, t.orderGroup, t.orderSide});
        }
        replies.push_back(std::move(ticks));
    }
    std::int64_t merged = 0;
    for (auto _ : state) {
        TL2FullTransAll segments;
        std::int32_t start = total;
        for (const auto& reply : replies) {
            start -= static_cast<std::int32_t>(reply.size());
            auto merge = MergeTickReply(segments, start, reply, TDealRebuild::Shenzhen);
            segments = std::move(merge.segments);
            benchmark::DoNotOptimize(merge.deals);
            ++merged;
        }
    }
    state.counters["s/reply"] =
        benchmark::Counter(static_cast<double>(merged), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.SetLabel(std::to_string(replies.size()) + " replies");
}
BENCHMARK(BM_TickReplyMergeOutsideTheLock)->Unit(benchmark::kMillisecond);

// A window's snapshot copy of the busy share after its whole day was filled in, against a share
// holding no ticks: the copy shares the lists, so both cost the same.
void BM_GetStockData(benchmark::State& state) {
    Online& o = Connected();
    if (!o.busy || !o.quiet) return state.SkipWithError("no shares");
    const bool full = state.range(0) != 0;
    const std::int64_t code = full ? o.busy->InnerCode() : o.quiet->InnerCode();
    if (full && o.HeldTicks(code) == 0) {
        std::vector<TL2FullTrans> window;
        std::int32_t total = 0;
        o.hub->Level2().GetTicks(window, total, 20, -1, code);
        platform::PumpMessagesUntil([&] { return o.HeldTicks(code) == o.level2.Ticks(*o.busy)->size(); }, 120s);
    }
    TStockData copy;
    for (auto _ : state) {
        o.hub->Quotes().GetStockData(0, copy, code);
        benchmark::DoNotOptimize(copy);
    }
    state.SetLabel(std::to_string(o.HeldTicks(code)) + " ticks");
}
BENCHMARK(BM_GetStockData)->Arg(0)->Arg(1);

}  // namespace

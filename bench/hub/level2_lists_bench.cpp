// Benchmarks of the Level-2 market lists: a day of alerts merged reply by reply, ranking pages decoded.
#include <benchmark/benchmark.h>

#include "common/InnerCode.h"
#include "platform/Bytes.h"
#include "quote/hub/level2lists/Level2ListReplies.h"

using namespace velmora;

namespace {

std::int64_t CodeOf(const std::string& code, std::uint8_t market) {
    return common::InnerCodeOf(code, market, common::kKindAShare);
}

// A reply of `n` alerts numbered from `first`, spread over `securities` shares and 6 alert types.
platform::Bytes AlertReply(std::int32_t first, int n, int securities) {
    platform::Bytes bytes;
    platform::ByteWriter out(bytes);
    out.I32(first);
    out.I32(n);
    for (int i = 0; i < n; ++i) {
        const int number = first + i;
        out.I32(93000 + number % 50000);
        out.FixedString(std::to_string(600000 + number * 7919 % securities), 9);
        out.U8(1);
        out.U8(static_cast<std::uint8_t>(1 + number / securities % 6));
        out.F32(1.5f);
        out.Write("\xb4\xf3\xb5\xa5\xc2\xf2\xc8\xeb", 8);
        out.U8(0);
    }
    return bytes;
}

// A day of alerts (range(0) of them) arriving in replies of 200, each merged into the list held:
// the cost per reply must not grow with the list.
void BM_MergeAlertDay(benchmark::State& state) {
    const int total = static_cast<int>(state.range(0));
    std::vector<platform::Bytes> replies;
    for (int first = 0; first < total; first += 200) replies.push_back(AlertReply(first, std::min(200, total - first), 1500));
    for (auto _ : state) {
        TLevel2MarketLists lists;
        for (const auto& reply : replies) ApplyLevel2ListReply(kUnusualStocksRequestType, reply, lists, CodeOf);
        benchmark::DoNotOptimize(lists.unusualAlerts.data());
    }
    state.SetItemsProcessed(state.iterations() * total);
}
BENCHMARK(BM_MergeAlertDay)->Arg(2000)->Arg(8000)->Arg(32000)->Unit(benchmark::kMillisecond);

// All ten ranking pages, 12 lists of 10 entries each.
void BM_DecodeRankingPages(benchmark::State& state) {
    std::vector<platform::Bytes> pages;
    for (int page = 80; page <= 89; ++page) {
        platform::Bytes bytes;
        platform::ByteWriter out(bytes);
        out.U16(static_cast<std::uint16_t>(page));
        out.I32(12);
        for (int list = 1; list <= 12; ++list) {
            out.U8(static_cast<std::uint8_t>(list));
            for (int i = 0; i < 10; ++i) {
                out.FixedString(std::to_string(600000 + list * 10 + i), 9);
                out.U8(1);
                out.F32(10.0f + i);
                out.F32(0.5f * i);
            }
        }
        pages.push_back(std::move(bytes));
    }
    TLevel2MarketLists lists;
    for (auto _ : state) {
        for (const auto& page : pages) ApplyRankingReply(page, lists, CodeOf);
        benchmark::DoNotOptimize(lists.rankingPages.data());
    }
}
BENCHMARK(BM_DecodeRankingPages)->Unit(benchmark::kMicrosecond);

}  // namespace

// Price-table rows of a whole market: local building, sorting and paging, and 10104 replies.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>

#include "platform/Bytes.h"
#include "platform/Paths.h"
#include "quote/hub/DataCenter.h"
#include "quote/hub/pricetables/PriceTableRows.h"
#include "quote/hub/pricetables/PriceTableService.h"
#include "tools/sim/SampleMarket.h"

using namespace velmora;
namespace fs = std::filesystem;

namespace {

constexpr int kSecurities = 5000;

// A 10104 reply for every stock and index of the market, prices spread around the previous close.
platform::Bytes CustomQuotesReply(const sim::SampleMarket& market) {
    const auto& all = market.Securities();
    platform::Bytes data;
    platform::ByteWriter out(data);
    out.I32(static_cast<std::int32_t>(all.size()));
    int k = 0;
    for (const auto& s : all) {
        const float price = s.prevClose * (0.9f + 0.2f * static_cast<float>((k++ * 7919) % 1000) / 1000);
        out.FixedString(s.code, 9);
        out.U8(s.market);
        for (float v : {price, s.prevClose, price * 1.02f, price * 0.98f, 12345.0f, 12345 * 100 * price, 1234.0f})
            out.F32(v);
        out.U32(321);
        for (float v : {6000.0f, 6345.0f, 900.0f, price * 0.99f, 800.0f, price * 1.01f, price - 0.01f, price + 0.01f,
                        5.0f, 20.0f, 21.0f})
            out.F32(v);
    }
    return data;
}

struct Market {
    sim::SampleMarket market{sim::SampleMarketOptions{1, kSecurities, 20261214}};
    fs::path root = fs::temp_directory_path() / ("velmora-bench-pricetable-" + std::to_string(::getpid()));
    TDataCenter* hub = nullptr;
    platform::Bytes reply = CustomQuotesReply(market);
    std::vector<std::int64_t> stocks;

    Market() {
        fs::create_directories(root / "System");
        market.WriteCodeTable(root / "System" / "CodeTable.dat");
        platform::SetRootFolder(root);
        hub = GetDataCenter();
        platform::MemoryStream stream(reply);
        Answer(hub->PriceTables(), TPriceTableService::CustomQuotes,
               {{}, TQuoteListChunk{hub->PriceTables().NewQuoteList(), 0, 1}}, stream.Data());
        for (const auto& s : market.Securities())
            if (s.kind != common::kKindIndex) stocks.push_back(s.InnerCode());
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

// Every stock of the market as a local list sorted by change % (a float column), descending,
// first page of 50: the fields copied under the table lock, the rows built, sorted and paged.
void BM_ListRowsOfTheMarketByChange(benchmark::State& state) {
    Market& m = Loaded();
    TPTAllStockData rows;
    for (auto _ : state) {
        m.hub->PriceTables().BuildListQuoteRows(m.stocks, 3, 0, 0, 50, rows);
        benchmark::DoNotOptimize(rows.data());
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(m.stocks.size()));
    state.SetLabel(std::to_string(m.stocks.size()) + " stocks");
}
BENCHMARK(BM_ListRowsOfTheMarketByChange)->Unit(benchmark::kMillisecond);

// The biggest board (Shanghai A shares) built locally, by change %, descending.
void BM_BoardRowsByChange(benchmark::State& state) {
    Market& m = Loaded();
    TPTAllStockData rows;
    std::int32_t first = 0, total = 0;
    for (auto _ : state) {
        m.hub->PriceTables().BuildBoardQuoteRows(TSortState{1, 2, 3, 0, 0, 50}, first, rows, total);
        benchmark::DoNotOptimize(rows.data());
    }
    state.SetLabel(std::to_string(total) + " rows");
}
BENCHMARK(BM_BoardRowsByChange)->Unit(benchmark::kMillisecond);

// The sort alone: 5,000 row/key entries of change % values (target: under 1 ms).
void BM_SortFiveThousandKeys(benchmark::State& state) {
    Market& m = Loaded();
    TPTAllStockData rows;
    m.hub->PriceTables().BuildListQuoteRows(m.stocks, 1, 1, 0, kSecurities, rows);
    TReadySortData keys;
    for (const auto& row : rows) keys.push_back({static_cast<std::int32_t>(keys.size()), row.ChangePercent});
    for (auto _ : state) {
        TReadySortData entries = keys;
        SortReadySortData(entries);
        benchmark::DoNotOptimize(entries.data());
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(keys.size()));
}
BENCHMARK(BM_SortFiveThousandKeys)->Unit(benchmark::kMicrosecond);

// Decoding a 5,000-row 10104 reply.
void BM_DecodeCustomQuotesReply(benchmark::State& state) {
    Market& m = Loaded();
    for (auto _ : state) benchmark::DoNotOptimize(DecodeCustomQuotesReply(m.reply));
    state.SetItemsProcessed(state.iterations() * kSecurities);
}
BENCHMARK(BM_DecodeCustomQuotesReply)->Unit(benchmark::kMicrosecond);

// The whole 10104 reply as the channel hands it over: decoded, applied under the table lock, the
// rows built after it was left and kept.
void BM_ReceiveCustomQuotesReply(benchmark::State& state) {
    Market& m = Loaded();
    for (auto _ : state) {
        platform::MemoryStream stream(m.reply);
        Answer(m.hub->PriceTables(), TPriceTableService::CustomQuotes,
               {{}, TQuoteListChunk{m.hub->PriceTables().NewQuoteList(), 0, 1}}, stream.Data());
    }
    state.SetItemsProcessed(state.iterations() * kSecurities);
}
BENCHMARK(BM_ReceiveCustomQuotesReply)->Unit(benchmark::kMillisecond);

}  // namespace

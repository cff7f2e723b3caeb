// Price-table requests through the hub's channel against the simulated market server.

#include <gtest/gtest.h>

#include <cmath>

#include "common/ClientMessages.h"
#include "common/PackedStream.h"
#include "common/TestFolder.h"
#include "platform/Paths.h"
#include "platform/RecordingReceiver.h"
#include "quote/hub/DataCenter.h"
#include "quote/hub/pricetables/PriceTableService.h"
#include "quote/hub/session/SessionService.h"
#include "quote/hub/store/LocalData.h"
#include "quote/hub/tables/SecurityTables.h"
#include "tools/sim/MarketHandlers.h"
#include "tools/sim/PriceTableHandlers.h"
#include "tools/sim/QuoteMotion.h"
#include "tools/sim/SessionHandlers.h"

using namespace velmora;
using namespace std::chrono_literals;

namespace {

// The program's hub logged in to a simulated server of a full market (5,000 securities), with
// the request handlers the simulator program registers; a recording receiver as price table window.
class PriceTableOnSimulator : public ::testing::Test {
protected:
    void SetUp() override {
        platform::SetRootFolder(dir.Path());
        TLocalData::CreateFolders(dir.Path());
        platform::MemoryStream plain;
        ASSERT_TRUE(market.CodeTable().Encode(plain.Data()));
        ASSERT_TRUE(common::PackStreamToFile(plain, dir / "System/CodeTable.dat", common::PackLevel::Default));
        sim::RegisterMarketHandlers(server, market);
        hub = GetDataCenter();
        hub->Config()->SetServerList({"sim=127.0.0.1:" + std::to_string(server.Port())});
        hub->Config()->SetServerIndex(0);
        const sim::SimAccount account{};
        std::int32_t error = -1;
        ASSERT_EQ(hub->Session().Login(account.UserName, account.Password, error), account.UserNumber);
        hub->AddReceiver(WM_PRICETABLE_DATA, window.Handle());
    }
    void TearDown() override {
        FreeDataCenter();
        platform::DrainMessages();
    }

    // Waits for the price table's next message.
    bool NextMessage() {
        ++awaited_;
        return platform::PumpMessagesUntil([&] { return window.Count() >= awaited_; }, 20s);
    }
    std::vector<sim::Request> Received(std::int32_t type) const {
        std::vector<sim::Request> requests;
        for (const auto& packet : server.Received())
            for (const auto& request : packet.Requests)
                if (request.Type == type) requests.push_back(request);
        return requests;
    }

    TestFolder dir;
    // One market for the suite, so that what the simulator works out of it is worked out once.
    static const sim::SampleMarket& FullMarket() {
        static const sim::SampleMarket full{sim::SampleMarketOptions{3, 5000, 20261214}};
        return full;
    }
    const sim::SampleMarket& market = FullMarket();
    sim::MarketServer server;
    TDataCenter* hub = nullptr;
    RecordingReceiver window;

private:
    std::size_t awaited_ = 0;
};

TEST_F(PriceTableOnSimulator, AFullBoardArrivesPageByPageInTheServersOrder) {
    const sim::MarketDay day(market);
    // Shanghai A shares by change %, descending, as the server orders them.
    const auto expected = sim::BoardOrder(sim::PriceRowsOf(day), 61, 18, false);
    ASSERT_GT(expected.size(), 1000u);

    std::vector<std::int64_t> received;
    TSortState state{common::kMarketShanghai, common::kKindAShare, 3, 0, 0, 250};
    for (; state.firstRow < static_cast<std::int32_t>(expected.size()); state.firstRow += state.rowCount) {
        TBoardSortRequest request;
        BuildStockSortRequest(state, request);
        hub->PriceTables().RequestBoardQuotes(request);
        ASSERT_TRUE(NextMessage()) << "page from " << state.firstRow;
        TPTAllStockData rows;
        hub->PriceTables().GetQuoteRows(rows);
        ASSERT_EQ(rows.size(), std::min<std::size_t>(250, expected.size() - received.size()));
        for (const auto& row : rows) received.push_back(row.Key);
    }
    ASSERT_EQ(received.size(), expected.size());
    for (std::size_t k = 0; k < expected.size(); ++k)
        ASSERT_EQ(received[k], expected[k].security->InnerCode()) << "row " << k;

    // What went out: board 61, field 18, descending, the pages in turn.
    const auto sent = Received(10102);
    ASSERT_GE(sent.size(), 2u);
    EXPECT_EQ(sent[1].Body, (platform::Bytes{0x76, 0x27, 0, 0, 21, 0, 0, 0, 61, 0, 18, 0, 0, 250, 0, 0, 0, 250, 0, 0, 0}));

    // The last page's rows carry the server's figures, and the stocks' records took them.
    TPTAllStockData rows;
    hub->PriceTables().GetQuoteRows(rows);
    const sim::PriceRow& last = expected.back();
    EXPECT_EQ(rows.back().Price, last.price);
    EXPECT_EQ(rows.back().Volume, last.lots);
    EXPECT_EQ(rows.back().Amount, std::round(last.amount / 10000));  // yuan sent, 10,000 yuan shown
    EXPECT_FLOAT_EQ(rows.back().OrderRatio, last.orderRatio);
    auto lock = hub->Tables().Lock();
    const TStockData& stock = hub->Tables().StockAt(hub->Tables().FindSecurity(last.security->InnerCode()));
    EXPECT_EQ(stock.now.price, last.price);
    EXPECT_EQ(stock.now.volume, last.lots * 100);
    EXPECT_FLOAT_EQ(stock.now.changePercent, rows.back().ChangePercent);
}

TEST_F(PriceTableOnSimulator, AQuoteListOfThreeChunksYieldsEveryRow) {
    std::vector<std::int64_t> codes;
    for (const auto& s : market.Securities())
        if (s.kind != common::kKindIndex && codes.size() < 300) codes.push_back(s.InnerCode());
    // From the end of the table, so that list order differs from table order.
    std::reverse(codes.begin(), codes.end());
    hub->PriceTables().RequestQuoteList(codes);
    TPTAllStockData rows;
    ASSERT_TRUE(platform::PumpMessagesUntil(
        [&] {
            hub->PriceTables().GetQuoteRows(rows);
            return rows.size() == codes.size();
        },
        20s));
    std::vector<std::int64_t> keys;
    for (const auto& row : rows) keys.push_back(row.Key);
    EXPECT_EQ(keys, codes);
    EXPECT_EQ(Received(10104).size(), 3u);
    platform::PumpMessagesUntil([&] { return window.Count() >= 3; }, 5s);
    EXPECT_EQ(window.Count(), 3u);  // one message per chunk
}

// Beside moving quotes each row's best bid and offer stand around its moving price.
TEST_F(PriceTableOnSimulator, BesideMovingQuotesTheBestBidAndOfferFollowThePrice) {
    sim::RegisterPriceTableHandlers(server, std::make_shared<const sim::MarketDay>(market),
                                    std::make_shared<const sim::QuoteMotion>(true));
    std::vector<std::int64_t> codes;
    for (const auto& s : market.Securities())
        if (s.kind == common::kKindAShare && codes.size() < 20) codes.push_back(s.InnerCode());
    for (int move = 0; move < 8; ++move) {  // two quick waves: a step up and a step down
        SCOPED_TRACE(move);
        hub->PriceTables().RequestQuoteList(codes);
        ASSERT_TRUE(NextMessage());
        TPTAllStockData rows;
        hub->PriceTables().GetQuoteRows(rows);
        ASSERT_EQ(rows.size(), codes.size());
        for (const auto& row : rows) {
            EXPECT_LE(row.BidPrice, row.Price) << row.Key;
            EXPECT_GE(row.AskPrice, row.Price) << row.Key;
            EXPECT_LT(row.BidPrice, row.AskPrice) << row.Key;
        }
    }
}

TEST_F(PriceTableOnSimulator, IndexListsUpdateTheIndexRows) {
    hub->PriceTables().RequestIndexList(common::kMarketShenzhen, 1);
    ASSERT_TRUE(NextMessage());
    const sim::MarketDay day(market);
    TPTIndexData rows;
    hub->PriceTables().BuildIndexRows(1, 1, 0, rows);
    int checked = 0;
    for (const auto& s : market.Securities()) {
        if (s.kind != common::kKindIndex) continue;
        const auto row = std::find_if(rows.begin(), rows.end(), [&](const TPTIndexRow& r) { return r.Key == s.InnerCode(); });
        ASSERT_NE(row, rows.end()) << s.code;
        if (s.market != common::kMarketShenzhen) continue;
        EXPECT_EQ(row->Price, day.TodayBar(s).close) << s.code;
        ++checked;
    }
    EXPECT_GT(checked, 0);
}

}  // namespace

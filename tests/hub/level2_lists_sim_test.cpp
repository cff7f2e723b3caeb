// Tests of the Level-2 market lists and statistics against the simulated market server.
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <thread>

#include "hub/ByteFixture.h"
#include "hub/SampleMarketHub.h"
#include "quote/hub/basedata/BaseDataService.h"
#include "quote/hub/level2lists/Level2ListService.h"
#include "quote/hub/quotes/QuoteService.h"
#include "quote/hub/session/SessionService.h"
#include "quote/hub/store/LocalData.h"
#include "tools/sim/MarketHandlers.h"
#include "tools/sim/SampleLevel2Lists.h"
#include "tools/sim/SessionHandlers.h"

using namespace velmora;
using namespace std::chrono_literals;

namespace {

// The program's simulated server with every handler, the hub logged in as the program logs in
// (which switches the Level-2 preference on).
class Level2ListsOnSimulator : public hubtest::SampleMarketHub {
protected:
    void SetUp() override {
        SampleMarketHub::SetUp();
        sim::RegisterMarketHandlers(server, market);
        hub->Config()->SetServerList({"sim=127.0.0.1:" + std::to_string(server.Port())});
        hub->Config()->SetServerIndex(0);
        hub->OnLevel2Lists = [this](TDataCenter&) { ++listEvents; };
        std::int32_t error = -1;
        ASSERT_GT(hub->Session().Login(account.UserName, account.Password, error), 0);
        ASSERT_TRUE(hub->Config()->GetLevel2SH());
    }
    bool WaitFor(const std::function<bool()>& done) const { return platform::PumpMessagesUntil(done, 10s); }
    std::int64_t CodeOf(const sim::SampleSecurity* s) const { return s ? s->InnerCode() : 0; }

    const sim::SimAccount account{};
    sim::MarketServer server;
    sim::SampleLevel2Lists lists{std::make_shared<const sim::MarketDay>(market)};
    std::atomic<int> listEvents{0};
};

TEST_F(Level2ListsOnSimulator, EveryListArrivesAsTheServerComputedItAndIsReadBackFromTheCachesAfterARestart) {
    hub->Level2Lists().Request(TLevel2ListService::ActiveStocks, 75);  // asks for 50
    hub->Level2Lists().Request(TLevel2ListService::BigDealStocks, 2000);
    hub->Level2Lists().Request(TLevel2ListService::HighTurnoverStocks, 0.05);
    hub->Level2Lists().Request(TLevel2ListService::IndustryStats, {});
    hub->Level2Lists().Request(TLevel2ListService::IndustryStocks, 7);
    hub->Level2Lists().Request(TLevel2ListService::Level2Rankings, {});
    hub->Level2Lists().Request(TLevel2ListService::RankingBlock, 81);
    ASSERT_TRUE(WaitFor([&] { return listEvents >= 6 && hub->Level2Lists().GetRankingBlock(81) != TRankingPageBlock{}; }));

    auto check = [&](TDataCenter& h) {
        const auto active = h.Level2Lists().GetActiveStocks(75);
        const auto& expected = lists.ActiveStocks(0);
        ASSERT_EQ(active.items.size(), expected.size());
        EXPECT_EQ(active.stamp, lists.Stamp(0));
        for (std::size_t i = 0; i < expected.size(); ++i) {
            EXPECT_EQ(active.items[i].innerCode, CodeOf(expected[i].security));
            EXPECT_EQ(active.items[i].tradeCount, expected[i].count);
            EXPECT_EQ(active.items[i].price, expected[i].first);
        }
        const auto turnover = h.Level2Lists().GetHighTurnoverStocks(0.05);
        ASSERT_EQ(turnover.items.size(), lists.HighTurnover(4).size());
        EXPECT_FLOAT_EQ(turnover.items[0].rate, lists.HighTurnover(4)[0].second);
        EXPECT_EQ(h.Level2Lists().GetBigDealStocks(2000).items.size(), lists.BigDeals(2).size());
        const auto industry = h.Level2Lists().GetIndustryStocks(7);
        const auto expectedIndustry = lists.IndustryStocks("C5");
        ASSERT_EQ(industry.size(), expectedIndustry.size());
        for (std::size_t i = 0; i < industry.size(); ++i)
            EXPECT_EQ(industry[i].innerCode, CodeOf(expectedIndustry[i].security));
        EXPECT_EQ(h.Level2Lists().GetIndustryStats()[0], 'A');
        EXPECT_EQ(h.Level2Lists().GetIndustryStats()[7 * 12], 'C');
        // Level-2 ranking group 1, first entry: its inner code at offset 0.
        const auto rankings = h.Level2Lists().GetLevel2Rankings();
        std::int64_t first = 0;
        for (int b = 7; b >= 0; --b) first = first << 8 | rankings[static_cast<std::size_t>(b)];
        EXPECT_EQ(first, CodeOf(lists.Level2Rankings()[0][0].security));
    };
    check(*hub);
    // The ranking pages are not cached; the other lists come back from "Data\Temp".
    FreeDataCenter();
    platform::DrainMessages();
    hub = GetDataCenter();
    hub->BaseData().ResetBaseData();
    check(*hub);
}

TEST_F(Level2ListsOnSimulator, AlertsOfTheWholeDayArriveInRepliesThatFollowEachOther) {
    const std::size_t total = lists.Alerts().size();
    ASSERT_GT(total, static_cast<std::size_t>(sim::SampleLevel2Lists::kAlertsPerReply));
    // Each request asks from the next number held, as a window's timer would.
    // A reader's copy of the list stays valid while the revision holds: the list then only grew,
    // and its tail is what is new. A reply that replaces alerts held changes the revision.
    TChangeStocks copy;
    std::uint64_t revision = hub->Level2Lists().GetUnusualStocksFrom(0).revision;
    bool replaced = false;
    for (int round = 0; round < 200 && static_cast<std::size_t>(hub->Level2Lists().NextAlertNumber()) < total; ++round) {
        const auto before = hub->Level2Lists().NextAlertNumber();
        hub->Level2Lists().Request(TLevel2ListService::UnusualStocks, {});
        ASSERT_TRUE(WaitFor([&] { return hub->Level2Lists().NextAlertNumber() > before; })) << before;
        TLevel2ListService::TAlertTail tail = hub->Level2Lists().GetUnusualStocksFrom(copy.size());
        if (tail.revision == revision) {
            copy.insert(copy.end(), tail.alerts.begin(), tail.alerts.end());
        } else {
            replaced = true;
            revision = tail.revision;
            copy = hub->Level2Lists().GetUnusualStocksFrom(0).alerts;
        }
        ASSERT_EQ(copy, hub->Level2Lists().GetUnusualStocks()) << round;
        ASSERT_EQ(tail.length, copy.size());
    }
    EXPECT_TRUE(replaced);  // the day repeats alerts of a security and type
    EXPECT_EQ(static_cast<std::size_t>(hub->Level2Lists().NextAlertNumber()), total);
    // One entry per security and type, in order of last arrival.
    std::vector<std::pair<std::int64_t, std::uint8_t>> expected;
    for (const auto& a : lists.Alerts()) {
        std::erase(expected, std::pair{a.security->InnerCode(), a.type});
        expected.emplace_back(a.security->InnerCode(), a.type);
    }
    std::vector<std::pair<std::int64_t, std::uint8_t>> held;
    for (const auto& a : hub->Level2Lists().GetUnusualStocks()) held.emplace_back(a.innerCode, a.alertType);
    EXPECT_EQ(held, expected);
}

TEST_F(Level2ListsOnSimulator, StatisticsAndSeriesOfAShareFillItsRecord) {
    const auto& share = First(common::kKindAShare);
    const auto code = share.InnerCode();
    hub->Level2Lists().Request(TLevel2ListService::DealStat, code);
    hub->Level2Lists().Request(TLevel2ListService::StockStatList, code);
    hub->Level2Lists().Request(TLevel2ListService::TractorStatList, code);
    hub->Level2Lists().Request(TLevel2ListService::OrderChips, code);
    const auto dayBars = lists.Day().DayBars(share);
    ASSERT_GT(dayBars.size(), 30u);
    const std::pair bars{dayBars[dayBars.size() - 30].date, dayBars.back().date};
    hub->Level2Lists().Request(TLevel2ListService::HandRates, {code, bars.first, bars.second});
    hub->Level2Lists().Request(TLevel2ListService::InnerOuter, {code, bars.first, bars.second});
    ASSERT_TRUE(WaitFor([&] {
        const TStockData s = Stock(code);
        return !s.tractorStats.Empty() && !s.orderChips.Empty() && !s.handRates.Empty() && !s.innerOuter.Empty() &&
               !s.stockStats.Empty() && s.dealStat[0] != 0;
    }));
    const TStockData stock = Stock(code);
    const auto expected = lists.Stats(share);
    EXPECT_EQ(stock.dealStat, expected.dealStat);
    ASSERT_EQ(stock.stockStats.Size(), expected.stockStats.size());
    EXPECT_EQ(stock.stockStats[1].bytes, expected.stockStats[1]);
    ASSERT_EQ(stock.orderChips.Size(), expected.orderChips.size());
    EXPECT_EQ(stock.orderChips[3].price, expected.orderChips[3][0]);
    const auto handRates = lists.Series(10060, share, bars.first, bars.second);
    ASSERT_EQ(stock.handRates.Size(), handRates.size());
    EXPECT_EQ(stock.handRates.Back().date, handRates.back().date);
    EXPECT_EQ(stock.handRates.Back().rate, handRates.back().first);
    // The series file holds what the record holds: int32 n, then n records of date and value.
    std::filesystem::path file;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dir.Path()))
        if (entry.path().filename() == share.code + "_hr.dat") file = entry.path();
    ASSERT_FALSE(file.empty());
    std::ifstream in(file, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    hubtest::ByteFixture f(platform::Bytes(bytes.begin(), bytes.end()));
    ASSERT_EQ(f.Size(), 4 + 8 * stock.handRates.Size());
    EXPECT_EQ(static_cast<std::size_t>(f.GetI32(0)), stock.handRates.Size());
    EXPECT_EQ(f.GetI32(4 + 8 * (stock.handRates.Size() - 1)), stock.handRates.Back().date);
    EXPECT_EQ(f.GetF32(8 + 8 * (stock.handRates.Size() - 1)), stock.handRates.Back().rate);
    // The statistics lists raise their own kinds; the series raise the minute kind of the stock.
    const auto heard = HeardSoFar();
    EXPECT_NE(std::find(heard.begin(), heard.end(), hubtest::Heard{TDataArrivedKind::StockStatList, 0}), heard.end());
    EXPECT_NE(std::find(heard.begin(), heard.end(), hubtest::Heard{TDataArrivedKind::Minutes, code}), heard.end());
}

// The chart asks for its visible days on every refresh; before the day history is in, those are
// today's only. The later ask for the range it then shows fills the past days and the file.
TEST_F(Level2ListsOnSimulator, AnInnerOuterSeriesAskedForTodayFirstFillsWhenTheRangeIsAsked) {
    const auto& share = First(common::kKindAShare);
    const auto code = share.InnerCode();
    const std::int32_t today = lists.Day().TodayBar(share).date;
    const auto dayBars = lists.Day().DayBars(share);
    ASSERT_GT(dayBars.size(), 30u);
    const std::int32_t from = dayBars[dayBars.size() - 30].date;
    hub->Level2Lists().Request(TLevel2ListService::InnerOuter, {code, today, today});
    ASSERT_TRUE(WaitFor([&] { return Stock(code).innerOuter.Size() == 1; }));
    const auto expected = lists.Series(10061, share, from, today);
    ASSERT_EQ(expected.size(), 31u);
    hub->Level2Lists().Request(TLevel2ListService::InnerOuter, {code, from, today});
    ASSERT_TRUE(WaitFor([&] { return Stock(code).innerOuter.Size() == expected.size(); }));
    const TStockData stock = Stock(code);
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(stock.innerOuter[i].date, expected[i].date) << i;
        EXPECT_EQ(stock.innerOuter[i].inner, expected[i].first) << i;
        EXPECT_EQ(stock.innerOuter[i].outer, expected[i].second) << i;
    }
    // The file holds the whole range, not today alone: int32 n, then n records of date and two values
    // (written after the record changed, so waited for).
    const auto fileBytes = [&] {
        for (const auto& entry : std::filesystem::recursive_directory_iterator(dir.Path())) {
            if (entry.path().filename() != share.code + "_io.dat") continue;
            std::ifstream in(entry.path(), std::ios::binary);
            return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        }
        return std::string();
    };
    ASSERT_TRUE(WaitFor([&] { return fileBytes().size() == 4 + 12 * expected.size(); }));
    const std::string bytes = fileBytes();
    hubtest::ByteFixture f(platform::Bytes(bytes.begin(), bytes.end()));
    EXPECT_EQ(f.GetI32(0), 31);
    EXPECT_EQ(f.GetI32(4), from);
    EXPECT_EQ(f.GetF32(8), expected[0].first);
    EXPECT_EQ(f.GetI32(4 + 12 * 30), today);
}

TEST_F(Level2ListsOnSimulator, MarketStatisticCallbacksReachOnlyWindowsStillOpen) {
    std::atomic<int> calls{0};
    std::vector<std::int64_t> codes;
    std::mutex codesLock;
    auto open = std::make_shared<common::TCallbackToken>();
    hub->Level2Lists().Request(TLevel2ListService::BigBuyStats, {1, [&](const TMarketStats& stats) {
        std::lock_guard guard(codesLock);
        for (const auto& item : stats.bigTrades) codes.push_back(item.innerCode);
        ++calls;
    }}, WithToken(open));
    ASSERT_TRUE(WaitFor([&] { return calls == 1; }));
    std::vector<std::int64_t> expected;
    for (const auto& e : lists.MarketStats(kBigBuyStatsRequestType, 1)) expected.push_back(e.security->InnerCode());
    EXPECT_EQ(codes, expected);

    // A window closed before its reply arrives is never called: the server holds the reply back
    // until the token is cancelled.
    sim::Behaviour slow;
    slow.Delay = 300ms;
    server.SetBehaviour(kMarketTractorStatsRequestType, slow);
    auto closed = std::make_shared<common::TCallbackToken>();
    std::atomic<int> lateCalls{0};
    hub->Level2Lists().Request(TLevel2ListService::MarketTractorStats, {2, [&](const TMarketStats&) { ++lateCalls; }},
                               WithToken(closed));
    closed->Cancel();
    hub->Level2Lists().Request(TLevel2ListService::BigSellStats, {2, [&](const TMarketStats&) { ++calls; }},
                               WithToken(open));
    ASSERT_TRUE(WaitFor([&] { return calls == 2; }));
    std::this_thread::sleep_for(400ms);
    EXPECT_EQ(lateCalls, 0);
}

TEST_F(Level2ListsOnSimulator, NothingIsAskedWhileTheShanghaiLevel2PreferenceIsOff) {
    hub->Config()->SetLevel2SH(false);
    hub->Level2Lists().Request(TLevel2ListService::ActiveStocks, 50);
    hub->Level2Lists().Request(TLevel2ListService::UnusualStocks, {});
    hub->Level2Lists().Request(TLevel2ListService::RankingBlock, 81);
    hub->Quotes().RequestQuote(First(common::kKindAShare).InnerCode());  // a request that is sent, to wait for
    ASSERT_TRUE(WaitFor([&] { return !HeardSoFar().empty(); }));
    for (const auto& packet : server.Received())
        for (const auto& request : packet.Requests)
            EXPECT_TRUE(request.Type < 10018 || request.Type > 10056) << request.Type;
}

}  // namespace

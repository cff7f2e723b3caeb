// Level-2 data of one security through the hub's channel against the simulated market server,
// wired as the simulator program wires its handlers.

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <fstream>
#include <limits>
#include <memory>

#include "hub/ByteFixture.h"
#include "hub/SampleMarketHub.h"
#include "quote/hub/channel/TcpDownCenter.h"
#include "quote/hub/level2/Level2Requests.h"
#include "quote/hub/level2/Level2Service.h"
#include "quote/hub/quotes/QuoteService.h"
#include "quote/hub/session/SessionService.h"
#include "quote/hub/tables/SecurityTables.h"
#include "tools/sim/Level2Day.h"
#include "tools/sim/MarketHandlers.h"
#include "tools/sim/SessionHandlers.h"

using namespace velmora;
using namespace std::chrono_literals;

namespace {

constexpr auto kOrderDetailWait = 400ms;

// Bytes this process has written so far (files and sockets).
std::uint64_t BytesWritten() {
    std::ifstream io("/proc/self/io");
    std::string key;
    std::uint64_t value = 0;
    while (io >> key >> value)
        if (key == "wchar:") return value;
    return 0;
}

class Level2OnSimulator : public hubtest::SampleMarketHub {
protected:
    void SetUp() override {
        TDataCenterTimes times;
        times.OrderDetailWait = kOrderDetailWait;
        SetDataCenterTimes(times);
        SampleMarketHub::SetUp();
        sim::RegisterMarketHandlers(server, market);
        hub->Config()->SetServerList({"sim=127.0.0.1:" + std::to_string(server.Port())});
        hub->Config()->SetServerIndex(0);
        std::int32_t error = -1;
        ASSERT_EQ(hub->Session().Login(account.UserName, account.Password, error), account.UserNumber);
        ASSERT_TRUE(hub->Config()->GetOnline());
    }
    void TearDown() override {
        SampleMarketHub::TearDown();
        SetDataCenterTimes({});
    }

    std::vector<sim::Request> Received(std::int32_t type) const {
        std::vector<sim::Request> requests;
        for (const auto& packet : server.Received())
            for (const auto& request : packet.Requests)
                if (request.Type == type) requests.push_back(request);
        return requests;
    }
    // The share with the most ticks of the day.
    const sim::SampleSecurity& Busiest() const {
        const sim::SampleSecurity* best = nullptr;
        std::size_t most = 0;
        for (const auto& s : market.Securities()) {
            if (s.kind != common::kKindAShare) continue;
            const std::size_t n = level2.Ticks(s)->size();
            if (n > most) most = n, best = &s;
        }
        return *best;
    }
    bool DayComplete(std::int64_t code, std::size_t ticks) const {
        auto lock = hub->Tables().Lock();
        const auto& segments = hub->Tables().StockAt(hub->Tables().FindSecurity(code)).tickSegments;
        return segments.Size() == 1 && segments[0].startIndex == 0 && segments[0].ticks.Size() == ticks;
    }
    std::size_t TicksHeld(std::int64_t code) const {
        auto lock = hub->Tables().Lock();
        std::size_t n = 0;
        for (const auto& segment : hub->Tables().StockAt(hub->Tables().FindSecurity(code)).tickSegments) n += segment.ticks.Size();
        return n;
    }
    // The stock's record holds exactly the simulator's day, and so does its tick file.
    void ExpectTheWholeDay(const sim::SampleSecurity& s) {
        const auto day = level2.Ticks(s);
        const TStockData stock = Stock(s.InnerCode());
        ASSERT_EQ(stock.tickSegments.Size(), 1u);
        const auto& ticks = stock.tickSegments[0].ticks;
        ASSERT_EQ(ticks.Size(), day->size());
        for (std::size_t k = 0; k < day->size(); ++k) {
            const auto& sent = (*day)[k];
            const TL2FullTrans expected{static_cast<std::uint32_t>(sent.time), sent.price, sent.lots * 100, sent.direction,
                                        sent.orderGroup, sent.orderSide};
            ASSERT_EQ(ticks[k], expected) << "tick " << k;
        }
        // The file is written once the table lock was left: wait for it.
        EXPECT_TRUE(platform::PumpMessagesUntil([&] { return FileHoldsTheSegments(s.InnerCode()); }, 5s));
    }
    bool FileHoldsTheSegments(std::int64_t code) const {
        const TStockData stock = Stock(code);
        TStockData file;
        file.item = stock.item;
        return hub->LocalData().ReadL2DealFile(file) && file.tickSegments == stock.tickSegments;
    }

    const sim::SimAccount account{};
    sim::MarketServer server;
    // The simulator program's handlers answer from a market day of seed 1.
    sim::Level2Day level2{std::make_shared<sim::MarketDay>(market)};
};

TEST_F(Level2OnSimulator, BackFillsTheWholeDayOfABusyStock) {
    const auto& s = Busiest();
    const std::size_t dayTicks = level2.Ticks(s)->size();
    ASSERT_GE(dayTicks, 20000u);
    std::vector<TL2FullTrans> window;
    std::int32_t total = -1;
    const std::uint64_t writtenBefore = BytesWritten();
    hub->Level2().GetTicks(window, total, 20, -1, s.InnerCode());
    EXPECT_EQ(total, -1);  // nothing held yet
    ASSERT_TRUE(platform::PumpMessagesUntil([&] { return DayComplete(s.InnerCode(), dayTicks); }, 60s))
        << TicksHeld(s.InnerCode()) << " of " << dayTicks;
    ExpectTheWholeDay(s);
    // The files are written a few times for the whole chain, each time the chain has doubled what
    // the tick file holds, not once per reply (which would write the growing file some 200 times)
    // nor by the clock (a slow machine would write more often): within three times their final
    // sizes, whatever the machine's speed. The count includes the server's replies (at most the
    // day's ticks unpacked, with their headers, and the requests).
    const std::uint64_t tickFile = 4 + 8 + dayTicks * TL2FullTrans::kSize;
    const std::uint64_t dealFile = Stock(s.InnerCode()).deals.Size() * TDealData::kSize;
    const std::uint64_t replies = dayTicks * TL2FullTrans::kSize + 64 * 1024;
    EXPECT_LE(BytesWritten() - writtenBefore, 3 * (tickFile + dealFile) + replies);

    // Steps of at most 250 ticks going back, the last one reaching index 0, and nothing more.
    const auto requests = Received(kTickRequestType);
    ASSERT_EQ(requests.size(), 1 + (dayTicks - 20 + 249) / 250);
    platform::ByteReader last(requests.back().Body);
    last.Skip(18);
    EXPECT_EQ(last.I32(), 0);
    std::this_thread::sleep_for(100ms);
    EXPECT_EQ(Received(kTickRequestType).size(), requests.size());

    // The window copy of the newest ticks; a Shenzhen share's deals follow its ticks one by one,
    // a Shanghai share's stay untouched while the Level-2 preference is on (every login sets it).
    hub->Level2().GetTicks(window, total, 20, -1, s.InnerCode());
    EXPECT_EQ(total, static_cast<std::int32_t>(dayTicks));
    ASSERT_EQ(window.size(), 20u);
    EXPECT_EQ(window[19].time, static_cast<std::uint32_t>(level2.Ticks(s)->back().time));
    const TStockData stock = Stock(s.InnerCode());
    EXPECT_EQ(stock.deals.Size(), s.market == common::kMarketShanghai ? 0u : dayTicks);
}

TEST_F(Level2OnSimulator, ShenzhenDealsFollowTheTicks) {
    const sim::SampleSecurity* shenzhen = nullptr;
    for (const auto& s : market.Securities())
        if (s.kind == common::kKindAShare && s.market == common::kMarketShenzhen && level2.Ticks(s)->size() < 5000) {
            shenzhen = &s;
            break;
        }
    ASSERT_TRUE(shenzhen);
    const std::size_t dayTicks = level2.Ticks(*shenzhen)->size();
    std::vector<TL2FullTrans> window;
    std::int32_t total = 0;
    hub->Level2().GetTicks(window, total, 20, -1, shenzhen->InnerCode());
    ASSERT_TRUE(platform::PumpMessagesUntil([&] { return DayComplete(shenzhen->InnerCode(), dayTicks); }, 30s));
    const TStockData stock = Stock(shenzhen->InnerCode());
    ASSERT_EQ(stock.deals.Size(), dayTicks);
    const auto& last = level2.Ticks(*shenzhen)->back();
    EXPECT_EQ(stock.deals.Back(), (TDealData{last.time + (last.direction == 255 ? kSellInitiatedTime : 0), last.price,
                                              last.lots * 100}));
    EXPECT_TRUE(platform::PumpMessagesUntil(
        [&] {
            TStockData file;
            file.item = stock.item;
            return hub->LocalData().ReadDealFile(file) && file.deals == stock.deals;
        },
        5s));
}

TEST_F(Level2OnSimulator, SlowServerStillFillsTheDay) {
    const auto& s = Busiest();
    const std::size_t dayTicks = level2.Ticks(s)->size();
    server.SetBehaviour(kTickRequestType, sim::Behaviour::Delayed(4ms));
    std::vector<TL2FullTrans> window;
    std::int32_t total = 0;
    hub->Level2().GetTicks(window, total, 20, -1, s.InnerCode());
    // A window asked for meanwhile, further back, goes out as a widened request of its own.
    ASSERT_TRUE(platform::PumpMessagesUntil([&] { return TicksHeld(s.InnerCode()) >= 2000; }, 30s));
    hub->Level2().GetTicks(window, total, 30, 100, s.InnerCode());
    ASSERT_TRUE(platform::PumpMessagesUntil([&] { return DayComplete(s.InnerCode(), dayTicks); }, 120s))
        << TicksHeld(s.InnerCode()) << " of " << dayTicks;
    ExpectTheWholeDay(s);
}

TEST_F(Level2OnSimulator, ChainCutMidwayResumesAfterTheReLogin) {
    const auto& s = Busiest();
    const std::size_t dayTicks = level2.Ticks(s)->size();
    std::vector<TL2FullTrans> window;
    std::int32_t total = 0;
    hub->Level2().GetTicks(window, total, 20, -1, s.InnerCode());
    ASSERT_TRUE(platform::PumpMessagesUntil([&] { return Received(kTickRequestType).size() >= 20; }, 30s));
    // The connection closes in the middle of a tick reply; the hub logs in again by itself.
    const int connections = server.Connections();
    server.SetBehaviour(kTickRequestType, sim::Behaviour::CutMidReply());
    ASSERT_TRUE(platform::PumpMessagesUntil([&] { return server.Connections() > connections; }, 30s));
    server.SetBehaviour(kTickRequestType, sim::Behaviour{});
    ASSERT_TRUE(platform::PumpMessagesUntil([&] { return hub->Config()->GetOnline(); }, 30s));
    const std::size_t held = TicksHeld(s.InnerCode());
    EXPECT_LT(held, dayTicks);
    // What was gathered before the cut is on disk.
    EXPECT_TRUE(platform::PumpMessagesUntil([&] { return FileHoldsTheSegments(s.InnerCode()); }, 5s));

    // The next look at the newest ticks starts the chain again from where it stopped.
    hub->Level2().GetTicks(window, total, 20, -1, s.InnerCode());
    ASSERT_TRUE(platform::PumpMessagesUntil([&] { return DayComplete(s.InnerCode(), dayTicks); }, 60s))
        << TicksHeld(s.InnerCode()) << " of " << dayTicks;
    ExpectTheWholeDay(s);
}

TEST_F(Level2OnSimulator, BackFillReplyWithoutTicksEndsTheChain) {
    const auto& s = First(common::kKindAShare);
    // The newest two ticks sit at 1000 and 1001; the server has nothing before them.
    server.SetHandler(kTickRequestType, [&](const sim::Request& request) {
        platform::ByteReader in(request.Fields());
        in.Skip(10);
        const bool newest = in.I32() < 0;
        hubtest::ByteFixture f(18 + (newest ? 36 : 0));
        f.Text(0, s.code).U8(9, s.market).I32(10, newest ? 1000 : 750).I32(14, newest ? 2 : 0);
        if (newest) f.I32(18, 93000).F32(22, 10).F32(26, 1).I32(36, 93001).F32(40, 10).F32(44, 1);
        return std::vector<sim::SubRecord>{{kTickRequestType, 1, f.Bytes()}};
    });
    std::vector<TL2FullTrans> window;
    std::int32_t total = 0;
    hub->Level2().GetTicks(window, total, 20, -1, s.InnerCode());
    ASSERT_TRUE(platform::PumpMessagesUntil([&] { return Received(kTickRequestType).size() >= 2; }, 10s));
    std::this_thread::sleep_for(200ms);
    platform::PumpMessages();
    EXPECT_EQ(Received(kTickRequestType).size(), 2u);
    EXPECT_EQ(TicksHeld(s.InnerCode()), 2u);
}

TEST_F(Level2OnSimulator, TickRepliesThatDoNotAnswerTheRequestChangeNothing) {
    // A hostile server places its ticks where it likes. Before, a start of 2^31 - 1 was taken: the
    // window's total wrapped negative and the back-fill asked for ticks near index 2^31.
    struct Case {
        const char* title;
        std::int32_t askedStart;  // the window asked for: 20 ticks from here (negative: the newest)
        std::int32_t start;       // and the reply
        std::int32_t count;
        std::size_t held;  // ticks the hub holds afterwards
    };
    const Case cases[] = {
        {"a start of 2^31 - 1", -1, std::numeric_limits<std::int32_t>::max(), 3, 0},
        {"past what a day holds", -1, static_cast<std::int32_t>(kMaxDayTicks) - 2, 3, 0},
        {"more ticks than asked", -1, 0, 21, 0},
        {"before the start asked", 100, 99, 3, 0},
        {"past the end asked", 100, 118, 3, 0},
        {"within the window", 100, 110, 3, 3},
    };
    // The handler keeps its own copies: a back-fill request of the last case can reach it after
    // this test's locals are gone.
    auto current = std::make_shared<std::atomic<std::size_t>>(0);
    // Ticks of 09:30:00 on, 10 yuan, one lot, for the security of the current case.
    server.SetHandler(kTickRequestType, [this, cases, current](const sim::Request&) {
        const Case& c = cases[current->load()];
        const sim::SampleSecurity& s = First(common::kKindAShare, static_cast<int>(current->load()));
        hubtest::ByteFixture f(18 + 18 * static_cast<std::size_t>(c.count));
        f.Text(0, s.code).U8(9, s.market).I32(10, c.start).I32(14, c.count);
        for (std::size_t k = 0, at = 18; k < static_cast<std::size_t>(c.count); ++k, at += 18)
            f.I32(at, 93000 + static_cast<std::int32_t>(k)).F32(at + 4, 10).F32(at + 8, 1);
        return std::vector<sim::SubRecord>{{kTickRequestType, 1, f.Bytes()}};
    });
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.title);
        *current = i;
        const std::int64_t code = First(common::kKindAShare, static_cast<int>(i)).InnerCode();
        const std::size_t requestsBefore = Received(kTickRequestType).size();
        auto answered = [&] {
            const auto heard = HeardSoFar();
            return std::count(heard.begin(), heard.end(), hubtest::Heard{TDataArrivedKind::Ticks, code}) > 0;
        };
        std::vector<TL2FullTrans> window;
        std::int32_t total = 0;
        hub->Level2().GetTicks(window, total, 20, c.askedStart, code);
        ASSERT_TRUE(platform::PumpMessagesUntil([&] { return answered() && TicksHeld(code) == c.held; }, 10s))
            << TicksHeld(code) << " ticks held";
        // A refused reply starts no back-fill.
        if (c.held == 0) {
            EXPECT_EQ(Received(kTickRequestType).size(), requestsBefore + 1);
        }
    }
}

TEST_F(Level2OnSimulator, PriceLevelsCancellationsQueuesAndRelatedQuotes) {
    // A share with warrants on it, so that it has related securities.
    const sim::SampleSecurity* warrant = nullptr;
    for (const auto& s : market.Securities())
        if ((s.kind == common::kKindCallWarrant || s.kind == common::kKindPutWarrant) && !s.underlyingCode.empty()) {
            warrant = &s;
            break;
        }
    ASSERT_TRUE(warrant);
    const sim::SampleSecurity& s = *market.Find(warrant->underlyingCode, warrant->underlyingMarket);
    const std::int64_t code = s.InnerCode();
    {
        auto lock = hub->Tables().Lock();
        auto& related = hub->Tables().StockAt(hub->Tables().FindSecurity(code)).related;
        TSZWarrantData entry{TextField<9>(warrant->code), warrant->market};
        (warrant->kind == common::kKindCallWarrant ? related.lists.callWarrants : related.lists.putWarrants).Replace({entry});
    }

    hub->Level2().Request(TLevel2Service::PriceLevelDeals, code);
    hub->Level2().RequestCancelDetails(code);
    hub->Level2().Request(TLevel2Service::BestQueues, code);
    hub->Level2().Request(TLevel2Service::OrderQueues, code);
    hub->Level2().RequestRelatedQuotes(code);
    const auto arrived = [&](TDataArrivedKind kind) {
        const auto heard = HeardSoFar();
        return std::count(heard.begin(), heard.end(), hubtest::Heard{kind, 0});
    };
    ASSERT_TRUE(platform::PumpMessagesUntil(
        [&] {
            return arrived(TDataArrivedKind::PriceLevelDeals) == 1 && arrived(TDataArrivedKind::Cancellations) == 2 &&
                   arrived(TDataArrivedKind::OrderQueues) == 1 && arrived(TDataArrivedKind::Statistics) == 1 &&
                   Stock(code).orderQueues.bidCount > 0;
        },
        10s));
    const TStockData stock = Stock(code);

    const auto levels = level2.PriceLevels(s);
    ASSERT_EQ(stock.priceLevels.Size(), levels.size());
    EXPECT_EQ(stock.priceLevels[0], (TL2PriceTrans{levels[0].price, levels[0].lots, levels[0].sellLots, levels[0].buyLots}));
    for (int side : {0, 1}) {
        const auto sent = level2.Cancels(s, side);
        const auto& held = side == 0 ? stock.cancelledBuys : stock.cancelledSells;
        ASSERT_EQ(held.Size(), sent.size()) << side;
        EXPECT_EQ(held.Back(), (TL2CancelDetail{sent.back().time, sent.back().price, sent.back().lots * 100})) << side;
    }
    const auto bid = level2.BestQueueNow(s, true);
    EXPECT_EQ(stock.bestBid.header.price, bid.price);
    EXPECT_EQ(stock.bestBid.entries.Size(), bid.entries.size());
    EXPECT_EQ(stock.bestAsk.header.price, level2.BestQueueNow(s, false).price);
    const auto asks = level2.FullQueue(s, false);
    ASSERT_EQ(stock.orderQueues.asks.Size(), asks.size());
    EXPECT_EQ(stock.orderQueues.asks[9].orderVolumes, asks[9].orders);
    const auto values = level2.Related(*warrant);
    const auto& list = warrant->kind == common::kKindCallWarrant ? stock.related.lists.callWarrants
                                                                 : stock.related.lists.putWarrants;
    EXPECT_EQ(list[0].price, values.price);
    EXPECT_EQ(list[0].exercisePrice, values.issuePrice);
    EXPECT_EQ(list[0].exerciseDate, values.date);

    // Cancellations: the buy side first at the higher priority, each from the items held; asked
    // again, each side starts after what it holds.
    auto cancels = Received(kCancelDetailsRequestType);
    ASSERT_EQ(cancels.size(), 2u);
    EXPECT_EQ(cancels[0].Body[18], 0);
    EXPECT_EQ(cancels[1].Body[18], 1);
    hub->Level2().RequestCancelDetails(code);
    ASSERT_TRUE(platform::PumpMessagesUntil([&] { return arrived(TDataArrivedKind::Cancellations) == 4; }, 10s));
    cancels = Received(kCancelDetailsRequestType);
    platform::ByteReader again(cancels[2].Body);
    again.Skip(19);
    EXPECT_EQ(again.I32(), static_cast<std::int32_t>(level2.Cancels(s, 0).size()));
    EXPECT_EQ(Stock(code).cancelledBuys.Size(), level2.Cancels(s, 0).size());
}

TEST_F(Level2OnSimulator, RequestRules) {
    const auto& index = First(common::kKindIndex);
    const auto& s = First(common::kKindAShare);
    // Nothing at all for an index.
    std::vector<TL2FullTrans> window;
    std::int32_t total = 5;
    hub->Level2().GetTicks(window, total, 20, -1, index.InnerCode());
    hub->Level2().RequestTicks(20, -1, false, index.InnerCode());
    hub->Level2().Request(TLevel2Service::PriceLevelDeals, index.InnerCode());
    hub->Level2().RequestCancelDetails(index.InnerCode());
    hub->Level2().Request(TLevel2Service::BestQueues, index.InnerCode());
    hub->Level2().Request(TLevel2Service::OrderQueues, index.InnerCode());
    hub->Level2().RequestRelatedQuotes(index.InnerCode());
    EXPECT_FALSE(hub->Level2().RequestOrderDetails(1, 10, index.InnerCode()));
    EXPECT_FALSE(hub->Level2().OrderDetailBusy());
    EXPECT_EQ(total, 5);
    // Nor for related quotes of a stock without related securities.
    hub->Level2().RequestRelatedQuotes(s.InnerCode());
    // The best queues only while the Level-2 preference is on.
    hub->Config()->SetLevel2SH(false);
    hub->Level2().Request(TLevel2Service::BestQueues, s.InnerCode());
    hub->Config()->SetLevel2SH(true);
    hub->Level2().Request(TLevel2Service::PriceLevelDeals, s.InnerCode());  // a marker: everything before it was sent or refused
    ASSERT_TRUE(platform::PumpMessagesUntil([&] { return Received(kPriceLevelDealsRequestType).size() == 1; }, 10s));
    for (std::int32_t type : {kTickRequestType, kCancelDetailsRequestType, kBestQueuesRequestType,
                              kOrderQueuesRequestType, kRelatedQuotesRequestType, kOrderDetailsRequestType})
        EXPECT_TRUE(Received(type).empty()) << type;
    hub->Level2().Request(TLevel2Service::BestQueues, s.InnerCode());
    ASSERT_TRUE(platform::PumpMessagesUntil([&] { return Received(kBestQueuesRequestType).size() == 1; }, 10s));
}

TEST_F(Level2OnSimulator, OrderDetailsFillTheirSlotAndEndTheWait) {
    const auto& s = First(common::kKindAShare);
    const float price = level2.Day().OrderBook(s).bidPrices[0];
    server.HoldReplies(true);
    ASSERT_TRUE(hub->Level2().RequestSellOrderDetails(0, price, s.InnerCode()));
    std::this_thread::sleep_for(50ms);
    EXPECT_TRUE(hub->Level2().OrderDetailBusy());
    server.HoldReplies(false);
    ASSERT_TRUE(hub->Level2().WaitForOrderDetails());
    const auto orders = level2.OrdersAt(s, 0, price);
    const TStockData stock = Stock(s.InnerCode());
    // Pair 3, side 0: slot 6.
    ASSERT_EQ(stock.orderDetails[5].entries.Size(), orders.orders.size());
    EXPECT_EQ(stock.orderDetails[5].entries[0].volume, orders.orders[0]);
    EXPECT_EQ(stock.orderDetails[5].header.entryCount, orders.orders.size());
    for (std::size_t slot = 0; slot < 5; ++slot) EXPECT_TRUE(stock.orderDetails[slot].entries.Empty()) << slot;
}

TEST_F(Level2OnSimulator, OrderDetailWaitEndsWithoutAReply) {
    const auto& s = First(common::kKindAShare);
    // A server that never answers: the wait gives up after its bound.
    server.SetBehaviour(kOrderDetailsRequestType, sim::Behaviour::Silence());
    ASSERT_TRUE(hub->Level2().RequestOrderDetails(1, 10.0f, s.InnerCode()));
    const auto began = std::chrono::steady_clock::now();
    EXPECT_FALSE(hub->Level2().WaitForOrderDetails());
    EXPECT_GE(std::chrono::steady_clock::now() - began, kOrderDetailWait);
    EXPECT_LT(std::chrono::steady_clock::now() - began, kOrderDetailWait + 5s);

    // A reply naming a security the hub does not hold still ends the wait.
    hubtest::ByteFixture unknown(28);
    unknown.Text(0, "999999").U8(9, 1);
    platform::MemoryStream reply(unknown.Bytes());
    Answer(hub->Level2(), TLevel2Service::OrderDetails, TOrderDetailAsk{0, 0, 0, 1, nullptr}, reply.Data());
    EXPECT_FALSE(hub->Level2().OrderDetailBusy());
}

TEST_F(Level2OnSimulator, DroppedOrderDetailRequestEndsTheWait) {
    const auto& s = First(common::kKindAShare);
    // Keep the channel busy with a slow quote, so the order-detail requests wait in its queue.
    server.SetBehaviour(10101, sim::Behaviour::Delayed(600ms));
    const std::size_t before = server.Received().size();
    hub->Quotes().RequestQuote(s.InnerCode());
    ASSERT_TRUE(server.WaitForPackets(before + 1, 5s));

    // A newer request replaces the queued one: the flag stays with the newer one.
    ASSERT_TRUE(hub->Level2().RequestBuyOrderDetails(1, 10.0f, s.InnerCode()));
    ASSERT_TRUE(hub->Level2().RequestBuyOrderDetails(0, 10.0f, s.InnerCode()));
    EXPECT_TRUE(hub->Level2().OrderDetailBusy());
    // Dropped from the queue unanswered: the wait ends at once.
    hub->TcpChannel().RemoveRequests(3);
    EXPECT_FALSE(hub->Level2().OrderDetailBusy());
    EXPECT_TRUE(hub->Level2().WaitForOrderDetails());
    std::this_thread::sleep_for(700ms);
    EXPECT_TRUE(Received(kOrderDetailsRequestType).empty());
}

}  // namespace

// Quotes, minutes and history through the hub's channel against the simulated market server.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <mutex>
#include <set>

#include "hub/SampleMarketHub.h"
#include "quote/hub/pricetables/PriceTableService.h"
#include "quote/hub/quotes/QuoteService.h"
#include "quote/hub/session/SessionService.h"
#include "quote/hub/tables/SecurityTables.h"
#include "tools/sim/MarketHandlers.h"
#include "tools/sim/QuoteHandlers.h"
#include "tools/sim/QuoteMotion.h"
#include "tools/sim/SessionHandlers.h"

using namespace velmora;
using namespace std::chrono_literals;

namespace {

// The hub's channel talks to a simulated market server on 127.0.0.1 answering from the sample
// market's seeded day; every test logs in first, as the program does.
class HubOnSimulator : public hubtest::SampleMarketHub {
protected:
    void SetUp() override {
        SampleMarketHub::SetUp();
        sim::RegisterLoginHandler(server, account);
        sim::RegisterQuoteHandlers(server, day);
        hub->Config()->SetServerList({"sim=127.0.0.1:" + std::to_string(server.Port())});
        hub->Config()->SetServerIndex(0);
        std::int32_t error = -1;
        ASSERT_EQ(hub->Session().Login(account.UserName, account.Password, error), account.UserNumber);
        ASSERT_EQ(error, 0);
        ASSERT_TRUE(hub->Config()->GetOnline());
    }

    std::size_t Heard(TDataArrivedKind kind, std::int64_t code) const {
        const auto heard = HeardSoFar();
        return static_cast<std::size_t>(std::count(heard.begin(), heard.end(), hubtest::Heard{kind, code}));
    }
    // The bound only ends a run that would never hear: a loaded machine builds the five-minute
    // series of 60 days well past ten seconds under the sanitizers.
    bool WaitToHear(TDataArrivedKind kind, std::int64_t code, std::size_t times = 1) const {
        return platform::PumpMessagesUntil([&] { return Heard(kind, code) >= times; }, 90s);
    }
    // The requests of one type the server received, in order.
    std::vector<sim::Request> Received(std::int32_t type) const {
        std::vector<sim::Request> requests;
        for (const auto& packet : server.Received())
            for (const auto& request : packet.Requests)
                if (request.Type == type) requests.push_back(request);
        return requests;
    }

    const sim::SimAccount account{};
    std::shared_ptr<const sim::MarketDay> day = std::make_shared<sim::MarketDay>(market, 11);
    sim::MarketServer server;
};

TEST_F(HubOnSimulator, QuoteAndMinutesOfAStockAndAnIndex) {
    const auto& share = First(common::kKindAShare);
    const auto& index = First(common::kKindIndex);
    // One at a time: a newer minute request replaces a queued one.
    for (const auto* s : {&share, &index}) {
        hub->Quotes().RequestQuote(s->InnerCode());
        hub->Quotes().RequestMinutes(s->InnerCode());
        ASSERT_TRUE(WaitToHear(TDataArrivedKind::Quote, s->InnerCode())) << s->code;
        ASSERT_TRUE(WaitToHear(TDataArrivedKind::Minutes, s->InnerCode())) << s->code;
    }

    // The stock's record holds the simulator's day: quote, book (lots to shares) and minutes.
    const TStockData stock = Stock(share.InnerCode());
    const auto bar = day->TodayBar(share);
    const auto book = day->OrderBook(share);
    const auto points = day->Minutes(share);
    EXPECT_EQ(stock.updateTime, 150000);
    EXPECT_EQ(stock.now.price, bar.close);
    EXPECT_EQ(stock.now.open, bar.open);
    EXPECT_EQ(stock.now.high, bar.high);
    EXPECT_EQ(stock.now.low, bar.low);
    EXPECT_EQ(stock.now.volume, bar.lots * 100);
    EXPECT_EQ(stock.now.amount, bar.amount);
    for (int level = 0; level < 10; ++level) {
        EXPECT_EQ(stock.now.bids[level].price, book.bidPrices[level]);
        EXPECT_EQ(stock.now.bids[level].volume, book.bidLots[level] * 100);
        EXPECT_EQ(stock.now.offers[level].price, book.offerPrices[level]);
    }
    EXPECT_FLOAT_EQ(stock.now.change, bar.close - share.prevClose);
    ASSERT_EQ(stock.minutes.Size(), 251u);
    for (std::size_t i : {10u, 100u, 250u}) {
        EXPECT_EQ(stock.minutes[i].price, points[i].price) << i;
        EXPECT_FLOAT_EQ(stock.minutes[i].volume, (points[i].cumLots - points[i - 1].cumLots) * 100) << i;
        EXPECT_FLOAT_EQ(stock.minutes[i].averagePrice, points[i].cumAmount / (points[i].cumLots * 100)) << i;
    }
    EXPECT_EQ(stock.minutes[5].volume, 0);  // the call auction trades nothing

    // The index: value, volume in shares, breadth of its market's shares, minutes without averages before trading.
    const TIndexData record = Index(index.InnerCode());
    const auto indexBar = day->TodayBar(index);
    EXPECT_EQ(record.now.value, indexBar.close);
    EXPECT_EQ(record.now.volume, indexBar.lots * 100);
    std::int16_t rising = 0, falling = 0, flat = 0;
    for (const auto& s : market.Securities()) {
        if (s.market != index.market || (s.kind != common::kKindAShare && s.kind != common::kKindBShare)) continue;
        const float close = day->Minutes(s).back().price;
        (close > s.prevClose ? rising : close < s.prevClose ? falling : flat)++;
    }
    // The now-block holds up, down, unchanged.
    EXPECT_EQ(record.now.breadth, (std::array<std::int16_t, 3>{rising, falling, flat}));
    ASSERT_EQ(record.minutes.Size(), 251u);
    EXPECT_EQ(record.minutes[3].averagePrice, 0);

    // The stock's minute request came with the four average series, each from point 0.
    for (std::int32_t type : {10052, 10053, 10200, 10201}) {
        const auto sent = Received(type);
        ASSERT_EQ(sent.size(), 1u) << type;
        EXPECT_EQ(sent[0].Body.size(), 20u);
        EXPECT_EQ(sent[0].Body[18] | sent[0].Body[19] << 8, 0);
    }
    EXPECT_TRUE(Received(10008).size() >= 1u);

    // The next minute request asks again from the last point held. Each minute request of a stock
    // is heard five times: its minutes and the four average series.
    ASSERT_TRUE(WaitToHear(TDataArrivedKind::Minutes, share.InnerCode(), 5));
    hub->Quotes().RequestMinutes(share.InnerCode());
    ASSERT_TRUE(WaitToHear(TDataArrivedKind::Minutes, share.InnerCode(), 10));
    const auto minuteRequests = Received(10004);
    ASSERT_EQ(minuteRequests.size(), 3u);
    EXPECT_EQ(minuteRequests[2].Body[22] | minuteRequests[2].Body[23] << 8, 250);
    // Point 250 again: its minute is the cumulative total less the held minutes (equal up to rounding).
    const TStockData again = Stock(share.InnerCode());
    ASSERT_EQ(again.minutes.Size(), 251u);
    EXPECT_TRUE(std::equal(stock.minutes.begin(), stock.minutes.end() - 1, again.minutes.begin()));
    EXPECT_NEAR(again.minutes[250].volume, stock.minutes[250].volume, stock.minutes[250].volume * 1e-3);
}

// Beside moving quotes today's minutes end where the newest quote is: at its minute, its price,
// its volume and its average price; before the first move they are the still day's bar.
TEST_F(HubOnSimulator, BesideMovingQuotesTheMinutesEndAtTheQuote) {
    sim::RegisterQuoteHandlers(server, day, true);
    const auto& share = First(common::kKindAShare);
    const auto& index = First(common::kKindIndex);
    constexpr std::size_t kQuotes = 30;  // the last at 14:28:27, in point 219
    for (const auto* s : {&share, &index}) {
        for (std::size_t n = 1; n <= kQuotes; ++n) {
            hub->Quotes().RequestQuote(s->InnerCode());
            ASSERT_TRUE(WaitToHear(TDataArrivedKind::Quote, s->InnerCode(), n)) << s->code << " " << n;
        }
        hub->Quotes().RequestMinutes(s->InnerCode());
        ASSERT_TRUE(WaitToHear(TDataArrivedKind::Minutes, s->InnerCode())) << s->code;
    }

    const TStockData stock = Stock(share.InnerCode());
    ASSERT_EQ(stock.updateTime, 142827);
    ASSERT_EQ(stock.minutes.Size(), 220u);
    const auto& last = stock.minutes[219];
    EXPECT_EQ(last.price, stock.now.price);
    EXPECT_FLOAT_EQ(last.averagePrice, stock.now.amount / stock.now.volume);
    double volume = 0;
    for (std::size_t i = 0; i < stock.minutes.Size(); ++i) volume += stock.minutes[i].volume;
    EXPECT_NEAR(volume, stock.now.volume, stock.now.volume * 1e-5);
    // The minute before the first move is the still day's close, volume and amount.
    const auto still = day->TodayBar(share);
    EXPECT_EQ(stock.minutes[217].price, still.close);
    EXPECT_FLOAT_EQ(stock.minutes[217].averagePrice, still.amount / (still.lots * 100));

    // The index's quotes follow on the market's clock: the last at 14:29:57, in point 220.
    const TIndexData record = Index(index.InnerCode());
    ASSERT_EQ(record.updateTime, 142957);
    ASSERT_EQ(record.minutes.Size(), 221u);
    EXPECT_EQ(record.minutes[220].price, record.now.value);
    EXPECT_EQ(record.minutes[217].price, day->TodayBar(index).close);
}

// One clock for the whole market, as the server wires its handlers: an index asked far more often
// than a share still tells the share's time, and both minute lists end at the same minute.
TEST_F(HubOnSimulator, BesideMovingQuotesTheIndexAndTheSharesTellOneTime) {
    sim::MarketHandlerOptions options;
    options.MovingQuotes = true;
    sim::RegisterMarketHandlers(server, market, options);
    const auto& share = First(common::kKindAShare);
    const auto& index = First(common::kKindIndex);
    std::size_t indexQuotes = 0;
    const auto quoteIndex = [&] {
        hub->Quotes().RequestQuote(index.InnerCode());
        return WaitToHear(TDataArrivedKind::Quote, index.InnerCode(), ++indexQuotes);
    };
    hub->Quotes().RequestQuote(share.InnerCode());
    ASSERT_TRUE(WaitToHear(TDataArrivedKind::Quote, share.InnerCode()));
    for (int n = 0; n < 40; ++n) ASSERT_TRUE(quoteIndex()) << n;
    hub->Quotes().RequestQuote(share.InnerCode());
    ASSERT_TRUE(WaitToHear(TDataArrivedKind::Quote, share.InnerCode(), 2));
    EXPECT_EQ(Index(index.InnerCode()).updateTime, sim::QuoteMotion::MoveTime(40));
    EXPECT_EQ(Stock(share.InnerCode()).updateTime, sim::QuoteMotion::MoveTime(41));

    for (const auto* s : {&share, &index}) {
        hub->Quotes().RequestMinutes(s->InnerCode());
        ASSERT_TRUE(WaitToHear(TDataArrivedKind::Minutes, s->InnerCode())) << s->code;
    }
    const TStockData stock = Stock(share.InnerCode());
    const std::size_t points = static_cast<std::size_t>(sim::QuoteMotion::PointOf(41)) + 1;
    ASSERT_EQ(stock.minutes.Size(), points);
    EXPECT_EQ(stock.minutes[points - 1].price, stock.now.price);
    EXPECT_EQ(Index(index.InnerCode()).minutes.Size(), points);
}

// Over the moving half hour an index's minute closes swing a step a minute at most and take more
// than two values: the quotes' quick wave does not alias into a to-and-fro sawtooth.
TEST_F(HubOnSimulator, BesideMovingQuotesTheIndexsMinuteClosesSwingSmoothly) {
    sim::MarketHandlerOptions options;
    options.MovingQuotes = true;
    sim::RegisterMarketHandlers(server, market, options);
    const auto& index = First(common::kKindIndex);
    std::size_t indexQuotes = 0;
    const auto quoteIndex = [&] {
        hub->Quotes().RequestQuote(index.InnerCode());
        return WaitToHear(TDataArrivedKind::Quote, index.InnerCode(), ++indexQuotes);
    };
    while (Index(index.InnerCode()).updateTime != sim::QuoteMotion::LastMoveTime())
        ASSERT_TRUE(quoteIndex()) << indexQuotes;
    hub->Quotes().RequestMinutes(index.InnerCode());
    ASSERT_TRUE(WaitToHear(TDataArrivedKind::Minutes, index.InnerCode()));
    const TIndexData record = Index(index.InnerCode());
    const auto last = static_cast<std::size_t>(sim::QuoteMotion::PointOf(sim::QuoteMotion::kLastRound));
    ASSERT_EQ(record.minutes.Size(), last + 1);
    EXPECT_EQ(record.minutes[last].price, record.now.value);
    const float step = sim::MarketDay(market).TodayBar(index).close / 1000;
    std::set<float> closes;
    for (auto point = static_cast<std::size_t>(sim::QuoteMotion::kFirstMovePoint); point <= last; ++point) {
        EXPECT_LE(std::abs(record.minutes[point].price - record.minutes[point - 1].price), step * 1.01f) << point;
        closes.insert(record.minutes[point].price);
    }
    EXPECT_GT(closes.size(), 2u);
}

// Beside moving quotes the ten-level book stands around the moving price: the best bid at or
// under it, the best offer above, each side a step a level further out.
TEST_F(HubOnSimulator, BesideMovingQuotesTheBookFollowsThePrice) {
    sim::RegisterQuoteHandlers(server, day, true);
    std::size_t checked = 0;
    for (const auto& s : market.Securities()) {
        if (s.kind != common::kKindAShare || ++checked > 3) continue;
        const float step = sim::MarketDay::Tick(s);
        for (std::size_t n = 1; n <= 8; ++n) {  // two quick waves: a step up and a step down
            SCOPED_TRACE(s.code + " " + std::to_string(n));
            hub->Quotes().RequestQuote(s.InnerCode());
            ASSERT_TRUE(WaitToHear(TDataArrivedKind::Quote, s.InnerCode(), n));
            const TStockData stock = Stock(s.InnerCode());
            EXPECT_LE(stock.now.bids[0].price, stock.now.price);
            EXPECT_GE(stock.now.offers[0].price, stock.now.price);
            EXPECT_NEAR(stock.now.offers[0].price - stock.now.bids[0].price, step, step / 10);
            for (int level = 1; level < 10; ++level) {
                EXPECT_NEAR(stock.now.bids[level - 1].price - stock.now.bids[level].price, step, step / 10) << level;
                EXPECT_NEAR(stock.now.offers[level].price - stock.now.offers[level - 1].price, step, step / 10) << level;
            }
        }
    }
}

// The files under the root's data folder, each with its inode: a file written again is a new one.
std::map<std::string, ino_t> DataFiles(const std::filesystem::path& root) {
    std::map<std::string, ino_t> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root / "Data")) {
        struct stat st {};
        if (entry.is_regular_file() && ::stat(entry.path().c_str(), &st) == 0) files[entry.path().string()] = st.st_ino;
    }
    return files;
}

TEST_F(HubOnSimulator, ASecondAnswerWithTheSameBytesTellsNothingAndRewritesNoFile) {
    const std::int64_t code = First(common::kKindAShare).InnerCode();
    // After each round a quote of an index not asked for before: its answer comes after the
    // round's (same priority, in turn) and is heard.
    const auto round = [&](int fence) {
        hub->Quotes().RequestQuote(code);
        hub->Quotes().RequestMinutes(code);
        const std::int64_t index = First(common::kKindIndex, fence).InnerCode();
        hub->Quotes().RequestQuote(index);
        return WaitToHear(TDataArrivedKind::Quote, index);
    };
    // The first minute request asks from point 0, the next ones from the last point held.
    ASSERT_TRUE(round(0));
    ASSERT_TRUE(round(1));
    const auto heard = HeardSoFar();
    const auto files = DataFiles(dir.Path());
    const auto minuteFiles = std::count_if(files.begin(), files.end(),
                                           [](const auto& f) { return f.first.find("Min2") != std::string::npos; });
    ASSERT_GE(minuteFiles, 5) << "the minutes and their four average series are kept in files";

    // The same requests again, answered with the same bytes: the views hear nothing, no file is written.
    ASSERT_TRUE(round(2));
    const std::int64_t fence = First(common::kKindIndex, 2).InnerCode();
    auto now = HeardSoFar();
    now.erase(std::remove(now.begin(), now.end(), hubtest::Heard{TDataArrivedKind::Quote, fence}), now.end());
    EXPECT_EQ(now, heard);
    std::vector<std::string> rewritten;
    for (const auto& [path, inode] : DataFiles(dir.Path()))
        if (files.contains(path) && files.at(path) != inode) rewritten.push_back(path);
    EXPECT_EQ(rewritten, std::vector<std::string>{});

    // Another security's same requests are answered and heard.
    const std::int64_t other = First(common::kKindAShare, 1).InnerCode();
    hub->Quotes().RequestQuote(other);
    EXPECT_TRUE(WaitToHear(TDataArrivedKind::Quote, other));
}

TEST_F(HubOnSimulator, MarketIndexesWithTheBreadthOfBothMarkets) {
    const sim::SampleSecurity* composite = market.Find("000001", common::kMarketShanghai);
    const sim::SampleSecurity* component = market.Find("399001", common::kMarketShenzhen);
    ASSERT_TRUE(composite && component);
    ASSERT_EQ(composite->InnerCode(), kShanghaiCompositeIndex);
    hub->Quotes().RequestMarketIndexes();
    for (const auto* s : {composite, component}) ASSERT_TRUE(WaitToHear(TDataArrivedKind::Quote, s->InnerCode())) << s->code;
    // The breadth replies raise nothing: wait for the counts themselves.
    const auto counted = [&](const sim::SampleSecurity& s) {
        const auto breadth = Index(s.InnerCode()).now.breadth;
        return breadth[0] + breadth[1] + breadth[2];
    };
    ASSERT_TRUE(platform::PumpMessagesUntil([&] { return counted(*composite) > 0 && counted(*component) > 0; }, 10s));
    for (const auto* s : {composite, component}) {
        EXPECT_EQ(Index(s->InnerCode()).now.value, day->TodayBar(*s).close) << s->code;
        // The counts are of the market's shares, A and B: not its funds, bonds and repos.
        int listed = 0;
        for (const auto& each : market.Securities())
            listed += each.market == s->market && (each.kind == common::kKindAShare || each.kind == common::kKindBShare);
        EXPECT_EQ(counted(*s), listed) << s->code;
    }
    const auto breadths = Received(10008);
    std::vector<int> markets;
    for (const auto& request : breadths) markets.push_back(request.Body[8]);
    std::sort(markets.begin(), markets.end());
    EXPECT_EQ(markets, (std::vector<int>{1, 2}));
}

TEST_F(HubOnSimulator, CombinedMinutesOfSeveralSecurities) {
    const std::int64_t codes[] = {First(common::kKindAShare).InnerCode(), First(common::kKindAShare, 1).InnerCode(),
                                  First(common::kKindIndex).InnerCode()};
    hub->Quotes().RequestMultiMinutes(codes);
    // One sink call naming the last security applied: the list is asked for from its end.
    ASSERT_TRUE(WaitToHear(TDataArrivedKind::Minutes, codes[0]));
    for (std::int64_t code : codes) {
        auto guard = hub->Tables().Lock();
        const int i = hub->Tables().FindSecurity(code);
        EXPECT_EQ(hub->Tables().IsIndex(code) ? hub->Tables().IndexAt(i).minutes.Size() : hub->Tables().StockAt(i).minutes.Size(), 251u);
    }
    const auto sent = Received(10004);
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_EQ(std::string(sent[0].Body.begin() + 8, sent[0].Body.begin() + 14), "000001");  // the index, listed last
    EXPECT_EQ(HeardSoFar().size(), 1u);
}

TEST_F(HubOnSimulator, CombinedMinutesSplitOverThreePacketsLandUnderTheirOwnSecurity) {
    // The server answers each security in a packet of its own (in reverse order the second time):
    // every security gets its own minutes, and a later single minute request its own answer.
    for (bool reversed : {false, true}) {
        SCOPED_TRACE(reversed ? "reversed" : "in order");
        sim::ReplyShape shape;
        shape.PacketPerSubRecord = true;
        shape.Reversed = reversed;
        server.SetReplyShape(shape);
        const int skip = reversed ? 3 : 0;
        const std::vector<const sim::SampleSecurity*> securities = {
            &First(common::kKindAShare, skip), &First(common::kKindAShare, skip + 1), &First(common::kKindAShare, skip + 2)};
        const sim::SampleSecurity& single = First(common::kKindAShare, skip + 6);
        std::vector<std::int64_t> codes;
        for (const auto* s : securities) codes.push_back(s->InnerCode());
        ForgetHeard();
        hub->Quotes().RequestMultiMinutes(codes);
        ASSERT_TRUE(WaitToHear(TDataArrivedKind::Minutes, reversed ? codes[2] : codes[0]));
        hub->Quotes().RequestMinutes(single.InnerCode());
        ASSERT_TRUE(WaitToHear(TDataArrivedKind::Minutes, single.InnerCode(), 5));  // minutes and four averages
        auto expectOwnMinutes = [&](const sim::SampleSecurity& s) {
            const auto points = day->Minutes(s);
            const TStockData stock = Stock(s.InnerCode());
            ASSERT_EQ(stock.minutes.Size(), points.size()) << s.code;
            for (std::size_t i : {10u, 120u, 250u}) EXPECT_EQ(stock.minutes[i].price, points[i].price) << s.code << " " << i;
        };
        for (const auto* s : securities) expectOwnMinutes(*s);
        expectOwnMinutes(single);
        // One sink call for the combined request; the single one is heard with its average series.
        EXPECT_EQ(HeardSoFar().size(), 1u + 5u);
    }
}

TEST_F(HubOnSimulator, QuoteListsGoOutInParts) {
    server.SetHandler(10104, sim::EchoHandler);  // the price table reads the answers
    std::vector<std::int64_t> codes;
    for (const auto& s : market.Securities()) codes.push_back(s.InnerCode());
    ASSERT_EQ(codes.size(), 300u);
    hub->PriceTables().RequestQuoteList(codes);
    ASSERT_TRUE(platform::PumpMessagesUntil([&] { return Received(10104).size() == 3; }, 10s));
    // Three parts of 100, none replacing another; the list's first part goes out first.
    const auto sent = Received(10104);
    for (const auto& request : sent) {
        ASSERT_EQ(request.Body.size(), 12u + 10 * 100);
        EXPECT_EQ(request.Body[8], 100);
    }
    EXPECT_EQ(std::string(sent[0].Body.begin() + 12, sent[0].Body.begin() + 12 + market.Securities()[0].code.size()),
              market.Securities()[0].code);
}

TEST_F(HubOnSimulator, HistoryBarsOfYearsAndFiveMinutes) {
    const auto& share = First(common::kKindAShare);
    const std::int64_t code = share.InnerCode();
    hub->Quotes().RequestHistory(1, code);
    ASSERT_TRUE(WaitToHear(TDataArrivedKind::HistoryBars, code));
    const auto days = day->DayBars(share);
    ASSERT_GT(days.size(), 5000u);

    hub->Quotes().RequestQuote(code);
    ASSERT_TRUE(WaitToHear(TDataArrivedKind::Quote, code));
    TStockData copy;
    hub->Quotes().GetStockData(1, copy, code);
    ASSERT_EQ(copy.bars.Size(), days.size() + 1);  // and today's bar from the quote
    EXPECT_EQ(copy.bars.dates[0], static_cast<std::uint32_t>(days.front().date));
    EXPECT_EQ(copy.bars.close[days.size() - 1], days.back().close);
    EXPECT_EQ(copy.bars.volume[days.size() - 1], days.back().lots * 100);
    EXPECT_EQ(copy.bars.dates.Back(), 20261214u);

    // The series is complete and up to date: nothing more to ask for.
    hub->Quotes().RequestHistory(2, code);
    // Five-minute bars: the 60 days before the code-table date, 48 a day.
    hub->Quotes().RequestHistory(4, code);
    ASSERT_TRUE(WaitToHear(TDataArrivedKind::HistoryBars, code, 2));
    const auto sent = Received(10027);
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[1].Body[18], 2);  // five-minute series
    hub->Quotes().GetStockData(4, copy, code);
    ASSERT_GT(copy.bars.Size(), 48u * 40);
    EXPECT_EQ(copy.bars.Size() % 48, 0u);
    EXPECT_EQ(copy.bars.dates[0] % 10000, 935u);
    EXPECT_EQ(copy.bars.dates.Back(), 12111500u);  // the previous trading date's last bar
}

TEST_F(HubOnSimulator, BlockingDownloadsAndPastDays) {
    const auto& share = First(common::kKindAShare);
    const auto& bond = First(common::kKindCorporateBond);
    EXPECT_TRUE(hub->Quotes().DownloadTodayBars());
    for (const auto* s : {&share, &bond}) {
        std::vector<THisData> stored;
        auto guard = hub->Tables().Lock();
        ASSERT_TRUE(hub->HistoryData().ReadHisFile(kDaySeriesKey, stored, s->InnerCode())) << s->code;
        ASSERT_EQ(stored.size(), 1u);
        EXPECT_EQ(stored[0].date, 20261214);
        EXPECT_EQ(stored[0].volume, day->TodayBar(*s).lots * (s == &bond ? 10 : 100));
    }

    EXPECT_TRUE(hub->Quotes().DownloadHistory(20261201, 20261211, share.InnerCode()));
    std::vector<THisData> stored;
    {
        auto guard = hub->Tables().Lock();
        ASSERT_TRUE(hub->HistoryData().ReadHisFile(kDaySeriesKey, stored, share.InnerCode()));
    }
    ASSERT_EQ(stored.size(), 10u);  // nine weekdays and today's bar
    EXPECT_EQ(stored.front().date, 20261201);
    EXPECT_EQ(stored.back().date, 20261214);

    // A past day's minutes go to the caller.
    std::mutex got;
    std::vector<TL2LocadMinuteData> points;
    hub->Quotes().RequestHistoryMinutes(20261210, [&](const auto& received) {
        std::lock_guard guard(got);
        points = received;
    }, share.InnerCode());
    ASSERT_TRUE(platform::PumpMessagesUntil([&] { std::lock_guard guard(got); return !points.empty(); }, 10s));
    EXPECT_EQ(points.size(), 251u);
    EXPECT_EQ(points[100].price, day->Minutes(share, 20261210)[100].price);

    // Logged out the channel drops the request: the download ends at once.
    hub->Session().Logout();
    EXPECT_FALSE(hub->Quotes().DownloadTodayBars());
}

}  // namespace

namespace {

TEST(SimulatedMarketDay, SameSeedSameDayWithinTheLimits) {
    const sim::SampleMarket market{sim::SampleMarketOptions{5, 300, 20261214}};
    const sim::MarketDay day(market, 11), same(market, 11), other(market, 12);
    int differing = 0;
    for (const auto& s : market.Securities()) {
        const auto points = day.Minutes(s);
        ASSERT_EQ(points.size(), 251u);
        const auto again = same.Minutes(s);
        EXPECT_TRUE(std::equal(points.begin(), points.end(), again.begin(), [](const auto& a, const auto& b) {
            return a.price == b.price && a.cumLots == b.cumLots && a.cumAmount == b.cumAmount;
        })) << s.code;
        differing += other.Minutes(s).back().price != points.back().price;
        for (std::size_t i = 1; i < points.size(); ++i) EXPECT_GE(points[i].cumLots, points[i - 1].cumLots);
        EXPECT_EQ(points[9].cumLots, 0) << "the call auction trades nothing";
        if (s.kind != common::kKindIndex) {
            for (const auto& p : points) EXPECT_LE(std::fabs(p.price - s.prevClose), s.prevClose * 0.1f + 0.01f);
        }
        // The book's levels step away from the price; those past a daily limit stay empty, and so
        // do all beyond them.
        const auto book = day.OrderBook(s);
        for (int level = 1; level < 10; ++level) {
            if (book.offerPrices[level - 1] == 0) EXPECT_EQ(book.offerPrices[level], 0) << s.code;
            else if (book.offerPrices[level] != 0) EXPECT_GT(book.offerPrices[level], book.offerPrices[level - 1]) << s.code;
            if (book.bidPrices[level - 1] == 0) EXPECT_EQ(book.bidPrices[level], 0) << s.code;
            else if (book.bidPrices[level] != 0) EXPECT_LE(book.bidPrices[level], book.bidPrices[level - 1]) << s.code;
            if (book.offerPrices[level] == 0) EXPECT_EQ(book.offerLots[level], 0) << s.code;
            if (book.bidPrices[level] == 0) EXPECT_EQ(book.bidLots[level], 0) << s.code;
        }
        if (book.bidPrices[0] != 0 && book.offerPrices[0] != 0) EXPECT_LT(book.bidPrices[0], book.offerPrices[0]);
    }
    EXPECT_GT(differing, 100);

    const auto& share = market.Securities()[20];
    const auto bars = day.DayBars(share);
    ASSERT_GT(bars.size(), 20u * 250);
    EXPECT_EQ(bars.back().date, market.PrevTradeDate());
    EXPECT_FLOAT_EQ(bars.back().close, share.prevClose);
    EXPECT_EQ(day.FiveMinuteBars(share, bars.back().date).size(), 48u);
    EXPECT_TRUE(day.FiveMinuteBars(share, 20261212).empty());  // a Saturday
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Replies over the whole market beside moving quotes

#include "hub/ChannelHarness.h"
#include "quote/hub/level2lists/Level2ListReplies.h"
#include "quote/hub/level2lists/Level2MarketLists.h"
#include "quote/hub/PriceLimits.h"
#include "quote/hub/TimeUtil.h"
#include "quote/hub/level2/Level2Replies.h"
#include "quote/hub/level2/Level2Requests.h"
#include "quote/hub/pricetables/PriceTableRows.h"
#include "quote/hub/quotes/QuoteReplies.h"
#include "quote/hub/requests/ReplySecurity.h"
#include "tools/sim/FaultPlan.h"
#include "tools/sim/Level2Day.h"
#include "tools/sim/Level2Handlers.h"
#include "tools/sim/http/SampleF10Model.h"
#include "tools/sim/http/SampleMarketPages.h"
#include "tools/sim/SampleIndustries.h"
#include "tools/sim/SampleLevel2Lists.h"

namespace {

using platform::Bytes;

// The program's simulator, its quotes moving, and a channel to it. Every reply moves the market or
// not as the simulator's handlers do, so the round each reply stands at is known from the order asked.
class MovingQuotesAcrossTheMarket : public ::testing::Test {
protected:
    void SetUp() override { Start({"--port", "0"}); }
    // The simulator as its command line starts it, and a channel to it.
    void Start(const std::vector<std::string>& args) {
        channel.reset();
        std::string error;
        service = std::make_unique<sim::SimMarketService>(*sim::ParseSimCommandLine(args, error));
        channel = std::make_unique<TTcpDownCenter>(config, velmora::testing::FastTimes());
        channel->SetHost("127.0.0.1");
        channel->SetPort(service->Server().Port());
    }
    void TearDown() override { channel.reset(); }

    const sim::SampleMarket& Market() const { return service->Market(); }
    // The reply data of a request, after its status byte.
    Bytes Ask(const Bytes& body) {
        common::TDataReq req;
        req.Context = std::to_string(asked);
        req.Body.assign(body.begin(), body.end());
        req.Priority = 3;
        req.Callback = answers.Callback();
        EXPECT_TRUE(channel->AddRequest(req));
        EXPECT_TRUE(answers.WaitFor(++asked, 60s));
        const auto answer = answers.Find(req.Context);
        return answer ? answer->Reply : Bytes{};
    }
    static Bytes Request(std::int32_t type, const Bytes& fields) {
        Bytes body;
        platform::ByteWriter out(body);
        out.I32(type);
        out.I32(static_cast<std::int32_t>(8 + fields.size()));
        out.Write(fields.data(), fields.size());
        return body;
    }
    static Bytes Security(const sim::SampleSecurity& s) {
        Bytes fields;
        platform::ByteWriter out(fields);
        out.FixedString(s.code, 9);
        out.U8(s.market);
        return fields;
    }
    // A security's quote: it moves the market a round.
    TIndexQuoteRecord IndexQuote(const sim::SampleSecurity& index) {
        return DecodeIndexQuoteReply(Ask(Request(10007, Security(index)))).value_or(TIndexQuoteRecord{});
    }
    void MoveTheMarket(int rounds) {
        const sim::SampleSecurity& share = First(common::kKindAShare);
        for (int n = 0; n < rounds; ++n) ASSERT_TRUE(DecodeStockQuoteReply(Ask(Request(10101, Security(share)))).has_value());
    }
    // The quotes of the listed securities in one price-table reply: all at the market's next round.
    std::map<std::string, TQuoteListRow> QuotesOf(const std::vector<const sim::SampleSecurity*>& listed) {
        Bytes fields;
        platform::ByteWriter out(fields);
        out.I32(static_cast<std::int32_t>(listed.size()));
        for (const auto* s : listed) {
            const Bytes sec = Security(*s);
            out.Write(sec.data(), sec.size());
        }
        std::map<std::string, TQuoteListRow> rows;
        const auto decoded = DecodeCustomQuotesReply(Ask(Request(10104, fields)));
        EXPECT_TRUE(decoded);
        if (decoded)
            for (const auto& row : *decoded) rows[Key(std::string(row.code.data()), row.market)] = row;
        EXPECT_EQ(rows.size(), listed.size());
        return rows;
    }
    // The simulator started again with its quotes standing at the close.
    void StillQuotes() {
        channel.reset();
        std::string error;
        const std::vector<std::string> args = {"--port", "0", "--still-quotes"};
        service = std::make_unique<sim::SimMarketService>(*sim::ParseSimCommandLine(args, error));
        channel = std::make_unique<TTcpDownCenter>(config, velmora::testing::FastTimes());
        channel->SetHost("127.0.0.1");
        channel->SetPort(service->Server().Port());
    }
    static std::string Key(const std::string& code, std::uint8_t market) { return code + "." + std::to_string(market); }
    TInnerCodeOf InnerCodeOf() const {
        return [this](const std::string& code, std::uint8_t market) -> std::int64_t {
            const sim::SampleSecurity* s = Market().Find(code, market);
            return s ? s->InnerCode() : 0;
        };
    }
    std::vector<const sim::SampleSecurity*> Shares() const {
        std::vector<const sim::SampleSecurity*> shares;
        for (const auto& s : Market().Securities())
            if (s.kind == common::kKindAShare || s.kind == common::kKindBShare) shares.push_back(&s);
        return shares;
    }
    const sim::SampleSecurity& First(std::uint8_t kind) const {
        for (const auto& s : Market().Securities())
            if (s.kind == kind) return s;
        throw std::logic_error("no such security");
    }

    std::shared_ptr<velmora::testing::FakeConfig> config = std::make_shared<velmora::testing::FakeConfig>();
    std::unique_ptr<sim::SimMarketService> service;
    std::unique_ptr<TTcpDownCenter> channel;
    velmora::testing::AnswerLog answers;
    std::size_t asked = 0;
};

// The market's own wave stands four steps off the close at round 44 (the quick and the slow wave at
// their tops), the shares on other phases of the slow wave elsewhere: a ranking of the closing
// figures differs from one of the quotes.
constexpr int kRoundsBefore = 44;

// A ranking page lists each share at the round of the newest quote reply, with the price and the
// figure its quote shows then, in the order of those figures: the ranked ones beat every other.
TEST_F(MovingQuotesAcrossTheMarket, RankingPagesRankTheSharesAsTheirQuotesShowThemNow) {
    ASSERT_EQ(sim::QuoteMotion::MoveAt(kRoundsBefore).step, 4);
    MoveTheMarket(kRoundsBefore);
    const auto shares = Shares();
    const auto quotes = QuotesOf(shares);  // round 44
    TLevel2MarketLists lists;
    std::map<std::int64_t, const sim::SampleSecurity*> byCode;
    for (const auto* s : shares) byCode[s->InnerCode()] = s;

    // Figures of a quote in the ranking's units: change, volume ratio (hundredths), amplitude,
    // turnover in percent, price.
    using Figure = double (*)(const sim::SampleSecurity&, const TQuoteListRow&);
    const struct {
        int list;
        Figure figure;
        bool ascending;
    } ranked[] = {
        {1, [](const sim::SampleSecurity& s, const TQuoteListRow& q) { return double(q.price - s.prevClose) / s.prevClose * 100; }, false},
        // The volume ratio as the quote column works it out, over the minutes traded to the quote's time.
        {3, [](const sim::SampleSecurity& s, const TQuoteListRow& q) {
             return double(q.volume) * 241 / TTimeUtil::HmsToMinuteIndex(sim::QuoteMotion::MoveTime(kRoundsBefore)) / s.volumeRatioBase * 0.01;
         }, false},
        {4, [](const sim::SampleSecurity& s, const TQuoteListRow& q) { return double(q.high - q.low) / s.prevClose * 100; }, false},
        {5, [](const sim::SampleSecurity& s, const TQuoteListRow& q) { return double(q.price - s.prevClose) / s.prevClose * 100; }, true},
        {6, [](const sim::SampleSecurity& s, const TQuoteListRow& q) { return q.volume * 100.0 / (s.circulatingShares * 10000.0) * 100; }, false},
        {8, [](const sim::SampleSecurity&, const TQuoteListRow& q) { return double(q.price); }, true},
        {10, [](const sim::SampleSecurity&, const TQuoteListRow& q) { return double(q.price); }, false},
    };
    for (const auto& [page, market] : {std::pair{81, common::kMarketShanghai}, std::pair{83, common::kMarketShenzhen}}) {
        SCOPED_TRACE(page);
        ASSERT_TRUE(ApplyRankingReply(Ask(Request(10018, {static_cast<std::uint8_t>(page), 0})), lists, InnerCodeOf()));
        const auto& block = lists.rankingPages[static_cast<std::size_t>(page - TLevel2MarketLists::kFirstRankingPage)];
        for (const auto& [list, figure, ascending] : ranked) {
            SCOPED_TRACE(list);
            platform::ByteReader in(block.data() + (list - 1) * 160, 160);
            std::set<std::int64_t> listed;
            double last = 0;
            for (int k = 0; k < 10; ++k) {
                const std::int64_t code = in.I64();
                const float price = in.F32();
                const float value = in.F32();
                ASSERT_TRUE(byCode.contains(code)) << k;
                const sim::SampleSecurity& s = *byCode.at(code);
                const TQuoteListRow& quote = quotes.at(Key(s.code, s.market));
                EXPECT_EQ(s.market, market);
                EXPECT_EQ(price, quote.price) << s.code;
                const double expected = figure(s, quote);
                EXPECT_NEAR(value, expected, std::fabs(expected) * 1e-4 + 1e-5) << s.code;
                if (k > 0) EXPECT_TRUE(ascending ? last <= value : last >= value) << k;
                last = value;
                listed.insert(code);
            }
            // No share left out ranks before the last one listed.
            for (const auto* s : shares) {
                if (s->market != market || s->kind != common::kKindAShare || listed.contains(s->InnerCode())) continue;
                const double other = figure(*s, quotes.at(Key(s->code, s->market)));
                EXPECT_TRUE(ascending ? other >= last - std::fabs(last) * 1e-4 : other <= last + std::fabs(last) * 1e-4) << s->code;
            }
        }
    }
}

// The five-minute gainers (list 7) and losers (list 11) of a ranking page: past the first five
// moving minutes, whichever way the market went over them, some shares rose and some fell, so the
// gainers' five all rose and the losers' five all fell. At round 106 the market stands where it stood five minutes before; at 130 it
// has fallen three steps since.
TEST_F(MovingQuotesAcrossTheMarket, FiveMinuteGainersRoseAndLosersFell) {
    std::map<std::int64_t, const sim::SampleSecurity*> byCode;
    for (const auto* s : Shares()) byCode[s->InnerCode()] = s;
    TLevel2MarketLists lists;
    int moved = 0;
    for (const int round : {106, 130}) {
        SCOPED_TRACE(round);
        MoveTheMarket(round + 1 - moved);
        moved = round + 1;
        constexpr int page = 81;
        ASSERT_TRUE(ApplyRankingReply(Ask(Request(10018, {static_cast<std::uint8_t>(page), 0})), lists, InnerCodeOf()));
        const auto& block = lists.rankingPages[static_cast<std::size_t>(page - TLevel2MarketLists::kFirstRankingPage)];
        std::map<int, std::vector<std::int64_t>> shown;
        for (const int list : {7, 11}) {
            SCOPED_TRACE(list);
            platform::ByteReader in(block.data() + (list - 1) * 160, 160);
            for (int k = 0; k < 5; ++k) {
                const std::int64_t code = in.I64();
                in.F32();  // the price
                const float value = in.F32();
                ASSERT_TRUE(byCode.contains(code)) << k;
                SCOPED_TRACE(byCode.at(code)->code);
                if (list == 7) EXPECT_GT(value, 0);
                else EXPECT_LT(value, 0);
                shown[list].push_back(code);
            }
        }
        for (const std::int64_t code : shown[7])
            EXPECT_EQ(std::count(shown[11].begin(), shown[11].end(), code), 0) << code;
    }
}

// The industries' turnover is their shares' volume at the round of the newest quote reply, and an
// industry's list shows its shares' prices then.
TEST_F(MovingQuotesAcrossTheMarket, IndustryListsShowTheSharesNow) {
    MoveTheMarket(kRoundsBefore);
    const auto shares = Shares();
    const auto quotes = QuotesOf(shares);  // round 44
    TLevel2MarketLists lists;
    const auto ask = [&](std::int32_t type, const std::string& body) {
        return ApplyLevel2ListReply(type, Ask(Bytes(body.begin(), body.end())), lists, InnerCodeOf()).changed;
    };
    ASSERT_TRUE(ask(kIndustryStatsRequestType, BuildIndustryStatsRequest()));
    // The block's records by code: an industry's turnover wherever the reply puts it.
    std::map<std::string, float> turnovers;
    for (std::size_t at = 0; at + 12 <= lists.industryStats.size(); at += 12) {
        platform::ByteReader in(lists.industryStats.data() + at, 12);
        const std::string code = in.FixedString(7);
        if (!code.empty()) turnovers[code] = in.F32();
    }
    for (std::size_t i = 0; i < sim::kSampleIndustries.size(); ++i) {
        const std::string code(sim::kSampleIndustries[i].code);
        SCOPED_TRACE(code);
        double traded = 0, floating = 0;
        for (const auto* s : shares) {
            if (s->industry != code || !sim::SampleIndustryCounts(*s) || s->circulatingShares <= 0) continue;
            traded += quotes.at(Key(s->code, s->market)).volume * double(sim::MarketDay::LotSize(s->kind));
            floating += double(s->circulatingShares) * 10000;
        }
        const double expected = floating > 0 ? traded / floating : 0;
        if (floating > 0) {
            ASSERT_TRUE(turnovers.contains(code));
            EXPECT_NEAR(turnovers.at(code), expected, expected * 1e-5 + 1e-9);
        }

        ASSERT_TRUE(ask(kIndustryStocksRequestType, BuildIndustryStocksRequest(code)));
        const auto& listed = lists.industryStocks[i];
        for (const auto& stock : listed) {
            const auto s = std::find_if(shares.begin(), shares.end(), [&](auto* x) { return x->InnerCode() == stock.innerCode; });
            ASSERT_NE(s, shares.end());
            EXPECT_EQ(stock.price, quotes.at(Key((*s)->code, (*s)->market)).price) << (*s)->code;
        }
    }
}

// An industry's list of shares on the Level-2 block holds the shares its fundamentals board counts:
// as many, and no B share, for every industry of the market.
TEST_F(MovingQuotesAcrossTheMarket, AnIndustryListsTheSharesItsBoardCounts) {
    TLevel2MarketLists lists;
    const auto ask = [&](std::int32_t type, const std::string& body) {
        return ApplyLevel2ListReply(type, Ask(Bytes(body.begin(), body.end())), lists, InnerCodeOf()).changed;
    };
    const std::string boards = sim::SampleBoardsLayout(Market(), "Index/HYBK", static_cast<std::uint32_t>(Market().PrevTradeDate()));
    // The industry statistics (活跃行业) name the industries that have a board, and no other, in a
    // whole block of 23 entries: a client that kept an earlier, longer list reads none of it.
    lists.industryStats.fill(0x7a);
    ASSERT_TRUE(ask(kIndustryStatsRequestType, BuildIndustryStatsRequest()));
    std::set<std::string> stated, boarded;
    for (std::size_t at = 0; at + 12 <= lists.industryStats.size(); at += 12) {
        platform::ByteReader in(lists.industryStats.data() + at, 12);
        if (std::string code = in.FixedString(7); !code.empty()) stated.insert(code);
    }
    std::size_t withBShares = 0;
    for (std::size_t i = 0; i < sim::kSampleIndustries.size(); ++i) {
        const auto& industry = sim::kSampleIndustries[i];
        SCOPED_TRACE(std::string(industry.code));
        ask(kIndustryStocksRequestType, BuildIndustryStocksRequest(std::string(industry.code)));
        // The board's " t44=<name> i=<shares>" field, none for an industry without shares.
        std::size_t counted = 0;
        const std::string field = " t44=" + std::string(industry.name) + " i=";
        if (const auto at = boards.find(field); at != std::string::npos) counted = std::stoul(boards.substr(at + field.size()));
        EXPECT_EQ(lists.industryStocks[i].size(), counted);
        if (counted > 0) boarded.insert(std::string(industry.code));
        for (const auto& s : Market().Securities())
            withBShares += s.kind == common::kKindBShare && s.industry == industry.code && counted > 0;
    }
    EXPECT_GT(withBShares, 0u) << "an industry with a B share among its securities";
    EXPECT_EQ(stated, boarded);
    EXPECT_LT(boarded.size(), sim::kSampleIndustries.size()) << "an industry without a share";
}

// The rising and falling counts and today's bars of every security are the quotes at the round of
// the newest quote reply: the counts those of the quotes' prices, each bar its security's quote.
TEST_F(MovingQuotesAcrossTheMarket, CountsAndTodaysBarsAreTheQuotesNow) {
    MoveTheMarket(kRoundsBefore);
    std::vector<const sim::SampleSecurity*> all;
    for (const auto& s : Market().Securities()) all.push_back(&s);
    const auto quotes = QuotesOf(all);  // round 44

    for (const std::uint8_t market : {common::kMarketShanghai, common::kMarketShenzhen}) {
        SCOPED_TRACE(int(market));
        std::int16_t rising = 0, flat = 0, falling = 0;
        for (const auto* s : all) {
            if (s->market != market || (s->kind != common::kKindAShare && s->kind != common::kKindBShare)) continue;
            const float price = quotes.at(Key(s->code, s->market)).price;
            (price > s->prevClose ? rising : price < s->prevClose ? falling : flat)++;
        }
        const auto breadth = DecodeBreadthReply(Ask(Request(10008, {market})));
        ASSERT_TRUE(breadth);
        EXPECT_EQ(breadth->counts[0], rising);
        EXPECT_EQ(breadth->counts[1], flat);
        EXPECT_EQ(breadth->counts[2], falling);
    }

    const auto today = DecodeTodayBarsReply(Ask(Request(10030, {0, 0, 0, 0})));
    ASSERT_TRUE(today);
    ASSERT_EQ(today->bars.size(), all.size());
    for (const auto& bar : today->bars) {
        SCOPED_TRACE(bar.code);
        const TQuoteListRow& quote = quotes.at(Key(bar.code, bar.market));
        EXPECT_EQ(bar.close, quote.price);
        EXPECT_EQ(bar.open, quote.open);
        EXPECT_EQ(bar.high, quote.high);
        EXPECT_EQ(bar.low, quote.low);
        EXPECT_EQ(bar.volume, quote.volume);
        EXPECT_EQ(bar.amount, quote.amount);
    }
    // Neither reply moved the market: the next quote stands a round on.
    EXPECT_EQ(DecodeStockQuoteReply(Ask(Request(10101, Security(First(common::kKindAShare)))))->time,
              sim::QuoteMotion::MoveTime(kRoundsBefore + 1));
}

// Each moving minute of an index trades what its quotes rose by within that minute, and the market
// trades more in some minutes than in others.
TEST_F(MovingQuotesAcrossTheMarket, AnIndexsMovingMinutesTradeWhatItsQuotesRoseBy) {
    const sim::SampleSecurity& index = First(common::kKindIndex);
    constexpr int kRounds = 6 * sim::QuoteMotion::kRoundsPerMinute;
    std::vector<float> lots;  // the index's volume at each round
    for (int n = 0; n < kRounds; ++n) lots.push_back(IndexQuote(index).volume);
    Bytes fields = Security(index);
    fields.insert(fields.end(), {0, 0, 0, 0, 0, 0});  // today, from point 0
    const auto minutes = DecodeMinuteReply(Ask(Request(10004, fields)));
    ASSERT_TRUE(minutes);
    const auto& points = minutes->points;
    constexpr int first = sim::QuoteMotion::kFirstMovePoint;
    ASSERT_EQ(points.size(), static_cast<std::size_t>(sim::QuoteMotion::PointOf(kRounds - 1) + 1));
    // Before the moves the day has traded the first quote's volume.
    EXPECT_EQ(points[first - 1].volume, lots[0]);
    std::set<float> traded;
    for (int point = first; point < static_cast<int>(points.size()); ++point) {
        const int lastRound = std::min(kRounds - 1, (point - first + 1) * sim::QuoteMotion::kRoundsPerMinute - 1);
        EXPECT_EQ(points[point].volume, lots[static_cast<std::size_t>(lastRound)]) << point;
        // The first moving minute trades a round fewer (its first round is the still day's).
        if (point > first) traded.insert(points[point].volume - points[point - 1].volume);
    }
    EXPECT_GT(traded.size(), 1u) << "every minute trades the same";
    EXPECT_EQ(points.back().volume - points[first - 1].volume, lots.back() - lots.front());
}

// Each moving minute of a share trades for what its ticks traded (price times shares), and its quote's
// amount is the minute chart's newest. The wire carries the day's amount as a float: a minute's
// amount, the difference of two of them, agrees to within one float step of the day's amount
// (4 yuan for this share, 128 for one trading a billion a day).
TEST_F(MovingQuotesAcrossTheMarket, AMovingMinutesAmountIsWhatItsTicksTraded) {
    constexpr int kRounds = 3 * sim::QuoteMotion::kRoundsPerMinute + 7;  // into the fourth moving minute
    // A share on the market's own wave and one on the wave turned over (four minutes ahead), each
    // on a simulator started afresh.
    for (const int phase : {0, sim::QuoteMotion::kPhases / 2}) {
        SCOPED_TRACE(phase);
        Start({"--port", "0"});
        const auto shares = Shares();
        const auto found = std::find_if(shares.begin(), shares.end(), [&](const sim::SampleSecurity* s) {
            return s->kind == common::kKindAShare && sim::QuoteMotion::Phase(*s) == phase &&
                   sim::QuoteMotion::Finish(*s) == 0;
        });
        ASSERT_NE(found, shares.end());
        const sim::SampleSecurity& share = **found;
        SCOPED_TRACE(share.code);
        std::optional<TStockSnapshot> first, quote;
        for (int n = 0; n < kRounds; ++n) {
            quote = DecodeStockQuoteReply(Ask(Request(10101, Security(share))));
            if (n == 0) first = quote;
        }
        ASSERT_TRUE(first && quote);
        Bytes minuteFields = Security(share);
        minuteFields.insert(minuteFields.end(), {0, 0, 0, 0, 0, 0});  // today, from point 0
        const auto minutes = DecodeMinuteReply(Ask(Request(10004, minuteFields)));
        Bytes tickFields = Security(share);
        platform::ByteWriter tickOut(tickFields);
        tickOut.I32(-1);  // the newest
        tickOut.I32(sim::kMaxTicksPerReply);
        const auto ticks = DecodeTickReply(Ask(Request(kTickRequestType, tickFields)));
        ASSERT_TRUE(minutes && ticks);
        const auto& points = minutes->points;
        constexpr int firstPoint = sim::QuoteMotion::kFirstMovePoint;
        ASSERT_EQ(points.size(), static_cast<std::size_t>(sim::QuoteMotion::PointOf(kRounds - 1) + 1));
        ASSERT_LT(ticks->ticks.front().time, static_cast<std::uint32_t>(sim::Level2Day::MinuteStart(firstPoint)));

        EXPECT_EQ(quote->amount, points.back().amount);
        EXPECT_EQ(quote->volume, points.back().volume);
        EXPECT_EQ(quote->price, points.back().price);
        const double lotShares = sim::MarketDay::LotSize(share.kind);
        for (int point = firstPoint; point < static_cast<int>(points.size()); ++point) {
            SCOPED_TRACE(point);
            const auto minute = static_cast<std::uint32_t>(sim::Level2Day::MinuteStart(point) / 100);
            double amount = 0, lots = 0;
            for (const TL2FullTrans& tick : ticks->ticks)
                if (tick.time / 100 == minute) amount += double(tick.price) * tick.volume * lotShares, lots += tick.volume;
            ASSERT_GT(lots, 0);
            EXPECT_EQ(points[point].volume - points[point - 1].volume, lots);
            const float day = points[point].amount;
            // A tick's price is a float too: a few parts in 10^8 of what it traded.
            EXPECT_NEAR(double(day) - double(points[point - 1].amount), amount, double(std::nextafter(day, 2 * day) - day) + amount * 1e-7);
        }
        // The moves' ticks bought what the quote's outer volume (外盘) grew by and sold what its
        // inner volume (内盘) grew by.
        double bought = 0, sold = 0;
        for (const TL2FullTrans& tick : ticks->ticks) {
            if (tick.time < static_cast<std::uint32_t>(first->time)) continue;
            (tick.direction == 1 ? bought : sold) += tick.volume;
        }
        EXPECT_GT(bought, 0);
        EXPECT_GT(sold, 0);
        EXPECT_EQ(double(quote->volumeA) - double(first->volumeA), bought);
        EXPECT_EQ(double(quote->volumeB) - double(first->volumeB), sold);
    }
}

// Every minute up to the first move, the opening auction's among them, trades for what its ticks
// traded (price times shares) and their lots, beside moving quotes and still ones, for shares of both
// exchanges, a B share and a bond. A tick's price is on the price step, so the ticks meet a minute's
// amount to within half a step of one lot; the wire's float adds its step of the day's amount.
TEST_F(MovingQuotesAcrossTheMarket, StillMinutesTradeWhatTheirTicksTraded) {
    for (const bool moving : {true, false}) {
        SCOPED_TRACE(moving ? "moving" : "still");
        if (!moving) Start({"--port", "0", "--still-quotes"});
        const sim::SampleSecurity* securities[] = {Market().Find("600000", common::kMarketShanghai),
                                                   Market().Find("000001", common::kMarketShenzhen),
                                                   &First(common::kKindBShare), &First(common::kKindGovernmentBond)};
        for (const sim::SampleSecurity* s : securities) {
            ASSERT_NE(s, nullptr);
            SCOPED_TRACE(s->code);
            Bytes minuteFields = Security(*s);
            minuteFields.insert(minuteFields.end(), {0, 0, 0, 0, 0, 0});  // today, from point 0
            const auto minutes = DecodeMinuteReply(Ask(Request(10004, minuteFields)));
            ASSERT_TRUE(minutes);
            std::vector<TL2FullTrans> ticks;
            for (;;) {
                Bytes tickFields = Security(*s);
                platform::ByteWriter tickOut(tickFields);
                tickOut.I32(static_cast<std::int32_t>(ticks.size()));
                tickOut.I32(sim::kMaxTicksPerReply);
                const auto window = DecodeTickReply(Ask(Request(kTickRequestType, tickFields)));
                if (window) ticks.insert(ticks.end(), window->ticks.begin(), window->ticks.end());
                if (!window || window->ticks.size() < static_cast<std::size_t>(sim::kMaxTicksPerReply)) break;
            }
            const auto& points = minutes->points;
            const int last = moving ? sim::QuoteMotion::kFirstMovePoint - 1 : sim::MarketDay::kPoints - 1;
            ASSERT_GT(points.size(), static_cast<std::size_t>(last));
            const double shares = sim::MarketDay::LotSize(s->kind);
            const double halfStep = sim::MarketDay::Tick(*s) * shares / 2;
            std::size_t k = 0;
            for (int point = sim::MarketDay::kFirstTrade; point <= last; ++point) {
                SCOPED_TRACE(point);
                const auto minute = static_cast<std::uint32_t>(sim::Level2Day::MinuteStart(point) / 100);
                double amount = 0, lots = 0;
                for (; k < ticks.size() && ticks[k].time / 100 == minute; ++k)
                    amount += double(ticks[k].price) * ticks[k].volume * shares, lots += ticks[k].volume;
                const auto& before = points[static_cast<std::size_t>(point - 1)];
                const float day = points[static_cast<std::size_t>(point)].amount;
                EXPECT_EQ(points[static_cast<std::size_t>(point)].volume - before.volume, lots);
                EXPECT_NEAR(double(day) - double(before.amount), amount,
                            halfStep + double(std::nextafter(day, 2 * day) - day) + amount * 1e-7);
            }
        }
    }
}

// A security whose day closed a few price steps from its daily limit (10 % of the previous close,
// 5 % under special treatment, rounded half up to the security's price step) is
// carried towards it by the moves: no quote, today's bar, minute, tick or ranking goes past the
// limit, and one that reaches it stays there until the market moves back. The upper limit and the
// lower one each on a sample day with such securities.
TEST_F(MovingQuotesAcrossTheMarket, MovesStopAtTheDailyLimits) {
    // The furthest a security's moves take it each way over the day.
    const auto rangeOf = [](const sim::SampleSecurity& s) {
        return sim::QuoteMotion::StepRange(sim::QuoteMotion::kLastRound, sim::QuoteMotion::Phase(s));
    };
    struct Near {
        const sim::SampleSecurity* s;
        TPriceLimits limits;
    };
    // The securities whose moves would carry them past the upper (or the lower) limit.
    const auto nearOf = [&](const sim::SampleMarket& market, bool up) {
        std::vector<Near> near;
        const sim::MarketDay still(market);
        for (const auto& s : market.Securities()) {
            if (s.kind == common::kKindIndex || s.kind == common::kKindCallWarrant || s.kind == common::kKindPutWarrant)
                continue;
            const bool special = s.name.find("ST") != std::string::npos || s.name.starts_with("S");
            const bool three =
                (s.kind == common::kKindBShare && s.market == common::kMarketShanghai) || s.kind == common::kKindFund;
            const TPriceLimits limits = DailyPriceLimits(s.prevClose, special ? 5 : 10, three ? 3 : 2);
            const double step = sim::MarketDay::Tick(s), close = still.TodayBar(s).close;
            const std::pair<int, int> range = rangeOf(s);
            if (up ? close + range.second * step > limits.up + step / 2 : close + range.first * step < limits.down - step / 2)
                near.push_back({&s, limits});
        }
        return near;
    };
    const auto within = [](const Near& n, float price) {
        EXPECT_GE(price, float(n.limits.down) - 1e-4f);
        EXPECT_LE(price, float(n.limits.up) + 1e-4f);
    };
    for (const bool up : {true, false}) {
        SCOPED_TRACE(up ? "upper limit" : "lower limit");
        std::int32_t date = 20261214;
        for (int days = 0; days < 250 && nearOf(sim::SampleMarket(sim::SampleMarketOptions{.tradeDate = date}), up).empty(); ++days)
            date = sim::SampleMarket(sim::SampleMarketOptions{.tradeDate = date}).PrevTradeDate();
        Start({"--port", "0", "--trade-date", std::to_string(date)});
        const std::vector<Near> near = nearOf(Market(), up);
        ASSERT_FALSE(near.empty()) << "no sample day with a security near the limit";
        std::vector<const sim::SampleSecurity*> listed;
        for (const Near& n : near) listed.push_back(n.s);
        // Rounds until each of them has moved its furthest both ways.
        int rounds = 0;
        for (const Near& n : near) {
            const int phase = sim::QuoteMotion::Phase(*n.s);
            while (sim::QuoteMotion::StepRange(rounds, phase) != rangeOf(*n.s)) ++rounds;
        }

        std::set<std::string> reached;
        for (int round = 0; round <= rounds; ++round) {
            const auto quotes = QuotesOf(listed);
            for (const Near& n : near) {
                const std::string key = Key(n.s->code, n.s->market);
                const TQuoteListRow& q = quotes.at(key);
                SCOPED_TRACE(key + " round " + std::to_string(round));
                for (const float price : {q.price, q.high, q.low}) within(n, price);
                if (q.price == float(up ? n.limits.up : n.limits.down)) reached.insert(key);
            }
        }
        EXPECT_FALSE(reached.empty()) << "none stayed at its limit";

        const auto today = DecodeTodayBarsReply(Ask(Request(10030, {0, 0, 0, 0})));
        ASSERT_TRUE(today);
        std::map<std::string, TTodayBar> bars;
        for (const auto& bar : today->bars) bars[Key(bar.code, bar.market)] = bar;
        TLevel2MarketLists lists;
        const std::string rankings = BuildLevel2RankingsRequest();
        ASSERT_TRUE(ApplyLevel2ListReply(kLevel2RankingsRequestType, Ask(Bytes(rankings.begin(), rankings.end())), lists,
                                         InnerCodeOf())
                        .changed);
        std::map<std::int64_t, float> ranked;
        for (std::size_t at = 0; at + 16 <= lists.level2Rankings.size(); at += 16) {
            platform::ByteReader in(lists.level2Rankings.data() + at, 16);
            const std::int64_t code = in.I64();
            ranked[code] = in.F32();
        }
        for (const Near& n : near) {
            SCOPED_TRACE(n.s->code);
            const TTodayBar& bar = bars.at(Key(n.s->code, n.s->market));
            for (const float price : {bar.close, bar.high, bar.low}) within(n, price);
            if (ranked.contains(n.s->InnerCode())) within(n, ranked.at(n.s->InnerCode()));
            Bytes fields = Security(*n.s);
            fields.insert(fields.end(), {0, 0, 0, 0, 0, 0});
            const auto minutes = DecodeMinuteReply(Ask(Request(10004, fields)));
            ASSERT_TRUE(minutes);
            for (const TMinutePoint& p : minutes->points) within(n, p.price);
            Bytes tickFields = Security(*n.s);
            platform::ByteWriter tickOut(tickFields);
            tickOut.I32(-1);  // the newest: the moves'
            tickOut.I32(sim::kMaxTicksPerReply);
            const auto ticks = DecodeTickReply(Ask(Request(kTickRequestType, tickFields)));
            ASSERT_TRUE(ticks);
            for (const TL2FullTrans& tick : ticks->ticks) within(n, tick.price);
        }
    }
}

// The Level-2 average series of a moving day end where its minutes do, at the newest quote's
// minute and price.
TEST_F(MovingQuotesAcrossTheMarket, TheAverageSeriesEndWithTheMovingMinutes) {
    const sim::SampleSecurity& share = First(common::kKindAShare);
    MoveTheMarket(kRoundsBefore);
    Bytes minuteFields = Security(share);
    minuteFields.insert(minuteFields.end(), {0, 0, 0, 0, 0, 0});
    const auto minutes = DecodeMinuteReply(Ask(Request(10004, minuteFields)));
    ASSERT_TRUE(minutes);
    ASSERT_EQ(minutes->points.size(), static_cast<std::size_t>(sim::QuoteMotion::PointOf(kRoundsBefore - 1) + 1));
    const float tick = sim::MarketDay::Tick(share);
    const struct {
        std::int32_t type;
        float offBy;  // price steps off the minute's price; 0 for a volume series
    } series[] = {{10052, -3}, {10053, 3}, {10200, 0}, {10201, 0}};
    for (const auto& [type, offBy] : series) {
        SCOPED_TRACE(type);
        Bytes fields = Security(share);
        fields.insert(fields.end(), {0, 0});  // from point 0
        const Bytes reply = Ask(Request(type, fields));
        const auto sec = SplitSec(reply);
        TStockData stock;
        ASSERT_TRUE(sec && ApplyAveSeriesReply(type, sec->rest, stock));
        const SharedList<float>& values = stock.*AveSeriesOf(type);
        ASSERT_EQ(values.Size(), minutes->points.size());
        if (offBy != 0) EXPECT_FLOAT_EQ(values[values.Size() - 1], minutes->points.back().price + offBy * tick);
    }
}

// The Level-2 ranking groups show each share at its quote of the market's newest round; the
// active-stock, big-deal and high-turnover lists are events: each lists only what happened up to
// then, at its share's price of the event's minute as the share's minute chart shows it. None of
// them moves the market.
TEST_F(MovingQuotesAcrossTheMarket, Level2ListsPriceRankingsNowAndEventsAtTheirTimes) {
    MoveTheMarket(kRoundsBefore);
    const auto shares = Shares();
    const auto quotes = QuotesOf(shares);  // round 44
    const std::int32_t now = sim::QuoteMotion::MoveTime(kRoundsBefore);
    std::map<std::int64_t, const sim::SampleSecurity*> byCode;
    for (const auto* s : shares) byCode[s->InnerCode()] = s;
    TLevel2MarketLists lists;
    const auto ask = [&](std::int32_t type, const std::string& body) {
        return ApplyLevel2ListReply(type, Ask(Bytes(body.begin(), body.end())), lists, InnerCodeOf()).changed;
    };

    ASSERT_TRUE(ask(kLevel2RankingsRequestType, BuildLevel2RankingsRequest()));
    std::size_t ranked = 0;
    for (std::size_t at = 0; at + 16 <= lists.level2Rankings.size(); at += 16) {
        platform::ByteReader in(lists.level2Rankings.data() + at, 16);
        const std::int64_t code = in.I64();
        const float price = in.F32();
        if (code == 0) continue;
        ++ranked;
        ASSERT_TRUE(byCode.contains(code)) << code;
        const sim::SampleSecurity& s = *byCode.at(code);
        EXPECT_EQ(price, quotes.at(Key(s.code, s.market)).price) << code;
    }
    EXPECT_GT(ranked, 50u);

    // Each share's minutes as its chart asks for them (they do not move the market).
    std::map<std::int64_t, std::vector<TMinutePoint>> minutesOf;
    const auto priceAt = [&](std::int64_t code, std::int32_t time) -> float {
        if (!minutesOf.contains(code)) {
            Bytes fields = Security(*byCode.at(code));
            fields.insert(fields.end(), {0, 0, 0, 0, 0, 0});  // today, from point 0
            minutesOf[code] = DecodeMinuteReply(Ask(Request(10004, fields))).value_or(TMinuteReply{}).points;
        }
        const auto& points = minutesOf.at(code);
        const int point = TTimeUtil::HmsToL2MinuteIndex(time);
        return point >= 0 && static_cast<std::size_t>(point) < points.size() ? points[static_cast<std::size_t>(point)].price : -1;
    };
    // The still day's lists tell which events had happened by the quote's time.
    const sim::SampleLevel2Lists still{std::make_shared<const sim::MarketDay>(Market())};
    const auto happened = [&](const std::vector<sim::SampleLevel2Lists::Entry>& all) {
        return static_cast<std::size_t>(std::count_if(all.begin(), all.end(), [&](const auto& e) { return e.time <= now; }));
    };
    std::size_t events = 0, offTheQuote = 0;
    const auto expectAtItsTime = [&](std::int32_t time, std::int64_t code, float price) {
        ++events;
        ASSERT_TRUE(byCode.contains(code)) << code;
        EXPECT_LE(time, now) << code;
        EXPECT_EQ(price, priceAt(code, time)) << code << " at " << time;
        const sim::SampleSecurity& s = *byCode.at(code);
        offTheQuote += price != quotes.at(Key(s.code, s.market)).price;
    };
    for (std::size_t i = 0; i < TLevel2MarketLists::kActivityThresholds.size(); ++i) {
        SCOPED_TRACE("active " + std::to_string(i));
        ASSERT_TRUE(ask(kActiveStocksRequestType, BuildActiveStocksRequest(TLevel2MarketLists::kActivityThresholds[i])));
        EXPECT_EQ(lists.activeStocks[i].items.size(), happened(still.ActiveStocks(i)));
        for (const auto& e : lists.activeStocks[i].items) expectAtItsTime(e.time, e.innerCode, e.price);
    }
    for (std::size_t i = 0; i < TLevel2MarketLists::kBigDealThresholds.size(); ++i) {
        SCOPED_TRACE("big deals " + std::to_string(i));
        ASSERT_TRUE(ask(kBigDealStocksRequestType, BuildBigDealStocksRequest(float(TLevel2MarketLists::kBigDealThresholds[i]))));
        EXPECT_EQ(lists.bigDeals[i].items.size(), happened(still.BigDeals(i)));
        for (const auto& e : lists.bigDeals[i].items) expectAtItsTime(e.time, e.innerCode, e.price);
    }
    for (std::size_t i = 0; i < TLevel2MarketLists::kHandRates.size(); ++i) {
        SCOPED_TRACE("turnover " + std::to_string(i));
        ASSERT_TRUE(ask(kHighTurnoverRequestType, BuildHighTurnoverRequest(float(TLevel2MarketLists::kHandRates[i] / 100))));
        EXPECT_EQ(lists.highTurnover[i].items.size(), happened(still.HighTurnover(i)));
        for (const auto& e : lists.highTurnover[i].items) expectAtItsTime(e.time, e.innerCode, e.price);
    }
    EXPECT_GT(events, 100u);
    EXPECT_GT(offTheQuote, events / 2) << "the events sit at the quotes' prices";
    // None of the lists moved the market: the next quote stands a round on.
    EXPECT_EQ(DecodeStockQuoteReply(Ask(Request(10101, Security(First(common::kKindAShare)))))->time,
              sim::QuoteMotion::MoveTime(kRoundsBefore + 1));
}

// A big deal and a high-turnover trade are each one of its minute's trades: its share's minute
// chart, asked when the trade is listed (and the share's quote with it), has traded at least its lots
// in the trade's minute (a turnover's lots the float times the rate, as the list shows them), beside
// still quotes and beside moving ones, early in the moves and after the last one.
TEST_F(MovingQuotesAcrossTheMarket, ABigDealAndAHighTurnoverFitTheirMinute) {
    const auto expectTheDealsFit = [&] {
        TLevel2MarketLists lists;
        const auto ask = [&](std::int32_t type, const std::string& body) {
            return ApplyLevel2ListReply(type, Ask(Bytes(body.begin(), body.end())), lists, InnerCodeOf()).changed;
        };
        ASSERT_TRUE(ask(kBigDealStocksRequestType, BuildBigDealStocksRequest(float(TLevel2MarketLists::kBigDealThresholds[0]))));
        struct Trade {
            std::string list;
            std::int64_t innerCode;
            std::int32_t time;
            double lots;
            float price;
        };
        std::vector<Trade> trades;
        for (const auto& deal : lists.bigDeals[0].items) trades.push_back({"big deal", deal.innerCode, deal.time, deal.volume, deal.price});
        ASSERT_GT(trades.size(), 10u);
        std::map<std::int64_t, const sim::SampleSecurity*> byCode;
        for (const auto* share : Shares()) byCode[share->InnerCode()] = share;
        std::size_t turnovers = 0;
        for (std::size_t i = 0; i < TLevel2MarketLists::kHandRates.size(); ++i) {
            ASSERT_TRUE(ask(kHighTurnoverRequestType, BuildHighTurnoverRequest(float(TLevel2MarketLists::kHandRates[i] / 100))));
            for (const auto& e : lists.highTurnover[i].items) {
                ASSERT_TRUE(byCode.contains(e.innerCode));
                ++turnovers;
                const float shares = byCode.at(e.innerCode)->circulatingShares * e.rate * 100.0f;
                trades.push_back({"turnover " + std::to_string(i), e.innerCode, e.time, std::round(double(shares) / 100), e.price});
            }
        }
        EXPECT_GT(turnovers, 10u);
        std::map<std::int64_t, std::vector<TMinutePoint>> minutesOf;
        for (const auto& trade : trades) {
            SCOPED_TRACE(trade.list + " " + std::to_string(trade.innerCode) + " at " + std::to_string(trade.time));
            if (!minutesOf.contains(trade.innerCode)) {
                ASSERT_TRUE(byCode.contains(trade.innerCode));
                Bytes fields = Security(*byCode.at(trade.innerCode));
                fields.insert(fields.end(), {0, 0, 0, 0, 0, 0});  // today, from point 0
                minutesOf[trade.innerCode] =
                    DecodeMinuteReply(Ask(Request(10004, fields))).value_or(TMinuteReply{}).points;
            }
            const auto& points = minutesOf.at(trade.innerCode);
            const int point = TTimeUtil::HmsToL2MinuteIndex(trade.time);
            ASSERT_GT(point, 0);
            ASSERT_LT(static_cast<std::size_t>(point), points.size());
            EXPECT_LE(trade.lots, points[point].volume - points[point - 1].volume);
            EXPECT_EQ(trade.price, points[point].price);
        }
    };
    {
        SCOPED_TRACE("moving, early");
        MoveTheMarket(kRoundsBefore);
        QuotesOf(Shares());  // each share's chart goes as far as its quote
        expectTheDealsFit();
    }
    {
        SCOPED_TRACE("moving, after the last move");
        MoveTheMarket(sim::QuoteMotion::kLastRound + 1 - kRoundsBefore);
        expectTheDealsFit();
    }
    SCOPED_TRACE("still");
    StillQuotes();
    expectTheDealsFit();
}

// The Level-2 ranking groups rank the shares by their day, highest first, as every share's own
// replies tell it: its largest big deal in lots and in yuan, its number of trades, the lots placed
// on each side (its day's volume, its cancellations and the orders its quote counts standing), the
// cancelled lots and the largest cancelled order of each side from its cancellations; each at its
// quote's price.
TEST_F(MovingQuotesAcrossTheMarket, Level2RankingGroupsRankTheSharesDays) {
    StillQuotes();
    TLevel2MarketLists lists;
    const auto ask = [&](std::int32_t type, const std::string& body) {
        return ApplyLevel2ListReply(type, Ask(Bytes(body.begin(), body.end())), lists, InnerCodeOf()).changed;
    };
    ASSERT_TRUE(ask(kLevel2RankingsRequestType, BuildLevel2RankingsRequest()));
    ASSERT_TRUE(
        ask(kBigDealStocksRequestType, BuildBigDealStocksRequest(float(TLevel2MarketLists::kBigDealThresholds[0]))));
    // Every share's figures, in the groups' order, and its price.
    std::map<std::int64_t, std::array<double, 9>> figures;
    std::map<std::int64_t, float> prices;
    for (const auto* s : Shares()) {
        auto& of = figures[s->InnerCode()];
        const auto quote = DecodeStockQuoteReply(Ask(Request(10101, Security(*s))));
        ASSERT_TRUE(quote);
        prices[s->InnerCode()] = quote->price;
        of[2] = quote->tradeCount;
        for (std::uint8_t side : {0, 1}) {
            Bytes fields = Security(*s);
            platform::ByteWriter out(fields);
            out.U8(side);
            out.I32(0);
            const auto cancels = DecodeCancelReply(Ask(Request(kCancelDetailsRequestType, fields)));
            ASSERT_TRUE(cancels);
            for (const TL2CancelDetail& cancel : cancels->items) {
                of[4 + side * 3u] += cancel.volume;
                of[5 + side * 3u] = std::max(of[5 + side * 3u], double(cancel.volume));
            }
            // Every lot placed has traded, been cancelled or still stands.
            const float standing = side == 0 ? quote->totalBidVolume : quote->totalOfferVolume;
            of[3 + side * 3u] = double(quote->volume) + of[4 + side * 3u] + double(standing);
        }
    }
    for (const auto& deal : lists.bigDeals[0].items) {
        ASSERT_TRUE(figures.contains(deal.innerCode));
        auto& of = figures[deal.innerCode];
        of[0] = std::max(of[0], double(deal.volume));
        of[1] = std::max(of[1], double(deal.volume) * 100 * deal.price);
    }
    for (std::size_t group = 0; group < 9; ++group) {
        SCOPED_TRACE(group + 1);
        std::vector<float> highest;
        for (const auto& [code, of] : figures) highest.push_back(static_cast<float>(of[group]));
        std::sort(highest.begin(), highest.end(), std::greater<>());
        for (std::size_t row = 0; row < 10; ++row) {
            SCOPED_TRACE(row);
            platform::ByteReader in(lists.level2Rankings.data() + (group * 10 + row) * 16, 16);
            const std::int64_t code = in.I64();
            const float price = in.F32();
            const float value = in.F32();
            ASSERT_TRUE(figures.contains(code)) << code;
            EXPECT_EQ(price, prices.at(code));
            EXPECT_FLOAT_EQ(value, static_cast<float>(figures.at(code)[group]));
            EXPECT_FLOAT_EQ(value, highest[row]) << "not the shares' ranking";
            EXPECT_GE(value, 1);
        }
    }
}

// Every price a moving quote shows lies on its security's price step (a tenth of a cent for kinds
// 3 to 6, a cent for the others), and so does the previous close of the code table, which is the
// newest day bar's close: a quote's change is the one its day K-line shows.
TEST_F(MovingQuotesAcrossTheMarket, EveryPriceLiesOnItsSecuritysStep) {
    std::vector<const sim::SampleSecurity*> traded;
    for (const auto& s : Market().Securities())
        if (s.kind != common::kKindIndex) traded.push_back(&s);
    const auto offStep = [](const sim::SampleSecurity& s, float price) {
        const double steps = s.kind >= 3 && s.kind <= 6 ? 1000 : 100;
        return std::fabs(double(price) * steps - std::round(double(price) * steps)) > 0.01;
    };
    std::set<std::uint8_t> kinds;
    for (const auto* s : traded) {
        kinds.insert(s->kind);
        EXPECT_FALSE(offStep(*s, s->ToItem().prevClose)) << s->code << " " << s->prevClose;
    }
    EXPECT_TRUE(kinds.contains(common::kKindRepo));
    // Rounds over the quick wave's whole period and into the slow one's second step.
    for (int round = 0; round < 24; ++round) {
        for (const auto& [key, quote] : QuotesOf(traded)) {
            const sim::SampleSecurity& s = *Market().Find(std::string(quote.code.data()), quote.market);
            for (const float price : {quote.price, quote.open, quote.high, quote.low})
                EXPECT_FALSE(offStep(s, price)) << key << " round " << round << ": " << price;
        }
    }
    // The newest day bar of each kind's first security closes at its previous close.
    for (const std::uint8_t kind : kinds) {
        const sim::SampleSecurity& s = First(kind);
        SCOPED_TRACE(s.code);
        Bytes fields = Security(s);
        platform::ByteWriter out(fields);
        out.U16(1);
        out.I32(Market().PrevTradeDate());
        out.I32(Market().PrevTradeDate());
        const auto bars = DecodeHistoryReply(Ask(Request(10027, fields)));
        ASSERT_TRUE(bars && bars->bars.size() == 1u);
        EXPECT_EQ(bars->bars[0].close, s.ToItem().prevClose);
    }
}

// Shanghai's B shares are quoted in US dollars on a step of a thousandth, Shenzhen's in Hong Kong
// dollars on a cent, as A shares: every price the server sends of one lies on its step (the
// previous close, quotes and their book, price-table rows, today's and a past day's minutes, the
// average bid and offer series, ticks, today's, day and five-minute bars), and a Shanghai B share's
// prices use their thousandths. Beside moving quotes on a trading day, and still ones on a holiday
// (the day before it trades) with market-wide figures.
TEST_F(MovingQuotesAcrossTheMarket, EachMarketsBSharesTradeOnTheirOwnStep) {
    struct Case {
        std::uint8_t kind, market;
        double steps;  // a yuan's (or dollar's) price steps
    };
    const Case cases[] = {{common::kKindBShare, common::kMarketShanghai, 1000},
                          {common::kKindBShare, common::kMarketShenzhen, 100},
                          {common::kKindAShare, common::kMarketShenzhen, 100}};
    const std::vector<std::string> starts[] = {
        {"--port", "0"}, {"--port", "0", "--still-quotes", "--market-wide-figures", "--trade-date", "20261005"}};
    for (const auto& args : starts) {
        SCOPED_TRACE(args.size() > 2 ? "still, market-wide, a holiday" : "moving");
        Start(args);
        for (const Case& c : cases) {
            const auto found = std::find_if(Market().Securities().begin(), Market().Securities().end(),
                                            [&](const auto& s) { return s.kind == c.kind && s.market == c.market; });
            ASSERT_NE(found, Market().Securities().end());
            const sim::SampleSecurity& s = *found;
            SCOPED_TRACE(s.code);
            std::vector<std::pair<std::string, float>> prices{{"previous close", s.ToItem().prevClose}};
            const auto add = [&](const std::string& what, float price) { prices.emplace_back(what, price); };
            // No order stands beyond the limits on the share's step: a level past one is empty.
            const TPriceLimits limits = DailyPriceLimits(s.prevClose, 10, LimitStepDecimals(s.kind, s.market));
            std::size_t beyond = 0, empty = 0;
            for (int round = 0; round < 12; ++round) {
                const auto quote = DecodeStockQuoteReply(Ask(Request(10101, Security(s))));
                ASSERT_TRUE(quote);
                for (const float p : {quote->price, quote->open, quote->high, quote->low}) add("quote", p);
                for (int level = 0; level < 10; ++level)
                    for (const auto& [side, order] : {std::pair{"bid ", quote->bids[level]}, std::pair{"offer ", quote->offers[level]}}) {
                        if (order.price == 0 && order.volume == 0) {
                            ++empty;
                            continue;
                        }
                        add(side + std::to_string(level), order.price);
                        beyond += order.price > limits.up + 1e-4 || order.price < limits.down - 1e-4;
                    }
                const TQuoteListRow row = QuotesOf({&s}).begin()->second;
                for (const float p : {row.price, row.open, row.high, row.low, row.bidPrice, row.askPrice})
                    add("price table", p);
            }
            for (const std::int32_t date : {0, Market().PrevTradeDate()}) {
                Bytes fields = Security(s);
                platform::ByteWriter out(fields);
                out.I32(date);
                out.I16(0);
                const auto minutes = DecodeMinuteReply(Ask(Request(10004, fields)));
                ASSERT_TRUE(minutes && minutes->points.size() > 200u) << date;
                for (const auto& point : minutes->points) add("minute of " + std::to_string(date), point.price);
            }
            for (const std::int32_t type : {10052, 10053}) {
                Bytes fields = Security(s);
                platform::ByteWriter(fields).U16(0);
                const Bytes reply = Ask(Request(type, fields));
                platform::ByteReader in(reply);
                in.Skip(12);  // the security, the first point
                const std::uint16_t count = in.U16();
                ASSERT_GT(count, 200u) << type;
                for (std::uint16_t i = 0; i < count; ++i) add("average series " + std::to_string(type), in.F32());
                ASSERT_TRUE(in.Ok()) << type;
            }
            for (std::int32_t from = 0;; from += sim::kMaxTicksPerReply) {
                Bytes fields = Security(s);
                platform::ByteWriter out(fields);
                out.I32(from);
                out.I32(sim::kMaxTicksPerReply);
                const auto ticks = DecodeTickReply(Ask(Request(kTickRequestType, fields)));
                if (!ticks) break;
                for (const TL2FullTrans& tick : ticks->ticks) add("tick", tick.price);
                if (ticks->ticks.size() < static_cast<std::size_t>(sim::kMaxTicksPerReply)) break;
            }
            ASSERT_TRUE(std::ranges::any_of(prices, [](const auto& p) { return p.first == "tick"; }));
            const auto today = DecodeTodayBarsReply(Ask(Request(10030, {0, 0, 0, 0})));
            ASSERT_TRUE(today);
            for (const TTodayBar& bar : today->bars)
                if (bar.code == s.code && bar.market == s.market)
                    for (const float p : {bar.open, bar.high, bar.low, bar.close}) add("today's bar", p);
            for (const std::uint16_t series : {1, 2}) {
                Bytes fields = Security(s);
                platform::ByteWriter out(fields);
                out.U16(series);
                out.I32(0);
                out.I32(99991231);
                const auto bars = DecodeHistoryReply(Ask(Request(10027, fields)));
                ASSERT_TRUE(bars && bars->bars.size() > 100u) << series;
                for (const THisData& bar : bars->bars)
                    for (const float p : {bar.open, bar.high, bar.low, bar.close})
                        add("bar of series " + std::to_string(series), p);
            }

            const auto off = [](float price, double steps) {
                return std::fabs(double(price) * steps - std::round(double(price) * steps)) > 0.01;
            };
            std::size_t offStep = 0, offCent = 0;
            std::string first;
            for (const auto& [what, price] : prices) {
                if ((!(price > 0) || off(price, c.steps)) && offStep++ == 0)
                    first = what + ": " + std::to_string(price);
                offCent += off(price, 100);
            }
            EXPECT_EQ(offStep, 0u) << "of " << prices.size() << " prices, the first " << first;
            if (c.steps > 100) EXPECT_GT(offCent, prices.size() / 2);
            EXPECT_EQ(beyond, 0u) << "book levels beyond " << limits.down << " - " << limits.up << " (" << empty << " empty)";
        }
        // Every share's book, a low-priced one on a cent too, stands within its limits.
        for (const auto* s : Shares()) {
            const auto quote = DecodeStockQuoteReply(Ask(Request(10101, Security(*s))));
            ASSERT_TRUE(quote) << s->code;
            const bool special = s->name.find("ST") != std::string::npos || s->name.starts_with("S");
            const TPriceLimits limits = DailyPriceLimits(s->prevClose, special ? 5 : 10, LimitStepDecimals(s->kind, s->market));
            for (int level = 0; level < 10; ++level)
                for (const auto& order : {quote->bids[level], quote->offers[level]})
                    if (order.price != 0 || order.volume != 0)
                        EXPECT_TRUE(order.price <= limits.up + 1e-4 && order.price >= limits.down - 1e-4)
                            << s->code << " level " << level << ": " << order.price << " beyond " << limits.down << " - " << limits.up;
        }
    }
}

// A share listed in the last months trades from its listing day on: its day K-line begins that day,
// opening on the listing's move above the issue price (within a listing day's 44 %), each later day
// within the daily limit, and ending at the previous close; no past day's minutes, Level-2 day series or tractor runs reach before it.
TEST_F(MovingQuotesAcrossTheMarket, ARecentListingTradesFromItsListingDayOn) {
    const std::int32_t yearAgo = Market().TradeDate() - 10000;
    std::size_t recent = 0;
    for (const auto* s : Shares()) {
        const sim::SampleFirstIssue issue = sim::SampleFirstIssueOf(Market(), *s);
        if (s->kind != common::kKindAShare || issue.listingDate < yearAgo) continue;
        SCOPED_TRACE(s->code);
        ++recent;
        Bytes fields = Security(*s);
        platform::ByteWriter out(fields);
        out.U16(1);
        out.I32(0);
        out.I32(Market().TradeDate());
        const auto history = DecodeHistoryReply(Ask(Request(10027, fields)));
        ASSERT_TRUE(history && !history->bars.empty());
        EXPECT_EQ(history->olderBars, 0);
        const THisData& first = history->bars.front();
        EXPECT_EQ(first.date, issue.listingDate);
        EXPECT_GT(first.open, issue.price);
        EXPECT_LE(first.open, issue.price * 1.44);
        EXPECT_EQ(history->bars.back().close, s->ToItem().prevClose);
        // Every day after the listing day moves within the daily limit off the close before it.
        for (std::size_t k = 1; k < history->bars.size(); ++k) {
            const auto [down, up] = sim::MarketDay::Limits(*s, history->bars[k - 1].close);
            EXPECT_LE(history->bars[k].high, up) << history->bars[k].date;
            EXPECT_GE(history->bars[k].low, down) << history->bars[k].date;
        }

        // The trading day before the listing has no minutes.
        Bytes minuteFields = Security(*s);
        platform::ByteWriter minuteOut(minuteFields);
        minuteOut.I32(sim::SampleTradingDaysBefore(issue.listingDate, 1).front());
        minuteOut.I16(0);
        const auto minutes = DecodeMinuteReply(Ask(Request(10004, minuteFields)));
        EXPECT_FALSE(minutes && !minutes->points.empty());

        TStockData stock;
        Bytes seriesFields = Security(*s);
        platform::ByteWriter seriesOut(seriesFields);
        seriesOut.I32(0);
        seriesOut.I32(Market().TradeDate());
        const Bytes seriesReply = Ask(Request(kHandRateRequestType, seriesFields));
        const auto series = SplitSec(seriesReply);
        ASSERT_TRUE(series && ApplySeriesReply(kHandRateRequestType, series->rest, stock));
        ASSERT_GT(stock.handRates.Size(), 0u);
        EXPECT_EQ(stock.handRates[0].date, issue.listingDate);
        // The tractor runs of the last five days.
        const Bytes statsReply = Ask(Request(kTractorStatListRequestType, Security(*s)));
        const auto stats = SplitSec(statsReply);
        ASSERT_TRUE(stats && ApplyStockStat(kTractorStatListRequestType, stats->rest, stock));
        for (std::size_t k = 0; k < stock.tractorStats.Size(); ++k)
            EXPECT_GE(platform::ByteReader(stock.tractorStats[k].bytes.data(), 4).I32(), issue.listingDate) << k;
    }
    EXPECT_GE(recent, 2u);
}

// A chart refreshes a share's minutes and then its quote while other windows move the market; after
// the last move the share's minutes end where the index's do, at the minute holding the newest quote
// (14:56:57, the point the client labels 14:57), at the quote's price.
// The orders at the best prices and at one price stand at the market's newest round, however many
// quotes of other securities moved it since the share's own: their prices are the book's that a
// quote of the share shows at that round, and their lots the book's. Asked right after the share's
// quote they show its book; a quote asked right after them stands a round on.
TEST_F(MovingQuotesAcrossTheMarket, TheQueuesAtTheBestPricesStandAtTheMarketsNewestRound) {
    const sim::SampleSecurity& index = First(common::kKindIndex);
    const sim::SampleSecurity* share = nullptr;
    for (const auto* s : Shares())
        if (s->kind == common::kKindAShare && s != &First(common::kKindAShare)) share = s;
    ASSERT_TRUE(share);
    const sim::MarketDay day(Market());
    const auto queueOf = [&] { return DecodeBestQueueReply(Ask(Request(kBestQueuesRequestType, Security(*share)))); };
    const auto sharesOf = [](const std::vector<TL2SubOrder>& entries) {
        std::int64_t sum = 0;
        for (const auto& entry : entries) sum += entry.volume;
        return sum;
    };
    const auto expectTheBook = [&](const TBestQueueReply& queue, const sim::MarketDay::Book& book) {
        EXPECT_EQ(queue.bid.header.price, book.bidPrices[0]);
        EXPECT_EQ(queue.ask.header.price, book.offerPrices[0]);
        EXPECT_EQ(sharesOf(queue.bid.entries), std::int64_t(book.bidLots[0]) * sim::Level2Day::kOrderSharesPerLot);
        EXPECT_EQ(sharesOf(queue.ask.entries), std::int64_t(book.offerLots[0]) * sim::Level2Day::kOrderSharesPerLot);
    };
    std::size_t offTheSharesQuote = 0;
    for (int n = 0; n < 24; ++n) {
        SCOPED_TRACE(n);
        const auto quote = DecodeStockQuoteReply(Ask(Request(10101, Security(*share))));
        ASSERT_TRUE(quote);
        auto queue = queueOf();
        ASSERT_TRUE(queue);
        EXPECT_EQ(queue->bid.header.price, quote->bids[0].price);
        EXPECT_EQ(queue->ask.header.price, quote->offers[0].price);
        // Other windows refresh their quotes.
        TIndexQuoteRecord moved;
        for (int k = 0; k <= n % 3; ++k) moved = IndexQuote(index);
        const int second = moved.time / 10000 * 3600 + moved.time / 100 % 100 * 60 + moved.time % 100;
        const auto move = sim::QuoteMotion::MoveAt((second - sim::QuoteMotion::kFirstMoveSecond) /
                                                   sim::QuoteMotion::kSecondsPerRound);
        const float price = sim::QuoteMotion::Moved(*share, day.TodayBar(*share), move).close;
        const auto book = day.OrderBook(*share, price);
        queue = queueOf();
        ASSERT_TRUE(queue);
        expectTheBook(*queue, book);
        offTheSharesQuote += queue->bid.header.price != quote->bids[0].price;
        // The orders at the second bid: the book's lots at that price.
        Bytes fields = Security(*share);
        platform::ByteWriter out(fields);
        out.I16(0);
        out.F32(book.bidPrices[1]);
        const auto orders = DecodeOrderDetailReply(Ask(Request(kOrderDetailsRequestType, fields)));
        ASSERT_TRUE(orders);
        std::int64_t shares = 0;
        for (const auto& entry : orders->entries) shares += entry.volume;
        EXPECT_EQ(shares, std::int64_t(book.bidLots[1]) * sim::Level2Day::kOrderSharesPerLot);
    }
    EXPECT_GT(offTheSharesQuote, 4u) << "the market never moved the share between its quotes";
}

TEST_F(MovingQuotesAcrossTheMarket, AfterTheLastMoveAShareAndAnIndexEndAtTheQuotesMinute) {
    const sim::SampleSecurity& share = First(common::kKindAShare);
    const sim::SampleSecurity& index = First(common::kKindIndex);
    const auto minutesOf = [&](const sim::SampleSecurity& s) {
        Bytes fields = Security(s);
        fields.insert(fields.end(), {0, 0, 0, 0, 0, 0});  // today, from point 0
        return DecodeMinuteReply(Ask(Request(10004, fields))).value_or(TMinuteReply{});
    };
    std::optional<TStockSnapshot> quote;
    TMinuteReply minutes;
    for (int round = 0; round <= sim::QuoteMotion::kLastRound + 1; round += 40) {
        minutes = minutesOf(share);
        quote = DecodeStockQuoteReply(Ask(Request(10101, Security(share))));
        ASSERT_TRUE(quote);
        for (int k = 0; k < 39; ++k) IndexQuote(index);
    }
    ASSERT_EQ(quote->time, sim::QuoteMotion::LastMoveTime());
    const TIndexQuoteRecord indexQuote = IndexQuote(index);
    ASSERT_EQ(indexQuote.time, sim::QuoteMotion::LastMoveTime());
    const TMinuteReply indexMinutes = minutesOf(index);
    const std::size_t points = static_cast<std::size_t>(TTimeUtil::HmsToL2MinuteIndex(145700)) + 1;
    ASSERT_EQ(indexMinutes.points.size(), points);
    EXPECT_EQ(indexMinutes.points.back().price, indexQuote.value);
    // The refresh after the newest quote, and the one before it.
    for (const TMinuteReply& shown : {minutesOf(share), minutes}) {
        ASSERT_EQ(shown.points.size(), points);
        EXPECT_EQ(shown.points.back().price, quote->price);
        EXPECT_EQ(shown.points.back().volume, quote->volume);
    }
}

}  // namespace

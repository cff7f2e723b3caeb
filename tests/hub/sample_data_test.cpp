// The simulated servers' sample market as a trader checks it: wherever two windows show the same
// figure, or the client derives one from another, the sample's numbers agree, in the client's units.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <tuple>

#include "common/PackedStream.h"
#include "hub/ChannelHarness.h"
#include "platform/Bytes.h"
#include "platform/GbText.h"
#include "quote/hub/PriceLimits.h"
#include "quote/hub/TimeUtil.h"
#include "quote/hub/level2lists/Level2ListReplies.h"
#include "quote/hub/quotes/QuoteReplies.h"
#include "quote/hub/basedata/SecurityBaseData.h"
#include "quote/hub/records/SecurityRecords.h"
#include "quote/hub/store/BaseDataFiles.h"
#include "tools/sim/FaultPlan.h"
#include "tools/sim/Level2Day.h"
#include "tools/sim/MarketDay.h"
#include "tools/sim/PriceTableHandlers.h"
#include "tools/sim/QuoteMotion.h"
#include "tools/sim/SampleBaseData.h"
#include "tools/sim/SampleIndustries.h"
#include "tools/sim/SampleLevel2Lists.h"
#include "tools/sim/SampleMarket.h"
#include "tools/sim/SampleShareFinance.h"
#include "tools/sim/http/SampleF10Files.h"
#include "tools/sim/http/SampleF10Model.h"

namespace {

using sim::SampleSecurity;

// The demo's market, its day at the close, and what the servers build from them.
struct Sample {
    // Members are initialised in this order, and the later ones are built from the market or the
    // day above them. Giving just a market, as the check over other dates does, therefore rebuilds
    // the rest to match it.
    sim::SampleMarket market;
    std::shared_ptr<const sim::MarketDay> day = std::make_shared<sim::MarketDay>(market);
    sim::Level2Day level2{day};
    sim::SampleLevel2Lists lists{day};
    sim::SampleBaseData baseData{market};

    // The pointers lead into this market's own list, so they are good as long as this Sample
    // lives.
    std::vector<const SampleSecurity*> Shares() const {
        std::vector<const SampleSecurity*> shares;
        for (const auto& s : market.Securities())
            if (s.kind == common::kKindAShare || s.kind == common::kKindBShare) shares.push_back(&s);
        return shares;
    }
    // Leaves out just the indexes, so funds and bonds are in the result beside the shares.
    std::vector<const SampleSecurity*> Traded() const {
        std::vector<const SampleSecurity*> traded;
        for (const auto& s : market.Securities())
            if (s.kind != common::kKindIndex) traded.push_back(&s);
        return traded;
    }
};

// The parts of a 21-byte run record that the ranking check needs.
struct TractorRun {
    std::int32_t date = 0, time = 0, orders = 0;
};
// Fields are read in sequence, so the byte and the float between time and orders have to be read
// although their values are dropped. That covers 4 + 4 + 1 + 4 + 4 = 17 bytes; the last four stay
// unread.
TractorRun RunOf(const std::array<std::uint8_t, 21>& record) {
    platform::ByteReader in(record.data(), record.size());
    TractorRun run;
    run.date = in.I32();
    run.time = in.I32();
    in.U8();
    in.F32();
    run.orders = in.I32();
    return run;
}

// The client's record of a share after the closing snapshot: volume in shares, stamped 15:00.
velmora::TStockData ClosingRecord(const Sample& sample, const SampleSecurity& s) {
    velmora::TStockData record;
    record.item = s.ToItem();
    const auto bar = sample.day->TodayBar(s);
    record.now.price = bar.close;
    // The bar counts lots, the client's record counts units, so the lot size of the security's
    // kind converts between them.
    record.now.volume = bar.lots * sim::MarketDay::LotSize(s.kind);
    record.now.amount = bar.amount;
    record.updateTime = 150000;
    // Has to come last: change, turnover and volume ratio are worked out from the price, volume
    // and time set above.
    velmora::RecalcStockFigures(record);
    return record;
}

// The order-detail panels read every order's volume as lots of 100, whatever the security's lot
// (a bond's 10): each order shows at least a lot and the orders add up to the quote book's lots, at
// its best prices, on any trading day.
void OrdersAtTheBestPricesAddUpToTheBook(const Sample& sample) {
    // Takes the sample as a parameter so that the same checks can run on markets of other trading
    // dates.
    const auto check = [](const Sample& at) {
        for (const SampleSecurity* s : at.Traded()) {
            SCOPED_TRACE(s->code + " on " + std::to_string(at.market.TradeDate()));
            // The book the quote reply carries: around the day's close.
            const auto book = at.day->OrderBook(*s, at.day->TodayBar(*s).close);
            for (const bool bid : {true, false}) {
                // The queue comes from the level-2 side and the book from the day, so the
                // comparisons below hold two separate paths to the same figures against each
                // other.
                const auto queue = at.level2.BestQueueNow(*s, bid);
                EXPECT_EQ(queue.price, bid ? book.bidPrices[0] : book.offerPrices[0]);
                EXPECT_EQ(static_cast<std::size_t>(queue.totalOrders), queue.entries.size()) << "every order shown";
                std::int64_t lots = 0;
                std::vector<std::int32_t> orders;
                for (const auto& entry : queue.entries) {
                    // The division drops a remainder, so this line and the next work together: 150
                    // shares pass here as one lot and fail the test for whole lots.
                    EXPECT_GE(entry.shares / 100, 1) << "at least a lot";
                    EXPECT_EQ(entry.shares % 100, 0) << "whole lots";
                    EXPECT_GE(entry.earlierShares, entry.shares);
                    EXPECT_EQ(entry.earlierShares % 100, 0);
                    lots += entry.shares / 100;
                    orders.push_back(entry.shares);
                }
                // The book keeps its lots as a floating-point number, which is rounded to the
                // nearest whole lot before it is compared with the integer sum.
                EXPECT_EQ(lots, std::llround(bid ? book.bidLots[0] : book.offerLots[0]))
                    << (bid ? "bid" : "ask") << ": the book's lots at that price";
                // The order pop-up at that price shows the same orders.
                EXPECT_EQ(at.level2.OrdersAt(*s, bid ? 0 : 1, queue.price).orders, orders);
            }
        }
    };
    check(sample);
    for (const std::int32_t date : {20261215, 20261216, 20261217, 20261218})
        check(Sample{sim::SampleMarket{sim::SampleMarketOptions{.tradeDate = date}}});
    // Beside moving quotes the best queues stand where the newest quote's book does, from the first
    // quote on (before any move has traded).
    const auto motion = std::make_shared<sim::QuoteMotion>(true);
    // Shares the motion object with the loop below, so a call to Next there also moves what this
    // object answers.
    const sim::Level2Day moving(sample.day, sim::QuoteMotion::LastMoveTime(), motion);
    for (const SampleSecurity* s : sample.Traded()) {
        SCOPED_TRACE(s->code + " moving");
        const auto today = sample.day->TodayBar(*s);
        // Three quotes in a row, so the first quote is covered as well as the ones that follow it.
        for (int served = 0; served < 3; ++served) {
            // Next has to come before the queues are asked: it makes this move the newest one, and
            // the queues are then compared with the book around that same price.
            const auto quote = sim::QuoteMotion::Moved(*s, today, motion->Next(s->InnerCode()));
            const auto book = sample.day->OrderBook(*s, quote.close);
            EXPECT_EQ(moving.BestQueueNow(*s, true).price, book.bidPrices[0]) << served;
            EXPECT_EQ(moving.BestQueueNow(*s, false).price, book.offerPrices[0]) << served;
        }
    }
}

// Compares the volume ratio from the client's formula with the one the price table sorts by, then
// checks the base of that ratio against the day bars.
void AQuietDaysVolumeRatioReadsNearOne(const Sample& sample) {
    const auto rows = sim::PriceRowsOf(*sample.day);
    std::map<const SampleSecurity*, float> tableRatio;
    // Keyed by the security's address, which works because both sides point into the same market.
    // A security without a row reads as 0 below and fails the comparison.
    for (const auto& row : rows) tableRatio[row.security] = sim::SortKeyOf(row, 21);
    for (const SampleSecurity* s : sample.Traded()) {
        SCOPED_TRACE(s->code);
        const float ratio = ClosingRecord(sample, *s).now.volumeRatio;
        EXPECT_GT(ratio, 0.8f);
        EXPECT_LT(ratio, 1.25f);
        EXPECT_NEAR(tableRatio[s], ratio, ratio * 1e-3) << "the price table ranks by the same ratio";
    }
    // The base is an average day of the day bars too (of a share that has traded 60 days since its listing).
    for (const SampleSecurity* s : sample.Shares()) {
        const auto bars = sample.day->DayBars(*s);
        // Besides leaving out young shares, this keeps the unsigned subtraction below from
        // wrapping round when there are fewer than 60 bars.
        if (bars.size() < 60) continue;
        double lots = 0;
        for (std::size_t k = bars.size() - 60; k < bars.size(); ++k) lots += bars[k].lots;
        // Average lots over the last 60 bars, divided by the base: 1.0 means equal, and 15 %
        // either way is allowed.
        EXPECT_NEAR(lots / 60 / s->volumeRatioBase, 1.0, 0.15) << s->code;
    }
}

// Joins three sources: the board catalog gives names by id, the member list gives a board by
// security number, and the client's industry table gives the expected name. Both lists travel
// packed and are unpacked first.
void IndustryBoardsCarryTheIndustryTablesNames(const Sample& sample) {
    platform::Bytes catalogs, members;
    ASSERT_TRUE(common::UnpackBytes(sample.baseData.Catalogs, catalogs));
    ASSERT_TRUE(common::UnpackBytes(sample.baseData.CatalogMembers, members));
    std::map<std::int32_t, std::string> boardNames;  // industry boards by id
    // A catalog record is 64 bytes: the id, a 51-character text with its length byte, the parent
    // and four bytes passed over, 4 + 52 + 4 + 4. The condition ends the loop before a partial
    // record is read.
    for (platform::ByteReader in(catalogs); in.Remaining() >= 64;) {
        const std::int32_t id = in.I32();
        const std::string name = platform::GbToUtf8(in.ShortString(51));
        const std::int32_t parent = in.I32();
        in.View(4);
        // Boards under other parents are left out, so a share assigned to one of them finds no
        // name below and fails.
        if (parent == sim::kIndustryBoards) boardNames[id] = name;
    }
    std::map<std::int32_t, std::int32_t> boardOf;  // member number -> industry board
    // A member record is 15 bytes: the number, three bytes passed over, the board and a last
    // number that is read to move on, 4 + 3 + 4 + 4. If a number came twice, the later board would
    // stay.
    for (platform::ByteReader in(members); in.Remaining() >= 15;) {
        const std::int32_t number = in.I32();
        in.View(3);
        boardOf[number] = in.I32();
        in.I32();
    }
    ASSERT_FALSE(boardNames.empty());
    for (const auto& s : sample.market.Securities()) {
        if (s.kind != common::kKindAShare) continue;
        // Members are numbered by code with a million added for Shenzhen: 000001 there becomes
        // 1000001, while Shanghai's 600000 stays 600000. Without the offset, leading zeros lost in
        // the conversion could let two markets' codes meet.
        const std::int32_t number = std::stoi(s.code) + (s.market == common::kMarketShenzhen ? 1000000 : 0);
        ASSERT_TRUE(boardOf.contains(number)) << s.code;
        const int industry = velmora::IndustryIndexOf(s.industry);
        // Checked with ASSERT because a negative result turned into an unsigned index would reach
        // far outside the table.
        ASSERT_GE(industry, 0) << s.code << " " << s.industry;
        EXPECT_EQ(boardNames[boardOf[number]], velmora::kIndustries[static_cast<std::size_t>(industry)].name) << s.code;
    }
}

// Checks the ranking over windows of 1, 3 and 5 days: its length, that a share's runs match the
// share's own list, their order in time and the order of the shares.
void TractorRankingListsEachStocksRunsInTimeOrder(const Sample& sample) {
    std::set<std::size_t> counts;
    for (const std::uint8_t days : {1, 3, 5}) {
        SCOPED_TRACE(int(days));
        const auto ranking = sample.lists.MarketTractors(days);
        ASSERT_EQ(ranking.size(), sim::SampleLevel2Lists::kRankedStocks);
        // Starts at the largest possible pair, so the first share passes the ranking test. Pairs
        // compare by the count of runs first and by orders on a tie: 5 runs with 80 orders may
        // follow 5 with 100, and 4 runs with 500 may follow both.
        std::pair<std::size_t, std::int64_t> previous{SIZE_MAX, INT64_MAX};
        for (const auto& [share, runs] : ranking) {
            SCOPED_TRACE(share->code);
            // The runs under the ranking are the ones the stock's own tractor list shows.
            EXPECT_EQ(runs, sample.lists.TractorRuns(*share, days));
            std::int64_t orders = 0;
            for (std::size_t k = 0; k < runs.size(); ++k) {
                const TractorRun run = RunOf(runs[k]);
                orders += run.orders;
                // Entry days - 1 is the oldest date the window admits: entry 0 for one day, entry
                // 4 for five.
                const auto newest = sample.lists.RecentDates();
                EXPECT_GE(run.date, newest[days - 1]);
                if (k > 0) {
                    // Comparing date and time as a pair lets a morning run follow an afternoon run
                    // of an earlier day. Equal stamps are allowed.
                    const TractorRun before = RunOf(runs[k - 1]);
                    EXPECT_LE(std::pair(before.date, before.time), std::pair(run.date, run.time)) << "time order";
                }
            }
            // Ranked by their count of runs, then by the orders in them (the ranking's total).
            EXPECT_LE(std::pair(runs.size(), orders), previous);
            previous = {runs.size(), orders};
            // Collected from the five-day window alone, so the check after the loops compares like
            // with like.
            if (days == 5) counts.insert(runs.size());
        }
    }
    EXPECT_GT(counts.size(), 2u) << "the ten most active stocks differ in their counts of runs";
}

// Recomputes the turnover from the client's record of the shares and compares it with the server's
// statistic for the industry at the same index.
void IndustryTurnoverIsItsSharesVolumeOverTheirFloat(const Sample& sample) {
    const auto& stats = sample.lists.IndustryStats();
    ASSERT_EQ(stats.size(), velmora::kIndustries.size());
    for (std::size_t i = 0; i < stats.size(); ++i) {
        SCOPED_TRACE(velmora::kIndustries[i].code);
        double traded = 0, floating = 0;
        for (const SampleSecurity* s : sample.Shares()) {
            // Applies the sample's own test for which shares count; a share left out on one side
            // only would shift the weighted mean.
            if (s->industry != velmora::kIndustries[i].code || !sim::SampleIndustryCounts(*s)) continue;
            // The client's turnover of each share, weighted by its float.
            const velmora::TStockData record = ClosingRecord(sample, *s);
            // Weighting by float gives total volume over total float. With floats of 100 and 300
            // and turnovers of 2 % and 4 %, the result is (2 + 12) / 400 = 3.5 %, not the plain
            // mean of 3 %.
            traded += record.now.turnover * s->circulatingShares;
            floating += s->circulatingShares;
        }
        // An industry without counted shares is expected to show 0 and must not divide by a zero
        // float. The small absolute tolerance below keeps that case from having none at all.
        const double expected = floating > 0 ? traded / floating : 0;
        EXPECT_NEAR(stats[i].first, expected, expected * 1e-4 + 1e-9);
        if (floating > 0) {
            // Turnover is a fraction here, so the bounds stand for 0.2 % and 6 %.
            EXPECT_GT(stats[i].first, 0.002f) << "a day's turnover of a few percent";
            EXPECT_LT(stats[i].first, 0.06f);
        }
    }
}

void RankingPagesRankTheSharesOwnFigures(const Sample& sample) {
    // Page 81 is held to Shanghai's A shares and page 83 to Shenzhen's.
    for (const auto& [page, market, kind] : {std::tuple{81, common::kMarketShanghai, common::kKindAShare},
                                             std::tuple{83, common::kMarketShenzhen, common::kKindAShare}}) {
        SCOPED_TRACE(page);
        const auto& lists = sample.lists.RankingPage(page);
        ASSERT_EQ(lists.size(), 12u);
        // Gainers, volume ratio (shown divided by 0.01), losers, turnover: what the stock's quote shows.
        const struct {
            // Zero-based position in the page's twelve lists; the trace below prints it counted
            // from one.
            std::size_t list;
            // Converts the client's figure to the scale of the list: a volume ratio of 1.5 is
            // expected as 0.015, a turnover of 0.02 as 2 percent.
            std::function<double(const velmora::TStockData&)> figure;
            bool ascending;
        } ranked[] = {
            {0, [](const velmora::TStockData& r) { return double(r.now.changePercent); }, false},
            {2, [](const velmora::TStockData& r) { return r.now.volumeRatio * 0.01; }, false},
            {4, [](const velmora::TStockData& r) { return double(r.now.changePercent); }, true},
            {5, [](const velmora::TStockData& r) { return r.now.turnover * 100.0; }, false},
        };
        for (const auto& [list, figure, ascending] : ranked) {
            SCOPED_TRACE(list + 1);
            const auto& entries = lists[list];
            // An entry without a security ends the filled part of the list, so nothing behind it
            // is dereferenced.
            for (std::size_t k = 0; k < entries.size() && entries[k].security; ++k) {
                const SampleSecurity& s = *entries[k].security;
                EXPECT_EQ(s.market, market);
                EXPECT_EQ(s.kind, kind);
                const velmora::TStockData record = ClosingRecord(sample, s);
                EXPECT_FLOAT_EQ(entries[k].first, record.now.price) << s.code;
                // The tolerance is relative, with a small absolute part for figures near zero,
                // such as the change of a share that closed where it opened the day.
                EXPECT_NEAR(entries[k].second, figure(record), std::fabs(figure(record)) * 1e-3 + 1e-5) << s.code;
                // One test for both directions. In a descending list the right side is false, so
                // no entry may rise above the one before it. In an ascending one, 1 then 2 gives
                // true on both sides, 2 then 2 false on both, and 3 then 2 differs and fails. Ties
                // pass either way.
                if (k > 0) EXPECT_EQ(entries[k - 1].second < entries[k].second, ascending && entries[k - 1].second != entries[k].second);
            }
        }
    }
    // The threshold lists hold what their threshold asks for.
    for (std::size_t k = 0; k < sim::SampleLevel2Lists::kActivityThresholds.size(); ++k)
        for (const auto& e : sample.lists.ActiveStocks(k)) EXPECT_GE(e.count, sim::SampleLevel2Lists::kActivityThresholds[k]);
    // Lists and rates run in parallel: list k is held to rate k.
    for (std::size_t k = 0; k < sim::SampleLevel2Lists::kHandRates.size(); ++k)
        for (const auto& e : sample.lists.HighTurnover(k)) EXPECT_GE(e.second, sim::SampleLevel2Lists::kHandRates[k]);
    // Their events are priced at their share's minute of the event's time, as the client places the
    // time on the minute chart, not at the close.
    std::vector<sim::SampleLevel2Lists::Entry> events;
    // Gathers the events of the three families of threshold lists, so the price test below is
    // written once for them.
    for (std::size_t k = 0; k < sim::SampleLevel2Lists::kActivityThresholds.size(); ++k)
        events.insert(events.end(), sample.lists.ActiveStocks(k).begin(), sample.lists.ActiveStocks(k).end());
    for (std::size_t k = 0; k < sim::SampleLevel2Lists::kBigDealThresholds.size(); ++k)
        events.insert(events.end(), sample.lists.BigDeals(k).begin(), sample.lists.BigDeals(k).end());
    for (std::size_t k = 0; k < sim::SampleLevel2Lists::kHandRates.size(); ++k)
        events.insert(events.end(), sample.lists.HighTurnover(k).begin(), sample.lists.HighTurnover(k).end());
    // Counts the events whose price differs from the close; each comparison adds 0 or 1.
    std::size_t offTheClose = 0;
    for (const auto& e : events) {
        const auto points = sample.day->Minutes(*e.security);
        // Turns the event's time into a position in the day's minute points. The range is asserted
        // next, because a negative position would become a huge index after the cast.
        const int point = velmora::TTimeUtil::HmsToL2MinuteIndex(e.time);
        ASSERT_TRUE(point >= 0 && static_cast<std::size_t>(point) < points.size()) << e.time;
        EXPECT_EQ(e.first, points[static_cast<std::size_t>(point)].price) << e.security->code << " at " << e.time;
        offTheClose += e.first != sample.day->TodayBar(*e.security).close;
    }
    // If the events stood at the close price anyway, the test above could not tell a minute's
    // price from the close. This makes sure that more than half of them can.
    EXPECT_GT(offTheClose, events.size() / 2);
}

// Holds the statistics against the tick list, and the tick list against the day bar, for three
// Shanghai shares.
void DealStatisticsAddUpToTheDaysTrades(const Sample& sample) {
    for (const char* code : {"600000", "600005", "600002"}) {
        SCOPED_TRACE(code);
        const SampleSecurity& s = *sample.market.Find(code, common::kMarketShanghai);
        const auto stats = sample.lists.Stats(s);
        // Ticks with direction 0 are summed apart as the call auction. The bar's volume covers
        // both sums, whereas the classified trades are compared with the continuous part alone.
        double traded = 0, auction = 0;
        for (const auto& tick : *sample.level2.Ticks(s)) (tick.direction == 0 ? auction : traded) += tick.lots;
        EXPECT_NEAR(traded + auction, sample.day->TodayBar(s).lots, 0.5) << "the ticks are the day's volume";
        double classified = 0;
        // Steps by two because the lots are in the even words; the eight of them together make up
        // the continuous trading.
        for (std::size_t word = 0; word < 16; word += 2) classified += stats.dealStat[word];
        EXPECT_NEAR(classified, traded, traded * 1e-5) << "big, medium and small buys and sells: the continuous trading";
        // Neither sum may be zero, otherwise the agreement could hold for a statistic that leaves
        // a class of trades empty.
        EXPECT_GT(stats.dealStat[0] + stats.dealStat[2], 0.0f);
        EXPECT_GT(stats.dealStat[6], 0.0f);
        EXPECT_FLOAT_EQ(stats.bigOrderStat[0], stats.dealStat[0] + stats.dealStat[2]) << "the 大单 tab's big buys";
        EXPECT_FLOAT_EQ(stats.bigOrderStat[2], stats.dealStat[8] + stats.dealStat[10]);
        for (int side : {0, 1}) {
            float cancelled = 0;
            for (const auto& cancel : sample.level2.Cancels(s, side)) cancelled += cancel.lots;
            // The sides' cancelled lots are in words 0 and 2, hence side * 2. The sum above is
            // kept in float because it is compared at float precision.
            EXPECT_FLOAT_EQ(stats.bigCancelStat[static_cast<std::size_t>(side * 2)], cancelled) << side;
        }
    }
}

// Looks for bars on closed days and for missing bars on open ones; the second half catches a
// calendar that closes too much.
void NoDayBarsWhenTheExchangesAreClosed(const Sample& sample) {
    // The National Day and spring festival weeks and New Year's Day of years the bars cover.
    const std::set<std::int32_t> closed{20061002, 20070219, 20081003, 20100215, 20150101, 20160208, 20200128,
                                        20250129, 20251001, 20251006, 20260216, 20260220, 20261002, 20261007};
    // Days next to the closures, such as 30 September and 8 October 2026 on either side of the
    // National Day week, so a closure that runs a day too long is noticed.
    const std::set<std::int32_t> open{20260213, 20260224, 20260930, 20261008, 20261211};
    // A share and an index, since code 000001 in market 1 is Shanghai's index and not the Shenzhen
    // share of that code.
    for (const SampleSecurity* s : {sample.market.Find("600000", 1), sample.market.Find("000001", 1)}) {
        ASSERT_NE(s, nullptr);
        std::set<std::int32_t> dates;
        for (const auto& bar : sample.day->DayBars(*s)) dates.insert(bar.date);
        for (std::int32_t date : closed) EXPECT_FALSE(dates.contains(date)) << s->code << " " << date;
        for (std::int32_t date : open) EXPECT_TRUE(dates.contains(date)) << s->code << " " << date;
        // Asking for the minutes of a closed day gives an empty list, not those of a neighbouring
        // day.
        EXPECT_TRUE(sample.day->Minutes(*s, 20261002).empty());
    }
    // A day without trading gives the last trading day before it.
    EXPECT_EQ(sim::SampleMarket(sim::SampleMarketOptions{1, 20, 20261005}).TradeDate(), 20260930);
    // 8 October is itself a trading day, and the one before it lies across the whole October
    // closure.
    EXPECT_EQ(sim::SampleMarket(sim::SampleMarketOptions{1, 20, 20261008}).PrevTradeDate(), 20260930);
}

// Compares the limits of the client's function with those of the simulated market, then holds the
// day's low and high to them.
void PricesStayWithinTheDailyLimits(const Sample& sample) {
    const SampleSecurity* special = sample.market.Find("600005", common::kMarketShanghai);
    ASSERT_NE(special, nullptr);
    EXPECT_TRUE(special->name.starts_with("*ST")) << special->name << ": the prefix the chart reads as 5 % limits";
    EXPECT_EQ(special->kind, common::kKindAShare);
    for (const SampleSecurity* s : sample.Shares()) {
        SCOPED_TRACE(s->code);
        // Comparing addresses is enough to single out the one special share, because both pointers
        // lead into the same market's list.
        const int percent = s == special ? 5 : 10;
        // Shanghai's B shares on a thousandth, Shenzhen's on a cent.
        const bool three = s->kind == common::kKindBShare && s->market == common::kMarketShanghai;
        // The last argument is the number of decimals the limits are rounded to. At 10 % a
        // previous close of 10.00 gives 9.00 and 11.00.
        const auto limits = velmora::DailyPriceLimits(s->prevClose, percent, three ? 3 : 2);
        const auto [low, high] = sim::MarketDay::Limits(*s, s->prevClose);
        EXPECT_FLOAT_EQ(low, float(limits.down));
        EXPECT_FLOAT_EQ(high, float(limits.up));
        const auto bar = sample.day->TodayBar(*s);
        // The slack of 0.0001 absorbs float rounding and is still smaller than a price step of
        // 0.01 or 0.001, so a price one step outside the limit fails.
        EXPECT_GE(bar.low, float(limits.down) - 1e-4f);
        EXPECT_LE(bar.high, float(limits.up) + 1e-4f);
    }
}

// Looks the securities up by code and market together, as a code alone can stand for two of them:
// 000001 is a share in Shenzhen and an index in Shanghai.
void TheREADMEsSampleSecuritiesAreThere(const Sample& sample) {
    const struct {
        const char* code;
        std::uint8_t market, kind;
        const char* underlying;
    } securities[] = {
        {"600000", 1, common::kKindAShare, ""},          {"000001", 2, common::kKindAShare, ""},
        {"600002", 1, common::kKindAShare, ""},          {"600005", 1, common::kKindAShare, ""},
        {"500001", 1, common::kKindFund, ""},            {"510011", sim::kMoneyFundMarket, common::kKindFund, ""},
        {"010107", 1, common::kKindGovernmentBond, ""},  {"110001", 1, common::kKindConvertibleBond, "600044"},
        {"110002", 1, common::kKindConvertibleBond, "600067"},
    };
    for (const auto& expected : securities) {
        SCOPED_TRACE(expected.code);
        const SampleSecurity* s = sample.market.Find(expected.code, expected.market);
        // Fatal, because the lines below read through the pointer.
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->kind, expected.kind);
        // The two convertible bonds carry the code of the share they convert into; for the other
        // securities the field is expected to be blank.
        EXPECT_EQ(s->underlyingCode, expected.underlying);
    }
    EXPECT_EQ(sample.market.Find("600002", 1)->industry, "I") << "the financial company";
}


// The market server as the program starts it from its command line (on any free port), and a market
// channel of the client's talking to it.
class ProgramServer {
public:
    // The port option goes in front of the caller's arguments. Port 0 makes the system choose, so
    // the real number is read back from the running server before the channel is pointed at it.
    explicit ProgramServer(std::vector<std::string> args) {
        args.insert(args.begin(), {"--port", "0"});
        std::string error;
        const auto line = sim::ParseSimCommandLine(args, error);
        // EXPECT, since ASSERT returns from the function and can't be used in a constructor. After
        // a bad command line the service starts with default options and the failure stays on
        // record.
        EXPECT_TRUE(line) << error;
        service_ = std::make_unique<sim::SimMarketService>(line.value_or(sim::SimCommandLine{}));
        channel_ = std::make_unique<velmora::TTcpDownCenter>(config_, velmora::testing::FastTimes());
        channel_->SetHost("127.0.0.1");
        channel_->SetPort(service_->Server().Port());
    }
    // Ends the channel while the service it talks to and the answer log it calls back into still
    // exist.
    ~ProgramServer() { channel_.reset(); }
    const sim::SampleMarket& Market() const { return service_->Market(); }

    // The reply data to one request (after its status byte); empty when none came.
    platform::Bytes Ask(std::int32_t type, const platform::Bytes& fields) {
        // A request is its type, its length and its fields. The length counts the two leading
        // numbers as well, so the ten bytes that name a security make it 18.
        platform::Bytes body;
        platform::ByteWriter w(body);
        w.I32(type);
        w.U32(static_cast<std::uint32_t>(8 + fields.size()));
        w.Write(fields);
        common::TDataReq req;
        // The number of requests made so far, which gives successive requests different contexts.
        req.Context = std::to_string(asked_);
        req.Body = std::string(body.begin(), body.end());
        req.Priority = 3;
        req.Callback = answers_.Callback();
        // The counter goes up only when the channel took the request, and the wait is for that
        // many answers in total. Requests go out one at a time, so the newest answer belongs to
        // this one.
        if (!channel_->AddRequest(req) || !answers_.WaitFor(++asked_)) return {};
        return answers_.All().back().Reply;
    }
    // Asks about one security: nine bytes of code and one of market, followed by as many zero
    // bytes as the request type wants.
    platform::Bytes AskSecurity(std::int32_t type, const SampleSecurity& s, std::size_t extra = 0) {
        platform::Bytes fields;
        platform::ByteWriter w(fields);
        w.FixedString(s.code, 9);
        w.U8(s.market);
        w.Zeros(extra);
        return Ask(type, fields);
    }

private:
    std::shared_ptr<velmora::testing::FakeConfig> config_ = std::make_shared<velmora::testing::FakeConfig>();
    velmora::testing::AnswerLog answers_;
    std::size_t asked_ = 0;
    // Declared before the channel, because members are destroyed in reverse order and the channel
    // has to go first.
    std::unique_ptr<sim::SimMarketService> service_;
    std::unique_ptr<velmora::TTcpDownCenter> channel_;
};

// The finance file as the client stores and reads it, by code.
std::map<std::string, velmora::TFinanceBlock> FinanceBlocks(const Sample& sample) {
    // Several checks write this same path, which works because they run one after another and the
    // file is removed at the end of the call.
    const auto file = std::filesystem::path(::testing::TempDir()) / "sample_data_Finance.dat";
    EXPECT_TRUE(velmora::StoreFinanceContainer(file, sample.baseData.Finance));
    std::map<std::string, velmora::TFinanceBlock> blocks;
    // Keyed by code without the market, so of two records with the same code the later one would
    // stay.
    for (const auto& record : velmora::ReadFinanceFile(file)) blocks[record.Code] = velmora::DecodeFinanceBlock(record);
    std::filesystem::remove(file);
    return blocks;
}

// Compares the stored finance block with the report built from the market, for the A and B shares.
void TheFinanceTabShowsTheSharesOwnReport(const Sample& sample) {
    const auto blocks = FinanceBlocks(sample);
    // The report's date follows from the market's trading day, so block and statements are
    // compared for the same period.
    const std::int32_t report = sim::NewestReportDate(sample.market.TradeDate());
    for (const SampleSecurity* s : sample.Shares()) {
        SCOPED_TRACE(s->code);
        // Asserted first because looking up a missing key with at() would throw and end the whole
        // test.
        ASSERT_TRUE(blocks.contains(s->code));
        const velmora::TFinanceBlock& f = blocks.at(s->code);
        // What the company profile and the income statement of the same report say.
        const sim::SampleReport statements = sim::SampleReportOf(sample.market, *s, static_cast<std::uint32_t>(report), sim::SampleFinancialCompany(*s));
        const double eps = statements.eps;
        EXPECT_EQ(f.reportDate, report);
        EXPECT_NEAR(f.earningsPerShare, eps, 5e-4);
        // Net assets per share unrounded (the tab shows three decimals), the profile's to the cent.
        const double netAssets = statements.equity / statements.capital;
        // A relative tolerance of a millionth, about what a float keeps, so a value already
        // rounded to cents would be noticed.
        EXPECT_NEAR(f.figures[2], netAssets, netAssets * 1e-6) << "net assets per share";
        // Multiplying, rounding and dividing by 100 brings the figure to the cent, for example
        // 3.456 to 3.46, before it meets the profile's value.
        EXPECT_NEAR(std::round(double(f.figures[2]) * 100) / 100, sim::SampleNetAssetsPerShare(statements), 1e-9) << "the profile's to the cent";
        EXPECT_NEAR(f.netProfit, statements.netProfit, std::fabs(statements.netProfit) * 1e-7) << "the income statement's net profit";
        EXPECT_EQ(f.shareholders, sim::SampleHolderAccounts(*s)) << "the profile's holder accounts";
        EXPECT_GT(f.figures[0], f.figures[1]) << "total assets above current assets";
        EXPECT_GT(f.figures[3], f.netProfit) << "revenue above the net profit";
    }
}

// Goes through government, corporate and convertible bonds and compares their finance blocks with
// the terms their pages show.
void ABondsTermsAreItsPagesTerms(const Sample& sample) {
    const auto blocks = FinanceBlocks(sample);
    int bonds = 0;
    for (const auto& s : sample.market.Securities()) {
        if (s.kind != common::kKindGovernmentBond && s.kind != common::kKindCorporateBond &&
            s.kind != common::kKindConvertibleBond)
            continue;
        SCOPED_TRACE(s.code);
        const velmora::TFinanceBlock& f = blocks.at(s.code);
        // The terms depend on the trading day, so the market's own date is passed. An issueSize of
        // 20, in units of 100 million yuan, is expected as a totalShares of 2000, in units of
        // 10,000 bonds of 100 yuan: 20 million bonds, 2 billion yuan.
        const auto terms = sim::SampleBondTermsOf(s, sample.market.TradeDate());
        EXPECT_NEAR(f.couponRate, terms.coupon, 1e-4);
        EXPECT_EQ(f.valueDate, terms.start);
        EXPECT_EQ(f.maturityDate, terms.maturity);
        // The 财 tab's 总股本 (and 总市值 from it): the bonds issued, 10,000 of 100 yuan to 100
        // million yuan; dated, not "0年0月0日".
        EXPECT_FLOAT_EQ(f.totalShares, static_cast<float>(terms.issueSize * 100));
        EXPECT_TRUE(sim::IsValidSampleDate(f.reportDate)) << f.reportDate;
        EXPECT_LT(f.reportDate, sample.market.TradeDate());
        ++bonds;
    }
    // Keeps the check from passing on a market in which the loop found no bonds.
    EXPECT_GT(bonds, 3);
}

// Covers funds and bonds as well as shares. The text is compared as a string view, by its
// characters and not by address.
void TheQuoteBooksStatusStripReadsTradingNormally(const Sample& sample) {
    const auto blocks = FinanceBlocks(sample);
    for (const SampleSecurity* s : sample.Traded()) {
        ASSERT_TRUE(blocks.contains(s->code)) << s->code;
        EXPECT_EQ(velmora::SecurityStatusTextOf(blocks.at(s->code).statusCode), std::string_view("正常状态")) << s->code;
    }
}

// Decodes the packed code table in two steps, unpacking and then parsing, and compares its names
// with the market's.
void NamesFitTheirFieldsInWholeCharacters(const Sample& sample) {
    platform::Bytes plain;
    ASSERT_TRUE(common::UnpackBytes(sample.baseData.CodeTable, plain));
    common::CodeTableFile table;
    ASSERT_TRUE(common::CodeTableFile::Decode(plain, table));
    // Items and securities are paired by position below, so the counts have to agree first.
    ASSERT_EQ(table.items.size(), sample.market.Securities().size());
    for (std::size_t i = 0; i < table.items.size(); ++i) {
        const SampleSecurity& s = sample.market.Securities()[i];
        // Names are stored in a double-byte Chinese encoding. One cut in the middle of a character
        // would not convert back to the same text.
        EXPECT_EQ(platform::GbToUtf8(table.items[i].name), s.name) << s.code << ": the whole name, no character cut";
    }
}

// Starts the server without a date, so the expected values are worked out from the machine's clock
// and differ from day to day.
void TheProgramTradesOnTheLastTradingDayUpToToday(const Sample&) {
    ProgramServer program({});
    const std::int32_t today = sim::MachineDate();
    const std::int32_t day = sim::LatestTradingDay(today);
    EXPECT_EQ(program.Market().TradeDate(), day);
    // The code table it sends carries that day, the date a login compares with today's.
    platform::Bytes packed = program.Ask(10001, {});
    platform::Bytes plain;
    ASSERT_TRUE(common::UnpackBytes(packed, plain));
    common::CodeTableFile table;
    ASSERT_TRUE(common::CodeTableFile::Decode(plain, table));
    EXPECT_EQ(table.tradeDate, day);
    // On a weekend or holiday the table carries an earlier date than today, so this equality is
    // asked for on trading days alone.
    if (sim::IsTradingDay(today)) EXPECT_EQ(table.tradeDate, today) << "a login today keeps the base data";
    // The K-line's day bars end on the trading day before it (today's bar comes with the quote).
    const SampleSecurity& share = *program.Market().Find("600000", common::kMarketShanghai);
    // The history request: the security, a 16-bit 1, then the first and last date wanted.
    platform::Bytes fields;
    platform::ByteWriter w(fields);
    w.FixedString(share.code, 9);
    w.U8(share.market);
    w.U16(1);
    // Taking 10000 from a yyyymmdd date goes back one year. The result may fall on a closed day
    // and is moved to a trading day: 20261214 gives 20251214, a Sunday, and so Friday 20251212.
    w.I32(sim::LatestTradingDay(day - 10000));
    // The range reaches up to the trading day itself, so the missing bar of that day is the
    // server's doing and not a matter of the dates asked for.
    w.I32(day);
    const auto history = velmora::DecodeHistoryReply(program.Ask(10027, fields));
    ASSERT_TRUE(history);
    // Fatal, as back() on an empty list is undefined.
    ASSERT_FALSE(history->bars.empty());
    EXPECT_EQ(history->bars.back().date, program.Market().PrevTradeDate());
    EXPECT_LT(program.Market().PrevTradeDate(), day);
    // A pinned day stays pinned.
    EXPECT_EQ(ProgramServer({"--trade-date", "20261005"}).Market().TradeDate(), 20260930);
}

// Whether hhmmss lies in continuous trading: 09:30-11:30, 13:00 up to the closing call auction at 14:57.
bool InContinuousTrading(std::int32_t time) {
    // Times written as hhmmss compare like plain numbers. 113000 is still inside and 113001 is
    // not; 145659 is inside and 145700 is not.
    return (time >= 93000 && time <= 113000) || (time >= 130000 && time < 145700);
}

// Runs the same requests against a server with moving quotes and one with still quotes, and
// expects growth from the first and repetition from the second.
void MovingPricesAreATradingSession(const Sample&) {
    for (const bool moving : {true, false}) {
        SCOPED_TRACE(moving ? "moving quotes" : "still quotes");
        // A new server for either mode, so the moves start from the beginning. Both branches spell
        // out the vector type because the conditional operator needs one common type.
        ProgramServer program(moving ? std::vector<std::string>{} : std::vector<std::string>{"--still-quotes"});
        const SampleSecurity& share = *program.Market().Find("600000", common::kMarketShanghai);
        std::vector<velmora::TStockSnapshot> quotes;
        for (int i = 0; i < 3; ++i) {
            const platform::Bytes reply = program.AskSecurity(10101, share);
            const auto quote = velmora::DecodeStockQuoteReply(reply);
            ASSERT_TRUE(quote);
            quotes.push_back(*quote);
        }
        for (std::size_t i = 1; i < quotes.size(); ++i) {
            // 2: continuous trading, 5: the call auction closed.
            EXPECT_EQ(quotes[i].flag, moving ? 2 : 5);
            // Covers both modes in one line: moving prices have to differ between neighbouring
            // quotes, still ones have to be equal.
            EXPECT_EQ(quotes[i].price != quotes[i - 1].price, moving);
            if (moving) {
                EXPECT_GT(quotes[i].volume, quotes[i - 1].volume) << "the volume grows while prices move";
                EXPECT_GT(quotes[i].amount, quotes[i - 1].amount);
                EXPECT_GT(quotes[i].time, quotes[i - 1].time) << "each move comes later";
                EXPECT_TRUE(InContinuousTrading(quotes[i].time)) << quotes[i].time;
            } else {
                EXPECT_EQ(quotes[i].volume, quotes[i - 1].volume);
                EXPECT_EQ(quotes[i].time, 150000) << "the close";
            }
        }
        // The quote's time fits the day's volume it carries: the client's volume ratio stays near
        // that of the same volume at the close.
        velmora::TStockData record;
        record.item = share.ToItem();
        // Fills the record as the client would from a quote; the lot size converts the volume from
        // lots.
        velmora::ApplyStockSnapshot(record, quotes.back(), sim::MarketDay::LotSize(share.kind));
        // Copied after the snapshot was applied, so the two records differ in their time alone,
        // and a gap between the ratios comes from the time stamp. A quote stamped too early or too
        // late for its volume would fall outside the 20 % allowed below.
        velmora::TStockData atClose = record;
        atClose.updateTime = 150000;
        velmora::RecalcStockFigures(atClose);
        EXPECT_NEAR(record.now.volumeRatio, atClose.now.volumeRatio, atClose.now.volumeRatio * 0.2f) << record.updateTime;
        // An index quote moves and advances alike.
        const SampleSecurity& index = *program.Market().Find("000001", common::kMarketShanghai);
        std::vector<velmora::TIndexQuoteRecord> indexQuotes;
        // Two quotes are enough for one comparison. Indexes have their own request type and
        // record, 10007 instead of 10101.
        for (int i = 0; i < 2; ++i) {
            const auto quote = velmora::DecodeIndexQuoteReply(program.AskSecurity(10007, index));
            ASSERT_TRUE(quote);
            indexQuotes.push_back(*quote);
        }
        if (moving) {
            EXPECT_GT(indexQuotes[1].time, indexQuotes[0].time);
            EXPECT_TRUE(InContinuousTrading(indexQuotes[1].time)) << indexQuotes[1].time;
        } else {
            EXPECT_EQ(indexQuotes[1].time, 150000);
        }
    }
}

// Compares the ratios sent in a quote with those the client computes from the finance file, both
// taken from the same running server.
void TheQuotesPriceEarningsAreThePriceTables(const Sample&) {
    // Still quotes and a fixed day keep the prices from changing between requests and the result
    // from depending on the date of the run.
    ProgramServer program({"--still-quotes", "--trade-date", "20261214"});
    // The finance file as the client downloads, stores and reads it.
    const auto file = std::filesystem::path(::testing::TempDir()) / "sample_data_program_Finance.dat";
    ASSERT_TRUE(velmora::StoreFinanceContainer(file, program.Ask(10100, {})));
    std::map<std::string, velmora::TFinanceBlock> blocks;
    for (const auto& record : velmora::ReadFinanceFile(file)) blocks[record.Code] = velmora::DecodeFinanceBlock(record);
    std::filesystem::remove(file);
    int shares = 0;
    for (const auto& s : program.Market().Securities()) {
        if (s.kind != common::kKindAShare && s.kind != common::kKindBShare) continue;
        // Stops before the thirteenth share is asked for: every share costs a round trip to the
        // server, and twelve are compared.
        if (++shares > 12) break;
        SCOPED_TRACE(s.code);
        const auto quote = velmora::DecodeStockQuoteReply(program.AskSecurity(10101, s));
        ASSERT_TRUE(quote);
        // The client's formulas get just the item, the finance block and the quoted price.
        velmora::TStockData record;
        record.item = s.ToItem();
        record.finance = blocks.at(s.code);
        record.now.price = quote->price;
        // The finance tab shows the quote's ratios, the price table works them out.
        EXPECT_NEAR(quote->pe1, velmora::CalcPE1(record), std::fabs(velmora::CalcPE1(record)) * 1e-4 + 1e-4);
        // The tolerance has an absolute part as well, so that a ratio of zero does not demand a
        // difference of exactly zero.
        EXPECT_NEAR(quote->pe2, velmora::CalcPE2(record), std::fabs(velmora::CalcPE2(record)) * 1e-4 + 1e-4);
        EXPECT_GT(quote->pe1, 0);
    }
}

// The 财 tab of a Shenzhen bond shows, in the bond set's rows of the ratios, the quote's interest
// accrued per 100 yuan since the last anniversary of its value date (paid yearly) and its yield to
// maturity, the one its overview page gives: below the coupon above par, above it below par. A
// Shanghai bond's tab has the share's captions there, and its quote sends nothing for them.
void ABondsQuoteCarriesItsAccruedInterestAndYield(const Sample&) {
    ProgramServer program({"--still-quotes", "--trade-date", "20261214"});
    const std::int32_t date = program.Market().TradeDate();
    // Splits a yyyymmdd number, 20261214 into 2026, 12 and 14, and turns it into a day count, so
    // that subtracting two of them gives calendar days across months and years.
    const auto day = [](std::int32_t ymd) {
        return std::chrono::sys_days{std::chrono::year{ymd / 10000} / (ymd / 100 % 100) / (ymd % 100)};
    };
    int bonds = 0, shanghai = 0;
    for (const auto& s : program.Market().Securities()) {
        if (s.kind != common::kKindGovernmentBond && s.kind != common::kKindCorporateBond &&
            s.kind != common::kKindConvertibleBond)
            continue;
        SCOPED_TRACE(s.code);
        const auto quote = velmora::DecodeStockQuoteReply(program.AskSecurity(10101, s));
        ASSERT_TRUE(quote);
        // Bonds outside Shenzhen are expected to send zero in both fields and are counted apart,
        // so that either branch can be shown to have run.
        if (s.market != common::kMarketShenzhen) {
            EXPECT_EQ(quote->pe1, 0);
            EXPECT_EQ(quote->pe2, 0);
            ++shanghai;
            continue;
        }
        const auto terms = sim::SampleBondTermsOf(s, date);
        // The last anniversary of the value date: this year with the start's month and day, or a
        // year earlier if that is still ahead. On 20261214 a start ending in 1220 first gives
        // 20261220 and then 20251220, 359 days back; a coupon of 3.65 has accrued 3.65 * 359 / 365
        // = 3.59.
        std::int32_t paid = date / 10000 * 10000 + terms.start % 10000;
        if (paid > date) paid -= 10000;
        const double days = static_cast<double>((day(date) - day(paid)).count());
        EXPECT_NEAR(quote->pe1, terms.coupon * days / 365, 1e-4);
        // Accrued interest lies strictly between nothing and a full coupon, so the trading day
        // must not fall on an anniversary of one of these bonds.
        EXPECT_GT(quote->pe1, 0);
        EXPECT_LT(quote->pe1, terms.coupon);
        EXPECT_FLOAT_EQ(quote->pe2, static_cast<float>(sim::SampleYieldToMaturity(s, date)));
        // Bonds priced between 99 and 101 are left out of both comparisons, because close to par
        // the yield lies too near the coupon.
        if (s.prevClose > 101) EXPECT_LT(quote->pe2, terms.coupon) << s.prevClose;
        if (s.prevClose < 99) EXPECT_GT(quote->pe2, terms.coupon) << s.prevClose;
        ++bonds;
    }
    EXPECT_GT(bonds, 3);
    EXPECT_GT(shanghai, 3);
}

// Builds one sample and passes it to the checks in turn. They take it as const, so one check can't
// change what the next one sees.
TEST(SampleData, FiguresAgreeWhereverTwoWindowsShowThem) {
    const Sample sample;
    const struct {
        const char* agreement;
        // One signature for the whole table. Checks that start a server of their own leave the
        // sample parameter unnamed.
        std::function<void(const Sample&)> check;
    } agreements[] = {
        {"the orders queued at each best price, in the panels' lots, add up to the book's volume there",
         OrdersAtTheBestPricesAddUpToTheBook},
        {"a quiet day's volume ratio reads near 1 in the client's formula", AQuietDaysVolumeRatioReadsNearOne},
        {"industry boards carry the industry table's names", IndustryBoardsCarryTheIndustryTablesNames},
        {"the tractor ranking lists each stock's own runs, in time order, ranked by them",
         TractorRankingListsEachStocksRunsInTimeOrder},
        {"an industry's turnover is its shares' volume over their float", IndustryTurnoverIsItsSharesVolumeOverTheirFloat},
        {"the composite ranking and the threshold lists show the stocks' own figures", RankingPagesRankTheSharesOwnFigures},
        {"the deal statistics divide the day's trades; the big-order and cancellation tabs agree with them",
         DealStatisticsAddUpToTheDaysTrades},
        {"no day bars on exchange holidays", NoDayBarsWhenTheExchangesAreClosed},
        {"prices stay within the daily limits: 5 % under special treatment", PricesStayWithinTheDailyLimits},
        {"the README's sample securities are in the demo's market", TheREADMEsSampleSecuritiesAreThere},
        {"the quote column's finance tab shows the share's own report: its pages' earnings and net assets per share",
         TheFinanceTabShowsTheSharesOwnReport},
        {"a bond's coupon, value date, maturity and issue in the finance file are its pages' terms",
         ABondsTermsAreItsPagesTerms},
        {"the quote book's status strip reads every security of the finance file as trading normally",
         TheQuoteBooksStatusStripReadsTradingNormally},
        {"names fit their fields in whole characters", NamesFitTheirFieldsInWholeCharacters},
        {"the program trades on the last trading day up to today, and its code table and minutes carry that day",
         TheProgramTradesOnTheLastTradingDayUpToToday},
        {"moving prices are a trading session: continuous trading, the volume growing, each quote's time later "
         "inside the session and fitting the day's volume",
         MovingPricesAreATradingSession},
        {"a quote's price-earnings ratios are the ones the price table works out from the finance file",
         TheQuotesPriceEarningsAreThePriceTables},
        {"a bond's quote carries the interest accrued per 100 yuan and its pages' yield to maturity",
         ABondsQuoteCarriesItsAccruedInterestAndYield},
    };
    // A failed ASSERT returns from its own check function and not from this loop, so the remaining
    // agreements are still tested. The trace puts the broken agreement's sentence in the failure
    // message.
    for (const auto& a : agreements) {
        SCOPED_TRACE(a.agreement);
        a.check(sample);
    }
}

// While quotes move, the order statistics (成交单统计) classify the trades of the moves too: they
// add up to the server's ticks up to the newest quote, as the price panel's 外盘 and 内盘 do.
TEST(SampleMovingDay, DealStatisticsAddUpToTheTradesOfTheMoves) {
    const sim::SampleMarket market;
    const auto day = std::make_shared<const sim::MarketDay>(market);
    // Held as a pointer to const and still advanced through Next below, so the progress of the
    // moves changes behind a const interface. The objects that share it see the moves at once.
    const auto motion = std::make_shared<const sim::QuoteMotion>(true);
    const sim::Level2Day level2(day, sim::QuoteMotion::LastMoveTime(), motion);
    const sim::SampleLevel2Lists lists(day, motion);
    // The same day without motion, the baseline that shows whether the moves added trades.
    const sim::Level2Day still(day);
    for (const char* code : {"600000", "600005"}) {
        SCOPED_TRACE(code);
        const SampleSecurity& s = *market.Find(code, common::kMarketShanghai);
        // Makes kLastRound + 2 calls, which goes past the last round, so the statistics are also
        // tested after the moves have run out. The calls move the security under test, not the
        // other one.
        for (int n = 0; n <= sim::QuoteMotion::kLastRound + 1; ++n) motion->Next(s.InnerCode());
        const auto continuous = [](const sim::Level2Day& l2, const SampleSecurity& share) {
            double lots = 0;
            const auto ticks = l2.Ticks(share);
            // Call-auction ticks, direction 0, are counted as nothing, since the classified trades
            // leave them out.
            for (const auto& tick : *ticks) lots += tick.direction == 0 ? 0 : tick.lots;
            return lots;
        };
        const double traded = continuous(level2, s);
        ASSERT_GT(traded, continuous(still, s)) << "the moves trade";
        const auto stats = lists.Stats(s);
        // Again the even words hold the lots, as in the check of the closed day.
        double classified = 0;
        for (std::size_t word = 0; word < 16; word += 2) classified += stats.dealStat[word];
        EXPECT_NEAR(classified, traded, traded * 1e-5);
    }
}

// The order queues stand at the market's moment: no level is stamped after it, neither at the close
// nor beside moving quotes, before the first move, on the way or after the last, for a level of the
// full queues or the orders at one price.
TEST(SampleMovingDay, TheQueuesAreStampedNoLaterThanTheMarketsRound) {
    const sim::SampleMarket market;
    const auto day = std::make_shared<const sim::MarketDay>(market);
    const auto motion = std::make_shared<sim::QuoteMotion>(true);
    const sim::Level2Day closed(day);
    const sim::Level2Day moving(day, sim::QuoteMotion::LastMoveTime(), motion);
    struct Case {
        const char* when;
        // A reference, because the check below recognises the closed day by its address; a copy
        // would not compare equal.
        const sim::Level2Day& level2;
        int rounds;  // the market moved this many rounds before
    };
    // Ordered by rounds: the motion is only moved forward, so a case that needs fewer rounds could
    // not follow one that needs more.
    const Case cases[] = {{"at the close", closed, 0},
                          {"before the first move", moving, 0},
                          {"at 14:32:54", moving, 119},
                          {"after the last move", moving, sim::QuoteMotion::kLastRound + 2}};
    // Kept across the cases, so each plays just the rounds it still lacks: 119 for the third, and
    // for the last the difference up to kLastRound + 2.
    int moved = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.when);
        for (; moved < c.rounds; ++moved) motion->Next(0);
        // The closed day has no motion, so its limit is the closing time; for the others it is the
        // time of the newest move.
        const std::int32_t now = &c.level2 == &closed ? sim::Level2Day::kCloseTime : motion->Current().time;
        for (const auto& [code, place] : {std::pair{"600000", common::kMarketShanghai},
                                          std::pair{"600084", common::kMarketShanghai},
                                          std::pair{"000001", common::kMarketShenzhen}}) {
            const SampleSecurity* s = market.Find(code, place);
            ASSERT_NE(s, nullptr) << code;
            for (const bool bid : {true, false}) {
                SCOPED_TRACE(std::string(code) + (bid ? " bids" : " asks"));
                const auto levels = c.level2.FullQueue(*s, bid);
                // Fatal, since the price of the fourth level is read below.
                ASSERT_EQ(levels.size(), std::size_t(sim::Level2Day::kFullQueueLevels));
                std::int32_t latest = 0;
                for (const auto& level : levels) latest = std::max(latest, level.time);
                EXPECT_LE(latest, now);
                const auto orders = c.level2.OrdersAt(*s, bid ? 0 : 1, levels[3].price);
                // Makes sure that orders stand at that price, otherwise the time compared next
                // would belong to an empty answer.
                ASSERT_GT(orders.totalOrders, 0);
                EXPECT_LE(orders.time, now);
            }
        }
    }
}

// 委托成交榜 of either side (委买 and 委卖) counts the day's orders: no share cancels more lots than it
// placed on that side, nor cancels one order bigger than all its cancellations; at the close and
// beside moving quotes, before the moves and after the last one.
TEST(SampleMovingDay, NoShareCancelsMoreOrdersThanItPlaced) {
    const sim::SampleMarket market;
    const auto day = std::make_shared<const sim::MarketDay>(market);
    const auto motion = std::make_shared<sim::QuoteMotion>(true);
    struct Case {
        const char* when;
        // Null for the closed market; the loop that plays the rounds tests this pointer before it
        // moves anything.
        std::shared_ptr<const sim::QuoteMotion> motion;
        int rounds;  // the market moved this many rounds before
    };
    const Case cases[] = {{"at the close", nullptr, 0},
                          {"at the first move", motion, 1},
                          {"after the last move", motion, sim::QuoteMotion::kLastRound + 2}};
    std::size_t checked = 0;
    // Shared by the cases, as the motion is: the last case plays the rounds that remain after the
    // first move.
    int moved = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.when);
        // Built before the rounds of its case are played, while the orders are asked for
        // afterwards, so the lists have to follow the motion they were given.
        const sim::SampleLevel2Lists lists(day, c.motion);
        for (; c.motion && moved < c.rounds; ++moved) motion->Next(0);
        for (const auto& s : market.Securities()) {
            if (s.kind != common::kKindAShare && s.kind != common::kKindBShare) continue;
            for (const int side : {0, 1}) {
                SCOPED_TRACE(s.code + (side == 0 ? " buy" : " sell"));
                const auto orders = lists.Orders(s, side);
                // Together the three tests give an order of sizes: the largest single
                // cancellation, then the cancelled lots, then the placed ones. The cancelled lots
                // must be above zero so that the comparison means something.
                EXPECT_GT(orders.cancelled, 0);
                EXPECT_LE(orders.cancelled, orders.placed);
                EXPECT_LE(orders.largestCancel, orders.cancelled);
                ++checked;
            }
        }
    }
    // A share adds 3 cases * 2 sides = 6 checks, so passing 100 takes at least 17 shares.
    EXPECT_GT(checked, 100u);
}

}  // namespace

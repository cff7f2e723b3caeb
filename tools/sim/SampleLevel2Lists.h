// The sample market's Level-2 market lists, rankings and statistics, as the server computes them.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "tools/sim/MarketDay.h"
#include "tools/sim/MarketServer.h"
#include "tools/sim/PriceTableHandlers.h"
#include "tools/sim/QuoteMotion.h"

namespace sim {

class Level2Day;

// Market-wide lists and per-stock statistics of the sample market's day, the same for the same
// day: rankings, industries, active stocks, big deals, high turnover, Level-2 ranking groups,
// alerts through the day, the statistics blocks and lists of each share, its day series and the
// market-wide statistic lists. Most values are plausible rather than derived; the industries'
// turnover comes from the day's volumes, the Level-2 ranking groups rank the shares' days and the
// tractor ranking shows each stock's own runs.
class SampleLevel2Lists {
public:
    // One listed security with its values as sent (`count` is an int32 where a list sends one).
    struct Entry {
        const SampleSecurity* security = nullptr;
        std::int32_t time = 0;  // hhmmss
        float first = 0;        // the price, mostly
        float second = 0;
        std::int32_t count = 0;
        float third = 0;
    };
    struct Alert {
        const SampleSecurity* security = nullptr;
        std::int32_t time = 0;
        std::uint8_t type = 0;
        float value = 0;
        std::string text;  // GB2312 bytes
    };
    // A share's statistics.
    struct StockStats {
        std::array<float, 16> dealStat{};
        std::array<float, 4> bigOrderStat{};
        std::array<float, 4> bigCancelStat{};
        std::vector<std::array<std::uint8_t, 40>> stockStats;
        std::vector<std::array<std::uint8_t, 21>> tractorStats;
        std::vector<std::array<float, 2>> orderChips;  // price, volume
    };
    // A day record of a series: date and its one or two values.
    struct DayValue {
        std::int32_t date = 0;
        float first = 0;
        float second = 0;
    };

    static constexpr std::array<std::int32_t, 4> kActivityThresholds{50, 100, 500, 1000};
    static constexpr std::array<std::int32_t, 5> kBigDealThresholds{500, 1000, 2000, 5000, 8000};
    static constexpr std::array<float, 7> kHandRates{0.01f, 0.02f, 0.03f, 0.04f, 0.05f, 0.1f, 0.2f};  // percent
    static constexpr int kAlertsPerReply = 200;
    static constexpr std::size_t kRankedStocks = 10;  // rows of a market statistics ranking

    // With `motion`, today's day in the series is the share's newest quote.
    explicit SampleLevel2Lists(std::shared_ptr<const MarketDay> day, std::shared_ptr<const QuoteMotion> motion = nullptr);

    const MarketDay& Day() const { return *day_; }
    // Page 80-89: 12 lists of 10 entries (price, value): the shares ranked by their own figures of
    // the day (81-84 one market's A or B shares, the others all shares).
    const std::vector<std::vector<Entry>>& RankingPage(int page) const { return rankingPages_.at(page); }
    // The same page as the server sends it: beside moving quotes each share as its quote shows it
    // at the market's newest round, ranked by those figures.
    std::vector<std::vector<Entry>> RankingPageNow(int page) const;
    // 23 entries of the 276-byte block, in the order of kSampleIndustries: the industry's turnover
    // fraction of the day, and (count) the shares it counts (SampleIndustryCounts); the server
    // sends only the industries that count a share.
    const std::vector<Entry>& IndustryStats() const { return industryStats_; }
    // The same as the server sends it: beside moving quotes the volumes of the market's newest round.
    std::vector<Entry> IndustryStatsNow() const;
    // The shares of an industry code, with their prices (beside moving quotes those of the market's
    // newest round).
    std::vector<Entry> IndustryStocks(const std::string& industry) const;
    // The event lists: each entry priced at its share's minute of the entry's time.
    const std::vector<Entry>& ActiveStocks(std::size_t list) const { return active_.at(list); }
    const std::vector<Entry>& BigDeals(std::size_t list) const { return bigDeals_.at(list); }
    const std::vector<Entry>& HighTurnover(std::size_t list) const { return highTurnover_.at(list); }
    std::int32_t Stamp(std::size_t list) const { return static_cast<std::int32_t>(1000 + list); }
    // A share's orders of one side in lots: placed in the day, cancelled, and the largest cancelled.
    struct SideOrders {
        double placed = 0;
        double cancelled = 0;
        double largestCancel = 0;
    };
    // Groups 1-9 of the Level-2 rankings, 10 entries each (price, value), highest value first: the
    // shares' largest single trade in lots (1) and in yuan (2) among the day's big trades, their
    // number of trades as their quotes count them (3); on the buy side (4-6, the sell side 7-9) the
    // SideOrders: the lots placed, those cancelled and the largest single cancelled order.
    const std::vector<std::vector<Entry>>& Level2Rankings() const;
    // The same as the server sends it: beside moving quotes the shares' days up to the market's
    // newest round, each at its quote's price then.
    std::vector<std::vector<Entry>> Level2RankingsNow() const;
    // A share's orders of one side (0 buy, 1 sell) as the server's rankings count them now: every lot
    // placed in the day has traded, been cancelled or still stands in the book (as its quote totals
    // it), so the lots placed are the day's volume, the cancelled lots and the standing ones.
    SideOrders Orders(const SampleSecurity& share, int side) const;
    // An event list's entries as the server sends them: beside moving quotes only the events up to
    // the market's newest round, each at its share's price of the event's minute then.
    std::vector<Entry> AtTheirTimes(const std::vector<Entry>& entries) const;
    // The day's alerts in order of their numbers.
    const std::vector<Alert>& Alerts() const { return alerts_; }
    StockStats Stats(const SampleSecurity& share) const;
    // Series 10060-10063 of a share for the day-bar dates and today from `fromDate` to `toDate`: its
    // turnover in percent of the float (10060) and inner and outer volume in lots (10061) those of
    // its bars, as the chart's data tip and the price panel show them; today's those of the quote
    // served last.
    std::vector<DayValue> Series(std::int32_t type, const SampleSecurity& share, std::int32_t fromDate,
                                 std::int32_t toDate) const;
    // Market-wide rankings 10070-10073 (values: first, second, third) and 10074, over the last
    // `days` trading days (the request's byte), both markets: the top kRankedStocks, highest first.
    std::vector<Entry> MarketStats(std::int32_t type, std::uint8_t days) const;
    std::vector<std::pair<const SampleSecurity*, std::vector<std::array<std::uint8_t, 21>>>> MarketTractors(
        std::uint8_t days) const;

    // A share's tractor-order runs (21-byte records) on the last `days` trading days.
    std::vector<std::array<std::uint8_t, 21>> TractorRuns(const SampleSecurity& share, std::uint8_t days) const;
    // The last trading days before today, newest first.
    const std::vector<std::int32_t>& RecentDates() const { return recentDates_; }

private:
    std::vector<const SampleSecurity*> Shares(std::uint8_t market = 0) const;
    // The market's newest round beside moving quotes; nothing beside still ones.
    std::optional<QuoteMotion::Move> Now() const;
    // A share's day at `move`, or at the close without one.
    MarketDay::Bar TodayBar(const SampleSecurity& s, const QuoteMotion::Move* move) const;
    // A page's lists, and the industries' turnover, with the shares at `move`, or at the close without one.
    std::vector<std::vector<Entry>> RankingPage(int page, const QuoteMotion::Move* move) const;
    std::vector<Entry> IndustryStats(const QuoteMotion::Move* move) const;
    std::vector<std::vector<Entry>> Level2Rankings(const QuoteMotion::Move* move) const;
    SideOrders Orders(const SampleSecurity& share, int side, const QuoteMotion::Move* move, const Level2Day& level2) const;
    std::vector<PriceRow> rows_;  // every security's row at the close, in the market's order
    std::vector<std::int32_t> recentDates_;
    std::shared_ptr<const MarketDay> day_;
    std::shared_ptr<const QuoteMotion> motion_;
    std::map<int, std::vector<std::vector<Entry>>> rankingPages_;
    std::vector<Entry> industryStats_;
    std::vector<std::vector<Entry>> active_;
    std::vector<Entry> trades_;  // the day's big trades, in time order
    std::vector<std::vector<Entry>> bigDeals_;
    std::vector<std::vector<Entry>> highTurnover_;
    mutable std::once_flag level2RankingsOnce_;
    mutable std::vector<std::vector<Entry>> level2Rankings_;
    std::vector<Alert> alerts_;
};

// The Level-2 list and statistics requests (10018, 10020-10025, 10056, 10060-10074), answered from `lists`.
void RegisterLevel2ListHandlers(MarketServer& server, std::shared_ptr<const SampleLevel2Lists> lists);

}  // namespace sim

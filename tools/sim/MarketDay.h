// The sample market's trading day, the same for the same seed.
#pragma once

#include <array>
#include <cmath>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "tools/sim/SampleMarket.h"

namespace sim {

// Prices, volumes and books of the sample market, the same for the same seed: a trading day of
// 251 Level-2 minute points for every security (the 09:15-09:24 call auction without trades, the
// opening auction at point 10, then prices that walk within the daily limits), the day's ten-level
// book, and 20 years of day bars (trading days, ending at the previous close) with 5-minute bars of any
// of those days. Volumes are in lots; a lot is 10 shares for bonds and repos, 100 otherwise.
class MarketDay {
public:
    static constexpr int kPoints = 251;
    static constexpr int kFirstTrade = 10;  // 09:25, the opening auction
    static constexpr int kYears = 20;
    static constexpr int kFiveMinuteBarsPerDay = 48;

    struct Point {
        float price = 0;
        float cumAmount = 0;  // yuan since the open
        float cumLots = 0;    // lots since the open
    };
    struct Bar {
        std::int32_t date = 0;  // yyyymmdd
        float open = 0, high = 0, low = 0, close = 0;
        float amount = 0;  // yuan
        float lots = 0;
    };
    struct Book {
        std::array<float, 10> bidPrices{}, bidLots{}, offerPrices{}, offerLots{};
    };

    explicit MarketDay(const SampleMarket& market, std::uint32_t seed = 1);

    const SampleMarket& Market() const { return market_; }

    // The points of a day: 0 or the trade date for today, a day of DayBars() for the past; empty
    // for any other date.
    std::vector<Point> Minutes(const SampleSecurity& security, std::int32_t date = 0) const;
    // Today's bar from today's points.
    Bar TodayBar(const SampleSecurity& security) const;
    // Points 0..last of a day that has traded all of today's bar by point `last`: today's walk up to
    // there bent onto the bar (its open, high, low, close, volume and amount).
    std::vector<Point> TodayBy(const SampleSecurity& security, int last) const;
    // Today's book after the last point, and the same book standing around another last price.
    Book OrderBook(const SampleSecurity& security) const;
    Book OrderBook(const SampleSecurity& security, float last) const;
    // The day bars of 20 years up to the previous trading date, oldest first.
    std::vector<Bar> DayBars(const SampleSecurity& security) const;
    // The same bars, shared with every later asker instead of copied.
    std::shared_ptr<const std::vector<Bar>> SharedDayBars(const SampleSecurity& security) const;
    // 48 bars of one past day (09:35 ... 15:00), dated yyyymmdd; empty for a date without a day bar.
    std::vector<Bar> FiveMinuteBars(const SampleSecurity& security, std::int32_t date) const;

    // Shares in one lot of a code-table kind.
    static float LotSize(std::uint8_t kind);
    // The security's price step: a thousandth for warrants, funds and B shares quoted in US dollars
    // (Shanghai), a cent for the rest, Shenzhen's B shares (quoted in Hong Kong dollars) among them.
    static float Tick(const SampleSecurity& security);
    // The security's average lots a minute, from its volume-ratio base (an average day's volume in
    // lots of 100 shares).
    static double LotsPerMinute(const SampleSecurity& security);
    // The daily price limit as a fraction of the previous close: 0.05 under special treatment, 0.1
    // for other securities, 0 for an index.
    static float LimitRatio(const SampleSecurity& security);
    // The day's lowest and highest price from a previous close.
    static std::pair<float, float> Limits(const SampleSecurity& security, float prevClose);

    // The lots of a day's volume traded at the offer (the outer volume, 外盘); the rest at the bid.
    static float OuterLots(float lots) { return std::floor(lots * 0.52f); }

private:
    std::vector<Bar> WalkDayBars(const SampleSecurity& security) const;
    void FromListing(const SampleSecurity& share, std::vector<Bar>& bars) const;
    static std::vector<Point> FitToBar(const SampleSecurity& security, std::vector<Point> points, const Bar& bar,
                                       int last = kPoints - 1);
    std::vector<Point> Walk(const SampleSecurity& security, std::uint64_t seed, float open, float prevClose) const;

    const SampleMarket& market_;
    std::uint32_t seed_;
};

}  // namespace sim

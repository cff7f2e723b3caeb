// A seeded Level-2 trading day per security: ticks, deals by price, cancellations, order queues,
// orders at a price level and the values of related securities.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "tools/sim/MarketDay.h"

namespace sim {

class QuoteMotion;

// Ticks follow the day's minute points of MarketDay: each minute's lots are split into ticks (up
// to kMaxTicksPerMinute; the busiest shares get tens of thousands a day) whose prices walk to the
// minute's price, and trade the minute's amount (price times shares, to the price step). Everything
// else is derived from the ticks and the book. Volumes are in lots,
// but for the orders at the best prices and at one price level: shares, as the wire carries them,
// kOrderSharesPerLot to a lot whatever the security's lot (the order panels read them so).
// The day stands at its clock (hhmmss, the close by default): only what happened up to then is
// told, and the order queues are those of that moment. Beside moving quotes the ticks tell the
// quotes' story instead: the minutes up to the first move trade the still day's bar, then one tick
// per round the market has moved, up to the security's newest quote, follows, the last one at the quote's time and price and the ticks' lots adding
// up to its volume.
class Level2Day {
public:
    static constexpr std::int32_t kCloseTime = 150000;

    // The order panels show an order's shares divided by 100 as its lots, a bond's lots too, so
    // that its orders add up to the quote book's lots.
    static constexpr std::int32_t kOrderSharesPerLot = 100;

    static constexpr int kMaxTicksPerMinute = 250;
    static constexpr float kLotsPerTick = 20.0f;

    struct Tick {
        std::int32_t time = 0;        // hhmmss
        float price = 0;
        float lots = 0;
        std::uint8_t direction = 0;   // 1 buy-initiated, 255 sell-initiated, 0 the opening auction
        std::uint32_t orderGroup = 0; // ticks of one aggressive order share it
        std::int8_t orderSide = 0;    // that order's side when it took several ticks: 1 buy, -1 sell
    };
    // The day's trades at one price, in lots as the deals-by-price table shows them.
    struct PriceLevel {
        float price = 0;
        float lots = 0;
        float buyLots = 0;   // buy-initiated: the outer volume (外盘)
        float sellLots = 0;  // sell-initiated: the inner volume (内盘)
    };
    struct Cancel {
        std::int32_t time = 0;
        float price = 0;
        float lots = 0;
    };
    // An order at the best price, in shares as the wire carries them (kOrderSharesPerLot a lot).
    struct QueueEntry {
        std::int32_t shares = 0;
        std::uint8_t status = 0;      // 1 when the order changed since the last look
        std::int32_t earlierShares = 0;
    };
    struct BestQueue {
        float price = 0;
        std::int32_t totalOrders = 0;
        std::vector<QueueEntry> entries;  // at most kMaxQueueEntries
    };
    static constexpr std::size_t kMaxQueueEntries = 50;
    struct QueueLevel {
        float price = 0;
        std::int32_t totalLots = 0;
        std::int32_t time = 0;
        std::int32_t increment = 0;
        std::vector<std::int32_t> orders;
    };
    struct PriceLevelOrders {
        float price = 0;
        std::int32_t totalOrders = 0;
        std::int32_t time = 0;
        std::vector<std::int32_t> orders;
    };
    // The five values of a related security: latest price, issue or exercise price, conversion
    // price, coupon rate, date; and its list (1 convertible, 2 bond, 3 call, 4 put; 0 none).
    struct RelatedValues {
        std::uint8_t list = 0;
        float price = 0, issuePrice = 0, conversionPrice = 0, couponRate = 0;
        std::int32_t date = 0;
    };

    explicit Level2Day(std::shared_ptr<const MarketDay> day, std::int32_t clock = kCloseTime,
                       std::shared_ptr<const QuoteMotion> motion = nullptr);

    const MarketDay& Day() const { return *day_; }
    const SampleMarket& Market() const { return day_->Market(); }

    std::int32_t Clock() const { return clock_; }

    // The ticks up to the clock (or up to the newest moving quote); the day's part computed once
    // per security.
    std::shared_ptr<const std::vector<Tick>> Ticks(const SampleSecurity& security) const;
    // Traded volume per price, highest price first.
    std::vector<PriceLevel> PriceLevels(const SampleSecurity& security) const;
    // Cancelled orders of one side (0 buy, 1 sell) up to the clock, in time order.
    std::vector<Cancel> Cancels(const SampleSecurity& security, int side) const;
    // Their lots and the largest one's, worked out without the ticks: a side cancels a tenth as
    // many orders as the day's ticks, about the size of the orders that trade.
    struct CancelTotals {
        double lots = 0;
        double largest = 0;
    };
    CancelTotals CancelledLots(const SampleSecurity& security, int side) const;
    // The queue at the best bid (bid true) or ask at the clock: the orders of the full queue's
    // first level.
    BestQueue BestQueueNow(const SampleSecurity& security, bool bid) const;
    // Fifty levels of one side of the queues at the clock, with their orders; at the close the
    // first ten are the book the quotes show, beside moving quotes the book of the market's newest
    // round.
    static constexpr int kFullQueueLevels = 50;
    std::vector<QueueLevel> FullQueue(const SampleSecurity& security, bool bid) const;
    // The orders queued at one price on one side (0 the bids), in shares (kOrderSharesPerLot a lot);
    // none at a price off the full queue.
    PriceLevelOrders OrdersAt(const SampleSecurity& security, std::int16_t side, float price) const;
    RelatedValues Related(const SampleSecurity& security) const;

    // Clock time of a point of the day's minute axis (point 10 is 09:25:00, the opening auction).
    static std::int32_t MinuteStart(int point);

private:
    std::vector<Tick> Generate(const SampleSecurity& security, const std::vector<MarketDay::Point>& points) const;
    std::shared_ptr<const std::vector<Tick>> DayTicks(const SampleSecurity& security) const;
    // How many ticks the day's minutes up to the clock are split into (and a moving day's rounds
    // add), and the lots of those minutes, counted from the minutes alone.
    struct TickPlan {
        std::size_t ticks = 0;
        double lots = 0;
    };
    TickPlan PlannedTicks(const SampleSecurity& security) const;
    // The side's cancellations in order, a tenth as many as the ticks: each one's tick (0-9 on from
    // every tenth), steps off that tick's price (1-5) and lots.
    template <typename Visit>
    void DrawCancels(const SampleSecurity& security, int side, const TickPlan& plan, Visit visit) const;
    bool Moving() const;

    std::shared_ptr<const MarketDay> day_;
    std::int32_t clock_;
    std::shared_ptr<const QuoteMotion> motion_;
    mutable std::mutex lock_;
    mutable std::map<std::int64_t, std::shared_ptr<const std::vector<Tick>>> ticks_;
};

}  // namespace sim

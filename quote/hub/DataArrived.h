// The kinds of data a reply brought and the sink that hears of them, apart from the whole hub.
#pragma once

#include <cstdint>
#include <functional>

namespace velmora {

// What a reply brought, as the data-arrived sink hears it.
enum class TDataArrivedKind : std::uint8_t {
    Quote = 1,
    Minutes = 2,  // minute points and minute series
    Ticks = 3,
    HistoryBars = 4,
    PriceTable = 5,
    Statistics = 6,  // statistics, related quotes and rankings
    Cancellations = 9,
    OrderQueues = 10,
    PriceLevelDeals = 11,
    StockStatList = 12,
    TractorStatList = 13,
};

// The data-arrived sink: kind, a reserved 0 and the inner code concerned (0 when none). Called on
// the channel thread after the table lock was left; it may only post messages.
using TDataArrivedSink = std::function<void(TDataArrivedKind kind, std::uint8_t reserved, std::int64_t innerCode)>;

}  // namespace velmora

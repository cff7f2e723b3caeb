// Level-2 statistics of one security and its series.
#pragma once

#include <array>
#include <cstdint>
#include <tuple>

#include "common/RecordCodec.h"
#include "common/SharedList.h"

// Level-2 statistics of one security and its day and minute series. Blocks and list items whose
// meaning belongs to the panels are kept exactly as received.
namespace velmora {

using TDealStatBlock = std::array<float, 16>;     // 64 bytes
using TBigOrderStatBlock = std::array<float, 4>;  // 16 bytes
using TBigCancelStatBlock = std::array<float, 4>; // 16 bytes
static_assert(WireSize<TDealStatBlock>() == 64 && WireSize<TBigOrderStatBlock>() == 16);

struct TStockStat {
    std::array<std::uint8_t, 40> bytes{};

    static constexpr std::size_t kSize = 40;
    static constexpr auto Fields() { return std::tuple{&TStockStat::bytes}; }
    bool operator==(const TStockStat&) const = default;
};
VELMORA_RECORD_SIZE(TStockStat, 40);
using TStockStatList = SharedList<TStockStat>;

struct TTractorStat {
    std::array<std::uint8_t, 21> bytes{};

    static constexpr std::size_t kSize = 21;
    static constexpr auto Fields() { return std::tuple{&TTractorStat::bytes}; }
    bool operator==(const TTractorStat&) const = default;
};
VELMORA_RECORD_SIZE(TTractorStat, 21);
using TTractorStatList = SharedList<TTractorStat>;

struct TOrderChip {
    float price = 0;
    float volume = 0;

    static constexpr std::size_t kSize = 8;
    static constexpr auto Fields() { return std::tuple{&TOrderChip::price, &TOrderChip::volume}; }
    bool operator==(const TOrderChip&) const = default;
};
VELMORA_RECORD_SIZE(TOrderChip, 8);
using TOrderChipList = SharedList<TOrderChip>;

// Day series: one record per trading day, ascending by date (yyyymmdd).
struct THandRate {
    std::int32_t date = 0;
    float rate = 0;

    static constexpr std::size_t kSize = 8;
    static constexpr auto Fields() { return std::tuple{&THandRate::date, &THandRate::rate}; }
    bool operator==(const THandRate&) const = default;
};
VELMORA_RECORD_SIZE(THandRate, 8);
using THandRateList = SharedList<THandRate>;

struct TInner_Outter {
    std::int32_t date = 0;
    float inner = 0;
    float outer = 0;

    static constexpr std::size_t kSize = 12;
    static constexpr auto Fields() { return std::tuple{&TInner_Outter::date, &TInner_Outter::inner, &TInner_Outter::outer}; }
    bool operator==(const TInner_Outter&) const = default;
};
VELMORA_RECORD_SIZE(TInner_Outter, 12);
using TInner_OutterList = SharedList<TInner_Outter>;

struct TTractorNum {
    std::int32_t date = 0;
    std::int32_t count = 0;

    static constexpr std::size_t kSize = 8;
    static constexpr auto Fields() { return std::tuple{&TTractorNum::date, &TTractorNum::count}; }
    bool operator==(const TTractorNum&) const = default;
};
VELMORA_RECORD_SIZE(TTractorNum, 8);
using TTractorNumList = SharedList<TTractorNum>;

struct TBigOrder {
    std::int32_t date = 0;
    std::array<float, 2> values{};  // kept as received

    static constexpr std::size_t kSize = 12;
    static constexpr auto Fields() { return std::tuple{&TBigOrder::date, &TBigOrder::values}; }
    bool operator==(const TBigOrder&) const = default;
};
VELMORA_RECORD_SIZE(TBigOrder, 12);
using TBigOrderList = SharedList<TBigOrder>;

// Per-minute series on the 251-point Level-2 minute axis, one float per point.
using TL2AveOfferPriceData = SharedList<float>;
using TL2AveBidPriceData = SharedList<float>;
using TL2AveOfferVolumeData = SharedList<float>;
using TL2AveBidVolumeData = SharedList<float>;
// One float per day (the change relative to the Shanghai composite index).
using TSingleDynArray = SharedList<float>;

}  // namespace velmora

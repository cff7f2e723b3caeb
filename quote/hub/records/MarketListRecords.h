// Market-wide Level-2 list records as their caches keep them.
#pragma once

#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <tuple>
#include <vector>

#include "common/RecordCodec.h"

// Market-wide Level-2 lists the hub keeps (active stocks, big deals, high turnover, industries,
// rankings and alerts), as they lie in the "Data\Temp" caches.
namespace velmora {

struct THighActivityStocks {
    std::int32_t time = 0;  // hhmmss
    std::int64_t innerCode = 0;
    float price = 0;
    std::int32_t tradeCount = 0;  // trades in the last 30 seconds

    static constexpr std::size_t kSize = 20;
    static constexpr auto Fields() {
        using T = THighActivityStocks;
        return std::tuple{&T::time, &T::innerCode, &T::price, &T::tradeCount};
    }
    bool operator==(const THighActivityStocks&) const = default;
};
VELMORA_RECORD_SIZE(THighActivityStocks, 20);

struct TBigDealStocks {
    std::int32_t time = 0;
    std::int64_t innerCode = 0;
    float price = 0;
    float volume = 0;  // lots

    static constexpr std::size_t kSize = 20;
    static constexpr auto Fields() {
        using T = TBigDealStocks;
        return std::tuple{&T::time, &T::innerCode, &T::price, &T::volume};
    }
    bool operator==(const TBigDealStocks&) const = default;
};
VELMORA_RECORD_SIZE(TBigDealStocks, 20);

// A big deal's amount in yuan. The price arrives as a float (34.77 as 34.7700004...): counted in
// tenths of a cent, the finest price step, times the shares (100 to a lot), it is the exact amount
// of the trade, not one off by the float's error times the shares.
inline double BigDealAmount(const TBigDealStocks& deal) {
    const long long mills = std::llround(double(deal.price) * 1000);
    const long long shares = std::llround(double(deal.volume) * 100);
    return double(mills * shares) / 1000;
}

struct THighHandRateStocks {
    std::int32_t time = 0;
    std::int64_t innerCode = 0;
    float price = 0;
    float rate = 0;  // percent

    static constexpr std::size_t kSize = 20;
    static constexpr auto Fields() {
        using T = THighHandRateStocks;
        return std::tuple{&T::time, &T::innerCode, &T::price, &T::rate};
    }
    bool operator==(const THighHandRateStocks&) const = default;
};
VELMORA_RECORD_SIZE(THighHandRateStocks, 20);

struct TL2IndustryStocks {
    std::int64_t innerCode = 0;
    float price = 0;

    static constexpr std::size_t kSize = 12;
    static constexpr auto Fields() { return std::tuple{&TL2IndustryStocks::innerCode, &TL2IndustryStocks::price}; }
    bool operator==(const TL2IndustryStocks&) const = default;
};
VELMORA_RECORD_SIZE(TL2IndustryStocks, 12);

inline constexpr std::size_t kIndustryCount = 23;
using TL2IndustryList = std::array<std::vector<TL2IndustryStocks>, kIndustryCount>;

// Raw blocks kept as received.
inline constexpr std::size_t kIndustryCapsSize = 276;  // 23 entries of 12 bytes
inline constexpr std::size_t kL2RankSize = 1440;       // 9 groups of 10 entries of 16 bytes
inline constexpr std::size_t kRankingPageSize = 1920;  // 12 lists of 10 entries of 16 bytes
using TIndustryCapsBlock = std::array<std::uint8_t, kIndustryCapsSize>;
using TL2RankBlock = std::array<std::uint8_t, kL2RankSize>;
using TRankingPageBlock = std::array<std::uint8_t, kRankingPageSize>;

// One alert. Its first 17 bytes are fixed (the Fields() below); the text follows in the alert
// files as zero-terminated bytes.
struct TAlertStock {
    std::int32_t time = 0;  // hhmmss
    std::int64_t innerCode = 0;
    std::uint8_t alertType = 0;
    float value = 0;  // kept as received
    std::string text; // GB2312 bytes

    static constexpr std::size_t kFixedSize = 17;
    static constexpr auto Fields() {
        using T = TAlertStock;
        return std::tuple{&T::time, &T::innerCode, &T::alertType, &T::value};
    }
    bool operator==(const TAlertStock&) const = default;
};
static_assert(WireSize<TAlertStock>() == TAlertStock::kFixedSize);

// An alert list, in order of arrival; the hub keeps a next alert number beside it.
using TChangeStocks = std::vector<TAlertStock>;

}  // namespace velmora

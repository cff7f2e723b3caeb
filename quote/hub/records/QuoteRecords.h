// Quote and minute records: now-blocks, minute points and the minute block.
#pragma once

#include <array>
#include <cstdint>
#include <tuple>

#include "common/RecordCodec.h"
#include "common/SharedList.h"

// Quote and minute records of a security: the now-blocks of stocks and indexes (also the records
// of the saved snapshot files), the stored minute points and the 2904-byte minute block.
namespace velmora {

// One level of an order book.
struct TPriceLevel {
    float price = 0;
    float volume = 0;  // shares

    static constexpr std::size_t kSize = 8;
    static constexpr auto Fields() { return std::tuple{&TPriceLevel::price, &TPriceLevel::volume}; }
    bool operator==(const TPriceLevel&) const = default;
};
VELMORA_RECORD_SIZE(TPriceLevel, 8);

// A stock's quote: the 269-byte block after the update time in the stock record, and the element
// of "data\now\allstock.dat". Volumes in shares, prices and amounts in yuan.
struct TAllStockNowData {
    float price = 0;             // 0
    float prevClose = 0;         // 4: from the code-table item
    float open = 0;              // 8
    float high = 0;              // 12
    float low = 0;               // 16
    float volume = 0;            // 20
    float amount = 0;            // 24
    float unused28 = 0;          // 28: not filled
    float averagePrice = 0;      // 32
    float change = 0;            // 36
    float changePercent = 0;     // 40
    float amplitude = 0;         // 44: not filled (the price table derives its own)
    std::array<TPriceLevel, 10> bids{};    // 48: levels 1-10
    std::array<TPriceLevel, 10> offers{};  // 128: levels 1-10
    float bidVolumeSum = 0;      // 208: the ten bid volumes
    float offerVolumeSum = 0;    // 212: the ten offer volumes
    float volumeA = 0;           // 216
    float volumeB = 0;           // 220
    float orderRatio = 0;        // 224: percent
    float bidOfferDiff = 0;      // 228: bid sum minus offer sum
    float volumeRatio = 0;       // 232
    float turnover = 0;          // 236: fraction
    float totalOfferVolume = 0;  // 240
    float averageOfferPrice = 0; // 244
    float totalBidVolume = 0;    // 248
    float averageBidPrice = 0;   // 252
    std::int32_t tradeCount = 0; // 256
    std::uint8_t flag = 0;       // 260
    float pe1 = 0;               // 261
    float pe2 = 0;               // 265

    static constexpr std::size_t kSize = 269;
    static constexpr auto Fields() {
        using T = TAllStockNowData;
        return std::tuple{&T::price, &T::prevClose, &T::open, &T::high, &T::low, &T::volume, &T::amount,
                          &T::unused28, &T::averagePrice, &T::change, &T::changePercent, &T::amplitude,
                          &T::bids, &T::offers, &T::bidVolumeSum, &T::offerVolumeSum, &T::volumeA, &T::volumeB,
                          &T::orderRatio, &T::bidOfferDiff, &T::volumeRatio, &T::turnover, &T::totalOfferVolume,
                          &T::averageOfferPrice, &T::totalBidVolume, &T::averageBidPrice, &T::tradeCount,
                          &T::flag, &T::pe1, &T::pe2};
    }
    bool operator==(const TAllStockNowData&) const = default;
};
VELMORA_RECORD_SIZE(TAllStockNowData, 269);

// An index's quote: the 54-byte block after the update time in the index record, and the element
// of "data\now\allindex.dat".
struct TAllIndexNowData {
    float value = 0;          // 0
    float prevClose = 0;      // 4: from the code-table item
    float open = 0;           // 8
    float high = 0;           // 12
    float low = 0;            // 16
    float value2 = 0;         // 20: a second copy of the value
    float change = 0;         // 24
    float changePercent = 0;  // 28
    float volume = 0;         // 32: shares
    float amount = 0;         // 36
    float unused40 = 0;       // 40: not filled
    float unused44 = 0;       // 44: not filled
    // 48, 50, 52: market breadth counts; the breadth reply's counts 1, 3 and 2 land here in that order.
    std::array<std::int16_t, 3> breadth{};

    static constexpr std::size_t kSize = 54;
    static constexpr auto Fields() {
        using T = TAllIndexNowData;
        return std::tuple{&T::value, &T::prevClose, &T::open, &T::high, &T::low, &T::value2, &T::change,
                          &T::changePercent, &T::volume, &T::amount, &T::unused40, &T::unused44, &T::breadth};
    }
    bool operator==(const TAllIndexNowData&) const = default;
};
VELMORA_RECORD_SIZE(TAllIndexNowData, 54);

// One stored minute point of today (also the record of the local minute files); a day holds at
// most kMaxL2MinutePoints of them.
struct TL2LocadMinuteData {
    float price = 0;
    float averagePrice = 0;
    float amount = 0;  // of that minute
    float volume = 0;  // of that minute, shares

    static constexpr std::size_t kSize = 16;
    static constexpr auto Fields() {
        using T = TL2LocadMinuteData;
        return std::tuple{&T::price, &T::averagePrice, &T::amount, &T::volume};
    }
    bool operator==(const TL2LocadMinuteData&) const = default;
};
VELMORA_RECORD_SIZE(TL2LocadMinuteData, 16);

inline constexpr std::size_t kMaxL2MinutePoints = 251;
using TL2LocadMinuteList = SharedList<TL2LocadMinuteData>;

// One point of the 2904-byte minute block: the layout of a minute point as the market server sends
// it (price, cumulative amount, cumulative volume in lots).
struct TMinutePoint {
    float price = 0;
    float amount = 0;
    float volume = 0;

    static constexpr std::size_t kSize = 12;
    static constexpr auto Fields() { return std::tuple{&TMinutePoint::price, &TMinutePoint::amount, &TMinutePoint::volume}; }
    bool operator==(const TMinutePoint&) const = default;
};
VELMORA_RECORD_SIZE(TMinutePoint, 12);

// The 242-point minute block kept with the now-block in "Data\Min\..." files. No reply fills it;
// an empty list stands for a block of zeros, so a fresh record shares nothing and costs nothing.
using TMinuteBlock = SharedList<TMinutePoint>;
inline constexpr std::size_t kMinuteBlockPoints = 242;
inline constexpr std::size_t kMinuteBlockSize = kMinuteBlockPoints * TMinutePoint::kSize;
static_assert(kMinuteBlockSize == 2904);

// Always writes the whole 2904 bytes: the points held, then zeros.
void EncodeMinuteBlock(platform::ByteWriter& out, const TMinuteBlock& block);
// Reads 2904 bytes; false (block unchanged) when they are not all there.
bool DecodeMinuteBlock(platform::ByteReader& in, TMinuteBlock& block);

}  // namespace velmora

// Quote records as the server sends them and their conversion into now-blocks.
#pragma once

#include <array>
#include <cstdint>
#include <tuple>

#include "quote/hub/records/QuoteRecords.h"
#include "common/RecordCodec.h"

// The quote records as the market server sends them, and their conversion into the now-blocks the
// hub keeps in its security records.
namespace velmora {

// The 225-byte snapshot of a stock quote reply. Volumes in lots as sent.
struct TStockSnapshot {
    std::int32_t time = 0;          // 0: hhmmss
    float totalOfferVolume = 0;     // 4
    float averageOfferPrice = 0;    // 8
    std::array<TPriceLevel, 10> offers{};  // 12: levels 1-10
    std::array<TPriceLevel, 10> bids{};    // 92: levels 1-10
    float totalBidVolume = 0;       // 172
    float averageBidPrice = 0;      // 176
    float high = 0;                 // 180
    float low = 0;                  // 184
    float price = 0;                // 188
    float open = 0;                 // 192
    float volume = 0;               // 196
    float amount = 0;               // 200
    std::int32_t tradeCount = 0;    // 204
    float volumeA = 0;              // 208
    float volumeB = 0;              // 212
    std::uint8_t flag = 0;          // 216
    float pe1 = 0;                  // 217
    float pe2 = 0;                  // 221

    static constexpr std::size_t kSize = 225;
    static constexpr auto Fields() {
        using T = TStockSnapshot;
        return std::tuple{&T::time, &T::totalOfferVolume, &T::averageOfferPrice, &T::offers, &T::bids,
                          &T::totalBidVolume, &T::averageBidPrice, &T::high, &T::low, &T::price, &T::open,
                          &T::volume, &T::amount, &T::tradeCount, &T::volumeA, &T::volumeB, &T::flag, &T::pe1,
                          &T::pe2};
    }
    bool operator==(const TStockSnapshot&) const = default;
};
VELMORA_RECORD_SIZE(TStockSnapshot, 225);

// The 28-byte record of an index quote reply. Volume in lots as sent.
struct TIndexQuoteRecord {
    std::int32_t time = 0;  // hhmmss
    float value = 0;
    float amount = 0;
    float volume = 0;
    float open = 0;
    float high = 0;
    float low = 0;

    static constexpr std::size_t kSize = 28;
    static constexpr auto Fields() {
        using T = TIndexQuoteRecord;
        return std::tuple{&T::time, &T::value, &T::amount, &T::volume, &T::open, &T::high, &T::low};
    }
    bool operator==(const TIndexQuoteRecord&) const = default;
};
VELMORA_RECORD_SIZE(TIndexQuoteRecord, 28);

class TDataConvert {
public:
    // A fresh block: every field 0.
    static void ClearNowBlock(TAllStockNowData& block);
    static void ClearNowBlock(TAllIndexNowData& block);

    // The stock now-block of a snapshot whose volumes are already in shares. The block starts at
    // zero and takes price and open; without either of them (no trade yet) only the two book sides
    // and their volume sums are added. Previous close and the derived figures are left to the caller.
    static void SnapshotToNowBlock(const TStockSnapshot& snapshot, TAllStockNowData& block);

    // The index now-block of a record whose volume is already in shares: value (twice), open, high,
    // low, volume, amount, the previous close given, change and change % (0 unless the previous
    // close and the value are above 0). The breadth counts are kept.
    static void IndexRecordToNowBlock(const TIndexQuoteRecord& record, float prevClose, TAllIndexNowData& block);
};

}  // namespace velmora

// What the composite ranking reads of the market data hub and asks of it.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "quote/hub/records/MarketListRecords.h"

namespace velmora {

// One entry of a ranking list.
struct TRankingEntry {
    std::int64_t code = 0;  // 0: an empty place
    float price = 0;
    float value = 0;
};
inline constexpr int kRankingKinds = 12;
inline constexpr int kRankingRows = 10;
// The 12 lists of a ranking page; list k-1 is the ranking of kind k.
using TRankingPage = std::array<std::array<TRankingEntry, kRankingRows>, kRankingKinds>;

// A page block as the hub keeps it: 12 lists of 10 entries of inner code (8), price (4), value (4).
TRankingPage DecodeRankingPage(const TRankingPageBlock& block);

// What a ranking row shows of its security, from its code-table item.
struct TRankingSecurity {
    std::string code;  // UTF-8; empty when the code table does not know the security
    std::string name;  // UTF-8
    int kind = 0;      // code-table class
    float prevClose = 0;
};

// The hub as the ranking sees it; user-interface thread. Getters copy under the hub's lock.
class IRankingHub {
public:
    virtual ~IRankingHub() = default;
    virtual TRankingPageBlock GetRankingBlock(int page) const = 0;  // zeros outside 80 to 89
    virtual TRankingSecurity Security(std::int64_t code) const = 0;
    virtual void RequestRankingBlock(int page) = 0;
    virtual void RequestMarketIndexes() = 0;
    // The preference that picks the embedded page (true) or the pop-up (false).
    virtual bool IsFlat() const = 0;
    virtual void SetFlat(bool flat) = 0;
};

}  // namespace velmora

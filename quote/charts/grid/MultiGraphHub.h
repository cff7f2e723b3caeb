// What the multi-chart grid reads of the market data hub and asks of it.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "quote/hub/records/QuoteRecords.h"

namespace velmora {

// One cell's security as a paint needs it, copied in one go under the hub's table lock; the
// minute points share their array with the hub's record, so the copy stays cheap.
struct TGridSecurity {
    std::int64_t code = 0;  // 0: an unknown security or an index
    std::string name;       // GB2312 bytes
    std::string codeText;
    bool threeDecimals = false;
    double sharesPerLot = 100;  // 10 for a bond
    TAllStockNowData now;
    TL2LocadMinuteList minutes;  // the first 10 points are the call-auction minutes
};

// The hub as the grid sees it. Every getter copies what it returns; no lock is held while the
// grid draws. User-interface thread.
class IMultiGraphHub {
public:
    virtual ~IMultiGraphHub() = default;

    virtual std::vector<std::int64_t> BrowseList() const = 0;
    // Makes `code` current in a fresh copy of the browse list.
    virtual void SetBrowseList(std::span<const std::int64_t> codes, std::int64_t code) = 0;
    virtual std::int64_t CurrentSecurity() const = 0;
    virtual bool IsIndex(std::int64_t code) const = 0;
    virtual TGridSecurity Security(std::int64_t code) const = 0;

    // The page's requests, in the order the grid sends them.
    virtual void CancelPendingRequests() = 0;
    virtual void RequestCustomQuotes(std::span<const std::int64_t> codes) = 0;
    virtual void RequestMultiMinutes(std::span<const std::int64_t> codes) = 0;
    virtual void RequestMarketIndexes() = 0;
};

}  // namespace velmora

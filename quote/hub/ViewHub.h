// The narrow read interface the views get of the market data hub: only what they paint.
#pragma once

#include <cstdint>
#include <string>

#include "quote/hub/records/QuoteRecords.h"

namespace velmora {

// What a view reads of the market data hub. The command hub injects it into every view it
// creates; a view never reaches for the hub's global accessor and never copies a whole security
// record (with its history and Level-2 lists) to paint a few figures. Each getter copies its
// block under the table lock and returns it, so painting never holds the lock.
// User-interface thread.
class IViewHub {
public:
    virtual ~IViewHub() = default;

    virtual std::int64_t CurrentSecurity() const = 0;
    virtual bool IsIndex(std::int64_t code) const = 0;
    virtual std::string GetCodeText(std::int64_t code) const = 0;
    virtual std::string GetSecurityName(std::int64_t code) const = 0;  // GB2312 bytes

    // The now-block of one index or one stock; all zero when the tables hold no such security.
    // While logged out it is read from the security's local minute file first, when there is one.
    virtual TAllIndexNowData GetIndexNow(std::int64_t code) const = 0;
    virtual TAllStockNowData GetStockNow(std::int64_t code) const = 0;
};

}  // namespace velmora

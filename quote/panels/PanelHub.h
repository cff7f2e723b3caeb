// What the quote panels read of the market data hub: one small interface, so that panels paint
// from copies and can be tested with a fake.
#pragma once

#include <cstdint>
#include <string>

#include "common/Tickerbook.h"
#include "quote/hub/records/Level2Records.h"
#include "quote/hub/records/MarketListRecords.h"
#include "quote/hub/records/QuoteRecords.h"

namespace velmora {

// The repaint message the end of a highlight asks the active view for.
inline constexpr std::uint32_t kPanelRefreshViewMessage = 1224;

// One security as a paint needs it, copied in one go under the hub's table lock. The order queues
// share their arrays with the hub's record, so a copy stays cheap however long the queues are.
struct TPanelQuote {
    std::int64_t code = 0;        // 0: the hub does not hold the security
    common::TTickerbookItem item; // class (kind), market, previous close, name
    bool isIndex = false;
    TAllStockNowData stock;       // a stock's now-block (zeros for an index)
    TAllIndexNowData index;       // an index's now-block (zeros for a stock)
    char statusCode = 0;          // the security status character beside the finance figures
    TL2OrderQueueTrans bestBid;   // orders queued at the best bid
    TL2OrderQueueTrans bestAsk;   // and at the best ask
};

// The hub as the panels see it. Every call copies what it returns (the implementation takes the
// hub's lock inside the call and leaves it before returning), so no lock is held while a panel draws.
class IPanelHub {
public:
    virtual ~IPanelHub() = default;

    // A security's snapshot; an unknown security gives a snapshot with code 0.
    virtual TPanelQuote Quote(std::int64_t code) const = 0;
    // The code-table item of a security; false when the code table does not know it.
    virtual bool Item(std::int64_t code, common::TTickerbookItem& item) const = 0;
    // Previous close from the code table; -1 for an unknown security.
    virtual double PrevClose(std::int64_t code) const = 0;
    // Shares to lots for the security's kind (x 10 or x 100 shares a lot).
    virtual double VolumeToLots(double volume, std::int64_t code) const = 0;

    // The security the hub's browse list stands on.
    virtual std::int64_t CurrentSecurity() const = 0;
    virtual bool IsIndex(std::int64_t code) const = 0;
    // The user's Level-2 preference for Shanghai securities.
    virtual bool Level2Shanghai() const = 0;

    // The market's Level-2 rankings as last received (1440 bytes), and a request for fresh ones.
    virtual TL2RankBlock Level2Rankings() const = 0;
    virtual void RequestLevel2Rankings() = 0;

    // Asks the active view to repaint (posts kPanelRefreshViewMessage); any thread.
    virtual void RefreshActiveView() = 0;
};

}  // namespace velmora

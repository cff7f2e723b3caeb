// What the quote panels read of the market data hub: one small interface, so that panels paint
// from copies and can be tested with a fake.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "common/DataReq.h"
#include "common/ClientMessages.h"
#include "common/Tickerbook.h"
#include "quote/hub/records/FinanceRecords.h"
#include "quote/hub/records/Level2Records.h"
#include "quote/hub/records/MarketListRecords.h"
#include "quote/hub/records/QuoteRecords.h"
#include "quote/hub/records/StatRecords.h"

namespace velmora {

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
    TSZTransAllData orderQueues;  // the full order queues, bid side first
    TDealDataList deals;          // the day's trades, oldest first
    TL2FullTransAll tickSegments; // the Level-2 ticks (shares the hub's arrays)
    TL2CancelDetailList cancelledBuys;
    TL2CancelDetailList cancelledSells;
    TL2LocadMinuteList minutes;   // an index's minutes of today (shares the hub's array)
};

// What the stock container's lower panels paint besides the quote: the finance block, the trades,
// the Level-2 ticks, the three statistics and the related securities. The lists share their arrays
// with the hub's record (a reply replaces or copies a list before changing it), so the copy is
// cheap and stays valid while a panel draws from it without the hub's lock.
struct TPanelStockDetail {
    std::int64_t code = 0;  // 0: the hub does not hold the stock
    TFinanceBlock finance;
    TDealDataList deals;
    TL2FullTransAll tickSegments;
    TDealStatBlock dealStat{};
    TBigOrderStatBlock bigOrderStat{};
    TBigCancelStatBlock bigCancelStat{};
    bool dealStatArrived = false, bigOrderStatArrived = false, bigCancelStatArrived = false;
    TSZRelationStockData related;
};

// The three Level-2 statistics a stock's statistics pie asks for.
enum class TStatKind : std::uint8_t { Deals, BigOrders, BigCancels };

// Receives the minute points of a past day; called on the channel thread.
using TPanelMinutesCallback = std::function<void(const std::vector<TL2LocadMinuteData>& points)>;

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

    // Level-2 requests for one security (the hub decides whether to send them): full order queues
    // (10106), the cancellations after those held (two 10016) and the best queues (10019).
    virtual void RequestOrderQueues(std::int64_t /*code*/) {}
    virtual void RequestCancelDetails(std::int64_t /*code*/) {}
    virtual void RequestBestQueues(std::int64_t /*code*/) {}

    // Asks the active view to repaint (posts WM_REFRESH_VIEW); any thread.
    virtual void RefreshActiveView() = 0;

    // A stock's lower-panel data; an index or an unknown security gives code 0.
    virtual TPanelStockDetail StockDetail(std::int64_t code) const {
        (void)code;
        return {};
    }
    // Inner code of a code text in a market; 0 when unknown.
    virtual std::int64_t FindInnerCode(std::string_view codeText, std::uint8_t market) const {
        (void)codeText, (void)market;
        return 0;
    }
    // The program folder with a trailing separator, and the trading date of the loaded code table.
    virtual std::string RootPath() const { return {}; }
    virtual std::int32_t TradeDate() const { return 0; }

    // Requests whose replies land in the stock's record.
    virtual void RequestStatistic(TStatKind kind, std::int64_t code) { (void)kind, (void)code; }
    virtual void RequestRelatedQuotes(std::int64_t code) { (void)code; }
    // The price panel's periodic requests: the quote, and an index's minutes of today or a stock's
    // 50 newest Level-2 ticks.
    virtual void RequestPricePanelData(std::int64_t code) { (void)code; }
    // The bars a series of the period lacks (request 10027).
    virtual void RequestHistory(std::uint8_t period, std::int64_t code) { (void)period, (void)code; }
    // The minutes of a past day (request 10004); `callback` runs on the channel thread, not at all
    // once `token` was cancelled.
    virtual void RequestHistoryMinutes(std::int32_t date, std::int64_t code, TPanelMinutesCallback callback,
                                       std::shared_ptr<common::TCallbackToken> token) {
        (void)date, (void)code, (void)callback, (void)token;
    }
};

}  // namespace velmora

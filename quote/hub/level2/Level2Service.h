// Level-2 data of one security: ticks and their back-fill, deals by price, cancellations, order
// queues, order details and related quotes.
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "quote/hub/level2/Level2Replies.h"
#include "quote/hub/records/SecurityRecords.h"
#include "quote/hub/requests/HubContext.h"
#include "quote/hub/requests/ReplySecurity.h"
#include "quote/hub/requests/RequestBody.h"
#include "quote/hub/requests/RequestFamily.h"

namespace velmora {

struct TLevel2State;        // Level2Service.cpp
class TOrderDetailGuard;    // Level2Service.cpp

// A reply that opens with the security it concerns, and what its decoder made of the whole reply
// (none when the reply does not hold it).
template <typename Items>
struct TNamedReply {
    TSecPayload sec;
    std::optional<Items> items;
};

// What the Level-2 requests of one security carry to their replies.
struct TTickAsk {
    std::int64_t code = 0;
    std::int32_t start = 0;   // negative: the newest
    std::int32_t count = 0;
    bool noBackFill = false;  // the reply starts no back-fill
    bool backFill = false;    // a back-fill step: a reply that adds nothing ends the chain
};
struct TCancelAsk {
    std::int64_t code = 0;
    std::uint8_t side = 0;  // 0 buy, 1 sell
    std::int32_t held = 0;  // the cancellations held: the first one asked for
};
struct TOrderDetailAsk {
    std::int64_t code = 0;
    std::int16_t side = 0;
    float price = 0;
    int pair = 1;  // the slots 2 pair - 1 and 2 pair
    // Clears the busy flag when the last copy of the request goes, answered or dropped.
    std::shared_ptr<TOrderDetailGuard> guard;
};
struct TRelatedAsk {
    std::int64_t code = 0;
    std::vector<TRequestSecurity> related;
};

// Level-2 data of one security. Requests: nothing is queued for an index or a stock the table
// does not hold. Replies (channel thread) change the record under the table lock, write the local
// caches after it was left and tell the data-arrived sink.
class TLevel2Service : public THubServiceOf<TLevel2Service> {
public:
    template <typename Asked, typename Reply>
    using TFamily = TRequestFamily<TLevel2Service, Asked, Reply>;

    // `orderDetailWait`: the longest wait for an order-detail reply.
    TLevel2Service(THubContext& hub, std::chrono::milliseconds orderDetailWait);
    ~TLevel2Service();

    // --- Families -------------------------------------------------------------------------------
    // Ticks (10014) of a window: merged into the segments, the deal list rebuilt, the tick files
    // written once a back-fill chain ends (and meanwhile each time the ticks held doubled); Ticks. A tick
    // reply names no security of its own: the request's is used. Unless asked not to, a reply
    // starts filling in the day backwards.
    static const TFamily<TTickAsk, TTickReply> Ticks;
    // Deals by price (10015); PriceLevelDeals.
    static const TFamily<std::int64_t, TNamedReply<std::vector<TL2PriceTrans>>> PriceLevelDeals;
    // Cancellations of one side (10016); Cancellations.
    static const TFamily<TCancelAsk, TNamedReply<TCancelReply>> CancelDetails;
    // The best queues (10019), only while the Shanghai Level-2 preference is on; OrderQueues.
    static const TFamily<std::int64_t, TNamedReply<TBestQueueReply>> BestQueues;
    // The full queues (10106); the panels read them on their next repaint (no sink call).
    static const TFamily<std::int64_t, TNamedReply<TOrderQueueReply>> OrderQueues;
    // The orders at one price level (10202) into the pair's order-detail slots; OrderQueues.
    static const TFamily<TOrderDetailAsk, TNamedReply<TOrderDetailReply>> OrderDetails;
    // Quotes of the related securities (10105); Statistics.
    static const TFamily<TRelatedAsk, TNamedReply<std::vector<TSZFullTransReturnItem>>> RelatedQuotes;

    // --- Requests -------------------------------------------------------------------------------
    // Ticks [start, start + count) that the segments lack (start < 0: the newest), at priority 1.
    void RequestTicks(std::int32_t count, std::int32_t start, bool noBackFill, std::int64_t code);
    // User-interface thread: `count` ticks from `start` (negative: the newest count), zero where
    // not held yet, and the number of the day's ticks known (unchanged when none); asks for what
    // is missing once the table lock was left.
    void GetTicks(std::vector<TL2FullTrans>& ticks, std::int32_t& total, std::int32_t count, std::int32_t start,
                  std::int64_t code);
    // Both sides from the cancellations held: buy at priority 2, then sell at priority 1, so the
    // second never replaces the first in the queue.
    void RequestCancelDetails(std::int64_t code);
    // Nothing for a stock without related securities.
    void RequestRelatedQuotes(std::int64_t code);
    // The orders at one price level into order-detail slots 1-2, 3-4 or 5-6. Each marks
    // OrderDetailBusy until its reply comes or the request ends unanswered; false when nothing was
    // queued (and the flag is clear).
    bool RequestOrderDetails(std::int16_t side, float price, std::int64_t code);
    bool RequestBuyOrderDetails(std::int16_t side, float price, std::int64_t code);
    bool RequestSellOrderDetails(std::int16_t side, float price, std::int64_t code);
    bool OrderDetailBusy() const;
    // User-interface thread: handles window messages until OrderDetailBusy clears, the user goes
    // offline, the hub is being destroyed or the order-detail wait has passed. True when the flag cleared. The
    // hub may be gone when it returns false.
    bool WaitForOrderDetails();
    // The hub is going: a wait for order details ends at once.
    void EndWaits();

private:
    bool SendTicks(const TTickAsk& ask, std::uint8_t priority);
    bool QueueOrderDetails(int pair, std::int16_t side, float price, std::int64_t code);
    // The stock of a reply's security, or nullptr (table lock held).
    TStockData* StockOf(const TSecPayload& sec) const;
    // A failed tick step ends its chain: what the chain gathered goes to the file now.
    void FlushTickFiles(std::int64_t code);

    static std::string BuildTicks(const TLevel2Service& self, std::int32_t type, const TTickAsk& ask);
    static std::string BuildSecurity(const TLevel2Service& self, std::int32_t type, const std::int64_t& code);
    static std::string BuildBestQueues(const TLevel2Service& self, std::int32_t type, const std::int64_t& code);
    static std::string BuildCancelDetails(const TLevel2Service& self, std::int32_t type, const TCancelAsk& ask);
    static std::string BuildOrderDetails(const TLevel2Service& self, std::int32_t type, const TOrderDetailAsk& ask);
    static std::string BuildRelatedQuotes(const TLevel2Service& self, std::int32_t type, const TRelatedAsk& ask);
    static std::optional<std::int64_t> OnTicks(TLevel2Service& self, std::int32_t type, const TTickAsk& ask,
                                               TAnswer<TTickReply>& answer);
    static std::optional<std::int64_t> OnPriceLevelDeals(TLevel2Service& self, std::int32_t type, const std::int64_t&,
                                                         TAnswer<TNamedReply<std::vector<TL2PriceTrans>>>& answer);
    static std::optional<std::int64_t> OnCancelDetails(TLevel2Service& self, std::int32_t type, const TCancelAsk&,
                                                       TAnswer<TNamedReply<TCancelReply>>& answer);
    static std::optional<std::int64_t> OnBestQueues(TLevel2Service& self, std::int32_t type, const std::int64_t&,
                                                    TAnswer<TNamedReply<TBestQueueReply>>& answer);
    static std::optional<std::int64_t> OnOrderQueues(TLevel2Service& self, std::int32_t type, const std::int64_t&,
                                                     TAnswer<TNamedReply<TOrderQueueReply>>& answer);
    static std::optional<std::int64_t> OnOrderDetails(TLevel2Service& self, std::int32_t type,
                                                      const TOrderDetailAsk& ask,
                                                      TAnswer<TNamedReply<TOrderDetailReply>>& answer);
    static std::optional<std::int64_t> OnRelatedQuotes(
        TLevel2Service& self, std::int32_t type, const TRelatedAsk&,
        TAnswer<TNamedReply<std::vector<TSZFullTransReturnItem>>>& answer);

    const std::chrono::milliseconds orderDetailWait_;
    std::shared_ptr<TLevel2State> state_;
};

}  // namespace velmora

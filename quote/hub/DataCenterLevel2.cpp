// The hub's Level-2 requests and replies of one security: ticks and their back-fill, deals by
// price, cancellations, best and full order queues, order details and related quotes.

#include <map>

#include "quote/hub/DataCenter.h"
#include "quote/hub/DebugLog.h"
#include "quote/hub/Level2Replies.h"
#include "quote/hub/Level2Requests.h"
#include "quote/hub/store/LocalData.h"

namespace velmora {

namespace {

constexpr std::uint8_t kBackFillPriority = 0;
constexpr std::uint8_t kTickPriority = 1;
constexpr std::uint8_t kLevel2Priority = 1;
constexpr std::uint8_t kBookPriority = 2;

// Warrants (code-table kinds 3 and 5) deliver tick volumes in shares already.
float TickLot(std::uint8_t kind) {
    // Must be tested before the lot size of the kind, which would otherwise multiply volumes that
    // are already in shares. For other kinds a tick volume of 3 becomes 30 or 300 shares.
    if (kind == common::kKindCallWarrant || kind == common::kKindPutWarrant) return 1.0f;
    return TradesInLotsOfTen(kind) ? 10.0f : 100.0f;
}
// Used for cancelled orders. Unlike TickLot it makes no exception for warrants.
float LotOfKind(std::uint8_t kind) { return TradesInLotsOfTen(kind) ? 10.0f : 100.0f; }

// The security named by the code text and market that open a reply.
struct TPayloadSecurity {
    std::string code;
    std::uint8_t market = 0;
};
// Reads the head of a reply: nine bytes of code text, then one byte for the market. Ok() is asked
// after both reads, so a reply of nine bytes or fewer gives no value. Handlers use this head to
// find the record, rather than capturing the code in the request.
std::optional<TPayloadSecurity> PayloadSecurity(std::span<const std::uint8_t> data) {
    platform::ByteReader in(data);
    TPayloadSecurity security;
    security.code = in.FixedString(9);
    security.market = in.U8();
    if (!in.Ok()) return std::nullopt;
    return security;
}

// What a tick reply leaves to be written once the table lock is free.
struct TTickFiles {
    TStockData shell;  // item, segments and deals, sharing the record's lists
    bool dealsRebuilt = false;
};

}  // namespace

// Hub state of this file: the order-detail flag and the tick files awaiting a write.
struct TLevel2State {
    // 1 from the moment an order-detail request is queued until its reply has been handled or the
    // request is dropped.
    std::atomic<std::uint8_t> orderDetailBusy{0};
    std::atomic<std::uint64_t> orderDetailRequest{0};  // number of the latest order-detail request
    // Set by EndLevel2Waits so that a running WaitForOrderDetails stops early.
    std::atomic<bool> ending{false};

    // A back-fill chain writes its files when it ends, and meanwhile each time it has gathered
    // as many ticks again as the file holds: over a whole chain the files take at most three
    // times their final size, however long the chain runs. Ticks added at the end are appended.
    struct TickFile {
        // Ticks were added that the file does not hold yet. The flag is kept across the steps of a
        // chain, since most steps need not write.
        bool dirty = false;
        bool dealsDirty = false;
        TTickFileShape written;        // the tick file as last written
        std::size_t writtenTicks = 0;  // the ticks it holds
    };
    // The caller must hold filesLock, because the entry is read and changed here. The deal file is
    // rewritten only if the deals were rebuilt since the last write.
    void Write(const TLocalData& local, TickFile& state, const TStockData& shell) {
        local.WriteL2DealFile(shell, state.written);
        if (state.dealsDirty) local.WriteDealFile(shell);
        state.dirty = state.dealsDirty = false;
        // Recounted from the shape after the write, so that the doubling test in ReceiveTicks
        // compares with what the file holds now.
        state.writtenTicks = 0;
        for (const TTickFileSegment& segment : state.written) state.writtenTicks += segment.ticks;
    }
    // Separate from the table lock, so that a slow file write does not keep readers of the records
    // waiting.
    std::mutex filesLock;
    std::map<std::int64_t, TickFile> tickFiles;
};

// Shared ownership lets a request's guard or a running wait keep the state alive after the hub
// itself has gone.
std::shared_ptr<TLevel2State> MakeLevel2State() { return std::make_shared<TLevel2State>(); }

namespace {

// Rides in an order-detail request's callback: when the last copy of the request goes, answered
// or dropped unanswered, the wait for it ends (unless a newer request took over the flag).
class TOrderDetailGuard {
public:
    TOrderDetailGuard(std::shared_ptr<TLevel2State> state, std::uint64_t number)
        : state_(std::move(state)), number_(number) {}
    ~TOrderDetailGuard() {
        // Example: request 1 is dropped after request 2 was queued. The latest number is then 2,
        // so the guard of request 1 leaves the flag set and the wait for request 2 goes on.
        if (state_->orderDetailRequest.load() == number_) state_->orderDetailBusy.store(0);
    }
    // A copied guard would clear the flag when the first copy goes, while the request is still
    // open. Copies of the callback share one guard through a shared_ptr instead.
    TOrderDetailGuard(const TOrderDetailGuard&) = delete;
    TOrderDetailGuard& operator=(const TOrderDetailGuard&) = delete;

private:
    std::shared_ptr<TLevel2State> state_;
    std::uint64_t number_;
};

}  // namespace

void TDataCenter::EndLevel2Waits() { level2_->ending.store(true); }

// --- Ticks ---------------------------------------------------------------------------------------------

void TDataCenter::RequestTicks(std::int32_t count, std::int32_t start, bool noBackFill, std::int64_t code) {
    if (IsIndex(code)) return;
    std::optional<TTickWindow> window;
    {
        auto lock = LockTables();
        const int i = FindStock(code);
        if (i < 0) return;
        // Narrows the wanted range to what the record still lacks. If nothing is missing there is
        // no value, and no request goes out.
        window = MissingTickWindow(stocks_[static_cast<std::size_t>(i)].tickSegments, count, start);
    }
    if (window) SendTickRequest(window->count, window->start, kTickPriority, noBackFill, code);
}

bool TDataCenter::SendTickRequest(std::int32_t count, std::int32_t start, std::uint8_t priority, bool noBackFill,
                                  std::int64_t code, bool backFill) {
    if (IsIndex(code) || count <= 0) return false;
    // The asked window rides along so that ReceiveTicks can tell whether the reply answers it.
    // Mind the order of the arguments: this method takes count before start, while
    // BuildTickRequest and TTickWindow take start first.
    return QueueRequest(MarketRequest(BuildTickRequest(RequestSecurityOf(code), start, count), priority,
                                      [this, code, noBackFill, backFill, asked = TTickWindow{start, count}](
                                          const std::string&, auto& r) { ReceiveTicks(code, noBackFill, backFill, asked, r); }));
}

void TDataCenter::GetTicks(std::vector<TL2FullTrans>& ticks, std::int32_t& total, std::int32_t count,
                           std::int32_t start, std::int64_t code) {
    // Cleared first, so an index or an unknown code yields an empty list. In those cases total
    // keeps the caller's value.
    ticks.clear();
    if (IsIndex(code)) return;
    auto lock = LockTables();
    const int i = FindStock(code);
    if (i < 0) return;
    // Asks for the missing ticks but does not wait for them: the copy below holds what is there
    // now, and the Ticks event tells when more has come. RequestTicks locks the tables again, so
    // this too depends on a re-entrant lock.
    RequestTicks(count, start, false, code);
    ticks = CopyTickWindow(stocks_[static_cast<std::size_t>(i)].tickSegments, count, start, total);
}

// Handles one reply in four steps: merge the ticks into the record, request the next back-fill
// window, write the files if it is time, and send the event. The table lock and filesLock are
// taken one after the other here, never together.
void TDataCenter::ReceiveTicks(std::int64_t code, bool noBackFill, bool backFill, const TTickWindow& asked,
                               platform::MemoryStream& reply) {
    if (reply.Empty()) {
        // A failed step ends its chain: what the chain gathered goes to the file now.
        {
            std::lock_guard guard(level2_->filesLock);
            auto it = level2_->tickFiles.find(code);
            // With nothing waiting to be written, a failed reply ends here. An empty reply sends
            // no event in either case.
            if (it == level2_->tickFiles.end() || !it->second.dirty) return;
        }
        TStockData shell;
        {
            auto lock = LockTables();
            const int i = FindStock(code);
            if (i < 0) return;
            shell.item = stocks_[static_cast<std::size_t>(i)].item;
            shell.tickSegments = stocks_[static_cast<std::size_t>(i)].tickSegments;
            shell.deals = stocks_[static_cast<std::size_t>(i)].deals;
        }
        std::lock_guard guard(level2_->filesLock);
        level2_->Write(*localData_, level2_->tickFiles[code], shell);
        return;
    }
    auto decoded = DecodeTickReply(reply.Data());
    if (decoded && !TickReplyAnswers(*decoded, asked)) decoded.reset();  // as a reply without ticks
    // The merge and the deal list are built on a copy outside the table lock, so a window's copy
    // of the record never waits for them; the lock is held to take the copy and to put the result
    // back. Should the segments have changed meanwhile, the merge is done again under the lock.
    TL2FullTransAll held;
    TDealRebuild rebuild = TDealRebuild::None;
    {
        auto lock = LockTables();
        const int i = FindStock(code);
        if (i < 0) return;
        const TStockData& stock = stocks_[static_cast<std::size_t>(i)];
        // This copy is both the input of the merge and the mark by which the second lock block
        // recognises that the record has changed.
        held = stock.tickSegments;
        if (decoded) {
            const float lot = TickLot(stock.item.kind);
            // Volumes are scaled once, before the first merge. A merge repeated under the lock
            // uses the same scaled ticks and must not scale them again.
            for (auto& tick : decoded->ticks) tick.volume *= lot;
            const bool shanghai = stock.item.market == common::kMarketShanghai;
            // Decides whether deals are derived from the ticks. Shenzhen securities use their own
            // rule. Shanghai ones are rebuilt only while the Level-2 setting for Shanghai is off.
            rebuild = !shanghai ? TDealRebuild::Shenzhen : config_->GetLevel2SH() ? TDealRebuild::None : TDealRebuild::Shanghai;
        }
    }
    // The starting value means nothing added and no new deals. A reply that could not be decoded
    // passes through the rest with it, so waiting ticks still get written and the event is still
    // sent.
    TTickMerge merge{held, 0, std::nullopt};
    // The ticks are not moved here, because the merge may have to be repeated below. The repeat is
    // their last use and may move them.
    if (decoded) merge = MergeTickReply(held, decoded->start, decoded->ticks, rebuild);
    std::optional<TTickWindow> next;
    TTickFiles files;
    {
        auto lock = LockTables();
        const int i = FindStock(code);
        if (i < 0) return;
        TStockData& stock = stocks_[static_cast<std::size_t>(i)];
        // Two empty lists count as unchanged even if they share no storage. Without the second
        // test a first reply could be merged twice for nothing.
        const bool unchanged = stock.tickSegments.SharesWith(held) || (stock.tickSegments.Empty() && held.Empty());
        if (decoded && !unchanged) merge = MergeTickReply(stock.tickSegments, decoded->start, std::move(decoded->ticks), rebuild);
        // Without new ticks the record keeps its own list. After a repeated merge the result is
        // based on the current segments, so ticks another reply stored meanwhile are not lost.
        if (merge.added > 0) stock.tickSegments = merge.segments;
        if (merge.deals) {
            stock.deals.Replace(std::move(*merge.deals));
            files.dealsRebuilt = true;
        }
        // A back-fill step that brought nothing new ends the chain; asking again would only repeat it.
        if (!noBackFill && !(backFill && merge.added == 0)) next = BackFillWindow(stock.tickSegments);
        files.shell.item = stock.item;
        files.shell.tickSegments = stock.tickSegments;
        files.shell.deals = stock.deals;
    }
    const std::int64_t added = merge.added;
    // True only if a next window exists and its request was accepted. If queueing fails the chain
    // has ended, and the condition below then writes the files now.
    const bool chainGoesOn = next && SendTickRequest(next->count, next->start, kBackFillPriority, false, code, true);
    {
        std::lock_guard guard(level2_->filesLock);
        auto& state = level2_->tickFiles[code];
        // Earlier steps may have left unwritten ticks, so the flags are only ever raised here.
        // Write is what lowers them.
        state.dirty = state.dirty || added > 0;
        state.dealsDirty = state.dealsDirty || files.dealsRebuilt;
        std::size_t held = 0;
        for (const auto& segment : files.shell.tickSegments) held += segment.ticks.Size();
        // Example: with 1000 ticks in the file and the chain going on, 1500 held ticks are not
        // written, 2000 are, and the next write waits for 4000. With nothing written yet, the
        // first step that adds ticks writes at once.
        if (state.dirty && (!chainGoesOn || held >= 2 * state.writtenTicks)) level2_->Write(*localData_, state, files.shell);
    }
    NotifyDataArrived(TDataArrivedKind::Ticks, code);
}

// --- Deals by price and cancellations -----------------------------------------------------------------

void TDataCenter::RequestPriceLevelDeals(std::int64_t code) {
    if (IsIndex(code) || FindSecurity(code) < 0) return;
    QueueRequest(MarketRequest(BuildSecurityRequest(kPriceLevelDealsRequestType, RequestSecurityOf(code)),
                               kLevel2Priority,
                               [this](const std::string&, auto& r) { ReceivePriceLevelDeals(r); }));
}

void TDataCenter::ReceivePriceLevelDeals(platform::MemoryStream& reply) {
    const auto security = PayloadSecurity(reply.Data());
    if (!security) return;
    const std::int64_t code = tickerbook_->FindInnerCode(security->code, security->market);
    const auto items = DecodePriceLevelReply(reply.Data());
    TStockData shell;
    {
        auto lock = LockTables();
        // FindInnerCode gives 0 for a security it does not know, and this is treated like an index
        // or a missing record: the reply is dropped without an event.
        const int i = code == 0 || IsIndex(code) ? -1 : FindStock(code);
        if (i < 0) return;
        TStockData& stock = stocks_[static_cast<std::size_t>(i)];
        // If the items cannot be decoded, the old list stays and the file is not touched, but the
        // event further down is still sent.
        if (items) stock.priceLevels.Replace(*items);
        shell.item = stock.item;
        shell.priceLevels = stock.priceLevels;
    }
    if (items) localData_->WritePriceDetailFile(shell);
    NotifyDataArrived(TDataArrivedKind::PriceLevelDeals);
}

void TDataCenter::RequestCancelDetails(std::int64_t code) {
    if (IsIndex(code)) return;
    // Slot 0 counts the cancelled buys held, slot 1 the cancelled sells. The numbers are copied
    // out so that the requests can be built after the lock is released.
    std::int32_t held[2] = {0, 0};
    {
        auto lock = LockTables();
        const int i = FindStock(code);
        if (i < 0) return;
        held[0] = static_cast<std::int32_t>(stocks_[static_cast<std::size_t>(i)].cancelledBuys.Size());
        held[1] = static_cast<std::int32_t>(stocks_[static_cast<std::size_t>(i)].cancelledSells.Size());
    }
    const TRequestSecurity security = RequestSecurityOf(code);
    // One request per side, each with the number of entries held on that side: 12 buys and 5 sells
    // give side 0 with 12 and side 1 with 5. Both share a handler, which learns no side from the
    // capture.
    for (std::uint8_t side : {0, 1})
        QueueRequest(MarketRequest(BuildCancelDetailsRequest(security, side, held[side]),
                                   side == 0 ? kBookPriority : kLevel2Priority,
                                   [this](const std::string&, auto& r) { ReceiveCancelDetails(r); }));
}

void TDataCenter::ReceiveCancelDetails(platform::MemoryStream& reply) {
    const auto security = PayloadSecurity(reply.Data());
    if (!security) return;
    const std::int64_t code = tickerbook_->FindInnerCode(security->code, security->market);
    const auto cancels = DecodeCancelReply(reply.Data());
    bool changed = false;
    TStockData shell;
    {
        auto lock = LockTables();
        const int i = code == 0 || IsIndex(code) ? -1 : FindStock(code);
        if (i < 0) return;
        TStockData& stock = stocks_[static_cast<std::size_t>(i)];
        // Tells whether the record changed. The file is rewritten only then, while the event goes
        // out in either case.
        if (cancels) changed = ApplyCancelReply(stock, *cancels, LotOfKind(stock.item.kind));
        shell.item = stock.item;
        shell.cancelledBuys = stock.cancelledBuys;
        shell.cancelledSells = stock.cancelledSells;
    }
    if (changed) localData_->WriteCancelDetailFile(shell);
    NotifyDataArrived(TDataArrivedKind::Cancellations);
}

// --- Order queues --------------------------------------------------------------------------------------

void TDataCenter::RequestBestQueues(std::int64_t code) {
    // Best queues are requested only while the Level-2 setting for Shanghai is on. The full queues
    // below have no such condition.
    if (!config_->GetLevel2SH() || IsIndex(code) || FindSecurity(code) < 0) return;
    QueueRequest(MarketRequest(BuildSecurityRequest(kBestQueuesRequestType, RequestSecurityOf(code)),
                               kLevel2Priority,
                               [this](const std::string&, auto& r) { ReceiveBestQueues(r); }));
}

void TDataCenter::ReceiveBestQueues(platform::MemoryStream& reply) {
    const auto queues = DecodeBestQueueReply(reply.Data());
    if (!queues) return;
    const auto security = PayloadSecurity(reply.Data());
    const std::int64_t code = tickerbook_->FindInnerCode(security->code, security->market);
    {
        auto lock = LockTables();
        const int i = code == 0 || IsIndex(code) ? -1 : FindStock(code);
        if (i < 0) return;
        ApplyBestQueues(stocks_[static_cast<std::size_t>(i)], *queues);
    }
    NotifyDataArrived(TDataArrivedKind::OrderQueues);
}

void TDataCenter::RequestOrderQueues(std::int64_t code) {
    if (IsIndex(code) || FindSecurity(code) < 0) return;
    QueueRequest(MarketRequest(BuildSecurityRequest(kOrderQueuesRequestType, RequestSecurityOf(code)),
                               kBookPriority,
                               [this](const std::string&, auto& r) { ReceiveOrderQueues(r); }));
}

void TDataCenter::ReceiveOrderQueues(platform::MemoryStream& reply) {
    const auto queues = DecodeOrderQueueReply(reply.Data());
    if (!queues) return;
    const auto security = PayloadSecurity(reply.Data());
    const std::int64_t code = tickerbook_->FindInnerCode(security->code, security->market);
    {
        auto lock = LockTables();
        const int i = code == 0 || IsIndex(code) ? -1 : FindStock(code);
        if (i < 0) return;
        ApplyOrderQueues(stocks_[static_cast<std::size_t>(i)].orderQueues, *queues);
    }
    // An empty side is logged only if the counts in the reply agree.
    if (queues->countsAgree && (queues->bids.empty() || queues->asks.empty())) DebugLogToFile("Order queen = 0");
    // No event: the panels read the queues on their next repaint.
}

// --- Order details ------------------------------------------------------------------------------------

bool TDataCenter::QueueOrderDetails(int pair, std::int16_t side, float price, std::int64_t code) {
    if (IsIndex(code) || FindSecurity(code) < 0) return false;
    // The new number is taken before the flag is set. From here on the guard of an older request
    // no longer matches, so its end cannot clear the flag for this one.
    const std::uint64_t number = ++level2_->orderDetailRequest;
    level2_->orderDetailBusy.store(1);
    // Created before queueing and held by the callback alone once this method returns. It then
    // lives exactly as long as the request does.
    auto guard = std::make_shared<TOrderDetailGuard>(level2_, number);
    // The guard goes with the last copy of the request: a dropped request clears the flag too.
    return QueueRequest(MarketRequest(BuildOrderDetailsRequest(RequestSecurityOf(code), side, price),
                                      kLevel2Priority,
                                      [this, pair, guard](const std::string&, auto& r) { ReceiveOrderDetails(pair, r); }));
}

bool TDataCenter::RequestOrderDetails(std::int16_t side, float price, std::int64_t code) {
    // The pair number is not part of what is sent. It returns through the callback to
    // ApplyOrderDetails, so the three public methods send the same kind of request and differ only
    // in that number.
    return QueueOrderDetails(1, side, price, code);
}
bool TDataCenter::RequestBuyOrderDetails(std::int16_t side, float price, std::int64_t code) {
    return QueueOrderDetails(2, side, price, code);
}
bool TDataCenter::RequestSellOrderDetails(std::int16_t side, float price, std::int64_t code) {
    return QueueOrderDetails(3, side, price, code);
}

bool TDataCenter::OrderDetailBusy() const { return level2_->orderDetailBusy.load() != 0; }

bool TDataCenter::WaitForOrderDetails() {
    // Only copies are used while messages are handled: the hub may be destroyed meanwhile.
    const std::shared_ptr<TLevel2State> state = level2_;
    const std::shared_ptr<common::IL2SetwellCenter> config = config_;
    platform::PumpMessagesUntil(
        [&] { return state->orderDetailBusy.load() == 0 || state->ending.load() || !config->GetOnline(); },
        times_.OrderDetailWait);
    // True means that no request is open any more, not that details arrived, since a dropped
    // request clears the flag as well. False means the wait ended by timeout, by EndLevel2Waits or
    // by going offline.
    return state->orderDetailBusy.load() == 0;
}

void TDataCenter::ReceiveOrderDetails(int pair, platform::MemoryStream& reply) {
    const auto security = PayloadSecurity(reply.Data());
    // An unreadable head gives code 0, so the method skips the update but still reaches the line
    // that clears the flag.
    const std::int64_t code = security ? tickerbook_->FindInnerCode(security->code, security->market) : 0;
    const auto details = security ? DecodeOrderDetailReply(reply.Data()) : std::nullopt;
    bool applied = false;
    if (details && code != 0 && !IsIndex(code)) {
        auto lock = LockTables();
        const int i = FindStock(code);
        if (i >= 0) {
            ApplyOrderDetails(stocks_[static_cast<std::size_t>(i)], pair, *details);
            applied = true;
        }
    }
    // Cleared after the details are in the record, so a caller whose wait ends here finds them.
    // This happens for damaged replies too, which would otherwise hold up the wait.
    level2_->orderDetailBusy.store(0);
    if (applied) NotifyDataArrived(TDataArrivedKind::OrderQueues);
}

// --- Related quotes --------------------------------------------------------------------------------------

void TDataCenter::RequestRelatedQuotes(std::int64_t code) {
    if (IsIndex(code)) return;
    std::vector<TRequestSecurity> related;
    {
        auto lock = LockTables();
        const int i = FindStock(code);
        if (i < 0) return;
        // Codes and markets are copied out under the lock, because the lists may change once it is
        // released. A security without related ones sends no request.
        const auto& lists = stocks_[static_cast<std::size_t>(i)].related.lists;
        for (const auto& e : lists.convertibles) related.push_back({TextOf(e.code), e.market});
        for (const auto& e : lists.bonds) related.push_back({TextOf(e.code), e.market});
        for (const auto& e : lists.callWarrants) related.push_back({TextOf(e.code), e.market});
        for (const auto& e : lists.putWarrants) related.push_back({TextOf(e.code), e.market});
    }
    if (related.empty()) return;
    QueueRequest(MarketRequest(BuildRelatedQuotesRequest(RequestSecurityOf(code), related),
                               kBookPriority, [this](const std::string&, auto& r) { ReceiveRelatedQuotes(r); }));
}

void TDataCenter::ReceiveRelatedQuotes(platform::MemoryStream& reply) {
    const auto security = PayloadSecurity(reply.Data());
    if (!security) return;
    const std::int64_t code = tickerbook_->FindInnerCode(security->code, security->market);
    const auto items = DecodeRelatedQuoteReply(reply.Data());
    {
        auto lock = LockTables();
        const int i = code == 0 || IsIndex(code) ? -1 : FindStock(code);
        if (i < 0) return;
        // A reply that cannot be decoded leaves the related data as it was, though the event is
        // still sent.
        if (items) {
            TStockData& stock = stocks_[static_cast<std::size_t>(i)];
            // The callback resolves each related code text and market to an inner code.
            ApplyRelatedQuotes(stock.related, *items, [this](const std::string& text, std::uint8_t market) {
                return tickerbook_->FindInnerCode(text, market);
            });
            // The decoded items are also kept as received, next to the form that was applied to
            // the record.
            stock.relatedReply.items.Replace(*items);
        }
    }
    NotifyDataArrived(TDataArrivedKind::Statistics);
}

}  // namespace velmora

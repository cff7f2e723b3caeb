// The Level-2 families of one security: ticks and their back-fill, deals by price, cancellations,
// best and full order queues, order details and related quotes.
#include "quote/hub/level2/Level2Service.h"

#include <chrono>
#include <map>
#include <mutex>

#include "common/SetwellCenter.h"
#include "quote/hub/DebugLog.h"
#include "quote/hub/level2/Level2Requests.h"
#include "quote/hub/quotes/QuoteRequests.h"
#include "quote/hub/store/LocalData.h"
#include "quote/hub/tables/SecurityTables.h"

namespace velmora {

namespace {

// Each request family ties a builder, a decoder and a handler together. A public call reads what
// the record holds under the table lock, leaves the lock and sends; the reply is decoded and the
// handler puts it into the record, again under the lock. Handlers that write files copy what they
// need into a shell and write once the table lock is free. Tick replies can start a chain of
// low-priority back-fill requests, each sent by the handler of the one before. The table lock and
// the file lock are never held together.
constexpr std::uint8_t kBackFillPriority = 0;
constexpr std::uint8_t kTickPriority = 1;
constexpr std::uint8_t kLevel2Priority = 1;
constexpr std::uint8_t kBookPriority = 2;

// Warrants (code-table kinds 3 and 5) deliver tick volumes in shares already.
float TickLot(std::uint8_t kind) {
    // A factor of 1 leaves the volume as sent when OnTicks multiplies by it.
    if (kind == common::kKindCallWarrant || kind == common::kKindPutWarrant) return 1.0f;
    return LotOf(kind);
}

// The decoder of a reply that opens with its security: the security, then the whole reply decoded.
template <auto Decode>
auto DecodeNamed(std::span<const std::uint8_t> bytes)
    -> std::optional<TNamedReply<typename decltype(Decode(bytes))::value_type>> {
    // Two kinds of failure stay apart: without a readable security there is no reply at all, while
    // a reply with a security but undecodable items still comes through with `items` empty. Decode
    // gets the whole reply, not the bytes after the security, so its offsets count from the start.
    auto sec = SplitSec(bytes);
    if (!sec) return std::nullopt;
    return TNamedReply<typename decltype(Decode(bytes))::value_type>{std::move(*sec), Decode(bytes)};
}
// The same where a reply that does not decode is no reply at all.
template <auto Decode>
auto DecodeWhole(std::span<const std::uint8_t> bytes) -> decltype(DecodeNamed<Decode>(bytes)) {
    auto named = DecodeNamed<Decode>(bytes);
    // OnBestQueues and OnOrderQueues dereference `items` without testing it; this check is what
    // allows that.
    if (!named || !named->items) return std::nullopt;
    return named;
}

// What a tick reply leaves to be written once the table lock is free.
struct TTickFiles {
    TStockData shell;  // item, segments and deals, sharing the record's lists
    bool dealsRebuilt = false;
};

}  // namespace

// State of the service shared with waits that may outlive it: the order-detail flag and the tick
// files awaiting a write.
struct TLevel2State {
    std::atomic<std::uint8_t> orderDetailBusy{0};
    std::atomic<std::uint64_t> orderDetailRequest{0};  // number of the latest order-detail request
    // Set by EndWaits to make WaitForOrderDetails give up early.
    std::atomic<bool> ending{false};

    // A back-fill chain writes its files when it ends, and meanwhile each time it has gathered
    // as many ticks again as the file holds: over a whole chain the files take at most three
    // times their final size, however long the chain runs. Ticks added at the end are appended.
    struct TickFile {
        // The record gained ticks that the file does not hold yet. Stays set over several replies
        // until Write clears it.
        bool dirty = false;
        // The same for the deal list, which has a file of its own.
        bool dealsDirty = false;
        TTickFileShape written;        // the tick file as last written
        std::size_t writtenTicks = 0;  // the ticks it holds
    };
    // The caller holds filesLock, which guards `state`. The shell must carry the item, the
    // segments and the deals, because both files are written from it.
    void Write(const TLocalData& local, TickFile& state, const TStockData& shell) {
        local.WriteL2DealFile(shell, state.written);
        if (state.dealsDirty) local.WriteDealFile(shell);
        state.dirty = state.dealsDirty = false;
        // Counted anew from the shape just written, since OnTicks compares the ticks now held with
        // this number to decide on the next write.
        state.writtenTicks = 0;
        for (const TTickFileSegment& segment : state.written) state.writtenTicks += segment.ticks;
    }
    // Guards tickFiles and stays locked during a write, so two writes of tick files never overlap.
    std::mutex filesLock;
    std::map<std::int64_t, TickFile> tickFiles;
};

// Rides in an order-detail request's callback: when the last copy of the request goes, answered
// or dropped unanswered, the wait for it ends (unless a newer request took over the flag).
class TOrderDetailGuard {
public:
    // Holding the state by shared pointer lets the guard go after the service itself has gone.
    TOrderDetailGuard(std::shared_ptr<TLevel2State> state, std::uint64_t number)
        : state_(std::move(state)), number_(number) {}
    ~TOrderDetailGuard() {
        // With request 7 still queued, request 8 raises the latest number to 8. When the guard of
        // 7 goes, 8 is not 7 and the flag stays set for request 8.
        if (state_->orderDetailRequest.load() == number_) state_->orderDetailBusy.store(0);
    }
    // A copied guard would clear the flag when the copy went, with the request still under way.
    // Copies of the request therefore share one guard through a shared pointer.
    TOrderDetailGuard(const TOrderDetailGuard&) = delete;
    TOrderDetailGuard& operator=(const TOrderDetailGuard&) = delete;

private:
    std::shared_ptr<TLevel2State> state_;
    std::uint64_t number_;
};

TLevel2Service::TLevel2Service(THubContext& hub, std::chrono::milliseconds orderDetailWait)
    : THubServiceOf(hub), orderDetailWait_(orderDetailWait), state_(std::make_shared<TLevel2State>()) {}

TLevel2Service::~TLevel2Service() = default;

// Nothing here clears the flag again, so waits begun after this call end early too.
void TLevel2Service::EndWaits() { state_->ending.store(true); }

// --- Families --------------------------------------------------------------------------------------

const TLevel2Service::TFamily<TTickAsk, TTickReply> TLevel2Service::Ticks{
    .type = kTickRequestType, .name = "ticks", .priority = kTickPriority, .build = &BuildTicks,
    .decode = &DecodeTickReply, .apply = &OnTicks, .arrived = TDataArrivedKind::Ticks};
// DecodeNamed rather than DecodeWhole: a reply whose items do not decode still reaches the handler
// with its security, and the handler then keeps the old list but reports an arrival.
const TLevel2Service::TFamily<std::int64_t, TNamedReply<std::vector<TL2PriceTrans>>> TLevel2Service::PriceLevelDeals{
    .type = kPriceLevelDealsRequestType, .name = "deals by price", .priority = kLevel2Priority,
    .build = &BuildSecurity, .decode = &DecodeNamed<&DecodePriceLevelReply>, .apply = &OnPriceLevelDeals,
    .arrived = TDataArrivedKind::PriceLevelDeals};
// The priority given here is replaced for each send, as RequestCancelDetails picks one per side.
const TLevel2Service::TFamily<TCancelAsk, TNamedReply<TCancelReply>> TLevel2Service::CancelDetails{
    .type = kCancelDetailsRequestType, .name = "cancellations", .priority = kLevel2Priority,
    .build = &BuildCancelDetails, .decode = &DecodeNamed<&DecodeCancelReply>, .apply = &OnCancelDetails,
    .arrived = TDataArrivedKind::Cancellations};
// DecodeWhole is needed here because the handler uses the queues without testing for them.
const TLevel2Service::TFamily<std::int64_t, TNamedReply<TBestQueueReply>> TLevel2Service::BestQueues{
    .type = kBestQueuesRequestType, .name = "best queues", .priority = kLevel2Priority, .build = &BuildBestQueues,
    .decode = &DecodeWhole<&DecodeBestQueueReply>, .apply = &OnBestQueues, .arrived = TDataArrivedKind::OrderQueues};
// No arrival kind is set, in step with OnOrderQueues, which returns nothing on every path.
const TLevel2Service::TFamily<std::int64_t, TNamedReply<TOrderQueueReply>> TLevel2Service::OrderQueues{
    .type = kOrderQueuesRequestType, .name = "full queues", .priority = kBookPriority, .build = &BuildSecurity,
    .decode = &DecodeWhole<&DecodeOrderQueueReply>, .apply = &OnOrderQueues};
// Arrives under the same kind as the best queues, so a listener cannot tell the two apart by kind
// alone.
const TLevel2Service::TFamily<TOrderDetailAsk, TNamedReply<TOrderDetailReply>> TLevel2Service::OrderDetails{
    .type = kOrderDetailsRequestType, .name = "order details", .priority = kLevel2Priority,
    .build = &BuildOrderDetails, .decode = &DecodeNamed<&DecodeOrderDetailReply>, .apply = &OnOrderDetails,
    .arrived = TDataArrivedKind::OrderQueues};
const TLevel2Service::TFamily<TRelatedAsk, TNamedReply<std::vector<TSZFullTransReturnItem>>>
    TLevel2Service::RelatedQuotes{
        .type = kRelatedQuotesRequestType, .name = "related quotes", .priority = kBookPriority,
        .build = &BuildRelatedQuotes, .decode = &DecodeNamed<&DecodeRelatedQuoteReply>, .apply = &OnRelatedQuotes,
        .arrived = TDataArrivedKind::Statistics};

// Finds the record by the security named in the reply, not by the one asked for. Callers hold the
// table lock and use the pointer only while they hold it. Unknown securities (inner code 0) and
// indices give null.
TStockData* TLevel2Service::StockOf(const TSecPayload& sec) const {
    TSecurityTables& tables = *hub_.tables;
    const std::int64_t code = tables.InnerCodeOf(sec.code, sec.market);
    return code == 0 || tables.IsIndex(code) ? nullptr : tables.FindStock(code);
}

// --- Builders --------------------------------------------------------------------------------------

std::string TLevel2Service::BuildTicks(const TLevel2Service& self, std::int32_t, const TTickAsk& ask) {
    // An empty body is how the builders refuse. Indices have no ticks to ask for, and a count of 0
    // or less would ask for nothing.
    if (self.hub_.tables->IsIndex(ask.code) || ask.count <= 0) return {};
    return BuildTickRequest(self.hub_.RequestSecurityOf(ask.code), ask.start, ask.count);
}

std::string TLevel2Service::BuildSecurity(const TLevel2Service& self, std::int32_t type, const std::int64_t& code) {
    const TSecurityTables& tables = *self.hub_.tables;
    // FindSecurity gives a negative number for a code that is not in the tables.
    if (tables.IsIndex(code) || tables.FindSecurity(code) < 0) return {};
    return BuildSecurityRequest(type, self.hub_.RequestSecurityOf(code));
}

std::string TLevel2Service::BuildBestQueues(const TLevel2Service& self, std::int32_t type, const std::int64_t& code) {
    // Best queues are asked for only while the Level-2 preference is on; the other checks are left
    // to BuildSecurity.
    if (!self.hub_.config->GetLevel2SH()) return {};
    return BuildSecurity(self, type, code);
}

std::string TLevel2Service::BuildCancelDetails(const TLevel2Service& self, std::int32_t, const TCancelAsk& ask) {
    // The number of cancellations held is the start index, so the reply carries on where the list
    // ends.
    return BuildCancelDetailsRequest(self.hub_.RequestSecurityOf(ask.code), ask.side, ask.held);
}

std::string TLevel2Service::BuildOrderDetails(const TLevel2Service& self, std::int32_t, const TOrderDetailAsk& ask) {
    return BuildOrderDetailsRequest(self.hub_.RequestSecurityOf(ask.code), ask.side, ask.price);
}

std::string TLevel2Service::BuildRelatedQuotes(const TLevel2Service& self, std::int32_t, const TRelatedAsk& ask) {
    // A stock without related securities has nothing to ask about.
    if (ask.related.empty()) return {};
    return BuildRelatedQuotesRequest(self.hub_.RequestSecurityOf(ask.code), ask.related);
}

// --- Ticks -----------------------------------------------------------------------------------------

bool TLevel2Service::SendTicks(const TTickAsk& ask, std::uint8_t priority) {
    // The caller's priority replaces the family's: 1 for windows somebody asked for, 0 for
    // back-fill steps.
    return Send(*this, Ticks, ask, AtPriority(priority));
}

// Asks only for the part of the window that is not held. `noBackFill` travels with the request,
// and OnTicks then starts no chain from its reply.
void TLevel2Service::RequestTicks(std::int32_t count, std::int32_t start, bool noBackFill, std::int64_t code) {
    TSecurityTables& tables = *hub_.tables;
    if (tables.IsIndex(code)) return;
    std::optional<TTickWindow> window;
    {
        auto lock = tables.Lock();
        const TStockData* stock = tables.FindStock(code);
        if (!stock) return;
        // For 100 ticks from 500 with a segment covering 450 to 560, the window starts at 560. The
        // 40 ticks left are widened to 250, or to 140 when the next segment starts at 700.
        window = MissingTickWindow(stock->tickSegments, count, start);
    }
    if (window) SendTicks({code, window->start, window->count, noBackFill, false}, kTickPriority);
}

// Gives at once what is held, with zeros in the gaps, and asks for the missing part. That part
// reaches the record through OnTicks, so the caller sees it on a later call. Reading a window may
// also start the back-fill. `total` keeps its old value for an index, an unknown security or a
// record without segments.
void TLevel2Service::GetTicks(std::vector<TL2FullTrans>& ticks, std::int32_t& total, std::int32_t count,
                              std::int32_t start, std::int64_t code) {
    // Cleared before the first return, so a refused call leaves no ticks of an earlier one behind.
    ticks.clear();
    TSecurityTables& tables = *hub_.tables;
    if (tables.IsIndex(code)) return;
    std::optional<TTickWindow> missing;
    {
        auto lock = tables.Lock();
        const TStockData* stock = tables.FindStock(code);
        if (!stock) return;
        // Taken under the same lock as the copy, so both describe the same segments.
        missing = MissingTickWindow(stock->tickSegments, count, start);
        ticks = CopyTickWindow(stock->tickSegments, count, start, total);
    }
    // Asked for once the lock was left: the channel's queue is never taken under the table lock.
    if (missing) SendTicks({code, missing->start, missing->count, false, false}, kTickPriority);
}

// Writes ticks gathered by a chain whose last request came back empty; otherwise they would wait
// in memory for a later reply.
void TLevel2Service::FlushTickFiles(std::int64_t code) {
    {
        std::lock_guard guard(state_->filesLock);
        auto it = state_->tickFiles.find(code);
        // Checked first so that nothing is copied when there is nothing to write.
        if (it == state_->tickFiles.end() || !it->second.dirty) return;
    }
    TStockData shell;
    {
        TSecurityTables& tables = *hub_.tables;
        auto lock = tables.Lock();
        const TStockData* stock = tables.FindStock(code);
        if (!stock) return;
        // The shell is filled under the table lock and written without it, so a slow disk does not
        // hold up readers of the tables.
        shell.item = stock->item;
        shell.tickSegments = stock->tickSegments;
        shell.deals = stock->deals;
    }
    std::lock_guard guard(state_->filesLock);
    state_->Write(*hub_.local, state_->tickFiles[code], shell);
}

// Scales the ticks, merges them into the record, chooses the next back-fill step and decides
// whether to write the files. An answered reply that does not decode still runs through: a
// requested window can then start the back-fill, while a back-fill step ends it.
std::optional<std::int64_t> TLevel2Service::OnTicks(TLevel2Service& self, std::int32_t, const TTickAsk& ask,
                                                    TAnswer<TTickReply>& answer) {
    const std::int64_t code = ask.code;
    // Without an answer there is nothing to merge and no further step, so what the chain has
    // gathered is written now.
    if (answer.Empty()) {
        self.FlushTickFiles(code);
        return std::nullopt;
    }
    std::optional<TTickReply>& decoded = answer.reply;
    // A reply that does not answer the window asked for counts as one without ticks.
    if (decoded && !TickReplyAnswers(*decoded, TTickWindow{ask.start, ask.count})) decoded.reset();
    TSecurityTables& tables = *self.hub_.tables;
    // The merge and the deal list are built on a copy outside the table lock, so a window's copy
    // of the record never waits for them; the lock is held to take the copy and to put the result
    // back. Should the segments have changed meanwhile, the merge is done again under the lock.
    TL2FullTransAll held;
    TDealRebuild rebuild = TDealRebuild::None;
    {
        auto lock = tables.Lock();
        const TStockData* stock = tables.FindStock(code);
        if (!stock) return std::nullopt;
        // This copy is also the reference by which the second lock tells whether the segments
        // changed meanwhile.
        held = stock->tickSegments;
        if (decoded) {
            const float lot = TickLot(stock->item.kind);
            // Scaled once, before either merge: with a lot of 100, a volume of 5 becomes 500. The
            // merge under the lock must not scale again.
            for (auto& tick : decoded->ticks) tick.volume *= lot;
            const bool shanghai = stock->item.market == common::kMarketShanghai;
            // Decided once and used for both merges, so a change of the preference in between
            // cannot mix two ways of building the deals.
            rebuild = !shanghai ? TDealRebuild::Shenzhen
                      : self.hub_.config->GetLevel2SH() ? TDealRebuild::None
                                                        : TDealRebuild::Shanghai;
        }
    }
    // Stands when nothing was decoded: no ticks added and no deals, so the record stays as it is.
    TTickMerge merge{held, 0, std::nullopt};
    // The ticks are passed as a copy because the merge under the lock may need them again; only
    // that one moves them out.
    if (decoded) merge = MergeTickReply(held, decoded->start, decoded->ticks, rebuild);
    std::optional<TTickWindow> next;
    TTickFiles files;
    {
        auto lock = tables.Lock();
        TStockData* stock = tables.FindStock(code);
        if (!stock) return std::nullopt;
        // Two empty lists count as unchanged even if they share nothing.
        const bool unchanged = stock->tickSegments.SharesWith(held) || (stock->tickSegments.Empty() && held.Empty());
        if (decoded && !unchanged)
            merge = MergeTickReply(stock->tickSegments, decoded->start, std::move(decoded->ticks), rebuild);
        // A reply that covers no new position leaves the stored segments alone.
        if (merge.added > 0) stock->tickSegments = merge.segments;
        if (merge.deals) {
            stock->deals.Replace(std::move(*merge.deals));
            files.dealsRebuilt = true;
        }
        // A back-fill step that brought nothing new ends the chain; asking again would only repeat it.
        if (!ask.noBackFill && !(ask.backFill && merge.added == 0)) next = BackFillWindow(stock->tickSegments);
        // Taken under the same lock as the merge, so the files show one state of the record.
        files.shell.item = stock->item;
        files.shell.tickSegments = stock->tickSegments;
        files.shell.deals = stock->deals;
    }
    const std::int64_t added = merge.added;
    // Sent with both locks free. If the send fails the chain is over, and the files are written
    // below instead of waiting for a reply.
    const bool chainGoesOn =
        next && self.SendTicks({code, next->start, next->count, false, true}, kBackFillPriority);
    {
        std::lock_guard guard(self.state_->filesLock);
        auto& state = self.state_->tickFiles[code];
        // Kept from earlier replies, so a last step that adds nothing still writes what the steps
        // before it gathered.
        state.dirty = state.dirty || added > 0;
        state.dealsDirty = state.dealsDirty || files.dealsRebuilt;
        std::size_t held = 0;
        for (const auto& segment : files.shell.tickSegments) held += segment.ticks.Size();
        // With 1000 ticks in the file, a running chain writes again at 2000. With none written yet
        // the limit is 0, so the first step that adds ticks writes at once.
        if (state.dirty && (!chainGoesOn || held >= 2 * state.writtenTicks))
            self.state_->Write(*self.hub_.local, state, files.shell);
    }
    // Returned even when no tick was new.
    return code;
}

// --- Deals by price and cancellations -----------------------------------------------------------------

std::optional<std::int64_t> TLevel2Service::OnPriceLevelDeals(
    TLevel2Service& self, std::int32_t, const std::int64_t&, TAnswer<TNamedReply<std::vector<TL2PriceTrans>>>& answer) {
    // Empty only when the security could not be read.
    if (!answer.reply) return std::nullopt;
    const auto& items = answer.reply->items;
    TStockData shell;
    {
        auto lock = self.hub_.tables->Lock();
        TStockData* stock = self.StockOf(answer.reply->sec);
        if (!stock) return std::nullopt;
        // The reply replaces the whole list; one that did not decode leaves the old list in place.
        if (items) stock->priceLevels.Replace(*items);
        shell.item = stock->item;
        shell.priceLevels = stock->priceLevels;
    }
    // Written after the lock is left, and only when the list was replaced.
    if (items) self.hub_.local->WritePriceDetailFile(shell);
    return 0;
}

// Asks for both sides, each from the end of what is held. With 120 buys held the request starts at
// 120, and a reply of 30 makes the list 150 long.
void TLevel2Service::RequestCancelDetails(std::int64_t code) {
    TSecurityTables& tables = *hub_.tables;
    if (tables.IsIndex(code)) return;
    std::int32_t held[2] = {0, 0};
    {
        auto lock = tables.Lock();
        const TStockData* stock = tables.FindStock(code);
        if (!stock) return;
        held[0] = static_cast<std::int32_t>(stock->cancelledBuys.Size());
        held[1] = static_cast<std::int32_t>(stock->cancelledSells.Size());
    }
    // Two separate requests, sent after the lock was left. The buys go at priority 2 and the sells
    // at 1.
    for (std::uint8_t side : {0, 1})
        Send(*this, CancelDetails, TCancelAsk{code, side, held[side]},
             AtPriority(side == 0 ? kBookPriority : kLevel2Priority));
}

std::optional<std::int64_t> TLevel2Service::OnCancelDetails(TLevel2Service& self, std::int32_t, const TCancelAsk&,
                                                            TAnswer<TNamedReply<TCancelReply>>& answer) {
    if (!answer.reply) return std::nullopt;
    const auto& cancels = answer.reply->items;
    bool changed = false;
    TStockData shell;
    {
        auto lock = self.hub_.tables->Lock();
        TStockData* stock = self.StockOf(answer.reply->sec);
        if (!stock) return std::nullopt;
        // The lot depends on the kind of the security, so the record must be found first.
        // `changed` stays false when the reply reaches past kMaxCancelDetails.
        if (cancels) changed = ApplyCancelReply(*stock, *cancels, LotOf(stock->item.kind));
        shell.item = stock->item;
        // One reply carries one side, but the shell takes both lists for the file.
        shell.cancelledBuys = stock->cancelledBuys;
        shell.cancelledSells = stock->cancelledSells;
    }
    if (changed) self.hub_.local->WriteCancelDetailFile(shell);
    return 0;
}

// --- Order queues --------------------------------------------------------------------------------------

std::optional<std::int64_t> TLevel2Service::OnBestQueues(TLevel2Service& self, std::int32_t, const std::int64_t&,
                                                         TAnswer<TNamedReply<TBestQueueReply>>& answer) {
    if (!answer.reply) return std::nullopt;
    // Held to the end of the function, since only the record is touched here and no file is
    // written.
    auto lock = self.hub_.tables->Lock();
    TStockData* stock = self.StockOf(answer.reply->sec);
    if (!stock) return std::nullopt;
    ApplyBestQueues(*stock, *answer.reply->items);
    return 0;
}

std::optional<std::int64_t> TLevel2Service::OnOrderQueues(TLevel2Service& self, std::int32_t, const std::int64_t&,
                                                          TAnswer<TNamedReply<TOrderQueueReply>>& answer) {
    if (!answer.reply) return std::nullopt;
    // Refers into the answer, not the record, so it may still be read after the lock is left.
    const TOrderQueueReply& queues = *answer.reply->items;
    {
        auto lock = self.hub_.tables->Lock();
        TStockData* stock = self.StockOf(answer.reply->sec);
        if (!stock) return std::nullopt;
        ApplyOrderQueues(stock->orderQueues, queues);
    }
    // Queues emptied because the counts disagreed are not logged; only a reply that itself holds
    // an empty side is.
    if (queues.countsAgree && (queues.bids.empty() || queues.asks.empty())) DebugLogToFile("Order queue = 0");
    // No event: the panels read the queues on their next repaint.
    return std::nullopt;
}

// --- Order details ------------------------------------------------------------------------------------

bool TLevel2Service::QueueOrderDetails(int pair, std::int16_t side, float price, std::int64_t code) {
    const TSecurityTables& tables = *hub_.tables;
    // Refused before the flag is touched, so a refused call neither starts a wait nor ends one
    // under way.
    if (tables.IsIndex(code) || tables.FindSecurity(code) < 0) return false;
    // Raised before the flag is set. The other way round, an older guard going between the two
    // steps would still match and clear the flag just set.
    const std::uint64_t number = ++state_->orderDetailRequest;
    // Set before the request leaves, or a quick answer could clear the flag first and leave it set
    // with nothing to wait for.
    state_->orderDetailBusy.store(1);
    // The guard goes with the last copy of the request: a dropped request clears the flag too.
    auto guard = std::make_shared<TOrderDetailGuard>(state_, number);
    return Request(OrderDetails, TOrderDetailAsk{code, side, price, pair, std::move(guard)});
}

// Pair 1 fills slot 1 or 2, depending on the side in the reply. The three pairs share one busy
// flag, which belongs to the latest request.
bool TLevel2Service::RequestOrderDetails(std::int16_t side, float price, std::int64_t code) {
    return QueueOrderDetails(1, side, price, code);
}
// Pair 2 fills slot 3 when the reply's side is not 0, and slot 4 when it is.
bool TLevel2Service::RequestBuyOrderDetails(std::int16_t side, float price, std::int64_t code) {
    return QueueOrderDetails(2, side, price, code);
}
// Pair 3 fills slot 5 or 6 by the same rule.
bool TLevel2Service::RequestSellOrderDetails(std::int16_t side, float price, std::int64_t code) {
    return QueueOrderDetails(3, side, price, code);
}

bool TLevel2Service::OrderDetailBusy() const { return state_->orderDetailBusy.load() != 0; }

// Handles messages until the flag clears, EndWaits is called, the hub goes offline or the time
// limit passes. True means that no request is pending, not that details arrived: a dropped request
// clears the flag as well.
bool TLevel2Service::WaitForOrderDetails() {
    // Only copies are used while messages are handled: the hub may be destroyed meanwhile.
    const std::shared_ptr<TLevel2State> state = state_;
    const auto config = hub_.config;
    platform::PumpMessagesUntil(
        [&] { return state->orderDetailBusy.load() == 0 || state->ending.load() || !config->GetOnline(); },
        orderDetailWait_);
    return state->orderDetailBusy.load() == 0;
}

std::optional<std::int64_t> TLevel2Service::OnOrderDetails(TLevel2Service& self, std::int32_t,
                                                           const TOrderDetailAsk& ask,
                                                           TAnswer<TNamedReply<TOrderDetailReply>>& answer) {
    bool applied = false;
    if (answer.reply && answer.reply->items) {
        auto lock = self.hub_.tables->Lock();
        if (TStockData* stock = self.StockOf(answer.reply->sec)) {
            // The pair comes from the request and the side from the reply; both are needed to
            // choose the slot.
            ApplyOrderDetails(*stock, ask.pair, *answer.reply->items);
            applied = true;
        }
    }
    self.state_->orderDetailBusy.store(0);
    if (!applied) return std::nullopt;
    return 0;
}

// --- Related quotes --------------------------------------------------------------------------------------

void TLevel2Service::RequestRelatedQuotes(std::int64_t code) {
    TSecurityTables& tables = *hub_.tables;
    if (tables.IsIndex(code)) return;
    TRelatedAsk ask{code, {}};
    {
        auto lock = tables.Lock();
        const TStockData* stock = tables.FindStock(code);
        if (!stock) return;
        const auto& lists = stock->related.lists;
        for (const auto& e : lists.convertibles) ask.related.push_back({TextOf(e.code), e.market});
        for (const auto& e : lists.bonds) ask.related.push_back({TextOf(e.code), e.market});
        for (const auto& e : lists.callWarrants) ask.related.push_back({TextOf(e.code), e.market});
        for (const auto& e : lists.putWarrants) ask.related.push_back({TextOf(e.code), e.market});
    }
    Request(RelatedQuotes, std::move(ask));
}

std::optional<std::int64_t> TLevel2Service::OnRelatedQuotes(
    TLevel2Service& self, std::int32_t, const TRelatedAsk&,
    TAnswer<TNamedReply<std::vector<TSZFullTransReturnItem>>>& answer) {
    if (!answer.reply) return std::nullopt;
    const auto& items = answer.reply->items;
    {
        TSecurityTables& tables = *self.hub_.tables;
        auto lock = tables.Lock();
        TStockData* stock = self.StockOf(answer.reply->sec);
        if (!stock) return std::nullopt;
        if (items) {
            // The lookup runs with the table lock held, like the rest of this block. A code it
            // does not know gives 0, and that item is skipped.
            ApplyRelatedQuotes(stock->related, *items, [&tables](const std::string& text, std::uint8_t market) {
                return tables.InnerCodeOf(text, market);
            });
            // The items are also kept as received, including those that matched no entry.
            stock->relatedReply.items.Replace(*items);
        }
    }
    return 0;
}

}  // namespace velmora

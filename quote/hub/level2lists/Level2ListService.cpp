// The Level-2 list and statistics families, the copies of the lists and the relative change.
#include "quote/hub/level2lists/Level2ListService.h"

#include <exception>
#include <functional>

#include "common/ClientMessages.h"
#include "common/SetwellCenter.h"
#include "common/Tickerbook.h"
#include "quote/hub/store/HistoryDataCenter.h"
#include "quote/hub/quotes/QuoteService.h"
#include "quote/hub/store/LocalData.h"
#include "quote/hub/tables/SecurityTables.h"

namespace velmora {
namespace {

// Ties each Level-2 list and statistics request to a builder, an apply function and, for replies
// that start with a security, a decoder, through one constant family object per request type.
// Replies to the market lists change lists_ under the table lock, statistics of one stock go into
// that stock's record in the tables, and market-wide statistics are handed to the asker's
// callback. The getters take the same lock and return copies, so their callers need none. Cache
// writes of the lists and day series work on copies taken under the lock and run after it is
// released.
constexpr std::uint8_t kLevel2ListPriority = 1;

// The cache write of a list reply, holding a copy of the list it writes (none for the alerts,
// which have no cache of their own).
std::function<void(const TLocalData&)> CacheWriteOf(std::int32_t type, std::size_t list, const TLevel2MarketLists& lists) {
    // Each lambda captures its data by value, so the write can run after the lock is gone, when
    // lists may already have changed again.
    switch (type) {
        case kIndustryStatsRequestType:
            return [block = lists.industryStats](const TLocalData& store) { store.WriteIndustryCaps(block); };
        case kIndustryStocksRequestType:
            // One reply concerns one industry, but the cache write takes the whole set, so the
            // lists of all industries are copied.
            return [industries = lists.industryStocks](const TLocalData& store) { store.WriteIndustryRank(industries); };
        case kActiveStocksRequestType:
            // The list index is captured beside the copy because the threshold written with the
            // items is looked up by it in the table.
            return [list, copy = lists.activeStocks[list]](const TLocalData& store) {
                store.WriteActivityStocks(TLevel2MarketLists::kActivityThresholds[list], copy.stamp, copy.items);
            };
        case kBigDealStocksRequestType:
            return [list, copy = lists.bigDeals[list]](const TLocalData& store) {
                store.WriteBigDealStocks(TLevel2MarketLists::kBigDealThresholds[list], copy.stamp, copy.items);
            };
        case kHighTurnoverRequestType:
            return [list, copy = lists.highTurnover[list]](const TLocalData& store) {
                store.WriteHandRateStocks(copy.stamp, copy.items, TLevel2MarketLists::kHandRates[list]);
            };
        case kLevel2RankingsRequestType:
            return [block = lists.level2Rankings](const TLocalData& store) { store.WriteL2Rank(block); };
        // For the alerts this is an empty function, which OnList tests before it calls.
        default: return {};
    }
}

}  // namespace

// --- Families --------------------------------------------------------------------------------------

const TLevel2ListService::TFamily<int, TRawReply> TLevel2ListService::RankingBlock{
    .type = kRankingBlockRequestType, .name = "ranking block", .priority = kLevel2ListPriority,
    .build = &BuildRankingBlock, .apply = &OnRankingBlock, .arrived = TDataArrivedKind::Statistics};
// The families of market lists have no decode step: the apply function gets the raw bytes, which
// are checked against what they announce while they are applied.
const TLevel2ListService::TFamily<TNothingAsked, TRawReply> TLevel2ListService::IndustryStats{
    .type = kIndustryStatsRequestType, .name = "industry statistics", .priority = kLevel2ListPriority,
    .build = &BuildWholeList, .apply = &OnList<TNothingAsked>, .arrived = TDataArrivedKind::Quote};
const TLevel2ListService::TFamily<int, TRawReply> TLevel2ListService::IndustryStocks{
    .type = kIndustryStocksRequestType, .name = "industry stocks", .priority = kLevel2ListPriority,
    .build = &BuildIndustryStocks, .apply = &OnList<int>, .arrived = TDataArrivedKind::Quote};
const TLevel2ListService::TFamily<std::int32_t, TRawReply> TLevel2ListService::ActiveStocks{
    .type = kActiveStocksRequestType, .name = "active stocks", .priority = kLevel2ListPriority,
    .build = &BuildThresholdList, .apply = &OnList<std::int32_t>, .arrived = TDataArrivedKind::Quote};
const TLevel2ListService::TFamily<std::int32_t, TRawReply> TLevel2ListService::BigDealStocks{
    .type = kBigDealStocksRequestType, .name = "big-deal stocks", .priority = kLevel2ListPriority,
    .build = &BuildThresholdList, .apply = &OnList<std::int32_t>, .arrived = TDataArrivedKind::Quote};
const TLevel2ListService::TFamily<double, TRawReply> TLevel2ListService::HighTurnoverStocks{
    .type = kHighTurnoverRequestType, .name = "high-turnover stocks", .priority = kLevel2ListPriority,
    .build = &BuildHighTurnover, .apply = &OnList<double>, .arrived = TDataArrivedKind::Quote};
const TLevel2ListService::TFamily<TNothingAsked, TRawReply> TLevel2ListService::Level2Rankings{
    .type = kLevel2RankingsRequestType, .name = "Level-2 rankings", .priority = kLevel2ListPriority,
    .build = &BuildWholeList, .apply = &OnList<TNothingAsked>, .arrived = TDataArrivedKind::Quote};
// The question carries nothing, yet the body differs from one request to the next, since
// BuildWholeList puts the next alert number in it.
const TLevel2ListService::TFamily<TNothingAsked, TRawReply> TLevel2ListService::UnusualStocks{
    .type = kUnusualStocksRequestType, .name = "unusual-stock alerts", .priority = kLevel2ListPriority,
    .build = &BuildWholeList, .apply = &OnList<TNothingAsked>, .arrived = TDataArrivedKind::Quote};

// In the families of one stock SplitSec first separates the security from the rest of the payload,
// and the apply function gets both. Designated initializers must follow the order in which the
// members are declared, so decode stays between build and apply.
const TLevel2ListService::TFamily<std::int64_t, TSecPayload> TLevel2ListService::DealStat{
    .type = kDealStatRequestType, .name = "deal statistics", .priority = kLevel2ListPriority, .build = &BuildStockStat,
    .decode = &SplitSec, .apply = &OnStockStat, .arrived = TDataArrivedKind::Statistics};
const TLevel2ListService::TFamily<std::int64_t, TSecPayload> TLevel2ListService::BigOrderStat{
    .type = kBigOrderStatRequestType, .name = "big-order statistics", .priority = kLevel2ListPriority,
    .build = &BuildStockStat, .decode = &SplitSec, .apply = &OnStockStat, .arrived = TDataArrivedKind::Statistics};
const TLevel2ListService::TFamily<std::int64_t, TSecPayload> TLevel2ListService::BigCancelStat{
    .type = kBigCancelStatRequestType, .name = "big-cancellation statistics", .priority = kLevel2ListPriority,
    .build = &BuildStockStat, .decode = &SplitSec, .apply = &OnStockStat, .arrived = TDataArrivedKind::Statistics};
const TLevel2ListService::TFamily<std::int64_t, TSecPayload> TLevel2ListService::StockStatList{
    .type = kStockStatListRequestType, .name = "stock statistics list", .priority = kLevel2ListPriority,
    .build = &BuildStockStat, .decode = &SplitSec, .apply = &OnStockStat,
    .arrived = TDataArrivedKind::StockStatList};
const TLevel2ListService::TFamily<std::int64_t, TSecPayload> TLevel2ListService::TractorStatList{
    .type = kTractorStatListRequestType, .name = "tractor statistics list", .priority = kLevel2ListPriority,
    .build = &BuildStockStat, .decode = &SplitSec, .apply = &OnStockStat,
    .arrived = TDataArrivedKind::TractorStatList};
const TLevel2ListService::TFamily<std::int64_t, TSecPayload> TLevel2ListService::OrderChips{
    .type = kOrderChipRequestType, .name = "order chips", .priority = kLevel2ListPriority, .build = &BuildStockStat,
    .decode = &SplitSec, .apply = &OnStockStat, .arrived = TDataArrivedKind::Minutes};

// The four day series are asked for by stock and date range. They share builder and apply
// function, and the request type decides which series a reply goes into.
const TLevel2ListService::TFamily<TSeriesAsk, TSecPayload> TLevel2ListService::HandRates{
    .type = kHandRateRequestType, .name = "hand rates", .priority = kLevel2ListPriority, .build = &BuildSeries,
    .decode = &SplitSec, .apply = &OnSeries, .arrived = TDataArrivedKind::Minutes};
const TLevel2ListService::TFamily<TSeriesAsk, TSecPayload> TLevel2ListService::InnerOuter{
    .type = kInnerOuterRequestType, .name = "inner and outer volumes", .priority = kLevel2ListPriority,
    .build = &BuildSeries, .decode = &SplitSec, .apply = &OnSeries, .arrived = TDataArrivedKind::Minutes};
const TLevel2ListService::TFamily<TSeriesAsk, TSecPayload> TLevel2ListService::TractorNums{
    .type = kTractorNumRequestType, .name = "tractor numbers", .priority = kLevel2ListPriority, .build = &BuildSeries,
    .decode = &SplitSec, .apply = &OnSeries, .arrived = TDataArrivedKind::Minutes};
const TLevel2ListService::TFamily<TSeriesAsk, TSecPayload> TLevel2ListService::BigOrders{
    .type = kBigOrdersRequestType, .name = "big orders", .priority = kLevel2ListPriority, .build = &BuildSeries,
    .decode = &SplitSec, .apply = &OnSeries, .arrived = TDataArrivedKind::Minutes};

// The five market-wide families name no arrival kind: the result reaches the asker through its
// callback and is not kept in lists_.
const TLevel2ListService::TFamily<TMarketStatsAsk, TRawReply> TLevel2ListService::BigBuyStats{
    .type = kBigBuyStatsRequestType, .name = "big buys of a market", .priority = kLevel2ListPriority,
    .build = &BuildMarketStats, .apply = &OnMarketStats};
const TLevel2ListService::TFamily<TMarketStatsAsk, TRawReply> TLevel2ListService::BigSellStats{
    .type = kBigSellStatsRequestType, .name = "big sells of a market", .priority = kLevel2ListPriority,
    .build = &BuildMarketStats, .apply = &OnMarketStats};
const TLevel2ListService::TFamily<TMarketStatsAsk, TRawReply> TLevel2ListService::BigBidCancelStats{
    .type = kBigBidCancelStatsRequestType, .name = "big bid cancellations of a market", .priority = kLevel2ListPriority,
    .build = &BuildMarketStats, .apply = &OnMarketStats};
const TLevel2ListService::TFamily<TMarketStatsAsk, TRawReply> TLevel2ListService::BigAskCancelStats{
    .type = kBigAskCancelStatsRequestType, .name = "big ask cancellations of a market", .priority = kLevel2ListPriority,
    .build = &BuildMarketStats, .apply = &OnMarketStats};
const TLevel2ListService::TFamily<TMarketStatsAsk, TRawReply> TLevel2ListService::MarketTractorStats{
    .type = kMarketTractorStatsRequestType, .name = "tractors of a market", .priority = kLevel2ListPriority,
    .build = &BuildMarketStats, .apply = &OnMarketStats};

// --- Builders --------------------------------------------------------------------------------------

std::string TLevel2ListService::BuildRankingBlock(const TLevel2ListService& self, std::int32_t, const int& page) {
    // Pages 80 to 89 pass, while 79 or 90 gives an empty body. The check has to come before the
    // cast to 16 bits, which would turn -1 into 65535.
    if (page < TLevel2MarketLists::kFirstRankingPage ||
        page >= TLevel2MarketLists::kFirstRankingPage + static_cast<int>(TLevel2MarketLists::kRankingPages))
        return {};
    if (!self.hub_.config->GetLevel2SH()) return {};
    return BuildRankingBlockRequest(static_cast<std::uint16_t>(page));
}

std::string TLevel2ListService::BuildIndustryStocks(const TLevel2ListService& self, std::int32_t, const int& industry) {
    // The industry is an index, 0 to 22 for the 23 industries, and is checked before it is used in
    // kIndustries. The request itself carries the code found there, not the index.
    if (industry < 0 || industry >= static_cast<int>(kIndustryCount)) return {};
    if (!self.hub_.config->GetLevel2SH()) return {};
    return BuildIndustryStocksRequest(kIndustries[static_cast<std::size_t>(industry)].code);
}

std::string TLevel2ListService::BuildThresholdList(const TLevel2ListService& self, std::int32_t type,
                                                   const std::int32_t& threshold) {
    if (!self.hub_.config->GetLevel2SH()) return {};
    // The threshold is first mapped to a place in the table, so a value that is not listed asks
    // for the first list. GetActiveStocks maps in the same way and therefore reads the list that
    // was asked for.
    if (type == kActiveStocksRequestType)
        return BuildActiveStocksRequest(TLevel2MarketLists::kActivityThresholds[ActivityListOf(threshold)]);
    // Big-deal thresholds are integers in the table but travel as a float, hence the cast.
    return BuildBigDealStocksRequest(
        static_cast<float>(TLevel2MarketLists::kBigDealThresholds[BigDealListOf(threshold)]));
}

std::string TLevel2ListService::BuildHighTurnover(const TLevel2ListService& self, std::int32_t, const double& rate) {
    if (!self.hub_.config->GetLevel2SH()) return {};
    // The caller and the table give the rate in percent, the request wants a fraction: a listed
    // rate of 5 would be sent as 0.05. A rate that is not listed falls back to the first one.
    const double listed = TLevel2MarketLists::kHandRates[HandRateListOf(rate)];
    return BuildHighTurnoverRequest(static_cast<float>(listed / 100));
}

std::string TLevel2ListService::BuildWholeList(const TLevel2ListService& self, std::int32_t type, const TNothingAsked&) {
    if (!self.hub_.config->GetLevel2SH()) return {};
    switch (type) {
        case kIndustryStatsRequestType: return BuildIndustryStatsRequest();
        case kLevel2RankingsRequestType: return BuildLevel2RankingsRequest();
        // The alerts are asked for from the next number on, so that a reply can be merged into
        // those already held. NextAlertNumber takes the table lock itself.
        default: return BuildUnusualStocksRequest(self.NextAlertNumber());
    }
}

std::string TLevel2ListService::BuildStockStat(const TLevel2ListService& self, std::int32_t type,
                                               const std::int64_t& code) {
    // An index has no such statistics, and a code that the code table does not know cannot be
    // turned into a code text and market. Both give an empty body.
    if (self.hub_.tables->IsIndex(code) || self.hub_.codes->IndexOf(code) < 0) return {};
    const TRequestSecurity security = self.hub_.RequestSecurityOf(code);
    return BuildStockStatRequest(type, security.code, security.market);
}

std::string TLevel2ListService::BuildSeries(const TLevel2ListService& self, std::int32_t type, const TSeriesAsk& ask) {
    // The same exclusions as in BuildStockStat. The two dates go into the body as they were given.
    if (self.hub_.tables->IsIndex(ask.code) || self.hub_.codes->IndexOf(ask.code) < 0) return {};
    const TRequestSecurity security = self.hub_.RequestSecurityOf(ask.code);
    return BuildSeriesRequest(type, security.code, security.market, ask.fromDate, ask.toDate);
}

std::string TLevel2ListService::BuildMarketStats(const TLevel2ListService&, std::int32_t type,
                                                 const TMarketStatsAsk& ask) {
    // The callback is the one place the result goes to, so a question without it has nothing to
    // ask for. OnMarketStats relies on this check and calls it without testing again.
    if (!ask.callback) return {};
    return BuildMarketStatsRequest(type, ask.market);
}

// --- Market lists (channel thread) -----------------------------------------------------------------

TInnerCodeOf TLevel2ListService::InnerCodeOf() const {
    // The tables are captured by reference, so the function must not outlive them. It is built
    // before the lock is taken but called by the decoding code while the lock is held.
    return [&tables = *hub_.tables](const std::string& code, std::uint8_t market) {
        return tables.InnerCodeOf(code, market);
    };
}

std::optional<std::int64_t> TLevel2ListService::OnRankingBlock(TLevel2ListService& self, std::int32_t, const int&,
                                                               TAnswer<TRawReply>& answer) {
    // An empty answer leaves the held pages as they are and reports no arrival.
    if (answer.Empty()) return std::nullopt;
    const TInnerCodeOf innerCodeOf = self.InnerCodeOf();
    {
        auto lock = self.hub_.tables->Lock();
        ApplyRankingReply(answer.bytes, self.lists_, innerCodeOf);
    }
    return 0;
}

// The asked value is ignored: which list changes is read from the reply alone and comes back in
// applied.list. A reply therefore lands in the list it names, whatever was asked.
template <typename Asked>
std::optional<std::int64_t> TLevel2ListService::OnList(TLevel2ListService& self, std::int32_t type, const Asked&,
                                                       TAnswer<TRawReply>& answer) {
    if (answer.Empty()) return std::nullopt;
    const TInnerCodeOf innerCodeOf = self.InnerCodeOf();
    TListApplied applied;
    // Only the list that changed is copied under the lock; its cache is written after it was left.
    std::function<void(const TLocalData&)> writeCache;
    {
        auto lock = self.hub_.tables->Lock();
        applied = ApplyLevel2ListReply(type, answer.bytes, self.lists_, innerCodeOf);
        // A replaced alert moves to the end, so positions that readers hold no longer fit. With 50
        // alerts held and one replaced, the length stays 50 and a reader asking from 50 gets
        // nothing; the new revision alone tells it to read again. Alerts that are only appended
        // leave the revision as it is.
        if (applied.alertsReplaced) ++self.alertRevision_;
        if (applied.changed) writeCache = CacheWriteOf(type, applied.list, self.lists_);
    }
    // The write goes to local storage, so it waits until the lock is released and does not hold up
    // the other users of the tables.
    if (writeCache) writeCache(*self.hub_.local);
    // This message is posted for each answer that is not empty, also when the reply changed
    // nothing.
    self.hub_.PostToHub(WM_HUB_LEVEL2_LISTS);
    // Merged alerts change what the quote views mark; new rankings what the chart's Level-2 strip
    // shows, which has nothing else to repaint it once the quotes stand still.
    if (applied.alertsChanged || (type == kLevel2RankingsRequestType && applied.changed)) return 0;
    // For the other lists the message posted above is the notice, and no arrival is reported.
    return std::nullopt;
}

// --- Copies ----------------------------------------------------------------------------------------

TLevel2MarketLists& TLevel2ListService::Lists() {
    // This returns a reference, not a copy, so the caller must hold the table lock for as long as
    // it uses the lists.
    VELMORA_EXPECTS(hub_.tables->LockHeld());
    return lists_;
}

// The revision rises as well, because a reader's position in the old alerts means nothing in the
// emptied list.
void TLevel2ListService::Clear() {
    auto lock = hub_.tables->Lock();
    lists_.Clear();
    ++alertRevision_;
}

// The caches are read into a local object first, so the lock is held only for the move. The move
// replaces all the lists, alerts included, so the revision must rise.
void TLevel2ListService::LoadCaches() {
    TLevel2MarketLists cached;
    cached.LoadFrom(*hub_.local);
    auto lock = hub_.tables->Lock();
    lists_ = std::move(cached);
    ++alertRevision_;
}

TRankingPageBlock TLevel2ListService::GetRankingBlock(int page) const {
    // Page 80 is index 0 and page 89 index 9. Other pages give an empty block without taking the
    // lock.
    const int i = page - TLevel2MarketLists::kFirstRankingPage;
    if (i < 0 || i >= static_cast<int>(TLevel2MarketLists::kRankingPages)) return {};
    auto lock = hub_.tables->Lock();
    return lists_.rankingPages[static_cast<std::size_t>(i)];
}

TIndustryCapsBlock TLevel2ListService::GetIndustryStats() const {
    auto lock = hub_.tables->Lock();
    // The returned copy is made before the lock is released, because a return value is built
    // before local objects are destroyed. The other getters rely on this too.
    return lists_.industryStats;
}

TL2RankBlock TLevel2ListService::GetLevel2Rankings() const {
    auto lock = hub_.tables->Lock();
    return lists_.level2Rankings;
}

std::vector<TL2IndustryStocks> TLevel2ListService::GetIndustryStocks(int industry) const {
    // The same range as in BuildIndustryStocks; an industry outside it gives an empty list.
    if (industry < 0 || industry >= static_cast<int>(kIndustryCount)) return {};
    auto lock = hub_.tables->Lock();
    return lists_.industryStocks[static_cast<std::size_t>(industry)];
}

TStampedList<THighActivityStocks> TLevel2ListService::GetActiveStocks(std::int32_t threshold) const {
    auto lock = hub_.tables->Lock();
    // A threshold that is not in the table reads the first list, just as the builder asks for it.
    return lists_.activeStocks[ActivityListOf(threshold)];
}

TStampedList<TBigDealStocks> TLevel2ListService::GetBigDealStocks(std::int32_t threshold) const {
    auto lock = hub_.tables->Lock();
    return lists_.bigDeals[BigDealListOf(threshold)];
}

TStampedList<THighHandRateStocks> TLevel2ListService::GetHighTurnoverStocks(double ratePercent) const {
    auto lock = hub_.tables->Lock();
    // The rate is in percent, as in the question, not the fraction that is sent.
    return lists_.highTurnover[HandRateListOf(ratePercent)];
}

// Copies all the alerts. A reader that polls can use GetUnusualStocksFrom and take only what was
// added since its last call.
TChangeStocks TLevel2ListService::GetUnusualStocks() const {
    auto lock = hub_.tables->Lock();
    return lists_.unusualAlerts;
}

namespace {
// Copies the alerts from position `first` on, with the full length as the next position to ask
// from: of 5 alerts, `first` 3 gives the last two and length 5. Both callers hold the table lock.
TLevel2ListService::TAlertTail TailOf(const TChangeStocks& list, std::size_t first, std::uint64_t revision) {
    TLevel2ListService::TAlertTail tail;
    tail.length = list.size();
    tail.revision = revision;
    // With `first` at or past the end no alerts are copied, since an iterator beyond the end must
    // not be formed. Length and revision are still set, so the reader can notice that the list was
    // shortened.
    if (first < list.size()) tail.alerts.assign(list.begin() + static_cast<std::ptrdiff_t>(first), list.end());
    return tail;
}
}  // namespace

TLevel2ListService::TAlertTail TLevel2ListService::GetUnusualStocksFrom(std::size_t first) const {
    auto lock = hub_.tables->Lock();
    return TailOf(lists_.unusualAlerts, first, alertRevision_);
}

// Both alert lists share one revision, so a rise does not tell which of them changed; readers of
// either must start again from 0.
TLevel2ListService::TAlertTail TLevel2ListService::GetAttackStocksFrom(std::size_t first) const {
    auto lock = hub_.tables->Lock();
    return TailOf(lists_.attackAlerts, first, alertRevision_);
}

std::int32_t TLevel2ListService::NextAlertNumber() const {
    auto lock = hub_.tables->Lock();
    return lists_.unusualNextNumber;
}

// --- Statistics of one stock (channel thread) ----------------------------------------------------------

TStockData* TLevel2ListService::StockOf(const TSecPayload& sec) const {
    // The table lock must be held by the caller, and the pointer used only while it is, because it
    // points into the tables. The result is null for an index or a security without an inner code,
    // so callers must test it.
    TSecurityTables& tables = *hub_.tables;
    const std::int64_t code = tables.InnerCodeOf(sec.code, sec.market);
    return code == 0 || tables.IsIndex(code) ? nullptr : tables.FindStock(code);
}

std::optional<std::int64_t> TLevel2ListService::OnStockStat(TLevel2ListService& self, std::int32_t type,
                                                            const std::int64_t&, TAnswer<TSecPayload>& answer) {
    // Without a decoded security there is no stock to write to.
    if (!answer.reply) return std::nullopt;
    std::int64_t code = 0;
    {
        auto lock = self.hub_.tables->Lock();
        // The stock is the one the reply names, not the one that was asked about.
        TStockData* stock = self.StockOf(*answer.reply);
        // Data too short for its block or items changes nothing, and then no arrival is reported
        // either.
        if (!stock || !ApplyStockStat(type, answer.reply->rest, *stock)) return std::nullopt;
        // The code is read while the lock is held, as the record must not be touched afterwards.
        code = stock->item.innerCode;
    }
    // The order chips belong to the minute chart of the stock; the other statistics to the windows.
    return type == kOrderChipRequestType ? code : 0;
}

std::optional<std::int64_t> TLevel2ListService::OnSeries(TLevel2ListService& self, std::int32_t type,
                                                         const TSeriesAsk&, TAnswer<TSecPayload>& answer) {
    if (!answer.reply) return std::nullopt;
    // Holds the stock's identity and its four day series for the cache write after the lock. The
    // other fields keep their defaults, so nothing else may be read from it.
    TStockData copy;
    bool changed = false;
    {
        auto lock = self.hub_.tables->Lock();
        TStockData* stock = self.StockOf(*answer.reply);
        if (!stock) return std::nullopt;
        // The reply is merged by date. Held days 1 to 10 and a reply for 8 to 12 give held days 1
        // to 7 followed by the reply. Held days 2 to 10 and a reply for 1 to 3 give the reply
        // followed by held days 4 to 10.
        changed = ApplySeriesReply(type, answer.reply->rest, *stock);
        // Copied after the merge, so the cache gets the whole merged series and not just the days
        // of this reply.
        copy.item = stock->item;
        copy.handRates = stock->handRates;
        copy.innerOuter = stock->innerOuter;
        copy.tractorNums = stock->tractorNums;
        copy.bigOrders = stock->bigOrders;
    }
    // A reply that brought nothing new costs no write.
    if (changed) {
        const TLocalData& local = *self.hub_.local;
        switch (type) {
            case kHandRateRequestType: local.WriteHandRateHistory(copy); break;
            case kInnerOuterRequestType: local.WriteInnerOuterHistory(copy); break;
            case kTractorNumRequestType: local.WriteTractorNumHistory(copy); break;
            case kBigOrdersRequestType: local.WriteBigOrderHistory(copy); break;
            default: break;
        }
    }
    // The code is returned even when the series stayed the same; OnStockStat, in contrast, reports
    // nothing when its reply could not be applied.
    return copy.item.innerCode;
}

// --- Market-wide statistic lists (channel thread) ------------------------------------------------------

std::optional<std::int64_t> TLevel2ListService::OnMarketStats(TLevel2ListService& self, std::int32_t type,
                                                              const TMarketStatsAsk& ask, TAnswer<TRawReply>& answer) {
    auto call = [&](const TMarketStats& stats) {
        try {
            ask.callback(stats);
        } catch (const std::exception&) {
            // The caller's failure is its own; the channel goes on.
        }
    };
    if (answer.Empty()) {
        // An empty answer still reaches the caller, as an empty list. The type is filled in so
        // that one callback can serve several of the five requests.
        call(TMarketStats{type, {}, {}, {}});
        return std::nullopt;
    }
    const TInnerCodeOf innerCodeOf = self.InnerCodeOf();
    auto lock = self.hub_.tables->Lock();
    if (const auto stats = DecodeMarketStats(type, answer.bytes, innerCodeOf)) call(*stats);
    // No arrival is reported, since the callback has already delivered the result.
    return std::nullopt;
}

// --- Relative change -------------------------------------------------------------------------------

void TLevel2ListService::BuildRelativeChangeSeries(std::int32_t fromDate, std::int32_t toDate, std::int64_t code) {
    TSecurityTables& tables = *hub_.tables;
    {
        auto lock = tables.Lock();
        // An index is not compared with the composite; it gets no record here and the function
        // ends.
        TStockData* stock = tables.IsIndex(code) ? nullptr : tables.FindStock(code);
        const TIndexData* index = tables.FindIndex(kShanghaiCompositeIndex);
        if (!stock || !index) return;
        // Cleared before anything is built, so that an early return leaves an empty series and not
        // the one of an earlier range.
        stock->relativeChange.Clear();
        const std::int32_t today = tables.CodeTableDate();
        THisData2 stockBars;
        THisData2 indexBars;
        hub_.history->GetHisData(1, stockBars, code);
        hub_.history->GetHisData(1, indexBars, kShanghaiCompositeIndex);
        const auto& sn = stock->now;
        // Today's bar is made from the live quote, so that a range ending today can find its end
        // bar. It is appended after the history is loaded, because the bars must run in date
        // order.
        THistoryDataCenter::AppendQuoteBar(stockBars, today, sn.open, sn.high, sn.low, sn.price, sn.amount, sn.volume);
        const auto& xn = index->now;
        // The index needs the same day added, since a stock day without an index bar makes the
        // whole result empty. Its `value` takes the place of the stock's price.
        THistoryDataCenter::AppendQuoteBar(indexBars, today, xn.open, xn.high, xn.low, xn.value, xn.amount, xn.volume);
        if (stockBars.Size() == 0) return;
        // A stock going from 10.00 to 10.50 (+5%) while the composite goes from 3000 to 3030 (+1%)
        // has a relative change of +4% that day. If the index history does not cover the range the
        // series becomes empty, and a later call can fill it once the bars requested below have
        // come.
        stock->relativeChange.Replace(BuildRelativeChange(stockBars, indexBars, fromDate, toDate));
    }
    // The composite's missing bars are asked for once the lock was left.
    quotes_.RequestHistory(1, kShanghaiCompositeIndex);
}

}  // namespace velmora

// The hub's Level-2 market lists, rankings, statistics and series.
#include <exception>
#include <functional>

#include "quote/hub/DataCenter.h"
#include "quote/hub/Level2ListReplies.h"
#include "quote/hub/store/LocalData.h"

namespace velmora {
namespace {

// Requests the Level-2 lists, per-stock statistics and market-wide statistics, and puts their
// replies into the hub's tables. A request goes out through the queue with a handler that
// remembers its type; the handler passes the reply's bytes to a Receive method, which applies them
// under the table lock. Getters return copies taken under the same lock. Cache writes and arrival
// notices for the lists and stock data come after the lock is left, so they work on copies made
// inside it. Market-wide statistics are not stored but handed to the caller's callback.
constexpr std::uint8_t kListPriority = 1;

// The span only views the reply's buffer, so it must not be kept beyond the handler that received
// the reply.
std::span<const std::uint8_t> DataOf(const platform::MemoryStream& reply) { return reply.Data(); }

// The cache write of a list reply, holding a copy of the list it writes (none for the alerts,
// which have no cache of their own).
std::function<void(const TLocalData&)> CacheWriteOf(std::int32_t type, std::size_t list, const TLevel2MarketLists& lists) {
    // Each closure captures its data by value, because it runs after the table lock is left, when
    // the lists may already be changing again. A type without a cache yields an empty function,
    // which the caller tests before calling.
    switch (type) {
        case kIndustryStatsRequestType:
            return [block = lists.industryStats](const TLocalData& store) { store.WriteIndustryCaps(block); };
        case kIndustryStocksRequestType:
            // All industries are copied and written together, so the list position is not needed
            // here.
            return [industries = lists.industryStocks](const TLocalData& store) { store.WriteIndustryRank(industries); };
        case kActiveStocksRequestType:
            // The position is captured with the list because the same index picks the threshold
            // that the cache entry is written under. The big deals and turnover cases below pair
            // list and table entry in the same way.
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
        default: return {};
    }
}

}  // namespace

// --- Market lists ----------------------------------------------------------------------------------

void TDataCenter::QueueLevel2List(std::int32_t type, std::string body) {
    // Every list request in this section passes through here, so with this setting off none of
    // them is queued, and the getters go on returning what the tables already hold.
    if (!config_->GetLevel2SH()) return;
    QueueRequest(MarketRequest(std::move(body), kListPriority, [this, type](const std::string&, platform::MemoryStream& reply) {
        // Ranking pages have their own decoder and notice, so they branch off here; all other
        // types share ReceiveLevel2List.
        if (type == kRankingBlockRequestType) {
            ReceiveRankingBlock(DataOf(reply));
        } else {
            ReceiveLevel2List(type, DataOf(reply));
        }
    }));
}

void TDataCenter::RequestRankingBlock(int page) {
    // Valid pages run from kFirstRankingPage up to, but not including, that number plus
    // kRankingPages. GetRankingBlock accepts the same range, so a page that can be asked for can
    // also be read.
    if (page < TLevel2MarketLists::kFirstRankingPage ||
        page >= TLevel2MarketLists::kFirstRankingPage + static_cast<int>(TLevel2MarketLists::kRankingPages))
        return;
    QueueLevel2List(kRankingBlockRequestType, BuildRankingBlockRequest(static_cast<std::uint16_t>(page)));
}

void TDataCenter::RequestIndustryStats() { QueueLevel2List(kIndustryStatsRequestType, BuildIndustryStatsRequest()); }

void TDataCenter::RequestIndustryStocks(int industry) {
    // The industry is a position in kIndustries, not the code the server knows; the check must
    // come before the lookup that turns one into the other.
    if (industry < 0 || industry >= static_cast<int>(kIndustryCount)) return;
    QueueLevel2List(kIndustryStocksRequestType, BuildIndustryStocksRequest(kIndustries[static_cast<std::size_t>(industry)].code));
}

void TDataCenter::RequestActiveStocks(std::int32_t threshold) {
    // The caller's threshold is first mapped to a list position and the table's own value is sent.
    // GetActiveStocks maps its argument through the same function, so the same threshold leads to
    // the same list.
    QueueLevel2List(kActiveStocksRequestType, BuildActiveStocksRequest(TLevel2MarketLists::kActivityThresholds[ActivityListOf(threshold)]));
}

void TDataCenter::RequestBigDealStocks(std::int32_t threshold) {
    QueueLevel2List(kBigDealStocksRequestType,
        BuildBigDealStocksRequest(static_cast<float>(TLevel2MarketLists::kBigDealThresholds[BigDealListOf(threshold)])));
}

void TDataCenter::RequestHighTurnoverStocks(double ratePercent) {
    // The rate is matched to a table entry in percent but sent as a fraction: an entry of 5 would
    // go out as 0.05.
    const double rate = TLevel2MarketLists::kHandRates[HandRateListOf(ratePercent)];
    QueueLevel2List(kHighTurnoverRequestType, BuildHighTurnoverRequest(static_cast<float>(rate / 100)));
}

void TDataCenter::RequestLevel2Rankings() { QueueLevel2List(kLevel2RankingsRequestType, BuildLevel2RankingsRequest()); }

// The number sent is the one kept in the tables; NextAlertNumber reads it under the lock and
// releases it before the request is queued.
void TDataCenter::RequestUnusualStocks() { QueueLevel2List(kUnusualStocksRequestType, BuildUnusualStocksRequest(NextAlertNumber())); }

TRankingPageBlock TDataCenter::GetRankingBlock(int page) const {
    // Pages count from kFirstRankingPage while the array counts from 0, so the first page gives i
    // = 0. A page outside the range gives an empty block instead of an error.
    const int i = page - TLevel2MarketLists::kFirstRankingPage;
    if (i < 0 || i >= static_cast<int>(TLevel2MarketLists::kRankingPages)) return {};
    auto lock = LockTables();
    // The returned copy is made before the lock object is destroyed, so the caller gets a
    // consistent block. The other getters here rely on the same order.
    return level2Lists_.rankingPages[static_cast<std::size_t>(i)];
}

TIndustryCapsBlock TDataCenter::GetIndustryStats() const {
    auto lock = LockTables();
    return level2Lists_.industryStats;
}

TL2RankBlock TDataCenter::GetLevel2Rankings() const {
    auto lock = LockTables();
    return level2Lists_.level2Rankings;
}

std::vector<TL2IndustryStocks> TDataCenter::GetIndustryStocks(int industry) const {
    // Same range as in RequestIndustryStocks; a position outside it gives an empty vector.
    if (industry < 0 || industry >= static_cast<int>(kIndustryCount)) return {};
    auto lock = LockTables();
    return level2Lists_.industryStocks[static_cast<std::size_t>(industry)];
}

TStampedList<THighActivityStocks> TDataCenter::GetActiveStocks(std::int32_t threshold) const {
    auto lock = LockTables();
    // The threshold need not be passed exactly as the table has it: ActivityListOf picks the
    // position, as it did for the request.
    return level2Lists_.activeStocks[ActivityListOf(threshold)];
}

TStampedList<TBigDealStocks> TDataCenter::GetBigDealStocks(std::int32_t threshold) const {
    auto lock = LockTables();
    return level2Lists_.bigDeals[BigDealListOf(threshold)];
}

TStampedList<THighHandRateStocks> TDataCenter::GetHighTurnoverStocks(double ratePercent) const {
    auto lock = LockTables();
    return level2Lists_.highTurnover[HandRateListOf(ratePercent)];
}

TChangeStocks TDataCenter::GetUnusualStocks() const {
    auto lock = LockTables();
    return level2Lists_.unusualAlerts;
}

TChangeStocks TDataCenter::GetAttackStocks() const {
    auto lock = LockTables();
    return level2Lists_.attackAlerts;
}

std::int32_t TDataCenter::NextAlertNumber() const {
    auto lock = LockTables();
    return level2Lists_.unusualNextNumber;
}

void TDataCenter::ReceiveRankingBlock(std::span<const std::uint8_t> payload) {
    // An empty reply leaves the stored pages as they are and raises no notice.
    if (payload.empty()) return;
    // The reply names securities by code and market while the hub works with inner codes, so the
    // decoder is given this lookup to translate them.
    const TInnerCodeOf innerCodeOf = [this](const std::string& code, std::uint8_t market) {
        return tickerbook_->FindInnerCode(code, market);
    };
    {
        auto lock = LockTables();
        ApplyRankingReply(payload, level2Lists_, innerCodeOf);
    }
    // Sent after the block above has released the lock, so that listeners are not called while the
    // tables are held.
    NotifyDataArrived(TDataArrivedKind::Statistics);
}

void TDataCenter::ReceiveLevel2List(std::int32_t type, std::span<const std::uint8_t> payload) {
    if (payload.empty()) return;
    const TInnerCodeOf innerCodeOf = [this](const std::string& code, std::uint8_t market) {
        return tickerbook_->FindInnerCode(code, market);
    };
    // Carries three results out of the locked block: whether a list changed, which position it
    // has, and whether the alerts changed.
    TListApplied applied;
    // Only the list that changed is copied under the lock; its cache is written after it was left.
    std::function<void(const TLocalData&)> writeCache;
    {
        auto lock = LockTables();
        applied = ApplyLevel2ListReply(type, payload, level2Lists_, innerCodeOf);
        // Must stay inside the lock, since it copies from level2Lists_. When nothing changed the
        // function stays empty and the cache is left untouched.
        if (applied.changed) writeCache = CacheWriteOf(type, applied.list, level2Lists_);
    }
    if (writeCache) writeCache(*localData_);
    // The alerts have a notice of their own, while the list event below fires for any reply that
    // was not empty, changed or not.
    if (applied.alertsChanged) NotifyDataArrived(TDataArrivedKind::Quote);
    FireLevel2ListEvent();
}

// --- Statistics of one stock -----------------------------------------------------------------------

int TDataCenter::StockOfSec(const TSecPayload& sec) const {
    const std::int64_t code = tickerbook_->FindInnerCode(sec.code, sec.market);
    // A lookup result of 0 means the security is unknown. Unknown codes and indexes both become
    // -1, which the Receive methods treat as a reply to drop. The returned position is for
    // stocks_, so callers hold the table lock from this call until they have finished with the
    // entry.
    if (code == 0 || IsIndex(code)) return -1;
    return FindStock(code);
}

void TDataCenter::QueueStockStat(std::int32_t type, std::int64_t code) {
    // These statistics exist for stocks only; an index, or a code the ticker book does not list,
    // is dropped before anything is built.
    if (IsIndex(code) || tickerbook_->IndexOf(code) < 0) return;
    const TRequestSecurity security = RequestSecurityOf(code);
    QueueRequest(MarketRequest(BuildStockStatRequest(type, security.code, security.market), kListPriority,
                               [this, type](const std::string&, platform::MemoryStream& reply) {
                                   // Only the type has to be remembered: the reply itself names
                                   // its security, and ReceiveStockStat finds the stock from that.
                                   ReceiveStockStat(type, DataOf(reply));
                               }));
}

// The six requests differ only in their type, which selects both the request body and, on return,
// how the reply is applied.
void TDataCenter::RequestDealStat(std::int64_t code) { QueueStockStat(kDealStatRequestType, code); }
void TDataCenter::RequestBigOrderStat(std::int64_t code) { QueueStockStat(kBigOrderStatRequestType, code); }
void TDataCenter::RequestBigCancelStat(std::int64_t code) { QueueStockStat(kBigCancelStatRequestType, code); }
void TDataCenter::RequestStockStatList(std::int64_t code) { QueueStockStat(kStockStatListRequestType, code); }
void TDataCenter::RequestTractorStatList(std::int64_t code) { QueueStockStat(kTractorStatListRequestType, code); }
void TDataCenter::RequestOrderChip(std::int64_t code) { QueueStockStat(kOrderChipRequestType, code); }

// Works like QueueStockStat, with a date range added to the request and ReceiveSeries as the
// handler.
void TDataCenter::QueueSeries(std::int32_t type, std::int32_t fromDate, std::int32_t toDate, std::int64_t code) {
    if (IsIndex(code) || tickerbook_->IndexOf(code) < 0) return;
    const TRequestSecurity security = RequestSecurityOf(code);
    QueueRequest(MarketRequest(BuildSeriesRequest(type, security.code, security.market, fromDate, toDate),
                               kListPriority, [this, type](const std::string&, platform::MemoryStream& reply) {
                                   ReceiveSeries(type, DataOf(reply));
                               }));
}

void TDataCenter::RequestHandRate(std::int32_t fromDate, std::int32_t toDate, std::int64_t code) {
    QueueSeries(kHandRateRequestType, fromDate, toDate, code);
}
void TDataCenter::RequestInnerOuter(std::int32_t fromDate, std::int32_t toDate, std::int64_t code) {
    QueueSeries(kInnerOuterRequestType, fromDate, toDate, code);
}
void TDataCenter::RequestTractorNum(std::int32_t fromDate, std::int32_t toDate, std::int64_t code) {
    QueueSeries(kTractorNumRequestType, fromDate, toDate, code);
}
void TDataCenter::RequestBigOrders(std::int32_t fromDate, std::int32_t toDate, std::int64_t code) {
    QueueSeries(kBigOrdersRequestType, fromDate, toDate, code);
}

void TDataCenter::ReceiveStockStat(std::int32_t type, std::span<const std::uint8_t> payload) {
    // Splits the leading security from the rest of the payload; without it the data cannot be
    // assigned to a stock, so the reply is dropped.
    const auto sec = SplitSec(payload);
    if (!sec) return;
    std::int64_t code = 0;
    {
        auto lock = LockTables();
        const int i = StockOfSec(*sec);
        if (i < 0) return;
        TStockData& stock = stocks_[static_cast<std::size_t>(i)];
        // Data that does not apply ends here with no notice; leaving the block also releases the
        // lock.
        if (!ApplyStockStat(type, sec->rest, stock)) return;
        // Saved for the notice after the lock is left, when the stock entry may no longer be read.
        code = stock.item.innerCode;
    }
    // Each type maps to the kind its listeners wait for. Only the order chip notice names the
    // stock; deal, big order and big cancel statistics fall to the default.
    switch (type) {
        case kStockStatListRequestType: NotifyDataArrived(TDataArrivedKind::StockStatList); break;
        case kTractorStatListRequestType: NotifyDataArrived(TDataArrivedKind::TractorStatList); break;
        case kOrderChipRequestType: NotifyDataArrived(TDataArrivedKind::Minutes, code); break;
        default: NotifyDataArrived(TDataArrivedKind::Statistics); break;
    }
}

void TDataCenter::ReceiveSeries(std::int32_t type, std::span<const std::uint8_t> payload) {
    const auto sec = SplitSec(payload);
    if (!sec) return;
    // A partial copy: the item, which identifies the stock, and the four series the writers below
    // may need. It lets the cache be written without holding the table lock.
    TStockData copy;
    bool changed = false;
    {
        auto lock = LockTables();
        const int i = StockOfSec(*sec);
        if (i < 0) return;
        TStockData& stock = stocks_[static_cast<std::size_t>(i)];
        // Unlike ReceiveStockStat, an unchanged result does not end the method: it only skips the
        // cache write, and the notice at the end is still sent.
        changed = ApplySeriesReply(type, sec->rest, stock);
        copy.item = stock.item;
        copy.handRates = stock.handRates;
        copy.innerOuter = stock.innerOuter;
        copy.tractorNums = stock.tractorNums;
        copy.bigOrders = stock.bigOrders;
    }
    if (changed) {
        switch (type) {
            case kHandRateRequestType: localData_->WriteHandRateHistory(copy); break;
            case kInnerOuterRequestType: localData_->WriteInnerOuterHistory(copy); break;
            case kTractorNumRequestType: localData_->WriteTractorNumHistory(copy); break;
            case kBigOrdersRequestType: localData_->WriteBigOrderHistory(copy); break;
            default: break;
        }
    }
    NotifyDataArrived(TDataArrivedKind::Minutes, copy.item.innerCode);
}

void TDataCenter::ReceiveAveSeries(std::int32_t type, std::span<const std::uint8_t> payload) {
    const auto sec = SplitSec(payload);
    // A pointer to the stock member that holds this type's series. It is null for a type that is
    // not an average series, and such a reply is dropped before the lock is taken.
    const auto member = AveSeriesOf(type);
    if (!sec || !member) return;
    TStockData copy;
    bool changed = false;
    {
        auto lock = LockTables();
        const int i = StockOfSec(*sec);
        if (i < 0) return;
        TStockData& stock = stocks_[static_cast<std::size_t>(i)];
        changed = ApplyAveSeriesReply(type, sec->rest, stock);
        copy.item = stock.item;
        // Copies just the one series the reply belongs to, where ReceiveSeries copies all four of
        // its own.
        copy.*member = stock.*member;
    }
    if (changed) {
        // Types that are not average series were dropped above, so the default only sees the
        // remaining type that AveSeriesOf accepts.
        switch (type) {
            case 10052: localData_->WriteAveBidPrices(copy); break;
            case 10053: localData_->WriteAveOfferPrices(copy); break;
            case 10200: localData_->WriteAveBidVolumes(copy); break;
            default: localData_->WriteAveOfferVolumes(copy); break;
        }
    }
    NotifyDataArrived(TDataArrivedKind::Minutes, copy.item.innerCode);
}

// --- Market-wide statistic lists -------------------------------------------------------------------

void TDataCenter::RequestMarketStats(std::int32_t type, std::uint8_t market, TMarketStatsCallback callback,
                                     std::shared_ptr<common::TCallbackToken> token) {
    // Accepts the types from kBigBuyStatsRequestType to kMarketTractorStatsRequestType, both
    // included, which relies on their values being consecutive. A request without a callback would
    // have nowhere to deliver its result, so it is not queued.
    if (type < kBigBuyStatsRequestType || type > kMarketTractorStatsRequestType || !callback) return;
    QueueRequest(MarketRequest(
        BuildMarketStatsRequest(type, market), kListPriority,
        [this, type, callback = std::move(callback)](const std::string&, platform::MemoryStream& reply) {
            ReceiveMarketStats(type, DataOf(reply), callback);
        },
        std::move(token)));
}

void TDataCenter::ReceiveMarketStats(std::int32_t type, std::span<const std::uint8_t> payload,
                                     const TMarketStatsCallback& callback) {
    auto call = [&](const TMarketStats& stats) {
        try {
            callback(stats);
        } catch (const std::exception&) {
            // The caller's failure is its own; the channel goes on.
        }
    };
    if (payload.empty()) {
        // An empty reply still answers the caller, with statistics that hold the type and three
        // empty members.
        call(TMarketStats{type, {}, {}, {}});
        return;
    }
    auto lock = LockTables();
    const auto stats = DecodeMarketStats(type, payload, [this](const std::string& code, std::uint8_t market) {
        return tickerbook_->FindInnerCode(code, market);
    });
    if (stats) call(*stats);
}

// --- Relative change -------------------------------------------------------------------------------

void TDataCenter::BuildRelativeChangeSeries(std::int32_t fromDate, std::int32_t toDate, std::int64_t code) {
    auto lock = LockTables();
    const int s = FindStock(code);
    const int x = FindIndex(kShanghaiCompositeIndex);
    // Both the stock and the Shanghai composite must be in the tables, as the series compares one
    // with the other; an index itself gets no series.
    if (s < 0 || IsIndex(code) || x < 0) return;
    TStockData& stock = stocks_[static_cast<std::size_t>(s)];
    const TIndexData& index = indexes_[static_cast<std::size_t>(x)];
    // Cleared before the bars are read, so that the early return below leaves an empty series and
    // not one from an earlier date range.
    stock.relativeChange.Clear();
    // The day of the live bars comes from the code table, not from the computer's clock.
    const std::int32_t today = CodeTableDate();
    THisData2 stockBars;
    THisData2 indexBars;
    history_->GetHisData(1, stockBars, code);
    history_->GetHisData(1, indexBars, kShanghaiCompositeIndex);
    const auto& sn = stock.now;
    // The history is completed with a bar made from the live quote, so that the comparison can
    // reach the current day. The index gets the same below, with its value in the place of the
    // price.
    THistoryDataCenter::AppendQuoteBar(stockBars, today, sn.open, sn.high, sn.low, sn.price, sn.amount, sn.volume);
    const auto& xn = index.now;
    THistoryDataCenter::AppendQuoteBar(indexBars, today, xn.open, xn.high, xn.low, xn.value, xn.amount, xn.volume);
    if (stockBars.Size() == 0) return;
    RequestHistory(1, kShanghaiCompositeIndex);
    // The date range is applied only here; the bars above are read without it.
    stock.relativeChange.Replace(BuildRelativeChange(stockBars, indexBars, fromDate, toDate));
}

}  // namespace velmora

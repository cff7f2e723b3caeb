// Level-2 market lists (rankings, industries, active stocks, big deals, high turnover, alerts) and
// the statistics of one stock and of a market.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "quote/hub/level2lists/Level2ListReplies.h"
#include "quote/hub/level2lists/Level2MarketLists.h"
#include "quote/hub/requests/HubContext.h"
#include "quote/hub/requests/RequestFamily.h"

namespace velmora {

class TQuoteService;

// What the statistics requests carry to their replies.
struct TSeriesAsk {  // a stock's day series for a date range
    std::int64_t code = 0;
    std::int32_t fromDate = 0;
    std::int32_t toDate = 0;
};
// Receives a market-wide statistic list on the channel thread; it must only copy the list and post.
using TMarketStatsCallback = std::function<void(const TMarketStats& stats)>;
struct TMarketStatsAsk {
    std::uint8_t market = 0;  // 1 Shanghai, 2 Shenzhen
    TMarketStatsCallback callback;
};

// The Level-2 market lists the hub keeps (guarded by the table lock; filled from the local caches
// whenever the base data is reset) and the statistics of one stock. The list requests send
// nothing while the Shanghai Level-2 preference is off; thresholds and rates outside their tables
// ask for the first one. Replies (channel thread) change the lists or the stock's record under the
// table lock; caches are written, the sink told and the Level-2-lists event raised after it was left.
class TLevel2ListService : public THubServiceOf<TLevel2ListService> {
public:
    template <typename Asked, typename Reply>
    using TFamily = TRequestFamily<TLevel2ListService, Asked, Reply>;

    TLevel2ListService(THubContext& hub, TQuoteService& quotes) : THubServiceOf(hub), quotes_(quotes) {}

    // --- Families: market-wide lists -----------------------------------------------------------
    static const TFamily<int, TRawReply> RankingBlock;                 // 10018, pages 80 to 89; Statistics
    static const TFamily<TNothingAsked, TRawReply> IndustryStats;      // 10020
    static const TFamily<int, TRawReply> IndustryStocks;               // 10021, industries 0 to 22
    static const TFamily<std::int32_t, TRawReply> ActiveStocks;        // 10022, by threshold
    static const TFamily<std::int32_t, TRawReply> BigDealStocks;       // 10023, by threshold
    static const TFamily<double, TRawReply> HighTurnoverStocks;        // 10024, by rate in percent
    static const TFamily<TNothingAsked, TRawReply> Level2Rankings;     // 10025; a new block tells the sink Quote
    // 10056, from the next alert number held; merged alerts tell the sink Quote.
    static const TFamily<TNothingAsked, TRawReply> UnusualStocks;

    // --- Families: statistics of one stock (its sec opens the reply) ----------------------------
    static const TFamily<std::int64_t, TSecPayload> DealStat;         // 10065; Statistics
    static const TFamily<std::int64_t, TSecPayload> BigOrderStat;     // 10066; Statistics
    static const TFamily<std::int64_t, TSecPayload> BigCancelStat;    // 10067; Statistics
    static const TFamily<std::int64_t, TSecPayload> StockStatList;    // 10068; StockStatList
    static const TFamily<std::int64_t, TSecPayload> TractorStatList;  // 10069; TractorStatList
    static const TFamily<std::int64_t, TSecPayload> OrderChips;       // 10064; Minutes of the stock
    // Day series for a date range, merged and written to their caches; Minutes of the stock.
    static const TFamily<TSeriesAsk, TSecPayload> HandRates;          // 10060
    static const TFamily<TSeriesAsk, TSecPayload> InnerOuter;         // 10061
    static const TFamily<TSeriesAsk, TSecPayload> TractorNums;        // 10062
    static const TFamily<TSeriesAsk, TSecPayload> BigOrders;          // 10063

    // --- Families: market-wide statistic lists -------------------------------------------------
    // 10070 big buys, 10071 big sells, 10072 big bid cancellations, 10073 big ask cancellations,
    // 10074 tractors of a market: the callback runs once with the list (empty when the reply
    // was), unless the request's token was cancelled first.
    static const TFamily<TMarketStatsAsk, TRawReply> BigBuyStats;
    static const TFamily<TMarketStatsAsk, TRawReply> BigSellStats;
    static const TFamily<TMarketStatsAsk, TRawReply> BigBidCancelStats;
    static const TFamily<TMarketStatsAsk, TRawReply> BigAskCancelStats;
    static const TFamily<TMarketStatsAsk, TRawReply> MarketTractorStats;

    // --- Copies (any thread) ----------------------------------------------------------------------
    // Out-of-table thresholds and rates give the first list of the kind.
    TRankingPageBlock GetRankingBlock(int page) const;  // zeros outside 80 to 89
    TIndustryCapsBlock GetIndustryStats() const;
    TL2RankBlock GetLevel2Rankings() const;
    std::vector<TL2IndustryStocks> GetIndustryStocks(int industry) const;  // empty outside 0 to 22
    TStampedList<THighActivityStocks> GetActiveStocks(std::int32_t threshold) const;
    TStampedList<TBigDealStocks> GetBigDealStocks(std::int32_t threshold) const;
    TStampedList<THighHandRateStocks> GetHighTurnoverStocks(double ratePercent) const;
    TChangeStocks GetUnusualStocks() const;
    // The alerts of a list from position `first` on, with the list's length and the revision of
    // both alert lists, which changes whenever one changes other than by growing at its end
    // (alerts replaced, lists cleared or reloaded): a reader holding a list's first `first` alerts
    // at that revision need only append the tail.
    struct TAlertTail {
        TChangeStocks alerts;
        std::size_t length = 0;
        std::uint64_t revision = 0;
    };
    TAlertTail GetUnusualStocksFrom(std::size_t first) const;
    TAlertTail GetAttackStocksFrom(std::size_t first) const;
    std::int32_t NextAlertNumber() const;

    // The lists themselves (the caller holds the table lock).
    TLevel2MarketLists& Lists();
    // Empties every list (under the table lock), and fills them again from the local caches.
    void Clear();
    void LoadCaches();

    // The relative change series of a stock against the Shanghai composite (user-interface thread);
    // asks for the composite's missing day bars.
    void BuildRelativeChangeSeries(std::int32_t fromDate, std::int32_t toDate, std::int64_t code);

private:
    template <typename Asked>
    static std::optional<std::int64_t> OnList(TLevel2ListService& self, std::int32_t type, const Asked&,
                                              TAnswer<TRawReply>& answer);
    static std::optional<std::int64_t> OnRankingBlock(TLevel2ListService& self, std::int32_t type, const int&,
                                                      TAnswer<TRawReply>& answer);
    static std::optional<std::int64_t> OnStockStat(TLevel2ListService& self, std::int32_t type, const std::int64_t&,
                                                   TAnswer<TSecPayload>& answer);
    static std::optional<std::int64_t> OnSeries(TLevel2ListService& self, std::int32_t type, const TSeriesAsk&,
                                                TAnswer<TSecPayload>& answer);
    static std::optional<std::int64_t> OnMarketStats(TLevel2ListService& self, std::int32_t type,
                                                     const TMarketStatsAsk& ask, TAnswer<TRawReply>& answer);
    static std::string BuildRankingBlock(const TLevel2ListService& self, std::int32_t type, const int& page);
    static std::string BuildIndustryStocks(const TLevel2ListService& self, std::int32_t type, const int& industry);
    static std::string BuildThresholdList(const TLevel2ListService& self, std::int32_t type,
                                          const std::int32_t& threshold);
    static std::string BuildHighTurnover(const TLevel2ListService& self, std::int32_t type, const double& rate);
    static std::string BuildWholeList(const TLevel2ListService& self, std::int32_t type, const TNothingAsked&);
    static std::string BuildStockStat(const TLevel2ListService& self, std::int32_t type, const std::int64_t& code);
    static std::string BuildSeries(const TLevel2ListService& self, std::int32_t type, const TSeriesAsk& ask);
    static std::string BuildMarketStats(const TLevel2ListService& self, std::int32_t type, const TMarketStatsAsk& ask);
    // The stock a reply names, or nullptr (table lock held).
    TStockData* StockOf(const TSecPayload& sec) const;
    TInnerCodeOf InnerCodeOf() const;

    TQuoteService& quotes_;
    TLevel2MarketLists lists_;  // table lock
    std::uint64_t alertRevision_ = 0;  // table lock
};

}  // namespace velmora

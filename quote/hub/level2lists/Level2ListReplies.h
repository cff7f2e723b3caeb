// Level-2 market lists and statistics: request bodies, reply decoding and what a reply changes.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "quote/hub/level2/Level2Replies.h"
#include "quote/hub/level2lists/Level2MarketLists.h"
#include "quote/hub/records/SecurityRecords.h"
#include "quote/hub/requests/ReplySecurity.h"

// Market-wide lists (rankings, industries, active stocks, big deals, high turnover, Level-2
// rankings, alerts) and the statistics of one stock (blocks, lists, day series, average series,
// market-wide statistic lists). Every count, text and offset of a reply is checked against the
// payload: a reply that does not hold what it announces changes nothing. The hub calls the Apply
// functions under its table lock; they touch nothing but the lists or record given.
namespace velmora {

// TInnerCodeOf: the inner code of a code text in a market (the code table's FindInnerCode).

// --- Request types ------------------------------------------------------------------------------
inline constexpr std::int32_t kRankingBlockRequestType = 10018;
inline constexpr std::int32_t kIndustryStatsRequestType = 10020;
inline constexpr std::int32_t kIndustryStocksRequestType = 10021;
inline constexpr std::int32_t kActiveStocksRequestType = 10022;
inline constexpr std::int32_t kBigDealStocksRequestType = 10023;
inline constexpr std::int32_t kHighTurnoverRequestType = 10024;
inline constexpr std::int32_t kLevel2RankingsRequestType = 10025;
inline constexpr std::int32_t kUnusualStocksRequestType = 10056;
inline constexpr std::int32_t kHandRateRequestType = 10060;
inline constexpr std::int32_t kInnerOuterRequestType = 10061;
inline constexpr std::int32_t kTractorNumRequestType = 10062;
inline constexpr std::int32_t kBigOrdersRequestType = 10063;
inline constexpr std::int32_t kOrderChipRequestType = 10064;
inline constexpr std::int32_t kDealStatRequestType = 10065;
inline constexpr std::int32_t kBigOrderStatRequestType = 10066;
inline constexpr std::int32_t kBigCancelStatRequestType = 10067;
inline constexpr std::int32_t kStockStatListRequestType = 10068;
inline constexpr std::int32_t kTractorStatListRequestType = 10069;
inline constexpr std::int32_t kBigBuyStatsRequestType = 10070;
inline constexpr std::int32_t kBigSellStatsRequestType = 10071;
inline constexpr std::int32_t kBigBidCancelStatsRequestType = 10072;
inline constexpr std::int32_t kBigAskCancelStatsRequestType = 10073;
inline constexpr std::int32_t kMarketTractorStatsRequestType = 10074;

// The 23 industries: the code sent in 10021 and the name the windows show (UTF-8).
struct TIndustry {
    const char* code;
    const char* name;
};
extern const std::array<TIndustry, kIndustryCount> kIndustries;
// Index of an industry code; -1 when unknown.
int IndustryIndexOf(std::string_view code);

// --- Thresholds ---------------------------------------------------------------------------------
// The list a threshold or rate is kept in: its place in the table, or the first list when the value
// is not there. A reply's value is matched exactly (ReplyXxxList): -1 when it is not in the table.
std::size_t ActivityListOf(std::int32_t threshold);
std::size_t BigDealListOf(std::int32_t threshold);
std::size_t HandRateListOf(double ratePercent);
int ReplyBigDealList(float thresholdLots);   // the float rounded to an integer
int ReplyHandRateList(float rateFraction);   // (rate - value x 100) x 10^6 truncated is 0

// --- Request bodies -----------------------------------------------------------------------------
// 10018: type, length 10, uint16 page.
std::string BuildRankingBlockRequest(std::uint16_t page);
// 10020 (8 bytes), 10025 (9 bytes, byte 1).
std::string BuildIndustryStatsRequest();
std::string BuildLevel2RankingsRequest();
// 10021: type, length 15, char[7] industry code.
std::string BuildIndustryStocksRequest(std::string_view industryCode);
// 10022, 10023, 10024: type, length 21, byte 1, the 4-byte value, int32 -1, int32 100.
std::string BuildActiveStocksRequest(std::int32_t threshold);
std::string BuildBigDealStocksRequest(float thresholdLots);
std::string BuildHighTurnoverRequest(float rateFraction);
// 10056: type, length 16, int32 next alert number, int32 -1.
std::string BuildUnusualStocksRequest(std::int32_t nextNumber);
// 10060-10063: type, length 26, sec, int32 from date, int32 to date.
std::string BuildSeriesRequest(std::int32_t type, std::string_view code, std::uint8_t market, std::int32_t fromDate,
                               std::int32_t toDate);
// 10064-10069: type, length 18, sec.
std::string BuildStockStatRequest(std::int32_t type, std::string_view code, std::uint8_t market);
// 10070-10074: type, length 9, byte market.
std::string BuildMarketStatsRequest(std::int32_t type, std::uint8_t market);

// --- Market-wide lists (the hub's TLevel2MarketLists) --------------------------------------------
// What a list reply did.
struct TListApplied {
    bool changed = false;
    bool alertsChanged = false;  // 10056 merged: data-arrived kind 1
    bool alertsReplaced = false; // 10056 replaced alerts already held (the list did not only grow)
    std::size_t list = 0;        // 10022-10024: the threshold or rate list that changed
};
// 10018: each list of 1-12 of a page 80-89 is zero-filled and written; other pages and list
// numbers are skipped. False when the payload does not hold what it announces.
bool ApplyRankingReply(std::span<const std::uint8_t> payload, TLevel2MarketLists& lists, const TInnerCodeOf& innerCodeOf);
// 10020, 10021, 10022, 10023, 10024, 10025 and 10056 by `type`.
TListApplied ApplyLevel2ListReply(std::int32_t type, std::span<const std::uint8_t> payload, TLevel2MarketLists& lists,
                                  const TInnerCodeOf& innerCodeOf);
// Merges the incoming alerts from `first` on (negative counts as 0) into `kept`: alerts after
// 15:00:00 or with a negative high half are skipped; an alert replaces the kept one of the same
// security and type and goes to the end. Linear in both lists. Returns how many kept alerts were
// replaced.
std::size_t MergeAlerts(TChangeStocks& kept, const TChangeStocks& incoming, int first);
// The alerts of a 10056 reply: its first alert number and the alerts in reply order; nothing when
// the payload does not hold them all.
struct TAlertReply {
    std::int32_t first = 0;
    TChangeStocks alerts;
};
std::optional<TAlertReply> DecodeAlertReply(std::span<const std::uint8_t> payload, const TInnerCodeOf& innerCodeOf);

// --- Statistics of one stock --------------------------------------------------------------------
// The security a statistics reply names is its sec field (SplitSec).
// 10065-10069 and 10064 into the stock (after the sec): false, and nothing changed, when the rest
// is shorter than the block or than its n items.
bool ApplyStockStat(std::int32_t type, std::span<const std::uint8_t> rest, TStockData& stock);
// 10060-10063 merged into the day series (after the sec): a later reply replaces the held days
// from its first day on; one that starts at or before the first held day takes its days, and the held
// days after its last one stay (a series first asked for today only fills when the range is asked).
// False when the payload does not hold its records or the series did not change.
bool ApplySeriesReply(std::int32_t type, std::span<const std::uint8_t> rest, TStockData& stock);
// The merge of day records by date, shared by the four series.
template <typename T>
std::vector<T> MergeDaySeries(const std::vector<T>& held, const std::vector<T>& incoming) {
    if (incoming.empty()) return held;
    if (held.empty()) return incoming;
    const std::int32_t first = incoming.front().date;
    std::size_t keep = held.size();
    while (keep > 0 && held[keep - 1].date >= first) --keep;
    std::vector<T> merged;
    if (keep > 0) {
        merged.assign(held.begin(), held.begin() + static_cast<std::ptrdiff_t>(keep));
        merged.insert(merged.end(), incoming.begin(), incoming.end());
    } else {
        // The reply answers for every day up to its last one.
        const std::int32_t last = incoming.back().date;
        std::size_t after = 0;
        while (after < held.size() && held[after].date <= last) ++after;
        merged = incoming;
        merged.insert(merged.end(), held.begin() + static_cast<std::ptrdiff_t>(after), held.end());
    }
    return merged;
}

// --- Market-wide statistic lists (10070-10074) ---------------------------------------------------
struct TBigTradeStat {  // 10070, 10071
    std::int64_t innerCode = 0;
    std::array<float, 3> values{};
    bool operator==(const TBigTradeStat&) const = default;
};
struct TBigCancelStat {  // 10072, 10073
    std::int64_t innerCode = 0;
    std::array<float, 2> values{};
    bool operator==(const TBigCancelStat&) const = default;
};
struct TMarketTractorStatItem {  // 10074
    std::int64_t innerCode = 0;
    std::vector<TTractorStat> tractors;
    bool operator==(const TMarketTractorStatItem&) const = default;
};
using TBigBuyStatList = std::vector<TBigTradeStat>;
using TBigSellStatList = std::vector<TBigTradeStat>;
using TBigBidCancelStatList = std::vector<TBigCancelStat>;
using TBigAskCancelStatList = std::vector<TBigCancelStat>;
using TMarketTractorStatList = std::vector<TMarketTractorStatItem>;
// One reply of 10070-10074: the list its type names (the others stay empty).
struct TMarketStats {
    std::int32_t type = 0;
    std::vector<TBigTradeStat> bigTrades;      // 10070, 10071
    std::vector<TBigCancelStat> bigCancels;    // 10072, 10073
    TMarketTractorStatList tractors;           // 10074
    bool operator==(const TMarketStats&) const = default;
};
// An empty payload gives an empty list of the type; a payload that does not hold its items gives nothing.
std::optional<TMarketStats> DecodeMarketStats(std::int32_t type, std::span<const std::uint8_t> payload,
                                              const TInnerCodeOf& innerCodeOf);

// --- Relative change ----------------------------------------------------------------------------
// Day by day: the stock's change over the day before minus the index's, over the stock's bars from
// the first dated on or after `fromDate` to the first dated on or after `toDate`. Empty when the
// range has no end bar, the index history does not cover it, or a stock day has no index bar.
// For the first bar of a history the open stands in for the close before.
std::vector<float> BuildRelativeChange(const THisData2& stockBars, const THisData2& indexBars, std::int32_t fromDate,
                                       std::int32_t toDate);

}  // namespace velmora

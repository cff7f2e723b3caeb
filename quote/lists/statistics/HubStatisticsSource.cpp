// The Level-2 statistics windows over the program's hub: code-table reads, list copies, requests.
#include "quote/lists/statistics/HubStatisticsSource.h"

#include <cstring>

#include "common/Tickerbook.h"
#include "platform/Bytes.h"
#include "platform/GbText.h"
#include "quote/hub/HubServices.h"
#include "quote/hub/level2lists/Level2ListService.h"
#include "quote/hub/tables/BrowseList.h"
#include "quote/hub/tables/SecurityTables.h"

namespace velmora {

// Answers the statistics windows' questions out of the hub, turning its records into plain values
// so that no window touches a hub table itself. The Request methods only send an ask and return
// nothing; the rows are read apart from that, by the Get methods, once a sink joined through
// AddLevel2ListsSink has been told of a change. A Get takes the same industry, threshold or rate
// as its request. Security and StockStats convert names from GB bytes to UTF-8.
std::array<TIndustryStat, kIndustryCount> DecodeIndustryStats(const TIndustryCapsBlock& block) {
    std::array<TIndustryStat, kIndustryCount> stats{};
    platform::ByteReader in{std::span<const std::uint8_t>(block)};
    // Records lie end to end, twelve bytes each: seven of code, four of turnover and one skipped,
    // so the third starts at byte 24.
    for (TIndustryStat& stat : stats) {
        const std::string code = in.FixedString(7);
        // The code field is padded with zero bytes; the cut at the first one turns "A1" plus five
        // zeros into a two-character string.
        stat.code = code.substr(0, std::strlen(code.c_str()));
        stat.turnover = in.F32();
        // Read only to step over it; without this each following record would start a byte early.
        in.U8();
    }
    return stats;
}

// known is set only after the lookup succeeds. Code 0, a table not there and a code the table
// lacks give the value as constructed.
TStatSecurity THubStatisticsSource::Security(std::int64_t code) const {
    TStatSecurity security;
    common::TTickerbookItem item;
    const auto& table = hub_.Tickerbook();
    if (code == 0 || !table || !table->GetItemByInnerCode(item, code)) return security;
    security.known = true;
    security.code = item.code;
    security.name = platform::GbToUtf8(item.name);
    // Cut at the first zero byte, because the industry lookup compares whole lengths and padding
    // would make it miss.
    security.industry = item.industry.substr(0, std::strlen(item.industry.c_str()));
    security.market = item.market;
    security.kind = item.kind;
    security.circulatingShares = item.circulatingShares;
    security.prevClose = hub_.Tables().GetPrevClose(code);
    return security;
}

double THubStatisticsSource::VolumeToLots(double shares, std::int64_t code) const {
    return hub_.Tables().VolumeToLots(shares, code);
}

void THubStatisticsSource::RequestIndustryStats() { hub_.Level2Lists().Request(TLevel2ListService::IndustryStats, {}); }
void THubStatisticsSource::RequestIndustryStocks(int industry) {
    hub_.Level2Lists().Request(TLevel2ListService::IndustryStocks, industry);
}
void THubStatisticsSource::RequestActiveStocks(std::int32_t threshold) {
    hub_.Level2Lists().Request(TLevel2ListService::ActiveStocks, threshold);
}
void THubStatisticsSource::RequestBigDealStocks(std::int32_t threshold) {
    hub_.Level2Lists().Request(TLevel2ListService::BigDealStocks, threshold);
}
void THubStatisticsSource::RequestHighTurnoverStocks(double ratePercent) {
    hub_.Level2Lists().Request(TLevel2ListService::HighTurnoverStocks, ratePercent);
}

std::array<TIndustryStat, kIndustryCount> THubStatisticsSource::GetIndustryStats() const {
    return DecodeIndustryStats(hub_.Level2Lists().GetIndustryStats());
}
std::vector<TL2IndustryStocks> THubStatisticsSource::GetIndustryStocks(int industry) const {
    return hub_.Level2Lists().GetIndustryStocks(industry);
}
std::vector<THighActivityStocks> THubStatisticsSource::GetActiveStocks(std::int32_t threshold) const {
    // Only the rows are passed on; the rest of the hub's reply stays behind.
    return hub_.Level2Lists().GetActiveStocks(threshold).items;
}
std::vector<TBigDealStocks> THubStatisticsSource::GetBigDealStocks(std::int32_t threshold) const {
    return hub_.Level2Lists().GetBigDealStocks(threshold).items;
}
std::vector<THighHandRateStocks> THubStatisticsSource::GetHighTurnoverStocks(double ratePercent) const {
    return hub_.Level2Lists().GetHighTurnoverStocks(ratePercent).items;
}

// The hub has one Level-2-lists event: a sink joins those set before it.
void THubStatisticsSource::AddLevel2ListsSink(std::function<void()> sink) { hub_.AddLevel2ListsSink(std::move(sink)); }

std::int64_t THubStatisticsSource::CurrentSecurity() const { return hub_.Browse().CurrentSecurity(); }
bool THubStatisticsSource::IsIndex(std::int64_t code) const { return hub_.Tables().IsIndex(code); }

std::int64_t THubStatisticsSource::FindSecurity(const std::string& code, std::uint8_t market) const {
    const auto& table = hub_.Tickerbook();
    // With no table the answer is 0, the code for which Security finds nothing.
    return table ? table->FindInnerCode(code, market) : 0;
}

// Copies what it needs under the tables' lock, then decodes from the copies, so the lock is held
// briefly.
TStockStatCopy THubStatisticsSource::StockStats(std::int64_t code) const {
    TStockStatCopy copy;
    TStockStatList days;
    TTractorStatList runs;
    {
        // The lock must span both the search and the read: the index and the reference to the
        // stock hold only while the table cannot change.
        auto lock = hub_.Tables().Lock();
        const int i = hub_.Tables().FindSecurity(code);
        // An unknown code gives a copy without name, days or runs.
        if (i < 0) return copy;
        const TStockData& stock = hub_.Tables().StockAt(i);
        copy.name = stock.item.name;
        days = stock.stockStats;  // shares the list's array
        runs = stock.tractorStats;
    }
    copy.name = platform::GbToUtf8(copy.name);
    for (const TStockStat& day : days) copy.days.push_back(DecodeStockStatDay(day));
    for (const TTractorStat& run : runs) copy.runs.push_back(DecodeTractorRun(run));
    return copy;
}

void THubStatisticsSource::RequestStockStatList(std::int64_t code) {
    hub_.Level2Lists().Request(TLevel2ListService::StockStatList, code);
}
void THubStatisticsSource::RequestTractorStatList(std::int64_t code) {
    hub_.Level2Lists().Request(TLevel2ListService::TractorStatList, code);
}

// The byte after the type is the day count (1-5); the server ranks both markets over those days.
void THubStatisticsSource::RequestMarketStats(int page, int days, std::function<void(const TMarketStats& stats)> callback) {
    // A page's place here is its number less one: page 1 is BigBuyStats, page 5
    // MarketTractorStats. Reordering changes what callers get.
    static const TLevel2ListService::TFamily<TMarketStatsAsk, TRawReply>* const kFamilies[] = {
        &TLevel2ListService::BigBuyStats, &TLevel2ListService::BigSellStats, &TLevel2ListService::BigBidCancelStats,
        &TLevel2ListService::BigAskCancelStats, &TLevel2ListService::MarketTractorStats};
    // A page outside 1-5 sends nothing, and its callback is never called.
    if (page < 1 || page > 5) return;
    hub_.Level2Lists().Request(*kFamilies[page - 1], TMarketStatsAsk{static_cast<std::uint8_t>(days), std::move(callback)});
}

}  // namespace velmora

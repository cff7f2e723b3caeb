// The seven HTML pages of the Level-2 statistics pages window, as text.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "quote/hub/level2lists/Level2ListReplies.h"
#include "quote/hub/records/StatRecords.h"

namespace velmora {

// One trading day of a stock's big-order statistics (a 40-byte TStockStat).
struct TStockStatDay {
    std::int32_t date = 0;  // yyyymmdd
    float close = 0;
    float bigBuyLots = 0;
    std::int32_t bigBuyCount = 0;
    float bigSellLots = 0;
    std::int32_t bigSellCount = 0;
    float cancelBuyLots = 0;
    std::int32_t cancelBuyCount = 0;
    float cancelSellLots = 0;
    std::int32_t cancelSellCount = 0;
};
TStockStatDay DecodeStockStatDay(const TStockStat& record);

// One tractor-order run (a 21-byte TTractorStat, packed).
struct TTractorRun {
    std::int32_t date = 0;  // yyyymmdd
    std::int32_t time = 0;  // hhmmss
    std::uint8_t direction = 0;  // 0 buy, any other value sell
    float price = 0;
    std::int32_t orders = 0;
    float lotsEach = 0;
};
TTractorRun DecodeTractorRun(const TTractorStat& record);

// What a page shows of a ranked security; texts are UTF-8.
struct TStatPageSecurity {
    std::string code;
    std::string name;
    std::uint8_t market = 0;
    std::uint8_t kind = 0;  // code-table class: with the market, the decimals of its prices
};
using TStatSecurityLookup = std::function<TStatPageSecurity(std::int64_t innerCode)>;

// The page texts, UTF-8 with CR LF line breaks; every name and code is HTML-escaped, and inside
// script strings script-escaped. Market pages carry the day count (1-5) of their selector.
namespace statpages {

std::string StyleSheet();
std::string DaysSelector(int days);
// Pages 1 (big buys) and 2 (big sells).
std::string BigTradePage(int page, const TBigBuyStatList& list, int days, const TStatSecurityLookup& lookup);
// Pages 3 (cancelled big buys) and 4 (cancelled big sells).
std::string BigCancelPage(int page, const TBigBidCancelStatList& list, int days, const TStatSecurityLookup& lookup);
// Page 5.
std::string MarketTractorPage(const TMarketTractorStatList& list, int days, const TStatSecurityLookup& lookup);
// Page 6, of the stock named `name`, its prices with `decimals` decimals.
std::string StockStatPage(std::string_view name, const std::vector<TStockStatDay>& days, int decimals);
// Page 7.
std::string TractorPage(std::string_view name, const std::vector<TTractorRun>& runs, int decimals);

std::string HtmlEscape(std::string_view text);
// For a JavaScript string in single or double quotes, inside a script or an HTML attribute.
std::string ScriptEscape(std::string_view text);

// The page file's bytes: GB2312, every line followed by CR LF. Empty for an empty text.
std::string PageFileBytes(std::string_view text);

}  // namespace statpages
}  // namespace velmora

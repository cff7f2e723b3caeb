// Request bodies and contexts of the quote, minute, custom-list and history requests.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "common/DataReq.h"
#include "quote/hub/requests/RequestBody.h"

// Bodies of the market requests for quotes, minutes, Level-2 average series, custom
// quote lists and history bars. A body is the encoded request as the channel sends it: int32 type,
// int32 total length, then the fields (little-endian; a code text is zero-terminated in 9 bytes).
namespace velmora {

inline constexpr std::int32_t kMinuteRequestType = 10004;
inline constexpr std::int32_t kIndexQuoteRequestType = 10007;
inline constexpr std::int32_t kBreadthRequestType = 10008;
inline constexpr std::int32_t kHistoryRequestType = 10027;
inline constexpr std::int32_t kTodayBarsRequestType = 10030;
inline constexpr std::int32_t kAveBidPriceRequestType = 10052;
inline constexpr std::int32_t kAveOfferPriceRequestType = 10053;
inline constexpr std::int32_t kStockQuoteRequestType = 10101;
inline constexpr std::int32_t kCustomQuotesRequestType = 10104;
inline constexpr std::int32_t kAveBidVolumeRequestType = 10200;
inline constexpr std::int32_t kAveOfferVolumeRequestType = 10201;

inline constexpr std::size_t kMinuteRequestSize = 24;


// 18 bytes: type, length, code text, market byte (stock quote 10101, index quote 10007).
std::string BuildSecurityRequest(std::int32_t type, const TRequestSecurity& security);
// 9 bytes: 10008, length, market byte.
std::string BuildBreadthRequest(std::uint8_t market);
// 24 bytes: 10004, length, code text, market, int32 date (0 today), int16 first point wanted.
std::string BuildMinuteRequest(const TRequestSecurity& security, std::int32_t date, std::int16_t firstPoint);
// 20 bytes: one of the four average series (10052, 10053, 10200, 10201), code text, market,
// uint16 start point.
std::string BuildAveSeriesRequest(std::int32_t type, const TRequestSecurity& security, std::uint16_t startPoint);
// 12 + 10 n bytes: 10104, length, int32 n, n entries of code text (9) and market byte.
std::string BuildCustomQuotesRequest(std::span<const TRequestSecurity> securities);
// 28 bytes: 10027, length, code text, market, uint16 series (1 day, 2 five-minute), int32 from and
// to dates.
std::string BuildHistoryRequest(const TRequestSecurity& security, std::uint16_t series, std::int32_t fromDate,
                                std::int32_t toDate);
// 12 bytes: 10030, length 12, int32 0.
std::string BuildTodayBarsRequest();

// How a quote list goes out as custom-quote requests: up to 100 entries in one request at priority
// 1; 101 to 599 in three parts (n div 3, n div 3, the rest) at priorities 2, 1 and 0; 600 and more
// in chunks of 200 at priority 1, the remainder last.
struct TQuoteListPart {
    std::size_t first = 0;
    std::size_t count = 0;
    std::uint8_t priority = 0;
    bool operator==(const TQuoteListPart&) const = default;
};
std::vector<TQuoteListPart> SplitQuoteList(std::size_t entries);

// A market request with its body, priority and reply handler (none: the reply is not read); a
// cancelled `token` keeps the handler from running.
common::TDataReq MarketRequest(std::string body, std::uint8_t priority, common::TReqHandler handler,
                               std::shared_ptr<common::TCallbackToken> token = nullptr);

}  // namespace velmora

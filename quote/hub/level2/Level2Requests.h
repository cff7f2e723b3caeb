// Bodies of the Level-2 requests of one security (ticks, deals by price,
// cancellations, best and full order queues, related quotes, orders at one price level).
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "quote/hub/quotes/QuoteRequests.h"

namespace velmora {

inline constexpr std::int32_t kTickRequestType = 10014;
inline constexpr std::int32_t kPriceLevelDealsRequestType = 10015;
inline constexpr std::int32_t kCancelDetailsRequestType = 10016;
inline constexpr std::int32_t kBestQueuesRequestType = 10019;
inline constexpr std::int32_t kRelatedQuotesRequestType = 10105;
inline constexpr std::int32_t kOrderQueuesRequestType = 10106;
inline constexpr std::int32_t kOrderDetailsRequestType = 10202;

// The most ticks a widened window or a back-fill step asks for.
inline constexpr std::int32_t kTickStep = 250;

// 26 bytes: 10014, length, code text, market, int32 start (negative: the newest), int32 count.
std::string BuildTickRequest(const TRequestSecurity& security, std::int32_t start, std::int32_t count);
// 27 bytes: 10016, length, code text, market, byte side (0 buy, 1 sell), int32 start, int32 -1.
std::string BuildCancelDetailsRequest(const TRequestSecurity& security, std::uint8_t side, std::int32_t start);
// 22 + 10 k bytes: 10105, length, the stock, int32 k, k related securities (code text, market).
std::string BuildRelatedQuotesRequest(const TRequestSecurity& stock, std::span<const TRequestSecurity> related);
// 24 bytes: 10202, length, code text, market, int16 side, float price.
std::string BuildOrderDetailsRequest(const TRequestSecurity& security, std::int16_t side, float price);
// 18 bytes: deals by price (10015), best queues (10019) and full queues (10106) use the plain
// BuildSecurityRequest.

}  // namespace velmora

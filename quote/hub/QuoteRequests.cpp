// Bodies of the quote, minute, average-series, custom-list and history requests.
#include "quote/hub/QuoteRequests.h"

#include <algorithm>

#include "platform/Bytes.h"
#include "quote/hub/RequestBody.h"

namespace velmora {
namespace {

using platform::Bytes;
using platform::ByteWriter;

}  // namespace

// Turns call arguments into request bodies, plans how a long quote list is divided, and wraps a
// finished body for sending. Each builder gives its type to a TRequestBody, writes the fields in
// the order they are sent and returns Take's result. SplitQuoteList only computes ranges and
// builds nothing. MarketRequest adds the priority and the optional callback to a body that is
// already complete.
std::string BuildSecurityRequest(std::int32_t type, const TRequestSecurity& security) {
    TRequestBody body(type);
    body.Security(security);
    return body.Take();
}

std::string BuildBreadthRequest(std::uint8_t market) {
    TRequestBody body(kBreadthRequestType);
    body.Out().U8(market);
    return body.Take();
}

std::string BuildMinuteRequest(const TRequestSecurity& security, std::int32_t date, std::int16_t firstPoint) {
    TRequestBody body(kMinuteRequestType);
    body.Security(security);
    body.Out().I32(date);
    body.Out().I16(firstPoint);
    return body.Take();
}

std::string BuildAveSeriesRequest(std::int32_t type, const TRequestSecurity& security, std::uint16_t startPoint) {
    TRequestBody body(type);
    body.Security(security);
    body.Out().U16(startPoint);
    return body.Take();
}

std::string BuildCustomQuotesRequest(std::span<const TRequestSecurity> securities) {
    TRequestBody body(kCustomQuotesRequestType);
    // The count goes ahead of the entries; an empty list still gives a body, with count 0.
    body.Out().I32(static_cast<std::int32_t>(securities.size()));
    for (const auto& security : securities) body.Security(security);
    return body.Take();
}

std::string BuildHistoryRequest(const TRequestSecurity& security, std::uint16_t series, std::int32_t fromDate,
                                std::int32_t toDate) {
    TRequestBody body(kHistoryRequestType);
    body.Security(security);
    body.Out().U16(series);
    body.Out().I32(fromDate);
    body.Out().I32(toDate);
    return body.Take();
}

std::string BuildTodayBarsRequest() {
    TRequestBody body(kTodayBarsRequestType);
    body.Out().I32(0);
    return body.Take();
}

std::vector<TQuoteListPart> SplitQuoteList(std::size_t entries) {
    std::vector<TQuoteListPart> parts;
    if (entries == 0) return parts;
    if (entries <= 100) {
        parts.push_back({0, entries, 1});
    } else if (entries < 600) {
        // The division's remainder goes to the last part: 250 entries give 83, 83 and 84, starting
        // at 0, 83 and 166, with the third values 2, 1 and 0.
        const std::size_t third = entries / 3;
        parts.push_back({0, third, 2});
        parts.push_back({third, third, 1});
        parts.push_back({2 * third, entries - 2 * third, 0});
    } else {
        // Steps of 200, the last part taking what is left: 650 entries give starts 0, 200, 400 and
        // 600, the last with 50 entries. Without the min it would run past the list.
        for (std::size_t first = 0; first < entries; first += 200)
            parts.push_back({first, std::min<std::size_t>(200, entries - first), 1});
    }
    return parts;
}

common::TDataReq MarketRequest(std::string body, std::uint8_t priority, common::TReqHandler handler,
                               std::shared_ptr<common::TCallbackToken> token) {
    common::TDataReq req;
    req.Body = std::move(body);
    req.Priority = priority;
    // With an empty handler the Callback stays as default-constructed and the token is not used.
    if (handler) req.Callback = common::TReqCallback(std::move(handler), std::move(token));
    return req;
}

}  // namespace velmora

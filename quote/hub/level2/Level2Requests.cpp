// Builds the Level-2 request bodies of one security.
#include "quote/hub/level2/Level2Requests.h"

#include "platform/Bytes.h"
#include "quote/hub/requests/RequestBody.h"

namespace velmora {

// Each builder writes the type number and the security first, then the request's own fields. Their
// order and widths are the wire format, so changing either changes what the server reads. Take
// hands out the finished body.
std::string BuildTickRequest(const TRequestSecurity& security, std::int32_t start, std::int32_t count) {
    TRequestBody body(kTickRequestType);
    body.Security(security);
    body.Out().I32(start);
    body.Out().I32(count);
    return body.Take();
}

std::string BuildCancelDetailsRequest(const TRequestSecurity& security, std::uint8_t side, std::int32_t start) {
    TRequestBody body(kCancelDetailsRequestType);
    body.Security(security);
    body.Out().U8(side);
    body.Out().I32(start);
    // A fixed -1 fills the last field, where a tick request carries its count.
    body.Out().I32(-1);
    return body.Take();
}

std::string BuildRelatedQuotesRequest(const TRequestSecurity& stock, std::span<const TRequestSecurity> related) {
    TRequestBody body(kRelatedQuotesRequestType);
    body.Security(stock);
    // The count goes before the securities: two related ones give 22 + 2 x 10 = 42 bytes.
    body.Out().I32(static_cast<std::int32_t>(related.size()));
    for (const auto& security : related) body.Security(security);
    return body.Take();
}

std::string BuildOrderDetailsRequest(const TRequestSecurity& security, std::int16_t side, float price) {
    TRequestBody body(kOrderDetailsRequestType);
    body.Security(security);
    body.Out().I16(side);
    body.Out().F32(price);
    return body.Take();
}

}  // namespace velmora

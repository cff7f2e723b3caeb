// The security field that opens a reply.
#include "quote/hub/requests/ReplySecurity.h"

#include "platform/Bytes.h"
#include "quote/hub/records/CodeField.h"

namespace velmora {
// Cuts the fixed-size security field off the front of a reply; `rest` is a view into the caller's
// bytes, which must outlive the result.
std::optional<TSecPayload> SplitSec(std::span<const std::uint8_t> payload) {
    if (payload.size() < kSecSize) return std::nullopt;
    platform::ByteReader in(payload.first(kSecSize));
    TSecPayload sec;
    sec.code = in.FixedString(kCodeField);
    sec.market = in.U8();
    sec.rest = payload.subspan(kSecSize);
    return sec;
}

}  // namespace velmora

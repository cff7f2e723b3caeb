// The security field that opens a reply.
#include "quote/hub/requests/ReplySecurity.h"

#include "platform/Bytes.h"

namespace velmora {
namespace {

constexpr std::size_t kCodeField = 9;
constexpr std::size_t kSecSize = 10;

}  // namespace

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

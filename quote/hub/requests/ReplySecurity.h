// The security named at the start of a reply, and what follows it.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace velmora {

// The 10-byte security field that opens many replies: code text (9 bytes, zero-terminated) and
// market byte; `rest` is the payload after it.
struct TSecPayload {
    std::string code;
    std::uint8_t market = 0;
    std::span<const std::uint8_t> rest;
};

// Nothing when the payload is shorter than the field.
std::optional<TSecPayload> SplitSec(std::span<const std::uint8_t> payload);

}  // namespace velmora

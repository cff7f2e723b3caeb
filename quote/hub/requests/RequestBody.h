// The body of a market request as the channel sends it: type, total length, then the fields.
#pragma once

#include <cstdint>
#include <string>

#include "platform/Bytes.h"

namespace velmora {

// A security as a request names it.
struct TRequestSecurity {
    std::string code;         // code text, at most 8 characters are sent
    std::uint8_t market = 0;  // 1 Shanghai, 2 Shenzhen
};

// Collects one request body, little-endian; the length is filled in when the body is taken.
class TRequestBody {
public:
    static constexpr std::size_t kCodeField = 9;  // a code text, zero-terminated

    explicit TRequestBody(std::int32_t type) : out_(bytes_) {
        out_.I32(type);
        out_.I32(0);
    }
    platform::ByteWriter& Out() { return out_; }
    // The 10-byte security field: code text and market byte.
    void Security(const TRequestSecurity& security) {
        out_.FixedString(security.code, kCodeField);
        out_.U8(security.market);
    }
    std::string Take() {
        out_.PatchU32(4, static_cast<std::uint32_t>(bytes_.size()));
        return std::string(bytes_.begin(), bytes_.end());
    }

private:
    platform::Bytes bytes_;
    platform::ByteWriter out_;
};

}  // namespace velmora

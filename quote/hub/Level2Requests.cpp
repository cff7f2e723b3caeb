// Builds the Level-2 request bodies of one security.
#include "quote/hub/Level2Requests.h"

#include "platform/Bytes.h"

namespace velmora {
namespace {

using platform::Bytes;
using platform::ByteWriter;

// Each builder makes one request body with a local Level2Body: the constructor writes the type and
// a zero length, the builder adds its fields in the order they are sent, and Take fills in the
// length and returns the bytes. Nothing is shared between calls.
constexpr std::size_t kCodeField = 9;

// Type, a length patched in at the end, then the fields.
class Level2Body {
public:
    explicit Level2Body(std::int32_t type) : out_(bytes_) {
        out_.I32(type);
        out_.I32(0);
    }
    ByteWriter& Out() { return out_; }
    void Security(const TRequestSecurity& security) {
        out_.FixedString(security.code, kCodeField);
        out_.U8(security.market);
    }
    std::string Take() {
        // Offset 4 is the slot right after the four-byte type. The size is known only once every
        // field is written, so Take comes last; the length counts the type and itself too.
        out_.PatchU32(4, static_cast<std::uint32_t>(bytes_.size()));
        return std::string(bytes_.begin(), bytes_.end());
    }

private:
    // Must stay declared before out_: members are built in declaration order, and out_ is
    // constructed from bytes_.
    Bytes bytes_;
    ByteWriter out_;
};

}  // namespace

std::string BuildTickRequest(const TRequestSecurity& security, std::int32_t start, std::int32_t count) {
    Level2Body body(kTickRequestType);
    body.Security(security);
    body.Out().I32(start);
    body.Out().I32(count);
    return body.Take();
}

std::string BuildCancelDetailsRequest(const TRequestSecurity& security, std::uint8_t side, std::int32_t start) {
    Level2Body body(kCancelDetailsRequestType);
    body.Security(security);
    body.Out().U8(side);
    body.Out().I32(start);
    body.Out().I32(-1);
    return body.Take();
}

std::string BuildRelatedQuotesRequest(const TRequestSecurity& stock, std::span<const TRequestSecurity> related) {
    Level2Body body(kRelatedQuotesRequestType);
    body.Security(stock);
    // Counts only the related securities; the stock written before it is not included.
    body.Out().I32(static_cast<std::int32_t>(related.size()));
    for (const auto& security : related) body.Security(security);
    return body.Take();
}

std::string BuildOrderDetailsRequest(const TRequestSecurity& security, std::int16_t side, float price) {
    Level2Body body(kOrderDetailsRequestType);
    body.Security(security);
    body.Out().I16(side);
    body.Out().F32(price);
    return body.Take();
}

}  // namespace velmora

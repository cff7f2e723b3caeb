// Quote record helpers.
#include "quote/hub/records/QuoteRecords.h"

#include <algorithm>

namespace velmora {

void EncodeMinuteBlock(platform::ByteWriter& out, const TMinuteBlock& block) {
    // The cap keeps the unsigned subtraction below from wrapping when a list holds more than 242
    // points; with 240 held, 2 * 12 = 24 zero bytes follow.
    const std::size_t held = std::min(block.Size(), kMinuteBlockPoints);
    for (std::size_t i = 0; i < held; ++i) Encode(out, block[i]);
    out.Zeros((kMinuteBlockPoints - held) * TMinutePoint::kSize);
}

bool DecodeMinuteBlock(platform::ByteReader& in, TMinuteBlock& block) {
    if (!in.CanRead(kMinuteBlockSize)) return false;
    std::vector<TMinutePoint> points = DecodeList<TMinutePoint>(in, kMinuteBlockPoints);
    // An empty block is written as zeros, so all zeros must read back as empty; one non-zero field
    // keeps all 242 points.
    const bool allZero = std::all_of(points.begin(), points.end(), [](const TMinutePoint& p) { return p == TMinutePoint{}; });
    block.Replace(allZero ? std::vector<TMinutePoint>{} : std::move(points));
    return true;
}

}  // namespace velmora

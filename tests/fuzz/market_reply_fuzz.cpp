// libFuzzer target of the market-server reply path: packet header, unscrambling, inflating and
// the sub-record walk. Input: one byte of key length (0-15), the key, then a reply packet.

#include <cstddef>
#include <cstdint>
#include <span>

#include "quote/hub/channel/TcpPacket.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    std::span<const std::uint8_t> input(data, size);
    const std::size_t keyLength = input[0] % 16;
    input = input.subspan(1);
    if (input.size() < keyLength) return 0;
    const auto key = input.first(keyLength);
    input = input.subspan(keyLength);

    if (input.size() < velmora::kPacketHeaderSize) return 0;
    auto header = velmora::ParsePacketHeader(input.first(velmora::kPacketHeaderSize));
    if (!header) return 0;
    input = input.subspan(velmora::kPacketHeaderSize);
    if (input.size() < header->BodySize()) return 0;  // the channel reads exactly this many bytes

    platform::Bytes body(input.begin(), input.begin() + static_cast<std::ptrdiff_t>(header->BodySize()));
    if (!velmora::DecodeReplyBody(*header, body, key)) return 0;
    auto records = velmora::SplitSubRecords(body);
    if (!records) return 0;
    std::size_t covered = 0;
    for (const auto& rec : *records) {
        covered += rec.Whole.size();
        (void)rec.ErrorCode();
        (void)rec.FromStatus();
    }
    if (covered != body.size()) __builtin_trap();
    return 0;
}

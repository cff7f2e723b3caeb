// Packets of the market-server connection: framing, scrambling and compression.
#include "quote/hub/channel/TcpPacket.h"

#include <array>
#include <cstring>

#include "common/PackedStream.h"

namespace velmora {

namespace {
// Deflate cannot shrink data by more than about 1032:1; a container announcing more than its
// compressed bytes can hold is damaged, and is refused before anything is allocated for it.
constexpr std::uint64_t kMaxInflateRatio = 1100;

}  // namespace

// Short input needs no test of its own: the fields are read first and in.Ok() then answers for all
// three reads at once.
std::optional<TcpPacketHeader> ParsePacketHeader(std::span<const std::uint8_t> bytes) {
    platform::ByteReader in(bytes);
    TcpPacketHeader header;
    header.Length = in.U32();
    header.Compressed = in.U8() != 0;
    header.Scrambled = in.U8() != 0;
    // The lower bound keeps BodySize() from wrapping: a Length of 5 would give 5 - 6, a huge
    // unsigned number.
    if (!in.Ok() || header.Length < kPacketHeaderSize || header.Length > kMaxPacketLength) return std::nullopt;
    return header;
}

// Writes length unchanged, so the caller must already have added the 6 header bytes.
void AppendPacketHeader(platform::Bytes& out, std::uint32_t length, bool compressed, bool scrambled) {
    platform::ByteWriter w(out);
    w.U32(length);
    w.U8(compressed ? 1 : 0);
    w.U8(scrambled ? 1 : 0);
}

bool Scramble(std::span<std::uint8_t> body, std::span<const std::uint8_t> key) {
    if (key.empty()) return false;
    const std::size_t n = key.size();
    std::size_t start = 0;
    // Eight turns of the key fill whole 64-bit words: the bulk of the body is done a word at a time.
    constexpr std::size_t kMaxWordKey = 64;
    // Longer keys and bodies under 8 * n bytes skip this block and go through the byte loop from
    // position 0.
    if (n <= kMaxWordKey && body.size() >= 8 * n) {
        std::array<std::uint64_t, kMaxWordKey> words;
        for (std::size_t w = 0; w < n; ++w) {
            std::array<std::uint8_t, 8> bytes;
            // With a 3-byte key, word 1 takes key positions 8 to 15 modulo 3, that is 2, 0, 1, 2,
            // 0, 1, 2, 0.
            for (std::size_t b = 0; b < 8; ++b) bytes[b] = key[(8 * w + b) % n];
            std::memcpy(&words[w], bytes.data(), 8);
        }
        for (; start + 8 * n <= body.size(); start += 8 * n) {
            std::uint8_t* block = body.data() + start;
            for (std::size_t w = 0; w < n; ++w) {
                std::uint64_t v;
                // memcpy allows any alignment of the body. Body and key words are loaded the same
                // way, so the machine's byte order does not affect the result.
                std::memcpy(&v, block + 8 * w, 8);
                v ^= words[w];
                std::memcpy(block + 8 * w, &v, 8);
            }
        }
    }
    // start is a multiple of n, so the key begins again at 0. With n = 3 and 50 bytes, two blocks
    // cover 48 and this loop does bytes 48 and 49.
    for (std::size_t i = start, k = 0; i < body.size(); ++i) {
        body[i] ^= key[k];
        if (++k == n) k = 0;
    }
    return true;
}

// Unscrambling has to come first, because the announced size at the front of a compressed body is
// scrambled with the rest.
bool DecodeReplyBody(const TcpPacketHeader& header, platform::Bytes& body, std::span<const std::uint8_t> key) {
    if (header.Scrambled && !Scramble(body, key)) {
        body.clear();
        return false;
    }
    if (!header.Compressed) return true;

    platform::ByteReader in(body);
    const std::uint32_t announced = in.U32();
    const std::uint64_t packed = in.Remaining();
    // Ten compressed bytes may announce at most 11000. The product is computed in 64 bits, so it
    // cannot wrap.
    if (!in.Ok() || announced > kMaxPacketLength || announced > packed * kMaxInflateRatio) {
        body.clear();
        return false;
    }
    platform::MemoryStream stream(std::move(body));
    // Gives the moved-from buffer a definite empty state, which the failure returns below rely on.
    body.clear();
    try {
        common::UnpackStream(stream);
    } catch (const common::PackedStreamError&) {
        return false;
    }
    // The earlier checks only bound the announced size; this one requires the inflated data to
    // match it exactly.
    if (stream.Size() != announced) return false;
    body = stream.TakeData();
    return true;
}

// Does not look at Status, so the caller must. Whole has to hold at least the 9 header bytes, as
// it does in records from SplitSubRecords.
std::int32_t TcpSubRecord::ErrorCode() const {
    platform::ByteReader in(Data());
    const std::int32_t code = in.I32();
    return in.Ok() ? code : 0;
}

// The records are views into body and stay valid only while that buffer lives unchanged. An empty
// body gives an empty list, not a failure.
std::optional<std::vector<TcpSubRecord>> SplitSubRecords(std::span<const std::uint8_t> body) {
    std::vector<TcpSubRecord> records;
    platform::ByteReader in(body);
    while (!in.AtEnd()) {
        const std::size_t start = in.Position();
        TcpSubRecord rec;
        rec.Type = in.I32();
        const std::int32_t length = in.I32();
        rec.Status = in.U8();
        // A negative length fails the signed comparison before it is cast. In a 30-byte body, a
        // record at 20 with length 11 is refused because only 10 bytes remain.
        if (!in.Ok() || length < static_cast<std::int32_t>(kSubRecordHeaderSize) ||
            static_cast<std::size_t>(length) > body.size() - start)
            return std::nullopt;
        rec.Whole = body.subspan(start, static_cast<std::size_t>(length));
        // Jumps over the data as well as the header. Since length is at least 9, each round moves
        // forward.
        in.Seek(start + static_cast<std::size_t>(length));
        records.push_back(rec);
    }
    return records;
}

void AppendSubRecord(platform::Bytes& out, std::int32_t type, std::uint8_t status, std::span<const std::uint8_t> data) {
    platform::ByteWriter w(out);
    w.I32(type);
    w.U32(static_cast<std::uint32_t>(kSubRecordHeaderSize + data.size()));
    w.U8(status);
    w.Write(data);
}

// Looks at the first request only; Length may be smaller than the body when more requests follow.
std::optional<TcpRequestHead> ParseRequestHead(std::span<const std::uint8_t> body) {
    platform::ByteReader in(body);
    TcpRequestHead head;
    head.Type = in.I32();
    const std::int32_t length = in.I32();
    if (!in.Ok() || length < static_cast<std::int32_t>(kRequestHeaderSize) ||
        static_cast<std::size_t>(length) > body.size())
        return std::nullopt;
    head.Length = static_cast<std::uint32_t>(length);
    return head;
}

// The parts are scrambled as one run, so the key position carries on across their borders. No part
// may view packet itself, which is cleared first.
bool BuildRequestPacket(std::span<const std::span<const std::uint8_t>> parts, std::span<const std::uint8_t> key,
                        platform::Bytes& packet) {
    packet.clear();
    if (key.empty()) return false;
    std::uint64_t length = kPacketHeaderSize;
    for (auto part : parts) length += part.size();
    // The sum is kept in 64 bits and checked before the cast to 32 bits and before the buffer is
    // reserved.
    if (length > kMaxPacketLength) return false;

    packet.reserve(static_cast<std::size_t>(length));
    AppendPacketHeader(packet, static_cast<std::uint32_t>(length), false, true);
    for (auto part : parts) packet.insert(packet.end(), part.begin(), part.end());
    // The header stays plain, so the receiver can read the length and flags first. The result can
    // be ignored because an empty key was refused above.
    Scramble(std::span<std::uint8_t>(packet).subspan(kPacketHeaderSize), key);
    return true;
}

}  // namespace velmora

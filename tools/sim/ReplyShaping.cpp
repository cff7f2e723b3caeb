// Packs a reply's sub-records into packets and writes them as the reply shape says.

#include "tools/sim/ReplyShaping.h"

#include <sys/socket.h>

#include <algorithm>
#include <cerrno>
#include <thread>

#include "common/PackedStream.h"
#include "quote/hub/channel/TcpPacket.h"

namespace sim {

using platform::Bytes;

namespace {

// The compressed container: int32 plain length, then one zlib stream.
Bytes PackContainer(std::span<const std::uint8_t> plain) {
    platform::MemoryStream source(Bytes(plain.begin(), plain.end()));
    platform::MemoryStream packed;
    common::PackStreamTo(source, packed, common::PackLevel::Default);
    return packed.TakeData();
}

// Compression comes before scrambling, and the header goes on last, so it stays unscrambled. With
// CompressFrom at 1024, a plain body of 1023 bytes goes out as it is and one of 1024 is
// compressed; Compressed overrides the threshold, even a 0.
Bytes MakePacket(std::span<const std::uint8_t> plain, const ReplyShape& shape, std::span<const std::uint8_t> key) {
    const bool compressed = shape.Compressed || (shape.CompressFrom > 0 && plain.size() >= shape.CompressFrom);
    Bytes body = compressed ? PackContainer(plain) : Bytes(plain.begin(), plain.end());
    if (shape.Scrambled) velmora::Scramble(body, key);
    Bytes packet;
    // The length is taken after packing and includes the header itself.
    velmora::AppendPacketHeader(packet, static_cast<std::uint32_t>(velmora::kPacketHeaderSize + body.size()), compressed,
                                shape.Scrambled);
    packet.insert(packet.end(), body.begin(), body.end());
    return packet;
}

}  // namespace

std::vector<ShapedPacket> ShapeReply(const std::vector<std::vector<Bytes>>& answers, const ReplyShape& shape,
                                     std::span<const std::uint8_t> key) {
    // Every sub-record with the request it answers, in the order they go out.
    struct Piece {
        // Borrowed from `answers`, which must stay unchanged until the packets are built.
        const Bytes* record;
        std::size_t request;
    };
    std::vector<Piece> pieces;
    for (std::size_t i = 0; i < answers.size(); ++i)
        for (const Bytes& record : answers[i]) pieces.push_back({&record, i});
    // This reverses across requests too, so the last request's sub-records go out first.
    if (shape.Reversed) std::reverse(pieces.begin(), pieces.end());

    std::vector<ShapedPacket> packets;
    Bytes plain;
    std::size_t last = 0;
    const auto flush = [&] {
        // The check lets the closing flush run even when the last sub-record was already flushed.
        if (!plain.empty()) packets.push_back({MakePacket(plain, shape, key), last});
        plain.clear();
    };
    for (std::size_t k = 0; k < pieces.size(); ++k) {
        const Piece& piece = pieces[k];
        if (shape.PacketPerRequest && k > 0 && pieces[k - 1].request != piece.request) flush();
        plain.insert(plain.end(), piece.record->begin(), piece.record->end());
        // A running maximum that flush does not reset: with requests 0, 1, 2 reversed, every
        // packet reports 2.
        last = std::max(last, piece.request);
        if (shape.PacketPerSubRecord) flush();
    }
    flush();
    return packets;
}

bool SendAll(int fd, std::span<const std::uint8_t> bytes) {
    while (!bytes.empty()) {
        // MSG_NOSIGNAL turns a write to a closed peer into an error return instead of a SIGPIPE
        // that would end the process.
        ssize_t n = ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        // send may take only part of the bytes, so the loop goes on with the rest.
        bytes = bytes.subspan(static_cast<std::size_t>(n));
    }
    return true;
}

bool SendShaped(int fd, std::span<const std::uint8_t> bytes, const ReplyShape& shape, std::size_t& sent) {
    bool closeAfter = false;
    if (shape.CloseAfterBytes > 0 && sent + bytes.size() >= shape.CloseAfterBytes) {
        // With a limit of 100 and 80 already sent, a 50-byte packet is cut to 20. The min keeps
        // the unsigned subtraction from wrapping once `sent` is past the limit.
        bytes = bytes.first(shape.CloseAfterBytes - std::min(sent, shape.CloseAfterBytes));
        closeAfter = true;
    }
    const std::size_t chunk = shape.WriteChunk > 0 ? shape.WriteChunk : bytes.size();
    bool first = true;
    while (!bytes.empty()) {
        const std::size_t n = std::min(chunk, bytes.size());
        if (!SendAll(fd, bytes.first(n))) return false;
        sent += n;
        bytes = bytes.subspan(n);
        // The reader gets the first piece on its own; the rest may run together.
        if (first && !bytes.empty() && shape.WriteChunk > 0) std::this_thread::sleep_for(shape.ChunkPause);
        first = false;
    }
    return !closeAfter;
}

}  // namespace sim

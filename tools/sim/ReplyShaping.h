// How the simulated market server packs the sub-records of one reply into packets and puts them
// on the wire: compression, scrambling, splitting, reordering and the faults of the wire.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "platform/Bytes.h"

namespace sim {

// A real server compresses replies from this size on.
inline constexpr std::size_t kCompressFrom = 1024;

// How replies are packed, for the whole server.
struct ReplyShape {
    bool Compressed = false;            // every packet compressed, whatever its size
    bool Scrambled = true;
    bool PacketPerRequest = false;      // each request's answer in a packet of its own
    std::int32_t InterleavedType = 0;   // not 0: a sub-record of this type before every answer
    std::size_t CompressFrom = kCompressFrom;  // packets of at least this many plain bytes are compressed (0: never)
    bool PacketPerSubRecord = false;    // split at sub-record boundaries: one packet per sub-record
    std::size_t WriteChunk = 0;         // not 0: a packet goes out in writes of this many bytes (split mid-packet)
    std::chrono::milliseconds ChunkPause{20};  // after the first of those writes
    bool Reversed = false;              // the sub-records of a reply in reverse order
    std::size_t CloseAfterBytes = 0;    // not 0: a connection is closed once this many reply bytes went out
    std::chrono::milliseconds Delay{0}; // before every reply
    bool DropDuplicateLogins = false;   // a second login of an account closes the first one's connection
};

// One reply packet and the index of the last request whose answer it carries.
struct ShapedPacket {
    platform::Bytes Bytes;
    std::size_t LastRequest = 0;
};

// The sub-records of one reply, one list per request (each sub-record encoded whole), packed
// into packets as `shape` says; empty packets are not made.
std::vector<ShapedPacket> ShapeReply(const std::vector<std::vector<platform::Bytes>>& answers, const ReplyShape& shape,
                                     std::span<const std::uint8_t> key);

// Sends bytes on a connection as `shape` says; `sent` counts the reply bytes of the connection so
// far. False when the connection failed or is to be closed (CloseAfterBytes reached).
bool SendShaped(int fd, std::span<const std::uint8_t> bytes, const ReplyShape& shape, std::size_t& sent);

// Writes everything; false when the connection failed.
bool SendAll(int fd, std::span<const std::uint8_t> bytes);

}  // namespace sim

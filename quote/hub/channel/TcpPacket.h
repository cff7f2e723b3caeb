// Wire format of the market-server connection.
#pragma once

// Wire format of the market-server connection, free of any socket so that the channel, the
// simulated server, the tests and the fuzzer share one bounded parser.
//
// Packet: int32 length (these 6 header bytes included), byte compressed flag, byte scrambled
// flag, then the body. A request body is a run of requests (int32 type, int32 length including
// these 8 bytes, fields). A reply body, once unscrambled and inflated, is a run of sub-records
// (int32 type, int32 length including the 9-byte header, byte status, data) that fills it exactly.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "platform/Bytes.h"

namespace velmora {

inline constexpr std::size_t kPacketHeaderSize = 6;
inline constexpr std::size_t kRequestHeaderSize = 8;
inline constexpr std::size_t kSubRecordHeaderSize = 9;
// Greeting body bytes before the session key.
inline constexpr std::size_t kGreetingKeyOffset = 13;
// Upper bound of a packet and of an inflated reply body; anything larger is a broken peer.
inline constexpr std::uint32_t kMaxPacketLength = 64u << 20;

struct TcpPacketHeader {
    std::uint32_t Length = 0;  // whole packet, header included
    bool Compressed = false;
    bool Scrambled = false;

    std::size_t BodySize() const { return Length - kPacketHeaderSize; }
};

// Reads the 6 header bytes; nothing when fewer bytes are given or the length lies outside
// [kPacketHeaderSize, kMaxPacketLength].
std::optional<TcpPacketHeader> ParsePacketHeader(std::span<const std::uint8_t> bytes);
void AppendPacketHeader(platform::Bytes& out, std::uint32_t length, bool compressed, bool scrambled);

// XORs byte i with key byte (i mod key length), starting at key position 0; its own inverse.
// False (and nothing changed) when the key is empty.
bool Scramble(std::span<std::uint8_t> body, std::span<const std::uint8_t> key);

// Turns a reply body as received into its plain run of sub-records: unscrambled when the header
// says so, then inflated from the compressed container. False for an empty key on a scrambled
// body, a damaged container, or one announcing more than kMaxPacketLength or more than its
// compressed size can possibly hold; `body` is then empty.
bool DecodeReplyBody(const TcpPacketHeader& header, platform::Bytes& body, std::span<const std::uint8_t> key);

struct TcpSubRecord {
    std::int32_t Type = 0;
    std::uint8_t Status = 0;                 // 0 = error, other = success
    std::span<const std::uint8_t> Whole;     // the sub-record from its type field on

    // From the status byte on (what the login handler reads).
    std::span<const std::uint8_t> FromStatus() const { return Whole.subspan(kSubRecordHeaderSize - 1); }
    // The data after the status byte.
    std::span<const std::uint8_t> Data() const { return Whole.subspan(kSubRecordHeaderSize); }
    // The error code that opens the data of a status-0 sub-record; 0 when it is missing.
    std::int32_t ErrorCode() const;
};

// Splits a plain reply body into its sub-records. Nothing when a length is below the 9-byte
// header or runs past the body, so a hostile packet never makes the walk loop or over-read.
std::optional<std::vector<TcpSubRecord>> SplitSubRecords(std::span<const std::uint8_t> body);
void AppendSubRecord(platform::Bytes& out, std::int32_t type, std::uint8_t status, std::span<const std::uint8_t> data);

// The request type and declared length of an encoded request body; nothing when the body is
// shorter than its 8 header bytes or declares a length outside [8, body size].
struct TcpRequestHead {
    std::int32_t Type = 0;
    std::uint32_t Length = 0;
};
std::optional<TcpRequestHead> ParseRequestHead(std::span<const std::uint8_t> body);

// A request packet: header (compressed 0, scrambled 1) and the scrambled concatenation of the parts.
// False when the key is empty or the packet would exceed kMaxPacketLength.
bool BuildRequestPacket(std::span<const std::span<const std::uint8_t>> parts, std::span<const std::uint8_t> key,
                        platform::Bytes& packet);

inline std::span<const std::uint8_t> AsBytes(std::string_view s) {
    return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

}  // namespace velmora

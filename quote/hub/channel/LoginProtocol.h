// The login exchange with the market server.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Bytes.h"

// The login exchange with the market server: the request body, the reply, and the choice of the
// server from the configured list. Pure codecs: the hub's login drives them.
namespace velmora {

inline constexpr std::int32_t kLoginBodySize = 122;
inline constexpr std::int32_t kLoginClientMark = 1000310;  // fixed value the server expects at offset 107

// Session ids returned by a login besides a positive user number.
inline constexpr std::int64_t kSessionNoServer = -1;   // no usable server entry: nothing was sent
inline constexpr std::int64_t kSessionLoggedOut = -3;  // the user number stored on logout
inline constexpr std::int64_t kSessionNoReply = -4;    // the channel answered empty (error 1003)
inline constexpr std::int64_t kSessionRefused = -5;    // refused, or no valid user number
inline constexpr std::int64_t kSessionAborted = -6;    // the user stopped the login
inline constexpr std::int32_t kLoginNoReplyCode = 1003;

// One market server: the host and port of a server-list line.
struct TServerAddress {
    std::string Host;
    int Port = 80;
    bool operator==(const TServerAddress&) const = default;
};

// Picks the server from the configured lines ("name=host:port"): the value of the line at `index`,
// or that of the first line when the chosen value is empty (or the index names no line). Nothing
// when that value holds no ":". A port that is not a number from 1 to 65535 becomes 80.
std::optional<TServerAddress> ChooseServer(const std::vector<std::string>& lines, int index);

// The 122-byte login body (request type 1). Texts are cut to 32 bytes, the version text to 10.
platform::Bytes EncodeLoginBody(std::string_view userName, std::string_view password, std::string_view machineId,
                                int version);

// The login reply as the channel hands it over: the status byte first.
struct TLoginReply {
    bool Accepted = false;
    std::int32_t ErrorCode = 0;           // refused: the server's code
    std::uint8_t AccountClass = 0;
    std::string UserIdText;               // the user-number field up to its zero byte
    std::optional<std::int64_t> UserNumber;      // empty when the text is not a positive number
    std::optional<std::int32_t> NewestVersion;   // empty when the text is not a number
    std::string Params;                   // "name=value&name=value"
};

// Empty for an empty reply. An accepted reply too short to hold its fixed fields has no user number.
std::optional<TLoginReply> DecodeLoginReply(std::span<const std::uint8_t> reply);

// The values of "x" and "xx" in a login parameter text (empty when absent).
struct TLoginWebAccount {
    std::string X;
    std::string XX;
    bool operator==(const TLoginWebAccount&) const = default;
};
TLoginWebAccount ParseLoginParams(std::string_view params);

}  // namespace velmora

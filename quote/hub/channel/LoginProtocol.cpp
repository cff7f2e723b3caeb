// Login request body, reply and server choice.
#include "quote/hub/channel/LoginProtocol.h"


#include "quote/hub/records/DecimalText.h"

namespace velmora {
namespace {

// Builds the login request, decodes its reply, picks the server to contact and splits the
// parameter text that an accepted reply carries. The functions share no state: DecodeLoginReply
// fills Params, which ParseLoginParams can then take apart. The field widths below fix the byte
// layout for both directions, so changing one moves every field after it.
constexpr std::size_t kTextField = 33;     // user name, password, machine id: 32 bytes and a zero
constexpr std::size_t kVersionField = 11;  // 10 digits and a zero
constexpr std::size_t kUserNumberField = 32;
constexpr std::size_t kReplyParamsOffset = 1 + 1 + kUserNumberField + kVersionField;  // 45

// The text of a server-list line after its "=" (the whole line when it has none).
std::string_view ValueOf(std::string_view line) {
    auto eq = line.find('=');
    return eq == std::string_view::npos ? line : line.substr(eq + 1);
}

}  // namespace

std::optional<TServerAddress> ChooseServer(const std::vector<std::string>& lines, int index) {
    std::string_view value;
    // The index is checked for a negative value before the cast, which would turn it into a huge
    // number.
    if (index >= 0 && static_cast<std::size_t>(index) < lines.size()) value = ValueOf(lines[index]);
    // Only an empty value falls back to the first line; a chosen value that has text but no colon
    // yields no server at all.
    if (value.empty() && !lines.empty()) value = ValueOf(lines.front());
    auto colon = value.find(':');
    if (colon == std::string_view::npos) return std::nullopt;
    TServerAddress address;
    address.Host = std::string(value.substr(0, colon));
    auto port = ParseNumber<int>(value.substr(colon + 1));
    // For example "main=host:8080" gives port 8080, while "main=host:99999" or "main=host:" gives
    // 80.
    address.Port = port && *port > 0 && *port <= 65535 ? static_cast<int>(*port) : 80;
    return address;
}

platform::Bytes EncodeLoginBody(std::string_view userName, std::string_view password, std::string_view machineId,
                                int version) {
    platform::Bytes body;
    body.reserve(kLoginBodySize);
    platform::ByteWriter w(body);
    // The fields must add up to the size announced in the second integer: 4 + 4 + 3 * 33 + 4 + 11
    // = 122. The client mark therefore lands at 8 + 99 = 107.
    w.I32(1);
    w.I32(kLoginBodySize);
    w.FixedString(userName, kTextField);
    w.FixedString(password, kTextField);
    w.FixedString(machineId, kTextField);
    w.I32(kLoginClientMark);
    w.FixedString(std::to_string(version), kVersionField);
    return body;
}

std::optional<TLoginReply> DecodeLoginReply(std::span<const std::uint8_t> reply) {
    if (reply.empty()) return std::nullopt;
    platform::ByteReader r(reply);
    TLoginReply out;
    out.Accepted = r.U8() != 0;
    if (!out.Accepted) {
        // A refused reply has a different layout: the error code follows the status byte directly,
        // and the other fields keep their defaults.
        out.ErrorCode = r.I32();
        return out;
    }
    out.AccountClass = r.U8();
    out.UserIdText = r.FixedString(kUserNumberField);
    std::string version = r.FixedString(kVersionField);
    // Checked once after the last fixed field, and before the subspan below, which needs at least
    // 45 bytes.
    if (!r.Ok()) {
        out.UserIdText.clear();
        return out;  // too short: no user number, so the login counts as refused
    }
    auto number = ParseNumber<std::int64_t>(out.UserIdText);
    // A text such as "0" or "abc" leaves UserNumber empty although Accepted stays true, so callers
    // have to look at both.
    if (number && *number > 0) out.UserNumber = number;
    out.NewestVersion = ParseNumber<std::int32_t>(version);
    auto rest = reply.subspan(kReplyParamsOffset);
    // The parameters end at the first zero byte or at the end of the reply, so a missing
    // terminator is fine.
    std::size_t len = 0;
    while (len < rest.size() && rest[len] != 0) ++len;
    out.Params.assign(reinterpret_cast<const char*>(rest.data()), len);
    return out;
}

TLoginWebAccount ParseLoginParams(std::string_view params) {
    TLoginWebAccount account;
    while (!params.empty()) {
        auto amp = params.find('&');
        std::string_view pair = params.substr(0, amp);
        // Without a further '&' the rest becomes empty, which ends the loop after this pair.
        params = amp == std::string_view::npos ? std::string_view{} : params.substr(amp + 1);
        auto eq = pair.find('=');
        if (eq == std::string_view::npos) continue;
        std::string_view name = pair.substr(0, eq);
        // Only the first '=' splits, so "x=a=b" gives "a=b". Values are taken as they stand, and a
        // repeated name keeps its last value.
        std::string_view value = pair.substr(eq + 1);
        if (name == "x") account.X = std::string(value);
        else if (name == "xx") account.XX = std::string(value);
    }
    return account;
}

}  // namespace velmora

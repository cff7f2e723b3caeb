// Base64 decoding.
#include "common/Base64.h"

#include <array>
#include <cstdint>

namespace common {
namespace {

// Turns Base64 text into bytes one group of four characters at a time. A lookup table built at
// compile time gives each character its 6-bit value, four values are packed into 24 bits, and the
// text decoder joins the resulting bytes.
constexpr std::int8_t kInvalid = -1;

constexpr std::array<std::int8_t, 256> MakeDecodeTable() {
    std::array<std::int8_t, 256> table{};
    table.fill(kInvalid);
    constexpr std::string_view alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    for (std::size_t i = 0; i < alphabet.size(); ++i)
        table[static_cast<unsigned char>(alphabet[i])] = static_cast<std::int8_t>(i);
    return table;
}
constexpr auto kDecode = MakeDecodeTable();

}  // namespace

std::string DecodeBase64Quad(std::string_view quad) {
    if (quad.size() != 4) return {};
    // Padding may fill the last one or two places only.
    const std::size_t padding = quad[3] != '=' ? 0 : quad[2] == '=' ? 2 : 1;
    std::uint32_t bits = 0;
    for (std::size_t i = 0; i < 4; ++i) {
        // A "=" outside the padding places goes through the table and comes back invalid, so
        // "A=BC" fails.
        const std::int8_t value = i < 4 - padding ? kDecode[static_cast<unsigned char>(quad[i])] : 0;
        if (value == kInvalid) return {};
        bits = (bits << 6) | static_cast<std::uint32_t>(value);
    }
    // "TWFu" gives 19, 22, 5, 46, packed as 0x4D616E, "Man"; "TQ==" keeps only the first byte,
    // "M".
    const char bytes[3] = {static_cast<char>(bits >> 16), static_cast<char>(bits >> 8), static_cast<char>(bits)};
    return std::string(bytes, 3 - padding);
}

std::string DecodeBase64(std::string_view text) {
    std::string out;
    out.reserve(text.size() / 4 * 3);
    for (std::size_t at = 0; at + 4 <= text.size(); at += 4) {
        const std::string group = DecodeBase64Quad(text.substr(at, 4));
        // A valid group yields at least one byte, so empty can only mean invalid.
        if (group.empty()) return {};
        out += group;
    }
    return out;
}

}  // namespace common

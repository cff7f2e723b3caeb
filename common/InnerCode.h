// Inner codes: the 64-bit identity of a security, built from its code digits, market and kind.
#pragma once

#include <cstdint>
#include <string_view>

namespace common {

// Inner code: the 64-bit identity of a security. Low half: the code digits read as hexadecimal
// digits ("600000" -> 0x600000); high half: byte 0 market, byte 1 always 1, byte 2 kind, byte 3 always 1.
constexpr std::int32_t InnerCodeLow(std::int64_t code) { return static_cast<std::int32_t>(code & 0xFFFFFFFF); }
constexpr std::int32_t InnerCodeHigh(std::int64_t code) { return static_cast<std::int32_t>(code >> 32); }
constexpr std::int64_t MakeInnerCode(std::int32_t low, std::int32_t high) {
    return static_cast<std::int64_t>((static_cast<std::uint64_t>(static_cast<std::uint32_t>(high)) << 32) |
                                     static_cast<std::uint32_t>(low));
}
// The order of the code table and of the hub's tables: low half first, then high half, both signed.
constexpr bool InnerCodeLess(std::int64_t a, std::int64_t b) {
    if (InnerCodeLow(a) != InnerCodeLow(b)) return InnerCodeLow(a) < InnerCodeLow(b);
    return InnerCodeHigh(a) < InnerCodeHigh(b);
}

// Markets and kinds as the code table gives them.
inline constexpr std::uint8_t kMarketShanghai = 1;
inline constexpr std::uint8_t kMarketShenzhen = 2;
inline constexpr std::uint8_t kKindIndex = 1;
inline constexpr std::uint8_t kKindAShare = 2;
inline constexpr std::uint8_t kKindCallWarrant = 3;
inline constexpr std::uint8_t kKindBShare = 4;
inline constexpr std::uint8_t kKindPutWarrant = 5;
inline constexpr std::uint8_t kKindFund = 6;
inline constexpr std::uint8_t kKindGovernmentBond = 7;
inline constexpr std::uint8_t kKindCorporateBond = 8;
inline constexpr std::uint8_t kKindConvertibleBond = 10;
inline constexpr std::uint8_t kKindRepo = 11;

// The inner code of a code text in a market for a kind, without asking the code table. Each
// character is one hexadecimal digit (one that is none counts as 0), so "600000" -> 0x600000.
constexpr std::int64_t InnerCodeOf(std::string_view code, std::uint8_t market, std::uint8_t kind) {
    std::uint32_t low = 0;
    for (const char c : code) {
        const int digit = (c >= '0' && c <= '9')   ? c - '0'
                          : (c >= 'A' && c <= 'F') ? c - 'A' + 10
                          : (c >= 'a' && c <= 'f') ? c - 'a' + 10
                                                   : 0;
        low = low << 4 | static_cast<std::uint32_t>(digit);
    }
    const std::uint32_t high = 0x01000000u | std::uint32_t{kind} << 16 | 0x0100u | market;
    return MakeInnerCode(static_cast<std::int32_t>(low), static_cast<std::int32_t>(high));
}

// The main index of each market: the Shanghai composite (000001) and the Shenzhen component
// index (399001).
inline constexpr std::int64_t kShanghaiCompositeIndex = InnerCodeOf("000001", kMarketShanghai, kKindIndex);
inline constexpr std::int64_t kShenzhenComponentIndex = InnerCodeOf("399001", kMarketShenzhen, kKindIndex);
static_assert(kShanghaiCompositeIndex == 0x0101010100000001);
static_assert(kShenzhenComponentIndex == 0x0101010200399001);

}  // namespace common

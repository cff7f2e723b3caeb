// The board catalogue files of the "System" folder: "catas.dat" and "stocks.dat".
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/Export.h"

// Both files are compressed containers that the market data hub stores as the market server sends
// them. The hub's catalogue (by inner code) and the fundamentals viewer's (by security number)
// read them through these decoders.
namespace common {

// One catalogue entry of catas.dat (64 bytes, little-endian).
struct TBoardCatalog {
    static constexpr std::size_t kSize = 64;
    static constexpr std::size_t kNameCapacity = 51;  // a length byte and at most 51 bytes

    std::int32_t Id = 0;        // 0
    std::string Name;           // 4: GB2312 bytes
    std::int32_t ParentId = 0;  // 56
    std::uint8_t Level = 0;     // 60: 1 = top level
    std::uint8_t Kind = 0;      // 61: 1 the stock-side lists, 2 the fund-side lists
                                // 62: two unused bytes
    bool operator==(const TBoardCatalog&) const = default;
};
using TBoardCatalogs = std::vector<TBoardCatalog>;

// One entry of stocks.dat: int32 security number, byte kind, uint16 count, count uint32 board ids.
struct TCatalogMemberEntry {
    std::int32_t Number = 0;
    std::uint8_t Kind = 0;
    std::uint16_t Count = 0;               // as stored
    std::vector<std::uint32_t> BoardIds;   // those read in full (fewer than Count when cut)
    bool Complete() const { return BoardIds.size() == Count; }
    bool operator==(const TCatalogMemberEntry&) const = default;
};
using TCatalogMemberEntries = std::vector<TCatalogMemberEntry>;

// Whole 64-byte entries of the plain content; a remainder is ignored.
COMMON_API TBoardCatalogs DecodeCatalogs(std::span<const std::uint8_t> plain);
// The entries up to the end of the plain content; a cut last entry keeps what could be read (an
// entry cut before its count is dropped).
COMMON_API TCatalogMemberEntries DecodeCatalogMembers(std::span<const std::uint8_t> plain);

// Parent id -> child id, of the entries of one kind.
using TCatalogChildren = std::unordered_multimap<std::int32_t, std::int32_t>;
// `id` and every id below it, each once: walked down once, so the time stays linear in the
// catalogue whatever its order or depth, and a cycle ends where it closes.
COMMON_API std::unordered_set<std::int32_t> IdsAtAndBelow(std::int32_t id, const TCatalogChildren& children);

// The files read and unpacked; a missing, empty or damaged file gives an empty list.
COMMON_API TBoardCatalogs ReadCatalogFile(const std::filesystem::path& file);
COMMON_API TCatalogMemberEntries ReadCatalogMemberFile(const std::filesystem::path& file);

}  // namespace common

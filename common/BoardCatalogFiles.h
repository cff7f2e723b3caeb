// The board catalogue files of the "System" folder: "catas.dat" and "stocks.dat".
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/Bytes.h"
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

// Ceilings no real catalogue approaches (a market has some thousands of boards and securities):
// past them only the first entries are read, so that a damaged or hostile file costs bounded time
// and memory. Catalogue entries are in tree order, so the first ones keep every parent they need.
inline constexpr std::size_t kMaxCatalogEntries = 200'000;
inline constexpr std::size_t kMaxMemberEntries = 200'000;
inline constexpr std::size_t kMaxMemberBoardIds = 2'000'000;

// The fields of the entry at `index` of catas.dat's plain content, which holds at least
// index + 1 whole entries; the name read apart, so that walks over the catalogue copy no text.
struct TCatalogHead {
    std::int32_t Id = 0;
    std::int32_t ParentId = 0;
    std::uint8_t Level = 0;
    std::uint8_t Kind = 0;
};
COMMON_API TCatalogHead CatalogHeadAt(std::span<const std::uint8_t> plain, std::size_t index);
COMMON_API std::string CatalogNameAt(std::span<const std::uint8_t> plain, std::size_t index);
COMMON_API TBoardCatalog CatalogAt(std::span<const std::uint8_t> plain, std::size_t index);

// Whole 64-byte entries of the plain content; a remainder is ignored.
COMMON_API TBoardCatalogs DecodeCatalogs(std::span<const std::uint8_t> plain);

// Where the entries of stocks.dat's plain content start, up to its end or the member ceilings; an
// entry cut before its count is dropped, one cut in its ids kept. `cut` tells whether entries
// were left out at a ceiling.
COMMON_API std::vector<std::uint32_t> MemberOffsets(std::span<const std::uint8_t> plain, bool& cut);
// The entry at an offset that MemberOffsets gave: the ids that are there in full.
COMMON_API TCatalogMemberEntry MemberAt(std::span<const std::uint8_t> plain, std::uint32_t offset);
// The entries up to the end of the plain content or the member ceilings; a cut last entry keeps
// what could be read (an entry cut before its count is dropped).
COMMON_API TCatalogMemberEntries DecodeCatalogMembers(std::span<const std::uint8_t> plain);

// Parent id -> child id, of the entries of one kind.
using TCatalogChildren = std::unordered_multimap<std::int32_t, std::int32_t>;
// `id` and every id below it, each once: walked down once, so the time stays linear in the
// catalogue whatever its order or depth, and a cycle ends where it closes.
COMMON_API std::unordered_set<std::int32_t> IdsAtAndBelow(std::int32_t id, const TCatalogChildren& children);

// The plain bytes of a catalogue file as far as its ceilings reach: unpacked piece by piece, so
// that a huge file is never unpacked whole. A missing, empty or damaged file gives no bytes.
struct TCatalogFileStart {
    platform::Bytes Plain;
    std::size_t Announced = 0;  // the file's plain length
    bool Whole() const { return Plain.size() == Announced; }
};
// catas.dat: at most kMaxCatalogEntries entries of 64 bytes.
COMMON_API TCatalogFileStart ReadCatalogFileStart(const std::filesystem::path& file);
// stocks.dat: as many bytes as entries within both member ceilings can take.
COMMON_API TCatalogFileStart ReadMemberFileStart(const std::filesystem::path& file);

// The files read and decoded within the ceilings; a missing, empty or damaged file gives an
// empty list.
COMMON_API TBoardCatalogs ReadCatalogFile(const std::filesystem::path& file);
COMMON_API TCatalogMemberEntries ReadCatalogMemberFile(const std::filesystem::path& file);

}  // namespace common

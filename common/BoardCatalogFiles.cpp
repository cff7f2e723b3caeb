// Decoding the board catalogue files.
#include "common/BoardCatalogFiles.h"

#include <algorithm>

#include "common/PackedStream.h"

namespace common {
namespace {

// Turns the packed catalogue and member files into entry lists. A bounded prefix of a file is
// unpacked first, then decoded from the plain bytes. Catalogue entries have a fixed size and are
// found by index; member entries vary in length, so one pass collects their offsets before each is
// read. The walk over child ids works apart from the files, on a parent-to-child map that the
// caller supplies.
constexpr std::size_t kMemberHeadSize = 7;  // number, kind, count

// Enough bytes for any stocks.dat within both member ceilings.
constexpr std::size_t kMaxMemberBytes = kMaxMemberEntries * kMemberHeadSize + kMaxMemberBoardIds * 4;

TCatalogFileStart ReadStart(const std::filesystem::path& file, std::size_t limit) {
    TPackedPrefix prefix;
    // A failed load gives no bytes and an announced length of 0, so Whole() is true for it as
    // well.
    if (!LoadPackedFilePrefix(file, limit, prefix)) return {};
    return {std::move(prefix.Plain), prefix.Announced};
}

platform::ByteReader EntryReader(std::span<const std::uint8_t> plain, std::size_t index) {
    // The caller must make sure that the entry is whole, since subspan does not check its range.
    return platform::ByteReader(plain.subspan(index * TBoardCatalog::kSize, TBoardCatalog::kSize));
}

}  // namespace

TCatalogHead CatalogHeadAt(std::span<const std::uint8_t> plain, std::size_t index) {
    platform::ByteReader r = EntryReader(plain, index);
    TCatalogHead head;
    head.Id = r.I32();
    // The id ends at byte 4; skipping the length byte and 51 name bytes lands on the parent id at
    // 56.
    r.Skip(1 + TBoardCatalog::kNameCapacity);
    head.ParentId = r.I32();
    head.Level = r.U8();
    head.Kind = r.U8();
    return head;
}

std::string CatalogNameAt(std::span<const std::uint8_t> plain, std::size_t index) {
    platform::ByteReader r = EntryReader(plain, index);
    r.Skip(4);
    return r.ShortString(TBoardCatalog::kNameCapacity);
}

TBoardCatalog CatalogAt(std::span<const std::uint8_t> plain, std::size_t index) {
    const TCatalogHead head = CatalogHeadAt(plain, index);
    return {head.Id, CatalogNameAt(plain, index), head.ParentId, head.Level, head.Kind};
}

TBoardCatalogs DecodeCatalogs(std::span<const std::uint8_t> plain) {
    // Integer division drops a partial last entry, which keeps every index below within range.
    TBoardCatalogs catalogs(plain.size() / TBoardCatalog::kSize);
    for (std::size_t i = 0; i < catalogs.size(); ++i) catalogs[i] = CatalogAt(plain, i);
    return catalogs;
}

std::vector<std::uint32_t> MemberOffsets(std::span<const std::uint8_t> plain, bool& cut) {
    cut = false;
    std::vector<std::uint32_t> offsets;
    std::size_t ids = 0;
    std::size_t at = 0;
    while (at < plain.size()) {
        platform::ByteReader r(plain.subspan(at));
        // Steps over the number and kind, as only the count is needed to find the next entry.
        r.Skip(5);
        const std::uint16_t count = r.U16();
        if (!r.Ok()) break;
        // Tested before the entry is stored, so an entry that would pass the id ceiling is left
        // out whole, and so is all that follows it.
        if (offsets.size() == kMaxMemberEntries || ids + count > kMaxMemberBoardIds) {
            cut = true;
            break;
        }
        offsets.push_back(static_cast<std::uint32_t>(at));
        ids += count;
        // A count of 3 moves on by 7 + 12 = 19 bytes. When the ids are cut short this passes the
        // end and stops the loop, with the entry already kept.
        at += kMemberHeadSize + std::size_t{count} * 4;
    }
    return offsets;
}

TCatalogMemberEntry MemberAt(std::span<const std::uint8_t> plain, std::uint32_t offset) {
    platform::ByteReader r(plain.subspan(offset));
    TCatalogMemberEntry entry;
    entry.Number = r.I32();
    entry.Kind = r.U8();
    entry.Count = r.U16();
    // Only the ids that are there: a count from the file allocates no more than the data holds.
    entry.BoardIds.resize(std::min<std::size_t>(entry.Count, r.Remaining() / 4));
    for (auto& id : entry.BoardIds) id = r.U32();
    return entry;
}

TCatalogMemberEntries DecodeCatalogMembers(std::span<const std::uint8_t> plain) {
    bool cut = false;
    TCatalogMemberEntries members;
    for (std::uint32_t offset : MemberOffsets(plain, cut)) members.push_back(MemberAt(plain, offset));
    return members;
}

std::unordered_set<std::int32_t> IdsAtAndBelow(std::int32_t id, const TCatalogChildren& children) {
    std::unordered_set<std::int32_t> found{id};
    std::vector<std::int32_t> toVisit{id};
    while (!toVisit.empty()) {
        const std::int32_t parent = toVisit.back();
        // The parent is copied and removed first, because the pushes below may reallocate the
        // vector.
        toVisit.pop_back();
        // Only ids new to the set are queued. With 1 above 2 and 2 above 1, starting at 1 queues
        // 2, then finds 1 already present and ends.
        for (auto [at, end] = children.equal_range(parent); at != end; ++at)
            if (found.insert(at->second).second) toVisit.push_back(at->second);
    }
    return found;
}

TCatalogFileStart ReadCatalogFileStart(const std::filesystem::path& file) {
    // The limit is a multiple of the entry size, so it never splits an entry.
    return ReadStart(file, kMaxCatalogEntries * TBoardCatalog::kSize);
}

TCatalogFileStart ReadMemberFileStart(const std::filesystem::path& file) { return ReadStart(file, kMaxMemberBytes); }

TBoardCatalogs ReadCatalogFile(const std::filesystem::path& file) {
    return DecodeCatalogs(ReadCatalogFileStart(file).Plain);
}

TCatalogMemberEntries ReadCatalogMemberFile(const std::filesystem::path& file) {
    return DecodeCatalogMembers(ReadMemberFileStart(file).Plain);
}

}  // namespace common

// Decoding the board catalogue files.
#include "common/BoardCatalogFiles.h"

#include <algorithm>

#include "common/PackedStream.h"
#include "platform/Bytes.h"

namespace common {
namespace {

platform::Bytes LoadPlain(const std::filesystem::path& file) {
    platform::MemoryStream plain;
    if (!LoadPackedFile(file, plain)) return {};
    return plain.TakeData();
}

}  // namespace

TBoardCatalogs DecodeCatalogs(std::span<const std::uint8_t> plain) {
    platform::ByteReader r(plain);
    TBoardCatalogs catalogs(plain.size() / TBoardCatalog::kSize);
    for (auto& c : catalogs) {
        c.Id = r.I32();
        c.Name = r.ShortString(TBoardCatalog::kNameCapacity);
        c.ParentId = r.I32();
        c.Level = r.U8();
        c.Kind = r.U8();
        r.Skip(2);
    }
    return catalogs;
}

TCatalogMemberEntries DecodeCatalogMembers(std::span<const std::uint8_t> plain) {
    platform::ByteReader r(plain);
    TCatalogMemberEntries members;
    while (!r.AtEnd()) {
        TCatalogMemberEntry entry;
        entry.Number = r.I32();
        entry.Kind = r.U8();
        entry.Count = r.U16();
        if (!r.Ok()) break;
        // Only the ids that are there: a count from the file allocates no more than the data holds.
        const std::size_t whole = std::min<std::size_t>(entry.Count, r.Remaining() / 4);
        entry.BoardIds.resize(whole);
        for (auto& id : entry.BoardIds) id = r.U32();
        const bool cut = whole < entry.Count;
        members.push_back(std::move(entry));
        if (cut) break;
    }
    return members;
}

std::unordered_set<std::int32_t> IdsAtAndBelow(std::int32_t id, const TCatalogChildren& children) {
    std::unordered_set<std::int32_t> found{id};
    std::vector<std::int32_t> toVisit{id};
    while (!toVisit.empty()) {
        const std::int32_t parent = toVisit.back();
        toVisit.pop_back();
        for (auto [at, end] = children.equal_range(parent); at != end; ++at)
            if (found.insert(at->second).second) toVisit.push_back(at->second);
    }
    return found;
}

TBoardCatalogs ReadCatalogFile(const std::filesystem::path& file) { return DecodeCatalogs(LoadPlain(file)); }

TCatalogMemberEntries ReadCatalogMemberFile(const std::filesystem::path& file) {
    return DecodeCatalogMembers(LoadPlain(file));
}

}  // namespace common

// The board catalogue of the analysis dialogs: the board tree and the boards of each security,
// keyed by security number.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "common/BoardCatalogFiles.h"
#include "common/Tickerbook.h"

namespace f10 {

// A member of a board: the security number and its name from the code table (GB2312 bytes).
struct TCatalogStock {
    std::int32_t Number = 0;
    std::string Name;
    bool operator==(const TCatalogStock&) const = default;
};
using TStocks = std::vector<TCatalogStock>;

// One board of a security and the chain above it: ids and names from the board up to its top-level
// entry, index by index.
struct TModulInfo {
    std::int32_t Number = 0;
    std::uint16_t Count = 0;
    std::vector<std::uint32_t> CatalogIds;
    std::vector<std::string> CatalogNames;
    bool operator==(const TModulInfo&) const = default;
};
using TModulInfos = std::vector<TModulInfo>;

// A file read only as far as its ceilings reach (common/BoardCatalogFiles.h): which, how many
// entries were kept, and for the catalogue how many the file holds (0 when unknown).
struct TCatalogueCut {
    std::filesystem::path File;
    std::size_t Kept = 0;
    std::size_t Held = 0;
    bool operator==(const TCatalogueCut&) const = default;
};

// Reads "catas.dat" and "stocks.dat" of a folder once, when created, within the ceilings; a
// missing or damaged file gives an empty list. Holds the plain bytes and offsets into them, not
// an object per entry. Not thread-safe: each dialog owns its own.
class TF10ModulAndStock {
public:
    // `folder` is the program's "System" folder.
    explicit TF10ModulAndStock(const std::filesystem::path& folder);

    // Names the members of boards; set right after creation.
    void SetTickerbook(std::shared_ptr<const common::ITickerbook> table) { table_ = std::move(table); }
    void Clear();

    // The entries of the kind in file order (names cut to 50 bytes): all for level 0, only those of
    // `level` above 0, none below 0. The lists are appended to.
    void GetCatalogs(int level, std::uint8_t kind, common::TBoardCatalogs& list) const;
    // The positions of those entries, for lists that name them only when drawn.
    std::vector<std::uint32_t> CatalogPositions(int level, std::uint8_t kind) const;
    // The name of the first entry of that id and kind; `name` unchanged when there is none.
    void GetCatalogName(std::int32_t id, std::uint8_t kind, std::string& name) const;
    // The parent of the first entry of that id and kind; -1 for a top-level entry or none.
    std::int32_t GetParentCatalog(std::int32_t id, std::uint8_t kind) const;
    // True when the board is the catalogue entry or lies below it.
    bool IsInCatalog(std::int32_t boardId, std::int32_t catalogId, std::uint8_t kind) const;
    // Every security of the kind with a board in or below the entry, in file order, each once.
    void GetCatalogStocks(std::int32_t catalogId, std::uint8_t kind, TStocks& stocks) const;
    // One chain per board of the first entry of that number and kind, in stored order. A chain ends
    // at the first id it repeats and after kMaxChainLength ids; the chains together hold at most
    // kMaxPathEntries ids (a catalogue from the server is shown as a list of its chains).
    void GetStockCatalogPaths(std::int32_t number, std::uint8_t kind, TModulInfos& paths) const;

    // A level is a byte: a consistent chain is never longer.
    static constexpr std::size_t kMaxChainLength = 255;
    static constexpr std::size_t kMaxPathEntries = 4096;

    // The entries by position in the file.
    std::size_t CatalogCount() const { return catalogs_.size() / common::TBoardCatalog::kSize; }
    common::TCatalogHead CatalogHead(std::size_t position) const { return common::CatalogHeadAt(catalogs_, position); }
    // The name as GetCatalogs copies it (at most 50 bytes).
    std::string CatalogName(std::size_t position) const;
    common::TBoardCatalog Catalog(std::size_t position) const { return common::CatalogAt(catalogs_, position); }
    std::size_t MemberCount() const { return memberAt_.size(); }
    common::TCatalogMemberEntry Member(std::size_t position) const {
        return common::MemberAt(members_, memberAt_[position]);
    }
    // The files read only in part, past a ceiling; empty when both were read whole.
    const std::vector<TCatalogueCut>& Cuts() const { return cuts_; }

private:
    // The position of the first entry of that id and kind.
    const std::uint32_t* Find(std::int32_t id, std::uint8_t kind) const;
    // The ids of the entry and of every entry below it (the entry's id even when it is unknown).
    std::unordered_set<std::int32_t> CatalogAndBelow(std::int32_t catalogId, std::uint8_t kind) const;
    std::string NameOf(std::int32_t number) const;

    std::shared_ptr<const common::ITickerbook> table_;
    platform::Bytes catalogs_;  // whole 64-byte entries
    platform::Bytes members_;
    std::vector<std::uint32_t> memberAt_;  // where each member entry starts
    // (kind, id) and the position of the first entry of that kind and id, sorted by key.
    std::vector<std::pair<std::uint64_t, std::uint32_t>> index_;
    std::vector<TCatalogueCut> cuts_;
};

// The board tree of one kind, as the picker shows it: an entry of level 1 at the top, any other
// below the first entry of its parent's id read before it (one whose parent is not in the tree is
// left out); children in file order. Small structs in four arrays, whatever the catalogue's size.
class TBoardTree {
public:
    static constexpr std::uint32_t kTop = UINT32_MAX;  // the parent of the top-level nodes

    TBoardTree() = default;
    TBoardTree(const TF10ModulAndStock& catalogue, std::uint8_t kind);

    std::size_t Size() const { return position_.size(); }
    std::size_t ChildCount(std::uint32_t node) const;
    std::uint32_t Child(std::uint32_t node, std::size_t row) const;
    std::uint32_t Parent(std::uint32_t node) const { return parent_[node]; }
    std::size_t Row(std::uint32_t node) const;
    // The catalogue position of the node's entry.
    std::uint32_t Position(std::uint32_t node) const { return position_[node]; }

private:
    std::vector<std::uint32_t> position_;  // by node, nodes in file order
    std::vector<std::uint32_t> parent_;
    std::vector<std::uint32_t> children_;  // grouped by parent, the top level first
    std::vector<std::uint32_t>
        firstChild_;  // by node + 1 (0 the top level), where its group starts; one more at the end
};

}  // namespace f10

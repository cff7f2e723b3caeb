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

// Reads "catas.dat" and "stocks.dat" of a folder once, when created; a missing or damaged file
// gives an empty list. Not thread-safe: each dialog owns its own.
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

    const common::TBoardCatalogs& Catalogs() const { return catalogs_; }
    const common::TCatalogMemberEntries& Members() const { return members_; }

private:
    const common::TBoardCatalog* Find(std::int32_t id, std::uint8_t kind) const;
    // The ids of the entry and of every entry below it (the entry's id even when it is unknown).
    std::unordered_set<std::int32_t> CatalogAndBelow(std::int32_t catalogId, std::uint8_t kind) const;
    std::string NameOf(std::int32_t number) const;

    std::shared_ptr<const common::ITickerbook> table_;
    common::TBoardCatalogs catalogs_;
    common::TCatalogMemberEntries members_;
    // (kind, id) -> index of the first entry of that kind and id.
    std::unordered_map<std::uint64_t, std::size_t> index_;
};

}  // namespace f10

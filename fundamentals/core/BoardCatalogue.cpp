// The analysis dialogs' board catalogue.
#include "fundamentals/core/BoardCatalogue.h"

#include <unordered_set>

namespace f10 {
namespace {

constexpr std::size_t kCopiedNameLimit = 50;

std::uint64_t Key(std::int32_t id, std::uint8_t kind) {
    return (std::uint64_t{kind} << 32) | static_cast<std::uint32_t>(id);
}

}  // namespace

TF10ModulAndStock::TF10ModulAndStock(const std::filesystem::path& folder)
    : catalogs_(common::ReadCatalogFile(folder / "catas.dat")),
      members_(common::ReadCatalogMemberFile(folder / "stocks.dat")) {
    for (std::size_t i = 0; i < catalogs_.size(); ++i) index_.try_emplace(Key(catalogs_[i].Id, catalogs_[i].Kind), i);
}

void TF10ModulAndStock::Clear() {
    catalogs_.clear();
    members_.clear();
    index_.clear();
}

const common::TBoardCatalog* TF10ModulAndStock::Find(std::int32_t id, std::uint8_t kind) const {
    auto it = index_.find(Key(id, kind));
    return it == index_.end() ? nullptr : &catalogs_[it->second];
}

void TF10ModulAndStock::GetCatalogs(int level, std::uint8_t kind, common::TBoardCatalogs& list) const {
    if (level < 0) return;
    for (const common::TBoardCatalog& entry : catalogs_) {
        if (entry.Kind != kind || (level > 0 && entry.Level != level)) continue;
        common::TBoardCatalog copy = entry;
        if (copy.Name.size() > kCopiedNameLimit) copy.Name.resize(kCopiedNameLimit);
        list.push_back(std::move(copy));
    }
}

void TF10ModulAndStock::GetCatalogName(std::int32_t id, std::uint8_t kind, std::string& name) const {
    if (const common::TBoardCatalog* entry = Find(id, kind)) name = entry->Name;
}

std::int32_t TF10ModulAndStock::GetParentCatalog(std::int32_t id, std::uint8_t kind) const {
    const common::TBoardCatalog* entry = Find(id, kind);
    return !entry || entry->Level == 1 ? -1 : entry->ParentId;
}

bool TF10ModulAndStock::IsInCatalog(std::int32_t boardId, std::int32_t catalogId, std::uint8_t kind) const {
    // Each step climbs one entry, so a walk longer than the catalogue has gone round a cycle.
    std::int32_t current = boardId;
    for (std::size_t step = 0; step <= catalogs_.size(); ++step) {
        if (current == catalogId) return true;
        const std::int32_t parent = GetParentCatalog(current, kind);
        if (parent == -1) return false;
        if (parent == catalogId) return true;
        current = parent;
    }
    return false;
}

std::string TF10ModulAndStock::NameOf(std::int32_t number) const {
    common::TTickerbookItem item;
    if (!table_) return {};
    const std::int64_t innerCode = table_->InnerCodeOfNumber(number);
    const int index = innerCode == 0 ? -1 : table_->IndexOf(innerCode);
    if (index < 0 || !table_->GetItem(index, item)) return {};
    return item.name.size() > kCopiedNameLimit ? item.name.substr(0, kCopiedNameLimit) : item.name;
}

std::unordered_set<std::int32_t> TF10ModulAndStock::CatalogAndBelow(std::int32_t catalogId, std::uint8_t kind) const {
    // The first entry of each id, with its parent as GetParentCatalog gives it.
    common::TCatalogChildren children;
    for (const auto& [key, at] : index_) {
        const common::TBoardCatalog& entry = catalogs_[at];
        if (entry.Kind == kind && entry.Level != 1) children.emplace(entry.ParentId, entry.Id);
    }
    return common::IdsAtAndBelow(catalogId, children);
}

void TF10ModulAndStock::GetCatalogStocks(std::int32_t catalogId, std::uint8_t kind, TStocks& stocks) const {
    const std::unordered_set<std::int32_t> wanted = CatalogAndBelow(catalogId, kind);
    for (const common::TCatalogMemberEntry& member : members_) {
        if (member.Kind != kind) continue;
        for (std::uint32_t board : member.BoardIds) {
            if (!wanted.contains(static_cast<std::int32_t>(board))) continue;
            stocks.push_back({member.Number, NameOf(member.Number)});
            break;
        }
    }
}

void TF10ModulAndStock::GetStockCatalogPaths(std::int32_t number, std::uint8_t kind, TModulInfos& paths) const {
    const common::TCatalogMemberEntry* member = nullptr;
    for (const common::TCatalogMemberEntry& m : members_)
        if (m.Number == number && m.Kind == kind) {
            member = &m;
            break;
        }
    if (!member) return;
    std::size_t entries = 0;
    for (std::uint32_t board : member->BoardIds) {
        if (entries >= kMaxPathEntries) break;
        TModulInfo path;
        path.Number = number;
        // Up to the top, stopping at the first id the chain has already passed.
        std::unordered_set<std::int32_t> seen;
        for (std::int32_t current = static_cast<std::int32_t>(board);
             current != -1 && path.CatalogIds.size() < kMaxChainLength && entries < kMaxPathEntries &&
             seen.insert(current).second;
             current = GetParentCatalog(current, kind)) {
            std::string name;
            GetCatalogName(current, kind, name);
            path.CatalogIds.push_back(static_cast<std::uint32_t>(current));
            path.CatalogNames.push_back(std::move(name));
            ++entries;
        }
        path.Count = static_cast<std::uint16_t>(path.CatalogIds.size());
        paths.push_back(std::move(path));
    }
}

}  // namespace f10

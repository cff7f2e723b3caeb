// Board catalogs and board members: reading and queries.
#include "quote/hub/store/CatalogFiles.h"

#include <algorithm>
#include <unordered_set>

#include "common/PackedStream.h"

namespace velmora {
namespace {

// The limit counts bytes and is applied by GetCatalogs alone; GetCatalogName and GetStockModules
// hand out the full name.
constexpr std::size_t kGetCatalogsNameLimit = 50;

}  // namespace

TL2StockInfos DecodeCatalogMembers(std::span<const std::uint8_t> plain) {
    TL2StockInfos members;
    for (common::TCatalogMemberEntry& entry : common::DecodeCatalogMembers(plain)) {
        if (!entry.Complete()) break;
        TL2StockInfo info;
        // At this stage InnerCode still holds the plain security number; ReadStockFile overwrites
        // it when a tickerbook is set.
        info.InnerCode = entry.Number;
        info.Kind = entry.Kind;
        info.CatalogIds.assign(entry.BoardIds.begin(), entry.BoardIds.end());
        members.push_back(std::move(info));
    }
    return members;
}

// Affects later ReadStockFile calls only. Members already loaded keep the codes they have, so the
// tickerbook must be set before LoadFromFolder.
void TF10ModulAndStock::SetTickerbook(std::shared_ptr<const common::ITickerbook> tickerbook) {
    std::lock_guard guard(lock_);
    tickerbook_ = std::move(tickerbook);
}

void TF10ModulAndStock::LoadFromFolder(const std::filesystem::path& folder) {
    ReadCatalogFile(folder / "catas.dat");
    ReadStockFile(folder / "stocks.dat");
}

// The file is read and decoded before the lock is taken, so queries on other threads wait only for
// the swap.
void TF10ModulAndStock::ReadCatalogFile(const std::filesystem::path& file) {
    TBoardCatalogs catalogs = common::ReadCatalogFile(file);
    std::lock_guard guard(lock_);
    catalogs_ = std::move(catalogs);
}

void TF10ModulAndStock::ReadStockFile(const std::filesystem::path& file) {
    TL2StockInfos members = DecodeCatalogMembers(common::ReadMemberFileStart(file).Plain);
    std::lock_guard guard(lock_);
    // The translation runs under the lock because tickerbook_ is shared as well. Without a
    // tickerbook the members keep their security numbers, and queries by inner code then compare
    // against those.
    if (tickerbook_)
        for (auto& m : members) m.InnerCode = tickerbook_->InnerCodeOfNumber(static_cast<std::int32_t>(m.InnerCode));
    members_ = std::move(members);
}

void TF10ModulAndStock::Clear() {
    std::lock_guard guard(lock_);
    catalogs_.clear();
    members_.clear();
}

// Takes no lock itself: the callers hold lock_, and a std::mutex must not be locked twice by one
// thread. Id and kind must both match, since ids are looked up within one kind.
bool TF10ModulAndStock::FindName(std::int32_t id, std::uint8_t kind, std::string& name) const {
    auto it = std::find_if(catalogs_.begin(), catalogs_.end(),
                           [&](const TBoardCatalog& c) { return c.Kind == kind && c.Id == id; });
    if (it == catalogs_.end()) return false;
    name = it->Name;
    return true;
}

void TF10ModulAndStock::GetStockModules(std::uint8_t kind, std::vector<TL2ModulInfo>& list,
                                        std::int64_t innerCode) const {
    list.clear();
    std::lock_guard guard(lock_);
    auto it = std::find_if(members_.begin(), members_.end(),
                           [&](const TL2StockInfo& m) { return m.Kind == kind && m.InnerCode == innerCode; });
    if (it == members_.end()) return;
    TL2ModulInfo info;
    info.InnerCode = innerCode;
    info.Count = static_cast<std::int32_t>(it->CatalogIds.size());
    info.CatalogIds = it->CatalogIds;
    for (auto id : it->CatalogIds) {
        // A fresh string per id leaves the name empty when FindName fails, so CatalogNames stays
        // in step with CatalogIds, index by index.
        std::string name;
        FindName(id, kind, name);
        info.CatalogNames.push_back(std::move(name));
    }
    list.push_back(std::move(info));
}

bool TF10ModulAndStock::GetCatalogName(std::int32_t id, std::uint8_t kind, std::string& name) const {
    std::lock_guard guard(lock_);
    return FindName(id, kind, name);
}

void TF10ModulAndStock::GetCatalogStocks(std::int32_t catalogId, std::uint8_t kind,
                                         std::vector<std::int64_t>& list) const {
    list.clear();
    std::lock_guard guard(lock_);
    // The catalog and everything below it.
    common::TCatalogChildren children;
    // Maps each parent id to its children within this kind, so the search below cannot cross into
    // the catalogs of another kind.
    children.reserve(catalogs_.size());
    for (const auto& c : catalogs_)
        if (c.Kind == kind) children.emplace(c.ParentId, c.Id);
    const std::unordered_set<std::int32_t> wanted = common::IdsAtAndBelow(catalogId, children);
    for (const auto& m : members_) {
        if (m.Kind != kind) continue;
        // One match is enough: a member listed in boards 3 and 7, both wanted, is still added
        // once.
        if (std::any_of(m.CatalogIds.begin(), m.CatalogIds.end(), [&](std::int32_t id) { return wanted.contains(id); }))
            list.push_back(m.InnerCode);
    }
}

void TF10ModulAndStock::GetCatalogs(int level, std::uint8_t kind, TBoardCatalogs& list) const {
    list.clear();
    if (level < 0) return;
    std::lock_guard guard(lock_);
    for (const auto& c : catalogs_) {
        // Level 0 switches the level test off and returns the catalogs of all levels.
        if (c.Kind != kind || (level > 0 && c.Level != level)) continue;
        TBoardCatalog copy = c;
        // Cuts the copy, so the stored catalog keeps its full name for the other queries.
        if (copy.Name.size() > kGetCatalogsNameLimit) copy.Name.resize(kGetCatalogsNameLimit);
        list.push_back(std::move(copy));
    }
}

// Returns a copy made under the lock, which the caller can go on using while a reload replaces the
// list.
TBoardCatalogs TF10ModulAndStock::Catalogs() const {
    std::lock_guard guard(lock_);
    return catalogs_;
}

TL2StockInfos TF10ModulAndStock::Members() const {
    std::lock_guard guard(lock_);
    return members_;
}

}  // namespace velmora

// The analysis dialogs' board catalogue.
#include "fundamentals/core/BoardCatalogue.h"

#include <algorithm>
#include <unordered_set>

namespace f10 {
namespace {

// Counted in bytes. CatalogName and NameOf apply it; GetCatalogName does not.
constexpr std::size_t kCopiedNameLimit = 50;

// The kind sits above the 32 bits of the id, so the index sorts by kind first. The cast to
// unsigned keeps the sign of a negative id out of the kind: id -1 of kind 2 gives 0x2FFFFFFFF.
std::uint64_t Key(std::int32_t id, std::uint8_t kind) {
    return (std::uint64_t{kind} << 32) | static_cast<std::uint32_t>(id);
}

}  // namespace

TF10ModulAndStock::TF10ModulAndStock(const std::filesystem::path& folder) {
    common::TCatalogFileStart catalogs = common::ReadCatalogFileStart(folder / "catas.dat");
    // The number of entries by the announced size, against the number really kept. With 64-byte
    // entries, 320 bytes announced and 150 kept give 5 held and 2 whole entries: the bytes are
    // trimmed to 128 and a cut of 2 out of 5 is noted.
    const std::size_t held = catalogs.Announced / common::TBoardCatalog::kSize;
    catalogs_ = std::move(catalogs.Plain);
    catalogs_.resize(CatalogCount() * common::TBoardCatalog::kSize);  // whole entries only
    if (CatalogCount() < held) cuts_.push_back({folder / "catas.dat", CatalogCount(), held});

    common::TCatalogFileStart members = common::ReadMemberFileStart(folder / "stocks.dat");
    bool cut = false;
    memberAt_ = common::MemberOffsets(members.Plain, cut);
    // Member entries vary in length, so their number cannot be worked out from a size; Held stays
    // 0 for unknown.
    if (cut || !members.Whole()) cuts_.push_back({folder / "stocks.dat", memberAt_.size(), 0});
    members_ = std::move(members.Plain);

    index_.reserve(CatalogCount());
    for (std::size_t i = 0; i < CatalogCount(); ++i) {
        const common::TCatalogHead head = CatalogHead(i);
        index_.emplace_back(Key(head.Id, head.Kind), static_cast<std::uint32_t>(i));
    }
    // Sorted by key, the first entry of each key first; the others dropped.
    std::stable_sort(index_.begin(), index_.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    // std::unique keeps the first of equal keys, and only the stable sort makes that the earliest
    // in the file. Find and all that build on it depend on this.
    index_.erase(
        std::unique(index_.begin(), index_.end(), [](const auto& a, const auto& b) { return a.first == b.first; }),
        index_.end());
}

// Bytes, offsets and index go together, because the offsets and positions point into the bytes.
// The code table and the noted cuts stay.
void TF10ModulAndStock::Clear() {
    catalogs_.clear();
    members_.clear();
    memberAt_.clear();
    index_.clear();
}

const std::uint32_t* TF10ModulAndStock::Find(std::int32_t id, std::uint8_t kind) const {
    const std::uint64_t key = Key(id, kind);
    auto it =
        std::lower_bound(index_.begin(), index_.end(), key, [](const auto& e, std::uint64_t k) { return e.first < k; });
    // The search stops at the first key not below the wanted one, which may belong to another
    // entry, so the key is compared again. The pointer leads into index_ and is lost when that is
    // cleared.
    return it == index_.end() || it->first != key ? nullptr : &it->second;
}

std::string TF10ModulAndStock::CatalogName(std::size_t position) const {
    std::string name = common::CatalogNameAt(catalogs_, position);
    if (name.size() > kCopiedNameLimit) name.resize(kCopiedNameLimit);
    return name;
}

std::vector<std::uint32_t> TF10ModulAndStock::CatalogPositions(int level, std::uint8_t kind) const {
    std::vector<std::uint32_t> positions;
    if (level < 0) return positions;
    for (std::size_t i = 0; i < CatalogCount(); ++i) {
        const common::TCatalogHead head = CatalogHead(i);
        if (head.Kind == kind && (level == 0 || head.Level == level))
            positions.push_back(static_cast<std::uint32_t>(i));
    }
    return positions;
}

void TF10ModulAndStock::GetCatalogs(int level, std::uint8_t kind, common::TBoardCatalogs& list) const {
    for (std::uint32_t at : CatalogPositions(level, kind)) {
        common::TBoardCatalog copy = Catalog(at);
        copy.Name = CatalogName(at);
        list.push_back(std::move(copy));
    }
}

void TF10ModulAndStock::GetCatalogName(std::int32_t id, std::uint8_t kind, std::string& name) const {
    if (const std::uint32_t* at = Find(id, kind)) name = common::CatalogNameAt(catalogs_, *at);
}

std::int32_t TF10ModulAndStock::GetParentCatalog(std::int32_t id, std::uint8_t kind) const {
    const std::uint32_t* at = Find(id, kind);
    if (!at) return -1;
    const common::TCatalogHead head = CatalogHead(*at);
    // The level decides, whatever parent id a top-level entry stores. The climbs in IsInCatalog
    // and GetStockCatalogPaths end on this -1.
    return head.Level == 1 ? -1 : head.ParentId;
}

bool TF10ModulAndStock::IsInCatalog(std::int32_t boardId, std::int32_t catalogId, std::uint8_t kind) const {
    // Each step climbs one entry, so a walk longer than the catalogue has gone round a cycle.
    std::int32_t current = boardId;
    // With board 7 below 3 and 3 below 1, asking for 7 in 1 finds parent 3 in the first step and
    // parent 1 in the second, so true. An id equal to catalogId counts even when no entry has it.
    for (std::size_t step = 0; step <= CatalogCount(); ++step) {
        if (current == catalogId) return true;
        const std::int32_t parent = GetParentCatalog(current, kind);
        if (parent == -1) return false;
        if (parent == catalogId) return true;
        current = parent;
    }
    return false;
}

// Goes from number to inner code to table index to item. No table, an inner code of 0 or a failed
// lookup gives an empty name.
std::string TF10ModulAndStock::NameOf(std::int32_t number) const {
    common::TTickerbookItem item;
    if (!table_) return {};
    const std::int64_t innerCode = table_->InnerCodeOfNumber(number);
    const int index = innerCode == 0 ? -1 : table_->IndexOf(innerCode);
    if (index < 0 || !table_->GetItem(index, item)) return {};
    return item.name.size() > kCopiedNameLimit ? item.name.substr(0, kCopiedNameLimit) : item.name;
}

// Turns the child-to-parent links round once, so that GetCatalogStocks can test each board with a
// set lookup instead of a climb.
std::unordered_set<std::int32_t> TF10ModulAndStock::CatalogAndBelow(std::int32_t catalogId, std::uint8_t kind) const {
    // The first entry of each id, with its parent as GetParentCatalog gives it.
    common::TCatalogChildren children;
    for (const auto& [key, at] : index_) {
        const common::TCatalogHead head = CatalogHead(at);
        if (head.Kind == kind && head.Level != 1) children.emplace(head.ParentId, head.Id);
    }
    return common::IdsAtAndBelow(catalogId, children);
}

void TF10ModulAndStock::GetCatalogStocks(std::int32_t catalogId, std::uint8_t kind, TStocks& stocks) const {
    const std::unordered_set<std::int32_t> wanted = CatalogAndBelow(catalogId, kind);
    // Read in place: a long member list costs no copy of each entry.
    for (std::uint32_t at : memberAt_) {
        // An entry is read in stored order: number (4 bytes), kind (1), count of boards (2), then
        // 4 bytes for each board id.
        platform::ByteReader r(std::span<const std::uint8_t>(members_).subspan(at));
        const std::int32_t number = r.I32();
        if (r.U8() != kind) continue;
        const std::size_t whole = std::min<std::size_t>(r.U16(), r.Remaining() / 4);
        for (std::size_t b = 0; b < whole; ++b) {
            if (!wanted.contains(r.I32())) continue;
            stocks.push_back({number, NameOf(number)});
            // One matching board is enough; going on would list a security once for each of its
            // wanted boards.
            break;
        }
    }
}

void TF10ModulAndStock::GetStockCatalogPaths(std::int32_t number, std::uint8_t kind, TModulInfos& paths) const {
    std::size_t found = MemberCount();
    // found equal to MemberCount() means not found yet, so the loop ends at the first match.
    for (std::size_t i = 0; i < MemberCount() && found == MemberCount(); ++i) {
        platform::ByteReader r(std::span<const std::uint8_t>(members_).subspan(memberAt_[i]));
        const std::int32_t n = r.I32();
        if (n == number && r.U8() == kind) found = i;
    }
    if (found == MemberCount()) return;
    const common::TCatalogMemberEntry member = Member(found);
    std::size_t entries = 0;
    for (std::uint32_t board : member.BoardIds) {
        // The limit is shared by all chains. With chains of 5 ids, 819 fit whole (4095 ids), the
        // next is cut after one id and the remaining boards get no path.
        if (entries >= kMaxPathEntries) break;
        TModulInfo path;
        path.Number = number;
        // Up to the top, stopping at the first id the chain has already passed.
        std::unordered_set<std::int32_t> seen;
        // The insert stands last because it changes seen; it fails on a repeated id. Board 9 below
        // 4 below 1 gives 9, 4, 1. A board without an entry gives a chain of its own id with an
        // empty name.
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

TBoardTree::TBoardTree(const TF10ModulAndStock& catalogue, std::uint8_t kind) {
    // The node of each id, the first read; only nodes read before an entry can be its parent.
    std::unordered_map<std::int32_t, std::uint32_t> byId;
    byId.reserve(catalogue.CatalogCount());
    for (std::size_t i = 0; i < catalogue.CatalogCount(); ++i) {
        const common::TCatalogHead head = catalogue.CatalogHead(i);
        if (head.Kind != kind || head.Level == 0) continue;
        std::uint32_t parent = kTop;
        if (head.Level > 1) {
            const auto found = byId.find(head.ParentId);
            // An entry left out does not enter byId, so entries naming its id as parent are left
            // out too, unless another entry of that id has a node.
            if (found == byId.end()) continue;
            parent = found->second;
        }
        const auto node = static_cast<std::uint32_t>(position_.size());
        position_.push_back(static_cast<std::uint32_t>(i));
        parent_.push_back(parent);
        // A later entry with the same id still gets a node, but the children go to the first.
        byId.try_emplace(head.Id, node);
    }
    // Children grouped by parent (the top level as group 0), each group in file order.
    firstChild_.assign(Size() + 2, 0);
    // Counts each group one place ahead, so that the running sum turns counts into starts. With
    // nodes 0 and 2 at the top and 1 below 0, the counts 0, 2, 1, 0, 0 become 0, 2, 3, 3, 3 and
    // children_ becomes 0, 2, 1.
    for (std::uint32_t p : parent_) ++firstChild_[p == kTop ? 1 : p + 2];
    for (std::size_t g = 1; g < firstChild_.size(); ++g) firstChild_[g] += firstChild_[g - 1];
    children_.resize(Size());
    std::vector<std::uint32_t> next(firstChild_.begin(), firstChild_.end() - 1);
    // Nodes are placed in rising order, so each group is sorted, which the binary search in Row
    // needs.
    for (std::uint32_t node = 0; node < Size(); ++node)
        children_[next[parent_[node] == kTop ? 0 : parent_[node] + 1]++] = node;
}

std::size_t TBoardTree::ChildCount(std::uint32_t node) const {
    const std::size_t g = node == kTop ? 0 : node + 1;
    // A group ends where the next begins, hence the extra entry at the end. A default-made tree
    // has no groups at all.
    return firstChild_.empty() ? 0 : firstChild_[g + 1] - firstChild_[g];
}

// Not range-checked: row must be below ChildCount(node).
std::uint32_t TBoardTree::Child(std::uint32_t node, std::size_t row) const {
    return children_[firstChild_[node == kTop ? 0 : node + 1] + row];
}

// The reverse of Child: searches the parent's group for the node. In the example of the
// constructor, node 2 is row 1 of the top level.
std::size_t TBoardTree::Row(std::uint32_t node) const {
    const std::uint32_t p = parent_[node];
    const auto first = children_.begin() + firstChild_[p == kTop ? 0 : p + 1];
    const auto end = children_.begin() + firstChild_[p == kTop ? 1 : p + 2];
    return static_cast<std::size_t>(std::lower_bound(first, end, node) - first);
}

}  // namespace f10

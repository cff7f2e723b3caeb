// The keyboard wizard's index: the codes and pinyin initials of a table sorted once, so that a
// typed beginning is a range found by binary search, and the first ranks of crowded ranges kept.
#include "outside/TypedCodeIndex.h"

#include <algorithm>
#include <array>

#include "platform/AsciiCase.h"

namespace outside {
namespace {

// A range of at most this many keys is sorted when asked for; longer ones are answered from the
// ranks kept for their beginning.
constexpr std::size_t kSortedOnAsk = 128;

}  // namespace

void TypedCodeIndex::AddKey(std::string_view text, std::uint32_t rank) {
    if (text.empty()) return;  // nothing typed is empty
    const auto at = static_cast<std::uint32_t>(keyText_.size());
    for (char c : text) keyText_.push_back(platform::AsciiUpper(c));
    keys_.push_back({at, static_cast<std::uint32_t>(text.size()), rank});
}

void TypedCodeIndex::Build(std::span<const common::TTickerbookItem> items, std::span<const std::uint8_t> kindOrder,
                           std::size_t maxAnswer) {
    rows_.clear();
    keyText_.clear();
    keys_.clear();
    crowded_.clear();
    maxAnswer_ = maxAnswer;
    // Place of each kind in the order; kinds not in it are never offered.
    constexpr std::uint8_t kNotOffered = 0xFF;
    std::array<std::uint8_t, 256> place;
    place.fill(kNotOffered);
    for (std::size_t k = 0; k < kindOrder.size(); ++k)
        if (place[kindOrder[k]] == kNotOffered) place[kindOrder[k]] = static_cast<std::uint8_t>(k);
    std::vector<const common::TTickerbookItem*> offered;
    for (const auto& item : items)
        if (place[item.kind] != kNotOffered) offered.push_back(&item);
    std::stable_sort(offered.begin(), offered.end(),
                     [&place](const auto* a, const auto* b) { return place[a->kind] < place[b->kind]; });

    rows_.reserve(offered.size());
    keys_.reserve(2 * offered.size());
    for (const auto* item : offered) {
        const auto rank = static_cast<std::uint32_t>(rows_.size());
        rows_.push_back({item->innerCode, item->code, item->name});
        AddKey(item->code, rank);
        AddKey(item->secondName, rank);
    }
    std::sort(keys_.begin(), keys_.end(), [this](const Key& a, const Key& b) {
        const int order = Text(a).compare(Text(b));
        return order != 0 ? order < 0 : a.rank < b.rank;
    });
    CollectCrowdedBeginnings();
}

// For every beginning (one character, two, ...) that more than kSortedOnAsk keys share, keeps its
// first maxAnswer_ ranks. The keys of one beginning are adjacent in key order; a row appears at
// most twice among them (code and initials), so its 2 x maxAnswer_ smallest ranks hold the answer.
void TypedCodeIndex::CollectCrowdedBeginnings() {
    std::vector<std::uint32_t> ranks;
    for (std::size_t depth = 1;; ++depth) {
        bool anyCrowded = false;
        for (std::size_t first = 0; first < keys_.size();) {
            if (keys_[first].size < depth) {
                ++first;
                continue;
            }
            const std::string_view beginning = Text(keys_[first]).substr(0, depth);
            std::size_t end = first + 1;
            while (end < keys_.size() && keys_[end].size >= depth && Text(keys_[end]).substr(0, depth) == beginning) ++end;
            if (end - first > kSortedOnAsk) {
                anyCrowded = true;
                ranks.clear();
                for (std::size_t k = first; k < end; ++k) ranks.push_back(keys_[k].rank);
                const std::size_t keep = std::min(ranks.size(), 2 * maxAnswer_);
                std::nth_element(ranks.begin(), ranks.begin() + static_cast<std::ptrdiff_t>(keep) - 1, ranks.end());
                ranks.resize(keep);
                std::sort(ranks.begin(), ranks.end());
                ranks.erase(std::unique(ranks.begin(), ranks.end()), ranks.end());
                if (ranks.size() > maxAnswer_) ranks.resize(maxAnswer_);
                crowded_.emplace(std::string(beginning), ranks);
            }
            first = end;
        }
        if (!anyCrowded) break;  // longer beginnings are shared by fewer keys still
    }
}

void TypedCodeIndex::Find(std::string_view typed, std::size_t limit, std::vector<std::uint32_t>& ranks) const {
    ranks.clear();
    limit = std::min(limit, maxAnswer_);
    if (typed.empty() || limit == 0) return;
    std::string upper(typed);
    for (char& c : upper) c = platform::AsciiUpper(c);
    const std::string_view want = upper;
    // Keys beginning with `want` lie between the first key not below it and the first key whose
    // beginning of that length is above it.
    const auto first = std::partition_point(keys_.begin(), keys_.end(), [&](const Key& k) { return Text(k) < want; });
    const auto end = std::partition_point(first, keys_.end(),
                                          [&](const Key& k) { return Text(k).substr(0, want.size()) == want; });
    const auto count = static_cast<std::size_t>(end - first);
    if (count > kSortedOnAsk) {
        if (const auto kept = crowded_.find(upper); kept != crowded_.end()) {
            const auto& known = kept->second;
            ranks.assign(known.begin(), known.begin() + static_cast<std::ptrdiff_t>(std::min(limit, known.size())));
            return;
        }
    }
    scratch_.clear();
    for (auto k = first; k != end; ++k) scratch_.push_back(k->rank);
    std::sort(scratch_.begin(), scratch_.end());
    scratch_.erase(std::unique(scratch_.begin(), scratch_.end()), scratch_.end());
    ranks.assign(scratch_.begin(), scratch_.begin() + static_cast<std::ptrdiff_t>(std::min(limit, scratch_.size())));
}

}  // namespace outside

// The browse list: the current security and its neighbours.
#include "quote/hub/tables/BrowseList.h"

#include <algorithm>

#include "common/Tickerbook.h"
#include "quote/hub/tables/SecurityTables.h"

namespace velmora {

// Holds a current security and a list of codes with a position in it, and steps through the list
// as a ring. SetCurrentSecurity fills the list from the tables, SetBrowseList from the caller;
// NextSecurity and PriorSecurity then move the position and take the current security from it. The
// codes are copies, so a table rebuild shows only when the list is set again.
void TBrowseList::SetCurrentSecurity(std::int64_t code) {
    current_ = code;
    if (tables_.IsIndex(code)) {
        auto lock = tables_.Lock();
        list_.clear();
        list_.reserve(tables_.Indexes().size());
        for (const auto& index : tables_.Indexes()) list_.push_back(index.item.innerCode);
    } else {
        list_ = tables_.Codes().ListByKind(tables_.Codes().GetKind(code));
    }
    const auto at = std::find(list_.begin(), list_.end(), code);
    position_ = at == list_.end() ? 0 : static_cast<int>(at - list_.begin());
}

void TBrowseList::SetBrowseList(std::span<const std::int64_t> codes, std::int64_t code) {
    if (codes.empty()) return;
    list_.assign(codes.begin(), codes.end());
    position_ = 0;
    current_ = list_.front();
    // Inner codes to look for are positive; the default 0 keeps the first entry.
    if (code <= 0) return;
    const auto at = std::find(list_.begin(), list_.end(), code);
    if (at == list_.end()) return;
    position_ = static_cast<int>(at - list_.begin());
    current_ = code;
}

std::int64_t TBrowseList::NextSecurity() {
    if (list_.empty()) return current_;
    const int count = static_cast<int>(list_.size());
    // With three entries the position runs 0, 1, 2, 0.
    position_ = position_ >= count - 1 || position_ < 0 ? 0 : position_ + 1;
    current_ = list_[static_cast<std::size_t>(position_)];
    return current_;
}

std::int64_t TBrowseList::PriorSecurity() {
    if (list_.empty()) return current_;
    const int count = static_cast<int>(list_.size());
    // With three entries, position 0 steps back to 2.
    position_ = position_ <= 0 || position_ >= count ? count - 1 : position_ - 1;
    current_ = list_[static_cast<std::size_t>(position_)];
    return current_;
}

}  // namespace velmora

// The current security and the list page up and page down move through.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "common/InnerCode.h"

namespace velmora {

class TSecurityTables;

// The browse list (user-interface thread, not locked).
class TBrowseList {
public:
    explicit TBrowseList(const TSecurityTables& tables) : tables_(tables) {}

    // Makes the security current; the list becomes every index of the index table (for an index)
    // or every security of its kind, and the position its place there (0 when absent).
    void SetCurrentSecurity(std::int64_t code);
    // An empty list changes nothing. Otherwise the list is taken, and the security `code` (when
    // positive and in the list) or else the first entry becomes current.
    void SetBrowseList(std::span<const std::int64_t> codes, std::int64_t code = 0);
    // Moves one place, wrapping at both ends, and returns the new current security; with an
    // empty list the current security stays.
    std::int64_t NextSecurity();
    std::int64_t PriorSecurity();
    std::vector<std::int64_t> GetBrowseList() const { return list_; }
    std::int64_t CurrentSecurity() const { return current_; }
    int BrowsePosition() const { return position_; }

private:
    const TSecurityTables& tables_;
    std::vector<std::int64_t> list_;
    int position_ = 0;
    std::int64_t current_ = common::kShanghaiCompositeIndex;
};

}  // namespace velmora

// The back/forward history of the pages shown: at most ten (security, page) pairs.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "fundamentals/viewer/ModuleTable.h"

namespace corvane {

// One page of one security, held in memory only.
struct TRoute {
    std::int64_t innerCode = 0;
    TModule module = 0;
    bool operator==(const TRoute&) const = default;
};

// The history, oldest first, with the position of the current entry and the pending entry: the
// entry a back, forward or history jump is about to show, so that its page reporting itself
// shown is not recorded a second time.
class TRouteHistory {
public:
    static constexpr int kMaxRoutes = 10;

    // Records a page that was shown. False when nothing changed that the buttons show (the
    // newest entry is this page already); true otherwise, the pending entry included.
    bool Push(const TRoute& route);

    // The entry to show one step back or forward (it becomes the pending entry); nothing at the
    // end of the history, where the position is set to that end.
    std::optional<TRoute> Back();
    std::optional<TRoute> Forward();
    // The entry `index` lines below the newest one; nothing when it is the current one or there
    // is no such entry.
    std::optional<TRoute> Pick(int index);

    // Which buttons are enabled; puts the position back inside the history (-1 when empty).
    struct TNavState {
        bool back = false;
        bool forward = false;
    };
    TNavState UpdateNav();

    // Entries from the newest to the oldest, and the line of the current entry in that order.
    std::vector<TRoute> NewestFirst() const;
    int SelectedLine() const { return Count() - 1 - position_; }

    int Count() const { return static_cast<int>(routes_.size()); }
    int Position() const { return position_; }
    const TRoute& Pending() const { return pending_; }

private:
    std::vector<TRoute> routes_;
    TRoute pending_;
    int position_ = -1;
};

}  // namespace corvane

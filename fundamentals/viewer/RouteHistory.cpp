// The back/forward history of the pages shown.
#include "fundamentals/viewer/RouteHistory.h"

#include <algorithm>

namespace corvane {

// Keeps the shown pages in one vector, oldest first, with a position for the current one. Back,
// Forward and Pick move the position and remember the target as pending, so when that page reports
// itself to Push the list stays as it is. UpdateNav derives the button states and repairs the
// position.
bool TRouteHistory::Push(const TRoute& route) {
    if (route == pending_) return true;  // a jump's page reporting itself: only the buttons change
    const int n = Count();
    if (n > 0 && routes_.back() == route) return false;
    pending_ = {};
    // With entries A B C D and position 1, showing E leaves A B E at position 2.
    if (n > 1 && position_ >= 0 && position_ < n - 1) routes_.resize(position_ + 1);  // drop the forward entries
    if (Count() < kMaxRoutes) {
        routes_.push_back(route);
    } else {
        // The rotation brings the oldest entry to the end, where the new one overwrites it, so the
        // count stays at ten.
        std::rotate(routes_.begin(), routes_.begin() + 1, routes_.end());
        routes_.back() = route;
    }
    position_ = Count() - 1;
    return true;
}

std::optional<TRoute> TRouteHistory::Back() {
    const int n = Count();
    if (n < 2 || position_ <= 0) {
        position_ = 0;
        return std::nullopt;
    }
    position_ = std::min(position_, n - 1) - 1;
    pending_ = routes_[position_];
    return pending_;
}

std::optional<TRoute> TRouteHistory::Forward() {
    const int n = Count();
    if (n == 0) return std::nullopt;
    if (n < 2 || position_ >= n - 1 || position_ < 0) {
        position_ = n - 1;
        return std::nullopt;
    }
    ++position_;
    pending_ = routes_[position_];
    return pending_;
}

std::optional<TRoute> TRouteHistory::Pick(int index) {
    // Lines count from the newest: of five entries, index 0 gives entry 4 and index 4 gives entry
    // 0.
    const int target = Count() - 1 - index;
    if (target == position_ || target < 0 || target >= Count()) return std::nullopt;
    position_ = target;
    pending_ = routes_[position_];
    return pending_;
}

TRouteHistory::TNavState TRouteHistory::UpdateNav() {
    TNavState state;
    if (position_ > 0) {
        state.back = true;
    } else {
        // An empty history passes through 0 here and ends at -1 below.
        position_ = 0;
    }
    if (position_ < Count() - 1) {
        state.forward = true;
    } else {
        position_ = Count() - 1;
    }
    return state;
}

std::vector<TRoute> TRouteHistory::NewestFirst() const { return {routes_.rbegin(), routes_.rend()}; }

}  // namespace corvane

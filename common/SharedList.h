// Immutable arrays shared between cheap copies of records.
#pragma once

#include <atomic>
#include <cstddef>
#include <initializer_list>
#include <memory>
#include <utility>
#include <vector>

// ThreadSanitizer does not see fences: under it every change copies, which it can follow. GCC
// says so with __SANITIZE_THREAD__, clang only through __has_feature.
#if defined(__SANITIZE_THREAD__)
#define VELMORA_THREAD_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define VELMORA_THREAD_SANITIZER 1
#endif
#endif
#ifndef VELMORA_THREAD_SANITIZER
#define VELMORA_THREAD_SANITIZER 0
#endif

namespace velmora {

// An immutable array shared between copies: copying a SharedList copies one pointer, never the
// elements. Changes go through Replace (a new array) or Mutate (copy on write: the array is
// copied first when anyone else still holds it), so a copy taken earlier never sees a change.
//
// The hub keeps every large list of a security record (ticks, deals, queues, series, bars,
// minute points) in one of these, so the snapshot copy a window takes under the table lock costs
// the same whether the record holds ten ticks or a whole day of them.
//
// Thread rules: one SharedList object is changed and copied by one thread at a time (the hub's
// table lock). Copies handed to other threads may be read and destroyed there at any time.
template <typename T>
class SharedList {
public:
    using value_type = T;
    using const_iterator = typename std::vector<T>::const_iterator;

    SharedList() = default;
    explicit SharedList(std::vector<T> items) { Replace(std::move(items)); }
    SharedList(std::initializer_list<T> items) { Replace(std::vector<T>(items)); }

    std::size_t Size() const { return items_ ? items_->size() : 0; }
    bool Empty() const { return Size() == 0; }
    const std::vector<T>& Items() const { return items_ ? *items_ : EmptyItems(); }
    const T& operator[](std::size_t index) const { return (*items_)[index]; }
    const T& Back() const { return items_->back(); }
    const_iterator begin() const { return Items().begin(); }
    const_iterator end() const { return Items().end(); }

    // The list becomes `items`; copies taken before keep the old array.
    void Replace(std::vector<T> items) {
        items_ = items.empty() ? nullptr : std::make_shared<std::vector<T>>(std::move(items));
    }
    void Clear() { items_.reset(); }

    // Calls change(std::vector<T>&) on an array no one else holds: in place when this list is the
    // only holder, otherwise on a fresh copy. Returns what `change` returns.
    template <typename Change>
    decltype(auto) Mutate(Change&& change) {
        if (!items_) {
            items_ = std::make_shared<std::vector<T>>();
        } else if (!VELMORA_THREAD_SANITIZER && items_.use_count() == 1) {
#if !VELMORA_THREAD_SANITIZER
            // The last other holder may have let go on another thread just now; its release of the
            // count pairs with this fence, so its reads of the array end before our writes begin.
            std::atomic_thread_fence(std::memory_order_acquire);
#endif
        } else {
            items_ = std::make_shared<std::vector<T>>(*items_);
        }
        return std::forward<Change>(change)(*items_);
    }

    // True when both hold the very same array (nothing was copied between them).
    bool SharesWith(const SharedList& other) const { return items_ && items_ == other.items_; }

    friend bool operator==(const SharedList& a, const SharedList& b) { return a.Items() == b.Items(); }

private:
    static const std::vector<T>& EmptyItems() {
        static const std::vector<T> empty;
        return empty;
    }

    std::shared_ptr<std::vector<T>> items_;  // never changed while another list holds it
};

}  // namespace velmora

// The hub's table lock: re-entrant, and it can tell whether the calling thread holds it.
#pragma once

#include <atomic>
#include <mutex>
#include <thread>

namespace velmora {

// A re-entrant mutex that knows its holder, so that code which needs the lock held can check it
// (VELMORA_EXPECTS). Usable with std::unique_lock and std::lock_guard.
class TTableLock {
public:
    void lock() {
        mutex_.lock();
        if (depth_++ == 0) holder_.store(std::this_thread::get_id(), std::memory_order_relaxed);
    }
    bool try_lock() {
        if (!mutex_.try_lock()) return false;
        if (depth_++ == 0) holder_.store(std::this_thread::get_id(), std::memory_order_relaxed);
        return true;
    }
    void unlock() {
        if (--depth_ == 0) holder_.store(std::thread::id{}, std::memory_order_relaxed);
        mutex_.unlock();
    }
    // True while the calling thread holds the lock (only that thread writes its own id here).
    bool HeldByThisThread() const { return holder_.load(std::memory_order_relaxed) == std::this_thread::get_id(); }

private:
    std::recursive_mutex mutex_;
    std::atomic<std::thread::id> holder_{};
    int depth_ = 0;  // touched by the holder only
};

}  // namespace velmora

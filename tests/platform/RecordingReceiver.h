// A window-message receiver that records what it gets.
#pragma once

#include <atomic>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/WindowMessages.h"

// Records every message it handles, with the thread that handled it; an optional hook runs
// inside the handler and gives the result.
class RecordingReceiver : public platform::MessageReceiver {
public:
    struct Seen {
        std::uint32_t msg;
        platform::WParam wParam;
        platform::LParam lParam;
        std::thread::id thread;
    };

    RecordingReceiver() { Register(); }
    ~RecordingReceiver() override { Unregister(); }

    platform::LResult HandleMessage(std::uint32_t msg, platform::WParam wParam, platform::LParam lParam) override {
        {
            std::lock_guard lock(mutex_);
            seen_.push_back({msg, wParam, lParam, std::this_thread::get_id()});
        }
        count_.fetch_add(1);
        return hook ? hook(msg, wParam, lParam) : 0;
    }

    std::vector<Seen> Messages() const {
        std::lock_guard lock(mutex_);
        return seen_;
    }
    std::size_t Count() const { return count_.load(); }

    std::function<platform::LResult(std::uint32_t, platform::WParam, platform::LParam)> hook;

private:
    mutable std::mutex mutex_;
    std::vector<Seen> seen_;
    std::atomic<std::size_t> count_{0};
};

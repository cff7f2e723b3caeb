// Routing of numbered window messages to registered receivers.
#include "platform/WindowMessages.h"

#include <unistd.h>

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <unordered_map>

namespace platform {
namespace {

// A registered receiver. `busy` counts deliveries in progress (nested ones included), so that
// Unregister() on another thread can wait until the receiver is no longer in use.
struct Slot {
    MessageReceiver* receiver;
    int busy = 0;
    std::thread::id deliverer;
};

// The answer a worker waits for in SendMessage.
struct SyncReply {
    bool done = false;
    LResult result = 0;
};

struct Message {
    WindowHandle window;
    std::uint32_t msg;
    WParam wParam;
    LParam lParam;
    std::shared_ptr<SyncReply> reply;  // set when a worker waits for the result
};

struct Registry {
    std::mutex mutex;
    std::condition_variable changed;  // a delivery ended or a sent message was answered
    std::unordered_map<WindowHandle, std::shared_ptr<Slot>> slots;
    std::deque<Message> queue;
    WindowHandle lastHandle = kNoWindow;
    MessageLoopBackEnd* backEnd = nullptr;
    std::optional<std::thread::id> uiThread;
    bool wakePending = false;

    bool IsUiThreadLocked() const {
        if (uiThread) return *uiThread == std::this_thread::get_id();
        return ::gettid() == ::getpid();  // the process's main thread
    }

    void WakeLocked() {
        if (backEnd && !wakePending && !queue.empty()) {
            wakePending = true;
            backEnd->Wake();
        }
    }

    void Answer(SyncReply& reply, LResult result) {
        reply.done = true;
        reply.result = result;
        changed.notify_all();
    }

    // Runs the receiver's handler on this thread. Called and returns with `lock` held; the lock
    // is released while the handler runs.
    LResult Deliver(std::unique_lock<std::mutex>& lock, const std::shared_ptr<Slot>& slot, std::uint32_t msg,
                    WParam wParam, LParam lParam) {
        ++slot->busy;
        slot->deliverer = std::this_thread::get_id();
        MessageReceiver* receiver = slot->receiver;
        lock.unlock();
        struct Relock {
            Registry& registry;
            std::unique_lock<std::mutex>& lock;
            const std::shared_ptr<Slot>& slot;
            ~Relock() {
                lock.lock();
                --slot->busy;
                registry.changed.notify_all();
            }
        } relock{*this, lock, slot};
        return receiver->HandleMessage(msg, wParam, lParam);
    }
};

// Never destroyed: workers may still post while the process exits.
Registry& TheRegistry() {
    static Registry* registry = new Registry;
    return *registry;
}

}  // namespace

MessageReceiver::~MessageReceiver() { Unregister(); }

WindowHandle MessageReceiver::Register() {
    Registry& r = TheRegistry();
    std::lock_guard lock(r.mutex);
    if (handle_ != kNoWindow) return handle_;
    WindowHandle handle = ++r.lastHandle;
    r.slots.emplace(handle, std::make_shared<Slot>(Slot{this, 0, {}}));
    handle_ = handle;
    return handle;
}

void MessageReceiver::Unregister() {
    Registry& r = TheRegistry();
    std::unique_lock lock(r.mutex);
    WindowHandle handle = handle_.exchange(kNoWindow);
    auto it = r.slots.find(handle);
    if (it == r.slots.end()) return;
    std::shared_ptr<Slot> slot = it->second;
    r.slots.erase(it);
    // Messages still queued for it are dropped now, so that their senders stop waiting.
    std::erase_if(r.queue, [&](Message& m) {
        if (m.window != handle) return false;
        if (m.reply) r.Answer(*m.reply, 0);
        return true;
    });
    const auto self = std::this_thread::get_id();
    r.changed.wait(lock, [&] { return slot->busy == 0 || slot->deliverer == self; });
}

WindowHandle MessageReceiver::Handle() const { return handle_; }

bool PostMessage(WindowHandle window, std::uint32_t msg, WParam wParam, LParam lParam) {
    Registry& r = TheRegistry();
    std::lock_guard lock(r.mutex);
    if (!r.slots.contains(window)) return false;
    r.queue.push_back(Message{window, msg, wParam, lParam, nullptr});
    r.WakeLocked();
    return true;
}

LResult SendMessage(WindowHandle window, std::uint32_t msg, WParam wParam, LParam lParam) {
    Registry& r = TheRegistry();
    std::unique_lock lock(r.mutex);
    auto it = r.slots.find(window);
    if (it == r.slots.end()) return 0;
    if (r.IsUiThreadLocked()) {
        std::shared_ptr<Slot> slot = it->second;
        return r.Deliver(lock, slot, msg, wParam, lParam);
    }
    auto reply = std::make_shared<SyncReply>();
    r.queue.push_back(Message{window, msg, wParam, lParam, reply});
    r.WakeLocked();
    r.changed.wait(lock, [&] { return reply->done; });
    return reply->result;
}

bool IsWindow(WindowHandle window) {
    Registry& r = TheRegistry();
    std::lock_guard lock(r.mutex);
    return r.slots.contains(window);
}

bool IsUiThread() {
    Registry& r = TheRegistry();
    std::lock_guard lock(r.mutex);
    return r.IsUiThreadLocked();
}

std::size_t DrainMessages() {
    Registry& r = TheRegistry();
    std::unique_lock lock(r.mutex);
    if (r.backEnd) {
        if (!r.IsUiThreadLocked()) return 0;
    } else {
        r.uiThread = std::this_thread::get_id();
    }
    r.wakePending = false;
    // Only what was queued on entry, so that a handler that keeps posting cannot starve the
    // event loop; whatever is left asks for another turn.
    struct WakeAgain {
        Registry& registry;
        ~WakeAgain() { registry.WakeLocked(); }
    } wakeAgain{r};

    std::size_t budget = r.queue.size();
    std::size_t delivered = 0;
    for (; budget > 0 && !r.queue.empty(); --budget) {
        Message m = std::move(r.queue.front());
        r.queue.pop_front();
        auto it = r.slots.find(m.window);
        if (it == r.slots.end()) {
            if (m.reply) r.Answer(*m.reply, 0);
            continue;
        }
        std::shared_ptr<Slot> slot = it->second;
        LResult result = 0;
        try {
            result = r.Deliver(lock, slot, m.msg, m.wParam, m.lParam);
        } catch (...) {
            if (m.reply) r.Answer(*m.reply, 0);
            throw;
        }
        if (m.reply) r.Answer(*m.reply, result);
        ++delivered;
    }
    return delivered;
}

void PumpMessages() {
    MessageLoopBackEnd* backEnd = nullptr;
    {
        Registry& r = TheRegistry();
        std::lock_guard lock(r.mutex);
        if (!r.IsUiThreadLocked()) return;
        backEnd = r.backEnd;  // only the user-interface thread itself removes it
    }
    if (backEnd)
        backEnd->Pump();
    else
        DrainMessages();
}

bool PumpMessagesUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout) {
    const auto start = std::chrono::steady_clock::now();
    for (;;) {
        PumpMessages();
        if (done()) return true;
        if (timeout != kWaitForever && std::chrono::steady_clock::now() - start >= timeout) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

void SetMessageLoopBackEnd(MessageLoopBackEnd* backEnd, std::thread::id uiThread) {
    Registry& r = TheRegistry();
    std::lock_guard lock(r.mutex);
    r.backEnd = backEnd;
    r.wakePending = false;
    if (backEnd) {
        r.uiThread = uiThread;
        r.WakeLocked();
        return;
    }
    r.uiThread.reset();
    for (Message& m : r.queue)
        if (m.reply) r.Answer(*m.reply, 0);
    r.queue.clear();
}

}  // namespace platform

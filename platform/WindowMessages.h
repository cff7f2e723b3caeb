// Window handles and numbered window messages posted or sent between threads.
#pragma once

// Window handles and numeric window messages.
//
// A receiver (a window, a form, the hub's hidden window) registers and gets a handle; other code,
// on any thread, posts or sends numbered messages to that handle. Every message is handled on
// the user-interface thread, one at a time, in the order it was posted.
//
// One registry and one queue serve the whole process. What differs between the program and the
// tests is only how the user-interface thread learns that the queue has work: in the program the
// Qt back end (platform/qt/QtMessageLoop.h) posts an event that drains the queue from the event
// loop; without a back end the queue waits until DrainMessages() is called, which tests do on
// their own thread.
//
// Blocking rules (read before waiting on anything on the user-interface thread):
// - SendMessage from a worker blocks until the user-interface thread has handled the message.
//   The user-interface thread must therefore never block on a worker (join, lock, condition)
//   that may send it a message; it waits with PumpMessagesUntil() instead, which keeps handling
//   messages while it waits.
// - A handler must not wait for a thread that is inside Unregister() for the same receiver:
//   Unregister() from another thread waits until the handler has returned.

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <thread>

#include "platform/Export.h"

namespace platform {

// A 64-bit number naming a registered receiver; never a pointer, never reused while the process
// lives, 0 for "no window".
using WindowHandle = std::uint64_t;
inline constexpr WindowHandle kNoWindow = 0;

using WParam = std::uint64_t;
using LParam = std::int64_t;
using LResult = std::int64_t;

// Something that handles window messages. Register() gives it a handle; Unregister() (also run by
// the destructor) takes the handle away, drops messages still queued for it and waits for a
// delivery in progress on another thread to finish.
//
// A class derived from MessageReceiver that may be destroyed on a thread other than the
// user-interface thread calls Unregister() first thing in its own destructor: by the time the
// base destructor runs, the derived part that HandleMessage uses is already gone.
class COMMON_API MessageReceiver {
public:
    MessageReceiver() = default;
    virtual ~MessageReceiver();
    MessageReceiver(const MessageReceiver&) = delete;
    MessageReceiver& operator=(const MessageReceiver&) = delete;

    // Registers the receiver (once) and returns its handle.
    WindowHandle Register();
    // Makes the handle invalid at once; safe from any thread and from the receiver's own handler.
    void Unregister();
    // The current handle, kNoWindow when not registered.
    WindowHandle Handle() const;

    // Called on the user-interface thread for every message sent or posted to the handle.
    virtual LResult HandleMessage(std::uint32_t msg, WParam wParam, LParam lParam) = 0;

private:
    std::atomic<WindowHandle> handle_{kNoWindow};
};

// Queues a message for the receiver; from any thread. False when the handle is not (or no
// longer) registered. A message whose receiver unregisters before delivery is dropped.
COMMON_API bool PostMessage(WindowHandle window, std::uint32_t msg, WParam wParam = 0, LParam lParam = 0);

// Has the message handled on the user-interface thread and returns the handler's result: a direct
// call on that thread; from another thread it queues the message behind those already posted and
// blocks until it has been handled. Returns 0 when the handle is not registered or unregisters
// before the message was handled.
COMMON_API LResult SendMessage(WindowHandle window, std::uint32_t msg, WParam wParam = 0, LParam lParam = 0);

// True while the handle is registered.
COMMON_API bool IsWindow(WindowHandle window);

// True on the thread that handles messages: the thread of the installed back end; without one,
// the thread that last called DrainMessages(), before that the process's main thread.
COMMON_API bool IsUiThread();

// Delivers the messages queued when the call began (and returns how many were handled). Without
// a back end the calling thread becomes the user-interface thread; with a back end, calls from
// other threads than its own deliver nothing.
COMMON_API std::size_t DrainMessages();

// Handles what is pending for the user-interface thread: with the Qt back end every pending
// event (input, paint, timers and the message queue), without it the message queue.
// Does nothing on other threads.
COMMON_API void PumpMessages();

inline constexpr std::chrono::milliseconds kWaitForever = std::chrono::milliseconds::max();

// Waits until `done()` is true or `timeout` has passed, checking every millisecond; on the
// user-interface thread it pumps messages between checks, so the program stays responsive
// (and may re-enter its own handlers). Returns the last value of `done()`.
COMMON_API bool PumpMessagesUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout);

// How a back end wakes the user-interface thread; installed by the back end itself.
class COMMON_API MessageLoopBackEnd {
public:
    virtual ~MessageLoopBackEnd() = default;
    // The queue has work: make the user-interface thread call DrainMessages() soon. Called from
    // any thread, under the registry's lock: it must not call back into this interface.
    virtual void Wake() = 0;
    // On the user-interface thread: handle every pending event, including the message queue.
    virtual void Pump() = 0;
};

// Installs a back end whose user-interface thread is `uiThread`; nullptr removes it, which
// discards the messages still queued (a sender waiting for one of them gets 0).
COMMON_API void SetMessageLoopBackEnd(MessageLoopBackEnd* backEnd, std::thread::id uiThread = {});

}  // namespace platform

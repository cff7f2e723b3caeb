// Online test, hot keys and session end on Linux.
#include "platform/Desktop.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <mutex>
#include <vector>

namespace platform {

// Answers the online test from the flags of the network interfaces, stubs out dial-up, keeps the
// table of system-wide hot keys and makes SIGTERM end the process. The hot-key functions share one
// table behind one mutex, and nothing can be registered until SetHotKeyBackEnd has installed a
// back end. RegisterHotKey grabs a key and records its window; on a press, HotKeyPressed finds
// that record by modifiers and key and posts WM_HOTKEY to the window.
bool IsInternetConnected() {
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return false;
    bool connected = false;
    for (ifaddrs* entry = list; entry && !connected; entry = entry->ifa_next) {
        const unsigned flags = entry->ifa_flags;
        connected = entry->ifa_addr && (flags & IFF_UP) && (flags & IFF_RUNNING) && !(flags & IFF_LOOPBACK);
    }
    freeifaddrs(list);
    return connected;
}

int GetPhonebookEntryCount() { return 0; }

void CreatePhonebookEntry(WindowHandle) {}

bool DialInternet(WindowHandle parent) {
    if (GetPhonebookEntryCount() == 0) CreatePhonebookEntry(parent);
    return GetPhonebookEntryCount() > 0;
}

namespace {

struct HotKeyRegistration {
    WindowHandle window;
    int id;
    std::uint16_t modifiers;
    std::uint16_t key;

    bool Is(std::uint16_t m, std::uint16_t k) const { return modifiers == m && key == k; }
};

struct HotKeys {
    // Held during calls to Grab and Release too, and not recursive: a back end must not call
    // HotKeyPressed or SetHotKeyBackEnd from inside them.
    std::mutex mutex;
    HotKeyBackEnd* backEnd = nullptr;
    std::vector<HotKeyRegistration> registrations;

    auto Find(WindowHandle window, int id) {
        return std::find_if(registrations.begin(), registrations.end(),
                            [&](const HotKeyRegistration& r) { return r.window == window && r.id == id; });
    }
    // A window that unregistered without giving its keys back no longer holds them.
    void ReleaseKeysOfGoneWindowsLocked() {
        // Needs the mutex held and a back end installed, as backEnd is used here without a test.
        std::erase_if(registrations, [&](const HotKeyRegistration& r) {
            if (IsWindow(r.window)) return false;
            backEnd->Release(r.modifiers, r.key);
            return true;
        });
    }
};

HotKeys& TheHotKeys() {
    static HotKeys* hotKeys = new HotKeys;  // never destroyed: back ends may go after static destruction
    return *hotKeys;
}

constexpr std::uint16_t kKnownHotKeyModifiers = kHotKeyAlt | kHotKeyControl | kHotKeyShift;

}  // namespace

bool RegisterHotKey(WindowHandle window, int id, std::uint16_t modifiers, std::uint16_t key) {
    // The known flags make up 7, so a modifier value of 8 leaves a bit over and is refused.
    if ((modifiers & ~kKnownHotKeyModifiers) != 0 || key == 0 || !IsUiThread() || !IsWindow(window)) return false;
    HotKeys& h = TheHotKeys();
    std::lock_guard lock(h.mutex);
    if (!h.backEnd) return false;
    // Must come before Find, because erasing invalidates iterators, and before the taken test, so
    // that a gone window's key is free again.
    h.ReleaseKeysOfGoneWindowsLocked();
    auto previous = h.Find(window, id);
    // Without this early success, the taken test below would find the window's own registration
    // and refuse it.
    if (previous != h.registrations.end() && previous->Is(modifiers, key)) return true;
    const bool taken = std::any_of(h.registrations.begin(), h.registrations.end(),
                                   [&](const HotKeyRegistration& r) { return r.Is(modifiers, key); });
    // The new key is grabbed before the old one is released, so a refusal leaves the old
    // registration working.
    if (taken || !h.backEnd->Grab(modifiers, key)) return false;
    if (previous != h.registrations.end()) {
        h.backEnd->Release(previous->modifiers, previous->key);
        *previous = HotKeyRegistration{window, id, modifiers, key};
    } else {
        h.registrations.push_back(HotKeyRegistration{window, id, modifiers, key});
    }
    return true;
}

void UnregisterHotKey(WindowHandle window, int id) {
    if (!IsUiThread()) return;
    HotKeys& h = TheHotKeys();
    std::lock_guard lock(h.mutex);
    auto it = h.Find(window, id);
    if (it == h.registrations.end()) return;
    if (h.backEnd) h.backEnd->Release(it->modifiers, it->key);
    h.registrations.erase(it);
}

void SetHotKeyBackEnd(HotKeyBackEnd* backEnd) {
    HotKeys& h = TheHotKeys();
    std::lock_guard lock(h.mutex);
    h.backEnd = backEnd;
    h.registrations.clear();
}

bool HotKeyPressed(std::uint16_t modifiers, std::uint16_t key) {
    HotKeys& h = TheHotKeys();
    std::lock_guard lock(h.mutex);
    auto it = std::find_if(h.registrations.begin(), h.registrations.end(),
                           [&](const HotKeyRegistration& r) { return r.Is(modifiers, key); });
    if (it == h.registrations.end()) return false;
    // Alt and Control (3) with 'A' (0x41) give 0x410003.
    const LParam lParam = static_cast<LParam>(modifiers) | (static_cast<LParam>(key) << 16);
    // A failed post counts as a gone window: its key is released and its record dropped.
    if (PostMessage(it->window, WM_HOTKEY, static_cast<WParam>(it->id), lParam)) return true;
    if (h.backEnd) h.backEnd->Release(modifiers, key);
    h.registrations.erase(it);
    return false;
}

namespace {
// Unlike exit, _exit runs no atexit handlers or static destructors.
void EndAtOnce(int) { _exit(0); }  // async-signal-safe
}  // namespace

void EndProcessOnTerminateSignal() {
    struct sigaction action {};
    action.sa_handler = EndAtOnce;
    sigemptyset(&action.sa_mask);
    sigaction(SIGTERM, &action, nullptr);
}

}  // namespace platform

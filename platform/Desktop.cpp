#include "platform/Desktop.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <signal.h>
#include <unistd.h>

namespace platform {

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

bool RegisterHotKey(WindowHandle, int, std::uint16_t, std::uint16_t) { return false; }

void UnregisterHotKey(WindowHandle, int) {}

namespace {
void EndAtOnce(int) { _exit(0); }  // async-signal-safe
}  // namespace

void EndProcessOnTerminateSignal() {
    struct sigaction action {};
    action.sa_handler = EndAtOnce;
    sigemptyset(&action.sa_mask);
    sigaction(SIGTERM, &action, nullptr);
}

}  // namespace platform

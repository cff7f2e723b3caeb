#pragma once

// What the program expects of the desktop beyond windows: the online test and dial-up, system-wide
// hot keys, and ending at once when the session or the system ends the program.

#include <cstdint>

#include "platform/Export.h"
#include "platform/WindowMessages.h"

namespace platform {

// --- Online test and dial-up ---------------------------------------------------------------
// True when a network interface other than loopback is up and running.
COMMON_API bool IsInternetConnected();
// This desktop keeps no dial-up phonebook: always 0 entries.
COMMON_API int GetPhonebookEntryCount();
// There is no system dialog that creates a phonebook entry here: nothing is shown.
COMMON_API void CreatePhonebookEntry(WindowHandle parent);
// Without phonebook entries nothing can be dialled: false, after offering to create an entry.
COMMON_API bool DialInternet(WindowHandle parent);

// --- System-wide hot keys --------------------------------------------------------------------
// Modifier flags of a hot key.
inline constexpr std::uint16_t kHotKeyAlt = 1;
inline constexpr std::uint16_t kHotKeyControl = 2;
inline constexpr std::uint16_t kHotKeyShift = 4;
// The message a registered hot key sends to its window: wParam the id, lParam the modifiers in
// the low 16 bits and the key in the next 16.
inline constexpr std::uint32_t WM_HOTKEY = 0x0312;

// Registers a key with modifiers for the window under `id`. The displays this program runs on
// (X11 without a grab of our own, Wayland, offscreen) offer no system-wide keys to it, so the
// registration fails and callers take their failure path.
COMMON_API bool RegisterHotKey(WindowHandle window, int id, std::uint16_t modifiers, std::uint16_t key);
COMMON_API void UnregisterHotKey(WindowHandle window, int id);

// --- Ending ----------------------------------------------------------------------------------
// From now on SIGTERM ends the process at once with exit code 0: no question, no logout, no save.
COMMON_API void EndProcessOnTerminateSignal();

}  // namespace platform

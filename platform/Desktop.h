// What the program expects of the desktop: online test, dial-up, hot keys, session end.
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

// Registers a key (a virtual-key code: 'A'..'Z', '0'..'9', 0x70.. for F1.., ...) with modifiers
// for the window under `id`; pressing it anywhere on the desktop then posts WM_HOTKEY to the
// window. Works where a back end offers system-wide keys: on X11 the Qt back end
// (platform/qt/QtHotKeys.h) grabs the key on the root window. Fails, changing nothing, without a
// back end (Wayland, offscreen), off the user-interface thread, for a window that is not
// registered, for unknown modifier bits, for a key the display cannot produce, and when the key
// is taken (by this program under another id or window, or by another program). A second
// registration under the same window and id replaces the first when it succeeds.
// A registration ends with UnregisterHotKey, when its window is found unregistered, or when the
// back end goes away with the application.
COMMON_API bool RegisterHotKey(WindowHandle window, int id, std::uint16_t modifiers, std::uint16_t key);
COMMON_API void UnregisterHotKey(WindowHandle window, int id);

// How a display takes system-wide keys; installed by the back end itself, used on the
// user-interface thread only.
class COMMON_API HotKeyBackEnd {
public:
    virtual ~HotKeyBackEnd() = default;
    // Takes the key with exactly these modifiers for this program; false when the display cannot
    // produce the key or refuses it.
    virtual bool Grab(std::uint16_t modifiers, std::uint16_t key) = 0;
    virtual void Release(std::uint16_t modifiers, std::uint16_t key) = 0;
};

// Installs the back end; nullptr removes it and forgets every registration (without releasing:
// the back end goes with what it holds).
COMMON_API void SetHotKeyBackEnd(HotKeyBackEnd* backEnd);
// Called by the back end when a grabbed key is pressed: posts WM_HOTKEY to the window that
// registered it. False when no live window holds the key (a gone window's key is released).
COMMON_API bool HotKeyPressed(std::uint16_t modifiers, std::uint16_t key);

// --- Ending ----------------------------------------------------------------------------------
// From now on SIGTERM ends the process at once with exit code 0: no question, no logout, no save.
COMMON_API void EndProcessOnTerminateSignal();

}  // namespace platform

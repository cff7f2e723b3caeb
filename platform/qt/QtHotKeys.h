// System-wide hot keys on X11.
#pragma once

namespace platform {

// Gives RegisterHotKey (platform/Desktop.h) system-wide keys where the application runs on X11
// (the Qt xcb platform): a registered key is grabbed on the root window for its modifiers, with
// and without Caps Lock and Num Lock, and its presses reach the registered window as WM_HOTKEY,
// but while a text input of the application has the focus: the press then goes to that input.
// On other platforms (Wayland, offscreen) nothing is installed and registering keeps failing.
// Call on the thread of the application object after creating it; InstallQtMessageLoop() does.
// True when installed (now or before). The back end and its grabs go with the application object.
bool InstallQtHotKeys();

}  // namespace platform

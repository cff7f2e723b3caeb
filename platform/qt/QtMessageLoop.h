// Hands window messages to the Qt event loop.
#pragma once

namespace platform {

// Hands window messages to the Qt event loop: posting wakes the user-interface thread with an
// event that drains the message queue, and PumpMessages() processes all pending Qt events.
// Call once from main() on the thread of the QApplication, after creating it; further calls do
// nothing. False when there is no application object or this is not its thread.
// The back end is removed with the application object. Also installs the system-wide hot keys
// of the desktop where it offers them (platform/qt/QtHotKeys.h), which reach windows as messages.
bool InstallQtMessageLoop();

}  // namespace platform

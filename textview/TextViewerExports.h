// Exports of the text viewer library, which the program links.
#pragma once

#include <cstdint>
#include <memory>

#include "common/Hintwisp.h"
#include "common/SetwellCenter.h"
#include "common/Tickerbook.h"
#include "platform/WindowMessages.h"

#define QUILLET_API extern "C" __attribute__((visibility("default")))

// The text viewer ("libquillet.so") keeps one viewer window inside the host's panel. Window
// handles are the platform layer's: the parent is a registered receiver whose widget the host
// marked with platform::AttachWindowWidget. All calls come from the host's user-interface thread;
// none lets an exception out. Before F9Initialization (and after DestroyF9) every export but
// those two does nothing, and GetF9ActiveInnerID returns 0.
//
// The host's order: F9Initialization when its panel is created, F9ShowCodeNum and
// F9ChangeWindowPos as its security and size change, DestroyF9 when the panel closes.

// Creates the viewer in the parent window (once; a second call keeps the first viewer and its
// interfaces) and makes the host's application window the owner of the library's windows.
// True when the viewer exists afterwards; false when it could not be created.
QUILLET_API bool F9Initialization(platform::WindowHandle appHandle, platform::WindowHandle parentWnd,
                                  std::shared_ptr<common::IHintwisp> wizard,
                                  std::shared_ptr<common::ITickerbook> codeTable,
                                  std::shared_ptr<common::ISetwellCenter> config);
// Shows the text fundamentals of a security.
QUILLET_API void F9ShowCodeNum(std::int64_t innerCode);
// Fits the viewer to its parent: at (0, 0), 3 pixels narrower and lower than the parent.
QUILLET_API void F9ChangeWindowPos();
// Shows the security last given again (a new download while on line).
QUILLET_API void F9RefreshData();
// The download centre reads the proxy settings again.
QUILLET_API void F9ResetProxyServer();
// The security last given to F9ShowCodeNum, also when nothing could be shown for it; 0 without viewer.
QUILLET_API std::int64_t GetF9ActiveInnerID();
// Gives the application window back and frees the viewer with its download centre: no download
// of the viewer reaches it afterwards.
QUILLET_API void DestroyF9();

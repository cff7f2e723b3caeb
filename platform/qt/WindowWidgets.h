// Widgets reached by their window handle, also from another library of the process.
#pragma once

#include "platform/WindowMessages.h"

class QWidget;

namespace platform {

// Marks `widget` as the widget of the window `handle` (a registered receiver's handle), so that
// code that only got the handle (a library the host loaded) can place its own widgets inside it.
// The mark lives in the widget itself, so every copy of this layer in the process sees it.
void AttachWindowWidget(QWidget* widget, WindowHandle handle);

// The live widget marked with `handle`; nullptr when the handle is not registered or no widget
// carries it. User-interface thread only.
QWidget* WindowWidget(WindowHandle handle);

}  // namespace platform

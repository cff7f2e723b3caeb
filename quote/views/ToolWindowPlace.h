// Where the program's floating tool windows first open.
#pragma once

#include <QRect>

class QWidget;

namespace velmora {

// The program's main window when it is shown; nullptr otherwise.
QWidget* VisibleMainWindow();

// The main window's work area on screen: its client area below the menu bar and the tool bars.
// Empty without a main window.
QRect WorkArea(const QWidget* mainWindow);

// Moves `window` (a top-level tool window about to be shown) into the main window's work area:
// centred there, its top never above the work area's, so it opens over no menu and no tool bar,
// with or without a window manager. Nothing without a main window.
void PlaceInWorkArea(QWidget& window, const QWidget* mainWindow);
// The first show of a tool window: placed in the visible main window's work area once; later
// shows keep where the user put it. `placed` is the window's own flag.
void PlaceOnFirstShow(QWidget& window, bool& placed);

// Moves `window` (a top-level window) so that its frame fills the bottom-right corner of `area`
// (the screen's work area), and moves it there again when the window manager's frame around it
// becomes known or changes: before its first show a window's frame has no title bar yet.
void PlaceAtBottomRight(QWidget& window, const QRect& area);

}  // namespace velmora

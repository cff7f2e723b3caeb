// Where the program's floating tool windows first open.
#include "quote/views/ToolWindowPlace.h"

#include <QApplication>
#include <QEvent>
#include <QMainWindow>
#include <QMargins>
#include <QWidget>
#include <algorithm>

namespace velmora {

// Places tool windows in one of two ways. PlaceOnFirstShow finds the visible main window and
// centres the tool window over its work area a single time. PlaceAtBottomRight instead leaves a
// TCornerKeeper on the window, which puts it back in the corner when its frame margins change.
QWidget* VisibleMainWindow() {
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (qobject_cast<QMainWindow*>(widget) && widget->isVisible()) return widget;
    return nullptr;
}

QRect WorkArea(const QWidget* mainWindow) {
    if (mainWindow == nullptr) return {};
    const auto* main = qobject_cast<const QMainWindow*>(mainWindow);
    // Without a central widget, or when the widget is no QMainWindow, the whole widget counts as
    // the work area.
    const QWidget* client = main && main->centralWidget() ? main->centralWidget() : mainWindow;
    return {client->mapToGlobal(QPoint(0, 0)), client->size()};
}

void PlaceInWorkArea(QWidget& window, const QWidget* mainWindow) {
    const QRect area = WorkArea(mainWindow);
    if (area.isEmpty()) return;
    const QSize size = window.frameGeometry().size();
    // Centres the frame, title bar included: a 400 wide window in an area 1000 wide starting at
    // 100 goes to 100 + 300 = 400.
    QPoint at(area.left() + (area.width() - size.width()) / 2, area.top() + (area.height() - size.height()) / 2);
    // A window larger than the area would start before it: 1200 wide in the same area gives 100 -
    // 100 = 0, raised to 100. It then runs over the right or bottom edge instead.
    at.setX(std::max(at.x(), area.left()));
    at.setY(std::max(at.y(), area.top()));
    window.move(at);
}

namespace {

QMargins FrameMargins(const QWidget& window) {
    const QRect frame = window.frameGeometry(), inner = window.geometry();
    return {inner.left() - frame.left(), inner.top() - frame.top(), frame.right() - inner.right(),
            frame.bottom() - inner.bottom()};
}

// Keeps a window in its corner while its frame changes; a move by the user leaves the frame as it
// is and the window where the user put it.
class TCornerKeeper final : public QObject {
public:
    // The window is the parent, so the keeper is deleted with it and the reference stays valid as
    // long as the filter is in use.
    explicit TCornerKeeper(QWidget& window) : QObject(&window), window_(window) { window.installEventFilter(this); }

    void Place(const QRect& area) {
        area_ = area;
        // Stored before the move, so that the Move event it causes finds the same margins and does
        // not place the window again.
        margins_ = FrameMargins(window_);
        const QSize size = window_.frameGeometry().size();
        // QRect::right() is left + width - 1, hence the + 1: an area from 0 with width 1000 has
        // right 999, and a 300 wide window goes to 700.
        window_.move(area_.right() + 1 - size.width(), area_.bottom() + 1 - size.height());
    }

    bool eventFilter(QObject*, QEvent* event) override {
        const QEvent::Type type = event->type();
        if ((type == QEvent::Move || type == QEvent::Resize || type == QEvent::Show) && window_.isVisible() &&
            !window_.isMinimized() && FrameMargins(window_) != margins_) {
            Place(area_);
        }
        return false;
    }

private:
    QWidget& window_;
    QRect area_;
    QMargins margins_;
};

}  // namespace

void PlaceAtBottomRight(QWidget& window, const QRect& area) {
    TCornerKeeper* keeper = nullptr;
    // A keeper from an earlier call is used again with the new area; two keepers could pull the
    // window to different corners.
    for (QObject* child : window.children())
        if (!keeper) keeper = dynamic_cast<TCornerKeeper*>(child);
    if (!keeper) keeper = new TCornerKeeper(window);
    keeper->Place(area);
}

void PlaceOnFirstShow(QWidget& window, bool& placed) {
    if (placed) return;
    const QWidget* main = VisibleMainWindow();
    // Returns with `placed` still false, so a later show tries again once a main window is
    // visible.
    if (main == nullptr || main == &window) return;
    placed = true;
    PlaceInWorkArea(window, main);
}

}  // namespace velmora

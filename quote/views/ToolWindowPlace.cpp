// Where the program's floating tool windows first open.
#include "quote/views/ToolWindowPlace.h"

#include <QApplication>
#include <QMainWindow>
#include <QWidget>
#include <algorithm>

namespace velmora {

QWidget* VisibleMainWindow() {
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (qobject_cast<QMainWindow*>(widget) && widget->isVisible()) return widget;
    return nullptr;
}

QRect WorkArea(const QWidget* mainWindow) {
    if (mainWindow == nullptr) return {};
    const auto* main = qobject_cast<const QMainWindow*>(mainWindow);
    const QWidget* client = main && main->centralWidget() ? main->centralWidget() : mainWindow;
    return {client->mapToGlobal(QPoint(0, 0)), client->size()};
}

void PlaceInWorkArea(QWidget& window, const QWidget* mainWindow) {
    const QRect area = WorkArea(mainWindow);
    if (area.isEmpty()) return;
    const QSize size = window.frameGeometry().size();
    QPoint at(area.left() + (area.width() - size.width()) / 2, area.top() + (area.height() - size.height()) / 2);
    at.setX(std::max(at.x(), area.left()));
    at.setY(std::max(at.y(), area.top()));
    window.move(at);
}

void PlaceOnFirstShow(QWidget& window, bool& placed) {
    if (placed) return;
    const QWidget* main = VisibleMainWindow();
    if (main == nullptr || main == &window) return;
    placed = true;
    PlaceInWorkArea(window, main);
}

}  // namespace velmora

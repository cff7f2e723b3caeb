// Widgets reached by their window handle.
#include "platform/qt/WindowWidgets.h"

#include <QApplication>
#include <QVariant>
#include <QWidget>

namespace platform {
namespace {
// Links widgets to window handles through a dynamic property: one function writes the handle into
// the widget, the other scans the application's widgets for an equal value.
constexpr char kHandleProperty[] = "platform.windowHandle";
}  // namespace

void AttachWindowWidget(QWidget* widget, WindowHandle handle) {
    if (widget) widget->setProperty(kHandleProperty, QVariant::fromValue<qulonglong>(handle));
}

QWidget* WindowWidget(WindowHandle handle) {
    if (handle == kNoWindow || !IsWindow(handle)) return nullptr;
    // The same type as the one stored, so that equal handles compare equal.
    const QVariant wanted = QVariant::fromValue<qulonglong>(handle);
    for (QWidget* widget : QApplication::allWidgets()) {
        if (widget->property(kHandleProperty) == wanted) return widget;
    }
    return nullptr;
}

}  // namespace platform

// Modal windows in front of the windows that stay on top.
#include "platform/qt/ModalInFront.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>
#include <QWindow>

namespace platform {
namespace {

constexpr char kName[] = "ModalInFront";
// Set on a modal window while it is on top for this reason only.
constexpr char kRaised[] = "modalInFrontRaised";

bool StaysOnTop(const QWidget& window) {
    const Qt::WindowType type = window.windowType();
    return window.isVisible() && (window.windowFlags() & Qt::WindowStaysOnTopHint) && type != Qt::Popup &&
           type != Qt::ToolTip;
}

bool AnotherStaysOnTop(const QWidget& modal) {
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window != &modal && StaysOnTop(*window)) return true;
    return false;
}

}  // namespace

void ModalInFront::Install() {
    if (qApp == nullptr || qApp->findChild<ModalInFront*>(QString::fromLatin1(kName), Qt::FindDirectChildrenOnly)) return;
    auto* filter = new ModalInFront(qApp);
    filter->setObjectName(QString::fromLatin1(kName));
    qApp->installEventFilter(filter);
}

bool ModalInFront::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if ((type != QEvent::Show && type != QEvent::Hide) || !watched->isWidgetType()) return false;
    auto* widget = static_cast<QWidget*>(watched);
    QWindow* window = widget->isWindow() ? widget->windowHandle() : nullptr;
    if (window == nullptr) return false;
    if (type == QEvent::Show) {
        // Before the window is mapped: the window manager places it above from the start. Only the
        // native window's flags change, so that the widget's own stay as they were.
        if (!widget->isModal() || (widget->windowFlags() & Qt::WindowStaysOnTopHint) || !AnotherStaysOnTop(*widget))
            return false;
        window->setFlags(window->flags() | Qt::WindowStaysOnTopHint);
        widget->setProperty(kRaised, true);
    } else if (widget->property(kRaised).toBool()) {
        widget->setProperty(kRaised, QVariant());
        window->setFlags(window->flags() & ~Qt::WindowStaysOnTopHint);
    }
    return false;
}

}  // namespace platform

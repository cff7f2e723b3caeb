// Windows that another program destroyed.
#include "platform/qt/DestroyedFromOutside.h"

#include <xcb/xcb.h>

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QPointer>
#include <QWidget>
#include <QWindow>

namespace platform {
namespace {

// Whether `id` is the native window the window has now. Not the widget's own id: Qt may replace
// the native window of a shown widget (and destroy the old one itself) without telling the widget.
bool HasNativeWindow(const QWidget& window, xcb_window_t id) {
    const QWindow* native = window.windowHandle();
    return window.isVisible() && native && native->handle() && native->winId() == id;
}

// The shown window whose native window is `id`; nullptr when none (also when Qt destroyed it itself).
QWidget* ShownWindowOf(xcb_window_t id) {
    for (QWidget* window : QApplication::topLevelWidgets())
        if (HasNativeWindow(*window, id)) return window;
    return nullptr;
}

void CloseLost(QWidget* window) {
    QPointer<QWidget> guard = window;
    window->close();
    if (guard && guard->isVisible()) guard->hide();  // it cannot be shown again as it was
    // Leaves the widget as one never shown: a later show builds a new native window.
    if (guard && guard->windowHandle()) guard->windowHandle()->destroy();
}

class Filter final : public QAbstractNativeEventFilter {
public:
    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override {
        if (eventType != "xcb_generic_event_t") return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        if ((event->response_type & 0x7F) != XCB_DESTROY_NOTIFY) return false;
        const xcb_window_t id = static_cast<const xcb_destroy_notify_event_t*>(message)->window;
        QWidget* window = ShownWindowOf(id);
        if (!window) return false;
        // Not within the handling of an X event: closing may run a dialog's own code.
        QMetaObject::invokeMethod(
            window,
            [window, id] {
                if (HasNativeWindow(*window, id)) CloseLost(window);
            },
            Qt::QueuedConnection);
        return false;
    }
};

Filter* theFilter = nullptr;

void RemoveFilter() {
    if (qApp) qApp->removeNativeEventFilter(theFilter);
    delete theFilter;
    theFilter = nullptr;
}

}  // namespace

void DestroyedFromOutside::Install() {
    if (qApp == nullptr || theFilter || QGuiApplication::platformName() != QLatin1String("xcb")) return;
    theFilter = new Filter;
    qApp->installNativeEventFilter(theFilter);
    qAddPostRoutine(RemoveFilter);
}

}  // namespace platform

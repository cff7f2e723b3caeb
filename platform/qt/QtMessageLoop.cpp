// Window messages delivered through the Qt event loop.
#include "platform/qt/QtMessageLoop.h"

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QThread>

#include "platform/WindowMessages.h"
#include "platform/qt/QtHotKeys.h"

namespace platform {
namespace {

const char kDispatcherName[] = "platform.messageDispatcher";

QEvent::Type DrainEventType() {
    static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
    return type;
}

// Lives on the user-interface thread as a child of the application object.
class QtMessageDispatcher final : public QObject, public MessageLoopBackEnd {
public:
    explicit QtMessageDispatcher(QObject* app) : QObject(app) { setObjectName(kDispatcherName); }
    ~QtMessageDispatcher() override { SetMessageLoopBackEnd(nullptr); }

    void Wake() override { QCoreApplication::postEvent(this, new QEvent(DrainEventType())); }
    void Pump() override { QCoreApplication::processEvents(QEventLoop::AllEvents); }

protected:
    bool event(QEvent* e) override {
        if (e->type() != DrainEventType()) return QObject::event(e);
        try {
            DrainMessages();
        } catch (...) {
            // An exception cannot travel through the Qt event loop; a failed handler loses only
            // its own message.
        }
        return true;
    }
};

}  // namespace

bool InstallQtMessageLoop() {
    QCoreApplication* app = QCoreApplication::instance();
    if (!app || QThread::currentThread() != app->thread()) return false;
    if (!app->findChild<QObject*>(kDispatcherName, Qt::FindDirectChildrenOnly)) {
        auto* dispatcher = new QtMessageDispatcher(app);
        SetMessageLoopBackEnd(dispatcher, std::this_thread::get_id());
    }
    InstallQtHotKeys();
    return true;
}

}  // namespace platform

// The action-state update after the events that can change the states.
#include "quote/shell/ActionStateFollower.h"

#include <QCoreApplication>
#include <QEvent>

namespace velmora {

// Filters the whole application's events and lets the listed ones start a single-shot timer of
// interval zero. Its timeout runs the update from the event loop, after the current handler has
// returned.
TActionStateFollower::TActionStateFollower(std::function<void()> update, QObject* parent)
    : QObject(parent), update_(std::move(update)) {
    later_.setSingleShot(true);
    later_.setInterval(0);
    connect(&later_, &QTimer::timeout, this, [this] {
        if (update_) update_();
    });
    if (QCoreApplication* app = QCoreApplication::instance()) app->installEventFilter(this);
}

TActionStateFollower::~TActionStateFollower() {
    if (QCoreApplication* app = QCoreApplication::instance()) app->removeEventFilter(this);
}

void TActionStateFollower::Request() {
    // A running timer already covers this request; restarting it would add nothing.
    if (!later_.isActive()) later_.start();
}

bool TActionStateFollower::eventFilter(QObject*, QEvent* event) {
    switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel:
        case QEvent::FocusIn:
        case QEvent::WindowActivate:
            Request();
            break;
        default:
            break;
    }
    // The filter just watches: false lets the event travel on to its receiver.
    return false;
}

}  // namespace velmora

// Brings the main window's action states up to date after the events that can change them.
#pragma once

#include <QObject>
#include <QTimer>
#include <functional>

namespace velmora {

// Runs the main window's action-state update once, right after an event that can change what an
// action would do: a key, a mouse click or wheel turn, a focus change or a window activation
// anywhere in the program (seen through an application-wide event filter), and whatever else the
// window reports through Request (sub-window activation, session changes, its own messages). Any
// number of requests before the update runs make one update. Nothing runs while the program is
// idle, so an idle client is not woken for it.
class TActionStateFollower final : public QObject {
public:
    explicit TActionStateFollower(std::function<void()> update, QObject* parent = nullptr);
    ~TActionStateFollower() override;
    TActionStateFollower(const TActionStateFollower&) = delete;
    TActionStateFollower& operator=(const TActionStateFollower&) = delete;

    // An update after the current event.
    void Request();
    bool Pending() const { return later_.isActive(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::function<void()> update_;
    QTimer later_;
};

}  // namespace velmora

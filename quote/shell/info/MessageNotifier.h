// The sliding notifier of a new instant message.
#pragma once

#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <functional>

#include "quote/shell/info/InstantMessageSource.h"

class QLabel;

namespace velmora {

// The notifier window: borderless, on top, 181 x 117, with the message title and "操作提示".
class TFormPopup : public QWidget {
public:
    TFormPopup();
    void SetMessage(const TInstantMessage& message);
    const TInstantMessage& Message() const { return message_; }
    QLabel* TitleLabel() const { return lblMsg1_; }
    QLabel* HintLabel() const { return rzLabel1_; }
    // A click on the title or the hint: the notifier closes and the opener shows the message.
    std::function<void(const TInstantMessage&)> onOpen;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    TInstantMessage message_;
    QLabel* lblMsg1_;
    QLabel* rzLabel1_;
};

// One notifier: created for a new message just below the screen, it rises 40 pixels per tick
// until its bottom is one taskbar height above the screen's bottom, or above `keepClear` (the main
// window's status line) where it would cover that, and stays; its timer stops there, so a
// notifier left open wakes nobody. Once its window has been closed the next tick frees it (and
// the window). The window belongs to no other window (but to a dialog open at its coming, which
// would otherwise keep the mouse from it); `keeper`, when given, frees a notifier still open when
// it goes (the main window).
class TPopupMsg : public QObject {
public:
    static constexpr int kStep = 40;

    explicit TPopupMsg(QObject* keeper = nullptr, QWidget* keepClear = nullptr);
    ~TPopupMsg() override;
    void ShowMessage(const TInstantMessage& message);
    void SetInterval(int ms) { timer_.setInterval(ms); }
    int GetInterval() const { return timer_.interval(); }
    // Whether its timer runs: while it rises, and from its window's closing to the tick that frees it.
    bool Ticking() const { return timer_.isActive(); }
    TFormPopup& Window() { return *window_; }
    // The top the window rises to.
    int TargetTop() const;
    void Tick();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<TFormPopup> window_;
    QPointer<QWidget> keepClear_;
    QTimer timer_;
};

}  // namespace velmora

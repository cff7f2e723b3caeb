// The sliding notifier of a new instant message.
#include "quote/shell/info/MessageNotifier.h"

#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QWindow>

namespace velmora {
namespace {

QRect ScreenRect() {
    QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry() : QRect(0, 0, 1024, 768);
}
QRect WorkArea() {
    QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
}

}  // namespace

TFormPopup::TFormPopup() : QWidget(nullptr, Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::Tool) {
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFixedSize(181, 117);
    rzLabel1_ = new QLabel(QStringLiteral("操作提示"), this);
    rzLabel1_->setGeometry(16, 12, 145, 20);
    rzLabel1_->setStyleSheet(QStringLiteral("color: white;"));
    lblMsg1_ = new QLabel(this);
    lblMsg1_->setTextFormat(Qt::PlainText);  // sender's text, not markup
    lblMsg1_->setGeometry(16, 38, 145, 59);
    lblMsg1_->setWordWrap(true);
    lblMsg1_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    for (QLabel* label : {lblMsg1_, rzLabel1_}) {
        label->setCursor(Qt::PointingHandCursor);
        label->installEventFilter(this);
    }
}

void TFormPopup::SetMessage(const TInstantMessage& message) {
    message_ = message;
    lblMsg1_->setText(QString::fromStdString(message.title));
    update();
}

bool TFormPopup::eventFilter(QObject* watched, QEvent* event) {
    if (watched == lblMsg1_ && (event->type() == QEvent::Enter || event->type() == QEvent::Leave)) {
        QFont font = lblMsg1_->font();
        font.setUnderline(event->type() == QEvent::Enter);
        lblMsg1_->setFont(font);
    }
    // The press stays with the label (it would close the window before the click ends).
    if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick) return true;
    if (event->type() == QEvent::MouseButtonRelease) {
        close();
        if (onOpen) onOpen(message_);
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

// A click on the picture closes the notifier when it ends, as the labels' do: closed at the press,
// the release would land on whatever lay beneath.
void TFormPopup::mousePressEvent(QMouseEvent* event) { event->accept(); }
void TFormPopup::mouseReleaseEvent(QMouseEvent* event) {
    if (rect().contains(event->position().toPoint())) close();
}

void TFormPopup::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), QColor(0xEE, 0xF4, 0xFF));
    painter.fillRect(QRect(0, 0, width(), 34), QColor(0x3A, 0x6E, 0xC8));
    painter.setPen(QColor(0x3A, 0x6E, 0xC8));
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

TPopupMsg::TPopupMsg(QObject* keeper, QWidget* keepClear) : QObject(keeper), window_(new TFormPopup), keepClear_(keepClear) {
    window_->move(WorkArea().width() - window_->width(), ScreenRect().height());
    timer_.setInterval(200);
    connect(&timer_, &QTimer::timeout, this, [this] { Tick(); });
    window_->installEventFilter(this);
    // A dialog waiting for its answer blocks the program's other windows from the mouse; a
    // notifier rising meanwhile belongs to that dialog, so that a click still closes it.
    if (QWindow* modal = QGuiApplication::modalWindow()) {
        window_->winId();
        window_->windowHandle()->setTransientParent(modal);
    }
    window_->show();
}

TPopupMsg::~TPopupMsg() { delete window_.data(); }

void TPopupMsg::ShowMessage(const TInstantMessage& message) {
    window_->SetMessage(message);
    timer_.start();
}

int TPopupMsg::TargetTop() const {
    // The taskbar is what the screen has beyond the work area, wherever it sits.
    const int taskbar = ScreenRect().height() - WorkArea().height();
    const int top = ScreenRect().height() - window_->height() - taskbar;
    if (!keepClear_ || !keepClear_->isVisible()) return top;
    const QRect line(keepClear_->mapToGlobal(QPoint(0, 0)), keepClear_->size());
    const QRect there(window_->x(), top, window_->width(), window_->height());
    return there.intersects(line) ? line.top() - window_->height() : top;
}

void TPopupMsg::Tick() {
    if (!window_ || !window_->isVisible()) {
        timer_.stop();
        deleteLater();
        return;
    }
    if (window_->y() > TargetTop()) {
        window_->move(window_->x(), window_->y() - kStep);
    } else {
        timer_.stop();  // in place; its closing starts the timer again
    }
}

bool TPopupMsg::eventFilter(QObject* watched, QEvent* event) {
    // The window (the one object watched) closed while in place: the next tick frees the notifier.
    if (event->type() == QEvent::Hide && !timer_.isActive()) timer_.start();
    return QObject::eventFilter(watched, event);
}

}  // namespace velmora

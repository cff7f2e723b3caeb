// The floating note panel of pages that explain a cell.
#include "fundamentals/viewer/kit/NotePanel.h"

#include <QEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QStyle>
#include <QToolButton>
#include <cstdlib>

#include "fundamentals/viewer/ViewerStyle.h"

namespace corvane {

int NotePanelTop(int panelHeight, const QRect& cell, int listTop, int containerHeight) {
    if (panelHeight + cell.bottom() + listTop > containerHeight) return listTop + cell.top() - panelHeight;
    return listTop + cell.bottom();
}

TNotePanel::TNotePanel(const QString& title, QWidget* parent) : QFrame(parent) {
    setObjectName("pnlHint");
    setFrameShape(QFrame::Box);
    SetBackground(this, kColorNote);
    title_ = new QLabel(QStringLiteral(" ") + title, this);
    title_->setObjectName("pnlHintTitle");
    SetBackground(title_, kColorNoteTitle);
    title_->setFont(ViewerFont(12, true));
    close_ = new QToolButton(this);
    close_->setObjectName("HintHideBtn");
    close_->setAutoRaise(true);
    close_->setIcon(style()->standardIcon(QStyle::SP_TitleBarCloseButton));
    memo_ = new QPlainTextEdit(this);
    memo_->setObjectName("HintMemo");
    memo_->setReadOnly(true);
    memo_->setFrameShape(QFrame::NoFrame);
    memo_->setFont(ViewerFont());
    memo_->viewport()->setAutoFillBackground(false);
    memo_->setStyleSheet(QStringLiteral("QPlainTextEdit { background: %1; }").arg(WinColor(kColorNote).name()));
    bottom_ = new QLabel(QStringLiteral("关闭该窗口"), this);
    bottom_->setObjectName("RzPanel13");
    bottom_->setAlignment(Qt::AlignCenter);
    bottom_->setCursor(Qt::PointingHandCursor);
    SetBackground(bottom_, kColorBase);
    bottom_->installEventFilter(this);
    connect(close_, &QToolButton::clicked, this, [this] { hide(); });
    hide();
}

void TNotePanel::ShowNote(const QString& text, int extraLines) {
    memo_->setPlainText(text);
    const int lines = static_cast<int>(text.count(QLatin1Char('\n'))) + 1;
    setFixedHeight(std::abs(memo_->font().pixelSize()) * (lines + extraLines) + kTitleHeight + kBottomHeight);
    show();
    raise();
}

void TNotePanel::PlaceAt(const QRect& cell, int listTop, int containerHeight) {
    move(x(), NotePanelTop(height(), cell, listTop, containerHeight));
}

bool TNotePanel::eventFilter(QObject* watched, QEvent* event) {
    if (watched == bottom_ && event->type() == QEvent::MouseButtonRelease) hide();
    return QFrame::eventFilter(watched, event);
}

void TNotePanel::resizeEvent(QResizeEvent* event) {
    QFrame::resizeEvent(event);
    title_->setGeometry(0, 0, width(), kTitleHeight);
    close_->setGeometry(width() - kTitleHeight, 0, kTitleHeight, kTitleHeight);
    memo_->setGeometry(1, kTitleHeight, width() - 2, height() - kTitleHeight - kBottomHeight);
    bottom_->setGeometry(0, height() - kBottomHeight, width(), kBottomHeight);
}

}  // namespace corvane

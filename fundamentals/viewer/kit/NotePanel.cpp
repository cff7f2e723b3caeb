// The floating note panel of pages that explain a cell.
#include "fundamentals/viewer/kit/NotePanel.h"

#include <QEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextDocument>
#include <QStyle>
#include <QToolButton>
#include <algorithm>
#include <cstdlib>

#include "fundamentals/viewer/ViewerStyle.h"

namespace corvane {

// Shows the explanation of a list cell in a framed box floating over the page. ShowNote fills the
// memo, counts its wrapped lines with DisplayedLines and sets the panel's height from them; the
// resize leads to resizeEvent, which lays out the children by hand. PlaceAt then reads that
// height, so it belongs after ShowNote, and the width must be set before either. Closing, by
// button or bottom bar, only hides the panel, so one instance serves many notes.
int NotePanelTop(int panelHeight, const QRect& cell, int listTop, int containerHeight) {
    // Above only where it has room; below, the page grows to hold it.
    const int above = listTop + cell.top() - panelHeight;
    // With a panel of 100, a cell from 300 to 319, a list top of 50 and a container of 400, below
    // would end at 469, so the panel goes to 250. A negative `above` falls through to below.
    if (panelHeight + cell.bottom() + listTop > containerHeight && above >= 0) return above;
    return listTop + cell.bottom();
}

int DisplayedLines(const QString& text, const QFont& font, int width) {
    const QFontMetrics metrics(font);
    int lines = 0;
    for (const QString& paragraph : text.split(QLatin1Char('\n'))) {
        // An empty paragraph still takes a line, so empty text counts as one and a trailing
        // newline adds one.
        if (paragraph.isEmpty() || width <= 0) {
            ++lines;
            continue;
        }
        const QRect box = metrics.boundingRect(QRect(0, 0, width, 1 << 20), Qt::TextWordWrap, paragraph);
        const int line = metrics.boundingRect(QRect(0, 0, 1000, 1000), Qt::TextWordWrap, QStringLiteral("X")).height();
        // Rounds to the nearest whole line: a box of 38 with lines of 16 gives (38 + 8) / 16 = 2.
        lines += std::max(1, (box.height() + line / 2) / line);
    }
    return lines;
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
    // A QLabel has no clicked signal, so eventFilter catches the mouse release.
    bottom_->installEventFilter(this);
    connect(close_, &QToolButton::clicked, this, [this] { hide(); });
    // Hidden explicitly, or showing the parent would show the panel too.
    hide();
}

void TNotePanel::ShowNote(const QString& text, int extraLines) {
    memo_->setPlainText(text);
    // The lines as the memo shows them: a long paragraph wraps onto several.
    const int textWidth = width() - 2 - 2 * static_cast<int>(memo_->document()->documentMargin()) -
                          memo_->verticalScrollBar()->sizeHint().width();
    const int lines = DisplayedLines(text, memo_->font(), textWidth);
    // |font height| per line as designed, but a long text's lines as they are drawn where that is
    // more: the memo never hides a line.
    const QFontMetrics metrics(memo_->font());
    const int line = metrics.boundingRect(QRect(0, 0, 1000, 1000), Qt::TextWordWrap, QStringLiteral("X")).height();
    const int drawn = lines * line + 2 * static_cast<int>(memo_->document()->documentMargin()) + 2;
    // At 12 pixels, with lines of 16 and a margin of 4, 3 lines + 2 extra give max(60, 58) = 60;
    // 10 lines give max(144, 170) = 170.
    const int memo = std::max(std::abs(memo_->font().pixelSize()) * (lines + extraLines), drawn);
    // Resized, not fixed: a page may still give the panel the size of its form.
    resize(width(), memo + kTitleHeight + kBottomHeight);
    show();
    raise();
}

void TNotePanel::PlaceAt(const QRect& cell, int listTop, int containerHeight) {
    move(x(), NotePanelTop(height(), cell, listTop, containerHeight));
}

bool TNotePanel::eventFilter(QObject* watched, QEvent* event) {
    if (watched == bottom_ && event->type() == QEvent::MouseButtonRelease) hide();
    // The release is passed on, not consumed.
    return QFrame::eventFilter(watched, event);
}

void TNotePanel::resizeEvent(QResizeEvent* event) {
    QFrame::resizeEvent(event);
    title_->setGeometry(0, 0, width(), kTitleHeight);
    // A square at the title's right end; created after the title, it stacks above it.
    close_->setGeometry(width() - kTitleHeight, 0, kTitleHeight, kTitleHeight);
    // Inset by a pixel on each side so the frame stays visible; ShowNote's text width takes off
    // the same 2 pixels.
    memo_->setGeometry(1, kTitleHeight, width() - 2, height() - kTitleHeight - kBottomHeight);
    bottom_->setGeometry(0, height() - kBottomHeight, width(), kBottomHeight);
}

}  // namespace corvane

// The scroll box of a container form.
#include "fundamentals/viewer/ScrollBox.h"

#include <QEvent>
#include <QScrollBar>
#include <QWheelEvent>
#include <algorithm>

#include "fundamentals/viewer/ViewerStyle.h"

namespace corvane {

// Scrolls form pages on a canvas that is resized by hand. Adopted pages are watched through an
// event filter, and when one is moved, resized, shown or hidden the canvas is measured again. A
// resize of the box first lets the form place its page through OnResized, then measures the
// canvas.
TScrollBox::TScrollBox(QWidget* parent) : QScrollArea(parent), canvas_(new QWidget) {
    setObjectName("ScrollBox");
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(false);
    canvas_->setObjectName("ScrollCanvas");
    SetBackground(canvas_, kColorBase);
    setWidget(canvas_);
    canvas_->installEventFilter(this);
    verticalScrollBar()->setSingleStep(kLine);
    horizontalScrollBar()->setSingleStep(kLine);
}

void TScrollBox::Adopt(QWidget* page) {
    if (page->parentWidget() != canvas_) {
        // Changing the parent hides a widget in Qt, so an adopted page has to be shown again.
        page->setParent(canvas_);
        page->installEventFilter(this);
    }
}

void TScrollBox::ScrollToTop() {
    verticalScrollBar()->setValue(0);
    horizontalScrollBar()->setValue(0);
}

void TScrollBox::UpdateCanvas() {
    // Resizing the canvas can toggle a scroll bar, which resizes the viewport and leads back here;
    // the flag ends that nested call.
    if (updating_) return;
    updating_ = true;
    // Starting from the viewport size keeps the canvas filling the box when the page is small.
    QSize size = viewport()->size();
    for (QObject* child : canvas_->children()) {
        const auto* page = qobject_cast<QWidget*>(child);
        if (!page || page->isHidden()) continue;
        // QRect::right() is left + width - 1, so a page 590 wide at x 0 gives 589, and the added 1
        // restores 590.
        size = size.expandedTo(QSize(page->geometry().right() + 1, page->geometry().bottom() + 1));
    }
    canvas_->resize(size);
    updating_ = false;
}

void TScrollBox::wheelEvent(QWheelEvent* event) {
    const int delta = event->angleDelta().y();
    if (delta == 0) {
        QScrollArea::wheelEvent(event);
        return;
    }
    QScrollBar* bar = verticalScrollBar();
    // The size of the turn is ignored: a delta of 120 or 240 moves the bar up by the same 8
    // pixels.
    bar->setValue(bar->value() + (delta < 0 ? kLine : -kLine));
    event->accept();
}

void TScrollBox::resizeEvent(QResizeEvent* event) {
    QScrollArea::resizeEvent(event);
    if (OnResized) OnResized();
    UpdateCanvas();
}

bool TScrollBox::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
        case QEvent::Resize:
        case QEvent::Move:
        case QEvent::Show:
        case QEvent::Hide:
            // The canvas's own events are left out because UpdateCanvas and scrolling cause them.
            if (watched != canvas_) UpdateCanvas();
            break;
        case QEvent::MouseButtonPress:
            if (watched == canvas_ && OnClicked) OnClicked();
            break;
        default: break;
    }
    return QScrollArea::eventFilter(watched, event);
}

}  // namespace corvane

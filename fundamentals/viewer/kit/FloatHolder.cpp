// Keeps a page's floating panels inside the page.
#include "fundamentals/viewer/kit/FloatHolder.h"

#include <QEvent>
#include <QWidget>
#include <algorithm>

namespace corvane {
namespace {
constexpr int kFloatMargin = 4;  // room kept under a panel at the page's end
}

TFloatHolder::TFloatHolder(QWidget* page) : QObject(page), page_(page), contentHeight_(page->height()) {
    page_->installEventFilter(this);
}

void TFloatHolder::Hold(QWidget* panel) {
    panels_.emplace_back(panel);
    panel->installEventFilter(this);
    Fit();
}

bool TFloatHolder::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (watched == page_) {
        // A height the page gives itself is its content's.
        if (type == QEvent::Resize && !fitting_) {
            contentHeight_ = page_->height();
            Fit();
        }
    } else if (type == QEvent::Show || type == QEvent::Hide || type == QEvent::Move || type == QEvent::Resize) {
        Fit();
    }
    return QObject::eventFilter(watched, event);
}

void TFloatHolder::Fit() {
    if (fitting_) return;
    fitting_ = true;
    // A height the page gave itself while hidden (its resize event comes only when it shows).
    if (page_->height() != applied_) contentHeight_ = page_->height();
    int bottom = contentHeight_;
    for (const QPointer<QWidget>& panel : panels_) {
        if (!panel || panel->isHidden()) continue;
        const QRect area(panel->mapTo(page_, QPoint(0, 0)), panel->size());
        const int over = area.right() + 1 - page_->width();
        if (over > 0) panel->move(std::max(0, panel->x() - over), panel->y());
        if (area.top() < 0) panel->move(panel->x(), panel->y() - area.top());
        bottom = std::max(bottom, panel->mapTo(page_, QPoint(0, panel->height())).y() + kFloatMargin);
    }
    if (bottom != page_->height()) {
        // A page that fixes its height keeps it fixed, one that does not gets a least height.
        if (page_->minimumHeight() == page_->maximumHeight()) page_->setFixedHeight(bottom);
        else page_->setMinimumHeight(bottom == contentHeight_ ? 0 : bottom);
    }
    applied_ = page_->height();
    fitting_ = false;
}

}  // namespace corvane

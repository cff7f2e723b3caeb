// Title links, their boxes and their arrangement.
#include "textview/TitleManager.h"

#include <QMouseEvent>
#include <QPainter>

namespace quillet {

// Draws the title area's rectangles and captions and passes a click on a caption on to the
// manager's owner. The manager creates its widgets once, hidden, as children of the panel, and
// afterwards only changes, moves, shows or hides them. Captions must be set before Arrange, which
// measures the links as SetTitle left them.
TRectShape::TRectShape(QWidget* parent) : QWidget(parent) { hide(); }

void TRectShape::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setPen(QColor(Qt::magenta));
    painter.setBrush(Qt::black);
    // A one-pixel outline reaches one pixel beyond the rectangle's width and height, so the
    // rectangle is shrunk to keep the right and bottom edges visible.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

TTitleLink::TTitleLink(int index, QWidget* parent) : QLabel(parent), index_(index) {
    // Titles are the server's text: shown as they are, never read as HTML (no images, no markup).
    setTextFormat(Qt::PlainText);
    QFont font = this->font();
    font.setUnderline(true);
    setFont(font);
    QPalette palette = this->palette();
    palette.setColor(QPalette::WindowText, Qt::white);
    setPalette(palette);
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_TranslucentBackground);
    hide();
}

void TTitleLink::mousePressEvent(QMouseEvent* event) {
    // The link is still used after the handler returns, so a handler must not delete it.
    if (event->button() == Qt::LeftButton && OnClick) OnClick(index_);
    QLabel::mousePressEvent(event);
}

TTitleMgr::TTitleMgr(QWidget* panel) : panel_(panel), frame_(new TRectShape(panel)) {
    for (int i = 0; i < kLinks; ++i) {
        links_[i] = new TTitleLink(i, panel);
        // The manager's OnClick is looked up at click time, so it may be set or replaced after
        // construction. The captured pointer ties the links to this manager's address.
        links_[i]->OnClick = [this](int index) {
            if (OnClick) OnClick(index);
        };
        boxes_[i] = new TRectShape(panel);
    }
    for (TTitleLink* link : links_) link->raise();
}

int TTitleMgr::SetTitle(int index, const QString& text) {
    if (index < 0 || index >= kLinks) return -1;
    links_[index]->setText(text);
    links_[index]->adjustSize();
    return index;
}

int TTitleMgr::Arrange(int count) {
    // This check comes before the hiding, so the present arrangement stays on screen.
    if (count > kLinks) return 0;
    frame_->hide();
    for (int i = 0; i < kLinks; ++i) {
        links_[i]->hide();
        boxes_[i]->hide();
    }
    if (count <= 0) return 0;
    std::vector<TLinkSize> sizes;
    for (int i = 0; i < count; ++i) sizes.push_back({links_[i]->width(), links_[i]->height()});
    const TTitleArrangement placed = ArrangeTitles(sizes, panel_->width(), panel_->height(), Spacing);
    const auto geometry = [](QWidget* widget, const TBox& box) {
        widget->setGeometry(box.left, box.top, box.width, box.height);
    };
    geometry(frame_, placed.frame);
    frame_->show();
    // The frame is filled black and would cover the boxes if it were not at the bottom.
    frame_->lower();
    for (int i = 0; i < count; ++i) {
        geometry(boxes_[i], placed.boxes[i]);
        geometry(links_[i], placed.links[i]);
        boxes_[i]->show();
        links_[i]->show();
        links_[i]->raise();
    }
    return 0;
}

}  // namespace quillet

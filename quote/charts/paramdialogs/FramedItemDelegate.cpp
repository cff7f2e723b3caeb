// Combo entries drawn as a framed rectangle with the text one pixel in.
#include "quote/charts/paramdialogs/FramedItemDelegate.h"

#include <QPainter>

namespace velmora::charts {

// Draws each combo entry itself, background, frame and text in one pass, and fixes its height to
// what the constructor was given, keeping the style's width. Painter state is saved and restored
// around the drawing.
void FramedItemDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    painter->save();
    const bool selected = option.state & QStyle::State_Selected;
    const QPalette& palette = option.palette;
    painter->fillRect(option.rect, selected ? palette.highlight() : palette.base());
    painter->setPen(selected ? palette.highlightedText().color() : palette.text().color());
    // QPainter outlines reach one pixel past the rectangle's width and height; 100 pixels wide is
    // drawn as 99 to stay inside the entry.
    painter->drawRect(option.rect.adjusted(0, 0, -1, -1));
    painter->setFont(option.font);
    const QRect text = option.rect.adjusted(1, 1, -1, -1);
    painter->drawText(text, Qt::AlignLeft | Qt::AlignTop, index.data(Qt::DisplayRole).toString());
    painter->restore();
}

QSize FramedItemDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    size.setHeight(itemHeight_);
    return size;
}

}  // namespace velmora::charts

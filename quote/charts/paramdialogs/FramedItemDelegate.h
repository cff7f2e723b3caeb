// Combo entries drawn as a framed rectangle with the text one pixel in from its left and top.
#pragma once

#include <QStyledItemDelegate>

namespace velmora::charts {

class FramedItemDelegate : public QStyledItemDelegate {
public:
    explicit FramedItemDelegate(int itemHeight, QObject* parent = nullptr)
        : QStyledItemDelegate(parent), itemHeight_(itemHeight) {}
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    int itemHeight_;
};

}  // namespace velmora::charts

// The lists of the fundamentals pages.
#include "fundamentals/viewer/kit/ListView.h"

#include <QHeaderView>
#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>
#include <algorithm>

#include "fundamentals/viewer/ViewerStyle.h"
#include "fundamentals/viewer/kit/PageFormat.h"

namespace corvane {
namespace {

constexpr int kBoldRole = Qt::UserRole + 40;
constexpr int kLinkRole = Qt::UserRole + 41;
constexpr int kBoldCellRole = Qt::UserRole + 42;
constexpr int kCellColourRole = Qt::UserRole + 43;
constexpr int kPlainCellRole = Qt::UserRole + 44;
constexpr int kRowHeight = 20;

// Draws every cell by the list's conventions, with grid lines.
class TCellDelegate : public QStyledItemDelegate {
public:
    explicit TCellDelegate(TF10ListView* list) : QStyledItemDelegate(list), list_(list) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        const QTreeWidgetItem* row = list_->itemFromIndex(index);
        if (!row) return;
        const TF10ListView::TCellLook look = list_->LookOf(row, index.column());
        painter->save();
        painter->fillRect(option.rect, look.background);
        painter->setPen(QColor(0xD8, 0xD8, 0xD8));
        painter->drawLine(option.rect.topRight(), option.rect.bottomRight());
        painter->drawLine(option.rect.bottomLeft(), option.rect.bottomRight());
        QFont font = option.font;
        font.setUnderline(look.underlined);
        font.setBold(look.bold);
        painter->setFont(font);
        painter->setPen(look.text);
        const auto align = static_cast<Qt::Alignment>(row->textAlignment(index.column()));
        painter->drawText(option.rect.adjusted(4, 0, -4, 0), align ? align : Qt::AlignLeft | Qt::AlignVCenter,
                          look.shown);
        if (option.state & QStyle::State_HasFocus && list_->selectionBehavior() == QAbstractItemView::SelectItems) {
            painter->setPen(QPen(QColor(0x55, 0x77, 0xAA), 1, Qt::DotLine));
            painter->drawRect(option.rect.adjusted(0, 0, -1, -1));
        }
        painter->restore();
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        size.setHeight(list_->RowHeight() > 0 ? list_->RowHeight() : std::max(kRowHeight, size.height()));
        return size;
    }

private:
    TF10ListView* list_;
};

// The header: column captions centred on the band colour, with a band row above them when the
// list has bands.
class TBandHeader : public QHeaderView {
public:
    explicit TBandHeader(TF10ListView* list) : QHeaderView(Qt::Horizontal, list), list_(list) {
        setDefaultAlignment(Qt::AlignCenter);
        setSectionsClickable(false);
        setHighlightSections(false);
    }

    QSize sizeHint() const override {
        QSize size = QHeaderView::sizeHint();
        // Bands over columns without captions: the band row alone, no empty row of captions.
        const bool captionRow = list_->Bands().empty() || HasCaptions();
        size.setHeight((captionRow ? kRowHeight : 0) + 2 + (list_->Bands().empty() ? 0 : kRowHeight));
        return size;
    }

protected:
    bool HasCaptions() const {
        for (int c = 0; c < count(); ++c)
            if (!model()->headerData(c, Qt::Horizontal).toString().isEmpty()) return true;
        return false;
    }

    void paintEvent(QPaintEvent* event) override {
        QPainter painter(viewport());
        painter.fillRect(viewport()->rect(), WinColor(list_->HeaderColour() ? list_->HeaderColour() : kColorBand));
        const bool captionRow = list_->Bands().empty() || HasCaptions();
        const int bandHeight = list_->Bands().empty() ? 0 : (captionRow ? kRowHeight : height());
        painter.setPen(QColor(0xC0, 0xC0, 0xC0));
        for (const TBandPlan& band : list_->Bands()) {
            const int left = sectionViewportPosition(band.firstColumn);
            int width = 0;
            for (int c = band.firstColumn; c < band.firstColumn + band.columns && c < count(); ++c) width += sectionSize(c);
            const QRect area(left, 0, width, bandHeight);
            painter.drawRect(area.adjusted(0, 0, -1, -1));
            painter.setPen(band.colour.isValid() ? band.colour : QColor(Qt::black));
            QFont font = this->font();
            font.setUnderline(band.underlined);
            painter.setFont(font);
            painter.drawText(area, Qt::AlignCenter, band.caption);
            painter.setFont(this->font());
            painter.setPen(QColor(0xC0, 0xC0, 0xC0));
        }
        for (int c = 0; captionRow && c < count(); ++c) {
            if (isSectionHidden(c)) continue;
            const QRect area(sectionViewportPosition(c), bandHeight, sectionSize(c), height() - bandHeight);
            painter.drawRect(area.adjusted(0, 0, -1, -1));
            // A caption may have a colour and font of its own (headers that act as choices).
            const QVariant colour = model()->headerData(c, Qt::Horizontal, Qt::ForegroundRole);
            painter.setPen(colour.isValid() ? colour.value<QBrush>().color() : QColor(Qt::black));
            const QVariant font = model()->headerData(c, Qt::Horizontal, Qt::FontRole);
            painter.setFont(font.isValid() ? font.value<QFont>() : this->font());
            const QString caption = model()->headerData(c, Qt::Horizontal).toString();
            const auto align = static_cast<Qt::Alignment>(
                model()->headerData(c, Qt::Horizontal, Qt::TextAlignmentRole).toInt());
            painter.drawText(area.adjusted(3, 0, -3, 0), align ? align : Qt::AlignCenter, caption);
            painter.setPen(QColor(0xC0, 0xC0, 0xC0));
        }
        (void)event;
    }

    void mousePressEvent(QMouseEvent* event) override {
        const int x = event->position().toPoint().x();
        if (event->position().y() < (list_->Bands().empty() ? 0 : kRowHeight) && list_->OnBandClicked) {
            for (int b = 0; b < static_cast<int>(list_->Bands().size()); ++b) {
                const TBandPlan& band = list_->Bands()[static_cast<std::size_t>(b)];
                const int left = sectionViewportPosition(band.firstColumn);
                int width = 0;
                for (int c = band.firstColumn; c < band.firstColumn + band.columns && c < count(); ++c) width += sectionSize(c);
                if (x >= left && x < left + width) {
                    list_->OnBandClicked(b);
                    return;
                }
            }
        }
        QHeaderView::mousePressEvent(event);
    }

private:
    TF10ListView* list_;
};

}  // namespace

TF10ListView::TF10ListView(QWidget* parent) : QTreeWidget(parent) {
    setHeader(new TBandHeader(this));
    setItemDelegate(new TCellDelegate(this));
    setRootIsDecorated(false);
    setIndentation(0);
    setUniformRowHeights(true);
    setEditTriggers(NoEditTriggers);
    setSelectionMode(SingleSelection);
    setSelectionBehavior(SelectRows);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFrameShape(QFrame::Box);
    setFont(ViewerFont());
    header()->setStretchLastSection(false);
    // Wheel turns go to the page's scroll box: the list itself never scrolls.
    setAttribute(Qt::WA_NoMousePropagation, false);
}

void TF10ListView::SetColumns(const std::vector<TColumnPlan>& columns) {
    columns_ = columns;
    setColumnCount(static_cast<int>(columns.size()));
    QStringList captions;
    for (const TColumnPlan& column : columns) captions << column.caption;
    setHeaderLabels(captions);
    for (int c = 0; c < static_cast<int>(columns.size()); ++c) {
        headerItem()->setTextAlignment(c, Qt::AlignCenter);
        if (columns[c].width > 0) {
            header()->setSectionResizeMode(c, QHeaderView::Fixed);
            header()->resizeSection(c, columns[c].width);
        } else {
            header()->setSectionResizeMode(c, QHeaderView::Stretch);
        }
    }
    header()->updateGeometry();  // with or without captions, the header's height
}

void TF10ListView::SetBands(const std::vector<TBandPlan>& bands) {
    bands_ = bands;
    header()->updateGeometry();
    updateGeometries();
}

void TF10ListView::SetBoldCell(QTreeWidgetItem* row, int column, bool bold) { row->setData(column, kBoldCellRole, bold); }
void TF10ListView::SetLinkCell(QTreeWidgetItem* row, int column, bool link) { row->setData(column, kLinkRole, link); }

void TF10ListView::SetCellFocus(bool on) { setSelectionBehavior(on ? SelectItems : SelectRows); }

void TF10ListView::SetMarkedCell(QTreeWidgetItem* row, int column, bool bold, unsigned background) {
    row->setData(column, kBoldCellRole, bold);
    row->setData(column, kCellColourRole, background);
}

void TF10ListView::SetHotCell(const QTreeWidgetItem* row, int column) {
    if (row == hotRow_ && column == hotColumn_) return;
    hotRow_ = row;
    hotColumn_ = column;
    viewport()->update();
}

void TF10ListView::SetPlainCell(QTreeWidgetItem* row, int column, bool plain) { row->setData(column, kPlainCellRole, plain); }

void TF10ListView::SetHeaderLook(int column, const QColor& colour, bool underlined) {
    QTreeWidgetItem* captions = headerItem();
    if (!colour.isValid()) {
        captions->setData(column, Qt::ForegroundRole, QVariant());
        captions->setData(column, Qt::FontRole, QVariant());
        return;
    }
    captions->setForeground(column, colour);
    QFont font = header()->font();
    font.setUnderline(underlined);
    captions->setFont(column, font);
}

void TF10ListView::SetBoldRow(QTreeWidgetItem* row, bool bold) { row->setData(0, kBoldRole, bold); }

TF10ListView::TCellLook TF10ListView::LookOf(const QTreeWidgetItem* row, int column) const {
    TCellLook look;
    const unsigned style = column < static_cast<int>(columns_.size()) ? columns_[column].style : csPlain;
    const QTreeWidgetItem* parent = row->parent();
    const int index = parent ? parent->indexOfChild(const_cast<QTreeWidgetItem*>(row))
                             : indexOfTopLevelItem(const_cast<QTreeWidgetItem*>(row));
    // With the focus on cells, the row of the focused cell is the selected row.
    const bool selected = selectionBehavior() == SelectItems ? row == currentItem() : row->isSelected();
    const unsigned colour = column < static_cast<int>(columns_.size()) ? columns_[column].colour : 0;
    if (style & csTitle) {
        look.background = WinColor(kColorBand);
    } else if (colour != 0) {
        look.background = WinColor(colour);
    } else if (const unsigned own = row->data(column, kCellColourRole).toUInt(); own != 0) {
        look.background = WinColor(own);
    } else if (selected) {
        look.background = WinColor(kColorSelected);
    } else {
        look.background = WinColor(index % 2 == 1 ? kColorRowOdd : kColorRowEven);
    }
    const QString text = row->text(column);
    const bool plain = (style & csNoDash) || row->data(column, kPlainCellRole).toBool();
    look.shown = !plain && DrawnAsDash(text.toStdString(), dashZeros_) ? QStringLiteral("-") : text;
    look.text = sortColumnBlue_ && isSortingEnabled() && column == sortColumn() ? Qt::blue : Qt::black;
    if ((style & csLink) || row->data(column, kLinkRole).toBool()) {
        look.text = row == hotRow_ && column == hotColumn_ ? Qt::red : Qt::blue;
        look.underlined = true;
    }
    if (style & csChange) look.text = ChangeValue(text.toStdString()) >= 0 ? Qt::red : QColor(0, 0x80, 0);
    // A cell given a text colour of its own (by a rule of its row, not of its own text).
    if (const QVariant own = row->data(column, Qt::ForegroundRole); own.isValid()) look.text = own.value<QBrush>().color();
    look.bold = (style & csBold) || row->data(0, kBoldRole).toBool() || row->data(column, kBoldCellRole).toBool();
    return look;
}

int TF10ListView::ContentHeight(int emptyHeight) const {
    if (topLevelItemCount() == 0) return emptyHeight;
    QTreeWidgetItem* last = topLevelItem(topLevelItemCount() - 1);
    while (last->childCount() > 0 && last->isExpanded()) last = last->child(last->childCount() - 1);
    // Lay the rows out at full height first, so that the last row has its rectangle.
    const int rows = [this] {
        int n = 0;
        for (QTreeWidgetItemIterator it(const_cast<TF10ListView*>(this)); *it; ++it) ++n;
        return n;
    }();
    const_cast<TF10ListView*>(this)->resize(width(), rows * kRowHeight * 2 + header()->sizeHint().height() + 100);
    const_cast<TF10ListView*>(this)->doItemsLayout();
    return visualItemRect(last).bottom() + 1 + header()->sizeHint().height() + 2 * frameWidth();
}

int TF10ListView::FitHeight(QWidget* panel, int emptyHeight, int above, int below) {
    if (topLevelItemCount() == 0) {
        panel->setFixedHeight(emptyHeight);
        return emptyHeight;
    }
    const int listHeight = ContentHeight(emptyHeight);
    resize(width(), listHeight);
    const int height = listHeight + above + below + 13;
    panel->setFixedHeight(height);
    return height;
}

TListFill::TListFill(QTreeWidget* list) : list_(list) {
    list_->setUpdatesEnabled(false);
    list_->clear();
}

TListFill::~TListFill() {
    list_->doItemsLayout();
    list_->setUpdatesEnabled(true);
}

}  // namespace corvane

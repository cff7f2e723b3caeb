// What the stock pages share: section title bars, list sizing, value texts.
#include "fundamentals/stock/StockPageKit.h"

#include <QFontMetrics>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QTreeWidget>

#include "fundamentals/core/F10Texts.h"
#include "fundamentals/viewer/ChildBaseFrame.h"
#include "fundamentals/viewer/ViewerStyle.h"

#include <algorithm>

namespace corvane {

// Small building blocks for stacked, framed sections of lists on a page. Captions, fonts and
// borders are set once here, while the measuring works in a chain: StackSections places the title
// bars and panels, has FitRowsToText give the rows their wrapped heights, then asks ListRowsBottom
// how tall the list must be. Row heights depend on the column widths, so a caller sets the columns
// before stacking. The text helpers at the end only convert a date number or GB bytes into a
// QString.
QWidget* NewTitleBar(QWidget* parent, const QString& caption, int height, QLabel** label) {
    auto* bar = new QWidget(parent);
    bar->setFixedHeight(height);
    auto* text = new QLabel(caption, bar);
    text->setFont(ViewerFont(15, true));
    QPalette palette = text->palette();
    palette.setColor(QPalette::WindowText, WinColor(235));
    text->setPalette(palette);
    // 400 wide as designed, a longer caption as wide as it is drawn.
    text->setGeometry(12, 0, std::max(400, text->sizeHint().width()), height);
    text->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    if (label) *label = text;
    return bar;
}

QWidget* NewSectionPanel(QWidget* parent) {
    auto* panel = new QFrame(parent);
    panel->setObjectName("section");
    panel->setStyleSheet(QStringLiteral("QFrame#section { border: 1px solid #CCCCCC; border-radius: 4px; }"));
    return panel;
}

void FitRowsToText(QTreeWidget* list) {
    const QFontMetrics metrics(list->font());
    for (int r = 0; r < list->topLevelItemCount(); ++r) {
        QTreeWidgetItem* row = list->topLevelItem(r);
        int height = 0;
        for (int c = 0; c < list->columnCount(); ++c) {
            // The wrap width leaves 8 pixels of the column out, so a 150 wide column wraps at 142.
            // The floor of 1 keeps the rectangle valid for columns of 8 pixels or less.
            const int width = std::max(1, list->columnWidth(c) - 8);
            height = std::max(height, metrics.boundingRect(QRect(0, 0, width, 100000), Qt::TextWordWrap, row->text(c)).height());
        }
        row->setSizeHint(0, QSize(0, height + 6));  // a width below 0 would drop the hint
    }
}

int StackSections(const std::vector<TStackedSection>& sections, int width, int margin) {
    int y = 0;
    for (const TStackedSection& section : sections) {
        section.titleBar->setGeometry(0, y, width, section.titleBar->height());
        y += section.titleBar->height();
        // The offset inside the panel, not on the page. With a margin of 10, one list 100 high and
        // 13 below, the panel is 10 + 100 + 10 + 13 = 133 high; under a 30 high title bar the next
        // section starts at 163.
        int inner = margin;
        for (QTreeWidget* list : section.lists) {
            list->move(margin, inner);
            // Must come before ListRowsBottom, which measures the rows with the hints set here.
            FitRowsToText(list);
            const int height = ListRowsBottom(list) + 3;
            list->setFixedHeight(height);
            inner += height;
        }
        const int sectionHeight = inner + margin + section.below;
        section.panel->setGeometry(0, y, width, sectionHeight);
        y += sectionHeight;
    }
    return y;
}

int ListRowsBottom(QTreeWidget* list) {
    const int frame = 2 * list->frameWidth();
    const int header = list->isHeaderHidden() ? 0 : list->header()->sizeHint().height();
    if (list->topLevelItemCount() == 0) return header + frame;
    int rows = 0;
    for (QTreeWidgetItemIterator it(list); *it; ++it) ++rows;
    // Room for every row at a generous height first, so that the last row has its rectangle.
    list->resize(list->width(), header + frame + rows * 80 + 100);
    // Lays the rows out at once; otherwise the rectangle read below could still come from the
    // earlier layout.
    list->doItemsLayout();
    QTreeWidgetItem* last = list->topLevelItem(list->topLevelItemCount() - 1);
    // The rectangle is relative to the viewport, so header and frame are added, and bottom() is
    // the last pixel inside, hence the 1. A single 20 high row ends at 19; with a 24 high header
    // and a frame of 2 the result is 46.
    return list->visualItemRect(last).bottom() + 1 + header + frame;
}


QString LongDateText(std::int64_t yyyymmdd) { return QString::fromStdString(f10::TTimeUtil::IntToDateText(yyyymmdd)); }

QString MonthText(std::int64_t yyyymmdd) { return QString::fromStdString(f10::TTimeUtil::IntToMonthText(yyyymmdd)); }

QString GbText(std::string_view gb) { return TChildBaseFrame::ConvertText(gb); }

}  // namespace corvane

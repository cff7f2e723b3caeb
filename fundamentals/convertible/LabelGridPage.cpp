// The label/value grid pages of the convertible bond.
#include "fundamentals/convertible/LabelGridPage.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <algorithm>

#include "fundamentals/stock/StockPageKit.h"

namespace corvane {
namespace {

// Used as the left and top margin of a section's grids, and again in the space below them.
constexpr int kLabelGridMargin = 12;
constexpr int kLabelGridTitleHeight = 41;
// Below the last row of a section's grids: the bottom margin and the panel's own border.
constexpr int kSectionFoot = kLabelGridMargin + 13;

// The wrapped flag matters for WrapLeft alone. Centre leaves the switch and shares the final
// return.
Qt::Alignment Horizontal(TCellAlign align, bool wrapped) {
    switch (align) {
        case TCellAlign::Right: return Qt::AlignRight;
        case TCellAlign::Left: return Qt::AlignLeft;
        case TCellAlign::WrapLeft: return wrapped ? Qt::AlignLeft : Qt::AlignHCenter;
        case TCellAlign::Centre: break;
    }
    return Qt::AlignHCenter;
}

int Sum(const std::vector<int>& widths) {
    int sum = 0;
    for (int w : widths) sum += w;
    return sum;
}

}  // namespace

// A cell that holds no double, for instance a text, counts as 0 and still gets its unit.
QString NumberWithUnit(const TCell& cell, const QString& unit) {
    const double* value = std::get_if<double>(&cell);
    return AmountText(value ? *value : 0) + unit;
}

// Only a 64-bit integer is read; a double in the cell isn't converted but shown as 0.
QString IntegerWithUnit(const TCell& cell, const QString& unit) {
    const std::int64_t* value = std::get_if<std::int64_t>(&cell);
    return QString::number(value ? *value : 0) + unit;
}

QString DateOfCell(const TCell& cell) {
    const std::int64_t* date = std::get_if<std::int64_t>(&cell);
    return LongDateText(date ? *date : 0);
}

// Builds the title bars, panels and grids from the plan but places nothing vertically; Layout does
// that once the texts are known.
TLabelGridPage::TLabelGridPage(const TLabelPagePlan& plan) : plan_(plan) {
    SetModule(plan.module);
    setFixedWidth(plan.width);
    for (const TSectionPlan& section : plan_.sections) {
        titleBars_.push_back(NewTitleBar(this, section.title, kLabelGridTitleHeight));
        sections_.push_back(NewSectionPanel(this));
    }
    // Sized in advance so that each grid is stored under its plan index, whatever order the
    // sections name them in.
    grids_.resize(plan_.grids.size());
    for (std::size_t s = 0; s < plan_.sections.size(); ++s) {
        for (int g : plan_.sections[s].grids) {
            const TGridPlan& grid = plan_.grids[g];
            auto* list = new TF10ListView(sections_[s]);
            list->setObjectName(grid.name);
            std::vector<TColumnPlan> columns;
            for (std::size_t c = 0; c < grid.widths.size(); ++c) {
                // Without a header, columns alternate: with six widths, 0, 2 and 4 are labels and
                // 1, 3 and 5 values. A grid with a header has no label columns.
                const bool label = grid.header.empty() && c % 2 == 0;
                const QString caption = c < grid.header.size() ? grid.header[c] : QString();
                // A label is the form's own text: an empty one (a row with one pair) stays empty.
                columns.push_back({caption, grid.widths[c], Qt::AlignLeft | Qt::AlignVCenter,
                                   label ? csTitle | csNoDash : csPlain});
            }
            list->SetColumns(columns);
            list->setHeaderHidden(grid.header.empty());
            list->SetDashZeros(true);
            list->setUniformRowHeights(false);
            list->setWordWrap(true);
            list->setFixedWidth(Sum(grid.widths) + 2 * list->frameWidth());
            // A label/value grid has its rows from the start, which lets cells be addressed by row
            // before any record arrives. A list with a header stays empty until it is filled.
            if (grid.header.empty()) {
                list->SetCellFocus(true);
                for (int r = 0; r < grid.rows; ++r) {
                    auto* row = new QTreeWidgetItem(list);
                    for (int c = 0; c < list->columnCount(); ++c)
                        row->setData(c, Qt::TextAlignmentRole, int(Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap));
                }
            }
            grids_[g] = list;
        }
    }
}

// Needs the grid and its row to exist already. The place is kept because Layout has to align the
// cell anew for each text.
void TLabelGridPage::AddCellPlace(const TCellPlace& place) {
    places_.push_back(place);
    TF10ListView::SetPlainCell(grids_[place.grid]->topLevelItem(place.row), place.column, !place.dash);
}

// Gives the text stored in the cell, whereas Shown gives what the list displays for it.
QString TLabelGridPage::Value(int grid, int row, int labelColumn) const {
    return grids_[grid]->topLevelItem(row)->text(labelColumn + 1);
}

QString TLabelGridPage::Shown(int grid, int row, int labelColumn) const {
    return grids_[grid]->LookOf(grids_[grid]->topLevelItem(row), labelColumn + 1).shown;
}

// Aligns the cells first, then stacks the sections downwards, each as high as its grids need.
void TLabelGridPage::Layout() {
    for (const TCellPlace& place : places_) {
        TF10ListView* list = grids_[place.grid];
        QTreeWidgetItem* row = list->topLevelItem(place.row);
        // Wrapped: the text takes more height in its column than one line of any script does.
        const QFontMetrics metrics(list->font());
        // The 8 allows for the cell's padding, and the minimum of 1 keeps the rectangle valid in a
        // very narrow column. The great height never limits the measured text.
        const QRect column(0, 0, std::max(1, list->columnWidth(place.column) - 8), 100000);
        const int oneLine = metrics.boundingRect(column, Qt::TextWordWrap, QStringLiteral("中X")).height();
        const bool wrapped = metrics.boundingRect(column, Qt::TextWordWrap, row->text(place.column)).height() > oneLine;
        row->setData(place.column, Qt::TextAlignmentRole,
                     int(Horizontal(place.align, wrapped) | Qt::AlignVCenter | Qt::TextWordWrap));
    }
    int y = 0;
    for (std::size_t s = 0; s < sections_.size(); ++s) {
        titleBars_[s]->setGeometry(0, y, plan_.width, kLabelGridTitleHeight);
        y += kLabelGridTitleHeight;
        int inner = kLabelGridMargin;
        int height = 0;
        for (int g : plan_.sections[s].grids) {
            TF10ListView* list = grids_[g];
            const TGridPlan& grid = plan_.grids[g];
            list->move(kLabelGridMargin, inner);
            // An empty list shrinks to its header, and its section takes the fixed height from the
            // plan instead of a measured one.
            if (!grid.header.empty() && list->topLevelItemCount() == 0) {
                list->setFixedHeight(list->header()->sizeHint().height() + 2 * list->frameWidth());
                height = grid.emptyHeight;
                continue;
            }
            // With the rows ending at 200, the list is 203 high, the next grid starts at 12 + 203
            // = 215, and the section is 215 + 25 = 240 high.
            const int listHeight = ListRowsBottom(list) + 3;
            list->setFixedHeight(listHeight);
            inner += listHeight;
            height = inner + kSectionFoot;
        }
        sections_[s]->setGeometry(0, y, plan_.width, height);
        y += height;
    }
    // The page is fixed at its full height, so a longer text makes the whole page taller.
    setFixedHeight(y + plan_.bottom);
}

}  // namespace corvane

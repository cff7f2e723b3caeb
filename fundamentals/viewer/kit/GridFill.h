// Label-and-value grids: fixed rows whose labels the form holds and whose value cells a fill rewrites.
#pragma once

#include <QString>
#include <QTreeWidgetItem>
#include <algorithm>
#include <span>
#include <vector>

#include "fundamentals/viewer/kit/ListView.h"
#include "fundamentals/viewer/kit/TableFill.h"

namespace corvane {

// One value cell of a grid: list `list`, row `row`, value in `column`; the field's caption is the
// label written into column - 1 (none when the caption is empty: a second value of the same label).
template <class Record>
struct TGridCell {
    int list = 0;
    int row = 0;
    int column = 1;
    TField<Record> field{};
};

// A grid list: no header, cells focused one by one, rows that grow with their wrapped text, label
// columns (`labelColumns`) in the band colour; `widths` gives every column its width.
inline TF10ListView* NewGridList(QWidget* parent, const char* name, int rows, const std::vector<int>& widths,
                                 const std::vector<int>& labelColumns) {
    auto* list = new TF10ListView(parent);
    list->setObjectName(name);
    std::vector<TColumnPlan> columns;
    for (int c = 0; c < static_cast<int>(widths.size()); ++c) {
        const bool label = std::find(labelColumns.begin(), labelColumns.end(), c) != labelColumns.end();
        columns.push_back({QString(), widths[c], Qt::AlignLeft | Qt::AlignVCenter, label ? csTitle : csPlain});
    }
    list->SetColumns(columns);
    list->setHeaderHidden(true);
    list->SetDashZeros(true);
    list->SetCellFocus(true);
    list->setUniformRowHeights(false);
    list->setWordWrap(true);
    for (int r = 0; r < rows; ++r) {
        auto* row = new QTreeWidgetItem(list);
        for (int c = 0; c < static_cast<int>(columns.size()); ++c)
            row->setData(c, Qt::TextAlignmentRole, int(Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap));
    }
    return list;
}

// Makes sure a list has `rows` rows (a list a page refills keeps its fixed rows).
inline void EnsureRows(TF10ListView* list, int rows) {
    while (list->topLevelItemCount() < rows) new QTreeWidgetItem(list);
}

// Writes the labels of the cells (the form's fixed texts).
template <class Record>
void WriteGridLabels(std::span<TF10ListView* const> lists, const std::vector<TGridCell<Record>>& cells) {
    for (const TGridCell<Record>& cell : cells) {
        TF10ListView* list = lists[cell.list];
        EnsureRows(list, cell.row + 1);
        if (!cell.field.column.caption.isEmpty() && cell.column > 0)
            list->topLevelItem(cell.row)->setText(cell.column - 1, cell.field.column.caption);
    }
}

// Empties every value cell of the table, then writes each from the record (money divided by
// `divisor`), aligned as its field says.
template <class Record>
void FillGrid(std::span<TF10ListView* const> lists, const Record& record, const std::vector<TGridCell<Record>>& cells,
              double divisor = 1) {
    for (const TGridCell<Record>& cell : cells) {
        TF10ListView* list = lists[cell.list];
        EnsureRows(list, cell.row + 1);
        list->topLevelItem(cell.row)->setText(cell.column, QString());
    }
    for (const TGridCell<Record>& cell : cells) {
        QTreeWidgetItem* row = lists[cell.list]->topLevelItem(cell.row);
        row->setText(cell.column, FieldText(cell.field, record, divisor));
        row->setTextAlignment(cell.column, cell.field.column.align);
    }
}

// One-list form of the above.
template <class Record>
void WriteGridLabels(TF10ListView* list, const std::vector<TGridCell<Record>>& cells) {
    TF10ListView* lists[] = {list};
    WriteGridLabels<Record>(lists, cells);
}
template <class Record>
void FillGrid(TF10ListView* list, const Record& record, const std::vector<TGridCell<Record>>& cells, double divisor = 1) {
    TF10ListView* lists[] = {list};
    FillGrid<Record>(lists, record, cells, divisor);
}

// The width of each record's column in a transposed table of `count` records beside a label
// column: the room left divided by the count (less `gap`), or a fixed width once the count
// reaches `fixedFrom` (`fixedWidth` 0: a third of the room, less 1).
struct TTransposedWidths {
    int fixedFrom = 3;
    int fixedWidth = 0;
};
inline int TransposedColumnWidth(int listWidth, int labelWidth, int count, TTransposedWidths rule, int gap = 2) {
    if (count <= 0) return 0;
    const int room = listWidth - labelWidth;
    if (count >= rule.fixedFrom) return rule.fixedWidth > 0 ? rule.fixedWidth : room / 3 - 1;
    return room / count - gap;
}

// A transposed table: the label column, then one column per record of `width`, each filled from
// the field table (a row per field, its caption in column 0); `headers` captions the columns.
template <class Record>
void FillTransposed(TF10ListView* list, const TColumnPlan& labelColumn, const std::vector<const Record*>& records,
                    const std::vector<TField<Record>>& fields, int width, const std::vector<QString>& headers = {}) {
    std::vector<TColumnPlan> columns = {labelColumn};
    for (std::size_t k = 0; k < records.size(); ++k)
        columns.push_back({k < headers.size() ? headers[k] : QString(), width, Qt::AlignCenter});
    list->SetColumns(columns);
    FillFields(list, records, fields);
}

}  // namespace corvane

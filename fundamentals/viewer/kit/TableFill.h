// Table-driven filling of the pages' lists: a column or a row is a caption, a field and a format.
#pragma once

#include <QString>
#include <cstdint>
#include <functional>
#include <string>
#include <variant>
#include <vector>

#include "fundamentals/viewer/kit/ListView.h"

namespace corvane {

// A value taken from a record: nothing, a number, an integer or a text of GB2312 bytes as stored.
using TCell = std::variant<std::monostate, double, std::int64_t, std::string>;

// How a value shows.
enum class TValueFormat : std::uint8_t {
    Text,     // a record's text (GB2312, up to its first zero)
    Number,   // two decimals with thousands separators ("%-.2n")
    Money,    // divided by the unit menu's divisor, then as Number
    Percent,  // two decimals and "%"
    Integer,  // digits with thousands separators
    Custom,   // the field's own formatter
};

// The text of a value; nothing shows as "".
QString ValueText(const TCell& cell, TValueFormat format, double divisor);

// One field of a record shown in a list: a column of a record-per-row list or a row of a
// field-per-row list.
template <class Record>
struct TField {
    TColumnPlan column{};  // caption (the row caption in a field-per-row list), width, alignment, style
    TValueFormat format = TValueFormat::Text;
    std::function<TCell(const Record&)> value{};
    std::function<QString(const TCell&)> custom{};  // Custom only
    bool heading = false;  // field-per-row lists: a heading row without values, drawn bold
};

template <class Record>
QString FieldText(const TField<Record>& field, const Record& record, double divisor) {
    const TCell cell = field.value ? field.value(record) : TCell{};
    if (field.format == TValueFormat::Custom) return field.custom ? field.custom(cell) : QString();
    return ValueText(cell, field.format, divisor);
}

// The columns of a record-per-row field table.
template <class Record>
std::vector<TColumnPlan> FieldColumns(const std::vector<TField<Record>>& fields) {
    std::vector<TColumnPlan> columns;
    for (const TField<Record>& field : fields) columns.push_back(field.column);
    return columns;
}
template <class Record>
void SetFieldColumns(TF10ListView* list, const std::vector<TField<Record>>& fields) {
    list->SetColumns(FieldColumns(fields));
}

// One row per record, one column per field.
template <class Record>
void FillRecords(TF10ListView* list, const std::vector<Record>& records, const std::vector<TField<Record>>& fields,
                 double divisor = 1) {
    TListFill fill(list);
    for (const Record& record : records) {
        auto* row = new QTreeWidgetItem(list);
        for (int c = 0; c < static_cast<int>(fields.size()); ++c) {
            row->setText(c, FieldText(fields[c], record, divisor));
            row->setTextAlignment(c, fields[c].column.align);
        }
    }
}

// One row per field (its caption in column 0), one value column per record.
template <class Record>
void FillFields(TF10ListView* list, const std::vector<const Record*>& records,
                const std::vector<TField<Record>>& fields, double divisor = 1) {
    TListFill fill(list);
    for (const TField<Record>& field : fields) {
        auto* row = new QTreeWidgetItem(list);
        row->setText(0, field.column.caption);
        list->SetBoldRow(row, field.heading);
        for (int c = 0; c < static_cast<int>(records.size()); ++c) {
            if (!field.heading && records[c]) row->setText(c + 1, FieldText(field, *records[c], divisor));
            row->setTextAlignment(c + 1, field.column.align);
        }
    }
}

}  // namespace corvane

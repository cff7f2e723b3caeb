// The sheet model of an export: typed cells with their style, column widths, row heights, merged
// ranges and the selection, filled by the writers and written to a workbook file at the end.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace excel {

// Colours as RGB (0xRRGGBB).
inline constexpr std::uint32_t kBlue = 0x0000FF;
inline constexpr std::uint32_t kRed = 0xFF0000;

// Number formats of the cells.
inline constexpr std::string_view kAmountFormat = "#,##0.00";
inline constexpr std::string_view kDateFormat = "yyyy-mm-dd";
// The accounting format of the statement workbooks' report columns: a zero shows blank.
inline constexpr std::string_view kAccountingFormat = "_ * #,##0.00_ ;_ * -#,##0.00_ ;_ * \"\"??_ ;_ @_ ";

struct TCellStyle {
    std::optional<std::uint32_t> Color;  // font colour; none: the default
    bool Bold = false;
    bool Centered = false;  // centred both ways
    std::string NumberFormat;
    auto operator<=>(const TCellStyle&) const = default;
};

// A date value yyyymmdd.
struct TDate {
    std::uint32_t Value = 0;
};

struct TCell {
    enum Kind : std::uint8_t { Blank, Text, Number, Date } What = Blank;
    std::string String;  // Text: UTF-8
    double Amount = 0;   // Number
    std::uint32_t Day = 0;  // Date: yyyymmdd
    TCellStyle Style;
};

struct TMerge {
    int FirstRow, FirstColumn, LastRow, LastColumn;  // 1-based, inclusive
};

// One worksheet. Rows and columns count from 1, as the sheet shows them.
class TSheet {
public:
    void SetText(int row, int column, std::string text);
    void SetNumber(int row, int column, double value);  // NaN or infinite: left blank
    void SetDate(int row, int column, std::uint32_t yyyymmdd);  // an invalid date: the text "-"
    TCellStyle& Style(int row, int column);  // the cell's style; creates a blank cell
    void Merge(int firstRow, int firstColumn, int lastRow, int lastColumn);
    void SetRowHeight(int row, double height);
    void SetColumnWidth(int column, double width);
    // Fits a column to its widest text (CJK characters count two); never narrower than it was set.
    void FitColumn(int column);
    void Select(int row, int column);

    const TCell* Find(int row, int column) const;
    int RowCount() const { return static_cast<int>(rows_.size()); }
    int ColumnCount(int row) const;
    const std::vector<TMerge>& Merges() const { return merges_; }
    std::optional<double> RowHeight(int row) const;
    std::optional<double> ColumnWidth(int column) const;
    int SelectedRow() const { return selectedRow_; }
    int SelectedColumn() const { return selectedColumn_; }
    int LastColumn() const;  // the highest column that holds a cell or a width
    int LastRow() const;     // the highest row that holds a cell or a height

private:
    TCell& At(int row, int column);

    std::vector<std::vector<TCell>> rows_;  // [row - 1][column - 1]
    std::vector<TMerge> merges_;
    std::vector<std::optional<double>> heights_;
    std::vector<std::optional<double>> widths_;
    int selectedRow_ = 1;
    int selectedColumn_ = 1;
};

// The column letters of a column number: 1 A .. 26 Z, 27 AA, 702 ZZ, 703 AAA; "" below 1.
std::string ColumnName(int column);

// The width a text takes in a column, in characters: CJK and other wide characters count two.
double TextWidth(std::string_view utf8);
// The text of a date yyyymmdd as yyyy-mm-dd; "-" when it is no valid date from 19000102 to
// 20991231.
std::string DateText(std::uint32_t yyyymmdd);
bool IsValidDate(std::uint32_t yyyymmdd);

// The accounting format on a span: kind "Column" gives rows first..last of column `index` and
// fits that column; kind "Row" columns first..last of row `index`, fitting nothing; any other kind
// does nothing. Returns the range in A1 notation ("C3:C46", "B7:E7"), empty for another kind.
std::string FormatRange(TSheet& sheet, int first, int last, int index, std::string_view kind);

}  // namespace excel

// The sheet model of an export.
#include "fundamentals/excel/Sheet.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace excel {

namespace {

// Room a fitted column keeps beside its widest text, as a spreadsheet's own fitting does.
constexpr double kFitMargin = 2;

// Counts from 1, so `index` must be at least 1. A short list is lengthened with default elements
// (blank cells, empty rows, unset sizes), which also fill the gap before `index`. The returned
// reference can dangle once the same list grows again, so use it before that.
template <typename T>
T& Grow(std::vector<T>& list, int index) {
    if (static_cast<int>(list.size()) < index) list.resize(static_cast<std::size_t>(index));
    return list[static_cast<std::size_t>(index - 1)];
}

// Decodes one UTF-8 character at `i` and moves past it; U+FFFD for a broken byte.
char32_t NextCodePoint(std::string_view s, std::size_t& i) {
    const auto b = static_cast<unsigned char>(s[i++]);
    // The lead byte tells how many continuation bytes follow; 0xE4 0xB8 0xAD gives 0x4, then
    // 0x138, then U+4E2D.
    int more = b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : b >= 0xC0 ? 1 : 0;
    char32_t cp = more == 3 ? (b & 0x07) : more == 2 ? (b & 0x0F) : more == 1 ? (b & 0x1F) : b;
    if (b >= 0x80 && more == 0) return 0xFFFD;
    for (; more > 0; --more) {
        // The offending byte is not consumed, so the next call starts on it; the lead byte is
        // already passed, which keeps a caller's loop moving.
        if (i >= s.size() || (static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) return 0xFFFD;
        cp = (cp << 6) | (static_cast<unsigned char>(s[i++]) & 0x3F);
    }
    return cp;
}

bool IsWide(char32_t cp) {
    return (cp >= 0x1100 && cp <= 0x115F) || (cp >= 0x2E80 && cp <= 0xA4CF) || (cp >= 0xAC00 && cp <= 0xD7A3) ||
           (cp >= 0xF900 && cp <= 0xFAFF) || (cp >= 0xFE30 && cp <= 0xFE4F) || (cp >= 0xFF00 && cp <= 0xFF60) ||
           (cp >= 0xFFE0 && cp <= 0xFFE6) || cp >= 0x20000;
}

// The text a number shows under the amount formats: thousands separators, two decimals.
std::string AmountText(double value) {
    char digits[64];
    std::snprintf(digits, sizeof digits, "%.2f", std::fabs(value));
    std::string whole(digits, std::strchr(digits, '.'));
    std::string grouped;
    for (std::size_t i = 0; i < whole.size(); ++i) {
        // A separator goes in where the count of digits left is a multiple of three: in 1234567
        // before the 2 (six left) and before the 5 (three left).
        if (i > 0 && (whole.size() - i) % 3 == 0) grouped += ',';
        grouped += whole[i];
    }
    return (value < 0 ? "-" : "") + grouped + std::strchr(digits, '.');
}

// The width of AmountText(value), without making the text: a sign, the whole part's digits with a
// separator between groups of three, and three places for the decimals. Where the rounding to
// two decimals could carry into one more digit (a fraction from .99 on), or for numbers beyond
// 10^15, the text itself is measured.
double AmountWidth(double value) {
    const double magnitude = std::fabs(value);
    const double whole = std::floor(magnitude);
    // 999.999 shows as 1,000.00, eight characters, where the count below would give six.
    if (magnitude >= 1e15 || magnitude - whole >= 0.99) return static_cast<double>(AmountText(value).size());
    int digits = 1;
    for (double bound = 10; bound <= whole; bound *= 10) ++digits;
    // -1234567.5 gives 1 + 7 + 2 + 3 = 13, the length of -1,234,567.50.
    return (value < 0 ? 1 : 0) + digits + (digits - 1) / 3 + 3;
}

// The width of the text a cell shows (see TextWidth).
double ShownWidth(const TCell& cell) {
    // Amounts are measured in the two-decimal form whatever number format the cell carries.
    switch (cell.What) {
        case TCell::Text: return TextWidth(cell.String);
        case TCell::Number: return AmountWidth(cell.Amount);
        case TCell::Date: return TextWidth(DateText(cell.Day));
        case TCell::Blank: break;
    }
    return 0;
}

}  // namespace

TCell& TSheet::At(int row, int column) { return Grow(Grow(rows_, row), column); }

// The style is left as it is, so content and style can be set in either order. What tells which
// field counts; an Amount or Day set earlier may remain beside the text.
void TSheet::SetText(int row, int column, std::string text) {
    TCell& cell = At(row, column);
    cell.What = TCell::Text;
    cell.String = std::move(text);
}

void TSheet::SetNumber(int row, int column, double value) {
    TCell& cell = At(row, column);
    if (!std::isfinite(value)) {
        cell.What = TCell::Blank;
        return;
    }
    cell.What = TCell::Number;
    cell.Amount = value;
}

void TSheet::SetDate(int row, int column, std::uint32_t yyyymmdd) {
    if (!IsValidDate(yyyymmdd)) {
        SetText(row, column, "-");
        return;
    }
    TCell& cell = At(row, column);
    cell.What = TCell::Date;
    cell.Day = yyyymmdd;
}

TCellStyle& TSheet::Style(int row, int column) { return At(row, column).Style; }

void TSheet::Merge(int firstRow, int firstColumn, int lastRow, int lastColumn) {
    merges_.push_back({firstRow, firstColumn, lastRow, lastColumn});
    // Makes the first cell exist, and with it its row; the range's other cells are not created,
    // and LastColumn does not count them.
    At(firstRow, firstColumn);
}

void TSheet::SetRowHeight(int row, double height) { Grow(heights_, row) = height; }
void TSheet::SetColumnWidth(int column, double width) { Grow(widths_, column) = width; }

// Measures what the sheet holds now, so it belongs after the filling. With a widest text of 10 the
// column becomes 12, while a width of 15 set before stays.
void TSheet::FitColumn(int column) {
    double widest = 0;
    for (int row = 1; row <= RowCount(); ++row) {
        const TCell* cell = Find(row, column);
        if (!cell) continue;
        // A merged cell's text spreads over its range: it does not widen its first column.
        const bool merged = std::any_of(merges_.begin(), merges_.end(), [&](const TMerge& m) {
            return m.FirstRow == row && m.FirstColumn == column && m.LastColumn > column;
        });
        if (!merged) widest = std::max(widest, ShownWidth(*cell));
    }
    if (widest == 0) return;
    const double fitted = widest + kFitMargin;
    auto& width = Grow(widths_, column);
    if (!width || *width < fitted) width = fitted;
}

void TSheet::Select(int row, int column) {
    selectedRow_ = row;
    selectedColumn_ = column;
}

const TCell* TSheet::Find(int row, int column) const {
    // Rows differ in length, since a row grows to its own highest column, so the column is checked
    // against this very row.
    if (row < 1 || row > RowCount() || column < 1 || column > ColumnCount(row)) return nullptr;
    return &rows_[static_cast<std::size_t>(row - 1)][static_cast<std::size_t>(column - 1)];
}

int TSheet::ColumnCount(int row) const {
    return row < 1 || row > RowCount() ? 0 : static_cast<int>(rows_[static_cast<std::size_t>(row - 1)].size());
}

// Empty both past the end of the list and for a row that was merely passed over when a later one
// got its height.
std::optional<double> TSheet::RowHeight(int row) const {
    return row >= 1 && row <= static_cast<int>(heights_.size()) ? heights_[static_cast<std::size_t>(row - 1)]
                                                                 : std::nullopt;
}

std::optional<double> TSheet::ColumnWidth(int column) const {
    return column >= 1 && column <= static_cast<int>(widths_.size()) ? widths_[static_cast<std::size_t>(column - 1)]
                                                                      : std::nullopt;
}

int TSheet::LastColumn() const {
    int last = static_cast<int>(widths_.size());
    for (const auto& row : rows_) last = std::max(last, static_cast<int>(row.size()));
    return last;
}

int TSheet::LastRow() const { return static_cast<int>(std::max(rows_.size(), heights_.size())); }

std::string ColumnName(int column) {
    std::string name;
    // The letters have no zero, hence the 1 taken off first: for 28, 27 % 26 = 1 gives B, then 27
    // / 26 = 1 gives A, so "AB".
    for (; column > 0; column = (column - 1) / 26) name.insert(name.begin(), static_cast<char>('A' + (column - 1) % 26));
    return name;
}

double TextWidth(std::string_view utf8) {
    double width = 0;
    // NextCodePoint moves `i` by at least one byte a call, so the loop has no step of its own.
    for (std::size_t i = 0; i < utf8.size();) width += IsWide(NextCodePoint(utf8, i)) ? 2 : 1;
    return width;
}

bool IsValidDate(std::uint32_t yyyymmdd) {
    const std::uint32_t year = yyyymmdd / 10000, month = yyyymmdd / 100 % 100, day = yyyymmdd % 100;
    // The month must be checked before it is used to index kDays below.
    if (yyyymmdd <= 19000101 || yyyymmdd > 20991231 || month < 1 || month > 12 || day < 1) return false;
    static constexpr std::uint8_t kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    // 20240229 passes with 28 + 1 days, while 20230229 fails.
    return day <= kDays[month - 1] + (month == 2 && leap ? 1u : 0u);
}

std::string DateText(std::uint32_t yyyymmdd) {
    if (!IsValidDate(yyyymmdd)) return "-";
    char text[16];
    std::snprintf(text, sizeof text, "%04u-%02u-%02u", yyyymmdd / 10000, yyyymmdd / 100 % 100, yyyymmdd % 100);
    return text;
}

std::string FormatRange(TSheet& sheet, int first, int last, int index, std::string_view kind) {
    std::string range;
    if (kind == "Column") {
        // Style creates cells that are missing, so formatting a span can also extend the sheet;
        // colour and the other style fields stay.
        for (int row = first; row <= last; ++row) sheet.Style(row, index).NumberFormat = kAccountingFormat;
        sheet.FitColumn(index);
        range = ColumnName(index) + std::to_string(first) + ":" + ColumnName(index) + std::to_string(last);
    } else if (kind == "Row") {
        for (int column = first; column <= last; ++column) sheet.Style(index, column).NumberFormat = kAccountingFormat;
        range = ColumnName(first) + std::to_string(index) + ":" + ColumnName(last) + std::to_string(index);
    }
    return range;
}

}  // namespace excel

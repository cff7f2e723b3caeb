// The quote table's column catalogue: the three column sets, their widths, cell texts and colours,
// and the columns each list kind shows.
#pragma once

#include <QString>
#include <cstdint>
#include <span>
#include <string_view>

#include "quote/hub/PriceDecimals.h"
#include "quote/hub/pricetables/PriceTableRows.h"
#include "quote/panels/ColorTheme.h"

namespace velmora {

// The column sets (the byte values are those the window and the sort states use).
enum TColumnSet : std::uint8_t { csQuote = 0, csFinance = 1, csIndex = 2 };

// Scheme colours the catalogue names.
inline constexpr int kPlainTextColor = 5;
inline constexpr int kQuoteCodeColor = 10;
inline constexpr int kRowNumberColor = 11;
inline constexpr int kFigureColor = 17;

// What a cell shows: its text and its scheme colour.
struct TCellText {
    QString text;
    TColor color = clBlack;
    bool operator==(const TCellText&) const = default;
};

// What a quote row's prices need: the table's market (1 Shanghai, 2 Shenzhen) and the row's class.
struct TRowMarket {
    std::uint8_t market = 0;
    std::uint8_t securityClass = 0;
};

// Size of each set's name table (38, 37, 9); anything else 0.
int ColumnCountOf(std::uint8_t set);
// The column's name; empty outside the set.
std::string_view ColumnName(std::uint8_t set, int id);
// The column's width in width units; 0 outside the set.
int ColumnWidth(std::uint8_t set, int id);

// The quote and finance columns a list kind shows, in display order (the first three are 0, 1, 2).
std::span<const std::int32_t> QuoteColumnsOf(std::uint8_t listKind);
std::span<const std::int32_t> FinanceColumnsOf(std::uint8_t listKind);
// The nine index columns.
std::span<const std::int32_t> IndexColumns();

// The cell formatters: a column's text and colour for a row. An id outside the set shows "-" in
// the plain colour; column 0 is the row number, drawn by the row itself (empty here).
TCellText QuoteCell(int id, const TPTAllStockRow& row, TRowMarket market, const ColorBlock& colors);
TCellText FinanceCell(int id, const TPTStockFinanceRow& row, const ColorBlock& colors);
TCellText IndexCell(int id, const TPTIndexRow& row, const ColorBlock& colors);

}  // namespace velmora

// The quote table of the price table window: a header row and up to 50 rows drawn on the window's
// canvas, three fixed columns and horizontally scrolled ones, sort marker, column moves, selection.
#pragma once

#include <QSize>
#include <QString>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "quote/hub/pricetables/PriceTableRows.h"
#include "quote/lists/pricetable/PriceColumns.h"
#include "quote/panels/Canvas.h"
#include "quote/panels/ColorTheme.h"
#include "quote/panels/CustomDrawPanel.h"

namespace velmora {

// Cursor ids the table asks its window for.
inline constexpr std::int16_t crDrag = -12;

// One row of the table as last laid out and painted: the cell rectangles (by display position;
// scrolled-out cells are empty) and the text drawn in each.
struct TPriceRow {
    TRect bounds;
    std::vector<TRect> cells;
    std::vector<QString> captions;
    std::vector<TColor> colors;
    bool hasData = false;
    // The text last measured in each cell and its width: most cells keep their text from one
    // paint to the next.
    std::vector<QString> measured;
    std::vector<int> measuredWidths;
};

// The table never asks for data: the window hands it pages of rows, the list kind, the column set,
// the bounds and the input, and reads back the selection, the sort state and `Changed`.
class TPriceGraph {
public:
    static constexpr int kMaxRows = 50;
    static constexpr int kFixedColumns = 3;
    static constexpr int kShortTablePageRows = 26;  // the page size when fewer than 10 rows fit

    // Measures a text in a font: the layout's one measurement of "测".
    using TTextMeasure = std::function<QSize(const TFont& font, const QString& text)>;
    // The code table's class and market of a security.
    using TCodeLookup = std::function<std::uint8_t(std::int64_t code)>;

    explicit TPriceGraph(TCanvas& canvas);

    void SetMeasure(TTextMeasure measure) { measure_ = std::move(measure); }
    void SetCodeLookups(TCodeLookup kindOf, TCodeLookup marketOf);

    // --- What the window sets -------------------------------------------------------------------
    void SetListKind(std::uint8_t kind);
    // Resets the set's columns, display order, sort state and scroll (SelectedRow -1 until Layout).
    void SetColumnSet(std::uint8_t set);
    void SetBounds(const TRect& rect) { bounds_ = rect; }
    // Measures the font and places the header and the rows; selects row 0.
    void Layout();
    void SetQuoteRows(TPTAllStockData rows) { quoteRows_ = std::make_shared<const TPTAllStockData>(std::move(rows)); }
    void SetFinanceRows(TPTStockFinanceData rows) {
        financeRows_ = std::make_shared<const TPTStockFinanceData>(std::move(rows));
    }
    void SetIndexRows(TPTIndexData rows) { indexRows_ = std::make_shared<const TPTIndexData>(std::move(rows)); }
    // The rows of the three sets as they stand, to tell later whether new ones differ.
    struct TRowsHeld {
        std::shared_ptr<const TPTAllStockData> quotes;
        std::shared_ptr<const TPTStockFinanceData> finance;
        std::shared_ptr<const TPTIndexData> indexes;
    };
    TRowsHeld RowsHeld() const { return {quoteRows_, financeRows_, indexRows_}; }
    // Whether the rows set since `held` differ from those, row for row.
    bool RowsDifferFrom(const TRowsHeld& held) const;
    std::uint8_t Market = 1;
    std::uint8_t SecurityClass = 2;
    std::int32_t RowNumberBase = 0;

    // --- Drawing and input ----------------------------------------------------------------------
    void Paint(const ColorBlock& colors);
    void MouseDown(TMouseButton button, int x, int y);
    void MouseMove(int x, int y);
    void MouseUp(TMouseButton button, int x, int y);
    void DblClick(int x, int y);
    // Page Up/Down, End, Home, Left, Up, Right, Down (33-40).
    void KeyDown(std::uint16_t& key);

    // --- What the window reads ------------------------------------------------------------------
    // The inner code of the selected row; -1 when none is selected or the row has no data.
    std::int64_t GetSelectedKey() const;
    // The rows of a page: the visible rows, or 26 when fewer than 10 fit.
    int GetPageRows() const { return visibleRows_ >= 10 ? visibleRows_ : kShortTablePageRows; }
    bool Changed = false;
    std::int16_t Cursor = crDefault;
    bool NotOnHeader = false;

    std::uint8_t ListKind() const { return listKind_; }
    std::uint8_t ColumnSet() const { return columnSet_; }
    int ColumnCount() const { return static_cast<int>(columns_.size()); }
    // Column ids of the current set in catalogue-list order, and display position -> list index.
    const std::vector<std::int32_t>& Columns() const { return columns_; }
    const std::vector<std::int32_t>& DisplayOrder() const { return displayOrder_; }
    int ColumnIdAt(int position) const;
    int SelectedRow() const { return selectedRow_; }
    int FirstScrollColumn() const { return firstScrollColumn_; }
    int SortColumn() const { return sortColumn_; }
    bool Dragging() const { return dragging_; }
    int PageStart() const { return pageStart_; }
    int HeaderHeight() const { return headerHeight_; }
    int RowHeight() const { return rowHeight_; }
    int VisibleRows() const { return visibleRows_; }
    int UnitWidth() const { return unitWidth_; }
    const TRect& BoundsRect() const { return bounds_; }
    bool PtInPart(int x, int y) const { return PointInRect(bounds_, x, y); }
    const TSortState& QuoteSortState() const { return states_[csQuote]; }
    const TSortState& FinanceSortState() const { return states_[csFinance]; }
    const TSortState& IndexSortState() const { return states_[csIndex]; }
    const TSortState& CurrentSortState() const { return states_[columnSet_ <= csIndex ? columnSet_ : 0]; }
    const TPriceRow& HeaderRow() const { return header_; }
    const TPriceRow& Row(int i) const { return rows_.at(static_cast<std::size_t>(i)); }

private:
    void LayoutRow(TPriceRow& row) const;
    int PageLength() const;
    // Copies page element i into the row's texts; false when the row has no data.
    bool FillRow(TPriceRow& row, int i, const ColorBlock& colors);
    void PaintPage(const ColorBlock& colors);
    void PaintHeader(const ColorBlock& colors);
    void PaintRow(TPriceRow& row, int i, bool hasData, const ColorBlock& colors);
    void DrawCell(TPriceRow& row, int j, const QString& text, TColor color);
    // A column's width: its catalogue width, or wider where a text it showed needed more.
    int ColumnPixels(int j) const;
    int ScrolledCellAt(const TPriceRow& row, int x, int y) const;
    int DataRowAt(int x, int y) const;
    TSortState& CurrentState() { return states_[columnSet_ <= csIndex ? columnSet_ : 0]; }
    // The current set's state for the sort column: its id (unchanged without a sort column), the
    // given direction, the page start and the visible rows.
    void StoreState(std::uint8_t order);

    TCanvas& canvas_;
    TTextMeasure measure_;
    TCodeLookup kindOf_, marketOf_;
    TRect bounds_;
    std::uint8_t listKind_ = 0;
    std::uint8_t columnSet_ = csQuote;
    int headerHeight_ = 0, rowHeight_ = 0, visibleRows_ = 0, unitWidth_ = 0;
    std::vector<std::int32_t> columns_;
    std::vector<std::int32_t> displayOrder_;
    int selectedRow_ = -1;
    int firstScrollColumn_ = kFixedColumns;
    int sortColumn_ = -1;
    bool dragging_ = false;
    bool pressedOnHeader_ = false;
    int pageStart_ = 0;
    TSortState states_[3];
    std::shared_ptr<const TPTAllStockData> quoteRows_;
    std::shared_ptr<const TPTStockFinanceData> financeRows_;
    std::shared_ptr<const TPTIndexData> indexRows_;
    TPriceRow header_;
    std::vector<TPriceRow> rows_;
    // Pixel widths that columns (by set and id) have grown to, so that no figure is cut; a paint
    // that grows one lays the rows out again and paints once more.
    std::map<std::pair<std::uint8_t, std::int32_t>, int> fitWidths_;
    bool widened_ = false;
};

}  // namespace velmora

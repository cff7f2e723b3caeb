// The quote table: layout from one measurement of the font, painting through the column
// catalogue, the header's sort and column-move presses, and the selection keys.
#include "quote/lists/pricetable/PriceGraph.h"

#include <algorithm>
#include <exception>
#include <string>

#include "quote/hub/DebugLog.h"
#include "quote/panels/Geometry.h"

namespace velmora {
namespace {

// Paints a scrollable table of quote, finance or index rows and turns mouse and key input into a
// selection and a sort state. SetColumnSet picks the columns and the starting sort, Layout derives
// row and cell rectangles from the bounds and one measured character, and Paint fills those cells
// from shared row data through the catalogue's formatters. Columns are handled by position on
// screen and translated to catalogue ids by ColumnIdAt; sort states hold ids. Input handlers set
// Changed to tell the owner that selection, sort, page or scrolling moved. Rows beyond
// visibleRows_ have no cells, so they must not be drawn.
constexpr int kSelectedRowColor = 73;
constexpr int kHeaderNameColor = 18;
// These are the values stored in a sort state's order. The code tests them as zero or not zero, so
// any other value counts as ascending.
constexpr std::uint8_t kPriceGraphDescending = 0;
constexpr std::uint8_t kPriceGraphAscending = 1;

// The font the layout measures, and the cells' font.
TFont MeasureFont() {
    // This font only sets the units of the layout. DrawCell paints in another one, SYSTEM at size
    // 10, so a text can turn out wider than its catalogue width; fitWidths_ makes up for that.
    TFont font;
    font.Name = QStringLiteral("宋体");
    font.Size = 11;
    return font;
}

// Any nonzero order becomes 0, and 0 becomes 1.
std::uint8_t Toggled(std::uint8_t order) { return order != 0 ? kPriceGraphDescending : kPriceGraphAscending; }

}  // namespace

// rows_ gets its full size once; Layout later resets the entries it does not need instead of
// resizing.
TPriceGraph::TPriceGraph(TCanvas& canvas) : canvas_(canvas), rows_(kMaxRows) {
    // Measuring borrows the canvas font and puts it back, so a measurement does not change later
    // drawing. The lambda captures `this` and is tied to this object.
    measure_ = [this](const TFont& font, const QString& text) {
        const TFont saved = canvas_.Font;
        canvas_.Font = font;
        const QSize size(canvas_.TextWidth(text), canvas_.TextHeight(text));
        canvas_.Font = saved;
        return size;
    };
    // Empty row sets instead of null pointers, because PageLength and FillRow dereference them
    // without a check.
    quoteRows_ = std::make_shared<const TPTAllStockData>();
    financeRows_ = std::make_shared<const TPTStockFinanceData>();
    indexRows_ = std::make_shared<const TPTIndexData>();
    SetColumnSet(csQuote);
}

// Either lookup may be empty; FillRow then keeps the table's own market and class.
void TPriceGraph::SetCodeLookups(TCodeLookup kindOf, TCodeLookup marketOf) {
    kindOf_ = std::move(kindOf);
    marketOf_ = std::move(marketOf);
}

// Only stores the kind. The columns follow at the next SetColumnSet, so the kind has to be set
// first.
void TPriceGraph::SetListKind(std::uint8_t kind) { listKind_ = kind; }

// Starts the set afresh: selection, page, scrolling, column order and the set's stored sort are
// all replaced. The column list and display order have to be in place before the rows are laid
// out, since cell widths are looked up through them.
void TPriceGraph::SetColumnSet(std::uint8_t set) {
    selectedRow_ = -1;
    pageStart_ = 0;
    dragging_ = false;
    pressedOnHeader_ = false;
    firstScrollColumn_ = kFixedColumns;
    RowNumberBase = 0;
    // An unknown set falls back to quotes, which keeps the index into states_ in range.
    columnSet_ = set <= csIndex ? set : std::uint8_t{csQuote};
    const std::span<const std::int32_t> ids = columnSet_ == csQuote     ? QuoteColumnsOf(listKind_)
                                              : columnSet_ == csFinance ? FinanceColumnsOf(listKind_)
                                                                        : IndexColumns();
    columns_.assign(ids.begin(), ids.end());
    // Quote lists start sorted by change, descending; finance and index lists by code, ascending.
    const bool quote = columnSet_ == csQuote;
    // One number serves as position and as id: every quote list has id 3 at position 3, and every
    // list has id 1 at position 1.
    sortColumn_ = quote ? 3 : 1;
    // Asks for kMaxRows rows from row 0; once the user sorts or pages, StoreState puts
    // visibleRows_ there instead.
    states_[columnSet_] = {Market, SecurityClass, static_cast<std::uint8_t>(sortColumn_), quote ? kPriceGraphDescending : kPriceGraphAscending,
                           0, kMaxRows};
    displayOrder_.resize(columns_.size());
    // Identity order, so no column counts as moved.
    for (std::size_t i = 0; i < displayOrder_.size(); ++i) displayOrder_[i] = static_cast<std::int32_t>(i);
    LayoutRow(header_);
    for (int i = 0; i < visibleRows_; ++i) LayoutRow(rows_[static_cast<std::size_t>(i)]);
    Changed = false;
}

int TPriceGraph::ColumnIdAt(int position) const {
    if (position < 0 || position >= ColumnCount()) return -1;
    // Two steps, position to list index to id. Fixed columns skip the first step and cannot be
    // moved. In a share finance list in its initial order, position 3 is list index 3 and gives id
    // 19.
    const int listIndex = position < kFixedColumns ? position : displayOrder_[static_cast<std::size_t>(position)];
    return columns_[static_cast<std::size_t>(listIndex)];
}

// --- Layout -------------------------------------------------------------------------------------

void TPriceGraph::Layout() {
    selectedRow_ = 0;
    const QSize measured = measure_(MeasureFont(), QStringLiteral("测"));
    // The character's height becomes the unit for column widths, its width the base for row
    // heights. A character 15 wide and 16 high gives a unit of 16, a header of 23 and rows of 21
    // px.
    unitWidth_ = measured.height();
    headerHeight_ = measured.width() + 8;
    rowHeight_ = measured.width() + 6;
    const int height = bounds_.Bottom - bounds_.Top;
    // Takes off two header heights and adds one row back. With 400 px, a header of 23 and rows of
    // 21 this is (400 - 46) / 21 + 1 = 17 rows, ending at 23 + 17 * 21 = 380. The guard avoids a
    // division by zero when nothing could be measured.
    visibleRows_ = rowHeight_ > 0 ? (height - 2 * headerHeight_) / rowHeight_ + 1 : 0;
    visibleRows_ = std::clamp(visibleRows_, 0, kMaxRows);
    header_.bounds = {bounds_.Left, bounds_.Top, bounds_.Right, bounds_.Top + headerHeight_};
    LayoutRow(header_);
    for (int i = 0; i < kMaxRows; ++i) {
        TPriceRow& row = rows_[static_cast<std::size_t>(i)];
        if (i >= visibleRows_) {
            // Drops the cells and texts of a row no longer visible, so nothing may index into it
            // until it is laid out again.
            row = {};
            continue;
        }
        const int top = bounds_.Top + headerHeight_ + i * rowHeight_;
        row.bounds = {bounds_.Left, top, bounds_.Right, top + rowHeight_};
        LayoutRow(row);
    }
}

// Fixed cells first, then the scrolled ones from the first scrolled column on, each as wide as
// its column's catalogue width; cells are not cut at the table's right edge.
void TPriceGraph::LayoutRow(TPriceRow& row) const {
    // Every array is reset to one entry per column, so a laid-out row can be indexed by any
    // position. Columns scrolled out of view keep an empty rectangle, which DrawCell skips, and
    // emptying `measured` forces the texts to be measured again.
    const std::size_t count = columns_.size();
    row.cells.assign(count, TRect{});
    row.captions.assign(count, QString());
    row.colors.assign(count, clBlack);
    row.measured.assign(count, QString());
    row.measuredWidths.assign(count, 0);
    int x = row.bounds.Left;
    auto place = [&](int j) {
        const int width = ColumnPixels(j);
        row.cells[static_cast<std::size_t>(j)] = {x, row.bounds.Top, x + width, row.bounds.Bottom};
        x += width;
    };
    for (int j = 0; j < kFixedColumns && j < static_cast<int>(count); ++j) place(j);
    // Starts where the fixed cells ended, so the first scrolled column sits right beside them.
    for (int j = firstScrollColumn_; j < static_cast<int>(count); ++j) place(j);
}

int TPriceGraph::ColumnPixels(int j) const {
    // The larger of catalogue and fitted width: 5 units of 16 px are 80, and a fitted 96 wins.
    // Fitted widths are kept by set and id, not by position, so they follow a column when it is
    // moved.
    const int catalogue = ColumnWidth(columnSet_, ColumnIdAt(j)) * unitWidth_;
    const auto fit = fitWidths_.find({columnSet_, ColumnIdAt(j)});
    return fit == fitWidths_.end() ? catalogue : std::max(catalogue, fit->second);
}

// --- Paint --------------------------------------------------------------------------------------

int TPriceGraph::PageLength() const {
    switch (columnSet_) {
        case csQuote: return static_cast<int>(quoteRows_->size());
        case csFinance: return static_cast<int>(financeRows_->size());
        default: return static_cast<int>(indexRows_->size());
    }
}

void TPriceGraph::Paint(const ColorBlock& colors) {
    // The flag is cleared before the first pass only. In the second pass the cells already have
    // the fitted widths, so the same texts fit and no third pass is needed.
    widened_ = false;
    PaintPage(colors);
    if (!widened_) return;
    // A text did not fit: its column has grown, the rows are placed again and painted once more.
    LayoutRow(header_);
    for (int i = 0; i < visibleRows_; ++i) LayoutRow(rows_[static_cast<std::size_t>(i)]);
    PaintPage(colors);
}

void TPriceGraph::PaintPage(const ColorBlock& colors) {
    canvas_.Brush = {colors[0], bsSolid};
    canvas_.FillRect(bounds_);
    PaintHeader(colors);
    const int length = PageLength();
    for (int i = 0; i < visibleRows_; ++i) {
        TPriceRow& row = rows_[static_cast<std::size_t>(i)];
        // Stays false for rows past the end of the data and for a row whose FillRow threw; both
        // are painted blank.
        bool hasData = false;
        if (i < length) {
            // A row that cannot be copied is logged and left empty; the paint goes on.
            try {
                hasData = FillRow(row, i, colors);
            } catch (const std::exception& error) {
                DebugLog("price table: row " + std::to_string(i) + " not shown: " + error.what());
            }
        }
        PaintRow(row, i, hasData, colors);
    }
    // Drawn after the rows, whose background fills would otherwise cover it.
    if (dragging_ && sortColumn_ >= kFixedColumns && sortColumn_ < ColumnCount() && visibleRows_ > 0) {
        // The pressed column's frame, from the first row to the last visible one.
        const TRect& cell = header_.cells[static_cast<std::size_t>(sortColumn_)];
        canvas_.Brush = {colors[kSelectedRowColor], bsSolid};
        canvas_.FrameRect({cell.Left, rows_[0].bounds.Top, cell.Right,
                           rows_[static_cast<std::size_t>(visibleRows_ - 1)].bounds.Bottom});
    }
}

void TPriceGraph::PaintHeader(const ColorBlock& colors) {
    const std::uint8_t order = CurrentState().order;
    canvas_.Brush = {colors[0], bsSolid};
    canvas_.FillRect(header_.bounds);
    for (int j = 0; j < ColumnCount(); ++j) {
        if (j >= kFixedColumns && j < firstScrollColumn_) continue;
        QString name = QString::fromUtf8(ColumnName(columnSet_, ColumnIdAt(j)));
        // With sortColumn_ at -1 no header gets an arrow. The arrow counts towards the measured
        // text, so it can widen the column by itself.
        if (j == sortColumn_) name += order != 0 ? QStringLiteral("↑") : QStringLiteral("↓");
        DrawCell(header_, j, name, colors[static_cast<std::size_t>(j < kFixedColumns ? kPlainTextColor : kHeaderNameColor)]);
    }
}

// The row's texts and colours from page element i, through the set's cell formatter.
bool TPriceGraph::FillRow(TPriceRow& row, int i, const ColorBlock& colors) {
    const auto at = static_cast<std::size_t>(i);
    const int count = ColumnCount();
    auto put = [&](int j, TCellText cell) {
        // Relies on LayoutRow having sized the arrays to the column count.
        row.captions[static_cast<std::size_t>(j)] = std::move(cell.text);
        row.colors[static_cast<std::size_t>(j)] = cell.color;
    };
    // Skips columns scrolled out of view, which saves formatting texts that PaintRow would not
    // draw.
    auto shown = [&](int j) { return j < kFixedColumns || j >= firstScrollColumn_; };
    if (columnSet_ == csQuote) {
        const TPTAllStockRow& data = (*quoteRows_)[at];
        // The table's own market and class are the starting values, replaced per row where a
        // lookup is set.
        TRowMarket market{Market, SecurityClass};
        if (kindOf_) market.securityClass = kindOf_(data.Key);
        // Own stocks and given lists mix markets: each row takes its own.
        if ((listKind_ == 10 || listKind_ == 11) && marketOf_) market.market = marketOf_(data.Key);
        // Starts at 1, because position 0 is the row number written after the branches.
        for (int j = 1; j < count; ++j) {
            if (!shown(j)) continue;
            TCellText cell = QuoteCell(ColumnIdAt(j), data, market, colors);
            if (j < kFixedColumns) cell.color = colors[kQuoteCodeColor];
            put(j, std::move(cell));
        }
    } else if (columnSet_ == csFinance) {
        const TPTStockFinanceRow& data = (*financeRows_)[at];
        for (int j = 1; j < count; ++j)
            if (shown(j)) put(j, FinanceCell(ColumnIdAt(j), data, colors));
    } else {
        const TPTIndexRow& data = (*indexRows_)[at];
        for (int j = 1; j < count; ++j)
            if (shown(j)) put(j, IndexCell(ColumnIdAt(j), data, colors));
    }
    // RowNumberBase is the number of rows before this page: with a base of 20 the first row shows
    // 21.
    put(0, {QString::number(RowNumberBase + i + 1), colors[kRowNumberColor]});
    return true;
}

void TPriceGraph::PaintRow(TPriceRow& row, int i, bool hasData, const ColorBlock& colors) {
    row.hasData = hasData;
    canvas_.Brush = {colors[0], bsSolid};
    canvas_.FillRect(row.bounds);
    if (!hasData) {
        // Clears texts from an earlier paint, or those a failed FillRow had already written.
        std::fill(row.captions.begin(), row.captions.end(), QString());
        return;
    }
    const TColor fill = colors[static_cast<std::size_t>(i == selectedRow_ ? kSelectedRowColor : 0)];
    // Cells take the row's background already; only the selected row's cells are filled again.
    const bool fillCells = fill != colors[0];
    for (int j = 0; j < ColumnCount(); ++j) {
        if (j >= kFixedColumns && j < firstScrollColumn_) continue;
        canvas_.Brush = {fill, bsSolid};
        if (fillCells) canvas_.FillRect(row.cells[static_cast<std::size_t>(j)]);
        DrawCell(row, j, row.captions[static_cast<std::size_t>(j)], row.colors[static_cast<std::size_t>(j)]);
    }
}

// Right-aligned when the text fits, else from 3 px inside the left edge; 4 px below the top;
// clipped to the cell.
void TPriceGraph::DrawCell(TPriceRow& row, int j, const QString& text, TColor color) {
    const auto at = static_cast<std::size_t>(j);
    const TRect& cell = row.cells[at];
    // PaintRow passes the row's own caption and colour, so these may be self-assignments; the
    // header passes fresh ones.
    row.captions[at] = text;
    row.colors[at] = color;
    // The empty rectangle is that of a scrolled-out or zero-width column.
    if (text.isEmpty() || cell.Right <= cell.Left) return;
    // Text goes over the background already filled, so the selected row's colour shows behind it.
    canvas_.Brush.Style = bsClear;
    canvas_.Font.Name = QStringLiteral("SYSTEM");
    canvas_.Font.Size = 10;
    canvas_.Font.Color = color;
    // Measures only when the text has changed. The text alone is enough as the key, because the
    // font is the same in every call.
    if (row.measured[at] != text) {
        row.measured[at] = text;
        row.measuredWidths[at] = canvas_.TextWidth(text);
    }
    const int width = row.measuredWidths[at];
    constexpr int kMargin = 6;  // the 3 px a clipped text starts inside the cell, on both sides
    // Also applies to a text that fits but lacks the margin: 78 px in an 80 px cell is drawn whole
    // now, yet asks for 84.
    if (width + kMargin > cell.Right - cell.Left && cell.Right - cell.Left > 0) {
        int& fit = fitWidths_[{columnSet_, ColumnIdAt(j)}];
        // Keeps the widest need seen and raises widened_ only when it grows. A 90 px text in an 80
        // px cell records 96 and is clipped in this pass; Paint then lays out again and it fits.
        if (width + kMargin > fit) fit = width + kMargin, widened_ = true;
    }
    if (width < cell.Right - cell.Left) {
        canvas_.TextOut(cell.Right - width, cell.Top + 4, text);  // fits: no clipping needed
    } else {
        canvas_.TextRect(cell, cell.Left + 3, cell.Top + 4, text);
    }
}

// --- Mouse --------------------------------------------------------------------------------------

int TPriceGraph::ScrolledCellAt(const TPriceRow& row, int x, int y) const {
    // Begins at the first scrolled column, so a fixed column is never returned; -1 means no
    // scrolled cell was hit.
    for (int j = firstScrollColumn_; j < static_cast<int>(row.cells.size()); ++j)
        if (PointInRect(row.cells[static_cast<std::size_t>(j)], x, y)) return j;
    return -1;
}

// Includes visible rows without data, so a caller can select a blank row; GetSelectedKey then
// gives -1.
int TPriceGraph::DataRowAt(int x, int y) const {
    for (int i = 0; i < visibleRows_; ++i)
        if (PointInRect(rows_[static_cast<std::size_t>(i)].bounds, x, y)) return i;
    return -1;
}

void TPriceGraph::MouseDown(TMouseButton, int x, int y) {
    // Changed reports this event alone, so it is cleared before anything is decided.
    Changed = false;
    pressedOnHeader_ = false;
    if (PointInRect(header_.bounds, x, y)) {
        auto inFixed = [&](int j) {
            return j < static_cast<int>(header_.cells.size()) && PointInRect(header_.cells[static_cast<std::size_t>(j)], x, y);
        };
        if (inFixed(0) || inFixed(2)) {
            // The row-number and name columns do not sort: -1 takes the arrow away and makes
            // MouseUp ignore the release.
            sortColumn_ = -1;
            pressedOnHeader_ = true;
        } else if (inFixed(1)) {
            sortColumn_ = 1;
            pressedOnHeader_ = true;
        } else if (const int j = ScrolledCellAt(header_, x, y); j >= 0) {
            // Only scrolled columns start a drag; sortColumn_ holds the pressed position until the
            // release.
            dragging_ = true;
            pressedOnHeader_ = true;
            Cursor = crDrag;
            sortColumn_ = j;
        }
        // A press on the header ends here and leaves the selected row alone.
        return;
    }
    if (const int i = DataRowAt(x, y); i >= 0) {
        selectedRow_ = i;
        Changed = true;
    }
}

void TPriceGraph::MouseMove(int x, int y) {
    if (PointInRect(header_.bounds, x, y)) {
        Cursor = dragging_ ? crDrag : crHandPoint;
    } else if (PtInPart(x, y)) {
        Cursor = crDefault;
    }
}

// A release on the header after a press there: on the code column it toggles the direction; over
// another scrolled cell it moves the pressed column there and makes it the sort column; over the
// pressed cell it toggles the direction; over a fixed cell it only ends the drag.
void TPriceGraph::MouseUp(TMouseButton, int x, int y) {
    // Remembered before the flags are cleared, so the drag ends wherever the button is released,
    // even when the release does nothing else.
    const bool pressed = pressedOnHeader_;
    dragging_ = false;
    pressedOnHeader_ = false;
    Changed = false;
    if (!pressed || sortColumn_ == -1 || !PointInRect(header_.bounds, x, y)) return;
    const std::uint8_t order = CurrentState().order;
    if (sortColumn_ == 1) {
        StoreState(Toggled(order));
        Changed = true;
        return;
    }
    const int j = ScrolledCellAt(header_, x, y);
    if (j < 0) return;
    if (j != sortColumn_) {
        MoveIntArrayItem(displayOrder_, static_cast<std::size_t>(sortColumn_), static_cast<std::size_t>(j));
        // Has to come before StoreState, which takes the sort id from the column now at this
        // position. The direction is kept, because a move is not a toggle.
        sortColumn_ = j;
        StoreState(order);
        // Columns differ in width, so every cell from the move onward may shift.
        LayoutRow(header_);
        for (int i = 0; i < visibleRows_; ++i) LayoutRow(rows_[static_cast<std::size_t>(i)]);
    } else {
        StoreState(Toggled(order));
        Cursor = crDefault;
    }
    Changed = true;
}

void TPriceGraph::DblClick(int x, int y) { NotOnHeader = !PointInRect(header_.bounds, x, y); }

// --- Keys ---------------------------------------------------------------------------------------

void TPriceGraph::StoreState(std::uint8_t order) {
    // Translates the sort position into a catalogue id: position 3 of a share finance list in its
    // initial order is stored as 19. When sortColumn_ is -1 the id already stored is kept, so
    // paging after a press on the name column does not lose the sort.
    TSortState& state = CurrentState();
    const int id = ColumnIdAt(sortColumn_);
    state = {Market, SecurityClass, id >= 0 ? static_cast<std::uint8_t>(id) : state.sortColumn, order, pageStart_,
             visibleRows_};
}

void TPriceGraph::KeyDown(std::uint16_t& key) {
    auto relayout = [this] {
        LayoutRow(header_);
        for (int i = 0; i < visibleRows_; ++i) LayoutRow(rows_[static_cast<std::size_t>(i)]);
    };
    switch (key) {
        case 33:  // Page Up: the table's own page start moves back one table height
            // Stops at 0: from page start 10 with 17 visible rows the result is 0, not -7.
            pageStart_ = std::max(0, pageStart_ - visibleRows_);
            StoreState(CurrentState().order);
            Changed = true;
            break;
        case 34:  // Page Down: the window moves the page
            // pageStart_ is left as it is here; only the visible row count and the market fields
            // are refreshed.
            StoreState(CurrentState().order);
            Changed = true;
            break;
        case 35:
            // The last visible row, which may lie beyond the data; with no visible rows this is
            // -1, no selection.
            selectedRow_ = visibleRows_ - 1;
            Changed = true;
            break;
        case 36:
            selectedRow_ = 0;
            Changed = true;
            break;
        case 37:
            // False at the left stop, so a key press that moves nothing is not reported as a
            // change.
            Changed = firstScrollColumn_ > kFixedColumns;
            if (Changed) {
                --firstScrollColumn_;
                relayout();
            }
            break;
        case 38:
            // Wraps from the first row to the last visible one; with nothing selected (-1) it also
            // goes to the last.
            selectedRow_ = selectedRow_ - 1 < 0 ? visibleRows_ - 1 : selectedRow_ - 1;
            Changed = true;
            break;
        case 39:  // stops at the shown list's last column
            Changed = firstScrollColumn_ < ColumnCount() - 1;
            if (Changed) {
                ++firstScrollColumn_;
                relayout();
            }
            break;
        case 40:
            // Wraps to the first row; from -1 it lands on row 0.
            selectedRow_ = selectedRow_ + 1 >= visibleRows_ ? 0 : selectedRow_ + 1;
            Changed = true;
            break;
        default: break;
    }
}

std::int64_t TPriceGraph::GetSelectedKey() const {
    // Checks the visible rows and the page separately, since either can be the shorter. With 17
    // visible rows and 5 loaded, a selection at index 5 gives -1, the value the own-stock
    // functions treat as no security.
    if (selectedRow_ < 0 || selectedRow_ >= visibleRows_ || selectedRow_ >= PageLength()) return -1;
    const auto at = static_cast<std::size_t>(selectedRow_);
    switch (columnSet_) {
        case csQuote: return (*quoteRows_)[at].Key;
        case csFinance: return (*financeRows_)[at].Key;
        default: return (*indexRows_)[at].Key;
    }
}

bool TPriceGraph::RowsDifferFrom(const TRowsHeld& held) const {
    const auto differ = [](const auto& now, const auto& before) {
        // Equal pointers mean the same shared rows, which settles the usual case without comparing
        // contents.
        if (now == before) return false;
        // One side is null and the other is not, since two nulls were equal above; this also
        // guards the dereference below.
        if (!now || !before) return true;
        return *now != *before;
    };
    // Compares all three sets, not just the one on screen, stopping at the first that differs.
    return differ(quoteRows_, held.quotes) || differ(financeRows_, held.finance) || differ(indexRows_, held.indexes);
}

}  // namespace velmora

// The owner-drawn detail table: caption band, column titles and a page of rows on a host's canvas.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "quote/panels/Canvas.h"
#include "quote/panels/ColorTheme.h"

namespace velmora {

// Scheme colours of the detail tables' text.
inline constexpr int kPlainText = 6;
inline constexpr int kTitleText = 60;

// Half of a length, rounded to the nearest integer (halves to even), as the tables centre text.
int Half(int length);

// The eight tables the painter draws; the kind fixes the columns and a few drawing rules.
enum TDetailKind : std::uint8_t {
    kTickTable = 0,         // tick-by-tick deals
    kPriceLevelTable = 1,   // volume by price, with a volume bar in its last column
    kReplayTable = 2,       // order-book replay, with the restored-order boxes
    kCancelBuyTable = 3,
    kCancelSellTable = 4,
    kPeriodTable = 5,       // K-line table
    kMorningMinutes = 6,
    kAfternoonMinutes = 7,
};
inline constexpr int kDetailKinds = 8;

// One column title.
struct TTitleItem {
    std::string caption;  // UTF-8
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    std::uint32_t tag = 255;  // every column sets 255; nothing reads it
    std::string sortKind;     // "D" numeric (right-aligned), "S" text (centred)
};

// One cell: its text (UTF-8) and the colour of the text.
struct THqDataItem {
    std::string text;
    TColor color = clBlack;
};
using TDetailRow = std::vector<THqDataItem>;

// Cells 7 and 8 of a replay row: the restored order's group number and its side.
inline constexpr std::size_t kReplayGroupCell = 7;
inline constexpr std::size_t kReplaySideCell = 8;
inline constexpr char kRestoredBuy[] = "BUY";
inline constexpr char kRestoredSell[] = "SELL";
// The restored orders' box colours: dark red for a buy, dark green for a sell.
inline constexpr TColor kRestoredBuyColor = ColorFromRgb(133, 78, 78);
inline constexpr TColor kRestoredSellColor = ColorFromRgb(92, 137, 92);

// A cell text read as a number; text that is no number counts 0.
double CellNumber(const std::string& text);

// Paints one table on its host's canvas. It has no window, timer or data of its own: the host
// fills the rows with finished texts and colours, sets the top row and calls Paint from its own
// paint. Kinds 0, 2, 3 and 4 hold only the shown window of their data and always paint from their
// first row; kinds 1, 5, 6 and 7 hold all rows and paint from the top row. User-interface thread.
class TBaseF1Graph {
public:
    TBaseF1Graph(TCanvas& canvas, std::uint8_t kind, const TRect& rect);

    ColorBlock scheme{};        // refreshed from the shared theme at every paint
    std::string titleText;      // UTF-8; empty: the kind's default title
    int topRow = 0;
    std::vector<TDetailRow> rows;
    int rowLimit = 0;           // the host's bound of its scroll bar

    void Reset();
    void BuildColumns();
    void LayoutColumns();
    // Stores the rectangle and works out how many rows fit; the host builds the columns after it.
    void SetBoundsRect(const TRect& rect);
    // Header, column titles and the page of rows; an exception leaves the table partly drawn.
    void Paint();
    void FillBackground();

    // Selection, counted from the first shown row.
    void SelectRowAt(int x, int y);
    void SelectNextRow();
    void SelectPrevRow();
    // Sorts the rows by the column, descending and stable: "D" columns by number, "S" columns by
    // their texts' bytes; other columns leave the order alone.
    void SortByColumn(int column);

    int GetRowCount() const { return rowLimit; }
    std::uint8_t Kind() const { return kind_; }
    const TRect& Bounds() const { return bounds_; }
    const std::vector<TTitleItem>& Columns() const { return columns_; }
    int VisibleRows() const { return visibleRows_; }
    int SelectedRow() const { return selectedRow_; }
    void SetSelectedRow(int row) { selectedRow_ = row; }
    int PaintedRows() const { return paintedRows_; }
    int RowsBottom() const { return rowsBottom_; }
    bool SortPending() const { return sortFlag_; }
    int RowHeight() const { return rowHeight_; }
    int TitleRowHeight() const { return titleRowHeight_; }
    int BandHeight() const { return bandHeight_; }
    std::string Title() const;
    static std::string DefaultTitle(std::uint8_t kind);

private:
    void PaintHeader();
    void PaintRows(int top);
    void PaintVolumeBar(const TDetailRow& row, const TTitleItem& column, int rowTop, int rowBottom);
    void PaintRestoredOrders();
    // Draws a text in a column's cell: centred for "S" columns, right-aligned with a 10-pixel
    // inset for the others, centred vertically in the line.
    void CellText(const TTitleItem& column, int top, int height, const std::string& text, TColor color);

    TCanvas& canvas_;
    std::shared_ptr<TColorTheme> theme_;
    TRect bounds_;
    std::uint8_t kind_;
    bool sortFlag_ = true;
    int leftMargin_ = 10;
    int bandHeight_ = 40;
    int rowsBottom_ = 0;
    int titleRowHeight_ = 25;
    int rowHeight_ = 20;
    int visibleRows_ = 30;
    int selectedRow_ = 0;
    int paintedRows_ = 0;
    std::vector<TTitleItem> columns_;
};

}  // namespace velmora

// The multi-chart grid: pages of 4, 9 or 16 small minute charts of the hub's browse list.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "quote/charts/grid/MultiGraphHub.h"
#include "quote/panels/Canvas.h"
#include "quote/panels/ColorTheme.h"
#include "quote/panels/CommandSink.h"

namespace velmora {

// A cell's price span around the previous close; `valid` is false without a positive price,
// previous close, high and low (then the cell gets no steps, labels or lines).
struct TGridPriceRange {
    bool valid = false;
    float top = 0;
    float bottom = 0;
};
TGridPriceRange GridPriceRange(float price, float prevClose, float high, float low, bool threeDecimals);

// The grid as an owner-drawn object: its view hands it the client size, the paints, the mouse and
// the refresh ticks. Securities fill a page column by column. It reads the hub only through
// IMultiGraphHub and hands its commands (a cell's minute chart, a cell's security to the own stocks)
// to a command sink.
class TMultiGraph {
public:
    TMultiGraph(IMultiGraphHub& hub, ICommandSink& commands) : hub_(hub), commands_(commands) {}

    // Copies the browse list and turns to the page holding `code` (an absent code keeps the page).
    void LoadListAt(std::int64_t code);
    void PrevPage();
    void NextPage();
    void FewerCells();  // 16 -> 9 -> 4
    void MoreCells();   // 4 -> 9 -> 16
    void SetCellsPerPage(int cells);  // 4, 9 or 16; the menu's layouts
    void Layout();

    // The 10 s refresh: drops pending requests, then one quote and one minute request for the
    // page and the index quotes.
    void RequestData();

    void SetClientSize(int width, int height);
    void Paint(TCanvas& canvas, const ColorBlock& colors);

    void MouseMove(int x, int y);
    // The security under the last mouse position; none with an empty list or zero-sized cells.
    std::optional<std::int64_t> SecurityUnderMouse() const;
    // Opens the minute chart of the security under the mouse; true when there was one.
    bool DblClick();
    bool AddUnderMouseToOwnStocks();
    // Ctrl changes the cell count, otherwise the page turns; then the page is requested again.
    void Wheel(bool down, bool ctrl);

    int CellsPerPage() const { return cells_; }
    int Page() const { return page_; }
    int Dimension() const { return dimension_; }
    int CellWidth() const { return cellWidth_; }
    int CellHeight() const { return cellHeight_; }
    int LastPage() const;
    // The page's codes in cell order (at most one page, stopping at the end of the list).
    std::vector<std::int64_t> PageCodes() const;
    // Cell (column, row) of the list position on the current page.
    struct Cell {
        int column;
        int row;
    };
    static Cell CellOf(int positionOnPage, int dimension) {
        return {positionOnPage / dimension, positionOnPage % dimension};
    }
    // The volume labels the last paint wrote, each cell's bottom up, with the cell's security (for
    // the tests and the pictures).
    struct TVolumeLabel {
        std::int64_t code = 0;
        QString text;
    };
    const std::vector<TVolumeLabel>& VolumeLabels() const { return volumeLabels_; }

private:
    void ReadList();
    void DrawGridLines(TCanvas& canvas, const ColorBlock& colors) const;
    void PaintCell(TCanvas& canvas, const ColorBlock& colors, int index, int column, int row) const;

    IMultiGraphHub& hub_;
    ICommandSink& commands_;
    std::vector<std::int64_t> list_;
    mutable std::vector<TVolumeLabel> volumeLabels_;
    int cells_ = 4;
    int page_ = 0;
    int dimension_ = 2;
    int listCount_ = 0;
    int priceDivisions_ = 3;
    int cellWidth_ = 0;
    int cellHeight_ = 0;
    int mouseX_ = 0;
    int mouseY_ = 0;
    int width_ = 0;
    int height_ = 0;
};

}  // namespace velmora

// The point-and-figure chart: X and O columns of a range of closes on a grid of price rows.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "quote/panels/Canvas.h"

namespace velmora {

namespace charts {
class TBaseKLine;
}
using charts::TBaseKLine;

struct TOXColumn {
    int top = 0;
    int bottom = 0;
    bool isX = false;
    bool operator==(const TOXColumn&) const = default;
};

// The columns of the closes first..last (indexes into `closes`), before the reversal filter:
// moves under one box are ignored (they add up), each change of direction starts a column.
std::vector<TOXColumn> RawOXColumns(std::span<const float> closes, int first, int last, float bottomPrice, float box);
// The reversal filter and the adjustment of each column to its predecessor; `rows` caps an O
// column's follower.
std::vector<TOXColumn> KeepOXColumns(std::vector<TOXColumn> columns, int reversal, int rows);

// Draws the chart on a canvas (the dialog's image). Reads the bar series it is given.
class TOXDraw {
public:
    static constexpr TColor kFrameColor = 0x001F1FA0;
    static constexpr TColor kLabelColor = 0x000404E4;
    static constexpr TColor kXColor = 0x00E204E4;
    static constexpr TColor kOColor = 0x00077B07;

    explicit TOXDraw(TCanvas& canvas) : canvas_(&canvas) {}
    void SetCanvas(TCanvas& canvas) { canvas_ = &canvas; }
    void SetSeries(TBaseKLine* series) { series_ = series; }

    // The range's high and low come from the series (its visible range values change too).
    void SetRange(int first, int last, float boxSize, int reversal);
    void SetBounds(const TRect& rect);
    void Draw();

    int Rows() const { return rows_; }
    float BoxSize() const { return box_; }
    float TopPrice() const { return topPrice_; }
    float BottomPrice() const { return bottomPrice_; }
    int RowHeight() const { return rowHeight_; }
    int GridBottom() const { return gridBottom_; }
    int LeftMargin() const { return leftMargin_; }
    // True when the rows do not fit the pixel rows: only the frame is drawn.
    bool TooManyRows() const { return rows_ > 0 && rowHeight_ < 1; }
    const std::vector<TOXColumn>& Columns() const { return columns_; }

private:
    void Lay();
    void DrawBackground();
    void DrawPriceAxis();
    void BuildColumns();

    TCanvas* canvas_;
    TBaseKLine* series_ = nullptr;
    TRect rect_{};
    int width_ = 0, height_ = 0;
    int leftMargin_ = 60;
    float topPrice_ = 0, bottomPrice_ = 0;
    int rows_ = 0;
    float box_ = 0;
    int gridTop_ = 0, gridBottom_ = 0, rowHeight_ = 0;
    float requestedBox_ = 0;
    int reversal_ = 3;
    int first_ = 0, last_ = 0;
    std::vector<TOXColumn> columns_;
};

// Ceil((price - bottom) / step), the row a price falls in.
int PriceRow(float price, float bottom, float step);

}  // namespace velmora

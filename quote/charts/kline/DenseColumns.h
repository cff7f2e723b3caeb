// Pixel-exact shortcuts for bars and lines that crowd several into one pixel column (up to eight
// bars share a column at the widest zoom): the same pixels as drawing every bar and segment, with
// each pixel written once.
#pragma once

#include <climits>
#include <QRect>
#include <memory>
#include <utility>
#include <vector>

#include "quote/panels/Canvas.h"

namespace velmora::charts {

// One-pixel-wide vertical fills handed to the painter together. `ordered`: later fills may cover
// earlier ones and must win (several lines of one pane); otherwise they never overlap.
class TFillBatch {
public:
    explicit TFillBatch(TCanvas& canvas, bool ordered = false) : canvas_(canvas), ordered_(ordered) {}
    ~TFillBatch() { Draw(); }
    TFillBatch(const TFillBatch&) = delete;
    TFillBatch& operator=(const TFillBatch&) = delete;
    // Rows top..bottom-1 of column x.
    void Add(int x, int top, int bottom, TColor color);
    void Draw();

private:
    TCanvas& canvas_;
    bool ordered_;
    std::vector<std::pair<QRect, TColor>> strips_;
    std::vector<QRect> rects_;
};

// Vertical one-pixel lines drawn in order as DrawVLine draws them (from y1 towards y2, without y2),
// kept per column and written when the column changes, the last line's pixels winning.
class TColumnLines {
public:
    explicit TColumnLines(TCanvas& canvas);
    ~TColumnLines();
    void Add(int x, int y1, int y2, TColor color);
    // Writes everything added so far.
    void Flush();

private:
    struct Line {
        int top, bottom;  // rows top..bottom-1
        TColor color;
    };
    void FlushColumn();

    std::unique_ptr<TFillBatch> batch_;
    int x_ = INT_MIN;
    std::vector<Line> lines_;
    std::vector<Line> covered_;
};

// A one-pixel polyline in copy mode with more points than columns, going right, solid or dotted
// or dashed on a clear brush: written a column at a time with the canvas's own line pixels. Into `layer` when given (drawn later, in
// order with the layer's other lines); any other polyline goes to the canvas as it is.
void DenseSolidPolyline(TCanvas& canvas, const std::vector<TPoint>& points, TFillBatch* layer = nullptr);

}  // namespace velmora::charts

// Pixel-exact shortcuts for bars and lines that crowd several into one pixel column (up to eight
// bars share a column at the widest zoom): the same pixels as drawing every bar and segment, with
// each pixel written once.
#pragma once

#include <climits>
#include <vector>

#include "quote/panels/Canvas.h"

namespace velmora::charts {

// Vertical one-pixel lines drawn in order as DrawVLine draws them (from y1 towards y2, without y2),
// kept per column and written when the column changes, the last line's pixels winning.
class TColumnLines {
public:
    explicit TColumnLines(TCanvas& canvas) : canvas_(canvas) {}
    ~TColumnLines() { Flush(); }
    void Add(int x, int y1, int y2, TColor color);
    void Flush();

private:
    struct Line {
        int top, bottom;  // rows top..bottom-1
        TColor color;
    };
    TCanvas& canvas_;
    int x_ = INT_MIN;
    std::vector<Line> lines_;
    std::vector<Line> covered_;
};

// A solid one-pixel polyline in copy mode whose runs of points in one column become one vertical
// fill plus the run's first and last point.
void DenseSolidPolyline(TCanvas& canvas, const std::vector<TPoint>& points, std::vector<TPoint>& scratch);

}  // namespace velmora::charts

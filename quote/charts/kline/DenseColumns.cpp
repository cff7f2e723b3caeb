// Pixel-exact shortcuts for crowded pixel columns.
#include "quote/charts/kline/DenseColumns.h"

#include <QPainter>
#include <algorithm>

namespace velmora::charts {

namespace {

// Straight to the painter: thousands of these go out per paint at the widest zoom.
void FillColumn(TCanvas& canvas, int x, int top, int bottom, TColor color) {
    if (QPainter* painter = canvas.Painter()) {
        painter->setCompositionMode(QPainter::CompositionMode_SourceOver);
        painter->fillRect(QRect(x, top, 1, bottom - top), ToQColor(color));
    }
}

}  // namespace

void TColumnLines::Add(int x, int y1, int y2, TColor color) {
    if (y1 == y2) return;
    if (x != x_) Flush();
    x_ = x;
    lines_.push_back(y1 < y2 ? Line{y1, y2, color} : Line{y2 + 1, y1 + 1, color});
}

void TColumnLines::Flush() {
    if (lines_.empty()) return;
    // From the last line back: each writes only the rows no later line wrote.
    covered_.clear();
    for (auto it = lines_.rbegin(); it != lines_.rend(); ++it) {
        int from = it->top;
        std::sort(covered_.begin(), covered_.end(), [](const Line& a, const Line& b) { return a.top < b.top; });
        for (const Line& c : covered_) {
            if (c.bottom <= from) continue;
            if (c.top >= it->bottom) break;
            if (c.top > from) FillColumn(canvas_, x_, from, c.top, it->color);
            from = std::max(from, c.bottom);
        }
        if (from < it->bottom) FillColumn(canvas_, x_, from, it->bottom, it->color);
        covered_.push_back(*it);
    }
    lines_.clear();
}

void DenseSolidPolyline(TCanvas& canvas, const std::vector<TPoint>& points, std::vector<TPoint>& scratch) {
    if (points.size() < 2) return;
    scratch.clear();
    const TColor color = canvas.Pen.Color;
    std::size_t i = 0;
    while (i < points.size()) {
        std::size_t j = i;
        while (j + 1 < points.size() && points[j + 1].X == points[i].X) ++j;
        if (j > i + 1) {
            // The rows the segments inside the column cover: each from its start towards its end,
            // without the end; together one run of rows.
            int top = INT_MAX, bottom = INT_MIN;
            for (std::size_t k = i; k < j; ++k) {
                const int a = points[k].Y, b = points[k + 1].Y;
                if (a < b) top = std::min(top, a), bottom = std::max(bottom, b);
                else if (a > b) top = std::min(top, b + 1), bottom = std::max(bottom, a + 1);
            }
            if (top < bottom) FillColumn(canvas, points[i].X, top, bottom, color);
            scratch.push_back(points[i]);
            scratch.push_back(points[j]);
        } else {
            for (std::size_t k = i; k <= j; ++k) scratch.push_back(points[k]);
        }
        i = j + 1;
    }
    canvas.Polyline(scratch);
}

}  // namespace velmora::charts

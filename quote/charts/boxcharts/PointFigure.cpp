// The point-and-figure chart: columns of closes, the reversal filter, and the drawing.
#include "quote/charts/boxcharts/PointFigure.h"

#include <algorithm>
#include <cmath>

#include "quote/charts/boxcharts/BoxChartText.h"
#include "quote/charts/technical/BaseKLine.h"
#include "quote/panels/DrawUtils.h"

namespace velmora {

// Turns a range of closes into alternating rising and falling columns on a grid of price rows and
// paints them as crosses and ellipses. Range and bounds may be set in either order, since both
// recompute the row height. Drawing paints the frame and price labels, then sends the closes
// through the raw pass and the reversal filter. The row height is also the column width, so cells
// are square.
int PriceRow(float price, float bottom, float step) {
    // The 1e-9 keeps a quotient a hair above a whole number in the lower row. With bottom 10 and
    // step 0.5, 10.5 gives row 1 and 10.6 (1.2) row 2.
    return static_cast<int>(std::ceil((static_cast<double>(price) - bottom) / step - 1e-9));
}

std::vector<TOXColumn> RawOXColumns(std::span<const float> closes, int first, int last, float bottomPrice, float box) {
    std::vector<TOXColumn> columns;
    // A range outside the closes gives no columns instead of being trimmed, so the caller clamps
    // it first.
    if (box <= 0 || first < 0 || last >= static_cast<int>(closes.size())) return columns;
    float reference = first > 0 ? closes[static_cast<std::size_t>(first - 1)] : bottomPrice;
    int direction = 0, previous = 0, top = 0, bottom = 0;
    for (int i = first; i <= last; ++i) {
        const float close = closes[static_cast<std::size_t>(i)];
        const int row = PriceRow(close, bottomPrice, box);
        // The reference stays put on a small move: with box 1 and reference 10, 10.6 is skipped
        // but 11.2 then counts as a move of 1.2.
        if (std::fabs(reference - close) < box) continue;
        if (close > reference) {
            top = std::max(top, row);
            direction = 1;
        } else {
            direction = -1;
            bottom = std::min(bottom, row);
        }
        // `previous` starts at 0, so the first counted move opens a column and `columns.back()`
        // below is valid. The extremes restart at the new row so that the old column's do not
        // carry over.
        if (direction != previous) {
            columns.push_back({row, row, direction == 1});
            top = bottom = row;
            previous = direction;
        }
        reference = close;
        columns.back().top = top;
        columns.back().bottom = bottom;
    }
    return columns;
}

std::vector<TOXColumn> KeepOXColumns(std::vector<TOXColumn> columns, int reversal, int rows) {
    const auto height = [](const TOXColumn& c) { return c.top - c.bottom + 1; };
    std::vector<TOXColumn> kept;
    std::size_t i = 0;
    while (i < columns.size() && height(columns[i]) < reversal) ++i;
    if (i == columns.size()) return kept;
    kept.push_back(columns[i++]);
    // Directions alternate, so columns[i] always runs against the last kept column and columns[i +
    // 1] runs with it. A short column is therefore dropped and its follower merged: with reversal
    // 3, X 2-6, O 4-5, X 5-8 become X 2-8. A short column at the end has no follower and is
    // dropped.
    while (i < columns.size()) {
        if (height(columns[i]) >= reversal) {
            kept.push_back(columns[i++]);
            continue;
        }
        if (i + 1 >= columns.size()) break;
        TOXColumn& last = kept.back();
        last.top = std::max(last.top, columns[i + 1].top);
        last.bottom = std::min(last.bottom, columns[i + 1].bottom);
        i += 2;
    }
    // Runs after the height test, so stretching a column cannot help it pass the filter. After an
    // X with top 8, an O of rows 2-5 is stretched to 2-7.
    for (std::size_t a = 1; a < kept.size(); ++a) {
        const TOXColumn& before = kept[a - 1];
        TOXColumn& column = kept[a];
        if (before.isX) {
            if (column.top < before.top - 1) column.top = before.top - 1;
        } else if (column.bottom > before.bottom + 1) {
            column.bottom = std::min(before.bottom + 1, rows);
        }
    }
    return kept;
}

void TOXDraw::SetRange(int first, int last, float boxSize, int reversal) {
    if (series_) {
        series_->CalcVisibleRange(first, last);
        topPrice_ = series_->rangeHigh;
        bottomPrice_ = series_->rangeLow;
    }
    first_ = first;
    last_ = last;
    requestedBox_ = boxSize;
    reversal_ = reversal;
    const float span = topPrice_ - bottomPrice_;
    // Written as a negation so that a NaN span also ends here.
    if (!(span > 0)) {
        rows_ = 0;  // a flat range has no rows
        box_ = boxSize;
    } else if (boxSize > 0) {
        const double rows = std::ceil(static_cast<double>(span) / boxSize);
        // Capped before the cast, because converting a double too large for int is undefined.
        rows_ = rows > 1e6 ? 1000000 : static_cast<int>(rows);
        box_ = boxSize;
    } else {
        rows_ = 40;
        box_ = span / 40;
    }
    Lay();
}

void TOXDraw::Lay() {
    if (rows_ == 0) return;
    gridBottom_ = height_ - 20;
    // Whole pixels per row: height 422 and 40 rows give 10. More rows than pixels give 0, which
    // TooManyRows reports.
    rowHeight_ = (height_ - 22) / rows_;
    gridTop_ = gridBottom_ - rowHeight_ * rows_;
}

void TOXDraw::SetBounds(const TRect& rect) {
    rect_ = rect;
    width_ = rect.Right - rect.Left;
    height_ = rect.Bottom - rect.Top;
    Lay();
}

void TOXDraw::Draw() {
    // Cleared before the early returns, so Columns() never reports an earlier drawing's columns.
    columns_.clear();
    DrawBackground();
    if (rows_ == 0) return;
    if (TooManyRows()) {
        DrawTooManyRows(*canvas_, leftMargin_ + 8, 8);
        return;
    }
    DrawPriceAxis();
    BuildColumns();
}

void TOXDraw::DrawBackground() {
    TCanvas& c = *canvas_;
    c.Brush.Style = bsSolid;
    c.Brush.Color = clBlack;
    c.Pen = TPen{kFrameColor, 1, psSolid, pmCopy};
    c.Rectangle(rect_);
    c.Brush.Style = bsClear;
    c.Polyline({{leftMargin_, 2}, {width_ - 5, 2}, {width_ - 5, height_ - 20}, {leftMargin_, height_ - 20}, {leftMargin_, 2}});
}

void TOXDraw::DrawPriceAxis() {
    TCanvas& c = *canvas_;
    c.Pen = TPen{kFrameColor, 1, psDot, pmCopy};
    c.Brush.Style = bsClear;
    c.Font.Color = kLabelColor;
    int margin = leftMargin_;
    const auto label = [&](int k) {
        const QString text = FormatPrice2(bottomPrice_ + k * box_);
        int x = leftMargin_ - c.TextWidth(text) - 2;
        if (x < 0) {
            // A label starting at x = -5 asks for 7 more pixels, which would put it at x = 2; the
            // widest label decides.
            margin = std::max(margin, leftMargin_ + 2 - x);
            x = 2;
        }
        c.TextOut(x, gridBottom_ - k * rowHeight_ - c.TextHeight(text) / 2, text);
    };
    label(0);
    for (int k = 1; k <= rows_; ++k) {
        c.MoveTo(leftMargin_, gridBottom_ - k * rowHeight_);
        c.LineTo(width_ - 5, gridBottom_ - k * rowHeight_);
        label(k);
    }
    leftMargin_ = margin;  // from the next drawing on
}

void TOXDraw::BuildColumns() {
    if (!series_ || series_->GetBarCount() == 0) return;
    const auto& closes = series_->Bars().close.Items();
    const int last = std::min(last_, static_cast<int>(closes.size()) - 1);
    columns_ = KeepOXColumns(RawOXColumns(closes, std::max(first_, 0), last, bottomPrice_, box_), reversal_, rows_);
    TCanvas& c = *canvas_;
    c.Brush.Style = bsClear;
    for (std::size_t a = 0; a < columns_.size(); ++a) {
        const TOXColumn& column = columns_[a];
        const int x1 = leftMargin_ + static_cast<int>(a) * rowHeight_, x2 = x1 + rowHeight_;
        c.Pen = TPen{column.isX ? kXColor : kOColor, 1, psSolid, pmCopy};
        for (int r = column.bottom; r <= column.top; ++r) {
            // Row r lies just below its grid line. Row 0, the bottom price itself, would fall
            // under the grid, so y2 is held at the grid's bottom.
            const int y1 = gridBottom_ - r * rowHeight_, y2 = std::min(y1 + rowHeight_, gridBottom_);
            if (column.isX) {
                c.MoveTo(x1, y1);
                c.LineTo(x2, y2);
                c.MoveTo(x1, y2);
                c.LineTo(x2, y1);
            } else {
                c.Ellipse(x1, y1, x2, y2);
            }
        }
    }
}

}  // namespace velmora

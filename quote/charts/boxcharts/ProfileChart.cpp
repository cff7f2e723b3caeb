// The price-distribution profile chart: periods, the sign grid, packing, groups and the drawing.
#include "quote/charts/boxcharts/ProfileChart.h"

#include <algorithm>
#include <cmath>

#include "quote/charts/boxcharts/PointFigure.h"
#include "quote/charts/boxcharts/BoxChartText.h"
#include "quote/charts/technical/BaseKLine.h"

namespace velmora {

// Shows how prices were spread over time: each period of one or more bars gets a letter, placed in
// every price row the period touched. Bars are loaded first, then the range and bounds fix the
// rows, periods and letter size. Each drawing rebuilds a grid indexed by period and row, marks the
// touched cells and packs each row to the left. Four groups, all starting at the first period,
// then take copies of the packed letters and are painted side by side. The pixel positions depend
// on the left margin, so a margin widened by the price labels causes a second layout pass.
std::uint8_t PeriodLetter(int period) {
    const int code = 65 + period;
    // Period 0 is A and period 189 is code 254; period 190 continues at 33, skipping the control
    // codes and the space.
    return static_cast<std::uint8_t>(code > 254 ? period - 157 : code);
}

QString LetterText(std::uint8_t letter) { return QString(QChar::fromLatin1(static_cast<char>(letter))); }

// Copies the bars, so the series is not needed after this call.
void TSiDuDraw::LoadBars(const TBaseKLine& series) {
    std::vector<TSiDuBar> bars;
    bars.reserve(series.GetBarCount());
    for (std::size_t i = 0; i < series.GetBarCount(); ++i) {
        const THisData bar = series.GetBar(static_cast<std::int64_t>(i));
        bars.push_back({bar.date, bar.close, bar.open, bar.high, bar.low});
    }
    LoadBars(std::move(bars), series.rangeHigh, series.rangeLow);
}

void TSiDuDraw::LoadBars(std::vector<TSiDuBar> bars, float highest, float lowest) {
    bars_ = std::move(bars);
    highest_ = highest;
    lowest_ = lowest;
}

void TSiDuDraw::ComputeRange(int first, int last) {
    // A range outside the bars leaves the high and low given at loading in force.
    if (first < 0 || last < 0 || first >= BarCount() || last >= BarCount()) return;
    // If first is after last the loop does not run and the high stays below the low, which
    // SetRange treats as a range without rows.
    highest_ = 0;
    lowest_ = 3.4e38f;
    for (int i = first; i <= last; ++i) {
        highest_ = std::max(highest_, bars_[static_cast<std::size_t>(i)].high);
        lowest_ = std::min(lowest_, bars_[static_cast<std::size_t>(i)].low);
    }
}

void TSiDuDraw::SetRange(int first, int last, float step, int barsPerLetter) {
    ComputeRange(first, last);
    topPrice_ = highest_;
    bottomPrice_ = lowest_;
    firstBar_ = first;
    // The drawn bars stop before `last`: first 10 and last 20 give bars 10 to 19, a count of 10.
    lastBar_ = last - 1;
    barCount_ = std::max(last - first, 0);
    requestedStep_ = step;
    barsPerLetter_ = std::max(barsPerLetter, 1);
    // Rounds up, so a shorter last period still gets its letter: 10 bars at 3 per letter make 4
    // periods.
    periods_ = (barCount_ + barsPerLetter_ - 1) / barsPerLetter_;
    const float span = topPrice_ - bottomPrice_;
    if (!(span > 0)) {
        rows_ = 0;  // a flat range has no rows
    } else if (step > 0) {
        const double rows = std::ceil(static_cast<double>(span) / step);
        rows_ = rows > 1e6 ? 1000000 : static_cast<int>(rows);
    } else {
        rows_ = 40;
        step = span / 40;
    }
    step_ = step;
    Lay();
}

int TSiDuDraw::FontSize() const { return std::max(rowHeight_ * 60 / 100, 1); }

void TSiDuDraw::Lay() {
    if (rows_ == 0) return;
    gridBottom_ = height_ - 20;
    rowHeight_ = (height_ - 40) / rows_;
    gridTop_ = gridBottom_ - rowHeight_ * rows_;
    if (TooManyRows()) return;
    // The widths below are measured in the letters' own font size, so it has to be set first. The
    // margin holds the top price with one letter width on either side.
    canvas_->Font.Size = FontSize();
    letterWidth_ = canvas_->TextWidth(QStringLiteral("W"));
    leftMargin_ = canvas_->TextWidth(FormatPrice2(topPrice_)) + 2 * letterWidth_;
}

void TSiDuDraw::SetBounds(const TRect& rect) {
    rect_ = rect;
    width_ = rect.Right - rect.Left;
    height_ = rect.Bottom - rect.Top;
    Lay();
}

// Needs at least one row, since std::clamp is undefined when its upper bound is below its lower
// one; Draw returns before any call when there are none.
int TSiDuDraw::Row(float price) const {
    // The top price falls in row `rows`, one above the grid: it is drawn in the top row.
    return std::clamp(PriceRow(price, bottomPrice_, step_), 0, rows_ - 1);
}

void TSiDuDraw::Draw() {
    passes_ = 0;
    // DrawPriceAxis may widen the margin after BuildSigns has already used it for the x positions.
    // The second pass then repaints the background and lays everything out again; the letters wait
    // until after the loop, so they are painted once, at their final places.
    for (int pass = 0; pass < 2; ++pass) {
        ++passes_;
        DrawBackground();
        DrawFrame();
        if (rows_ == 0) return;
        if (TooManyRows()) {
            DrawTooManyRows(*canvas_, leftMargin_ + 8, 24);
            return;
        }
        BuildGrid();
        BuildSigns();
        DrawPriceAxis();
        if (!relayout_) break;
        relayout_ = false;
    }
    DrawLetters();
}

void TSiDuDraw::DrawBackground() {
    TCanvas& c = *canvas_;
    c.Brush.Style = bsSolid;
    c.Brush.Color = clBlack;
    c.Pen = TPen{kAxisColor, 1, psSolid, pmCopy};
    c.Rectangle(rect_);
}

void TSiDuDraw::DrawFrame() {
    TCanvas& c = *canvas_;
    c.Brush.Style = bsClear;
    c.Pen = TPen{clWhite, 1, psSolid, pmCopy};
    c.Polyline({{leftMargin_, 20}, {width_ - 5, 20}, {width_ - 5, height_ - 20}, {leftMargin_, height_ - 20}, {leftMargin_, 20}});
}

void TSiDuDraw::BuildGrid() {
    // Keeps the newest periods by moving the first bar forward. Both members are changed for good,
    // until the next SetRange, and the letters start again from A at the new first bar.
    if (periods_ > kPeriodCap) {
        periods_ = kPeriodCap;
        firstBar_ = std::max(0, lastBar_ - barsPerLetter_ * kPeriodCap + 1);
    }
    grid_.assign(static_cast<std::size_t>(std::max(periods_, 0)), {});
    for (TSiDuGroup& group : groups_) group = TSiDuGroup{};
    if (periods_ <= 0) return;
    for (int g = 0; g < 4; ++g) {
        // Group 0 spans all periods; the others are growing spans from period 0. With 10 periods
        // they end at 2, 4 and 6 (A-C, A-E, A-G); with 4 to 7 periods they end at 0, 1 and 2.
        int last = periods_ - 1;
        if (g > 0) {
            if (periods_ <= 3) {
                last = periods_ - 1;
            } else if (periods_ <= 7) {
                last = g - 1;
            } else {
                last = g * (periods_ / 4);
            }
        }
        TSiDuGroup& group = groups_[static_cast<std::size_t>(g)];
        group.firstColumn = 0;
        group.lastColumn = last;
        group.columns.assign(static_cast<std::size_t>(last + 1), std::vector<TSiDuSign>(static_cast<std::size_t>(rows_)));
        group.firstLetter = PeriodLetter(0);
        group.lastLetter = PeriodLetter(last);
        group.caption = LetterText(PeriodLetter(0)) + QStringLiteral("-") + LetterText(PeriodLetter(last));
    }
    for (int p = 0; p < periods_; ++p) {
        TSiDuSign sign;
        sign.letter = PeriodLetter(p);
        sign.period = p;
        grid_[static_cast<std::size_t>(p)].assign(static_cast<std::size_t>(rows_), sign);
    }
}

void TSiDuDraw::Show(int period, int lowRow, int highRow, TColor color) {
    if (period < 0 || period >= periods_) return;
    auto& column = grid_[static_cast<std::size_t>(period)];
    for (int r = std::max(lowRow, 0); r <= std::min(highRow, rows_ - 1); ++r) {
        TSiDuSign& sign = column[static_cast<std::size_t>(r)];
        sign.shown = true;
        // The top edge of the row, as text is drawn downwards from y. The x is set later, when the
        // row is packed.
        sign.y = gridBottom_ - (r + 1) * rowHeight_;
        sign.color = color;
    }
}

void TSiDuDraw::BuildSigns() {
    if (periods_ <= 0) return;
    if (firstBar_ < 0 || lastBar_ < 0 || firstBar_ >= BarCount() || lastBar_ >= BarCount()) {
        // nothing marked; the groups still lay out
    } else if (barsPerLetter_ == 1) {
        // With 0 as the previous close, a first bar with a positive close gets the rise colour.
        float previous = 0;
        for (int i = firstBar_; i <= lastBar_; ++i) {
            const TSiDuBar& bar = bars_[static_cast<std::size_t>(i)];
            const int period = i - firstBar_;
            const int low = Row(bar.low), high = Row(bar.high), close = Row(bar.close), open = Row(bar.open);
            const TColor color = bar.close > previous ? kRiseColor : bar.close == previous ? clGray : kFallColor;
            previous = bar.close;
            // Compares rows, not prices: an open and close that differ but share a row also turn
            // the bar white.
            if (open == close) {
                Show(period, low, high, clWhite);
                continue;
            }
            // Order matters, as later calls recolour cells: for low 2, open 3, close 6 and high 8,
            // rows 2 to 8 get the bar's colour, then 6 the close colour and 3 the open colour.
            Show(period, low, high, color);
            Show(period, close, close, kCloseColor);
            Show(period, open, open, kOpenColor);
        }
    } else {
        for (int p = 0; p < periods_; ++p) {
            const int from = firstBar_ + p * barsPerLetter_;
            const int to = std::min(from + barsPerLetter_ - 1, lastBar_);
            if (from > to) continue;
            float low = bars_[static_cast<std::size_t>(from)].low, high = bars_[static_cast<std::size_t>(from)].high;
            for (int i = from + 1; i <= to; ++i) {
                low = std::min(low, bars_[static_cast<std::size_t>(i)].low);
                high = std::max(high, bars_[static_cast<std::size_t>(i)].high);
            }
            Show(p, Row(low), Row(high), clGray);
        }
    }
    // Packing: in each row the shown letters move left, in period order.
    for (int r = 0; r < rows_; ++r) {
        // Collected as copies first, because the loop below overwrites the same cells. A row
        // touched by periods 0, 3 and 5 ends up with A, D, F in columns 0, 1, 2, so from here on a
        // sign's period, not its column, tells where it came from.
        std::vector<TSiDuSign> shown;
        for (const auto& column : grid_) {
            if (column[static_cast<std::size_t>(r)].shown) shown.push_back(column[static_cast<std::size_t>(r)]);
        }
        for (int k = 0; k < periods_; ++k) {
            TSiDuSign& sign = grid_[static_cast<std::size_t>(k)][static_cast<std::size_t>(r)];
            if (k < static_cast<int>(shown.size())) {
                sign = shown[static_cast<std::size_t>(k)];
                sign.x = leftMargin_ + k * letterWidth_ + letterWidth_;
            } else {
                sign.shown = false;
            }
        }
    }
    LayoutGroups();
}

void TSiDuDraw::LayoutGroups() {
    TCanvas& c = *canvas_;
    int x0 = leftMargin_, offset = 0;
    c.Font.Size = 10;
    const int captionWidth = c.TextWidth(QStringLiteral("A-C"));
    for (TSiDuGroup& group : groups_) {
        int largest = 0;
        // Packing only moves letters left, so a letter of period p sits in column p or lower and
        // no letter of the group is missed by stopping at lastColumn.
        for (int k = 0; k <= group.lastColumn && k < periods_; ++k) {
            for (int r = 0; r < rows_; ++r) {
                const TSiDuSign& sign = grid_[static_cast<std::size_t>(k)][static_cast<std::size_t>(r)];
                // Periods, not letter codes, pick a group's letters: the codes wrap after period 189.
                if (!sign.shown || sign.period < group.firstColumn || sign.period > group.lastColumn) continue;
                TSiDuSign copy = sign;
                copy.x += offset;
                group.columns[static_cast<std::size_t>(k)][static_cast<std::size_t>(r)] = copy;
                largest = std::max(largest, copy.x);
            }
        }
        // With x0 50, letter width 10 and a widest row of three letters at 60, 70 and 80, the
        // width is 40 and the next group starts at 100. A group without letters gives a negative
        // width and takes the caption's width instead.
        int width = largest + letterWidth_ - x0;
        if (captionWidth < width) {
            group.captionX = x0 + (width - captionWidth) / 2;
        } else {
            group.captionX = x0;
            width = captionWidth;
        }
        offset += width + letterWidth_;
        x0 += width + letterWidth_;
    }
}

void TSiDuDraw::DrawPriceAxis() {
    TCanvas& c = *canvas_;
    // LayoutGroups left the font at caption size, so it is set again before measuring.
    c.Font.Size = FontSize();
    c.Font.Color = kAxisColor;
    c.Brush.Style = bsClear;
    const int w = c.TextWidth(QStringLiteral("W"));
    // The label at k = rows can lie above the top price whose width Lay measured, because the row
    // count is rounded up.
    for (int k = 0; k <= rows_; ++k) {
        const QString text = FormatPrice2(bottomPrice_ + k * step_);
        const int textWidth = c.TextWidth(text);
        int x = leftMargin_ - textWidth - w;
        if (x < 0) {
            leftMargin_ = textWidth + 2 * w;
            x = w;
            relayout_ = true;
        }
        c.TextOut(x, gridBottom_ - k * rowHeight_ - c.TextHeight(text), text);
    }
}

void TSiDuDraw::DrawLetters() {
    TCanvas& c = *canvas_;
    c.Brush.Style = bsClear;
    c.Pen = TPen{clGray, 1, psSolid, pmCopy};
    for (const TSiDuGroup& group : groups_) {
        c.Font.Size = 10;
        c.Font.Color = kAxisColor;
        c.TextOut(group.captionX, rect_.Bottom - 22, group.caption);
        c.Font.Size = FontSize();
        // Paints the groups' shifted copies; the grid itself is only their source.
        for (const auto& column : group.columns) {
            for (const TSiDuSign& sign : column) {
                if (!sign.shown) continue;
                c.Font.Color = sign.color;
                c.TextOut(sign.x + 2, sign.y, LetterText(sign.letter));
            }
        }
    }
}

}  // namespace velmora

// Pixel-exact shortcuts for crowded pixel columns.
#include "quote/charts/kline/DenseColumns.h"

#include <QImage>
#include <QPainter>
#include <algorithm>

namespace velmora::charts {

void TFillBatch::Add(int x, int top, int bottom, TColor color) {
    if (top < bottom) strips_.push_back({QRect(x, top, 1, bottom - top), color});
}

void TFillBatch::Draw() {
    QPainter* painter = canvas_.Painter();
    if (painter == nullptr || strips_.empty()) return strips_.clear();
    painter->setCompositionMode(QPainter::CompositionMode_SourceOver);
    std::int64_t pixels = 0;
    QRect bounds;
    for (const auto& strip : strips_) pixels += strip.first.height(), bounds |= strip.first;
    const auto count = static_cast<std::int64_t>(strips_.size());
    // The painter fills a one-pixel strip row by row and pays for each strip: tall strips, many
    // strips, and strips of several lines that overlap go into a picture whose untouched pixels
    // stay transparent, laid over in one call.
    if (painter->transform().isIdentity() && count > 64 && (ordered_ || pixels > 8 * count || count > 512)) {
        QImage picture(bounds.size(), QImage::Format_ARGB32_Premultiplied);
        picture.fill(Qt::transparent);
        const auto stride = static_cast<std::ptrdiff_t>(picture.bytesPerLine() / 4);
        auto* bits = reinterpret_cast<QRgb*>(picture.bits());
        TColor last = ~strips_.front().second;
        QRgb rgb = 0;
        for (const auto& [r, color] : strips_) {
            if (color != last) last = color, rgb = ToQColor(color).rgba();
            QRgb* pixel = bits + std::ptrdiff_t(r.top() - bounds.top()) * stride + (r.left() - bounds.left());
            for (int y = 0; y < r.height(); ++y, pixel += stride) *pixel = rgb;
        }
        painter->drawImage(bounds.topLeft(), picture);
        strips_.clear();
        return;
    }
    // Strips that never overlap go out a colour at a time.
    painter->setPen(Qt::NoPen);
    std::stable_sort(strips_.begin(), strips_.end(), [](const auto& a, const auto& b) { return a.second < b.second; });
    rects_.clear();
    for (std::size_t i = 0; i < strips_.size(); ++i) {
        rects_.push_back(strips_[i].first);
        if (i + 1 == strips_.size() || strips_[i + 1].second != strips_[i].second) {
            painter->setBrush(ToQColor(strips_[i].second));
            painter->drawRects(rects_.data(), static_cast<int>(rects_.size()));
            rects_.clear();
        }
    }
    strips_.clear();
}

TColumnLines::TColumnLines(TCanvas& canvas) : batch_(std::make_unique<TFillBatch>(canvas, false)) {}

TColumnLines::~TColumnLines() { Flush(); }

void TColumnLines::Add(int x, int y1, int y2, TColor color) {
    if (y1 == y2) return;
    if (x != x_) FlushColumn();
    x_ = x;
    lines_.push_back(y1 < y2 ? Line{y1, y2, color} : Line{y2 + 1, y1 + 1, color});
}

void TColumnLines::FlushColumn() {
    if (lines_.empty()) return;
    // From the last line back: each writes only the rows no later line wrote.
    covered_.clear();
    for (auto it = lines_.rbegin(); it != lines_.rend(); ++it) {
        int from = it->top;
        std::sort(covered_.begin(), covered_.end(), [](const Line& a, const Line& b) { return a.top < b.top; });
        for (const Line& c : covered_) {
            if (c.bottom <= from) continue;
            if (c.top >= it->bottom) break;
            if (c.top > from) batch_->Add(x_, from, c.top, it->color);
            from = std::max(from, c.bottom);
        }
        if (from < it->bottom) batch_->Add(x_, from, it->bottom, it->color);
        covered_.push_back(*it);
    }
    lines_.clear();
}

void TColumnLines::Flush() {
    FlushColumn();
    batch_->Draw();
}

namespace {

std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
    const std::int64_t q = a / b;
    return (a % b != 0 && ((a < 0) != (b < 0))) ? q - 1 : q;
}

// The rows one column of a line gets, gathered while the line moves right, written at once.
class TColumnRuns {
public:
    TColumnRuns(TCanvas& canvas, TColor color, TFillBatch* shared)
        : own_(canvas), batch_(shared != nullptr ? *shared : own_), color_(color) {}
    ~TColumnRuns() { Flush(); }
    void Add(int x, int top, int bottom) {
        if (x != x_) Flush();
        x_ = x;
        runs_.push_back({top, bottom});
    }
    void Flush() {
        if (runs_.empty()) return;
        std::sort(runs_.begin(), runs_.end());
        int top = runs_[0].first, bottom = runs_[0].second;
        for (std::size_t i = 1; i < runs_.size(); ++i) {
            if (runs_[i].first <= bottom) {
                bottom = std::max(bottom, runs_[i].second);
            } else {
                batch_.Add(x_, top, bottom, color_);
                top = runs_[i].first, bottom = runs_[i].second;
            }
        }
        batch_.Add(x_, top, bottom, color_);
        runs_.clear();
    }

private:
    TFillBatch own_;  // declared first: drawn after the last Flush
    TFillBatch& batch_;
    TColor color_;
    int x_ = INT_MIN;
    std::vector<std::pair<int, int>> runs_;
};

// The pixels the canvas gives a solid one-pixel line from `from` towards `to` (without `to`):
// step i along the longer axis has the shorter one at floor(i * delta / steps + 1/2).
void LinePixels(TPoint from, TPoint to, TColumnRuns& runs) {
    const std::int64_t dx = std::int64_t(to.X) - from.X, dy = std::int64_t(to.Y) - from.Y;
    if (dx == 0 && dy == 0) return;
    if (std::llabs(dx) >= std::llabs(dy)) {
        const std::int64_t steps = std::llabs(dx);
        for (std::int64_t i = 0; i < steps; ++i) {
            const int y = int(from.Y + FloorDiv(2 * i * dy + steps, 2 * steps));
            runs.Add(int(from.X + i), y, y + 1);  // x grows: dx > 0 for the lines given here
        }
        return;
    }
    const std::int64_t steps = std::llabs(dy);
    const std::int64_t direction = dy > 0 ? 1 : -1;
    // Rows of one column come in one stretch; hand them over as runs.
    std::int64_t runX = from.X, runStart = from.Y, runEnd = from.Y;
    for (std::int64_t i = 0; i < steps; ++i) {
        const std::int64_t x = from.X + FloorDiv(2 * i * dx + steps, 2 * steps);
        const std::int64_t y = from.Y + direction * i;
        if (x != runX) {
            runs.Add(int(runX), int(std::min(runStart, runEnd)), int(std::max(runStart, runEnd)) + 1);
            runX = x, runStart = y;
        }
        runEnd = y;
    }
    runs.Add(int(runX), int(std::min(runStart, runEnd)), int(std::max(runStart, runEnd)) + 1);
}

// Dots and dashes as the canvas lays them along a line: by the pixel's place along the whole line.
bool PatternOn(TPenStyle style, std::int64_t position) {
    return style == psDot ? position % 6 < 3 : style == psDash ? position % 24 < 18 : true;
}

// The same pixels, keeping only those the pattern shows; `phase` runs on from segment to segment.
void PatternPixels(TPoint from, TPoint to, TPenStyle style, std::int64_t& phase, TColumnRuns& runs) {
    const std::int64_t dx = std::int64_t(to.X) - from.X, dy = std::int64_t(to.Y) - from.Y;
    if (dx == 0 && dy == 0) return;
    const bool xMajor = std::llabs(dx) >= std::llabs(dy);
    const std::int64_t steps = xMajor ? std::llabs(dx) : std::llabs(dy);
    for (std::int64_t i = 0; i < steps; ++i) {
        if (!PatternOn(style, phase + i)) continue;
        const std::int64_t x = xMajor ? from.X + i : from.X + FloorDiv(2 * i * dx + steps, 2 * steps);
        const std::int64_t y = xMajor ? from.Y + FloorDiv(2 * i * dy + steps, 2 * steps) : from.Y + (dy > 0 ? i : -i);
        runs.Add(int(x), int(y), int(y) + 1);
    }
    phase += steps;
}

}  // namespace

void DenseSolidPolyline(TCanvas& canvas, const std::vector<TPoint>& points, TFillBatch* layer) {
    if (points.size() < 2) return;
    // Patterned lines only with a clear brush: a solid one paints their gaps too.
    const TPenStyle style = canvas.Pen.Style;
    const bool patterned = style == psDot || style == psDash;
    bool rightwards = canvas.Painter() != nullptr && (style == psSolid || (patterned && canvas.Brush.Style == bsClear)) &&
                      canvas.Pen.Mode == pmCopy && canvas.Pen.Width <= 1;
    for (std::size_t k = 1; k < points.size() && rightwards; ++k) rightwards = points[k].X >= points[k - 1].X;
    // Lines with fewer points than columns gain nothing: the canvas draws them in runs.
    const bool crowded = std::int64_t(points.back().X) - points.front().X < std::int64_t(points.size());
    if (!rightwards || !crowded) {
        if (layer != nullptr) layer->Draw();  // what the layer holds lies below this line
        canvas.Polyline(points);
        return;
    }
    TColumnRuns runs(canvas, canvas.Pen.Color, layer);
    if (patterned) {
        std::int64_t phase = 0;
        for (std::size_t k = 1; k < points.size(); ++k) PatternPixels(points[k - 1], points[k], style, phase, runs);
        return;
    }
    std::size_t i = 0;
    while (i < points.size()) {
        std::size_t j = i;
        while (j + 1 < points.size() && points[j + 1].X == points[i].X) ++j;
        if (j > i) {
            // The rows the segments inside the column cover: each from its start towards its end,
            // without the end; together one run of rows.
            int top = INT_MAX, bottom = INT_MIN;
            for (std::size_t k = i; k < j; ++k) {
                const int a = points[k].Y, b = points[k + 1].Y;
                if (a < b) top = std::min(top, a), bottom = std::max(bottom, b);
                else if (a > b) top = std::min(top, b + 1), bottom = std::max(bottom, a + 1);
            }
            if (top < bottom) runs.Add(points[i].X, top, bottom);
        }
        // The line on to the next column starts at the column's last point.
        if (j + 1 < points.size()) LinePixels(points[j], points[j + 1], runs);
        i = j + 1;
    }
}

}  // namespace velmora::charts

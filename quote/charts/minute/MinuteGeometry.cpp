// Geometry, number texts and the shared layers of the two intraday charts.
#include "quote/charts/minute/MinuteGeometry.h"

#include <QImage>
#include <QPainter>
#include <cmath>
#include <cstdlib>

#include "quote/panels/DrawUtils.h"

namespace velmora {

// Turns prices, volumes and minutes into texts, lines and scales for the intraday charts. A text
// is painted and logged in the same call, so the log follows the picture. TLineBatch gathers
// segments as one-pixel-thick rectangles that Draw paints in one colour and then drops, so each
// colour needs its own fill and Draw. MomentumBars computes the values that DrawMomentumBars fits
// to the axis, while VolumeScaleTop and StockPriceRange derive the ends of the scales from the
// minute records.
void TTextLog::Out(TCanvas& canvas, int x, int y, const QString& text, TColor color) {
    canvas.Font.Color = color;
    canvas.Brush.Style = bsClear;
    canvas.TextOut(x, y, text);
    texts.push_back({text, x, y, color});
}

void TTextLog::Right(TCanvas& canvas, int x, int y, const QString& text, TColor color) {
    canvas.Font.Color = color;
    canvas.Brush.Style = bsClear;
    DrawTextRight(canvas, x, y, text);
    texts.push_back({text, x, y, color});
}

QString PercentText(double value) { return FixedText(value, 2) + QLatin1Char('%'); }

QString PriceText(double value, bool threeDecimals) { return FixedText(value, threeDecimals ? 3 : 2); }

void SetFont(TCanvas& canvas, const char* name, int size, TColor color) {
    canvas.Font.Name = QString::fromUtf8(name);
    canvas.Font.Size = size;
    canvas.Font.Color = color;
    // The style is cleared too, so that bold or underline set for an earlier text does not carry
    // over.
    canvas.Font.Style = 0;
}

void DotHLine(TCanvas& canvas, int x1, int y, int x2, TColor color, int step) {
    DrawDotHLine(canvas, x1, y, x2, color, step);
}

void DotVLine(TCanvas& canvas, int x, int y1, int y2, TColor color, int step) {
    DrawDotVLine(canvas, x, y1, y2, color, step);
}

// The canvas pen stays changed afterwards; a caller that needs its old pen saves it first, as
// DrawOrderChips does.
void Line(TCanvas& canvas, int x1, int y1, int x2, int y2, TColor color) {
    canvas.Pen.Color = color;
    canvas.Pen.Width = 1;
    canvas.Pen.Style = psSolid;
    canvas.MoveTo(x1, y1);
    canvas.LineTo(x2, y2);
}

namespace {
// C++ division cuts towards zero, so an inexact negative quotient is lowered by one: -7 / 2 gives
// -3 with remainder -1, and the result is -4. Rising and falling lines thus round in the same
// direction.
std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
    std::int64_t q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
    return q;
}
// Pixels beyond this are never on any image the charts paint.
constexpr std::int64_t kFar = 1 << 15;
}  // namespace

// The position moves even when no pixel is collected, so a polyline continues from the right
// point. The longer direction is the major one: each step along it gives one pixel, and
// neighbouring pixels with the same minor coordinate are joined into one rectangle.
void TLineBatch::LineTo(int x, int y) {
    const TPoint from = pos_, to{x, y};
    pos_ = to;
    if (from == to) return;
    const std::int64_t dx = std::int64_t(to.X) - from.X, dy = std::int64_t(to.Y) - from.Y;
    const bool xMajor = std::llabs(dx) >= std::llabs(dy);
    const std::int64_t steps = xMajor ? std::llabs(dx) : std::llabs(dy);
    const std::int64_t majorStart = xMajor ? from.X : from.Y;
    const std::int64_t direction = (xMajor ? dx : dy) > 0 ? 1 : -1;
    const std::int64_t minorStart = xMajor ? from.Y : from.X;
    const std::int64_t minorDelta = xMajor ? dy : dx;
    // Only the steps whose major coordinate can be on an image are walked.
    std::int64_t first = direction > 0 ? -kFar - majorStart : majorStart - kFar;
    std::int64_t last = direction > 0 ? kFar - majorStart : majorStart + kFar;
    // A line going up from major coordinate -100000 has first = 67232 and last = 132768 here; the
    // clipping then holds both to the line's own steps. If first ends up above last, no part of
    // the line is in range.
    first = std::max<std::int64_t>(first, 0);
    last = std::min<std::int64_t>(last, steps - 1);
    if (first > last) return;
    std::int64_t runStart = 0, runLength = 0, runMinor = 0;
    auto flush = [&] {
        if (runLength == 0) return;
        // A run walked downwards starts at its highest coordinate: start 9 with length 3 covers 9,
        // 8 and 7, so the rectangle begins at 7.
        const int low = int(direction > 0 ? runStart : runStart - runLength + 1);
        rects_.push_back(xMajor ? QRect(low, int(runMinor), int(runLength), 1) : QRect(int(runMinor), low, 1, int(runLength)));
    };
    // minor(i) = minorStart + floor((2 i delta + steps) / (2 steps)), kept as quotient and remainder.
    const std::int64_t twoSteps = 2 * steps;
    // From (0,0) to (4,2), steps is 4 and twoSteps 8: the quotient starts at 0 and the remainder
    // at 4, which grows by 4 a step. The minor coordinates become 0, 1, 1, 2, collected as three
    // runs.
    std::int64_t quotient = FloorDiv(2 * first * minorDelta + steps, twoSteps);
    std::int64_t remainder = 2 * first * minorDelta + steps - quotient * twoSteps;
    // Floor division keeps remainderStep between 0 and twoSteps - 1 for falling lines as well, so
    // a single carry per step is enough in the loop.
    const std::int64_t quotientStep = FloorDiv(2 * minorDelta, twoSteps);
    const std::int64_t remainderStep = 2 * minorDelta - quotientStep * twoSteps;
    for (std::int64_t i = first; i <= last; ++i) {
        const std::int64_t minor = minorStart + quotient;
        if (runLength > 0 && minor == runMinor) {
            ++runLength;
        } else {
            flush();
            runStart = majorStart + direction * i;
            runLength = 1;
            runMinor = minor;
        }
        quotient += quotientStep;
        remainder += remainderStep;
        if (remainder >= twoSteps) {
            remainder -= twoSteps;
            ++quotient;
        }
    }
    flush();
}

// Upwards from 10 to 7 the rectangle starts at 8 and is 3 high, covering 8, 9 and 10. With equal
// ends nothing is collected and the position stays where it was.
void TLineBatch::VLine(int x, int y1, int y2) {
    if (y1 == y2) return;
    // From y1 towards y2, y2 itself left out.
    rects_.push_back(y1 < y2 ? QRect(x, y1, 1, y2 - y1) : QRect(x, y2 + 1, 1, y1 - y2));
    pos_ = {x, y2};
}

void TLineBatch::Draw(TCanvas& canvas, TColor color) {
    QPainter* painter = canvas.Painter();
    if (painter == nullptr || rects_.empty()) {
        rects_.clear();
        return;
    }
    // On a plain 32-bit image without clip or transform the runs are written straight into the
    // pixels the painter paints on (it draws at once, so the order of drawing is kept).
    QPaintDevice* device = painter->device();
    QImage* image = device != nullptr && device->devType() == QInternal::Image ? static_cast<QImage*>(device) : nullptr;
    // The image must be the sole owner of its pixels: writing through constBits bypasses Qt's copy
    // on write and would also change any image sharing them.
    if (image != nullptr && image->isDetached() && painter->transform().isIdentity() && !painter->hasClipping() &&
        image->devicePixelRatio() == 1.0 &&
        (image->format() == QImage::Format_RGB32 || image->format() == QImage::Format_ARGB32 ||
         image->format() == QImage::Format_ARGB32_Premultiplied)) {
        const quint32 pixel = 0xFF000000u | ToQColor(color).rgb();
        const QRect bounds = image->rect();
        uchar* bits = const_cast<uchar*>(image->constBits());  // the painter's own buffer, never a copy
        const qsizetype stride = image->bytesPerLine();
        for (const QRect& run : rects_) {
            // Cutting each run to the image keeps the writes inside the buffer. QRect's right()
            // and bottom() are the last pixels inside, hence the + 1 in the fill and the <= in the
            // loop.
            const QRect r = run & bounds;
            if (r.isEmpty()) continue;
            for (int y = r.top(); y <= r.bottom(); ++y) {
                auto* row = reinterpret_cast<quint32*>(bits + y * stride);
                std::fill(row + r.left(), row + r.right() + 1, pixel);
            }
        }
    } else {
        // Without a pen each rectangle covers exactly its width and height; an outline would make
        // it a pixel larger.
        painter->setCompositionMode(QPainter::CompositionMode_SourceOver);
        painter->setPen(Qt::NoPen);
        painter->setBrush(ToQColor(color));
        painter->drawRects(rects_.data(), int(rects_.size()));
    }
    rects_.clear();
}

std::vector<double> MomentumBars(std::span<const TL2LocadMinuteData> minutes, const TMomentumInput& in,
                                 double topPrice) {
    // The condition is negated as a whole, so a NaN in pc, high, low or price also gives an empty
    // result. The first 11 records are left out, so at least 12 are needed.
    if (!(in.pc > 0 && in.high >= in.low && in.low > 0 && in.price > 0 && topPrice != 0 && minutes.size() > 11))
        return {};
    const std::size_t n = minutes.size() - 11;
    std::vector<double> q(n), p(n), d(n, 0.0), b(n, 0.0);
    for (std::size_t i = 0; i < n; ++i) q[i] = minutes[11 + i].price;
    double sum = 0;
    for (std::size_t i = 0; i < n; ++i) {
        sum += q[i];
        // A running sum over three prices, with fewer at the start: 10, 11, 12, 13 give the
        // averages 10, 10.5, 11, 12.
        if (i >= 3) sum -= q[i - 3];
        p[i] = sum / double(std::min<std::size_t>(i + 1, 3));
    }
    const double gap = in.open - in.pc;
    double prev = p[0] != 0 ? p[0] : in.open;
    for (std::size_t i = 1; i < n; ++i) {
        // An average of 0 takes over the previous value, so its change is 0 and the minute gets no
        // bar.
        const double v = p[i] != 0 ? p[i] : prev;
        d[i] = (v - prev) * in.k;
        prev = v;
        if (d[i] == 0) continue;
        const std::size_t from = i >= 2 ? i - 2 : 0;
        double total = 0;
        for (std::size_t j = from; j <= i; ++j) total += d[j];
        // With k = 50, a gap of 1 and averages rising by 0.1 and then 0.2, d is 0, 5, 10 and b[2]
        // is 15 / 3 + 1 = 6.
        b[i] = total / double(i - from + 1) + gap;
    }
    return b;
}

void DrawMomentumBars(TCanvas& canvas, const ColorBlock& colors, const TMinuteAxis& a,
                      std::span<const TL2LocadMinuteData> minutes, const TMomentumInput& input) {
    const std::vector<double> b = MomentumBars(minutes, input, a.top);
    double largest = 0;
    for (double v : b) largest = std::max(largest, std::fabs(v / 10));
    if (largest == 0 || a.top == a.pc) return;
    const double e = (a.top - a.pc) / 3;
    // Bars are only ever shrunk. With pc 100 and top 103, e is 1; a largest value of 2 gives scale
    // 2, so the tallest bar reaches a third of the upper half.
    const double scale = largest <= e ? 1 : largest / e;
    const int third = a.Third();
    const int yPc = a.T + 20 + Round(third);
    for (std::size_t i = 0; i < b.size(); ++i) {
        if (b[i] == 0) continue;
        const int x1 = std::min(a.R - 61, a.X0 + Round(double(i) * a.W / 239));
        int x2 = a.X0 - 1 + Round(double(i + 1) * a.W / 239);
        // x2 lies one pixel before the next bar's start, which separates the bars. Where this
        // leaves no width, x2 is moved, and the rectangle below still takes at least x1 + 1.
        if (x2 == x1) x2 = x1 + 2;
        x2 = std::min(x2, a.R - 61);
        const double t = a.pc + b[i] / 10 / scale;
        const int yt = a.T + 20 + Round(third * (a.pc - t) / (a.top - a.pc) + third);
        const TColor color = colors[b[i] > 0 ? kRiseColor : kFallColor];
        FillSolidRect(canvas, {x1, std::min(yt, yPc), std::max(x2, x1 + 1), std::max(yt, yPc) + 1}, color);
    }
}

float VolumeScaleTop(std::span<const TL2LocadMinuteData> minutes, std::size_t first, float most) {
    if (minutes.size() <= first) return 0;
    float largest = 0;
    for (std::size_t i = first; i < minutes.size(); ++i) largest = std::max(largest, minutes[i].volume);
    // Volumes of 200 and 500 give 550. Minutes whose volumes are all 0 give 0 as well, so a caller
    // has to test the result before dividing by it.
    return largest < 0 || largest > most ? 0 : largest * 1.1f;
}

TPriceRange StockPriceRange(double pc, double high, double low, std::span<const TL2LocadMinuteData> minutes,
                            std::span<const float> lowering, std::span<const float> raising, int gridCount,
                            bool threeDecimals) {
    double hi = high > 0 ? high : pc;
    double lo = low > 0 ? low : pc;
    for (const auto& m : minutes) {
        // A minute without a price is skipped; its 0 would pull the low end down to zero.
        if (m.price <= 0) continue;
        hi = std::max(hi, double(m.price));
        lo = std::min(lo, double(m.price));
    }
    for (float v : lowering)
        if (v > 0) lo = std::min(lo, double(v));
    for (float v : raising)
        if (v > 0) hi = std::max(hi, double(v));
    double span = std::max(hi - pc, pc - lo);
    const double tick = threeDecimals ? 0.001 : 0.01;
    const int n = std::max(gridCount, 1);
    // A quiet day still gets a readable scale: N ticks or 1 % of pc, whichever is wider.
    if (span / n < tick || span / pc < 0.01) span = std::max({span, n * tick, pc * 0.01});
    // Each of the N gridlines of a half is labelled with its price: the half-span is widened to a
    // whole number of ticks per gridline, so that every label is the price its line stands for.
    // The day's prices are floats a little off their ticks, hence the small allowance.
    const double ticks = std::ceil(span / tick - 0.05);
    // With pc 10, high 10.37, low 9.90 and four lines, span is 0.37 or 37 ticks; 37 / 4 is rounded
    // up to 10 ticks a line, so span becomes 0.40 and the range 9.60 to 10.40.
    const double perLine = std::ceil(ticks / n);
    span = perLine * n * tick;
    return {pc + span, pc - span};
}

}  // namespace velmora

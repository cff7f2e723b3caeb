// Geometry, number texts and the shared layers of the two intraday charts.
#include "quote/charts/minute/MinuteGeometry.h"

#include <cmath>

#include "quote/panels/DrawUtils.h"

namespace velmora {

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

QString FixedText(double value, int decimals) {
    if (!std::isfinite(value)) value = 0;
    const double scale = std::pow(10.0, decimals);
    const double rounded = double(SafeRound(value * scale)) / scale;
    return QString::number(rounded == 0 ? 0.0 : rounded, 'f', decimals);
}

QString PercentText(double value) { return FixedText(value, 2) + QLatin1Char('%'); }

QString PriceText(double value, bool threeDecimals) { return FixedText(value, threeDecimals ? 3 : 2); }

void SetFont(TCanvas& canvas, const char* name, int size, TColor color) {
    canvas.Font.Name = QString::fromUtf8(name);
    canvas.Font.Size = size;
    canvas.Font.Color = color;
    canvas.Font.Style = 0;
}

void DotHLine(TCanvas& canvas, int x1, int y, int x2, TColor color, int step) {
    DrawDotHLine(canvas, x1, y, x2, color, step);
}

void DotVLine(TCanvas& canvas, int x, int y1, int y2, TColor color, int step) {
    DrawDotVLine(canvas, x, y1, y2, color, step);
}

void Line(TCanvas& canvas, int x1, int y1, int x2, int y2, TColor color) {
    canvas.Pen.Color = color;
    canvas.Pen.Width = 1;
    canvas.Pen.Style = psSolid;
    canvas.MoveTo(x1, y1);
    canvas.LineTo(x2, y2);
}

std::vector<double> MomentumBars(std::span<const TL2LocadMinuteData> minutes, const TMomentumInput& in,
                                 double topPrice) {
    if (!(in.pc > 0 && in.high >= in.low && in.low > 0 && in.price > 0 && topPrice != 0 && minutes.size() > 11))
        return {};
    const std::size_t n = minutes.size() - 11;
    std::vector<double> q(n), p(n), d(n, 0.0), b(n, 0.0);
    for (std::size_t i = 0; i < n; ++i) q[i] = minutes[11 + i].price;
    double sum = 0;
    for (std::size_t i = 0; i < n; ++i) {
        sum += q[i];
        if (i >= 3) sum -= q[i - 3];
        p[i] = sum / double(std::min<std::size_t>(i + 1, 3));
    }
    const double gap = in.open - in.pc;
    double prev = p[0] != 0 ? p[0] : in.open;
    for (std::size_t i = 1; i < n; ++i) {
        const double v = p[i] != 0 ? p[i] : prev;
        d[i] = (v - prev) * in.k;
        prev = v;
        if (d[i] == 0) continue;
        const std::size_t from = i >= 2 ? i - 2 : 0;
        double total = 0;
        for (std::size_t j = from; j <= i; ++j) total += d[j];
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
    const double scale = largest <= e ? 1 : largest / e;
    const int third = a.Third();
    const int yPc = a.T + 20 + Round(third);
    for (std::size_t i = 0; i < b.size(); ++i) {
        if (b[i] == 0) continue;
        const int x1 = std::min(a.R - 61, a.X0 + Round(double(i) * a.W / 239));
        int x2 = a.X0 - 1 + Round(double(i + 1) * a.W / 239);
        if (x2 == x1) x2 = x1 + 2;
        x2 = std::min(x2, a.R - 61);
        const double t = a.pc + b[i] / 10 / scale;
        const int yt = a.T + 20 + Round(third * (a.pc - t) / (a.top - a.pc) + third);
        const TColor color = colors[b[i] > 0 ? kRiseColor : kFallColor];
        FillSolidRect(canvas, {x1, std::min(yt, yPc), std::max(x2, x1 + 1), std::max(yt, yPc) + 1}, color);
    }
}

TPriceRange StockPriceRange(double pc, double high, double low, std::span<const TL2LocadMinuteData> minutes,
                            std::span<const float> lowering, std::span<const float> raising, int gridCount,
                            bool threeDecimals) {
    double hi = high > 0 ? high : pc;
    double lo = low > 0 ? low : pc;
    for (const auto& m : minutes) {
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
    return {pc + span, pc - span};
}

}  // namespace velmora

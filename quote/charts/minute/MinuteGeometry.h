// Geometry, number texts and the shared layers of the two intraday charts.
#pragma once

#include <QRect>
#include <QString>
#include <algorithm>
#include <cstdint>
#include <span>
#include <vector>

#include "quote/hub/TimeUtil.h"
#include "quote/hub/records/QuoteRecords.h"
#include "quote/panels/Canvas.h"
#include "quote/panels/ColorTheme.h"
#include "quote/panels/NumberText.h"

namespace velmora {

// Pixels: values far off the screen are held to a range an int can carry.
inline int Round(double value) { return static_cast<int>(SafeRound(std::clamp(value, -1e9, 1e9))); }

// The chart rectangle and the scales every part of an intraday chart is placed by.
struct TMinuteAxis {
    int L = 0, T = 0, R = 0, B = 0;
    int X0 = 0, W = 0, C = 0, Ym = 0;
    int first = 10;       // axis index at X0
    double pc = 0;        // previous close
    double top = 0;       // price at the top of the scale

    // C is the height the scales use: B - T - 55 on the Level-2 chart, B - T - 35 on the history chart.
    static TMinuteAxis Of(int l, int t, int r, int b, int heightLoss, int firstIndex, double prevClose, double topPrice) {
        TMinuteAxis a;
        a.L = l, a.T = t, a.R = r, a.B = b;
        a.X0 = l + 62;
        a.W = r - l - 122;
        a.C = b - t - heightLoss;
        a.Ym = t + 20 + a.C / 3;
        a.first = firstIndex;
        a.pc = prevClose;
        a.top = topPrice;
        return a;
    }
    int Third() const { return C / 3; }
    // x of axis index i.
    int X(int i) const { return std::min(X0 + Round(double(i - first) * W / (250 - first)), R - 61); }
    // y of a price, unclamped; 0 when the scale has no span.
    int Y(double price) const {
        if (top == pc) return Ym;
        return Round(Ym - (price - pc) * Third() / (top - pc));
    }
};

// A text the chart drew: tests and pictures read the texts back from the log.
struct TDrawnText {
    QString text;
    int x = 0, y = 0;  // where the text was placed (its right end when right-aligned)
    TColor color = 0;
};

struct TTextLog {
    std::vector<TDrawnText> texts;
    void Clear() { texts.clear(); }
    void Out(TCanvas& canvas, int x, int y, const QString& text, TColor color);
    void Right(TCanvas& canvas, int x, int y, const QString& text, TColor color);
};

// Number pictures: "#0.00" and friends (FixedText is the panels').
QString PercentText(double value);  // "#0.00%" of a value already in percent
QString PriceText(double value, bool threeDecimals);

void SetFont(TCanvas& canvas, const char* name, int size, TColor color);
void DotHLine(TCanvas& canvas, int x1, int y, int x2, TColor color, int step);
void DotVLine(TCanvas& canvas, int x, int y1, int y2, TColor color, int step);
void Line(TCanvas& canvas, int x1, int y1, int x2, int y2, TColor color);

// One-pixel lines of one colour collected and painted in one go: a day's series is hundreds of
// segments, and painting them one by one costs most of a paint. The pixels are the canvas's own
// (the minor coordinate rounded at each step of the major one, the end point left out).
class TLineBatch {
public:
    void MoveTo(int x, int y) { pos_ = {x, y}; }
    void LineTo(int x, int y);
    // A vertical run from y1 to y2 without y2, as a canvas line between them draws it.
    void VLine(int x, int y1, int y2);
    bool Empty() const { return rects_.empty(); }
    // Paints what was collected with the canvas's painter and starts over.
    void Draw(TCanvas& canvas, TColor color);

private:
    std::vector<QRect> rects_;
    TPoint pos_;
};

// The momentum bars an index chart draws around its previous-close line: the 3-minute average of
// the continuous-trading prices, its changes smoothed over three minutes plus the opening gap.
// K is 100 for a Shanghai index, else 50. Nothing when the figures do not allow a scale.
struct TMomentumInput {
    double pc = 0, open = 0, price = 0, high = 0, low = 0;
    double k = 50;
};
// The bar values b[i] (i = 0 .. records - 12), empty when nothing is drawn.
std::vector<double> MomentumBars(std::span<const TL2LocadMinuteData> minutes, const TMomentumInput& input,
                                 double topPrice);
void DrawMomentumBars(TCanvas& canvas, const ColorBlock& colors, const TMinuteAxis& axis,
                      std::span<const TL2LocadMinuteData> minutes, const TMomentumInput& input);

// The top of an intraday chart's volume scale: 1.1 times the largest volume of the minutes from
// `first` on (a share's from its first record, so the opening auction's bar stands on the scale
// too). 0 when there is no minute from `first` or the largest volume is above `most`.
float VolumeScaleTop(std::span<const TL2LocadMinuteData> minutes, std::size_t first, float most);

// The price range both charts give a stock: the day's extremes widened by every minute price
// (and by `extra` prices), symmetric around pc and at least N ticks or 1 % on each side, widened
// to a whole number of ticks per gridline (gridCount lines a half).
struct TPriceRange {
    double top = 0, bottom = 0;
};
TPriceRange StockPriceRange(double pc, double high, double low, std::span<const TL2LocadMinuteData> minutes,
                            std::span<const float> lowering, std::span<const float> raising, int gridCount,
                            bool threeDecimals);

}  // namespace velmora

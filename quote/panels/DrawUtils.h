// Drawing helpers shared by the owner-drawn views.
#pragma once

#include <QString>

#include "quote/panels/Canvas.h"

namespace velmora {

// Drawing helpers shared by the owner-drawn views. They draw with the canvas's current pen, brush
// and font unless stated, and leave the pen colour, brush style and font as they set them.

void DrawTextRight(TCanvas& canvas, int x, int y, const QString& text);  // text ending at x, top at y
void DrawTextCenter(TCanvas& canvas, int x1, int x2, int y, const QString& text);
void DrawLine(TCanvas& canvas, int x1, int y1, int x2, int y2, TColor color);
void DrawHLine(TCanvas& canvas, int x1, int y, int x2, TColor color);
void DrawVLine(TCanvas& canvas, int x, int y1, int y2, TColor color);
// Rectangle outlined in the colour, its inside painted with the canvas's current brush.
void DrawFrameRect(TCanvas& canvas, int x1, int y1, int x2, int y2, TColor color);
// Fills with a solid brush of the colour and leaves the brush clear.
void FillSolidRect(TCanvas& canvas, const TRect& rect, TColor color);
// One pixel at every step-th x from min(x1, x2) up to max(x1, x2); at least one pixel.
void DrawDotHLine(TCanvas& canvas, int x1, int y, int x2, TColor color, int step);
// One pixel at every step-th y from y1 while y <= y2 (no swapping); at least one pixel.
void DrawDotVLine(TCanvas& canvas, int x, int y1, int y2, TColor color, int step);

// Prices: the integer part in the normal font and the decimals right after it in a smaller,
// underlined font, without a decimal point; percentages always show two decimals.
void DrawPriceRight(TCanvas& canvas, int x, int y, float value, TColor color, bool threeDecimals, bool percent);
void DrawPriceRightSmall(TCanvas& canvas, int x, int y, float value, TColor color, bool threeDecimals,
                         bool percent);
void DrawPriceLeft(TCanvas& canvas, int x, int y, float value, TColor color, bool threeDecimals, bool percent);

struct TPriceTexts {
  QString integerPart;  // with a leading "-" unless the value is 0 or more
  QString decimals;
};
TPriceTexts SplitPrice(float value, bool threeDecimals, bool percent);

// Prices of code-table classes 3 to 6 are shown with three decimals, all others with two.
constexpr bool UsesThreeDecimals(int codeTableClass) { return codeTableClass >= 3 && codeTableClass <= 6; }

// A small horizontal arrow with its tip at (x, y).
void DrawArrow(TCanvas& canvas, int x, int y, bool pointsRight, TColor color);

// The point where the line through p1 and p2 meets the line through p3 and p4. Parallel lines have
// no such point: the result is false and point is p1.
bool LineIntersection(TPoint p1, TPoint p2, TPoint p3, TPoint p4, TPoint& point);

}  // namespace velmora

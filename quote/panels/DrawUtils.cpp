// Drawing helpers: frames, numbers, arrows and clipped lines.
#include "quote/panels/DrawUtils.h"

#include "quote/hub/TimeUtil.h"

#include <QPainter>
#include <QPen>
#include <QPolygon>

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace velmora {

namespace {

// Draws text, lines, dotted lines, split prices and arrows on a canvas, and computes where two
// lines cross. The helpers work by changing the canvas's pen, brush and font and mostly leave them
// changed, so a caller sets what it needs again afterwards. Dotted lines prepare the pen, count
// their dots and hand a position function to DrawDots; the price functions share SplitPrice and
// differ in fonts and anchoring.
void DotPixel(TCanvas& canvas, int x, int y) {
  canvas.MoveTo(x, y);
  canvas.LineTo(x + 1, y);
}

void PrepareDotPen(TCanvas& canvas, TColor color) {
  canvas.Brush.Style = bsClear;
  canvas.Pen.Width = 1;
  canvas.Pen.Style = psSolid;
  canvas.Pen.Color = color;
}

}  // namespace

// The width is measured in the current font, so the caller must set the font first.
void DrawTextRight(TCanvas& canvas, int x, int y, const QString& text) {
  canvas.TextOut(x - canvas.TextWidth(text), y, text);
}

// Text wider than the span sticks out on both sides: 60 pixels between 10 and 50 start at 10 - 10
// = 0.
void DrawTextCenter(TCanvas& canvas, int x1, int x2, int y, const QString& text) {
  canvas.TextOut(x1 + (x2 - x1 - canvas.TextWidth(text)) / 2, y, text);
}

void DrawLine(TCanvas& canvas, int x1, int y1, int x2, int y2, TColor color) {
  canvas.Pen.Color = color;
  canvas.MoveTo(x1, y1);
  canvas.LineTo(x2, y2);
}

void DrawHLine(TCanvas& canvas, int x1, int y, int x2, TColor color) { DrawLine(canvas, x1, y, x2, y, color); }

void DrawVLine(TCanvas& canvas, int x, int y1, int y2, TColor color) { DrawLine(canvas, x, y1, x, y2, color); }

// The inside is filled with the current brush, so a bare outline needs a clear one.
void DrawFrameRect(TCanvas& canvas, int x1, int y1, int x2, int y2, TColor color) {
  canvas.Pen.Color = color;
  canvas.Rectangle(x1, y1, x2, y2);
}

void FillSolidRect(TCanvas& canvas, const TRect& rect, TColor color) {
  canvas.Brush.Style = bsSolid;
  canvas.Brush.Color = color;
  canvas.FillRect(rect);
  // Left clear so that text drawn next does not paint a background; a caller that wants a filled
  // shape must set it solid again.
  canvas.Brush.Style = bsClear;
}

// The dots of a dotted line go to the painter in one call: the grids of the Level-2 tables draw
// thousands of them a paint. Without a painter, with a pen mode other than copy, or for an
// absurdly long line the canvas draws them one by one, by its own rules.
template <class DotAt>
void DrawDots(TCanvas& canvas, std::int64_t count, DotAt dotAt, TColor color) {
  constexpr std::int64_t kBatchLimit = 1 << 16;
  QPainter* painter = canvas.Painter();
  if (painter == nullptr || canvas.Pen.Mode != pmCopy || count > kBatchLimit) {
    for (std::int64_t i = 0; i < count; ++i) {
      const TPoint dot = dotAt(i);
      DotPixel(canvas, dot.X, dot.Y);
    }
    return;
  }
  QPolygon dots(static_cast<int>(count));
  for (std::int64_t i = 0; i < count; ++i) {
    const TPoint dot = dotAt(i);
    dots.setPoint(int(i), dot.X, dot.Y);
  }
  painter->setCompositionMode(QPainter::CompositionMode_SourceOver);
  // Width 0 is Qt's cosmetic pen, one pixel wide whatever the painter's scale.
  painter->setPen(QPen(ToQColor(color), 0));
  painter->drawPoints(dots);
  // Both callers pass a count of at least 1, so a last dot exists.
  const TPoint last = dotAt(count - 1);
  canvas.MoveTo(last.X + 1, last.Y);  // where the last one-pixel segment would have left the pen
}

// A step below 1 would never reach the end; it draws the first pixel only.
void DrawDotHLine(TCanvas& canvas, int x1, int y, int x2, TColor color, int step) {
  PrepareDotPen(canvas, color);
  // The ends may come in either order, and dots start from the left one: 10 to 20 with step 3
  // gives 10 / 3 + 1 = 4 dots, at 10, 13, 16 and 19.
  const std::int64_t first = std::min(x1, x2);
  const std::int64_t count = step > 0 ? (std::int64_t(std::max(x1, x2)) - first) / step + 1 : 1;
  DrawDots(canvas, count, [&](std::int64_t i) { return TPoint{int(first + i * step), y}; }, color);
}

void DrawDotVLine(TCanvas& canvas, int x, int y1, int y2, TColor color, int step) {
  PrepareDotPen(canvas, color);
  // Unlike the horizontal line, the ends are not swapped: y2 above y1 gives a single dot at y1.
  const std::int64_t count = step > 0 && y2 >= y1 ? (std::int64_t(y2) - y1) / step + 1 : 1;
  DrawDots(canvas, count, [&](std::int64_t i) { return TPoint{x, int(y1 + i * step)}; }, color);
}

TPriceTexts SplitPrice(float value, bool threeDecimals, bool percent) {
  const int digits = threeDecimals && !percent ? 3 : 2;
  const int scale = digits == 3 ? 1000 : 100;
  // Rounding the whole scaled value once lets a carry reach the integer part: 9.996 becomes 1000,
  // then "10" and "00". Rounding the decimals alone could yield 100.
  const std::int64_t scaled = SafeRound(std::fabs(double(value)) * scale);
  TPriceTexts texts;
  texts.integerPart = QString::number(scaled / scale);
  texts.decimals = QStringLiteral("%1").arg(scaled % scale, digits, 10, QLatin1Char('0'));
  // The sign goes onto the text because an integer part of 0 cannot hold it: -0.5 gives "-0" and
  // "50".
  if (!(value >= 0)) {
    texts.integerPart.prepend(QLatin1Char('-'));
  }
  return texts;
}

// Works leftwards from x, so the decimals and percent sign are measured first, each at the size it
// is drawn in. With decimals 12 wide, no percent and x 100, the integer part ends at 88 and the
// underlined decimals start at 89; no decimal point is drawn.
void DrawPriceRight(TCanvas& canvas, int x, int y, float value, TColor color, bool threeDecimals, bool percent) {
  const TPriceTexts texts = SplitPrice(value, threeDecimals, percent);
  TFont& font = canvas.Font;
  font.Charset = GB2312_CHARSET;
  font.Name = QStringLiteral("宋体");
  font.Color = color;
  font.Size = 11;
  const int percentWidth = percent ? canvas.TextWidth(QStringLiteral("%")) + 1 : 0;
  font.Size = 9;
  const int decimalsWidth = canvas.TextWidth(texts.decimals);
  canvas.Brush.Style = bsClear;
  font.Size = 11;
  font.Style = 0;
  DrawTextRight(canvas, x - decimalsWidth - percentWidth, y, texts.integerPart);
  font.Size = 9;
  font.Style = fsUnderline;
  canvas.TextOut(x - decimalsWidth - percentWidth + 1, y + 1, texts.decimals);
  font.Style = 0;
  if (percent) {
    font.Size = 11;
    canvas.TextOut(x - percentWidth + 3, y, QStringLiteral("%"));
  }
}

void DrawPriceRightSmall(TCanvas& canvas, int x, int y, float value, TColor color, bool threeDecimals,
                         bool percent) {
  const TPriceTexts texts = SplitPrice(value, threeDecimals, percent);
  TFont& font = canvas.Font;
  font.Charset = DEFAULT_CHARSET;
  font.Color = color;
  font.Name = QStringLiteral("Verdana");
  // A fixed gap, not a measured one: the sign is drawn in another font, set at the end.
  const int percentGap = percent ? 9 : 0;
  font.Size = 7;
  const int decimalsWidth = canvas.TextWidth(texts.decimals);
  canvas.Brush.Style = bsClear;
  font.Size = 9;
  font.Style = 0;
  DrawTextRight(canvas, x - decimalsWidth - percentGap - 1, y, texts.integerPart);
  font.Size = 7;
  font.Style = fsUnderline;
  canvas.TextOut(x - decimalsWidth - percentGap, y, texts.decimals);
  font.Style = 0;
  if (percent) {
    font.Charset = GB2312_CHARSET;
    font.Name = QStringLiteral("宋体");
    font.Size = 11;
    canvas.TextOut(x - percentGap + 1, y, QStringLiteral("%"));
  }
}

void DrawPriceLeft(TCanvas& canvas, int x, int y, float value, TColor color, bool threeDecimals, bool percent) {
  const TPriceTexts texts = SplitPrice(value, threeDecimals, percent);
  TFont& font = canvas.Font;
  font.Charset = DEFAULT_CHARSET;
  font.Color = color;
  font.Name = QStringLiteral("Verdana");
  font.Size = 9;
  font.Style = 0;
  canvas.TextOut(x, y, texts.integerPart);
  // Each width is taken while the font that drew the text is still set; measuring after the size
  // change would misplace the next part.
  const int integerWidth = canvas.TextWidth(texts.integerPart);
  font.Size = 7;
  font.Style = fsUnderline;
  canvas.TextOut(x + integerWidth + 1, y, texts.decimals);
  const int decimalsWidth = canvas.TextWidth(texts.decimals);
  font.Style = 0;
  font.Size = 9;
  if (percent) {
    canvas.TextOut(x + integerWidth + decimalsWidth + 1, y, QStringLiteral("%"));
  }
}

// The tip is at (x, y) and side turns the barbs and the ten-pixel shaft away from it. The lower
// barb aims one pixel further than the upper one starts, since a line leaves out its end point.
void DrawArrow(TCanvas& canvas, int x, int y, bool pointsRight, TColor color) {
  canvas.Pen.Width = 1;
  canvas.Pen.Color = color;
  const int side = pointsRight ? -1 : 1;
  canvas.MoveTo(x + 2 * side, y - 2);
  canvas.LineTo(x, y);
  canvas.LineTo(x + 3 * side, y + 3);
  canvas.MoveTo(x, y);
  canvas.LineTo(x + 10 * side, y);
}

// Treats both pairs as endless lines, so the crossing may lie outside the given points. For
// (0,0)-(10,10) and (0,10)-(10,0), t is -100 / -200 = 0.5 and the point (5,5).
bool LineIntersection(TPoint p1, TPoint p2, TPoint p3, TPoint p4, TPoint& point) {
  using Wide = std::int64_t;
  const Wide numerator = (Wide(p4.X) - p3.X) * (Wide(p1.Y) - p3.Y) - (Wide(p4.Y) - p3.Y) * (Wide(p1.X) - p3.X);
  const Wide denominator = (Wide(p4.Y) - p3.Y) * (Wide(p2.X) - p1.X) - (Wide(p4.X) - p3.X) * (Wide(p2.Y) - p1.Y);
  // Parallel lines, or a pair whose two points coincide, have no single crossing; point still gets
  // a defined value, p1.
  if (denominator == 0) {
    point = p1;
    return false;
  }
  const double t = double(numerator) / double(denominator);
  point = {int(p1.X + SafeRound(t * double(Wide(p2.X) - p1.X))),
           int(p1.Y + SafeRound(t * double(Wide(p2.Y) - p1.Y)))};
  return true;
}

}  // namespace velmora

// The drawing surface of the owner-drawn views: pen, brush, font and text in pixels.
#pragma once

#include <QColor>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QString>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <span>
#include <vector>

#include "quote/panels/Color.h"
#include "quote/panels/Geometry.h"

class QGlyphRun;
class QPainter;
class QPaintDevice;

namespace velmora {

// Drawing surface of the owner-drawn views. Every coordinate rule is the one the views were designed
// against: lines leave out their end point, rectangles and fills leave out their right and bottom
// edges, text is placed by the top-left corner of its cell, colours are 0x00BBGGRR, font sizes are
// points at 96 DPI, and nothing is antialiased. The pen mode applies to lines and shapes; fills,
// frames, text and bitmaps always copy.

enum TPenStyle { psSolid, psDash, psDot, psClear };
enum TPenMode { pmCopy, pmXor, pmNotXor };
enum TBrushStyle { bsSolid, bsClear };

using TFontStyles = std::uint8_t;
constexpr TFontStyles fsBold = 1;
constexpr TFontStyles fsUnderline = 2;
constexpr TFontStyles fsStrikeOut = 4;

// Character sets the drawing code names. The substitute fonts cover both scripts, so the value
// does not change what is drawn.
constexpr int DEFAULT_CHARSET = 1;
constexpr int GB2312_CHARSET = 134;

struct TPen {
  TColor Color = clBlack;
  int Width = 1;  // 0 and 1 both draw one-pixel lines
  TPenStyle Style = psSolid;
  TPenMode Mode = pmCopy;
};

// A solid brush also paints the gaps of dotted and dashed lines and the cell behind text;
// a clear brush leaves them alone.
struct TBrush {
  TColor Color = clWhite;
  TBrushStyle Style = bsSolid;
};

// A new canvas starts with the font of the main window: "宋体", 9 points, black.
struct TFont {
  QString Name = QStringLiteral("宋体");
  int Size = 9;  // points; the pixel size is Size * 96 / 72, rounded
  TColor Color = clBlack;
  TFontStyles Style = 0;
  int Charset = DEFAULT_CHARSET;
};

QColor ToQColor(TColor color);
int FontPixelSize(int points);

// A picture drawn with TCanvas::Draw. When Transparent is set, every pixel of the colour of the
// lower-left pixel is left out.
class TBitmap {
 public:
  bool Transparent = false;

  // Loads a picture file; a missing or unreadable file leaves the bitmap empty and returns false.
  bool LoadFromFile(const QString& path);
  void Assign(const QImage& image);

  bool Empty() const { return image_.isNull(); }
  int Width() const { return image_.width(); }
  int Height() const { return image_.height(); }
  TColor TransparentColor() const;
  const QImage& Image() const { return image_; }

 private:
  friend class TCanvas;
  const QImage& ImageToDraw() const;

  QImage image_;
  mutable QImage masked_;  // image_ with the transparent colour cut out, made on first use
};

class TCanvas {
 public:
  TCanvas();
  ~TCanvas();
  TCanvas(const TCanvas&) = delete;
  TCanvas& operator=(const TCanvas&) = delete;

  TPen Pen;
  TBrush Brush;
  TFont Font;

  // Drawing goes to this painter until another one (or none) is attached; without a painter
  // drawing does nothing and measuring text still works. TCanvasScope attaches for a paint.
  void Attach(QPainter* painter);
  QPainter* Painter() const { return painter_; }

  TPoint PenPos() const { return penPos_; }
  void MoveTo(int x, int y);
  void LineTo(int x, int y);  // from the pen position to (x, y), without (x, y) itself
  void Polyline(std::span<const TPoint> points);
  void Polyline(std::initializer_list<TPoint> points) { Polyline(std::span(points.begin(), points.size())); }
  void Polygon(std::span<const TPoint> points);
  void Polygon(std::initializer_list<TPoint> points) { Polygon(std::span(points.begin(), points.size())); }

  // Outline x1..x2-1, y1..y2-1 with the pen, inside filled with the brush. With a clear pen only
  // the fill is drawn, one pixel smaller on the right and at the bottom.
  void Rectangle(int x1, int y1, int x2, int y2);
  void Rectangle(const TRect& rect) { Rectangle(rect.Left, rect.Top, rect.Right, rect.Bottom); }
  void Ellipse(int x1, int y1, int x2, int y2);
  // The wedge of the ellipse in (x1, y1, x2, y2) from the radial through (x3, y3) counter-clockwise
  // to the radial through (x4, y4); equal radials give the whole ellipse.
  void Pie(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4);
  void FillRect(const TRect& rect);   // the brush, without the right and bottom edges
  void FrameRect(const TRect& rect);  // a one-pixel border of the rectangle in the brush colour
  void Draw(int x, int y, const TBitmap& bitmap);

  // Text with the top-left corner of its cell at (x, y); the cell is filled with the brush unless
  // the brush is clear. Moves the pen position to the end of the text.
  void TextOut(int x, int y, const QString& text);
  // Text at (x, y) clipped to the rectangle; a solid brush fills the whole rectangle first.
  void TextRect(const TRect& rect, int x, int y, const QString& text);
  int TextWidth(const QString& text) const;
  int TextHeight(const QString& text) const;

  void SetClipRect(const TRect& rect);
  void ResetClip();

 private:
  struct Face;
  struct TextLine;
  Face& CurrentFace() const;
  int Shape(const Face& face, const QString& text, QList<QGlyphRun>* runs) const;
  TextLine LaidOut(const Face& face, const QString& text) const;
  void DrawTextLine(const Face& face, int x, int y, const TextLine& line);
  void UsePenMode();
  void UseCopyMode();
  void FillArea(std::int64_t left, std::int64_t top, std::int64_t right, std::int64_t bottom, const QColor& color);
  void ThinLine(TPoint from, TPoint to, std::int64_t& phase);
  void ThinClosedLine(std::span<const TPoint> points);
  void Border(std::int64_t left, std::int64_t top, std::int64_t right, std::int64_t bottom, const QColor& color);
  void WideLines(std::span<const TPoint> points, bool closed);
  void ApplyShapePenAndBrush();
  QRect VisibleArea() const;

  QPainter* painter_ = nullptr;
  TPoint penPos_;
  std::int64_t dashPhase_ = 0;  // position in the dot or dash pattern, restarted by MoveTo
  mutable std::vector<std::unique_ptr<Face>> faces_;
  mutable Face* lastFace_ = nullptr;
  std::vector<QRect> onRuns_, offRuns_;  // scratch space of ThinLine
};

// Attaches a canvas to a painter (or to a new painter on a widget or image) for one paint and
// restores the previous attachment afterwards.
class TCanvasScope {
 public:
  TCanvasScope(TCanvas& canvas, QPainter& painter);
  TCanvasScope(TCanvas& canvas, QPaintDevice& device);
  ~TCanvasScope();
  TCanvasScope(const TCanvasScope&) = delete;
  TCanvasScope& operator=(const TCanvasScope&) = delete;

 private:
  TCanvas& canvas_;
  QPainter* previous_;
  std::unique_ptr<QPainter> owned_;
};

}  // namespace velmora

// The canvas over QPainter.
#include "quote/panels/Canvas.h"

#include <QFont>
#include <QFontMetrics>
#include <QGlyphRun>
#include <QHash>
#include <QPaintDevice>
#include <QPainter>
#include <QPen>
#include <QPolygon>
#include <QRawFont>
#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <utility>

namespace velmora {

namespace {

// Draws lines, shapes, bitmaps and text through a QPainter with exact control over which pixels
// are touched. Callers set Pen, Brush and Font and then call a drawing method, which puts the
// matching state on the painter attached by Attach or a TCanvasScope. One-pixel lines and borders
// are worked out here pixel by pixel, while wide pens, ellipses and pies go to Qt. Text is laid
// out glyph by glyph in cached faces, so measuring works without a painter, whereas drawing
// without one does nothing.
constexpr const char* kChinese = "WenQuanYi Micro Hei";
constexpr const char* kSans = "DejaVu Sans";
constexpr const char* kMono = "DejaVu Sans Mono";

// The installed font that stands in for each font name the views ask for; other names get the
// Chinese font. The Chinese fonts the views name have a character cell exactly one em high; their
// substitute is placed in a cell of the same height, so that rows measured with TextHeight keep
// their designed heights.
struct FontMapping {
  const char* name;
  const char* family;
  // True gives the face a cell exactly as high as its pixel size instead of the substitute font's
  // own height.
  bool emHighCell;
};
constexpr FontMapping kFontMappings[] = {
    {"宋体", kChinese, true},    {"SimSun", kChinese, true}, {"黑体", kChinese, true},
    {"楷体_GB2312", kChinese, true}, {"System", kChinese, false}, {"Verdana", kSans, false},
    {"Arial", kSans, false},     {"Tahoma", kSans, false},   {"Courier New", kMono, false},
};
constexpr FontMapping kOtherFonts{"", kChinese, false};

// Ignores case. The result refers to a constant table, so it stays valid.
const FontMapping& MappingFor(const QString& name) {
  for (const FontMapping& mapping : kFontMappings) {
    if (name.compare(QString::fromUtf8(mapping.name), Qt::CaseInsensitive) == 0) {
      return mapping;
    }
  }
  return kOtherFonts;
}

// Pixel patterns of one-pixel dotted and dashed lines: pixels on, then pixels off.
bool PatternOn(TPenStyle style, std::int64_t position) {
  switch (style) {
    case psDot:
      // Positions 0 to 2 are on, 3 to 5 off, then it repeats. Positions count from the start of
      // the line and must not be negative.
      return position % 6 < 3;
    case psDash:
      return position % 24 < 18;
    default:
      return true;
  }
}

// The same patterns for lines that Qt draws. Qt measures dashes in pen widths, so they grow with a
// wide pen.
void ApplyPattern(QPen& pen, TPenStyle style) {
  if (style == psDot) {
    pen.setDashPattern({3, 3});
  } else if (style == psDash) {
    pen.setDashPattern({18, 6});
  }
}

// C++ division rounds towards zero, but the line walk needs rounding down: -3 / 2 gives -1 with a
// remainder, and the differing signs lower it to -2. The operands are 128 bits wide because the
// numerator is a product of 64-bit values.
std::int64_t FloorDiv(__int128 numerator, __int128 denominator) {
  __int128 quotient = numerator / denominator;
  if ((numerator % denominator != 0) && ((numerator < 0) != (denominator < 0))) {
    --quotient;
  }
  return std::int64_t(quotient);
}


// The box Qt draws a shape in so that its outline covers x1..x2-1 and y1..y2-1 (x1 <= x2, y1 <= y2).
QRect ShapeBox(int x1, int y1, int x2, int y2) {
  // Qt's outline covers one pixel more than the box's width: from 10 to 20 the box is 9 wide and
  // the outline covers 10 to 19. The 64-bit difference and the cap keep extreme coordinates from
  // overflowing an int.
  const auto extent = [](int low, int high) {
    return int(std::min<std::int64_t>(std::int64_t(high) - low - 1, std::numeric_limits<int>::max()));
  };
  return QRect(x1, y1, extent(x1, x2), extent(y1, y2));
}

QPolygon ToPolygon(std::span<const TPoint> points) {
  QPolygon polygon;
  polygon.reserve(int(points.size()));
  for (const TPoint& point : points) {
    polygon << QPoint(point.X, point.Y);
  }
  return polygon;
}

}  // namespace

QColor ToQColor(TColor color) { return QColor(RedOf(color), GreenOf(color), BlueOf(color)); }

// Points to pixels at 96 per inch: 9 points give 12 pixels. At least 1, since Qt does not accept a
// pixel size of 0.
int FontPixelSize(int points) { return std::max(1, int(std::lround(points * 4.0 / 3.0))); }

// ---------------------------------------------------------------------------------------------
// TBitmap

bool TBitmap::LoadFromFile(const QString& path) {
  QImage loaded;
  const bool ok = loaded.load(path);
  // A failed load empties the bitmap rather than keeping the old picture.
  Assign(ok ? loaded : QImage());
  return ok;
}

void TBitmap::Assign(const QImage& image) {
  image_ = image;
  // The masked copy belongs to the old image; ImageToDraw makes a new one when needed.
  masked_ = QImage();
}

// The bottom-left pixel sets the transparent colour; an empty bitmap answers black.
TColor TBitmap::TransparentColor() const {
  if (image_.isNull()) {
    return clBlack;
  }
  const QRgb pixel = image_.pixel(0, image_.height() - 1);
  return ColorFromRgb(std::uint8_t(qRed(pixel)), std::uint8_t(qGreen(pixel)), std::uint8_t(qBlue(pixel)));
}

// The masked copy is made on the first transparent draw and kept until Assign. Pixels that match
// the bottom-left one, alpha ignored, become fully transparent.
const QImage& TBitmap::ImageToDraw() const {
  if (!Transparent || image_.isNull()) {
    return image_;
  }
  if (masked_.isNull()) {
    // This format has one 32-bit QRgb per pixel, which the cast of the scan line below relies on.
    masked_ = image_.convertToFormat(QImage::Format_ARGB32);
    const QRgb key = image_.pixel(0, image_.height() - 1) & RGB_MASK;
    for (int y = 0; y < masked_.height(); ++y) {
      auto* line = reinterpret_cast<QRgb*>(masked_.scanLine(y));
      for (int x = 0; x < masked_.width(); ++x) {
        if ((line[x] & RGB_MASK) == key) {
          line[x] = 0;
        }
      }
    }
  }
  return masked_;
}

// ---------------------------------------------------------------------------------------------
// TCanvas

// A text turned into glyphs in one face: runs of glyphs per font, with the baseline at 0.
struct TCanvas::TextLine {
  QList<QGlyphRun> runs;
  int width = 0;
};

// A font as the canvas uses it, found by name, size and boldness. The rows and the ascent are
// offsets down from the top of the text cell.
struct TCanvas::Face {
  QString name;
  int size;
  bool bold;
  QRawFont primary;   // the installed font standing in for the name
  QRawFont fallback;  // the Chinese font, for characters the primary font lacks (invalid when the same)
  int ascent;
  int height;
  int underlineRow;
  int strikeOutRow;
  int lineWidth;
  // The texts drawn lately in this face, laid out: tables draw the same cell texts paint after
  // paint, and laying a text out (glyph look-ups, runs) costs more than drawing it.
  mutable QHash<QString, TextLine> lines;
};

namespace {

QFont MakeFont(const QString& family, int pixels, bool bold) {
  QFont font(family);
  font.setPixelSize(pixels);
  font.setBold(bold);
  // Advances are added up glyph by glyph in Shape, so kerning must not shift them.
  font.setKerning(false);
  font.setStyleStrategy(QFont::NoAntialias);
  return font;
}

}  // namespace

// Glyphs character by character from the primary font or, for characters it lacks, from the
// fallback. Like the drawing interface the views were designed for, there is no kerning or shaping,
// which Chinese and Latin texts do not need. Without `runs` only the width is worked out.
int TCanvas::Shape(const Face& face, const QString& text, QList<QGlyphRun>* runs) const {
  QList<quint32> glyphs;
  QList<QPointF> positions;
  const QRawFont* runFont = nullptr;
  // Closes the current run. When only the width is wanted no glyphs are collected, so it does
  // nothing.
  const auto flush = [&] {
    if (runs != nullptr && !glyphs.isEmpty()) {
      QGlyphRun run;
      run.setRawFont(*runFont);
      run.setGlyphIndexes(glyphs);
      run.setPositions(positions);
      runs->push_back(run);
      glyphs.clear();
      positions.clear();
    }
  };
  qreal x = 0;
  for (qsizetype i = 0; i < text.size();) {
    // A surrogate pair is one character in two units; an unpaired half is looked up alone.
    const int length = text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate() ? 2 : 1;
    const QRawFont* font = &face.primary;
    quint32 glyph = 0;
    int count = 1;
    face.primary.glyphIndexesForChars(text.constData() + i, length, &glyph, &count);
    // Glyph 0 means that the font lacks the character. If the fallback lacks it too, the primary
    // font's missing-glyph sign stays.
    if (glyph == 0 && face.fallback.isValid()) {
      quint32 fallbackGlyph = 0;
      count = 1;
      face.fallback.glyphIndexesForChars(text.constData() + i, length, &fallbackGlyph, &count);
      if (fallbackGlyph != 0) {
        glyph = fallbackGlyph;
        font = &face.fallback;
      }
    }
    // A glyph run holds one font, so a change of font closes it; flush must come before `runFont`
    // changes, because it still needs the old font.
    if (font != runFont) {
      flush();
      runFont = font;
    }
    QPointF advance;
    font->advancesForGlyphIndexes(&glyph, &advance, 1);
    if (runs != nullptr) {
      glyphs.push_back(glyph);
      positions.push_back(QPointF(x, 0));
    }
    x += advance.x();
    i += length;
  }
  flush();
  // Only the sum is rounded, so fractional advances do not add up to an error over a long text.
  return qRound(x);
}

// Returns a copy, so the line stays valid when a later text empties the cache.
TCanvas::TextLine TCanvas::LaidOut(const Face& face, const QString& text) const {
  constexpr qsizetype kMaxLines = 4096;  // a few screens of distinct texts
  auto& lines = face.lines;
  if (const auto found = lines.constFind(text); found != lines.cend()) {
    return *found;
  }
  // A full cache is emptied whole; texts still in use are laid out again at their next draw.
  if (lines.size() >= kMaxLines) {
    lines.clear();
  }
  TextLine line;
  line.width = Shape(face, text, &line.runs);
  lines.insert(text, line);
  return line;
}

TCanvas::TCanvas() = default;
TCanvas::~TCanvas() = default;

// Null detaches the canvas. Smoothing is turned off because the drawing here counts on whole
// pixels, above all with exclusive-or pens.
void TCanvas::Attach(QPainter* painter) {
  painter_ = painter;
  if (painter_ != nullptr) {
    painter_->setRenderHint(QPainter::Antialiasing, false);
    painter_->setRenderHint(QPainter::TextAntialiasing, false);
    painter_->setBackgroundMode(Qt::TransparentMode);
  }
}

// Tries the face used last, then the other cached ones, and otherwise builds and keeps a new one.
// Faces are held by pointer, so `lastFace_` and returned references survive the list's growth.
TCanvas::Face& TCanvas::CurrentFace() const {
  const bool bold = (Font.Style & fsBold) != 0;
  const auto matches = [&](const Face& face) {
    return face.size == Font.Size && face.bold == bold && face.name == Font.Name;
  };
  if (lastFace_ != nullptr && matches(*lastFace_)) {
    return *lastFace_;
  }
  for (const auto& face : faces_) {
    if (matches(*face)) {
      lastFace_ = face.get();
      return *face;
    }
  }
  const FontMapping& mapping = MappingFor(Font.Name);
  const int pixels = FontPixelSize(Font.Size);
  const QString family = QString::fromUtf8(mapping.family);
  const QFont font = MakeFont(family, pixels, bold);
  const QFontMetrics metrics(font);
  int ascent = metrics.ascent();
  int height = metrics.height();
  // At 9 points the cell is 12 pixels high and the baseline lies 12 - 2 = 10 below its top.
  if (mapping.emHighCell) {
    height = pixels;
    ascent = pixels - int(std::lround(pixels * 0.14));
  }
  const int lineWidth = std::max(1, metrics.lineWidth());
  const QString chinese = QString::fromUtf8(kChinese);
  // Left invalid when the face already uses the Chinese font, so Shape skips a second look-up that
  // could find nothing more.
  const QRawFont fallback = family == chinese ? QRawFont() : QRawFont::fromFont(MakeFont(chinese, pixels, bold));
  // The underline is held inside the cell: with ascent 10, height 12 and a one-pixel line it is
  // row 11, the last one. The strike-out row is kept from rising above the cell.
  auto face = std::make_unique<Face>(Face{Font.Name, Font.Size, bold, QRawFont::fromFont(font), fallback, ascent,
                                          height, std::min(ascent + 1, height - lineWidth),
                                          std::max(0, ascent - metrics.strikeOutPos()), lineWidth, {}});
  faces_.push_back(std::move(face));
  lastFace_ = faces_.back().get();
  return *lastFace_;
}

int TCanvas::TextWidth(const QString& text) const {
  return Shape(CurrentFace(), text, nullptr);
}

int TCanvas::TextHeight(const QString&) const { return CurrentFace().height; }

// The device area in the painter's own coordinates; needs a painter. Under a transform it is
// widened by one pixel on each side, so that rounding does not cut off an edge.
QRect TCanvas::VisibleArea() const {
  const QPaintDevice* device = painter_->device();
  const QRect deviceRect(0, 0, device->width(), device->height());
  if (painter_->transform().isIdentity()) {
    return deviceRect;
  }
  return painter_->transform().inverted().mapRect(deviceRect).adjusted(-1, -1, 1, 1);
}

// The painter keeps its mode from one call to the next, so drawing methods choose theirs first:
// this one for lines and shapes, UseCopyMode for fills, bitmaps and text, which ignore Pen.Mode.
void TCanvas::UsePenMode() {
  switch (Pen.Mode) {
    case pmXor:
      painter_->setCompositionMode(QPainter::RasterOp_SourceXorDestination);
      break;
    case pmNotXor:
      painter_->setCompositionMode(QPainter::RasterOp_NotSourceXorDestination);
      break;
    default:
      painter_->setCompositionMode(QPainter::CompositionMode_SourceOver);
      break;
  }
}

void TCanvas::UseCopyMode() { painter_->setCompositionMode(QPainter::CompositionMode_SourceOver); }

// Fills left..right-1 x top..bottom-1, cut to the visible part so that far-off coordinates cost nothing.
void TCanvas::FillArea(std::int64_t left, std::int64_t top, std::int64_t right, std::int64_t bottom,
                       const QColor& color) {
  const QRect area = VisibleArea();
  left = std::max<std::int64_t>(left, area.left());
  top = std::max<std::int64_t>(top, area.top());
  // QRect's right and bottom are the last pixels inside, while the bounds here are one past the
  // end. After the cut the values fit an int again.
  right = std::min<std::int64_t>(right, std::int64_t(area.right()) + 1);
  bottom = std::min<std::int64_t>(bottom, std::int64_t(area.bottom()) + 1);
  if (left < right && top < bottom) {
    painter_->fillRect(QRect(int(left), int(top), int(right - left), int(bottom - top)), color);
  }
}

void TCanvas::MoveTo(int x, int y) {
  penPos_ = {x, y};
  // A new start point begins the dash pattern afresh; successive LineTo calls with a thin pen
  // carry it on.
  dashPhase_ = 0;
}

void TCanvas::LineTo(int x, int y) {
  const TPoint to{x, y};
  if (painter_ != nullptr && Pen.Style != psClear) {
    UsePenMode();
    if (Pen.Width > 1) {
      const TPoint points[] = {penPos_, to};
      WideLines(points, false);
    } else {
      ThinLine(penPos_, to, dashPhase_);
    }
  }
  // The position moves even with no painter or a clear pen, so the next line starts in the right
  // place.
  penPos_ = to;
}

// A one-pixel line from `from` to `to` without its end point; pixels are chosen by rounding the
// minor coordinate at each step of the major one. Only the visible steps are walked.
void TCanvas::ThinLine(TPoint from, TPoint to, std::int64_t& phase) {
  if (from == to) {
    return;
  }
  const std::int64_t dx = std::int64_t(to.X) - from.X;
  const std::int64_t dy = std::int64_t(to.Y) - from.Y;
  const bool xMajor = std::llabs(dx) >= std::llabs(dy);
  const std::int64_t steps = xMajor ? std::llabs(dx) : std::llabs(dy);
  const std::int64_t majorStart = xMajor ? from.X : from.Y;
  const std::int64_t majorDirection = (xMajor ? dx : dy) > 0 ? 1 : -1;
  const std::int64_t minorStart = xMajor ? from.Y : from.X;
  const std::int64_t minorDelta = xMajor ? dy : dx;
  const std::int64_t startPhase = phase;
  // Moved on by the full length before any cut or early return, so the pattern further along does
  // not depend on how much of this segment is visible.
  phase += steps;

  const QRect area = VisibleArea();
  const std::int64_t low = xMajor ? area.left() : area.top();
  const std::int64_t high = xMajor ? area.right() : area.bottom();
  // Step i lies at majorStart + majorDirection * i; these are the steps at which the line enters
  // and leaves the visible area. For a line running left or up the two edges swap roles.
  std::int64_t first = majorDirection > 0 ? low - majorStart : majorStart - high;
  std::int64_t last = majorDirection > 0 ? high - majorStart : majorStart - low;
  first = std::max<std::int64_t>(first, 0);
  // Stopping at steps - 1 leaves out the end point, so joined segments do not paint their shared
  // pixel twice, which would undo itself with an exclusive-or pen.
  last = std::min<std::int64_t>(last, steps - 1);
  if (first > last) {
    return;
  }
  const QColor color = ToQColor(Pen.Color);
  // Solid level and upright lines are a single rectangle.
  if (Pen.Style == psSolid && minorDelta == 0) {
    const std::int64_t a = majorStart + majorDirection * first;
    const std::int64_t b = majorStart + majorDirection * last;
    const std::int64_t lowEnd = std::min(a, b);
    const std::int64_t highEnd = std::max(a, b) + 1;
    if (xMajor) {
      FillArea(lowEnd, from.Y, highEnd, std::int64_t(from.Y) + 1, color);
    } else {
      FillArea(from.X, lowEnd, std::int64_t(from.X) + 1, highEnd, color);
    }
    return;
  }
  // Walk the visible steps with the minor coordinate's quotient and remainder kept exactly, and
  // paint runs of pixels that share the minor coordinate and the pattern state as rectangles.
  const std::int64_t twoSteps = 2 * steps;
  // The minor offset at step i is (2 * i * minorDelta + steps) / (2 * steps) rounded down, which
  // is the nearest pixel. From (0,0) to (5,2) the rows at x = 0 to 4 are 0, 0, 1, 1, 2. Starting
  // straight at step `first` gives the same pixels as walking from the beginning.
  const __int128 start = __int128(2 * first) * minorDelta + steps;
  std::int64_t quotient = FloorDiv(start, twoSteps);
  std::int64_t remainder = std::int64_t(start - __int128(quotient) * twoSteps);
  const std::int64_t quotientStep = FloorDiv(2 * minorDelta, twoSteps);
  // Since the quotient is rounded down, this is from 0 to twoSteps - 1 even when the line rises,
  // so one subtraction per step is enough below.
  const std::int64_t remainderStep = 2 * minorDelta - quotientStep * twoSteps;
  // Gaps of broken lines are filled with the brush colour when the brush is solid, and otherwise
  // left untouched.
  const bool paintGaps = Pen.Style != psSolid && Brush.Style == bsSolid;
  onRuns_.clear();
  offRuns_.clear();
  std::int64_t runFirst = 0;
  std::int64_t runLength = 0;
  std::int64_t runMinor = 0;
  bool runOn = true;
  const auto flush = [&] {
    if (runLength == 0 || !(runOn || paintGaps)) {
      return;
    }
    // A run walked left or up starts at its highest coordinate: four pixels from 10 leftwards
    // begin at 7.
    const int lowMajor = int(majorDirection > 0 ? runFirst : runFirst - runLength + 1);
    const QRect run = xMajor ? QRect(lowMajor, int(runMinor), int(runLength), 1)
                             : QRect(int(runMinor), lowMajor, 1, int(runLength));
    (runOn ? onRuns_ : offRuns_).push_back(run);
  };
  for (std::int64_t i = first; i <= last; ++i) {
    const std::int64_t minor = minorStart + quotient;
    const bool on = PatternOn(Pen.Style, startPhase + i);
    if (runLength > 0 && minor == runMinor && on == runOn) {
      ++runLength;
    } else {
      flush();
      runFirst = majorStart + majorDirection * i;
      runLength = 1;
      runMinor = minor;
      runOn = on;
    }
    remainder += remainderStep;
    quotient += quotientStep;
    if (remainder >= twoSteps) {
      remainder -= twoSteps;
      ++quotient;
    }
  }
  // The loop stores a run only when the next one begins, so the last is stored here.
  flush();
  // No pen, or drawRects would add an outline around the pixels.
  painter_->setPen(Qt::NoPen);
  painter_->setBrush(color);
  painter_->drawRects(onRuns_.data(), int(onRuns_.size()));
  if (!offRuns_.empty()) {
    painter_->setBrush(ToQColor(Brush.Color));
    painter_->drawRects(offRuns_.data(), int(offRuns_.size()));
  }
}

// Sets the painter up for shapes drawn by Qt itself. It sets pen, brush, background and background
// mode every time, so nothing is left over from an earlier shape.
void TCanvas::ApplyShapePenAndBrush() {
  if (Pen.Style == psClear) {
    painter_->setPen(Qt::NoPen);
  } else {
    // Wide pens get round ends and joins; one-pixel outlines keep Qt's default ends, which close
    // shapes on their last pixel.
    QPen pen(ToQColor(Pen.Color), 0);
    if (Pen.Width > 1) {
      pen = QPen(ToQColor(Pen.Color), Pen.Width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    }
    // Applied after the wide pen has replaced the thin one, or its pattern would be lost.
    ApplyPattern(pen, Pen.Style);
    painter_->setPen(pen);
  }
  painter_->setBrush(Brush.Style == bsSolid ? QBrush(ToQColor(Brush.Color)) : QBrush(Qt::NoBrush));
  // Gaps of dotted and dashed outlines take the brush colour. Only set for them: the opaque mode
  // makes Qt draw solid outlines one pixel smaller.
  const bool opaqueGaps = Brush.Style == bsSolid && (Pen.Style == psDot || Pen.Style == psDash);
  painter_->setBackground(ToQColor(Brush.Color));
  painter_->setBackgroundMode(opaqueGaps ? Qt::OpaqueMode : Qt::TransparentMode);
}

void TCanvas::WideLines(std::span<const TPoint> points, bool closed) {
  ApplyShapePenAndBrush();
  // Otherwise a closed line would be filled with the brush; Polygon has already done its own
  // filling.
  painter_->setBrush(Qt::NoBrush);
  const QPolygon polygon = ToPolygon(points);
  if (closed) {
    painter_->drawPolygon(polygon);
  } else {
    painter_->drawPolyline(polygon);
  }
}

void TCanvas::Polyline(std::span<const TPoint> points) {
  if (painter_ == nullptr || points.size() < 2 || Pen.Style == psClear) {
    return;
  }
  UsePenMode();
  if (Pen.Width > 1) {
    WideLines(points, false);
    return;
  }
  // One phase runs through the segments, so dashes continue round the corners. The pen position
  // and LineTo's phase stay as they were.
  std::int64_t phase = 0;
  for (std::size_t i = 1; i < points.size(); ++i) {
    ThinLine(points[i - 1], points[i], phase);
  }
}

// The inside is filled first without an outline, then the outline is drawn over it. With the
// odd-even rule, areas the outline encloses twice stay empty.
void TCanvas::Polygon(std::span<const TPoint> points) {
  if (painter_ == nullptr || points.size() < 2) {
    return;
  }
  UsePenMode();
  if (Brush.Style == bsSolid) {
    painter_->setPen(Qt::NoPen);
    painter_->setBrush(ToQColor(Brush.Color));
    painter_->drawPolygon(ToPolygon(points), Qt::OddEvenFill);
  }
  if (Pen.Style == psClear) {
    return;
  }
  if (Pen.Width > 1) {
    WideLines(points, true);
    return;
  }
  ThinClosedLine(points);
}

void TCanvas::ThinClosedLine(std::span<const TPoint> points) {
  std::int64_t phase = 0;
  for (std::size_t i = 0; i < points.size(); ++i) {
    // The remainder leads the last point back to the first. Each segment leaves out its end, so a
    // corner is painted once, by the segment that starts there.
    ThinLine(points[i], points[(i + 1) % points.size()], phase);
  }
}

// A one-pixel border of four edges that do not overlap, so an exclusive-or pen touches each pixel once.
void TCanvas::Border(std::int64_t left, std::int64_t top, std::int64_t right, std::int64_t bottom,
                     const QColor& color) {
  FillArea(left, top, right, top + 1, color);
  // For a border one pixel high the top row is also the bottom one and must not be painted again;
  // the width check below does the same for the sides.
  if (bottom - 1 > top) {
    FillArea(left, bottom - 1, right, bottom, color);
  }
  FillArea(left, top + 1, left + 1, bottom - 1, color);
  if (right - 1 > left) {
    FillArea(right - 1, top + 1, right, bottom - 1, color);
  }
}

void TCanvas::Rectangle(int x1, int y1, int x2, int y2) {
  if (painter_ == nullptr) {
    return;
  }
  if (x1 > x2) std::swap(x1, x2);
  if (y1 > y2) std::swap(y1, y2);
  UsePenMode();
  const std::int64_t left = x1, top = y1, right = x2, bottom = y2;
  const bool filled = Brush.Style == bsSolid;
  if (Pen.Style == psClear) {
    if (filled) {
      // Without a pen the filled area is one pixel smaller at the right and bottom: 0 to 10 fills
      // pixels 0 to 8.
      FillArea(left, top, right - 1, bottom - 1, ToQColor(Brush.Color));
    }
    return;
  }
  if (Pen.Width > 1) {
    ApplyShapePenAndBrush();
    painter_->drawRect(ShapeBox(x1, y1, x2, y2));
    return;
  }
  if (right - left < 1 || bottom - top < 1) {
    return;
  }
  if (filled) {
    // Only the inside, so an exclusive-or pen combines with what was there before and not with the
    // fresh fill.
    FillArea(left + 1, top + 1, right - 1, bottom - 1, ToQColor(Brush.Color));
  }
  if (Pen.Style == psSolid) {
    Border(left, top, right, bottom, ToQColor(Pen.Color));
  } else {
    // ThinLine takes pixel positions, so the far corners are the last pixels inside, x2 - 1 and y2
    // - 1.
    const TPoint corners[] = {{x1, y1}, {x2 - 1, y1}, {x2 - 1, y2 - 1}, {x1, y2 - 1}};
    ThinClosedLine(corners);
  }
}

void TCanvas::Ellipse(int x1, int y1, int x2, int y2) {
  if (painter_ == nullptr) {
    return;
  }
  if (x1 > x2) std::swap(x1, x2);
  if (y1 > y2) std::swap(y1, y2);
  UsePenMode();
  ApplyShapePenAndBrush();
  painter_->drawEllipse(ShapeBox(x1, y1, x2, y2));
}

// Draws the slice counter-clockwise from the direction of (x3, y3) to that of (x4, y4), both seen
// from the centre of the box; the points need not lie on the ellipse.
void TCanvas::Pie(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4) {
  if (painter_ == nullptr) {
    return;
  }
  if (x1 > x2) std::swap(x1, x2);
  if (y1 > y2) std::swap(y1, y2);
  const double centreX = (double(x1) + x2) / 2;
  const double centreY = (double(y1) + y2) / 2;
  const auto angleOf = [&](int x, int y) {
    // Screen y grows downwards, so it is subtracted from the centre to make angles grow
    // counter-clockwise. Around (50,50), the point (100,50) gives 0 degrees and (50,0) gives 90.
    return std::atan2(centreY - y, x - centreX) * 180 / std::numbers::pi;
  };
  const double start = angleOf(x3, y3);
  double span = angleOf(x4, y4) - start;
  // Makes the sweep positive: from 90 to 0 degrees becomes 270, and two equal directions give the
  // full 360.
  while (span <= 0) {
    span += 360;
  }
  UsePenMode();
  ApplyShapePenAndBrush();
  // Qt takes angles in sixteenths of a degree: 90 degrees are 1440.
  painter_->drawPie(ShapeBox(x1, y1, x2, y2), int(std::lround(start * 16)), int(std::lround(span * 16)));
}

void TCanvas::FillRect(const TRect& rect) {
  if (painter_ == nullptr || Brush.Style == bsClear) {
    return;
  }
  UseCopyMode();
  FillArea(rect.Left, rect.Top, rect.Right, rect.Bottom, ToQColor(Brush.Color));
}

// The one-pixel frame takes the brush colour; pen colour, style and mode play no part.
void TCanvas::FrameRect(const TRect& rect) {
  if (painter_ == nullptr || Brush.Style == bsClear || rect.Right <= rect.Left || rect.Bottom <= rect.Top) {
    return;
  }
  UseCopyMode();
  Border(rect.Left, rect.Top, rect.Right, rect.Bottom, ToQColor(Brush.Color));
}

void TCanvas::Draw(int x, int y, const TBitmap& bitmap) {
  if (painter_ == nullptr || bitmap.Empty()) {
    return;
  }
  UseCopyMode();
  painter_->drawImage(QPoint(x, y), bitmap.ImageToDraw());
}

void TCanvas::DrawTextLine(const Face& face, int x, int y, const TextLine& line) {
  const QColor color = ToQColor(Font.Color);
  // The pen of the last colour is kept: making a pen allocates, and rows of texts share colours.
  static thread_local QPen pen;
  if (pen.color() != color) {
    pen = QPen(color);
  }
  painter_->setPen(pen);
  // `y` is the top of the text cell, while the glyph runs have their baseline at 0, so the ascent
  // is added.
  const QPointF origin(x, y + face.ascent);
  for (const QGlyphRun& run : line.runs) {
    painter_->drawGlyphRun(origin, run);
  }
  // Drawn here rather than by the font so that the lines stay inside the text cell.
  if ((Font.Style & fsUnderline) != 0) {
    FillArea(x, std::int64_t(y) + face.underlineRow, std::int64_t(x) + line.width,
             std::int64_t(y) + face.underlineRow + face.lineWidth, color);
  }
  if ((Font.Style & fsStrikeOut) != 0) {
    FillArea(x, std::int64_t(y) + face.strikeOutRow, std::int64_t(x) + line.width,
             std::int64_t(y) + face.strikeOutRow + face.lineWidth, color);
  }
}

// The text is laid out even without a painter, because the pen position moves to the end of the
// text in either case.
void TCanvas::TextOut(int x, int y, const QString& text) {
  Face& face = CurrentFace();
  const TextLine line = LaidOut(face, text);
  if (painter_ != nullptr && !text.isEmpty()) {
    UseCopyMode();
    if (Brush.Style == bsSolid) {
      FillArea(x, y, std::int64_t(x) + line.width, std::int64_t(y) + face.height, ToQColor(Brush.Color));
    }
    DrawTextLine(face, x, y, line);
  }
  penPos_ = {x + line.width, y};
}

// Unlike TextOut, a solid brush fills the whole rectangle, not just the text's cell, and the pen
// position stays where it is. The clip is narrowed within any clip already set, and save and
// restore bring the old one back.
void TCanvas::TextRect(const TRect& rect, int x, int y, const QString& text) {
  if (painter_ == nullptr) {
    return;
  }
  Face& face = CurrentFace();
  painter_->save();
  painter_->setClipRect(QRect(rect.Left, rect.Top, rect.Width(), rect.Height()), Qt::IntersectClip);
  UseCopyMode();
  if (Brush.Style == bsSolid) {
    FillArea(rect.Left, rect.Top, rect.Right, rect.Bottom, ToQColor(Brush.Color));
  }
  if (!text.isEmpty()) {
    DrawTextLine(face, x, y, LaidOut(face, text));
  }
  painter_->restore();
}

void TCanvas::SetClipRect(const TRect& rect) {
  if (painter_ != nullptr) {
    // Replaces the clip in force, where TextRect narrows it.
    painter_->setClipRect(QRect(rect.Left, rect.Top, rect.Width(), rect.Height()), Qt::ReplaceClip);
  }
}

void TCanvas::ResetClip() {
  if (painter_ != nullptr) {
    painter_->setClipping(false);
  }
}

// ---------------------------------------------------------------------------------------------
// TCanvasScope

TCanvasScope::TCanvasScope(TCanvas& canvas, QPainter& painter) : canvas_(canvas), previous_(canvas.Painter()) {
  canvas_.Attach(&painter);
}

// Makes its own painter on the device and keeps it as long as the scope lives.
TCanvasScope::TCanvasScope(TCanvas& canvas, QPaintDevice& device)
    : canvas_(canvas), previous_(canvas.Painter()), owned_(std::make_unique<QPainter>(&device)) {
  canvas_.Attach(owned_.get());
}

// The previous painter is attached before `owned_` is destroyed, so the canvas does not keep a
// pointer to a dead painter.
TCanvasScope::~TCanvasScope() { canvas_.Attach(previous_); }

}  // namespace velmora

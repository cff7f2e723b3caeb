// Tests of the canvas, by pixels.
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QWidget>
#include <chrono>
#include <vector>

#include "panels/canvas_fixture.h"

namespace velmora::test {
namespace {

using CanvasTest = CanvasFixture;

// Pixel-exact tests of the canvas: shapes, pens, brushes, text, clipping and bitmaps. Most tests
// set pen, brush or font, draw inside Paint() onto a small black image, then compare single
// pixels, colour counts or the bounding box from Ink(). Black stands for "not drawn", so the
// expected colours have to differ from it. The last two tests leave the fixture and use a canvas
// on a widget's painter and one with no drawing target.
struct Pixel {
  int x, y;
  TColor color;
};

// The last case uses three different bytes to catch any swap: 0x00123456 has 0x56 in the low byte
// for red, then 0x34 for green and 0x12 for blue.
TEST_F(CanvasTest, ColoursAreBlueGreenRedWithRedInTheLowByte) {
  const struct {
    TColor color;
    int red, green, blue;
  } cases[] = {{0x000000FF, 255, 0, 0}, {0x0000FF00, 0, 255, 0}, {0x00FF0000, 0, 0, 255}, {0x00123456, 0x56, 0x34, 0x12}};
  for (const auto& c : cases) {
    Paint([&] {
      canvas.Brush.Color = c.color;
      canvas.FillRect({0, 0, 1, 1});
    });
    EXPECT_EQ(image.pixel(0, 0), qRgb(c.red, c.green, c.blue)) << std::hex << c.color;
  }
  EXPECT_EQ(clRed, 0x0000FFu);
}

TEST_F(CanvasTest, LinesIncludeTheStartAndLeaveOutTheEndPoint) {
  const struct {
    TPoint from, to;
  } cases[] = {
      {{0, 0}, {10, 0}},   {{10, 2}, {0, 2}},     {{1, 4}, {1, 14}},   {{3, 14}, {3, 4}},
      {{20, 0}, {25, 5}},  {{45, 15}, {40, 10}},  {{50, 0}, {53, 9}},  {{70, 9}, {60, 6}},
  };
  for (const auto& c : cases) {
    // Blackens the image again, so that pixels from the previous case do not enter the counts. It
    // leaves the canvas alone, so pen and brush settings are not reset by it.
    SetUp();
    Paint([&] {
      canvas.Pen.Color = clRed;
      canvas.MoveTo(c.from.X, c.from.Y);
      canvas.LineTo(c.to.X, c.to.Y);
    });
    // A line covers one pixel per step along its longer axis. From (50,0) to (53,9) that is max(3,
    // 9) = 9 pixels, with the end point left out.
    const int steps = std::max(std::abs(c.to.X - c.from.X), std::abs(c.to.Y - c.from.Y));
    EXPECT_EQ(At(c.from.X, c.from.Y), clRed) << c.from.X << "," << c.from.Y;
    EXPECT_FALSE(Painted(c.to.X, c.to.Y)) << c.to.X << "," << c.to.Y;
    EXPECT_EQ(CountPainted(), steps) << c.from.X << "," << c.from.Y;
    EXPECT_EQ(canvas.PenPos(), c.to);
  }
}

TEST_F(CanvasTest, ExclusiveOrPolylineTouchesEveryVertexOnce) {
  // A closed square drawn with an exclusive-or pen: a pixel drawn twice would turn black again.
  Paint([&] {
    canvas.Pen.Mode = pmXor;
    canvas.Pen.Color = clWhite;
    canvas.Polyline({{2, 2}, {8, 2}, {8, 8}, {2, 8}, {2, 2}});
  });
  // Four edges of 6 pixels each. Every edge omits its end point, which the next edge draws as its
  // start, and the last edge stops short of the first vertex, already drawn.
  EXPECT_EQ(CountColor(clWhite), 24);
  EXPECT_EQ(Ink(), QRect(2, 2, 7, 7));
}

TEST_F(CanvasTest, PenModesCombineWithWhatIsThere) {
  const struct {
    TPenMode mode;
    TColor expected;
  } cases[] = {{pmCopy, clYellow}, {pmXor, clRed}, {pmNotXor, clAqua}};
  // Over lime (0x00FF00), the yellow pen (0x00FFFF) gives 0x0000FF, red, with exclusive-or. The
  // inverse of that is 0xFFFF00, aqua, with pmNotXor.
  for (const auto& c : cases) {
    SetUp();
    Paint([&] {
      canvas.Brush.Color = clLime;
      canvas.FillRect({0, 0, 20, 20});
      canvas.Pen.Mode = c.mode;
      canvas.Pen.Color = clYellow;
      canvas.MoveTo(0, 5);
      canvas.LineTo(10, 5);
    });
    EXPECT_EQ(At(4, 5), c.expected) << c.mode;
    EXPECT_EQ(At(4, 6), clLime);
  }
}

TEST_F(CanvasTest, FillRectLeavesOutTheRightAndBottomEdges) {
  Paint([&] {
    canvas.Brush.Color = clBlue;
    canvas.FillRect({0, 0, 10, 10});
    // A clear brush makes FillRect paint nothing, so the total of 100 below comes from the first
    // square alone.
    canvas.Brush.Style = bsClear;
    canvas.FillRect({20, 0, 30, 10});
  });
  EXPECT_EQ(At(9, 9), clBlue);
  EXPECT_FALSE(Painted(10, 10));
  EXPECT_FALSE(Painted(10, 0));
  EXPECT_FALSE(Painted(0, 10));
  EXPECT_EQ(CountPainted(), 100);
}

TEST_F(CanvasTest, RectangleOutlinesWithThePenAndFillsWithTheBrush) {
  const struct {
    const char* name;
    TPenStyle pen;
    TBrushStyle brush;
    std::vector<Pixel> expected;
  } cases[] = {
      {"pen and brush", psSolid, bsSolid,
       {{2, 2, clRed}, {11, 2, clRed}, {11, 11, clRed}, {2, 11, clRed}, {3, 3, clLime}, {10, 10, clLime},
        {12, 12, clBlack}, {12, 5, clBlack}, {5, 12, clBlack}}},
      {"clear brush", psSolid, bsClear, {{2, 2, clRed}, {11, 11, clRed}, {6, 6, clBlack}, {12, 12, clBlack}}},
      {"clear pen", psClear, bsSolid,
       {{2, 2, clLime}, {10, 10, clLime}, {11, 11, clBlack}, {11, 5, clBlack}, {5, 11, clBlack}}},
  };
  for (const auto& c : cases) {
    SetUp();
    Paint([&] {
      canvas.Pen.Color = clRed;
      canvas.Pen.Style = c.pen;
      canvas.Brush.Color = clLime;
      canvas.Brush.Style = c.brush;
      canvas.Rectangle(2, 2, 12, 12);
    });
    for (const Pixel& p : c.expected) {
      EXPECT_EQ(At(p.x, p.y), p.color) << c.name << " at " << p.x << "," << p.y;
    }
  }
}

TEST_F(CanvasTest, FrameRectDrawsAOnePixelBorderInTheBrushColour) {
  Paint([&] {
    canvas.Brush.Color = clYellow;
    canvas.FrameRect({2, 2, 12, 8});
  });
  EXPECT_EQ(Ink(), QRect(2, 2, 10, 6));
  // The frame is 10 by 6: two full rows of 10, plus the 4 rows between them with one pixel on each
  // side, 28 in all.
  EXPECT_EQ(CountColor(clYellow), 2 * 10 + 2 * 4);
  EXPECT_FALSE(Painted(5, 5));
}

TEST_F(CanvasTest, PolygonFillsInsideAndOutlinesEveryEdge) {
  Paint([&] {
    canvas.Pen.Color = clRed;
    canvas.Brush.Color = clLime;
    canvas.Polygon({{2, 2}, {12, 2}, {12, 12}, {2, 12}});
  });
  // Unlike Rectangle, a polygon includes its largest coordinates: 2 to 12 is 11 pixels each way.
  EXPECT_EQ(Ink(), QRect(2, 2, 11, 11));
  for (const Pixel& p : std::vector<Pixel>{{2, 2, clRed}, {12, 2, clRed}, {12, 12, clRed}, {2, 12, clRed}, {7, 7, clLime}}) {
    EXPECT_EQ(At(p.x, p.y), p.color) << p.x << "," << p.y;
  }
}

TEST_F(CanvasTest, EllipseStaysInsideItsBoundingBox) {
  Paint([&] {
    canvas.Pen.Color = clRed;
    canvas.Brush.Color = clLime;
    canvas.Ellipse(4, 6, 24, 20);
  });
  // The right and bottom bounds are exclusive here too: columns 4 to 23 and rows 6 to 19, hence 20
  // by 14.
  EXPECT_EQ(Ink(), QRect(4, 6, 20, 14));
  EXPECT_EQ(At(14, 13), clLime);
}

TEST_F(CanvasTest, PieRunsCounterClockwiseFromTheFirstRadialToTheSecond) {
  // Box (10,10)-(50,50), centre (30,30); from the east radial to the north one.
  const struct {
    TPoint start, end;
    std::vector<Pixel> expected;
  } cases[] = {
      {{50, 30}, {30, 10}, {{38, 22, clLime}, {22, 22, clBlack}, {22, 38, clBlack}, {38, 38, clBlack}}},
      {{30, 10}, {50, 30}, {{38, 22, clBlack}, {22, 22, clLime}, {22, 38, clLime}, {38, 38, clLime}}},
  };
  for (const auto& c : cases) {
    SetUp();
    Paint([&] {
      canvas.Pen.Color = clRed;
      canvas.Brush.Color = clLime;
      canvas.Pie(10, 10, 50, 50, c.start.X, c.start.Y, c.end.X, c.end.Y);
    });
    for (const Pixel& p : c.expected) {
      EXPECT_EQ(At(p.x, p.y), p.color) << c.start.X << "," << c.start.Y << " at " << p.x << "," << p.y;
    }
  }
}

TEST_F(CanvasTest, DottedPenPaintsItsGapsWithASolidBrushOnly) {
  const struct {
    TBrushStyle brush;
    TColor gap;
  } cases[] = {{bsSolid, clBlue}, {bsClear, clBlack}};
  for (const auto& c : cases) {
    SetUp();
    Paint([&] {
      canvas.Pen.Color = clRed;
      canvas.Pen.Style = psDot;
      canvas.Brush.Color = clBlue;
      canvas.Brush.Style = c.brush;
      canvas.MoveTo(0, 0);
      canvas.LineTo(12, 0);
    });
    for (int x = 0; x < 12; ++x) {
      // The pattern repeats every 6 pixels: x 0 to 2 are pen, 3 to 5 are gap, 6 to 8 are pen
      // again.
      EXPECT_EQ(At(x, 0), x % 6 < 3 ? clRed : c.gap) << "x " << x;
    }
    EXPECT_FALSE(Painted(12, 0));
  }
}

TEST_F(CanvasTest, FarOffCoordinatesDrawOnlyTheVisiblePart) {
  const auto started = std::chrono::steady_clock::now();
  Paint([&] {
    canvas.Pen.Color = clRed;
    // This line spans 4,000,000,000 pixels, more than a 32-bit int can hold, so a length computed
    // as int would overflow. The time limit below catches an implementation that steps through the
    // unseen pixels.
    canvas.MoveTo(-2000000000, 5);
    canvas.LineTo(2000000000, 5);
    canvas.MoveTo(0, 0);
    canvas.LineTo(2000000000, 2000000000);
    canvas.Brush.Color = clBlue;
    // Drawn last, this covers the diagonal from row 30 down, which is why the diagonal is probed
    // at (20,20).
    canvas.FillRect({-2000000000, 30, 2000000000, 2000000000});
  });
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(1));
  EXPECT_EQ(At(0, 5), clRed);
  EXPECT_EQ(At(119, 5), clRed);
  EXPECT_EQ(At(20, 20), clRed);
  EXPECT_EQ(At(119, 59), clBlue);
}

TEST_F(CanvasTest, FontSizesArePointsAtNinetySixDotsPerInch) {
  const struct {
    int points, pixels;
  } cases[] = {{7, 9}, {8, 11}, {9, 12}, {10, 13}, {11, 15}, {12, 16}, {18, 24}};
  for (const auto& c : cases) {
    EXPECT_EQ(FontPixelSize(c.points), c.pixels) << c.points;
    canvas.Font.Size = c.points;
    EXPECT_EQ(canvas.TextHeight("H"), c.pixels) << "the Song cell is one em high";
  }
}

TEST_F(CanvasTest, TextInkLiesInItsCellFromTheTopLeftCorner) {
  const struct {
    const char* font;
    int size;
    TFontStyles style;
    const char* text;
  } cases[] = {
      {"宋体", 9, 0, "买一：12.34"}, {"宋体", 12, fsBold, "东泰银行"}, {"宋体", 11, 0, "-0.05%"},
      {"Verdana", 7, 0, "345"},     {"Verdana", 9, 0, "600000"},    {"Arial", 18, 0, "H"},
      {"Courier New", 8, 0, "128"}, {"System", 10, 0, "成交 80%"},   {"宋体", 9, fsUnderline | fsStrikeOut, "12"},
  };
  for (const auto& c : cases) {
    SetUp();
    canvas.Font.Name = QString::fromUtf8(c.font);
    canvas.Font.Size = c.size;
    canvas.Font.Style = c.style;
    canvas.Font.Color = clWhite;
    // With a solid brush the cell background could be painted as well, and Ink() would then
    // measure the cell instead of the glyphs.
    canvas.Brush.Style = bsClear;
    const QString text = QString::fromUtf8(c.text);
    Paint([&] { canvas.TextOut(7, 5, text); });
    const QRect cell(7, 5, canvas.TextWidth(text), canvas.TextHeight(text));
    const QRect ink = Ink();
    EXPECT_FALSE(ink.isEmpty()) << c.font << " " << c.text;
    EXPECT_TRUE(cell.contains(ink)) << c.font << " " << c.text << ": ink " << ink.x() << "," << ink.y() << " "
                                    << ink.width() << "x" << ink.height() << " cell " << cell.width() << "x"
                                    << cell.height();
    // Containment alone would accept text sitting too low. The ink has to start within the top
    // third, so a 12-pixel cell allows a gap of at most 4 rows.
    EXPECT_LE(ink.top() - cell.top(), cell.height() / 3) << c.font << " " << c.text;
    // TextOut moves the pen right by the text width and keeps its y at the top of the cell.
    EXPECT_EQ(canvas.PenPos(), (TPoint{7 + cell.width(), 5}));
  }
}

TEST_F(CanvasTest, SolidBrushFillsTheTextCellAndClearBrushLeavesIt) {
  const struct {
    TBrushStyle brush;
    bool cellFilled;
  } cases[] = {{bsSolid, true}, {bsClear, false}};
  for (const auto& c : cases) {
    SetUp();
    canvas.Font.Color = clWhite;
    canvas.Brush.Color = clBlue;
    canvas.Brush.Style = c.brush;
    const QString text = QStringLiteral("委比 12");
    Paint([&] { canvas.TextOut(3, 4, text); });
    const int width = canvas.TextWidth(text);
    const int height = canvas.TextHeight(text);
    EXPECT_EQ(At(3, 4) == clBlue, c.cellFilled);
    EXPECT_EQ(At(3 + width - 1, 4 + height - 1) == clBlue, c.cellFilled);
    // With the solid brush, blue and white must add up to the whole cell, so blended edge shades
    // would fail the test. With the clear brush, the painted pixels must likewise be white only.
    EXPECT_EQ(CountColor(clBlue) + CountColor(clWhite), c.cellFilled ? width * height : CountPainted());
    EXPECT_FALSE(Painted(3 + width, 4));
    EXPECT_FALSE(Painted(3, 4 + height));
  }
}

TEST_F(CanvasTest, ClippingKeepsDrawingInsideTheRectangle) {
  Paint([&] {
    canvas.SetClipRect({0, 0, 10, 10});
    canvas.Brush.Color = clBlue;
    canvas.FillRect({0, 0, 40, 40});
    // Without the reset, the next fill at x = 50 would fall outside the 10 by 10 clip and vanish.
    canvas.ResetClip();
    canvas.FillRect({50, 0, 52, 2});
    // Text clipped to a rectangle, its background filled by the solid brush.
    canvas.Font.Color = clWhite;
    canvas.Brush.Color = clRed;
    canvas.TextRect({60, 20, 70, 40}, 60, 22, QStringLiteral("888888"));
  });
  EXPECT_EQ(At(9, 9), clBlue);
  EXPECT_FALSE(Painted(10, 10));
  EXPECT_EQ(At(51, 1), clBlue);
  // The searched area starts at x = 55 to skip the blue square at 50. The red background fills the
  // whole 10 by 20 rectangle, although the text starts two rows lower, and the digits do not spill
  // past its right edge.
  EXPECT_EQ(Ink(QRect(55, 15, 30, 30)), QRect(60, 20, 10, 20));
  EXPECT_EQ(At(60, 39), clRed);
  EXPECT_GT(CountColor(clWhite), 0);
}

TEST_F(CanvasTest, TransparentBitmapLeavesOutTheLowerLeftPixelsColour) {
  QImage picture(4, 3, QImage::Format_RGB32);
  picture.fill(Qt::white);
  picture.setPixel(1, 1, qRgb(255, 0, 0));
  picture.setPixel(3, 0, qRgb(0, 255, 0));
  TBitmap bitmap;
  bitmap.Assign(picture);
  EXPECT_EQ(bitmap.TransparentColor(), clWhite);
  Paint([&] {
    canvas.Draw(0, 0, bitmap);
    // Switched on between two draws of the same bitmap: the first copies the white pixels too, the
    // second skips them.
    bitmap.Transparent = true;
    canvas.Draw(10, 0, bitmap);
  });
  EXPECT_EQ(At(0, 0), clWhite);
  EXPECT_EQ(At(11, 1), clRed);
  EXPECT_EQ(At(13, 0), clLime);
  // Only (1,1) and (3,0) of the picture differ from white. Drawn at x = 10 they land on (11,1) and
  // (13,0), whose bounding box is 3 by 2.
  EXPECT_EQ(Ink(QRect(10, 0, 10, 10)), QRect(11, 0, 3, 2));
}

TEST_F(CanvasTest, BitmapFilesLoadOrLeaveAnEmptyPicture) {
  QTemporaryDir folder;
  QImage picture(5, 2, QImage::Format_RGB32);
  picture.fill(Qt::red);
  // An assertion that ends the test, because the load checks below mean nothing if the file was
  // not written.
  ASSERT_TRUE(picture.save(folder.filePath("upbtn.bmp")));
  TBitmap bitmap;
  EXPECT_TRUE(bitmap.LoadFromFile(folder.filePath("upbtn.bmp")));
  EXPECT_EQ(bitmap.Width(), 5);
  // The same bitmap is reused on purpose: a failed load has to drop the 5 by 2 picture loaded
  // before, and drawing the empty bitmap must then leave the image black.
  EXPECT_FALSE(bitmap.LoadFromFile(folder.filePath("missing.bmp")));
  EXPECT_TRUE(bitmap.Empty());
  Paint([&] { canvas.Draw(0, 0, bitmap); });
  EXPECT_EQ(CountPainted(), 0);
}

class CanvasWidget : public QWidget {
 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    // Declared after the painter, so it is destroyed first and the canvas lets go of the painter
    // while that still exists.
    TCanvasScope scope(canvas_, painter);
    canvas_.Brush.Color = clRed;
    canvas_.FillRect({0, 0, 10, 10});
    canvas_.Pen.Color = clLime;
    canvas_.MoveTo(0, 20);
    canvas_.LineTo(10, 20);
  }

 private:
  TCanvas canvas_;
};

TEST(CanvasOnWidget, WidgetShowsWhatItsPaintDrewThroughTheCanvas) {
  CanvasWidget widget;
  widget.resize(30, 30);
  // grab() renders the widget through paintEvent without showing it on screen. Pixels outside the
  // shapes hold the widget's own background, so the checks there only say which colour they are
  // not.
  const QImage shot = widget.grab().toImage();
  EXPECT_EQ(shot.pixel(9, 9), qRgb(255, 0, 0));
  EXPECT_NE(shot.pixel(10, 10), qRgb(255, 0, 0));
  EXPECT_EQ(shot.pixel(9, 20), qRgb(0, 255, 0));
  EXPECT_NE(shot.pixel(10, 20), qRgb(0, 255, 0));
}

// No TCanvasScope is opened here, so the canvas has nothing to draw on. Text can still be
// measured, the drawing calls must return normally, and LineTo still moves the pen.
TEST(CanvasWithoutPainter, MeasuresButDrawsNothing) {
  TCanvas canvas;
  canvas.Font.Name = QStringLiteral("Verdana");
  EXPECT_GT(canvas.TextWidth(QStringLiteral("12.34")), canvas.TextWidth(QStringLiteral("1")));
  canvas.TextOut(0, 0, QStringLiteral("12"));
  canvas.Rectangle(0, 0, 5, 5);
  canvas.LineTo(3, 3);
  EXPECT_EQ(canvas.PenPos(), (TPoint{3, 3}));
}

}  // namespace
}  // namespace velmora::test

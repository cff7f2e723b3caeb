// Tests of the drawing helpers, by pixels.
#include <cmath>
#include <limits>
#include <vector>

#include "panels/canvas_fixture.h"
#include "quote/panels/DrawUtils.h"

namespace velmora::test {
namespace {

using DrawUtilsTest = CanvasFixture;

// Checks how a price is cut into two texts, then draws with the helpers and reads the pixels back.
// Paint runs the drawing on the fixture's canvas, after which At, Painted, CountPainted and Ink
// look at the resulting image. Tests that draw several cases call SetUp again between them, so
// that counts cover one case alone. Expected positions come from text widths measured on the same
// canvas, not from fixed numbers, since they depend on the installed fonts.
TEST(PriceTexts, SplitIntoIntegerPartAndDecimals) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // Rounding comes before the split, so 9.9999 carries over into "10" and "00". Percent wins over
  // three decimals: 12.345 with both set gives "35". The sign survives a zero integer part, as in
  // "-0", NaN also gives "-0" and "00", and 1e30 comes out as zero.
  const struct {
    float value;
    bool threeDecimals, percent;
    const char* integerPart;
    const char* decimals;
  } cases[] = {
      {12.345f, true, false, "12", "345"},  {12.345f, true, true, "12", "35"},  {12.345f, false, false, "12", "35"},
      {3.5f, false, false, "3", "50"},      {0.0f, false, false, "0", "00"},    {-0.004f, false, false, "-0", "00"},
      {-7.25f, true, false, "-7", "250"},   {nan, false, false, "-0", "00"},    {1e10f, false, false, "10000000000", "00"}, {1e30f, false, false, "0", "00"},
      {9.9999f, false, false, "10", "00"},
  };
  for (const auto& c : cases) {
    const TPriceTexts texts = SplitPrice(c.value, c.threeDecimals, c.percent);
    EXPECT_EQ(texts.integerPart, QString::fromLatin1(c.integerPart)) << c.value;
    EXPECT_EQ(texts.decimals, QString::fromLatin1(c.decimals)) << c.value;
  }
}

TEST(PriceTexts, ThreeDecimalsForCodeTableClassesThreeToSix) {
  // The range runs past both ends, so the neighbours 2 and 7 are checked as well.
  for (int codeTableClass = 0; codeTableClass <= 12; ++codeTableClass) {
    EXPECT_EQ(UsesThreeDecimals(codeTableClass), codeTableClass >= 3 && codeTableClass <= 6) << codeTableClass;
  }
}

TEST_F(DrawUtilsTest, DottedLinesSetEveryStepthPixel) {
  // A horizontal line may be given with its ends swapped and sets the same pixels; a vertical one
  // from 20 to 10 sets just its starting pixel. A step of zero or less also leaves one pixel
  // instead of looping forever.
  const struct {
    bool horizontal;
    int from, to, step;
    std::vector<int> pixels;
  } cases[] = {
      {true, 10, 20, 3, {10, 13, 16, 19}}, {true, 20, 10, 3, {10, 13, 16, 19}}, {true, 10, 10, 3, {10}},
      {true, 10, 20, 0, {10}},             {false, 10, 20, 4, {10, 14, 18}},    {false, 20, 10, 3, {20}},
      {false, 10, 20, -2, {10}},
  };
  for (const auto& c : cases) {
    SetUp();
    Paint([&] {
      // Set to solid beforehand so the check for bsClear below proves that the helper changed the
      // brush and left it so.
      canvas.Brush.Style = bsSolid;
      if (c.horizontal) {
        DrawDotHLine(canvas, c.from, 5, c.to, clRed, c.step);
      } else {
        DrawDotVLine(canvas, 5, c.from, c.to, clRed, c.step);
      }
    });
    std::vector<int> painted;
    for (int i = 0; i < 30; ++i) {
      if (Painted(c.horizontal ? i : 5, c.horizontal ? 5 : i)) {
        painted.push_back(i);
      }
    }
    EXPECT_EQ(painted, c.pixels) << c.from << ".." << c.to << " step " << c.step;
    // The scan above covers one row or column; the total shows that nothing was painted beside it.
    EXPECT_EQ(CountPainted(), int(c.pixels.size()));
    EXPECT_EQ(canvas.Brush.Style, bsClear);
  }
}

TEST_F(DrawUtilsTest, ArrowTipAtThePoint) {
  const struct {
    bool pointsRight;
    std::vector<std::pair<int, int>> pixels;
  } cases[] = {
      {true, {{18, 8}, {19, 9}, {20, 10}, {19, 11}, {18, 12}, {11, 10}}},
      {false, {{22, 8}, {21, 9}, {20, 10}, {21, 11}, {22, 12}, {29, 10}}},
  };
  for (const auto& c : cases) {
    SetUp();
    Paint([&] { DrawArrow(canvas, 20, 10, c.pointsRight, clWhite); });
    for (const auto& [x, y] : c.pixels) {
      EXPECT_EQ(At(x, y), clWhite) << c.pointsRight << " at " << x << "," << y;
    }
    // The shaft covers x 11 to 20, ten pixels with the tip, and each barb adds two more: 10 + 2 +
    // 2 = 14. Pointing left, the shaft is 20 to 29.
    EXPECT_EQ(CountPainted(), 14) << "barbs of two and three pixels and a shaft of ten, sharing the tip";
  }
}

// Text placed by the helpers lands where TextOut at the designed point puts it.
TEST_F(DrawUtilsTest, AlignedTextMatchesTextOutAtTheDesignedPoint) {
  const QString text = QStringLiteral("成交量 8800");
  canvas.Font.Color = clWhite;
  canvas.Brush.Style = bsClear;
  const int width = canvas.TextWidth(text);
  Paint([&] {
    DrawTextRight(canvas, 100, 2, text);
    DrawTextCenter(canvas, 10, 111, 30, text);
  });
  // QImage copies on write, so this keeps the helpers' pixels while the image is drawn again.
  const QImage helpers = image;
  SetUp();
  Paint([&] {
    canvas.TextOut(100 - width, 2, text);
    // The space left over is halved with integer division: a text 60 wide in the 101 between 10
    // and 111 starts at 10 + 41 / 2 = 30.
    canvas.TextOut(10 + (101 - width) / 2, 30, text);
  });
  EXPECT_EQ(helpers, image);
}

TEST_F(DrawUtilsTest, FrameRectFillsWithTheCurrentBrush) {
  const struct {
    TBrushStyle brush;
    TColor inside;
  } cases[] = {{bsSolid, clBlue}, {bsClear, clBlack}};
  for (const auto& c : cases) {
    SetUp();
    Paint([&] {
      canvas.Brush.Color = clBlue;
      canvas.Brush.Style = c.brush;
      DrawFrameRect(canvas, 0, 0, 10, 10, clRed);
    });
    // The right and bottom bounds are exclusive: with 10 given, the frame's last pixel is at 9.
    // Inside, a clear brush leaves the black background.
    EXPECT_EQ(At(9, 9), clRed);
    EXPECT_EQ(At(5, 5), c.inside);
  }
}

// Rows of the area in which every column of [left, right) is painted: an underline.
std::vector<int> FullRows(const QImage& image, int left, int right) {
  std::vector<int> rows;
  for (int y = 0; y < image.height(); ++y) {
    bool full = true;
    for (int x = left; x < right && full; ++x) {
      full = image.pixel(x, y) != qRgb(0, 0, 0);
    }
    if (full) {
      rows.push_back(y);
    }
  }
  return rows;
}

TEST_F(DrawUtilsTest, PricesDrawSmallerUnderlinedDecimalsAfterTheIntegerPart) {
  const struct {
    const char* name;
    void (*draw)(TCanvas&, int, int, float, TColor, bool, bool);
    const char* decimalsFont;
    int decimalsSize;
    const char* integerFont;
    int integerSize;
    bool rightAligned;
  } cases[] = {
      {"right", DrawPriceRight, "宋体", 9, "宋体", 11, true},
      {"right small", DrawPriceRightSmall, "Verdana", 7, "Verdana", 9, true},
      {"left", DrawPriceLeft, "Verdana", 7, "Verdana", 9, false},
  };
  for (const auto& c : cases) {
    SetUp();
    canvas.Font.Name = QString::fromUtf8(c.decimalsFont);
    canvas.Font.Size = c.decimalsSize;
    const int decimalsWidth = canvas.TextWidth(QStringLiteral("345"));
    canvas.Font.Name = QString::fromUtf8(c.integerFont);
    canvas.Font.Size = c.integerSize;
    const int integerWidth = canvas.TextWidth(QStringLiteral("12"));
    Paint([&] { c.draw(canvas, 60, 10, 12.345f, clYellow, true, false); });

    // Decimals span [decimalsLeft, decimalsLeft + decimalsWidth), the integer part ends before them.
    const int decimalsLeft = c.rightAligned ? 60 - decimalsWidth + (c.draw == DrawPriceRight ? 1 : 0)
                                            : 60 + integerWidth + 1;
    const int integerLeft = c.rightAligned ? 60 - decimalsWidth - integerWidth - (c.draw == DrawPriceRight ? 0 : 1)
                                           : 60;
    const QRect decimalsInk = Ink(QRect(decimalsLeft, 0, decimalsWidth, image.height()));
    const QRect integerInk = Ink(QRect(integerLeft, 0, integerWidth, image.height()));
    EXPECT_EQ(FullRows(image, decimalsLeft, decimalsLeft + decimalsWidth).size(), 1u) << c.name;
    EXPECT_TRUE(FullRows(image, integerLeft, integerLeft + integerWidth).empty()) << c.name;
    EXPECT_EQ(decimalsInk.bottom(), FullRows(image, decimalsLeft, decimalsLeft + decimalsWidth).front())
        << c.name << ": the underline is the lowest ink of the decimals";
    // One row is taken off because the underline belongs to the decimals' ink but not to the
    // height of their digits.
    EXPECT_LT(decimalsInk.height() - 1, integerInk.height()) << c.name << ": decimals are smaller";
    EXPECT_EQ(CountColor(clYellow), CountPainted()) << c.name;
    // The underline must not stay in the font, or the next text drawn on the canvas would have it
    // too.
    EXPECT_EQ(canvas.Font.Style, 0) << c.name;
  }
}

TEST_F(DrawUtilsTest, PercentPricesEndWithThePercentSign) {
  Paint([&] { DrawPriceRight(canvas, 80, 10, 1.256f, clWhite, true, true); });
  canvas.Font.Size = 11;
  const int percentWidth = canvas.TextWidth(QStringLiteral("%")) + 1;
  // The window ends at column 82: for a sign 9 wide, percentWidth is 10 and the columns searched
  // are 73 to 82.
  const QRect percentInk = Ink(QRect(80 - percentWidth + 3, 0, percentWidth, image.height()));
  EXPECT_FALSE(percentInk.isEmpty());
  EXPECT_EQ(canvas.Font.Size, 11);
}

// The points define endless lines, not segments: (0,0) to (3,1) meets x = 100 at a height of 33.3,
// given as 33, far beyond its end.
TEST(LineIntersection, MeetsWhereBothLinesCross) {
  const struct {
    TPoint p1, p2, p3, p4;
    bool found;
    TPoint expected;
  } cases[] = {
      {{0, 0}, {10, 10}, {0, 10}, {10, 0}, true, {5, 5}},
      {{0, 0}, {4, 0}, {2, -3}, {2, 5}, true, {2, 0}},
      {{0, 0}, {3, 1}, {100, 0}, {100, 7}, true, {100, 33}},
      {{0, 0}, {10, 0}, {0, 5}, {10, 5}, false, {0, 0}},
  };
  for (const auto& c : cases) {
    // Starting at -1 shows that parallel lines still write the point, setting it to (0,0) along
    // with the false result.
    TPoint point{-1, -1};
    EXPECT_EQ(LineIntersection(c.p1, c.p2, c.p3, c.p4, point), c.found);
    EXPECT_EQ(point, c.expected) << point.X << "," << point.Y;
  }
}

}  // namespace
}  // namespace velmora::test

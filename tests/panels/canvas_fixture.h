// An offscreen image and canvas for drawing tests.
#pragma once

#include <gtest/gtest.h>

#include <QImage>
#include <QRect>

#include "quote/panels/Canvas.h"

namespace velmora::test {

// An offscreen black image with a canvas on it, and ways to read back what was drawn.
class CanvasFixture : public testing::Test {
 protected:
  QImage image{120, 60, QImage::Format_RGB32};
  TCanvas canvas;

  void SetUp() override { image.fill(Qt::black); }

  template <class Draw>
  void Paint(Draw&& draw) {
    TCanvasScope scope(canvas, image);
    draw();
  }

  TColor At(int x, int y) const {
    const QRgb pixel = image.pixel(x, y);
    return ColorFromRgb(std::uint8_t(qRed(pixel)), std::uint8_t(qGreen(pixel)), std::uint8_t(qBlue(pixel)));
  }
  bool Painted(int x, int y) const { return At(x, y) != clBlack; }

  // Bounding box of every painted pixel inside the area (the whole image by default).
  QRect Ink(QRect area = QRect()) const {
    if (area.isNull()) {
      area = image.rect();
    }
    QRect ink;
    for (int y = area.top(); y <= area.bottom(); ++y) {
      for (int x = area.left(); x <= area.right(); ++x) {
        if (Painted(x, y)) {
          ink |= QRect(x, y, 1, 1);
        }
      }
    }
    return ink;
  }

  int CountPainted() const { return CountColor(clBlack, false); }
  int CountColor(TColor color, bool equal = true) const {
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
      for (int x = 0; x < image.width(); ++x) {
        count += (At(x, y) == color) == equal ? 1 : 0;
      }
    }
    return count;
  }
};

}  // namespace velmora::test

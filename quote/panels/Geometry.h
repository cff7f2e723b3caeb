// Integer pixel points and rectangles.
#pragma once

namespace velmora {

// Integer pixel geometry of the owner-drawn views. A rectangle covers Left..Right-1 and Top..Bottom-1.
struct TPoint {
  int X = 0;
  int Y = 0;
  friend bool operator==(const TPoint&, const TPoint&) = default;
};

struct TRect {
  int Left = 0;
  int Top = 0;
  int Right = 0;
  int Bottom = 0;

  int Width() const { return Right - Left; }
  int Height() const { return Bottom - Top; }
  friend bool operator==(const TRect&, const TRect&) = default;
};

// The rectangle of the given size whose top-left corner is (left, top).
constexpr TRect Bounds(int left, int top, int width, int height) {
  return TRect{left, top, left + width, top + height};
}

}  // namespace velmora

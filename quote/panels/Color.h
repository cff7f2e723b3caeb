// Colours as the drawing code stores them.
#pragma once

#include <cstdint>

namespace velmora {

// A colour as the drawing code stores it: 0x00BBGGRR (red in the low byte). The high byte is unused.
using TColor = std::uint32_t;

constexpr TColor clBlack = 0x000000;
constexpr TColor clMaroon = 0x000080;
constexpr TColor clGreen = 0x008000;
constexpr TColor clOlive = 0x008080;
constexpr TColor clNavy = 0x800000;
constexpr TColor clPurple = 0x800080;
constexpr TColor clTeal = 0x808000;
constexpr TColor clGray = 0x808080;
constexpr TColor clSilver = 0xC0C0C0;
constexpr TColor clRed = 0x0000FF;
constexpr TColor clLime = 0x00FF00;
constexpr TColor clYellow = 0x00FFFF;
constexpr TColor clBlue = 0xFF0000;
constexpr TColor clFuchsia = 0xFF00FF;
constexpr TColor clAqua = 0xFFFF00;
constexpr TColor clWhite = 0xFFFFFF;

constexpr TColor ColorFromRgb(std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
  return TColor(red) | (TColor(green) << 8) | (TColor(blue) << 16);
}
constexpr std::uint8_t RedOf(TColor color) { return std::uint8_t(color & 0xFF); }
constexpr std::uint8_t GreenOf(TColor color) { return std::uint8_t((color >> 8) & 0xFF); }
constexpr std::uint8_t BlueOf(TColor color) { return std::uint8_t((color >> 16) & 0xFF); }

}  // namespace velmora

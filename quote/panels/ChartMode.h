// The chart window's modes, which its parts tell apart.
#pragma once

#include <cstdint>

namespace velmora {

inline constexpr std::uint8_t kMinuteMode = 0;
inline constexpr std::uint8_t kKLineMode = 1;

}  // namespace velmora

// Window messages the views take.
#pragma once

#include <cstdint>

namespace velmora {

inline constexpr std::uint32_t WM_REFRESH_VIEW = 1224;  // repaint a view; both parameters 0

}  // namespace velmora

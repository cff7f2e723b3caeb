#pragma once

#include <cstdint>

namespace velmora {

// Window messages of the application shell.
inline constexpr std::uint32_t WM_LEVEL2STAT_PAGE = 1174;  // wParam: the page to rebuild
inline constexpr std::uint32_t WM_REFRESH_VIEW = 1224;     // repaint a view; both parameters 0
inline constexpr std::uint32_t WM_LOGIN_PHASE2 = 0x541;    // second base-data phase of a login

}  // namespace velmora

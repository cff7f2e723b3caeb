// Window messages of the application shell.
#pragma once

#include <cstdint>

#include "quote/hub/LoginMessages.h"  // the login phases 0x540 and 0x541
#include "quote/views/ViewMessages.h"  // WM_REFRESH_VIEW

namespace velmora {

// Window messages of the application shell.
inline constexpr std::uint32_t WM_STATUS_REPAINT = 1124;      // repaint the main window's status line
inline constexpr std::uint32_t WM_LEVEL2STAT_PAGE = 1174;     // wParam: the page to rebuild
inline constexpr std::uint32_t WM_REBUILD_BOARD_MENU = 1234;  // rebuild the custom-board submenu
inline constexpr std::uint32_t WM_NEW_INSTANT_MESSAGE = 0x54A;
inline constexpr std::uint32_t WM_CHIP_VIEW = 0x2B11;         // wParam, lParam: show or hide the chips
inline constexpr std::uint32_t WM_SIM_TRADE_WORKSPACE = 0x2B12;

}  // namespace velmora

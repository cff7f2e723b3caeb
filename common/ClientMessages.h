// Every window message of the quote client, in one place, each number given once.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>

#include "platform/Desktop.h"  // WM_HOTKEY, posted by the platform's hot keys

// The quote client's window messages (platform/WindowMessages.h routes them). Senders and
// receivers live in different layers (the hub and the channel post, the shell's windows receive;
// the fundamentals viewer posts to the client's application window), so the numbers live here,
// below all of them. A message not listed here is a fault: kAllClientMessages below refuses two
// messages of one number at compile time.
namespace common::messages {

// --- Views and windows of the shell ------------------------------------------------------------
inline constexpr std::uint32_t WM_STATUS_REPAINT = 1124;       // repaint the main window's status line
inline constexpr std::uint32_t WM_LEVEL2STAT_PAGE = 1174;      // wParam: the page of the statistics window to rebuild
inline constexpr std::uint32_t WM_REFRESH_VIEW = 1224;         // repaint a view; both parameters 0
inline constexpr std::uint32_t WM_REBUILD_BOARD_MENU = 1234;   // rebuild the custom-board submenu
inline constexpr std::uint32_t WM_CHIP_VIEW = 0x2B11;          // wParam, lParam: show or hide the chips
inline constexpr std::uint32_t WM_SIM_TRADE_WORKSPACE = 0x2B12;  // the simulated-trading workspace was reached
inline constexpr std::uint32_t WM_LEVEL2NOW_REFRESH = 3024;    // the Level-2 statistics window rebuilds its lists

// --- Posted by the hub to the receivers registered for them ------------------------------------
inline constexpr std::uint32_t WM_PRIVATEPLACEMENT_DATA = 1235;  // a private-placement file arrived
inline constexpr std::uint32_t WM_CODE_TABLE_LOADED = 0x540;     // login phase: the code table is in
inline constexpr std::uint32_t WM_EX_RIGHTS_LOADED = 0x541;      // login phase: the ex-rights records are in (lParam 1)
inline constexpr std::uint32_t WM_NEW_INSTANT_MESSAGE = 0x54A;   // one new message of today's list
inline constexpr std::uint32_t WM_WEB_TOKEN_ARRIVED = 1436;      // the web token arrived: send the credit
inline constexpr std::uint32_t WM_PRICETABLE_DATA = 1524;        // rows of a quote-list or index-list reply

// --- The hub's hidden window: posted by the market channel (server error codes) and the hub ----
inline constexpr std::uint32_t WM_HUB_RELOAD_BASE_DATA = 1425;   // fetch the base data again
inline constexpr std::uint32_t WM_TCP_LEVEL2_REFUSED = 1426;     // error code 1009: a Level-2 request was refused
inline constexpr std::uint32_t WM_HUB_CONNECTION_LOST = 1427;    // the channel lost its connection
inline constexpr std::uint32_t WM_TCP_LOGGED_IN_ELSEWHERE = 1428;  // error code 1006
inline constexpr std::uint32_t WM_TCP_NO_HANDLER = 1429;         // error code 1016; nobody handles it
inline constexpr std::uint32_t WM_HUB_LEVEL2_LISTS = 1430;       // raise the hub's Level-2-lists event
inline constexpr std::uint32_t WM_HUB_CHECK_UPDATE = 1431;       // the login announced a newer program
inline constexpr std::uint32_t WM_HUB_CHECK_BASE_DATA = 1432;    // a base-data download failed

// --- From the fundamentals viewer to the client's application window ---------------------------
// wParam the low, lParam the high 32 bits of the security's inner code.
inline constexpr std::uint32_t WM_F10_MINUTECHART = 1330;  // show the intraday chart of the security
inline constexpr std::uint32_t WM_F10_KLINECHART = 1331;   // show the K-line chart of the security

// --- Private to one receiver --------------------------------------------------------------------
inline constexpr std::uint32_t WM_MINUTE_DAY_DELIVERY = 1;  // a past day's minutes reached a side panel

inline constexpr std::array kAllClientMessages{
    WM_STATUS_REPAINT,       WM_LEVEL2STAT_PAGE,         WM_REFRESH_VIEW,        WM_REBUILD_BOARD_MENU,
    WM_CHIP_VIEW,            WM_SIM_TRADE_WORKSPACE,     WM_PRIVATEPLACEMENT_DATA, WM_CODE_TABLE_LOADED,
    WM_EX_RIGHTS_LOADED,     WM_NEW_INSTANT_MESSAGE,     WM_WEB_TOKEN_ARRIVED,   WM_PRICETABLE_DATA,
    WM_HUB_RELOAD_BASE_DATA, WM_TCP_LEVEL2_REFUSED,      WM_HUB_CONNECTION_LOST, WM_TCP_LOGGED_IN_ELSEWHERE,
    WM_TCP_NO_HANDLER,       WM_HUB_LEVEL2_LISTS,        WM_HUB_CHECK_UPDATE,    WM_HUB_CHECK_BASE_DATA,
    WM_F10_MINUTECHART,      WM_F10_KLINECHART,          WM_MINUTE_DAY_DELIVERY, platform::WM_HOTKEY,
    WM_LEVEL2NOW_REFRESH,
};

// True when no number appears twice.
template <std::size_t N>
constexpr bool AllDistinct(std::array<std::uint32_t, N> numbers) {
    std::sort(numbers.begin(), numbers.end());
    return std::adjacent_find(numbers.begin(), numbers.end()) == numbers.end();
}
static_assert(AllDistinct(kAllClientMessages), "two window messages of the client share a number");
static_assert(!AllDistinct(std::array<std::uint32_t, 3>{1436, 1224, 1436}));  // the check itself

}  // namespace common::messages

// The quote client names the messages without their namespace.
namespace velmora {
using namespace common::messages;
}  // namespace velmora

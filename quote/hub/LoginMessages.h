// The two login-phase messages the base-data downloads post, shared by the hub and the shell.
#pragma once

#include <cstdint>

namespace velmora {

// Login phases, posted by the base-data downloads: the code table is in (to the window the request
// named), the ex-rights records are in (to the main window, lParam 1). The main window forwards the
// second to the login dialog.
inline constexpr std::uint32_t WM_CODE_TABLE_LOADED = 0x540;
inline constexpr std::uint32_t WM_EX_RIGHTS_LOADED = 0x541;

}  // namespace velmora

// Which keys start a code typed into the keyboard wizard.
#pragma once

#include <cstdint>

#include "common/Hintwisp.h"

namespace common {

// The character a key types into the keyboard wizard, or 0: letters (Shift allowed) and digits of
// the main and the keypad keys, never with Ctrl or Alt.
constexpr char TypedCodeChar(std::uint16_t key, TShiftState shift) {
    if (shift & (ssCtrl | ssAlt)) return 0;
    if (key >= VK_A && key < VK_A + 26) return static_cast<char>(key);
    if (shift & ssShift) return 0;
    if (key >= VK_0 && key <= VK_0 + 9) return static_cast<char>(key);
    if (key >= VK_NUMPAD0 && key <= VK_NUMPAD0 + 9) return static_cast<char>('0' + (key - VK_NUMPAD0));
    return 0;
}

}  // namespace common

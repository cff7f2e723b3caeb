// Qt key presses as the virtual-key numbers that key handlers take.
#pragma once

#include <cstdint>

class QKeyEvent;

namespace platform {

// Shift keys held with a key, as bits (the same bits as the key handlers' shift state).
inline constexpr std::uint8_t kKeyShift = 1;
inline constexpr std::uint8_t kKeyAlt = 2;
inline constexpr std::uint8_t kKeyCtrl = 4;

// The virtual-key number (letters and digits their upper-case ASCII codes, F1 0x70, Escape 0x1B,
// the arrows 0x25-0x28 ...) and the shift bits of a Qt key press. False for keys that have no
// number; `key` and `shift` are then unchanged.
bool VirtualKeyOf(const QKeyEvent& event, std::uint16_t& key, std::uint8_t& shift);

}  // namespace platform

// Qt key presses as the key numbers of the key handlers.
#pragma once

#include <cstdint>

#include "common/Hintwisp.h"

class QKeyEvent;

namespace velmora {

// The key number and shift keys of a Qt key press, in the numbers the key handlers use
// (common::VK_...). False for keys that have none; `key` and `shift` are then unchanged.
bool VirtualKeyOf(const QKeyEvent& event, std::uint16_t& key, common::TShiftState& shift);

}  // namespace velmora

// Qt key presses as key numbers.
#include "quote/views/KeyCodes.h"

#include <QKeyEvent>
#include <algorithm>
#include <array>
#include <utility>

namespace velmora {
namespace {

// Keys that are neither letters, digits nor function keys.
constexpr std::array<std::pair<int, std::uint16_t>, 24> kNamedKeys = {{
    {Qt::Key_Backspace, common::VK_BACK},   {Qt::Key_Tab, common::VK_TAB},
    {Qt::Key_Return, common::VK_RETURN},    {Qt::Key_Enter, common::VK_RETURN},
    {Qt::Key_Escape, common::VK_ESCAPE},    {Qt::Key_Space, common::VK_SPACE},
    {Qt::Key_PageUp, common::VK_PRIOR},     {Qt::Key_PageDown, common::VK_NEXT},
    {Qt::Key_End, common::VK_END},          {Qt::Key_Home, common::VK_HOME},
    {Qt::Key_Left, common::VK_LEFT},        {Qt::Key_Up, common::VK_UP},
    {Qt::Key_Right, common::VK_RIGHT},      {Qt::Key_Down, common::VK_DOWN},
    {Qt::Key_Insert, common::VK_INSERT},    {Qt::Key_Delete, common::VK_DELETE},
    {Qt::Key_Asterisk, common::VK_MULTIPLY}, {Qt::Key_Slash, common::VK_DIVIDE},
    {Qt::Key_Plus, common::VK_OEM_PLUS},    {Qt::Key_Equal, common::VK_OEM_PLUS},
    {Qt::Key_Minus, common::VK_OEM_MINUS},  {Qt::Key_Period, common::VK_OEM_PERIOD},
    {Qt::Key_Comma, 0xBC},                  {Qt::Key_Semicolon, 0xBA},
}};

// Tries the ranges first, then the three keypad keys with numbers of their own, then kNamedKeys.
// The keypad switch must come before the table, which also lists plus, minus and period and would
// give the main keyboard's numbers. Other keypad keys, such as Enter, fall through to the table.
std::uint16_t KeyNumber(int qtKey, bool keypad) {
  if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) {
    // Qt numbers the digits in sequence, so the distance from Key_0 carries over: 5 gives VK_0 +
    // 5, or VK_NUMPAD0 + 5 on the keypad.
    return static_cast<std::uint16_t>((keypad ? common::VK_NUMPAD0 : common::VK_0) + (qtKey - Qt::Key_0));
  }
  if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) {
    return static_cast<std::uint16_t>(common::VK_A + (qtKey - Qt::Key_A));
  }
  if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F12) {
    return static_cast<std::uint16_t>(common::VK_F1 + (qtKey - Qt::Key_F1));
  }
  if (keypad) {
    switch (qtKey) {
      case Qt::Key_Plus: return common::VK_ADD;
      case Qt::Key_Minus: return common::VK_SUBTRACT;
      case Qt::Key_Period: return common::VK_DECIMAL;
      default: break;
    }
  }
  const auto* it = std::find_if(kNamedKeys.begin(), kNamedKeys.end(),
                                [&](const auto& entry) { return entry.first == qtKey; });
  // 0 stands for "no number", and VirtualKeyOf turns it into false.
  return it == kNamedKeys.end() ? 0 : it->second;
}

}  // namespace

bool VirtualKeyOf(const QKeyEvent& event, std::uint16_t& key, common::TShiftState& shift) {
  const Qt::KeyboardModifiers modifiers = event.modifiers();
  const std::uint16_t number = KeyNumber(event.key(), modifiers.testFlag(Qt::KeypadModifier));
  // Leaves before either output is written, which keeps the caller's values when the key has no
  // number.
  if (number == 0) return false;
  key = number;
  // Cleared first because the flags below are only added: Ctrl+Shift ends as ssShift | ssCtrl. The
  // keypad modifier gets no flag; it has already done its work in choosing the number.
  shift = 0;
  if (modifiers.testFlag(Qt::ShiftModifier)) shift |= common::ssShift;
  if (modifiers.testFlag(Qt::AltModifier)) shift |= common::ssAlt;
  if (modifiers.testFlag(Qt::ControlModifier)) shift |= common::ssCtrl;
  return true;
}

}  // namespace velmora

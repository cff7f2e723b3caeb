// Qt key presses as virtual-key numbers.
#include "platform/qt/VirtualKeys.h"

#include <QKeyEvent>
#include <algorithm>
#include <array>
#include <utility>

namespace platform {
namespace {

// Turns a Qt key event into a virtual-key number and shift bits. VirtualKeyOf passes the key and
// its keypad flag to KeyNumber, which tries digits, letters and function keys as unbroken ranges,
// then three keypad signs, then the table. Zero means a key without a number, so no table entry
// may use it.
constexpr std::uint16_t kNumpad0 = 0x60, kMultiply = 0x6A, kAdd = 0x6B, kSubtract = 0x6D, kDecimal = 0x6E,
                        kDivide = 0x6F, kF1 = 0x70, kOemPlus = 0xBB, kOemMinus = 0xBD, kOemPeriod = 0xBE;

// Keys that are neither letters, digits nor function keys.
constexpr std::array<std::pair<int, std::uint16_t>, 24> kNamedKeys = {{
    {Qt::Key_Backspace, 0x08}, {Qt::Key_Tab, 0x09},      {Qt::Key_Return, 0x0D},  {Qt::Key_Enter, 0x0D},
    {Qt::Key_Escape, 0x1B},    {Qt::Key_Space, 0x20},    {Qt::Key_PageUp, 0x21},  {Qt::Key_PageDown, 0x22},
    {Qt::Key_End, 0x23},       {Qt::Key_Home, 0x24},     {Qt::Key_Left, 0x25},    {Qt::Key_Up, 0x26},
    {Qt::Key_Right, 0x27},     {Qt::Key_Down, 0x28},     {Qt::Key_Insert, 0x2D},  {Qt::Key_Delete, 0x2E},
    {Qt::Key_Asterisk, kMultiply}, {Qt::Key_Slash, kDivide}, {Qt::Key_Plus, kOemPlus}, {Qt::Key_Equal, kOemPlus},
    {Qt::Key_Minus, kOemMinus}, {Qt::Key_Period, kOemPeriod}, {Qt::Key_Comma, 0xBC}, {Qt::Key_Semicolon, 0xBA},
}};

std::uint16_t KeyNumber(int qtKey, bool keypad) {
    // Qt gives a keypad digit the same key code as the main row, so only the flag tells them
    // apart: Key_7 becomes 0x67 with it and 0x37 without.
    if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) {
        return static_cast<std::uint16_t>((keypad ? kNumpad0 : 0x30) + (qtKey - Qt::Key_0));
    }
    if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) return static_cast<std::uint16_t>(0x41 + (qtKey - Qt::Key_A));
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F12) return static_cast<std::uint16_t>(kF1 + (qtKey - Qt::Key_F1));
    if (keypad) {
        // Caught before the table, which would give Plus as 0xBB instead of 0x6B. Asterisk and
        // slash need no case, as the table holds their keypad numbers.
        switch (qtKey) {
            case Qt::Key_Plus: return kAdd;
            case Qt::Key_Minus: return kSubtract;
            case Qt::Key_Period: return kDecimal;
            default: break;
        }
    }
    const auto* it = std::find_if(kNamedKeys.begin(), kNamedKeys.end(),
                                  [&](const auto& entry) { return entry.first == qtKey; });
    return it == kNamedKeys.end() ? 0 : it->second;
}

}  // namespace

bool VirtualKeyOf(const QKeyEvent& event, std::uint16_t& key, std::uint8_t& shift) {
    const Qt::KeyboardModifiers modifiers = event.modifiers();
    const std::uint16_t number = KeyNumber(event.key(), modifiers.testFlag(Qt::KeypadModifier));
    if (number == 0) return false;
    key = number;
    shift = 0;
    // The bits combine: Ctrl with Shift gives 4 | 1 = 5.
    if (modifiers.testFlag(Qt::ShiftModifier)) shift |= kKeyShift;
    if (modifiers.testFlag(Qt::AltModifier)) shift |= kKeyAlt;
    if (modifiers.testFlag(Qt::ControlModifier)) shift |= kKeyCtrl;
    return true;
}

}  // namespace platform

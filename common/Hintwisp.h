// Interface of the keyboard wizard, and the key numbers every window hands keys on.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/Tickerbook.h"
#include "common/Verbary.h"
#include "platform/Export.h"

namespace common {

// Key numbers as every window and library hands keys on: the virtual-key numbers the views were
// designed with. Letters and digits are their upper-case ASCII codes.
inline constexpr std::uint16_t VK_BACK = 0x08;
inline constexpr std::uint16_t VK_TAB = 0x09;
inline constexpr std::uint16_t VK_RETURN = 0x0D;
inline constexpr std::uint16_t VK_ESCAPE = 0x1B;
inline constexpr std::uint16_t VK_SPACE = 0x20;
inline constexpr std::uint16_t VK_PRIOR = 0x21;  // Page Up
inline constexpr std::uint16_t VK_NEXT = 0x22;   // Page Down
inline constexpr std::uint16_t VK_END = 0x23;
inline constexpr std::uint16_t VK_HOME = 0x24;
inline constexpr std::uint16_t VK_LEFT = 0x25;
inline constexpr std::uint16_t VK_UP = 0x26;
inline constexpr std::uint16_t VK_RIGHT = 0x27;
inline constexpr std::uint16_t VK_DOWN = 0x28;
inline constexpr std::uint16_t VK_INSERT = 0x2D;
inline constexpr std::uint16_t VK_DELETE = 0x2E;
inline constexpr std::uint16_t VK_0 = 0x30;  // '0'..'9'
inline constexpr std::uint16_t VK_A = 0x41;  // 'A'..'Z'
inline constexpr std::uint16_t VK_NUMPAD0 = 0x60;  // keypad digits 0x60..0x69
inline constexpr std::uint16_t VK_MULTIPLY = 0x6A;
inline constexpr std::uint16_t VK_ADD = 0x6B;
inline constexpr std::uint16_t VK_SUBTRACT = 0x6D;
inline constexpr std::uint16_t VK_DECIMAL = 0x6E;
inline constexpr std::uint16_t VK_DIVIDE = 0x6F;
inline constexpr std::uint16_t VK_F1 = 0x70;  // F1..F12: 0x70..0x7B
inline constexpr std::uint16_t VK_F12 = 0x7B;
inline constexpr std::uint16_t VK_OEM_PLUS = 0xBB;
inline constexpr std::uint16_t VK_OEM_MINUS = 0xBD;
inline constexpr std::uint16_t VK_OEM_PERIOD = 0xBE;
constexpr std::uint16_t VK_F(int n) { return static_cast<std::uint16_t>(VK_F1 + n - 1); }

// Shift keys held with a key.
using TShiftState = std::uint8_t;
inline constexpr TShiftState ssShift = 1;
inline constexpr TShiftState ssAlt = 2;
inline constexpr TShiftState ssCtrl = 4;

// A key handler; it sets `key` to 0 when it used the key up.
using TKeyDownHandler = std::function<void(std::uint16_t& key, TShiftState shift)>;

// One line of the keyboard wizard's list.
struct THintEntry {
    enum Kind : std::uint8_t { Security, Command, MAGroup };
    Kind kind = Security;
    std::string code;            // code text, command code or "MA0".."MA5"
    std::string name;            // UTF-8 name of a security; empty for the others
    std::int64_t innerCode = 0;  // securities
    int group = 0;               // moving-average groups
    bool operator==(const THintEntry&) const = default;
};

// Where the wizard shows its list (the program's pop-up window). The wizard owns the state; the
// view only draws it and reports clicks back through IHintwisp::Choose.
class COMMON_API IHintwispView {
public:
    virtual ~IHintwispView() = default;
    // The list opened or changed: typed text, entries, the selected line (-1: none) and the
    // screen position of the pop-up's top-left corner.
    virtual void ShowHints(const std::string& typed, const std::vector<THintEntry>& entries, int selected,
                           int x, int y) = 0;
    virtual void HideHints() = 0;
};

// The keyboard wizard: every key the windows do not use themselves comes to its key handler.
// While nothing is typed, letters and digits (without Ctrl or Alt) open the list and the special
// keys go to the handlers the program assigned:
//   F1..F12                                    function-key handler (key and shift passed on)
//   Page Up, Page Down, Home, End, the arrows  navigation-key handler (key and shift passed on)
//   Delete, Esc, Enter                         delete, Esc and Enter handlers
//   '+' (keypad or main keys)                  toggle-panel handler
//   Ctrl+R                                     refresh-panel handler
// While the list is open: letters and digits extend the typed text (at most 16 characters),
// Backspace shortens it (closing the list when it empties), Up/Down and Page Up/Page Down move
// the selection, Enter chooses the selected line, Esc closes the list; any other key closes the
// list and is then handled as above. Keys the wizard uses are set to 0.
//
// The list holds, in this order: the command whose code is the typed text, the moving-average
// groups "MA0".."MA5" that begin with it, the securities whose code or pinyin initials begin
// with it (shares first, then indexes and the other kinds) and the other commands that begin
// with it, at most kMaxEntries lines. Choosing a security calls the security handler with its
// code-table item, a command runs it through the command table, a group calls the group handler.
// The list is closed before any handler runs. User-interface thread only.
class COMMON_API IHintwisp {
public:
    static constexpr int kMaxEntries = 60;
    static constexpr std::size_t kMaxTyped = 16;

    virtual ~IHintwisp() = default;

    virtual void SetTickerbook(std::shared_ptr<ITickerbook> tickerbook) = 0;
    virtual void SetVerbary(std::shared_ptr<IVerbary> verbary) = 0;

    virtual void SetOnSecurity(std::function<void(const TTickerbookItem& item)> handler) = 0;
    virtual void SetOnFunctionKey(TKeyDownHandler handler) = 0;
    virtual void SetOnNavigationKey(TKeyDownHandler handler) = 0;
    virtual void SetOnDeleteKey(std::function<void()> handler) = 0;
    virtual void SetOnEscape(std::function<void()> handler) = 0;
    virtual void SetOnRefreshPanel(std::function<void()> handler) = 0;
    virtual void SetOnEnter(std::function<void()> handler) = 0;
    virtual void SetOnTogglePanel(std::function<void()> handler) = 0;
    virtual void SetOnMAGroup(std::function<void(int group)> handler) = 0;

    // Screen position of the pop-up's top-left corner.
    virtual void SetPopupPosition(int x, int y) = 0;
    // The window that shows the list (not owned; nullptr: none). It must outlive its use here.
    virtual void SetView(IHintwispView* view) = 0;

    // The wizard's key handler, for every window that hands keys on to it (the main window and
    // its views, the fundamentals viewers). Valid while the wizard lives.
    virtual TKeyDownHandler GetKeyDownHandler() = 0;

    virtual bool IsOpen() const = 0;
    virtual std::string Typed() const = 0;
    virtual std::vector<THintEntry> Entries() const = 0;
    virtual int Selected() const = 0;
    // Chooses line `index` of the list (a click in the pop-up); an index outside it only closes.
    virtual void Choose(int index) = 0;
    virtual void Close() = 0;
};

// A new keyboard wizard without code table, command table, view or handlers.
OUTSIDE_API std::shared_ptr<IHintwisp> CreateHintwispObject();

}  // namespace common

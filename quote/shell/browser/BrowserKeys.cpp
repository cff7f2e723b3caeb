// Keys typed into embedded pages go to the command hub.
#include "quote/shell/browser/BrowserKeys.h"

#include <QKeyEvent>

#include "common/TypedCodeKeys.h"
#include "quote/shell/ControlCenter.h"
#include "quote/views/KeyCodes.h"
#include "quote/shell/browser/BrowserHost.h"

namespace velmora {

void ConnectBrowserKeys(TControlCenter& center) {
    TBrowserHost::SetApplicationKeyHook([&center](QKeyEvent& event, bool textFieldFocused) {
        std::uint16_t key = 0;
        common::TShiftState shift = 0;
        if (!VirtualKeyOf(event, key, shift)) return false;
        // The function keys work over a page as over any view; a key that starts a typed code
        // opens the keyboard wizard unless a text field of the page takes it; while the wizard is
        // open, its keys (Enter, the arrows, the paging keys) choose in it. The page keeps the
        // rest: Tab, Enter, Space, Backspace, Escape and the keys with Ctrl or Alt.
        const bool functionKey = key >= common::VK_F1 && key <= common::VK_F12;
        const bool typed = common::TypedCodeChar(key, shift) != 0 && !textFieldFocused;
        if (!functionKey && !typed && !center.TypingOpen()) return false;
        center.HandleKeyDown(key, functionKey ? shift : 0);
        return true;
    });
}

}  // namespace velmora

// Keys typed into embedded pages go to the command hub.
#include "quote/shell/browser/BrowserKeys.h"

#include <QKeyEvent>

#include "quote/shell/ControlCenter.h"
#include "quote/views/KeyCodes.h"
#include "quote/shell/browser/BrowserHost.h"

namespace velmora {

void ConnectBrowserKeys(TControlCenter& center) {
    TBrowserHost::SetApplicationKeyHook([&center](QKeyEvent& event) {
        if (event.text().isEmpty()) return false;
        const TChildWindowType view = center.CurrentView();
        if (view == cwtKeshIndex || view == cwtCGDSIndex) return false;
        std::uint16_t key = 0;
        common::TShiftState shift = 0;
        if (!VirtualKeyOf(event, key, shift)) return false;
        center.HandleKeyDown(key, 0);
        return true;
    });
}

}  // namespace velmora

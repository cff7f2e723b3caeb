// Start and end of the viewer in its host: what F10Initialization and DestroyF10 do.
#pragma once

#include <memory>

#include "common/Hintwisp.h"
#include "common/SetwellCenter.h"
#include "common/Tickerbook.h"
#include "fundamentals/viewer/ControlCenter.h"
#include "fundamentals/viewer/FrameRegistry.h"
#include "platform/WindowMessages.h"

namespace corvane {

// Fills the frame registry with the pages of the page folders.
using TPageRegistration = void (*)(TFrameRegistry& registry);

// Gets (creates) the hub, hands it the host's interfaces, registers the pages (once per hub,
// before its forms exist) and creates the seven forms inside the host's panel; the host's
// application window then owns the viewer's windows. A second call on the same hub only
// replaces the interfaces.
void InitializeViewer(platform::WindowHandle appHandle, platform::WindowHandle parentWnd,
                      std::shared_ptr<common::IHintwisp> wizard, std::shared_ptr<common::ITickerbook> codeTable,
                      std::shared_ptr<common::ISetwellCenter> config, TPageRegistration registration);

// Gets (creates) the download centre and makes it read the proxy settings again.
void ResetViewerProxy();

// Ends everything the viewer runs, so that the host may unload the library right after: the hub
// frees the forms with their pages and data items (each detached from the downloads), the busy
// window goes, and the download centres stop, drop their queues, lose their progress events and
// are destroyed with their workers joined. The application window handle is put back.
void DestroyViewer();

}  // namespace corvane

// Connects the information windows to the main window and the command hub.
#pragma once

#include <memory>

#include "quote/shell/MainWindow.h"
#include "quote/shell/info/InstantMessageSource.h"
#include "quote/shell/info/NewsMineSource.h"

namespace velmora {

class IHubServices;
class TFrmJSXX;

// The hub's info-mine date indexes for the info-mine window: the snapshot of the security's
// record, as the window takes it when it opens.
std::shared_ptr<INewsMineSource> HubNewsMineSource(IHubServices& hub);

// The message list behind the status line's message area, a notifier for each new message
// (0x54A), the info-mine setup behind "信息地雷设置", the info-mine window (made on its first
// opening: it starts the web engine) and the latest-information window after login. The
// single-instance windows belong to the main window; the message list is returned.
TFrmJSXX* ConnectInfoWindows(TfrmMain& window, IHubServices& hub, std::shared_ptr<IInstantMessageSource> messages);

}  // namespace velmora

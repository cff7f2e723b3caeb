// The hub feeds of the main window's status line and of the instant-message windows.
#pragma once

#include <cstdint>
#include <memory>

#include "quote/hub/info/InstantMessages.h"
#include "quote/shell/StatusBar.h"
#include "quote/shell/info/InstantMessageSource.h"

namespace velmora {

class IHubServices;
class TfrmMain;

// The status line's feed from the hub: today's message counters and the news headline names
// (converted to UTF-8), each read under the hub's locks.
TStatusFeed HubStatusFeed(IHubServices& hub);

// Sets the main window's message-timer hooks to the hub's stamp flag and stamp download.
void WireMessageTimer(TfrmMain& window, IHubServices& hub);

// The hub's two message lists and read marks for the message windows (texts turned into UTF-8).
std::shared_ptr<IInstantMessageSource> HubInstantMessages(IHubServices& hub);

}  // namespace velmora

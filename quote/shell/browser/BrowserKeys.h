// Keys typed into embedded pages go to the command hub's key handling.
#pragma once

namespace velmora {

class TControlCenter;

// Sets the browser host's application key hook: a key that gives text goes to the command hub's
// HandleKeyDown (no shift keys) and the page does not get it, except while the current view is
// one of the web-quote pages, whose own forms take the typing.
void ConnectBrowserKeys(TControlCenter& center);

}  // namespace velmora

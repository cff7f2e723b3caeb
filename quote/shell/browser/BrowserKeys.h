// Keys typed into embedded pages go to the command hub's key handling.
#pragma once

namespace velmora {

class TControlCenter;

// Sets the browser host's application key hook: the function keys go to the command hub's
// HandleKeyDown, and so does a key that gives text (no shift keys) unless a text field of the page
// has the focus; while the keyboard wizard is open every key goes there. The page does not get
// what the hub took.
void ConnectBrowserKeys(TControlCenter& center);

}  // namespace velmora

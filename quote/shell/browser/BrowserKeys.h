// Keys typed into embedded pages go to the command hub's key handling.
#pragma once

namespace velmora {

class TControlCenter;

// Sets the browser host's application key hook: the function keys go to the command hub's
// HandleKeyDown, and so does a key that starts a typed code (a letter or digit without Ctrl or
// Alt) unless a text field of the page has the focus; while the keyboard wizard is open every key
// goes there. The page does not get what the hub took, and keeps every other key.
void ConnectBrowserKeys(TControlCenter& center);

}  // namespace velmora

// Windows that another program destroyed.
#pragma once

namespace platform {

// Another X client may destroy a window of ours (xkill-like tools, a script closing windows by
// their id). Qt would keep the window as shown: a modal one then blocks every other window while
// nothing of it is left to close, and the program takes no more input. Such a window is closed
// as its title bar's close button would close it, and hidden when it refuses; a later show makes
// it a new native window. One per application; nothing off X11.
struct DestroyedFromOutside {
    // Installs it on the application once.
    static void Install();
};

}  // namespace platform

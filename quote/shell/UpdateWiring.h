// The updater in the program: the version check after a login, and the launcher's close request.
#pragma once

#include <functional>

namespace platform {
class SingleInstance;
}

namespace velmora {

class IHubServices;
class TfrmMain;

// A login that announces a newer program runs the updater's check (CheckUpdate); when it hands
// over to the launcher the hub logs out and `endProgram` ends the program. The launcher's close
// request closes the main window as the user would, without the question, and ends the program.
void ConnectUpdater(IHubServices& hub, TfrmMain& window, platform::SingleInstance& instance,
                    std::function<void()> endProgram);

}  // namespace velmora

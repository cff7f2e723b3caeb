// Program start-up: local store, single instance, splash, hub and main window.
#pragma once

#include <memory>

#include "quote/shell/MainWindow.h"

namespace platform {
class SingleInstance;
}

namespace velmora {

class TVelmoraApplication;

// The local store before anything else: the clean-up script, the root folder as the current
// folder and the data folder tree. False when the folders cannot be prepared (the program then
// ends without a message).
bool PrepareLocalStore();

// The program from its single-instance check to the end of its first login: one running copy,
// the splash, the main window shown maximised and its login action run (the login dialog is
// modal, so Start returns once it has closed). The message loop is the caller's.
class TProgramStart {
public:
    explicit TProgramStart(TMainWindowPrompts prompts = {});
    ~TProgramStart();
    TProgramStart(const TProgramStart&) = delete;
    TProgramStart& operator=(const TProgramStart&) = delete;

    // False when another copy runs: it was asked to come forward and this start ends here,
    // without a window. `app`, when given, routes the errors of event handlers to the main window.
    bool Start(TVelmoraApplication* app = nullptr);

    // The main window once Start has created it.
    TfrmMain* MainWindow() const { return mainWindow_.get(); }
    // True once the program was told to end (after an accepted update).
    bool Ended() const { return ended_; }

private:
    TMainWindowPrompts prompts_;
    std::unique_ptr<platform::SingleInstance> instance_;
    std::unique_ptr<TfrmMain> mainWindow_;
    bool ended_ = false;
};

// Run as root (a container, a kiosk), the web engine refuses to start its sandbox and would end
// the program with the first web page: as root, and unless the sandbox is already switched off,
// it is switched off here with one warning line on the standard error.
void RunWebEngineWithoutSandboxAsRoot();

// The whole program: velmora [--root FOLDER]. Returns the exit code.
int RunProgram(int argc, char** argv);

}  // namespace velmora

// The version check as the program runs it: its dialogs, the configured server, the real launcher.
#pragma once

#include <string>

#include "common/SetwellCenter.h"
#include "update/library/UpdateCheck.h"

class QWidget;

namespace updater {

// The check's services in the program: the server and key of the configuration, the reminder of
// the program folder, the prompt and list window above `owner`, the launcher started with the
// running program's file and the main window's caption. The server's list is fetched on a worker
// while the user-interface thread keeps running.
TUpdateCheckServices ProgramCheckServices(const common::ICommonConfigCenter& config, const std::string& caption,
                                          QWidget* owner);

// The top-level window whose caption is `caption`, or none.
QWidget* MainWindowOf(const std::string& caption);

}  // namespace updater

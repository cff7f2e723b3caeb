// Connects the settings dialogs to the main window's actions and hooks.
#pragma once

#include "quote/shell/MainWindow.h"

namespace velmora {

// The system settings dialog behind the hide-key hook ("隐藏快捷", "系统设置"), the
// communication settings behind "通讯设置" and the login dialog's link, and the external tools
// dialog behind "设置外部工具". The dialogs that are kept between uses belong to the window.
// `prompts.ask` answers the question whether to log in again (a Qt box when unset).
void ConnectSettingsDialogs(TfrmMain& window, const TMainWindowPrompts& prompts);

}  // namespace velmora

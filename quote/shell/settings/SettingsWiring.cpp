// The settings dialogs wired into the main window.
#include "quote/shell/settings/SettingsWiring.h"

#include <QMessageBox>
#include <QPointer>

#include "platform/Paths.h"
#include "quote/shell/ControlCenter.h"
#include "quote/shell/settings/ProxyConfigDialog.h"
#include "quote/shell/settings/SettingDialog.h"
#include "quote/shell/settings/ToolsDialog.h"

namespace velmora {

void ConnectSettingsDialogs(TfrmMain& window, const TMainWindowPrompts& prompts) {
    auto config = common::CreateSetwellCenterObject();
    TfrmMain* main = &window;

    // Kept between uses, so they keep what they last showed.
    auto* setting = new TfrmSetting(main, config);
    window.runHotKeySetting = [setting](std::uint16_t& key, std::uint16_t& modifiers) {
        return setting->Run(key, modifiers);
    };

    window.runCommunicationSettings = [config](QWidget* owner) {
        TProxyConfigFrm dialog(owner, config);
        return dialog.exec() == QDialog::Accepted;
    };
    std::function<bool(const QString&, const QString&)> ask = prompts.ask;
    if (!ask) {
        ask = [main](const QString& caption, const QString& text) {
            return QMessageBox::question(main, caption, text, QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
        };
    }
    if (QAction* network = window.Action(QStringLiteral("actSetupNetwork"))) {
        QObject::connect(network, &QAction::triggered, main, [main, ask] {
            if (!main->runCommunicationSettings || !main->runCommunicationSettings(main)) return;
            if (!ask(QStringLiteral("询问"), QStringLiteral("您需要重新登录后，您的设置才能发生作用，是否现在就重新登录？")))
                return;
            GetControlCenter()->Logout();
            GetControlCenter()->Login();
        });
    }

    auto* tools = new TfrmSetup3rd(main, platform::RootFolder());
    if (QAction* external = window.Action(QStringLiteral("actAddExternal"))) {
        QObject::connect(external, &QAction::triggered, main, [main, tools] {
            if (tools->exec() == QDialog::Accepted) main->BuildToolsMenu();
        });
    }
}

}  // namespace velmora

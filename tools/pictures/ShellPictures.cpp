// Renders the settings dialogs and the information windows into PNG files, offscreen
// (scripts/pictures.sh runs it). Each group is one row of the table below.
#include <unistd.h>

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QPixmap>
#include <QTreeWidget>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>

#include "common/SetwellCenter.h"
#include "platform/IniFile.h"
#include "platform/Paths.h"
#include "quote/shell/info/MessageList.h"
#include "quote/shell/info/MessageNotifier.h"
#include "quote/shell/info/NewsMineSetup.h"
#include "quote/shell/settings/ProxyConfigDialog.h"
#include "quote/shell/settings/SettingDialog.h"
#include "quote/shell/settings/ToolsDialog.h"

namespace {

using namespace velmora;

bool ShellPicturesSave(QWidget& widget, const QString& folder, const char* name) {
    widget.show();
    QApplication::processEvents();
    const bool saved = widget.grab().save(folder + "/" + name + ".png");
    if (!saved) std::fprintf(stderr, "cannot write %s.png\n", name);
    return saved;
}

// A day of messages as the hub's lists would give them.
class SampleMessages final : public IInstantMessageSource {
public:
    std::vector<TInstantMessage> TodayMessages() const override {
        return {{3, 46370.385, "开盘提示：两市今日高开", "沪深两市今日高开。\r\n上证指数开盘 3021.45 点，深证成指开盘 10012.30 点。"},
                {2, 46370.35, "交易所公告：<停牌>与复牌 & 安排", "今日停牌：600010 <临时停牌>\r\n复牌 & 恢复交易：000020"}};
    }
    std::vector<TInstantMessage> MessageList() const override {
        return {{1, 46369.64, "收盘点评", "两市小幅收涨，成交量较前日放大。"}};
    }
    std::optional<TInstantMessage> NewestMessage() const override { return TodayMessages().front(); }
    void MarkMessageRead(std::int32_t) override {}
};

bool SettingsDialogs(const QString& folder) {
    auto config = common::CreateSetwellCenterObject();
    config->SetServerList({"上海主站=127.0.0.1:7709", "深圳主站=127.0.0.1:7711"});
    config->SetServerIndex(0);
    config->SetProxyType(3);
    config->SetProxyHost("127.0.0.1");
    config->SetProxyPort(1080);
    TProxyConfigFrm communication(nullptr, config);
    TfrmSetting system(nullptr, config);
    system.HideKeyEdit()->SetCombination(HotKeyCombination('Q', 2));
    platform::IniFile tools(platform::RootFolder() / "System" / "3rdPart.ini");
    tools.WriteString("交易终端", "Name", "交易终端");
    tools.WriteString("交易终端", "App", "/opt/trade/bin/trade");
    tools.WriteString("交易终端", "Param", "--fast");
    tools.Save();
    TfrmSetup3rd setup(nullptr, platform::RootFolder());
    TfrmNewsMineSetup mines;
    // Every picture is saved, whichever fails.
    bool saved = ShellPicturesSave(communication, folder, "settings-communication");
    saved = ShellPicturesSave(system, folder, "settings-system") && saved;
    saved = ShellPicturesSave(setup, folder, "settings-tools") && saved;
    return ShellPicturesSave(mines, folder, "settings-news-mine") && saved;
}

bool MessageWindows(const QString& folder) {
    auto source = std::make_shared<SampleMessages>();
    TFrmJSXX list(source);
    list.SetCurrentMessage(2);
    list.FillList();
    TFormPopup notifier;
    notifier.SetMessage(source->TodayMessages().front());
    const bool saved = ShellPicturesSave(list, folder, "message-list");
    return ShellPicturesSave(notifier, folder, "message-notifier") && saved;
}

struct TShellPictureGroup {
    const char* name;
    std::function<bool(const QString& folder)> render;
};
const TShellPictureGroup kShellPicturesGroups[] = {
    {"settings-dialogs", SettingsDialogs},  // communication, system, tools, info-mine setup
    {"message-windows", MessageWindows},    // message list with escaped text, notifier
};

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: velmora-shell-pictures OUTPUT-FOLDER GROUP...\ngroups:");
        for (const auto& group : kShellPicturesGroups) std::fprintf(stderr, " %s", group.name);
        std::fprintf(stderr, "\n");
        return 2;
    }
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QString folder = QString::fromLocal8Bit(argv[1]);
    if (!QDir().mkpath(folder)) {
        std::fprintf(stderr, "cannot create %s\n", argv[1]);
        return 1;
    }
    // A fresh root folder: the dialogs read and write their settings there.
    const auto root = std::filesystem::temp_directory_path() / ("velmora-shell-pictures-" + std::to_string(::getpid()));
    std::filesystem::create_directories(root / "System");
    platform::SetRootFolder(root);
    int failures = 0;
    for (int i = 2; i < argc; ++i) {
        const std::string wanted = argv[i];
        const TShellPictureGroup* group = nullptr;
        for (const auto& g : kShellPicturesGroups)
            if (wanted == g.name) group = &g;
        if (group == nullptr) {
            std::fprintf(stderr, "no picture group %s\n", argv[i]);
            ++failures;
            continue;
        }
        failures += group->render(folder) ? 0 : 1;
    }
    std::error_code ignored;
    std::filesystem::remove_all(root, ignored);
    return failures == 0 ? 0 : 1;
}

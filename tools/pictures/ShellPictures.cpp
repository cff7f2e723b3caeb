// Renders the settings dialogs the running client offers no entry for into PNG files, offscreen
// (scripts/pictures.sh runs it). Each group is one row of the table below.
#include <unistd.h>

#include <QApplication>
#include <QDir>
#include <QPixmap>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>

#include "platform/IniFile.h"
#include "platform/Paths.h"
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

// "设置第三方工具" with one tool: its menu entry is hidden in the client, so it is drawn here.
bool ToolsDialog(const QString& folder) {
    platform::IniFile tools(platform::RootFolder() / "System" / "3rdPart.ini");
    tools.WriteString("交易终端", "Name", "交易终端");
    tools.WriteString("交易终端", "App", "/opt/trade/bin/trade");
    tools.WriteString("交易终端", "Param", "--fast");
    tools.Save();
    TfrmSetup3rd setup(nullptr, platform::RootFolder());
    return ShellPicturesSave(setup, folder, "settings-tools");
}

struct TShellPictureGroup {
    const char* name;
    std::function<bool(const QString& folder)> render;
};
const TShellPictureGroup kShellPicturesGroups[] = {
    {"settings-tools", ToolsDialog},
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

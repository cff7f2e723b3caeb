// The program started as main() starts it, offscreen, against the simulated servers: a login that
// announces a newer version runs the updater's check, whose list window downloads the newer
// library into the update folder and hands it to the launcher (a recording stand-in here).
#include <QApplication>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidget>
#include <fstream>
#include <sstream>

#include "common/SetwellCenter.h"
#include "common/UpdateFolder.h"
#include "common/VersionList.h"
#include "quote/hub/DataCenter.h"
#include "quote/shell/ControlCenter.h"
#include "quote/shell/ProgramStart.h"
#include "shell/ProgramAgainstSimulatorsTest.h"
#include "shell/ProgramOnSimulators.h"
#include "shell/ShellTestSupport.h"
#include "tools/sim/MarketHandlers.h"
#include "tools/sim/MarketServer.h"
#include "tools/sim/SessionHandlers.h"
#include "tools/sim/http/HttpSimServer.h"
#include "tools/sim/http/SampleUpdateFiles.h"

namespace {

using namespace velmora;
using namespace std::chrono_literals;
namespace fs = std::filesystem;

std::string ReadText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Presses the list window's button of this text, once it shows it.
bool Press(QWidget& window, const QString& text) {
    for (QPushButton* button : window.findChildren<QPushButton*>())
        if (button->text() == text && button->isVisible()) return button->click(), true;
    return false;
}

class ProgramUpdateAgainstSimulator : public shelltest::ProgramAgainstSimulatorsTest {
protected:
    void WriteFiles() override {
        fs::create_directories(root_ / "System");
        const std::string key =
            sim::WriteUpdateFiles(root_ / "web", 2, {{.name = "libsample.so", .content = "a newer library", .kind = 2}});
        std::ofstream(root_ / "System" / "UpdatePublisher.pem") << key;
        // The launcher: a stand-in that notes its folder and arguments.
        std::ofstream(root_ / "pellion") << "#!/bin/sh\npwd > launcher.txt\nfor a in \"$@\"; do echo \"$a\" >> launcher.txt; done\n";
        fs::permissions(root_ / "pellion", fs::perms::owner_all);
    }
    void RegisterHandlers() override {
        ProgramAgainstSimulatorsTest::RegisterHandlers();
        sim::SimAccount account;
        account.NewestVersion = 2;
        sim::RegisterLoginHandler(market_, account);
    }
    TDataCenterTimes Times() const override {
        TDataCenterTimes times = ProgramAgainstSimulatorsTest::Times();
        times.UpdateExitPause = 50ms;
        return times;
    }
};

TEST_F(ProgramUpdateAgainstSimulator, ANewerVersionAtLoginIsDownloadedAndHandedToTheLauncher) {
    shelltest::WriteSimSettings(root_, market_.Port(), *http_);
    GetControlCenter()->SetLogoutWait(200ms);
    ASSERT_TRUE(PrepareLocalStore());
    // The user starts the download and closes the list when it is done.
    QStringList offered;
    QTimer user;
    QObject::connect(&user, &QTimer::timeout, [&] {
        QWidget* list = QApplication::activeModalWidget();
        if (!list || list->objectName() != QStringLiteral("TfrmUpdateList")) return;
        if (offered.isEmpty())
            if (auto* files = list->findChild<QTreeWidget*>())
                for (int row = 0; row < files->topLevelItemCount(); ++row) offered << files->topLevelItem(row)->text(0);
        if (Press(*list, QStringLiteral("开始下载"))) return;
        for (QPushButton* button : list->findChildren<QPushButton*>())
            if (button->text() == QStringLiteral("完成") && button->isVisible()) {
                shelltest::SavePicture(list->grab().toImage(), "update-list.png");
                button->click();
                return;
            }
    });
    user.start(10);
    ASSERT_TRUE(shelltest::StartAndPressLogin(program_, prompts_));
    ASSERT_TRUE(shelltest::ProcessUntil([&] { return fs::exists(root_ / "launcher.txt"); }, 60000));

    EXPECT_EQ(offered, QStringList{QStringLiteral("libsample.so")});
    EXPECT_EQ(ReadText(common::UpdateFolderPath(root_) / "libsample.so"), "a newer library");
    // The version waits in the pending list until the launcher has placed the file.
    const auto pending = common::ReadVersionListFile(common::PendingListPath(root_));
    ASSERT_TRUE(common::FindVersionRecord(pending.Records, "libsample.so"));
    EXPECT_EQ(pending.Stamp, 2);
    EXPECT_FALSE(fs::exists(common::InstalledListPath(root_)));

    // Started in the program folder with the program's file, the main window's caption and the root.
    ASSERT_TRUE(shelltest::ProcessUntil([&] { return ReadText(root_ / "launcher.txt").find("--root") != std::string::npos; }));
    std::istringstream lines(ReadText(root_ / "launcher.txt"));
    std::vector<std::string> seen;
    for (std::string line; std::getline(lines, line);) seen.push_back(line);
    ASSERT_EQ(seen.size(), 5u);
    EXPECT_EQ(fs::path(seen[0]), fs::canonical(root_));
    EXPECT_EQ(fs::path(seen[1]), fs::read_symlink("/proc/self/exe"));
    EXPECT_EQ(seen[2], "澜石投资信息平台");
    EXPECT_EQ(seen[3], "--root");
    EXPECT_EQ(fs::path(seen[4]), fs::absolute(root_));

    // The program logs out and ends so that the launcher can replace the files.
    EXPECT_TRUE(shelltest::ProcessUntil([&] { return program_->Ended(); }));
    EXPECT_FALSE(common::CreateSetwellCenterObject()->GetOnline());
}

}  // namespace

// The launcher program as the updater starts it: its arguments, the wait, the placement, the restart.
#include <gtest/gtest.h>

#include <QLabel>
#include <QTemporaryDir>
#include <sstream>

#include "UpdateTestSupport.h"
#include "common/UpdateFolder.h"
#include "platform/ProcessStart.h"
#include "update/launcher/WaitWindow.h"

namespace {

namespace fs = std::filesystem;
using updatetest::WaitFor;

// Runs the real launcher program against a small installation: a client link, one file in the
// update folder and a pending list that sends it to System. The client is started first and takes
// the lock, then the launcher waits for it, places the file, records the version and starts the
// client again. That restarted client leaves restarted.txt, which tells the test that the whole
// chain has run. The last test drives the launcher's waiting window by itself.
constexpr char kClientCaption[] = "澜石投资信息平台";

class LauncherProgramTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(temp_.isValid());
        // The client of the installation: the stand-in, reached through the program folder.
        fs::create_symlink(FAKE_CLIENT, root_ / "client");
        WriteFile(common::UpdateFolderPath(root_.Path()) / "a.dll", "library a, version 2");
        ASSERT_TRUE(common::WriteLocalVersionList(common::PendingListPath(root_.Path()),
                                                  {9, {{"a.dll", 2, 20, 2, "", 0, "System\\"}}}));
    }
    void TearDown() override {
        // The client goes first: were the launcher killed last but the client still held the lock,
        // nothing would be left waiting on it in the meantime.
        for (auto pid : {client_, launcher_})
            if (pid && platform::ProcessRunning(*pid)) platform::KillProcess(*pid);
    }
    // Started with the client's lock in the folder of this test only.
    std::optional<platform::ProcessId> Start(const std::string& program, const std::vector<std::string>& arguments) {
        // Programs started by the launcher inherit this TMPDIR as well, unless it is replaced on
        // the way.
        return platform::StartProgram(program, arguments, {}, {{"TMPDIR", temp_.path().toStdString()}});
    }
    bool Ends(platform::ProcessId pid) { return WaitFor([&] { return !platform::ProcessRunning(pid); }); }

    QTemporaryDir temp_;
    TestFolder root_;
    std::optional<platform::ProcessId> client_;
    std::optional<platform::ProcessId> launcher_;
};

TEST_F(LauncherProgramTest, WithoutBothArgumentsNothingIsDone) {
    // In turn: neither client nor caption, a client without a caption, and a client with an empty
    // caption. The option --root and its value do not count as either.
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{"--root", root_.Path().string()},
          std::vector<std::string>{(root_ / "client").string(), "--root", root_.Path().string()},
          std::vector<std::string>{(root_ / "client").string(), "", "--root", root_.Path().string()}}) {
        launcher_ = Start(PELLION_PROGRAM, arguments);
        ASSERT_TRUE(launcher_);
        EXPECT_TRUE(Ends(*launcher_));
    }
    // The download is still in the update folder and not in System, so a refused start leaves the
    // update for a later run.
    EXPECT_TRUE(fs::exists(common::UpdateFolderPath(root_.Path()) / "a.dll"));
    EXPECT_FALSE(fs::exists(root_ / "System/a.dll"));
    EXPECT_FALSE(fs::exists(root_ / "restarted.txt"));
}

TEST_F(LauncherProgramTest, ItWaitsForTheClientPlacesTheFilesRecordsThemAndRestartsTheClient) {
    client_ = Start((root_ / "client").string(), {kClientCaption, "quick", root_.Path().string()});
    ASSERT_TRUE(client_);
    // The launcher must find the lock taken; started earlier, it could see no client and skip the
    // wait under test.
    ASSERT_TRUE(WaitFor([&] { return fs::exists(root_ / "holding"); }));
    launcher_ = Start(PELLION_PROGRAM, {(root_ / "client").string(), kClientCaption, "--root", root_.Path().string()});
    ASSERT_TRUE(launcher_);
    // The file is renamed into place once complete, so as soon as it exists all its lines can be
    // read.
    ASSERT_TRUE(WaitFor([&] { return fs::exists(root_ / "restarted.txt"); }));
    EXPECT_TRUE(Ends(*launcher_));
    EXPECT_FALSE(platform::ProcessRunning(*client_));
    EXPECT_FALSE(fs::exists(root_ / "closed"));  // it ended in time: no close request

    // Restarted in its own folder, with the root folder it was given.
    std::istringstream lines(ReadFile(root_ / "restarted.txt"));
    std::string folder, option, root;
    std::getline(lines, folder);
    std::getline(lines, option);
    std::getline(lines, root);
    EXPECT_EQ(fs::path(folder), root_.Path());
    EXPECT_EQ(option, "--root");
    EXPECT_EQ(fs::path(root), root_.Path());

    EXPECT_EQ(ReadFile(root_ / "System/a.dll"), "library a, version 2");
    // The installed list takes over the pending list's stamp 9 and its record, since the only file
    // was placed.
    EXPECT_EQ(common::ReadVersionListFile(common::InstalledListPath(root_.Path())),
              (common::TVersionList{9, {{"a.dll", 2, 20, 2, "", 0, "System\\"}}}));
    EXPECT_FALSE(fs::exists(common::PendingListPath(root_.Path())));
    EXPECT_FALSE(fs::exists(common::UpdateFolderPath(root_.Path()) / "a.dll"));
}

TEST(WaitWindow, ShowsTheStepAndClosesOnlyOnceTheWorkIsDone) {
    launcher::TfrmHint window;
    window.show();
    EXPECT_EQ(window.size(), QSize(236, 91));
    EXPECT_TRUE(window.windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(window.InfoLabel()->text(), QStringLiteral("正在等待主程序关闭"));
    window.SetStatus(QStringLiteral("正在处理librenfold.so"));
    const QImage picture = window.grab().toImage();
    EXPECT_EQ(picture.pixelColor(20, 8), QColor(83, 169, 255));  // the panel's flat colour
    // Saves the picture only when the variable names a folder; an ordinary run writes nothing.
    if (const char* pictures = std::getenv("VELMORA_PICTURES_DIR"))
        picture.save(QString::fromLocal8Bit(pictures) + QStringLiteral("/update-wait.png"));
    window.close();
    // The first close is refused because the work is not reported done; the same call succeeds
    // after SetDone.
    EXPECT_TRUE(window.isVisible());
    window.SetDone();
    window.close();
    EXPECT_FALSE(window.isVisible());
}

}  // namespace

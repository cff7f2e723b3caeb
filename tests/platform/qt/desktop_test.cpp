// Tests of the desktop layer under Qt.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QDir>
#include <QTemporaryDir>
#include <filesystem>
#include <fstream>
#include <thread>

#include "platform/Desktop.h"
#include "platform/Paths.h"
#include "platform/RecordingReceiver.h"
#include "platform/qt/Process.h"
#include "platform/qt/QtHotKeys.h"
#include "platform/qt/QtTestApp.h"
#include "platform/qt/SingleInstance.h"

namespace fs = std::filesystem;

namespace {

bool WaitForFile(const fs::path& file) {
    return RunLoopUntil([&] { return fs::exists(file); });
}

}  // namespace

TEST(SingleInstance, ALaterStartFindsTheFirstAndAsksItToComeForward) {
    App();
    QTemporaryDir temp;  // lock and socket of this test only
    qputenv("TMPDIR", temp.path().toLocal8Bit());
    platform::SingleInstance first(QStringLiteral("澜石投资信息平台"));
    int calls = 0;
    first.OnComeForward = [&] { ++calls; };
    ASSERT_TRUE(first.TryBecomeFirst());
    EXPECT_TRUE(first.TryBecomeFirst());  // asking again keeps it

    platform::SingleInstance later(QStringLiteral("澜石投资信息平台"));
    EXPECT_FALSE(later.TryBecomeFirst());
    EXPECT_TRUE(platform::SingleInstance(QStringLiteral("another caption")).TryBecomeFirst());

    std::atomic<int> answered{-1};
    std::thread second([&] { answered = later.AskFirstToComeForward() ? 1 : 0; });
    EXPECT_TRUE(RunLoopUntil([&] { return answered != -1; }));
    second.join();
    EXPECT_EQ(answered, 1);
    EXPECT_EQ(calls, 1);
    qunsetenv("TMPDIR");
}

TEST(SingleInstance, TheLauncherFindsTheFirstProcessAndAsksItToClose) {
    App();
    QTemporaryDir temp;
    qputenv("TMPDIR", temp.path().toLocal8Bit());
    platform::SingleInstance launcher(QStringLiteral("澜石投资信息平台"));
    EXPECT_FALSE(launcher.FirstProcessId());  // none runs

    platform::SingleInstance first(QStringLiteral("澜石投资信息平台"));
    int closes = 0, comes = 0;
    first.OnCloseRequest = [&] { ++closes; };
    first.OnComeForward = [&] { ++comes; };
    ASSERT_TRUE(first.TryBecomeFirst());
    EXPECT_EQ(launcher.FirstProcessId(), QCoreApplication::applicationPid());

    std::atomic<int> answered{-1};
    std::thread asking([&] { answered = launcher.AskFirstToClose() ? 1 : 0; });
    EXPECT_TRUE(RunLoopUntil([&] { return answered != -1 && closes == 1; }));
    asking.join();
    EXPECT_EQ(answered, 1);
    EXPECT_EQ(comes, 0);
    qunsetenv("TMPDIR");
}

TEST(SingleInstance, NoFirstToAskWhenNoneRuns) {
    App();
    QTemporaryDir temp;
    qputenv("TMPDIR", temp.path().toLocal8Bit());
    EXPECT_FALSE(platform::SingleInstance(QStringLiteral("澜石投资信息平台")).AskFirstToComeForward(200));
    EXPECT_FALSE(platform::SingleInstance(QStringLiteral("澜石投资信息平台")).AskFirstToClose(200));
    qunsetenv("TMPDIR");
}

TEST(Process, ParameterTextsSplitLikeACommandLine) {
    struct Case {
        const char* text;
        std::vector<std::string> arguments;
    };
    const Case cases[] = {
        {"", {}},
        {"  -a   -b ", {"-a", "-b"}},
        {R"(-f "C:/My Files/x.txt" -v)", {"-f", "C:/My Files/x.txt", "-v"}},
        {R"(a """quoted""" b)", {"a", R"("quoted")", "b"}},
        {"$(rm -rf x); `id` | y > z", {"$(rm", "-rf", "x);", "`id`", "|", "y", ">", "z"}},
    };
    for (const auto& c : cases) EXPECT_EQ(platform::SplitArguments(c.text), c.arguments) << c.text;
}

TEST(Process, ArgumentsReachTheProgramAsTheyAreWithoutAShell) {
    App();
    QTemporaryDir temp;
    const fs::path folder = temp.path().toStdString();
    // Shell syntax in an argument is a plain file name to the program.
    ASSERT_TRUE(platform::StartDetached("/usr/bin/touch", {"a b;touch c", "$(touch d)"}, folder));
    ASSERT_TRUE(WaitForFile(folder / "$(touch d)"));
    EXPECT_TRUE(fs::exists(folder / "a b;touch c"));
    EXPECT_FALSE(fs::exists(folder / "c"));
    EXPECT_FALSE(fs::exists(folder / "d"));
    EXPECT_FALSE(platform::StartDetached("", {}));
    EXPECT_FALSE(platform::StartDetached((folder / "no-such-program").string(), {}));
}

TEST(Process, CleanupScriptRunsInTheRootFolderWhenPresent) {
    App();
    QTemporaryDir temp;
    const fs::path root = temp.path().toStdString();
    platform::SetRootFolder(root);
    EXPECT_FALSE(platform::StartCleanupScript());  // absent: skipped
    std::ofstream(root / "Clean.sh") << "touch cleaned\n";
    ASSERT_TRUE(platform::StartCleanupScript());
    EXPECT_TRUE(WaitForFile(root / "cleaned"));
}

TEST(Desktop, NoDialUpAndOffscreenNoSystemWideKeys) {
    App();
    EXPECT_EQ(platform::GetPhonebookEntryCount(), 0);
    EXPECT_FALSE(platform::DialInternet(platform::kNoWindow));
    EXPECT_FALSE(platform::InstallQtHotKeys());
    RecordingReceiver window;
    EXPECT_FALSE(platform::RegisterHotKey(window.Handle(), 1, platform::kHotKeyControl, 'H'));
    platform::UnregisterHotKey(window.Handle(), 1);
}

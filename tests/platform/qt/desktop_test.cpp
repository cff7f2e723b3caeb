// Tests of the desktop layer under Qt.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <QDir>
#include <QTemporaryDir>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <future>
#include <set>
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

// Exercises the single-instance lock and its request socket, the splitting of parameter texts,
// program starts, and the desktop calls that have nothing to act on here. In the single-instance
// tests the test thread plays the first process, which answers only while its event loop runs.
// Requests that need an answer are therefore made on a second thread while RunLoopUntil runs here.
// Each of these tests uses a temporary folder of its own, so its lock and socket meet no others.
bool WaitForFile(const fs::path& file) {
    return RunLoopUntil([&] { return fs::exists(file); });
}

// The first process's socket in the test's own temporary folder ("" when there is none).
std::string SocketIn(const QTemporaryDir& temp) {
    for (const auto& entry : fs::directory_iterator(temp.path().toStdString()))
        if (entry.path().extension() == ".sock") return entry.path().string();
    return {};
}

// Gives bare names without the folder; the iterator skips "." and "..", so an empty folder gives
// an empty set.
std::set<std::string> NamesIn(const QTemporaryDir& temp) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(temp.path().toStdString())) names.insert(entry.path().filename());
    return names;
}

// The count includes the descriptor that the listing itself opens. It is there in each call, so it
// cancels out when two counts are compared.
int OpenDescriptors() {
    return static_cast<int>(std::distance(fs::directory_iterator("/proc/self/fd"), fs::directory_iterator()));
}

// A peer of its own on the first process's socket: sends the parts with a pause between them,
// shuts its sending side when asked, and returns all the first process answers until it closes
// the connection.
std::string Converse(const std::string& path, const std::vector<std::string>& parts, bool hangUp) {
    // This socket blocks, so the function has to run off the thread whose event loop answers it.
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The address starts zeroed and one byte is held back, so the path stays terminated even when
    // it is cut.
    std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        ::close(fd);
        // Differs from the empty text, which stands for a connection that was accepted and then
        // closed without an answer.
        return "<no connection>";
    }
    // Limits each receive to 20 seconds, so a connection that is never closed ends as "<still
    // open>" and not as a hang.
    timeval limit{20, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
    for (const std::string& part : parts) {
        // Comparing addresses finds the first part, which needs no pause. The pause before the
        // others makes it likely that they arrive as separate reads.
        if (&part != &parts.front()) std::this_thread::sleep_for(std::chrono::milliseconds(50));
        ::send(fd, part.data(), part.size(), MSG_NOSIGNAL);
    }
    // Closes only the sending half: the first process sees the end of input, but its answer can
    // still be received.
    if (hangUp) ::shutdown(fd, SHUT_WR);
    std::string answer;
    char chunk[64];
    // Zero means that the other side closed, which is the normal end; a negative result, such as
    // the time-out, adds the marker.
    for (ssize_t got; (got = ::recv(fd, chunk, sizeof chunk, 0)) != 0;) {
        if (got < 0) {
            answer += "<still open>";
            break;
        }
        answer.append(chunk, got);
    }
    ::close(fd);
    return answer;
}

// Runs `ask` on a thread of its own while this thread runs the first process's event loop.
template <typename F>
auto AskAside(F ask) {
    // The async policy forces a real thread. A deferred task would never report ready and would
    // not run until get().
    auto asked = std::async(std::launch::async, ask);
    EXPECT_TRUE(RunLoopUntil([&] { return asked.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }));
    return asked.get();
}

}  // namespace

TEST(SingleInstance, ALaterStartFindsTheFirstAndAsksItToComeForward) {
    App();
    QTemporaryDir temp;  // lock and socket of this test only
    platform::SingleInstance first(QStringLiteral("澜石投资信息平台"), nullptr, temp.path());
    int calls = 0;
    first.OnComeForward = [&] { ++calls; };
    ASSERT_TRUE(first.TryBecomeFirst());
    EXPECT_TRUE(first.TryBecomeFirst());  // asking again keeps it

    platform::SingleInstance later(QStringLiteral("澜石投资信息平台"), nullptr, temp.path());
    EXPECT_FALSE(later.TryBecomeFirst());
    // Another caption becomes first in the same folder, so the lock depends on the caption too.
    EXPECT_TRUE(platform::SingleInstance(QStringLiteral("another caption"), nullptr, temp.path()).TryBecomeFirst());

    // Stays -1 until the call returns, so a refusal (0) ends the wait below just as a success
    // does.
    std::atomic<int> answered{-1};
    std::thread second([&] { answered = later.AskFirstToComeForward() ? 1 : 0; });
    EXPECT_TRUE(RunLoopUntil([&] { return answered != -1; }));
    second.join();
    EXPECT_EQ(answered, 1);
    EXPECT_EQ(calls, 1);
}

TEST(SingleInstance, TheLauncherFindsTheFirstProcessAndAsksItToClose) {
    App();
    QTemporaryDir temp;
    platform::SingleInstance launcher(QStringLiteral("澜石投资信息平台"), nullptr, temp.path());
    // The launcher only asks and never tries to become first, so it does not take the lock from
    // the process started below.
    EXPECT_FALSE(launcher.FirstProcessId());  // none runs

    platform::SingleInstance first(QStringLiteral("澜石投资信息平台"), nullptr, temp.path());
    int closes = 0, comes = 0;
    first.OnCloseRequest = [&] { ++closes; };
    first.OnComeForward = [&] { ++comes; };
    ASSERT_TRUE(first.TryBecomeFirst());
    // Both objects live in this test process, so the id found is its own.
    EXPECT_EQ(launcher.FirstProcessId(), QCoreApplication::applicationPid());

    std::atomic<int> answered{-1};
    std::thread asking([&] { answered = launcher.AskFirstToClose() ? 1 : 0; });
    // Waits for the answer and the callback together, because they are seen on different threads
    // and the test assumes no order between them.
    EXPECT_TRUE(RunLoopUntil([&] { return answered != -1 && closes == 1; }));
    asking.join();
    EXPECT_EQ(answered, 1);
    EXPECT_EQ(comes, 0);
}

TEST(SingleInstance, NoFirstToAskWhenNoneRuns) {
    App();
    QTemporaryDir temp;
    // Called directly on the test thread: with no first process there is no event loop that would
    // have to answer.
    EXPECT_FALSE(
        platform::SingleInstance(QStringLiteral("澜石投资信息平台"), nullptr, temp.path()).AskFirstToComeForward(200));
    EXPECT_FALSE(
        platform::SingleInstance(QStringLiteral("澜石投资信息平台"), nullptr, temp.path()).AskFirstToClose(200));
}

TEST(SingleInstance, OnlyAWholeRequestLineIsTakenAndOtherPeersAreDropped) {
    App();
    QTemporaryDir temp;
    // Counted after App() and the folder exist, so that only descriptors of the instances and
    // peers below can change the number.
    const int descriptors = OpenDescriptors();
    {
        platform::SingleInstance first(QStringLiteral("澜石投资信息平台"), nullptr, temp.path());
        int comes = 0, closes = 0;
        first.OnComeForward = [&] { ++comes; };
        first.OnCloseRequest = [&] { ++closes; };
        ASSERT_TRUE(first.TryBecomeFirst());
        const std::string socket = SocketIn(temp);
        ASSERT_FALSE(socket.empty());

        struct Case {
            const char* what;
            std::vector<std::string> parts;
            bool hangUp;
            std::string answer;
            int comes, closes;
        };
        // The 80 characters exceed the limit of 64 in one write. Split into 40 and 40, neither
        // part does, so the length must be counted across reads.
        const std::string longLine(80, 'x');
        // All cases talk to the same first process, and the two counts are running totals, so
        // their order matters: the fifth case raises comes to 1, and the last still expects 1
        // beside its own close.
        const Case cases[] = {
            {"over 64 bytes without a line end", {longLine}, false, "", 0, 0},
            {"over 64 bytes in two writes", {longLine.substr(0, 40), longLine.substr(40)}, false, "", 0, 0},
            {"gone before the line end", {"come-for"}, true, "", 0, 0},
            {"a line that is no request", {"come-forward-now\n"}, false, "", 0, 0},
            {"a request in two writes", {"come-", "forward\n"}, false, "ok\n", 1, 0},
            {"a request, the sending side shut", {"close\n"}, true, "ok\n", 1, 1},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            // An empty answer means that the peer was dropped without a reply; "<still open>"
            // would show that it was kept.
            EXPECT_EQ(AskAside([&] { return Converse(socket, c.parts, c.hangUp); }), c.answer);
            EXPECT_EQ(comes, c.comes);
            EXPECT_EQ(closes, c.closes);
        }
        platform::SingleInstance later(QStringLiteral("澜石投资信息平台"), nullptr, temp.path());
        // A regular request still works after the dropped peers and brings comes from 1 to 2.
        EXPECT_TRUE(AskAside([&] { return later.AskFirstToComeForward(); }));
        EXPECT_EQ(comes, 2);
    }
    // The block above has destroyed the instances, so a higher count would be a descriptor left
    // open by one of them or by a peer.
    EXPECT_EQ(OpenDescriptors(), descriptors);
}

TEST(SingleInstance, AFirstStillStartingTakesNoRequestYet) {
    App();
    QTemporaryDir temp;
    platform::SingleInstance first(QStringLiteral("澜石投资信息平台"), nullptr, temp.path());
    ASSERT_TRUE(first.TryBecomeFirst());
    platform::SingleInstance later(QStringLiteral("澜石投资信息平台"), nullptr, temp.path());
    // No callback is set yet. The event loop does run here, so the refusal does not come from an
    // idle first process.
    EXPECT_FALSE(AskAside([&] { return later.AskFirstToComeForward(); }));
    EXPECT_FALSE(AskAside([&] { return later.AskFirstToClose(); }));

    int comes = 0;
    // Setting the callback after the lock was taken is enough; the next request is accepted.
    first.OnComeForward = [&] { ++comes; };
    EXPECT_TRUE(AskAside([&] { return later.AskFirstToComeForward(); }));
    EXPECT_EQ(comes, 1);
}

TEST(SingleInstance, TheSocketIsTheUsersOnlyAndReplacesOneLeftBehind) {
    App();
    QTemporaryDir temp;
    std::string socket;
    {
        platform::SingleInstance first(QStringLiteral("澜石投资信息平台"), nullptr, temp.path());
        ASSERT_TRUE(first.TryBecomeFirst());
        socket = SocketIn(temp);
        struct stat status {};
        ASSERT_EQ(::stat(socket.c_str(), &status), 0);
        EXPECT_TRUE(S_ISSOCK(status.st_mode));
        // The mask keeps the permission, set-id and sticky bits and drops the file type, so
        // exactly read and write for the owner must remain.
        EXPECT_EQ(status.st_mode & 07777, 0600u);
        EXPECT_EQ(NamesIn(temp).size(), 2u);  // the lock and the socket: no folder of its making left
    }
    // Destroying the first process's object removes both the lock and the socket.
    EXPECT_EQ(NamesIn(temp).size(), 0u);

    // Puts a plain file at the remembered socket path; the S_ISSOCK check below then proves that
    // it was replaced.
    std::ofstream(socket) << "left by a first process that ended";
    platform::SingleInstance first(QStringLiteral("澜石投资信息平台"), nullptr, temp.path());
    // Even an empty callback is needed, since a first process without one refuses the request.
    first.OnComeForward = [] {};
    ASSERT_TRUE(first.TryBecomeFirst());
    struct stat status {};
    ASSERT_EQ(::stat(socket.c_str(), &status), 0);
    EXPECT_TRUE(S_ISSOCK(status.st_mode));
    platform::SingleInstance later(QStringLiteral("澜石投资信息平台"), nullptr, temp.path());
    EXPECT_TRUE(AskAside([&] { return later.AskFirstToComeForward(); }));
}

TEST(Process, ParameterTextsSplitLikeACommandLine) {
    struct Case {
        const char* text;
        std::vector<std::string> arguments;
    };
    // Quotes keep blanks together and are removed, while three in a row give one literal quote:
    // """quoted""" becomes "quoted" with its quotes. Shell characters split nothing; only the
    // blanks do.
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
    // touch creates its files in argument order, so once this last one exists the first must exist
    // as well.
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
    // The script has no execute permission and no #! line, so it must be handed to a shell. Its
    // relative name shows where it ran, because "cleaned" has to appear in the root folder.
    std::ofstream(root / "Clean.sh") << "touch cleaned\n";
    ASSERT_TRUE(platform::StartCleanupScript());
    EXPECT_TRUE(WaitForFile(root / "cleaned"));
}

TEST(Desktop, NoDialUpAndOffscreenNoSystemWideKeys) {
    App();
    EXPECT_EQ(platform::GetPhonebookEntryCount(), 0);
    EXPECT_FALSE(platform::DialInternet(platform::kNoWindow));
    // With no hot keys installed, the registration below has to fail as well.
    EXPECT_FALSE(platform::InstallQtHotKeys());
    RecordingReceiver window;
    EXPECT_FALSE(platform::RegisterHotKey(window.Handle(), 1, platform::kHotKeyControl, 'H'));
    // Nothing was registered under this id; the call only has to return.
    platform::UnregisterHotKey(window.Handle(), 1);
}

// The launcher's wait for the client, against a stand-in client that holds the single-instance lock.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "UpdateTestSupport.h"
#include "platform/ProcessStart.h"
#include "platform/qt/SingleInstance.h"
#include "update/launcher/ClientWait.h"

namespace {

using namespace launcher;
using namespace std::chrono_literals;
namespace fs = std::filesystem;

constexpr char kCaption[] = "澜石投资信息平台";

class ClientWaitTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(temp_.isValid()); }
    // A test that stops early can leave its client running; the stubborn one would otherwise stay
    // for good.
    void TearDown() override {
        if (client_ && platform::ProcessRunning(*client_)) platform::KillProcess(*client_);
    }
    // Starts the stand-in and waits until it holds the lock.
    void StartClient(const std::string& mode) {
        client_ =
            platform::StartProgram(FAKE_CLIENT, {kCaption, mode, folder_.Path().string()}, {}, {{"TMPDIR", Locks()}});
        ASSERT_TRUE(client_);
        ASSERT_TRUE(updatetest::WaitFor([&] { return fs::exists(folder_ / "holding"); }));
        ASSERT_EQ(platform::SingleInstance(QString::fromUtf8(kCaption), nullptr, temp_.path()).FirstProcessId(),
                  *client_);
    }
    // The folder of the lock of this test only.
    std::string Locks() const { return temp_.path().toStdString(); }
    TClientEnd Wait(const TClientWaitTimes& times, const std::function<void()>& forcing) {
        return WaitForClientToEnd(kCaption, times, forcing, Locks());
    }
    // The quick client ends after 300 ms, well inside the 3 s; tests that want a step to run out
    // shorten that step alone.
    static TClientWaitTimes Short() {
        TClientWaitTimes times;
        times.grace = 3s;
        times.closeGrace = 3s;
        times.terminateGrace = 3s;
        times.poll = 20ms;
        return times;
    }

    QTemporaryDir temp_;
    TestFolder folder_;
    std::optional<platform::ProcessId> client_;
};

TEST_F(ClientWaitTest, NoClientNoWait) {
    int forced = 0;
    EXPECT_EQ(Wait(Short(), [&] { ++forced; }), TClientEnd::NotRunning);
    EXPECT_EQ(forced, 0);
}

TEST_F(ClientWaitTest, AClientThatEndsInTimeIsNotForced) {
    StartClient("quick");
    int forced = 0;
    EXPECT_EQ(Wait(Short(), [&] { ++forced; }), TClientEnd::Ended);
    EXPECT_EQ(forced, 0);
    // No "closed" file means that the close request was never sent, not merely that forcing was
    // not reported.
    EXPECT_FALSE(fs::exists(folder_ / "closed"));
}

TEST_F(ClientWaitTest, AClientStillRunningIsAskedToCloseFirst) {
    StartClient("polite");
    TClientWaitTimes times = Short();
    times.grace = 200ms;
    int forced = 0;
    EXPECT_EQ(Wait(times, [&] { ++forced; }), TClientEnd::Closed);
    // The callback runs once for the whole forced ending, before or with the close request.
    EXPECT_EQ(forced, 1);
    EXPECT_TRUE(fs::exists(folder_ / "closed"));
}

TEST_F(ClientWaitTest, AStubbornClientIsEndedAfterTheCloseRequest) {
    StartClient("stubborn");
    TClientWaitTimes times = Short();
    times.grace = 200ms;
    times.closeGrace = 300ms;
    times.terminateGrace = 300ms;
    // This client ignores both the close request and SIGTERM, so only a signal that cannot be
    // ignored ends it. The callback is empty here, which the wait has to accept.
    EXPECT_EQ(Wait(times, {}), TClientEnd::Terminated);
    EXPECT_FALSE(platform::ProcessRunning(*client_));
}

}  // namespace

// Tests of window messages through the Qt event loop.
#include "platform/qt/QtMessageLoop.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QEventLoop>
#include <QTimer>

#include <atomic>
#include <thread>

#include "platform/RecordingReceiver.h"
#include "platform/qt/QtTestApp.h"
#include "platform/WindowMessages.h"

using namespace std::chrono_literals;

// Checks that messages from worker threads reach a receiver on the thread that runs the Qt event
// loop, whether posted, sent with an answer, or handled inside a pumping wait. App() comes first
// in each test because it installs the message loop. Workers are joined only after the loop has
// run, since a blocked sender needs this thread to answer it.
TEST(QtMessageLoop, PostedMessagesArriveThroughTheEventLoopInOrder) {
    App();
    RecordingReceiver receiver;
    std::thread worker([&] {
        for (int i = 0; i < 100; ++i) platform::PostMessage(receiver.Handle(), 1224, 0, i);
    });
    ASSERT_TRUE(RunLoopUntil([&] { return receiver.Count() == 100; }));
    worker.join();
    const auto seen = receiver.Messages();
    for (int i = 0; i < 100; ++i) {
        EXPECT_EQ(seen[i].lParam, i);
        EXPECT_EQ(seen[i].thread, std::this_thread::get_id());
    }
}

TEST(QtMessageLoop, SendFromAWorkerIsAnsweredByTheEventLoop) {
    App();
    RecordingReceiver receiver;
    receiver.hook = [](std::uint32_t msg, platform::WParam, platform::LParam) { return msg * 2; };
    std::atomic<platform::LResult> result{-1};
    std::thread worker([&] { result = platform::SendMessage(receiver.Handle(), 1125, 1); });
    // The hook doubles the message number, so 1125 comes back as 2250 and ends the wait.
    ASSERT_TRUE(RunLoopUntil([&] { return result != -1; }));
    worker.join();
    EXPECT_EQ(result, 2250);
    EXPECT_EQ(receiver.Messages().at(0).thread, std::this_thread::get_id());
}

TEST(QtMessageLoop, PumpingWaitKeepsTimersAndMessagesAlive) {
    App();
    RecordingReceiver receiver;
    bool timerFired = false;
    QTimer::singleShot(2, [&] { timerFired = true; });
    std::thread worker([&] { platform::PostMessage(receiver.Handle(), 0x540); });
    // Needs both the timer and the message; a wait that served only one of them would run into the
    // time-out.
    EXPECT_TRUE(platform::PumpMessagesUntil([&] { return timerFired && receiver.Count() == 1; }, 5s));
    worker.join();
    // Draining from another thread does nothing while the back end owns the queue.
    platform::PostMessage(receiver.Handle(), 0x541);
    // Starts at 1, so the 0 expected below must come from the call itself.
    std::size_t drainedElsewhere = 1;
    std::thread([&] { drainedElsewhere = platform::DrainMessages(); }).join();
    EXPECT_EQ(drainedElsewhere, 0u);
    EXPECT_TRUE(platform::PumpMessagesUntil([&] { return receiver.Count() == 2; }, 5s));
}

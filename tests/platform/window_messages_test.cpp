// Tests of window message routing.
#include "platform/WindowMessages.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "platform/RecordingReceiver.h"

using namespace std::chrono_literals;
using platform::DrainMessages;
using platform::PostMessage;
using platform::PumpMessagesUntil;
using platform::SendMessage;

// Without a back end the test's own thread drains the queue and counts as the user-interface thread.
class WindowMessagesTest : public ::testing::Test {
protected:
    // The queue is shared by the whole process, so messages left by an earlier test would upset
    // the drain counts checked below.
    void SetUp() override { DrainMessages(); }
};

TEST_F(WindowMessagesTest, EachPostingThreadIsDeliveredInItsOrderOnTheUiThread) {
    RecordingReceiver receiver;
    constexpr int kThreads = 4, kPerThread = 300;
    std::vector<std::thread> posters;
    for (int t = 0; t < kThreads; ++t)
        posters.emplace_back([&, t] {
            // wParam carries the poster's number and lParam its running count, which is what the
            // order check below relies on.
            for (int i = 0; i < kPerThread; ++i) EXPECT_TRUE(PostMessage(receiver.Handle(), 1224, t, i));
        });
    ASSERT_TRUE(PumpMessagesUntil([&] { return receiver.Count() == kThreads * kPerThread; }, 5s));
    for (auto& p : posters) p.join();

    // Holds the next count expected from each poster. Messages of different posters may mix
    // freely, but after 0 and 1 from one poster its next must be 2.
    std::vector<platform::LParam> next(kThreads, 0);
    for (const auto& m : receiver.Messages()) {
        EXPECT_EQ(m.thread, std::this_thread::get_id());
        EXPECT_EQ(m.msg, 1224u);
        EXPECT_EQ(m.lParam, next[m.wParam]++) << "thread " << m.wParam;
    }
    // Each poster's entry must end at 300, so no message was lost.
    EXPECT_EQ(next, std::vector<platform::LParam>(kThreads, kPerThread));
}

TEST_F(WindowMessagesTest, GoneHandlesRefuseMessagesAndAreNeverReused) {
    platform::WindowHandle gone;
    {
        RecordingReceiver receiver;
        gone = receiver.Handle();
        ASSERT_NE(gone, platform::kNoWindow);
        EXPECT_TRUE(PostMessage(gone, 1));
    }
    RecordingReceiver later;
    EXPECT_GT(later.Handle(), gone);
    later.Unregister();
    later.Register();
    // The first handle of this receiver was at least gone + 1, so a fresh one after registering
    // again must be higher still.
    EXPECT_GT(later.Handle(), gone + 1);

    // Covers a handle that has expired, the null handle and one not yet given out.
    for (platform::WindowHandle h : {gone, platform::kNoWindow, later.Handle() + 1}) {
        EXPECT_FALSE(PostMessage(h, 1)) << h;
        EXPECT_EQ(SendMessage(h, 1), 0) << h;
    }
    EXPECT_EQ(DrainMessages(), 0u);  // the message posted before the receiver went is dropped
}

TEST_F(WindowMessagesTest, PendingMessagesOfAnUnregisteredReceiverAreDropped) {
    RecordingReceiver outside, selfRemoving;
    // One receiver goes from outside before delivery, the other from inside its first handler.
    selfRemoving.hook = [&](std::uint32_t, platform::WParam, platform::LParam) {
        selfRemoving.Unregister();
        return 0;
    };
    for (std::uint32_t msg : {1u, 2u, 3u}) {
        ASSERT_TRUE(PostMessage(outside.Handle(), msg));
        ASSERT_TRUE(PostMessage(selfRemoving.Handle(), msg));
    }
    outside.Unregister();
    // Six messages are queued, but the three for the outside receiver are dropped. The other
    // receiver handles message 1 and unregisters in it, which drops 2 and 3, so one delivery is
    // counted.
    EXPECT_EQ(DrainMessages(), 1u);
    EXPECT_EQ(outside.Count(), 0u);
    ASSERT_EQ(selfRemoving.Count(), 1u);
    EXPECT_EQ(selfRemoving.Messages()[0].msg, 1u);
}

TEST_F(WindowMessagesTest, SendMessageRunsOnTheUiThreadAndReturnsTheResult) {
    RecordingReceiver receiver;
    receiver.hook = [](std::uint32_t msg, platform::WParam w, platform::LParam l) {
        return static_cast<platform::LResult>(msg + w + l);
    };
    // On the user-interface thread it is a direct call.
    EXPECT_EQ(SendMessage(receiver.Handle(), 1125, 1, 0), 1126);
    ASSERT_EQ(receiver.Count(), 1u);

    // From a worker it waits behind the worker's earlier posts until the user-interface thread handled it.
    std::atomic<platform::LResult> result{-1};
    std::thread worker([&] {
        PostMessage(receiver.Handle(), 7);
        // The value is 2 to the power of 32, so the sum is right only if parameter and result keep
        // more than 32 bits.
        result = SendMessage(receiver.Handle(), 1125, 0, 0x100000000LL);
    });
    ASSERT_TRUE(PumpMessagesUntil([&] { return result != -1; }, 5s));
    worker.join();
    EXPECT_EQ(result, 1125 + 0x100000000LL);
    auto seen = receiver.Messages();
    // The direct call comes first, then the worker's post of 7, then its send.
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[1].msg, 7u);
    EXPECT_EQ(seen[2].msg, 1125u);
    EXPECT_EQ(seen[2].thread, std::this_thread::get_id());
}

TEST_F(WindowMessagesTest, WaitingSenderGetsZeroWhenTheReceiverGoesFirst) {
    auto receiver = std::make_unique<RecordingReceiver>();
    // Copied up front, so the worker never touches the receiver object that this thread destroys.
    const platform::WindowHandle handle = receiver->Handle();
    std::atomic<bool> started{false};
    std::atomic<platform::LResult> result{-1};
    // The answer 5 would show that the handler had run; this thread never drains the queue, so 0
    // is expected.
    receiver->hook = [](std::uint32_t, platform::WParam, platform::LParam) { return 5; };
    std::thread worker([&] {
        started = true;
        result = SendMessage(handle, 1);
    });
    while (!started) std::this_thread::yield();
    std::this_thread::sleep_for(5ms);  // usually queued by now; either way the answer is 0
    // Must come before the join: with nobody draining, a queued sender is released only when its
    // receiver goes.
    receiver.reset();
    worker.join();
    EXPECT_EQ(result, 0);
}

TEST_F(WindowMessagesTest, UnregisterFromAnotherThreadWaitsForTheRunningHandler) {
    RecordingReceiver receiver;
    std::atomic<bool> entered{false}, handlerDone{false}, doneWhenUnregistered{false};
    receiver.hook = [&](std::uint32_t, platform::WParam, platform::LParam) {
        entered = true;
        std::this_thread::sleep_for(30ms);  // the other thread is inside Unregister by now
        handlerDone = true;
        return 0;
    };
    std::thread remover([&] {
        while (!entered) std::this_thread::yield();
        receiver.Unregister();
        // Read as soon as Unregister returns. Had it returned during the handler's 30 ms sleep,
        // this would still be false.
        doneWhenUnregistered = handlerDone.load();
    });
    ASSERT_TRUE(PostMessage(receiver.Handle(), 1));
    // The handler runs inside this call on the test thread, while the remover thread unregisters.
    DrainMessages();
    remover.join();
    EXPECT_TRUE(doneWhenUnregistered);
}

TEST_F(WindowMessagesTest, PumpingWaitHandlesMessagesUntilTheFlagOrTheTimeout) {
    RecordingReceiver receiver;
    std::atomic<bool> flag{true};
    receiver.hook = [&](std::uint32_t, platform::WParam, platform::LParam) {
        flag = false;  // as a reply handler's message would
        return 0;
    };
    std::thread worker([&] {
        // The delay makes it likely that the wait has already begun, so the message must be picked
        // up in the middle of it.
        std::this_thread::sleep_for(5ms);
        PostMessage(receiver.Handle(), 0x540);
    });
    EXPECT_TRUE(PumpMessagesUntil([&] { return !flag; }, 5s));
    worker.join();
    // The condition never holds, so the wait must end by its time-out and report false.
    EXPECT_FALSE(PumpMessagesUntil([] { return false; }, 3ms));
}

// A market server that keeps a batch busy without answering it: the batch still ends in time.

#include <gtest/gtest.h>

#include <sys/socket.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "hub/ChannelHarness.h"
#include "support/LoopbackServer.h"

namespace velmora::testing {
namespace {

using namespace std::chrono_literals;
using platform::Bytes;
using Clock = std::chrono::steady_clock;

constexpr std::int32_t kAskedType = 10101;
const Bytes kKey{0x5A, 0x3C, 0x11};

// What the first connection does after reading the request packet.
enum class Hostility { ZeroLengthFlood, UnrequestedFlood, Drip };

// True only when the kernel took the whole buffer in one call; a short count is treated like an
// error. MSG_NOSIGNAL makes a write to a closed connection return -1 instead of raising SIGPIPE,
// which would end the test process. The hostile loops rely on that to stop.
bool Send(int fd, const Bytes& bytes) {
    return ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(bytes.size());
}

// The length in the header counts the header too, so Packet({}) announces exactly
// kPacketHeaderSize and carries nothing after it. Both flags stay off because the body is sent as
// given.
Bytes Packet(const Bytes& body) {
    Bytes packet;
    AppendPacketHeader(packet, static_cast<std::uint32_t>(kPacketHeaderSize + body.size()), false, false);
    packet.insert(packet.end(), body.begin(), body.end());
    return packet;
}

// Greets, reads one request packet, then answers it (later connections) or turns hostile (the first).
class HostileServer {
public:
    explicit HostileServer(Hostility hostility)
        : hostility_(hostility), server_([this](int fd) { Serve(fd); }) {}
    int Port() const { return server_.Port(); }
    int Connections() const { return server_.Accepted(); }

private:
    // Runs once per accepted connection and gives up on the first failed send, failed receive or
    // unreadable header. The greeting has to go out before the first read, since it carries the
    // key.
    void Serve(int fd) {
        const bool first = ++served_ == 1;
        Bytes greeting(kGreetingKeyOffset, 0);
        greeting.insert(greeting.end(), kKey.begin(), kKey.end());
        if (!Send(fd, Packet(greeting))) return;
        for (;;) {
            std::uint8_t head[kPacketHeaderSize];
            if (!testsupport::ReceiveAll(fd, head, sizeof head)) return;
            auto header = ParsePacketHeader(head);
            if (!header) return;
            // Reading exactly the announced body, even though its content is ignored, leaves the
            // stream at the start of the next header.
            Bytes body(header->BodySize());
            if (!testsupport::ReceiveAll(fd, body.data(), body.size())) return;
            // Turning hostile after the request has been read means the channel is already waiting
            // for its answer.
            if (first) return TurnHostile(fd);
            Bytes reply;
            AppendSubRecord(reply, kAskedType, 1, Bytes{'o', 'k'});
            if (!Send(fd, Packet(reply))) return;
        }
    }

    void TurnHostile(int fd) {
        switch (hostility_) {
        case Hostility::ZeroLengthFlood:
            // Ends once the send fails, which happens after the channel has closed its side.
            while (Send(fd, Packet({}))) {}
            return;
        case Hostility::UnrequestedFlood: {
            Bytes unasked;
            AppendSubRecord(unasked, 4242, 1, Bytes{1, 2, 3});
            const Bytes packet = Packet(unasked);
            while (Send(fd, packet)) {}
            return;
        }
        case Hostility::Drip: {
            Bytes head;
            // At one byte per 20 ms, about 50 bytes a second, the announced length would take more
            // than fifteen days to arrive.
            AppendPacketHeader(head, kMaxPacketLength, false, false);  // 64 MiB announced
            if (!Send(fd, head)) return;
            while (Send(fd, Bytes{0})) std::this_thread::sleep_for(20ms);
            return;
        }
        }
    }

    const Hostility hostility_;
    std::atomic<int> served_{0};
    testsupport::LoopbackServer server_;  // last: serves only once the rest exists
};

TEST(TcpChannelBounds, BatchKeptBusyWithoutAnAnswerEndsAtItsDeadlineAndTheChannelReconnects) {
    struct Case {
        const char* title;
        Hostility hostility;
    } cases[] = {
        {"a flood of zero-length packets", Hostility::ZeroLengthFlood},
        {"a flood of packets answering nothing asked", Hostility::UnrequestedFlood},
        {"a 64 MiB reply dripping in", Hostility::Drip},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        HostileServer server(c.hostility);
        auto times = FastTimes();
        times.ReadTimeoutMs = 300;  // never reached by a single read: bytes keep coming
        times.BatchMarginMs = 300;
        auto config = std::make_shared<FakeConfig>();
        AnswerLog answers;
        std::atomic<int> disconnects{0};
        // Declared after the server, the answers and the counter, so it is destroyed before the
        // objects its callbacks refer to.
        TTcpDownCenter channel(config, times);
        channel.SetHost("127.0.0.1");
        channel.SetPort(server.Port());
        channel.SetOnDisconnect([&](TTcpDownCenter&) { ++disconnects; });

        auto queue = [&](const std::string& name) {
            common::TDataReq req;
            req.Context = name;
            req.Body = RequestBody(kAskedType, 16, name);
            req.Priority = 2;
            req.Callback = answers.Callback();
            return channel.AddRequest(req);
        };
        const auto start = Clock::now();
        ASSERT_TRUE(queue("kept busy"));
        ASSERT_TRUE(answers.WaitFor(1, 10s));
        EXPECT_LT(Clock::now() - start, 4s);
        EXPECT_TRUE(answers.Find("kept busy")->Reply.empty());
        // Read without waiting, so the disconnect event must have run by the time the empty answer
        // has arrived.
        EXPECT_EQ(disconnects, 1);

        ASSERT_TRUE(queue("next"));
        ASSERT_TRUE(answers.WaitFor(2, 10s));
        EXPECT_EQ(answers.Find("next")->Reply, (Bytes{'o', 'k'}));
        // The second connection gets real answers because served_ has passed 1.
        EXPECT_EQ(server.Connections(), 2);
    }
}

}  // namespace
}  // namespace velmora::testing

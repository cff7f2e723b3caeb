// The market channel driven against the simulated market server on loopback.

#include <gtest/gtest.h>
#include <algorithm>
#include <cctype>

#include "common/PackedStream.h"
#include "common/TestFolder.h"
#include "hub/ChannelHarness.h"
#include "hub/HubTestSupport.h"
#include "platform/Paths.h"
#include "platform/RecordingReceiver.h"
#include "quote/hub/DebugLog.h"
#include "support/FakeProxy.h"

namespace velmora::testing {
namespace {

using platform::Bytes;
using Names = std::vector<std::vector<std::string>>;

// The echo answer of a request queued by the harness: its fields.
Bytes EchoOf(const std::string& name, std::size_t length = 16) {
    // The type passed here is irrelevant: the request header that holds it is cut off, leaving the
    // part the server echoes.
    std::string body = RequestBody(0, length, name);
    return Bytes(body.begin() + kRequestHeaderSize, body.end());
}

struct Queued {
    std::string name;
    std::int32_t type;
    std::uint8_t priority;
    std::size_t length = 16;
};

// Total of names over the packets, which is also the number of answers to expect: {{"c"}, {"b",
// "d"}, {"a"}} gives 4.
std::size_t CountOf(const Names& packets) {
    std::size_t n = 0;
    for (const auto& p : packets) n += p.size();
    return n;
}

// The outer list of packets is in sending order and the inner lists are in order within the
// packet, so a case checks grouping and order together.
struct QueueCase {
    const char* title;
    std::vector<Queued> queued;
    Names packets;  // what the server receives after the blocker
};

std::vector<Queued> Numbered(int count, std::int32_t type, std::uint8_t priority) {
    std::vector<Queued> list;
    for (int i = 1; i <= count; ++i) list.push_back({"r" + std::to_string(i), type, priority});
    return list;
}

TEST(TcpChannel, QueueRulesDecideWhatIsSentAndInWhichPackets) {
    // In the third replacement case c could displace either a or b, but takes the place of a
    // alone; b stays and follows in its own packet because its priority is lower. In the size case
    // a and b add up to about 1800 bytes, so c is still admitted and carries the packet past 2000;
    // d then opens a new one.
    const QueueCase cases[] = {
        {"same type and priority: the newer replaces the queued one",
         {{"a", 10101, 2}, {"b", 10101, 2}}, {{"b"}}},
        {"a lower priority never replaces a higher one",
         {{"a", 10101, 2}, {"b", 10101, 1}}, {{"a"}, {"b"}}},
        {"a higher priority replaces a lower one",
         {{"a", 10101, 1}, {"b", 10101, 2}}, {{"b"}}},
        {"only the first replaceable request goes",
         {{"a", 10101, 2}, {"b", 10101, 1}, {"c", 10101, 2}}, {{"c"}, {"b"}}},
        {"custom-list quotes are never replaced",
         {{"a", 10104, 1}, {"b", 10104, 1}}, {{"a", "b"}}},
        {"higher priority first, one packet per priority",
         {{"a", 10101, 0}, {"b", 10102, 1}, {"c", 10103, 2}, {"d", 10105, 1}}, {{"c"}, {"b", "d"}, {"a"}}},
        {"priority 3 goes alone",
         {{"a", 1001, 3}, {"b", 1002, 3}, {"c", 1003, 3}}, {{"a"}, {"b"}, {"c"}}},
        {"eleven requests at most per packet", Numbered(12, 10104, 1),
         {{"r1", "r2", "r3", "r4", "r5", "r6", "r7", "r8", "r9", "r10", "r11"}, {"r12"}}},
        {"a packet ends after the request that passes 2000 bytes",
         {{"a", 10104, 1, 900}, {"b", 10104, 1, 900}, {"c", 10104, 1, 300}, {"d", 10104, 1}},
         {{"a", "b", "c"}, {"d"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        ChannelHarness h;
        // The blocker occupies the channel while the case is queued. Without it the first request
        // could leave before the later ones had a chance to replace it or join its packet.
        h.Block();
        for (const auto& q : c.queued) ASSERT_TRUE(h.Queue(q.name, q.type, q.priority, q.length));
        h.Release();
        // The extra one is the blocker's own answer.
        const std::size_t expected = 1 + CountOf(c.packets);
        ASSERT_TRUE(h.answers.WaitFor(expected));
        ASSERT_TRUE(h.server.WaitForPackets(1 + c.packets.size(), std::chrono::seconds(5)));
        // The argument 1 skips the blocker's packet, so the expected lists need not mention it.
        EXPECT_EQ(h.PacketNames(1), c.packets);
        // Replaced requests are never answered; the others exactly once.
        auto counts = h.answers.Counts();
        // The total is compared as well as the names, so an answer to a replaced request shows up
        // here even though its name is not looked up below.
        EXPECT_EQ(h.answers.All().size(), expected);
        for (const auto& packet : c.packets)
            for (const auto& name : packet) EXPECT_EQ(counts[name], 1) << name;
    }
}

TEST(TcpChannel, RemoveRequestsDropsQueuedRequestsUpToAPriority) {
    // The limit is inclusive. With a, b, c and d at priorities 0 to 3, a limit of 2 leaves d, 3
    // leaves nothing, and 0 removes just a, so d, c and b go out by falling priority.
    struct Case {
        std::uint8_t removeUpTo;
        Names packets;
    } cases[] = {{2, {{"d"}}}, {3, {}}, {0, {{"d"}, {"c"}, {"b"}}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.removeUpTo));
        ChannelHarness h;
        h.Block();
        h.Queue("a", 10101, 0);
        h.Queue("b", 10102, 1);
        h.Queue("c", 10103, 2);
        h.Queue("d", 10105, 3);
        // Called while the blocker is in flight; that request is no longer queued and still gets
        // its answer, hence the 1 added to the counts below.
        h.channel->RemoveRequests(c.removeUpTo);
        h.Release();
        // Waiting for the survivors first ensures that z is sent after them and its packet is the
        // last one.
        ASSERT_TRUE(h.answers.WaitFor(1 + CountOf(c.packets)));
        // Whatever is left goes out; give a dropped one the chance to show up wrongly.
        h.Queue("z", 10106, 0);
        ASSERT_TRUE(h.answers.WaitFor(2 + CountOf(c.packets)));
        auto packets = h.PacketNames(1);
        // Takes z's packet off the list. The answer total below also covers a dropped request that
        // had travelled in that same packet.
        packets.pop_back();
        EXPECT_EQ(packets, c.packets);
        EXPECT_EQ(h.answers.All().size(), 2 + CountOf(c.packets));
    }
}

TEST(TcpChannel, RepliesAreMatchedWhateverTheirShape) {
    struct Case {
        const char* title;
        // The positional values are compressed, scrambled, one packet per request, and the type of
        // the unknown sub-records to mix in, where 0 means none.
        sim::ReplyShape shape;
    } cases[] = {
        {"scrambled", {false, true, false, 0}},
        {"plain", {false, false, false, 0}},
        {"compressed", {true, false, false, 0}},
        {"compressed and scrambled", {true, true, false, 0}},
        {"one packet per request", {false, true, true, 0}},
        {"unknown sub-records between the answers", {false, true, false, 4242}},
        {"all at once", {true, true, true, 4242}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        ChannelHarness h;
        // Set before the blocker is sent, so its reply has the tested shape too.
        h.server.SetReplyShape(c.shape);
        h.Block();
        h.Queue("a", 10101, 2);
        h.Queue("b", 10102, 2, 700);
        h.Queue("c", 10104, 2);  // two of one type are answered in batch order
        // Shares its type with c but differs in name and length, so swapped answers would fail the
        // comparisons below.
        h.Queue("d", 10104, 2, 40);
        h.Release();
        ASSERT_TRUE(h.answers.WaitFor(5));
        EXPECT_EQ(h.PacketNames(1), (Names{{"a", "b", "c", "d"}}));
        EXPECT_EQ(h.answers.Find("a")->Reply, EchoOf("a"));
        EXPECT_EQ(h.answers.Find("b")->Reply, EchoOf("b", 700));
        EXPECT_EQ(h.answers.Find("c")->Reply, EchoOf("c"));
        EXPECT_EQ(h.answers.Find("d")->Reply, EchoOf("d", 40));
        // Every callback runs on the channel's thread.
        const auto all = h.answers.All();
        for (const auto& a : all) {
            // The blocker is among these answers, so the thread must stay the same across batches,
            // not just within one.
            EXPECT_EQ(a.Thread, all.front().Thread);
            EXPECT_NE(a.Thread, std::this_thread::get_id());
        }
        // None of these shapes may be taken for a transfer failure, which would show as a
        // disconnect and a second connection.
        EXPECT_EQ(h.disconnects, 0);
        EXPECT_EQ(h.server.Connections(), 1);
    }
}

TEST(TcpChannel, MultiCodeRequestIsAnsweredOnceEveryPartHasItsSubRecord) {
    // Three minute requests in one combined request and a quote request beside it in the batch; the
    // server puts a minute sub-record of a security nobody asked for before each answer. Whatever
    // the packets, each sub-record reaches the request it belongs to, and only that one.
    struct Case {
        const char* title;
        sim::ReplyShape shape;
    };
    std::vector<Case> cases = {{"one packet", {}}};
    cases.push_back({"split at sub-record boundaries", {}});
    cases.back().shape.PacketPerSubRecord = true;
    cases.push_back({"split at sub-record boundaries, reversed", {}});
    cases.back().shape.PacketPerSubRecord = true;
    cases.back().shape.Reversed = true;
    cases.push_back({"split mid-packet", {}});
    // Seven bytes are fewer than the nine of a sub-record head (type, length, status), so even a
    // head is spread over several writes. The pause makes it likely that the channel reads them
    // separately.
    cases.back().shape.WriteChunk = 7;
    cases.back().shape.ChunkPause = std::chrono::milliseconds(1);
    cases.push_back({"compressed, unknown sub-records between", {true, true, false, 4242}});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        ChannelHarness h;
        h.server.SetReplyShape(c.shape);
        // The stray has the same type, status and length as the wanted answers. Matching by type
        // alone would complete the combined request with stray, one, stray, so the channel has to
        // look at the content. Type 10101 keeps the default handler, so "four" gets no stray.
        h.server.SetHandler(10004, [](const sim::Request& request) {
            auto answers = sim::EchoHandler(request);
            answers.insert(answers.begin(), sim::SubRecord{10004, 1, EchoOf("stray", 24)});
            return answers;
        });
        h.Block();
        common::TDataReq multi;
        multi.Context = "grid";
        multi.MultiCode = true;
        // Three complete requests, each with its own header, joined into one body. The server sees
        // them as separate requests, while the channel owes a single callback.
        multi.Body = RequestBody(10004, 24, "one") + RequestBody(10004, 24, "two") + RequestBody(10004, 24, "three");
        multi.Priority = 2;
        multi.Callback = h.answers.Callback();
        ASSERT_TRUE(h.channel->AddRequest(multi));
        ASSERT_TRUE(h.Queue("four", 10101, 2, 24));
        h.Release();
        // Five requests reach the server, but there are three answers: the blocker, the grid and
        // "four".
        ASSERT_TRUE(h.answers.WaitFor(3));
        EXPECT_EQ(h.PacketNames(1), (Names{{"one", "two", "three", "four"}}));
        // The combined request hears once, with its three sub-records in the order they came.
        const auto grid = h.answers.Find("grid");
        ASSERT_TRUE(grid);
        std::vector<std::string> order = {"one", "two", "three"};
        if (c.shape.Reversed) std::reverse(order.begin(), order.end());
        Bytes expected;
        // The combined reply keeps the head of each sub-record, so the receiver can tell the parts
        // apart. A plain request such as "four" gets its fields without a head.
        for (const auto& name : order) AppendSubRecord(expected, 10004, 1, EchoOf(name, 24));
        EXPECT_EQ(grid->Reply, expected);
        EXPECT_EQ(h.answers.Find("four")->Reply, EchoOf("four", 24));
        // Comparing the whole map rejects a second callback and also an answer under an unexpected
        // name.
        EXPECT_EQ(h.answers.Counts(), (std::map<std::string, int>{{"blocker", 1}, {"grid", 1}, {"four", 1}}));
        EXPECT_EQ(h.disconnects, 0);
    }
}

TEST(TcpChannel, MultiCodeErrorSubRecordsCountAsAnswers) {
    ChannelHarness h;
    // Both parts are refused, so the request can complete only if error sub-records are counted;
    // otherwise it would keep waiting for data.
    h.server.SetBehaviour(10004, sim::Behaviour::Refuse(1100));
    common::TDataReq multi;
    multi.Context = "grid";
    multi.MultiCode = true;
    multi.Body = RequestBody(10004, 24, "one") + RequestBody(10004, 24, "two");
    multi.Priority = 3;
    multi.Callback = h.answers.Callback();
    ASSERT_TRUE(h.channel->AddRequest(multi));
    ASSERT_TRUE(h.answers.WaitFor(1));
    Bytes expected;
    // An error sub-record has status 0 and the four-byte code as its content. Unlike a plain
    // refused request, which is answered empty, the combined one hands these records on unchanged.
    for (int i = 0; i < 2; ++i) AppendSubRecord(expected, 10004, 0, hubtest::I32(1100));
    EXPECT_EQ(h.answers.All()[0].Reply, expected);
}

TEST(TcpChannel, ServerErrorCodesPostTheirMessageAndAnswerEmpty) {
    // The outcome depends on type and code together: 1006 posts 1428 for type 10101 but nothing
    // for type 1. A code without a message, such as 4711, still answers empty. In the replies of
    // type 1 the first byte is status 0 and the rest is the code in little-endian order, so 1009
    // becomes F1 03 00 00.
    struct Case {
        std::int32_t type;
        std::int32_t code;
        std::vector<std::uint32_t> messages;
        Bytes reply;
    } cases[] = {
        {10019, 1009, {1426}, {}},
        {10101, 1006, {1428}, {}},
        {10101, 1016, {1429}, {}},
        {10101, 4711, {}, {}},
        // The login handler sees the status and the code itself.
        {1, 1009, {1426}, {0x00, 0xF1, 0x03, 0x00, 0x00}},
        {1, 1006, {}, {0x00, 0xEE, 0x03, 0x00, 0x00}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.type) + " / " + std::to_string(c.code));
        // Declared before the harness so that the window outlives the channel that posts to it.
        RecordingReceiver window;
        ChannelHarness h;
        h.channel->SetOwnerWindow(window.Handle());
        h.server.SetBehaviour(c.type, sim::Behaviour::Refuse(c.code));
        h.Block();
        h.Queue("refused", c.type, 2);
        h.Queue("other", 10102, 2);
        h.Release();
        ASSERT_TRUE(h.answers.WaitFor(3));
        EXPECT_EQ(h.answers.Find("refused")->Reply, c.reply);
        EXPECT_EQ(h.answers.Find("other")->Reply, EchoOf("other")) << "the rest of the batch is answered normally";
        // Posted messages have to be dispatched on this thread before the window has recorded
        // them.
        platform::DrainMessages();
        std::vector<std::uint32_t> messages;
        for (const auto& seen : window.Messages()) messages.push_back(seen.msg);
        // Comparing whole lists catches an unwanted or repeated message as well as a missing one;
        // only the message numbers are compared, not their parameters.
        EXPECT_EQ(messages, c.messages);
        EXPECT_EQ(h.disconnects, 0);
    }
}

// The cut comes at c. When the answers share one packet, that packet is incomplete and a and b are
// lost with it; with one packet per request, theirs have already arrived whole and keep their
// data. In both cases c and d are answered empty.
TEST(TcpChannel, ConnectionCutMidReplyAnswersEveryPendingRequestOnceThenReconnects) {
    struct Case {
        bool packetPerRequest;
        std::vector<std::string> answeredWithData;
    } cases[] = {{false, {}}, {true, {"a", "b"}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.packetPerRequest);
        ChannelHarness h;
        h.server.SetReplyShape({false, true, c.packetPerRequest, 0});
        h.server.SetBehaviour(10103, sim::Behaviour::CutMidReply());
        h.Block();
        h.Queue("a", 10101, 2);
        h.Queue("b", 10102, 2);
        h.Queue("c", 10103, 2);
        h.Queue("d", 10104, 2);
        h.Release();
        // Five answers are due although the server never finishes c: the failure itself must
        // answer whatever is still pending.
        ASSERT_TRUE(h.answers.WaitFor(5));
        for (const std::string name : {"a", "b", "c", "d"}) {
            bool withData = std::find(c.answeredWithData.begin(), c.answeredWithData.end(), name) !=
                            c.answeredWithData.end();
            EXPECT_EQ(h.answers.Find(name)->Reply, withData ? EchoOf(name) : Bytes{}) << name;
        }
        EXPECT_EQ(h.disconnects, 1);

        // Nothing reconnects explicitly here; queueing the next request is enough to make the
        // channel open a new connection.
        h.Queue("e", 10101, 2);
        ASSERT_TRUE(h.answers.WaitFor(6));
        EXPECT_EQ(h.answers.Find("e")->Reply, EchoOf("e"));
        auto received = h.server.Received();
        EXPECT_EQ(h.server.Connections(), 2);
        EXPECT_EQ(received.back().Connection, 2);
        // The first packet belongs to the blocker on the first connection and the last to e on the
        // second, so this compares the keys of the two connections.
        EXPECT_NE(received.back().Key, received.front().Key);
        for (const auto& [name, count] : h.answers.Counts()) EXPECT_EQ(count, 1) << name;
    }
}

// Packs 999 bytes, then overwrites the leading length with 1000. The packed data stays intact and
// unpacks without trouble, but yields one byte less than announced, so the fault shows only when
// the lengths are compared.
Bytes CompressedShortOfItsLength() {
    platform::MemoryStream plain(Bytes(999, 0x41)), packed;
    common::PackStreamTo(plain, packed, common::PackLevel::Default);
    Bytes body = packed.TakeData();
    platform::ByteWriter(body).PatchU32(0, 1000);
    Bytes packet;
    // The first flag marks the body as compressed; without it the channel would not unpack the
    // body and the case would test something else.
    AppendPacketHeader(packet, static_cast<std::uint32_t>(kPacketHeaderSize + body.size()), true, false);
    packet.insert(packet.end(), body.begin(), body.end());
    return packet;
}

TEST(TcpChannel, MalformedReplyIsATransferFailure) {
    struct Case {
        const char* title;
        // The packet lengths are 5, one below the six-byte header, and 64 MiB plus one. The two
        // sub-record cases are 15-byte packets with room for just a nine-byte sub-record head: one
        // declares 8, less than that head, the other 32, more than the body holds.
        Bytes raw;
    } cases[] = {
        {"packet length below its header", {0x05, 0, 0, 0, 0, 0}},
        {"packet length above 64 MiB", {0x01, 0, 0, 0x04, 0, 0}},
        {"sub-record length below its header", {0x0F, 0, 0, 0, 0, 0, 0x75, 0x27, 0, 0, 0x08, 0, 0, 0, 1}},
        {"sub-record past the body", {0x0F, 0, 0, 0, 0, 0, 0x75, 0x27, 0, 0, 0x20, 0, 0, 0, 1}},
        {"compressed body short of its announced length", CompressedShortOfItsLength()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        ChannelHarness h;
        h.server.SetBehaviour(10101, sim::Behaviour::SendRaw(c.raw));
        h.Queue("bad", 10101, 2);
        ASSERT_TRUE(h.answers.WaitFor(1));
        EXPECT_TRUE(h.answers.All()[0].Reply.empty());
        // A malformed reply costs the connection, just as a cut does, so the good request below
        // needs a second one.
        EXPECT_EQ(h.disconnects, 1);

        // An empty behaviour restores the normal echo for this type.
        h.server.SetBehaviour(10101, {});
        h.Queue("good", 10101, 2);
        ASSERT_TRUE(h.answers.WaitFor(2));
        EXPECT_EQ(h.answers.Find("good")->Reply, EchoOf("good"));
        EXPECT_EQ(h.server.Connections(), 2);
    }
}

// Both requests share a batch and only b stays unanswered. What arrived before the time-out is
// kept: a has its data although the connection is then given up.
TEST(TcpChannel, UnansweredRequestFailsAfterTheReadTimeOut) {
    auto times = FastTimes();
    times.ReadTimeoutMs = 200;
    ChannelHarness h(times);
    h.server.SetBehaviour(10102, sim::Behaviour::Silence());
    h.Block();
    h.Queue("a", 10101, 2);
    h.Queue("b", 10102, 2);
    h.Release();
    ASSERT_TRUE(h.answers.WaitFor(3));
    EXPECT_EQ(h.answers.Find("a")->Reply, EchoOf("a"));
    EXPECT_TRUE(h.answers.Find("b")->Reply.empty());
    EXPECT_EQ(h.disconnects, 1);
}

TEST(TcpChannel, DisconnectCutsTheWaitingBatchAndTheNextBatchGetsANewKey) {
    ChannelHarness h;
    h.Block();
    // Called from the test's thread while the channel's thread waits for the blocker's reply, so
    // it has to interrupt that wait.
    h.channel->Disconnect();
    ASSERT_TRUE(h.answers.WaitFor(1));
    EXPECT_TRUE(h.answers.Find("blocker")->Reply.empty());
    EXPECT_EQ(h.disconnects, 1);
    // Released only after the empty answer was checked, so the server could not have answered the
    // blocker in the meantime.
    h.Release();

    h.Queue("a", 10101, 2);
    ASSERT_TRUE(h.answers.WaitFor(2));
    EXPECT_EQ(h.answers.Find("a")->Reply, EchoOf("a"));
    EXPECT_EQ(h.server.Connections(), 2);
    // The blocker's release must not produce a second answer for it on the new connection.
    EXPECT_EQ(h.answers.All().size(), 2u);
}

TEST(TcpChannel, FailedConnectAnswersTheBatchWithoutDisconnectEvent) {
    // A server is started just to obtain a port number and is gone at the end of the block,
    // leaving nothing listening there.
    int closedPort = 0;
    {
        sim::MarketServer gone;
        closedPort = gone.Port();
    }
    ChannelHarness h;
    h.channel->SetPort(closedPort);
    h.Queue("a", 10101, 3);
    h.Queue("b", 10102, 3);
    ASSERT_TRUE(h.answers.WaitFor(2));
    EXPECT_TRUE(h.answers.Find("a")->Reply.empty());
    EXPECT_TRUE(h.answers.Find("b")->Reply.empty());
    // The event reports the loss of an established connection, and here none was ever made.
    EXPECT_EQ(h.disconnects, 0);
}

TEST(TcpChannel, ConnectsThroughTheConfiguredProxy) {
    ChannelHarness h;
    testsupport::FakeProxyOptions options;
    options.user = "trader";
    options.password = "secret";
    options.relayPort = h.server.Port();
    testsupport::FakeProxy proxy(testsupport::ProxyProtocol::Socks5, options);
    // Filled in before the first request is queued, because that request is what makes the channel
    // connect.
    h.config->proxy = {true, ptSocks5, "127.0.0.1", proxy.Port(), true, "trader", "secret"};

    h.Queue("a", 10101, 2);
    ASSERT_TRUE(h.answers.WaitFor(1));
    EXPECT_EQ(h.answers.Find("a")->Reply, EchoOf("a"));
    // The echo alone would also come over a direct connection; the accepted count shows that the
    // proxy was used.
    EXPECT_EQ(proxy.Accepted(), 1);
    EXPECT_NE(proxy.LastRequest().find("trader"), std::string::npos);
}

TEST(TcpChannel, AddRequestDropsWhatCanNeverBeSent) {
    ChannelHarness h;
    // Returns what AddRequest says. The callback is attached so that a refused request that was
    // answered anyway would show in the answer count.
    auto add = [&](const std::string& body) {
        common::TDataReq req;
        req.Context = "dropped";
        req.Body = body;
        req.Callback = h.answers.Callback();
        return h.channel->AddRequest(req);
    };
    EXPECT_FALSE(add(""));
    // The explicit length is needed because the text contains zero bytes, at which a plain literal
    // would end. Four bytes hold the type but not the length field that completes the eight-byte
    // head.
    EXPECT_FALSE(add(std::string("\x75\x27\0\0", 4))) << "shorter than its head";
    // Cutting at 12 bytes leaves the head whole, so the refusal comes from comparing the declared
    // length with what is really there.
    EXPECT_FALSE(add(RequestBody(10101, 16, "x").substr(0, 12))) << "declared length past the body";
    EXPECT_FALSE(add(std::string("\x75\x27\0\0\x04\0\0\0", 8))) << "declared length below the head";

    // An empty host refuses even the type 1 request that is let through while offline, so the
    // address must be put back before the login below.
    h.channel->SetHost("");
    EXPECT_FALSE(h.Queue("no host", 1, 3));
    h.channel->SetHost("127.0.0.1");

    h.config->online = false;
    EXPECT_FALSE(h.Queue("offline", 10101, 2));
    EXPECT_TRUE(h.Queue("login", 1, 3)) << "login goes out while offline";
    ASSERT_TRUE(h.answers.WaitFor(1));
    // A refused request gets no callback: the false result is the caller's only notice.
    EXPECT_EQ(h.answers.All().size(), 1u);
    EXPECT_EQ(h.answers.All()[0].Context, "login");
}

// The blocker is deliberately not released, so destruction has to cut a read whose answer is not
// coming. The request in flight is answered empty, while the one still queued disappears without a
// callback.
TEST(TcpChannel, DestructionCutsTheBatchInFlightAndDropsTheQueue) {
    ChannelHarness h;
    h.Block();
    h.Queue("queued", 10101, 2);
    const auto start = std::chrono::steady_clock::now();
    h.channel.reset();
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
    // Read straight after the reset without waiting, so the last callback must have finished
    // before the destructor returns.
    auto all = h.answers.All();
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all[0].Context, "blocker");
    EXPECT_TRUE(all[0].Reply.empty());
    EXPECT_EQ(h.disconnects, 0) << "shutting down is no lost connection";
}

// Request 0 looks at the holder without creating a channel, 1 returns the one that exists, and 2
// empties the holder and returns null.
TEST(TcpChannel, AccessInstanceKeepsOneChannel) {
    TestFolder root;  // the configuration the channel takes lives under the root folder
    // The root folder is shared by the whole process, so the old one is kept and put back at the
    // end for the tests that follow.
    const auto previous = platform::RootFolder();
    platform::SetRootFolder(root.Path());
    EXPECT_EQ(TTcpDownCenter::AccessInstance(0), nullptr);
    TTcpDownCenter* channel = TTcpDownCenter::Instance();
    ASSERT_NE(channel, nullptr);
    EXPECT_EQ(TTcpDownCenter::AccessInstance(0), channel);
    EXPECT_EQ(TTcpDownCenter::AccessInstance(1), channel);
    EXPECT_EQ(TTcpDownCenter::AccessInstance(2), nullptr);
    EXPECT_EQ(TTcpDownCenter::AccessInstance(0), nullptr);
    // Request 2 let go of the channel without destroying it, so the test still owns it and must
    // delete it.
    delete channel;

    for (int request : {3, -1}) {
        try {
            TTcpDownCenter::AccessInstance(request);
            // Reached only if no exception was thrown; other numbers must be rejected with a
            // message that names them.
            ADD_FAILURE() << request;
        } catch (const std::exception& e) {
            EXPECT_EQ(std::string(e.what()), "Illegal request " + std::to_string(request) + " in AccessInstance");
        }
    }

    // Deleting the held channel clears the holder.
    channel = TTcpDownCenter::Instance();
    delete channel;
    EXPECT_EQ(TTcpDownCenter::AccessInstance(0), nullptr);
    platform::SetRootFolder(previous);
}

TEST(TcpChannel, LogFileLinesCarryATimeStampAndEndInCrLf) {
    TestFolder folder;
    const auto previous = platform::RootFolder();
    // Points the log at a temporary folder, so the file starts out absent and holds just the two
    // lines written here.
    platform::SetRootFolder(folder.Path());
    DebugLogToFile("TcpDown Exception");
    DebugLogToFile("second");
    platform::SetRootFolder(previous);
    const std::string all = ReadFile(folder / "zorv2.log");

    // "yyyy/mm/dd hh:nn:ss", TAB, text, CR LF
    auto matches = [](std::string_view line, std::string_view message) {
        // A d stands for any digit, other characters for themselves. The stamp with its tab takes
        // 20 characters, so the line for "second" must be 28 long: 20, 6 for the text and 2 for
        // the line end.
        const std::string_view shape = "dddd/dd/dd dd:dd:dd\t";
        // Checked first so that the indexing and the substr below stay inside the line.
        if (line.size() != shape.size() + message.size() + 2) return false;
        for (std::size_t i = 0; i < shape.size(); ++i)
            if (shape[i] == 'd' ? !std::isdigit(static_cast<unsigned char>(line[i])) : line[i] != shape[i]) return false;
        return line.substr(shape.size()) == std::string(message) + "\r\n";
    };
    // Without a line feed find returns npos, and adding 1 wraps it to 0. The first line is then
    // empty and fails the match instead of throwing.
    const std::size_t firstEnd = all.find('\n') + 1;
    EXPECT_TRUE(matches(std::string_view(all).substr(0, firstEnd), "TcpDown Exception")) << all;
    // Takes everything after the first line, so a missing, overwritten or additional line fails
    // here too.
    EXPECT_TRUE(matches(std::string_view(all).substr(firstEnd), "second")) << all;
}

}  // namespace
}  // namespace velmora::testing

// The simulated market server's command-line switches, and the faults they switch on, seen by the
// market channel and by a bare client on loopback.

#include <gtest/gtest.h>

#include <chrono>

#include "common/PackedStream.h"
#include "hub/ChannelHarness.h"
#include "hub/HubTestSupport.h"
#include "quote/hub/channel/LoginProtocol.h"
#include "quote/hub/channel/TcpSocket.h"
#include "tools/sim/FaultPlan.h"
#include "tools/sim/SampleBaseData.h"

namespace velmora::testing {
namespace {

using namespace std::chrono_literals;
using platform::Bytes;

// Checks a simulated market server from its argument list to its behaviour on loopback. Parser
// tests look at the structs the switches fill in; the fixture hands such a struct to a real
// service and connects either the production channel, whose answers land in a log, or a bare
// socket client that shows packet headers and login statuses. Parse is the common entry and also
// checks that a result comes back exactly when the error text is empty. Start must run before a
// fixture test queues or connects, because it creates the service, channel and log and lets the
// system pick the port.
std::optional<sim::SimCommandLine> Parse(std::vector<std::string> args) {
    std::string error;
    auto line = sim::ParseSimCommandLine(args, error);
    EXPECT_EQ(line.has_value(), error.empty()) << error;
    return line;
}

TEST(SimSwitches, EachSwitchSetsItsFault) {
    // Values may follow as a separate argument or after an equals sign, so both spellings appear
    // here.
    const auto line = Parse({"--port", "0", "--delay", "250", "--close-after=5000", "--split", "records", "--reverse",
                             "--error", "10101=1009:2", "--silent", "10004", "--cut", "10001:1", "--single-login",
                             "--compress-from", "0", "--plain-base-data", "--still-quotes"});
    ASSERT_TRUE(line);
    EXPECT_EQ(line->Port, 0);
    const sim::ReplyShape& shape = line->Faults.Shape;
    EXPECT_EQ(shape.Delay, 250ms);
    EXPECT_EQ(shape.CloseAfterBytes, 5000u);
    EXPECT_TRUE(shape.PacketPerSubRecord);
    EXPECT_TRUE(shape.Reversed);
    EXPECT_TRUE(shape.DropDuplicateLogins);
    EXPECT_EQ(shape.CompressFrom, 0u);
    EXPECT_TRUE(line->Handlers.PlainWholeFiles);
    EXPECT_FALSE(line->Handlers.MovingQuotes);
    const auto& b = line->Faults.Behaviours;
    // Behaviours keep the order of the command line, which is why the entries can be checked by
    // index.
    ASSERT_EQ(b.size(), 3u);
    EXPECT_EQ(b[0].first, 10101);
    EXPECT_EQ(b[0].second.Action, sim::Behaviour::Kind::Error);
    EXPECT_EQ(b[0].second.ErrorCode, 1009);
    EXPECT_EQ(b[0].second.Times, 2);
    EXPECT_EQ(b[1].first, 10004);
    EXPECT_EQ(b[1].second.Action, sim::Behaviour::Kind::Silent);
    // Leaving out the count gives Times 0, whereas writing ":0" explicitly is refused in the list
    // of bad arguments below.
    EXPECT_EQ(b[1].second.Times, 0);
    EXPECT_EQ(b[2].second.Action, sim::Behaviour::Kind::CloseMidReply);
    EXPECT_EQ(b[2].second.Times, 1);

    // The defaults are a real server's: moving quotes, replies from 1 KiB compressed, no faults.
    const auto plain = Parse({});
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->Port, sim::kDefaultMarketPort);
    EXPECT_TRUE(plain->Handlers.MovingQuotes);
    // Compression by default depends on size: the threshold is set while the separate Compressed
    // flag stays off.
    EXPECT_EQ(plain->Faults.Shape.CompressFrom, 1024u);
    EXPECT_FALSE(plain->Faults.Shape.Compressed);
    EXPECT_TRUE(plain->Faults.Behaviours.empty());
    EXPECT_EQ(Parse({"--split", "mid:7"})->Faults.Shape.WriteChunk, 7u);
    // "mid" without a number falls back to pieces of 16 bytes.
    EXPECT_EQ(Parse({"--split", "mid"})->Faults.Shape.WriteChunk, 16u);

    // The bad lines cover an unknown switch, a missing value, a port above 65535, an unknown word,
    // an error without its code, a type that is no number, and counts or sizes below what is
    // allowed.
    for (std::vector<std::string> bad : std::vector<std::vector<std::string>>{
             {"--bogus"}, {"--port"}, {"--port", "70000"}, {"--split", "sideways"}, {"--error", "10101"},
             {"--cut", "x"}, {"--silent", "10004:0"}, {"--delay", "-5"}, {"--close-after", "0"}}) {
        std::string error;
        EXPECT_FALSE(sim::ParseSimCommandLine(bad, error)) << bad[0];
        EXPECT_FALSE(error.empty());
    }
}

// A market channel against the server as the program builds it from its command line.
class SimFaults : public ::testing::Test {
protected:
    // Members are destroyed in reverse order of declaration, so the log would go before the
    // channel that writes to it. Resetting the channel here puts it first.
    void TearDown() override { channel.reset(); }
    // Can be called repeatedly within one test, and the loops below do so. Channel, then service,
    // then log are replaced in that order, and the disconnect count returns to zero once the old
    // channel is gone, so a case starts with nothing left from the one before.
    void Start(std::vector<std::string> args, TTcpChannelTimes times = FastTimes()) {
        channel.reset();  // its callbacks write into the log
        service.reset();
        answers = std::make_unique<AnswerLog>();
        disconnects = 0;
        args.insert(args.begin(), {"--port", "0"});
        auto line = Parse(args);
        ASSERT_TRUE(line);
        service = std::make_unique<sim::SimMarketService>(*line);
        channel = std::make_unique<TTcpDownCenter>(config, times);
        channel->SetHost("127.0.0.1");
        // Port 0 was requested, so the port actually bound has to be read back from the running
        // server.
        channel->SetPort(service->Server().Port());
        channel->SetOnDisconnect([this](TTcpDownCenter&) { ++disconnects; });
    }
    // The name travels as the request's context, and tests later find the answer by it even when
    // replies arrive in another order.
    bool Queue(const std::string& name, std::string body, std::uint8_t priority = 3) {
        common::TDataReq req;
        req.Context = name;
        req.Body = std::move(body);
        req.Priority = priority;
        req.Callback = answers->Callback();
        return channel->AddRequest(req);
    }
    // A request naming a security: type, length 18, code text and market.
    static std::string SecurityRequest(std::int32_t type, const sim::SampleSecurity& s) {
        Bytes body;
        platform::ByteWriter w(body);
        w.I32(type);
        // The length counts the whole body, itself included: 4 for the type, 4 for the length, 9
        // for the code and 1 for the market make 18.
        w.I32(18);
        w.FixedString(s.code, 9);
        w.U8(s.market);
        return std::string(body.begin(), body.end());
    }
    // With no payload the body is just type and length, hence 8.
    static std::string WholeRequest(std::int32_t type) { return RequestBody(type, 8, ""); }
    // The reference points into the current service's market, so it must not be kept across
    // another Start.
    const sim::SampleSecurity& Composite() const { return *service->Market().Find("000001", 1); }

    std::shared_ptr<FakeConfig> config = std::make_shared<FakeConfig>();
    std::unique_ptr<sim::SimMarketService> service;
    std::unique_ptr<TTcpDownCenter> channel;
    std::unique_ptr<AnswerLog> answers;
    std::atomic<int> disconnects{0};
};

TEST_F(SimFaults, QuotesMoveUnlessTheyAreToldToStandStill) {
    for (bool still : {false, true}) {
        SCOPED_TRACE(still ? "still" : "moving");
        Start(still ? std::vector<std::string>{"--still-quotes"} : std::vector<std::string>{});
        for (int i = 0; i < 2; ++i) {
            ASSERT_TRUE(Queue("q" + std::to_string(i), SecurityRequest(10007, Composite())));
            // Waiting before the next request is queued makes entry i of the log the answer to
            // request i.
            ASSERT_TRUE(answers->WaitFor(static_cast<std::size_t>(i + 1)));
        }
        // The index value follows the 10 bytes of code text and market and the time.
        const auto value = [&](int i) {
            const Bytes reply = answers->All()[static_cast<std::size_t>(i)].Reply;
            // Skips 10 bytes of code and market plus 4 of time, so the float is read at offset 14.
            platform::ByteReader r(std::span<const std::uint8_t>(reply).subspan(14));
            return r.F32();
        };
        EXPECT_GT(value(0), 0);
        EXPECT_EQ(value(0) == value(1), still);
    }
}

// Faults limited to one request must hit "first" and leave "second" alone. A failed request still
// produces an answer, with an empty body, and is not retried: a retry would have got a good reply,
// as the fault was used up.
TEST_F(SimFaults, ErrorSilenceAndCutHitOnlyTheNextRequestsOfTheirType) {
    struct Case {
        const char* title;
        std::vector<std::string> args;
        // An error code leaves the connection up, while silence ends in a read timeout and a cut
        // in a broken read, which both cost one disconnect.
        int disconnects;
    } cases[] = {
        {"error code for the first request", {"--error", "10007=1016:1"}, 0},
        {"no answer to the first request", {"--silent", "10007:1"}, 1},
        {"connection cut in the first reply", {"--cut", "10007:1"}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        TTcpChannelTimes times = FastTimes();
        // Bounds the silent case, where the channel waits this long before giving up.
        times.ReadTimeoutMs = 300;
        Start(c.args, times);
        ASSERT_TRUE(Queue("first", SecurityRequest(10007, Composite())));
        // Holding back the second request until the first is answered ensures the single fault
        // falls on the first.
        ASSERT_TRUE(answers->WaitFor(1));
        ASSERT_TRUE(Queue("second", SecurityRequest(10007, Composite())));
        ASSERT_TRUE(answers->WaitFor(2));
        EXPECT_TRUE(answers->Find("first")->Reply.empty());
        EXPECT_EQ(answers->Find("second")->Reply.size(), 10u + 28u);
        EXPECT_EQ(disconnects, c.disconnects);
    }
}

TEST_F(SimFaults, ReplyShapesOfTheWireStillCarryEveryAnswer) {
    const std::vector<std::vector<std::string>> shapes = {
        {}, {"--split", "records"}, {"--split", "mid:5"}, {"--reverse"}, {"--delay", "150"}, {"--compress-from", "0"}};
    for (const auto& args : shapes) {
        SCOPED_TRACE(args.empty() ? "defaults" : args[0]);
        Start(args);
        const auto start = std::chrono::steady_clock::now();
        // The three requests are queued without waiting in between, at one priority, so the server
        // may have several replies to split, reverse or delay.
        ASSERT_TRUE(Queue("index", SecurityRequest(10007, Composite()), 2));
        ASSERT_TRUE(Queue("breadth", RequestBody(10008, 9, "\x01"), 2));
        ASSERT_TRUE(Queue("table", WholeRequest(10001), 2));
        ASSERT_TRUE(answers->WaitFor(3));
        const auto took = std::chrono::steady_clock::now() - start;
        if (args == std::vector<std::string>{"--delay", "150"}) {
            // Just a lower bound, since a loaded machine may take longer.
            EXPECT_GE(took, 150ms);
        }
        EXPECT_EQ(answers->Find("index")->Reply.size(), 38u);
        EXPECT_EQ(answers->Find("breadth")->Reply.size(), 7u);
        // The expected file is built from the service's own market, so the comparison covers the
        // content byte for byte and not merely its size.
        EXPECT_EQ(answers->Find("table")->Reply, sim::SampleBaseData(service->Market()).CodeTable);
        EXPECT_EQ(disconnects, 0);
    }
}

// The allowance of 100 bytes runs out before the code table is complete; the channel must report
// an empty answer rather than a partial table.
TEST_F(SimFaults, CloseAfterBytesCutsTheConnection) {
    Start({"--close-after", "100"});
    ASSERT_TRUE(Queue("table", WholeRequest(10001)));
    ASSERT_TRUE(answers->WaitFor(1));
    EXPECT_TRUE(answers->All()[0].Reply.empty());
    EXPECT_EQ(disconnects, 1);
}

TEST_F(SimFaults, PlainBaseDataIsTheUnpackedFile) {
    Start({"--plain-base-data"});
    ASSERT_TRUE(Queue("table", WholeRequest(10001)));
    ASSERT_TRUE(Queue("finance", WholeRequest(10100)));
    ASSERT_TRUE(answers->WaitFor(2));
    const sim::SampleBaseData data(service->Market());
    // The sample data holds the packed files, so they are unpacked here to get what the server
    // should send under this switch.
    for (const auto& [name, packed] : {std::pair{"table", data.CodeTable}, std::pair{"finance", data.Finance}}) {
        platform::MemoryStream plain;
        ASSERT_TRUE(common::UnpackStreamTo(platform::MemoryStream(packed), plain));
        EXPECT_EQ(answers->Find(name)->Reply, plain.Data()) << name;
    }
}

// What a bare client sees of the server's packets: the greeting's key, then one reply's header.
struct BareClient {
    TTCPSocket socket;
    Bytes key;

    explicit BareClient(std::uint16_t port) {
        std::string error;
        EXPECT_TRUE(socket.Connect("127.0.0.1", port, 2, error)) << error;
        std::uint8_t head[kPacketHeaderSize];
        EXPECT_TRUE(socket.ReadBuffer(head, sizeof head));
        Bytes greeting(ParsePacketHeader(head)->BodySize());
        EXPECT_TRUE(socket.ReadBuffer(greeting.data(), greeting.size()));
        key.assign(greeting.begin() + kGreetingKeyOffset, greeting.end());
    }
    // Sends one request and reads its reply packet; nothing when the server closed the connection.
    std::optional<std::pair<TcpPacketHeader, Bytes>> Ask(std::span<const std::uint8_t> request) {
        const std::span<const std::uint8_t> parts[] = {request};
        Bytes packet;
        if (!BuildRequestPacket(parts, key, packet) || !socket.SendBuffer(packet.data(), packet.size())) return {};
        std::uint8_t head[kPacketHeaderSize];
        if (!socket.ReadBuffer(head, sizeof head)) return {};
        const auto header = ParsePacketHeader(head);
        if (!header) return {};
        Bytes body(header->BodySize());
        if (!socket.ReadBuffer(body.data(), body.size())) return {};
        if (!DecodeReplyBody(*header, body, key)) return {};
        return std::pair{*header, body};
    }
};

Bytes Login(const std::string& user, const std::string& password) {
    return EncodeLoginBody(user, password, "4242", 1);
}

TEST_F(SimFaults, RepliesFromOneKibibyteOnAreCompressed) {
    Start({});
    BareClient client(service->Server().Port());
    const auto login = client.Ask(Login("tolam8361", "583716"));
    ASSERT_TRUE(login);
    EXPECT_FALSE(login->first.Compressed);
    const auto quote = client.Ask(AsBytes(SecurityRequest(10007, Composite())));
    ASSERT_TRUE(quote);
    EXPECT_FALSE(quote->first.Compressed);  // 47 bytes
    const auto table = client.Ask(AsBytes(WholeRequest(10001)));
    ASSERT_TRUE(table);
    EXPECT_TRUE(table->first.Compressed);
    // Measured on the body after decoding, not on the bytes that crossed the wire.
    EXPECT_GE(table->second.size(), sim::kCompressFrom);
}

TEST_F(SimFaults, TheLoginBodyMustHaveItsLengthAndPadding) {
    Start({});
    const Bytes good = Login("tolam8361", "583716");
    ASSERT_EQ(good.size(), 122u);
    Bytes dirtyPadding = good;
    // The name field starts after the 8 bytes of type and length. A nine-character name has its
    // terminator at index 9 of the field, so index 20 lies in the padding.
    dirtyPadding[8 + 20] = 'x';  // after the user name's terminator
    Bytes dirtyVersion = good;
    dirtyVersion[121] = '7';     // no terminator left in the version field
    Bytes longer = good;
    longer.push_back(0);
    // Raises the length field along with the real size, so the two agree and the login is refused
    // for being 123 bytes instead of 122.
    longer[4] = 123;
    struct Case {
        const char* title;
        Bytes body;
        std::uint8_t status;
    } cases[] = {{"sound", good, 1}, {"padding", dirtyPadding, 0}, {"version", dirtyVersion, 0}, {"length", longer, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        // A fresh connection for each case keeps a refused login from influencing the next.
        BareClient client(service->Server().Port());
        const auto reply = client.Ask(c.body);
        // A refused login is still answered, with status 0 in its single record, and not met by a
        // closed connection.
        ASSERT_TRUE(reply);
        const auto records = SplitSubRecords(reply->second);
        ASSERT_TRUE(records && records->size() == 1u);
        EXPECT_EQ((*records)[0].Status, c.status);
    }
}

TEST_F(SimFaults, ASecondLoginOfAnAccountDropsTheFirstConnection) {
    for (bool single : {false, true}) {
        SCOPED_TRACE(single ? "single login" : "any number of logins");
        Start(single ? std::vector<std::string>{"--single-login"} : std::vector<std::string>{});
        BareClient first(service->Server().Port());
        ASSERT_TRUE(first.Ask(Login("tolam8361", "583716")));
        BareClient second(service->Server().Port());
        ASSERT_TRUE(second.Ask(Login("tolam8361", "583716")));
        // The second login has been answered by now, so the first client's request shows whether
        // its connection survived: it gets a reply without the switch and nothing with it.
        EXPECT_EQ(first.Ask(AsBytes(SecurityRequest(10007, Composite()))).has_value(), !single);
        // The newer connection must keep working in both modes.
        EXPECT_TRUE(second.Ask(AsBytes(SecurityRequest(10007, Composite()))));
    }
}

}  // namespace
}  // namespace velmora::testing

// Tests of the TCP socket and its proxies.
#include "quote/hub/channel/TcpSocket.h"

#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <fstream>
#include <memory>
#include <thread>

#include "support/FakeProxy.h"
#include "support/LoopbackServer.h"

using namespace std::chrono_literals;
using namespace std::string_literals;
using testsupport::EchoServer;
using testsupport::FakeProxy;
using testsupport::FakeProxyOptions;
using testsupport::LoopbackServer;
using testsupport::ProxyFault;
using testsupport::ProxyProtocol;
using velmora::TIPv4Address;
using velmora::TProxySettings;
using velmora::TTCPSocket;

namespace {

using Clock = std::chrono::steady_clock;

auto Since(Clock::time_point start) { return Clock::now() - start; }

// Bytes left in the stream from an earlier exchange would be read before the echo and spoil the
// comparison, so this also shows that the stream is at a clean start.
bool Echoes(TTCPSocket& socket) {
    char back[4] = {};
    return socket.SendBuffer("ping", 4) && socket.ReadBuffer(back, 4) && std::string(back, 4) == "ping";
}

// A loopback port that refuses connections: bound, never listening, held for the test's length.
class ClosedPort {
public:
    // The zeroed port asks the system for a free one, and getsockname reads back which it chose.
    // Without a call to listen a connection there is refused, while the bound descriptor keeps the
    // port from being handed to another socket.
    ClosedPort() {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        ::bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address);
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length);
        port_ = ntohs(address.sin_port);
    }
    ~ClosedPort() { ::close(fd_); }
    int Port() const { return port_; }

private:
    int fd_ = -1;
    // In host byte order, converted from the network order that getsockname returns.
    int port_ = 0;
};

// Every tunnel below asks for port 4660 (0x1234); the fake proxies relay it to a loopback echo server.
// The tests' resolver knows one name; nothing is ever looked up outside the process.
constexpr int kTargetPort = 4660;

// One row of the proxy table: how the socket is set up, how the fake proxy behaves, and what must
// be seen on the wire, in the error text and at the resolver.
struct ProxyCase {
    const char* name;
    // What the socket is told to speak, while fake is what the proxy speaks. They differ for
    // SOCKS4A, which runs against the SOCKS4 fake, and for the unknown type 7.
    std::uint8_t type;
    ProxyProtocol fake;
    FakeProxyOptions fakeOptions;
    std::string target;
    bool authenticate;
    std::string user;
    std::string password;
    std::string sent;        // what the proxy receives, byte for byte
    std::string error;       // empty when the tunnel opens
    // Names are appended without a separator, so a second lookup of the same name would make the
    // comparison fail.
    std::string lookedUp;    // names handed to the resolver
};

// Requests without a login carry these two header lines; in the table, requests with a login carry
// Proxy-Authorization in their place.
const std::string kHttpPlain = "CONNECT 127.0.0.1:4660 HTTP/1.0\r\nUser-Agent: Mozilla/4.0\r\nConnection: Keep-Alive\r\n\r\n";
const std::string kSocks4Dotted = "\x04\x01\x12\x34\x7f\x00\x00\x01\x00"s;
const std::string kSocks4AName = "\x04\x01\x12\x34\x00\x00\x00\x01\x00unknown.test\x00"s;
// The greeting offers one method, 2 (user name and password). The login message then puts a length
// byte before the name and before the password.
const std::string kSocks5Login = "\x05\x01\x02" "\x01\x04user\x04pass"s;
// Unlike in SOCKS4, the port comes after the address; the fourth byte, 1, marks an IPv4 address.
const std::string kSocks5ConnectDotted = "\x05\x01\x00\x01\x7f\x00\x00\x01\x12\x34"s;

// Option sets for the fake proxies (g++ 12 warns about designated initialisers that leave members out).
FakeProxyOptions With(ProxyFault fault) {
    FakeProxyOptions options;
    options.fault = fault;
    return options;
}
FakeProxyOptions Login() {
    FakeProxyOptions options;
    options.user = "user";
    options.password = "pass";
    return options;
}
// Sets the method number the proxy picks in its answer to the greeting: 0 is no authentication,
// 255 is none acceptable.
FakeProxyOptions Socks5Method(int method) {
    FakeProxyOptions options;
    options.socks5Method = method;
    return options;
}
FakeProxyOptions Socks5BoundName(std::string name) {
    FakeProxyOptions options;
    options.socks5BoundName = std::move(name);
    return options;
}
FakeProxyOptions HttpReply(std::string reply) {
    FakeProxyOptions options;
    options.httpReply = std::move(reply);
    return options;
}
// Leaves the login fields at their defaults. With useProxy false the other fields are still filled
// in, which lets a test show that they are ignored.
TProxySettings ProxyAt(std::uint8_t type, int port, bool useProxy = true) {
    TProxySettings proxy;
    proxy.useProxy = useProxy;
    proxy.type = type;
    proxy.host = "127.0.0.1";
    proxy.port = port;
    return proxy;
}

// The status line is one that opens a tunnel in another case, so the refusal comes from the
// length: the blank line arrives after more than 1000 bytes.
const std::string kHttpLongHeader =
    "HTTP/1.0 200 Connection established\r\nX-Padding: " + std::string(1000, 'a') + "\r\n\r\n";

// The rows pin down who resolves a name. HTTP passes it to the proxy without a lookup. SOCKS4,
// SOCKS4A and SOCKS5 ask the resolver first and send the name itself if that fails, so plain
// SOCKS4 falls back to the 4A form. In SOCKS5 the name follows type 3 and a length byte: 0x0c for
// the 12 characters of unknown.test.
std::vector<ProxyCase> ProxyCases() {
    using enum ProxyFault;
    const auto http = ProxyProtocol::Http;
    const auto socks4 = ProxyProtocol::Socks4;
    const auto socks5 = ProxyProtocol::Socks5;
    // Makes the proxy ask for user and pass; the refused rows use it too and send nope as the
    // password.
    const FakeProxyOptions login = Login();
    return {
        {"http", velmora::ptHttp, http, {}, "127.0.0.1", false, "", "", kHttpPlain, "", ""},
        {"http with basic login, name left to the proxy", velmora::ptHttp, http, login, "unknown.test", true, "user",
         "pass", "CONNECT unknown.test:4660 HTTP/1.0\r\nProxy-Authorization: Basic dXNlcjpwYXNz\r\n\r\n", "", ""},
        {"http login flag without user", velmora::ptHttp, http, {}, "127.0.0.1", true, "", "pass", kHttpPlain, "", ""},
        {"http login refused (407)", velmora::ptHttp, http, login, "127.0.0.1", true, "user", "nope",
         "CONNECT 127.0.0.1:4660 HTTP/1.0\r\nProxy-Authorization: Basic dXNlcjpub3Bl\r\n\r\n", "代理服务器错误!", ""},
        {"http 200 with another reason", velmora::ptHttp, http, With(WrongReply), "127.0.0.1", false, "", "",
         kHttpPlain, "代理服务器错误!", ""},
        {"http established with more header lines", velmora::ptHttp, http,
         HttpReply("HTTP/1.1 200 Connection established\r\nProxy-Agent: fake\r\n\r\n"), "127.0.0.1", false, "", "",
         kHttpPlain, "", ""},
        {"http refused (403)", velmora::ptHttp, http, With(Refuse), "127.0.0.1", false, "", "", kHttpPlain,
         "代理服务器错误!", ""},
        {"http header longer than the reply buffer", velmora::ptHttp, http, HttpReply(kHttpLongHeader),
         "127.0.0.1", false, "", "", kHttpPlain, "代理服务器错误!", ""},
        {"http stalls", velmora::ptHttp, http, With(Stall), "127.0.0.1", false, "", "", kHttpPlain,
         "代理服务器错误!", ""},
        {"http closes mid-reply", velmora::ptHttp, http, With(CloseMidReply), "127.0.0.1", false, "", "",
         kHttpPlain, "代理服务器错误!", ""},

        {"socks4 dotted", velmora::ptSocks4, socks4, {}, "127.0.0.1", false, "", "", kSocks4Dotted, "", ""},
        {"socks4 name resolved here", velmora::ptSocks4, socks4, {}, "resolvable.test", false, "", "",
         "\x04\x01\x12\x34\x0a\x01\x02\x03\x00"s, "", "resolvable.test"},
        {"socks4 unresolvable name", velmora::ptSocks4, socks4, {}, "unknown.test", false, "", "", kSocks4AName, "",
         "unknown.test"},
        {"socks4a unresolvable name", velmora::ptSocks4A, socks4, {}, "unknown.test", false, "", "", kSocks4AName, "",
         "unknown.test"},
        {"socks4 refused (91)", velmora::ptSocks4, socks4, With(Refuse), "127.0.0.1", false, "", "",
         kSocks4Dotted, "代理服务器错误!", ""},
        {"socks4 closes mid-reply", velmora::ptSocks4, socks4, With(CloseMidReply), "127.0.0.1", false, "", "",
         kSocks4Dotted, "代理服务器错误!", ""},
        {"socks4 proxy gone before the request", velmora::ptSocks4, socks4, With(Reset), "unknown.test",
         false, "", "", "", "向代理服务器发送命令失败!", "unknown.test"},

        {"socks5 with login", velmora::ptSocks5, socks5, login, "127.0.0.1", true, "user", "pass",
         kSocks5Login + kSocks5ConnectDotted, "", ""},
        {"socks5 login flag off sends empty credentials", velmora::ptSocks5, socks5, {}, "127.0.0.1", false, "user",
         "pass", "\x05\x01\x02\x01\x00\x00"s + kSocks5ConnectDotted, "", ""},
        {"socks5 proxy picks no authentication", velmora::ptSocks5, socks5, Socks5Method(0), "127.0.0.1", true,
         "user", "pass", "\x05\x01\x02"s + kSocks5ConnectDotted, "", ""},
        {"socks5 no acceptable method (255)", velmora::ptSocks5, socks5, Socks5Method(255), "127.0.0.1", true,
         "user", "pass", "\x05\x01\x02", "代理服务器错误!", ""},
        {"socks5 login refused", velmora::ptSocks5, socks5, login, "127.0.0.1", true, "user", "nope",
         "\x05\x01\x02\x01\x04user\x04nope", "无权使用代理服务器!", ""},
        {"socks5 connect refused", velmora::ptSocks5, socks5, With(Refuse), "127.0.0.1", false, "", "",
         "\x05\x01\x02\x01\x00\x00"s + kSocks5ConnectDotted, "代理服务器错误!", ""},
        {"socks5 unresolvable name", velmora::ptSocks5, socks5, {}, "unknown.test", false, "", "",
         "\x05\x01\x02\x01\x00\x00\x05\x01\x00\x03\x0cunknown.test\x12\x34"s, "", "unknown.test"},
        {"socks5 bound address given as a name", velmora::ptSocks5, socks5, Socks5BoundName("relay.test"),
         "127.0.0.1", false, "", "", "\x05\x01\x02\x01\x00\x00"s + kSocks5ConnectDotted, "", ""},
        {"socks5 stalls", velmora::ptSocks5, socks5, With(Stall), "127.0.0.1", false, "", "",
         "\x05\x01\x02\x01\x00\x00"s + kSocks5ConnectDotted, "代理服务器错误!", ""},
        {"socks5 closes mid-reply", velmora::ptSocks5, socks5, With(CloseMidReply), "127.0.0.1", false, "", "",
         "\x05\x01\x02\x01\x00\x00"s + kSocks5ConnectDotted, "代理服务器错误!", ""},

        {"unknown proxy type", 7, http, {}, "127.0.0.1", false, "", "", "", "代理服务器错误!", ""},
    };
}

TEST(TcpSocketProxy, SendsTheExactRequestAndJudgesTheReply) {
    EchoServer echo;
    for (const ProxyCase& c : ProxyCases()) {
        SCOPED_TRACE(c.name);
        // Copied because the row is const and the echo server's port is known only at run time.
        FakeProxyOptions options = c.fakeOptions;
        options.relayPort = echo.Port();
        FakeProxy proxy(c.fake, options);

        TTCPSocket socket;
        socket.SetProxy({true, c.type, "127.0.0.1", proxy.Port(), c.authenticate, c.user, c.password});
        // A stalled proxy is given up on only when the read times out, so those rows use a short
        // limit; the others get ample time for a slow machine.
        socket.SetReadTimeout(c.fakeOptions.fault == ProxyFault::Stall ? 200 : 5000);
        // Shortens the pause that follows a zero-byte read, which the rows with a proxy closing
        // mid-reply would otherwise sit through in full.
        socket.SetPeerClosedPause(10);
        // Shared with the resolver, so the string lives as long as the socket keeps the callback.
        auto lookedUp = std::make_shared<std::string>();
        socket.SetNameResolver([&proxy, &c, lookedUp](const std::string& name, TIPv4Address& address) {
            *lookedUp += name;
            // The lookup falls between connecting to the proxy and sending the request, so the
            // resolver serves as a hook at that moment. The reset row therefore needs a name as
            // its target: a dotted address would not get here.
            if (c.fakeOptions.fault == ProxyFault::Reset) {
                // Connected by now: the proxy resets the connection before the request goes out.
                proxy.ResetNow();
                proxy.WaitUntilHandled(1, 2s);
                std::this_thread::sleep_for(50ms);
            }
            // Other names fail to resolve, which leads the SOCKS rows to send the name to the
            // proxy.
            if (name != "resolvable.test") return false;
            address = {10, 1, 2, 3};
            return true;
        });

        // A value that Connect must overwrite: with the error text on failure, with an empty
        // string on success.
        std::string error = "unset";
        const bool connected = socket.Connect(c.target, kTargetPort, 5, error);
        EXPECT_EQ(connected, c.error.empty());
        EXPECT_EQ(error, c.error);
        EXPECT_EQ(socket.IsConnected(), connected);
        if (connected) {
            EXPECT_TRUE(Echoes(socket));  // nothing of the proxy's reply is left in the stream
        }
        socket.Close();

        // The unknown type passes this as well: the socket does connect to the proxy, then gives
        // up without sending a byte.
        EXPECT_TRUE(proxy.WaitUntilHandled(1, 5s));
        EXPECT_EQ(proxy.LastRequest(), c.sent);
        EXPECT_EQ(*lookedUp, c.lookedUp);
    }
}

TEST(TcpSocket, ConnectsDirectlyWithoutLookingUpADottedAddress) {
    EchoServer echo;
    // Either switch is enough for a direct connection: useProxy off with a type set, or useProxy
    // on with ptNone.
    const TProxySettings direct[] = {
        ProxyAt(velmora::ptSocks5, 1, false),  // proxy fields set, but not in use
        ProxyAt(velmora::ptNone, 1),
    };
    for (const TProxySettings& proxy : direct) {
        TTCPSocket socket;
        int lookups = 0;
        // Counts the call and then fails it, so a lookup would show up in the counter and could
        // not help the connection.
        socket.SetNameResolver([&](const std::string&, TIPv4Address&) { return ++lookups, false; });
        socket.SetProxy(proxy);
        std::string error = "unset";
        ASSERT_TRUE(socket.Connect("127.0.0.1", echo.Port(), 5, error));
        EXPECT_EQ(error, "");
        EXPECT_EQ(lookups, 0);
        EXPECT_TRUE(socket.IsConnected());

        // Connect on an open socket: false, no text, and the connection stays as it was.
        error = "unset";
        // Another host and port, so that Host() and Port() below would reveal it if the refused
        // call had stored its arguments.
        EXPECT_FALSE(socket.Connect("127.0.0.2", 1, 5, error));
        EXPECT_EQ(error, "");
        EXPECT_EQ(socket.Host(), "127.0.0.1");
        EXPECT_EQ(socket.Port(), echo.Port());
        EXPECT_TRUE(Echoes(socket));
    }
    // One connection for each entry in direct; the second Connect of each round added none.
    EXPECT_EQ(echo.Accepted(), 2);
}

TEST(TcpSocket, ResolvesNamesToIPv4) {
    std::ifstream hosts("/etc/hosts");
    std::string line;
    bool listed = false;
    while (std::getline(hosts, line)) listed = listed || (line.starts_with("127.") && line.find("localhost") != std::string::npos);
    // A hosts file that cannot be opened also ends here, since the loop then finds no line.
    if (!listed) GTEST_SKIP() << "localhost is not in /etc/hosts; a lookup could leave the machine";

    EchoServer echo;
    TTCPSocket socket;
    std::string error;
    // No resolver is set, so this goes through the socket's own lookup.
    ASSERT_TRUE(socket.Connect("localhost", echo.Port(), 5, error)) << error;
    EXPECT_TRUE(Echoes(socket));
}

TEST(TcpSocket, RefusedConnectionFailsWithinASecond) {
    ClosedPort closed;
    // The same refused port is used first as the target and then as the proxy. The text must tell
    // the two apart, even though in the second case the target would refuse as well.
    struct {
        TProxySettings proxy;
        std::string error;
    } cases[] = {
        {{}, "网络连接失败!"},
        {ProxyAt(velmora::ptSocks5, closed.Port()), "连接代理服务器失败!"},
    };
    for (const auto& c : cases) {
        TTCPSocket socket;
        socket.SetProxy(c.proxy);
        std::string error;
        const auto start = Clock::now();
        EXPECT_FALSE(socket.Connect("127.0.0.1", closed.Port(), 5, error));
        EXPECT_LT(Since(start), 900ms);
        EXPECT_EQ(error, c.error);
        EXPECT_FALSE(socket.IsConnected());
    }
}

TEST(TcpSocket, PeerClosingMidReadWaitsOnceThenFails) {
    // The handler returns after two bytes and the connection ends, while the client below waits
    // for four.
    LoopbackServer peer([](int fd) { testsupport::SendAll(fd, "ab"); });
    TTCPSocket socket;
    std::vector<std::string> trace;
    socket.SetTrace([&](const std::string& line) { trace.push_back(line); });
    std::string error;
    ASSERT_TRUE(socket.Connect("127.0.0.1", peer.Port(), 5, error));

    char buffer[4];
    const auto start = Clock::now();
    EXPECT_FALSE(socket.ReadBuffer(buffer, 4));
    EXPECT_GE(Since(start), 300ms);  // the first zero-byte read is followed by a 300 ms pause and a retry
    EXPECT_FALSE(socket.IsConnected());
    // Comparing the whole vector also requires that the pause and retry add no line of their own.
    EXPECT_EQ(trace, std::vector<std::string>{"disconnect by server:2 1"});
}

TEST(TcpSocket, ReadTimeoutBoundsEachWaitNotTheWholeRead) {
    // Six bytes 100 ms apart: the read takes longer than its 400 ms time-out, but no single wait does.
    LoopbackServer peer([](int fd) {
        // Six waits of about 100 ms add up to some 600 ms, past the 400 ms limit, while each wait
        // stays well inside it.
        for (int i = 0; i < 6; ++i) {
            std::this_thread::sleep_for(100ms);
            if (!testsupport::SendAll(fd, "x")) return;
        }
        // Keeps the connection open after the last byte, so the later reads run into their
        // time-out and not into a closed peer.
        testsupport::DrainUntilClosed(fd);
    });
    TTCPSocket socket;
    std::vector<std::string> trace;
    socket.SetTrace([&](const std::string& line) { trace.push_back(line); });
    socket.SetReadTimeout(400);
    std::string error;
    ASSERT_TRUE(socket.Connect("127.0.0.1", peer.Port(), 5, error));
    char buffer[6];
    EXPECT_TRUE(socket.ReceiveExact(buffer, 6));

    socket.SetReadTimeout(50);
    EXPECT_FALSE(socket.ReceiveExact(buffer, 1));
    EXPECT_TRUE(socket.IsConnected());  // ReceiveExact leaves the socket open
    EXPECT_FALSE(socket.ReadBuffer(buffer, 1));
    EXPECT_FALSE(socket.IsConnected());  // ReadBuffer closes it
    // One line for each of the two failed reads, and none from the six waits that succeeded.
    EXPECT_EQ(trace, (std::vector<std::string>{"read timeout", "read timeout"}));
}

TEST(TcpSocket, CloseFromAnotherThreadEndsABlockedReadAtOnce) {
    EchoServer echo;
    TTCPSocket socket;  // default read time-out: 90 s
    std::string error;
    ASSERT_TRUE(socket.Connect("127.0.0.1", echo.Port(), 5, error));

    // Starts as true, so the check below passes only if the reader thread has stored a failure.
    // The plain variable returned is written before the thread ends and read after join, which
    // orders the two accesses.
    std::atomic<bool> read{true};
    Clock::time_point returned;
    std::thread reader([&] {
        char buffer[4];
        read = socket.ReadBuffer(buffer, 4);
        returned = Clock::now();
    });
    // Gives the reader time to block inside ReadBuffer, so that Close meets a read in progress.
    std::this_thread::sleep_for(100ms);
    const auto closed = Clock::now();
    socket.Close();
    reader.join();
    EXPECT_FALSE(read);
    // Far below the 90 s default, so it was Close that ended the read and not the time-out.
    EXPECT_LT(returned - closed, 900ms);
    EXPECT_FALSE(socket.IsConnected());

    // The same object connects again afterwards.
    ASSERT_TRUE(socket.Connect("127.0.0.1", echo.Port(), 5, error));
    EXPECT_TRUE(Echoes(socket));
}

TEST(TcpSocket, CloseFromAnotherThreadEndsAStalledProxyNegotiation) {
    FakeProxy proxy(ProxyProtocol::Socks5, With(ProxyFault::Stall));
    TTCPSocket socket;
    socket.SetProxy(ProxyAt(velmora::ptSocks5, proxy.Port()));
    std::atomic<bool> connected{true};
    std::string error;
    Clock::time_point returned;
    std::thread owner([&] {
        connected = socket.Connect("127.0.0.1", kTargetPort, 5, error);
        returned = Clock::now();
    });
    // Wait until the connect request is in, so the owner is waiting for the reply.
    for (int i = 0; i < 1000 && proxy.LastRequest().size() < 16; ++i) std::this_thread::sleep_for(5ms);
    // With no login set the socket sends a 3-byte greeting, 3 bytes of empty credentials and a
    // 10-byte connect request: 16 in all.
    ASSERT_EQ(proxy.LastRequest().size(), 16u);
    // The proxy may have the last bytes before the owner thread has left its send; this gives it
    // time to start waiting for the reply.
    std::this_thread::sleep_for(50ms);
    const auto closed = Clock::now();
    socket.Close();
    owner.join();
    EXPECT_FALSE(connected);
    // A Close during the negotiation is reported with the same text as a bad or absent reply from
    // the proxy.
    EXPECT_EQ(error, "代理服务器错误!");
    EXPECT_LT(returned - closed, 900ms);
}

TEST(TcpSocket, SendToAVanishedPeerFailsWithoutASignal) {
    // Waits for one byte, so the reset cannot come before the client has connected and sent.
    LoopbackServer peer([](int fd) {
        char byte;
        testsupport::ReceiveAll(fd, &byte, 1);
        testsupport::ResetOnClose(fd);
    });
    TTCPSocket socket;
    socket.SetReadTimeout(5000);
    std::string error;
    ASSERT_TRUE(socket.Connect("127.0.0.1", peer.Port(), 5, error));
    ASSERT_TRUE(socket.SendBuffer("x", 1));

    char byte;
    EXPECT_FALSE(socket.ReceiveExact(&byte, 1));  // takes the reset; the socket stays open
    EXPECT_TRUE(socket.IsConnected());
    // The next send meets a closed pipe: without care that raises SIGPIPE and ends the program.
    EXPECT_FALSE(socket.SendBuffer("x", 1));
    // A send that fails on a broken connection closes the socket, unlike a send that runs out of
    // time, which leaves it open.
    EXPECT_FALSE(socket.IsConnected());
}

TEST(TcpSocket, SendGivesUpWhenThePeerStopsReadingAndStaysOpen) {
    LoopbackServer peer([](int fd) {
        pollfd leaves = {fd, POLLRDHUP, 0};  // wait, never reading, until the client leaves
        ::poll(&leaves, 1, 10000);
    });
    TTCPSocket socket;
    std::vector<std::string> trace;
    socket.SetTrace([&](const std::string& line) { trace.push_back(line); });
    socket.SetSendTimeLimit(200);
    std::string error;
    ASSERT_TRUE(socket.Connect("127.0.0.1", peer.Port(), 5, error));

    // 32 MiB is meant to exceed what the socket buffers on both sides take in, so with nobody
    // reading the send has to block until its limit.
    const std::string flood(32 << 20, 'x');
    EXPECT_FALSE(socket.SendBuffer(flood.data(), flood.size()));
    // Part of the data may already be on its way, so an open socket here does not mean that
    // nothing was sent.
    EXPECT_TRUE(socket.IsConnected());
    EXPECT_EQ(trace, std::vector<std::string>{"send timeout"});
}

TEST(TcpSocket, Base64EncodesWithPadding) {
    // The lengths cover the three remainders modulo 3, and so two, one and no padding signs. The
    // last pair has bytes above 0x7F, which would go wrong if widened as signed chars: FF FE
    // splits into 63, 63 and 56, giving two slashes and a 4.
    const std::pair<std::string, std::string> cases[] = {
        {"", ""},         {"f", "Zg=="},         {"fo", "Zm8="},       {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"}, {"\xff\xfe", "//4="},
    };
    for (const auto& [bytes, text] : cases) EXPECT_EQ(TTCPSocket::Base64Encode(bytes), text) << text;
}

}  // namespace

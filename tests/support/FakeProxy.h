// A loopback HTTP and SOCKS proxy for tests.
#pragma once

#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "support/LoopbackServer.h"

namespace testsupport {

// The SOCKS4 proxy also takes the SOCKS4A form (address 0.0.0.x and a host name). The HTTP proxy takes
// CONNECT and also forwards plain requests with an absolute URI ("GET http://127.0.0.1:port/path").
enum class ProxyProtocol { Http, Socks4, Socks5 };

// How the proxy answers the final request (CONNECT, the SOCKS connect request or a forwarded request).
enum class ProxyFault {
    None,           // grant and relay
    Refuse,         // HTTP 403, SOCKS4 code 91, SOCKS5 reply 5 (connection refused)
    WrongReply,     // HTTP "200 OK" in place of "200 Connection established", SOCKS4 code 0,
                    // SOCKS5 method 1 (never offered) in answer to the greeting
    Stall,          // never answer; hold the connection until the client leaves
    CloseMidReply,  // send the first part of the granting reply, then close
    Reset,          // read nothing; reset the connection once ResetNow() is called
};

struct FakeProxyOptions {
    ProxyFault fault = ProxyFault::None;
    // When user is not empty the proxy requires these credentials: Basic authentication for HTTP (407
    // otherwise), the user name/password method for SOCKS5 (status 1 otherwise).
    std::string user;
    std::string password;
    // SOCKS5: the method chosen whatever the client offers; -1 chooses from the offer (2 when credentials
    // are required, else 0 when offered, else 2 when offered, else 255).
    int socks5Method = -1;
    // SOCKS5: when not empty, the granting reply carries this name as the bound address (address type 3).
    std::string socks5BoundName;
    // HTTP: when not empty, the exact answer to CONNECT; the tunnel opens after it.
    std::string httpReply;
    // Every tunnel goes to this port on 127.0.0.1. With 0 it goes to the requested port, and only when
    // the requested host is 127.0.0.1 or "localhost" (anything else is refused).
    int relayPort = 0;
};

// An in-process proxy on 127.0.0.1 and an ephemeral port that records what clients send while they
// negotiate and then relays to a loopback target.
class FakeProxy {
public:
    FakeProxy(ProxyProtocol protocol, FakeProxyOptions options = {});

    int Port() const { return server_.Port(); }
    int Accepted() const { return server_.Accepted(); }
    bool WaitUntilHandled(int count, std::chrono::milliseconds limit) const {
        return server_.WaitUntilHandled(count, limit);
    }
    // The negotiation bytes of every connection, in the order of acceptance: for HTTP the request head,
    // for SOCKS everything up to and including the connect request. Tunnelled data is not recorded.
    std::vector<std::string> Requests() const;
    std::string LastRequest() const;
    // With ProxyFault::Reset: resets every held connection, and every later one at once.
    void ResetNow() { resetNow_ = true; }

private:
    using Recorder = std::function<void(std::string_view bytes)>;
    void Serve(int fd);
    void ServeHttp(int fd, const Recorder& record);
    void ServeSocks4(int fd, const Recorder& record);
    void ServeSocks5(int fd, const Recorder& record);
    int OpenTarget(const std::string& host, int port) const;

    const ProxyProtocol protocol_;
    const FakeProxyOptions options_;
    std::atomic<bool> resetNow_{false};
    mutable std::mutex lock_;
    std::vector<std::string> requests_;
    LoopbackServer server_;  // last: its threads stop before the rest goes
};

}  // namespace testsupport

// A loopback HTTP and SOCKS proxy for tests.
#include "support/FakeProxy.h"

#include "common/Base64.h"

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <string_view>

namespace testsupport {
namespace {

// Plays an HTTP, SOCKS4 or SOCKS5 proxy towards a client under test, with faults on demand. Serve
// gets a connection, opens a slot for it in the shared, locked request list and runs the handler
// of the chosen protocol. A handler records what the client sent before it answers, then either
// acts out the configured fault or opens a loopback target, grants the request and relays bytes
// both ways. Requests and LastRequest let a test read the recorded bytes while connections are
// still being served.
constexpr std::string_view kHttpGranted = "HTTP/1.0 200 Connection established\r\n\r\n";

// The sizes are compared first because std::equal takes only the start of b and would read past a
// shorter one. The casts keep std::tolower defined for bytes above 127, which may be negative as
// char.
bool EqualsNoCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

// The header lines of a request head (after its first line), as name and trimmed value.
std::vector<std::pair<std::string, std::string>> HeaderLines(const std::string& head) {
    std::vector<std::pair<std::string, std::string>> lines;
    std::size_t pos = head.find("\r\n");
    // Here pos stands on the line break before the next header. An empty line (end == pos) ends
    // the head, and a line without a colon is skipped.
    while (pos != std::string::npos) {
        pos += 2;
        const std::size_t end = head.find("\r\n", pos);
        if (end == std::string::npos || end == pos) break;
        const std::string line = head.substr(pos, end - pos);
        const std::size_t colon = line.find(':');
        if (colon != std::string::npos) {
            std::string value = line.substr(colon + 1);
            // Only leading spaces go; a value of nothing but spaces becomes empty, since erasing
            // up to npos clears it.
            value.erase(0, value.find_first_not_of(' '));
            lines.emplace_back(line.substr(0, colon), value);
        }
        pos = end;
    }
    return lines;
}

std::string Dotted(const std::uint8_t* address) {
    return std::to_string(address[0]) + "." + std::to_string(address[1]) + "." + std::to_string(address[2]) + "." +
           std::to_string(address[3]);
}

// Builds protocol bytes from numbers, because a zero byte would end an ordinary C string. Values
// up to 255 keep their bit pattern in the cast.
std::string ByteString(std::initializer_list<int> bytes) {
    std::string out;
    for (int b : bytes) out += static_cast<char>(b);
    return out;
}

}  // namespace

// Serve reads protocol_ and options_, so both must be set before server_ can hand it a connection.
FakeProxy::FakeProxy(ProxyProtocol protocol, FakeProxyOptions options)
    : protocol_(protocol), options_(std::move(options)), server_([this](int fd) { Serve(fd); }) {}

std::vector<std::string> FakeProxy::Requests() const {
    std::lock_guard guard(lock_);
    return requests_;
}

// The newest slot belongs to the connection that was last to start, so it may still be empty or
// hold only part of a request.
std::string FakeProxy::LastRequest() const {
    std::lock_guard guard(lock_);
    return requests_.empty() ? std::string() : requests_.back();
}

void FakeProxy::Serve(int fd) {
    if (options_.fault == ProxyFault::Reset) {
        // Holds the connection unread until told to reset it; a client that leaves first ends the wait,
        // and so does the server's shutdown (hang-up).
        while (!resetNow_) {
            // POLLIN is not asked for, so bytes the client sends do not end the wait. The 10 ms
            // limit is what lets the loop notice resetNow_.
            pollfd leaves = {fd, POLLRDHUP, 0};
            if (::poll(&leaves, 1, 10) > 0) return;
        }
        ResetOnClose(fd);
        return;
    }
    std::size_t slot;
    {
        std::lock_guard guard(lock_);
        // An index is kept rather than a reference, because a later connection's emplace_back may
        // move the strings. A connection that sends nothing still leaves an empty entry; one held
        // for a reset leaves none.
        slot = requests_.size();
        requests_.emplace_back();
    }
    const auto record = [&](std::string_view bytes) {
        std::lock_guard guard(lock_);
        requests_[slot] += bytes;
    };
    switch (protocol_) {
    case ProxyProtocol::Http: ServeHttp(fd, record); break;
    case ProxyProtocol::Socks4: ServeSocks4(fd, record); break;
    case ProxyProtocol::Socks5: ServeSocks5(fd, record); break;
    }
}

void FakeProxy::ServeHttp(int fd, const Recorder& record) {
    std::string head;
    const bool complete = ReceiveUntil(fd, "\r\n\r\n", 16384, head);
    // Recorded before the completeness check, so a head that was cut off can still be inspected.
    record(head);
    if (!complete) return;
    const std::string line = head.substr(0, head.find("\r\n"));
    const std::size_t space1 = line.find(' ');
    const std::size_t space2 = line.find(' ', space1 + 1);
    if (space1 == std::string::npos || space2 == std::string::npos) {
        SendAll(fd, "HTTP/1.0 400 Bad Request\r\nContent-Length: 0\r\n\r\n");
        return;
    }
    const std::string method = line.substr(0, space1);
    const std::string target = line.substr(space1 + 1, space2 - space1 - 1);
    const std::string version = line.substr(space2 + 1);
    const auto headers = HeaderLines(head);

    // The login is checked before the faults, so a client with wrong credentials gets 407 whatever
    // fault is set.
    if (!options_.user.empty()) {
        bool authorised = false;
        for (const auto& [name, value] : headers) {
            // The size test makes sure something follows the six characters of "Basic ". For user
            // "user" and password "pass", "dXNlcjpwYXNz" decodes to "user:pass" and matches.
            if (EqualsNoCase(name, "Proxy-Authorization") && value.size() > 6 && EqualsNoCase(value.substr(0, 6), "Basic "))
                authorised = common::DecodeBase64(value.substr(6)) == options_.user + ":" + options_.password;
        }
        if (!authorised) {
            SendAll(fd, "HTTP/1.0 407 Proxy Authentication Required\r\nProxy-Authenticate: Basic realm=\"proxy\"\r\n"
                        "Content-Length: 0\r\n\r\n");
            return;
        }
    }
    switch (options_.fault) {
    case ProxyFault::Stall: DrainUntilClosed(fd); return;
    case ProxyFault::Refuse: SendAll(fd, "HTTP/1.0 403 Forbidden\r\nContent-Length: 0\r\n\r\n"); return;
    case ProxyFault::WrongReply: SendAll(fd, "HTTP/1.1 200 OK\r\nContent-Length: 0\r\n\r\n"); return;
    // Sends "HTTP/1.0 200 Con": the status code is there, but the line never ends.
    case ProxyFault::CloseMidReply: SendAll(fd, kHttpGranted.substr(0, 16)); return;
    default: break;
    }

    std::string host;
    int port = 0;
    std::string forward;  // the request as the target gets it (plain forwarding only)
    if (method == "CONNECT") {
        // A CONNECT target without a colon leaves host empty, which ends in the 502 below.
        const std::size_t colon = target.rfind(':');
        if (colon != std::string::npos) {
            host = target.substr(0, colon);
            port = std::atoi(target.c_str() + colon + 1);
        }
    } else {
        // Absolute URI: http://host[:port][/path]
        constexpr std::string_view scheme = "http://";
        if (target.compare(0, scheme.size(), scheme) == 0) {
            const std::size_t slash = target.find('/', scheme.size());
            const std::string authority = target.substr(scheme.size(), slash - scheme.size());
            const std::string path = slash == std::string::npos ? "/" : target.substr(slash);
            const std::size_t colon = authority.rfind(':');
            host = authority.substr(0, colon);
            port = colon == std::string::npos ? 80 : std::atoi(authority.c_str() + colon + 1);
            // One request per connection: the target closes after its answer, and so does the proxy.
            forward = method + " " + path + " " + version + "\r\n";
            for (const auto& [name, value] : headers) {
                // These headers concern the hop to the proxy, so the target does not get them; the
                // proxy adds its own Connection line.
                if (EqualsNoCase(name, "Proxy-Authorization") || EqualsNoCase(name, "Proxy-Connection") ||
                    EqualsNoCase(name, "Connection"))
                    continue;
                forward += name + ": " + value + "\r\n";
            }
            forward += "Connection: close\r\n\r\n";
        }
    }
    const int targetFd = host.empty() ? -1 : OpenTarget(host, port);
    if (targetFd == -1) {
        SendAll(fd, "HTTP/1.0 502 Bad Gateway\r\nContent-Length: 0\r\n\r\n");
        return;
    }
    // For CONNECT the client is told first that the tunnel stands. Otherwise the target gets the
    // rewritten request, and its own answer reaches the client through Relay.
    const bool ready = method == "CONNECT"
                           ? SendAll(fd, options_.httpReply.empty() ? kHttpGranted : options_.httpReply)
                           : SendAll(targetFd, forward);
    if (ready) Relay(fd, targetFd);
    ::close(targetFd);
}

void FakeProxy::ServeSocks4(int fd, const Recorder& record) {
    std::uint8_t head[8];
    if (!ReceiveAll(fd, head, sizeof head)) return;
    record(std::string_view(reinterpret_cast<const char*>(head), sizeof head));
    std::string user;
    // The length is given explicitly, as a view made from "\0" alone would be empty.
    const bool userRead = ReceiveUntil(fd, std::string_view("\0", 1), 256, user);
    record(user);
    if (!userRead) return;
    std::string host = Dotted(head + 4);
    // An address 0.0.0.x with x not zero says that a host name comes after the user.
    if (head[4] == 0 && head[5] == 0 && head[6] == 0 && head[7] != 0) {  // SOCKS4A: the name follows
        const bool nameRead = ReceiveUntil(fd, std::string_view("\0", 1), 256, host);
        record(host);
        if (!nameRead) return;
        // Drops the zero byte that ended the name, so that OpenTarget can compare it.
        host.pop_back();
    }
    // High byte first: 31 and 144 give 31 * 256 + 144 = 8080.
    const int port = head[2] << 8 | head[3];
    const auto reply = [&](int code) { return ByteString({0, code, head[2], head[3], 127, 0, 0, 1}); };
    switch (options_.fault) {
    case ProxyFault::Stall: DrainUntilClosed(fd); return;
    case ProxyFault::Refuse: SendAll(fd, reply(91)); return;
    case ProxyFault::WrongReply: SendAll(fd, reply(0)); return;
    // Half of the eight-byte reply, cut before the address.
    case ProxyFault::CloseMidReply: SendAll(fd, reply(90).substr(0, 4)); return;
    default: break;
    }
    const int targetFd = OpenTarget(host, port);
    if (targetFd == -1) {
        SendAll(fd, reply(91));
        return;
    }
    if (SendAll(fd, reply(90))) Relay(fd, targetFd);
    ::close(targetFd);
}

void FakeProxy::ServeSocks5(int fd, const Recorder& record) {
    std::uint8_t greeting[2];
    if (!ReceiveAll(fd, greeting, sizeof greeting)) return;
    std::string methods(greeting[1], '\0');
    if (!ReceiveAll(fd, methods.data(), methods.size())) return;
    record(std::string(reinterpret_cast<const char*>(greeting), sizeof greeting) + methods);

    const bool needLogin = !options_.user.empty();
    const auto offered = [&](char m) { return methods.find(m) != std::string::npos; };
    int method = options_.socks5Method;
    if (options_.fault == ProxyFault::WrongReply) method = 1;
    else if (method < 0) method = needLogin ? (offered(2) ? 2 : 255) : offered(0) ? 0 : offered(2) ? 2 : 255;
    // Any method but 0 or 2 ends the exchange once sent, so WrongReply never reaches the fault
    // switch below.
    if (!SendAll(fd, ByteString({5, method})) || (method != 0 && method != 2)) return;

    if (method == 2) {
        std::uint8_t version[2];
        if (!ReceiveAll(fd, version, sizeof version)) return;
        std::string user(version[1], '\0');
        std::uint8_t passwordLength = 0;
        if (!ReceiveAll(fd, user.data(), user.size()) || !ReceiveAll(fd, &passwordLength, 1)) return;
        std::string password(passwordLength, '\0');
        if (!ReceiveAll(fd, password.data(), password.size())) return;
        // Recorded before the verdict, so a refused login can be read too.
        record(ByteString({version[0], version[1]}) + user + ByteString({passwordLength}) + password);
        // With no user configured, any login is accepted.
        const bool accepted = !needLogin || (user == options_.user && password == options_.password);
        if (!SendAll(fd, ByteString({1, accepted ? 0 : 1})) || !accepted) return;
    }

    std::uint8_t head[4];
    if (!ReceiveAll(fd, head, sizeof head)) return;
    std::string request(reinterpret_cast<const char*>(head), sizeof head);
    std::string host;
    std::uint8_t address[16];
    if (head[3] == 1 && ReceiveAll(fd, address, 4)) {
        host = Dotted(address);
        request.append(reinterpret_cast<const char*>(address), 4);
    } else if (head[3] == 3 && ReceiveAll(fd, address, 1)) {
        host.assign(address[0], '\0');
        if (!ReceiveAll(fd, host.data(), host.size())) return;
        request += static_cast<char>(address[0]);
        request += host;
    } else if (head[3] == 4 && ReceiveAll(fd, address, 16)) {
        request.append(reinterpret_cast<const char*>(address), 16);  // never a loopback target here
    } else {
        // Reached for an unknown address type, and also when the address bytes did not arrive; the
        // four bytes already read are kept.
        record(request);
        return;
    }
    std::uint8_t portBytes[2];
    if (!ReceiveAll(fd, portBytes, sizeof portBytes)) return;
    request.append(reinterpret_cast<const char*>(portBytes), sizeof portBytes);
    record(request);

    const auto reply = [&](int code) {
        std::string out = ByteString({5, code, 0});
        if (options_.socks5BoundName.empty()) {
            out += ByteString({1, 127, 0, 0, 1});
        } else {
            out += static_cast<char>(3);
            // The length takes one byte, so the bound name must not exceed 255 bytes.
            out += static_cast<char>(options_.socks5BoundName.size());
            out += options_.socks5BoundName;
        }
        return out + ByteString({Port() >> 8 & 0xFF, Port() & 0xFF});
    };
    switch (options_.fault) {
    case ProxyFault::Stall: DrainUntilClosed(fd); return;
    case ProxyFault::Refuse: SendAll(fd, reply(5)); return;
    // Stops after the address type and one more byte, inside the bound address.
    case ProxyFault::CloseMidReply: SendAll(fd, reply(0).substr(0, 5)); return;
    default: break;
    }
    const int targetFd = OpenTarget(host, portBytes[0] << 8 | portBytes[1]);
    if (targetFd == -1) {
        SendAll(fd, reply(5));
        return;
    }
    if (SendAll(fd, reply(0))) Relay(fd, targetFd);
    ::close(targetFd);
}

int FakeProxy::OpenTarget(const std::string& host, int port) const {
    // A set relayPort overrides both host and port, so a client can ask for any name and still
    // reach the test's own server.
    if (options_.relayPort != 0) return ConnectLoopback(options_.relayPort);
    if (host == "127.0.0.1" || host == "localhost") return ConnectLoopback(port);
    return -1;  // this proxy never leaves the machine
}

}  // namespace testsupport

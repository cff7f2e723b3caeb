// TCP socket with non-blocking connect, time-outs and SOCKS and HTTP proxies.
#include "quote/hub/channel/TcpSocket.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>

namespace velmora {
namespace {

using Clock = std::chrono::steady_clock;

constexpr int kReceiveBufferSize = 32768;
// The HTTP proxy's answer is collected into what is left of the 1024-byte work buffer after offset 100.
constexpr std::size_t kHttpReplyLimit = 1024 - 100;
// Looked for anywhere in the proxy's reply, in exactly this spelling.
constexpr std::string_view kHttpEstablished = "200 Connection established";
constexpr std::uint8_t kSocks4Granted = 90;

// Clock is the steady clock, so changes of the system time do not disturb the send limit.
int MillisecondsSince(Clock::time_point start) {
    return static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count());
}

bool ParseDotted(const std::string& host, TIPv4Address& address) {
    in_addr parsed{};
    if (inet_pton(AF_INET, host.c_str(), &parsed) != 1) return false;
    std::memcpy(address.data(), &parsed.s_addr, address.size());
    return true;
}

// The upper bound also makes the later cast to 16 bits exact.
bool IsPort(int port) { return port > 0 && port <= 65535; }

// A host that goes into a proxy command: no blanks or control bytes, which could end or split the command.
bool IsHostText(const std::string& host) {
    return !host.empty() && std::none_of(host.begin(), host.end(), [](char c) {
        // Without this cast, bytes above 0x7F would be negative where char is signed and would
        // count as control bytes.
        const auto b = static_cast<unsigned char>(c);
        return b <= 0x20 || b == 0x7F;
    });
}

// High byte first, as the SOCKS requests need it: 8080 is 0x1F90 and becomes 1F, 90.
void AppendPort(std::string& out, int port) {
    out += static_cast<char>((port >> 8) & 0xFF);
    out += static_cast<char>(port & 0xFF);
}

void AppendAddress(std::string& out, const TIPv4Address& address) {
    out.append(reinterpret_cast<const char*>(address.data()), address.size());
}

}  // namespace

// Marks an owner call that works on the handle, so that Close from another thread shuts the socket down
// (waking the call) but leaves the descriptor number allocated until the call has left.
class TTCPSocket::Use {
public:
    explicit Use(TTCPSocket& socket) : socket_(socket), fd_(socket.BeginUse()) {}
    ~Use() {
        // With -1 no use was counted, so there is none to give back.
        if (fd_ != -1) socket_.EndUse();
    }
    Use(const Use&) = delete;
    Use& operator=(const Use&) = delete;
    int Fd() const { return fd_; }

private:
    TTCPSocket& socket_;
    int fd_;
};

TTCPSocket::TTCPSocket() {
    // Without the event a waiting owner is still woken by the shutdown of its socket.
    wakeFd_ = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
}

TTCPSocket::~TTCPSocket() {
    // Close may still signal wakeFd_, so the event is released only afterwards.
    Close();
    if (wakeFd_ != -1) ::close(wakeFd_);
}

bool TTCPSocket::Connect(const std::string& host, int port, int timeoutSeconds, std::string& errorText) {
    errorText.clear();
    {
        std::lock_guard guard(lock_);
        // Returns directly instead of going through the Close below, which would end the
        // connection that is already open.
        if (handle_ != -1) return false;
    }
    // Stored before the stream is opened because Negotiate takes the target from these fields,
    // while OpenStream is given the proxy's address.
    host_ = host;
    port_ = port;

    // Stays empty as long as every step succeeds; otherwise it holds the text for the caller.
    std::string_view failure;
    if (!proxy_.useProxy || proxy_.type == ptNone) {
        if (!IsPort(port) || !OpenStream(host, port, timeoutSeconds)) failure = kNetworkConnectFailed;
    } else if (!OpenStream(proxy_.host, proxy_.port, timeoutSeconds)) {
        failure = kProxyConnectFailed;
    } else {
        failure = Negotiate();
    }
    if (failure.empty()) {
        std::lock_guard guard(lock_);
        // Another thread may have closed the socket since the last step. Testing the handle and
        // clearing connecting_ under one lock keeps a closed socket from being reported as
        // connected.
        if (handle_ != -1) {
            connecting_ = false;
            return true;
        }
        failure = kNetworkConnectFailed;  // closed from another thread while connecting
    }
    // Also releases the handle that a failed OpenStream or Negotiate leaves behind; does nothing
    // when there is none.
    Close();
    errorText = failure;
    return false;
}

void TTCPSocket::Close() {
    std::lock_guard guard(lock_);
    if (handle_ == -1) return;
    // The owner may be inside poll, recv or send with this number. Releasing it now could let a
    // new descriptor take the same number, so EndUse closes it later.
    if (users_ > 0) {
        ::shutdown(handle_, SHUT_RDWR);
        retired_.push_back(handle_);
        if (wakeFd_ != -1) {
            const std::uint64_t one = 1;
            // The event stays signalled until EndUse drains it, so a wait that starts just after
            // this write also ends at once.
            [[maybe_unused]] auto written = ::write(wakeFd_, &one, sizeof one);
        }
    } else {
        ::close(handle_);
    }
    // Cleared in both cases: new calls fail from here on, even while the old descriptor waits in
    // retired_.
    handle_ = -1;
    connecting_ = false;
}

// Reflects local state only; a peer that has gone away is not noticed until a call on the socket
// fails.
bool TTCPSocket::IsConnected() const {
    std::lock_guard guard(lock_);
    return handle_ != -1 && !connecting_;
}

bool TTCPSocket::ReadBuffer(void* buffer, std::size_t count) {
    if (ReceiveExact(buffer, count)) return true;
    // ReceiveExact has given up its use by now, so this normally releases the descriptor directly.
    // Bytes of the incomplete read are not reported.
    Close();
    return false;
}

// Loops over wait and recv until count bytes are in. The read time-out starts afresh for each
// wait, while the deadline limits the whole call.
bool TTCPSocket::ReceiveExact(void* buffer, std::size_t count) {
    Use use(*this);
    const int fd = use.Fd();
    if (fd == -1) return false;
    auto* out = static_cast<char*>(buffer);
    std::size_t received = 0;
    bool peerClosedOnce = false;
    int lastWait = 0;
    while (received < count) {
        int waitMs = readTimeoutMs_;
        if (readDeadline_) {
            // Rounded up, so a remainder of 0.4 ms still waits 1 ms instead of counting as
            // expired.
            const auto left = std::chrono::ceil<std::chrono::milliseconds>(*readDeadline_ - Clock::now()).count();
            if (left <= 0) {
                Trace("read deadline");
                return false;
            }
            // The shorter limit wins: with a 90000 ms time-out and 1500 ms to the deadline, the
            // wait is 1500 ms.
            waitMs = static_cast<int>(std::min<long long>(waitMs, left));
        }
        lastWait = Wait(fd, POLLIN, waitMs);
        if (lastWait <= 0) {
            Trace("read timeout");
            return false;
        }
        // Asks for no more than is still missing, so bytes of a following message stay in the
        // kernel's buffer.
        const ssize_t n = ::recv(fd, out + received, count - received, 0);
        if (n > 0) {
            received += static_cast<std::size_t>(n);
        } else if (n < 0) {
            // Readiness reported by poll is no guarantee of data; these errors simply lead back to
            // the wait.
            if (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK) continue;
            Trace("recv error:" + std::to_string(errno));
            return false;
        } else if (!peerClosedOnce) {
            // The first zero-byte read only causes a pause and another try. The flag is not reset
            // by later data, so a second one in the same call is final.
            peerClosedOnce = true;
            if (!PauseUnlessClosed(fd, peerClosedPauseMs_)) return false;
        } else {
            Trace("disconnect by server:" + std::to_string(count - received) + " " + std::to_string(lastWait));
            return false;
        }
    }
    return true;
}

// The inner scope ends the use before Close runs, so after a hard error the descriptor can be
// released at once instead of being retired.
bool TTCPSocket::SendBuffer(const void* buffer, std::size_t count) {
    bool hardError = false;
    {
        Use use(*this);
        const int fd = use.Fd();
        if (fd == -1) return false;
        const auto start = Clock::now();
        const auto* in = static_cast<const char*>(buffer);
        std::size_t sent = 0;
        while (sent < count) {
            // MSG_NOSIGNAL: a peer that has gone away is an error here, not a signal that ends the program.
            const ssize_t n = ::send(fd, in + sent, count - sent, MSG_NOSIGNAL);
            if (n > 0) {
                sent += static_cast<std::size_t>(n);
            } else if (n < 0 && errno == EINTR) {
                continue;
            } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
                // Measured from the start of the call, but tested only when the kernel's buffer is
                // full.
                if (MillisecondsSince(start) > sendTimeLimitMs_) {
                    Trace("send timeout");
                    return false;
                }
                // A time-out of this 1 ms wait is not a failure; the loop tries again and so
                // checks the limit about every millisecond.
                if (Wait(fd, POLLOUT, 1) < 0) return false;  // closed meanwhile
            } else {
                // A send that returns 0 also ends here, so the loop cannot spin without progress.
                hardError = true;
                break;
            }
        }
    }
    if (!hardError) return true;
    Close();
    return false;
}

std::string TTCPSocket::Base64Encode(std::string_view bytes) {
    static constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    // Missing bytes count as zero and are marked by '='. For "M", n is 1 and the group is
    // 0x4D0000; indices 19 and 16 give "TQ", and the result is "TQ==".
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        const std::size_t n = std::min<std::size_t>(3, bytes.size() - i);
        std::uint32_t group = 0;
        for (std::size_t k = 0; k < 3; ++k)
            group = (group << 8) | (k < n ? static_cast<unsigned char>(bytes[i + k]) : 0u);
        for (std::size_t k = 0; k < 4; ++k)
            out += k <= n ? kAlphabet[(group >> (18 - 6 * k)) & 0x3F] : '=';
    }
    return out;
}

bool TTCPSocket::ResolveIPv4(const std::string& name, TIPv4Address& address) {
    addrinfo hints{};
    // Restricting the lookup to IPv4 is what makes the cast to sockaddr_in below valid.
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (getaddrinfo(name.c_str(), nullptr, &hints, &found) != 0 || found == nullptr) return false;
    const auto* ipv4 = reinterpret_cast<const sockaddr_in*>(found->ai_addr);
    // Only the first result is used, and it is copied before the list is freed.
    std::memcpy(address.data(), &ipv4->sin_addr.s_addr, address.size());
    freeaddrinfo(found);
    return true;
}

bool TTCPSocket::LookUp(const std::string& host, TIPv4Address& address) const {
    if (ParseDotted(host, address)) return true;  // a dotted address is never looked up by name
    // With no resolver set, each name counts as unresolved; the SOCKS requests then hand the name
    // to the proxy.
    return resolver_ && resolver_(host, address);
}

// Opens one TCP stream to host:port and makes it the handle (still marked as connecting).
bool TTCPSocket::OpenStream(const std::string& host, int port, int timeoutSeconds) {
    TIPv4Address address{};
    if (!IsPort(port) || !LookUp(host, address)) return false;
    // The socket stays non-blocking for its whole life; every wait below goes through poll.
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd == -1) return false;
    {
        std::lock_guard guard(lock_);
        // Published before the connect starts, so that Close from another thread can interrupt it;
        // connecting_ keeps IsConnected false meanwhile.
        handle_ = fd;
        connecting_ = true;
    }
    sockaddr_in target{};
    target.sin_family = AF_INET;
    target.sin_port = htons(static_cast<std::uint16_t>(port));
    std::memcpy(&target.sin_addr.s_addr, address.data(), address.size());

    Use use(*this);
    // Close may have run between publishing the handle and this use, in which case fd is no longer
    // ours to touch.
    if (use.Fd() != fd) return false;
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&target), sizeof target) != 0) {
        // This and the later failure returns leave handle_ set; Connect's Close releases it.
        if (errno != EINPROGRESS) return false;
        // The upper limit keeps the milliseconds within an int: 86400 seconds are 86400000 ms.
        // Negative values become 0.
        const int seconds = std::clamp(timeoutSeconds, 0, 24 * 3600);
        if (Wait(fd, POLLOUT, seconds * 1000) < 1) return false;
        // Writable also means the attempt has ended in failure; only SO_ERROR tells which.
        int error = 0;
        socklen_t length = sizeof error;
        if (::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length) != 0 || error != 0) return false;
    }
    const int size = kReceiveBufferSize;
    ::setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &size, sizeof size);
    return true;
}

std::string_view TTCPSocket::Negotiate() {
    // Checked before anything is sent, because host_ may go as text into the CONNECT line or a
    // SOCKS request. An empty result from this method means success.
    if (!IsHostText(host_) || !IsPort(port_)) return kProxySendFailed;
    switch (proxy_.type) {
    case ptHttp: return HttpConnect();
    case ptSocks4:
    // Both kinds share one routine, which picks the address or the name form by whether the host
    // resolves locally.
    case ptSocks4A: return Socks4Connect();
    case ptSocks5: return Socks5Connect();
    default: return kProxyError;
    }
}

std::string_view TTCPSocket::HttpConnect() {
    std::string request = "CONNECT " + host_ + ":" + std::to_string(port_) + " HTTP/1.0\r\n";
    if (proxy_.authenticate && !proxy_.user.empty())
        request += "Proxy-Authorization: Basic " + Base64Encode(proxy_.user + ":" + proxy_.password) + "\r\n";
    else
        request += "User-Agent: Mozilla/4.0\r\nConnection: Keep-Alive\r\n";
    request += "\r\n";
    if (!Send(request)) return kProxySendFailed;

    // One byte at a time, so nothing that follows the header is taken from the tunnel.
    std::string reply;
    while (reply.size() < 4 || reply.compare(reply.size() - 4, 4, "\r\n\r\n") != 0) {
        char c = 0;
        // The blank line is tested before the limit, so a reply of exactly 924 bytes that ends
        // with it is still accepted.
        if (reply.size() == kHttpReplyLimit || !ReceiveExact(&c, 1)) return kProxyError;
        reply += c;
    }
    return reply.find(kHttpEstablished) != std::string::npos ? std::string_view{} : kProxyError;
}

std::string_view TTCPSocket::Socks4Connect() {
    // The braces make two characters with the values 4 (version) and 1 (connect), not a string of
    // four. In SOCKS4 the port precedes the address.
    std::string request = {4, 1};
    AppendPort(request, port_);
    TIPv4Address address{};
    if (LookUp(host_, address)) {
        AppendAddress(request, address);
        request += '\0';  // empty user id
    } else {
        // The proxy resolves the name: address 0.0.0.1, empty user id, then the name.
        AppendAddress(request, {0, 0, 0, 1});
        request += '\0';
        request += host_;
        request += '\0';
    }
    if (!Send(request)) return kProxySendFailed;
    std::uint8_t reply[8];
    // The reply has a fixed 8 bytes; reading all of them keeps the rest out of the tunnelled data.
    if (!ReceiveExact(reply, sizeof reply) || reply[1] != kSocks4Granted) return kProxyError;
    return {};
}

std::string_view TTCPSocket::Socks5Connect() {
    // Version 5, one method offered, method 2 (user name and password). An answer of 0 is accepted
    // too and skips the login.
    if (!Send(std::string{5, 1, 2})) return kProxySendFailed;
    std::uint8_t method[2];
    if (!ReceiveExact(method, sizeof method) || method[0] != 5 || (method[1] != 0 && method[1] != 2))
        return kProxyError;

    if (method[1] == 2) {
        // When the proxy asks for a login but authentication is off, both fields are sent empty.
        const std::string user = proxy_.authenticate ? proxy_.user : std::string();
        const std::string password = proxy_.authenticate ? proxy_.password : std::string();
        // Each length travels in a single byte, so 255 is the most it can express.
        if (user.size() > 255 || password.size() > 255) return kProxySendFailed;
        std::string login = {1, static_cast<char>(user.size())};
        login += user;
        login += static_cast<char>(password.size());
        login += password;
        if (!Send(login)) return kProxySendFailed;
        std::uint8_t status[2];
        if (!ReceiveExact(status, sizeof status)) return kProxyError;
        if (status[1] != 0) return kProxyNoPermission;
    }

    std::string request = {5, 1, 0};
    TIPv4Address address{};
    if (LookUp(host_, address)) {
        request += '\1';
        AppendAddress(request, address);
    } else {
        // The name form is type 3, one length byte, then the name: "example.com" is sent as 3, 11
        // and its 11 characters.
        if (host_.size() > 255) return kProxySendFailed;
        request += '\3';
        request += static_cast<char>(host_.size());
        request += host_;
    }
    // Here the port follows the address, unlike in SOCKS4.
    AppendPort(request, port_);
    if (!Send(request)) return kProxySendFailed;

    // The reply ends with the bound address in one of three forms; all of it is read, so that none of it
    // is left in front of the tunnelled data.
    std::uint8_t head[4];
    if (!ReceiveExact(head, sizeof head) || head[1] != 0) return kProxyError;
    std::size_t rest = 0;
    // The fourth byte gives the form of the address: 6 more bytes for IPv4, 18 for IPv6, or a
    // length byte followed by the name and 2 port bytes.
    switch (head[3]) {
    case 1: rest = 4 + 2; break;
    case 4: rest = 16 + 2; break;
    case 3: {
        std::uint8_t length = 0;
        if (!ReceiveExact(&length, 1)) return kProxyError;
        rest = length + 2u;
        break;
    }
    default: return kProxyError;
    }
    // Sized for the longest name, 255 bytes plus the port, so no value of rest can overrun it.
    std::uint8_t bound[255 + 2];
    if (!ReceiveExact(bound, rest)) return kProxyError;
    return {};
}

// Counting the user and reading the handle happen under one lock, so Close either sees the user or
// has already cleared the handle.
int TTCPSocket::BeginUse() {
    std::lock_guard guard(lock_);
    if (handle_ == -1) return -1;
    ++users_;
    return handle_;
}

void TTCPSocket::EndUse() {
    std::lock_guard guard(lock_);
    // Only the last user to leave may release retired descriptors.
    if (--users_ > 0 || retired_.empty()) return;
    for (int fd : retired_) ::close(fd);
    retired_.clear();
    if (wakeFd_ != -1) {
        std::uint64_t drained = 0;
        // Resets the event, otherwise each wait on the next connection would end at once as
        // closed. The event is non-blocking, so this returns even if nothing was written.
        [[maybe_unused]] auto read = ::read(wakeFd_, &drained, sizeof drained);
    }
}

// Comparing numbers is enough while the caller holds a Use, because its descriptor is not released
// and the number cannot be given out again.
bool TTCPSocket::IsCurrent(int fd) const {
    std::lock_guard guard(lock_);
    return handle_ == fd;
}

// Waits until fd is ready for events, at most timeoutMs: 1 ready (or in error, which the next call
// reports), 0 time-out, -1 closed meanwhile or the wait failed.
int TTCPSocket::Wait(int fd, short events, int timeoutMs) {
    // Fixed once, so that repeats after a signal use up the remaining time instead of starting
    // over.
    const auto deadline = Clock::now() + std::chrono::milliseconds(std::max(timeoutMs, 0));
    for (;;) {
        // poll ignores a negative descriptor, so without the event only the socket is watched.
        pollfd watched[2] = {{fd, events, 0}, {wakeFd_, POLLIN, 0}};
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        const int result = ::poll(watched, 2, static_cast<int>(std::max<long long>(left, 0)));
        if (result < 0 && errno == EINTR) continue;
        // Tested before readiness, so a Close wins even when data has arrived as well.
        if (result < 0 || watched[1].revents != 0 || !IsCurrent(fd)) return -1;
        return result == 0 ? 0 : 1;
    }
}

bool TTCPSocket::PauseUnlessClosed(int fd, int milliseconds) {
    // Watches only the event. After the peer has closed, the socket itself stays readable and
    // would end the pause immediately.
    pollfd wake = {wakeFd_, POLLIN, 0};
    ::poll(&wake, 1, std::max(milliseconds, 0));
    return IsCurrent(fd);
}

void TTCPSocket::Trace(const std::string& line) const {
    // Called without lock_ held, so a sink may itself ask IsConnected.
    if (trace_) trace_(line);
}

}  // namespace velmora

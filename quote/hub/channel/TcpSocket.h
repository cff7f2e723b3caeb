// The market channel's TCP socket, with proxies.
#pragma once

#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace velmora {

// Proxy kinds as the configuration stores them.
enum TProxyType : std::uint8_t { ptHttp = 0, ptSocks4 = 1, ptSocks4A = 2, ptSocks5 = 3, ptNone = 4 };

// What the owner fills in before connecting (copied from the configuration centre).
struct TProxySettings {
    bool useProxy = false;
    std::uint8_t type = ptHttp;  // a TProxyType value
    std::string host;
    int port = 0;
    bool authenticate = false;
    std::string user;
    std::string password;
};

// Texts returned by TTCPSocket::Connect.
inline constexpr std::string_view kNetworkConnectFailed = "网络连接失败!";
inline constexpr std::string_view kProxyConnectFailed = "连接代理服务器失败!";
inline constexpr std::string_view kProxySendFailed = "向代理服务器发送命令失败!";
inline constexpr std::string_view kProxyError = "代理服务器错误!";
inline constexpr std::string_view kProxyNoPermission = "无权使用代理服务器!";

using TIPv4Address = std::array<std::uint8_t, 4>;  // in network order
// Turns a host name into its first IPv4 address; false when it has none.
using TNameResolver = std::function<bool(const std::string& name, TIPv4Address& address)>;
using TTraceSink = std::function<void(const std::string& line)>;

// Blocking-style TCP client over a non-blocking socket: connects with a time-out, directly or through
// an HTTP CONNECT, SOCKS4, SOCKS4A or SOCKS5 proxy, and moves exact byte counts with time-outs.
// Connecting, reading and sending belong to one owner thread; Close and IsConnected may be called from
// any thread, and Close wakes the owner at once when it is waiting on the socket.
class TTCPSocket {
public:
    TTCPSocket();
    ~TTCPSocket();
    TTCPSocket(const TTCPSocket&) = delete;
    TTCPSocket& operator=(const TTCPSocket&) = delete;

    // Connects to host:port (a dotted address or a name) within timeoutSeconds, through the proxy when one
    // is set. On failure errorText holds one of the k* texts above; on an already open socket it returns
    // false with an empty errorText and leaves the connection alone.
    bool Connect(const std::string& host, int port, int timeoutSeconds, std::string& errorText);
    void Close();
    bool IsConnected() const;

    // Reads exactly count bytes; closes the socket when that fails.
    bool ReadBuffer(void* buffer, std::size_t count);
    // Reads exactly count bytes; leaves the socket as it is when that fails.
    bool ReceiveExact(void* buffer, std::size_t count);
    // Sends all bytes; a send time-out leaves the socket open, any other error closes it.
    bool SendBuffer(const void* buffer, std::size_t count);

    static std::string Base64Encode(std::string_view bytes);
    // The default name resolver: the system's IPv4 lookup.
    static bool ResolveIPv4(const std::string& name, TIPv4Address& address);

    const std::string& Host() const { return host_; }
    int Port() const { return port_; }
    const TProxySettings& Proxy() const { return proxy_; }
    void SetProxy(const TProxySettings& proxy) { proxy_ = proxy; }

    // Longest wait for incoming bytes, per wait (a read may wait several times).
    int ReadTimeout() const { return readTimeoutMs_; }
    void SetReadTimeout(int milliseconds) { readTimeoutMs_ = milliseconds; }
    // Reads fail once this moment has passed, however fast bytes arrive; nothing lifts the limit.
    // Owner thread only.
    void SetReadDeadline(std::optional<std::chrono::steady_clock::time_point> deadline) { readDeadline_ = deadline; }
    // Pause after the peer's first zero-byte read before the read is tried again.
    void SetPeerClosedPause(int milliseconds) { peerClosedPauseMs_ = milliseconds; }
    // How long a send may keep finding the socket's buffer full.
    void SetSendTimeLimit(int milliseconds) { sendTimeLimitMs_ = milliseconds; }
    void SetTrace(TTraceSink sink) { trace_ = std::move(sink); }
    void SetNameResolver(TNameResolver resolver) { resolver_ = std::move(resolver); }

private:
    class Use;

    bool OpenStream(const std::string& host, int port, int timeoutSeconds);
    bool FinishConnect(int fd);
    bool LookUp(const std::string& host, TIPv4Address& address) const;
    std::string_view Negotiate();
    std::string_view HttpConnect();
    std::string_view Socks4Connect();
    std::string_view Socks5Connect();
    bool Send(std::string_view bytes) { return SendBuffer(bytes.data(), bytes.size()); }

    int BeginUse();
    void EndUse();
    bool IsCurrent(int fd) const;
    int Wait(int fd, short events, int timeoutMs);
    bool PauseUnlessClosed(int fd, int milliseconds);
    void Trace(const std::string& line) const;

    mutable std::mutex lock_;  // guards the four fields below
    int handle_ = -1;
    bool connecting_ = false;    // the handle exists but Connect has not finished
    int users_ = 0;              // owner calls working on the handle right now
    std::vector<int> retired_;   // closed while in use; released when the last user leaves
    int wakeFd_ = -1;            // signalled by Close while the owner waits on the socket

    std::string host_;
    int port_ = 0;
    TProxySettings proxy_;
    int readTimeoutMs_ = 90000;
    std::optional<std::chrono::steady_clock::time_point> readDeadline_;
    int peerClosedPauseMs_ = 300;
    int sendTimeLimitMs_ = 59999;
    TTraceSink trace_;
    TNameResolver resolver_ = &TTCPSocket::ResolveIPv4;
};

}  // namespace velmora

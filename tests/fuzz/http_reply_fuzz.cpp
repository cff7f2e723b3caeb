// libFuzzer target of the HTTP client's reply handling: status lines, headers, lengths, ranges,
// bodies past the bound, stalls and the resumptions after them. A server on 127.0.0.1 answers each
// connection with the next reply of the input, as written, and either closes the connection or
// holds it open without a word more (a stall, after which the client asks for the rest).
// Input: one byte whose bit k holds reply k open, then up to four replies separated by "=====".

#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "common/download/HttpTransfer.h"

namespace {

using namespace std::chrono_literals;

constexpr std::uint64_t kMaxBody = 64 * 1024;

struct TReply {
    std::string bytes;
    bool hold = false;
};

// One connection at a time: read the request head, write the reply, then close or wait for the
// client to close.
class TRawServer {
public:
    TRawServer() {
        listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (::bind(listener_, reinterpret_cast<sockaddr*>(&address), length) != 0 || ::listen(listener_, 8) != 0 ||
            ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0)
            __builtin_trap();
        port_ = ntohs(address.sin_port);
        std::thread([this] { Serve(); }).detach();
    }
    std::uint16_t Port() const { return port_; }
    void SetReplies(std::vector<TReply> replies) {
        std::lock_guard lock(mutex_);
        replies_ = std::move(replies);
        next_ = 0;
    }

private:
    static bool Readable(int fd, int ms) {
        pollfd p{fd, POLLIN, 0};
        return ::poll(&p, 1, ms) > 0;
    }
    void Serve() {
        for (;;) {
            const int fd = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
            if (fd < 0) continue;
            std::string head;
            char buffer[4096];
            while (head.find("\r\n\r\n") == std::string::npos && head.size() < 65536 && Readable(fd, 2000)) {
                const ssize_t got = ::recv(fd, buffer, sizeof buffer, 0);
                if (got <= 0) break;
                head.append(buffer, static_cast<std::size_t>(got));
            }
            TReply reply;
            {
                std::lock_guard lock(mutex_);
                if (!replies_.empty()) reply = replies_[std::min(next_++, replies_.size() - 1)];
            }
            std::string_view left = reply.bytes;
            while (!left.empty()) {
                const ssize_t sent = ::send(fd, left.data(), left.size(), MSG_NOSIGNAL);
                if (sent <= 0) break;
                left.remove_prefix(static_cast<std::size_t>(sent));
            }
            if (reply.hold)
                while (Readable(fd, 2000) && ::recv(fd, buffer, sizeof buffer, 0) > 0) {
                }
            ::close(fd);
        }
    }

    int listener_ = -1;
    std::uint16_t port_ = 0;
    std::mutex mutex_;
    std::vector<TReply> replies_;
    std::size_t next_ = 0;
};

common::THttpClientOptions Options() {
    common::THttpClientOptions options;
    options.ReadTimeout = 30ms;
    options.ConnectTimeout = 1000ms;
    options.MaxFruitlessResumes = 2;
    options.MaxBodyBytes = kMaxBody;
    options.MinSpeedTime = 0ms;
    options.DeadlineBase = 3000ms;
    options.MaxLifetime = 5000ms;
    return options;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static TRawServer server;
    static common::download::HttpTransfer transfer(Options());
    if (size == 0) return 0;
    const std::uint8_t holds = data[0];
    std::string_view rest(reinterpret_cast<const char*>(data + 1), size - 1);
    std::vector<TReply> replies;
    while (replies.size() < 4) {
        const std::size_t cut = replies.size() == 3 ? std::string_view::npos : rest.find("=====");
        replies.push_back({std::string(rest.substr(0, cut)), (holds >> replies.size() & 1) != 0});
        if (cut == std::string_view::npos) break;
        rest.remove_prefix(cut + 5);
    }
    server.SetReplies(std::move(replies));

    platform::MemoryStream dest;
    std::int64_t announced = 0;
    common::download::WorkEvents events;
    events.begin = [&](common::TWorkMode, std::int64_t maximum) { announced = maximum; };
    const std::string url = "http://127.0.0.1:" + std::to_string(server.Port()) + "/FileV2.Dat";
    (void)transfer.GetWithResume(url, dest, transfer.Epoch(), events);
    // Never more than the bound, whatever was announced; a failure leaves nothing half.
    if (dest.Size() > kMaxBody || announced < 0) __builtin_trap();
    return 0;
}

// A raw HTTP server of a fuzz target on 127.0.0.1: each connection gets the next scripted reply,
// written as it stands (the last one again and again).
#pragma once

#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace fuzzsupport {

// A scripted answer: bytes goes out unchanged, so it must hold its own status line and headers,
// and empty bytes send nothing. With hold set, the server delays its close until the client closes
// or stays silent for two seconds.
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
        // The port was left at 0, so bind takes a free one and getsockname writes it back into
        // address.
        if (::bind(listener_, reinterpret_cast<sockaddr*>(&address), length) != 0 || ::listen(listener_, 8) != 0 ||
            ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0)
            __builtin_trap();
        port_ = ntohs(address.sin_port);
        // Started last, once listener_ and port_ are set. The detached thread loops for good and
        // keeps using this, so the object must live until the process ends.
        std::thread([this] { Serve(); }).detach();
    }
    std::uint16_t Port() const { return port_; }
    // Restarts the script at its first reply; a connection that has already copied its reply still
    // finishes with the old one.
    void SetReplies(std::vector<TReply> replies) {
        std::lock_guard lock(mutex_);
        replies_ = std::move(replies);
        next_ = 0;
    }

private:
    static bool Readable(int fd, int ms) {
        // A hang-up or error also makes poll return above 0; the recv that follows then gives 0 or
        // less and ends the caller's loop.
        pollfd p{fd, POLLIN, 0};
        return ::poll(&p, 1, ms) > 0;
    }
    void Serve() {
        for (;;) {
            const int fd = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
            if (fd < 0) continue;
            std::string head;
            char buffer[4096];
            // A head that never ends cannot block the server: 64 KiB, two quiet seconds or a close
            // also end the loop, and the reply is sent all the same.
            while (head.find("\r\n\r\n") == std::string::npos && head.size() < 65536 && Readable(fd, 2000)) {
                const ssize_t got = ::recv(fd, buffer, sizeof buffer, 0);
                if (got <= 0) break;
                head.append(buffer, static_cast<std::size_t>(got));
            }
            TReply reply;
            {
                std::lock_guard lock(mutex_);
                // With two replies, successive connections get indexes 0, 1, 1 and so on. The copy
                // lets the slow send run without the lock.
                if (!replies_.empty()) reply = replies_[std::min(next_++, replies_.size() - 1)];
            }
            std::string_view left = reply.bytes;
            while (!left.empty()) {
                // MSG_NOSIGNAL turns a write to a departed client into an error instead of a
                // SIGPIPE that would end the process. A send may take only part, hence the loop.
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
    // Guards replies_ and next_, which the caller's thread and the serving thread share.
    std::mutex mutex_;
    std::vector<TReply> replies_;
    std::size_t next_ = 0;
};

}  // namespace fuzzsupport

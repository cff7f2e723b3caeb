// A scripted loopback TCP server for tests.
#include "support/LoopbackServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <stdexcept>

namespace testsupport {

LoopbackServer::LoopbackServer(ConnectionHandler handler) : handler_(std::move(handler)) {
    listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    wakeFd_ = eventfd(0, EFD_CLOEXEC);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the kernel pick a free port; getsockname below reads it back.
    address.sin_port = 0;
    socklen_t length = sizeof address;
    if (listener_ == -1 || wakeFd_ == -1 ||
        ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(listener_, 16) != 0 ||
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        // The destructor does not run when the constructor throws, so the descriptors are closed
        // here.
        if (listener_ != -1) ::close(listener_);
        if (wakeFd_ != -1) ::close(wakeFd_);
        throw std::runtime_error("loopback server cannot listen");
    }
    port_ = ntohs(address.sin_port);
    acceptor_ = std::thread([this] { AcceptLoop(); });
}

LoopbackServer::~LoopbackServer() {
    Stop();
    ::close(listener_);
    ::close(wakeFd_);
}

int LoopbackServer::Accepted() const {
    std::lock_guard guard(lock_);
    return accepted_;
}

bool LoopbackServer::WaitUntilHandled(int count, std::chrono::milliseconds limit) const {
    std::unique_lock guard(lock_);
    return changed_.wait_for(guard, limit, [&] { return handled_ >= count; });
}

void LoopbackServer::Stop() {
    {
        std::lock_guard guard(lock_);
        if (stopping_) return;
        stopping_ = true;
        const std::uint64_t one = 1;
        // Nothing reads the eventfd, so it stays readable and the acceptor's next poll sees it
        // even if it was busy now.
        [[maybe_unused]] auto written = ::write(wakeFd_, &one, sizeof one);
    }
    // After this join no socket can enter open_ and connections_ belongs to this thread alone.
    acceptor_.join();
    {
        std::lock_guard guard(lock_);
        for (int fd : open_) ::shutdown(fd, SHUT_RDWR);
    }
    // Joined without lock_, which Serve needs to finish; holding it here would deadlock.
    for (auto& connection : connections_) connection.thread.join();
    connections_.clear();
}

void LoopbackServer::AcceptLoop() {
    for (;;) {
        pollfd watched[2] = {{listener_, POLLIN, 0}, {wakeFd_, POLLIN, 0}};
        if (::poll(watched, 2, -1) < 0 && errno != EINTR) return;
        // Looked at before the listener, so a stop wins over a waiting connection.
        if (watched[1].revents != 0) return;
        if (watched[0].revents == 0) continue;
        const int fd = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd == -1) continue;
        {
            std::lock_guard guard(lock_);
            // Stop may have begun after the poll returned; this connection is then dropped
            // uncounted.
            if (stopping_) {
                ::close(fd);
                return;
            }
            open_.push_back(fd);
            ++accepted_;
        }
        ReapFinished();
        // Shared by the list entry and the thread, so that ReapFinished can tell a finished thread
        // without blocking on a running one.
        auto done = std::make_shared<std::atomic<bool>>(false);
        connections_.push_back({std::thread([this, fd, done] { Serve(fd, done); }), done});
    }
}

void LoopbackServer::Serve(int fd, std::shared_ptr<std::atomic<bool>> done) {
    handler_(fd);
    {
        // Closed under the lock, so that Stop never shuts down a number that is reused meanwhile.
        std::lock_guard guard(lock_);
        std::erase(open_, fd);
        ::close(fd);
        // Counted after the close, so a successful WaitUntilHandled means those sockets are
        // closed.
        ++handled_;
    }
    changed_.notify_all();
    *done = true;
}

void LoopbackServer::ReapFinished() {
    for (auto it = connections_.begin(); it != connections_.end();) {
        if (*it->done) {
            it->thread.join();
            it = connections_.erase(it);
        } else {
            ++it;
        }
    }
}

EchoServer::EchoServer()
    : server_([](int fd) {
          char buffer[16384];
          for (;;) {
              const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
              if (n <= 0 || !SendAll(fd, std::string_view(buffer, static_cast<std::size_t>(n)))) return;
          }
      }) {}

bool SendAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        // Without MSG_NOSIGNAL, sending to a peer that has left would raise SIGPIPE and end the
        // test program.
        const ssize_t n = ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

bool ReceiveAll(int fd, void* buffer, std::size_t count) {
    auto* out = static_cast<char*>(buffer);
    while (count > 0) {
        const ssize_t n = ::recv(fd, out, count, 0);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        out += n;
        count -= static_cast<std::size_t>(n);
    }
    return true;
}

// Reads byte by byte so that whatever follows the terminator stays in the socket for the next
// reader.
bool ReceiveUntil(int fd, std::string_view terminator, std::size_t limit, std::string& out) {
    out.clear();
    while (out.size() < limit) {
        char c = 0;
        if (!ReceiveAll(fd, &c, 1)) return false;
        out += c;
        if (out.ends_with(terminator)) return true;
    }
    return false;
}

void DrainUntilClosed(int fd) {
    char buffer[4096];
    for (;;) {
        const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
        if (n == 0 || (n < 0 && errno != EINTR)) return;
    }
}

void ResetOnClose(int fd) {
    // Lingering switched on with a time of zero makes close drop unsent data and send a reset.
    const linger abort{1, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_LINGER, &abort, sizeof abort);
}

int ConnectLoopback(int port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd == -1) return -1;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    if (port <= 0 || port > 65535 || ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

void Relay(int a, int b) {
    char buffer[16384];
    for (;;) {
        pollfd watched[2] = {{a, POLLIN, 0}, {b, POLLIN, 0}};
        if (::poll(watched, 2, -1) < 0) {
            if (errno == EINTR) continue;
            return;
        }
        for (int i = 0; i < 2; ++i) {
            if (watched[i].revents == 0) continue;
            const ssize_t n = ::recv(watched[i].fd, buffer, sizeof buffer, 0);
            // The end of one side ends both directions; there is no half-closed state.
            if (n <= 0) return;
            if (!SendAll(watched[1 - i].fd, std::string_view(buffer, static_cast<std::size_t>(n)))) return;
        }
    }
}

}  // namespace testsupport

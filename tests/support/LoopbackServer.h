// A scripted loopback TCP server for tests.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace testsupport {

// Serves one accepted connection on its own thread with a blocking socket. The server closes the socket
// when the handler returns. When the server stops it shuts every open connection down, so a handler
// blocked in recv, send or poll returns at once; handlers must end when the peer goes away.
using ConnectionHandler = std::function<void(int fd)>;

// A TCP server on 127.0.0.1 and an ephemeral port, for tests. Threads are joined on destruction.
class LoopbackServer {
public:
    explicit LoopbackServer(ConnectionHandler handler);
    ~LoopbackServer();
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    int Port() const { return port_; }
    // Connections accepted so far.
    int Accepted() const;
    // Waits until `count` connections have been served to the end (handler returned, socket closed).
    bool WaitUntilHandled(int count, std::chrono::milliseconds limit) const;
    // Closes the listener, shuts every connection down and joins all threads.
    void Stop();

private:
    struct Connection {
        std::thread thread;
        std::shared_ptr<std::atomic<bool>> done;
    };
    void AcceptLoop();
    void Serve(int fd, std::shared_ptr<std::atomic<bool>> done);
    void ReapFinished();

    ConnectionHandler handler_;
    int listener_ = -1;
    int wakeFd_ = -1;
    int port_ = 0;
    std::thread acceptor_;
    std::list<Connection> connections_;  // touched by the acceptor only, until Stop has joined it

    mutable std::mutex lock_;
    mutable std::condition_variable changed_;
    std::vector<int> open_;  // sockets of running handlers
    bool stopping_ = false;
    int accepted_ = 0;
    int handled_ = 0;
};

// Echoes every byte it receives, on every connection.
class EchoServer {
public:
    EchoServer();
    int Port() const { return server_.Port(); }
    int Accepted() const { return server_.Accepted(); }

private:
    LoopbackServer server_;
};

// Small blocking helpers for connection handlers.
bool SendAll(int fd, std::string_view bytes);
bool ReceiveAll(int fd, void* buffer, std::size_t count);
// Reads up to and including `terminator`; false when the peer closes first or more than `limit` bytes come.
bool ReceiveUntil(int fd, std::string_view terminator, std::size_t limit, std::string& out);
// Reads and drops everything until the peer closes (or the server stops).
void DrainUntilClosed(int fd);
// Makes the coming close send a reset in place of an orderly end.
void ResetOnClose(int fd);
// A blocking connection to 127.0.0.1:port; -1 when it fails.
int ConnectLoopback(int port);
// Copies bytes both ways until either side ends.
void Relay(int a, int b);

}  // namespace testsupport

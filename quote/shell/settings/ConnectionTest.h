// The market-server connection test, run on a worker thread.
#pragma once

#include <QObject>
#include <QPointer>
#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "quote/hub/channel/TcpSocket.h"

namespace velmora {

// One connection test: connects to host:port (through the proxy, when set) and waits for the
// 6-byte header of the server's greeting. The socket work runs on its own thread; the result is
// delivered on the thread of `context` (the user-interface thread) unless the test was stopped
// first. Stop closes the socket, which wakes the worker at once; the destructor stops and joins.
class TConnectionTest {
public:
    struct Result {
        bool connected = false;
        bool greeted = false;
        std::string errorText;  // of the connection, when it failed
    };

    TConnectionTest(QObject* context, std::function<void(const Result&)> done);
    ~TConnectionTest();
    TConnectionTest(const TConnectionTest&) = delete;
    TConnectionTest& operator=(const TConnectionTest&) = delete;

    void Start(const std::string& host, int port, const TProxySettings& proxy, int connectSeconds, int readTimeoutMs);
    void Stop();
    bool Running() const { return run_ && run_->running.load(); }

private:
    // What one run shares with its worker and its posted result.
    struct Run {
        std::shared_ptr<TTCPSocket> socket = std::make_shared<TTCPSocket>();
        std::atomic<bool> stopped{false};
        std::atomic<bool> running{true};
    };

    QPointer<QObject> context_;
    std::shared_ptr<std::function<void(const Result&)>> done_;
    std::shared_ptr<Run> run_;
    std::thread worker_;
};

}  // namespace velmora

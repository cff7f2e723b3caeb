// The market-server connection test on a worker thread.
#include "quote/shell/settings/ConnectionTest.h"

#include <QMetaObject>
#include <array>

namespace velmora {

TConnectionTest::TConnectionTest(QObject* context, std::function<void(const Result&)> done)
    : context_(context), done_(std::make_shared<std::function<void(const Result&)>>(std::move(done))) {}

TConnectionTest::~TConnectionTest() {
    Stop();
    if (worker_.joinable()) worker_.join();
}

void TConnectionTest::Start(const std::string& host, int port, const TProxySettings& proxy, int connectSeconds,
                            int readTimeoutMs) {
    Stop();
    if (worker_.joinable()) worker_.join();
    auto run = std::make_shared<Run>();
    run->socket->SetProxy(proxy);
    run->socket->SetReadTimeout(readTimeoutMs);
    run_ = run;
    QPointer<QObject> context = context_;
    worker_ = std::thread([run, done = done_, context, host, port, connectSeconds] {
        Result result;
        try {
            result.connected = run->socket->Connect(host, port, connectSeconds, result.errorText);
            if (result.connected) {
                std::array<std::uint8_t, 6> header{};
                result.greeted = run->socket->ReadBuffer(header.data(), header.size());
            }
        } catch (...) {
            // What was reached so far is the result.
        }
        run->socket->Close();
        QObject* target = context.data();
        if (run->stopped.load() || !target) {
            run->running = false;
            return;
        }
        // Delivered on the context's thread, dropped when the context is gone by then; a test
        // stopped meanwhile reports nothing.
        QMetaObject::invokeMethod(
            target,
            [run, done, result] {
                run->running = false;
                if (!run->stopped.load() && *done) (*done)(result);
            },
            Qt::QueuedConnection);
    });
}

void TConnectionTest::Stop() {
    if (!run_) return;
    run_->stopped = true;
    run_->running = false;
    run_->socket->Close();
}

}  // namespace velmora

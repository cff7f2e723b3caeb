// A market channel wired to a test server.
#pragma once

// A market channel wired to an in-process simulated server, with short waits, a configuration
// that is online, and a log of the answers the callbacks received.

#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "common/SetwellCenter.h"
#include "platform/WindowMessages.h"
#include "quote/hub/channel/TcpDownCenter.h"
#include "tools/sim/MarketServer.h"

namespace velmora::testing {

// Online flag and proxy settings; nothing else of the configuration is read by the channel.
// Set the proxy before the channel connects.
class FakeConfig : public common::ICommonConfigCenter {
public:
    std::atomic<bool> online{true};
    TProxySettings proxy{false, ptNone, {}, 0, false, {}, {}};

    bool GetOnline() const override { return online; }
    void SetUserNumber(std::int64_t) override {}
    void SetUserName(std::string_view) override {}
    void SetPassword(std::string_view) override {}
    void SetRememberPassword(bool) override {}
    char GetAccountClass() const override { return 'X'; }
    void SetAccountClass(char) override {}
    void SetLoginParams(std::string_view) override {}
    int GetVersion() const override { return 0; }
    bool GetUseProxy() const override { return proxy.useProxy; }
    void SetUseProxy(bool) override {}
    int GetProxyType() const override { return proxy.type; }
    void SetProxyType(int) override {}
    std::string GetProxyHost() const override { return proxy.host; }
    void SetProxyHost(std::string_view) override {}
    int GetProxyPort() const override { return proxy.port; }
    void SetProxyPort(int) override {}
    std::string GetProxyUser() const override { return proxy.user; }
    void SetProxyUser(std::string_view) override {}
    std::string GetProxyPassword() const override { return proxy.password; }
    void SetProxyPassword(std::string_view) override {}
    bool GetProxyAuth() const override { return proxy.authenticate; }
    void SetProxyAuth(bool) override {}
    std::string GetAppFolder() const override { return {}; }
    void SetAppFolder(std::string_view) override {}
    std::string GetUpdateURL() const override { return {}; }
};

// One callback call.
struct Answer {
    std::string Context;
    platform::Bytes Reply;
    std::thread::id Thread;
};

// Answers by request context, in arrival order.
class AnswerLog {
public:
    common::TReqCallback Callback() {
        return common::TReqCallback([this](const std::string& context, platform::MemoryStream& reply) {
            std::lock_guard guard(lock_);
            answers_.push_back({context, reply.Data(), std::this_thread::get_id()});
            changed_.notify_all();
        });
    }
    bool WaitFor(std::size_t count, std::chrono::milliseconds timeout = std::chrono::seconds(5)) {
        std::unique_lock guard(lock_);
        return changed_.wait_for(guard, timeout, [&] { return answers_.size() >= count; });
    }
    std::vector<Answer> All() const {
        std::lock_guard guard(lock_);
        return answers_;
    }
    // How often each context was answered.
    std::map<std::string, int> Counts() const {
        std::map<std::string, int> counts;
        for (const auto& a : All()) ++counts[a.Context];
        return counts;
    }
    std::optional<Answer> Find(const std::string& context) const {
        std::lock_guard guard(lock_);
        for (const auto& a : answers_)
            if (a.Context == context) return a;
        return std::nullopt;
    }

private:
    mutable std::mutex lock_;
    std::condition_variable changed_;
    std::vector<Answer> answers_;
};

// An encoded request body: type, length, then `fieldBytes` bytes that begin with the given text.
inline std::string RequestBody(std::int32_t type, std::size_t length, const std::string& mark) {
    platform::Bytes body;
    platform::ByteWriter w(body);
    w.I32(type);
    w.U32(static_cast<std::uint32_t>(length));
    w.Write(mark.data(), std::min(mark.size(), length - kRequestHeaderSize));
    body.resize(length, 0);
    return std::string(body.begin(), body.end());
}

inline TTcpChannelTimes FastTimes() {
    TTcpChannelTimes t;
    t.ReadTimeoutMs = 3000;
    t.ConnectTimeoutSeconds = 2;
    t.WaitMs = 20;
    t.ErrorPauseMs = 30;
    t.FailurePauseMs = 0;
    return t;
}

class ChannelHarness {
public:
    sim::MarketServer server;
    std::shared_ptr<FakeConfig> config = std::make_shared<FakeConfig>();
    AnswerLog answers;
    std::atomic<int> disconnects{0};
    std::unique_ptr<TTcpDownCenter> channel;

    explicit ChannelHarness(TTcpChannelTimes times = FastTimes()) {
        server.SetFallback(sim::EchoHandler);
        channel = std::make_unique<TTcpDownCenter>(config, times);
        channel->SetHost("127.0.0.1");
        channel->SetPort(server.Port());
        channel->SetOnDisconnect([this](TTcpDownCenter&) { ++disconnects; });
    }

    // Queues a request whose context is `name` and whose body carries the name after its head.
    bool Queue(const std::string& name, std::int32_t type, std::uint8_t priority, std::size_t length = 16) {
        common::TDataReq req;
        req.Context = name;
        req.Body = RequestBody(type, length, name);
        req.Priority = priority;
        req.Callback = answers.Callback();
        return channel->AddRequest(req);
    }

    // Makes the worker busy with a request whose reply is held, so that what is queued next waits
    // in the queue; Release() lets everything go.
    void Block() {
        server.HoldReplies(true);
        const std::size_t before = server.Received().size();
        Queue("blocker", 999, 3);
        server.WaitForPackets(before + 1, std::chrono::seconds(5));
    }
    void Release() { server.HoldReplies(false); }

    // The request names of every packet after the first `skip`, as the server decoded them.
    std::vector<std::vector<std::string>> PacketNames(std::size_t skip = 0) const {
        std::vector<std::vector<std::string>> packets;
        auto received = server.Received();
        for (std::size_t i = skip; i < received.size(); ++i) {
            std::vector<std::string> names;
            for (const auto& r : received[i].Requests) {
                auto fields = r.Fields();
                std::string text(fields.begin(), fields.end());
                names.push_back(text.substr(0, text.find('\0')));
            }
            packets.push_back(names);
        }
        return packets;
    }
};

}  // namespace velmora::testing

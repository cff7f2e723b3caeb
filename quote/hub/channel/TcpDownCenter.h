// The market channel: a thread that sends queued requests and hands replies to their handlers.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "common/ClientMessages.h"  // what the channel posts to its owner for server error codes
#include "common/DataReq.h"
#include "common/SetwellCenter.h"
#include "platform/Bytes.h"
#include "platform/WindowMessages.h"
#include "quote/hub/channel/MultiCodeReply.h"
#include "quote/hub/channel/TcpPacket.h"
#include "quote/hub/channel/TcpSocket.h"
#include "quote/hub/channel/TcpTaskQueue.h"

namespace velmora {

inline constexpr std::int32_t kLoginRequestType = 1;

// Waits of the channel. The defaults are the program's; tests shorten them.
struct TTcpChannelTimes {
    int ReadTimeoutMs = 90000;       // per wait of a read on the connection
    int ConnectTimeoutSeconds = 90;
    int WaitMs = 1000;               // longest idle wait of the worker before it looks again
    int ErrorPauseMs = 800;          // after posting the message of a server error code
    int FailurePauseMs = 50;         // after a transfer failure, before the batch is answered
    // A batch fails this long after the read time-out from its start (or its connection), however
    // the server keeps it busy: empty or unrequested packets, or a reply dripping in.
    int BatchMarginMs = 30000;
};

// The market channel: one connection to the market server and a worker thread that sends the
// queued requests in batches and calls each request's callback, on the worker thread, with its
// part of the reply (empty on any failure). Every request taken into a batch is answered exactly
// once; a request dropped or replaced while queued is never answered.
class TTcpDownCenter {
public:
    // The one channel of the program: 0 returns it (nullptr when none), 1 creates it when missing
    // and returns it, 2 forgets it and returns nullptr; other values throw std::invalid_argument
    // "Illegal request %d in AccessInstance". Whoever created it deletes it.
    static TTcpDownCenter* AccessInstance(int request);
    static TTcpDownCenter* Instance() { return AccessInstance(1); }

    explicit TTcpDownCenter(std::shared_ptr<common::ICommonConfigCenter> config, TTcpChannelTimes times = {});
    // Stops the worker (a transfer in progress is cut and its batch answered with empty replies);
    // queued requests are dropped unanswered.
    ~TTcpDownCenter();
    TTcpDownCenter(const TTcpDownCenter&) = delete;
    TTcpDownCenter& operator=(const TTcpDownCenter&) = delete;

    // Queues a copy of the request; false when it is dropped: no host, an empty or malformed body,
    // or offline (except login, type 1). A queued request of the same type and no higher priority
    // is replaced (never for type 10104). Safe from any thread, the callbacks included.
    bool AddRequest(const common::TDataReq& req);
    // Drops, unanswered, every queued request whose priority is at most `priority`.
    void RemoveRequests(std::uint8_t priority);
    // Closes the connection; a batch waiting for its reply fails, and the next batch connects
    // again and gets a new session key. Safe from any thread.
    void Disconnect();

    std::string Host() const;
    void SetHost(const std::string& host);
    int Port() const;
    void SetPort(int port);
    platform::WindowHandle OwnerWindow() const { return ownerWindow_; }
    void SetOwnerWindow(platform::WindowHandle window) { ownerWindow_ = window; }
    // Called on the worker thread after a transfer failure of an open connection.
    void SetOnDisconnect(std::function<void(TTcpDownCenter& sender)> handler);

private:
    void Execute();
    void ProcessBatch(std::vector<common::TDataReq>& pending);
    bool Connect();
    void ArmBatchDeadline();
    void TransferFailure(std::vector<common::TDataReq>& pending, const char* reason);
    void Dispatch(std::vector<common::TDataReq>& pending, const platform::Bytes& body,
                  const std::vector<TcpSubRecord>& records);
    void Answer(std::vector<common::TDataReq>& pending, std::size_t index, std::span<const std::uint8_t> reply);
    // Posts the message of a server error code and pauses; nothing for codes without one.
    void PostErrorCode(std::int32_t code);
    void AnswerAllEmpty(std::vector<common::TDataReq>& pending);

    const std::shared_ptr<common::ICommonConfigCenter> config_;
    const TTcpChannelTimes times_;
    TTCPSocket socket_;
    TTcpTaskQueue queue_;
    platform::Bytes reply_;         // reused for every reply packet
    platform::Bytes packet_;        // reused for every request packet
    platform::MemoryStream stream_;  // what a callback receives
    platform::Bytes sessionKey_;    // worker only; replaced on every new connection
    // Worker only: beside each pending request of the batch, the collector of a combined one.
    std::vector<std::optional<TMultiCodeReply>> multiCode_;

    mutable std::mutex settingsLock_;
    std::string host_;
    int port_ = 0;
    std::function<void(TTcpDownCenter&)> onDisconnect_;
    std::atomic<platform::WindowHandle> ownerWindow_{platform::kNoWindow};

    std::atomic<bool> terminated_{false};
    std::thread worker_;
};

}  // namespace velmora

// Cancellation tokens that keep callbacks from reaching a requester that has closed.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "platform/Bytes.h"
#include "platform/Export.h"

namespace common {

// Cancellation token of a requester. A requester creates one, attaches it to every request it
// queues, and cancels it when it closes; from then on none of its callbacks runs.
// Cancel() waits for a callback of this token that is running on another thread, so once it has
// returned the requester may be destroyed safely. A callback may cancel its own token.
class COMMON_API TCallbackToken {
public:
    static std::shared_ptr<TCallbackToken> Create() { return std::make_shared<TCallbackToken>(); }

    void Cancel();
    bool Cancelled() const;

private:
    friend class TReqCallback;
    mutable std::recursive_mutex mutex_;  // held while a callback of this token runs
    bool cancelled_ = false;
};

// What a request hands back: the request's context unchanged and the reply. The reply belongs to
// the channel and is reused after the callback returns: copy or take what is kept.
// An empty reply means failure.
using TReqHandler = std::function<void(const std::string& context, platform::MemoryStream& reply)>;

// The completion callback of a request: an owned handler plus the requester's token.
// Without a token the handler always runs; its captures must then keep what it touches alive.
class COMMON_API TReqCallback {
public:
    TReqCallback() = default;
    TReqCallback(TReqHandler handler, std::shared_ptr<TCallbackToken> token = nullptr)
        : handler_(std::move(handler)), token_(std::move(token)) {}

    explicit operator bool() const { return static_cast<bool>(handler_); }

    // Runs the handler unless there is none or the token was cancelled; an exception raised by
    // the handler is swallowed. Returns true when the handler ran.
    bool Invoke(const std::string& context, platform::MemoryStream& reply) const;

private:
    TReqHandler handler_;
    std::shared_ptr<TCallbackToken> token_;
};

// The one request record of the market channel and the HTTP download centre.
struct TDataReq {
    std::string Context;        // the requester's context, handed back to the callback
    std::string Body;           // market channel: the encoded request bytes; HTTP: the address to fetch
    std::uint8_t Priority = 0;  // larger values are served first
    std::int32_t Tag = 0;       // free for the requester
    // Market channel: the body is a run of complete requests, sent whole; the callback runs once
    // every one of them has its sub-record, with all those sub-records (headers included).
    bool MultiCode = false;
    TReqCallback Callback;
};

}  // namespace common

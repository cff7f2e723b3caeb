// The market channel's thread: batches of requests, replies and reconnection.
#include "quote/hub/channel/TcpDownCenter.h"

#include <chrono>
#include <stdexcept>

#include "quote/hub/DebugLog.h"
#include "quote/hub/channel/TcpPacket.h"

namespace velmora {

namespace {

// Runs the market connection on one worker thread: callers queue requests, the worker takes them
// in batches, sends each batch as one packet and reads reply packets until every request of the
// batch is answered. ProcessBatch drives this, connecting first when needed, and Dispatch matches
// sub-records to requests. Each request leaves through Answer, which also keeps pending and
// multiCode_ aligned by index. Failures close the socket and answer what remains with empty
// replies. The queue, the settings behind their mutex and the atomics are what other threads
// touch, along with closing the socket.
std::mutex instanceLock;
TTcpDownCenter* instance = nullptr;

// The message posted for a server error code; 0 for codes without one.
std::uint32_t MessageForErrorCode(std::int32_t code) {
    switch (code) {
    case 1009: return WM_TCP_LEVEL2_REFUSED;
    case 1006: return WM_TCP_LOGGED_IN_ELSEWHERE;
    case 1016: return WM_TCP_NO_HANDLER;
    default: return 0;
    }
}

void Pause(int milliseconds) {
    if (milliseconds > 0) std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

}  // namespace

TTcpDownCenter* TTcpDownCenter::AccessInstance(int request) {
    std::lock_guard guard(instanceLock);
    switch (request) {
    case 0:
        return instance;
    case 1:
        // Created under the lock, so two threads asking at once get the same channel.
        if (!instance) instance = new TTcpDownCenter(common::CreateSetwellCenterObject());
        return instance;
    case 2:
        // Only the pointer is dropped; the object lives on until its owner deletes it.
        instance = nullptr;
        return nullptr;
    default:
        throw std::invalid_argument("Illegal request " + std::to_string(request) + " in AccessInstance");
    }
}

TTcpDownCenter::TTcpDownCenter(std::shared_ptr<common::ICommonConfigCenter> config, TTcpChannelTimes times)
    : config_(std::move(config)), times_(times) {
    socket_.SetReadTimeout(times_.ReadTimeoutMs);
    socket_.SetTrace([](const std::string& line) { DebugLog(line); });
    // Started last, because the worker uses the socket, queue and times at once.
    worker_ = std::thread([this] { Execute(); });
}

TTcpDownCenter::~TTcpDownCenter() {
    {
        std::lock_guard guard(instanceLock);
        if (instance == this) instance = nullptr;
    }
    // Set before the wake-up and the close, so that a worker released by either one sees it and
    // leaves its loop. The queue is cleared only after the join, when no batch can be taken from
    // it any more.
    terminated_ = true;
    queue_.Wake();
    socket_.Close();  // a batch waiting for its reply ends now, not after the read time-out
    worker_.join();
    queue_.Clear();
}

bool TTcpDownCenter::AddRequest(const common::TDataReq& req) {
    if (Host().empty() || req.Body.empty()) return false;
    // A body without a sound request head would make the packet lie about its own length.
    auto head = ParseRequestHead(AsBytes(req.Body));
    if (!head) return false;
    // Login is let through while offline; every other type needs the online state.
    if (head->Type != kLoginRequestType && !config_->GetOnline()) return false;
    queue_.Add(req);
    return true;
}

void TTcpDownCenter::RemoveRequests(std::uint8_t priority) { queue_.RemoveRequests(priority); }

void TTcpDownCenter::Disconnect() {
    DebugLog("DoDisconnect");
    socket_.Close();
}

std::string TTcpDownCenter::Host() const {
    std::lock_guard guard(settingsLock_);
    return host_;
}

void TTcpDownCenter::SetHost(const std::string& host) {
    std::lock_guard guard(settingsLock_);
    host_ = host;
}

int TTcpDownCenter::Port() const {
    std::lock_guard guard(settingsLock_);
    return port_;
}

void TTcpDownCenter::SetPort(int port) {
    std::lock_guard guard(settingsLock_);
    port_ = port;
}

void TTcpDownCenter::SetOnDisconnect(std::function<void(TTcpDownCenter&)> handler) {
    std::lock_guard guard(settingsLock_);
    onDisconnect_ = std::move(handler);
}

void TTcpDownCenter::Execute() {
    while (!terminated_) {
        // A time-out without work also comes back here, so the loop condition is tested again at
        // least once per wait.
        if (!queue_.WaitForWork(std::chrono::milliseconds(times_.WaitMs)) || terminated_) continue;
        std::vector<common::TDataReq> pending = queue_.TakeBatch();
        if (pending.empty()) continue;
        try {
            ProcessBatch(pending);
            // The deadline belongs to one batch; it is lifted on success and on failure alike.
            socket_.SetReadDeadline(std::nullopt);
        } catch (...) {
            socket_.SetReadDeadline(std::nullopt);
            DebugLogToFile("TcpDown Exception");
            socket_.Close();
            // Requests answered before the exception have already left pending, so only the others
            // get an empty reply.
            AnswerAllEmpty(pending);
        }
    }
}

void TTcpDownCenter::ProcessBatch(std::vector<common::TDataReq>& pending) {
    reply_.clear();
    ArmBatchDeadline();
    // Rebuilt for each batch with one entry per request, empty for a plain one. Dispatch relies on
    // multiCode_[i] describing pending[i].
    multiCode_.clear();
    for (const auto& req : pending)
        multiCode_.push_back(req.MultiCode ? std::optional<TMultiCodeReply>(AsBytes(req.Body)) : std::nullopt);
    if (!socket_.IsConnected()) {
        // A channel that is ending neither connects for what is left in its queue nor keeps a
        // connection made while it ended: its end would otherwise wait out the read time-out.
        const bool connected = !terminated_ && Connect();
        if (!connected || terminated_) {
            if (connected) socket_.Close();
            // A failed connection is answered here directly, without the disconnect handler or the
            // pause of TransferFailure.
            AnswerAllEmpty(pending);
            return;
        }
    }

    std::vector<std::span<const std::uint8_t>> parts;
    parts.reserve(pending.size());
    for (const auto& req : pending) parts.push_back(RequestWireBytes(req));
    // The key comes from the greeting of the current connection, which is why connecting has to
    // precede building the packet.
    if (!BuildRequestPacket(parts, sessionKey_, packet_)) return TransferFailure(pending, "no session key");
    if (!socket_.SendBuffer(packet_.data(), packet_.size())) return TransferFailure(pending, "Send error!");

    // One packet may answer several requests, or none, so reading goes on until the batch is empty
    // or the deadline makes a read fail.
    while (!pending.empty()) {
        std::uint8_t head[kPacketHeaderSize];
        if (!socket_.ReadBuffer(head, sizeof head)) return TransferFailure(pending, "recv error 1");
        auto header = ParsePacketHeader(head);
        if (!header) return TransferFailure(pending, "error connect!");
        reply_.resize(header->BodySize());
        if (!socket_.ReadBuffer(reply_.data(), reply_.size())) return TransferFailure(pending, "recv error 2");
        if (!DecodeReplyBody(*header, reply_, sessionKey_)) return TransferFailure(pending, "bad reply body");
        auto records = SplitSubRecords(reply_);
        if (!records) return TransferFailure(pending, "bad sub-record");
        Dispatch(pending, reply_, *records);
        if (!pending.empty()) DebugLog("List Count:" + std::to_string(pending.size()));
    }
}

bool TTcpDownCenter::Connect() {
    const std::string host = Host();
    const int port = Port();
    DebugLog(host + ":" + std::to_string(port));

    TProxySettings proxy;
    // The proxy settings are read again for each connection, so a change takes effect at the next
    // connect.
    proxy.useProxy = config_->GetUseProxy();
    proxy.type = static_cast<std::uint8_t>(config_->GetProxyType());
    proxy.host = config_->GetProxyHost();
    proxy.port = config_->GetProxyPort();
    proxy.user = config_->GetProxyUser();
    proxy.password = config_->GetProxyPassword();
    proxy.authenticate = config_->GetProxyAuth();
    socket_.SetProxy(proxy);

    std::string error;
    if (!socket_.Connect(host, port, times_.ConnectTimeoutSeconds, error)) {
        DebugLog(error);
        return false;
    }
    ArmBatchDeadline();  // the time spent connecting does not count
    // The greeting: its body from byte 13 on is the session key of this connection.
    std::uint8_t head[kPacketHeaderSize];
    auto header = socket_.ReadBuffer(head, sizeof head) ? ParsePacketHeader(head) : std::nullopt;
    if (!header) {
        DebugLog("Connect error 1!");
        socket_.Close();
        return false;
    }
    DebugLog("Connect:" + std::to_string(header->Length));
    platform::Bytes body(header->BodySize());
    if (!socket_.ReadBuffer(body.data(), body.size())) {
        DebugLog("Connect error 2!");
        socket_.Close();
        return false;
    }
    // The offset is capped at the body size, so a greeting that is too short gives an empty key
    // instead of an iterator past the end.
    sessionKey_.assign(body.begin() + static_cast<std::ptrdiff_t>(std::min(body.size(), kGreetingKeyOffset)), body.end());
    return true;
}

void TTcpDownCenter::ArmBatchDeadline() {
    // With the default times this is 90000 + 30000 ms, so a batch has two minutes from this call.
    socket_.SetReadDeadline(std::chrono::steady_clock::now() +
                            std::chrono::milliseconds(times_.ReadTimeoutMs + times_.BatchMarginMs));
}

void TTcpDownCenter::TransferFailure(std::vector<common::TDataReq>& pending, const char* reason) {
    DebugLog(reason);
    reply_.clear();
    // The stream may stop anywhere inside a packet: only a new connection starts clean.
    socket_.Close();
    std::function<void(TTcpDownCenter&)> onDisconnect;
    {
        std::lock_guard guard(settingsLock_);
        // Copied under the lock and called outside it: the handler may use Host or
        // SetOnDisconnect, which take the same mutex and would otherwise deadlock.
        onDisconnect = onDisconnect_;
    }
    if (onDisconnect && !terminated_) {
        try {
            // An exception from the handler is swallowed so that the batch below still gets its
            // answers.
            onDisconnect(*this);
        } catch (...) {
        }
    }
    Pause(times_.FailurePauseMs);
    AnswerAllEmpty(pending);
}

void TTcpDownCenter::Dispatch(std::vector<common::TDataReq>& pending, const platform::Bytes&,
                              const std::vector<TcpSubRecord>& records) {
    for (const TcpSubRecord& rec : records) {
        // A combined request takes the sub-records of its own parts, whichever packet brings them.
        std::size_t index = 0;
        while (index < pending.size() && !(multiCode_[index] && multiCode_[index]->Offer(rec))) ++index;
        if (index < pending.size()) {
            // An error still counts as the answer of its part, so the message is posted now while
            // the request goes on waiting for its other parts.
            if (rec.Status == 0) PostErrorCode(rec.ErrorCode());
            if (multiCode_[index]->Complete()) {
                // A copy is needed, because Answer erases the collector that owns these bytes
                // before it writes them to the stream.
                const platform::Bytes all = multiCode_[index]->Reply();
                Answer(pending, index, all);
            }
            continue;
        }
        // Second search, for plain requests: the first one of the same type takes the record, so
        // requests of equal type are answered in batch order. Combined ones are skipped, as they
        // have already declined it.
        index = 0;
        while (index < pending.size() && (multiCode_[index] || RequestTypeOf(pending[index]) != rec.Type)) ++index;
        if (index == pending.size()) continue;  // answers nothing of this batch

        if (rec.Type == kLoginRequestType) {
            // The login handler reads the status itself.
            if (rec.Status == 0 && rec.ErrorCode() == 1009) platform::PostMessage(ownerWindow_, WM_TCP_LEVEL2_REFUSED);
            // The reply starts at the status byte, where DecodeLoginReply begins reading. Other
            // plain requests get the data alone, or nothing on an error.
            Answer(pending, index, rec.FromStatus());
        } else if (rec.Status != 0) {
            Answer(pending, index, rec.Data());
        } else {
            PostErrorCode(rec.ErrorCode());
            Answer(pending, index, {});
        }
    }
    // A combined request without a single well-formed part has nothing to wait for.
    for (std::size_t i = pending.size(); i-- > 0;)
        if (multiCode_[i] && multiCode_[i]->Complete()) {
            // Going from the last index down keeps the lower ones valid while Answer erases
            // entries. The reply handed out here is empty, since no record was ever taken.
            const platform::Bytes all = multiCode_[i]->Reply();
            Answer(pending, i, all);
        }
}

void TTcpDownCenter::PostErrorCode(std::int32_t code) {
    if (std::uint32_t msg = MessageForErrorCode(code)) {
        platform::PostMessage(ownerWindow_, msg);
        // This holds up the worker itself, so the remaining records and requests wait as well.
        Pause(times_.ErrorPauseMs);
    }
}

void TTcpDownCenter::Answer(std::vector<common::TDataReq>& pending, std::size_t index,
                            std::span<const std::uint8_t> reply) {
    // Out of the batch first: whatever the callback does, it is never called twice.
    common::TDataReq req = std::move(pending[index]);
    pending.erase(pending.begin() + static_cast<std::ptrdiff_t>(index));
    // The collector goes together with its request to keep the indexes aligned. The size check
    // covers a batch whose collectors were not all built because an exception came first.
    if (index < multiCode_.size()) multiCode_.erase(multiCode_.begin() + static_cast<std::ptrdiff_t>(index));
    // The stream is shared by all answers and cleared for the next one, so a callback has to read
    // what it needs before it returns. It is rewound so that reading starts at the first byte.
    stream_.Clear();
    stream_.Write(reply.data(), reply.size());
    stream_.Seek(0);
    req.Callback.Invoke(req.Context, stream_);
}

void TTcpDownCenter::AnswerAllEmpty(std::vector<common::TDataReq>& pending) {
    while (!pending.empty()) Answer(pending, 0, {});
}

}  // namespace velmora

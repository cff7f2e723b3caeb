// The simulated market server's connections and packets.
#include "tools/sim/MarketServer.h"

#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <random>
#include <stdexcept>

#include "quote/hub/channel/TcpPacket.h"
#include "tools/sim/Loopback.h"

namespace sim {

using platform::Bytes;
using velmora::kPacketHeaderSize;

namespace {

// One thread accepts loopback connections and gives each a worker thread, which sends the greeting
// and then reads, records and answers one packet at a time. Handlers, behaviours, the reply shape,
// the log of packets and the connection table sit under one mutex. Its condition variable signals
// a new packet, a change of the hold and the stop. Sockets are ended with shutdown, which wakes a
// blocked read, and a connection's descriptor is closed after its worker has been joined.
constexpr std::size_t kKeyLength = 16;

// Loops because recv may return fewer bytes than asked. End of stream and errors both give false,
// and an empty span gives true without a read, so a packet with no body passes.
bool ReceiveAll(int fd, std::span<std::uint8_t> bytes) {
    while (!bytes.empty()) {
        ssize_t n = ::recv(fd, bytes.data(), bytes.size(), 0);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        bytes = bytes.subspan(static_cast<std::size_t>(n));
    }
    return true;
}

}  // namespace

std::span<const std::uint8_t> Request::Fields() const {
    return std::span<const std::uint8_t>(Body).subspan(std::min(Body.size(), velmora::kRequestHeaderSize));
}

SubRecord SubRecord::Error(std::int32_t type, std::int32_t code) {
    SubRecord rec{type, 0, {}};
    platform::ByteWriter(rec.Data).I32(code);
    return rec;
}

std::vector<SubRecord> EchoHandler(const Request& request) {
    auto fields = request.Fields();
    return {SubRecord{request.Type, 1, Bytes(fields.begin(), fields.end())}};
}

std::vector<SubRecord> NoHandler(const Request& request) {
    return {SubRecord::Error(request.Type, kNoHandlerCode)};
}

// The table holds connections by pointer, so the reference a worker uses stays valid when the
// vector grows. Done is atomic because the worker sets it without the lock.
struct MarketServer::Connection {
    int Id = 0;
    int Fd = -1;
    Bytes Key;
    std::thread Worker;
    std::atomic<bool> Done{false};
    std::size_t Sent = 0;  // reply bytes so far (worker only)
    std::string Account;   // the account logged in on it (under the server's lock)
};

MarketServer::MarketServer(std::uint16_t port) {
    const LoopbackListener listener = ListenOnLoopback(port, 16, "market server");
    listener_ = listener.Fd;
    port_ = listener.Port;
    acceptor_ = std::thread([this] { AcceptLoop(); });
}

// The order matters. The flag is set first so that a late accept or a held reply gives up. The
// acceptor is joined next, after which the table no longer grows. The workers are then joined
// without the lock, since they may need it to finish, and a descriptor is closed once its worker
// is done with it.
MarketServer::~MarketServer() {
    {
        std::lock_guard guard(lock_);
        stopping_ = true;
        for (auto& c : connections_) ::shutdown(c->Fd, SHUT_RDWR);
    }
    changed_.notify_all();
    ::shutdown(listener_, SHUT_RDWR);  // wakes the blocked accept
    acceptor_.join();
    ::close(listener_);
    for (auto& c : connections_) {
        c->Worker.join();
        ::close(c->Fd);
    }
}

void MarketServer::SetHandler(std::int32_t type, Handler handler) {
    std::lock_guard guard(lock_);
    handlers_[type] = std::move(handler);
}

Handler MarketServer::HandlerOf(std::int32_t type) const {
    std::lock_guard guard(lock_);
    const auto it = handlers_.find(type);
    return it == handlers_.end() ? Handler{} : it->second;
}

void MarketServer::SetFallback(Handler handler) {
    std::lock_guard guard(lock_);
    fallback_ = std::move(handler);
}

void MarketServer::SetBehaviour(std::int32_t type, Behaviour behaviour) {
    std::lock_guard guard(lock_);
    behaviours_[type] = behaviour;
}

void MarketServer::SetReplyShape(ReplyShape shape) {
    std::lock_guard guard(lock_);
    shape_ = shape;
}

void MarketServer::HoldReplies(bool hold) {
    {
        std::lock_guard guard(lock_);
        held_ = hold;
    }
    changed_.notify_all();
}

// This only ends the streams: the workers then see end of input, and the descriptors are closed
// later by the acceptor or the destructor.
void MarketServer::DropConnections() {
    std::lock_guard guard(lock_);
    for (auto& c : connections_) ::shutdown(c->Fd, SHUT_RDWR);
}

std::vector<ReceivedPacket> MarketServer::Received() const {
    std::lock_guard guard(lock_);
    return received_;
}

int MarketServer::Connections() const {
    std::lock_guard guard(lock_);
    return accepted_;
}

bool MarketServer::WaitForPackets(std::size_t count, std::chrono::milliseconds timeout) const {
    std::unique_lock guard(lock_);
    return changed_.wait_for(guard, timeout, [&] { return received_.size() >= count; });
}

void MarketServer::AcceptLoop() {
    std::random_device seed;
    std::mt19937 random(seed());
    for (;;) {
        int fd = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0) {
            if (errno == EINTR || errno == ECONNABORTED) continue;
            return;  // the listener was shut down
        }
        std::lock_guard guard(lock_);
        // This connection came after the destructor had shut down the others. Adding it would
        // leave a worker that nothing wakes, and the destructor's join could hang.
        if (stopping_) {
            ::close(fd);
            return;
        }
        // Connections that have ended leave the table, so a long-running server keeps no dead ones.
        std::erase_if(connections_, [](std::unique_ptr<Connection>& old) {
            if (!old->Done) return false;
            // Joining under the lock cannot deadlock, because setting Done is the worker's last
            // step and it takes no lock after it.
            old->Worker.join();
            ::close(old->Fd);
            return true;
        });
        auto c = std::make_unique<Connection>();
        c->Id = ++accepted_;
        c->Fd = fd;
        c->Key.resize(kKeyLength);
        for (auto& b : c->Key) b = static_cast<std::uint8_t>(random());
        Connection& ref = *c;
        connections_.push_back(std::move(c));
        ref.Worker = std::thread([this, &ref] { Serve(ref); });
    }
}

void MarketServer::Serve(Connection& c) {
    // Greeting: 13 unused bytes, then the session key.
    Bytes greeting;
    velmora::AppendPacketHeader(greeting,
                                static_cast<std::uint32_t>(kPacketHeaderSize + velmora::kGreetingKeyOffset + c.Key.size()),
                                false, false);
    greeting.resize(greeting.size() + velmora::kGreetingKeyOffset);
    greeting.insert(greeting.end(), c.Key.begin(), c.Key.end());
    bool open = SendAll(c.Fd, greeting);
    while (open) {
        std::uint8_t head[kPacketHeaderSize];
        if (!ReceiveAll(c.Fd, head)) break;
        auto header = velmora::ParsePacketHeader(head);
        if (!header) break;
        Bytes body(header->BodySize());
        if (!ReceiveAll(c.Fd, body)) break;
        if (header->Scrambled) velmora::Scramble(body, c.Key);

        ReceivedPacket packet{c.Id, c.Key, header->Compressed, header->Scrambled, {}};
        std::span<const std::uint8_t> rest(body);
        bool wellFormed = true;
        while (!rest.empty()) {
            auto req = velmora::ParseRequestHead(rest);
            if (!req) {
                wellFormed = false;
                break;
            }
            auto bytes = rest.first(req->Length);
            packet.Requests.push_back(Request{c.Id, req->Type, Bytes(bytes.begin(), bytes.end())});
            rest = rest.subspan(req->Length);
        }
        // Copied because the packet itself moves into the log, which is filled before answering so
        // that a held packet can already be seen.
        std::vector<Request> requests = packet.Requests;
        {
            std::lock_guard guard(lock_);
            received_.push_back(std::move(packet));
        }
        changed_.notify_all();
        open = wellFormed && Answer(c, requests);
    }
    ::shutdown(c.Fd, SHUT_RDWR);
    c.Done = true;
}

// Collects the answers under the lock, then waits and sends without it, so a slow reply does not
// hold up other connections. Handlers run with the lock held and must not call the server's
// locking methods, which would deadlock. Each request gets one entry in answers, even an empty
// one, so an index there is the request's place in the packet.
bool MarketServer::Answer(Connection& c, const std::vector<Request>& requests) {
    ReplyShape shape;
    std::chrono::milliseconds delay{0};
    // The sub-records of each request; the request whose answer closes the connection mid-reply.
    std::vector<std::vector<Bytes>> answers;
    std::optional<std::size_t> cutAt;
    std::optional<Bytes> raw;
    {
        std::unique_lock guard(lock_);
        changed_.wait(guard, [&] { return !held_ || stopping_; });
        if (stopping_) return false;
        shape = shape_;
        delay = shape.Delay;
        for (const Request& req : requests) {
            auto b = behaviours_.find(req.Type);
            const Behaviour behaviour = b != behaviours_.end() ? b->second : Behaviour{};
            // The behaviour was copied above, so this request can still use it after the erase.
            // With Times 2 the first request leaves 1, the second erases the entry and the third
            // is answered normally; Times 0 stays until replaced.
            if (b != behaviours_.end() && b->second.Times > 0 && --b->second.Times == 0) behaviours_.erase(b);
            delay = std::max(delay, behaviour.Delay);
            std::vector<SubRecord> records;
            switch (behaviour.Action) {
            case Behaviour::Kind::Silent:
                break;
            case Behaviour::Kind::Error:
                records.push_back(SubRecord::Error(req.Type, behaviour.ErrorCode));
                break;
            case Behaviour::Kind::Raw:
                if (!raw) raw = behaviour.RawReply;
                break;
            case Behaviour::Kind::CloseMidReply:
                // The size before this request's entry is added is its index. Falling through
                // still builds the answer, so there is something to cut.
                if (!cutAt) cutAt = answers.size();
                [[fallthrough]];
            case Behaviour::Kind::Answer: {
                auto h = handlers_.find(req.Type);
                records = (h != handlers_.end() ? h->second : fallback_)(req);
                break;
            }
            }
            if (req.Type == 1 && shape.DropDuplicateLogins && !records.empty() && records.front().Status != 0)
                DropOtherLogins(c, req);
            std::vector<Bytes> encoded;
            for (const SubRecord& rec : records) {
                if (shape.InterleavedType != 0) {
                    static constexpr std::uint8_t kNoise[] = {0xDE, 0xAD, 0xBE, 0xEF};
                    velmora::AppendSubRecord(encoded.emplace_back(), shape.InterleavedType, 1, kNoise);
                }
                velmora::AppendSubRecord(encoded.emplace_back(), rec.Type, rec.Status, rec.Data);
            }
            answers.push_back(std::move(encoded));
        }
    }
    if (delay.count() > 0) std::this_thread::sleep_for(delay);
    // The raw bytes go out unshaped and replace the answers to the whole packet, a pending cut
    // included.
    if (raw) return SendAll(c.Fd, *raw);

    for (const ShapedPacket& packet : ShapeReply(answers, shape, c.Key)) {
        // With cutAt 1 and packets whose LastRequest is 0 and 2, the first goes out whole and the
        // second stops at half its bytes.
        if (cutAt && *cutAt <= packet.LastRequest) {
            SendAll(c.Fd, std::span<const std::uint8_t>(packet.Bytes).first(packet.Bytes.size() / 2));
            return false;
        }
        if (!SendShaped(c.Fd, packet.Bytes, shape, c.Sent)) return false;
    }
    return !cutAt;
}

void MarketServer::DropOtherLogins(Connection& c, const Request& login) {
    // Lock held. The user name opens the login's fields (33 bytes, zero-terminated).
    platform::ByteReader r(login.Fields());
    c.Account = r.FixedString(33);
    for (auto& other : connections_)
        if (other.get() != &c && !other->Done && other->Account == c.Account) {
            // Cleared so that a further login does not match this connection again while its
            // worker is still ending.
            other->Account.clear();
            ::shutdown(other->Fd, SHUT_RDWR);
        }
}

}  // namespace sim

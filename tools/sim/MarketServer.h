// The simulated market server on 127.0.0.1.
#pragma once

// The simulated market server: the server side of the market-server protocol on 127.0.0.1.
//
// Each connection gets a greeting with a fresh random session key; each request packet is
// unscrambled and split into its requests, every request is answered by the handler registered
// for its type (a table of small handlers, falling back to a "no handler" error), and the answers
// go back as sub-records. Tests shape the answers per request type (error status, silence, delay,
// closing mid-reply, each for the next few requests or for all) and per server (ReplyShape:
// compression from 1 KiB on like a real server, scrambling, splitting, reordering, closing after
// a number of bytes, one login per account), hold replies back, and read what the server received.

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <thread>
#include <vector>

#include "platform/Bytes.h"
#include "tools/sim/ReplyShaping.h"

namespace sim {

inline constexpr std::uint16_t kDefaultMarketPort = 27501;
inline constexpr std::int32_t kNoHandlerCode = 1016;

// One request as the server decoded it.
struct Request {
    int Connection = 0;     // 1 for the first connection the server accepted, and so on
    std::int32_t Type = 0;
    platform::Bytes Body;   // the whole request, its 8 header bytes included

    // The request's fields after the 8 header bytes.
    std::span<const std::uint8_t> Fields() const;
};

// One request packet as received.
struct ReceivedPacket {
    int Connection = 0;
    platform::Bytes Key;    // the session key of the connection
    bool Compressed = false;
    bool Scrambled = false;
    std::vector<Request> Requests;
};

// One sub-record of a reply.
struct SubRecord {
    std::int32_t Type = 0;
    std::uint8_t Status = 1;  // 0 = error (data begins with the error code)
    platform::Bytes Data;

    static SubRecord Error(std::int32_t type, std::int32_t code);
};

// Answers one request with its sub-records (usually one, of the request's type).
using Handler = std::function<std::vector<SubRecord>(const Request&)>;

// Answers with one success sub-record carrying the request's fields back.
std::vector<SubRecord> EchoHandler(const Request& request);
// Answers with status 0 and code 1016 ("no handler"): the fallback for unregistered types.
std::vector<SubRecord> NoHandler(const Request& request);

// How the server treats requests of one type, whatever its handler says.
struct Behaviour {
    enum class Kind {
        Answer,         // the handler's sub-records
        Error,          // one status-0 sub-record carrying ErrorCode
        Silent,         // no answer at all
        CloseMidReply,  // send the reply up to the middle of the packet holding this answer, then close
        Raw,            // send RawReply as the whole reply to the packet (malformed replies)
    };
    Kind Action = Kind::Answer;
    std::int32_t ErrorCode = 0;
    platform::Bytes RawReply;
    std::chrono::milliseconds Delay{0};  // wait this long before sending the reply
    int Times = 0;                       // not 0: only for the next this many requests of the type

    static Behaviour Refuse(std::int32_t code) { return {Kind::Error, code, {}, {}}; }
    static Behaviour Silence() { return {Kind::Silent, 0, {}, {}}; }
    static Behaviour CutMidReply() { return {Kind::CloseMidReply, 0, {}, {}}; }
    static Behaviour SendRaw(platform::Bytes bytes) { return {Kind::Raw, 0, std::move(bytes), {}}; }
    static Behaviour Delayed(std::chrono::milliseconds delay) { return {Kind::Answer, 0, {}, delay}; }
};

class MarketServer {
public:
    // Listens on 127.0.0.1:port (0 picks a free port); throws std::runtime_error when it cannot.
    explicit MarketServer(std::uint16_t port = 0);
    ~MarketServer();
    MarketServer(const MarketServer&) = delete;
    MarketServer& operator=(const MarketServer&) = delete;

    std::uint16_t Port() const { return port_; }

    // The handler table: one handler per request type, and the one used for all other types.
    void SetHandler(std::int32_t type, Handler handler);
    void SetFallback(Handler handler);
    // The handler of a request type (empty when it has none of its own), e.g. to wrap it.
    Handler HandlerOf(std::int32_t type) const;

    void SetBehaviour(std::int32_t type, Behaviour behaviour);
    void SetReplyShape(ReplyShape shape);
    // While held, received requests are recorded but not answered.
    void HoldReplies(bool hold);

    // Closes every open connection from the server side.
    void DropConnections();

    std::vector<ReceivedPacket> Received() const;
    // How many connections the server has accepted so far.
    int Connections() const;
    // Waits until at least `count` request packets have arrived in all; false on time-out.
    bool WaitForPackets(std::size_t count, std::chrono::milliseconds timeout) const;

private:
    struct Connection;

    void AcceptLoop();
    void Serve(Connection& connection);
    // Builds and sends the reply to one packet; false when the connection is to be closed.
    bool Answer(Connection& connection, const std::vector<Request>& requests);

    int listener_ = -1;
    std::uint16_t port_ = 0;
    std::thread acceptor_;

    mutable std::mutex lock_;
    mutable std::condition_variable changed_;
    bool stopping_ = false;
    bool held_ = false;
    std::map<std::int32_t, Handler> handlers_;
    Handler fallback_ = NoHandler;
    std::map<std::int32_t, Behaviour> behaviours_;
    ReplyShape shape_;
    std::vector<ReceivedPacket> received_;
    std::vector<std::unique_ptr<Connection>> connections_;
    // Closes the other connections logged in with this account (ReplyShape::DropDuplicateLogins).
    void DropOtherLogins(Connection& connection, const Request& login);
    int accepted_ = 0;
};

}  // namespace sim

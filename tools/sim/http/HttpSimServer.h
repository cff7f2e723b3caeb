// A small HTTP/1.0 server of a folder on 127.0.0.1 for tests and the demo.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace sim {

// One request as the server saw it.
struct HttpSimRequest {
    std::string method;
    std::string path;                         // decoded, without the query
    std::optional<std::uint64_t> rangeStart;  // from "Range: bytes=<start>-[end]"
    std::optional<std::string> ifRange;       // the "If-Range" value, as sent
    int status = 0;
    std::string body;                         // of a POST
};

// A small HTTP/1.0 data server on 127.0.0.1 for the tests and the demo: serves the files below a
// folder (names matched ignoring case, as the data server does) with an ETag of each file's size and
// write time, honours single byte ranges (and If-Range: a range of a file whose ETag changed is
// answered with the whole file), and can be told per path to misbehave. Every connection is
// answered once and then closed, unless keep-alive is switched on.
class HttpSimServer {
public:
    // Binds 127.0.0.1:`port` (0 picks a free port) and starts serving; throws std::runtime_error
    // when the port cannot be bound.
    explicit HttpSimServer(std::filesystem::path folder, std::uint16_t port = 0);
    ~HttpSimServer();
    HttpSimServer(const HttpSimServer&) = delete;
    HttpSimServer& operator=(const HttpSimServer&) = delete;

    std::uint16_t Port() const { return port_; }
    // "http://127.0.0.1:<port>" followed by `path` ("/a/b.dat").
    std::string Url(std::string_view path) const;

    // Controls per path (as requested, e.g. "/a/b.dat"). A stall sends `afterBytes` bytes of the
    // reply's body and then nothing more, holding the connection until the client gives up.
    void StallOnce(const std::string& path, std::uint64_t afterBytes);    // the next reply only
    void StallAlways(const std::string& path, std::uint64_t afterBytes);  // every reply
    void IgnoreRange(const std::string& path);                            // answer 200 with the whole file
    // Every reply announces the whole length but closes the connection after `afterBytes` body bytes.
    void CutAlways(const std::string& path, std::uint64_t afterBytes);
    // Every path: answer a range request with 200 and the whole file, as a server without ranges does.
    void SetIgnoreRange(bool ignore);
    // Replies for the path wait (the request already counts as arrived) until released or the server stops.
    void HoldReplies(const std::string& path);
    void ReleaseReplies(const std::string& path);
    // While the folder is being written (the server listens meanwhile): a reply waits unless its
    // file was written at or after `since`, until released.
    void HoldStaleReplies(std::filesystem::file_time_type since);
    void ReleaseStaleReplies();
    void NotFound(const std::string& path);                               // answer 404
    // On: a request asking to keep its connection ("Connection: keep-alive") is answered so, and
    // the connection waits for the next request after a reply sent whole. Off (the default): every
    // connection is closed after its reply.
    void SetKeepAlive(bool on) { keepAlive_ = on; }
    // The connections accepted so far.
    std::size_t Connections() const { return accepted_.load(); }
    void ResetControls();

    std::vector<HttpSimRequest> Requests() const;
    std::vector<HttpSimRequest> RequestsFor(std::string_view path) const;
    // The GET requests for the path that have arrived so far, answered or not.
    std::size_t Arrivals(std::string_view path) const;
    // Waits until `count` GET requests for the path have arrived (answered or not); false on time-out.
    bool WaitForArrivals(const std::string& path, std::size_t count, std::chrono::milliseconds timeout);
    // Receives one line per request ("GET /a.dat bytes=100- -> 206"), on the connection's thread.
    void SetLogSink(std::function<void(const std::string&)> sink);

    // Closes the listening socket and every connection and waits for their threads.
    void Stop();

private:
    struct Control {
        std::optional<std::uint64_t> stallOnce;
        std::optional<std::uint64_t> stallAlways;
        std::optional<std::uint64_t> cutAlways;
        bool ignoreRange = false;
        bool notFound = false;
        bool hold = false;
    };
    struct Connection {
        int fd = -1;
        std::thread thread;
        std::atomic<bool> finished{false};
    };

    void AcceptLoop();
    void Serve(Connection& connection);
    // Answers one request; true when the connection stays open for the next. `received` holds
    // bytes read beyond the request, in and out.
    bool ServeRequest(int fd, std::string& received);
    void ServePost(int fd, HttpSimRequest request, std::string_view head, std::string posted);
    void Log(HttpSimRequest request);
    void ReapFinished(bool all);

    const std::filesystem::path folder_;
    std::uint16_t port_ = 0;
    int listenFd_ = -1;
    int wakePipe_[2] = {-1, -1};
    std::atomic<bool> stopping_{false};
    std::atomic<bool> ignoreAllRanges_{false};
    std::atomic<bool> keepAlive_{false};
    std::optional<std::filesystem::file_time_type> freshSince_;  // guarded by mutex_
    std::atomic<std::size_t> accepted_{0};
    std::thread acceptThread_;

    mutable std::mutex mutex_;  // guards the members below
    std::map<std::string, Control, std::less<>> controls_;
    std::vector<HttpSimRequest> requests_;
    std::function<void(const std::string&)> sink_;
    std::list<Connection> connections_;
    std::map<std::string, std::size_t, std::less<>> arrivals_;
    std::condition_variable changed_;  // an arrival, a release or the stop
};

}  // namespace sim

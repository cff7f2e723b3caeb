// A small HTTP/1.0 server of a folder on 127.0.0.1.
#include "tools/sim/http/HttpSimServer.h"

#include <charconv>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <fstream>
#include <stdexcept>

#include "platform/Paths.h"
#include "tools/sim/Loopback.h"

namespace sim {
namespace {

// Answers HTTP requests for files below a folder and lets its user hold, stall, cut or refuse
// replies by path. One thread accepts connections and gives each its own thread, which answers
// requests in turn until the connection ends. A GET is first counted as arrived, then waits for
// holds on it to be lifted, then is decided, logged and sent. mutex_ guards the controls, the
// recorded requests and the connection list; changed_ wakes those waiting for arrivals, releases
// or the stop. Stop ends the accept thread before the connections, so none is added while they are
// closed.
constexpr std::size_t kMaxHead = 16 * 1024;
// Files are read and sent in pieces of this size, so a large one is not held in memory whole.
constexpr std::size_t kChunk = 64 * 1024;

std::string Lower(std::string_view s) {
    std::string r(s);
    for (auto& c : r) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return r;
}

// Returns -1 for anything but a hex digit, which DecodePath turns into a refusal.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// The path of a request target (origin form, or absolute form as an HTTP proxy forwards it):
// query dropped, percent escapes decoded, backslashes as slashes. Nothing for a path that would
// leave the served folder or is malformed.
std::optional<std::string> DecodePath(std::string_view target) {
    if (Lower(target.substr(0, 7)) == "http://") {
        std::size_t slash = target.find('/', 7);
        target = slash == std::string_view::npos ? std::string_view("/") : target.substr(slash);
    }
    // Cut before the escapes are decoded, so an encoded "%3F" remains part of the path.
    target = target.substr(0, target.find_first_of("?#"));
    std::string path;
    for (std::size_t i = 0; i < target.size(); ++i) {
        char c = target[i];
        if (c == '%') {
            // Both digits must be there: in "%4" the index i + 2 is already past the end.
            if (i + 2 >= target.size()) return std::nullopt;
            int hi = HexDigit(target[i + 1]), lo = HexDigit(target[i + 2]);
            // "%00" is refused along with bad digits, since a zero byte would end the path early
            // in calls that take C strings.
            if (hi < 0 || lo < 0 || (hi == 0 && lo == 0)) return std::nullopt;
            // "%2e" gives 2 * 16 + 14 = 46, a dot.
            c = static_cast<char>(hi * 16 + lo);
            i += 2;
        }
        path.push_back(c == '\\' ? '/' : c);
    }
    // Callers rely on the leading slash when they take substr(1) for the path below the folder.
    if (path.empty() || path.front() != '/') return std::nullopt;
    // Looks at whole segments of the decoded path, so "%2e%2e" and "..\" are caught while a name
    // such as "a..b" passes.
    for (std::size_t start = 1; start <= path.size();) {
        std::size_t end = std::min(path.find('/', start), path.size());
        if (path.compare(start, end - start, "..") == 0) return std::nullopt;
        start = end + 1;
    }
    return path;
}

// "bytes=<start>-" or "bytes=<start>-<end>"; anything else (suffix or multiple ranges) is ignored.
struct ByteRange {
    std::uint64_t start = 0;
    std::optional<std::uint64_t> end;
};
// Nothing means that the header is ignored and the whole file is sent. That is so for
// "bytes=-500", for "bytes=0-1,5-6", where text remains after the first end, and for
// "bytes=500-400".
std::optional<ByteRange> ParseRange(std::string_view value) {
    while (!value.empty() && value.front() == ' ') value.remove_prefix(1);
    if (Lower(value.substr(0, 6)) != "bytes=") return std::nullopt;
    value.remove_prefix(6);
    // Reads digits from the front of value and removes them, so the code after it sees what
    // follows the number.
    auto number = [&](std::uint64_t& out) {
        if (value.empty() || !std::isdigit(static_cast<unsigned char>(value.front()))) return false;
        out = 0;
        while (!value.empty() && std::isdigit(static_cast<unsigned char>(value.front()))) {
            // Leaves room for the largest digit: up to this limit out * 10 + 9 still fits in 64
            // bits.
            if (out > (UINT64_MAX - 9) / 10) return false;
            out = out * 10 + static_cast<std::uint64_t>(value.front() - '0');
            value.remove_prefix(1);
        }
        return true;
    };
    ByteRange r;
    if (!number(r.start) || value.empty() || value.front() != '-') return std::nullopt;
    value.remove_prefix(1);
    while (!value.empty() && (value.back() == ' ' || value.back() == '\r')) value.remove_suffix(1);
    if (!value.empty()) {
        std::uint64_t end = 0;
        if (!number(end) || !value.empty() || end < r.start) return std::nullopt;
        r.end = end;
    }
    return r;
}

std::string Trimmed(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return std::string(s);
}

// A strong ETag of the file as it is now: its size and write time, which a replacement changes.
std::string ETagOf(const std::filesystem::path& file, std::uint64_t size) {
    std::error_code ec;
    const auto written = std::filesystem::last_write_time(file, ec);
    const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(written.time_since_epoch()).count();
    char text[64];
    // The quotes are part of the tag: it goes into the ETag header in this form and is compared
    // with If-Range character by character. A size of 255 makes it start with "ff-.
    const int n = std::snprintf(text, sizeof text, "\"%llx-%llx\"", static_cast<unsigned long long>(size),
                                static_cast<unsigned long long>(ns));
    return std::string(text, static_cast<std::size_t>(n));
}

bool SendAll(int fd, const char* data, std::size_t n) {
    while (n > 0) {
        // MSG_NOSIGNAL turns a write to a closed connection into an error; without it SIGPIPE
        // would by default end the process. send may take less than n, hence the loop.
        ssize_t sent = ::send(fd, data, n, MSG_NOSIGNAL);
        if (sent < 0 && errno == EINTR) continue;
        if (sent <= 0) return false;
        data += sent;
        n -= static_cast<std::size_t>(sent);
    }
    return true;
}

const char* Reason(int status) {
    switch (status) {
        case 200: return "OK";
        case 206: return "Partial Content";
        case 400: return "Bad Request";
        case 404: return "Not Found";
        case 416: return "Range Not Satisfiable";
        default: return "Not Implemented";
    }
}

}  // namespace

HttpSimServer::HttpSimServer(std::filesystem::path folder, std::uint16_t port) : folder_(std::move(folder)) {
    const LoopbackListener listener = ListenOnLoopback(port, 64, "HttpSimServer");
    listenFd_ = listener.Fd;
    port_ = listener.Port;
    // The destructor does not run for an object whose constructor throws, so the listening socket
    // is closed by hand here.
    if (::pipe2(wakePipe_, O_CLOEXEC) != 0) {
        ::close(listenFd_);
        throw std::runtime_error("HttpSimServer: no wake pipe");
    }
    // Started last, because the loop uses the listening socket and the wake pipe at once.
    acceptThread_ = std::thread([this] { AcceptLoop(); });
}

HttpSimServer::~HttpSimServer() {
    // The pipe is closed after Stop has joined the accept thread, which polls it.
    Stop();
    for (int fd : wakePipe_)
        if (fd >= 0) ::close(fd);
}

std::string HttpSimServer::Url(std::string_view path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + std::string(path);
}

// The controls are keyed by the decoded path with its leading slash, as it stands in
// HttpSimRequest::path. afterBytes counts body bytes of the reply, so for a range it counts from
// the range's start; 0 stalls straight after the head.
void HttpSimServer::StallOnce(const std::string& path, std::uint64_t afterBytes) {
    std::lock_guard lock(mutex_);
    controls_[path].stallOnce = afterBytes;
}
void HttpSimServer::StallAlways(const std::string& path, std::uint64_t afterBytes) {
    std::lock_guard lock(mutex_);
    controls_[path].stallAlways = afterBytes;
}
// The reply still announces its full length but the connection is closed after afterBytes, so the
// client sees a broken transfer.
void HttpSimServer::CutAlways(const std::string& path, std::uint64_t afterBytes) {
    std::lock_guard lock(mutex_);
    controls_[path].cutAlways = afterBytes;
}

void HttpSimServer::IgnoreRange(const std::string& path) {
    std::lock_guard lock(mutex_);
    controls_[path].ignoreRange = true;
}
void HttpSimServer::SetIgnoreRange(bool ignore) { ignoreAllRanges_ = ignore; }
// A held request is counted as arrived before it waits, so WaitForArrivals can confirm that it has
// come in while its reply is still out.
void HttpSimServer::HoldReplies(const std::string& path) {
    std::lock_guard lock(mutex_);
    controls_[path].hold = true;
}
void HttpSimServer::ReleaseReplies(const std::string& path) {
    {
        std::lock_guard lock(mutex_);
        controls_[path].hold = false;
    }
    // One condition variable serves different kinds of waiters, so all are woken and each tests
    // its own condition.
    changed_.notify_all();
}
// Counts GET requests whose head has been read, held ones included; Requests lists a request only
// once its reply is decided.
std::size_t HttpSimServer::Arrivals(std::string_view path) const {
    std::lock_guard lock(mutex_);
    const auto it = arrivals_.find(path);
    return it == arrivals_.end() ? 0 : it->second;
}
// From here on a GET waits while its file is missing or was written before since, until the file
// is renewed or ReleaseStaleReplies is called.
void HttpSimServer::HoldStaleReplies(std::filesystem::file_time_type since) {
    std::lock_guard lock(mutex_);
    freshSince_ = since;
}
void HttpSimServer::ReleaseStaleReplies() {
    {
        std::lock_guard lock(mutex_);
        freshSince_.reset();
    }
    changed_.notify_all();
}
// The count is a running total for the path and not the arrivals since this call, so a second wait
// has to ask for a higher number. Returns false when the time runs out.
bool HttpSimServer::WaitForArrivals(const std::string& path, std::size_t count, std::chrono::milliseconds timeout) {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, timeout, [&] {
        auto it = arrivals_.find(path);
        return it != arrivals_.end() && it->second >= count;
    });
}
// Gives 404 even where the file exists.
void HttpSimServer::NotFound(const std::string& path) {
    std::lock_guard lock(mutex_);
    controls_[path].notFound = true;
}
// Dropping the entries also lifts their holds, so the waiting replies are woken. The hold on stale
// files and the setting that ignores ranges everywhere are kept apart and stay as they are.
void HttpSimServer::ResetControls() {
    {
        std::lock_guard lock(mutex_);
        controls_.clear();
    }
    changed_.notify_all();
}

std::vector<HttpSimRequest> HttpSimServer::Requests() const {
    std::lock_guard lock(mutex_);
    return requests_;
}

// The copies are in the order in which the replies were logged, which need not be that of arrival.
std::vector<HttpSimRequest> HttpSimServer::RequestsFor(std::string_view path) const {
    std::vector<HttpSimRequest> result;
    std::lock_guard lock(mutex_);
    for (const auto& r : requests_)
        if (r.path == path) result.push_back(r);
    return result;
}

void HttpSimServer::SetLogSink(std::function<void(const std::string&)> sink) {
    std::lock_guard lock(mutex_);
    sink_ = std::move(sink);
}

// A further call returns at once, even if the first is still at work.
void HttpSimServer::Stop() {
    if (stopping_.exchange(true)) return;
    {
        // A waiter holds the mutex from testing its condition until it sleeps. Taking it once here
        // means the waiter has either seen the flag or is asleep and gets the notification;
        // otherwise the wake-up could fall between the two.
        std::lock_guard lock(mutex_);  // a held reply sees the stop
    }
    changed_.notify_all();
    char byte = 0;
    // Ends the accept thread's poll at once instead of after its timeout.
    [[maybe_unused]] ssize_t w = ::write(wakePipe_[1], &byte, 1);
    if (acceptThread_.joinable()) acceptThread_.join();
    ::close(listenFd_);
    listenFd_ = -1;
    {
        std::lock_guard lock(mutex_);
        // Shutting down wakes threads blocked in poll, recv or send. The descriptors stay open
        // until their threads are joined, so a number cannot be reused while a thread still has
        // it.
        for (auto& c : connections_) ::shutdown(c.fd, SHUT_RDWR);
    }
    ReapFinished(true);
}

// Moves the connections to end into a list of its own under the lock, then joins them without it,
// because a connection thread may need mutex_ to finish.
void HttpSimServer::ReapFinished(bool all) {
    std::list<Connection> done;
    {
        std::lock_guard lock(mutex_);
        for (auto it = connections_.begin(); it != connections_.end();) {
            auto next = std::next(it);
            // splice relinks the node without moving the Connection, to which its thread holds a
            // reference. The next position was saved first, as the iterator now belongs to done.
            if (all || it->finished) done.splice(done.end(), connections_, it);
            it = next;
        }
    }
    for (auto& c : done) {
        c.thread.join();
        ::close(c.fd);
    }
}

void HttpSimServer::AcceptLoop() {
    while (!stopping_) {
        pollfd fds[2] = {{listenFd_, POLLIN, 0}, {wakePipe_[0], POLLIN, 0}};
        // The timeout lets finished connections be cleaned up even when no new ones arrive.
        int ready = ::poll(fds, 2, 500);
        ReapFinished(false);
        if (ready <= 0 || !(fds[0].revents & POLLIN)) continue;
        int fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0) continue;
        ++accepted_;
        int one = 1;
        ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
        std::lock_guard lock(mutex_);
        // The list keeps this entry's address stable for the thread that captures it. The lock is
        // held until the thread is stored, so no other holder of mutex_ sees a half-made entry.
        Connection& c = connections_.emplace_back();
        c.fd = fd;
        c.thread = std::thread([this, &c] {
            Serve(c);
            ::shutdown(c.fd, SHUT_RDWR);
            // Set last, as it allows the accept loop to join and close. The shutdown before it
            // lets the client see the end now and not at the next clean-up.
            c.finished = true;
        });
    }
}

void HttpSimServer::Log(HttpSimRequest request) {
    // Built before the request is moved into the list. A resumed download reads like "GET /a.bin
    // bytes=100- -> 206".
    std::string line = request.method + " " + request.path;
    if (request.rangeStart) line += " bytes=" + std::to_string(*request.rangeStart) + "-";
    line += " -> " + std::to_string(request.status);
    std::function<void(const std::string&)> sink;
    {
        std::lock_guard lock(mutex_);
        requests_.push_back(std::move(request));
        // Copied under the lock and called outside it, so a slow sink does not block the server
        // and a sink may call back into it.
        sink = sink_;
    }
    if (sink) sink(line);
}

// A form post: the body (by Content-Length, at most 64 KiB) is kept with the request and echoed
// in a page titled "posted".
void HttpSimServer::ServePost(int fd, HttpSimRequest request, std::string_view head, std::string posted) {
    // Stays 0 without a readable Content-Length, as from_chars leaves it alone on failure; the
    // post then counts as empty.
    std::size_t length = 0;
    for (std::size_t pos = head.find("\r\n"); pos != std::string_view::npos;) {
        const std::size_t next = head.find("\r\n", pos + 2);
        const std::string_view line = head.substr(pos + 2, next == std::string_view::npos ? next : next - pos - 2);
        if (Lower(line.substr(0, 15)) == "content-length:") {
            std::string_view value = line.substr(15);
            while (!value.empty() && value.front() == ' ') value.remove_prefix(1);
            std::from_chars(value.data(), value.data() + value.size(), length);
        }
        pos = next;
    }
    length = std::min<std::size_t>(length, 64 * 1024);
    char buf[4096];
    // posted already holds what came in together with the head, so only the rest is read. A client
    // silent for 5 seconds is dropped without a reply or a log entry.
    while (posted.size() < length) {
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, 5000) <= 0) return;
        const ssize_t n = ::recv(fd, buf, sizeof buf, 0);
        if (n <= 0) return;
        posted.append(buf, static_cast<std::size_t>(n));
    }
    // Cuts off bytes received beyond the stated or capped length.
    posted.resize(std::min(posted.size(), length));
    std::string escaped;
    // Keeps the body from being read as markup: "a<b" is shown through "a&lt;b".
    for (const char c : posted) escaped += c == '<' ? std::string("&lt;") : c == '&' ? std::string("&amp;") : std::string(1, c);
    const std::string page = "<html><head><title>posted</title></head><body><pre id=\"body\">" + escaped + "</pre></body></html>";
    request.status = 200;
    request.body = std::move(posted);
    const std::string reply = "HTTP/1.0 200 OK\r\nContent-Type: text/html\r\nContent-Length: " +
                              std::to_string(page.size()) + "\r\nConnection: close\r\n\r\n" + page;
    // Logged before it is sent, so a client that has the reply finds its request already recorded.
    Log(std::move(request));
    SendAll(fd, reply.data(), reply.size());
}

void HttpSimServer::Serve(Connection& connection) {
    std::string received;  // bytes read past the request being answered
    while (ServeRequest(connection.fd, received) && !stopping_) {
    }
}

// Answers one request and returns true if the connection may carry another. Bytes read beyond the
// request are left in received for the next call, so requests sent back to back are not lost.
bool HttpSimServer::ServeRequest(int fd, std::string& received) {
    // The request head.
    std::string head = std::move(received);
    received.clear();
    char buf[4096];
    while (head.find("\r\n\r\n") == std::string::npos) {
        pollfd p{fd, POLLIN, 0};
        // Allows 5 seconds of silence, which also ends a kept connection left idle. The size is
        // tested before reading, so a head can exceed kMaxHead by up to one buffer.
        if (head.size() > kMaxHead || ::poll(&p, 1, 5000) <= 0) return false;
        ssize_t n = ::recv(fd, buf, sizeof buf, 0);
        if (n <= 0) return false;
        head.append(buf, static_cast<std::size_t>(n));
    }
    // Saved before the next line cuts the head off at the blank line.
    std::string posted = head.substr(head.find("\r\n\r\n") + 4);
    head.resize(head.find("\r\n\r\n"));

    HttpSimRequest request;
    std::string_view rest(head);
    std::string_view requestLine = rest.substr(0, rest.find("\r\n"));
    std::size_t sp1 = requestLine.find(' ');
    // Without a second space the target stays empty; DecodePath refuses that, and a GET gets 400.
    std::size_t sp2 = sp1 == std::string_view::npos ? sp1 : requestLine.find(' ', sp1 + 1);
    request.method = std::string(requestLine.substr(0, sp1));
    std::string_view target = sp2 == std::string_view::npos ? std::string_view() : requestLine.substr(sp1 + 1, sp2 - sp1 - 1);
    std::optional<std::string> path = DecodePath(target);
    // An undecodable target is kept as received, so that the log still shows it.
    request.path = path.value_or(std::string(target));

    std::optional<ByteRange> range;
    bool keepAsked = false;
    for (std::size_t pos = rest.find("\r\n"); pos != std::string_view::npos;) {
        std::size_t next = rest.find("\r\n", pos + 2);
        std::string_view line = rest.substr(pos + 2, next == std::string_view::npos ? next : next - pos - 2);
        // Header names are compared in lower case, but the values are taken from the original
        // line.
        const std::string lower = Lower(line);
        if (lower.starts_with("range:")) range = ParseRange(line.substr(6));
        if (lower.starts_with("if-range:")) request.ifRange = Trimmed(line.substr(9));
        if (lower.starts_with("connection:") && lower.find("keep-alive") != std::string::npos) keepAsked = true;
        pos = next;
    }
    // Recorded even if the range is not honoured later; the status tells the two cases apart.
    if (range) request.rangeStart = range->start;
    if (request.method == "POST") {
        ServePost(fd, std::move(request), head, std::move(posted));
        // A post is answered without the path controls and ends its connection.
        return false;
    }
    // A GET has no body: what follows its head is the next request.
    received = std::move(posted);

    // Decide the reply, once a hold on the path is released.
    Control control;
    // Reads freshSince_, so it is called with mutex_ held. A file whose time cannot be read, such
    // as a missing one, is not fresh.
    const auto fresh = [&] {
        std::error_code ec;
        const auto written = path ? std::filesystem::last_write_time(platform::ResolvePath(folder_, path->substr(1)), ec)
                                  : std::filesystem::file_time_type{};
        return !ec && written >= *freshSince_;
    };
    {
        std::unique_lock lock(mutex_);
        // Counted before the waits below. The wait for a fresh file looks again every 200 ms,
        // since writing a file notifies nobody.
        if (request.method == "GET") ++arrivals_[request.path];
        changed_.notify_all();
        while (!stopping_ && freshSince_ && !fresh()) changed_.wait_for(lock, std::chrono::milliseconds(200));
        changed_.wait(lock, [&] {
            auto it = controls_.find(request.path);
            return stopping_ || it == controls_.end() || !it->second.hold;
        });
        if (stopping_) return false;
        // Copied after the waits, so controls changed while the reply was held still apply to it.
        if (auto it = controls_.find(request.path); it != controls_.end()) control = it->second;
    }
    if (ignoreAllRanges_) control.ignoreRange = true;
    std::filesystem::path file;
    std::error_code ec;
    std::uint64_t size = 0;
    std::string etag;
    if (request.method != "GET") {
        request.status = 501;
    } else if (!path) {
        request.status = 400;
    } else if (control.notFound) {
        request.status = 404;
    } else {
        file = platform::ResolvePath(folder_, path->substr(1));
        bool regular = std::filesystem::is_regular_file(file, ec);
        size = regular ? std::filesystem::file_size(file, ec) : 0;
        // A directory gives 404, as does a file whose size cannot be read.
        request.status = regular && !ec ? 200 : 404;
        if (request.status == 200) etag = ETagOf(file, size);
    }
    // A range of another version of the file than the client holds the start of would splice the two.
    if (range && request.ifRange && *request.ifRange != etag) range.reset();
    std::uint64_t start = 0, length = size;
    std::string extra;
    if (request.status == 200 && range && !control.ignoreRange) {
        // An empty file takes this branch for every range, so size - 1 below cannot wrap around.
        if (range->start >= size) {
            request.status = 416;
            extra = "Content-Range: bytes */" + std::to_string(size) + "\r\n";
        } else {
            // An end beyond the file is pulled back: "bytes=900-2000" of 1000 bytes gives 900 to
            // 999 and a length of 100.
            std::uint64_t end = std::min(range->end.value_or(size - 1), size - 1);
            start = range->start;
            length = end - start + 1;
            request.status = 206;
            extra = "Content-Range: bytes " + std::to_string(start) + "-" + std::to_string(end) + "/" +
                    std::to_string(size) + "\r\n";
        }
    }
    std::optional<std::uint64_t> stallAfter;
    if (request.status == 200 || request.status == 206) {
        std::lock_guard lock(mutex_);
        if (auto it = controls_.find(request.path); it != controls_.end()) {
            // Taken and cleared under one lock, so of several replies in flight one gets the
            // single stall. It is used up even when the reply is shorter than the stall point.
            stallAfter = it->second.stallOnce ? it->second.stallOnce : it->second.stallAlways;
            it->second.stallOnce.reset();
        }
    }
    std::string body;
    if (request.status != 200 && request.status != 206) {
        body = std::string(Reason(request.status)) + "\n";
        length = body.size();
    }
    // Pages go to the program's browser windows, which show them rather than save them.
    const std::string extension = file.extension().string();
    // The extension is compared as written, so "A.HTML" is sent as a download.
    const bool page = (request.status == 200 || request.status == 206) && (extension == ".html" || extension == ".htm" || extension == ".shtml" || extension == ".faces");
    // Kept open only for a reply sent whole: a stalled or cut reply ends its connection.
    const bool keep = keepAlive_ && keepAsked && !(stallAfter && *stallAfter < length) &&
                      !(control.cutAlways && *control.cutAlways < length);
    // Content-Length gives the full length even when the body will be stalled or cut, so the
    // client can tell that bytes are missing.
    std::string reply = "HTTP/1.0 " + std::to_string(request.status) + " " + Reason(request.status) +
                        "\r\nContent-Type: " + (page ? "text/html" : "application/octet-stream") +
                        "\r\nContent-Length: " + std::to_string(length) + "\r\n" +
                        (etag.empty() ? "" : "ETag: " + etag + "\r\n") + extra +
                        (keep ? "Connection: keep-alive\r\n\r\n" : "Connection: close\r\n\r\n") + body;
    // Kept aside because request is moved into the log on the next line.
    const int status = request.status;
    Log(std::move(request));
    if (!SendAll(fd, reply.data(), reply.size())) return false;
    // An error's text went out with the head, so there is no file to send.
    if (status != 200 && status != 206) return keep;

    // The body, up to the stall point.
    std::ifstream in(file, std::ios::binary);
    in.seekg(static_cast<std::streamoff>(start));
    // The smallest limit wins: a length of 1000 with a stall at 300 sends 300 bytes.
    std::uint64_t toSend = std::min({length, stallAfter.value_or(length), control.cutAlways.value_or(length)});
    std::vector<char> chunk(kChunk);
    while (toSend > 0 && in) {
        std::size_t n = static_cast<std::size_t>(std::min<std::uint64_t>(toSend, chunk.size()));
        in.read(chunk.data(), static_cast<std::streamsize>(n));
        std::size_t got = static_cast<std::size_t>(in.gcount());
        // Nothing read although bytes are still due means the file has become shorter. The
        // announced length can no longer be met, so the connection is closed.
        if (got == 0 || !SendAll(fd, chunk.data(), got)) return false;
        toSend -= got;
    }
    // A short last read ends the loop with toSend above 0; the connection is then not reused, as
    // the client would take the next reply for the missing bytes.
    if (!stallAfter || *stallAfter >= length) return keep && toSend == 0;  // done, or cut short: closed
    // Stalled: send nothing more until the client gives up or the server stops.
    while (!stopping_) {
        pollfd p{fd, POLLIN, 0};
        // Wakes every 100 ms to notice the stop.
        int ready = ::poll(&p, 1, 100);
        if (ready < 0 && errno != EINTR) return false;
        // Whatever the client still sends is read and dropped; 0 means that it has closed its
        // side.
        if (ready > 0 && ::recv(fd, buf, sizeof buf, 0) <= 0) return false;
    }
    return false;
}

}  // namespace sim

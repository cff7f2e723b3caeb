// One HTTP transfer over libcurl with proxies and resumption after stalls.
#include "common/download/HttpTransfer.h"

#include "common/download/CurlLibrary.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <memory>
#include <optional>
#include <string_view>

namespace common::download {
namespace {

using Clock = std::chrono::steady_clock;

// The last this many bytes received before a stall are fetched again on resumption.
constexpr std::size_t kRecvBufferSize = 4096;

bool IsSuccess(long status) { return status >= 200 && status < 300; }

bool StartsWithNoCase(std::string_view s, std::string_view prefix) {
    if (s.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(s[i])) != prefix[i]) return false;
    return true;
}

// The leading decimal number of `s` after blanks; nothing when there is none or it overflows.
std::optional<std::uint64_t> LeadingNumber(std::string_view s) {
    std::size_t i = 0;
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
    if (i == s.size() || !std::isdigit(static_cast<unsigned char>(s[i]))) return std::nullopt;
    std::uint64_t v = 0;
    for (; i < s.size() && std::isdigit(static_cast<unsigned char>(s[i])); ++i) {
        if (v > (UINT64_MAX - 9) / 10) return std::nullopt;
        v = v * 10 + static_cast<std::uint64_t>(s[i] - '0');
    }
    return v;
}

// A header's value without the blanks around it; empty when it holds a control byte, which
// could never be sent back in a header of our own.
std::string FieldValue(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r' || s.back() == '\n'))
        s.remove_suffix(1);
    for (char c : s)
        if (static_cast<unsigned char>(c) < 0x20 && c != '\t') return {};
    return std::string(s);
}

template <typename Event, typename... Args>
void Raise(const Event& event, Args... args) {
    if (!event) return;
    try {
        event(args...);
    } catch (...) {
        // Progress listeners must not break the transfer.
    }
}

// The limits of one request, its resumptions included: a deadline that grows with the announced
// size up to the whole-life cap, and a floor under the average speed over each window of MinSpeedTime.
class RequestBounds {
public:
    RequestBounds(const THttpClientOptions& options, const std::string& url)
        : options_(options),
          maxBody_(BodyBound(options, url)),
          start_(Clock::now()),
          deadline_(Capped(start_ + options.DeadlineBase)),
          windowStart_(start_) {}

    Clock::time_point Deadline() const { return deadline_; }
    bool TooLarge(std::uint64_t size) const { return size > maxBody_; }

    // The server said how large the whole file is.
    void Announce(std::uint64_t total) {
        const std::uint64_t rate = std::max<std::uint64_t>(options_.DeadlineBytesPerSecond, 1);
        const std::uint64_t bounded = std::min(total, maxBody_);
        const auto extra = std::chrono::milliseconds(bounded / rate * 1000 + bounded % rate * 1000 / rate);
        deadline_ = Capped(std::max(deadline_, start_ + options_.DeadlineBase + extra));
    }
    void Received(std::size_t count) { received_ += count; }

    // True once the request has to give up: past its deadline, or too slow over the last window.
    bool Exhausted(Clock::time_point now) {
        if (now >= deadline_) return true;
        const auto window = options_.MinSpeedTime;
        if (window.count() <= 0 || options_.MinSpeedBytesPerSecond == 0 || now - windowStart_ < window) return false;
        const auto needed = options_.MinSpeedBytesPerSecond * static_cast<std::uint64_t>(window.count()) / 1000;
        if (received_ - windowBytes_ < needed) return true;
        windowStart_ = now;
        windowBytes_ = received_;
        return false;
    }

private:
    static std::uint64_t BodyBound(const THttpClientOptions& options, const std::string& url) {
        const std::uint64_t own = options.BodyBoundOf ? options.BodyBoundOf(url) : 0;
        return own > 0 ? std::min(own, options.MaxBodyBytes) : options.MaxBodyBytes;
    }
    Clock::time_point Capped(Clock::time_point deadline) const {
        return options_.MaxLifetime.count() > 0 ? std::min(deadline, start_ + options_.MaxLifetime) : deadline;
    }

    const THttpClientOptions& options_;
    const std::uint64_t maxBody_;
    const Clock::time_point start_;
    Clock::time_point deadline_;
    std::uint64_t received_ = 0;  // body bytes of every attempt
    Clock::time_point windowStart_;
    std::uint64_t windowBytes_ = 0;
};

}  // namespace

// The state of one HTTP GET, filled by libcurl's callbacks.
struct HttpTransfer::Attempt {
    const WorkEvents* events = nullptr;
    RequestBounds* bounds = nullptr;
    platform::Bytes body;
    long status = 0;                          // of the reply whose headers are being read or were read
    std::optional<std::uint64_t> rangeStart;  // first byte of a partial reply (Content-Range)
    std::optional<std::uint64_t> rangeTotal;  // the whole file's length a partial reply gives
    std::int64_t contentLength = -1;
    std::string etag, lastModified;
    bool begun = false;      // work begin raised
    bool connected = false;  // the connection (through the proxy, if any) is up
    const CurlApi* curl = nullptr;
    CURL* easy = nullptr;
    Clock::time_point lastActivity = Clock::now();

    // Where this reply's body starts in the file.
    std::uint64_t BodyStart() const { return status == 206 && rangeStart ? *rangeStart : 0; }

    // The length of the whole file, as this reply gives it.
    std::optional<std::uint64_t> FileLength() const {
        if (status == 206) return rangeTotal;
        if (contentLength >= 0) return static_cast<std::uint64_t>(contentLength);
        return std::nullopt;
    }
    // What names this version of the file byte for byte: a strong entity tag, else (without any
    // tag) the time it was last written. A weak tag names none.
    std::string Validator() const {
        if (etag.empty()) return lastModified;
        return etag.starts_with("W/") ? std::string() : etag;
    }

    static std::size_t OnHeader(char* data, std::size_t size, std::size_t count, void* user) {
        auto* a = static_cast<Attempt*>(user);
        std::size_t n = size * count;
        std::string_view line(data, n);
        a->lastActivity = Clock::now();
        if (line.starts_with("HTTP/")) {  // a new reply begins
            std::size_t sp = line.find(' ');
            auto code = sp == std::string_view::npos ? std::nullopt : LeadingNumber(line.substr(sp + 1));
            a->status = code && *code < 1000 ? static_cast<long>(*code) : 0;
            a->rangeStart.reset();
            a->rangeTotal.reset();
            a->contentLength = -1;
            a->etag.clear();
            a->lastModified.clear();
        } else if (line == "\r\n" || line == "\n") {
            // A failed reply ends its connection, whatever the server offered.
            if (a->status >= 200 && !IsSuccess(a->status)) a->curl->easy_setopt(a->easy, CURLOPT_FORBID_REUSE, 1L);
            if (a->contentLength >= 0) {
                const std::uint64_t total = a->BodyStart() + static_cast<std::uint64_t>(a->contentLength);
                if (a->bounds->TooLarge(total)) return 0;  // refused before a byte of it arrives
                if (IsSuccess(a->status)) a->bounds->Announce(total);
            }
            if (a->status >= 200 && !a->begun) {
                a->begun = true;
                Raise(a->events->begin, TWorkMode::wmRead, std::max<std::int64_t>(a->contentLength, 0));
            }
        } else if (StartsWithNoCase(line, "content-length:")) {
            auto len = LeadingNumber(line.substr(15));
            if (len && *len <= static_cast<std::uint64_t>(INT64_MAX)) a->contentLength = static_cast<std::int64_t>(*len);
        } else if (StartsWithNoCase(line, "content-range:")) {
            std::string_view rest = line.substr(14);
            while (!rest.empty() && rest.front() == ' ') rest.remove_prefix(1);
            if (StartsWithNoCase(rest, "bytes")) {
                a->rangeStart = LeadingNumber(rest.substr(5));
                const std::size_t slash = rest.find('/');  // "bytes <first>-<last>/<total>"
                if (slash != std::string_view::npos) a->rangeTotal = LeadingNumber(rest.substr(slash + 1));
            }
        } else if (StartsWithNoCase(line, "etag:")) {
            a->etag = FieldValue(line.substr(5));
        } else if (StartsWithNoCase(line, "last-modified:")) {
            a->lastModified = FieldValue(line.substr(14));
        }
        return n;
    }

    static std::size_t OnBody(char* data, std::size_t size, std::size_t count, void* user) {
        auto* a = static_cast<Attempt*>(user);
        std::size_t n = size * count;
        a->lastActivity = Clock::now();
        if (a->bounds->TooLarge(a->BodyStart() + a->body.size() + n)) return 0;  // ends the transfer
        a->bounds->Received(n);
        a->body.insert(a->body.end(), data, data + n);
        Raise(a->events->work, TWorkMode::wmRead, static_cast<std::int64_t>(a->body.size()));
        return n;
    }

    static int OnConnected(void* user, char*, char*, int, int) {
        auto* a = static_cast<Attempt*>(user);
        a->connected = true;
        a->lastActivity = Clock::now();
        return CURL_PREREQFUNC_OK;
    }
};

namespace {

void ApplyProxy(const CurlApi& curl, CURL* easy, const TProxySettings& p) {
    const char* scheme = nullptr;
    long type = CURLPROXY_HTTP;
    switch (p.UseProxy ? p.ProxyType : -1) {
        case TProxySettings::ptHttp: scheme = "http"; type = CURLPROXY_HTTP; break;
        case TProxySettings::ptSocks4: scheme = "socks4"; type = CURLPROXY_SOCKS4; break;
        case TProxySettings::ptSocks4A: scheme = "socks4a"; type = CURLPROXY_SOCKS4A; break;
        case TProxySettings::ptSocks5: scheme = "socks5h"; type = CURLPROXY_SOCKS5_HOSTNAME; break;
        default: break;
    }
    if (!scheme || p.Host.empty()) {
        // An empty proxy also keeps libcurl from taking one from the environment.
        curl.easy_setopt(easy, CURLOPT_PROXY, "");
        return;
    }
    // The scheme is spelled out so that a host text cannot switch the proxy kind.
    std::string host = p.Host.find(':') != std::string::npos && p.Host.front() != '[' ? "[" + p.Host + "]" : p.Host;
    std::string proxy = std::string(scheme) + "://" + host;
    curl.easy_setopt(easy, CURLOPT_PROXY, proxy.c_str());
    curl.easy_setopt(easy, CURLOPT_PROXYPORT, static_cast<long>(p.Port));
    curl.easy_setopt(easy, CURLOPT_PROXYTYPE, type);
    if (!p.Auth) {
        if (type == CURLPROXY_SOCKS5_HOSTNAME) curl.easy_setopt(easy, CURLOPT_SOCKS5_AUTH, static_cast<long>(CURLAUTH_NONE));
        return;
    }
    curl.easy_setopt(easy, CURLOPT_PROXYUSERNAME, p.User.c_str());
    if (type == CURLPROXY_HTTP) {
        curl.easy_setopt(easy, CURLOPT_PROXYPASSWORD, p.Password.c_str());
        curl.easy_setopt(easy, CURLOPT_PROXYAUTH, static_cast<long>(CURLAUTH_BASIC));
    } else if (type == CURLPROXY_SOCKS5_HOSTNAME) {
        curl.easy_setopt(easy, CURLOPT_PROXYPASSWORD, p.Password.c_str());
        curl.easy_setopt(easy, CURLOPT_SOCKS5_AUTH, static_cast<long>(CURLAUTH_BASIC));
    }
    // SOCKS4 and SOCKS4A carry only the user name.
}

}  // namespace

HttpTransfer::HttpTransfer(const THttpClientOptions& options) : options_(options) {}

HttpTransfer::~HttpTransfer() {
    if (headers_) LoadCurl()->slist_free_all(static_cast<curl_slist*>(headers_));
    if (void* multi = multi_.load()) LoadCurl()->multi_cleanup(static_cast<CURLM*>(multi));
}

void HttpTransfer::SetProxy(const TProxySettings& proxy) {
    {
        std::lock_guard lock(proxyMutex_);
        proxy_ = proxy;
    }
    Cut();
}

void HttpTransfer::Cut() {
    ++epoch_;
    // No multi handle yet: no transfer is waiting in one, and the next sees the new epoch.
    if (void* multi = multi_.load()) LoadCurl()->multi_wakeup(static_cast<CURLM*>(multi));
}

HttpTransfer::End HttpTransfer::RunAttempt(const std::string& url, std::uint64_t offset, const std::string& ifRange,
                                           const TProxySettings& proxy, std::uint64_t epoch, Attempt& a) {
    // libcurl is loaded by the first transfer; without it every transfer fails.
    const CurlApi* api = LoadCurl();
    if (!api) return End::Failed;
    const CurlApi& curl = *api;
    auto* multi = static_cast<CURLM*>(multi_.load());
    if (!multi) {
        multi = curl.multi_init();
        if (!multi) return End::Failed;
        multi_.store(multi);  // before the epoch is checked below, so that a Cut is never missed
    }
    // A resumption names the version whose start is held: a server whose file changed since
    // answers with the whole new one instead of the rest. Made before the handle, which uses it to its end.
    std::unique_ptr<curl_slist, decltype(curl.slist_free_all)> resumeHeaders(nullptr, curl.slist_free_all);
    if (offset > 0 && !ifRange.empty()) {
        resumeHeaders.reset(curl.slist_append(nullptr, "Connection: keep-alive"));
        const std::string line = "If-Range: " + ifRange;
        if (!resumeHeaders || !curl.slist_append(resumeHeaders.get(), line.c_str())) return End::Failed;
    }
    // A fresh handle for every request: a handle reused after a reset keeps state of the previous
    // reply that the system's libcurl trusts (a folded first header line of the next reply is then
    // joined to freed memory). The open connections stay in the multi handle's cache for the next.
    const std::unique_ptr<CURL, decltype(curl.easy_cleanup)> handle(curl.easy_init(), curl.easy_cleanup);
    if (!handle) return End::Failed;
    CURL* easy = handle.get();
    if (!headers_) {
        // HTTP/1.0 closes after each reply unless both sides ask to keep the connection.
        headers_ = curl.slist_append(nullptr, "Connection: keep-alive");
        if (!headers_) return End::Failed;
    }
    a.curl = &curl;
    a.easy = easy;

    curl.easy_setopt(easy, CURLOPT_URL, url.c_str());
    curl.easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http");
    curl.easy_setopt(easy, CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_1_0));
    curl.easy_setopt(easy, CURLOPT_HTTPHEADER,
                     resumeHeaders ? resumeHeaders.get() : static_cast<curl_slist*>(headers_));
    curl.easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl.easy_setopt(easy, CURLOPT_TCP_NODELAY, 1L);
    curl.easy_setopt(easy, CURLOPT_BUFFERSIZE, static_cast<long>(kRecvBufferSize));
    curl.easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(options_.ConnectTimeout.count()));
    curl.easy_setopt(easy, CURLOPT_SUPPRESS_CONNECT_HEADERS, 1L);
    curl.easy_setopt(easy, CURLOPT_HEADERFUNCTION, &Attempt::OnHeader);
    curl.easy_setopt(easy, CURLOPT_HEADERDATA, &a);
    curl.easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Attempt::OnBody);
    curl.easy_setopt(easy, CURLOPT_WRITEDATA, &a);
    curl.easy_setopt(easy, CURLOPT_PREREQFUNCTION, &Attempt::OnConnected);
    curl.easy_setopt(easy, CURLOPT_PREREQDATA, &a);
    std::string range = std::to_string(offset) + "-";  // "Range: bytes=<offset>-"
    if (offset > 0) curl.easy_setopt(easy, CURLOPT_RANGE, range.c_str());
    ApplyProxy(curl, easy, proxy);

    End end = End::Failed;
    if (curl.multi_add_handle(multi, easy) == CURLM_OK) {
        for (;;) {
            if (epoch_.load() != epoch) {
                end = End::Cut;
                break;
            }
            if (a.bounds->Exhausted(Clock::now())) break;  // a failure, never resumed
            int running = 0;
            if (curl.multi_perform(multi, &running) != CURLM_OK) break;
            bool done = false;
            int left = 0;
            while (CURLMsg* msg = curl.multi_info_read(multi, &left)) {
                if (msg->msg != CURLMSG_DONE) continue;
                done = true;
                end = msg->data.result == CURLE_OK && IsSuccess(a.status) ? End::Complete : End::Failed;
            }
            if (done) break;
            auto toDeadline = std::chrono::ceil<std::chrono::milliseconds>(a.bounds->Deadline() - Clock::now()).count();
            int waitMs = static_cast<int>(std::clamp<long long>(toDeadline, 1, 100));
            if (a.connected) {
                auto idle = Clock::now() - a.lastActivity;
                if (idle >= options_.ReadTimeout) {
                    // A stall; a reply that already said it failed stays a failure.
                    end = a.status == 0 || IsSuccess(a.status) ? End::Stalled : End::Failed;
                    break;
                }
                auto left = std::chrono::ceil<std::chrono::milliseconds>(options_.ReadTimeout - idle).count();
                waitMs = static_cast<int>(std::clamp<long long>(left, 1, waitMs));
            }
            curl.multi_poll(multi, nullptr, 0, waitMs, nullptr);
        }
        // A transfer left unfinished closes its connection; this says so whatever libcurl's default.
        if (end != End::Complete) curl.easy_setopt(easy, CURLOPT_FORBID_REUSE, 1L);
        curl.multi_remove_handle(multi, easy);
    }
    if (a.begun) Raise(a.events->end, TWorkMode::wmRead);
    return end;
}

bool HttpTransfer::GetWithResume(const std::string& url, platform::MemoryStream& dest, std::uint64_t epoch,
                                 const WorkEvents& events) {
    TProxySettings proxy;
    {
        std::lock_guard lock(proxyMutex_);
        proxy = proxy_;
    }
    dest.Clear();
    std::uint64_t offset = 0;   // bytes of the file held in dest
    // Of the reply that began the bytes held: its validator, and the file's length it gave. Without
    // either, a file replaced meanwhile cannot be told and its rest is appended.
    std::string validator;
    std::optional<std::uint64_t> length;
    std::uint64_t highest = 0;  // the most ever held, to tell progress from going round in circles
    int fruitless = 0;
    RequestBounds bounds(options_, url);
    for (;;) {
        Attempt a;
        a.events = &events;
        a.bounds = &bounds;
        End end = RunAttempt(url, offset, validator, proxy, epoch, a);
        if (end == End::Failed || end == End::Cut) return false;

        if (a.status != 0) {
            // Where the reply's body starts in the file: a partial reply says so, a full one starts at 0.
            std::optional<std::uint64_t> start = a.status == 206 ? a.rangeStart : std::uint64_t{0};
            // The rest of a file of another length belongs to another version of it.
            if (offset > 0 && start == offset && length && a.FileLength() && *a.FileLength() != *length) start.reset();
            if (start != offset) {
                // Not the remainder that was asked for. Appending it would corrupt the file, so start
                // over from zero: with this reply when it is the whole file, else with a new request.
                dest.Clear();
                offset = 0;
                if (start != 0u) a.body.clear();
                if (start != 0u && end == End::Complete) end = End::Stalled;
            }
            if (start == 0u) {  // this reply begins the bytes held
                validator = a.Validator();
                length = a.FileLength();
            }
        }
        if (end == End::Complete) {
            dest.Write(a.body.data(), a.body.size());
            return true;
        }
        // Stalled: keep what arrived but the last receive buffer, and ask again from there.
        std::size_t kept = a.body.size() - std::min(a.body.size(), kRecvBufferSize);
        dest.Write(a.body.data(), kept);
        offset += kept;
        if (offset > highest) {
            highest = offset;
            fruitless = 0;
        } else if (++fruitless > options_.MaxFruitlessResumes) {
            return false;
        }
    }
}

}  // namespace common::download

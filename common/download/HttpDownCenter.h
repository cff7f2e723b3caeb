// HTTP download centres: a queue with one worker thread, and blocking downloads with progress.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <stop_token>
#include <string>
#include <vector>

#include "common/DataReq.h"
#include "platform/Bytes.h"
#include "platform/Export.h"

namespace common {

// Proxy settings as the configuration centre holds them.
struct TProxySettings {
    enum Type : int { ptHttp = 0, ptSocks4 = 1, ptSocks4A = 2, ptSocks5 = 3 };

    bool UseProxy = false;
    int ProxyType = ptHttp;  // any other value connects directly
    std::string Host;
    int Port = 0;
    bool Auth = false;  // HTTP: Basic authentication; SOCKS: user name (and password for SOCKS5)
    std::string User;
    std::string Password;
};

// Where a download centre reads the on-line flag and the proxy settings. An unset GetOnline counts
// as on line; an unset GetProxy as a direct connection.
struct THttpConfigSource {
    std::function<bool()> GetOnline;
    std::function<TProxySettings()> GetProxy;
};

// Builds the source from a configuration centre (any pointer-like object with the getters
// GetOnline, GetUseProxy, GetProxyType, GetProxyHost, GetProxyPort, GetProxyUser,
// GetProxyPassword and GetProxyAuth). The centre must outlive the download centre.
template <class ConfigPtr>
THttpConfigSource HttpConfigFrom(ConfigPtr config) {
    THttpConfigSource source;
    source.GetOnline = [config] { return static_cast<bool>(config->GetOnline()); };
    source.GetProxy = [config] {
        TProxySettings p;
        p.UseProxy = config->GetUseProxy();
        p.ProxyType = static_cast<int>(config->GetProxyType());
        p.Host = config->GetProxyHost();
        p.Port = static_cast<int>(config->GetProxyPort());
        p.Auth = config->GetProxyAuth();
        p.User = config->GetProxyUser();
        p.Password = config->GetProxyPassword();
        return p;
    };
    return source;
}

// Settings of the HTTP client shared by both centres.
struct THttpClientOptions {
    // No data for this long counts as a stall: the transfer resumes with a range request.
    std::chrono::milliseconds ReadTimeout{5000};
    // Time allowed to reach the server (through the proxy, when one is set).
    std::chrono::milliseconds ConnectTimeout{20000};
    // Resumptions in a row that bring no new bytes before the transfer is given up as failed.
    int MaxFruitlessResumes = 3;
    // A reply body larger than this (received or announced) fails the request at once.
    std::uint64_t MaxBodyBytes = std::uint64_t{256} << 20;
    // A smaller bound for the reply of one address (0: MaxBodyBytes), where a centre fetches
    // files of known kinds whose largest size it knows.
    std::function<std::uint64_t(const std::string& url)> BodyBoundOf;
    // A request fails when fewer than MinSpeedBytesPerSecond arrive on average over MinSpeedTime.
    std::uint64_t MinSpeedBytesPerSecond = 512;
    std::chrono::milliseconds MinSpeedTime{30000};
    // Each request, its resumptions included, fails past DeadlineBase plus the time the announced
    // size takes at DeadlineBytesPerSecond.
    std::chrono::milliseconds DeadlineBase{120000};
    std::uint64_t DeadlineBytesPerSecond = 4096;
    // No request lives longer than this, whatever it announces: a server sending just above the
    // speed floor would otherwise hold the one worker for hours. Zero: no such cap, for the
    // user's own file downloads, which show their progress and can be stopped.
    std::chrono::milliseconds MaxLifetime{600000};
};

// Progress of one HTTP reply, raised on the thread that runs the transfer: begin with the
// expected size (0 when the server does not say), work with the bytes of the reply so far, end.
enum class TWorkMode : std::uint8_t { wmRead, wmWrite };
using TWorkBeginEvent = std::function<void(TWorkMode mode, std::int64_t maximum)>;
using TWorkEvent = std::function<void(TWorkMode mode, std::int64_t count)>;
using TWorkEndEvent = std::function<void(TWorkMode mode)>;

// Loads and initialises the transfer library now, on the calling thread, where it would
// otherwise load on a worker's first transfer. Its initialisation reads the environment, which
// the web engine writes when it starts: the program calls this on its user-interface thread before
// any page can start the engine. False when the library could not be loaded.
COMMON_API bool PrepareHttpTransfers();

// The queued download centre: requests from any thread, one worker thread of idle priority that
// fetches them one at a time, highest priority first, and answers each on the worker thread.
// Every deliverable that needs one owns its own; instances share nothing.
class COMMON_API THttpDownCenter {
public:
    explicit THttpDownCenter(THttpConfigSource config = {}, THttpClientOptions options = {});
    // Cuts a running transfer and waits for the worker to end; no callback runs afterwards.
    ~THttpDownCenter();
    THttpDownCenter(const THttpDownCenter&) = delete;
    THttpDownCenter& operator=(const THttpDownCenter&) = delete;

    // Queues the request (Body = the address to fetch). Dropped without a callback when off line
    // (unless the context is exactly "Login" or "ServerList"), when the context or the address is
    // empty, or when the address is already queued or being fetched. An accepted request is
    // answered once with the reply bytes, or with an empty stream on failure, unless it is
    // disposed by StopAll, CancelAll or ClearTasks first.
    void AddTask(TDataReq req);

    // Stops for good: queued and later requests are disposed unanswered, a running transfer is cut
    // (its request is answered with an empty stream).
    void StopAll();
    // As StopAll, but the centre keeps working: requests queued afterwards are fetched.
    void CancelAll();
    // Disposes every queued request unanswered.
    void ClearTasks();
    // Disposes the queued requests for these addresses unanswered and cuts the transfer of one of
    // them that is running (its request is answered with an empty stream); the rest stays queued.
    void Withdraw(const std::vector<std::string>& urls);
    // Re-reads the proxy settings; they apply from the next transfer, a running one is cut.
    void ResetProxy();

    // Progress of the transfers, raised on the worker thread; a change applies from the next transfer.
    void SetOnWorkBegin(TWorkBeginEvent handler);
    void SetOnWork(TWorkEvent handler);
    void SetOnWorkEnd(TWorkEndEvent handler);
    // All three in one step: a transfer raises its begin, work and end from the same set, where
    // one setter after another lets a transfer start between them with the begin of the new set
    // and the end of the old one.
    void SetWorkEvents(TWorkBeginEvent begin, TWorkEvent work, TWorkEndEvent end);

private:
    class Impl;
    std::unique_ptr<Impl> impl_;
};

// The blocking download: the calling thread fetches one address into a stream.
class COMMON_API THttpBlockDownCenter {
public:
    explicit THttpBlockDownCenter(THttpClientOptions options = {});
    ~THttpBlockDownCenter();
    THttpBlockDownCenter(const THttpBlockDownCenter&) = delete;
    THttpBlockDownCenter& operator=(const THttpBlockDownCenter&) = delete;

    // Takes the proxy settings from the configuration once (a running transfer is cut);
    // without it the centre connects directly.
    void SetConfig(THttpConfigSource config);

    // An empty address leaves the stream untouched. Otherwise the stream is emptied, filled with
    // the reply and positioned at 0; it stays empty on any failure. A stop requested on `stop`,
    // before the download or during it, cuts it (no cut is lost between a check and the start).
    void Download(const std::string& url, platform::MemoryStream& stream, std::stop_token stop = {});

    // Cuts a download running on another thread (it ends with an empty stream); nothing happens
    // when none runs.
    void Disconnect();

    // Progress of the running download, on the thread that called Download.
    TWorkBeginEvent OnWorkBegin;
    TWorkEvent OnWork;
    TWorkEndEvent OnWorkEnd;

private:
    class Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace common

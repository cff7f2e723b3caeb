// One HTTP client that fetches an address into a stream.
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>

#include "common/download/HttpDownCenter.h"

namespace common::download {

struct WorkEvents {
    TWorkBeginEvent begin;
    TWorkEvent work;
    TWorkEndEvent end;
};

// One HTTP client: fetches an address into a stream, resuming after stalls with range requests
// that only continue the version of the file whose start is held (If-Range).
// Requests speak HTTP/1.0 without cookies and ask to keep the connection: while the server agrees,
// the next request goes over the same one (each request has a handle of its own; the connection
// waits in the multi handle between them). A stall, a cut or a failed reply closes it.
// Transfers run on one thread at a time; Cut and SetProxy may come from any thread.
class HttpTransfer {
public:
    explicit HttpTransfer(const THttpClientOptions& options);
    ~HttpTransfer();
    HttpTransfer(const HttpTransfer&) = delete;
    HttpTransfer& operator=(const HttpTransfer&) = delete;

    // New proxy settings for the transfers to come; a running transfer is cut.
    void SetProxy(const TProxySettings& proxy);

    // A transfer started with an epoch older than the current one is cut; Cut moves the epoch on.
    std::uint64_t Epoch() const { return epoch_.load(); }
    void Cut();

    // Fetches `url` into `dest` (emptied first). False on any failure, on a cut, and when the
    // server keeps stalling without sending anything new.
    bool GetWithResume(const std::string& url, platform::MemoryStream& dest, std::uint64_t epoch,
                       const WorkEvents& events);

private:
    struct Attempt;
    enum class End { Complete, Stalled, Failed, Cut };
    // `ifRange`: the validator a resumption (offset > 0) sends, when there is one.
    End RunAttempt(const std::string& url, std::uint64_t offset, const std::string& ifRange,
                   const TProxySettings& proxy, std::uint64_t epoch, Attempt& attempt);

    const THttpClientOptions options_;
    std::atomic<void*> multi_{nullptr};  // CURLM*, kept out of the header; made by the first transfer
    void* headers_ = nullptr;             // curl_slist*, the request's extra header lines
    std::atomic<std::uint64_t> epoch_{0};
    std::mutex proxyMutex_;
    TProxySettings proxy_;
};

}  // namespace common::download

// The download centres of the fundamentals deliverables, on the one centre of common/download.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "common/DataReq.h"
#include "common/SetwellCenter.h"
#include "common/download/HttpDownCenter.h"

// Each fundamentals deliverable runs centres of its own (this library is linked into each, so
// every deliverable gets its own singletons):
//
// | deliverable       | queued centre                         | blocking centre                       |
// |-------------------|---------------------------------------|---------------------------------------|
// | viewer            | THttpDownCenterFactory, with progress,| THttpBlockDownCenterFactory, freeable |
// |                   | each page file bounded by its kind    |                                       |
// | text viewer       | TTextViewDownCenter, no progress      | none                                  |
// | offline downloader| none                                  | NewOfflineDownloader, one per object  |
//
// All read with a 5000 ms stall time-out (a stall resumes with a range request) and take the
// on-line flag and the proxy settings from the process's configuration centre. The viewer's
// blocking centre fetches statement reports, one after another while the user waits: it gives a
// report up sooner (ReportClientOptions).
namespace f10 {

// A statement file unpacks to less than this; a container announcing more is damaged.
inline constexpr std::uint32_t kMaxReportFileSize = 100 * 1024;
// A packed report is smaller than what it unpacks to, give or take the container.
inline constexpr std::uint32_t kMaxPackedReportSize = 2 * kMaxReportFileSize;

// The most a packed file of `plain` bytes can take: zlib's worst case (bytes that do not
// compress) and the container's length field.
constexpr std::uint64_t PackedSizeBound(std::uint64_t plain) {
    return 4 + plain + (plain >> 12) + (plain >> 14) + (plain >> 25) + 13;
}
// A date list: the header, a stamp, a 16-bit count and at most that many four-byte dates.
inline constexpr std::uint64_t kMaxDateListFileSize = 11 + 4 + 2 + 65535 * 4;
// Any other page file: one security's or one channel's records, or one document. The largest the
// server makes (the market's financial rankings, a long announcement) unpack to a few MiB and
// pack to less.
inline constexpr std::uint64_t kMaxPackedPageFileSize = std::uint64_t{16} << 20;

// The largest reply a page file at `url` can be, packed as the server sends it, by the kind its
// name and module give: a date list, a statement report, any other page file; 0 for an address
// that names no fundamentals file.
std::uint64_t PageFileBound(const std::string& url);

// Client settings of every fundamentals centre.
common::THttpClientOptions F10ClientOptions();
// Client settings of the viewer's page downloads: as F10ClientOptions, and a reply fails once it
// is larger than its file can be (PageFileBound).
common::THttpClientOptions PageClientOptions();
// Client settings of the statement reports: a report fails after 5 s without a byte, or past 5 s
// plus its announced size at 4 KiB/s (a minute at most), and its body is bounded at what a packed
// report can be.
common::THttpClientOptions ReportClientOptions();

// The on-line flag and proxy settings through the process's own reference to the configuration
// centre, as every queued centre of these deliverables reads them.
common::THttpConfigSource ProcessConfigSource();

// The viewer's queued centre: one per deliverable, created on first use on the user-interface
// thread, shared by every data item; container forms follow its progress events.
class THttpDownCenterFactory {
public:
    static common::THttpDownCenter& GetHttpDownCenter();
    // Stops the centre, cuts a running transfer, waits for its worker and destroys it; the next
    // Get creates a new one. The viewer's shutdown calls it before the library is unloaded, so
    // that nothing of the library runs afterwards.
    static void FreeHttpDownCenter();
};

// The viewer's blocking centre (the analysis dialogs' statement reports, ReportClientOptions):
// created on first use without a configuration (direct connection until
// THttpBlockDownCenter::SetConfig).
class THttpBlockDownCenterFactory {
public:
    static common::THttpBlockDownCenter& GetHttpBlockDownCenter();
    static void FreeHttpBlockDownCenter();
};

// The text viewer's queued centre: as the viewer's, but nobody follows its progress.
class TTextViewDownCenter {
public:
    // The deliverable's one centre, created on first use; Free as for the viewer's.
    static TTextViewDownCenter& Get();
    static void Free();

    TTextViewDownCenter(common::THttpConfigSource config, common::THttpClientOptions options);

    void AddTask(common::TDataReq req) { centre_.AddTask(std::move(req)); }
    void StopAll() { centre_.StopAll(); }
    void ClearTasks() { centre_.ClearTasks(); }
    void ResetProxy() { centre_.ResetProxy(); }

private:
    common::THttpDownCenter centre_;
};

// The offline downloader's blocking centre, one per download object: the proxy settings of
// `config` when one is given (read once), else a direct connection.
std::unique_ptr<common::THttpBlockDownCenter> NewOfflineDownloader(const common::ICommonConfigCenter* config);

}  // namespace f10

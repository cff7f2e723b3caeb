// The download objects of the offline downloader: one per module run, one fetch plan per kind.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <string_view>

#include "common/SetwellCenter.h"
#include "common/download/HttpDownCenter.h"
#include "offline/OfflineModules.h"
#include "platform/Bytes.h"

// A download object is handed one module, then one period at a time and, for modules of
// securities, one code text at a time, and fetches the matching files into the cache tree that
// the fundamentals viewer reads ("Data/F10/<folder>/<code>/<name>", see common/F10CachePaths.h),
// under the same names, still packed as the server sent them.
//
// The cache rule: dated and content files are taken from the cache when there and never fetched
// twice. Index files (date lists, document title lists, news file lists and the newest title
// page) change on the server, so each is fetched again once per run while on line; when that
// fails the cached copy serves. A file taken from the cache is not written again. A file is
// written through a temporary file and a rename, and only when it unpacks and carries the class
// and kind the viewer expects of it (index files: the header their plan checks).
namespace stashel {

// What the download objects of one run share: the server, the proxy settings, which index files
// this run fetched already, and how many files it could not get.
class TOfflineSession {
public:
    // `baseUrl` ends with "/"; `config` (may be null: a direct connection) gives the proxy settings.
    TOfflineSession(std::string baseUrl, const common::ICommonConfigCenter* config, bool online = true);

    const std::string& BaseURL() const { return baseUrl_; }
    bool Online() const { return online_; }
    std::unique_ptr<common::THttpBlockDownCenter> NewDownloader() const;

    // True the first time an index file (a path below the cache root) is asked for in this run.
    bool FirstAskInRun(const std::string& relative);

    void CountFailure() { ++failures_; }
    int Failures() const { return failures_; }

private:
    std::string baseUrl_;
    const common::ICommonConfigCenter* config_;
    bool online_;
    std::mutex mutex_;
    std::set<std::string> refreshed_;
    std::atomic<int> failures_{0};
};

class TOfflineObject {
public:
    TOfflineObject(const TOfflineModule& module, TOfflineSession& session);
    virtual ~TOfflineObject();
    TOfflineObject(const TOfflineObject&) = delete;
    TOfflineObject& operator=(const TOfflineObject&) = delete;

    void SetPeriod(int period) { period_ = period; }
    // A code text that could leave its folder (see common::IsSafeCodeText) fetches nothing.
    void SetCode(std::string code) { code_ = std::move(code); }
    // From any thread: true makes a running plan stop before its next date, document, page or
    // article, and cuts the transfer in progress.
    void SetStopped(bool stopped);
    bool Stopped() const { return stopped_; }

    std::uint8_t Module() const { return module_.Module; }
    const std::string& Code() const { return code_; }
    int Period() const { return period_; }

    // Runs the module's fetch plan for the current period and code.
    void Download();

    // Called by the news plan after each article with (title count - 1, row + 2).
    using TProgress = std::function<void(int maximum, int position)>;
    void SetOnProgress(TProgress progress) { onProgress_ = std::move(progress); }

protected:
    enum class TFileKind { Index, Content };
    struct TFetched {
        platform::Bytes Packed;
        bool FromCache = false;
    };

    virtual void RunPlan() = 0;

    // The file from the cache or the server, by the cache rule above; empty when neither has it.
    TFetched GetFile(const std::string& name, TFileKind kind);
    // Writes a fetched file under `name` unless it came from the cache; false when it could not
    // be written (counted as a failure).
    bool Store(const std::string& name, const TFetched& file);
    // Gets a dated, extra, single or content file and stores it when the viewer would accept it.
    void FetchChecked(const std::string& name, std::string_view pattern);
    // Counts a file that could not be had (not when the user stopped the run).
    void Fail();
    void ReportProgress(int maximum, int position) const;
    bool CodeUsable() const;

    const TOfflineModule& module_;
    TOfflineSession& session_;

private:
    std::string Relative(const std::string& name) const;

    std::unique_ptr<common::THttpBlockDownCenter> downloader_;
    std::atomic<bool> stopped_{false};
    int period_ = 0;
    std::string code_;
    TProgress onProgress_;
};

// A new object for the module's plan; nullptr for a number without one.
std::unique_ptr<TOfflineObject> OfflineModuleFactory(int module, TOfflineSession& session);

// The news pages of a channel for a period: page 1 first, then the keys of the file list the
// period takes (see the news plan). `mode` and `keys` come from the channel's file list.
std::vector<int> NewsPages(int module, int period, int mode, const std::vector<int>& keys);

}  // namespace stashel

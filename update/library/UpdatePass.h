// One download pass of the update list: the ticked files, checked, into the update folder.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/VersionList.h"
#include "update/library/UpdateSource.h"

namespace common {
class THttpBlockDownCenter;
}

namespace updater {

struct TPassRow {
    common::TNewReleaseSoft record;
    bool ticked = true;
};

// What a pass reports while it runs, on the thread that runs it.
struct TPassEvents {
    std::function<void(std::size_t row)> rowStarted;  // the row is being handled
    std::function<void(const std::string& fileName, std::int64_t expected)> fileStarted;
    std::function<void(std::int64_t received, std::int64_t expected)> progress;
    std::function<void(std::size_t row)> rowDone;     // handled, also when not ticked
};

struct TPassResult {
    // Name and version of each file stored in the update folder, in row order.
    std::vector<common::TNewReleaseSoft> fetched;
    bool failed = false;  // a file failed and ended the pass
    std::string reason;   // why, when the user is to be told more than that the download failed
};

// Downloads the ticked rows one after another into the update folder, which it empties first.
// A file is stored only when its length equals its record's size and its detached signature
// ("<file>.sig" beside it on the server) verifies against the publisher's key; each gets at most
// three attempts. A file that fails ends the pass at once; a stop request ends it before the next row.
class TUpdatePass {
public:
    static constexpr int kAttempts = 3;

    explicit TUpdatePass(TUpdateSource source);
    ~TUpdatePass();
    TUpdatePass(const TUpdatePass&) = delete;
    TUpdatePass& operator=(const TUpdatePass&) = delete;

    // Runs on the calling thread.
    TPassResult Run(const std::vector<TPassRow>& rows, const std::atomic<bool>& stop, const TPassEvents& events);
    // Cuts a download running on another thread; the pass then fails.
    void Cut();

private:
    enum class FileEnd { Stored, Failed, BadSignature, NoKey, Refused, WrongSize };
    FileEnd FetchFile(const common::TNewReleaseSoft& record, const TPassEvents& events);

    TUpdateSource source_;
    std::unique_ptr<common::THttpBlockDownCenter> center_;
};

}  // namespace updater

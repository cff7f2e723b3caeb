// One run of the offline downloader: the checked modules over the chosen securities and periods.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "common/SetwellCenter.h"

namespace stashel {

class TOfflineObject;

// One checked module: what it runs over. Codes empty: the module runs once per period without a
// security.
struct TModuleJob {
    std::uint8_t Module = 0;
    std::string Caption;  // UTF-8
    std::vector<std::string> Codes;
    std::vector<int> Periods;
};

// What the run reports, on the thread that runs it.
struct TRunEvents {
    std::function<void(const std::string& status)> Status;     // UTF-8
    std::function<void(int maximum, int position)> Total;      // modules
    std::function<void(int maximum, int position)> Detail;     // securities, or a page's articles
};

struct TRunResult {
    int Modules = 0;      // checked modules handed to the run
    bool Stopped = false;
    bool Error = false;   // an error ended the run
    int Failures = 0;     // files that could not be had
};

// The end message of a run (UTF-8).
std::string EndMessage(const TRunResult& result);

// Every month value from the smaller to the larger of two (year * 100 + month), ascending.
std::vector<int> MonthRange(int first, int second);

class TDownloadRun {
public:
    // `baseUrl`: the fundamentals server, ending with "/"; `config` gives the proxy settings.
    TDownloadRun(std::string baseUrl, const common::ICommonConfigCenter* config, std::vector<TModuleJob> jobs,
                 TRunEvents events);

    // Runs every job in order, stopping at the next stop point after Stop().
    TRunResult Run();
    // From any thread: ends the run after the file in progress (whose transfer is cut).
    void Stop();

private:
    void RunModule(const TModuleJob& job, class TOfflineSession& session);

    std::string baseUrl_;
    const common::ICommonConfigCenter* config_;
    std::vector<TModuleJob> jobs_;
    TRunEvents events_;
    std::atomic<bool> stop_{false};
    std::mutex currentMutex_;  // guards current_
    TOfflineObject* current_ = nullptr;
};

}  // namespace stashel

// One run of the offline downloader over its checked modules.
#include "offline/DownloadRun.h"

#include <algorithm>
#include <exception>

#include "common/ChineseText.h"
#include "offline/OfflineObjects.h"

namespace stashel {
namespace {

// Works through the jobs in order on one session, downloading once per period or once per period
// and code, and reports through callbacks that may be empty. Stop reaches a run in two ways: a
// flag looked at between steps, and the current object, shared under a mutex. The session counts
// the failures, and EndMessage turns the result into the closing text.
std::string Status(const std::string& text) { return common::TChinese::ConvertString("正在更新：" + text); }

}  // namespace

std::string EndMessage(const TRunResult& result) {
    if (result.Stopped) return "数据下载已中止";
    // A stop outranks failures. An exception may leave the count at 0, so at least one failed file
    // is reported.
    if (result.Error || result.Failures > 0)
        return "数据下载未完成：" + std::to_string(std::max(result.Failures, 1)) + "个文件下载失败";
    if (result.Modules == 0) return "没有选择下载项";
    return "数据下载完成";
}

// Values are year * 100 + month, in either order: 202311 and 202402 give 202311, 202312, 202401
// and 202402, as 202313 to 202400 are no months.
std::vector<int> MonthRange(int first, int second) {
    std::vector<int> months;
    for (int value = std::min(first, second); value <= std::max(first, second); ++value)
        if (value % 100 >= 1 && value % 100 <= 12) months.push_back(value);
    return months;
}

TDownloadRun::TDownloadRun(std::string baseUrl, const common::ICommonConfigCenter* config,
                           std::vector<TModuleJob> jobs, TRunEvents events)
    : baseUrl_(std::move(baseUrl)), config_(config), jobs_(std::move(jobs)), events_(std::move(events)) {
    // Module paths are appended to the base address as they are.
    if (!baseUrl_.empty() && baseUrl_.back() != '/') baseUrl_ += '/';
}

void TDownloadRun::Stop() {
    // The flag goes up before the lock. RunModule publishes its object and then reads the flag
    // under the same lock, so a stop arriving in between still reaches the object.
    stop_ = true;
    std::lock_guard lock(currentMutex_);
    if (current_) current_->SetStopped(true);
}

TRunResult TDownloadRun::Run() {
    TRunResult result;
    result.Modules = static_cast<int>(jobs_.size());
    TOfflineSession session(baseUrl_, config_, true);
    if (events_.Total) events_.Total(result.Modules, 0);
    try {
        int done = 0;
        for (const auto& job : jobs_) {
            if (stop_) break;
            if (events_.Status) events_.Status(Status(job.Caption + "..."));
            RunModule(job, session);
            if (events_.Total) events_.Total(result.Modules, ++done);
        }
    } catch (...) {
        // Whatever went wrong, the run ends with its end message.
        result.Error = true;
    }
    // Fills the total bar after a stop or an error too.
    if (events_.Total) events_.Total(result.Modules, result.Modules);
    result.Stopped = stop_;
    result.Failures = session.Failures();
    return result;
}

void TDownloadRun::RunModule(const TModuleJob& job, TOfflineSession& session) {
    std::unique_ptr<TOfflineObject> object = OfflineModuleFactory(job.Module, session);
    // A module without an object is passed over, and Run still counts it as done.
    if (!object) return;
    {
        std::lock_guard lock(currentMutex_);
        current_ = object.get();
        if (stop_) object->SetStopped(true);
    }
    // Declared after the object and so destroyed before it, even on an exception: current_ is
    // cleared while the object still lives, and Stop cannot reach a deleted one.
    struct Release {
        TDownloadRun& run;
        ~Release() {
            std::lock_guard lock(run.currentMutex_);
            run.current_ = nullptr;
        }
    } release{*this};
    object->SetOnProgress(events_.Detail);
    for (int period : job.Periods) {
        if (stop_) return;
        object->SetPeriod(period);
        // Without codes the module is downloaded once per period, with an empty code.
        if (job.Codes.empty()) {
            object->SetCode({});
            if (events_.Status) events_.Status(Status("(" + std::to_string(period) + ")" + job.Caption));
            object->Download();
            continue;
        }
        const int count = static_cast<int>(job.Codes.size());
        if (events_.Detail) events_.Detail(count, 0);
        for (int i = 0; i < count; ++i) {
            if (events_.Detail) events_.Detail(count, i + 1);
            // Checked after the progress callback, so a stop made there prevents this download.
            if (stop_) return;
            const std::string& code = job.Codes[static_cast<std::size_t>(i)];
            object->SetCode(code);
            if (events_.Status)
                events_.Status(Status(code + "(" + std::to_string(period) + ")" + job.Caption));
            object->Download();
        }
    }
}

}  // namespace stashel

// The launcher's work: wait for the client, place the files, record their versions.
#include "update/launcher/LauncherWork.h"

#include <algorithm>
#include <system_error>

#include "common/UpdateFolder.h"
#include "platform/ProcessStart.h"

namespace launcher {
namespace fs = std::filesystem;

// Waits for the client, reads both version lists, places the files and records what was placed.
// The names still in the update folder link the last two steps: they decide which pending records
// enter the installed list. The pending list is deleted only after the installed list has been
// written, so a failed write leaves it in place.
void RecordPlacedVersions(const fs::path& programFolder, const common::TVersionList& pending,
                          const std::vector<std::string>& remaining) {
    const fs::path installedPath = common::InstalledListPath(programFolder);
    common::TVersionList installed = common::ReadVersionListFile(installedPath);
    bool waiting = false;
    for (const auto& record : pending.Records) {
        const std::string name = common::LocalUpdateFileName(record);
        if (name.empty()) continue;
        // With A and B pending and B still in the update folder, A is merged, B keeps its old
        // installed record, and both the old stamp and the pending list stay.
        if (std::find(remaining.begin(), remaining.end(), name) != remaining.end()) {
            waiting = true;
            continue;
        }
        common::MergeVersionRecord(installed.Records, record);
    }
    if (!waiting) installed.Stamp = pending.Stamp;
    const bool written = common::WriteLocalVersionList(installedPath, installed);
    if (written && !waiting) {
        std::error_code error;
        fs::remove(common::PendingListPath(programFolder), error);
    }
}

TLauncherReport RunLauncherJob(const TLauncherJob& job) {
    TLauncherReport report;
    const auto status = [&](const std::string& text) {
        if (job.status) job.status(text);
    };
    status("正在等待主程序关闭");
    report.client = WaitForClientToEnd(job.caption, job.waits, [&] { status("强制关闭主程序"); });

    status("读取本地版本文件");
    const common::TVersionList installed = common::ReadVersionListFile(common::InstalledListPath(job.programFolder));
    const fs::path pendingPath = common::PendingListPath(job.programFolder);
    std::error_code error;
    // Checked separately because reading gives a list object either way; without this flag a run
    // with no pending list would still overwrite the installed stamp.
    const bool hasPending = fs::is_regular_file(pendingPath, error);
    const common::TVersionList pending = common::ReadVersionListFile(pendingPath);

    TPlacementOptions placement;
    placement.programFolder = job.programFolder;
    // The order matters: a name found in both lists follows its pending record. The pointers refer
    // to locals that outlive the call.
    placement.lists = {&pending, &installed};
    placement.retryPasses = job.retryPasses;
    placement.retryPause = job.retryPause;
    placement.wait = job.wait;
    placement.status = status;
    placement.tell = job.tell;
    try {
        report.placement = PlaceUpdateFiles(placement);
        if (hasPending) RecordPlacedVersions(job.programFolder, pending, report.placement.remaining);
    } catch (...) {
        // The client is started again whatever happened here.
    }
    return report;
}

bool RestartClient(const fs::path& mainProgram, const std::vector<std::string>& arguments) {
    return platform::StartProgram(mainProgram.string(), arguments, mainProgram.parent_path()).has_value();
}

}  // namespace launcher

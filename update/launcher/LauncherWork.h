// The launcher's work: wait for the client, place the downloaded files, record their versions.
#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "common/VersionList.h"
#include "update/launcher/ClientWait.h"
#include "update/launcher/FilePlacement.h"

namespace launcher {

struct TLauncherJob {
    std::filesystem::path programFolder;
    std::string caption;  // the client's main window caption: the name of its single-instance lock
    TClientWaitTimes waits;
    int retryPasses = 100;
    std::chrono::milliseconds retryPause{1000};
    std::function<void(std::chrono::milliseconds)> wait;  // between retry passes; sleeps by default
    std::function<void(const std::string& status)> status;
    std::function<void(const std::string& title, const std::string& text, bool error)> tell;
};

struct TLauncherReport {
    TClientEnd client = TClientEnd::NotRunning;
    TPlacementReport placement;
};

// Waits for the client, places the files of the update folder where the pending list (else the
// installed list) puts them, and records in the installed list the versions whose files are in
// place. The status texts follow the steps: "正在等待主程序关闭", "强制关闭主程序" (only when the
// client had to be forced), "读取本地版本文件", "正在搜索文件", "正在处理" + each name.
TLauncherReport RunLauncherJob(const TLauncherJob& job);

// Takes the pending list's records into the installed list, but those whose file still waits in
// the update folder; the pending stamp only when none waits, and then the pending list goes.
void RecordPlacedVersions(const std::filesystem::path& programFolder, const common::TVersionList& pending,
                          const std::vector<std::string>& remaining);

// Starts the client again, in its own folder, with the arguments; false when it could not start.
bool RestartClient(const std::filesystem::path& mainProgram, const std::vector<std::string>& arguments);

}  // namespace launcher

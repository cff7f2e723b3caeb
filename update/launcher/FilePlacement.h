// Moving the downloaded files of the update folder into place, with retry passes.
#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "common/VersionList.h"

namespace launcher {

struct TPlacementOptions {
    std::filesystem::path programFolder;
    // Where each file goes: the first list that has a record of its name (the pending list, then
    // the installed list); a file without a record goes to the program folder.
    std::vector<const common::TVersionList*> lists;
    int retryPasses = 100;
    std::chrono::milliseconds retryPause{1000};
    std::function<void(std::chrono::milliseconds)> wait;              // sleeps by default
    std::function<void(const std::string& status)> status;            // "正在处理" + the name
    std::function<void(const std::string& title, const std::string& text, bool error)> tell;  // message boxes
};

struct TPlacementReport {
    std::vector<std::string> placed;     // local names
    std::vector<std::string> remaining;  // still in the update folder
    bool empty = true;                   // the update folder held nothing to place
};

// Places every file of the update folder (but the pending list): copied through a temporary file
// renamed over the target, keeping the target's rights, or, for a zip record, unpacked under the
// target folder; the download is deleted only once its replacement is in place. Files that fail
// are tried again in later passes; those left after the last pass stay in the update folder and
// the user is told to copy them by hand. A file whose folder lies outside the program folder is
// never placed and stays too, as does an archive refused for what it holds (an entry outside its
// folder, a link, past the limits, no archive at all): it is not tried again, and the user is told
// which. A new launcher is not placed by the running one: the user is told to move it after the
// main program has started. Before placing, the temporary files an earlier killed run left in the
// folders this run places into are removed.
TPlacementReport PlaceUpdateFiles(const TPlacementOptions& options);

}  // namespace launcher

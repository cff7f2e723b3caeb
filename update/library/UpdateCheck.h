// The version check: which server files to offer, the prompt, the list window, the hand-over to the launcher.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <vector>

#include "common/VersionList.h"

namespace updater {

// Results of the check.
enum TCheckResult : int {
    crLauncherStarted = 0,  // files fetched; the launcher waits for the program to end
    crNothingNew = 1,
    crDeclined = 2,         // declined, cancelled, nothing to record, or the launcher could not start
    crNotDue = 3,           // an optional update whose reminder is not due
    crOffline = 4,
    crFetchFailed = -2,     // the server's list could not be fetched or read
    crListError = -3,       // the list window failed while records were skipped; the launcher started
};

// What the list window ended with: 0 success, 2 closed without success, -3 an error; and the
// server's records of the files it stored in the update folder.
struct TListOutcome {
    int result = 2;
    std::vector<common::TNewReleaseSoft> fetched;
};

// What a check needs of the program and the user; the program's are in UpdaterProgram.h, tests
// give their own.
struct TUpdateCheckServices {
    std::filesystem::path programFolder;
    std::function<bool()> online;
    std::function<std::optional<common::TVersionList>()> fetchServerList;
    // The reminder of optional updates, and the prompt (true for "是"); the prompt stores the reminder.
    std::function<bool()> reminderDue;
    std::function<bool()> askUser;
    std::function<TListOutcome(const std::vector<common::TNewReleaseSoft>& offered)> runListWindow;
    // Starts the launcher; false when it could not be started.
    std::function<bool()> startLauncher;
};

// Compares the installed list with the server's and lets the user fetch what is newer. Records
// whose name is not one file or whose folder lies outside the program folder are never offered.
// Versions reach the installed list only for files already in place: records merged without a
// download are written at once; fetched files go to the launcher with the pending list, and the
// launcher records them once they are placed.
int RunUpdateCheck(const TUpdateCheckServices& services);

// The server records that are missing from the installed list or newer there (names compare
// exactly), without those that may not be placed, and only the first record of each target file
// (folder and name without regard to case).
std::vector<common::TNewReleaseSoft> UpdateCandidates(const std::filesystem::path& programFolder,
                                                      const common::TVersionList& installed,
                                                      const common::TVersionList& server);

}  // namespace updater

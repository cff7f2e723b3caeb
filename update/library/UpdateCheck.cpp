// The version check: candidates, reminders, the list window and the hand-over to the launcher.
#include "update/library/UpdateCheck.h"

#include <algorithm>
#include <set>
#include <string>
#include <system_error>

#include "common/UpdateFolder.h"

namespace updater {
namespace {

using common::TNewReleaseSoft;

// A kind-1 record is offered only where its file is already installed.
bool TargetFileExists(const std::filesystem::path& programFolder, const TNewReleaseSoft& record) {
    const auto folder = common::TargetFolderOf(programFolder, record.TargetDir);
    std::error_code error;
    return folder && std::filesystem::exists(*folder / common::LocalUpdateFileName(record), error);
}

std::string LowerAscii(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return text;
}

}  // namespace

std::vector<TNewReleaseSoft> UpdateCandidates(const std::filesystem::path& programFolder,
                                              const common::TVersionList& installed, const common::TVersionList& server) {
    std::vector<TNewReleaseSoft> candidates;
    // One record per target file: a name repeated, in any case, would download the same file again
    // (the folder on disk is found in any case), so the first record of a target decides.
    std::set<std::string> targets;
    for (const auto& record : server.Records) {
        const std::string name = common::LocalUpdateFileName(record);
        const auto folder = common::TargetFolderOf(programFolder, record.TargetDir);
        if (name.empty() || !folder) continue;
        if (!targets.insert(LowerAscii((*folder / name).string())).second) continue;
        const auto present = common::FindVersionRecord(installed.Records, record.FileName);
        if (!present || record.Version > present->Version) candidates.push_back(record);
    }
    return candidates;
}

int RunUpdateCheck(const TUpdateCheckServices& s) {
    if (!s.online || !s.online()) return crOffline;
    const auto installedPath = common::InstalledListPath(s.programFolder);
    const common::TVersionList installed = common::ReadLocalVersionList(installedPath);
    const auto server = s.fetchServerList ? s.fetchServerList() : std::nullopt;
    if (!server) return crFetchFailed;

    std::vector<TNewReleaseSoft> candidates = UpdateCandidates(s.programFolder, installed, *server);
    if (candidates.empty()) {
        common::WriteLocalVersionList(installedPath, {server->Stamp, installed.Records});
        return crNothingNew;
    }

    std::vector<TNewReleaseSoft> skipped;
    std::erase_if(candidates, [&](const TNewReleaseSoft& r) {
        if (r.Kind != common::kKindWhereTargetExists || TargetFileExists(s.programFolder, r)) return false;
        skipped.push_back(r);
        return true;
    });

    int result = crNothingNew;
    std::size_t offered = 0;
    std::vector<TNewReleaseSoft> merged;
    if (!candidates.empty()) {
        offered = candidates.size();
        const bool mandatory = std::any_of(candidates.begin(), candidates.end(),
                                           [](const TNewReleaseSoft& r) { return r.Kind != common::kKindOptional; });
        if (!mandatory) {
            if (!s.reminderDue || !s.reminderDue()) return crNotDue;
            if (!s.askUser || !s.askUser()) return crDeclined;
        }
        TListOutcome outcome = s.runListWindow ? s.runListWindow(candidates) : TListOutcome{};
        result = outcome.result;
        merged = std::move(outcome.fetched);
    }
    const std::size_t fetched = merged.size();
    merged.insert(merged.end(), skipped.begin(), skipped.end());
    if (merged.empty()) return crDeclined;

    common::TVersionList next = installed;
    for (const auto& record : merged) common::MergeVersionRecord(next.Records, record);
    // The server's stamp only once every offered file came.
    next.Stamp = offered > fetched ? installed.Stamp : server->Stamp;

    if (result != crLauncherStarted && result != crListError) {
        // Nothing to place: the merged records are in place already.
        common::WriteLocalVersionList(installedPath, next);
        return result;
    }
    // The launcher records each version once its file is in place.
    if (!common::WriteLocalVersionList(common::PendingListPath(s.programFolder), next)) return crDeclined;
    if (!s.startLauncher || !s.startLauncher()) return crDeclined;  // the files stay for the next try
    return result;
}

}  // namespace updater

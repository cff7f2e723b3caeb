// The update folder of an installation and the rules that the updater and the launcher share.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "common/VersionList.h"
#include "platform/Export.h"

// The updater downloads the files of an update into the installation's update folder, beside
// them its pending list (the installed list as it will be once every file is in place), and starts
// the launcher; the launcher moves each file to its record's folder and records in the installed
// list only the versions whose files are in place. Both read record names and target folders from
// a server, so both place files only through these rules.
namespace common {

inline constexpr char kUpdateFolderName[] = "Update";
inline constexpr char kInstalledListFile[] = "System\\FileV2.Dat";
// The pending list has a name of its own: it is never taken for a downloaded file.
inline constexpr char kPendingListName[] = "FileV2.Pending";
// The launcher program, in the program folder.
inline constexpr char kLauncherFileName[] = "pellion";

COMMON_API std::filesystem::path InstalledListPath(const std::filesystem::path& programFolder);
COMMON_API std::filesystem::path UpdateFolderPath(const std::filesystem::path& programFolder);
COMMON_API std::filesystem::path PendingListPath(const std::filesystem::path& programFolder);

// A folder as the user is told of it in messages: ending with a separator.
COMMON_API std::string FolderText(const std::filesystem::path& folder);

// A record's file name names one file only when it holds something besides dots and blanks, holds
// no "/", "\", ".." or NUL, and is not the pending list's; any other name is never downloaded or placed.
COMMON_API bool IsSafeUpdateFileName(std::string_view name);

// The record's file name as a local file name (UTF-8); empty when the name is not safe.
COMMON_API std::string LocalUpdateFileName(const TNewReleaseSoft& record);

// The folder that receives a record's file: the program folder for an empty target, else the
// target (backslashes as separators) resolved explicitly against the program folder, spelled as
// it already exists on disk. Nothing when it would lie outside the program folder: an absolute
// folder elsewhere, a relative one that climbs out with "..", or one reached through a link.
COMMON_API std::optional<std::filesystem::path> TargetFolderOf(const std::filesystem::path& programFolder,
                                                               std::string_view targetDir);

}  // namespace common

// The launcher: its replacement by a downloaded one, and its start once the files are downloaded.
#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>

namespace updater {

// The full file name of the running main program.
std::filesystem::path MainProgramFile();

// Starts the launcher of the program folder with the main program's file, the main window's
// caption and the program folder ("--root"), in the program folder, without handing it any open
// descriptor; the caller's current folder stays as it is. False when it could not be started.
bool StartLauncher(const std::filesystem::path& programFolder, const std::filesystem::path& mainProgram,
                   const std::string& caption);

// What the replacement of the launcher needs besides the folder: the pause between tries and
// where its two warnings go.
struct TLauncherReplacement {
    std::chrono::milliseconds retryPause{500};
    std::function<void(const std::string& text)> warn;
};

// A launcher downloaded into the update folder cannot replace itself while it runs, so the list
// window puts it in place when it closes: the old launcher must be replaceable (else the first
// warning), then the new one is copied over it, keeping it a program, and its download removed
// (else the second warning). Each step is tried up to 6 times. Nothing happens without a
// downloaded launcher.
void ReplaceLauncherFromUpdate(const std::filesystem::path& programFolder, const TLauncherReplacement& how);

}  // namespace updater

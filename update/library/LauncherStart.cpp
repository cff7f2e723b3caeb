// The launcher: its replacement by a downloaded one, and its start.
#include "update/library/LauncherStart.h"

#include <unistd.h>

#include <thread>

#include "common/UpdateFolder.h"
#include "platform/Paths.h"
#include "platform/ProcessStart.h"

namespace updater {
namespace fs = std::filesystem;

namespace {

// Swaps in a downloaded launcher and starts the launcher with the arguments it needs to bring the
// client back. The replacement first checks that the folder permits a rename, then copies, and
// repeats each step through the same helper. Failure of either step is only reported through the
// warning callback, not returned to the caller.
constexpr int kTries = 6;

// Pauses only between tries: with a pause of 500 ms, a lasting failure blocks the calling thread
// for 5 × 500 = 2500 ms plus the steps themselves.
bool TryRepeatedly(const TLauncherReplacement& how, const std::function<bool()>& step) {
    for (int attempt = 0; attempt < kTries; ++attempt) {
        if (attempt > 0) std::this_thread::sleep_for(how.retryPause);
        if (step()) return true;
    }
    return false;
}

}  // namespace

fs::path MainProgramFile() {
    // The error_code form gives an empty path instead of throwing when the link cannot be read.
    std::error_code error;
    return fs::read_symlink("/proc/self/exe", error);
}

bool StartLauncher(const fs::path& programFolder, const fs::path& mainProgram, const std::string& caption) {
    std::error_code error;
    // Made absolute because the launcher starts inside this folder, where a relative root such as
    // "app" would be looked up as app/app.
    const fs::path folder = fs::absolute(programFolder, error);
    const fs::path launcher = platform::ResolvePath(folder, common::kLauncherFileName);
    return platform::StartProgram(launcher.string(), {mainProgram.string(), caption, "--root", folder.string()}, folder)
        .has_value();
}

void ReplaceLauncherFromUpdate(const fs::path& programFolder, const TLauncherReplacement& how) {
    const fs::path download = common::UpdateFolderPath(programFolder) / common::kLauncherFileName;
    std::error_code error;
    if (!fs::is_regular_file(download, error)) return;
    const fs::path launcher = platform::ResolvePath(programFolder, common::kLauncherFileName);
    const std::string folder = common::FolderText(programFolder);

    // The old launcher is replaced by renaming over it: the folder must let that happen.
    const bool replaceable = TryRepeatedly(how, [&] { return ::access(programFolder.c_str(), W_OK | X_OK) == 0; });
    // The copy is still tried after this warning, so the user can clear the obstacle before
    // returning from it.
    if (!replaceable && how.warn)
        how.warn("可能由于文件正在被占用或其他异常原因\r\n文件" + folder + common::kLauncherFileName +
                 "删除失败\r\n请您手动删除该文件后点击确定");

    // Noted before the copy, because afterwards the launcher exists either way.
    const bool hadLauncher = fs::is_regular_file(launcher, error);
    const bool moved = TryRepeatedly(how, [&] {
        if (!platform::CopyFileAtomic(download, launcher)) return false;
        // It keeps the old launcher's rights; a first launcher may run wherever it may be read.
        if (!hadLauncher) {
            // Execute rights follow the read rights: 0644 becomes 0755, and 0640 becomes 0750.
            const fs::perms read = fs::status(launcher, error).permissions();
            fs::perms run = fs::perms::owner_exec;
            if ((read & fs::perms::group_read) != fs::perms::none) run |= fs::perms::group_exec;
            if ((read & fs::perms::others_read) != fs::perms::none) run |= fs::perms::others_exec;
            fs::permissions(launcher, run, fs::perm_options::add, error);
        }
        fs::remove(download, error);
        return true;
    });
    if (!moved && how.warn)
        how.warn("可能由于文件夹只读属性或其他异常原因\r\n文件" + folder + "Update/" + common::kLauncherFileName +
                 "拷贝失败\r\n请您手动将该文件剪切到" + folder + "目录下");
}

}  // namespace updater

// Moving the downloaded files of the update folder into place.
#include "update/launcher/FilePlacement.h"

#include <algorithm>
#include <optional>
#include <system_error>
#include <thread>

#include "common/UpdateFolder.h"
#include "common/Zip.h"
#include "platform/Paths.h"

namespace launcher {
namespace fs = std::filesystem;
namespace {

enum class Outcome { Placed, Retry, Refused, Dropped };

std::optional<common::TNewReleaseSoft> RecordOf(const TPlacementOptions& options, const std::string& name) {
    for (const common::TVersionList* list : options.lists) {
        if (!list) continue;
        for (const auto& record : list->Records)
            if (common::LocalUpdateFileName(record) == name) return record;
    }
    return std::nullopt;
}

// The downloaded files, in folder order; sub-folders, the pending list and the temporary files of
// an interrupted write are not downloads.
std::vector<std::string> Downloads(const fs::path& folder) {
    std::vector<std::string> names;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(folder, error)) {
        const std::string name = entry.path().filename().string();
        if (!entry.is_regular_file(error) || name == common::kPendingListName || platform::IsLeftoverTempFile(name))
            continue;
        names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    return names;
}

Outcome PlaceOne(const TPlacementOptions& options, const fs::path& updateFolder, const std::string& name,
                 std::shared_ptr<common::IZip>& zip) {
    const fs::path source = updateFolder / name;
    fs::path folder = options.programFolder;
    bool zipped = false;
    if (const auto record = RecordOf(options, name)) {
        const auto target = common::TargetFolderOf(options.programFolder, record->TargetDir);
        if (!target) return Outcome::Refused;
        folder = *target;
        zipped = record->Zipped != 0;
    }
    std::error_code error;
    fs::create_directories(folder, error);
    const bool done = zipped ? zip->UnzipAll(source, folder) : platform::CopyFileAtomic(source, folder / name);
    if (!done) return Outcome::Retry;
    fs::remove(source, error);  // a download that cannot be deleted counts as placed all the same
    return Outcome::Placed;
}

}  // namespace

TPlacementReport PlaceUpdateFiles(const TPlacementOptions& options) {
    TPlacementReport report;
    const fs::path updateFolder = common::UpdateFolderPath(options.programFolder);
    std::vector<std::string> names = Downloads(updateFolder);
    report.empty = names.empty();
    if (names.empty()) return report;
    if (options.status) options.status("正在搜索文件");

    // Zip entries are refused as a whole when one would land outside the target folder.
    auto zip = common::CreateZip();
    std::vector<std::string> refused;
    std::vector<std::string> kept;  // the new launcher: moved by hand
    const std::string folderText = common::FolderText(options.programFolder);
    bool first = true;
    bool retry = false;
    int passes = 0;
    while (first || (retry && !names.empty() && passes < options.retryPasses)) {
        if (!first) {
            if (options.wait) options.wait(options.retryPause);
            else std::this_thread::sleep_for(options.retryPause);
            ++passes;
        }
        retry = false;
        // From the last name to the first, as the folder listed them.
        for (auto it = names.end(); it != names.begin();) {
            --it;
            const std::string name = *it;
            if (options.status) options.status("正在处理" + name);
            Outcome outcome = Outcome::Retry;
            if (name == common::kLauncherFileName) {
                // The running launcher cannot replace itself.
                if (first && options.tell)
                    options.tell("警告",
                                 "可能由于文件夹只读属性或其他异常原因\r\n文件" + common::FolderText(updateFolder) + name +
                                     "拷贝失败\r\n请您在主程序启动后手动将该文件剪切到" + folderText + "目录下",
                                 false);
                outcome = Outcome::Dropped;
            } else {
                try {
                    outcome = PlaceOne(options, updateFolder, name, zip);
                } catch (...) {
                    outcome = Outcome::Retry;
                }
            }
            switch (outcome) {
                case Outcome::Placed: report.placed.push_back(name); it = names.erase(it); break;
                case Outcome::Refused: refused.push_back(name); it = names.erase(it); break;
                case Outcome::Dropped: kept.push_back(name); it = names.erase(it); break;
                case Outcome::Retry: retry = true; break;
            }
        }
        first = false;
    }
    report.remaining = names;
    report.remaining.insert(report.remaining.end(), refused.begin(), refused.end());
    report.remaining.insert(report.remaining.end(), kept.begin(), kept.end());
    if (!names.empty() && options.tell) options.tell("错误", "复制文件出错，请手工复制Update目录下的文件", true);
    if (!refused.empty() && options.tell) {
        std::string list;
        for (const auto& name : refused) list += (list.empty() ? "" : "、") + name;
        options.tell("错误", "升级文件" + list + "的目标目录不在程序目录下，未安装", true);
    }
    return report;
}

}  // namespace launcher

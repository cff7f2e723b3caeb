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

enum class Outcome { Placed, Retry, Refused, BadArchive, Dropped };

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

// Where a download goes and whether it is unpacked there; nothing when its folder lies outside.
struct TPlace {
    fs::path folder;
    bool zipped = false;
};
std::optional<TPlace> PlaceOf(const TPlacementOptions& options, const std::string& name) {
    const auto record = RecordOf(options, name);
    if (!record) return TPlace{options.programFolder, false};
    const auto target = common::TargetFolderOf(options.programFolder, record->TargetDir);
    if (!target) return std::nullopt;
    return TPlace{*target, record->Zipped != 0};
}

// The temporary files an earlier, killed run left where this one places files: copies and zip
// entries are written beside their targets first. Only those folders, not below them.
void RemoveEarlierLeftovers(const TPlacementOptions& options, const std::vector<std::string>& names) {
    std::vector<fs::path> folders{options.programFolder, common::InstalledListPath(options.programFolder).parent_path()};
    for (const auto& name : names)
        if (const auto place = PlaceOf(options, name)) folders.push_back(place->folder);
    std::sort(folders.begin(), folders.end());
    folders.erase(std::unique(folders.begin(), folders.end()), folders.end());
    std::error_code error;
    for (const auto& folder : folders) {
        std::vector<fs::path> doomed;
        for (const auto& entry : fs::directory_iterator(folder, error))
            if (entry.symlink_status(error).type() == fs::file_type::regular &&
                platform::IsLeftoverTempFile(entry.path().filename().string()))
                doomed.push_back(entry.path());
        for (const auto& file : doomed) fs::remove(file, error);
    }
}

Outcome PlaceOne(const TPlacementOptions& options, const fs::path& updateFolder, const std::string& name,
                 std::shared_ptr<common::IZip>& zip) {
    const fs::path source = updateFolder / name;
    const auto place = PlaceOf(options, name);
    if (!place) return Outcome::Refused;
    std::error_code error;
    fs::create_directories(place->folder, error);
    const bool done =
        place->zipped ? zip->UnzipAll(source, place->folder) : platform::CopyFileAtomic(source, place->folder / name);
    // An archive refused for what it holds stays refused, however often it is tried.
    if (!done) return place->zipped && zip->LastUnzipRefused() ? Outcome::BadArchive : Outcome::Retry;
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
    RemoveEarlierLeftovers(options, names);

    // Zip entries are refused as a whole when one would land outside the target folder.
    auto zip = common::CreateZip();
    std::vector<std::string> refused;
    std::vector<std::string> badArchives;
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
                case Outcome::BadArchive: badArchives.push_back(name); it = names.erase(it); break;
                case Outcome::Dropped: kept.push_back(name); it = names.erase(it); break;
                case Outcome::Retry: retry = true; break;
            }
        }
        first = false;
    }
    report.remaining = names;
    report.remaining.insert(report.remaining.end(), refused.begin(), refused.end());
    report.remaining.insert(report.remaining.end(), badArchives.begin(), badArchives.end());
    report.remaining.insert(report.remaining.end(), kept.begin(), kept.end());
    const auto listed = [](const std::vector<std::string>& files) {
        std::string list;
        for (const auto& name : files) list += (list.empty() ? "" : "、") + name;
        return list;
    };
    if (!names.empty() && options.tell) options.tell("错误", "复制文件出错，请手工复制Update目录下的文件", true);
    if (!refused.empty() && options.tell)
        options.tell("错误", "升级文件" + listed(refused) + "的目标目录不在程序目录下，未安装", true);
    if (!badArchives.empty() && options.tell)
        options.tell("错误", "升级文件" + listed(badArchives) + "不是可以安装的压缩包，未安装", true);
    return report;
}

}  // namespace launcher

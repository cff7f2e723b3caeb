// The update folder of an installation: its places, safe file names and target folders.
#include "common/UpdateFolder.h"

#include <algorithm>
#include <system_error>

#include "platform/GbText.h"
#include "platform/Paths.h"

namespace common {
namespace fs = std::filesystem;
namespace {

// True when `path` is `base` or lies below it, comparing whole parts.
bool IsWithin(const fs::path& path, const fs::path& base) {
    auto p = path.begin();
    for (auto b = base.begin(); b != base.end(); ++b, ++p) {
        if (b->empty()) continue;  // a trailing separator of the base
        if (p == path.end() || *p != *b) return false;
    }
    return true;
}

fs::path WithoutTrailingSeparator(const fs::path& folder) {
    fs::path normal = folder.lexically_normal();
    if (!normal.has_filename() && normal.has_parent_path() && normal != normal.root_path()) normal = normal.parent_path();
    return normal;
}

}  // namespace

fs::path InstalledListPath(const fs::path& programFolder) {
    return platform::ResolvePath(programFolder, kInstalledListFile);
}

fs::path UpdateFolderPath(const fs::path& programFolder) { return platform::ResolvePath(programFolder, kUpdateFolderName); }

fs::path PendingListPath(const fs::path& programFolder) { return UpdateFolderPath(programFolder) / kPendingListName; }

std::string FolderText(const fs::path& folder) {
    std::string text = folder.string();
    if (text.empty() || text.back() != '/') text += '/';
    return text;
}

bool IsSafeUpdateFileName(std::string_view name) {
    // "." and the like name the folder itself, never a file in it.
    return name.find_first_not_of(". ") != std::string_view::npos &&
           name.find_first_of(std::string_view("/\\\0", 3)) == std::string_view::npos &&
           name.find("..") == std::string_view::npos && name != kPendingListName;
}

std::string LocalUpdateFileName(const TNewReleaseSoft& record) {
    // Checked as it will be used on disk: in GBK a backslash byte may be the second half of a character.
    if (record.FileName.find('\0') != std::string::npos) return {};
    std::string name = platform::GbToUtf8(record.FileName);
    return IsSafeUpdateFileName(name) ? name : std::string();
}

std::optional<fs::path> TargetFolderOf(const fs::path& programFolder, std::string_view targetDir) {
    const fs::path base = WithoutTrailingSeparator(programFolder);
    std::string text = platform::GbToUtf8(targetDir);
    if (text.find('\0') != std::string::npos) return std::nullopt;
    std::replace(text.begin(), text.end(), '\\', '/');
    // A drive ("C:/...") names a folder of another system, never one of this installation.
    if (text.size() >= 2 && text[1] == ':') return std::nullopt;

    fs::path relative;
    if (!text.empty() && text.front() == '/') {
        const fs::path absolute = WithoutTrailingSeparator(fs::path(text));
        if (!IsWithin(absolute, base)) return std::nullopt;
        relative = absolute.lexically_relative(base);
    } else {
        relative = fs::path(text).lexically_normal();
        if (!relative.empty() && *relative.begin() == "..") return std::nullopt;
    }
    const fs::path folder = relative.empty() || relative == "." ? base : platform::ResolvePath(base, relative.string());

    // A link on the way may lead anywhere: what exists of the folder must still be inside.
    std::error_code error;
    const fs::path real = fs::weakly_canonical(folder, error);
    const fs::path realBase = fs::weakly_canonical(base, error);
    if (error || !IsWithin(real, realBase)) return std::nullopt;
    return folder;
}

}  // namespace common

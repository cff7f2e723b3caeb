// The root folder and paths below it.
#include "platform/Paths.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <mutex>
#include <random>
#include <system_error>
#include <vector>

#include "platform/AsciiCase.h"
#include "platform/FileRead.h"

namespace platform {
namespace {

std::mutex g_rootMutex;
fs::path g_root;

fs::path ExecutableFolder() {
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec) return fs::current_path(ec);
    return exe.parent_path();
}

// ASCII only, whatever the locale: bytes of GBK names must stay as they are.
std::string Lower(std::string_view s) {
    std::string r(s);
    for (auto& c : r) c = AsciiLower(c);
    return r;
}

// The parts of a relative path: '\\' and '/' both separate, "." and empty parts go, and ".."
// removes the part before it but never climbs above the base.
std::vector<std::string_view> RelativeParts(std::string_view rel) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    while (start <= rel.size()) {
        std::size_t end = rel.find_first_of("/\\", start);
        if (end == std::string_view::npos) end = rel.size();
        std::string_view part = rel.substr(start, end - start);
        start = end + 1;
        if (part.empty() || part == ".") continue;
        if (part == "..") {
            if (!parts.empty()) parts.pop_back();
            continue;
        }
        parts.push_back(part);
    }
    return parts;
}

// Canonical spelling of the folders the system creates, so that a folder created
// from one spelling of a path keeps a tidy name whichever spelling came first.
struct FolderSpelling {
    std::string_view lower;
    std::string_view canonical;
};
constexpr std::array kFolderTable{
    FolderSpelling{"data", "Data"},       FolderSpelling{"system", "System"},
    FolderSpelling{"update", "Update"},   FolderSpelling{"help", "Help"},
    FolderSpelling{"now", "Now"},         FolderSpelling{"his2", "His2"},
    FolderSpelling{"min", "Min"},         FolderSpelling{"min2", "Min2"},
    FolderSpelling{"day", "Day"},         FolderSpelling{"sh", "SH"},
    FolderSpelling{"sz", "SZ"},           FolderSpelling{"fund", "Fund"},
    FolderSpelling{"stock", "Stock"},     FolderSpelling{"index", "Index"},
    FolderSpelling{"debt", "Debt"},       FolderSpelling{"f10", "F10"},
    FolderSpelling{"group", "Group"},     FolderSpelling{"temp", "Temp"},
    FolderSpelling{"im", "IM"},           FolderSpelling{"deal2", "Deal2"},
    FolderSpelling{"newsdata", "NewsData"}, FolderSpelling{"minedata", "MineData"},
    FolderSpelling{"privateplacement", "PrivatePlacement"}, FolderSpelling{"maz", "Maz"},
};

std::string CanonicalFolder(std::string_view part) {
    std::string low = Lower(part);
    for (const auto& f : kFolderTable)
        if (f.lower == low) return std::string(f.canonical);
    return std::string(part);
}

// The existing entry of `dir` whose name equals `part` ignoring case, or empty.
std::string FindEntry(const fs::path& dir, std::string_view part) {
    std::error_code ec;
    if (fs::exists(dir / std::string(part), ec)) return std::string(part);
    std::string low = Lower(part);
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        std::string name = it->path().filename().string();
        if (Lower(name) == low) return name;
    }
    return {};
}

}  // namespace

fs::path RootFolder() {
    std::lock_guard lock(g_rootMutex);
    if (g_root.empty()) g_root = ExecutableFolder();
    return g_root;
}

void SetRootFolder(const fs::path& folder) {
    std::error_code ec;
    fs::path abs = fs::absolute(folder, ec);
    std::lock_guard lock(g_rootMutex);
    g_root = ec ? folder : abs.lexically_normal();
}

bool ApplyRootOption(int argc, const char* const* argv) {
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        if (arg == "--root" && i + 1 < argc) {
            SetRootFolder(argv[i + 1]);
            return true;
        }
        if (arg.starts_with("--root=")) {
            SetRootFolder(std::string(arg.substr(7)));
            return true;
        }
    }
    return false;
}

fs::path ResolvePath(const fs::path& base, std::string_view relative) {
    const std::vector<std::string_view> parts = RelativeParts(relative);
    fs::path result = base;
    bool onDisk = true;  // while true, `result` exists and its entries can be looked up
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const bool last = i + 1 == parts.size();
        std::string name;
        if (onDisk) name = FindEntry(result, parts[i]);
        if (name.empty()) {
            onDisk = false;
            name = last ? std::string(parts[i]) : CanonicalFolder(parts[i]);
        }
        result /= name;
    }
    return result;
}

fs::path LocalPath(std::string_view relative) { return ResolvePath(RootFolder(), relative); }

bool MatchMask(std::string_view name, std::string_view mask) {
    // Iterative wildcard match with backtracking on the last '*'.
    std::size_t n = 0, m = 0, starM = std::string_view::npos, starN = 0;
    auto eq = [](char a, char b) { return AsciiLower(a) == AsciiLower(b); };
    while (n < name.size()) {
        if (m < mask.size() && (mask[m] == '?' || (mask[m] != '*' && eq(mask[m], name[n])))) {
            ++n, ++m;
        } else if (m < mask.size() && mask[m] == '*') {
            starM = m++;
            starN = n;
        } else if (starM != std::string_view::npos) {
            m = starM + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    while (m < mask.size() && mask[m] == '*') ++m;
    return m == mask.size();
}

bool EnsureParentFolder(const fs::path& file) {
    std::error_code ec;
    fs::path dir = file.parent_path();
    if (dir.empty()) return true;
    fs::create_directories(dir, ec);
    return fs::is_directory(dir, ec);
}

namespace {

constexpr std::string_view kTempMark = ".~tmp";
constexpr std::size_t kTempDigits = 8;

// Makes the folder's entry of a renamed file last; failures only lose that extra safety.
void FlushFolder(const fs::path& folder) {
    const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

fs::path TempFileBeside(const fs::path& file) {
    static thread_local std::mt19937 rng{std::random_device{}()};
    static constexpr char kHex[] = "0123456789abcdef";
    std::string suffix(kTempMark);
    std::uint32_t bits = rng();
    for (std::size_t i = 0; i < kTempDigits; ++i, bits >>= 4) suffix += kHex[bits & 0xF];
    fs::path temp = file;
    temp += suffix;
    return temp;
}

bool IsLeftoverTempFile(std::string_view name) {
    if (name.size() <= kTempMark.size() + kTempDigits) return false;
    const std::string_view tail = name.substr(name.size() - kTempMark.size() - kTempDigits);
    if (!tail.starts_with(kTempMark)) return false;
    return std::all_of(tail.begin() + static_cast<std::ptrdiff_t>(kTempMark.size()), tail.end(),
                       [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

int RemoveLeftoverTempFiles(const fs::path& folder) {
    std::vector<fs::path> doomed;
    std::error_code ec;
    for (fs::recursive_directory_iterator it(folder, fs::directory_options::skip_permission_denied, ec), end;
         !ec && it != end; it.increment(ec)) {
        std::error_code typeError;
        if (it->symlink_status(typeError).type() == fs::file_type::regular &&
            IsLeftoverTempFile(it->path().filename().string()))
            doomed.push_back(it->path());
    }
    int removed = 0;
    for (const auto& file : doomed) removed += fs::remove(file, ec) ? 1 : 0;
    return removed;
}

namespace {

bool WriteAll(int fd, const char* p, std::size_t left) {
    while (left > 0) {
        const ssize_t n = ::write(fd, p, left);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    return true;
}

// Writes a new file beside `file` with `fill`, then renames it over `file`. The rights are given at
// creation (`mode`, before the umask), or taken over from the file replaced when `keep` is set.
bool ReplaceThroughTemp(const fs::path& file, mode_t mode, bool keep, FileSync sync,
                        const std::function<bool(int fd)>& fill) {
    if (!EnsureParentFolder(file)) return false;
    const fs::path temp = TempFileBeside(file);
    // A private file is never readable by others, not even empty.
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    if (fd < 0) return false;
    bool ok = true;
    struct stat old {};
    if (keep && ::stat(file.c_str(), &old) == 0 && S_ISREG(old.st_mode)) ok = ::fchmod(fd, old.st_mode & 07777) == 0;
    ok = ok && fill(fd);
    if (ok && sync == FileSync::Flush && ::fsync(fd) != 0) ok = false;
    if (::close(fd) != 0) ok = false;
    std::error_code ec;
    if (!ok) {
        fs::remove(temp, ec);
        return false;
    }
    fs::rename(temp, file, ec);  // rename replaces a read-only file too: only the folder's rights count
    if (ec) {
        fs::remove(temp, ec);
        return false;
    }
    if (sync == FileSync::Flush) FlushFolder(file.parent_path());
    return true;
}

}  // namespace

bool WriteFileAtomic(const fs::path& file, const void* data, std::size_t size, FileAccess access, FileSync sync) {
    const mode_t mode = access == FileAccess::OwnerOnly ? 0600 : 0666;
    return ReplaceThroughTemp(file, mode, access == FileAccess::KeepExisting, sync,
                              [&](int fd) { return WriteAll(fd, static_cast<const char*>(data), size); });
}

bool CopyFileAtomic(const fs::path& source, const fs::path& target) {
    const int in = ::open(source.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0) return false;
    struct stat from {};
    if (::fstat(in, &from) != 0 || !S_ISREG(from.st_mode)) {
        ::close(in);
        return false;
    }
    const bool ok = ReplaceThroughTemp(target, from.st_mode & 0777, true, FileSync::Flush, [&](int fd) {
        char buffer[64 * 1024];
        for (;;) {
            const ssize_t n = ::read(in, buffer, sizeof buffer);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) return false;
            if (n == 0) return true;
            if (!WriteAll(fd, buffer, static_cast<std::size_t>(n))) return false;
        }
    });
    ::close(in);
    return ok;
}

FileRead ReadLocalFile(const fs::path& file, std::string& out, std::uintmax_t maxBytes) {
    // Plain reads: the stream library reports a read error (EIO) by throwing from inside its
    // buffer, past every caller that only expects a false. Opened without waiting: opening a named
    // pipe waits for a writer, and the check below turns away anything but a plain file.
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return errno == ENOENT || errno == ENOTDIR ? FileRead::Missing : FileRead::Unreadable;
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) return FileRead::Unreadable;  // a folder is no file
    if (static_cast<std::uintmax_t>(st.st_size) > maxBytes) return FileRead::TooLarge;
    std::string data;
    data.reserve(static_cast<std::size_t>(st.st_size));
    std::array<char, 64 * 1024> buffer;
    for (;;) {
        const ssize_t got = ::read(fd, buffer.data(), buffer.size());
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return FileRead::Unreadable;
        if (got == 0) break;
        // The size may have grown since it was asked for (or be unknown, as in /proc).
        if (data.size() + static_cast<std::size_t>(got) > maxBytes) return FileRead::TooLarge;
        data.append(buffer.data(), static_cast<std::size_t>(got));
    }
    out = std::move(data);
    return FileRead::Read;
}

bool ReadWholeFile(const fs::path& file, std::string& out) {
    return ReadLocalFile(file, out, std::string().max_size()) == FileRead::Read;
}

fs::path FreeBackupPath(const fs::path& file) {
    constexpr int kMaxBackups = 99;
    std::error_code ec;
    for (int n = 1; n <= kMaxBackups; ++n) {
        fs::path candidate = file;
        candidate += n == 1 ? std::string(".bad") : ".bad" + std::to_string(n);
        // Not even a dangling link of that name.
        if (fs::symlink_status(candidate, ec).type() == fs::file_type::not_found) return candidate;
    }
    return {};
}

}  // namespace platform

// Zip and unzip of archives over libzip.
#include "common/Zip.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <functional>
#include <set>
#include <system_error>

#include "common/ZipLibrary.h"
#include "platform/Paths.h"

namespace common {
namespace {

namespace fs = std::filesystem;

// The loaded libzip: every operation checks that it loaded (Guarded) before anything calls it.
const ZipApi& Lib() {
    return *LoadZip();
}

struct ArchiveDiscard {
    void operator()(zip_t* archive) const { Lib().discard(archive); }
};
using Archive = std::unique_ptr<zip_t, ArchiveDiscard>;

struct EntryClose {
    void operator()(zip_file_t* entry) const { Lib().fclose(entry); }
};
using Entry = std::unique_ptr<zip_file_t, EntryClose>;

Archive OpenArchive(const fs::path& path, int flags) {
    int error = 0;
    return Archive(Lib().open(path.c_str(), flags, &error));
}

// Writes the archive out; on failure nothing of it is kept (the handle discards it).
bool CloseArchive(Archive& archive) {
    if (Lib().close(archive.get()) != 0) return false;
    archive.release();
    return true;
}

fs::path FolderOf(const fs::path& file) {
    return file.has_parent_path() ? file.parent_path() : fs::path(".");
}

bool IsFolderEntry(std::string_view name) {
    return !name.empty() && (name.back() == '/' || name.back() == '\\');
}

// The last part of a name ('\' separates folders too); empty for "." and "..".
std::string BareName(std::string_view name) {
    const auto cut = name.find_last_of("/\\");
    if (cut != std::string_view::npos) name.remove_prefix(cut + 1);
    if (name.size() >= 2 && name[1] == ':') name.remove_prefix(2);  // "C:name"
    if (name == "." || name == "..") return {};
    return std::string(name);
}

// The path an entry name stands for below the target folder, or nothing when the name could
// reach outside it: absolute, a drive, or a ".." part ('\' counts as a separator).
std::optional<fs::path> RelativeEntryPath(std::string_view name) {
    if (name.empty() || name.front() == '/' || name.front() == '\\') return std::nullopt;
    fs::path relative;
    bool first = true;
    while (!name.empty()) {
        const auto cut = name.find_first_of("/\\");
        const std::string_view part = name.substr(0, cut);
        name = cut == std::string_view::npos ? std::string_view{} : name.substr(cut + 1);
        if (first && part.size() >= 2 && part[1] == ':') return std::nullopt;
        first = false;
        if (part.empty() || part == ".") continue;
        if (part == "..") return std::nullopt;
        relative /= std::string(part);
    }
    return relative;
}

bool IsSymlinkEntry(zip_t* archive, zip_uint64_t index) {
    zip_uint8_t system = 0;
    zip_uint32_t attributes = 0;
    if (Lib().file_get_external_attributes(archive, index, 0, &system, &attributes) != 0) return true;
    return system == ZIP_OPSYS_UNIX && ((attributes >> 16) & S_IFMT) == S_IFLNK;
}

// Permission bits for an extracted file: those stored by a Unix archiver, else those of the
// file it replaces, else the usual default.
mode_t ModeFor(zip_t* archive, zip_uint64_t index, const fs::path& dest) {
    zip_uint8_t system = 0;
    zip_uint32_t attributes = 0;
    if (Lib().file_get_external_attributes(archive, index, 0, &system, &attributes) == 0 &&
        system == ZIP_OPSYS_UNIX && ((attributes >> 16) & 0777) != 0)
        return (attributes >> 16) & 0777;
    struct stat old {};
    if (::lstat(dest.c_str(), &old) == 0 && S_ISREG(old.st_mode)) return old.st_mode & 0777;
    return 0666;
}

bool PastRatio(std::uint64_t size, std::uint64_t compressedSize, const TZipLimits& limits) {
    return size > limits.RatioFreeSize && size / std::max<std::uint64_t>(compressedSize, 1) >= limits.MaxEntryRatio;
}

// What one operation extracts so far: many small entries of zeros each pass the ratio of an
// entry, so the sums are held to it as well.
struct ExtractedTotals {
    std::uint64_t size = 0;
    std::uint64_t compressedSize = 0;
};

// The uncompressed size an entry declares, when it keeps within the limits and the total size
// (this entry added) stays within them too. The ratio of the sums is the caller's to check once
// every entry is counted.
std::optional<std::uint64_t> SizeWithinLimits(zip_t* archive, zip_uint64_t index, const TZipLimits& limits,
                                              ExtractedTotals& totals) {
    zip_stat_t stat;
    Lib().stat_init(&stat);
    if (Lib().stat_index(archive, index, 0, &stat) != 0) return std::nullopt;
    if (!(stat.valid & ZIP_STAT_SIZE) || !(stat.valid & ZIP_STAT_COMP_SIZE)) return std::nullopt;
    if (stat.size > limits.MaxTotalSize - std::min(totals.size, limits.MaxTotalSize)) return std::nullopt;
    if (PastRatio(stat.size, stat.comp_size, limits)) return std::nullopt;
    totals.size += stat.size;
    totals.compressedSize += stat.comp_size;  // wrapping round could only make the ratio look worse
    return stat.size;
}

// Reads a whole entry (decrypting with the archive's password) into `sink`; more bytes than the
// entry declared make it fail, so a lying header cannot pass the limits.
bool CopyEntry(zip_t* archive, zip_uint64_t index, std::uint64_t declaredSize,
               const std::function<bool(const char*, std::size_t)>& sink) {
    Entry entry(Lib().fopen_index(archive, index, 0));
    if (!entry) return false;
    std::vector<char> buffer(1 << 16);
    std::uint64_t copied = 0;
    for (;;) {
        const zip_int64_t got = Lib().fread(entry.get(), buffer.data(), buffer.size());
        if (got < 0) return false;  // damaged data, wrong password or checksum mismatch
        if (got == 0) return true;
        copied += static_cast<std::uint64_t>(got);
        if (copied > declaredSize) return false;
        if (!sink(buffer.data(), static_cast<std::size_t>(got))) return false;
    }
}

bool WriteAll(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t written = ::write(fd, data, size);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return false;
        data += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

// Extracts an entry into the new temporary file `staged` (with the rights meant for `dest`);
// false, and nothing left, when it does not arrive whole.
bool StageEntry(zip_t* archive, zip_uint64_t index, std::uint64_t declaredSize, const fs::path& dest,
                const fs::path& staged) {
    const int fd = ::open(staged.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, ModeFor(archive, index, dest));
    if (fd < 0) return false;
    bool ok = CopyEntry(archive, index, declaredSize,
                        [fd](const char* data, std::size_t size) { return WriteAll(fd, data, size); });
    ok = (::close(fd) == 0) && ok;
    if (!ok) {
        std::error_code ec;
        fs::remove(staged, ec);
    }
    return ok;
}

// Walks the folders of `relative` below `root`, refusing to pass through anything but a real
// folder (a symbolic link there could lead outside the root). Missing folders are created,
// or, when only checking, end the walk.
bool FoldersStayBelow(const fs::path& root, const fs::path& relative, bool create, bool* blocked = nullptr) {
    fs::path current = root;
    for (const auto& part : relative) {
        current /= part;
        std::error_code ec;
        const auto status = fs::symlink_status(current, ec);
        if (fs::exists(status)) {
            // A file where a folder goes may be gone later; a link stays a way out.
            if (blocked && fs::is_regular_file(status)) *blocked = true;
            if (!fs::is_directory(status)) return blocked && fs::is_regular_file(status);
        } else if (!create) {
            return true;
        } else if (!fs::create_directory(current, ec) && ec) {
            return false;
        }
    }
    return true;
}

struct PlannedEntry {
    zip_uint64_t index;
    fs::path relative;
    bool folder;
    std::uint64_t size;
};

// The paths a plan makes: no path may be a file and a folder at once ("x", then "x/y.txt"), and no
// file may land where a folder already is; either would fail half-way through the extraction.
class PlannedPaths {
public:
    // A folder already on disk where the file goes blocks it (for now); the archive itself is sound.
    bool AddFile(const fs::path& target, const fs::path& relative, bool& blocked) {
        std::error_code ec;
        if (fs::is_directory(fs::symlink_status(target / relative, ec))) blocked = true;
        return AddFolders(relative.parent_path()) && !folders_.contains(relative) && (files_.insert(relative), true);
    }
    bool AddFolders(const fs::path& relative) {
        fs::path folder;
        for (const auto& part : relative) {
            folder /= part;
            if (files_.contains(folder)) return false;
            folders_.insert(folder);
        }
        return true;
    }

private:
    std::set<fs::path> files_;
    std::set<fs::path> folders_;
};

void ListNames(zip_t* archive, std::vector<std::string>& names) {
    const zip_int64_t count = Lib().get_num_entries(archive, 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        const char* name = Lib().get_name(archive, static_cast<zip_uint64_t>(i), 0);
        names.emplace_back(name ? name : "");
    }
}

// Decides what to write before anything is written: one unsafe entry refuses the archive. Sound
// entries whose place on disk is taken (a folder where a file goes, a file where a folder goes)
// set `blocked` instead: the plan cannot be carried out now, but may be later.
// A non-empty mask picks the entries whose file name matches and drops their stored paths.
bool PlanExtraction(zip_t* archive, const fs::path& target, std::string_view mask, const TZipLimits& limits,
                    std::vector<PlannedEntry>& plan, bool& blocked) {
    const zip_int64_t count = Lib().get_num_entries(archive, 0);
    ExtractedTotals totals;
    PlannedPaths paths;
    for (zip_int64_t i = 0; i < count; ++i) {
        const auto index = static_cast<zip_uint64_t>(i);
        const char* raw = Lib().get_name(archive, index, 0);
        if (!raw) return false;
        const std::string_view name(raw);
        if (!mask.empty()) {
            const std::string bare = BareName(name);
            if (IsFolderEntry(name) || !platform::MatchMask(bare, mask)) continue;
            if (bare.empty() || IsSymlinkEntry(archive, index) || !paths.AddFile(target, bare, blocked)) return false;
            const auto size = SizeWithinLimits(archive, index, limits, totals);
            if (!size) return false;
            plan.push_back({index, bare, false, *size});
            continue;
        }
        auto relative = RelativeEntryPath(name);
        if (!relative || IsSymlinkEntry(archive, index)) return false;
        const bool folder = IsFolderEntry(name);
        if (!folder && relative->empty()) return false;
        if (!FoldersStayBelow(target, folder ? *relative : relative->parent_path(), false, &blocked)) return false;
        if (!(folder ? paths.AddFolders(*relative) : paths.AddFile(target, *relative, blocked))) return false;
        const auto size = folder ? std::optional<std::uint64_t>(0) : SizeWithinLimits(archive, index, limits, totals);
        if (!size) return false;
        plan.push_back({index, std::move(*relative), folder, *size});
    }
    return !PastRatio(totals.size, totals.compressedSize, limits);
}

// Every file is first extracted whole into a temporary file of the target folder; only when all
// of them arrived are the folders made and the files renamed into place (replacing, never
// following, a symbolic link there). So an archive refused half-way, for damaged data, a wrong
// password or a full disk, writes nothing.
bool ExtractPlan(zip_t* archive, const fs::path& target, const std::vector<PlannedEntry>& plan) {
    std::vector<fs::path> staged(plan.size());
    auto discard = [&staged] {
        std::error_code ec;
        for (const auto& file : staged)
            if (!file.empty()) fs::remove(file, ec);
    };
    for (std::size_t i = 0; i < plan.size(); ++i) {
        const PlannedEntry& entry = plan[i];
        if (entry.folder) continue;
        staged[i] = platform::TempFileBeside(target / entry.relative.filename());
        if (!StageEntry(archive, entry.index, entry.size, target / entry.relative, staged[i])) {
            staged[i].clear();
            discard();
            return false;
        }
    }
    for (std::size_t i = 0; i < plan.size(); ++i) {
        const PlannedEntry& entry = plan[i];
        bool placed = FoldersStayBelow(target, entry.folder ? entry.relative : entry.relative.parent_path(), true);
        if (placed && !entry.folder) {
            std::error_code ec;
            const fs::path dest = target / entry.relative;
            placed = !fs::is_directory(fs::symlink_status(dest, ec));
            if (placed) fs::rename(staged[i], dest, ec);
            placed = placed && !ec;
            if (placed) staged[i].clear();
        }
        if (!placed) {
            discard();
            return false;
        }
    }
    return true;
}

// Adds (or replaces, whatever the case of the old name) one entry, to be deflated.
bool AddEntry(zip_t* archive, const std::string& name, zip_source_t* source) {
    if (!source) return false;
    zip_int64_t index = Lib().name_locate(archive, name.c_str(), ZIP_FL_NOCASE);
    if (index >= 0) {
        if (Lib().file_replace(archive, static_cast<zip_uint64_t>(index), source, 0) != 0) index = -1;
    } else {
        index = Lib().file_add(archive, name.c_str(), source, 0);
    }
    if (index < 0) {
        Lib().source_free(source);
        return false;
    }
    return Lib().set_file_compression(archive, static_cast<zip_uint64_t>(index), ZIP_CM_DEFLATE, 0) == 0;
}

// Every entry is first written deflated; those that deflate did not shrink are stored instead.
bool StoreWhereSmaller(const fs::path& path, const std::vector<std::string>& names) {
    Archive archive = OpenArchive(path, 0);
    if (!archive) return false;
    bool changed = false;
    for (const auto& name : names) {
        const zip_int64_t index = Lib().name_locate(archive.get(), name.c_str(), ZIP_FL_NOCASE);
        zip_stat_t stat;
        if (index < 0 || Lib().stat_index(archive.get(), static_cast<zip_uint64_t>(index), 0, &stat) != 0) return false;
        if (stat.comp_method == ZIP_CM_STORE || stat.comp_size < stat.size) continue;
        if (Lib().set_file_compression(archive.get(), static_cast<zip_uint64_t>(index), ZIP_CM_STORE, 0) != 0) return false;
        changed = true;
    }
    return !changed || CloseArchive(archive);
}

// Removes a file (nothing to do when it is missing); a folder of that name is never removed.
bool RemoveFile(const fs::path& file) {
    std::error_code ec;
    if (fs::is_directory(fs::symlink_status(file, ec))) return false;
    fs::remove(file, ec);
    return !ec;
}

class TZip final : public IZip {
public:
    explicit TZip(const TZipLimits& limits) : limits_(limits) {}

    void SetDeleteSource(bool value) override { deleteSource_ = value; }
    bool GetDeleteSource() const override { return deleteSource_; }

    bool ZipStream(platform::MemoryStream& stream, const fs::path& archive, std::string_view entryName) override {
        return Guarded([&] {
            const std::string name = BareName(entryName);
            if (stream.Empty() || archive.empty() || name.empty()) return false;
            stream.Seek(0);
            if (!RemoveFile(archive) || !fs::is_directory(FolderOf(archive))) return false;
            Archive zip = OpenArchive(archive, ZIP_CREATE | ZIP_TRUNCATE);
            if (!zip) return false;
            const auto& data = stream.Data();
            if (!AddEntry(zip.get(), name, Lib().source_buffer(zip.get(), data.data(), data.size(), 0))) return false;
            return CloseArchive(zip) && StoreWhereSmaller(archive, {name});
        });
    }

    bool ZipFile(const fs::path& file, const fs::path& archive) override {
        return Guarded([&] {
            if (!fs::is_regular_file(file)) return false;
            const fs::path target = archive.empty() ? fs::path(file).replace_extension(".zip") : archive;
            const std::string name = file.filename().string();
            Archive zip = OpenArchive(target, ZIP_CREATE);
            if (!zip) return false;
            if (!AddEntry(zip.get(), name, Lib().source_file(zip.get(), file.c_str(), 0, -1))) return false;
            if (!CloseArchive(zip) || !StoreWhereSmaller(target, {name})) return false;
            return !deleteSource_ || RemoveFile(file);
        });
    }

    bool ZipFolder(const fs::path& folder, std::string_view extension, const fs::path& archive) override {
        return Guarded([&] {
            if (!fs::is_directory(folder) || extension.empty() || archive.empty()) return false;
            // The old archive goes first, so an archive inside the folder is never zipped into itself.
            if (!RemoveFile(archive) || !fs::is_directory(FolderOf(archive))) return false;
            const std::string mask = "*." + std::string(extension);
            std::vector<fs::path> files;
            for (const auto& item : fs::directory_iterator(folder))
                if (item.is_regular_file() && platform::MatchMask(item.path().filename().string(), mask))
                    files.push_back(item.path());
            std::sort(files.begin(), files.end());
            Archive zip = OpenArchive(archive, ZIP_CREATE | ZIP_TRUNCATE);
            if (!zip) return false;
            std::vector<std::string> names;
            for (const auto& file : files) {
                names.push_back(file.filename().string());
                if (!AddEntry(zip.get(), names.back(), Lib().source_file(zip.get(), file.c_str(), 0, -1))) return false;
            }
            return CloseArchive(zip) && (names.empty() || StoreWhereSmaller(archive, names));
        });
    }

    bool LastUnzipRefused() const override { return refused_; }

    bool UnzipAll(const fs::path& archive, const fs::path& target) override {
        return Unzip(archive, target, nullptr, {}, nullptr);
    }

    bool UnzipAllWithPassword(const fs::path& archive, const std::optional<std::string>& password,
                              const fs::path& target) override {
        return password && Unzip(archive, target, &*password, {}, nullptr);
    }

    bool UnzipToStream(const fs::path& archive, std::string_view entryName, platform::MemoryStream& stream) override {
        stream.Clear();
        const bool ok = Guarded([&] {
            if (entryName.empty() || !fs::is_regular_file(archive)) return false;
            {
                Archive zip = OpenArchive(archive, ZIP_RDONLY);
                if (!zip) return false;
                const zip_int64_t index = Lib().name_locate(zip.get(), std::string(entryName).c_str(), ZIP_FL_NOCASE);
                if (index < 0) return false;
                ExtractedTotals totals;
                const auto entry = static_cast<zip_uint64_t>(index);
                const auto size = SizeWithinLimits(zip.get(), entry, limits_, totals);
                if (!size) return false;
                if (!CopyEntry(zip.get(), entry, *size, [&](const char* data, std::size_t count) {
                        stream.Write(data, count);
                        return true;
                    }))
                    return false;
            }
            return DeleteSourceAfterUnzip(archive);
        });
        if (!ok) stream.Clear();
        stream.Seek(0);
        return ok;
    }

    bool UnzipMatching(const fs::path& archive, std::string_view mask, const fs::path& target) override {
        return !mask.empty() && Unzip(archive, target, nullptr, mask, nullptr);
    }

    bool UnzipAllListing(const fs::path& archive, std::vector<std::string>* names, const fs::path& target) override {
        return Unzip(archive, target, nullptr, {}, names);
    }

    bool UnzipAllListingWithPassword(const fs::path& archive, const std::optional<std::string>& password,
                                     const fs::path& target, std::vector<std::string>* names) override {
        if (names) names->clear();
        return password && Unzip(archive, target, &*password, {}, names);
    }

private:
    template <typename Work>
    static bool Guarded(Work&& work) {
        if (!LoadZip()) return false;  // without libzip nothing is zipped or unzipped
        try {
            return work();
        } catch (const std::exception&) {
            return false;
        }
    }

    bool DeleteSourceAfterUnzip(const fs::path& archive) const { return !deleteSource_ || RemoveFile(archive); }

    // Extracts into `target` (empty: the archive's folder); `names` (when given) receives every
    // entry name; a non-empty `mask` extracts only the matching entries, without their paths.
    bool Unzip(const fs::path& archive, const fs::path& target, const std::string* password, std::string_view mask,
               std::vector<std::string>* names) {
        if (names) names->clear();
        refused_ = false;
        return Guarded([&] {
            const fs::path folder = target.empty() ? FolderOf(archive) : target;
            if (!fs::is_regular_file(archive) || !fs::is_directory(folder)) return false;
            {
                int error = 0;
                Archive zip(Lib().open(archive.c_str(), ZIP_RDONLY, &error));
                // A file that is no archive stays one; a read that failed may work next time.
                if (!zip) return refused_ = error != ZIP_ER_OPEN && error != ZIP_ER_READ && error != ZIP_ER_MEMORY, false;
                if (password && Lib().set_default_password(zip.get(), password->c_str()) != 0) return false;
                if (names) ListNames(zip.get(), *names);
                std::vector<PlannedEntry> plan;
                bool blocked = false;
                if (!PlanExtraction(zip.get(), folder, mask, limits_, plan, blocked)) return refused_ = true, false;
                if (blocked || !ExtractPlan(zip.get(), folder, plan)) return false;
            }
            return DeleteSourceAfterUnzip(archive);
        });
    }

    const TZipLimits limits_;
    bool deleteSource_ = false;
    bool refused_ = false;
};

}  // namespace

std::shared_ptr<IZip> CreateZip(const TZipLimits& limits) {
    return std::make_shared<TZip>(limits);
}

}  // namespace common

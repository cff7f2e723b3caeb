// The program's root folder and the local paths below it.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "platform/Export.h"

namespace platform {

namespace fs = std::filesystem;

// The program's root folder: every local path of the system is relative to it.
// By default the folder of the executable; `--root DIR` on the command line moves it.
COMMON_API fs::path RootFolder();
COMMON_API void SetRootFolder(const fs::path& folder);
// Looks for `--root DIR` (or `--root=DIR`) and applies it; returns true when found.
COMMON_API bool ApplyRootOption(int argc, const char* const* argv);

// Turns a relative path as the system writes it ("Data\Now\allstock.dat", "data\now\AllStock.Dat")
// into the one path on disk under `base` (the root folder by default):
// - backslashes become '/'; "." goes, ".." drops the part before it but never leaves `base`;
// - each part that already exists on disk, in any case, keeps its spelling on disk;
// - a folder that does not exist yet gets the canonical spelling of the folder table
//   ("data" -> "Data", "his2" -> "His2", "sh" -> "SH"), other names stay as written.
// So two spellings of one path always reach the same file.
COMMON_API fs::path LocalPath(std::string_view relative);
COMMON_API fs::path ResolvePath(const fs::path& base, std::string_view relative);

// Case-insensitive match of a file name against a mask with '*' and '?' ("*.dat", "60????.day").
COMMON_API bool MatchMask(std::string_view name, std::string_view mask);

// Creates the folder of a file (with all missing parents); false when it cannot.
COMMON_API bool EnsureParentFolder(const fs::path& file);

// Who may read a file the program writes: the usual rights (the user's umask applies),
// its owner only (files that hold secrets such as passwords), or the rights of the file it
// replaces (program files keep their execute bits; the usual rights when there is none).
enum class FileAccess { Default, OwnerOnly, KeepExisting };

// Whether a write reaches the disk before the file replaces the old one: user files (groups,
// settings, profile) are flushed, so a power loss cannot leave them empty; caches are not.
enum class FileSync { None, Flush };

// Writes a whole file through a temporary file renamed over the old one, so a failed
// write leaves the previous content intact. A read-only old file is replaced.
// With OwnerOnly the new file is readable by its owner only from its first byte on.
COMMON_API bool WriteFileAtomic(const fs::path& file, const void* data, std::size_t size,
                                FileAccess access = FileAccess::Default, FileSync sync = FileSync::None);

// Copies `source` over `target` through a temporary file beside the target that is flushed and
// then renamed over it: the target is the old file or the whole new one, never a part of it, and a
// running program or library is replaced without disturbing the processes that use the old one.
// The new file keeps the rights of the target it replaces, or takes the source's when there was
// none. Creates the target's folder. False, with the target untouched, on any failure.
COMMON_API bool CopyFileAtomic(const fs::path& source, const fs::path& target);

// The temporary file of a write that replaces `file`: beside it, named after it followed by
// ".~tmp" and 8 hexadecimal digits, so that one a killed writer left is recognised later.
COMMON_API fs::path TempFileBeside(const fs::path& file);
COMMON_API bool IsLeftoverTempFile(std::string_view fileName);
// Removes the temporary files killed writers left anywhere below `folder` (symbolic links are
// not followed); returns how many were removed. Run at start, before anything writes.
COMMON_API int RemoveLeftoverTempFiles(const fs::path& folder);
// Reads a whole file; false (and `out` untouched) when it cannot be read.
COMMON_API bool ReadWholeFile(const fs::path& file, std::string& out);
// Where a damaged `file` is kept aside for a closer look: "<name>.bad", else "<name>.bad2" up to
// "<name>.bad99", the first that does not exist, so that no earlier copy is overwritten; empty
// when every name is taken.
COMMON_API fs::path FreeBackupPath(const fs::path& file);

}  // namespace platform

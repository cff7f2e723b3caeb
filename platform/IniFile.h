// INI files of sections and key=value lines.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/Export.h"
#include "platform/FileRead.h"
#include "platform/Paths.h"

namespace platform {

// An INI file of sections and key=value lines, kept in memory and written whole.
// Comments, blank lines, unknown sections and keys keep their text and order when the
// file is rewritten; only changed keys are written anew. Section and key names match
// without regard to ASCII case, the first of duplicates wins. Values are bytes: a value
// with leading or trailing blanks, or one wrapped in double quotes, is written quoted so
// that it reads back unchanged. A UTF-8 byte-order mark opening the file is no part of its first
// line, and is written back. A line break cannot live in an INI line, so names and
// values holding CR, LF or NUL are refused (the write returns false and changes nothing).
// A value read from the file keeps its bytes, NUL included. A lookup takes the same time whatever
// the file's size. A file larger than `maxBytes`, or one the disk fails to give, reads as empty
// (every read gives its default) and is never written over, so nothing of it is lost.
// Safe to use from several threads at once.
class COMMON_API IniFile {
public:
    // No settings file of the system comes near this; one past it is not a settings file.
    static constexpr std::uintmax_t kMaxBytes = std::uintmax_t{4} << 20;

    struct Options {
        bool writeThrough = false;  // every write saves the file at once
        FileAccess access = FileAccess::Default;
        FileSync sync = FileSync::Flush;  // settings are user files
        std::uintmax_t maxBytes = kMaxBytes;
    };

    // Opens `file` and reads it when it exists; a missing file is an empty one.
    explicit IniFile(fs::path file);
    IniFile(fs::path file, Options options);
    ~IniFile();
    IniFile(const IniFile&) = delete;
    IniFile& operator=(const IniFile&) = delete;

    const fs::path& File() const { return file_; }

    // Reads the file again, dropping unsaved changes. A missing file gives an empty one;
    // false (and the content kept) when it exists but cannot be read or is too large.
    bool Reload();
    // How the last read went (Missing: the file did not exist, an empty one was taken).
    FileRead LastRead() const;
    // Writes the whole content through WriteFileAtomic; false when the write failed, and when the
    // file on disk was never read (unreadable or too large): it stays as it is.
    bool Save();
    // The content as it would be written.
    std::string Text() const;

    std::string ReadString(std::string_view section, std::string_view key, std::string_view def = {}) const;
    // Decimal integers; a missing or malformed value gives the default.
    std::int64_t ReadInt(std::string_view section, std::string_view key, std::int64_t def = 0) const;
    // Stored as "1" and "0"; any non-zero integer reads as true.
    bool ReadBool(std::string_view section, std::string_view key, bool def = false) const;
    double ReadFloat(std::string_view section, std::string_view key, double def = 0) const;

    // Each returns false when the name or value cannot be stored, or (writing through) the save failed.
    bool WriteString(std::string_view section, std::string_view key, std::string_view value);
    bool WriteInt(std::string_view section, std::string_view key, std::int64_t value);
    bool WriteBool(std::string_view section, std::string_view key, bool value);
    bool WriteFloat(std::string_view section, std::string_view key, double value);

    // Every section as the reads see it (the first of duplicates), in file order, with its keys
    // and values (the first of duplicates) in file order, taken in one pass: for reading a whole
    // file, where a lookup by name per section would take time growing with the square of the
    // number of sections.
    struct SectionEntries {
        std::string name;
        std::vector<std::pair<std::string, std::string>> entries;
    };
    std::vector<SectionEntries> AllSections() const;

    bool HasSection(std::string_view section) const;
    bool HasKey(std::string_view section, std::string_view key) const;
    std::vector<std::string> Sections() const;
    std::vector<std::string> Keys(std::string_view section) const;
    // Both return false when there was nothing to remove (or, writing through, the save failed).
    bool DeleteKey(std::string_view section, std::string_view key);
    bool EraseSection(std::string_view section);

private:
    struct Content;
    bool SaveLocked();
    bool Changed();

    fs::path file_;
    Options options_;
    mutable std::mutex mutex_;
    std::unique_ptr<Content> content_;
    FileRead lastRead_ = FileRead::Missing;
    bool mayWrite_ = true;  // false while the file on disk holds what was never read
};

// Section and key names match without regard to ASCII case.
COMMON_API bool SameIniName(std::string_view a, std::string_view b);

}  // namespace platform

// Version lists: the program files of an installation, or of the update server, with version, size and placement.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Bytes.h"
#include "platform/Export.h"

namespace common {

// One program file of a version list. Texts are bytes as stored (GB2312).
struct TNewReleaseSoft {
    std::string FileName;    // the file's name without folder, up to 100 bytes
    std::int32_t Version = 0;  // a higher value is a newer version
    std::int32_t Size = 0;     // bytes of the downloaded file
    std::uint8_t Kind = 0;     // see the kinds below
    std::string Reserved;    // up to 255 bytes, carried along unread
    std::uint8_t Zipped = 0;   // non-zero: a zip archive unpacked into the target folder
    std::string TargetDir;   // up to 100 bytes, ending in a separator; absolute or relative to the
                             // program folder; empty: the program folder

    static constexpr std::size_t kSize = 468;
    static constexpr std::size_t kNameCapacity = 100;
    static constexpr std::size_t kReservedCapacity = 255;
    static constexpr std::size_t kTargetCapacity = 100;

    bool operator==(const TNewReleaseSoft&) const = default;
};

// Kinds of a record: 0 an optional update; any other value a mandatory one, where 1 is offered
// only to installations that have the target file and 2 marks a record taken over from a legacy list.
inline constexpr std::uint8_t kKindOptional = 0;
inline constexpr std::uint8_t kKindWhereTargetExists = 1;
inline constexpr std::uint8_t kKindTakenOver = 2;

// Bytes of one record of the legacy list "FileV.Dat": name, version and size, then unread bytes.
inline constexpr std::size_t kLegacyRecordSize = 366;

// A list: the stamp of the server list it last matched, and its records.
struct TVersionList {
    std::int32_t Stamp = 0;
    std::vector<TNewReleaseSoft> Records;

    bool operator==(const TVersionList&) const = default;
};

// The plain (unpacked) content: the stamp, then every record.
COMMON_API platform::Bytes EncodeVersionList(const TVersionList& list);
// Reads plain content: the stamp from the first 4 bytes (0 when fewer), then as many whole
// 468-byte records as follow it; bytes after the last whole record are ignored.
COMMON_API TVersionList DecodePlainVersionList(std::span<const std::uint8_t> plain);

// The most records a server list may hold: an installation has some hundreds of program files.
// A list past it is refused as a failed fetch, before it is unpacked when its container says so.
inline constexpr std::size_t kMaxVersionRecords = 4096;
inline constexpr std::size_t kMaxVersionListBytes = 4 + kMaxVersionRecords * TNewReleaseSoft::kSize;  // 1,916,932

// A downloaded server list (the packed container). Nothing when no bytes came, when they do not
// unpack to at least a stamp, or when they hold more than kMaxVersionListBytes: such a list is a
// failed fetch, never an empty server.
COMMON_API std::optional<TVersionList> DecodeVersionList(std::span<const std::uint8_t> packed);

// The list of a file; a missing, empty or damaged file reads as an empty list with stamp 0.
COMMON_API TVersionList ReadVersionListFile(const std::filesystem::path& file);

// The installed list at `file` (".../System/FileV2.Dat"). When it is missing and the legacy
// "FileV.Dat" lies beside it, the legacy records are taken over (kind 2, no target, not
// zipped), written to `file`, and the legacy file is deleted once that write succeeded.
COMMON_API TVersionList ReadLocalVersionList(const std::filesystem::path& file);

// Writes the list packed; a list without records writes nothing and leaves the file as it was.
// False when nothing was written.
COMMON_API bool WriteLocalVersionList(const std::filesystem::path& file, const TVersionList& list);

// The first record whose file name equals `name` exactly (case and length), or nothing.
COMMON_API std::optional<TNewReleaseSoft> FindVersionRecord(const std::vector<TNewReleaseSoft>& records,
                                                            std::string_view name);
// Replaces the first record with exactly the same file name by `record`, or appends it.
COMMON_API void MergeVersionRecord(std::vector<TNewReleaseSoft>& records, const TNewReleaseSoft& record);

}  // namespace common

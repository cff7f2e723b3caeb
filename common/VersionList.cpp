// Version lists: the 468-byte records, the legacy list and its migration, reading and writing.
#include "common/VersionList.h"

#include <algorithm>
#include <system_error>

#include "common/PackedStream.h"

namespace common {
namespace {

constexpr std::size_t kStampSize = 4;
constexpr char kLegacyListName[] = "FileV.Dat";

// The order of the writes is the file layout, and DecodeRecord must read in the same order. A
// short string takes its capacity plus one byte, whatever the length of its text: 101 + 4 + 4 + 1
// + 256 + 1 + 101 = 468, which is kSize.
void EncodeRecord(platform::ByteWriter& out, const TNewReleaseSoft& r) {
    out.ShortString(r.FileName, TNewReleaseSoft::kNameCapacity);        // 0
    out.I32(r.Version);                                                 // 101
    out.I32(r.Size);                                                    // 105
    out.U8(r.Kind);                                                     // 109
    out.ShortString(r.Reserved, TNewReleaseSoft::kReservedCapacity);   // 110
    out.U8(r.Zipped);                                                   // 366
    out.ShortString(r.TargetDir, TNewReleaseSoft::kTargetCapacity);    // 367, to 468
}

TNewReleaseSoft DecodeRecord(platform::ByteReader& in) {
    TNewReleaseSoft r;
    r.FileName = in.ShortString(TNewReleaseSoft::kNameCapacity);
    r.Version = in.I32();
    r.Size = in.I32();
    r.Kind = in.U8();
    r.Reserved = in.ShortString(TNewReleaseSoft::kReservedCapacity);
    r.Zipped = in.U8();
    r.TargetDir = in.ShortString(TNewReleaseSoft::kTargetCapacity);
    return r;
}

// The stamp and the whole records of `recordSize` bytes behind it, read by `read`.
template <typename Read>
TVersionList DecodeRecords(std::span<const std::uint8_t> plain, std::size_t recordSize, Read read) {
    TVersionList list;
    // The count below subtracts the stamp size from an unsigned size, which would wrap round to a
    // huge number for fewer than 4 bytes.
    if (plain.size() < kStampSize) return list;
    platform::ByteReader in(plain);
    list.Stamp = in.I32();
    // Only whole records after the stamp: a tail that is shorter than a record is not one.
    const std::size_t count = (plain.size() - kStampSize) / recordSize;
    list.Records.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        // Each record gets a reader over exactly its own bytes, so a `read` that stops early does
        // not shift the records behind it. With 468-byte records, 1000 bytes of content give (1000
        // - 4) / 468 = 2 records, starting at 4 and 472.
        platform::ByteReader record(plain.subspan(kStampSize + i * recordSize, recordSize));
        list.Records.push_back(read(record));
    }
    return list;
}

// Reads 101 + 4 + 4 = 109 of the record's 366 bytes and leaves the rest. Zipped and TargetDir keep
// their defaults, so the file counts as unzipped and belongs in the program folder.
TNewReleaseSoft DecodeLegacyRecord(platform::ByteReader& in) {
    TNewReleaseSoft r;
    r.FileName = in.ShortString(TNewReleaseSoft::kNameCapacity);
    r.Version = in.I32();
    r.Size = in.I32();
    r.Kind = kKindTakenOver;
    return r;
}

// The error code keeps a failed lookup from throwing; it then counts as missing, as does a folder
// of that name.
bool Exists(const std::filesystem::path& file) {
    std::error_code error;
    return std::filesystem::is_regular_file(file, error);
}

}  // namespace

platform::Bytes EncodeVersionList(const TVersionList& list) {
    platform::Bytes bytes;
    bytes.reserve(kStampSize + list.Records.size() * TNewReleaseSoft::kSize);
    platform::ByteWriter out(bytes);
    out.I32(list.Stamp);
    for (const auto& record : list.Records) EncodeRecord(out, record);
    return bytes;
}

TVersionList DecodePlainVersionList(std::span<const std::uint8_t> plain) {
    return DecodeRecords(plain, TNewReleaseSoft::kSize, DecodeRecord);
}

std::optional<TVersionList> DecodeVersionList(std::span<const std::uint8_t> packed) {
    if (packed.empty()) return std::nullopt;
    // The container announces its plain length first: a list too long for any installation is
    // refused before a byte of it is inflated.
    if (packed.size() >= 4 && platform::ByteReader(packed).U32() > kMaxVersionListBytes) return std::nullopt;
    platform::MemoryStream source(platform::Bytes(packed.begin(), packed.end()));
    platform::MemoryStream plain;
    // The announced length is only a claim, so the real size is checked again after unpacking.
    // Fewer than 4 bytes must fail here, because DecodePlainVersionList would turn them into an
    // empty list.
    if (!UnpackStreamTo(source, plain) || plain.Size() < kStampSize || plain.Size() > kMaxVersionListBytes)
        return std::nullopt;
    return DecodePlainVersionList(plain.Data());
}

TVersionList ReadVersionListFile(const std::filesystem::path& file) {
    platform::MemoryStream plain;
    if (!LoadPackedFile(file, plain)) return {};
    return DecodePlainVersionList(plain.Data());
}

TVersionList ReadLocalVersionList(const std::filesystem::path& file) {
    // Once the new list exists the legacy one is not consulted, even when the new one turns out
    // damaged and reads as empty.
    if (Exists(file)) return ReadVersionListFile(file);
    const auto legacy = file.parent_path() / kLegacyListName;
    if (!Exists(legacy)) return {};
    platform::MemoryStream plain;
    if (!LoadPackedFile(legacy, plain)) return {};
    TVersionList list = DecodeRecords(plain.Data(), kLegacyRecordSize, DecodeLegacyRecord);
    // The legacy list goes only once its records are safe in the new one.
    if (WriteLocalVersionList(file, list)) {
        // A failed removal is ignored: the next call finds the new list first. When the write
        // failed instead, the legacy file stays, the records are still returned, and the next call
        // tries again.
        std::error_code error;
        std::filesystem::remove(legacy, error);
    }
    return list;
}

bool WriteLocalVersionList(const std::filesystem::path& file, const TVersionList& list) {
    // A failed read also yields an empty list, so writing such a result back cannot wipe the
    // installed list.
    if (list.Records.empty()) return false;
    return PackStreamToFile(platform::MemoryStream(EncodeVersionList(list)), file, PackLevel::Default,
                            platform::FileSync::Flush);
}

// Names are compared as stored bytes, so `name` must be in the records' encoding, not converted to
// UTF-8. The result is a copy; changes to it reach the list only through MergeVersionRecord.
std::optional<TNewReleaseSoft> FindVersionRecord(const std::vector<TNewReleaseSoft>& records, std::string_view name) {
    const auto found = std::find_if(records.begin(), records.end(), [&](const auto& r) { return r.FileName == name; });
    if (found == records.end()) return std::nullopt;
    return *found;
}

void MergeVersionRecord(std::vector<TNewReleaseSoft>& records, const TNewReleaseSoft& record) {
    const auto found =
        std::find_if(records.begin(), records.end(), [&](const auto& r) { return r.FileName == record.FileName; });
    // The whole record is replaced in its place, without comparing versions: merging version 3
    // over version 5 leaves 3.
    if (found != records.end()) *found = record;
    else records.push_back(record);
}

}  // namespace common

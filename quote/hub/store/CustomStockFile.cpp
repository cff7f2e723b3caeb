// Reading and writing the custom stock group files.
#include "quote/hub/store/CustomStockFile.h"

#include <algorithm>
#include <system_error>

#include "common/PackedStream.h"
#include "platform/Paths.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;

constexpr std::size_t kKeySize = 8;
// 51 bytes of name field and 4 bytes of key count: 55 bytes before the first key.
constexpr std::size_t kGroupHeaderSize = TCustomStockFile::kNameFieldSize + 4;

// Names are stored cut to 50 bytes, so a longer name always means the group it was stored as.
std::string CutName(std::string_view name) {
    return std::string(name.substr(0, TCustomStockFile::kNameLength));
}

bool HasContent(const fs::path& file) {
    std::error_code ec;
    // On failure file_size returns the largest possible value, which passes the > 0 test; the
    // final check of ec is what turns that case into false.
    return fs::is_regular_file(file, ec) && fs::file_size(file, ec) > 0 && !ec;
}

}  // namespace

void TCustomStockFile::ClearData(TCustomStockData& data) {
    data.count = 0;
    data.groups.clear();
}

GroupFileStatus TCustomStockFile::DecodePlain(std::span<const std::uint8_t> plain, TCustomStockData& data) {
    ClearData(data);
    platform::ByteReader in(plain);
    const std::int32_t groupCount = in.I32();
    // Too few bytes for the count, or a negative count, leaves the data empty.
    if (!in.Ok() || groupCount < 0) return GroupFileStatus::Damaged;

    // Counts come from the file: nothing is reserved beyond what the bytes present can hold.
    data.groups.reserve(std::min<std::size_t>(groupCount, in.Remaining() / kGroupHeaderSize));
    bool whole = true;
    for (std::int32_t g = 0; g < groupCount && whole; ++g) {
        if (!in.CanRead(kGroupHeaderSize)) {
            whole = false;
            break;
        }
        TCustomStock group;
        group.name = in.ShortString(kNameLength);
        const std::int32_t keyCount = in.I32();
        // A negative key count drops the group and ends the reading, whereas a count that is too
        // large keeps the keys present.
        if (keyCount < 0) {
            whole = false;
            break;
        }
        // Bounds the resize below by the bytes that are there. With a key count of 5 and 20 bytes
        // left, 20 / 8 gives 2 keys: the group is kept with those 2, and whole turns false, which
        // ends the loop.
        std::size_t present = std::min<std::size_t>(keyCount, in.Remaining() / kKeySize);
        whole = present == static_cast<std::size_t>(keyCount);
        group.keys.resize(present);
        for (auto& key : group.keys) key = in.I64();
        group.count = static_cast<std::int32_t>(present);
        data.groups.push_back(std::move(group));
    }
    // The count is that of the groups kept, not the one announced, so EncodePlain can write the
    // result back as it is.
    data.count = static_cast<std::int32_t>(data.groups.size());
    return whole ? GroupFileStatus::Loaded : GroupFileStatus::Damaged;
}

GroupFileStatus TCustomStockFile::LoadFromStream(const platform::MemoryStream& stream, TCustomStockData& data) {
    ClearData(data);
    platform::MemoryStream plain;
    if (!common::UnpackStreamTo(stream, plain)) return GroupFileStatus::Damaged;
    return DecodePlain(plain.Data(), data);
}

GroupFileStatus TCustomStockFile::LoadFromFile(const fs::path& file, TCustomStockData& data) {
    ClearData(data);
    std::string content;
    if (!platform::ReadWholeFile(file, content)) return GroupFileStatus::Missing;
    return LoadFromStream(platform::MemoryStream(platform::Bytes(content.begin(), content.end())), data);
}

platform::Bytes TCustomStockFile::EncodePlain(const TCustomStockData& data) {
    platform::Bytes plain;
    platform::ByteWriter out(plain);
    // The max comes first because a negative int32 would turn into a huge size_t. A count of -1
    // writes no groups, and a count of 5 with 3 groups held writes 3. Callers must therefore set
    // count; filling the vector alone writes nothing.
    const auto groupCount = std::clamp<std::size_t>(std::max(data.count, 0), 0, data.groups.size());
    out.I32(static_cast<std::int32_t>(groupCount));
    for (std::size_t g = 0; g < groupCount; ++g) {
        const TCustomStock& group = data.groups[g];
        // The count field says how many keys go out; it never reaches past the keys held.
        const auto keyCount = std::clamp<std::size_t>(std::max(group.count, 0), 0, group.keys.size());
        out.ShortString(group.name, kNameLength);
        out.I32(static_cast<std::int32_t>(keyCount));
        for (std::size_t k = 0; k < keyCount; ++k) out.I64(group.keys[k]);
    }
    return plain;
}

fs::path TCustomStockFile::BackupPathFor(const fs::path& file) { return platform::FreeBackupPath(file); }

bool TCustomStockFile::SaveToFile(const fs::path& file, const TCustomStockData& data) {
    // A missing or empty file has nothing to keep, so it is replaced without a backup.
    if (HasContent(file)) {
        TCustomStockData old;
        // The old groups are decoded only for the status; nothing from them is merged into the new
        // data.
        if (LoadFromFile(file, old) == GroupFileStatus::Damaged) {
            const fs::path backup = BackupPathFor(file);
            std::error_code ec;
            if (backup.empty()) return false;
            // From here until the new file is packed, nothing exists under the original name. If
            // the packing fails, the old content is still there under the backup name.
            fs::rename(file, backup, ec);
            if (ec) return false;  // never overwrite what could not be kept
        }
    }
    platform::MemoryStream plain(EncodePlain(data));
    return common::PackStreamToFile(plain, file, common::PackLevel::Default, platform::FileSync::Flush);
}

// The status of Load is dropped here, so a missing file gives an object without groups. root_ must
// be set first, because Load builds its path from it.
TCustomStockGroup::TCustomStockGroup(fs::path rootFolder)
    : root_(rootFolder.empty() ? platform::RootFolder() : std::move(rootFolder)) {
    Load();
}

fs::path TCustomStockGroup::FilePath() const { return platform::ResolvePath(root_, "Data\\Group\\ZXG.dat"); }

GroupFileStatus TCustomStockGroup::Load() {
    const fs::path file = FilePath();
    std::error_code ec;
    // Returns before groups_ is cleared, which is what keeps the groups in memory when there is no
    // file.
    if (!fs::exists(file, ec)) return GroupFileStatus::Missing;
    TCustomStockData data;
    const GroupFileStatus status = TCustomStockFile::LoadFromFile(file, data);
    groups_.clear();
    // Groups read from a damaged file are taken over too. A later Save decodes the file again,
    // finds the damage and moves the file aside before writing these groups.
    for (auto& group : data.groups) groups_.push_back({CutName(group.name), std::move(group.keys)});
    return status;
}

bool TCustomStockGroup::Save() const {
    TCustomStockData data;
    // Both count fields are filled from the vectors, because EncodePlain writes by count and not
    // by vector size.
    for (const auto& group : groups_)
        data.groups.push_back({group.name, static_cast<std::int32_t>(group.keys.size()), group.keys});
    data.count = static_cast<std::int32_t>(data.groups.size());
    return TCustomStockFile::SaveToFile(FilePath(), data);
}

std::vector<std::string> TCustomStockGroup::GetGroupNames() const {
    std::vector<std::string> names;
    for (const auto& group : groups_) names.push_back(group.name);
    return names;
}

std::vector<std::int64_t> TCustomStockGroup::GetGroupStocks(std::string_view name) const {
    // Cutting before the comparison lets a 60-byte name find the group stored under its first 50
    // bytes. Names that agree in those 50 bytes mean the same group.
    const std::string stored = CutName(name);
    for (const auto& group : groups_)
        if (group.name == stored) return group.keys;
    return {};
}

// Changes memory only; Save must follow for the file to change. A group cannot be emptied this
// way, and an existing group keeps its position.
void TCustomStockGroup::SetGroupStocks(std::string_view name, const std::vector<std::int64_t>& keys) {
    if (keys.empty()) return;
    const std::string stored = CutName(name);
    for (auto& group : groups_) {
        if (group.name == stored) {
            group.keys = keys;
            return;
        }
    }
    groups_.push_back({stored, keys});
}

}  // namespace velmora

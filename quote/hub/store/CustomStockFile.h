// The own-stock and custom-board group files.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Bytes.h"

// The custom stock group files "Data\Group\ZXG.dat" (own stocks) and "Data\Group\CustomBoard.dat"
// (custom boards): a compressed container holding an int32 group count and, per group, a 51-byte
// short-string name, an int32 key count and that many int64 inner codes. Names are GB2312 bytes.
namespace velmora {

// One group as the file holds it. `count` decides how many keys are written.
struct TCustomStock {
    std::string name;  // at most 50 bytes are stored
    std::int32_t count = 0;
    std::vector<std::int64_t> keys;
};

// A whole group file.
struct TCustomStockData {
    std::int32_t count = 0;
    std::vector<TCustomStock> groups;
};

enum class GroupFileStatus {
    Loaded,   // the whole file was read
    Missing,  // no file, or it could not be read: the data is empty
    Damaged,  // the file could not be decoded (wholly or in part): the data holds what was readable
};

// The file layer, for any caller of either file.
class TCustomStockFile {
public:
    static constexpr std::size_t kNameLength = 50;
    static constexpr std::size_t kNameFieldSize = 1 + kNameLength;  // length byte and 50 bytes

    static void ClearData(TCustomStockData& data);

    // Reads and decodes a whole file. A group whose block is cut off keeps the keys that are
    // present; nothing past the end of the content is invented.
    static GroupFileStatus LoadFromFile(const std::filesystem::path& file, TCustomStockData& data);
    // Decodes a container already in memory.
    static GroupFileStatus LoadFromStream(const platform::MemoryStream& stream, TCustomStockData& data);
    static GroupFileStatus DecodePlain(std::span<const std::uint8_t> plain, TCustomStockData& data);
    static platform::Bytes EncodePlain(const TCustomStockData& data);

    // Writes the file (folders created as needed) through a temporary file, so a failed write keeps
    // the old one. When the file being replaced cannot be decoded it is first kept beside it as
    // "<name>.bad" (or "<name>.bad2", ...): the user's own stocks are never silently wiped.
    static bool SaveToFile(const std::filesystem::path& file, const TCustomStockData& data);

    // Where SaveToFile keeps a damaged file; empty when every candidate name is taken.
    static std::filesystem::path BackupPathFor(const std::filesystem::path& file);
};

// The own-stock groups of "Data\Group\ZXG.dat" under the root folder, held in memory.
class TCustomStockGroup {
public:
    struct TStockGroup {
        std::string name;
        std::vector<std::int64_t> keys;
    };

    // Reads the own-stock file of `rootFolder` (the program's root folder when empty).
    explicit TCustomStockGroup(std::filesystem::path rootFolder = {});

    // Replaces every group by the file's groups; a missing file leaves the groups as they are.
    GroupFileStatus Load();
    // Writes every group to the file; false when it could not be written.
    bool Save() const;

    int GetGroupCount() const { return static_cast<int>(groups_.size()); }
    std::vector<std::string> GetGroupNames() const;
    // The keys of the first group of exactly that name (byte comparison, the name cut to 50 bytes
    // as stored); empty when none.
    std::vector<std::int64_t> GetGroupStocks(std::string_view name) const;
    // The group of that name gets the keys, or a new group is appended. No keys: nothing changes.
    void SetGroupStocks(std::string_view name, const std::vector<std::int64_t>& keys);

    std::filesystem::path FilePath() const;

private:
    std::filesystem::path root_;
    std::vector<TStockGroup> groups_;
};

}  // namespace velmora

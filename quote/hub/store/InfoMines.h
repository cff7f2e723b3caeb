// Info-mine index files, list files and the rules of their downloads.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Bytes.h"
#include "quote/hub/DateTimeText.h"
#include "quote/hub/records/NewsMineRecords.h"

namespace common {
class ISetwellCenter;
}

namespace velmora {

class TUserProfile;

// The eight info-mine categories: 1-5 for stocks, 6-8 for indexes.
inline constexpr int kFirstStockMineCategory = 1;
inline constexpr int kLastStockMineCategory = 5;
inline constexpr int kFirstIndexMineCategory = 6;
inline constexpr int kLastIndexMineCategory = 8;
// "GG/" .. "HGSJ/"; empty for any other number.
std::string_view MineCategoryFolder(int category);

// The profile switches that decide what of a category is kept: "ShowHis" + folder (days before
// today) and "ShowMin" + folder (today).
struct TMineCategoryFilter {
    bool showHistory = false;
    bool showToday = false;
    std::int32_t today = 0;  // DayNumber of the current local date
};
TMineCategoryFilter MineFilterOf(const TUserProfile& profile, int category, std::int32_t today);

// A list-file item text of this many bytes or more empties the whole record.
inline constexpr std::int32_t kMaxMineTextLength = 0xFFFFF;

// File operations of the info mines.
class TNewsMineFile {
public:
    // The base address: the configured news-mine path with its last folder name (the nine
    // characters before the final one) replaced by "NewsMineA/".
    static std::string BasePath(std::string_view newsMinePath);
    static std::string BasePath(const common::ISetwellCenter& config);
    // BasePath + the category's folder; other numbers give the base path alone.
    static std::string CategoryPath(std::string_view basePath, int category);

    // Parses an index file (text) of `category` into a copy of `index` and returns the copy: the
    // code and the groups the filter keeps are added and the category marked as parsed. Nothing
    // when the code or count line is missing or the count is not a number. A count larger than
    // the groups present yields the groups present; unreadable groups are skipped.
    static std::optional<TNewsMineDateIndexItem> ParseDateIndex(std::string_view text, int category,
                                                                const TNewsMineDateIndexItem& index,
                                                                const TMineCategoryFilter& filter,
                                                                std::string_view basePath);
    // ParseDateIndex into `index`; when it fails, ClearCategory.
    static void SafeParseDateIndex(std::string_view text, TNewsMineDateIndexItem& index, int category,
                                   const TMineCategoryFilter& filter, std::string_view basePath);
    // A negative count becomes 0, the code is emptied, the category's bit cleared and every entry
    // of the category gets the date and time 0 (entries stay).
    static void ClearCategory(TNewsMineDateIndexItem& index, int category);
    // True when the index holds `codeText` and at least one entry of the category.
    static bool HasCategory(const TNewsMineDateIndexItem& index, int category, std::string_view codeText);

    // A list file ("...MineList.dat", a compressed container): any error gives an empty record.
    static TNewsMine LoadFromFile(const std::filesystem::path& file);
    // The plain (already inflated) content of a list file, or the container when `packed`.
    static TNewsMine LoadFromStream(platform::MemoryStream& stream, bool packed = true);
    static void ClearNewsMine(TNewsMine& mine);
};

// The code text of a security on the info-mine server: "1A0001" for the Shanghai composite index.
std::string MineCodeText(std::string_view codeText, bool shanghaiComposite);

}  // namespace velmora

// The ex-rights and former-name text files of the base data.
#pragma once

#include <array>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "quote/hub/records/HistoryRecords.h"

// The two text files of base data, "System\quanG.dat" (ex-rights records) and
// "System\HisStockName.dat" (former names): repeated entries of a code-text line, a count line and
// that many data lines of comma-separated fields.
namespace velmora {

// The ex-rights records of one security as the file lists them.
struct TDiskQuanData {
    std::string Code;
    std::vector<TQuanData> Records;
    bool operator==(const TDiskQuanData&) const = default;
};
using TQuan = std::vector<TDiskQuanData>;

// The former names of one security as the file lists them.
using THisStockNameListItem = THisStockNameData;
struct THisStockNameItem {
    std::string Code;
    std::vector<THisStockNameListItem> Items;
    bool operator==(const THisStockNameItem&) const = default;
};
using THisStockName = std::vector<THisStockNameItem>;

class THistoryTextFiles {
public:
    static constexpr std::size_t kFieldCount = 7;
    static constexpr std::size_t kKeptAfterCut = 100;

    // Cuts a data line into seven fields at its first six commas. After each cut only the next 100
    // bytes of the rest are kept; where a comma is missing the field is empty and the rest stays
    // for the last field.
    static std::array<std::string, kFieldCount> SplitTextLine(std::string_view line);

    // Both loaders empty the result first; a missing file leaves it empty, and so does a file that
    // cannot be parsed as a whole (a count or ex-rights figure that is not a number, fewer data
    // lines than a count announces). Text stays as stored (GB2312 bytes).
    static void LoadQuanTextFile(const std::filesystem::path& file, TQuan& quan);
    static void LoadHisNameTextFile(const std::filesystem::path& file, THisStockName& names);

    // The same from the file's bytes; false when they cannot be parsed.
    static bool ParseQuanText(std::string_view text, TQuan& quan);
    static bool ParseHisNameText(std::string_view text, THisStockName& names);
};

}  // namespace velmora

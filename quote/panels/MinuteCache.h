// The minute cache files: one past trading day of a security's minutes, 16 bytes a minute.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "quote/hub/records/QuoteRecords.h"

namespace velmora::minutecache {

// A day with fewer records than this is incomplete and asked for again.
inline constexpr std::size_t kCompleteDay = 250;

// Data/His2/Min/SZ (market 2) or SH (any other market), then yyyymmdd/<code>.dat below `root`.
// Empty for a date that is not positive or a code text that is not plain letters and digits, so
// that no text from the code table can lead the path out of the cache folder.
std::filesystem::path FilePath(const std::filesystem::path& root, std::uint8_t market, std::int32_t date,
                               std::string_view codeText);

// Reads a cache file into `minutes`. False, `minutes` untouched, for a missing file or a plain
// length that is not a multiple of 16; a file that cannot be unpacked reads as no records.
bool Load(const std::filesystem::path& file, std::vector<TL2LocadMinuteData>& minutes);

// Replaces the file with the minutes as one compressed container (level 2); nothing is written
// for no minutes. False when the file could not be written.
bool Save(const std::filesystem::path& file, const std::vector<TL2LocadMinuteData>& minutes);

}  // namespace velmora::minutecache

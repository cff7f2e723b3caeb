// The minute cache files: one past day of one security under "Data/His2/Min/SH|SZ/<date>/<code>.dat".
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "quote/hub/records/QuoteRecords.h"

namespace velmora {

// A day with fewer records than this is incomplete and asked for again.
inline constexpr std::size_t kCompleteMinuteDay = 250;

// root + "Data/His2/Min/" + ("SZ" for market 2, "SH" for any other) + "/" + yyyymmdd + "/" + code + ".dat".
std::filesystem::path MinuteCachePath(const std::filesystem::path& root, std::uint8_t market,
                                      const std::string& codeText, std::int32_t date);

// The records of a cache file (a packed container of 16-byte records, at most 251 of them used).
// False, and `minutes` unchanged, for a missing or damaged file or a plain length that is not a
// multiple of 16.
bool ReadMinuteCacheFile(const std::filesystem::path& file, std::vector<TL2LocadMinuteData>& minutes);
// Replaces the file (folders created as needed); nothing is written for no records.
bool WriteMinuteCacheFile(const std::filesystem::path& file, const std::vector<TL2LocadMinuteData>& minutes);

}  // namespace velmora

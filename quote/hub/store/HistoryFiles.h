// The per-security history files of bars.
#pragma once

#include <cstdint>
#include <filesystem>
#include <mutex>
#include <span>
#include <vector>

#include "common/Tickerbook.h"
#include "platform/Bytes.h"
#include "quote/hub/records/HistoryRecords.h"

// The history files: one compressed container per security and series under "data\his2" holding
// the code text (9 bytes), the item's history word (int32), the format version 5 and the bars
// (28 bytes each), oldest first.
namespace velmora {

inline constexpr std::uint8_t kDaySeriesKey = 1;
inline constexpr std::uint8_t kFiveMinuteSeriesKey = 4;
inline constexpr std::uint8_t kHisFileVersion = 5;
inline constexpr std::size_t kHisFileHeaderSize = 14;
// Added to the date of a day file's first bar: no bars exist before that one.
inline constexpr std::int32_t kCompleteMarker = 100000000;

// A bar's date without the marker digit.
constexpr std::int32_t PlainBarDate(std::int32_t date) { return date % kCompleteMarker; }

// Received bars merged with the stored ones. Dates are compared without the marker digit.
// - Stored bars that start earlier stay; the received bars replace them from the stored last date
//   on (for 5-minute bars the whole last day), received bars older than that are skipped.
// - Otherwise the received bars come first and the stored bars follow from the received last date
//   on; where both hold that date the stored bars win.
std::vector<THisData> MergeBars(std::span<const THisData> stored, std::span<const THisData> received);

// Reads and writes the history files under a root folder. Safe to use from several threads at
// once: each file operation holds the store's own lock, and a file is replaced only by renaming a
// completely written temporary file over it, so a reader sees the old or the new file whole.
class THistoryFiles {
public:
    enum class ReadResult {
        Missing,      // no file (or no path for that security and series)
        Read,         // bars read
        WrongFormat,  // too short or another format version: no bars, the file stays
        SetAside,     // the file could not be read: no bars, the file was renamed to "<name>.bad"
    };

    // `rootFolder` empty: the program's root folder.
    explicit THistoryFiles(std::filesystem::path rootFolder = {});

    // The file of series `key` (1 day, 4 five-minute) of a security: folder "Sh" for market 1,
    // "Sz" for 2, "Fund" for any other. Empty for another key or a code text that is not 1-9
    // letters and digits (the text comes from the server).
    std::filesystem::path PathOf(std::uint8_t key, const common::TTickerbookItem& item) const;

    ReadResult Read(std::uint8_t key, const common::TTickerbookItem& item, std::vector<THisData>& bars) const;
    // Nothing is written for no bars. False when the file could not be written; the previous one
    // is then left as it was.
    bool Write(std::uint8_t key, const common::TTickerbookItem& item, std::span<const THisData> bars) const;
    // Reads the stored bars, merges the received ones (MergeBars) and writes the result, all under
    // the store's lock. Received bars of none change nothing.
    bool Merge(std::uint8_t key, const common::TTickerbookItem& item, std::span<const THisData> received) const;

    // The plain content of a file, and its bars back (WrongFormat unless header and version are right).
    static platform::Bytes Encode(const common::TTickerbookItem& item, std::span<const THisData> bars);
    static ReadResult Decode(std::span<const std::uint8_t> plain, std::vector<THisData>& bars);

private:
    ReadResult ReadLocked(const std::filesystem::path& file, std::vector<THisData>& bars) const;
    bool WriteLocked(const std::filesystem::path& file, const common::TTickerbookItem& item,
                     std::span<const THisData> bars) const;

    std::filesystem::path root_;
    mutable std::mutex lock_;
};

}  // namespace velmora

// Reading, merging and writing history files.
#include "quote/hub/store/HistoryFiles.h"

#include <algorithm>
#include <string>
#include <system_error>

#include "common/PackedStream.h"
#include "platform/Paths.h"
#include "quote/hub/records/CodeField.h"
#include "quote/hub/store/LocalData.h"

namespace velmora {
namespace fs = std::filesystem;

namespace {


// Converts bars to packed history files and back, and merges received bars into stored ones. Read,
// Write and Merge resolve the path first, then take the store's lock and work through ReadLocked
// and WriteLocked, which expect the lock to be held already. The mutex is not recursive, so code
// holding it must call those two and not the public methods. Bars stay oldest first throughout,
// because the merge relies on that order.
std::string_view MarketFolder(std::uint8_t market) {
    switch (market) {
        case common::kMarketShanghai: return "Sh";
        case common::kMarketShenzhen: return "Sz";
        default: return "Fund";
    }
}

// Index of the first bar dated on or after `date`; bars.size() when there is none.
std::size_t FirstNotBefore(std::span<const THisData> bars, std::int32_t date) {
    // Takes the first match because 5-minute bars of one day share a date. The marker digit is
    // stripped first, so 120240105 compares as 20240105.
    const auto it = std::find_if(bars.begin(), bars.end(),
                                 [date](const THisData& bar) { return PlainBarDate(bar.date) >= date; });
    return static_cast<std::size_t>(it - bars.begin());
}

// `front` followed by `back` from the first bar dated on or after front's last date; where both
// hold that date, front's bars of it give way.
std::vector<THisData> Join(std::span<const THisData> front, std::span<const THisData> back) {
    std::vector<THisData> result(front.begin(), front.end());
    // Must come before result.back(), which is undefined on an empty vector.
    if (result.empty()) return std::vector<THisData>(back.begin(), back.end());
    const std::int32_t last = PlainBarDate(result.back().date);
    const std::size_t from = FirstNotBefore(back, last);
    // Drops the whole last day, not just one bar. With front days 3, 4, 4 and back days 4, 4, 5,
    // the result is front's 3 followed by all of back. If back lacks that day, front keeps it.
    if (from < back.size() && PlainBarDate(back[from].date) == last) {
        while (!result.empty() && PlainBarDate(result.back().date) == last) result.pop_back();
    }
    result.insert(result.end(), back.begin() + static_cast<std::ptrdiff_t>(from), back.end());
    return result;
}

}  // namespace

std::vector<THisData> MergeBars(std::span<const THisData> stored, std::span<const THisData> received) {
    if (received.empty()) return std::vector<THisData>(stored.begin(), stored.end());
    // Stored days 2-5 with received 4-8 give stored 2-4 and received 5-8. Stored 4-8 with received
    // 2-5 take the other path: received 2-4, stored 5-8. Equal first dates also go there, so
    // received 2-8 replaces stored 2-5 entirely.
    if (!stored.empty() && PlainBarDate(stored.front().date) < PlainBarDate(received.front().date)) {
        // Newer bars: they replace the stored tail.
        return Join(stored, received);
    }
    // Older (or overlapping) bars in front: at the junction the stored bars win.
    return Join(received, stored);
}

THistoryFiles::THistoryFiles(fs::path rootFolder)
    : root_(rootFolder.empty() ? platform::RootFolder() : std::move(rootFolder)) {}

fs::path THistoryFiles::PathOf(std::uint8_t key, const common::TTickerbookItem& item) const {
    // The code becomes a file name, so it is checked before any path is built. The empty path
    // makes Read report Missing and Write return false.
    if (!TLocalData::IsSafeCodeText(item.code)) return {};
    std::string relative;
    if (key == kDaySeriesKey) {
        relative = "data\\his2\\";
        relative.append(MarketFolder(item.market)).append("\\").append(item.code).append(".day");
    } else if (key == kFiveMinuteSeriesKey) {
        relative = "data\\his2\\min\\";
        relative.append(MarketFolder(item.market)).append("\\").append(item.code).append(".dat");
    } else {
        return {};
    }
    return platform::ResolvePath(root_, relative);
}

platform::Bytes THistoryFiles::Encode(const common::TTickerbookItem& item, std::span<const THisData> bars) {
    platform::Bytes plain;
    // The header is 9 + 4 + 1 = 14 bytes, so ten bars reserve 294. Decode relies on the same field
    // order.
    plain.reserve(kHisFileHeaderSize + bars.size() * THisData::kSize);
    platform::ByteWriter out(plain);
    out.FixedString(item.code, kCodeField);
    out.I32(item.historyWord);
    out.U8(kHisFileVersion);
    EncodeList(out, bars);
    return plain;
}

THistoryFiles::ReadResult THistoryFiles::Decode(std::span<const std::uint8_t> plain, std::vector<THisData>& bars) {
    bars.clear();
    platform::ByteReader in(plain);
    in.Skip(kCodeField + 4);
    const std::uint8_t version = in.U8();
    if (!in.Ok() || version != kHisFileVersion) return ReadResult::WrongFormat;
    // Integer division ignores an incomplete last bar: 60 remaining bytes give two bars.
    bars = DecodeList<THisData>(in, static_cast<std::int64_t>(in.Remaining() / THisData::kSize));
    return ReadResult::Read;
}

THistoryFiles::ReadResult THistoryFiles::ReadLocked(const fs::path& file, std::vector<THisData>& bars) const {
    bars.clear();
    std::error_code ec;
    if (file.empty() || !fs::is_regular_file(file, ec)) return ReadResult::Missing;
    platform::MemoryStream plain;
    if (!common::LoadPackedFile(file, plain)) {
        // Kept for inspection rather than deleted; the next write starts a fresh file.
        fs::path aside = file;
        // Appends to the full name, so "x.day" becomes "x.day.bad" and day and 5-minute files stay
        // distinct.
        aside += ".bad";
        fs::rename(file, aside, ec);
        return ReadResult::SetAside;
    }
    return Decode(plain.Data(), bars);
}

bool THistoryFiles::WriteLocked(const fs::path& file, const common::TTickerbookItem& item,
                                std::span<const THisData> bars) const {
    // Refusing an empty list keeps an existing file from being replaced by a bare header.
    if (file.empty() || bars.empty()) return false;
    const platform::MemoryStream plain(Encode(item, bars));
    return common::PackStreamToFile(plain, file, common::PackLevel::Default);
}

THistoryFiles::ReadResult THistoryFiles::Read(std::uint8_t key, const common::TTickerbookItem& item,
                                              std::vector<THisData>& bars) const {
    const fs::path file = PathOf(key, item);
    std::lock_guard guard(lock_);
    return ReadLocked(file, bars);
}

bool THistoryFiles::Write(std::uint8_t key, const common::TTickerbookItem& item, std::span<const THisData> bars) const {
    const fs::path file = PathOf(key, item);
    std::lock_guard guard(lock_);
    return WriteLocked(file, item, bars);
}

bool THistoryFiles::Merge(std::uint8_t key, const common::TTickerbookItem& item,
                          std::span<const THisData> received) const {
    if (received.empty()) return true;
    const fs::path file = PathOf(key, item);
    if (file.empty()) return false;
    // One lock spans both read and write; otherwise another merge could write in between and its
    // bars would be lost.
    std::lock_guard guard(lock_);
    std::vector<THisData> stored;
    // The result is not needed: whenever no bars could be read, stored is empty and the received
    // bars alone form the new file.
    ReadLocked(file, stored);
    return WriteLocked(file, item, MergeBars(stored, received));
}

}  // namespace velmora

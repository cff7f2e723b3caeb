// The history side of the hub: day and 5-minute bars and the series derived from them.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "common/Tickerbook.h"
#include "quote/hub/store/HistoryFiles.h"
#include "quote/hub/records/HistoryRecords.h"
#include "quote/hub/records/SecurityRecords.h"

// The history side of the hub: day and 5-minute bars of every security kept in the history files,
// the two most recently used series cached in memory, merging of received bars, and today's bars
// derived from the live quote and minutes. Week, month, 15-, 30- and 60-minute bars are the chart
// side's business.
namespace velmora {

// One cached series.
struct THistoryDataInMemory {
    std::int64_t innerCode = 0;
    std::uint8_t period = 0;  // series key: 1 day, 4 five-minute (a period above 7 is its own key)
    THisData2 bars;           // 5-minute bars dated mmddhhmm
    std::uint8_t complete = 0;  // 1: the first stored day bar said no bars exist before it
    // Oldest and newest dates (yyyymmdd) the entry covers: its first and last bar when loaded,
    // widened by every merged request range.
    std::int32_t firstDate = 0;
    std::int32_t lastDate = 0;
    // Day series: the bars with today's bar from the quote, as last handed out, the quote bar and
    // the bars they were built from. Snapshots share these arrays until either changes.
    THisData2 withQuote;
    THisData quoteBar;
    THisData2 withQuoteBase;
};

// What request 10027 should ask for: series 1 day bars or 2 five-minute bars, from and to dates.
struct THistoryRange {
    std::uint16_t series = 1;
    std::int32_t fromDate = 0;
    std::int32_t toDate = 0;
    bool operator==(const THistoryRange&) const = default;
};

// Received bars for one file, prepared while the hub's table lock is held and written after it is
// left (see PrepareMerge).
struct THisFileMerge {
    std::uint8_t key = kDaySeriesKey;
    common::TTickerbookItem item;
    std::vector<THisData> bars;
};

// No lock of its own: the hub calls every member under its table lock, except ApplyMerge and
// Files(), which only touch files and may run outside it.
class THistoryDataCenter {
public:
    static constexpr int kCacheEntries = 2;

    // `rootFolder` empty: the program's root folder.
    explicit THistoryDataCenter(std::filesystem::path rootFolder = {});

    void SetTickerbook(std::shared_ptr<common::ITickerbook> tickerbook) { tickerbook_ = std::move(tickerbook); }
    const THistoryFiles& Files() const { return files_; }
    int Count() const { return count_; }

    // Series key of a chart period: 1-3 day bars (1), 4-7 five-minute bars (4), above 7 itself, 0 none.
    static std::uint8_t KeyOfPeriod(std::uint8_t period);

    // The bars of a period (periods 1-3 day bars, 4-7 five-minute bars), loaded and cached on first
    // use; period 0 gives none.
    void GetHisData(std::uint8_t period, THisData2& bars, std::int64_t innerCode);
    // Day bars (periods 1-3) with today's bar `quote` added as AppendQuoteBar does, sharing the
    // arrays the cache keeps: built once per change of the series or of the quote bar, so every
    // snapshot in between costs the same at 0 and 7,500 bars.
    void GetDayBarsWithQuote(std::uint8_t period, THisData2& bars, std::int64_t innerCode, const THisData& quote);
    // A copy of the cached entry; inner code 0 when that series is not cached.
    void GetCacheEntry(std::uint8_t period, THistoryDataInMemory& entry, std::int64_t innerCode) const;
    // Re-reads a cached series from its file (bars and complete flag; its dates stay).
    void RefreshCacheEntry(std::uint8_t period, std::int64_t innerCode);

    // Merges received bars (series 1 day, any other 5-minute) into the file and widens the cached
    // dates by the request range. Runs PrepareMerge and ApplyMerge in one go.
    void MergeHisData(std::span<const THisData> bars, std::uint16_t series, std::int32_t toDate, std::int32_t fromDate,
                      std::int64_t innerCode);
    // The part of a merge that needs the hub's lock: widens the cached dates and names the file
    // work; nothing for a security the code table does not know.
    std::optional<THisFileMerge> PrepareMerge(std::span<const THisData> bars, std::uint16_t series,
                                              std::int32_t toDate, std::int32_t fromDate, std::int64_t innerCode);
    // The file part: read, merge, write. Any thread; the hub's lock is not needed.
    bool ApplyMerge(const THisFileMerge& merge) const;

    // The range request 10027 should ask for, or nothing when the series is complete or up to date.
    // `prevTradeDate` below 1 falls back to the code-table date minus 1.
    std::optional<THistoryRange> RangeToRequest(std::uint8_t period, std::int64_t innerCode,
                                                std::int32_t prevTradeDate, std::int32_t codeTableDate);

    // Today's day bar from the quote: appended after the last bar, or overwriting a bar of the same
    // date; nothing without open, high, low and close, or with high below low.
    static void AppendQuoteBar(THisData2& bars, std::int32_t date, float open, float high, float low, float close,
                               float amount, float volume);
    // Today's 5-minute bars from the minute points of the 251-point Level-2 axis, replacing any
    // bars of today already in the series.
    static void BuildStockFiveMinuteBars(THisData2& bars, std::int32_t date, const TStockData& stock);
    static void BuildIndexFiveMinuteBars(THisData2& bars, std::int32_t date, const TIndexData& index);

    static void CopyHisData(const THisData2& source, THisData2& destination);
    static void SetHisDataLength(THisData2& bars, std::size_t length);
    static void ClearHisData(THisData2& bars);
    // 5-minute bars dated yyyymmdd, 48 a day in time order, become mmddhhmm (09:35 ... 15:00).
    static void RebuildFiveMinuteTimes(THisData2& bars);

    // The file layer, by inner code.
    bool ReadHisFile(std::uint8_t key, std::vector<THisData>& bars, std::int64_t innerCode) const;
    bool WriteHisFile(std::span<const THisData> bars, std::uint8_t key, std::int64_t innerCode) const;
    // ReadHisFile split into columns, dates without the marker digit; `complete` from the first
    // day bar's marker.
    void LoadHisData(std::uint8_t key, std::uint8_t& complete, THisData2& bars, std::int64_t innerCode) const;

private:
    bool ItemOf(std::int64_t innerCode, common::TTickerbookItem& item) const;
    THistoryDataInMemory* Find(std::uint8_t key, std::int64_t innerCode);
    const THistoryDataInMemory* Find(std::uint8_t key, std::int64_t innerCode) const;
    void Add(THistoryDataInMemory entry);

    THistoryFiles files_;
    std::shared_ptr<common::ITickerbook> tickerbook_;
    int count_ = 0;
    std::array<THistoryDataInMemory, kCacheEntries> entries_;  // the newest is entries_[count_ - 1]
};

}  // namespace velmora

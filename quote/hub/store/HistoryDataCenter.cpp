// History bars: files, cache, merging and today's bars.
#include "quote/hub/store/HistoryDataCenter.h"

#include <algorithm>
#include <chrono>
#include <stdexcept>

#include "quote/hub/TimeUtil.h"

namespace velmora {
namespace {

// The seven columns as plain vectors while a series is being changed.
struct Columns {
    // Day bars hold yyyymmdd. Five-minute bars hold month, day, hour and minute: 3050935 is 5
    // March, 09:35.
    std::vector<std::uint32_t> dates;
    std::vector<float> open, high, low, close, amount, volume;

    Columns() = default;
    // Copies the values out, so editing the columns leaves the source arrays alone until StoreInto
    // replaces them.
    explicit Columns(const THisData2& bars)
        : dates(bars.dates.Items()),
          open(bars.open.Items()),
          high(bars.high.Items()),
          low(bars.low.Items()),
          close(bars.close.Items()),
          amount(bars.amount.Items()),
          volume(bars.volume.Items()) {}

    template <typename Each>
    void ForEachValueColumn(Each each) {
        each(open), each(high), each(low), each(close), each(amount), each(volume);
    }
    // Changes all seven columns together, since an index must mean the same bar in each of them.
    // Growing adds bars of zeros, shrinking drops the newest.
    void Resize(std::size_t n) {
        dates.resize(n);
        ForEachValueColumn([n](std::vector<float>& column) { column.resize(n); });
    }
    void Set(std::size_t i, std::uint32_t date, float o, float h, float l, float c, float a, float v) {
        dates[i] = date;
        open[i] = o, high[i] = h, low[i] = l, close[i] = c, amount[i] = a, volume[i] = v;
    }
    void Push(std::uint32_t date, float o, float h, float l, float c, float a, float v) {
        Resize(dates.size() + 1);
        Set(dates.size() - 1, date, o, h, l, c, a, v);
    }
    // Moves the vectors out, so the Columns object is used up afterwards.
    void StoreInto(THisData2& bars) {
        bars.dates.Replace(std::move(dates));
        bars.open.Replace(std::move(open));
        bars.high.Replace(std::move(high));
        bars.low.Replace(std::move(low));
        bars.close.Replace(std::move(close));
        bars.amount.Replace(std::move(amount));
        bars.volume.Replace(std::move(volume));
    }
};

THisData2 SplitBars(const std::vector<THisData>& bars) {
    Columns columns;
    columns.Resize(bars.size());
    for (std::size_t i = 0; i < bars.size(); ++i) {
        const THisData& bar = bars[i];
        columns.Set(i, static_cast<std::uint32_t>(PlainBarDate(bar.date)), bar.open, bar.high, bar.low, bar.close,
                    bar.amount, bar.volume);
    }
    THisData2 result;
    columns.StoreInto(result);
    return result;
}

// Today's 5-minute bars from the minute points: points 10-14 make the 09:35 bar, 125-129 the 11:30
// bar, 130-134 the 13:05 bar and 245-250 the 15:00 bar. A bar in progress carries the clock time of
// the axis point after its newest point.
void BuildFiveMinuteBars(THisData2& bars, std::int32_t date, const TL2LocadMinuteList& minutes, float open,
                         float price, float high, float low, float prevClose) {
    constexpr std::size_t kFirstPoint = 10;  // 09:25 call auction and the minutes before it stay out
    // At least 11 points are needed, because index 10 is the first one used. With fewer, the bars
    // stay as they were, including any of today's built before.
    if (minutes.Size() < kFirstPoint + 1) return;
    // Open, price, high and low serve only as a check that the quote is filled in. The bars take
    // their prices from the minute points, with prevClose as the fallback for the first bar of a
    // series.
    if (!(open > 0 && price > 0 && high > 0 && low > 0 && prevClose > 0)) return;

    // Year dropped: 20240305 becomes 305, the form that the stored dates have after division by
    // 10000.
    const std::uint32_t today = static_cast<std::uint32_t>(date % 10000);
    Columns columns(bars);
    std::size_t start = 0;
    // Walks back over the bars of today at the end of the series. With 48 bars of 304 followed by
    // 3 of 305, start becomes 48 and the resize drops the 3, so repeated calls rebuild today's
    // bars and do not add them twice. If the series holds nothing but today, start stays 0.
    for (std::size_t i = columns.dates.size(); i-- > 0;) {
        if (columns.dates[i] / 10000 != today) {
            start = i + 1;
            break;
        }
    }
    columns.Resize(start);

    for (std::size_t i = kFirstPoint; i < minutes.Size(); ++i) {
        const TL2LocadMinuteData& point = minutes[i];
        const std::uint32_t time = today * 10000 + static_cast<std::uint32_t>(TTimeUtil::L2MinuteIndexToHhmm(int(i) + 1));
        // Points 10, 15, 20 and so on up to 245 open a bar, 48 in a full day. The limit of 250
        // makes point 250 join the bar opened at 245 and not start a 49th.
        if ((i - kFirstPoint) % 5 == 0 && i < 250) {
            // Without a price of its own the bar opens at the close before it (the previous close
            // when it is the first bar of the series).
            const float value = point.price > 0 ? point.price : columns.close.empty() ? prevClose : columns.close.back();
            columns.Push(time, value, value, value, value, point.amount, point.volume);
            continue;
        }
        // There is a bar to extend here, because the first pass, at point 10, takes the branch
        // above and pushes one.
        const std::size_t last = columns.dates.size() - 1;
        columns.dates[last] = time;
        // A point without a price leaves high, low and close alone, but its amount and volume
        // still count.
        if (point.price > 0) {
            columns.high[last] = std::max(columns.high[last], point.price);
            columns.low[last] = std::min(columns.low[last], point.price);
            columns.close[last] = point.price;
        }
        columns.amount[last] += point.amount;
        columns.volume[last] += point.volume;
    }
    columns.StoreInto(bars);
}

// True when both hold the very same arrays (or both none): nothing changed between them.
bool SameArrays(const THisData2& a, const THisData2& b) {
    // Two empty series match without comparing arrays. For a cache entry without bars,
    // GetDayBarsWithQuote then decides by the quote alone.
    if (a.Size() == 0 && b.Size() == 0) return true;
    return a.dates.SharesWith(b.dates) && a.open.SharesWith(b.open) && a.high.SharesWith(b.high) &&
           a.low.SharesWith(b.low) && a.close.SharesWith(b.close) && a.amount.SharesWith(b.amount) &&
           a.volume.SharesWith(b.volume);
}

}  // namespace

THistoryDataCenter::THistoryDataCenter(std::filesystem::path rootFolder) : files_(std::move(rootFolder)) {}

// Several periods share one stored series: 1 to 3 use the day bars, 4 to 7 the five-minute bars. A
// higher period is its own key, and 0 means no series.
std::uint8_t THistoryDataCenter::KeyOfPeriod(std::uint8_t period) {
    if (period == 0) return 0;
    if (period <= 3) return kDaySeriesKey;
    if (period <= 7) return kFiveMinuteSeriesKey;
    return period;
}

// Without a tickerbook no item is found, and so no history file is read or written.
bool THistoryDataCenter::ItemOf(std::int64_t innerCode, common::TTickerbookItem& item) const {
    return tickerbook_ && tickerbook_->GetItemByInnerCode(item, innerCode);
}

// The pointer goes into entries_ and is good only until the next Add, which may shift the entries
// so that the same slot holds another security.
THistoryDataInMemory* THistoryDataCenter::Find(std::uint8_t key, std::int64_t innerCode) {
    for (int i = 0; i < count_; ++i)
        if (entries_[i].innerCode == innerCode && entries_[i].period == key) return &entries_[i];
    return nullptr;
}

const THistoryDataInMemory* THistoryDataCenter::Find(std::uint8_t key, std::int64_t innerCode) const {
    return const_cast<THistoryDataCenter*>(this)->Find(key, innerCode);
}

// Does not look for an entry with the same key, so call it only after Find has returned nothing;
// otherwise Find would go on returning the earlier one.
void THistoryDataCenter::Add(THistoryDataInMemory entry) {
    if (count_ < kCacheEntries) {
        ++count_;
    } else {
        // The oldest entry goes.
        std::move(entries_.begin() + 1, entries_.end(), entries_.begin());
    }
    entries_[count_ - 1] = std::move(entry);
}

void THistoryDataCenter::GetHisData(std::uint8_t period, THisData2& bars, std::int64_t innerCode) {
    const std::uint8_t key = KeyOfPeriod(period);
    if (key == 0) {
        ClearHisData(bars);
        return;
    }
    if (const auto* entry = Find(key, innerCode)) {
        bars = entry->bars;
        return;
    }
    THistoryDataInMemory entry;
    entry.innerCode = innerCode;
    entry.period = key;
    // The result is cached even when it is empty, so a security without a file is not read from
    // disk again until RefreshCacheEntry runs or the entry is pushed out.
    LoadHisData(key, entry.complete, entry.bars, innerCode);
    // The range must be taken before the five-minute times are rebuilt: afterwards the dates no
    // longer carry a year and could not be compared with the yyyymmdd dates in RangeToRequest.
    if (entry.bars.Size() > 0) {
        entry.firstDate = static_cast<std::int32_t>(entry.bars.dates[0]);
        entry.lastDate = static_cast<std::int32_t>(entry.bars.dates.Back());
    }
    if (key == kFiveMinuteSeriesKey) RebuildFiveMinuteTimes(entry.bars);
    bars = entry.bars;
    Add(std::move(entry));
}

void THistoryDataCenter::GetDayBarsWithQuote(std::uint8_t period, THisData2& bars, std::int64_t innerCode,
                                             const THisData& quote) {
    GetHisData(period, bars, innerCode);
    // GetHisData has just cached the day series, so Find succeeds for periods 1 to 3. For other
    // periods the quote is added to the caller's bars without being cached.
    auto* entry = KeyOfPeriod(period) == kDaySeriesKey ? Find(kDaySeriesKey, innerCode) : nullptr;
    if (!entry) {
        AppendQuoteBar(bars, quote.date, quote.open, quote.high, quote.low, quote.close, quote.amount, quote.volume);
        return;
    }
    // The combined series is rebuilt only when the file bars were replaced or the quote changed.
    // withQuoteBase remembers which bars it was built on, so a RefreshCacheEntry is noticed here.
    if (!SameArrays(entry->withQuoteBase, entry->bars) || !(entry->quoteBar == quote)) {
        entry->withQuote = entry->bars;
        AppendQuoteBar(entry->withQuote, quote.date, quote.open, quote.high, quote.low, quote.close, quote.amount,
                       quote.volume);
        entry->quoteBar = quote;
        entry->withQuoteBase = entry->bars;
    }
    bars = entry->withQuote;
}

void THistoryDataCenter::GetCacheEntry(std::uint8_t period, THistoryDataInMemory& entry, std::int64_t innerCode) const {
    const auto* cached = Find(KeyOfPeriod(period), innerCode);
    entry = cached ? *cached : THistoryDataInMemory{};
}

void THistoryDataCenter::RefreshCacheEntry(std::uint8_t period, std::int64_t innerCode) {
    if (period == 0) return;
    // Periods above 7 refresh the day series here, while KeyOfPeriod gives them a key of their
    // own.
    const std::uint8_t key = period >= 4 && period <= 7 ? kFiveMinuteSeriesKey : kDaySeriesKey;
    auto* entry = Find(key, innerCode);
    if (!entry) return;
    // Replaces the bars but leaves firstDate and lastDate alone; PrepareMerge has already widened
    // them for the downloaded range.
    LoadHisData(key, entry->complete, entry->bars, innerCode);
    if (key == kFiveMinuteSeriesKey) RebuildFiveMinuteTimes(entry->bars);
}

std::optional<THisFileMerge> THistoryDataCenter::PrepareMerge(std::span<const THisData> bars, std::uint16_t series,
                                                              std::int32_t toDate, std::int32_t fromDate,
                                                              std::int64_t innerCode) {
    THisFileMerge merge;
    merge.key = series == 1 ? kDaySeriesKey : kFiveMinuteSeriesKey;
    if (auto* entry = Find(merge.key, innerCode)) {
        // The range passed in counts, not the dates of the bars. Even an answer without bars moves
        // firstDate back, so the next RangeToRequest goes further back and does not ask for the
        // same year again. A firstDate of 0 means that no range is known yet.
        if ((fromDate > 0 && fromDate < entry->firstDate) || entry->firstDate == 0) entry->firstDate = fromDate;
        if (toDate > entry->lastDate) entry->lastDate = toDate;
    }
    // For an unknown security there is no file to merge into, though the cached range has been
    // widened by now.
    if (!ItemOf(innerCode, merge.item)) return std::nullopt;
    // The merge owns its copy of the bars, so ApplyMerge can run after the caller's buffer is
    // gone.
    merge.bars.assign(bars.begin(), bars.end());
    return merge;
}

// Touches the files only. A cached series keeps showing its old bars until RefreshCacheEntry
// reloads it.
bool THistoryDataCenter::ApplyMerge(const THisFileMerge& merge) const {
    return files_.Merge(merge.key, merge.item, merge.bars);
}

void THistoryDataCenter::MergeHisData(std::span<const THisData> bars, std::uint16_t series, std::int32_t toDate,
                                      std::int32_t fromDate, std::int64_t innerCode) {
    if (auto merge = PrepareMerge(bars, series, toDate, fromDate, innerCode)) ApplyMerge(*merge);
}

std::optional<THistoryRange> THistoryDataCenter::RangeToRequest(std::uint8_t period, std::int64_t innerCode,
                                                                std::int32_t prevTradeDate,
                                                                std::int32_t codeTableDate) {
    const std::uint8_t key = KeyOfPeriod(period);
    if (key != kDaySeriesKey && key != kFiveMinuteSeriesKey) return std::nullopt;
    THistoryRange range;
    // The fallback is plain integer subtraction, an upper bound and not a calendar day: 20240301
    // gives 20240300, which still sorts after the last day of February.
    range.toDate = prevTradeDate >= 1 ? prevTradeDate : codeTableDate - 1;

    THisData2 bars;
    // Must come before GetCacheEntry: it loads the series on a miss, and the dates and the
    // complete flag are then read from that entry.
    GetHisData(period, bars, innerCode);
    THistoryDataInMemory entry;
    GetCacheEntry(period, entry, innerCode);

    if (key == kDaySeriesKey) {
        range.series = 1;
        if (bars.Size() == 0) {
            range.fromDate = 0;
        } else if (entry.lastDate < range.toDate) {
            // Begins just below the last stored date, so that day lies inside the range again.
            range.fromDate = entry.lastDate - 1;
        } else if (entry.complete) {
            return std::nullopt;
        } else {
            // Up to date but not complete: one calendar year further back.
            range.fromDate = entry.firstDate / 10000 * 10000 - 10000;
            range.toDate = entry.firstDate - 1;
        }
    } else {
        range.series = 2;
        if (bars.Size() == 0) {
            try {
                // Sixty calendar days, not trading days: a code table date of 20240305 gives
                // 20240105.
                range.fromDate = TTimeUtil::DateToYmd(TTimeUtil::YmdToDate(codeTableDate) - std::chrono::days(60));
            } catch (const std::invalid_argument&) {
                range.fromDate = 0;
            }
        } else if (entry.lastDate >= range.toDate) {
            return std::nullopt;
        } else {
            range.fromDate = entry.lastDate;
        }
    }
    // The subtractions above can go below zero; a negative result is raised to 0.
    range.fromDate = std::max(range.fromDate, 0);
    return range;
}

void THistoryDataCenter::AppendQuoteBar(THisData2& bars, std::int32_t date, float open, float high, float low,
                                        float close, float amount, float volume) {
    // A quote without all four prices, or with high below low, leaves the bars unchanged.
    if (open == 0 || high == 0 || low == 0 || close == 0 || high < low) return;
    // For an empty series 19910101 is the earliest date accepted.
    const std::int64_t last = bars.Size() > 0 ? static_cast<std::int64_t>(bars.dates.Back()) : 19910101;
    if (date < last) return;
    Columns columns(bars);
    // A quote of the last bar's date replaces that bar, so repeated quotes of one day do not
    // lengthen the series. Older quotes have been turned away above, which keeps the dates
    // ascending.
    if (date == last && !columns.dates.empty()) {
        columns.Set(columns.dates.size() - 1, static_cast<std::uint32_t>(date), open, high, low, close, amount, volume);
    } else {
        columns.Push(static_cast<std::uint32_t>(date), open, high, low, close, amount, volume);
    }
    columns.StoreInto(bars);
}

void THistoryDataCenter::BuildStockFiveMinuteBars(THisData2& bars, std::int32_t date, const TStockData& stock) {
    const auto& now = stock.now;
    BuildFiveMinuteBars(bars, date, stock.minutes, now.open, now.price, now.high, now.low, now.prevClose);
}

void THistoryDataCenter::BuildIndexFiveMinuteBars(THisData2& bars, std::int32_t date, const TIndexData& index) {
    const auto& now = index.now;
    // An index has no price field; its value takes that place in the check.
    BuildFiveMinuteBars(bars, date, index.minutes, now.open, now.value, now.high, now.low, now.prevClose);
}

void THistoryDataCenter::CopyHisData(const THisData2& source, THisData2& destination) {
    destination = source;
    // The dates column sets the length; any other column that differs is cut or filled with zeros
    // to match it.
    SetHisDataLength(destination, source.dates.Size());
}

void THistoryDataCenter::SetHisDataLength(THisData2& bars, std::size_t length) {
    auto fit = [length](auto& column) {
        // Columns that already have the right length are not touched and go on sharing their
        // arrays with other copies.
        if (column.Size() != length) column.Mutate([length](auto& values) { values.resize(length); });
    };
    fit(bars.dates), fit(bars.open), fit(bars.high), fit(bars.low), fit(bars.close), fit(bars.amount),
        fit(bars.volume);
}

void THistoryDataCenter::ClearHisData(THisData2& bars) { bars.Clear(); }

// Derives each time from the bar's position within its day, so a day must start with its 09:35 bar
// and have no gaps. Run it once per load: afterwards the dates hold month, day and time, and a
// second pass would take the time for the date.
void THistoryDataCenter::RebuildFiveMinuteTimes(THisData2& bars) {
    if (bars.Size() == 0) return;
    bars.dates.Mutate([](std::vector<std::uint32_t>& dates) {
        std::uint32_t previous = 0;
        std::uint32_t k = 0;
        for (std::size_t i = 0; i < dates.size(); ++i) {
            const std::uint32_t stored = dates[i];
            // Counts bars since the date last changed. The comparison uses the stored value,
            // because dates[i] is overwritten further down.
            k = (i == 0 || stored != previous) ? 0 : k + 1;
            previous = stored;
            // Bars 0 to 23 are the morning, from 24 on the afternoon. Bar 23 gives 935 + 100 + 55
            // = 1090 and bar 47 gives 1305 + 100 + 55 = 1460.
            std::uint32_t hhmm = k < 24 ? 935 + 100 * (k / 12) + 5 * (k % 12)
                                        : 1305 + 100 * ((k - 24) / 12) + 5 * (k % 12);
            // Carries minutes of 60 or more into the hour: 1090 becomes 1130, and 1460 becomes
            // 1500.
            if (hhmm % 100 >= 60) hhmm += 100 - 60;
            dates[i] = stored % 10000 * 10000 + hhmm;
        }
    });
}

bool THistoryDataCenter::ReadHisFile(std::uint8_t key, std::vector<THisData>& bars, std::int64_t innerCode) const {
    // Cleared first, so an unknown security leaves an empty list and not the caller's old bars.
    bars.clear();
    common::TTickerbookItem item;
    if (!ItemOf(innerCode, item)) return false;
    return files_.Read(key, item, bars) == THistoryFiles::ReadResult::Read;
}

// Does not update the cache; RefreshCacheEntry makes the written bars visible.
bool THistoryDataCenter::WriteHisFile(std::span<const THisData> bars, std::uint8_t key, std::int64_t innerCode) const {
    common::TTickerbookItem item;
    return ItemOf(innerCode, item) && files_.Write(key, item, bars);
}

void THistoryDataCenter::LoadHisData(std::uint8_t key, std::uint8_t& complete, THisData2& bars,
                                     std::int64_t innerCode) const {
    std::vector<THisData> stored;
    // The result can be ignored: for an unknown security the list stays empty, which gives empty
    // bars and complete 0.
    ReadHisFile(key, stored, innerCode);
    // The marker sits in the first stored bar's date and is set when the division gives exactly 1.
    // It is tested on the stored bars because SplitBars passes the dates through PlainBarDate.
    // Five-minute series get 0 whatever the file holds.
    complete = key == kDaySeriesKey && !stored.empty() && stored.front().date / kCompleteMarker == 1 ? 1 : 0;
    bars = SplitBars(stored);
}

}  // namespace velmora

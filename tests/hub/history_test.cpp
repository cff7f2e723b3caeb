// Tests of the history files and cache.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "common/PackedStream.h"
#include "common/TestFolder.h"
#include "hub/HubTestSupport.h"
#include "quote/hub/store/HistoryDataCenter.h"

using hubtest::Join;
using platform::Bytes;
using namespace velmora;
namespace fs = std::filesystem;

namespace {

constexpr std::int64_t kPufa = 0x0101020100600000;    // 600000, Shanghai A share
constexpr std::int64_t kVanke = 0x0101020200000002;   // 000002, Shenzhen A share
constexpr std::int64_t kFund = 0x0101060700500001;    // 500001, fund folder
constexpr std::int64_t kIndex = 0x0101010100000001;   // 000001, Shanghai composite
constexpr std::int64_t kUnsafe = 0x0101020100000099;  // a code text no file may be named after
// Dates are plain yyyymmdd integers. The 14th is a Monday and the 11th the Friday before it, so a
// weekend lies between the two trading dates.
constexpr std::int32_t kTradeDate = 20261214;
constexpr std::int32_t kPrevTradeDate = 20261211;

// The history word is the same for each test security because it reappears in the header of a
// written file: 0x01020304 becomes the bytes 04 03 02 01 in kDayFile.
common::TTickerbookItem Item(std::int64_t code, std::string text, std::uint8_t kind, std::uint8_t market) {
    common::TTickerbookItem item;
    item.innerCode = code;
    item.code = std::move(text);
    item.kind = kind;
    item.market = market;
    item.historyWord = 0x01020304;
    return item;
}

// A code table of the test securities, loaded from a file written the way the server sends it.
std::shared_ptr<common::ITickerbook> TestTickerbook(const fs::path& folder, std::int32_t prevTradeDate) {
    common::CodeTableFile table;
    table.tradeDate = kTradeDate;
    table.secondDate = prevTradeDate;
    table.items = {Item(kIndex, "000001", 1, 1), Item(kVanke, "000002", 2, 2), Item(kUnsafe, "../99", 2, 1),
                   Item(kFund, "500001", 6, 7), Item(kPufa, "600000", 2, 1)};
    // The table is sorted by InnerCodeLess before encoding, so the list above can take a new
    // security at any position.
    std::sort(table.items.begin(), table.items.end(),
              [](const auto& a, const auto& b) { return common::InnerCodeLess(a.innerCode, b.innerCode); });
    Bytes plain;
    EXPECT_TRUE(table.Encode(plain));
    const fs::path file = folder / "CodeTable.dat";
    EXPECT_TRUE(common::PackStreamToFile(platform::MemoryStream(plain), file, common::PackLevel::Default));
    auto tickerbook = common::CreateTickerbookObject();
    EXPECT_TRUE(tickerbook->LoadFromFile(file));
    return tickerbook;
}

// The field order is date, open, high, low, close, amount, volume. Prices are derived from the
// close, so with close 10 the bar opens at 9.9 and ranges from 9.7 to 10.2.
THisData Bar(std::int32_t date, float close) { return {date, close - 0.1f, close + 0.2f, close - 0.3f, close, close * 1000, 100}; }

// Gives every bar the same close, which lets a test tell by the close which list a bar came from.
// Dates may repeat, as they do for five-minute bars.
std::vector<THisData> Days(std::initializer_list<std::int32_t> dates, float close = 10) {
    std::vector<THisData> bars;
    for (auto date : dates) bars.push_back(Bar(date, close));
    return bars;
}

std::vector<std::int32_t> DatesOf(const std::vector<THisData>& bars) {
    std::vector<std::int32_t> dates;
    for (const auto& bar : bars) dates.push_back(bar.date);
    return dates;
}
std::vector<float> ClosesOf(const std::vector<THisData>& bars) {
    std::vector<float> closes;
    for (const auto& bar : bars) closes.push_back(bar.close);
    return closes;
}

// Gives each test its own folder and its own center with an empty cache. The member order matters:
// center is built from dir, and files refers into center, so each must be declared after the one
// it depends on.
class History : public ::testing::Test {
protected:
    TestFolder dir;
    THistoryDataCenter center{dir.Path()};
    const THistoryFiles& files = center.Files();

    // Without the code table the center could not turn a key into a file name; a key the table
    // lacks is refused by WriteHisFile and PrepareMerge.
    void SetUp() override { center.SetTickerbook(TestTickerbook(dir.Path(), kPrevTradeDate)); }

    fs::path DayFile(std::int64_t code) const { return files.PathOf(kDaySeriesKey, ItemOf(code)); }
    // Repeats the table's items so that a path can be worked out without asking the center.
    // kUnsafe is left out on purpose of the tests that use it, which build its item themselves; an
    // unlisted key gives a default item.
    common::TTickerbookItem ItemOf(std::int64_t code) const {
        for (auto item : {Item(kIndex, "000001", 1, 1), Item(kVanke, "000002", 2, 2), Item(kFund, "500001", 6, 7),
                          Item(kPufa, "600000", 2, 1)})
            if (item.innerCode == code) return item;
        return {};
    }
    // A failed ASSERT_TRUE leaves only this helper, not the test that called it.
    void PlantPacked(const fs::path& file, const Bytes& plain) const {
        ASSERT_TRUE(common::PackStreamToFile(platform::MemoryStream(plain), file, common::PackLevel::Default));
    }
    Bytes Unpacked(const fs::path& file) const {
        platform::MemoryStream plain;
        EXPECT_TRUE(common::LoadPackedFile(file, plain));
        return plain.Data();
    }
};

// ---------------------------------------------------------------------------------------------
// The files

// "600000", history word 0x01020304, version 5, then two bars; the first carries the marker digit.
const Bytes kDayFile = Join({
    {'6', '0', '0', '0', '0', '0', 0, 0, 0}, {0x04, 0x03, 0x02, 0x01}, {5},
    {0xe6, 0xb7, 0x2a, 0x07},                                                     // 1 2024 01 02
    {0x00, 0x00, 0x20, 0x41}, {0x00, 0x00, 0x30, 0x41}, {0x00, 0x00, 0x18, 0x41},  // 10, 11, 9.5
    {0x00, 0x00, 0x28, 0x41}, {0x00, 0x24, 0x74, 0x49}, {0x00, 0x50, 0xc3, 0x47},  // 10.5, 1e6, 1e5
    {0xe7, 0xd6, 0x34, 0x01},                                                     // 2024 01 03
    {0x00, 0x00, 0x28, 0x41}, {0x9a, 0x99, 0x29, 0x41}, {0x33, 0x33, 0x23, 0x41},  // 10.5, 10.6, 10.2
    {0x33, 0x33, 0x23, 0x41}, {0x00, 0x24, 0xf4, 0x49}, {0x00, 0x50, 0xc3, 0x47},  // 10.2, 2e6, 1e5
});
// The same two bars as in kDayFile. The first date is 20240102 with 100000000 added, which is the
// marker digit in front of the year; the file layer passes it through unchanged in both
// directions.
const std::vector<THisData> kDayBars = {{120240102, 10.0f, 11.0f, 9.5f, 10.5f, 1e6f, 1e5f},
                                        {20240103, 10.5f, 10.6f, 10.2f, 10.2f, 2e6f, 1e5f}};

// Reading is checked on planted bytes and writing on the bytes produced, so neither direction
// relies on the other being right.
TEST_F(History, FilesFollowTheStoredLayout) {
    PlantPacked(DayFile(kPufa), kDayFile);
    std::vector<THisData> bars;
    EXPECT_TRUE(center.ReadHisFile(kDaySeriesKey, bars, kPufa));
    EXPECT_EQ(bars, kDayBars);

    // Removing the planted file makes sure that the comparison below sees bytes the center wrote.
    fs::remove(DayFile(kPufa));
    EXPECT_TRUE(center.WriteHisFile(kDayBars, kDaySeriesKey, kPufa));
    EXPECT_EQ(Unpacked(DayFile(kPufa)), kDayFile);

    // Loaded for the charts: the marker digit leaves the date and sets the complete flag.
    THisData2 loaded;
    // The first argument selects a view, not a series key: in these tests 1 to 3 lead to the day
    // series and 4 to 7 to the five-minute series, while 0 has no series.
    center.GetHisData(1, loaded, kPufa);
    ASSERT_EQ(loaded.Size(), 2u);
    EXPECT_EQ(loaded.dates[0], 20240102u);
    EXPECT_EQ(loaded.close[1], 10.2f);
    THistoryDataInMemory entry;
    // The entry was loaded through view 1 and is found through view 2, because both share the day
    // series.
    center.GetCacheEntry(2, entry, kPufa);
    EXPECT_EQ(entry.innerCode, kPufa);
    EXPECT_EQ(entry.complete, 1);
    EXPECT_EQ(entry.firstDate, 20240102);
    EXPECT_EQ(entry.lastDate, 20240103);
}

TEST_F(History, FileNamesFollowMarketAndSeries) {
    // Returns the path below the test folder with forward slashes and in lower case, so the
    // expected texts hold whatever separator or letter case the path uses. An empty path, meaning
    // that there is no file for the request, stays an empty string.
    auto relative = [&](std::uint8_t key, std::int64_t code) {
        const fs::path path = files.PathOf(key, ItemOf(code));
        if (path.empty()) return std::string();
        std::string text = fs::relative(path, dir.Path()).generic_string();
        // The unsigned char parameter matters: tolower is undefined for negative values, which a
        // plain char can hold.
        std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
        return text;
    };
    EXPECT_EQ(relative(kDaySeriesKey, kPufa), "data/his2/sh/600000.day");
    EXPECT_EQ(relative(kDaySeriesKey, kVanke), "data/his2/sz/000002.day");
    EXPECT_EQ(relative(kDaySeriesKey, kFund), "data/his2/fund/500001.day");
    EXPECT_EQ(relative(kFiveMinuteSeriesKey, kPufa), "data/his2/min/sh/600000.dat");
    EXPECT_EQ(relative(kFiveMinuteSeriesKey, kFund), "data/his2/min/fund/500001.dat");
    EXPECT_EQ(relative(2, kPufa), "");  // no such series
    // Joined to a folder, "../99" would lead out of it, so PathOf gives an empty path. The write
    // below fails for the same security although the code table lists it.
    EXPECT_TRUE(files.PathOf(kDaySeriesKey, Item(kUnsafe, "../99", 2, 1)).empty());
    EXPECT_FALSE(center.WriteHisFile(kDayBars, kDaySeriesKey, kUnsafe));
    EXPECT_FALSE(center.WriteHisFile(kDayBars, kDaySeriesKey, 0x0101020100777777));  // not in the code table
}

TEST_F(History, UnreadableFilesGiveNoBars) {
    Bytes version4 = kDayFile;
    // The version byte follows 9 bytes of code text and 4 bytes of history word, so it is byte 13
    // and the header is 14 bytes long. The 13-byte case below therefore ends just before it.
    version4[13] = 4;
    const std::string garbage = "not a container at all";
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> plant;
        THistoryFiles::ReadResult result;
        bool keptInPlace;
        bool setAside;
    } cases[] = {
        {"version 4", [&](const fs::path& f) { PlantPacked(f, version4); }, THistoryFiles::ReadResult::WrongFormat,
         true, false},
        {"shorter than the header", [&](const fs::path& f) { PlantPacked(f, Bytes(kDayFile.begin(), kDayFile.begin() + 13)); },
         THistoryFiles::ReadResult::WrongFormat, true, false},
        {"damaged container", [&](const fs::path& f) { WriteFile(f, garbage); }, THistoryFiles::ReadResult::SetAside,
         false, true},
        {"no file", [](const fs::path&) {}, THistoryFiles::ReadResult::Missing, false, false},
    };
    // Two kinds of failure are kept apart: a container that unpacks to the wrong format stays
    // where it is, while one that does not unpack is renamed with .bad added.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path file = DayFile(kVanke);
        fs::path aside = file;
        aside += ".bad";
        // The cases share one path, so what the previous case left behind has to go first;
        // otherwise its .bad file would still be there for a case that expects none.
        fs::remove(file);
        fs::remove(aside);
        c.plant(file);
        const std::string before = fs::exists(file) ? ReadFile(file) : "";
        // Starts with bars in the list to show that Read empties it on every one of these
        // failures, the missing file included.
        std::vector<THisData> bars = kDayBars;
        EXPECT_EQ(files.Read(kDaySeriesKey, ItemOf(kVanke), bars), c.result);
        EXPECT_TRUE(bars.empty());
        EXPECT_EQ(fs::exists(file), c.keptInPlace);
        if (c.keptInPlace) {
            EXPECT_EQ(ReadFile(file), before);
        }
        EXPECT_EQ(fs::exists(aside), c.setAside);
        if (c.setAside) {
            EXPECT_EQ(ReadFile(aside), garbage);
        }
    }
    // A merge into a damaged file starts the file afresh; the damaged one stays aside.
    WriteFile(DayFile(kVanke), garbage);
    // The second argument is the period, 1 for day and 2 for five-minute bars as in THistoryRange.
    // The two dates are the end and then the start of the range the bars answer, the reverse of
    // the order in THistoryRange.
    center.MergeHisData(Days({20261210, 20261211}), 1, 20261211, 20261210, kVanke);
    std::vector<THisData> bars;
    EXPECT_TRUE(center.ReadHisFile(kDaySeriesKey, bars, kVanke));
    EXPECT_EQ(DatesOf(bars), (std::vector<std::int32_t>{20261210, 20261211}));
}

TEST_F(History, AFailedWriteLeavesThePreviousFile) {
    ASSERT_TRUE(center.WriteHisFile(kDayBars, kDaySeriesKey, kPufa));
    const std::string before = ReadFile(DayFile(kPufa));
    // Values that do not compress: well over the size limit once packed.
    std::mt19937 random(3);
    std::uniform_real_distribution<float> value(1, 100);
    std::vector<THisData> many;
    // The dates just count up from 20000101 and are not all calendar days; here they need only
    // ascend. 2000 bars of 28 bytes give 56000 bytes, 24 of each 28 being random floats.
    for (int i = 0; i < 2000; ++i) many.push_back({20000101 + i, value(random), value(random), value(random),
                                                   value(random), value(random), value(random)});
    {
        hubtest::FileSizeLimit limit(4096);
        EXPECT_FALSE(center.WriteHisFile(many, kDaySeriesKey, kPufa));
        // A merge goes through the same limit. It returns nothing that the test looks at, so the
        // proof is the unchanged file below.
        center.MergeHisData(many, 1, 20261211, 0, kPufa);
    }
    EXPECT_EQ(ReadFile(DayFile(kPufa)), before);
    std::vector<THisData> bars;
    EXPECT_TRUE(center.ReadHisFile(kDaySeriesKey, bars, kPufa));
    EXPECT_EQ(bars, kDayBars);
}

// ---------------------------------------------------------------------------------------------
// Merging

TEST(HistoryMerge, ReceivedBarsJoinTheStoredOnes) {
    constexpr std::int32_t M = kCompleteMarker;
    // Stored bars close at 1 and received ones at 2, so closes names the source of each bar in the
    // merged list.
    struct Case {
        const char* name;
        std::vector<THisData> stored, received;
        std::vector<std::int32_t> dates;
        std::vector<float> closes;
    } cases[] = {
        {"newer bars replace the stored tail",
         Days({20261201, 20261202, 20261203, 20261204}, 1), Days({20261202, 20261203, 20261204, 20261207, 20261208}, 2),
         {20261201, 20261202, 20261203, 20261204, 20261207, 20261208}, {1, 1, 1, 2, 2, 2}},
        {"stored file ends on the third of five days",
         Days({20261126, 20261127, 20261130, 20261201, 20261202}, 1),
         Days({20261130, 20261201, 20261202, 20261203, 20261204}, 2),
         {20261126, 20261127, 20261130, 20261201, 20261202, 20261203, 20261204}, {1, 1, 1, 1, 2, 2, 2}},
        {"a year of older bars in front", Days({20250102, 20250103}, 1), Days({20240102, 20240103, 20241231}, 2),
         {20240102, 20240103, 20241231, 20250102, 20250103}, {2, 2, 2, 1, 1}},
        {"older bars overlapping the front: stored bars win",
         Days({20250102, 20250103, 20250106}, 1), Days({20241231, 20250102, 20250103}, 2),
         {20241231, 20250102, 20250103, 20250106}, {2, 2, 1, 1}},
        {"nothing received", Days({20250102}, 1), {}, {20250102}, {1}},
        {"nothing stored", {}, Days({20250102}, 2), {20250102}, {2}},
        {"the marker digit does not count",
         Days({M + 20250102, 20250103}, 1), Days({20250103, 20250106}, 2),
         {M + 20250102, 20250103, 20250106}, {1, 2, 2}},
        {"five-minute bars: the whole last day is replaced",
         Days({20261210, 20261210, 20261211, 20261211, 20261211}, 1), Days({20261211, 20261211, 20261214}, 2),
         {20261210, 20261210, 20261211, 20261211, 20261214}, {1, 1, 2, 2, 2}},
    };
    for (const auto& c : cases) {
        // Received bars take over at the edge days of the stored series and beyond, not inside it.
        // In the first case 20261202 and 20261203 keep close 1, while 20261204, the last stored
        // day, gets 2. At the front, 20250102 is the first stored day and gets 2, while 20250103
        // keeps 1.
        const auto merged = MergeBars(c.stored, c.received);
        EXPECT_EQ(DatesOf(merged), c.dates) << c.name;
        EXPECT_EQ(ClosesOf(merged), c.closes) << c.name;
    }
}

// A merge has two steps: PrepareMerge widens the dates of the cache entry and returns the pending
// work, and ApplyMerge does the file part. Code that runs between them sees the new dates but no
// new file.
TEST_F(History, TodaysBarsMergeOutsideTheCache) {
    // As the hub does it for every security: the cache dates widen at once, the file is written later.
    THisData2 bars;
    center.GetHisData(1, bars, kPufa);  // cached, no bars yet
    auto merge = center.PrepareMerge(Days({kTradeDate}), 1, kTradeDate, kTradeDate, kPufa);
    ASSERT_TRUE(merge);
    THistoryDataInMemory entry;
    center.GetCacheEntry(1, entry, kPufa);
    EXPECT_EQ(entry.firstDate, kTradeDate);
    EXPECT_EQ(entry.lastDate, kTradeDate);
    EXPECT_FALSE(fs::exists(DayFile(kPufa)));
    EXPECT_TRUE(center.ApplyMerge(*merge));
    std::vector<THisData> stored;
    EXPECT_TRUE(center.ReadHisFile(kDaySeriesKey, stored, kPufa));
    EXPECT_EQ(DatesOf(stored), std::vector<std::int32_t>{kTradeDate});
    // The cached bars change only through a refresh.
    center.GetHisData(1, bars, kPufa);
    // The entry was cached while there was no file, so it still serves zero bars although the file
    // now holds one.
    EXPECT_EQ(bars.Size(), 0u);
    // A key that is not in the code table yields no pending merge, so callers must test the result
    // before they dereference it.
    EXPECT_FALSE(center.PrepareMerge(Days({kTradeDate}), 1, kTradeDate, kTradeDate, 0x0101020100777777));
}

// ---------------------------------------------------------------------------------------------
// What to ask the server for

TEST_F(History, RangeOfTheDaySeries) {
    // A THistoryRange is period, start, end. A series without bars is asked for from 0, that is
    // from its beginning, up to the previous trading date.
    EXPECT_EQ(center.RangeToRequest(1, kPufa, kPrevTradeDate, kTradeDate), (THistoryRange{1, 0, kPrevTradeDate}));
    // With no previous trading date the end is the trading date minus one as a plain integer,
    // 20261213, whether or not that was a trading day.
    EXPECT_EQ(center.RangeToRequest(1, kPufa, 0, kTradeDate), (THistoryRange{1, 0, kTradeDate - 1}));
    EXPECT_FALSE(center.RangeToRequest(0, kPufa, kPrevTradeDate, kTradeDate));

    // Behind the previous trading date: from the day before the last bar.
    center.MergeHisData(Days({20240102, 20261209}), 1, 20261209, 0, kVanke);
    // The last bar is 20261209, so the range starts at 20261208. It overlaps the stored tail, and
    // MergeBars then replaces the last stored day.
    EXPECT_EQ(center.RangeToRequest(2, kVanke, kPrevTradeDate, kTradeDate), (THistoryRange{1, 20261208, kPrevTradeDate}));

    // Up to date and not complete: one calendar year further back, and after the reply one more.
    center.MergeHisData(Days({20261210, 20261211}), 1, kPrevTradeDate, 20261208, kVanke);
    center.RefreshCacheEntry(1, kVanke);
    // The first bar is 20240102. The end is one less, 20240101, and the start is the year before
    // with month and day zero, 2023 * 10000 = 20230000.
    EXPECT_EQ(center.RangeToRequest(3, kVanke, kPrevTradeDate, kTradeDate), (THistoryRange{1, 20230000, 20240101}));
    center.MergeHisData(Days({20230103, 20231229}), 1, 20240101, 20230000, kVanke);
    center.RefreshCacheEntry(1, kVanke);
    // The end is one below 20230000, the start given to the merge, and not one below 20230103, the
    // first bar received. Holidays at the start of a year are therefore not asked for again. As a
    // number, 20229999 still lies behind every date of 2022.
    EXPECT_EQ(center.RangeToRequest(1, kVanke, kPrevTradeDate, kTradeDate), (THistoryRange{1, 20220000, 20229999}));

    // A complete series up to the previous trading date: nothing to ask for.
    center.WriteHisFile(Days({kCompleteMarker + 20240102, kPrevTradeDate}), kDaySeriesKey, kIndex);
    EXPECT_FALSE(center.RangeToRequest(1, kIndex, kPrevTradeDate, kTradeDate));
    // Once a reply brought it up to date, the same holds for a series cached before.
    center.MergeHisData(Days({kCompleteMarker + 20240102, kPrevTradeDate}), 1, kPrevTradeDate, 0, kPufa);
    center.RefreshCacheEntry(1, kPufa);
    EXPECT_FALSE(center.RangeToRequest(1, kPufa, kPrevTradeDate, kTradeDate));
}

TEST_F(History, RangeOfTheFiveMinuteSeries) {
    // Empty: the 60 days before the code-table date.
    EXPECT_EQ(center.RangeToRequest(4, kPufa, kPrevTradeDate, kTradeDate), (THistoryRange{2, 20261015, kPrevTradeDate}));
    center.MergeHisData(Days({20261209, 20261209}), 2, 20261209, 20261015, kPufa);
    center.RefreshCacheEntry(5, kPufa);
    // Starts on the last stored day itself, where the day series goes one day further back. That
    // day may hold just some of its bars, and a merge replaces it whole.
    EXPECT_EQ(center.RangeToRequest(7, kPufa, kPrevTradeDate, kTradeDate), (THistoryRange{2, 20261209, kPrevTradeDate}));
    center.MergeHisData(Days({20261211}), 2, kPrevTradeDate, 20261209, kPufa);
    // No refresh comes before this request: the merge alone has moved the entry's last date to the
    // previous trading date. The missing marker does not matter here, as five-minute bars are not
    // asked for further back.
    EXPECT_FALSE(center.RangeToRequest(6, kPufa, kPrevTradeDate, kTradeDate));
}

// ---------------------------------------------------------------------------------------------
// The cache

TEST_F(History, TheCacheKeepsTheTwoNewestSeries) {
    center.WriteHisFile(Days({20261210}, 1), kDaySeriesKey, kPufa);
    center.WriteHisFile(Days({20261210}, 2), kDaySeriesKey, kVanke);
    center.WriteHisFile(Days({20261210}, 3), kDaySeriesKey, kIndex);
    THisData2 bars;
    // Three loads go into a cache of two entries, so the third pushes out kPufa, the first one
    // loaded.
    for (auto code : {kPufa, kVanke, kIndex}) center.GetHisData(1, bars, code);
    EXPECT_EQ(center.Count(), 2);
    THistoryDataInMemory entry;
    center.GetCacheEntry(1, entry, kPufa);
    // An inner code of 0 is how GetCacheEntry reports that the series is not cached.
    EXPECT_EQ(entry.innerCode, 0);
    center.GetCacheEntry(1, entry, kVanke);
    EXPECT_EQ(entry.innerCode, kVanke);

    // A cached series is served from memory until it is refreshed.
    center.WriteHisFile(Days({20261210, 20261211}, 5), kDaySeriesKey, kVanke);
    center.GetHisData(2, bars, kVanke);
    EXPECT_EQ(bars.Size(), 1u);
    center.RefreshCacheEntry(1, kVanke);
    center.GetHisData(3, bars, kVanke);
    EXPECT_EQ(bars.Size(), 2u);
    center.GetCacheEntry(1, entry, kVanke);
    EXPECT_EQ(entry.lastDate, 20261210);  // the dates of an entry stay on a refresh

    // Day and 5-minute series of one security are two entries; the entry loaded first goes, however
    // recently it was used.
    center.GetHisData(4, bars, kVanke);
    center.GetCacheEntry(4, entry, kVanke);
    EXPECT_EQ(entry.period, kFiveMinuteSeriesKey);
    center.GetCacheEntry(1, entry, kVanke);
    EXPECT_EQ(entry.innerCode, 0);
    center.GetCacheEntry(1, entry, kIndex);
    EXPECT_EQ(entry.innerCode, kIndex);
    center.GetHisData(0, bars, kVanke);
    EXPECT_EQ(bars.Size(), 0u);
}

// ---------------------------------------------------------------------------------------------
// Bars in memory

THisData2 Series(std::vector<std::uint32_t> dates, float close = 10) {
    THisData2 bars;
    // The size is taken before dates is moved from, since the vector's content is unspecified
    // afterwards.
    const std::size_t n = dates.size();
    bars.dates.Replace(std::move(dates));
    for (auto* column : {&bars.open, &bars.high, &bars.low, &bars.close})
        column->Replace(std::vector<float>(n, close));
    bars.amount.Replace(std::vector<float>(n, 1000));
    bars.volume.Replace(std::vector<float>(n, 100));
    return bars;
}

// The rebuilt number is month, day, hour and minute, so 12110935 is December 11, 09:35. A bar's
// time follows from its position within its date: positions 0 to 23 run from 09:35 to 11:30 and 24
// to 47 from 13:05 to 15:00. Position 23, for example, is 09:35 plus 23 * 5 minutes.
TEST(HistoryBars, FiveMinuteTimesAreRebuilt) {
    std::vector<std::uint32_t> dates(48, 20261211);
    dates.insert(dates.end(), 3, 20261214);
    // The date changes at bar 48, where the count starts again at 09:35.
    THisData2 bars = Series(dates);
    THistoryDataCenter::RebuildFiveMinuteTimes(bars);
    const std::pair<std::size_t, std::uint32_t> expected[] = {
        {0, 12110935}, {1, 12110940}, {5, 12111000}, {11, 12111030}, {12, 12111035}, {23, 12111130},
        {24, 12111305}, {35, 12111400}, {36, 12111405}, {47, 12111500}, {48, 12140935}, {50, 12140945}};
    for (const auto& [i, date] : expected) EXPECT_EQ(bars.dates[i], date) << "bar " << i;
}

// The quote closes at 10.5 and the bars in memory at 10, so lastClose tells whether the quote was
// taken. Its date decides between appending, overwriting and doing nothing, and a zero open or a
// high below the low rules it out.
TEST(HistoryBars, TodaysBarFromTheQuote) {
    struct Case {
        const char* name;
        std::vector<std::uint32_t> dates;
        float open, high, low;
        std::int32_t date;
        std::size_t size;
        float lastClose;
    } cases[] = {
        {"appended after yesterday", {20261211}, 10, 11, 9, kTradeDate, 2, 10.5f},
        {"overwrites a bar of today", {20261211, 20261214}, 10, 11, 9, kTradeDate, 2, 10.5f},
        {"an older date changes nothing", {20261215}, 10, 11, 9, kTradeDate, 1, 10},
        {"no bars yet", {}, 10, 11, 9, kTradeDate, 1, 10.5f},
        {"no open yet", {20261211}, 0, 11, 9, kTradeDate, 1, 10},
        {"high below low", {20261211}, 10, 9, 11, kTradeDate, 1, 10},
    };
    for (const auto& c : cases) {
        THisData2 bars = Series(c.dates);
        THistoryDataCenter::AppendQuoteBar(bars, c.date, c.open, c.high, c.low, 10.5f, 5000, 500);
        ASSERT_EQ(bars.Size(), c.size) << c.name;
        if (c.size) {
            EXPECT_EQ(bars.close.Back(), c.lastClose) << c.name;
        }
        // The columns are separate arrays, so an append has to lengthen each of them or the
        // indexes no longer match.
        EXPECT_EQ(bars.open.Size(), bars.Size()) << c.name;
    }
}

// A stock with `points` minute points: point i at price 10 + i/1000, 100 shares and 1000 yuan.
TStockData StockWithMinutes(std::size_t points) {
    TStockData stock;
    stock.now.open = 10, stock.now.price = 10.2f, stock.now.high = 10.5f, stock.now.low = 9.8f;
    stock.now.prevClose = 9.9f;
    std::vector<TL2LocadMinuteData> minutes;
    // The price rises with every point, so a bar's open and low come from its first point and its
    // close and high from its last.
    for (std::size_t i = 0; i < points; ++i) minutes.push_back({10 + float(i) / 1000, 10, 1000, 100});
    stock.minutes.Replace(std::move(minutes));
    return stock;
}

TEST(HistoryBars, TodaysFiveMinuteBarsFromTheMinutes) {
    // A full day after one bar of yesterday at position 0 and two stale bars of today.
    THisData2 bars = Series({12110935, 12140935, 12140940});
    THistoryDataCenter::BuildStockFiveMinuteBars(bars, kTradeDate, StockWithMinutes(251));
    // The two stale bars of today are dropped and 48 new ones follow yesterday's bar.
    ASSERT_EQ(bars.Size(), 1u + 48);
    EXPECT_EQ(bars.dates[0], 12110935u);
    struct Bar {
        std::size_t index;
        std::uint32_t date;
        std::size_t firstPoint, lastPoint;
    } expected[] = {{1, 12140935, 10, 14}, {24, 12141130, 125, 129}, {25, 12141305, 130, 134}, {48, 12141500, 245, 250}};
    for (const auto& bar : expected) {
        SCOPED_TRACE(bar.date);
        EXPECT_EQ(bars.dates[bar.index], bar.date);
        EXPECT_FLOAT_EQ(bars.open[bar.index], 10 + float(bar.firstPoint) / 1000);
        EXPECT_FLOAT_EQ(bars.close[bar.index], 10 + float(bar.lastPoint) / 1000);
        EXPECT_FLOAT_EQ(bars.high[bar.index], 10 + float(bar.lastPoint) / 1000);
        EXPECT_FLOAT_EQ(bars.low[bar.index], 10 + float(bar.firstPoint) / 1000);
        // Five points of 100 shares give 500, and the last bar with its six points gives 600.
        EXPECT_FLOAT_EQ(bars.volume[bar.index], 100.0f * float(bar.lastPoint - bar.firstPoint + 1));
    }

    // A bar in progress carries the time of the point after its newest; a point without a price
    // opens at the close before it.
    TStockData stock = StockWithMinutes(13);
    stock.minutes.Mutate([](auto& points) { points[10].price = 0; });
    bars = Series({12110935, 12111500}, 9.5f);
    THistoryDataCenter::BuildStockFiveMinuteBars(bars, kTradeDate, stock);
    ASSERT_EQ(bars.Size(), 3u);
    EXPECT_EQ(bars.dates[2], 12140933u);
    // Point 10 has no price, so the bar opens at 9.5, the close of yesterday's last bar, and that
    // is also its low.
    EXPECT_FLOAT_EQ(bars.open[2], 9.5f);
    EXPECT_FLOAT_EQ(bars.low[2], 9.5f);
    EXPECT_FLOAT_EQ(bars.close[2], 10.012f);

    // Too few points, or a quote without a previous close: nothing changes.
    for (TStockData quiet : {StockWithMinutes(10), StockWithMinutes(251)}) {
        if (quiet.minutes.Size() > 10) quiet.now.prevClose = 0;
        bars = Series({12110935});
        THistoryDataCenter::BuildStockFiveMinuteBars(bars, kTradeDate, quiet);
        EXPECT_EQ(bars.Size(), 1u);
    }

    // Indexes take value and open of their own block.
    TIndexData index;
    index.now.open = 3000, index.now.value = 3010, index.now.high = 3020, index.now.low = 2990, index.now.prevClose = 2995;
    index.minutes = StockWithMinutes(20).minutes;
    bars = THisData2{};
    THistoryDataCenter::BuildIndexFiveMinuteBars(bars, kTradeDate, index);
    // Of 20 points, 10 to 14 and 15 to 19 each fill a bar.
    EXPECT_EQ(bars.Size(), 2u);
}

TEST(HistoryBars, CopyAndLength) {
    THisData2 source = Series({20261210, 20261211});
    source.volume.Replace({1});  // a short column is filled up to the date count
    THisData2 copy;
    THistoryDataCenter::CopyHisData(source, copy);
    EXPECT_EQ(copy.dates, source.dates);
    // The copy's volume has a zero added for the second date, so every column can be indexed up to
    // the date count.
    EXPECT_EQ(copy.volume.Items(), (std::vector<float>{1, 0}));
    // Lengthening appends zeros and leaves the bars already there as they were.
    THistoryDataCenter::SetHisDataLength(copy, 3);
    EXPECT_EQ(copy.close.Items(), (std::vector<float>{10, 10, 0}));
    EXPECT_EQ(source.close.Size(), 2u);  // the source is not touched
    THistoryDataCenter::ClearHisData(copy);
    EXPECT_EQ(copy.Size(), 0u);
}

}  // namespace

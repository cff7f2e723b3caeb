// Tests of the local store's cache files.
#include "quote/hub/store/LocalData.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include "common/TestFolder.h"
#include "hub/ByteFixture.h"
#include "hub/HubTestSupport.h"

using hubtest::Join;
using platform::Bytes;
using namespace velmora;
namespace fs = std::filesystem;

namespace {

// Only the code and market are set, the two values a per-security cache path depends on. The other
// fields keep their defaults, so a stock made here and then read into shows just what the file
// held.
TStockData Stock(std::string code, std::uint8_t market) {
    TStockData stock;
    stock.item.code = std::move(code);
    stock.item.market = market;
    return stock;
}

// Copies by range, so zero bytes inside a binary image don't end the string early.
std::string Text(const Bytes& bytes) { return std::string(bytes.begin(), bytes.end()); }

// Replaces the whole permission set, which takes write access away from the owner too.
void MakeReadOnly(const fs::path& file) { fs::permissions(file, fs::perms::owner_read | fs::perms::group_read); }

// The 12-byte cancellations of the test stock: one bought, two sold.
const std::vector<TL2CancelDetail> kBuys = {{93001, 10.5f, 300.0f}};
// Two sells against one buy, so a reader that swapped the sides or reused the first count would be
// noticed.
const std::vector<TL2CancelDetail> kSells = {{93002, 10.75f, 100.0f}, {93003, 11.0f, 200.0f}};
// Each side is a little-endian int32 count followed by 12-byte records of time, price and volume:
// 4 + 12 + 4 + 24 = 44 bytes. For example 93001 is 0x00016B49, stored as 49 6B 01 00.
// DamagedCachesReadOnlyWhatLiesInTheFile cuts this image at fixed offsets, so a change of layout
// moves its slices as well.
const Bytes kCancelFile = Join({
    {0x01, 0x00, 0x00, 0x00},                                                        // buy count
    {0x49, 0x6B, 0x01, 0x00, 0x00, 0x00, 0x28, 0x41, 0x00, 0x00, 0x96, 0x43},        // 93001 10.5 300
    {0x02, 0x00, 0x00, 0x00},                                                        // sell count
    {0x4A, 0x6B, 0x01, 0x00, 0x00, 0x00, 0x2C, 0x41, 0x00, 0x00, 0xC8, 0x42},        // 93002 10.75 100
    {0x4B, 0x6B, 0x01, 0x00, 0x00, 0x00, 0x30, 0x41, 0x00, 0x00, 0x48, 0x43},        // 93003 11 200
});

// Two alerts, the second with an empty text; next alert number 12.
const TChangeStocks kAlerts = {{93000, 0x0102010100600000, 3, 1.5f, "up"}, {100000, 0x0101010200399001, 1, 0.0f, ""}};
// A 12-byte head, then per alert 17 fixed bytes (time 4, security 8, type 1, value 4) and a
// zero-terminated text. The alerts take 20 and 18 bytes, 50 in total with the head. The security
// number is little-endian with the code's digits as hex digits, so 600000 appears as 00 00 60 00.
// The cut cases in AlertFiles rely on these sizes.
const Bytes kAlertFile = Join({
    {0xFF, 0xFF, 0xFF, 0xFF}, {0x0C, 0x00, 0x00, 0x00}, {0x02, 0x00, 0x00, 0x00},    // marker, next number, count
    {0x48, 0x6B, 0x01, 0x00}, {0x00, 0x00, 0x60, 0x00, 0x01, 0x01, 0x02, 0x01},      // 93000, 600000
    {0x03}, {0x00, 0x00, 0xC0, 0x3F}, {'u', 'p', 0x00},                               // type 3, 1.5, "up"
    {0xA0, 0x86, 0x01, 0x00}, {0x01, 0x90, 0x39, 0x00, 0x02, 0x01, 0x01, 0x01},      // 100000, 399001
    {0x01}, {0x00, 0x00, 0x00, 0x00}, {0x00},                                         // type 1, 0, ""
});

// Gives each test its own folder and a store rooted in it, so no cache file carries over from one
// test to the next. Raw and Plant go round the store's encoders but use its path lookup, which
// lets a test compare or damage the very file the store will open.
class Store : public ::testing::Test {
protected:
    // Must stay declared before the store: members are initialised in declaration order, and the
    // store's initialiser calls dir.Path().
    TestFolder dir;
    TLocalData store{dir.Path()};

    // Paths as the store resolves them (a folder may be spelt "Sh" or "SH" on disk).
    fs::path At(const std::string& relative) const { return store.PathOf(relative); }
    // Returns the exact bytes on disk, for comparison with images laid out by hand.
    Bytes Raw(const std::string& relative) const {
        const std::string content = ReadFile(At(relative));
        return Bytes(content.begin(), content.end());
    }
    // Replaces the file's content with arbitrary bytes, including forms the store's writers would
    // not produce.
    void Plant(const std::string& relative, const Bytes& bytes) const { WriteFile(At(relative), Text(bytes)); }
};

// Snapshot files are bare arrays of fixed-size blocks, 269 bytes a stock and 54 an index, with no
// count in front. The number of blocks is therefore found from the file length, which the damaged
// files further down put to the test.
TEST_F(Store, SnapshotsOfFiveThousandStocksRoundTrip) {
    std::vector<TAllStockNowData> stocks(5000);
    for (std::size_t i = 0; i < stocks.size(); ++i) {
        // The values differ from block to block, so a shifted or repeated block fails the
        // comparison. The volume goes into offers[9], the deepest level used, to catch an encoder
        // that stops early.
        stocks[i].price = static_cast<float>(i) + 0.5f;
        stocks[i].offers[9].volume = static_cast<float>(i);
        stocks[i].tradeCount = static_cast<std::int32_t>(i);
    }
    std::vector<TAllIndexNowData> indexes(40);
    indexes[39].breadth = {1, 2, 3};
    ASSERT_TRUE(store.WriteAllStockNow(stocks));
    ASSERT_TRUE(store.WriteAllIndexNow(indexes));
    // 269 * 5000 = 1,345,000 bytes exactly; a header or padding would show here.
    EXPECT_EQ(fs::file_size(At("Data/Now/allstock.dat")), 269u * 5000);
    EXPECT_EQ(fs::file_size(At("Data/Now/allindex.dat")), 54u * 40);

    std::vector<TAllStockNowData> stocksBack;
    std::vector<TAllIndexNowData> indexesBack;
    ASSERT_TRUE(store.ReadAllStockNow(stocksBack));
    ASSERT_TRUE(store.ReadAllIndexNow(indexesBack));
    EXPECT_EQ(stocksBack, stocks);
    EXPECT_EQ(indexesBack, indexes);

    // Ten stray bytes: still 5000 whole blocks. A cut block: 4999, so the hub restores nothing.
    const Bytes full = Raw("Data/Now/allstock.dat");
    // 1,345,010 / 269 gives 5000 with 10 bytes over, and the remainder is ignored.
    Plant("Data/Now/allstock.dat", Join({full, hubtest::Zeros(10)}));
    ASSERT_TRUE(store.ReadAllStockNow(stocksBack));
    EXPECT_EQ(stocksBack.size(), 5000u);
    // 1,344,900 / 269 gives 4999 with 169 bytes over. The target vector still holds 5000 blocks
    // from the previous read, so it also has to shrink.
    Plant("Data/Now/allstock.dat", Bytes(full.begin(), full.end() - 100));
    ASSERT_TRUE(store.ReadAllStockNow(stocksBack));
    EXPECT_EQ(stocksBack.size(), 4999u);
    EXPECT_EQ(stocksBack.back(), stocks[4998]);

    // Nothing to write keeps the old file; a missing file leaves the caller's blocks.
    EXPECT_FALSE(store.WriteAllIndexNow({}));
    EXPECT_EQ(fs::file_size(At("Data/Now/allindex.dat")), 54u * 40);
    fs::remove(At("Data/Now/allindex.dat"));
    EXPECT_FALSE(store.ReadAllIndexNow(indexesBack));
    EXPECT_EQ(indexesBack.size(), 40u);
}

// A write that cannot be completed must return false and leave the earlier file readable. Small
// files are written first, then larger ones are attempted under a file size limit.
TEST_F(Store, FailedWriteKeepsTheOldFile) {
    ASSERT_TRUE(store.WriteAllStockNow(std::vector<TAllStockNowData>(2)));
    TStockData stock = Stock("600000", 1);
    stock.cancelledBuys.Replace(kBuys);
    ASSERT_TRUE(store.WriteCancelDetailFile(stock));
    {
        // The limit lasts until the end of this block, so the checks after it run without it. The
        // 100 snapshots need 26,900 bytes and the cancellations 4 + 12 + 4 + 12,000 = 12,020, both
        // well above 4096.
        hubtest::FileSizeLimit limit(4096);
        EXPECT_FALSE(store.WriteAllStockNow(std::vector<TAllStockNowData>(100)));
        stock.cancelledSells.Replace(std::vector<TL2CancelDetail>(1000));
        EXPECT_FALSE(store.WriteCancelDetailFile(stock));
    }
    EXPECT_EQ(fs::file_size(At("Data/Now/allstock.dat")), 2u * 269);
    // Read into a fresh stock, because the one above now holds 1000 sells in memory. The old file
    // has one buy and a sell count of 0.
    TStockData back = Stock("600000", 1);
    ASSERT_TRUE(store.ReadCancelDetailFile(back));
    EXPECT_EQ(back.cancelledBuys.Items(), kBuys);
    EXPECT_TRUE(back.cancelledSells.Empty());
}

// Fills one stock, writes its caches, reads them into a second stock with the same code and
// market, and compares the lists. File lengths and one hand-made image are checked as well, since
// a matching error in encoder and decoder would survive the round trip.
TEST_F(Store, PerSecurityCachesRoundTrip) {
    TStockData stock = Stock("600000", 1);
    stock.now.price = 10.5f;
    stock.updateTime = 150003;
    stock.minuteBlock.Replace({{10.0f, 1.0f, 2.0f}});
    // The sell mark is added into the time field itself, so a deal stays at three 4-byte values
    // and the sum has to come back unchanged.
    stock.deals.Replace({{93000, 10.5f, 100.0f}, {93003 + kSellInitiatedTime, 10.4f, 200.0f}});
    stock.minutes.Replace({{10.5f, 10.5f, 1050.0f, 100.0f}});
    // Segments of different lengths show that each is read by its own tick count. The direction
    // 255 needs the full unsigned range of its byte.
    stock.tickSegments.Replace({{0, TL2FullTransList{{93000, 10.5f, 100.0f, 1, 7, 1}}},
                                {250, TL2FullTransList{{100000, 10.6f, 5.0f, 255, 0, 0}, {100001, 10.6f, 6.0f, 0, 0, 0}}}});
    stock.priceLevels.Replace({{10.5f, 1000.0f, 400.0f, 600.0f}});
    stock.cancelledBuys.Replace(kBuys);
    stock.cancelledSells.Replace(kSells);

    // The minute file has no writer in the system: plant one (now-block, minute block, time).
    Bytes minFile;
    // The order of these three writes is the file layout that ReadStockMinFile expects; the update
    // time comes last, after the fixed-size minute block.
    platform::ByteWriter out(minFile);
    Encode(out, stock.now);
    EncodeMinuteBlock(out, stock.minuteBlock);
    out.I32(stock.updateTime);
    Plant("Data/Min/Sh/600000.dat", minFile);

    EXPECT_TRUE(store.WriteDealFile(stock));
    EXPECT_TRUE(store.WriteL2MinuteFile(stock));
    EXPECT_TRUE(store.WriteL2DealFile(stock));
    EXPECT_TRUE(store.WritePriceDetailFile(stock));
    EXPECT_TRUE(store.WriteCancelDetailFile(stock));

    // Starts with empty lists, so whatever the comparisons find must have come from the files.
    TStockData back = Stock("600000", 1);
    EXPECT_TRUE(store.ReadStockMinFile(back));
    EXPECT_TRUE(store.ReadDealFile(back));
    EXPECT_TRUE(store.ReadL2MinuteFile(back));
    EXPECT_TRUE(store.ReadL2DealFile(back));
    EXPECT_TRUE(store.ReadPriceDetailFile(back));
    EXPECT_TRUE(store.ReadCancelDetailFile(back));
    EXPECT_EQ(back.now, stock.now);
    EXPECT_EQ(back.updateTime, 150003);
    // One point was put in, but the block is stored at its full fixed size and comes back with
    // kMinuteBlockPoints entries. That is why the first point is compared instead of the whole
    // list.
    EXPECT_EQ(back.minuteBlock.Size(), kMinuteBlockPoints);
    EXPECT_EQ(back.minuteBlock[0], stock.minuteBlock[0]);
    EXPECT_EQ(back.deals, stock.deals);
    EXPECT_EQ(back.minutes, stock.minutes);
    EXPECT_EQ(back.tickSegments, stock.tickSegments);
    EXPECT_EQ(back.priceLevels, stock.priceLevels);
    EXPECT_EQ(back.cancelledSells, stock.cancelledSells);

    // The files as laid out: the cancellations by hand, the deals without a count.
    EXPECT_EQ(Raw("Data/Deal2/Sh/600000_cd.dat"), kCancelFile);
    // Two deals of 12 bytes; the number of deals follows from the file length.
    EXPECT_EQ(fs::file_size(At("Data/Deal/Sh/600000.dat")), 24u);
    // The segment count, a start and a tick count for each of 2 segments, and 3 ticks of 18 bytes:
    // 4 + 16 + 54 = 74.
    EXPECT_EQ(fs::file_size(At("Data/Deal2/Sh/600000.dat")), 4u + 2 * 8 + 3 * 18);

    TIndexData index;
    index.item.code = "000001";
    index.item.market = 1;
    // A zeroed 54-byte index block and 2904 bytes of minutes, then the time 0x00016B48 = 93000. A
    // wrong size for either block would make the reader take the time from the wrong place.
    Plant("Data/Min/Sh/000001.dat", Join({hubtest::Zeros(54 + 2904), {0x48, 0x6B, 0x01, 0x00}}));
    EXPECT_TRUE(store.ReadIndexMinFile(index));
    EXPECT_EQ(index.updateTime, 93000);
    index.minutes.Replace({{1.0f, 1.0f, 1.0f, 1.0f}});
    EXPECT_TRUE(store.WriteIndexL2MinuteFile(index));
    // The count and one minute of four floats.
    EXPECT_EQ(fs::file_size(At("Data/Min2/Sh/000001.Dat")), 4u + 16);
}

// A tick file by hand: the segment count, then per segment its start, its count and its ticks of
// 18 bytes (time, price, volume, direction, then five bytes kept as received).
Bytes TickFile(const std::vector<std::pair<std::int32_t, std::vector<std::uint32_t>>>& segments) {
    // The fixture has a fixed size, so the total is worked out before anything is placed. One
    // segment of two ticks gives 4 + 8 + 36 = 48 bytes.
    std::size_t size = 4;
    for (const auto& [start, times] : segments) size += 8 + 18 * times.size();
    hubtest::ByteFixture file(size);
    file.I32(0, static_cast<std::int32_t>(segments.size()));
    std::size_t at = 4;
    for (const auto& [start, times] : segments) {
        file.I32(at, start).I32(at + 4, static_cast<std::int32_t>(times.size()));
        at += 8;
        for (std::uint32_t time : times) {
            file.I32(at, static_cast<std::int32_t>(time)).F32(at + 4, 10.5f).F32(at + 8, 100.0f).U8(at + 12, 1);
            // The five trailing bytes are an int32 at the unaligned offset 13 and one byte at 17.
            // The 0xFF is the -1 that Segments puts into its ticks.
            file.I32(at + 13, 7).U8(at + 17, 0xFF);
            at += 18;
        }
    }
    return file.Bytes();
}
// The in-memory counterpart of TickFile. Price, volume, direction and the trailing values are
// repeated in both helpers and must be changed together, or the byte comparisons fail.
TL2FullTransAll Segments(const std::vector<std::pair<std::int32_t, std::vector<std::uint32_t>>>& segments) {
    std::vector<TL2FullTransAllItem> items;
    for (const auto& [start, times] : segments) {
        std::vector<TL2FullTrans> ticks;
        for (std::uint32_t time : times) ticks.push_back({time, 10.5f, 100.0f, 1, 7, -1});
        TL2FullTransAllItem item;
        item.startIndex = start;
        item.ticks.Replace(std::move(ticks));
        items.push_back(std::move(item));
    }
    TL2FullTransAll all;
    all.Replace(std::move(items));
    return all;
}

// WriteL2DealFile may extend a tick file in place or replace it, and the bytes must be the same
// either way. Each step compares the file with the full hand-made image, and uses the inode number
// to tell which way was taken.
TEST_F(Store, TickFilesGrowByAppendingAndEndAsAWholeWriteWould) {
    TStockData stock = Stock("000002", 2);
    const std::string file = "Data/Deal2/Sz/000002.dat";
    // Passed to each write and updated by it: one entry per segment with the tick count last
    // written. It starts empty, so the first write has nothing to extend.
    TTickFileShape written;
    using Day = std::vector<std::pair<std::int32_t, std::vector<std::uint32_t>>>;
    // The steps run in order, each starting from the file and shape the one before left. Growing
    // the newest segment from 2 to 3 ticks adds 18 bytes at the end but also changes that
    // segment's count further up; a new segment changes the count at the head too. A tick added to
    // an earlier segment would push later bytes along, so that needs a whole write.
    struct Step {
        const char* what;
        Day segments;
        bool appended;  // the same file grew in place (no new file renamed over it)
    } steps[] = {
        {"first write", {{100, {93000, 93001}}}, false},
        {"the newest segment grows", {{100, {93000, 93001, 93002}}}, true},
        {"a newer segment after it", {{100, {93000, 93001, 93002}}, {400, {100000}}}, true},
        {"both grow", {{100, {93000, 93001, 93002, 93003}}, {400, {100000, 100001}}}, false},  // not at the end only
        {"nothing new", {{100, {93000, 93001, 93002, 93003}}, {400, {100000, 100001}}}, true},
        {"back-filled at the front", {{98, {92959, 92959, 93000, 93001, 93002, 93003}}, {400, {100000, 100001}}}, false},
        {"joined into one", {{98, {92959, 92959, 93000, 93001, 93002, 93003, 100000, 100001}}}, false},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        stock.tickSegments = Segments(step.segments);
        // Gives 0 for a missing file, so the first write counts as a new file. A replacement is
        // created while the old file still exists and therefore has a different inode number.
        const auto inode = [&] {
            struct stat info {};
            return ::stat(At(file).c_str(), &info) == 0 ? info.st_ino : 0;
        };
        const auto before = inode();
        ASSERT_TRUE(store.WriteL2DealFile(stock, written));
        EXPECT_EQ(Raw(file), TickFile(step.segments));
        EXPECT_EQ(inode() == before, step.appended);
        // Stops the test before back() could be called on an empty shape.
        ASSERT_EQ(written.size(), step.segments.size());
        EXPECT_EQ(written.back().ticks, step.segments.back().second.size());
    }
    // A file that is not what was last written (cleared, or changed by someone else) is written whole.
    Plant(file, {0x01, 0x02});
    // Compared with the remembered shape alone, this is one more tick at the end and would qualify
    // for appending. The two planted bytes show that the file on disk has to be checked as well.
    stock.tickSegments = Segments({{98, {92959, 92959, 93000, 93001, 93002, 93003, 100000, 100001, 100002}}});
    ASSERT_TRUE(store.WriteL2DealFile(stock, written));
    EXPECT_EQ(Raw(file), TickFile({{98, {92959, 92959, 93000, 93001, 93002, 93003, 100000, 100001, 100002}}}));
}

// Empty lists are handled per file type: an empty deal list is refused and the old file stays,
// while an empty minute list is written as a file holding just its count.
TEST_F(Store, EmptyListsAndMissingFiles) {
    TStockData stock = Stock("000002", 2);
    stock.deals.Replace({{93000, 10.5f, 100.0f}});
    ASSERT_TRUE(store.WriteDealFile(stock));
    stock.deals.Clear();
    EXPECT_FALSE(store.WriteDealFile(stock));  // an empty deal list keeps the old file
    EXPECT_EQ(fs::file_size(At("Data/Deal/Sz/000002.dat")), 12u);

    ASSERT_TRUE(store.WriteL2MinuteFile(stock));  // an empty minute list: only the count 0
    EXPECT_EQ(Raw("Data/Min2/Sz/000002.dat"), (Bytes{0, 0, 0, 0}));

    // Readers act only on files that exist.
    TStockData untouched = Stock("000003", 2);
    untouched.priceLevels.Replace({{1.0f, 2.0f, 3.0f, 4.0f}});
    // A missing file gives false and leaves the caller's list as it was, here with its one price
    // level.
    EXPECT_FALSE(store.ReadPriceDetailFile(untouched));
    EXPECT_FALSE(store.ReadStockMinFile(untouched));
    EXPECT_EQ(untouched.priceLevels.Size(), 1u);
}

// The market number picks the folder and the code becomes part of the file name, so both are
// checked before a path is used. A refused security must give false from writers and reader alike,
// and leave no file behind.
TEST_F(Store, MarketFoldersAndRefusedCodeTexts) {
    TStockData fund = Stock("500001", 7);
    fund.minutes.Replace({{1.0f, 1.0f, 1.0f, 1.0f}});
    EXPECT_TRUE(store.WriteL2MinuteFile(fund));
    EXPECT_TRUE(fs::exists(At("Data/Min2/Fund/500001.dat")));
    // Statistic histories exist for Shanghai and Shenzhen only.
    EXPECT_FALSE(store.WriteHandRateHistory(fund));
    // The stock has no history in it, yet the write succeeds and creates the file.
    EXPECT_TRUE(store.WriteHandRateHistory(Stock("000001", 2)));
    EXPECT_TRUE(fs::exists(At("Data/His2/Sz/000001_hr.dat")));

    TStockData stock = Stock("600000", 1);
    stock.aveBidVolumes.Replace({1.0f, 2.0f});
    EXPECT_TRUE(store.WriteAveBidVolumes(stock));
    // The count 2, then 1.0 (0x3F800000) and 2.0 (0x40000000), low byte first.
    EXPECT_EQ(Raw("Data/Min2/Sh/ABV600000.dat"), (Bytes{2, 0, 0, 0, 0, 0, 0x80, 0x3F, 0, 0, 0, 0x40}));

    // The first two rows pair a good code with a bad market, the others a bad code with a market
    // that has a folder, so each refusal has one cause. The codes cover an empty text, ten
    // characters, both path separators, a space and the parent folder.
    const std::pair<const char*, std::uint8_t> refused[] = {
        {"600000", 3}, {"600000", 0},  // markets without a folder
        {"", 1}, {"1234567890", 1}, {"../600000", 1}, {"60/000", 1}, {"60\\000", 1}, {"60 000", 1}, {"..", 2},
    };
    for (const auto& [code, market] : refused) {
        SCOPED_TRACE(std::string(code) + " in market " + std::to_string(market));
        TStockData bad = Stock(code, market);
        bad.minutes.Replace({{1.0f, 1.0f, 1.0f, 1.0f}});
        EXPECT_FALSE(store.WriteL2MinuteFile(bad));
        EXPECT_FALSE(store.WriteCancelDetailFile(bad));
        EXPECT_FALSE(store.ReadL2MinuteFile(bad));
    }
    // Counts regular files over the whole tree. A path such as Sh/../600000.dat would land one
    // folder higher but still inside the tree, so it would be counted.
    std::size_t files = 0;
    for (const auto& entry : fs::recursive_directory_iterator(dir.Path())) files += entry.is_regular_file();
    EXPECT_EQ(files, 3u);  // only the three written above
}

// Counts in a damaged file are upper bounds at best: the readers keep the whole records that are
// really there and drop the rest.
TEST_F(Store, DamagedCachesReadOnlyWhatLiesInTheFile) {
    // The five numbers are the list sizes expected after reading; a case leaves at 0 those its
    // file doesn't concern.
    struct Case {
        const char* what;
        const char* file;
        Bytes bytes;
        std::size_t buys, sells, minutes, segments, ticksOfFirst;
    };
    // Parentheses matter here: this is 18 bytes of value 1, one whole tick, whereas braces would
    // make a two-byte list.
    const Bytes tick(18, 1);
    // Worked through: a buy count of 0x7FFFFFFF with 12 bytes behind it gives 1 buy. Losing the
    // last byte leaves the second sell with 11 of its 12 bytes, so 1 sell remains. Five minutes
    // announced in 40 bytes give 40 / 16 = 2, with 8 bytes dropped. A segment announcing 0x2710 =
    // 10,000 ticks over 36 bytes gives 2 ticks, and the segments announced after it are not made
    // up.
    const Case cases[] = {
        {"cancellation buy count past the end", "Data/Deal2/Sh/600000_cd.dat",
         Join({{0xFF, 0xFF, 0xFF, 0x7F}, Bytes(kCancelFile.begin() + 4, kCancelFile.begin() + 16)}), 1, 0, 0, 0, 0},
        {"cancellations cut inside the sell side", "Data/Deal2/Sh/600000_cd.dat",
         Bytes(kCancelFile.begin(), kCancelFile.end() - 1), 1, 1, 0, 0, 0},
        {"negative minute count", "Data/Min2/Sh/600000.dat", Join({{0xFF, 0xFF, 0xFF, 0xFF}, hubtest::Zeros(16)}), 0, 0, 0, 0, 0},
        {"minute count past the end", "Data/Min2/Sh/600000.dat", Join({{0x05, 0, 0, 0}, hubtest::Zeros(40)}), 0, 0, 2, 0, 0},
        {"minute file of two bytes", "Data/Min2/Sh/600000.dat", {0x05, 0x00}, 0, 0, 0, 0, 0},
        {"segment with too many ticks", "Data/Deal2/Sh/600000.dat",
         Join({{0x03, 0, 0, 0}, {0x00, 0, 0, 0}, {0x10, 0x27, 0, 0}, tick, tick}), 0, 0, 0, 1, 2},
        {"segment count past the end", "Data/Deal2/Sh/600000.dat",
         Join({{0xFF, 0xFF, 0xFF, 0x7F}, {0x00, 0, 0, 0}, {0x01, 0, 0, 0}, tick, {0x09}}), 0, 0, 0, 1, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Plant(c.file, c.bytes);
        TStockData back = Stock("600000", 1);
        // The three readers run for each case, though just one file exists; the others find
        // nothing and leave their lists empty.
        store.ReadCancelDetailFile(back);
        store.ReadL2MinuteFile(back);
        store.ReadL2DealFile(back);
        EXPECT_EQ(back.cancelledBuys.Size(), c.buys);
        EXPECT_EQ(back.cancelledSells.Size(), c.sells);
        EXPECT_EQ(back.minutes.Size(), c.minutes);
        ASSERT_EQ(back.tickSegments.Size(), c.segments);
        // Some cases expect no segment, and then there is no first element to look at.
        if (c.segments) {
            EXPECT_EQ(back.tickSegments[0].ticks.Size(), c.ticksOfFirst);
        }
        // Without this the next case's readers would also pick up the file planted here.
        fs::remove(At(c.file));
    }
}

// Checks the alert file both ways against the hand-made image, then damages it. The next alert
// number and the alerts are recovered separately: the number survives as long as the head is
// intact, even if no alert can be read.
TEST_F(Store, AlertFiles) {
    ASSERT_TRUE(store.WriteAttackAlerts(12, kAlerts));
    EXPECT_EQ(Raw("Data/Temp/Attack.dat"), kAlertFile);

    Plant("Data/Temp/Unusual.dat", kAlertFile);
    // A value the file doesn't contain, so the 12 must come from reading.
    std::int32_t next = -5;
    TChangeStocks alerts;
    ASSERT_TRUE(store.ReadUnusualAlerts(next, alerts));
    EXPECT_EQ(next, 12);
    EXPECT_EQ(alerts, kAlerts);

    struct Case {
        const char* what;
        Bytes bytes;
        std::int32_t next;
        std::size_t alerts;
    };
    Bytes noMarker = kAlertFile;
    noMarker[0] = 0;
    // The second text is just its terminator, so losing the last byte loses that alert and leaves
    // 1. Keeping 12 + 10 bytes leaves 10 of the first alert's 17 fixed bytes, hence none. A count
    // far too large still yields the 2 alerts present.
    const Case cases[] = {
        {"first int32 not -1", noMarker, 0, 0},
        {"cut inside the second text", Bytes(kAlertFile.begin(), kAlertFile.end() - 1), 12, 1},
        {"cut inside the fixed bytes", Bytes(kAlertFile.begin(), kAlertFile.begin() + 12 + 10), 12, 0},
        {"count beyond the alerts", Join({Bytes(kAlertFile.begin(), kAlertFile.begin() + 8), {0x7F, 0, 0, 0x7F},
                                          Bytes(kAlertFile.begin() + 12, kAlertFile.end())}), 12, 2},
        {"marker only", {0xFF, 0xFF, 0xFF, 0xFF}, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Plant("Data/Temp/Attack.dat", c.bytes);
        // Both outputs start with stale content, so the reader has to reset them even when the
        // file is damaged.
        next = 99;
        alerts = kAlerts;
        store.ReadAttackAlerts(next, alerts);
        EXPECT_EQ(next, c.next);
        EXPECT_EQ(alerts.size(), c.alerts);
    }
    fs::remove(At("Data/Temp/Attack.dat"));
    // Unlike the readers that leave their targets alone when a file is missing, this one resets
    // the number to 0 and empties the list.
    EXPECT_FALSE(store.ReadAttackAlerts(next, alerts));
    EXPECT_EQ(next, 0);
    EXPECT_TRUE(alerts.empty());
}

// The first number given to the activity and big-deal writers selects the file and the second is
// the stamp kept inside it, so lists for different limits live side by side.
TEST_F(Store, MarketListCachesRoundTripUnderTheirNames) {
    const std::vector<THighActivityStocks> active = {{93000, 0x0102010100600000, 10.5f, 42}};
    const std::vector<TBigDealStocks> big = {{93000, 1, 10.5f, 900.0f}, {93001, 2, 10.6f, 1000.0f}};
    const std::vector<THighHandRateStocks> turnover = {{93000, 3, 7.5f, 0.06f}};
    ASSERT_TRUE(store.WriteActivityStocks(50, 7, active));
    ASSERT_TRUE(store.WriteBigDealStocks(8000, 8, big));
    // The rate is a fraction but the file name carries percent: 0.05 gives HHRate5.dat and 0.1
    // gives HHRate10.dat.
    ASSERT_TRUE(store.WriteHandRateStocks(9, turnover, 0.05));
    ASSERT_TRUE(store.WriteHandRateStocks(10, turnover, 0.1));
    for (const char* name : {"Activity50.dat", "BigDeal8000.dat", "HHRate5.dat", "HHRate10.dat"})
        EXPECT_TRUE(fs::exists(At(std::string("Data/Temp/") + name))) << name;
    // 8 bytes ahead of a single 20-byte record (4 + 8 + 4 + 4).
    EXPECT_EQ(fs::file_size(At("Data/Temp/Activity50.dat")), 8u + 20);

    std::int32_t stamp = 0;
    std::vector<THighActivityStocks> activeBack;
    std::vector<TBigDealStocks> bigBack;
    std::vector<THighHandRateStocks> turnoverBack;
    ASSERT_TRUE(store.ReadActivityStocks(50, stamp, activeBack));
    EXPECT_EQ(stamp, 7);
    EXPECT_EQ(activeBack, active);
    ASSERT_TRUE(store.ReadBigDealStocks(8000, stamp, bigBack));
    EXPECT_EQ(bigBack, big);
    ASSERT_TRUE(store.ReadHandRateStocks(stamp, turnoverBack, 0.05));
    // Both turnover files hold the same list, so the stamp 9 is what proves that the 5 percent
    // file was opened.
    EXPECT_EQ(stamp, 9);
    EXPECT_EQ(turnoverBack, turnover);
    EXPECT_FALSE(store.ReadActivityStocks(100, stamp, activeBack));  // no file: nothing changes
    EXPECT_EQ(activeBack, active);

    TL2IndustryList industries;
    industries[7] = {{0x0102010100600000, 10.5f}};
    industries[22] = {{1, 1.0f}, {2, 2.0f}};
    ASSERT_TRUE(store.WriteIndustryRank(industries));
    // Each of the 23 industries stores a count even when it is empty, and each of the 3 entries
    // takes 12 bytes: 92 + 36 = 128.
    EXPECT_EQ(fs::file_size(At("Data/Temp/IndustRank.dat")), 23u * 4 + 3 * 12);
    TL2IndustryList industriesBack;
    ASSERT_TRUE(store.ReadIndustryRank(industriesBack));
    EXPECT_EQ(industriesBack, industries);

    TIndustryCapsBlock caps{};
    // Marks positions far apart in a zeroed block, so a shortened or shifted copy doesn't compare
    // equal.
    caps[0] = 'A', caps[275] = 9;
    TL2RankBlock rank{};
    rank[1439] = 5;
    ASSERT_TRUE(store.WriteIndustryCaps(caps));
    ASSERT_TRUE(store.WriteL2Rank(rank));
    TIndustryCapsBlock capsBack{};
    TL2RankBlock rankBack{};
    ASSERT_TRUE(store.ReadIndustryCaps(capsBack));
    ASSERT_TRUE(store.ReadL2Rank(rankBack));
    EXPECT_EQ(capsBack, caps);
    EXPECT_EQ(rankBack, rank);
}

// ClearTempData removes the day's caches and ClearAllData the Shanghai and Shenzhen histories as
// well. What goes depends on the folder and the kind of file: a .txt is removed from NewsData but
// kept in Temp, and fund histories outlast both calls.
TEST_F(Store, FoldersAndClearOperations) {
    ASSERT_TRUE(TLocalData::CreateFolders(dir.Path()));
    for (const char* folder : {"Help", "System", "Data/Now", "Data/PrivatePlacement", "Data/His2/Min/Fund", "Data/Order2/Sz"})
        EXPECT_TRUE(fs::is_directory(dir / folder)) << folder;

    // Volatile files (some read-only), files that must survive, and a sub-folder.
    const char* volatileFiles[] = {"Data/Now/allstock.dat", "Data/Temp/L2Rank.dat", "Data/Min2/Fund/AB500001.dat",
                                   "Data/Deal2/Sz/000001_cd.dat", "Data/MineData/SH/600000MineList", "Data/NewsData/news.txt"};
    // These must outlast ClearTempData. The two Shanghai history files are also listed under
    // histories, so ClearAllData is expected to remove them later.
    const char* lasting[] = {"Data/Temp/keep.txt", "Data/His2/Sh/600000.day", "Data/His2/Sh/600000_hr.dat",
                             "Data/His2/Fund/500001.day", "Data/His2/Min/Fund/500001.dat", "Data/Group/ZXG.dat",
                             "System/CodeTable.dat", "Data/Min2/Sh/sub/kept.dat"};
    const char* histories[] = {"Data/His2/Sh/600000.day", "Data/His2/Sh/600000_hr.dat", "Data/His2/Sz/000001.day",
                               "Data/His2/Min/Sh/600000.dat", "Data/His2/Min/Sz/000001.dat"};
    for (const char* file : volatileFiles) WriteFile(dir / file, "x");
    for (const char* file : lasting) WriteFile(dir / file, "x");
    for (const char* file : histories) WriteFile(dir / file, "x");
    // Done after the writes above, which need write access. There is one read-only file for each
    // clear operation, since neither may skip such files.
    MakeReadOnly(dir / "Data/Now/allstock.dat");
    MakeReadOnly(dir / "Data/His2/Sz/000001.day");

    store.ClearTempData();
    for (const char* file : volatileFiles) EXPECT_FALSE(fs::exists(dir / file)) << file;
    for (const char* file : lasting) EXPECT_TRUE(fs::exists(dir / file)) << file;
    for (const char* file : histories) EXPECT_TRUE(fs::exists(dir / file)) << file;

    store.ClearAllData();
    for (const char* file : histories) EXPECT_FALSE(fs::exists(dir / file)) << file;
    for (const char* file : {"Data/His2/Fund/500001.day", "Data/His2/Min/Fund/500001.dat", "Data/Group/ZXG.dat",
                             "Data/Min2/Sh/sub/kept.dat"})
        EXPECT_TRUE(fs::exists(dir / file)) << file;
    EXPECT_TRUE(fs::is_directory(dir / "Data/His2/Min/Sh"));  // folders stay
}

// Needs a file system that tells upper from lower case, as the check that no separate "Data"
// folder appears would otherwise find "DATA".
TEST_F(Store, EverySpellingReachesOneFile) {
    // A folder the user's disk already spells otherwise is found, not duplicated.
    fs::create_directories(dir / "DATA/NOW");
    ASSERT_TRUE(store.WriteAllIndexNow(std::vector<TAllIndexNowData>(3)));
    EXPECT_TRUE(fs::exists(dir / "DATA/NOW/allindex.dat"));
    EXPECT_FALSE(fs::exists(dir / "Data"));

    // Not a name the store writes: clearing goes by folder and file pattern, not by a list of its
    // own files.
    WriteFile(dir / "DATA/NOW/other.dat", "x");
    store.ClearTempData();  // "data\now" and "Data\Now" are one folder
    EXPECT_FALSE(fs::exists(dir / "DATA/NOW/allindex.dat"));
    EXPECT_FALSE(fs::exists(dir / "DATA/NOW/other.dat"));

    // The root ends with a slash, so a relative path can be appended directly.
    EXPECT_EQ(store.GetRootPath(), dir.Path().string() + "/");
}

}  // namespace

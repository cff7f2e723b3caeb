// Tests of the record layouts against byte fixtures.
#include <gtest/gtest.h>

#include <mutex>
#include <thread>

#include "hub/HubTestSupport.h"
#include "quote/hub/records/SecurityRecords.h"

using hubtest::Join;
using hubtest::Zeros;
using platform::Bytes;
using platform::ByteReader;
using platform::ByteWriter;
using namespace velmora;

namespace {

// Puts hand-written bytes at an offset of a fixture.
void Put(Bytes& fixture, std::size_t offset, Bytes bytes) {
    // The copy writes in place and does not grow the fixture, so offset plus length has to stay
    // inside it: four bytes at 265 end exactly at the 269 bytes of the stock block.
    std::copy(bytes.begin(), bytes.end(), fixture.begin() + static_cast<std::ptrdiff_t>(offset));
}

// Collects the record through a writer that appends to the local buffer, so the result's length is
// part of what a comparison with a fixture checks.
template <typename T>
Bytes EncodeOne(const T& value) {
    Bytes bytes;
    ByteWriter out(bytes);
    Encode(out, value);
    return bytes;
}

// Reads one record and checks both ends of it: Ok fails when the layout wants more bytes than
// given, AtEnd when it leaves some over. The checks are EXPECT because gtest's ASSERT macros can't
// be used in a function that returns a value.
template <typename T>
T DecodeAll(const Bytes& bytes) {
    ByteReader in(bytes);
    T value = Decode<T>(in);
    EXPECT_TRUE(in.Ok());
    EXPECT_TRUE(in.AtEnd());
    return value;
}

// Fields left unset here have to encode as zeros, since the fixture is zero wherever nothing is
// put. Levels are pairs of 4-byte floats, so the tenth offer's volume lies at 128 + 9 * 8 + 4 =
// 204. The flag takes a single byte, which puts the two ratios after it on odd offsets.
TEST(RecordLayouts, StockNowBlockMatchesTheOffsetsOfItsLayout) {
    TAllStockNowData now;
    now.price = 10.5f;
    now.prevClose = 10.0f;
    now.bids[0] = {10.49f, 300.0f};
    now.offers[0].price = 10.5f;
    now.offers[9].volume = 900.0f;
    now.bidVolumeSum = 300.0f;
    now.tradeCount = 1234;
    now.flag = 7;
    now.pe1 = 15.5f;
    now.pe2 = 16.25f;

    Bytes fixture = Zeros(269);
    Put(fixture, 0, {0x00, 0x00, 0x28, 0x41});    // price 10.5
    Put(fixture, 4, {0x00, 0x00, 0x20, 0x41});    // previous close 10.0
    Put(fixture, 48, {0x0A, 0xD7, 0x27, 0x41});   // bid 1 price 10.49
    Put(fixture, 52, {0x00, 0x00, 0x96, 0x43});   // bid 1 volume 300
    Put(fixture, 128, {0x00, 0x00, 0x28, 0x41});  // offer 1 price 10.5
    Put(fixture, 204, {0x00, 0x00, 0x61, 0x44});  // offer 10 volume 900
    Put(fixture, 208, {0x00, 0x00, 0x96, 0x43});  // bid volume sum 300
    // Numbers are little-endian: 1234 is 0x04D2, so D2 comes first.
    Put(fixture, 256, {0xD2, 0x04, 0x00, 0x00});  // 1234 trades
    Put(fixture, 260, {0x07});                    // flag
    Put(fixture, 261, {0x00, 0x00, 0x78, 0x41});  // P/E 1 15.5
    Put(fixture, 265, {0x00, 0x00, 0x82, 0x41});  // P/E 2 16.25

    EXPECT_EQ(EncodeOne(now), fixture);
    EXPECT_EQ(DecodeAll<TAllStockNowData>(fixture), now);
}

TEST(RecordLayouts, SmallRecordsMatchHandWrittenBytes) {
    TAllIndexNowData index;
    index.value = 10.5f;
    index.volume = 300.0f;
    // The three counts are signed 16-bit numbers at 48, 50 and 52, which ends the record at 54; -1
    // becomes FF FF.
    index.breadth = {1, 2, -1};
    Bytes indexFixture = Zeros(54);
    Put(indexFixture, 0, {0x00, 0x00, 0x28, 0x41});
    Put(indexFixture, 32, {0x00, 0x00, 0x96, 0x43});
    Put(indexFixture, 48, {0x01, 0x00, 0x02, 0x00, 0xFF, 0xFF});
    EXPECT_EQ(EncodeOne(index), indexFixture);
    EXPECT_EQ(DecodeAll<TAllIndexNowData>(indexFixture), index);

    const TL2LocadMinuteData minute{10.5f, 10.25f, 5250.0f, 500.0f};
    const Bytes minuteFixture = {0x00, 0x00, 0x28, 0x41, 0x00, 0x00, 0x24, 0x41,
                                 0x00, 0x10, 0xA4, 0x45, 0x00, 0x00, 0xFA, 0x43};
    EXPECT_EQ(EncodeOne(minute), minuteFixture);
    EXPECT_EQ(DecodeAll<TL2LocadMinuteData>(minuteFixture), minute);

    // A sell-initiated tick at 09:30:00 with a restored order's group number and side.
    const TL2FullTrans tick{93000, 10.5f, 300.0f, 255, 0x01020304, -1};
    // 93000 is 0x00016B48, hence 48 6B 01 00. The fields are packed without padding: 4 + 4 + 4 + 1
    // + 4 + 1 = 18 bytes, with 255 and the side -1 both stored as FF.
    const Bytes tickFixture = {0x48, 0x6B, 0x01, 0x00, 0x00, 0x00, 0x28, 0x41, 0x00, 0x00, 0x96, 0x43,
                               0xFF, 0x04, 0x03, 0x02, 0x01, 0xFF};
    EXPECT_EQ(EncodeOne(tick), tickFixture);
    EXPECT_EQ(DecodeAll<TL2FullTrans>(tickFixture), tick);

    // A related warrant: code text zero-terminated in 9 bytes, market, values from offset 10.
    TSZWarrantData warrant{TextField<9>("031001"), 2, 1.5f, 10.0f, 20080101};
    EXPECT_EQ(TextOf(warrant.code), "031001");
    EXPECT_EQ(EncodeOne(warrant), Join({{'0', '3', '1', '0', '0', '1', 0, 0, 0, 0x02},
                                        {0x00, 0x00, 0xC0, 0x3F, 0x00, 0x00, 0x20, 0x41},
                                        {0xE5, 0x65, 0x32, 0x01}}));
}

TEST(RecordLayouts, ShortInputFailsTheReaderAndListsStopAtTheBytes) {
    // One byte less than the 269 of the full block, so the read fails at the last float. The
    // decoded value is ignored because the failure shows in the reader's state.
    const Bytes cut = Zeros(268);
    ByteReader in(cut);
    Decode<TAllStockNowData>(in);
    EXPECT_FALSE(in.Ok());

    // A count far beyond the bytes reads only the whole records present.
    const Bytes twoAndAHalf = Zeros(16 * 2 + 8);
    // The 40 bytes hold two records of 16 and half of a third, which is dropped.
    ByteReader list(twoAndAHalf);
    EXPECT_EQ(DecodeList<TL2LocadMinuteData>(list, 1'000'000'000).size(), 2u);
    // A new reader, because the first one has already moved through the bytes.
    ByteReader negative(twoAndAHalf);
    EXPECT_TRUE(DecodeList<TL2LocadMinuteData>(negative, -1).empty());

    // A full-queue item whose order count runs past the end is refused.
    Bytes item;
    ByteWriter out(item);
    EncodeTransAllItem(out, {10.5f, 900, 93000, 100, {300, 600}});
    TSZTransAllDataItem back;
    ByteReader whole(item);
    // Decoding the whole item first shows that the refusal below comes from the missing byte and
    // not from the item itself.
    ASSERT_TRUE(DecodeTransAllItem(whole, back));
    EXPECT_EQ(back.orderVolumes, (std::vector<std::int32_t>{300, 600}));
    // Cuts into the last order's volume while the stored order count still says two.
    item.resize(item.size() - 1);
    ByteReader shortItem(item);
    EXPECT_FALSE(DecodeTransAllItem(shortItem, back));
}

// A point is three floats, 12 bytes, and 2904 / 12 = 242. Unused points go out as zeros, so a
// block with one point is as long as a full one.
TEST(RecordLayouts, MinuteBlockIsAlways2904Bytes) {
    TMinuteBlock block{{10.5f, 5250.0f, 5.0f}};
    Bytes bytes;
    ByteWriter out(bytes);
    EncodeMinuteBlock(out, block);
    ASSERT_EQ(bytes.size(), 2904u);
    EXPECT_EQ(Bytes(bytes.begin() + 12, bytes.end()), Zeros(2904 - 12));

    TMinuteBlock back;
    ByteReader in(bytes);
    ASSERT_TRUE(DecodeMinuteBlock(in, back));
    // The number of points used is not in the bytes: one point went in, the full count comes back.
    EXPECT_EQ(back.Size(), kMinuteBlockPoints);
    EXPECT_EQ(back[0], (TMinutePoint{10.5f, 5250.0f, 5.0f}));

    const Bytes zeroBlock = Zeros(2904), shortBlock = Zeros(2903);
    ByteReader zeros(zeroBlock);
    // The target still holds the block decoded above, so finding it empty also shows that decoding
    // replaces the old content.
    ASSERT_TRUE(DecodeMinuteBlock(zeros, back));
    EXPECT_TRUE(back.Empty());  // a block of zeros holds nothing
    ByteReader tooShort(shortBlock);
    EXPECT_FALSE(DecodeMinuteBlock(tooShort, back));
}

TEST(SharedLists, CopiesShareAndChangesNeverReachEarlierCopies) {
    SharedList<int> list{1, 2, 3};
    const SharedList<int> snapshot = list;
    EXPECT_TRUE(snapshot.SharesWith(list));

    list.Mutate([](std::vector<int>& items) { items.push_back(4); });  // shared: copied first
    EXPECT_EQ(snapshot.Items(), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(list.Items(), (std::vector<int>{1, 2, 3, 4}));
    EXPECT_FALSE(snapshot.SharesWith(list));

    // The snapshot was separated by the first change, so this list is now the one holder of its
    // items and the address should survive the next change.
    const int* before = list.Items().data();
    list.Mutate([](std::vector<int>& items) { items[0] = 9; });  // sole holder: changed in place
    // The address is compared just in builds without the thread sanitizer; the changed value is
    // checked in both.
    if (!VELMORA_THREAD_SANITIZER) {
        EXPECT_EQ(list.Items().data(), before);
    }
    EXPECT_EQ(list[0], 9);

    const SharedList<int> second = list;
    list.Replace({7});
    EXPECT_EQ(second.Items(), (std::vector<int>{9, 2, 3, 4}));
    list.Clear();
    EXPECT_TRUE(list.Empty());
    EXPECT_EQ(list.begin(), list.end());
}

TEST(SharedLists, CopyingAStockRecordSharesEveryList) {
    TStockData stock;
    std::vector<TL2FullTrans> ticks(20000, TL2FullTrans{93000, 10.5f, 100.0f, 1, 0, 0});
    stock.tickSegments.Replace({TL2FullTransAllItem{0, TL2FullTransList(std::move(ticks))}});
    stock.deals.Replace(std::vector<TDealData>(20000));
    stock.bars.close.Replace(std::vector<float>(3000, 1.0f));

    // Copies the record while its lists hold tens of thousands of items. The checks below look at
    // the holders, including the tick list nested inside a segment, and then at equality.
    const TStockData snapshot = stock;
    EXPECT_TRUE(snapshot.tickSegments.SharesWith(stock.tickSegments));
    EXPECT_TRUE(snapshot.tickSegments[0].ticks.SharesWith(stock.tickSegments[0].ticks));
    EXPECT_TRUE(snapshot.deals.SharesWith(stock.deals));
    EXPECT_TRUE(snapshot.bars.close.SharesWith(stock.bars.close));
    EXPECT_EQ(snapshot, stock);

    // A handler appending ticks to the newest segment leaves the snapshot as it was.
    stock.tickSegments.Mutate([](std::vector<TL2FullTransAllItem>& segments) {
        // Two levels separate in turn: the outer change copies the segments, whose tick lists are
        // still shared with the snapshot, and this inner change copies the ticks before appending.
        // Without the inner step the snapshot would grow as well.
        segments.back().ticks.Mutate([](std::vector<TL2FullTrans>& t) { t.push_back({93001, 10.6f, 5.0f, 255, 0, 0}); });
    });
    EXPECT_EQ(snapshot.tickSegments[0].ticks.Size(), 20000u);
    EXPECT_EQ(stock.tickSegments[0].ticks.Size(), 20001u);
}

TEST(SharedLists, SnapshotsTakenUnderALockStayWholeWhileAWriterGoesOn) {
    // The hub's pattern: a writer changes the list under the table lock while a reader copies it
    // under the same lock and reads its copy after letting go. Every copy must be a whole list.
    std::mutex tableLock;
    SharedList<int> ticks;
    constexpr int kAppends = 3000;
    std::thread writer([&] {
        for (int i = 0; i < kAppends; ++i) {
            std::lock_guard lock(tableLock);
            ticks.Mutate([i](std::vector<int>& t) { t.push_back(i); });
        }
    });
    std::size_t lastSize = 0;
    while (lastSize < static_cast<std::size_t>(kAppends)) {
        // Declared outside the locked block, so the copy is read, and later released, without the
        // lock.
        SharedList<int> snapshot;
        {
            std::lock_guard lock(tableLock);
            snapshot = ticks;
        }
        // The writer only appends, so a later snapshot can't be shorter, and item i has to hold
        // the value i.
        ASSERT_GE(snapshot.Size(), lastSize);
        for (std::size_t i = 0; i < snapshot.Size(); ++i) ASSERT_EQ(snapshot[i], static_cast<int>(i));
        lastSize = snapshot.Size();
    }
    writer.join();
}

}  // namespace

// The hub's quote, minute and history replies, fed as the channel hands them over.

#include <gtest/gtest.h>

#include <algorithm>

#include "hub/ByteFixture.h"
#include "hub/SampleMarketHub.h"
#include "quote/hub/quotes/QuoteRequests.h"
#include "quote/hub/quotes/QuoteService.h"
#include "quote/hub/tables/SecurityTables.h"

using hubtest::ByteFixture;
using namespace velmora;

namespace {

using hubtest::Heard;

// Feeds hand-built reply bytes straight to the quote service's handlers and checks what the hub
// then holds, so no server or connection takes part. The byte builders below lay out one reply
// each, the fixture's helpers pass it to the matching handler, and the tests read the records, the
// stored files and the events the sink heard. Events accumulate over a test, so a test that
// expects silence after earlier replies first clears them. Volumes travel in lots and are held in
// shares or units, which is why the expected numbers carry a lot size.
class HubQuotes : public hubtest::SampleMarketHub {
protected:
    static platform::MemoryStream Stream(const platform::Bytes& bytes) { return platform::MemoryStream(bytes); }
    // A quote reply of the security's table, handed over as the channel does.
    void QuoteReply(std::int64_t code, const platform::MemoryStream& reply) {
        // The two handlers read different layouts: a stock snapshot takes 225 bytes after the
        // 10-byte head, an index record 28.
        if (hub->Tables().IsIndex(code)) {
            Answer(hub->Quotes(), TQuoteService::IndexQuote, code, reply.Data());
        } else {
            Answer(hub->Quotes(), TQuoteService::StockQuote, code, reply.Data());
        }
    }
    void MinutesReply(const platform::MemoryStream& reply) {
        // The code passed is 0 because the reply itself names its security, in its first ten
        // bytes.
        Answer(hub->Quotes(), TQuoteService::Minutes, 0, reply.Data());
    }
};

// A stock quote reply (10 bytes, then the snapshot) with price, open, high, low, volume and amount.
platform::Bytes QuoteReplyBytes(float price, float volumeLots) {
    ByteFixture f(10 + 225);
    f.I32(10, 100000).F32(10 + 180, price + 0.2f).F32(10 + 184, price - 0.2f).F32(10 + 188, price);
    // The amount takes 100 shares to a lot whatever the security: 1000 lots at 10.5 give
    // 1,050,000.
    f.F32(10 + 192, price - 0.1f).F32(10 + 196, volumeLots).F32(10 + 200, volumeLots * 100 * price);
    f.F32(10 + 92, price - 0.01f).F32(10 + 96, 7);  // bid 1: 7 lots
    return f.Bytes();
}

// Builds an 18-byte head (code, market, first point, count) and 12 bytes a point: price, then the
// day's running amount and lots. Each minute adds 10 lots at price 10, so its volume is 1000
// shares and the average price stays 10.
platform::Bytes MinuteReplyBytes(const sim::SampleSecurity& s, std::uint16_t first, int count) {
    ByteFixture f(18 + 12 * std::size_t(count));
    f.Text(0, s.code).U8(9, s.market).U16(14, first).U16(16, static_cast<std::uint16_t>(count));
    for (int k = 0; k < count; ++k) {
        // The totals follow the point's place in the day, not in the reply, so a reply starting at
        // point 7 opens with 80 lots and continues an earlier one correctly.
        const int point = first + k;
        f.F32(18 + 12 * k, 10).F32(22 + 12 * k, 10000.0f * float(point + 1)).F32(26 + 12 * k, 10.0f * float(point + 1));
    }
    return f.Bytes();
}

TEST_F(HubQuotes, QuoteRepliesUpdateTheRecordAndTellTheSink) {
    const auto& share = First(common::kKindAShare);
    const auto& bond = First(common::kKindCorporateBond);
    for (const auto* s : {&share, &bond}) {
        auto reply = Stream(QuoteReplyBytes(10.5f, 1000));
        QuoteReply(s->InnerCode(), reply);
    }
    // Units per lot: 1000 lots become 100,000 shares of the A share but 10,000 units of the bond.
    const float lot[] = {100, 10};
    int i = 0;
    for (const auto* s : {&share, &bond}) {
        const TStockData stock = Stock(s->InnerCode());
        EXPECT_EQ(stock.updateTime, 100000);
        EXPECT_EQ(stock.now.price, 10.5f);
        EXPECT_EQ(stock.now.prevClose, s->prevClose);
        EXPECT_EQ(stock.now.volume, 1000 * lot[i]);
        EXPECT_EQ(stock.now.bids[0].volume, 7 * lot[i]);
        ++i;
    }
    EXPECT_EQ(HeardSoFar(), (std::vector<Heard>{{TDataArrivedKind::Quote, share.InnerCode()},
                                         {TDataArrivedKind::Quote, bond.InnerCode()}}));

    // An empty (failed) reply, a short one, or one for a security the hub does not hold: nothing.
    ForgetHeard();
    platform::MemoryStream empty;
    QuoteReply(share.InnerCode(), empty);
    // One byte short of the full 235.
    auto shortReply = Stream(platform::Bytes(234, 0));
    QuoteReply(share.InnerCode(), shortReply);
    // These bytes are a complete quote, so only the unknown code can keep them out.
    auto unknown = Stream(QuoteReplyBytes(11, 1));
    QuoteReply(common::MakeInnerCode(0x999998, 0x01020101), unknown);
    EXPECT_TRUE(HeardSoFar().empty());
    EXPECT_EQ(Stock(share.InnerCode()).now.price, 10.5f);

    // Indexes, and the breadth counts of every index of the market named.
    const auto& index = First(common::kKindIndex);
    // The volume field holds 2e6 lots, expected below as 2e8 shares.
    ByteFixture indexReply(10 + 28);
    indexReply.I32(10, 93100).F32(14, 3000).F32(18, 1e9f).F32(22, 2e6f).F32(26, 2990).F32(30, 3005).F32(34, 2985);
    auto indexStream = Stream(indexReply.Bytes());
    QuoteReply(index.InnerCode(), indexStream);
    EXPECT_EQ(Index(index.InnerCode()).now.value, 3000);
    EXPECT_EQ(Index(index.InnerCode()).now.volume, 2e8f);
    // The wire order is rising, unchanged, falling (11, 22, 33), while the record keeps rising,
    // falling, unchanged, hence the expected 11, 33, 22.
    ByteFixture breadth(7);
    breadth.U8(0, index.market).I16(1, 11).I16(3, 22).I16(5, 33);
    auto breadthStream = Stream(breadth.Bytes());
    Answer(hub->Quotes(), TQuoteService::Breadth, index.InnerCode(), breadthStream.Data());
    // The loop reads the hub's own records by reference, so the lock is held across it.
    auto lock = hub->Tables().Lock();
    for (int k = 0; k < hub->Tables().IndexCount(); ++k) {
        const TIndexData& each = hub->Tables().IndexAt(k);
        const std::array<std::int16_t, 3> expected =
            each.item.market == index.market ? std::array<std::int16_t, 3>{11, 33, 22} : std::array<std::int16_t, 3>{};
        EXPECT_EQ(each.now.breadth, expected) << each.item.code;
    }
    // The breadth reply changed the counts without an event: only the index quote was heard.
    EXPECT_EQ(HeardSoFar(), (std::vector<Heard>{{TDataArrivedKind::Quote, index.InnerCode()}}));
}

TEST_F(HubQuotes, MinuteRepliesMergeIntoTheRecordAndItsFile) {
    const auto& share = First(common::kKindAShare);
    const auto& index = First(common::kKindIndex);
    auto first = Stream(MinuteReplyBytes(share, 0, 8));
    MinutesReply(first);
    // Points 7 to 9 overlap the held points 0 to 7 by one, so the merge ends with 10 points, not
    // 11.
    auto next = Stream(MinuteReplyBytes(share, 7, 3));
    MinutesReply(next);
    // Ten points are held, so the next must be point 10. A reply starting at 12 would leave a
    // hole; it adds no points and raises no event.
    auto gap = Stream(MinuteReplyBytes(share, 12, 1));
    MinutesReply(gap);
    auto indexMinutes = Stream(MinuteReplyBytes(index, 0, 5));
    MinutesReply(indexMinutes);

    const TStockData stock = Stock(share.InnerCode());
    ASSERT_EQ(stock.minutes.Size(), 10u);
    // The running totals at points 8 and 9 are 90 and 100 lots, so the minute itself traded 10
    // lots, or 1000 shares.
    EXPECT_FLOAT_EQ(stock.minutes[9].volume, 1000);
    EXPECT_FLOAT_EQ(stock.minutes[9].averagePrice, 10);
    EXPECT_EQ(Index(index.InnerCode()).minutes.Size(), 5u);
    EXPECT_EQ(HeardSoFar(), (std::vector<Heard>{{TDataArrivedKind::Minutes, share.InnerCode()},
                                         {TDataArrivedKind::Minutes, share.InnerCode()},
                                         {TDataArrivedKind::Minutes, index.InnerCode()}}));

    // The minutes were saved with the record.
    TStockData fromFile = Stock(share.InnerCode());
    // Emptied first, so that the points compared below can only have come from the file.
    fromFile.minutes.Clear();
    ASSERT_TRUE(hub->LocalData().ReadL2MinuteFile(fromFile));
    EXPECT_EQ(fromFile.minutes, stock.minutes);

    // A past day's points go to the caller only.
    std::vector<TL2LocadMinuteData> points;
    int calls = 0;
    auto pastDay = Stream(MinuteReplyBytes(share, 0, 4));
    Answer(hub->Quotes(), TQuoteService::HistoryMinutes,
           {share.InnerCode(), 20261211, [&](const auto& received) { points = received, ++calls; }}, pastDay.Data());
    platform::MemoryStream empty;
    // A failed reply does not run the callback, so the count stays at the one call from the reply
    // before.
    Answer(hub->Quotes(), TQuoteService::HistoryMinutes, {share.InnerCode(), 20261211, [&](const auto&) { ++calls; }},
           empty.Data());
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(points.size(), 4u);
    EXPECT_EQ(Stock(share.InnerCode()).minutes.Size(), 10u);
}

// A 10027 reply: bars of 10 lots each, closing at 10 + day / 100.
platform::Bytes HistoryReplyBytes(const sim::SampleSecurity& s, std::uint16_t series, std::int32_t olderBars,
                                  const std::vector<std::int32_t>& dates, std::int32_t announced = -1) {
    // The head takes 20 bytes and each bar 28. Offset 12 tells how many older bars remain on the
    // server, offset 16 how many bars follow.
    ByteFixture f(20 + 28 * dates.size());
    f.Text(0, s.code).U8(9, s.market).U16(10, series).I32(12, olderBars);
    // A caller can announce a count other than the real one to imitate a cut-off reply; a negative
    // value means the real count.
    f.I32(16, announced < 0 ? static_cast<std::int32_t>(dates.size()) : announced);
    for (std::size_t i = 0; i < dates.size(); ++i) {
        // For example, 20261209 % 100 is 9, so that bar closes at 10.09 and each day can be told
        // by its price.
        const float close = 10 + float(dates[i] % 100) / 100;
        f.I32(20 + 28 * i, dates[i]).F32(24 + 28 * i, close).F32(28 + 28 * i, close).F32(32 + 28 * i, close);
        f.F32(36 + 28 * i, close).F32(40 + 28 * i, close * 1000).F32(44 + 28 * i, 10);
    }
    return f.Bytes();
}

// The range a day-bar request asked for, as its handler captures it.
constexpr THistoryRange kThroughDec11{1, 0, 20261211};

TEST_F(HubQuotes, HistoryRepliesReachFilesCacheAndSnapshots) {
    const auto& share = First(common::kKindAShare);
    const std::int64_t code = share.InnerCode();
    TStockData copy;
    // Without this early call the test would not show that a history reply replaces a series
    // already cached.
    hub->Quotes().GetStockData(1, copy, code);  // caches the (empty) day series
    EXPECT_EQ(copy.bars.Size(), 0u);

    auto reply = Stream(HistoryReplyBytes(share, 1, 0, {20261209, 20261210, 20261211}));
    Answer(hub->Quotes(), TQuoteService::History, {code, kThroughDec11}, reply.Data());
    EXPECT_EQ(HeardSoFar(), (std::vector<Heard>{{TDataArrivedKind::HistoryBars, code}}));
    std::vector<THisData> stored;
    {
        auto lock = hub->Tables().Lock();
        ASSERT_TRUE(hub->HistoryData().ReadHisFile(kDaySeriesKey, stored, code));
    }
    ASSERT_EQ(stored.size(), 3u);
    EXPECT_EQ(stored[0].date, kCompleteMarker + 20261209);  // nothing older exists
    EXPECT_EQ(stored[2].volume, 1000);                     // lots to shares

    // The snapshot carries the refreshed series and today's bar from the quote.
    auto quote = Stream(QuoteReplyBytes(10.5f, 1000));
    QuoteReply(code, quote);
    hub->Quotes().GetStockData(2, copy, code);
    ASSERT_EQ(copy.bars.Size(), 4u);
    // The marker added to the first stored date is not part of the snapshot's date.
    EXPECT_EQ(copy.bars.dates[0], 20261209u);
    EXPECT_EQ(copy.bars.dates[3], 20261214u);
    EXPECT_EQ(copy.bars.close[3], 10.5f);
    EXPECT_EQ(copy.bars.volume[3], 1e5f);

    // Short or unknown replies change nothing.
    ForgetHeard();
    // Announces two bars but holds one; the whole reply is dropped, including the bar that did
    // arrive.
    auto overCounted = Stream(HistoryReplyBytes(share, 1, 1, {20261207}, 2));
    Answer(hub->Quotes(), TQuoteService::History, {code, kThroughDec11}, overCounted.Data());
    sim::SampleSecurity stranger = share;
    stranger.code = "999998";
    auto unknown = Stream(HistoryReplyBytes(stranger, 1, 1, {20261207}));
    // The request's code is known but the reply names another security, and the reply's name
    // decides.
    Answer(hub->Quotes(), TQuoteService::History, {code, kThroughDec11}, unknown.Data());
    EXPECT_TRUE(HeardSoFar().empty());
    hub->Quotes().GetStockData(1, copy, code);
    EXPECT_EQ(copy.bars.Size(), 4u);
}

// Snapshots share the arrays the hub keeps until the quote or the series changes; a snapshot
// taken earlier never sees a later change.
TEST_F(HubQuotes, DaySnapshotsShareTheHubsBarsUntilSomethingChanges) {
    const auto& share = First(common::kKindAShare);
    const std::int64_t code = share.InnerCode();
    auto history = Stream(HistoryReplyBytes(share, 1, 0, {20261209, 20261210, 20261211}));
    Answer(hub->Quotes(), TQuoteService::History, {code, kThroughDec11}, history.Data());
    auto quote = Stream(QuoteReplyBytes(10.5f, 1000));
    QuoteReply(code, quote);

    TStockData first, second;
    hub->Quotes().GetStockData(1, first, code);
    hub->Quotes().GetStockData(3, second, code);  // week bars take the same day series
    ASSERT_EQ(first.bars.Size(), 4u);
    // Compares storage, not values: equal copies would not be enough.
    EXPECT_TRUE(first.bars.dates.SharesWith(second.bars.dates));
    EXPECT_TRUE(first.bars.close.SharesWith(second.bars.close));
    EXPECT_TRUE(first.bars.volume.SharesWith(second.bars.volume));

    // A new price: today's bar changes in the next snapshot only.
    auto later = Stream(QuoteReplyBytes(11.25f, 1200));
    QuoteReply(code, later);
    hub->Quotes().GetStockData(1, second, code);
    ASSERT_EQ(second.bars.Size(), 4u);
    EXPECT_EQ(second.bars.close[3], 11.25f);
    // The earlier snapshot keeps its old close, so the hub must not write today's bar into arrays
    // a snapshot still shares.
    EXPECT_EQ(first.bars.close[3], 10.5f);

    // More bars arrive with the quote unchanged: the snapshot carries them all the same.
    auto older = Stream(HistoryReplyBytes(share, 1, 0, {20261207, 20261208}));
    Answer(hub->Quotes(), TQuoteService::History, {code, kThroughDec11}, older.Data());
    hub->Quotes().GetStockData(1, second, code);
    // Two older bars join the three stored ones, and today's bar from the quote makes six.
    ASSERT_EQ(second.bars.Size(), 6u);
    EXPECT_EQ(second.bars.dates[0], 20261207u);
    EXPECT_EQ(second.bars.dates[5], 20261214u);
    EXPECT_EQ(second.bars.close[5], 11.25f);
    EXPECT_EQ(first.bars.Size(), 4u);
}

TEST_F(HubQuotes, TodaysBarsOfEverySecurityGoToTheDayFiles) {
    const auto& share = First(common::kKindAShare);
    const auto& bond = First(common::kKindCorporateBond);
    // An 8-byte head with date and count, then 34 bytes a record: code, market, four prices,
    // amount and lots.
    ByteFixture reply(8 + 34 * 3);
    reply.I32(0, 0).I32(4, 3);
    // The null entry becomes a record for code 999998, which the hub does not hold, so three
    // records yield two merges.
    const sim::SampleSecurity* listed[] = {&share, &bond, nullptr};
    for (int i = 0; i < 3; ++i) {
        const std::size_t at = 8 + 34 * std::size_t(i);
        reply.Text(at, listed[i] ? listed[i]->code : "999998").U8(at + 9, listed[i] ? listed[i]->market : 1);
        reply.F32(at + 10, 10).F32(at + 14, 11).F32(at + 18, 9).F32(at + 22, 10.5f).F32(at + 26, 1e6f).F32(at + 30, 500);
    }
    auto stream = Stream(reply.Bytes());
    // Collecting only prepares the merges; the check below finds no day file until they are
    // written.
    const auto merges = hub->Quotes().CollectTodayBars(*DecodeTodayBarsReply(stream.Data()));
    ASSERT_EQ(merges.size(), 2u);
    std::vector<THisData> stored;
    {
        auto lock = hub->Tables().Lock();
        EXPECT_FALSE(hub->HistoryData().ReadHisFile(kDaySeriesKey, stored, share.InnerCode()));
    }
    hub->Quotes().WriteTodayBars(merges);
    const float lot[] = {100, 10};
    for (int i = 0; i < 2; ++i) {
        auto lock = hub->Tables().Lock();
        ASSERT_TRUE(hub->HistoryData().ReadHisFile(kDaySeriesKey, stored, listed[i]->InnerCode()));
        ASSERT_EQ(stored.size(), 1u);
        EXPECT_EQ(stored[0].date, 20261214);  // date 0: the code table's
        EXPECT_EQ(stored[0].close, 10.5f);
        EXPECT_EQ(stored[0].volume, 500 * lot[i]);
    }
    EXPECT_TRUE(HeardSoFar().empty());

    // A reply announcing more records than it holds changes nothing.
    reply.I32(4, 4).F32(8 + 22, 99);
    auto overCounted = Stream(reply.Bytes());
    Answer(hub->Quotes(), TQuoteService::TodayBars, {}, overCounted.Data());
    auto lock = hub->Tables().Lock();
    ASSERT_TRUE(hub->HistoryData().ReadHisFile(kDaySeriesKey, stored, share.InnerCode()));
    EXPECT_EQ(stored[0].close, 10.5f);
}

TEST_F(HubQuotes, FiveMinuteSnapshotsAddTodaysBars) {
    const auto& share = First(common::kKindAShare);
    auto quote = Stream(QuoteReplyBytes(10.5f, 1000));
    QuoteReply(share.InnerCode(), quote);
    // Points 0 to 9 precede trading and belong to no bar, so 21 points leave 11 for the
    // five-minute bars.
    auto minutes = Stream(MinuteReplyBytes(share, 0, 21));
    MinutesReply(minutes);
    TStockData copy;
    hub->Quotes().GetStockData(4, copy, share.InnerCode());
    ASSERT_EQ(copy.bars.Size(), 3u);  // points 10-14, 15-19 and 20
    EXPECT_EQ(copy.bars.dates[0], 12140935u);
    // Dates read month, day, hour, minute. The unfinished last bar bears its newest minute, 09:41,
    // not the 09:45 at which it would close.
    EXPECT_EQ(copy.bars.dates[2], 12140941u);
}

}  // namespace

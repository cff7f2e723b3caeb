// Tests of quote and minute replies against byte fixtures.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

#include "hub/ByteFixture.h"
#include "hub/HubTestSupport.h"
#include "quote/hub/quotes/QuoteReplies.h"
#include "quote/hub/quotes/QuoteRequests.h"

using hubtest::ByteFixture;
using hubtest::Join;
using platform::Bytes;
using namespace velmora;

namespace {

// The builders return their body in a std::string that may hold zero bytes. Copying from begin to
// end keeps them, where a C string copy would stop at the first one.
Bytes BytesOf(const std::string& s) { return Bytes(s.begin(), s.end()); }
// The code text fills nine bytes on the wire: six digits and three zero bytes. The market byte
// follows directly.
const Bytes kCode600000 = {'6', '0', '0', '0', '0', '0', 0, 0, 0};

// ---------------------------------------------------------------------------------------------
// Request bodies and contexts

TEST(QuoteRequests, BodiesAndContextsMatchTheWireLayout) {
    // In the expected bytes below, numbers are little-endian: a four-byte request type, then a
    // four-byte length that counts the eight header bytes too. 0x75, 0x27 is 0x2775 = 10101, and
    // 18 is 8 + 9 code bytes + 1 market byte. The list of two gives 8 + 4 for the entry count + 2
    // x 10 = 32. Dates go out as plain numbers: 20261211 is 0x0135295b, sent as 5b 29 35 01.
    const TRequestSecurity pufa{"600000", 1};
    const TRequestSecurity sz{"000002", 2};
    const TRequestSecurity list[] = {pufa, sz};
    struct Case {
        const char* name;
        std::string body;
        Bytes expected;
    } cases[] = {
        {"stock quote", BuildSecurityRequest(kStockQuoteRequestType, pufa),
         Join({{0x75, 0x27, 0, 0, 18, 0, 0, 0}, kCode600000, {1}})},
        {"index quote", BuildSecurityRequest(kIndexQuoteRequestType, {"000001", 1}),
         Join({{0x17, 0x27, 0, 0, 18, 0, 0, 0}, {'0', '0', '0', '0', '0', '1', 0, 0, 0}, {1}})},
        {"breadth", BuildBreadthRequest(2), {0x18, 0x27, 0, 0, 9, 0, 0, 0, 2}},
        {"minutes of today from point 7", BuildMinuteRequest(pufa, 0, 7),
         Join({{0x14, 0x27, 0, 0, 24, 0, 0, 0}, kCode600000, {1}, {0, 0, 0, 0}, {7, 0}})},
        {"minutes of a past day", BuildMinuteRequest(pufa, 20261211, 0),
         Join({{0x14, 0x27, 0, 0, 24, 0, 0, 0}, kCode600000, {1}, {0x5b, 0x29, 0x35, 0x01}, {0, 0}})},
        {"average bid prices from point 99", BuildAveSeriesRequest(kAveBidPriceRequestType, sz, 99),
         Join({{0x44, 0x27, 0, 0, 20, 0, 0, 0}, {'0', '0', '0', '0', '0', '2', 0, 0, 0}, {2}, {99, 0}})},
        {"average offer volumes", BuildAveSeriesRequest(kAveOfferVolumeRequestType, pufa, 0x0102),
         Join({{0xd9, 0x27, 0, 0, 20, 0, 0, 0}, kCode600000, {1}, {0x02, 0x01}})},
        {"custom quotes of two", BuildCustomQuotesRequest(list),
         Join({{0x78, 0x27, 0, 0, 32, 0, 0, 0}, {2, 0, 0, 0}, kCode600000, {1},
               {'0', '0', '0', '0', '0', '2', 0, 0, 0}, {2}})},
        {"day bars", BuildHistoryRequest(pufa, 1, 20250101, 20261210),
         Join({{0x2b, 0x27, 0, 0, 28, 0, 0, 0}, kCode600000, {1}, {1, 0}, {0xf5, 0xfd, 0x34, 0x01},
               {0x5a, 0x29, 0x35, 0x01}})},
        {"today's bars", BuildTodayBarsRequest(), {0x2e, 0x27, 0, 0, 12, 0, 0, 0, 0, 0, 0, 0}},
    };
    for (const auto& c : cases) EXPECT_EQ(BytesOf(c.body), c.expected) << c.name;
}

// Up to 100 entries stay in one part, 600 and more are cut into slices of 200, and the lists
// between become three parts. Those three are whole thirds with the rest added to the last: 101
// gives 33, 33, 35 and 599 gives 199, 199, 201. Their third number counts down 2, 1, 0, while it
// is 1 in the other forms. The cases sit on both sides of each limit.
TEST(QuoteRequests, QuoteListsSplitIntoCustomQuoteRequests) {
    using P = TQuoteListPart;
    // An empty list yields no part at all, so no request with zero entries comes out of the split.
    struct Case {
        std::size_t entries;
        std::vector<P> parts;
    } cases[] = {
        {0, {}},
        {99, {{0, 99, 1}}},
        {100, {{0, 100, 1}}},
        {101, {{0, 33, 2}, {33, 33, 1}, {66, 35, 0}}},
        {300, {{0, 100, 2}, {100, 100, 1}, {200, 100, 0}}},
        {599, {{0, 199, 2}, {199, 199, 1}, {398, 201, 0}}},
        {600, {{0, 200, 1}, {200, 200, 1}, {400, 200, 1}}},
        {1000, {{0, 200, 1}, {200, 200, 1}, {400, 200, 1}, {600, 200, 1}, {800, 200, 1}}},
        {1001, {{0, 200, 1}, {200, 200, 1}, {400, 200, 1}, {600, 200, 1}, {800, 200, 1}, {1000, 1, 1}}},
    };
    // Whole vectors are compared, so the number of parts, their order and the third number count
    // as much as the ranges.
    for (const auto& c : cases) EXPECT_EQ(SplitQuoteList(c.entries), c.parts) << c.entries << " entries";
}

// ---------------------------------------------------------------------------------------------
// Stock quotes

constexpr std::size_t kHead = 10;  // code text and market before the snapshot

// A 10101 reply of a Shanghai A share in lots, placed at the snapshot table's offsets.
ByteFixture StockReply() {
    // The size is exact: the last snapshot field is a float at 221, which ends at 225. The test of
    // short replies depends on this, because cutting a single byte must already make the reply
    // invalid.
    ByteFixture f(kHead + 225);
    f.Text(0, "600000").U8(9, 1);
    // The time is a decimal HHMMSS number, so 93500 is 09:35:00. Offsets are written as kHead plus
    // the place within the snapshot, which keeps them comparable with a table of the snapshot
    // alone.
    f.I32(kHead + 0, 93500).F32(kHead + 4, 500).F32(kHead + 8, 10.6f);
    // Each of the ten levels is a price and a volume of four bytes each, hence the step of 8.
    // Offers fill 12 to 91 and bids 92 to 171.
    for (int i = 0; i < 10; ++i) {
        f.F32(kHead + 12 + 8 * i, 10.5f + 0.01f * float(i)).F32(kHead + 16 + 8 * i, float(i + 1));      // offers
        // Bid volumes are twice the offer volumes, so swapped sides would show. The sums are 110
        // and 55 lots, or 11000 and 5500 shares, and the order ratio is (11000 - 5500) / 16500 x
        // 100 = 33.3333.
        f.F32(kHead + 92 + 8 * i, 10.49f - 0.01f * float(i)).F32(kHead + 96 + 8 * i, float(2 * (i + 1)));  // bids
    }
    f.F32(kHead + 172, 800).F32(kHead + 176, 10.3f).F32(kHead + 180, 10.8f).F32(kHead + 184, 10.2f);
    // Price, opening price, volume in lots and amount in yuan. With 100 shares a lot, 12000 lots
    // become the 1.2e6 shares expected at block offset 20, while the amount is passed on unscaled.
    f.F32(kHead + 188, 10.5f).F32(kHead + 192, 10.4f).F32(kHead + 196, 12000).F32(kHead + 200, 12600000);
    f.I32(kHead + 204, 345).F32(kHead + 208, 5000).F32(kHead + 212, 7000).U8(kHead + 216, 2);
    // These two floats follow a single byte and so start at an odd snapshot offset. They come out
    // unchanged at 261 and 265 of the block, again behind a single byte.
    f.F32(kHead + 217, 15.5f).F32(kHead + 221, 16.5f);
    return f;
}

// The kind decides whether book volumes are scaled to shares, and updateTime is the stored time
// that a new reply is compared with. Circulating shares are in units of 10000, so the turnover of
// the reference reply is 1.2e6 / 5e8 = 0.0024, a fraction and not a percentage.
TStockData StockRecord(std::uint8_t kind, std::int32_t updateTime) {
    TStockData stock;
    stock.item.innerCode = 0x0101020100600000;
    stock.item.code = "600000";
    stock.item.market = 1;
    stock.item.kind = kind;
    stock.item.prevClose = 10.0f;
    stock.item.circulatingShares = 50000;  // 5e8 shares
    stock.item.volumeRatioBase = 100;      // lots a minute
    stock.updateTime = updateTime;
    return stock;
}

// Checks run on the encoded bytes instead of the struct members, so a field that moves within the
// block fails the test even when its value is right.
ByteFixture Encoded(const TAllStockNowData& block) {
    Bytes bytes;
    platform::ByteWriter out(bytes);
    Encode(out, block);
    return ByteFixture(bytes);
}

// Each case edits the reference reply, applies it to a fresh record and compares the listed
// offsets only; an empty list checks just the time and the block size. A smaller time is not
// always an older quote: 92500 replaces a stored 150000, but 93500 does not replace 100000.
// Without a trade the volume and amount in the reply are ignored, while the book and the previous
// close remain.
TEST(StockQuote, SnapshotsBecomeNowBlocks) {
    using Expect = std::vector<std::pair<std::size_t, float>>;  // now-block offset, value
    // Derived figures of the reference reply: volume 1.2e6 shares, amount 12.6e6, previous close 10,
    // book sums 11000 (bids) and 5500 (offers) shares, 09:35 = minute 5 of the day.
    const Expect full = {
        {0, 10.5f},   {4, 10.0f},      {8, 10.4f},       {12, 10.8f},       {16, 10.2f},    {20, 1.2e6f},
        {24, 12.6e6f}, {28, 0},        {32, 10.5f},      {36, 0.5f},        {40, 5.0f},     {44, 0},
        {48, 10.49f}, {52, 200},       {120, 10.40f},    {124, 2000},       {128, 10.5f},   {132, 100},
        {208, 11000}, {212, 5500},     {216, 5e5f},      {220, 7e5f},       {224, 33.3333f}, {228, 5500},
        {232, 5784},  {236, 0.0024f},  {240, 5e4f},      {244, 10.6f},      {248, 8e4f},    {252, 10.3f},
        {261, 15.5f}, {265, 16.5f}};
    struct Case {
        const char* name;
        std::uint8_t kind;
        std::int32_t storedTime;
        std::function<void(ByteFixture&)> change;
        std::int32_t expectedTime;
        Expect expected;
    } cases[] = {
        {"an A share", 2, 93000, [](ByteFixture&) {}, 93500, full},
        {"no trade yet: only the book", 2, 0,
         [](ByteFixture& f) { f.F32(kHead + 188, 0).F32(kHead + 192, 0); }, 93500,
         {{0, 0}, {4, 10.0f}, {8, 0}, {12, 0}, {16, 0}, {20, 0}, {24, 0}, {32, 0}, {36, 0}, {40, 0},
          {52, 200}, {132, 100}, {208, 11000}, {212, 5500}, {216, 0}, {220, 0}, {224, 33.3333f},
          {228, 5500}, {232, 0}, {236, 0}, {240, 0}, {244, 0}, {248, 0}, {252, 0}, {261, 0}, {265, 0}}},
        {"a kind-5 warrant keeps its book volumes", 5, 0, [](ByteFixture&) {}, 93500,
         {{20, 1.2e6f}, {52, 2}, {132, 1}, {208, 110}, {212, 55}, {216, 5000}, {220, 7000}, {240, 500},
          {248, 800}}},
        {"the first quote of a new day", 2, 150000, [](ByteFixture& f) { f.I32(kHead, 92500); }, 92500, {}},
        {"an older quote of the same day keeps the time", 2, 100000, [](ByteFixture&) {}, 100000, {}},
        {"broken average prices become 0", 2, 0,
         [](ByteFixture& f) {
             // The field at 176 ends up at block offset 252 and the field at 8 at 244. One gets a
             // NaN and the other a negative number, so both kinds of unusable price are covered.
             f.F32(kHead + 176, std::numeric_limits<float>::quiet_NaN()).F32(kHead + 8, -1.0f);
         },
         93500, {{244, 0}, {252, 0}}},
        {"order ratio of a 300 / 100 book", 2, 0,
         [](ByteFixture& f) {
             // All twenty level volumes are cleared first, so the sums come from one level a side:
             // 3 lots bid and 1 lot offered. The ratio is (300 - 100) / 400 x 100 = 50 and the
             // difference 200.
             for (int i = 0; i < 10; ++i) f.F32(kHead + 16 + 8 * i, 0).F32(kHead + 96 + 8 * i, 0);
             f.F32(kHead + 96, 3).F32(kHead + 16, 1);
         },
         93500, {{208, 300}, {212, 100}, {224, 50}, {228, 200}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ByteFixture reply = StockReply();
        c.change(reply);
        const auto snapshot = DecodeStockQuoteReply(reply.Span());
        // A failed ASSERT leaves the whole test, not just this case, so an empty result is never
        // dereferenced below.
        ASSERT_TRUE(snapshot);
        TStockData stock = StockRecord(c.kind, c.storedTime);
        ApplyStockSnapshot(stock, *snapshot, 100);
        EXPECT_EQ(stock.updateTime, c.expectedTime);
        const ByteFixture block = Encoded(stock.now);
        ASSERT_EQ(block.Size(), 269u);
        // The tolerance is relative, with a small fixed part for expected zeros, which would
        // otherwise allow no deviation at all.
        for (const auto& [offset, value] : c.expected)
            EXPECT_NEAR(block.GetF32(offset), value, std::fabs(value) * 1e-5 + 1e-6) << "offset " << offset;
    }

    // The integer and byte fields.
    TStockData stock = StockRecord(2, 0);
    // These two fields are not floats, so the table above cannot hold them. Decoding and applying
    // stay in one statement because the span points into the temporary reply, which lives only
    // until the statement ends.
    ApplyStockSnapshot(stock, *DecodeStockQuoteReply(StockReply().Span()), 100);
    EXPECT_EQ(Encoded(stock.now).GetI32(256), 345);
    EXPECT_EQ(Encoded(stock.now).GetU8(260), 2);
}

TEST(StockQuote, ShortRepliesAreRefused) {
    const ByteFixture reply = StockReply();
    EXPECT_TRUE(DecodeStockQuoteReply(reply.Span()));
    // One byte less than the full 235 is refused. The index and breadth replies below are likewise
    // one byte short of the 38 and 7 bytes that the index test decodes.
    EXPECT_FALSE(DecodeStockQuoteReply(reply.Span().first(reply.Size() - 1)));
    EXPECT_FALSE(DecodeStockQuoteReply({}));
    EXPECT_FALSE(DecodeIndexQuoteReply(ByteFixture(10 + 27).Span()));
    EXPECT_FALSE(DecodeBreadthReply(ByteFixture(6).Span()));
}

// The first ratio uses the current price and the net profit per share, with total shares in units
// of 10000. The second uses the previous close and the reported earnings per share, so it stays 20
// whether the price is 12 or 0. The month in the report date scales both, and month 13 gives 0 for
// both. Earnings of 0 also zero the first ratio, although it does not divide by them.
TEST(StockQuote, PriceEarningsFromTheFinanceBlock) {
    struct Case {
        const char* name;
        std::uint8_t kind, market;
        float price, netProfit, totalShares, eps;
        std::int32_t reportDate;
        float pe1, pe2;
    } cases[] = {
        // Half a year: profit per share 1e8 / 1e9 = 0.1; 6 x 12 / 0.1 / 12 = 60; 6 x 10 / 0.25 / 12 = 20.
        {"half-year report", 2, 1, 12.0f, 1e8f, 1e5f, 0.25f, 20260630, 60.0f, 20.0f},
        {"no trade uses the previous close", 2, 1, 0.0f, 1e8f, 1e5f, 0.25f, 20260630, 50.0f, 20.0f},
        {"Shanghai B shares times 8", 4, 1, 12.0f, 1e8f, 1e5f, 0.25f, 20260630, 480.0f, 160.0f},
        {"Shenzhen B shares as they are", 4, 2, 12.0f, 1e8f, 1e5f, 0.25f, 20260630, 60.0f, 20.0f},
        {"a loss gives a negative ratio", 2, 1, 12.0f, -1e8f, 1e5f, 0.25f, 20261231, -12 * 12.0f / 12, 40.0f},
        {"no net profit", 2, 1, 12.0f, 0.0f, 1e5f, 0.25f, 20260630, 0.0f, 20.0f},
        {"report month 13", 2, 1, 12.0f, 1e8f, 1e5f, 0.25f, 20261331, 0.0f, 0.0f},
        {"earnings per share 0", 2, 1, 12.0f, 1e8f, 1e5f, 0.0f, 20260630, 0.0f, 0.0f},
        {"tiny earnings per share", 2, 1, 12.0f, 1e8f, 1e5f, 0.000001f, 20260630, 60.0f, -5.0f},
    };
    for (const auto& c : cases) {
        TStockData stock = StockRecord(c.kind, 0);
        // The factor 8 depends on kind and market together: kind 4 gets it in market 1 but not in
        // market 2. The market set by StockRecord therefore has to be replaced.
        stock.item.market = c.market;
        // The price is set directly, without a snapshot. The previous close of 10 from StockRecord
        // steps in where it is 0: 6 x 10 / 0.1 / 12 = 50.
        stock.now.price = c.price;
        stock.finance.netProfit = c.netProfit;
        stock.finance.totalShares = c.totalShares;
        stock.finance.earningsPerShare = c.eps;
        stock.finance.reportDate = c.reportDate;
        EXPECT_NEAR(CalcPE1(stock), c.pe1, 1e-3) << c.name;
        EXPECT_NEAR(CalcPE2(stock), c.pe2, 1e-3) << c.name;
    }
}

// ---------------------------------------------------------------------------------------------
// Index quotes and breadth

TEST(IndexQuote, RecordAndBreadthFillTheNowBlock) {
    ByteFixture reply(10 + 28);
    reply.Text(0, "000001").U8(9, 1);
    // The amount comes before the volume here, the reverse of the stock reply. The volume is in
    // lots: 1e7 x 100 gives the 1e9 at block offset 32.
    reply.I32(10, 100000).F32(14, 3000.5f).F32(18, 1.2e9f).F32(22, 1e7f).F32(26, 2990).F32(30, 3010).F32(34, 2985);
    TIndexData index;
    index.item.prevClose = 2980;
    index.now.unused40 = 7;  // not filled: cleared
    ApplyIndexQuote(index, *DecodeIndexQuoteReply(reply.Span()), 100);
    EXPECT_EQ(index.updateTime, 100000);

    ByteFixture breadth(7);
    // The block stores the counts in another order than the reply: falling and unchanged change
    // places, so 500, 300, 200 becomes 500, 200, 300.
    breadth.U8(0, 1).I16(1, 500).I16(3, 300).I16(5, 200);  // rising, falling, unchanged as sent
    const auto counts = DecodeBreadthReply(breadth.Span());
    ASSERT_TRUE(counts);
    EXPECT_EQ(counts->market, 1);
    ApplyBreadth(index, *counts);

    Bytes bytes;
    platform::ByteWriter out(bytes);
    Encode(out, index.now);
    const ByteFixture block(bytes);
    // Three two-byte counts starting at 48 end the block at 54.
    ASSERT_EQ(block.Size(), 54u);
    const std::pair<std::size_t, float> expected[] = {{0, 3000.5f}, {4, 2980}, {8, 2990}, {12, 3010}, {16, 2985},
                                                      {20, 3000.5f}, {24, 20.5f}, {28, 0.687919f}, {32, 1e9f},
                                                      {36, 1.2e9f}, {40, 0}, {44, 0}};
    // This tolerance has no fixed part, so the expected zeros at 40 and 44 must match exactly. The
    // change is 3000.5 - 2980 = 20.5, and 20.5 / 2980 x 100 = 0.687919 percent.
    for (const auto& [offset, value] : expected)
        EXPECT_NEAR(block.GetF32(offset), value, std::fabs(value) * 1e-5) << "offset " << offset;
    // Count 1, count 3, count 2.
    EXPECT_EQ(block.GetI16(48), 500);
    EXPECT_EQ(block.GetI16(50), 200);
    EXPECT_EQ(block.GetI16(52), 300);

    // Without a previous close there is no change.
    index.item.prevClose = 0;
    // The block still holds the change of 20.5 from the first call, so this also shows that old
    // figures are reset and not merely left uncalculated.
    ApplyIndexQuote(index, *DecodeIndexQuoteReply(reply.Span()), 100);
    EXPECT_EQ(index.now.change, 0);
    EXPECT_EQ(index.now.changePercent, 0);
}

// ---------------------------------------------------------------------------------------------
// Minute points

struct RawPoint {
    // Amount and lots are running totals since the start of the day, in the order they have on the
    // wire. The volume of a single minute is a difference between points.
    float price, cumAmount, cumLots;
};

// The announced count is separate from the points actually written, so a reply can claim more than
// it holds. The header takes 18 bytes and each point 12.
Bytes MinuteReplyBytes(std::uint16_t first, const std::vector<RawPoint>& points, std::uint16_t announced) {
    ByteFixture f(18 + 12 * points.size());
    f.Text(0, "600000").U8(9, 1).I32(10, 12345).U16(14, first).U16(16, announced);
    for (std::size_t i = 0; i < points.size(); ++i)
        f.F32(18 + 12 * i, points[i].price).F32(22 + 12 * i, points[i].cumAmount).F32(26 + 12 * i, points[i].cumLots);
    return f.Bytes();
}

TMinuteReply MinuteReply(std::uint16_t first, const std::vector<RawPoint>& points) {
    const Bytes bytes = MinuteReplyBytes(first, points, static_cast<std::uint16_t>(points.size()));
    auto reply = DecodeMinuteReply(bytes);
    // EXPECT is used because ASSERT needs a function returning void. After a failure the caller
    // gets an empty reply, and its own checks then fail without reading an empty optional.
    EXPECT_TRUE(reply);
    return reply.value_or(TMinuteReply{});
}

// Point k of the reference day: 10 lots a minute at 10 yuan, price 10 + k / 100.
std::vector<RawPoint> Day(std::size_t from, std::size_t count) {
    std::vector<RawPoint> points;
    // Totals depend on k alone and not on where the reply starts, so replies that overlap agree on
    // shared points. Day(3, 2) holds 10.03 with 40 lots and 10.04 with 50 lots.
    for (std::size_t k = from; k < from + count; ++k)
        points.push_back({10.0f + float(k) / 100, 10000.0f * float(k + 1), 10.0f * float(k + 1)});
    return points;
}

TEST(Minutes, ReplyDecodingChecksTheCount) {
    const Bytes bytes = MinuteReplyBytes(3, Day(3, 2), 2);
    const auto reply = DecodeMinuteReply(bytes);
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->code, "600000");
    EXPECT_EQ(reply->market, 1);
    EXPECT_EQ(reply->first, 3);
    ASSERT_EQ(reply->points.size(), 2u);
    // Entry 1 is point 4 of the day, whose running total is 5 x 10 = 50 lots. Decoding leaves
    // totals and lots as sent; the merge and the history conversion turn them into shares a
    // minute.
    EXPECT_EQ(reply->points[1].volume, 50.0f);
    EXPECT_FALSE(DecodeMinuteReply(MinuteReplyBytes(3, Day(3, 2), 3)));  // announces more than it holds
    // One byte less than the 18-byte header, so not even the count can be read.
    EXPECT_FALSE(DecodeMinuteReply(Bytes(17, 0)));
}

// A reply is applied when it has points, starts no later than the end of the held ones and ends
// within 251. The list then ends at first + count: 7 + 3 = 10, and 2 + 1 = 3 drops the held points
// behind it. 249 + 3 = 252 is refused.
TEST(Minutes, TodaysPointsMergeIntoTheHeldOnes) {
    struct Case {
        const char* name;
        std::size_t held;
        std::uint16_t first;
        std::size_t count;
        bool applied;
        std::size_t size;
    } cases[] = {
        {"start at 7 with 8 held", 8, 7, 3, true, 10},
        {"start at 8 with 8 held", 8, 8, 2, true, 10},
        {"start at 10 with 8 held leaves a gap", 8, 10, 2, false, 8},
        {"start earlier cuts back", 8, 2, 1, true, 3},
        {"no points", 8, 8, 0, false, 8},
        {"the whole day", 0, 0, 251, true, 251},
        {"beyond the day's 251 points", 0, 0, 252, false, 0},
        {"first + count beyond 251", 250, 249, 3, false, 250},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TL2LocadMinuteList held;
        // A merge without points returns false, as the "no points" case shows, so an empty start
        // must skip this step.
        if (c.held) {
            ASSERT_TRUE(MergeTodayMinutes(held, MinuteReply(0, Day(0, c.held)), 100, false));
        }
        // A full copy, since a refused reply must leave each held point as it was, not only the
        // size.
        const TL2LocadMinuteList before = held;
        EXPECT_EQ(MergeTodayMinutes(held, MinuteReply(c.first, Day(c.first, c.count)), 100, false), c.applied);
        ASSERT_EQ(held.Size(), c.size);
        if (!c.applied) {
            EXPECT_EQ(held, before);
            continue;
        }
        // Every point: its price, 10 yuan average, one minute of 1000 shares and 10000 yuan.
        for (std::size_t i = 0; i < held.Size(); ++i) {
            // Points at the seam matter most. When a reply starts at 7, its total of 80 lots must
            // be set against the 70 of held point 6 to give 10 lots, or 1000 shares.
            EXPECT_FLOAT_EQ(held[i].price, 10.0f + float(i) / 100) << i;
            EXPECT_FLOAT_EQ(held[i].averagePrice, 10.0f) << i;
            EXPECT_FLOAT_EQ(held[i].volume, 1000.0f) << i;
            EXPECT_FLOAT_EQ(held[i].amount, 10000.0f) << i;
        }
    }
}

TEST(Minutes, PointsWithoutVolume) {
    // Nothing traded at point 0, half a lot by point 1 (truncated: no volume yet), 5.5 lots by point 2.
    const std::vector<RawPoint> points = {{10.2f, 0, 0}, {10.3f, 50, 0.5f}, {10.4f, 5250, 5.5f}};
    struct Case {
        const char* name;
        bool isIndex;
        float lot;
        float averages[3];
    } cases[] = {
        {"stock: own price, then the previous average", false, 100, {10.2f, 10.2f, 5250.0f / 550}},
        {"index: 0", true, 100, {0, 0, 5250.0f / 550}},
        {"bond in lots of 10", false, 10, {10.2f, 10.2f, 5250.0f / 55}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TL2LocadMinuteList held;
        ASSERT_TRUE(MergeTodayMinutes(held, MinuteReply(0, points), c.lot, c.isIndex));
        ASSERT_EQ(held.Size(), 3u);
        // Point 1 repeats the average 10.2 of point 0 and not its own price 10.3. An index has no
        // such fallback and shows 0 until there is volume.
        for (int i = 0; i < 3; ++i) EXPECT_FLOAT_EQ(held[i].averagePrice, c.averages[i]) << i;
        EXPECT_EQ(held[1].volume, 0);
        EXPECT_EQ(held[1].amount, 0);
        // Point 2 receives everything since the start, not just the step from point 1: 5.5 lots
        // and 5250 yuan instead of 5 and 5200. The half lot and 50 yuan that point 1 showed as 0
        // are thus not lost.
        EXPECT_FLOAT_EQ(held[2].volume, 5.5f * c.lot);
        EXPECT_FLOAT_EQ(held[2].amount, 5250);
    }
    // A stock point without volume after held points repeats the last average.
    TL2LocadMinuteList held;
    ASSERT_TRUE(MergeTodayMinutes(held, MinuteReply(0, Day(0, 3)), 100, false));
    // The totals of this point are 0, below the 30 lots already held. The average stays 10 and
    // does not take the point's own price of 11, which is only the fallback for the first point.
    ASSERT_TRUE(MergeTodayMinutes(held, MinuteReply(3, {{11.0f, 0, 0}}), 100, false));
    EXPECT_FLOAT_EQ(held[3].averagePrice, 10.0f);
    EXPECT_EQ(held[3].price, 11.0f);
}

TEST(Minutes, PastDaysConvertFromPointZero) {
    std::vector<TL2LocadMinuteData> points;
    EXPECT_TRUE(ConvertHistoryMinutes(MinuteReply(0, Day(0, 5)), 100, points));
    ASSERT_EQ(points.size(), 5u);
    EXPECT_FLOAT_EQ(points[4].price, 10.04f);
    EXPECT_FLOAT_EQ(points[4].volume, 1000.0f);
    EXPECT_FLOAT_EQ(points[4].averagePrice, 10.0f);

    // A past day has no held points to join, so a reply starting at 1 is refused here although a
    // merge could accept it. Empty replies and more than 251 points are refused as in the merge.
    EXPECT_FALSE(ConvertHistoryMinutes(MinuteReply(1, Day(1, 5)), 100, points));
    EXPECT_FALSE(ConvertHistoryMinutes(MinuteReply(0, {}), 100, points));
    EXPECT_FALSE(ConvertHistoryMinutes(MinuteReply(0, Day(0, 252)), 100, points));
}

}  // namespace

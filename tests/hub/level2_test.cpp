// Level-2 requests and replies of one security: bodies, decoders and what each reply changes.

#include <gtest/gtest.h>

#include <map>
#include <optional>

#include "hub/ByteFixture.h"
#include "hub/HubTestSupport.h"
#include "quote/hub/level2/Level2Replies.h"
#include "quote/hub/level2/Level2Requests.h"

using hubtest::ByteFixture;
using hubtest::Join;
using platform::Bytes;
using namespace velmora;

namespace {

Bytes BytesOf(const std::string& s) { return Bytes(s.begin(), s.end()); }
// Nine bytes each: six digits padded with three zero bytes, the width a security code takes in a
// body. The market is a separate byte behind it, so the expected bodies list it as a piece of its
// own.
const Bytes kCode600000 = {'6', '0', '0', '0', '0', '0', 0, 0, 0};
const Bytes kCode000002 = {'0', '0', '0', '0', '0', '2', 0, 0, 0};

// A tick that remembers its place in the day, so joins can be checked for gaps and doubles.
TL2FullTrans TickAt(std::int64_t index) {
    // Index 20 gives time 93020, a price of about 10.2 and 20 in the fifth field, so a tick copied
    // to the wrong place compares unequal. The time is plain addition and not a clock: index 60
    // gives 93060. That suits merging and copying, but such ticks would not do as input where
    // times must be real.
    return {static_cast<std::uint32_t>(93000 + index), 10.0f + static_cast<float>(index) * 0.01f, 100.0f, 1,
            static_cast<std::uint32_t>(index), 0};
}
std::vector<TL2FullTrans> TicksFrom(std::int32_t start, std::int32_t n) {
    std::vector<TL2FullTrans> ticks;
    for (std::int32_t k = 0; k < n; ++k) ticks.push_back(TickAt(start + k));
    return ticks;
}

// The half-open run of ticks from start to start + count: {100, 50} covers 100 to 149, and a
// segment starting at 150 touches it. The defaulted comparison is what lets EXPECT_EQ compare
// whole vectors of spans.
struct Span {
    std::int32_t start, count;
    bool operator==(const Span&) const = default;
};
// Stores the spans exactly as given, without sorting or joining, so a case has to list them in
// ascending order and apart from each other. Each call builds new tick arrays, which lets a test
// hold a second, independent copy for comparison.
TL2FullTransAll SegmentsOf(std::initializer_list<Span> spans) {
    std::vector<TL2FullTransAllItem> list;
    for (const auto& s : spans) list.push_back({s.start, TL2FullTransList(TicksFrom(s.start, s.count))});
    return TL2FullTransAll(std::move(list));
}
// The segments as spans; fails the test when a segment's ticks are not the day's ticks in order.
std::vector<Span> SpansOf(const TL2FullTransAll& segments) {
    std::vector<Span> spans;
    for (const auto& segment : segments) {
        spans.push_back({segment.startIndex, static_cast<std::int32_t>(segment.ticks.Size())});
        // Checks the ticks against their absolute index, so a join that kept the right length but
        // doubled or skipped a tick still fails. EXPECT is needed here: ASSERT returns without a
        // value and does not compile in a function that returns one.
        for (std::size_t k = 0; k < segment.ticks.Size(); ++k)
            EXPECT_EQ(segment.ticks[k], TickAt(segment.startIndex + static_cast<std::int64_t>(k)))
                << "segment at " << segment.startIndex << " tick " << k;
    }
    return spans;
}

// ---------------------------------------------------------------------------------------------
// Request bodies

TEST(Level2Requests, BodiesMatchTheWireLayout) {
    // Each body opens with eight bytes: a 32-bit little-endian request number, then a 32-bit
    // length that counts those eight bytes too. For ticks this is 8 + 9 (code) + 1 (market) + 4
    // (start) + 4 (count) = 26; two related securities give 8 + 9 + 1 + 4 + 2 * 10 = 42.
    const TRequestSecurity pufa{"600000", 1};
    const TRequestSecurity vanke{"000002", 2};
    const TRequestSecurity related[] = {vanke, pufa};
    // The numbers are little-endian: start 300 is 0x012c and goes out as 2c 01 00 00, and start -1
    // as four ff bytes. The price 10.5f has the bits 0x41280000, hence 00 00 28 41. The
    // cancellation body ends in four ff bytes that the builder adds by itself, as the caller
    // passes just the side and the start.
    struct Case {
        const char* name;
        std::string body;
        Bytes expected;
    } cases[] = {
        {"newest 20 ticks", BuildTickRequest(pufa, -1, 20),
         Join({{0x1e, 0x27, 0, 0, 26, 0, 0, 0}, kCode600000, {1}, {0xff, 0xff, 0xff, 0xff}, {20, 0, 0, 0}})},
        {"250 ticks from 300", BuildTickRequest(vanke, 300, 250),
         Join({{0x1e, 0x27, 0, 0, 26, 0, 0, 0}, kCode000002, {2}, {0x2c, 0x01, 0, 0}, {0xfa, 0, 0, 0}})},
        {"sell cancellations after 7", BuildCancelDetailsRequest(pufa, 1, 7),
         Join({{0x20, 0x27, 0, 0, 27, 0, 0, 0}, kCode600000, {1}, {1}, {7, 0, 0, 0}, {0xff, 0xff, 0xff, 0xff}})},
        {"related quotes of two", BuildRelatedQuotesRequest(pufa, related),
         Join({{0x79, 0x27, 0, 0, 42, 0, 0, 0}, kCode600000, {1}, {2, 0, 0, 0}, kCode000002, {2}, kCode600000, {1}})},
        {"orders at 10.5 on the sell side", BuildOrderDetailsRequest(vanke, 1, 10.5f),
         Join({{0xda, 0x27, 0, 0, 24, 0, 0, 0}, kCode000002, {2}, {1, 0}, {0, 0, 0x28, 0x41}})},
    };
    // The builders return the body as a std::string, so it is turned into bytes first; the
    // comparison is then bytewise and a failure prints numbers.
    for (const auto& c : cases) EXPECT_EQ(BytesOf(c.body), c.expected) << c.name;
}

// ---------------------------------------------------------------------------------------------
// Tick segments

TEST(TickSegments, RepliesJoinTheirNeighbours) {
    // In each case `added` counts the ticks that were not held before, not the length of the
    // reply. For the overlap of both neighbours, the reply covers 90 to 159 while 0 to 99 and 150
    // to 199 are held, so 100 to 149 are new: 50. Reaching past several, 5 to 44 brings 10 to 19
    // and 30 to 39: 20.
    struct Case {
        const char* name;
        // The list refers to an array that lives as long as `cases`, because it is initialized in
        // braces within that declaration. Assigning a new list to a Case later would leave it
        // pointing at an array that is already gone.
        std::initializer_list<Span> held;
        Span reply;
        std::vector<Span> expected;
        std::int64_t added;
    } cases[] = {
        {"first reply", {}, {1000, 20}, {{1000, 20}}, 20},
        {"inside the newest changes nothing", {{0, 100}}, {10, 20}, {{0, 100}}, 0},
        {"overlapping both neighbours joins all three", {{0, 100}, {150, 50}, {300, 50}}, {90, 70},
         {{0, 200}, {300, 50}}, 50},
        {"back-fill fills the gap", {{0, 100}, {300, 50}}, {100, 200}, {{0, 350}}, 200},
        {"touching the newest's end", {{0, 100}}, {100, 50}, {{0, 150}}, 50},
        {"a new newest after a gap", {{0, 100}}, {200, 50}, {{0, 100}, {200, 50}}, 50},
        {"before the first", {{100, 100}}, {0, 50}, {{0, 50}, {100, 100}}, 50},
        {"the same start as an older one", {{0, 100}, {200, 10}}, {0, 120}, {{0, 120}, {200, 10}}, 20},
        {"reaching past several later ones", {{0, 10}, {20, 10}, {40, 10}}, {5, 40}, {{0, 50}}, 20},
        {"a repeat of an older one adds nothing", {{0, 100}, {200, 100}}, {0, 100}, {{0, 100}, {200, 100}}, 0},
        {"later one ending first keeps the earlier ticks", {{50, 10}}, {40, 40}, {{40, 40}}, 30},
    };
    for (const auto& c : cases) {
        TL2FullTransAll segments = SegmentsOf(c.held);
        // The merge changes `segments` in place and returns the number of new ticks, so it has to
        // run before SpansOf looks at the result. The reply's ticks carry their true day index,
        // which is what SpansOf checks them by.
        const std::int64_t added = MergeTickSegment(segments, c.reply.start, TicksFrom(c.reply.start, c.reply.count));
        EXPECT_EQ(SpansOf(segments), c.expected) << c.name;
        EXPECT_EQ(added, c.added) << c.name;
    }
}

// A result without a value means that nothing needs to be sent. Otherwise the window starts at the
// first missing tick: with 0 to 99 held, 90 ticks from 20 reach to 109, so 10 from 100 are left to
// ask for.
TEST(TickSegments, RequestWindowsAskOnlyForWhatIsMissing) {
    struct Case {
        const char* name;
        std::initializer_list<Span> held;
        // The count comes before the start here, as in the call below, while TTickWindow lists the
        // start first. In the widened case 10 to 104 is wanted and five ticks are missing, but the
        // next segment is far off at 600, so the request grows to 250. A remainder of 350 is
        // already longer and stays. Without a later segment a short remainder stays short.
        std::int32_t count, start;
        std::optional<TTickWindow> expected;
    } cases[] = {
        {"newest, nothing held", {}, 20, -1, TTickWindow{-1, 20}},
        {"newest, some held: sent unchanged", {{0, 100}}, 20, -1, TTickWindow{-1, 20}},
        {"from the start, nothing held", {}, 50, 0, TTickWindow{0, 50}},
        {"held whole", {{0, 100}}, 50, 20, std::nullopt},
        {"held in the newer segment", {{0, 100}, {300, 50}}, 20, 320, std::nullopt},
        {"runs past the end: the rest", {{0, 100}}, 90, 20, TTickWindow{100, 10}},
        {"short and a later segment: up to it", {{0, 100}, {150, 250}}, 90, 100, TTickWindow{100, 50}},
        {"short and far from the later segment: widened to 250", {{0, 100}, {600, 100}}, 95, 10, TTickWindow{100, 250}},
        {"long: left as it is", {{0, 100}, {600, 100}}, 400, 50, TTickWindow{100, 350}},
        {"no segment at or before the start", {{100, 100}}, 20, 50, TTickWindow{50, 20}},
        {"past every segment", {{0, 100}}, 400, 300, TTickWindow{300, 400}},
    };
    for (const auto& c : cases) EXPECT_EQ(MissingTickWindow(SegmentsOf(c.held), c.count, c.start), c.expected) << c.name;
}

// Each step asks for the ticks directly before the newest segment, at most 250 of them, and stops
// at the end of the segment before it or at 0. With 0 to 99 and 900 to 949 held, the gap is 800
// long, so the step takes its last 250: 650 to 899. With 300 to 349 as the newest, the whole gap
// of 200 from 100 fits in one step.
TEST(TickSegments, BackFillStepsReachBackToTheSegmentBefore) {
    struct Case {
        const char* name;
        std::initializer_list<Span> held;
        std::optional<TTickWindow> expected;
    } cases[] = {
        {"nothing held", {}, std::nullopt},
        {"day complete", {{0, 1000}}, std::nullopt},
        {"250 before the newest", {{1000, 20}}, TTickWindow{750, 250}},
        {"less than 250 left", {{200, 60}}, TTickWindow{0, 200}},
        {"up to the segment before", {{0, 100}, {300, 50}}, TTickWindow{100, 200}},
        {"the segment before is far", {{0, 100}, {900, 50}}, TTickWindow{650, 250}},
    };
    for (const auto& c : cases) EXPECT_EQ(BackFillWindow(SegmentsOf(c.held)), c.expected) << c.name;
}

TEST(TickSegments, WindowCopiesZeroWhatIsNotHeld) {
    // A value no copy could produce, to show that `total` is left untouched when nothing is held.
    // A caller must therefore go by the empty window and not by `total` in that case.
    std::int32_t total = -7;
    EXPECT_TRUE(CopyTickWindow({}, 20, -1, total).empty());
    EXPECT_EQ(total, -7);

    const auto day = SegmentsOf({{0, 1000}});
    auto window = CopyTickWindow(day, 20, -1, total);
    EXPECT_EQ(total, 1000);
    ASSERT_EQ(window.size(), 20u);
    // A start of -1 means the newest ticks: the day ends at 1000, so 20 of them begin at 980.
    for (int k = 0; k < 20; ++k) EXPECT_EQ(window[k], TickAt(980 + k));

    const auto gaps = SegmentsOf({{0, 10}, {20, 10}});
    window = CopyTickWindow(gaps, 20, 5, total);
    // The total is the end of the newest segment, not the number of ticks held: 20 ticks are held
    // here, but the last one has index 29.
    EXPECT_EQ(total, 30);
    ASSERT_EQ(window.size(), 20u);
    for (int k = 0; k < 20; ++k) {
        const int index = 5 + k;
        // The window covers 5 to 24. Places 10 to 19 fall in the gap between the segments and must
        // come back as zeroed ticks, while the ticks behind the gap keep their own places and do
        // not move up.
        EXPECT_EQ(window[k], index < 10 || index >= 20 ? TickAt(index) : TL2FullTrans{}) << index;
    }
    // More wanted than the day holds: the start falls before 0 and those places stay zero.
    window = CopyTickWindow(gaps, 40, -1, total);
    // The day ends at 30, so 40 ticks would begin at -10. Place 0 stands for index -10 and is
    // zero, place 10 would be index 0, and place 39 is index 29. The size is asserted first
    // because the lines below index the window directly.
    ASSERT_EQ(window.size(), 40u);
    EXPECT_EQ(window[0], TL2FullTrans{});
    EXPECT_EQ(window[39], TickAt(29));
}

TEST(TickSegments, DealsAreBuiltPerMarket) {
    // Two different direction values, 255 and 0x80, are used for the sell side, and both must lead
    // to the mark; 1 must not. The mark is an amount added to the deal's time. In the Shanghai
    // result each run begins with a 1 and ends with a sell, and the joined deal is marked, with
    // the volumes added: 100 + 200 and 300 + 400.
    const TL2FullTransList ticks{{93001, 10.0f, 100, 1, 0, 0},
                                 {93003, 10.1f, 200, 255, 0, 0},
                                 {93005, 10.2f, 300, 1, 0, 0},
                                 {93009, 10.3f, 400, 0x80, 0, 0}};
    // Shanghai: 09:30:01 and 09:30:03 share a five-second block, 09:30:05 starts the next, and
    // 09:30:09 joins it; each deal takes its run's last time and price, sell-initiated marked.
    EXPECT_EQ(BuildDealList(ticks, true), (std::vector<TDealData>{{93003 + kSellInitiatedTime, 10.1f, 300},
                                                                  {93009 + kSellInitiatedTime, 10.3f, 700}}));
    // Shenzhen: one deal per tick.
    EXPECT_EQ(BuildDealList(ticks, false), (std::vector<TDealData>{{93001, 10.0f, 100},
                                                                   {93003 + kSellInitiatedTime, 10.1f, 200},
                                                                   {93005, 10.2f, 300},
                                                                   {93009 + kSellInitiatedTime, 10.3f, 400}}));
    EXPECT_TRUE(BuildDealList({}, true).empty());
}

TEST(TickSegments, DealsAreRebuiltOnlyWhenTheNewestSegmentChanges) {
    struct Case {
        const char* name;
        std::initializer_list<Span> held;
        Span reply;
        TDealRebuild rebuild;
        // The size of the rebuilt list, or no value when the reply leaves the deals alone. The
        // back-fill case joins 0 to 99, 100 to 299 and 300 to 349 into one newest segment, hence
        // 350. The reply at 150 touches neither neighbour, so the newest segment stays as it was
        // and no deals are made.
        std::optional<std::size_t> deals;
    } cases[] = {
        {"a new newest segment", {{0, 100}}, {200, 10}, TDealRebuild::Shenzhen, 10},
        {"back-fill joining into the newest", {{0, 100}, {300, 50}}, {100, 200}, TDealRebuild::Shenzhen, 350},
        {"a gap filled below the newest", {{0, 100}, {300, 50}}, {150, 20}, TDealRebuild::Shenzhen, std::nullopt},
        {"inside the newest", {{0, 100}}, {10, 10}, TDealRebuild::Shenzhen, std::nullopt},
        {"Shanghai with the Level-2 preference on", {{0, 100}}, {200, 10}, TDealRebuild::None, std::nullopt},
    };
    for (const auto& c : cases) {
        const TL2FullTransAll held = SegmentsOf(c.held);
        // Built separately rather than copied from `held`: if a copy shared its arrays with the
        // original, a merge that wrote into them would change both and the comparison at the end
        // would still pass.
        const TL2FullTransAll before = SegmentsOf(c.held);  // its own arrays
        // Unlike MergeTickSegment above, this takes the held segments as const and hands back its
        // result, so what is held can still be read by others while the reply is worked in.
        const auto merge = MergeTickReply(held, c.reply.start, TicksFrom(c.reply.start, c.reply.count), c.rebuild);
        EXPECT_EQ(merge.deals ? std::optional(merge.deals->size()) : std::nullopt, c.deals) << c.name;
        EXPECT_EQ(held, before) << c.name << ": the segments held are left alone";
    }
}

// ---------------------------------------------------------------------------------------------
// Decoders: counts against the payload

// A tick reply for 600000 from `start` with `n` announced ticks, `present` of them written.
ByteFixture TickReply(std::int32_t start, std::int32_t n, int present) {
    // The header takes 18 bytes: code at 0, market at 9, start at 10, count at 14. Each tick takes
    // 18 more, so tick k begins at 18 + 18 * k. The buffer is sized by `present` and not by `n`,
    // which lets a test announce more ticks than it sends.
    ByteFixture f(18 + 18 * std::size_t(present));
    f.Text(0, "600000").U8(9, 1).I32(10, start).I32(14, n);
    for (int k = 0; k < present; ++k) {
        const std::size_t at = 18 + 18 * std::size_t(k);
        f.I32(at, 93000 + k).F32(at + 4, 10.5f).F32(at + 8, 3.0f + float(k)).U8(at + 12, k == 0 ? 1 : 255);
        // The fields are packed without padding, so this 32-bit value sits at the odd offset 13.
        // The final byte 0xff must be read as signed, which the test checks by expecting -1.
        f.I32(at + 13, 0x01020304).U8(at + 17, 0xff);
    }
    return f;
}

TEST(Level2Replies, TickReplyIsReadOnlyWhenItHoldsWhatItAnnounces) {
    // The fixture is a temporary that is gone after this statement, so what the test reads from
    // the reply must not point into its bytes.
    const auto reply = DecodeTickReply(TickReply(40, 2, 2).Span());
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->code, "600000");
    EXPECT_EQ(reply->market, 1);
    EXPECT_EQ(reply->start, 40);
    EXPECT_EQ(reply->ticks, (std::vector<TL2FullTrans>{{93000, 10.5f, 3.0f, 1, 0x01020304, -1},
                                                       {93001, 10.5f, 4.0f, 255, 0x01020304, -1}}));
    // One bad tick refuses the whole reply, even when the ticks before it are good. Offset 18 is
    // the first tick's time and 36 = 18 + 18 the second's. The bytes are whole in the time cases,
    // so it is the value alone that is refused. The huge count has to be turned down without its
    // byte size overflowing into something that seems to fit.
    const struct {
        const char* name;
        Bytes bytes;
    } refused[] = {
        {"empty", {}},
        {"no ticks", TickReply(40, 0, 0).Bytes()},
        {"one tick short", TickReply(40, 3, 2).Bytes()},
        {"negative count", TickReply(40, -1, 2).Bytes()},
        {"huge count", TickReply(40, 0x7fffffff, 2).Bytes()},
        {"cut header", Bytes(17, 0)},
        {"second tick's time past the day", TickReply(40, 2, 2).I32(36, 240000).Bytes()},
        {"tick time near the 32-bit limit", TickReply(40, 2, 2).I32(36, 0x7ffffff0).Bytes()},
        {"tick time with the top bit set", TickReply(40, 2, 2).I32(18, -1).Bytes()},
    };
    for (const auto& c : refused) EXPECT_FALSE(DecodeTickReply(c.bytes)) << c.name;
    EXPECT_TRUE(DecodeTickReply(TickReply(40, 2, 2).I32(36, 235959).Span())) << "the day's last second";
}

TEST(Level2Replies, PriceLevelsReplaceOnlyWhenWhole) {
    // A header of 14 bytes, with the count at 10, and 16 bytes for each of two levels. The second
    // level sets just its first two floats; the other two are expected back as 0.
    ByteFixture f(14 + 32);
    f.Text(0, "000002").U8(9, 2).I32(10, 2);
    f.F32(14, 10.5f).F32(18, 3000).F32(22, 1000).F32(26, 2000).F32(30, 10.4f).F32(34, 500);
    const auto levels = DecodePriceLevelReply(f.Span());
    ASSERT_TRUE(levels);
    EXPECT_EQ(*levels, (std::vector<TL2PriceTrans>{{10.5f, 3000, 1000, 2000}, {10.4f, 500, 0, 0}}));
    // One byte less than the 46 the two levels need: a cut reply gives no levels at all, rather
    // than the one that is whole.
    EXPECT_FALSE(DecodePriceLevelReply(f.Span().first(45)));
    // A count of 0 is refused too, although the bytes of two levels still follow, so an empty
    // reply cannot wipe the levels that are held.
    f.I32(10, 0);
    EXPECT_FALSE(DecodePriceLevelReply(f.Span()));
}

ByteFixture CancelReply(std::uint8_t side, std::int32_t start, std::initializer_list<float> lots) {
    // The header takes 19 bytes, with the side at 10, the start at 11 and the count at 15, and
    // each item takes 12. The announced count always matches the items written here; a reply that
    // is too short is made by cutting the span.
    ByteFixture f(19 + 12 * lots.size());
    f.Text(0, "000002").U8(9, 2).U8(10, side).I32(11, start).I32(15, static_cast<std::int32_t>(lots.size()));
    std::size_t at = 19;
    for (float v : lots) {
        f.I32(at, 100000).F32(at + 4, 9.9f).F32(at + 8, v);
        at += 12;
    }
    return f;
}

TEST(Level2Replies, CancellationsReplaceFromTheirStartAndZeroFillGaps) {
    // Makes a fresh stock for each case, because applying a reply changes it. The volumes 1, 2 and
    // 3 tell the buys apart, so the result shows which of them were kept.
    const auto held = [] {
        TStockData stock;
        stock.cancelledBuys.Replace({{1, 1, 1}, {2, 2, 2}, {3, 3, 3}});
        stock.cancelledSells.Replace({{9, 9, 9}});
        return stock;
    };
    struct Case {
        const char* name;
        std::uint8_t side;
        std::int32_t start;
        std::vector<float> buyVolumes;  // after the reply, in shares
        std::size_t sells;
    } cases[] = {
        {"start 0 replaces the whole side", 0, 0, {500, 600}, 1},
        {"start at the end appends", 0, 3, {1, 2, 3, 500, 600}, 1},
        {"start past the end zero-fills", 0, 5, {1, 2, 3, 0, 0, 500, 600}, 1},
        {"start inside drops the rest", 0, 1, {1, 500, 600}, 1},
        {"side 1 is the sell side", 1, 1, {1, 2, 3}, 3},
    };
    for (const auto& c : cases) {
        TStockData stock = held();
        // The reply carries 5 and 6 in lots and the 100 passed below is the shares per lot, so 500
        // and 600 are stored. With start 1 the first buy is kept, the second and third are dropped
        // and the two new ones follow. With start 5, places 3 and 4 are filled with zeros. For the
        // sell side, one held and start 1 give three.
        const auto reply = DecodeCancelReply(CancelReply(c.side, c.start, {5, 6}).Span());
        ASSERT_TRUE(reply) << c.name;
        ASSERT_TRUE(ApplyCancelReply(stock, *reply, 100)) << c.name;
        std::vector<float> volumes;
        for (const auto& item : stock.cancelledBuys) volumes.push_back(item.volume);
        EXPECT_EQ(volumes, c.buyVolumes) << c.name;
        EXPECT_EQ(stock.cancelledSells.Size(), c.sells) << c.name;
    }
    // Two items need 24 bytes behind the header, so 23 is one short. A negative start and a reply
    // without items are refused at decoding as well.
    EXPECT_FALSE(DecodeCancelReply(CancelReply(0, 0, {5, 6}).Span().first(19 + 23)));
    EXPECT_FALSE(DecodeCancelReply(CancelReply(0, -1, {5}).Span()));
    EXPECT_FALSE(DecodeCancelReply(CancelReply(0, 0, {}).Span()));
    // A start far past anything a day holds is not allowed to allocate.
    TStockData stock = held();
    const auto far = DecodeCancelReply(CancelReply(0, 0x7ffffff0, {5}).Span());
    // The decoder accepts this start, since the bytes are well formed. It is applying the reply
    // that refuses it, so a caller has to look at both results, and a refusal leaves the held buys
    // as they were.
    ASSERT_TRUE(far);
    EXPECT_FALSE(ApplyCancelReply(stock, *far, 100));
    EXPECT_EQ(stock.cancelledBuys.Size(), 3u);
}

// Best queues: bid block with `bidEntries`, ask block with `askEntries`.
ByteFixture BestQueueReply(std::uint16_t bidEntries, std::uint16_t askEntries, std::uint16_t announcedAsk) {
    // Ten bytes of code and market, then for each side a 10-byte head (price, a 32-bit number, a
    // 16-bit entry count) and nine bytes per entry. The ask block's place depends on the number of
    // bid entries. `announcedAsk` is separate from `askEntries`, so the count can exceed what is
    // written.
    ByteFixture f(10 + 10 + 9 * std::size_t(bidEntries) + 10 + 9 * std::size_t(askEntries));
    f.Text(0, "600000").U8(9, 1);
    std::size_t at = 10;
    f.F32(at, 10.5f).I32(at + 4, 77).U16(at + 8, bidEntries);
    at += 10;
    for (int k = 0; k < bidEntries; ++k, at += 9) f.I32(at, 100 + k).U8(at + 4, 1).I32(at + 5, 90 + k);
    f.F32(at, 10.6f).I32(at + 4, 5).U16(at + 8, announcedAsk);
    at += 10;
    for (int k = 0; k < askEntries; ++k, at += 9) f.I32(at, 300 + k);
    return f;
}

TEST(Level2Replies, BestQueuesFillBothSidesOrNothing) {
    TStockData stock;
    // The ask side starts out filled, so the test can tell a queue that was emptied from one that
    // was never touched.
    stock.bestAsk.entries.Replace({{1, 1, 1}});
    stock.bestAsk.header = {9.9f, 3, 1};
    // The ask block still carries a price of 10.6 and a number of 5, but it has no entries, so
    // neither may reach the header.
    const auto reply = DecodeBestQueueReply(BestQueueReply(2, 0, 0).Span());
    ASSERT_TRUE(reply);
    ApplyBestQueues(stock, *reply);
    EXPECT_EQ(stock.bestBid.header, (TL2OrderQueueHeader{10.5f, 77, 2}));
    EXPECT_EQ(stock.bestBid.entries, (TL2SubOrderList{{100, 1, 90}, {101, 1, 91}}));
    // A block without entries empties its queue and zeroes its header.
    EXPECT_EQ(stock.bestAsk.header, TL2OrderQueueHeader{});
    EXPECT_TRUE(stock.bestAsk.entries.Empty());

    // These 30 bytes are the whole reply: the code and market and two empty block heads, 10 + 10 +
    // 10. It is well formed, and still must not clear the queues that are held.
    EXPECT_FALSE(DecodeBestQueueReply(BestQueueReply(0, 0, 0).Span().first(30)));  // 30 bytes: ignored
    EXPECT_FALSE(DecodeBestQueueReply(BestQueueReply(2, 1, 2).Span()));            // ask block runs past the end
}

// Full queues: `bids` and `asks` items of one order each; the repeated counts may differ.
ByteFixture OrderQueueReply(int bids, int asks, int repeatedBids, int repeatedAsks) {
    // A 22-byte header holds both counts, at 10 and 14, and the bid count again at 18. The ask
    // count is repeated between the bid items and the ask items, which is the extra 4. An item is
    // 20 bytes plus 4 for each of its orders, so 24 with one order.
    ByteFixture f(22 + 24 * std::size_t(bids) + 4 + 24 * std::size_t(asks));
    f.Text(0, "600000").U8(9, 1).I32(10, bids).I32(14, asks).I32(18, repeatedBids);
    std::size_t at = 22;
    for (int k = 0; k < bids; ++k, at += 24)
        f.F32(at, 10.5f - 0.01f * float(k)).I32(at + 4, 500).I32(at + 8, 145959).I32(at + 12, -3).I32(at + 16, 1).I32(at + 20, 500);
    f.I32(at, repeatedAsks);
    at += 4;
    for (int k = 0; k < asks; ++k, at += 24) f.F32(at, 10.6f).I32(at + 4, 700).I32(at + 16, 1).I32(at + 20, 700);
    return f;
}

TEST(Level2Replies, FullQueuesNeedTheRepeatedCountsToAgree) {
    TSZTransAllData queues;
    auto reply = DecodeOrderQueueReply(OrderQueueReply(2, 1, 2, 1).Span());
    ASSERT_TRUE(reply);
    ApplyOrderQueues(queues, *reply);
    // The item count and the list of items are kept side by side, so both are checked. The second
    // bid's price is one step of 0.01 below 10.5, which shows that the items stay in the order of
    // the reply.
    EXPECT_EQ(queues.bidCount, 2);
    ASSERT_EQ(queues.bids.Size(), 2u);
    EXPECT_EQ(queues.bids[1], (TSZTransAllDataItem{10.49f, 500, 145959, -3, {500}}));
    EXPECT_EQ(queues.askCount, 1);
    EXPECT_EQ(queues.asks[0].orderVolumes, (std::vector<std::int32_t>{700}));

    // Counts that disagree do not make the decoder refuse the reply; applying it clears both
    // queues, even when one side alone differs. The first pass proves the clearing, since `queues`
    // still holds the good reply from above.
    for (auto [repeatedBids, repeatedAsks] : {std::pair{3, 1}, std::pair{2, 0}, std::pair{0x7fffffff, 1}}) {
        reply = DecodeOrderQueueReply(OrderQueueReply(2, 1, repeatedBids, repeatedAsks).Span());
        ASSERT_TRUE(reply);
        ApplyOrderQueues(queues, *reply);
        EXPECT_EQ(queues, TSZTransAllData{}) << repeatedBids << " " << repeatedAsks;
    }
    const auto whole = OrderQueueReply(2, 1, 2, 1);
    EXPECT_FALSE(DecodeOrderQueueReply(whole.Span().first(whole.Size() - 1)));  // last order cut
    auto lying = OrderQueueReply(2, 1, 2, 1);
    // The order count of the first item, at 16 within an item that begins at 22. A thousand orders
    // would need 4,000 bytes and the whole reply has 98, so each item's own count must be checked
    // against the bytes that are left, not just the item counts in the header.
    lying.I32(22 + 16, 1000);  // the first bid item announces 1,000 orders
    EXPECT_FALSE(DecodeOrderQueueReply(lying.Span()));
    EXPECT_FALSE(DecodeOrderQueueReply(OrderQueueReply(0, 0, 0, 0).I32(10, -1).Span()));
}

ByteFixture OrderDetailReply(std::int16_t side, std::uint16_t m, int present) {
    // The header takes 28 bytes, with the side as a signed 16-bit number at 10, the price at 12
    // and the entry count at 24; the volumes follow as 32-bit numbers. `m` is what the reply
    // announces and `present` what it holds.
    ByteFixture f(28 + 4 * std::size_t(present));
    f.Text(0, "600000").U8(9, 1).I16(10, side).F32(12, 10.5f).U16(24, m);
    for (int k = 0; k < present; ++k) f.I32(28 + 4 * std::size_t(k), 100 * (k + 1));
    return f;
}

TEST(Level2Replies, OrderDetailsGoToTheSlotOfTheReplySide) {
    // Each pair owns two neighbouring slots: the first is 2 * (pair - 1), and side 0 takes the one
    // after it. Pair 3 with side 0 gives 4 + 1 = 5. Side -1 lands in the first slot of its pair
    // just as side 1 does, so the slot must not be computed from the side's value directly.
    struct Case {
        int pair;
        std::int16_t side;
        std::size_t slot;  // 0-based
    } cases[] = {{1, 1, 0}, {1, 0, 1}, {2, -1, 2}, {2, 0, 3}, {3, 1, 4}, {3, 0, 5}};
    for (const auto& c : cases) {
        TStockData stock;
        const auto reply = DecodeOrderDetailReply(OrderDetailReply(c.side, 2, 2).Span());
        ASSERT_TRUE(reply);
        ApplyOrderDetails(stock, c.pair, *reply);
        // Goes through all the slots and not just the expected one, so that a reply written to a
        // second slot as well is caught.
        for (std::size_t slot = 0; slot < kOrderDetailSlots; ++slot) {
            EXPECT_EQ(stock.orderDetails[slot].entries.Size(), slot == c.slot ? 2u : 0u) << c.pair << "/" << c.side;
        }
        EXPECT_EQ(stock.orderDetails[c.slot].header.side, c.side);
        EXPECT_EQ(stock.orderDetails[c.slot].header.entryCount, 2);
        EXPECT_EQ(stock.orderDetails[c.slot].entries[1].volume, 200);
    }
    // No entries: the header is zeroed.
    TStockData stock;
    stock.orderDetails[0].header.entryCount = 4;
    stock.orderDetails[0].entries.Replace({{1}, {2}, {3}, {4}});
    // With no entries the reply may end at byte 26, directly behind the entry count; the full
    // 28-byte header is not needed. At 25 bytes the count itself is cut and the reply is refused.
    const auto none = DecodeOrderDetailReply(OrderDetailReply(1, 0, 0).Span().first(26));
    ASSERT_TRUE(none);
    ApplyOrderDetails(stock, 1, *none);
    EXPECT_EQ(stock.orderDetails[0], TL2OrderQueueTransHis{});
    EXPECT_FALSE(DecodeOrderDetailReply(OrderDetailReply(1, 3, 2).Span()));
    EXPECT_FALSE(DecodeOrderDetailReply(OrderDetailReply(1, 0, 0).Span().first(25)));
}

TEST(Level2Replies, RelatedQuotesLandAtTheOffsetsOfTheirList) {
    TSZRelationStockData related;
    related.lists.convertibles.Replace({{TextField<9>("110001"), 1}});
    related.lists.bonds.Replace({{TextField<9>("120001"), 1}});
    related.lists.callWarrants.Replace({{TextField<9>("580001"), 1}, {TextField<9>("580002"), 1}});
    related.lists.putWarrants.Replace({{TextField<9>("580009"), 1}});

    // A 14-byte header with the count at 10, then 31 bytes per item: code, market at 9, list
    // number at 10, four floats from 11 and a 32-bit number at 27.
    ByteFixture f(14 + 31 * 5);
    f.Text(0, "600000").U8(9, 1).I32(10, 5);
    const struct {
        const char* code;
        // Numbers 1 to 4 choose convertibles, bonds, call warrants and put warrants. The code then
        // finds the entry: 580002 is the first item for list 3 but the second entry there, so
        // position in the reply must not decide. 580001 comes with a number that names no list and
        // has to stay at 0, although a call warrant has that code.
        std::uint8_t list;
    } items[] = {{"110001", 1}, {"120001", 2}, {"580002", 3}, {"580009", 4}, {"580001", 9}};
    for (std::size_t k = 0; k < 5; ++k) {
        const std::size_t at = 14 + 31 * k;
        f.Text(at, items[k].code).U8(at + 9, 1).U8(at + 10, items[k].list);
        f.F32(at + 11, 1.5f).F32(at + 15, 2.5f).F32(at + 19, 3.5f).F32(at + 23, 4.5f).I32(at + 27, 20271231);
    }
    const auto decoded = DecodeRelatedQuoteReply(f.Span());
    ASSERT_TRUE(decoded);
    ASSERT_EQ(decoded->size(), 5u);
    const auto innerCodeOf = [](const std::string& code, std::uint8_t market) -> std::int64_t {
        // Folds code and market into one number, so "110001" in market 1 becomes 1100011 and the
        // same digits in another market would differ. std::stoll throws on text that does not
        // begin with a number.
        return code == "unknown" ? 0 : std::stoll(code) * 10 + market;
    };
    ApplyRelatedQuotes(related, *decoded, innerCodeOf);

    // Each entry encoded as stored, read back at the offsets of its list.
    const auto bytesOf = [](const auto& entry) {
        Bytes bytes;
        platform::ByteWriter out(bytes);
        Encode(out, entry);
        return ByteFixture(bytes);
    };
    const auto convertible = bytesOf(related.lists.convertibles[0]);
    EXPECT_EQ(convertible.GetF32(10), 1.5f);
    EXPECT_EQ(convertible.GetF32(14), 2.5f);
    EXPECT_EQ(convertible.GetF32(18), 3.5f);
    EXPECT_EQ(convertible.GetF32(22), 4.5f);
    EXPECT_EQ(convertible.GetI32(26), 20271231);
    // Bonds leave out the third value and warrants the third and fourth, and what follows moves
    // up. The final number therefore sits at 26 for a convertible, at 22 for a bond and at 18 for
    // a warrant.
    const auto bond = bytesOf(related.lists.bonds[0]);  // v1, v2, v4, v5
    EXPECT_EQ(bond.GetF32(10), 1.5f);
    EXPECT_EQ(bond.GetF32(14), 2.5f);
    EXPECT_EQ(bond.GetF32(18), 4.5f);
    EXPECT_EQ(bond.GetI32(22), 20271231);
    const auto call = bytesOf(related.lists.callWarrants[1]);  // v1, v2, v5
    EXPECT_EQ(call.GetF32(10), 1.5f);
    EXPECT_EQ(call.GetF32(14), 2.5f);
    EXPECT_EQ(call.GetI32(18), 20271231);
    EXPECT_EQ(related.lists.callWarrants[0].price, 0);  // list number 9 is skipped
    EXPECT_EQ(related.lists.putWarrants[0].price, 1.5f);

    EXPECT_FALSE(DecodeRelatedQuoteReply(f.Span().first(f.Size() - 1)));
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// The simulator's Level-2 day

#include "tools/sim/Level2Day.h"
#include "tools/sim/QuoteMotion.h"

namespace {

TEST(SimulatedLevel2Day, TicksAddUpToTheMinutesAndTheQueuesMoveThroughTheDay) {
    const sim::SampleMarket market(sim::SampleMarketOptions{5, 300, 20261214});
    const auto minutes = std::make_shared<sim::MarketDay>(market);
    const sim::Level2Day close(minutes);
    // The same day cut at 10:30. Both share `minutes`, so differences between them come from the
    // time alone.
    const sim::Level2Day morning(minutes, 103000);
    std::size_t shares = 0;
    for (const auto& s : market.Securities()) {
        // The order of the two conditions matters: the count goes up just for A shares, so the
        // limit of ten is not used up by other kinds of security.
        if (s.kind != common::kKindAShare || ++shares > 10) continue;
        const auto ticks = close.Ticks(s);
        ASSERT_FALSE(ticks->empty()) << s.code;
        // Summed as double, because adding thousands of floats one by one would pile up rounding
        // errors; the sum is narrowed once, for the comparison with the minutes' own float.
        double lots = 0;
        for (std::size_t k = 0; k < ticks->size(); ++k) {
            const auto& t = (*ticks)[k];
            lots += t.lots;
            ASSERT_GE(t.lots, 1) << s.code << " " << k;
            ASSERT_TRUE(t.direction == 0 || t.direction == 1 || t.direction == 255);
            if (k > 0) {
                ASSERT_LE((*ticks)[k - 1].time, t.time) << s.code << " " << k;
            }
            // The bounds are half-open: a tick at exactly 11:30:00 or 15:00:00 fails, while
            // 09:25:00 is allowed.
            ASSERT_TRUE((t.time >= 92500 && t.time < 113000) || (t.time >= 130000 && t.time < 150000)) << t.time;
        }
        EXPECT_FLOAT_EQ(static_cast<float>(lots), minutes->Minutes(s).back().cumLots) << s.code;
        EXPECT_EQ(ticks->back().price, minutes->Minutes(s).back().price) << s.code;
        for (int side : {0, 1}) EXPECT_FALSE(close.Cancels(s, side).empty()) << s.code;

        // At 10:30 the day so far: a prefix of the whole day, and queues of their own.
        const auto early = morning.Ticks(s);
        // Asserted because the size of the short day is used below as an index into the whole one.
        // It must be strictly smaller, or the cut at 10:30 would have removed nothing.
        ASSERT_LT(early->size(), ticks->size());
        EXPECT_LE(early->back().time, 103000);
        EXPECT_EQ(early->back().orderGroup, (*ticks)[early->size() - 1].orderGroup);
        const auto bids = morning.FullQueue(s, true), asks = morning.FullQueue(s, false);
        // Levels 9 and 49 are read below, so the queues need at least 50. They run from the best
        // price outward: bids fall and asks rise, and the best bid lies below the best ask.
        ASSERT_EQ(bids.size(), std::size_t{sim::Level2Day::kFullQueueLevels});
        EXPECT_LT(bids[0].price, asks[0].price);
        EXPECT_GT(bids[9].price, bids[49].price);
        EXPECT_LT(asks[9].price, asks[49].price);
        EXPECT_GT(bids[0].price, bids[9].price);
        const auto bestThen = morning.BestQueueNow(s, true), bestAtClose = close.BestQueueNow(s, true);
        // Either difference will do: a share may stand at the same price at 10:30 and at the
        // close, but then its total of orders has to differ.
        EXPECT_TRUE(bestThen.price != bestAtClose.price || bestThen.totalOrders != bestAtClose.totalOrders) << s.code;
        EXPECT_EQ(bestAtClose.price, minutes->OrderBook(s).bidPrices[0]);
    }
}

// Beside moving quotes the ticks tell the quotes' story: before any quote and after each one served,
// the newest tick is the newest quote's time and price, and the ticks' lots add up to its volume.
TEST(SimulatedLevel2Day, BesideMovingQuotesTheNewestTickIsTheNewestQuote) {
    const sim::SampleMarket market(sim::SampleMarketOptions{5, 300, 20261214});
    const auto minutes = std::make_shared<sim::MarketDay>(market);
    std::size_t shares = 0;
    for (const auto& s : market.Securities()) {
        if (s.kind != common::kKindAShare || ++shares > 5) continue;
        SCOPED_TRACE(s.code);
        // The market's clock starts again for each share.
        const auto motion = std::make_shared<sim::QuoteMotion>(true);
        // `motion` is shared with the level-2 day, so each Next below also changes what Ticks and
        // PriceLevels return. That is why the ticks are fetched again after each move. The time
        // given is that of the last move, so the day is not cut before the moves have ended.
        const sim::Level2Day level2(minutes, sim::QuoteMotion::LastMoveTime(), motion);
        const sim::MarketDay::Bar today = minutes->TodayBar(s);
        sim::QuoteMotion::Move move = sim::QuoteMotion::MoveAt(0);  // the quote a client gets first
        for (int served = 0; served <= 10; ++served) {
            // Pass 0 takes no move and checks the state before any quote was served. Pass 1 serves
            // the first one, which has not traded yet, so its newest tick is still earlier than
            // the quote; from pass 2 on the two times must be equal.
            if (served > 0) move = motion->Next(s.InnerCode());
            const sim::MarketDay::Bar quote = sim::QuoteMotion::Moved(s, today, move);
            const auto ticks = level2.Ticks(s);
            ASSERT_FALSE(ticks->empty());
            // Until a move trades, the newest tick is the still day's, before the first move.
            if (served > 1) EXPECT_EQ(ticks->back().time, move.time) << served;
            else EXPECT_LT(ticks->back().time, move.time) << served;
            EXPECT_EQ(ticks->back().price, quote.close) << served;
            double lots = 0;
            for (std::size_t k = 0; k < ticks->size(); ++k) {
                lots += (*ticks)[k].lots;
                ASSERT_GE((*ticks)[k].lots, 1) << k;
                if (k > 0) ASSERT_LE((*ticks)[k - 1].time, (*ticks)[k].time) << k;
            }
            // Lots are floats, so the sums may differ by one part in a million; a day of 2,000,000
            // lots may be off by 2.
            EXPECT_NEAR(lots, quote.lots, quote.lots * 1e-6) << served;
            double dealt = 0;
            for (const auto& level : level2.PriceLevels(s)) dealt += level.lots;
            EXPECT_NEAR(dealt, quote.lots, quote.lots * 1e-6) << served;
        }
    }
}

// Beside moving quotes the ticks and the day's minutes tell one day: each minute's ticks trade that
// minute's lots, up to the newest quote's; no tick catches up on a day the minutes spread out.
TEST(SimulatedLevel2Day, BesideMovingQuotesEachMinutesTicksTradeItsLots) {
    const sim::SampleMarket market(sim::SampleMarketOptions{5, 300, 20261214});
    const auto minutes = std::make_shared<sim::MarketDay>(market);
    std::size_t shares = 0;
    for (const auto& s : market.Securities()) {
        if (s.kind != common::kKindAShare || ++shares > 5) continue;
        SCOPED_TRACE(s.code);
        // The market's clock starts again for each share.
        const auto motion = std::make_shared<sim::QuoteMotion>(true);
        const sim::Level2Day level2(minutes, sim::QuoteMotion::LastMoveTime(), motion);
        // The moves are served before Ticks is called, and the minutes are then asked for by the
        // same served count, so both describe the same moment.
        for (int n = 0; n < 45; ++n) motion->Next(s.InnerCode());  // the last at 14:29:12
        const auto points = sim::QuoteMotion::Minutes(*minutes, s, motion->Served(s.InnerCode()));
        ASSERT_EQ(points.size(), 221u);
        std::map<std::int32_t, double> traded;  // hhmm
        const auto ticks = level2.Ticks(s);
        // Dropping the last two digits turns hhmmss into hhmm: 142912 goes to 1429, and so do the
        // other ticks of that minute.
        for (const auto& tick : *ticks) traded[tick.time / 100] += tick.lots;
        for (int point = sim::MarketDay::kFirstTrade; point < static_cast<int>(points.size()); ++point) {
            // The points hold running totals, so a minute's own lots are the difference from the
            // point before. The loop starts at the first trading point, which must have a
            // predecessor to subtract.
            const double lots = points[point].cumLots - points[point - 1].cumLots;
            // Looking up a minute without ticks gives 0, so a minute that should have traded but
            // has no tick fails here too. Half a lot of tolerance covers float rounding, yet still
            // shows one lot put in the wrong minute.
            EXPECT_NEAR(traded[sim::Level2Day::MinuteStart(point) / 100], lots, 0.5) << point;
        }
    }
}

// Every price traded lies within the quote's high and low, and the deals by price add up to the
// quote's volume and split into its outer and inner volumes: at the close and beside moving quotes.
TEST(SimulatedLevel2Day, DealsByPriceTellTheQuotesRangeAndVolumes) {
    const sim::SampleMarket market(sim::SampleMarketOptions{5, 300, 20261214});
    const auto minutes = std::make_shared<sim::MarketDay>(market);
    const sim::Level2Day still(minutes);
    std::size_t shares = 0;
    for (const auto& s : market.Securities()) {
        if (s.kind != common::kKindAShare || ++shares > 8) continue;
        SCOPED_TRACE(s.code);
        // The market's clock starts again for each share.
        const auto motion = std::make_shared<sim::QuoteMotion>(true);
        const sim::Level2Day moving(minutes, sim::QuoteMotion::LastMoveTime(), motion);
        const sim::MarketDay::Bar today = minutes->TodayBar(s);
        // Returns nothing, which ASSERT needs. A failed ASSERT leaves just this call, and the test
        // goes on with the next served count.
        const auto check = [&](const sim::Level2Day& level2, sim::QuoteMotion::Move move) {
            const sim::MarketDay::Bar quote = sim::QuoteMotion::Moved(s, today, move);
            const auto ticks = level2.Ticks(s);
            for (const auto& tick : *ticks) {
                ASSERT_GE(tick.price, quote.low) << tick.time;
                ASSERT_LE(tick.price, quote.high) << tick.time;
            }
            double lots = 0, outer = 0, inner = 0;
            for (const auto& level : level2.PriceLevels(s)) {
                lots += level.lots;
                outer += level.buyLots;
                inner += level.sellLots;
            }
            const float quoteOuter = sim::QuoteMotion::OuterLots(s, today, move);
            // These three are compared exactly, without a tolerance: the levels' lots must add up
            // to the quote's volume to the last unit. The inner volume is what is left of it after
            // the outer one.
            EXPECT_EQ(lots, quote.lots);
            EXPECT_EQ(outer, quoteOuter);
            EXPECT_EQ(inner, quote.lots - quoteOuter);
        };
        {
            SCOPED_TRACE("at the close");
            check(still, {});
        }
        // The counts must rise, because the motion just goes forward: from 3 to 6 the loop makes
        // three more moves. With a count already passed it would not run at all, and `move` would
        // stay at its default instead of the quote being checked.
        for (const int served : {1, 2, 3, 6, 9, 40, 700}) {
            SCOPED_TRACE(served);
            sim::QuoteMotion::Move move;
            while (motion->Served(s.InnerCode()) < served) move = motion->Next(s.InnerCode());
            check(moving, move);
        }
    }
}

// The moves end with the last round before the closing call auction: every quote served after it
// is that last one, and no tick follows its tick.
TEST(SimulatedLevel2Day, AfterTheLastMoveTheQuoteAndTheTicksStay) {
    const sim::SampleMarket market(sim::SampleMarketOptions{5, 300, 20261214});
    const auto minutes = std::make_shared<sim::MarketDay>(market);
    const auto motion = std::make_shared<sim::QuoteMotion>(true);
    const sim::Level2Day level2(minutes, sim::QuoteMotion::LastMoveTime(), motion);
    const auto share = std::find_if(market.Securities().begin(), market.Securities().end(),
                                    [](const sim::SampleSecurity& s) { return s.kind == common::kKindAShare; });
    // Checked before `share` is dereferenced below; a market without an A share would otherwise be
    // read past its end.
    ASSERT_NE(share, market.Securities().end());
    const sim::MarketDay::Bar today = minutes->TodayBar(*share);
    // The loop ends when a move's time equals the last move time exactly, so the moves have to
    // land on that time and not step over it.
    sim::QuoteMotion::Move last;
    while (last.time != sim::QuoteMotion::LastMoveTime()) last = motion->Next(share->InnerCode());
    EXPECT_EQ(last.time, 145657);
    const sim::MarketDay::Bar lastQuote = sim::QuoteMotion::Moved(*share, today, last);
    // Taken once, after the last move, as the state that the ten later quotes are compared with.
    const auto lastTicks = level2.Ticks(*share);
    for (int later = 1; later <= 10; ++later) {
        SCOPED_TRACE(later);
        const sim::QuoteMotion::Move move = motion->Next(share->InnerCode());
        EXPECT_EQ(move.time, last.time);
        const sim::MarketDay::Bar quote = sim::QuoteMotion::Moved(*share, today, move);
        EXPECT_EQ(quote.close, lastQuote.close);
        EXPECT_EQ(quote.lots, lastQuote.lots);
        EXPECT_EQ(quote.amount, lastQuote.amount);
        const auto ticks = level2.Ticks(*share);
        // The same size together with the same last time and price shows that serving more quotes
        // adds no tick. The ticks are fetched anew in each pass, as an addition would not have to
        // show in the list taken earlier.
        ASSERT_EQ(ticks->size(), lastTicks->size());
        EXPECT_EQ(ticks->back().time, last.time);
        EXPECT_EQ(ticks->back().price, lastQuote.close);
    }
}

}  // namespace

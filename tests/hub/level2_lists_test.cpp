// Tests of the Level-2 market lists and statistics against hand-written byte fixtures.
#include <gtest/gtest.h>

#include <cmath>

#include "common/InnerCode.h"
#include "hub/ByteFixture.h"
#include "quote/hub/level2lists/Level2ListReplies.h"
#include "quote/hub/quotes/QuoteReplies.h"

using namespace velmora;
using hubtest::ByteFixture;

namespace {

// Inner codes for the fixtures: code digits and market only (kind 2).
std::int64_t CodeOf(const std::string& code, std::uint8_t market) {
    // Fixture and expected codes go through this one helper, so every test agrees on the kind, and
    // a decoder matches only if it passed on the right code text and market.
    return common::InnerCodeOf(code, market, common::kKindAShare);
}
// Handed to the decoders as their code resolver. Expected values are built with the same CodeOf,
// so these tests check what the decoders feed it, not how an inner code is computed.
const TInnerCodeOf kCodes = CodeOf;

std::string Hex(const std::string& bytes) {
    static const char* digits = "0123456789abcdef";
    std::string out;
    // The loop variable must be unsigned: where char is signed, a byte such as 0xff would shift to
    // a negative number and index before the digit table.
    for (unsigned char c : bytes) out += {digits[c >> 4], digits[c & 15], ' '};
    // Drops the separator after the last byte. The check matters because pop_back on an empty
    // string is undefined.
    if (!out.empty()) out.pop_back();
    return out;
}

TEST(Level2Lists, ThresholdsAndRatesFallBackToTheFirstListAndRepliesMatchExactly) {
    // On the request side an unlisted threshold selects list 0, so 75 gives the same index as the
    // first entry would. The reply functions below answer -1 instead.
    EXPECT_EQ(ActivityListOf(75), 0u);
    EXPECT_EQ(ActivityListOf(500), 2u);
    EXPECT_EQ(BigDealListOf(5000), 3u);
    EXPECT_EQ(BigDealListOf(1), 0u);
    // The rate is in percent here, while the reply side takes a fraction: 0.05 here and 0.0005
    // there both name list 4.
    EXPECT_EQ(HandRateListOf(0.05), 4u);
    EXPECT_EQ(HandRateListOf(0.06), 0u);
    struct Case {
        float sent;
        int list;
    };
    // A threshold slightly off its nominal value still finds its list: 999.6 gives 1 and 500.4
    // gives 0. 750 lies near no list and gives -1, so such a reply cannot be filed under a wrong
    // one.
    for (const Case c : {Case{999.6f, 1}, Case{500.4f, 0}, Case{750.0f, -1}, Case{8000.0f, 4}})
        EXPECT_EQ(ReplyBigDealList(c.sent), c.list) << c.sent;
    // The tolerance is tight enough to tell 0.0005 from 0.00051. NAN compares unequal to
    // everything, itself included, and has to come out as -1 rather than as some index.
    for (const Case c : {Case{0.0005f, 4}, Case{0.0001f, 0}, Case{0.002f, 6}, Case{0.00051f, -1}, Case{NAN, -1}})
        EXPECT_EQ(ReplyHandRateList(c.sent), c.list) << c.sent;
}

TEST(Level2Lists, RequestBodiesFollowTheirLayouts) {
    struct Case {
        const char* what;
        std::string body;
        const char* hex;
    };
    // Each body opens with eight bytes: the request type, then the length of the whole body
    // including these eight, low byte first. For the turnover series 10060 is 0x274c, hence 4c 27,
    // and 8 + 9 code bytes + 1 market byte + two 4-byte dates make 26, hence 1a.
    const Case cases[] = {
        {"ranking page 81", BuildRankingBlockRequest(81), "22 27 00 00 0a 00 00 00 51 00"},
        {"industry stats", BuildIndustryStatsRequest(), "24 27 00 00 08 00 00 00"},
        {"industry C5", BuildIndustryStocksRequest("C5"), "25 27 00 00 0f 00 00 00 43 35 00 00 00 00 00"},
        {"active 50", BuildActiveStocksRequest(50),
         "26 27 00 00 15 00 00 00 01 32 00 00 00 ff ff ff ff 64 00 00 00"},
        {"big deals 1000 lots", BuildBigDealStocksRequest(1000.0f),
         "27 27 00 00 15 00 00 00 01 00 00 7a 44 ff ff ff ff 64 00 00 00"},
        {"turnover 0.5 % as 0.005", BuildHighTurnoverRequest(0.005f),
         "28 27 00 00 15 00 00 00 01 0a d7 a3 3b ff ff ff ff 64 00 00 00"},
        {"rankings", BuildLevel2RankingsRequest(), "29 27 00 00 09 00 00 00 01"},
        {"alerts from 12", BuildUnusualStocksRequest(12), "48 27 00 00 10 00 00 00 0c 00 00 00 ff ff ff ff"},
        {"turnover series", BuildSeriesRequest(10060, "600000", 1, 20260102, 20261214),
         "4c 27 00 00 1a 00 00 00 36 30 30 30 30 30 00 00 00 01 06 25 35 01 5e 29 35 01"},
        {"deal statistics", BuildStockStatRequest(10065, "000002", 2),
         "51 27 00 00 12 00 00 00 30 30 30 30 30 32 00 00 00 02"},
        {"big buys of Shenzhen", BuildMarketStatsRequest(10070, 2), "56 27 00 00 09 00 00 00 02"},
    };
    // Comparing hex text instead of raw bytes makes a failure show both layouts in readable form.
    for (const auto& c : cases) EXPECT_EQ(Hex(c.body), c.hex) << c.what;
}

// A ranking list of 10 items of 18 bytes (code text, market, two values) after its number byte.
void PutRankingList(ByteFixture& f, std::size_t at, std::uint8_t number, std::string_view firstCode) {
    f.U8(at, number);
    for (int i = 0; i < 10; ++i) {
        // One number byte plus 10 * 18 gives the 181 bytes the callers reserve per list. Within an
        // item the code takes bytes 0 to 8, the market byte 9, and the values start at 10 and 14.
        const std::size_t item = at + 1 + static_cast<std::size_t>(i) * 18;
        // Only the first item carries the caller's code. The values grow with the index so that a
        // misplaced item shows: item 9 has 19.5 and 2.25.
        f.Text(item, i == 0 ? firstCode : "600004").U8(item + 9, 1).F32(item + 10, 10.5f + i).F32(item + 14, 0.25f * i);
    }
}

TEST(Level2Lists, RankingListsLandAtTheirPlaceOfTheirPageAndUnknownPagesAreIgnored) {
    TLevel2MarketLists lists;
    // Two bytes of page number, four of list count, then the lists.
    ByteFixture reply(2 + 4 + 2 * 181);
    reply.U16(0, 82).I32(2, 2);
    PutRankingList(reply, 6, 3, "600001");
    PutRankingList(reply, 6 + 181, 13, "600002");  // no list 13: skipped
    // The reply still counts as applied although one of its two lists is skipped.
    ASSERT_TRUE(ApplyRankingReply(reply.Span(), lists, kCodes));
    ByteFixture page(platform::Bytes(lists.rankingPages[2].begin(), lists.rankingPages[2].end()));
    // A stored list takes 160 bytes, ten items of 16, because the 10 bytes of code and market
    // become an 8-byte inner code. List numbers start at 1, so list 3 begins at 320.
    const std::size_t list3 = 2 * 160;
    // The low half of the inner code holds the six digits as hex digits, so "600001" reads as
    // 0x600001; the market is in the high half.
    EXPECT_EQ(static_cast<std::uint32_t>(page.GetI32(list3)), 0x600001u);
    EXPECT_EQ(page.GetI32(list3 + 4), common::InnerCodeHigh(CodeOf("600001", 1)));
    EXPECT_EQ(page.GetF32(list3 + 8), 10.5f);
    // Second value of the last item: 9 * 16 + 12 = 156 bytes into the list, and 0.25 * 9 = 2.25.
    EXPECT_EQ(page.GetF32(list3 + 16 * 9 + 12), 2.25f);
    EXPECT_EQ(page.GetI32(0), 0) << "other lists stay empty";

    ByteFixture page90(2 + 4 + 181);
    page90.U16(0, 90).I32(2, 1);
    PutRankingList(page90, 6, 1, "600003");
    // Comparing the whole structure with this copy shows that a refused reply leaves no partial
    // write anywhere.
    const auto before = lists;
    EXPECT_FALSE(ApplyRankingReply(page90.Span(), lists, kCodes));
    EXPECT_EQ(lists, before);

    ByteFixture lying(2 + 4 + 181);
    // The first list is complete and would fit, yet the reply is refused as a whole: the count is
    // checked against the payload before anything is stored.
    lying.U16(0, 81).I32(2, 2);  // two lists announced, one present
    PutRankingList(lying, 6, 1, "600003");
    EXPECT_FALSE(ApplyRankingReply(lying.Span(), lists, kCodes));
    EXPECT_EQ(lists, before);
}

TEST(Level2Lists, ListRepliesFillTheirListsAndRefuseWhatTheyDoNotHold) {
    TLevel2MarketLists lists;
    // Industry stocks of "C5": industry index 7.
    ByteFixture industry(7 + 4 + 2 * 14);
    // Seven bytes of industry code, the count at 7, then 14-byte items from 11 on: code, market at
    // +9, value at +10. The second item therefore starts at 25.
    industry.Text(0, "C5").I32(7, 2).Text(11, "600001").U8(20, 1).F32(21, 9.5f).Text(25, "000002").U8(34, 2).F32(35, 3.25f);
    EXPECT_TRUE(ApplyLevel2ListReply(kIndustryStocksRequestType, industry.Span(), lists, kCodes).changed);
    ASSERT_EQ(lists.industryStocks[7].size(), 2u);
    EXPECT_EQ(lists.industryStocks[7][1], (TL2IndustryStocks{CodeOf("000002", 2), 3.25f}));
    // A copy of the accepted reply with only the industry changed, so the refusal can come from
    // nothing but the unknown code.
    ByteFixture unknownIndustry(industry.Bytes());
    unknownIndustry.Text(0, "Z9");
    EXPECT_FALSE(ApplyLevel2ListReply(kIndustryStocksRequestType, unknownIndustry.Span(), lists, kCodes).changed);

    // High turnover: 0.0005 files under 0.05 %, the rate kept in percent.
    ByteFixture turnover(12 + 22);
    // The threshold comes first, then the stamp at 4, the count at 8 and 22-byte items from 12.
    // The item's rate is scaled like the list's: 0.125 as sent is held as 12.5.
    turnover.F32(0, 0.0005f).I32(4, 77).I32(8, 1).I32(12, 93001).Text(16, "600005").U8(25, 1).F32(26, 8.0f).F32(30, 0.125f);
    EXPECT_TRUE(ApplyLevel2ListReply(kHighTurnoverRequestType, turnover.Span(), lists, kCodes).changed);
    EXPECT_EQ(lists.highTurnover[4].stamp, 77);
    ASSERT_EQ(lists.highTurnover[4].items.size(), 1u);
    EXPECT_EQ(lists.highTurnover[4].items[0], (THighHandRateStocks{93001, CodeOf("600005", 1), 8.0f, 12.5f}));

    // Active stocks: the count is an int32.
    ByteFixture active(12 + 22);
    // Same frame as the turnover reply, but with an integer threshold; 100 selects list 1.
    active.I32(0, 100).I32(4, 5).I32(8, 1).I32(12, 100000).Text(16, "600006").U8(25, 1).F32(26, 7.0f).I32(30, 41);
    EXPECT_TRUE(ApplyLevel2ListReply(kActiveStocksRequestType, active.Span(), lists, kCodes).changed);
    EXPECT_EQ(lists.activeStocks[1].items.at(0), (THighActivityStocks{100000, CodeOf("600006", 1), 7.0f, 41}));

    // A count beyond the payload, a negative count, or an unknown threshold change nothing.
    const auto before = lists;
    // The payload holds one 22-byte item, so 2 is just too many. 0x7fffffff times the item size
    // would overflow 32 bits, so a size check done in that width could be fooled.
    for (std::int32_t n : {2, -1, 0x7fffffff}) {
        ByteFixture lying(active.Bytes());
        lying.I32(8, n);
        EXPECT_FALSE(ApplyLevel2ListReply(kActiveStocksRequestType, lying.Span(), lists, kCodes).changed) << n;
    }
    ByteFixture unknown(active.Bytes());
    // A request for 75 falls back to list 0, but a reply naming 75 must not, or it would overwrite
    // a list it does not belong to.
    unknown.I32(0, 75);
    EXPECT_FALSE(ApplyLevel2ListReply(kActiveStocksRequestType, unknown.Span(), lists, kCodes).changed);
    EXPECT_EQ(lists, before);

    // A short industry block overwrites only the bytes received.
    lists.industryStats.fill(0xAA);
    // The first four bytes are not part of the block: what sits at offset 4 of the reply lands at
    // index 0, and the 7 at offset 8 lands at index 4. Index 5 lies past the payload and keeps its
    // 0xAA.
    ByteFixture shortBlock(4 + 5);
    shortBlock.Text(4, "C5").U8(8, 7);
    EXPECT_TRUE(ApplyLevel2ListReply(kIndustryStatsRequestType, shortBlock.Span(), lists, kCodes).changed);
    EXPECT_EQ(lists.industryStats[0], 'C');
    EXPECT_EQ(lists.industryStats[4], 7);
    EXPECT_EQ(lists.industryStats[5], 0xAA);

    // Level-2 ranking groups: group 2 at offset 160; group 10 skipped.
    ByteFixture groups(4 + 2 * 181);
    // Here the reply starts directly with the count, without a page number, so the first group is
    // at 4 and the second at 4 + 181.
    groups.I32(0, 2);
    PutRankingList(groups, 4, 2, "600007");
    PutRankingList(groups, 4 + 181, 10, "600008");
    EXPECT_TRUE(ApplyLevel2ListReply(kLevel2RankingsRequestType, groups.Span(), lists, kCodes).changed);
    // Joins the three low bytes of the first stored inner code, lowest byte first, which hold the
    // six digits.
    EXPECT_EQ(static_cast<std::uint32_t>(lists.level2Rankings[160] | lists.level2Rankings[161] << 8 |
                                         lists.level2Rankings[162] << 16),
              0x600007u);
}

// An alert reply: first number, n, then per alert time, sec, type, value, zero-terminated text.
platform::Bytes AlertReply(std::int32_t first, const std::vector<std::pair<std::string, std::uint8_t>>& alerts,
                           std::int32_t time = 100000) {
    platform::Bytes bytes;
    platform::ByteWriter out(bytes);
    out.I32(first);
    // Taken from the list itself, so the count is right in each reply built here; the tests spoil
    // the end of the bytes instead.
    out.I32(static_cast<std::int32_t>(alerts.size()));
    for (const auto& [code, type] : alerts) {
        out.I32(time);
        out.FixedString(code, 9);
        out.U8(1);
        out.U8(type);
        out.F32(1.5f);
        // The text has no length field. Its zero byte is the only sign of where the next alert
        // begins, so alerts vary in size and the decoder has to walk them in order.
        out.Write("ab", 2);
        out.U8(0);
    }
    return bytes;
}

TEST(Level2Lists, AlertsKeepMovingAfterADuplicateAndRefuseAGap) {
    TLevel2MarketLists lists;
    // Three alerts of one security and type: one entry is kept, the next number is 3.
    auto applied = ApplyLevel2ListReply(kUnusualStocksRequestType, AlertReply(0, {{"600001", 1}, {"600001", 1}, {"600001", 1}}),
                                        lists, kCodes);
    EXPECT_TRUE(applied.alertsChanged);
    EXPECT_EQ(lists.unusualAlerts.size(), 1u);
    // The next number counts alerts received, not entries held. If it followed the list size it
    // would be 1 here, and the server would be asked for the same alerts again.
    EXPECT_EQ(lists.unusualNextNumber, 3);
    // The next reply starts at 3 although only one entry is held: it is merged.
    applied = ApplyLevel2ListReply(kUnusualStocksRequestType, AlertReply(3, {{"600002", 2}}), lists, kCodes);
    EXPECT_TRUE(applied.alertsChanged);
    EXPECT_EQ(lists.unusualAlerts.size(), 2u);
    EXPECT_EQ(lists.unusualNextNumber, 4);
    // A reply overlapping what is held (numbers 2 and 3) merges only its new alert (number 4).
    applied = ApplyLevel2ListReply(kUnusualStocksRequestType, AlertReply(2, {{"600009", 1}, {"600003", 3}, {"600004", 4}}),
                                   lists, kCodes);
    EXPECT_TRUE(applied.alertsChanged);
    ASSERT_EQ(lists.unusualAlerts.size(), 3u);
    // With 4 as the next number, the first two alerts of the reply (2 and 3) are passed over by
    // position, even though their codes differ from what is held. The new next number is 2 + 3 =
    // 5.
    EXPECT_EQ(lists.unusualAlerts[2].innerCode, CodeOf("600004", 1));
    EXPECT_EQ(lists.unusualNextNumber, 5);
    // A reply beyond the next number would leave a gap: ignored, the number stays.
    const auto before = lists;
    // Alerts 5 to 11 would be missing. Keeping the number at 5 lets a later request still ask for
    // them.
    EXPECT_FALSE(ApplyLevel2ListReply(kUnusualStocksRequestType, AlertReply(12, {{"600005", 1}}), lists, kCodes).changed);
    EXPECT_EQ(lists, before);
    // A text without its zero byte inside the payload: the reply is refused whole.
    auto cut = AlertReply(5, {{"600006", 1}});
    // The removed byte is the final zero. The reply starts at 5, just where the list continues, so
    // its number is no ground for refusing it.
    cut.pop_back();
    EXPECT_FALSE(DecodeAlertReply(cut, kCodes).has_value());
    EXPECT_FALSE(ApplyLevel2ListReply(kUnusualStocksRequestType, cut, lists, kCodes).changed);
    EXPECT_EQ(lists, before);
}

TEST(Level2Lists, AlertMergeKeepsOneEntryPerSecurityAndTypeInOrderOfLastArrival) {
    // The high half of the inner code is the same for all alerts, so the low number alone tells
    // the securities apart.
    auto alert = [](std::int32_t low, std::uint8_t type, std::int32_t time = 100000) {
        TAlertStock a;
        a.time = time;
        a.innerCode = common::MakeInnerCode(low, 0x01020101);
        a.alertType = type;
        return a;
    };
    TChangeStocks kept{alert(1, 1), alert(2, 1), alert(3, 1)};
    // With the first one skipped, the list goes from 1 2 3 to 1 3 2, 1 3 2 4, 3 2 4 1 and 3 2 1 4:
    // a repeated alert moves to the end. The one timed 150001 is not kept, and security 1 with
    // type 2 is an entry of its own.
    const TChangeStocks incoming{alert(9, 9), alert(2, 1), alert(4, 1), alert(1, 1), alert(4, 1),
                                 alert(5, 1, 150001), alert(1, 2)};
    EXPECT_EQ(MergeAlerts(kept, incoming, 1), 2u);  // the first incoming alert was merged before; 1 and 2 replaced
    std::vector<std::int32_t> order;
    // Packs security and type into one readable number: 12 is security 1 with type 2.
    for (const auto& a : kept) order.push_back(common::InnerCodeLow(a.innerCode) * 10 + a.alertType);
    EXPECT_EQ(order, (std::vector<std::int32_t>{31, 21, 11, 41, 12}));
}

TEST(Level2Lists, StatisticsBlocksAndListsChangeOnlyWithWholePayloads) {
    TStockData stock;
    ByteFixture deal(64);
    // Sixteen floats fill the 64 bytes. Setting the first and the last, at offset 60, shows that
    // the whole block is copied.
    deal.F32(0, 1.0f).F32(60, 16.0f);
    EXPECT_FALSE(stock.dealStatArrived);
    EXPECT_TRUE(ApplyStockStat(kDealStatRequestType, deal.Span(), stock));
    EXPECT_EQ(stock.dealStat[15], 16.0f);
    EXPECT_TRUE(stock.dealStatArrived);
    // One byte less than the 16 this block needs.
    EXPECT_FALSE(ApplyStockStat(kBigOrderStatRequestType, ByteFixture(15).Span(), stock));
    EXPECT_EQ(stock.bigOrderStat[0], 0.0f);
    EXPECT_FALSE(stock.bigOrderStatArrived) << "a short reply fills nothing";
    // All values are zero before and after, so only the arrived flag can tell an answer of zeros
    // from no answer yet.
    EXPECT_TRUE(ApplyStockStat(kBigCancelStatRequestType, ByteFixture(16).Span(), stock));
    EXPECT_TRUE(stock.bigCancelStatArrived) << "a reply of zeros";

    ByteFixture list(4 + 2 * 40);
    // A 4-byte count and 40-byte items. Offset 4 + 40 + 39 is the last byte of the reply, so
    // reading it back checks the item size and the end of the copy.
    list.I32(0, 2).U8(4, 7).U8(4 + 40 + 39, 9);
    EXPECT_TRUE(ApplyStockStat(kStockStatListRequestType, list.Span(), stock));
    ASSERT_EQ(stock.stockStats.Size(), 2u);
    EXPECT_EQ(stock.stockStats[1].bytes[39], 9);
    // Three items are announced and two are present. The two from the previous reply must survive.
    list.I32(0, 3);
    EXPECT_FALSE(ApplyStockStat(kStockStatListRequestType, list.Span(), stock));
    EXPECT_EQ(stock.stockStats.Size(), 2u);
    EXPECT_TRUE(ApplyStockStat(kStockStatListRequestType, ByteFixture(4).Span(), stock));  // n = 0 empties
    EXPECT_TRUE(stock.stockStats.Empty());

    ByteFixture chips(2 + 8);
    // The count is only two bytes wide here, so the first price and volume pair starts at offset
    // 2.
    chips.U16(0, 1).F32(2, 10.01f).F32(6, 300.0f);
    EXPECT_TRUE(ApplyStockStat(kOrderChipRequestType, chips.Span(), stock));
    EXPECT_EQ(stock.orderChips[0], (TOrderChip{10.01f, 300.0f}));
}

// A turnover series reply: 4 unused bytes, n, n records of date and value.
platform::Bytes HandRateReply(std::vector<std::int32_t> dates) {
    ByteFixture f(8 + 8 * dates.size());
    f.I32(4, static_cast<std::int32_t>(dates.size()));
    // Each record's value is the day of the month, so 20260302 carries 2. This sets reply records
    // apart from the held ones, which the merge test gives the value 1.
    for (std::size_t i = 0; i < dates.size(); ++i) f.I32(8 + 8 * i, dates[i]).F32(12 + 8 * i, float(dates[i] % 100));
    return f.Bytes();
}

std::vector<std::int32_t> Dates(const THandRateList& list) {
    std::vector<std::int32_t> dates;
    for (const auto& r : list) dates.push_back(r.date);
    return dates;
}

TEST(Level2Lists, DaySeriesMergeByDate) {
    const std::vector<std::int32_t> held{20260302, 20260303, 20260304, 20260305, 20260306,
                                         20260309, 20260310};
    struct Case {
        const char* what;
        std::vector<std::int32_t> reply;
        bool changed;
        std::vector<std::int32_t> result;
    };
    // The reply supplies the days it spans, and held days before its first or after its last stay.
    // In the third case four reply days up to 20260303 are followed by the five held from 20260304
    // on, nine in all.
    const Case cases[] = {
        {"later days replace from their first day", {20260305, 20260306, 20260309, 20260310, 20260311}, true,
         {20260302, 20260303, 20260304, 20260305, 20260306, 20260309, 20260310, 20260311}},
        {"the month before goes in front", {20260226, 20260227}, true,
         {20260226, 20260227, 20260302, 20260303, 20260304, 20260305, 20260306, 20260309, 20260310}},
        {"from the month before into the held days: its days, then the later held ones",
         {20260226, 20260227, 20260302, 20260303}, true,
         {20260226, 20260227, 20260302, 20260303, 20260304, 20260305, 20260306, 20260309, 20260310}},
        {"the whole range over the held days replaces them all",
         {20260227, 20260302, 20260303, 20260304, 20260305, 20260306, 20260309, 20260310}, true,
         {20260227, 20260302, 20260303, 20260304, 20260305, 20260306, 20260309, 20260310}},
        {"the same days take the reply's values", held, true, held},
        {"five records all before the first", {20260223, 20260224, 20260225, 20260226, 20260227}, true,
         {20260223, 20260224, 20260225, 20260226, 20260227, 20260302, 20260303, 20260304, 20260305, 20260306,
          20260309, 20260310}},
        {"no records", {}, false, held},
    };
    for (const auto& c : cases) {
        // A new record per case, so no merge builds on the result of an earlier one.
        TStockData stock;
        std::vector<THandRate> records;
        for (auto d : held) records.push_back({d, 1.0f});
        stock.handRates.Replace(records);
        EXPECT_EQ(ApplySeriesReply(kHandRateRequestType, HandRateReply(c.reply), stock), c.changed) << c.what;
        EXPECT_EQ(Dates(stock.handRates), c.result) << c.what;
    }
    // Asked for the last day only before the day history was in, then for the range it shows.
    TStockData lastDayFirst;
    ASSERT_TRUE(ApplySeriesReply(kHandRateRequestType, HandRateReply({20260310}), lastDayFirst));
    // The day already held lies inside the new range and must appear once in the result, not
    // twice.
    EXPECT_TRUE(ApplySeriesReply(kHandRateRequestType, HandRateReply(held), lastDayFirst));
    EXPECT_EQ(Dates(lastDayFirst.handRates), held);
    TStockData empty;
    ByteFixture lying(HandRateReply({20260302}));
    // Two records announced, one present. The correct reply after it is taken normally, so the
    // refusal leaves nothing behind that blocks the series.
    lying.I32(4, 2);
    EXPECT_FALSE(ApplySeriesReply(kHandRateRequestType, lying.Span(), empty));
    EXPECT_TRUE(ApplySeriesReply(kHandRateRequestType, HandRateReply({20260302}), empty));
    EXPECT_EQ(empty.handRates[0].rate, 2.0f);
}

TEST(Level2Lists, AverageSeriesTakeOnlyRepliesThatLeaveNoGap) {
    struct Case {
        std::uint16_t start;
        std::uint16_t n;
        bool taken;
        std::size_t size;
    };
    // With 100 values held, a reply may start at 100 at the latest; 101 would leave index 100
    // unfilled. A taken reply also ends the series: the size becomes start + n, so 99 + 3 gives
    // 102 and 0 + 5 cuts it to 5. Zero records change nothing.
    const Case cases[] = {{99, 3, true, 102}, {100, 2, true, 102}, {101, 1, false, 100},
                          {0, 5, true, 5},    {249, 3, false, 100}, {100, 0, false, 100}};
    for (const auto& c : cases) {
        TStockData stock;
        stock.aveBidPrices.Replace(std::vector<float>(100, 1.0f));
        ByteFixture reply(4 + 4 * std::size_t(c.n));
        reply.U16(0, c.start).U16(2, c.n);
        for (std::size_t i = 0; i < c.n; ++i) reply.F32(4 + 4 * i, 2.0f);
        EXPECT_EQ(ApplyAveSeriesReply(10052, reply.Span(), stock), c.taken) << c.start << "+" << c.n;
        EXPECT_EQ(stock.aveBidPrices.Size(), c.size) << c.start << "+" << c.n;
        // The check also guards the index: for a refused start such as 101 or 249 the series has
        // no such element.
        if (c.taken) {
            EXPECT_EQ(stock.aveBidPrices[c.start], 2.0f);
        }
    }
}

TEST(Level2Lists, MarketStatisticListsDecodeEachItemKind) {
    // An empty payload is a valid answer without items, not a decoding failure.
    EXPECT_EQ(DecodeMarketStats(kBigBuyStatsRequestType, {}, kCodes), (TMarketStats{kBigBuyStatsRequestType, {}, {}, {}}));

    ByteFixture buys(1 + 4 + 22);
    // The count sits at offset 1, after one leading byte, and the 22-byte items start at 5: code,
    // market at +9, three floats from +10.
    buys.I32(1, 1).Text(5, "600001").U8(14, 1).F32(15, 1.0f).F32(19, 2.0f).F32(23, 3.0f);
    const auto b = DecodeMarketStats(kBigBuyStatsRequestType, buys.Span(), kCodes);
    ASSERT_TRUE(b);
    EXPECT_EQ(b->bigTrades, (std::vector<TBigTradeStat>{{CodeOf("600001", 1), {1.0f, 2.0f, 3.0f}}}));

    // Tractors: the items follow each other without gaps, each with its own m entries.
    ByteFixture tractors(1 + 4 + (14 + 21) + (14 + 2 * 21));
    // An item has a 14-byte head, with m at +10, and then m entries of 21 bytes. The first
    // therefore ends at 5 + 14 + 21 = 40, where the second begins; its entries are at 54 and 75.
    tractors.I32(1, 2).Text(5, "600001").U8(14, 1).I32(15, 1).U8(19, 0x11);
    tractors.Text(40, "000002").U8(49, 2).I32(50, 2).U8(54, 0x22).U8(75, 0x33);
    const auto t = DecodeMarketStats(kMarketTractorStatsRequestType, tractors.Span(), kCodes);
    ASSERT_TRUE(t);
    ASSERT_EQ(t->tractors.size(), 2u);
    EXPECT_EQ(t->tractors[1].innerCode, CodeOf("000002", 2));
    ASSERT_EQ(t->tractors[1].tractors.size(), 2u);
    EXPECT_EQ(t->tractors[1].tractors[1].bytes[0], 0x33);
    // Three entries would need 63 bytes from offset 54, but 42 remain. The sound first item is not
    // returned on its own either.
    tractors.I32(50, 3);  // one more entry than the payload holds
    EXPECT_FALSE(DecodeMarketStats(kMarketTractorStatsRequestType, tractors.Span(), kCodes));
    buys.I32(1, -1);
    EXPECT_FALSE(DecodeMarketStats(kBigBuyStatsRequestType, buys.Span(), kCodes));
}

THisData2 Bars(const std::vector<std::pair<std::uint32_t, float>>& closes) {
    std::vector<std::uint32_t> dates;
    std::vector<float> open, close;
    for (const auto& [date, c] : closes) {
        dates.push_back(date);
        // The open is one below the close, which gives the first bar a known reference: a close of
        // 10 has an open of 9, and the index's 100 has 99.
        open.push_back(c - 1);
        close.push_back(c);
    }
    THisData2 bars;
    bars.dates.Replace(dates);
    bars.open.Replace(open);
    bars.close.Replace(close);
    return bars;
}

TEST(Level2Lists, RelativeChangeAgainstTheIndex) {
    const THisData2 index = Bars({{20260302, 100}, {20260303, 110}, {20260304, 99}, {20260305, 99}});
    struct Case {
        const char* what;
        THisData2 stock;
        std::int32_t from, to;
        std::vector<float> values;
    };
    // A value is the stock's close over its previous close, minus the same ratio of the index; a
    // first bar uses its open instead. So 10/9 - 100/99, then 12/10 - 110/100, then 12/12 -
    // 99/110. In the suspended case the stock compares 11 with 10 from two days before, while the
    // index still uses its own previous bar, 99/110.
    const Case cases[] = {
        {"every day", Bars({{20260302, 10}, {20260303, 12}, {20260304, 12}}), 20260302, 20260304,
         {10.0f / 9 - 100.0f / 99, 1.2f - 1.1f, 1.0f - 0.9f}},
        {"a suspended day of the stock skips the index day", Bars({{20260302, 10}, {20260304, 11}}), 20260303, 20260304,
         {1.1f - 0.9f}},
        {"to date after the newest bar", Bars({{20260302, 10}, {20260303, 12}}), 20260302, 20260310, {}},
        {"a stock day without an index bar", Bars({{20260302, 10}, {20260306, 12}, {20260309, 12}}), 20260302,
         20260309, {}},
        {"stock bars before the index's first", Bars({{20260227, 10}, {20260302, 12}}), 20260227, 20260302, {}},
    };
    for (const auto& c : cases) {
        const auto values = BuildRelativeChange(c.stock, index, c.from, c.to);
        // Has to stop the test on a mismatch, because the loop below indexes both vectors by the
        // same position. The cases expecting no values are settled by this line alone.
        ASSERT_EQ(values.size(), c.values.size()) << c.what;
        for (std::size_t i = 0; i < values.size(); ++i) EXPECT_NEAR(values[i], c.values[i], 1e-6) << c.what;
    }
}

}  // namespace

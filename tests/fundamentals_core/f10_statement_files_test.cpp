// The financial statements' records from hand-written bodies, their row tables, and their data
// item against the HTTP test server.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "fundamentals/core/decoders/StatementFiles.h"
#include "fundamentals/core/items/StatementItems.h"
#include "fundamentals/core/statements/StatementRows.h"
#include "fundamentals_core/BodyFixture.h"
#include "fundamentals_core/F10ItemsHarness.h"

namespace {

using namespace f10;
using f10test::Block;
using f10test::Body;
using f10test::Bytes;
using f10test::Header;

// A body of `size` bytes in which every 8-byte slot from `from` holds a Double numbering its place.
Block Marked(std::size_t size, double first) {
    // A value is its block's own `first` plus its offset in that block, so an expected number
    // names its source: 500000 + 4232 can come only from offset 4232 of the block marked 500000. A
    // tail shorter than eight bytes gets no value.
    Block block(size);
    for (std::size_t at = 0; at + 8 <= size; at += 8) block.F64(at, first + static_cast<double>(at));
    return block;
}

// The record starts out default-constructed, so its size comes from LoadStatement. A failed load
// is reported but does not stop the caller, which then goes on to check whatever the record holds.
TStatementRecord Decode(TStatement statement, TGeneration generation, const Body& body) {
    TStatementRecord rec;
    EXPECT_TRUE(LoadStatement(StatementFiles(statement), generation, body, rec));
    return rec;
}

// The body is packed while the record is laid out with gaps. The 9-byte head is followed by values
// that the record holds from 16, and the breakdown rows go to a list of their own instead of the
// image. The record therefore keeps one size, 18968 + 4240 = 23208 bytes, for any number of rows.
TEST(StatementFiles, PreIncomeBodyMapsOntoTheRecordAroundItsBreakdownRows) {
    // Head, the 18944 bytes of both layouts, three breakdown rows, the 4240 further bytes.
    Block row(176);
    // The fields are placed by hand at the row's own offsets: the kind byte at 0, the name in 1 to
    // 103, numbers at 104, 112 and 136, the remark in 152 to 175. The name is raw non-ASCII bytes,
    // and the check below expects the same bytes back, unconverted.
    row.U8(0, 1).Text(1, 103, "\xC9\xCF\xBA\xA3").F64(104, 15000).F64(112, 12.5).F64(136, -3).Text(152, 24, "r");
    Body body(19, 27);
    // The flag byte 0 after the date is what makes IsFinancial true below. The three rows are
    // identical, so checking the last one also proves the step of 176 bytes from row to row.
    body.I32(7).U32(20061231).U8(0).Add(Marked(18944, 100000)).U16(3).Add(row).Add(row).Add(row);
    // Counts the bytes after the file header: 9 of head, 18944 of values, 2 of row count and 3 *
    // 176 = 528 of rows make 19483. If this fails, the offsets expected below mean nothing, hence
    // the ASSERT.
    ASSERT_EQ(body.BodySize(), 19483u);  // the further values start at body offset 19483
    body.Add(Marked(4240, 500000));
    const TStatementRecord rec = Decode(TStatement::Income, TGeneration::Pre2007, body);

    ASSERT_EQ(rec.Image().size(), 23208u);
    EXPECT_EQ(rec.Stamp(), 7);
    EXPECT_EQ(rec.ReportDate(), 20061231u);
    EXPECT_TRUE(rec.IsFinancial());
    // Record offset = body offset + 7 in the first area, = body offset - 515 (3 rows) after it.
    EXPECT_EQ(rec.Value(16), 100000 + 0);
    // The first area starts at record offset 16, so 5288 is its offset 5272. The next line takes
    // the area's last Double, 18936 + 8 = 18944.
    EXPECT_EQ(rec.Value(5288), 100000 + 5272);
    EXPECT_EQ(rec.Value(18952), 100000 + 18936);
    // The second area starts at 18968 whatever the row count. With three rows it comes from body
    // offset 19483, and each further row would move that source by 176 bytes but not this target.
    EXPECT_EQ(rec.Value(18968), 500000 + 0);
    EXPECT_EQ(rec.Value(23200), 500000 + 4232);
    // The count sits at body offset 9 + 18944 = 18953, and the first area's shift of 7 carries it
    // to 18960. This checks its low byte, which is enough for 3.
    EXPECT_EQ(rec.Image()[18960], 3);  // the count is kept in the record
    ASSERT_EQ(rec.Breakdown.size(), 3u);
    EXPECT_EQ(rec.Breakdown[2].Kind, 1);
    EXPECT_EQ(rec.Breakdown[2].Name.Text(), "\xC9\xCF\xBA\xA3");
    EXPECT_EQ(rec.Breakdown[2].Income, 15000);
    EXPECT_EQ(rec.Breakdown[2].IncomeShare, 12.5);
    EXPECT_EQ(rec.Breakdown[2].Profit, -3);
    EXPECT_EQ(rec.Breakdown[2].Remark.Text(), "r");
}

// The body holds general current, general prior, financial current, financial prior. The record
// reorders them to general current, financial current, general prior, financial prior. Each prior
// value then lies 1040 bytes after its current one in both halves (1056 - 16 and 1400 - 360), and
// the row tables rely on that one distance.
TEST(StatementFiles, NewIncomeBodyPutsBothCurrentHalvesFirst) {
    struct Case {
        int rows;
        std::size_t generalAt;  // body offset of the general current-year block
    };
    // Run without and with breakdown rows, because here the rows come before the values: 9 bytes
    // of head and 2 of count give 11, and two rows add 352 to make 363. The record offsets below
    // must be the same in both runs.
    for (const Case c : {Case{0, 11}, Case{2, 363}}) {
        Body body(19, 27);
        body.I32(1).U32(20071231).U8(1).U16(static_cast<std::uint16_t>(c.rows));
        for (int i = 0; i < c.rows; ++i) body.Add(Block(176).U8(0, 2));
        ASSERT_EQ(body.BodySize(), c.generalAt);
        // Written in body order, each block with its own thousand, so a swapped pair shows at
        // once. The sizes give the record's borders: 16 + 344 = 360, + 696 = 1056, + 344 = 1400, +
        // 696 = 2096.
        body.Add(Marked(344, 1000)).Add(Marked(344, 2000)).Add(Marked(696, 3000)).Add(Marked(696, 4000));
        const TStatementRecord rec = Decode(TStatement::Income, TGeneration::From2007, body);
        ASSERT_EQ(rec.Image().size(), 2096u);
        EXPECT_EQ(rec.LayoutFlag(), 1);
        EXPECT_EQ(rec.Breakdown.size(), static_cast<std::size_t>(c.rows));
        EXPECT_EQ(rec.Value(16), 1000);          // general, current
        EXPECT_EQ(rec.Value(352), 1000 + 336);
        EXPECT_EQ(rec.Value(360), 3000);         // financial, current
        EXPECT_EQ(rec.Value(1048), 3000 + 688);
        EXPECT_EQ(rec.Value(1056), 2000);        // general, prior
        EXPECT_EQ(rec.Value(1400), 4000);        // financial, prior
        EXPECT_EQ(rec.Value(2088), 4000 + 688);
    }
}

// Unlike the income statement, these two need no rearranging: the body is copied as it stands, so
// body offset and record offset are the same and the record's size is the size of a full body.
TEST(StatementFiles, BalanceSheetAndCashFlowRecordsAreTheirBodies) {
    struct Case {
        TStatement statement;
        int fileClass, kind;
        TGeneration generation;
        std::size_t size;
    };
    const Case cases[] = {
        {TStatement::BalanceSheet, 20, 28, TGeneration::Pre2007, 72704},
        {TStatement::BalanceSheet, 20, 28, TGeneration::From2007, 2376},
        {TStatement::CashFlow, 18, 26, TGeneration::Pre2007, 24568},
        {TStatement::CashFlow, 18, 26, TGeneration::From2007, 4768},
    };
    for (const Case& c : cases) {
        // Marking from 0 makes every value equal to its own offset, so a shift of even one slot is
        // seen. The head is written afterwards, over the first nine marked bytes, and must stay in
        // that order or the marks would wipe it out.
        Block image = Marked(c.size, 0);
        image.I32(0, 9).I32(4, 20070630).U8(8, 3);
        Body body(c.fileClass, c.kind);
        body.Add(image);
        const TStatementRecord rec = Decode(c.statement, c.generation, body);
        ASSERT_EQ(rec.Image().size(), c.size);
        EXPECT_EQ(rec.Stamp(), 9);
        EXPECT_EQ(rec.ReportDate(), 20070630u);
        EXPECT_EQ(rec.LayoutFlag(), 3);
        EXPECT_EQ(rec.Value(1000), 1000);
        // The last slot proves that the copy reaches the record's end; for the 2376-byte balance
        // sheet it is offset 2368.
        EXPECT_EQ(rec.Value(c.size - 8), static_cast<double>(c.size - 8));
    }
}

// The return value says whether the file is of the right sort, not whether it is complete. A wrong
// header gives false and leaves the record as it was, while a right header with a short body gives
// true and zeros for what is not there.
TEST(StatementFiles, OtherFilesLeaveTheRecordAndShortBodiesLeaveZeros) {
    const TStatementFiles& income = StatementFiles(TStatement::Income);
    TStatementRecord rec = EmptyStatement(income, TGeneration::From2007, true);
    // The three refusals are another statement's class and kind, the right class with the kind of
    // a date list, and a file too short to hold a header.
    for (const Bytes& other : {Header(20, 28), Header(19, 0), Bytes{0x01, 0x02}}) {
        EXPECT_FALSE(LoadStatement(income, TGeneration::From2007, other, rec));
        EXPECT_EQ(rec.LayoutFlag(), kClearedLayout);
    }
    // A body that ends inside the general block: what is there arrives, the rest stays zero.
    Body body(19, 27);
    // The only value follows the 11 bytes of head and count, so it lands at record offset 16.
    // Offset 24 is the next slot of the same block, and 1400 belongs to a block of which the body
    // has no byte.
    body.I32(1).U32(20070331).U8(1).U16(0).F64(12.5);
    ASSERT_TRUE(LoadStatement(income, TGeneration::From2007, body, rec));
    EXPECT_EQ(rec.Value(16), 12.5);
    EXPECT_EQ(rec.Value(24), 0);
    EXPECT_EQ(rec.Value(1400), 0);
    // A breakdown count beyond the body keeps the rows present only.
    Body rows(19, 27);
    // The count promises five rows and the body ends after one. The same record held the 2007
    // layout until now, so this load also has to change its shape.
    rows.I32(1).U32(20061231).U8(1).Zeros(18944).U16(5).Add(Block(176));
    ASSERT_TRUE(LoadStatement(income, TGeneration::Pre2007, rows, rec));
    EXPECT_EQ(rec.Breakdown.size(), 1u);
}

TEST(StatementFiles, ARecordDecodedAgainKeepsNothingOfItsEarlierReport) {
    // A record that held another report (every byte 0xAB, a breakdown row) takes a body that ends
    // after its head: the head arrives and every other byte, gaps between pieces included, is zero.
    struct Case {
        TStatement statement;
        TGeneration generation;
        std::uint32_t date;
    };
    const Case cases[] = {
        {TStatement::Income, TGeneration::Pre2007, 20061231},      {TStatement::Income, TGeneration::From2007, 20070331},
        {TStatement::BalanceSheet, TGeneration::Pre2007, 20061231}, {TStatement::BalanceSheet, TGeneration::From2007, 20070331},
        {TStatement::CashFlow, TGeneration::Pre2007, 20061231},     {TStatement::CashFlow, TGeneration::From2007, 20070331},
    };
    for (const Case& c : cases) {
        // The record's sizes, file class and kind all come from the statement's own description,
        // so one loop covers the six combinations. RecordSize holds the pre-2007 size at 0 and the
        // later one at 1.
        const TStatementFiles& files = StatementFiles(c.statement);
        SCOPED_TRACE(std::string(files.Folder) + (c.generation == TGeneration::Pre2007 ? " pre-2007" : " 2007-on"));
        TStatementRecord rec(files.RecordSize[c.generation == TGeneration::Pre2007 ? 0 : 1]);
        // Zeros in the old record would hide a byte that the load forgot to clear. In the income
        // record, bytes 9 to 15 are such a place: they lie between the head and the first value
        // and no piece of the body fills them.
        std::fill(rec.Image().begin(), rec.Image().end(), std::uint8_t{0xAB});
        rec.Breakdown.resize(1);
        Body body(files.FileClass, files.RecordKind);
        body.I32(0x01020304).U32(c.date).U8(9);
        ASSERT_TRUE(LoadStatement(files, c.generation, body, rec));

        // The vector starts as zeros and only the nine head bytes are put in. They are written low
        // byte first, so 0x01020304 becomes 04 03 02 01, and the date is split by shifts in the
        // same order.
        Bytes expected(rec.Image().size());
        const Bytes head = {0x04, 0x03, 0x02, 0x01, static_cast<std::uint8_t>(c.date), static_cast<std::uint8_t>(c.date >> 8),
                            static_cast<std::uint8_t>(c.date >> 16), static_cast<std::uint8_t>(c.date >> 24), 9};
        std::copy(head.begin(), head.end(), expected.begin());
        EXPECT_EQ(Bytes(rec.Image().begin(), rec.Image().end()), expected);
        // Checked for all three statements: the earlier row has to go even where the statement's
        // files carry no breakdown.
        EXPECT_TRUE(rec.Breakdown.empty());
    }
}

// A note has no length field. It is read from its offset up to the first zero byte, and the limit
// of 1001 bytes stops a note without one from running on into the values behind it.
TEST(StatementFiles, NotesEndAtTheirZeroOrAfter1001Bytes) {
    TStatementRecord rec(23208);
    const std::string note = "abc";
    // No terminator is copied, since the record's own zero after the three letters ends the note.
    std::copy(note.begin(), note.end(), rec.Image().begin() + 72);
    EXPECT_EQ(rec.Note(72), "abc");
    // 1100 bytes without a zero, more than the limit, so only the limit can end this note.
    std::fill(rec.Image().begin() + 5312, rec.Image().begin() + 5312 + 1100, std::uint8_t{'x'});
    EXPECT_EQ(rec.Note(5312).size(), 1001u);
}

// --- Row tables ------------------------------------------------------------------------------

TEST(StatementRows, IncomeLayoutsHaveTheirRowsAndOffsets) {
    // Labels are compared with their leading and trailing spaces, because the content tree reads
    // the indentation as nesting. The offsets are byte positions in the decoded record, so these
    // rows and the decoder's placement have to change together.
    struct Case {
        TLayoutSlot slot;
        std::size_t rows;
        int row;
        std::string_view label;
        TRowOffsets offsets;
        std::uint32_t note;
        bool bold;
    };
    // In the sampled pre-2007 rows the prior value follows the current one by 8 bytes and a note
    // starts 24 after it, as in 48, 56 and 72. After 2006 the prior value is 1040 further on, as
    // in 16 and 1056. Both pre-2007 lists use slot 7352, each under a label of its own.
    const Case cases[] = {
        {TLayoutSlot::OldGeneral, 30, 0, "一、主营业务收入", {16, 24}, kNoOffset, true},
        {TLayoutSlot::OldGeneral, 30, 2, "      主营业务税金及附加", {48, 56}, 72, false},
        {TLayoutSlot::OldGeneral, 30, 5, "  减：营业费用", {7352, 7360}, 7376, false},
        {TLayoutSlot::OldGeneral, 30, 29, "八、未分配利润", {18944, 18952}, kNoOffset, true},
        {TLayoutSlot::OldFinancial, 44, 2, "          金融企业往来收入", {1096, 1104}, 1120, false},
        {TLayoutSlot::OldFinancial, 44, 20, "三、主营业务税金及附加", {23192, 23200}, kNoOffset, true},
        {TLayoutSlot::OldFinancial, 44, 23, "    减：存货跌价损失", {7352, 7360}, 7376, false},
        {TLayoutSlot::NewGeneral, 44, 0, " 一、营业收入 ", {16, 1056}, kNoOffset, true},
        {TLayoutSlot::NewGeneral, 44, 31, "      影响净利润的其他科目", {264, 1304}, kNoOffset, false},
        {TLayoutSlot::NewGeneral, 44, 32, "五、每股收益： ", {}, kNoOffset, true},
        {TLayoutSlot::NewGeneral, 44, 33, "      （一）基本每股收益", {272, 1312}, kNoOffset, false},
        {TLayoutSlot::NewGeneral, 44, 43, "八、未分配利润", {352, 1392}, kNoOffset, true},
        {TLayoutSlot::NewFinancial, 87, 0, "一、营业收入", {360, 1400}, kNoOffset, true},
        {TLayoutSlot::NewFinancial, 87, 84, "六、每股收益：", {1032, 2072}, kNoOffset, true},
        {TLayoutSlot::NewFinancial, 87, 86, "          （二）稀释每股收益", {1048, 2088}, kNoOffset, false},
    };
    for (const Case& c : cases) {
        const TStatementLayout& layout = StatementLayout(TStatement::Income, c.slot);
        // The size has to be right before a row is indexed. A list that is too short ends the test
        // here instead of reading past its end.
        ASSERT_EQ(layout.Rows.size(), c.rows) << layout.Name;
        const TStatementRow& row = layout.Rows[c.row];
        EXPECT_EQ(row.Label, c.label) << layout.Name << " " << c.row;
        // The two positions are asked of the layout, not read from the row, while the note and the
        // bold mark are the row's own.
        const TRowOffsets at = layout.Offsets(row);
        EXPECT_EQ(at.Current, c.offsets.Current) << layout.Name << " " << c.row;
        EXPECT_EQ(at.Prior, c.offsets.Prior) << layout.Name << " " << c.row;
        EXPECT_EQ(row.Note, c.note) << layout.Name << " " << c.row;
        EXPECT_EQ(row.Bold, c.bold) << layout.Name << " " << c.row;
    }
    // Noted rows: 14 in the general pre-2007 list, 20 in the financial one, none after 2006.
    const int noted[] = {14, 20, 0, 0};
    // The slot's number is also the index into `noted`, so the counts must stand in the order of
    // the TLayoutSlot values, and a new slot needs an entry there.
    for (int slot = 0; slot < kLayoutSlots; ++slot) {
        const auto& rows = StatementLayout(TStatement::Income, static_cast<TLayoutSlot>(slot)).Rows;
        EXPECT_EQ(std::count_if(rows.begin(), rows.end(), [](const TStatementRow& r) { return r.Note != kNoOffset; }), noted[slot]);
    }
}

// Rows of the balance sheet and the cash flow, written from their tables: a half is left (the
// layout's rows) or right (its second half).
TEST(StatementRows, BalanceSheetAndCashFlowLayoutsHaveTheirRowsAndOffsets) {
    // The balance sheet has two halves side by side, the cash flow only the left one. Balance
    // sheet rows have no prior column, so their second offset is kNoOffset.
    struct Case {
        TStatement statement;
        TLayoutSlot slot;
        std::size_t rows;
        int row;
        bool right;
        std::string_view label;
        TRowOffsets offsets;
        std::uint32_t note;
        bool bold;
    };
    using S = TStatement;
    using L = TLayoutSlot;
    // A heading can carry a note without a value, such as the one with note 62400. The distance
    // from value to note is not fixed: 8 bytes for 6232 and 6240, but 16 for 15616 and 15632.
    // After 2006 the cash flow's prior value is 2376 bytes after its current one, as in 16 and
    // 2392.
    const Case cases[] = {
        {S::BalanceSheet, L::OldGeneral, 43, 0, false, "流动资产", {}, kNoOffset, true},
        {S::BalanceSheet, L::OldGeneral, 43, 1, false, "  货币资金", {6232, kNoOffset}, 6240, false},
        {S::BalanceSheet, L::OldGeneral, 43, 3, true, "", {}, kNoOffset, false},
        {S::BalanceSheet, L::OldGeneral, 43, 8, false, "  坏账准备", {24600, kNoOffset}, 24608, false},
        {S::BalanceSheet, L::OldGeneral, 43, 8, true, "  应付股利", {50112, kNoOffset}, kNoOffset, false},
        {S::BalanceSheet, L::OldGeneral, 43, 19, true, "长期负债", {}, 62400, true},
        {S::BalanceSheet, L::OldGeneral, 43, 41, false, "  递延税项借项", {40952, kNoOffset}, 40960, true},
        {S::BalanceSheet, L::OldGeneral, 43, 42, true, "负债和股东权益合计", {72688, kNoOffset}, kNoOffset, true},
        {S::BalanceSheet, L::OldFinancial, 73, 1, false, "  货币资金", {6232, kNoOffset}, 6240, false},
        {S::BalanceSheet, L::OldFinancial, 73, 35, false, "  其它流动资产", {18440, kNoOffset}, kNoOffset, false},
        {S::BalanceSheet, L::OldFinancial, 73, 35, true, "长期负债", {}, 62400, true},
        {S::BalanceSheet, L::OldFinancial, 73, 72, true, "负债及股东权益合计", {72688, kNoOffset}, kNoOffset, true},
        {S::BalanceSheet, L::NewGeneral, 48, 19, false, "  流动资产合计", {160, kNoOffset}, kNoOffset, true},
        {S::BalanceSheet, L::NewGeneral, 48, 18, true, "  流动负债合计", {504, kNoOffset}, kNoOffset, true},
        {S::BalanceSheet, L::NewGeneral, 48, 18, false, "  其他流动资产", {152, kNoOffset}, kNoOffset, false},
        {S::BalanceSheet, L::NewGeneral, 48, 45, false, "", {}, kNoOffset, false},
        {S::BalanceSheet, L::NewFinancial, 139, 47, true, "  发行货币债务", {2184, kNoOffset}, kNoOffset, false},
        {S::BalanceSheet, L::NewFinancial, 139, 56, true, " 负债合计", {2256, kNoOffset}, kNoOffset, true},
        {S::BalanceSheet, L::NewFinancial, 139, 57, true, "所有者权益（或股东权益）", {}, kNoOffset, true},
        {S::BalanceSheet, L::NewFinancial, 139, 70, true, "", {}, kNoOffset, false},
        {S::BalanceSheet, L::NewFinancial, 139, 138, true, "负债和所有者权益总计", {2360, kNoOffset}, kNoOffset, true},
        {S::CashFlow, L::OldGeneral, 62, 1, false, "  销售商品、提供劳务收到的现金", {32, kNoOffset}, 40, false},
        {S::CashFlow, L::OldGeneral, 62, 26, false, " 筹资活动现金流入小计", {15616, kNoOffset}, 15632, true},
        {S::CashFlow, L::OldGeneral, 62, 34, false, "1、将净利润调节为经营活动现金流量", {}, 18744, true},
        {S::CashFlow, L::OldFinancial, 163, 59, false, " 营业活动产生的现金流量净额", {24560, kNoOffset}, kNoOffset, true},
        {S::CashFlow, L::OldFinancial, 163, 162, false, "  收回投资所收到的现金", {24360, kNoOffset}, kNoOffset, false},
        {S::CashFlow, L::NewGeneral, 62, 1, false, "    销售商品、提供劳务收到的现金", {16, 2392}, kNoOffset, false},
        {S::CashFlow, L::NewGeneral, 62, 61, false, "六、期末现金及现金等价物余额", {480, 2856}, kNoOffset, true},
        {S::CashFlow, L::NewFinancial, 242, 115, false, "二、投资活动产生的现金流量：", {}, kNoOffset, true},
        {S::CashFlow, L::NewFinancial, 242, 185, false, "  无形资产、递延资产及其他资产摊销合计", {1936, 4312}, kNoOffset, true},
        {S::CashFlow, L::NewFinancial, 242, 241, false, "  现金及现金等价物净增加额", {2384, 4760}, kNoOffset, false},
    };
    for (const Case& c : cases) {
        const TStatementLayout& layout = StatementLayout(c.statement, c.slot);
        const std::string where = std::string(layout.Name) + " " + std::to_string(c.row) + (c.right ? " right" : "");
        ASSERT_EQ(layout.Rows.size(), c.rows) << where;
        const auto half = c.right ? layout.RightRows : layout.Rows;
        // Both halves must be equally long, since they are shown row against row. The shorter one
        // is padded with blank rows, which is why the table above expects empty labels in either
        // half.
        ASSERT_EQ(half.size(), c.rows) << where;
        const TStatementRow& row = half[c.row];
        EXPECT_EQ(row.Label, c.label) << where;
        const TRowOffsets at = layout.Offsets(row);
        EXPECT_EQ(at.Current, c.offsets.Current) << where;
        EXPECT_EQ(at.Prior, c.offsets.Prior) << where;
        EXPECT_EQ(row.Note, c.note) << where;
        EXPECT_EQ(row.Bold, c.bold) << where;
    }
}

// Every Double of a 2007 record is shown by exactly one cell (the balance sheet's last one is the
// guarantee line); the pre-2007 records' unshown values by none; value counts per list.
TEST(StatementRows, BalanceSheetAndCashFlowCellsCoverTheirRecords) {
    // The general and the financial list share one record without overlap: the balance sheet's
    // runs meet at 704 and 712, the cash flow's at 480 and 488. `values` is the length of the run,
    // as in (704 - 16) / 8 + 1 = 87. A `first` of 0 means that the shown values form no single run
    // and only their number is checked.
    struct Coverage {
        TStatement statement;
        TLayoutSlot slot;
        std::uint32_t first, last;  // the run of Doubles its current-year cells show
        std::size_t values;
    };
    const Coverage lists[] = {
        {TStatement::BalanceSheet, TLayoutSlot::NewGeneral, 16, 704, 87},
        {TStatement::BalanceSheet, TLayoutSlot::NewFinancial, 712, 2360, 207},
        {TStatement::CashFlow, TLayoutSlot::NewGeneral, 16, 480, 59},
        {TStatement::CashFlow, TLayoutSlot::NewFinancial, 488, 2384, 238},
        {TStatement::CashFlow, TLayoutSlot::OldGeneral, 0, 0, 56},
        {TStatement::CashFlow, TLayoutSlot::OldFinancial, 0, 0, 154},
    };
    for (const Coverage& c : lists) {
        const TStatementLayout& layout = StatementLayout(c.statement, c.slot);
        // A multiset, because two rows showing the same value must both be counted; a set would
        // hide the duplicate.
        std::multiset<std::uint32_t> shown;
        for (const auto half : {layout.Rows, layout.RightRows})
            for (const TStatementRow& row : half) {
                const TRowOffsets at = layout.Offsets(row);
                // Headings and blank rows show no value and are left out of the count.
                if (at.Current == kNoOffset) continue;
                shown.insert(at.Current);
                if (at.Prior != kNoOffset) {
                    // 2376 is the size of one year's block in the 2007 cash flow: the current
                    // values start at 16, the prior ones at 2392, and 16 + 2 * 2376 = 4768 is the
                    // whole record.
                    EXPECT_EQ(at.Prior, at.Current + 2376) << layout.Name;
                }
            }
        EXPECT_EQ(shown.size(), c.values) << layout.Name;
        if (c.first == 0) continue;
        // Together with the count above this leaves no room for strays: if 87 values are shown and
        // each of the run's 87 slots is shown once, none lies outside the run.
        for (std::uint32_t at = c.first; at <= c.last; at += 8) EXPECT_EQ(shown.count(at), 1u) << layout.Name << " " << at;
    }
    const std::uint32_t unshownBalance[] = {1080, 6224, 37872, 40944, 44008, 62392, 67488, 69584};
    const std::uint32_t unshownCashFlow[] = {24, 5384, 12560, 18736, 20896, 21936, 24000, 24088, 24376};
    // These slots exist in the pre-2007 records but belong to no row. Both lists are tried,
    // because a slot missing from one could still be shown by the other.
    for (TLayoutSlot slot : {TLayoutSlot::OldGeneral, TLayoutSlot::OldFinancial}) {
        // The arrays differ in length, eight and nine, so both are turned into spans to give the
        // two pairs one type, which the braced list needs.
        for (const auto& [statement, unshown] : {std::pair{TStatement::BalanceSheet, std::span<const std::uint32_t>(unshownBalance)},
                                                 std::pair{TStatement::CashFlow, std::span<const std::uint32_t>(unshownCashFlow)}}) {
            const TStatementLayout& layout = StatementLayout(statement, slot);
            for (const auto half : {layout.Rows, layout.RightRows})
                for (const TStatementRow& row : half)
                    for (std::uint32_t at : unshown) EXPECT_NE(layout.Offsets(row).Current, at) << layout.Name;
        }
    }
}

TEST(StatementRows, ContentTreeNestsIndentedLabels) {
    // The flat list becomes two levels: a label without indentation opens an entry and indented
    // ones become its children, however deep their indentation. The spaces are trimmed from the
    // texts, so the row with six leading spaces appears here without them.
    const auto tree = ContentTree(StatementLayout(TStatement::Income, TLayoutSlot::OldGeneral));
    ASSERT_EQ(tree.size(), 8u);  // the eight numbered headings
    EXPECT_EQ(tree[0].Text, "一、主营业务收入");
    EXPECT_EQ(tree[0].Children, (std::vector<std::string>{"减：主营业务成本", "主营业务税金及附加"}));
    EXPECT_EQ(tree[7].Text, "八、未分配利润");
    EXPECT_TRUE(tree[7].Children.empty());
    // The 2007 general layout's first heading is indented: it still heads its fourteen rows.
    const auto income = ContentTree(StatementLayout(TStatement::Income, TLayoutSlot::NewGeneral));
    ASSERT_GE(income.size(), 2u);
    EXPECT_EQ(income[0].Text, "一、营业收入");
    // The leading heading became an entry only because nothing stood before it. The indented rows
    // after it then hang on it, until the first label without indentation opens the second entry.
    ASSERT_EQ(income[0].Children.size(), 14u);
    EXPECT_EQ(income[0].Children.front(), "减：折扣与折让");
    EXPECT_EQ(income[0].Children.back(), "加：其他业务利润");
    EXPECT_EQ(income[1].Text, "二、营业利润");
}

// Small row lists that show each rule: a sub-row before any parent (the 2007 general income
// statement's " 一、营业收入 "), blanks, "附注", and the right half's sub-rows hanging on the left
// half's last section.
TEST(StatementRows, ContentTreeRules) {
    using TTree = std::vector<std::pair<std::string, std::vector<std::string>>>;
    // Only labels are given, as the tree depends on nothing else in a row. The last label has
    // spaces on both ends and follows two blank rows, which shows that blanks are skipped without
    // closing the section: it still lands under the one before them.
    const TStatementRow orphanLeft[] = {{"  期初数"}, {"资产"}, {"  流动资产"}, {"   "}, {""}, {"  存货 "}};
    const TStatementRow right[] = {{"  应付账款"}, {"负债"}, {"  短期借款"}};
    // The excluded word appears once flush and once indented, since it must be dropped both as an
    // entry and as a child.
    const TStatementRow cashFlow[] = {{"一、经营活动"}, {"  收到的现金"}, {"附注"}, {"  附注"}, {"补充资料"}};
    struct Case {
        const char* name;
        std::span<const TStatementRow> rows;
        std::span<const TStatementRow> rightRows;
        TTree tree;
    } cases[] = {
        {"a sub-row before any parent is an entry of its own, blanks skipped", orphanLeft, {},
         {{"期初数", {}}, {"资产", {"流动资产", "存货"}}}},
        {"the right half follows the left, its first sub-row on the left's last section", orphanLeft, right,
         {{"期初数", {}}, {"资产", {"流动资产", "存货", "应付账款"}}, {"负债", {"短期借款"}}}},
        {"a right half alone keeps its leading sub-row as an entry", {}, right,
         {{"应付账款", {}}, {"负债", {"短期借款"}}}},
        {"附注 is never an entry", cashFlow, {}, {{"一、经营活动", {"收到的现金"}}, {"补充资料", {}}}},
    };
    for (const Case& c : cases) {
        // A layout put together by hand over the arrays above; the spans only refer to them, so
        // the arrays must outlive the loop.
        const TStatementLayout layout{"lst", TGeneration::Pre2007, c.rows, c.rightRows, nullptr};
        TTree tree;
        // Copied into plain pairs so that a single comparison covers texts, children and their
        // order.
        for (const TContentEntry& entry : ContentTree(layout)) tree.emplace_back(entry.Text, entry.Children);
        EXPECT_EQ(tree, c.tree) << c.name;
    }
    // The cash flow's own lists (one has a "附注" heading) give no "附注" entry.
    for (TLayoutSlot slot : {TLayoutSlot::OldGeneral, TLayoutSlot::OldFinancial, TLayoutSlot::NewGeneral, TLayoutSlot::NewFinancial})
        for (const TContentEntry& entry : ContentTree(StatementLayout(TStatement::CashFlow, slot))) {
            EXPECT_NE(entry.Text, "附注");
            for (const std::string& child : entry.Children) EXPECT_NE(child, "附注");
        }
    EXPECT_FALSE(ContentChecksCascade(TStatement::Income));
    EXPECT_TRUE(ContentChecksCascade(TStatement::BalanceSheet));
    EXPECT_TRUE(ContentChecksCascade(TStatement::CashFlow));
}

// --- Data item ---------------------------------------------------------------------------------

class StatementItemTest : public ::testing::Test {
protected:
    // Puts a packed body where the test server finds the income statement files of security
    // 600000. It has to run before the item asks for the file, and it serves no other statement or
    // security, as the folder is fixed.
    void Serve(const std::string& name, const Body& body) {
        const Bytes packed = f10test::Pack(body.bytes());
        const auto file = env_.ServerFile("Stock/LRFP2/600000/" + name);
        std::filesystem::create_directories(file.parent_path());
        WriteFile(file, std::string(packed.begin(), packed.end()));
    }
    // Each test gets a fresh environment, which outlives the item and probe created inside the
    // test body.
    f10test::F10Environment env_;
};

// Follows the item from choosing a security to a report of each generation. Reports from 2007 on
// arrive in DataNewRpt, earlier ones in Data, and a request touches only the record of its own
// generation.
TEST_F(StatementItemTest, DatesThenTheReportOfEachGeneration) {
    f10test::PageProbe probe;  // outlives the item, whose worker may still call it
    auto item = MakeItem<TStatementItem>(TStatement::Income);
    env_.Wire(*item, probe);
    Body dates(19, 0);
    dates.U32(1).U16(2).U32(20070331).U32(20061231);
    Serve("600000_DateList.F10", dates);
    Body report(19, 27);
    // Head, no breakdown rows and a single value, which the decoder puts at record offset 16. The
    // stamp 5 is what the wait below recognises the report by.
    report.I32(5).U32(20070331).U8(1).U16(0).F64(42);
    Serve("600000_20070331.F10", report);

    item->SetInnerCode(env_.InnerCode("600000"));
    // Clear fired both events with both records cleared to the general layout.
    EXPECT_EQ(item->Data()->LayoutFlag(), kClearedLayout);
    EXPECT_EQ(item->DataNewRpt()->LayoutFlag(), kClearedLayout);
    // The clear has already fired the dates event once, so only a second one tells that the list
    // has come from the server.
    ASSERT_TRUE(probe.WaitFor([&] { return probe.datesReady >= 2; }));
    EXPECT_EQ(item->DateList()->Dates, (std::vector<std::uint32_t>{20070331, 20061231}));

    item->RequestReport(20070331);
    // The fetch runs on the item's worker, so the result has to be waited for and cannot be read
    // straight after the request.
    ASSERT_TRUE(probe.WaitFor([&] { return item->DataNewRpt()->Stamp() == 5; }));
    EXPECT_EQ(item->DataNewRpt()->Value(16), 42);
    EXPECT_EQ(item->Data()->LayoutFlag(), kClearedLayout);  // the other generation untouched
    EXPECT_EQ(probe.Statuses().back(), kStatusData);

    // The pre-2007 report is missing on the server: the record asked for is emptied before the
    // fetch and stays so; the status says there is no data.
    std::filesystem::remove(env_.ServerFile("Stock/LRFP2/600000/600000_20061231.F10"));
    const int before = probe.DataReady();
    item->RequestReport(20061231);
    // Checked without waiting: the emptied record must be announced before RequestReport returns,
    // so that a page does not go on showing the previous report during the fetch.
    EXPECT_GT(probe.DataReady(), before);
    EXPECT_EQ(item->Data()->LayoutFlag(), kClearedLayout);
    // The emptiness check comes first because back() on an empty list is undefined.
    ASSERT_TRUE(probe.WaitFor([&] { return !probe.statuses.empty() && probe.statuses.back() == kStatusEmpty; }));
    EXPECT_EQ(item->Data()->Stamp(), 0);
}

TEST_F(StatementItemTest, AnEarlierReportAnsweredAfterALaterOneWasChosenIsDropped) {
    f10test::PageProbe probe;  // outlives the item, whose worker may still call it
    auto item = MakeItem<TStatementItem>(TStatement::Income);
    env_.Wire(*item, probe);
    Body old(19, 27);
    // A complete pre-2007 body, so that the late answer would decode well and its absence can only
    // come from being dropped.
    old.I32(3).U32(20061231).U8(1).Zeros(18944).U16(0).Zeros(4240);
    Serve("600000_20061231.F10", old);
    // The 2007 report is in the cache: chosen, it shows at once while the 2006 answer is held.
    Body fresh(19, 27);
    fresh.I32(4).U32(20070331).U8(0).U16(0).F64(7);
    const Bytes packed = f10test::Pack(fresh.bytes());
    env_.Cache("Stock/LRFP2/600000/600000_20070331.F10", std::string(packed.begin(), packed.end()));
    item->SetInnerCode(env_.InnerCode("600000"));
    // Lets the work started by the new security finish, so that the steps below deal with report
    // requests alone.
    env_.Settle();

    const std::string held = "/Stock/LRFP2/600000/600000_20061231.F10";
    // The order matters. The hold is set before the request, or the answer could slip through, and
    // the arrival is awaited before the second choice, or the first request might never be sent
    // and no late answer would exist to drop.
    env_.server->HoldReplies(held);
    item->RequestReport(20061231);
    ASSERT_TRUE(env_.server->WaitForArrivals(held, 1, std::chrono::seconds(20)));
    item->RequestReport(20070331);
    // No wait here: a cached report has to be in the record when RequestReport returns, while the
    // earlier answer is still held.
    ASSERT_EQ(item->DataNewRpt()->Stamp(), 4);
    env_.server->ReleaseReplies(held);
    // After the release the late answer needs time to reach the item; checking at once would pass
    // even if it were about to be stored.
    env_.Settle();
    // Neither record holds the superseded report, and the 2007 one was not overwritten by it.
    EXPECT_EQ(item->Data()->Stamp(), 0);
    EXPECT_EQ(item->DataNewRpt()->Stamp(), 4);
    EXPECT_EQ(item->DataNewRpt()->Value(16), 7);
    EXPECT_EQ(item->ReportDate(), 20070331u);
}

// The convertible bond's cash flow from its own folder: a report of either era answered after the
// other era's report was chosen is dropped, and a report without a security number replaces the
// record but counts as no data.
TEST_F(StatementItemTest, TheBondsReportsDropASupersededAnswerOfEitherEra) {
    const std::string folder = "Debt/ZZ/XJLL2/600000/";
    // Head 9 bytes, 7 of padding and the value at offset 16 make 24, and zeros fill up to `size`.
    // This statement's body is copied unchanged, so the padding has to be in the body itself.
    const auto report = [](std::int32_t number, std::uint32_t date, std::size_t size, double first) {
        Body body(18, 26);
        body.I32(number).U32(date).U8(1).Zeros(7).F64(first).Zeros(size - 24);
        return body;
    };
    // The held report must come from the server, where its answer can be delayed; the chosen one
    // goes into the cache.
    const auto put = [&](bool cached, const std::string& name, const Body& body) {
        const Bytes packed = f10test::Pack(body.bytes());
        if (cached) {
            env_.Cache(folder + name, std::string(packed.begin(), packed.end()));
            return;
        }
        const auto file = env_.ServerFile(folder + name);
        std::filesystem::create_directories(file.parent_path());
        WriteFile(file, std::string(packed.begin(), packed.end()));
    };
    const struct {
        std::uint32_t held, chosen;  // the date whose answer is held back, the date chosen meanwhile
    } cases[] = {{20061231, 20070630}, {20070630, 20061231}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.held);
        // Dates are compared as plain yyyymmdd numbers. 20061232 is no real day, just the first
        // number after the last day of 2006, so 20061231 gets the pre-2007 size and 20070630 the
        // later one.
        const auto sizeOf = [](std::uint32_t date) { return date < 20061232 ? std::size_t{24568} : std::size_t{4768}; };
        // The stamps 3 and 4 and the values 11 and 22 differ, so the checks can tell which of the
        // two answers a record holds.
        put(false, "600000_" + std::to_string(c.held) + ".F10", report(3, c.held, sizeOf(c.held), 11));
        put(true, "600000_" + std::to_string(c.chosen) + ".F10", report(4, c.chosen, sizeOf(c.chosen), 22));
        f10test::PageProbe probe;  // outlives the item, whose worker may still call it
        auto item = MakeItem<TStatementItem>(TStatement::CashFlow, "Debt/ZZ");
        env_.Wire(*item, probe);
        item->SetInnerCode(env_.InnerCode("600000"));
        env_.Settle();
        const std::string held = "/" + folder + "600000_" + std::to_string(c.held) + ".F10";
        env_.server->HoldReplies(held);
        item->RequestReport(c.held);
        ASSERT_TRUE(env_.server->WaitForArrivals(held, 1, std::chrono::seconds(20)));
        item->RequestReport(c.chosen);
        env_.server->ReleaseReplies(held);
        env_.Settle();
        // The era of the chosen date decides which record must be filled; the other belongs to the
        // held report and has to stay cleared.
        const auto chosen = c.chosen < 20061232 ? item->Data() : item->DataNewRpt();
        const auto other = c.chosen < 20061232 ? item->DataNewRpt() : item->Data();
        EXPECT_EQ(chosen->Stamp(), 4);
        EXPECT_EQ(chosen->Value(16), 22);
        EXPECT_EQ(other->Stamp(), 0);
        EXPECT_EQ(other->LayoutFlag(), kClearedLayout);
        EXPECT_EQ(item->ReportDate(), c.chosen);
        // The next case starts from neither report cached.
        std::filesystem::remove_all(env_.ServerFile("Debt/ZZ/XJLL2/600000"));
        // The second case swaps the two dates. Were its held report still cached from the first
        // case, it would not be asked of the server and the wait for its arrival would run out.
        std::filesystem::remove_all(env_.CacheFile("Debt/ZZ/XJLL2/600000"));
    }
}

TEST_F(StatementItemTest, TheBondsReportWithoutASecurityNumberReplacesTheRecordAsNoData) {
    Body report(20, 28);
    // The number 0 stands where other reports have their stamp; date, flag and value are ordinary.
    // 9 + 7 + 8 = 24 bytes are written before the zeros, so the body has the full 2376 bytes.
    report.I32(0).U32(20070630).U8(1).Zeros(7).F64(5).Zeros(2376 - 24);
    const Bytes packed = f10test::Pack(report.bytes());
    const auto file = env_.ServerFile("Debt/ZZ/ZCFZ2/600000/600000_20070630.F10");
    std::filesystem::create_directories(file.parent_path());
    WriteFile(file, std::string(packed.begin(), packed.end()));
    f10test::PageProbe probe;  // outlives the item, whose worker may still call it
    auto item = MakeItem<TStatementItem>(TStatement::BalanceSheet, "Debt/ZZ");
    env_.Wire(*item, probe);
    item->SetInnerCode(env_.InnerCode("600000"));
    env_.Settle();
    item->RequestReport(20070630);
    // The wait looks at the value because a stamp of 0 is also what a cleared record shows and so
    // could not tell that the report has arrived.
    ASSERT_TRUE(probe.WaitFor([&] { return item->DataNewRpt()->Value(16) == 5; }));
    EXPECT_EQ(item->DataNewRpt()->LayoutFlag(), 1);
    // The record was replaced, yet the status must end as empty: it follows the missing number,
    // not the presence of a file.
    ASSERT_TRUE(probe.WaitFor([&] { return !probe.statuses.empty() && probe.statuses.back() == kStatusEmpty; }));
}

}  // namespace

// The share structure and fund holdings files, from hand-written bytes of their layout tables.
#include <gtest/gtest.h>

#include "fundamentals/core/decoders/HoldingPageFiles.h"
#include "fundamentals_core/BodyFixture.h"

namespace {

using namespace f10test;
using namespace f10;

// The date fills the first 4 bytes and the amounts start at byte 8, so Amounts[i] lies at 8 + 8 ×
// i: index 18 at 152, and index 23 at 192, ending the 200 bytes.
TEST(ShareStructureFiles, SnapshotIsTwoHundredBytesOfDateAndTwentyFourAmounts) {
    Block snapshot(200);
    snapshot.I32(0, 20070630).F64(8, 1000.5).F64(16, 800).F64(24, 700.25).F64(152, 12.5).F64(192, 0.75);
    Body file(1, 4);
    file.Add(snapshot);
    TStockGBJGData rec;
    TStockGBJGFile::LoadStructure(file, rec);
    EXPECT_EQ(rec.Date, 20070630);
    EXPECT_EQ(rec.Amounts[0], 1000.5);   // 总股本
    EXPECT_EQ(rec.Amounts[1], 800);      // 流通股
    EXPECT_EQ(rec.Amounts[2], 700.25);   // 流通A股
    EXPECT_EQ(rec.Amounts[18], 12.5);    // 已发行未上市社会公众股
    EXPECT_EQ(rec.Amounts[23], 0.75);    // 高管股

    // Another kind, or a short header, leaves the record as it was.
    TStockGBJGData kept = rec;
    // The body is the same valid snapshot; only the record kind differs, so the header alone must
    // cause the refusal.
    Body other(1, 5);
    other.Add(snapshot);
    TStockGBJGFile::LoadStructure(other, kept);
    EXPECT_EQ(kept, rec);
    // Five bytes end before the 11-byte header is complete.
    const Bytes shortHeader(5, 1);
    TStockGBJGFile::LoadStructure(shortHeader, kept);
    EXPECT_EQ(kept, rec);
}

// After a stamp and a 16-bit row count, each row holds its date at 0, five amounts from 8 to 47
// and 256 bytes of reason text: 48 + 256 = 304.
TEST(ShareStructureFiles, HistoryRowsAreThreeHundredFourBytes) {
    Body file(1, 5);
    file.U32(99).U16(2);
    file.Add(Block(304).I32(0, 20060101).F64(8, 5000).F64(16, 3000).F64(24, 500).F64(32, 400).F64(40, 100).Text(48, 256, "REASON"));
    // A second row proves the stride: its total is found only if the decoder steps exactly 304
    // bytes.
    file.Add(Block(304).I32(0, 20070101).F64(8, 6000));
    TStockGBJGHistory rec;
    TStockGBJGFile::LoadHistory(file, rec);
    EXPECT_EQ(rec.Stamp, 99u);
    ASSERT_EQ(rec.Rows.size(), 2u);
    EXPECT_EQ(rec.Rows[0].Date, 20060101u);
    EXPECT_EQ(rec.Rows[0].Total, 5000);
    EXPECT_EQ(rec.Rows[0].TradableA, 3000);
    EXPECT_EQ(rec.Rows[0].TradableB, 500);
    EXPECT_EQ(rec.Rows[0].TradableH, 400);
    EXPECT_EQ(rec.Rows[0].TradableOther, 100);
    EXPECT_EQ(rec.Rows[0].Reason.Text(), "REASON");
    EXPECT_EQ(rec.Rows[1].Total, 6000);
    // The history decoder empties its record for a file of another kind.
    TStockGBJGFile::LoadHistory(Body(1, 4).Zeros(200), rec);
    // The record still held stamp 99 and two rows from the load above, so equality shows that both
    // were reset.
    EXPECT_EQ(rec, TStockGBJGHistory{});
}

// Here the first double follows the 4-byte date directly, 4 + 8 + 8 = 20, unlike the share
// structure rows, which leave a gap up to byte 8.
TEST(FundHoldingFiles, HistoryRowsArePackedTwentyBytes) {
    Body file(4, 10);
    file.U32(7).U16(2).U32(20070331).F64(1234.5).F64(2.25).U32(20061231).F64(1000).F64(1.5);
    TStockJJCCAllHistoryData rec;
    TStockJJCCFile::LoadHistory(file, rec);
    ASSERT_EQ(rec.Rows.size(), 2u);
    EXPECT_EQ(rec.Rows[0], (TStockJJCCHistory{20070331, 1234.5, 2.25}));
    EXPECT_EQ(rec.Rows[1], (TStockJJCCHistory{20061231, 1000, 1.5}));
}

// The 16-bit field at 130 counts the 20-byte history records that directly follow its row, so the
// next fund is found only after they are consumed.
TEST(FundHoldingFiles, FundRowsCarryTheirOwnHistory) {
    Body file(4, 11);
    file.U32(1).U32(2).Zeros(8).U16(2);
    // Row 1 (132 + 20 × 2 bytes), then row 2 without history.
    file.Add(Block(132).Text(0, 51, "COMPANY").Text(51, 51, "FUND1").I32(102, 500001).F64(106, 120.5).F64(114, 3.25)
                 .F64(122, 1.75).U16(130, 2));
    file.U32(20070630).F64(100).F64(1).U32(20070331).F64(90).F64(0.9);
    file.Add(Block(132).Text(0, 51, "OTHER").Text(51, 51, "FUND2").I32(102, -1).F64(122, 0.5));
    TStockJJCCData rec;
    TStockJJCCFile::LoadInFund(file, rec);
    EXPECT_EQ(rec.Value1, 1u);
    EXPECT_EQ(rec.Value2, 2u);
    ASSERT_EQ(rec.Funds.size(), 2u);
    const TStockJJCCInFundRec& first = rec.Funds[0];
    EXPECT_EQ(first.Company.Text(), "COMPANY");
    EXPECT_EQ(first.FundName.Text(), "FUND1");
    EXPECT_EQ(first.Number, 500001);
    EXPECT_EQ(first.Shares, 120.5);
    EXPECT_EQ(first.PercentOfNetValue, 3.25);
    EXPECT_EQ(first.PercentOfTradable, 1.75);
    ASSERT_EQ(first.History.size(), 2u);
    EXPECT_EQ(first.History[1], (TStockJJCCHistory{20070331, 90, 0.9}));
    EXPECT_EQ(rec.Funds[1].FundName.Text(), "FUND2");
    EXPECT_EQ(rec.Funds[1].Number, -1);
    EXPECT_TRUE(rec.Funds[1].History.empty());

    // A file that ends inside a row keeps the rows read so far and no invented values.
    Bytes cut = file.bytes();
    // Header 11, body prefix 18, first row 132 and its history 40 make 201; 60 bytes more end
    // inside the second fund's name, which spans 51 to 101.
    cut.resize(11 + 18 + 132 + 40 + 60);
    TStockJJCCFile::LoadInFund(cut, rec);
    // Whether the partly read second row is kept is left open.
    ASSERT_GE(rec.Funds.size(), 1u);
    EXPECT_EQ(rec.Funds[0].FundName.Text(), "FUND1");
    if (rec.Funds.size() > 1) {
        // The full file has 0.5 at offset 122, past the cut, and the earlier load put it in this
        // record; zero rules out a leftover too.
        EXPECT_EQ(rec.Funds[1].PercentOfTradable, 0);
    }
}

}  // namespace

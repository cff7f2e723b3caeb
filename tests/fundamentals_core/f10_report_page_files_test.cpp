// The report pages' files (forecast, related parties, audit, indicators, impairment, equity, inventory, ageing) from hand-written bytes.
#include <gtest/gtest.h>

#include "fundamentals/core/decoders/ReportPageFiles.h"
#include "fundamentals_core/BodyFixture.h"

namespace {

using namespace f10test;
using namespace f10;

Body& Counted16(Body& body, std::string_view text) {
    body.U16(static_cast<std::uint16_t>(text.size()));
    return body.Add(Bytes(text.begin(), text.end()));
}

TEST(ForecastFile, FieldsThenTwoCountedTextsAndANegativeLengthReadsEmpty) {
    Body file(8, 15);
    file.I32(7).I32(20041231).I32(3).F64(0.35).Text(101, "UP").Counted("REASON").Counted("RESULT");
    TStockYJYGData rec;
    TStockYJYGFile::LoadFromStream(file, rec);
    EXPECT_EQ(rec.Stamp, 7);
    EXPECT_EQ(rec.Period, 20041231);
    EXPECT_EQ(rec.PreviousEps, 0.35);
    EXPECT_EQ(rec.Kind.Text(), "UP");
    EXPECT_EQ(rec.Reason, "REASON");
    EXPECT_EQ(rec.Result, "RESULT");
    EXPECT_TRUE(ForecastHasData(rec));

    // A reason of length -1 is empty and the result behind it is still read.
    Body negative(8, 15);
    negative.I32(7).I32(20041231).I32(3).F64(0.35).Text(101, "UP").I32(-1).Counted("RESULT");
    TStockYJYGData second;
    TStockYJYGFile::LoadFromStream(negative, second);
    EXPECT_EQ(second.Reason, "");
    EXPECT_EQ(second.Result, "RESULT");

    // Status: a result of blanks is no result; another kind leaves the record.
    second.Result = "   ";
    EXPECT_FALSE(ForecastHasData(second));
    TStockYJYGData kept = rec;
    TStockYJYGFile::LoadFromStream(Body(8, 13).I32(1), kept);
    EXPECT_EQ(kept, rec);
}

TEST(RelatedCompaniesFile, RowsOfTwoHundredTwentyFourBytes) {
    Body file(6, 13);
    file.I32(1).I32(0).U16(2);
    file.Add(Block(224).Text(0, 104, "PARTY A").F64(104, 51).F64(112, 9.5).Text(120, 104, "SUBSIDIARY"));
    file.Add(Block(224).Text(0, 104, "PARTY B").F64(104, 9.5));
    TStockGLGSData rec;
    TStockGLGSFile::LoadFromStream(file, rec);
    ASSERT_EQ(rec.Rows.size(), 2u);
    EXPECT_EQ(rec.Rows[0].Name.Text(), "PARTY A");
    EXPECT_EQ(rec.Rows[0].OwnShare, 51);
    EXPECT_EQ(rec.Rows[0].TheirShare, 9.5);
    EXPECT_EQ(rec.Rows[0].Relation.Text(), "SUBSIDIARY");
    EXPECT_EQ(rec.Rows[1].OwnShare, 9.5);

    // A count promising more rows than the file holds keeps the whole ones.
    Body cut(6, 13);
    cut.I32(1).I32(0).U16(3).Add(Block(224).Text(0, 104, "ONLY"));
    TStockGLGSData fewer;
    TStockGLGSFile::LoadFromStream(cut, fewer);
    ASSERT_EQ(fewer.Rows.size(), 1u);
    EXPECT_EQ(fewer.Rows[0].Name.Text(), "ONLY");
}

TEST(AuditFile, RowsFieldByFieldWithAUInt16CountedExplanation) {
    Body file(7, 14);
    file.I32(5).Text(101, "NAME").U16(2);
    file.I32(20041231).Text(111, "FIRM").Text(41, "CLEAN").Text(101, "ZHANG");
    Counted16(file, "EXPLAINED");
    file.I32(20031231).Text(111, "FIRM2").Text(41, "CLEAN").Text(101, "LI");
    Counted16(file, "");
    TStockSJYJData rec;
    TStockSJYJFile::LoadFromStream(file, rec);
    EXPECT_EQ(rec.Name.Text(), "NAME");
    ASSERT_EQ(rec.Rows.size(), 2u);
    EXPECT_EQ(rec.Rows[0].Date, 20041231);
    EXPECT_EQ(rec.Rows[0].Firm.Text(), "FIRM");
    EXPECT_EQ(rec.Rows[0].Kind.Text(), "CLEAN");
    EXPECT_EQ(rec.Rows[0].Accountants.Text(), "ZHANG");
    EXPECT_EQ(rec.Rows[0].Explanation, "EXPLAINED");
    EXPECT_EQ(rec.Rows[1].Firm.Text(), "FIRM2");
    EXPECT_EQ(rec.Rows[1].Explanation, "");
}

TEST(RelatedTradesFile, RowsKeepTheirOwnUnit) {
    Body file(9, 16);
    file.I32(5).U16(2);
    file.I32(20070315).Text(11, "WAN").Text(201, "PARTY").Text(101, "REL").Text(101, "GOODS").F64(1234.5);
    Counted16(file, "CONTENT");
    file.I32(20070316).Text(11, "YUAN").Text(201, "PARTY2").Text(101, "REL2").Text(101, "LOAN").F64(0);
    Counted16(file, "");
    TStockGLJYData rec;
    TStockGLJYFile::LoadFromStream(file, rec);
    ASSERT_EQ(rec.Rows.size(), 2u);
    EXPECT_EQ(rec.Rows[0].Date, 20070315);
    EXPECT_EQ(rec.Rows[0].Unit.Text(), "WAN");
    EXPECT_EQ(rec.Rows[0].Party.Text(), "PARTY");
    EXPECT_EQ(rec.Rows[0].Relation.Text(), "REL");
    EXPECT_EQ(rec.Rows[0].TradeKind.Text(), "GOODS");
    EXPECT_EQ(rec.Rows[0].Amount, 1234.5);
    EXPECT_EQ(rec.Rows[0].Content, "CONTENT");
    EXPECT_EQ(rec.Rows[1].Unit.Text(), "YUAN");
}

TEST(IndicatorsFile, EightHundredEightyBytesByOffset) {
    Block body(880);
    body.I32(0, 3).F64(8, 0.45).F64(88, 12.5).F64(96, 10.25).F64(104, 8).F64(440, 9999).F64(696, 62.5)
        .F64(800, 1.5).F64(816, 3.5).Text(824, 56, "PLAN");
    Body file(15, 23);
    file.Add(body);
    TStockCWZBData rec;
    TStockCWZBFile::LoadFromStream(file, rec);
    EXPECT_EQ(rec.Stamp1, 3);
    EXPECT_EQ(rec.At(8), 0.45);    // 每股收益
    EXPECT_EQ(rec.At(88), 12.5);   // 净资产收益率, this report
    EXPECT_EQ(rec.At(104), 8);     // ... two years earlier
    EXPECT_EQ(rec.At(440), 9999);  // 主营业务可靠性比例
    EXPECT_EQ(rec.At(696), 62.5);  // 资产负债率
    EXPECT_EQ(rec.At(816), 3.5);   // 资产可靠性系数, two years earlier
    EXPECT_EQ(rec.DividendPlan.Text(), "PLAN");
}

TEST(ImpairmentFile, TwentyRowsOfThisAndLastYear) {
    Block body(328);
    body.I32(0, 1).F64(8, 123456789).F64(16, 5).F64(8 + 16 * 19, 7).F64(16 + 16 * 19, 9);
    Body file(12, 20);
    file.Add(body);
    TStockJZZBData rec;
    TStockJZZBFile::LoadFromStream(file, rec);
    EXPECT_EQ(rec.Stamp1, 1);
    EXPECT_EQ(rec.Current(0), 123456789);
    EXPECT_EQ(rec.PriorYear(0), 5);
    EXPECT_EQ(rec.Current(19), 7);
    EXPECT_EQ(rec.PriorYear(19), 9);
}

TEST(EquityChangesFile, SixtyTwoDoublesThenFiveSignedCountedTexts) {
    Block values(504);
    values.I32(0, 2).F64(24 + 80 * 1 + 16 * 4, 77).F64(24 + 80 * 1 + 16 * 4 + 8, 66).F64(24 + 80 * 5 + 16, 55);
    Body file(13, 21);
    file.Add(values);
    file.Counted("STOCK").I32(-5).Counted("").Counted("SURPLUS").Counted("PROFIT");
    TStockQYZJData rec;
    TStockQYZJFile::LoadFromStream(file, rec);
    EXPECT_EQ(rec.Stamp1, 2);
    EXPECT_EQ(rec.Current(1, 4), 77);  // 资本公积 期末数
    EXPECT_EQ(rec.PriorYear(1, 4), 66);
    EXPECT_EQ(rec.Current(5, 1), 55);  // 股东权益合计 期初数
    EXPECT_EQ(rec.Reasons, (std::array<std::string, 5>{"STOCK", "", "", "SURPLUS", "PROFIT"}));

    // A length beyond the file gives what remains, and nothing after it.
    Body cut(13, 21);
    cut.Add(values).Counted("A").U32(1000).Add(Bytes{'X', 'Y'});
    TStockQYZJData shortRec;
    TStockQYZJFile::LoadFromStream(cut, shortRec);
    EXPECT_EQ(shortRec.Reasons, (std::array<std::string, 5>{"A", "XY", "", "", ""}));
}

TEST(InventoryAndAgeingFiles, CountedRowsOfOneHundredFortyFourAndOneHundredFiftyTwoBytes) {
    Body inventory(11, 19);
    inventory.I32(1).I32(2).U16(2);
    inventory.Add(Block(144).Text(0, 101, "RAW").Text(101, 11, "YUAN").F64(112, 1).F64(120, 2).F64(128, 3).F64(136, 4));
    inventory.Add(Block(144).Text(0, 101, "GOODS").F64(136, 8));
    TStockCHMXData stock;
    TStockCHMXFile::LoadFromStream(inventory, stock);
    ASSERT_EQ(stock.Rows.size(), 2u);
    EXPECT_EQ(stock.Rows[0].Name.Text(), "RAW");
    EXPECT_EQ(stock.Rows[0].Note.Text(), "YUAN");
    EXPECT_EQ(stock.Rows[0].OpeningAmount, 1);
    EXPECT_EQ(stock.Rows[0].OpeningProvision, 2);
    EXPECT_EQ(stock.Rows[0].ClosingAmount, 3);
    EXPECT_EQ(stock.Rows[0].ClosingProvision, 4);
    EXPECT_EQ(stock.Rows[1].ClosingProvision, 8);
    // The inventory decoder empties its record for a file of another kind.
    TStockCHMXFile::LoadFromStream(Body(11, 22).I32(1), stock);
    EXPECT_EQ(stock, TStockCHMXData{});

    Body ageing(14, 22);
    ageing.I32(1).I32(2).U16(1);
    ageing.Add(Block(152).Text(0, 104, "ONE YEAR").F64(104, 1000).F64(112, 40).F64(120, 10).F64(128, 800).F64(136, 50)
                   .F64(144, 8));
    TStockZLFXData rows;
    TStockZLFXFile::LoadFromStream(ageing, rows);
    ASSERT_EQ(rows.Rows.size(), 1u);
    EXPECT_EQ(rows.Rows[0].Bracket.Text(), "ONE YEAR");
    EXPECT_EQ(rows.Rows[0].Values, (std::array<double, 6>{1000, 40, 10, 800, 50, 8}));
}

}  // namespace

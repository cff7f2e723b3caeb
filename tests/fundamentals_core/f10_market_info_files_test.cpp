// Market-information files against hand-written bodies: news channels, rankings, boards, new issues.
#include <gtest/gtest.h>

#include "fundamentals/core/decoders/MarketInfoFiles.h"
#include "fundamentals_core/BodyFixture.h"

using namespace f10;
using namespace f10test;

// The second and third UInt32 of the body are the period type and the row count. Each row is a
// 4-byte period followed by a 256-byte text field, so 4 + 256 = 260, and the second row decodes
// correctly only if the first consumed exactly that.
TEST(F10MarketInfo, FileListRowsOf260BytesAndPeriodTexts) {
    TNewsFileListData rec;
    TIndexNewsFile::LoadFileList(Body(81, 96).U32(1).U32(1).U32(2).Add(Block(260).I32(0, 200715).Text(4, 256, "week"))
                                     .Add(Block(260).I32(0, 200714)),
                                 rec);
    EXPECT_EQ(rec.PeriodType, 1u);
    ASSERT_EQ(rec.Periods.size(), 2u);
    EXPECT_EQ(rec.Periods[0].Period, 200715);
    EXPECT_EQ(rec.Periods[0].Text.Text(), "week");
    EXPECT_EQ(rec.Periods[1].Period, 200714);

    // The type decides how the digits of the period are split: 200715 as type 1 is year 2007 and
    // week 15, while 200702 as type 3 ends in the quarter. Days keep their leading zeros (04月15日)
    // but months do not (4月). Type 9 stands for a type without wording of its own and reads as a
    // month.
    struct Case {
        std::uint32_t type;
        std::int32_t period;
        const char* text;
    } cases[] = {
        {0, 20070415, "2007年04月15日"}, {1, 200715, "2007年 第15周"}, {2, 200704, "2007年4月"},
        {3, 200702, "2007年 第2季度"},   {4, 2007, "2007年"},          {9, 200711, "2007年11月"},
    };
    for (const auto& c : cases) EXPECT_EQ(NewsPeriodText(c.type, c.period), c.text) << c.type;
}

TEST(F10MarketInfo, TitleRowsOf1040BytesWithTheirDateTime) {
    // 2008-01-02 15:00 is 39449 days after 1899-12-30, plus 0.625.
    Block title(1040);
    // The fields end at 4, 260, 516 and 1028, and the double fills 1032 to 1040. Bytes 516 to 771
    // and 1028 to 1031 are left unset here, so a decoder that packed the fields together would
    // read Note and DateTime from the wrong place.
    title.I32(0, 20081).Text(4, 256, "author").Text(260, 256, "title").Text(772, 256, "note").F64(1032, 39449.625);
    TTitlesData rec;
    TIndexNewsFile::LoadTitles(Body(81, 97).U32(1).U32(0).U32(1).Add(title), rec);
    ASSERT_EQ(rec.Titles.size(), 1u);
    EXPECT_EQ(rec.Titles[0].ArticleNo, 20081);
    EXPECT_EQ(rec.Titles[0].Author.Text(), "author");
    EXPECT_EQ(rec.Titles[0].Title.Text(), "title");
    EXPECT_EQ(rec.Titles[0].Note.Text(), "note");
    // Exact comparison works because 0.625, which is 15/24 of a day, has an exact binary form.
    EXPECT_EQ(rec.Titles[0].DateTime, 39449.625);

    // A 32-bit count far beyond the file gives the rows there are.
    TIndexNewsFile::LoadTitles(Body(81, 97).U32(1).U32(0).U32(0x7FFFFFFF).Add(title), rec);
    // The record still held a title from the first load, so a size of 1 also shows that loading
    // replaces the rows and does not append to them.
    EXPECT_EQ(rec.Titles.size(), 1u);
}

TEST(F10MarketInfo, ArticleTextAndItsTail) {
    TNewsContentData rec;
    TIndexNewsFile::LoadContent(Body(81, 98).U32(1).U32(2).Counted("<p>news</p>").Add(B({1, 2, 3, 4, 5, 6, 7, 8})), rec);
    EXPECT_EQ(rec.Html, "<p>news</p>");
    // The eight bytes after the text are read as one little-endian number: the first byte, 1,
    // becomes the lowest and 8 the highest.
    EXPECT_EQ(rec.Tail, 0x0807060504030201u);
    TIndexNewsFile::LoadContent(Body(81, 98).U32(1).U32(2).U32(0).Zeros(8), rec);
    // The record is reused, so an empty text means the earlier article was overwritten, not merely
    // that nothing was read.
    EXPECT_TRUE(rec.Html.empty()) << "no data";
}

TEST(F10MarketInfo, TradingFileSixListsPerPeriodInTheirFileOrder) {
    // Daily block: the six lists hold 1..6 rows, ranked by their file position; weekly and monthly empty.
    Body file(82, 99);
    file.I32(1).F64(39449.625);
    // A different size for each list makes any swap of two lists visible. Rank carries the origin
    // as list * 100 + row, so 302 is the third row of list 3.
    for (int list = 1; list <= 6; ++list) {
        file.U16(static_cast<std::uint16_t>(list));
        for (int r = 0; r < list; ++r)
            file.Add(Block(80).I32(0, list * 100 + r).Text(4, 7, "600000").Text(11, 21, "name").F32(32, 1.5f).F32(44, 10)
                         .F32(52, 11).F32(60, 9).F64(64, 12345).F64(72, 678.5));
    }
    // The file has 3 periods of 6 lists, 18 counts in all. Six were written above, and the other
    // twelve must be present as zeros.
    for (int list = 0; list < 12; ++list) file.U16(0);

    TIndexTradeData rec;
    TIndexTradeFile::LoadFromStream(file, rec);
    EXPECT_EQ(rec.DataDate, 39449.625);
    const auto& daily = rec.Periods[0];
    // File order: top 沪深, 深市, 沪市, then bottom 沪深, 深市, 沪市.
    EXPECT_EQ(daily.TopBoth.size(), 1u);
    EXPECT_EQ(daily.TopShenzhen.size(), 2u);
    EXPECT_EQ(daily.TopShanghai.size(), 3u);
    EXPECT_EQ(daily.BottomBoth.size(), 4u);
    EXPECT_EQ(daily.BottomShenzhen.size(), 5u);
    EXPECT_EQ(daily.BottomShanghai.size(), 6u);
    EXPECT_EQ(daily.BottomBoth[0].Rank, 400u);
    // Reaching this row correctly means that three counts and the five rows before it were
    // consumed at exactly 80 bytes a row.
    const TIndexTrade& row = daily.TopShanghai[2];
    EXPECT_EQ(row.Rank, 302u);
    EXPECT_EQ(row.Code.Text(), "600000");
    EXPECT_EQ(row.Change, 1.5f);
    EXPECT_EQ(row.Open, 10);
    EXPECT_EQ(row.Close, 11);
    EXPECT_EQ(row.Low, 9);
    EXPECT_EQ(row.Volume, 12345);
    EXPECT_EQ(row.Amount, 678.5);
    // Comparing with a default-constructed period checks all six lists at once.
    EXPECT_EQ(rec.Periods[1], TIndexMarketTrade{});
    EXPECT_EQ(rec.Periods[2], TIndexMarketTrade{});
}

TEST(F10MarketInfo, TenTopRowsOfBothMarketsAndNothingElse) {
    Body file(82, 99);
    file.I32(1).F64(0).U16(10);
    for (int r = 1; r <= 10; ++r) file.Add(Block(80).I32(0, r));
    // The first list was written above, so 17 empty ones complete the 18 the format holds.
    for (int list = 1; list < 18; ++list) file.U16(0);
    TIndexTradeData rec;
    TIndexTradeFile::LoadFromStream(file, rec);
    EXPECT_EQ(rec.Periods[0].TopBoth.size(), 10u);
    EXPECT_TRUE(rec.Periods[0].BottomBoth.empty() && rec.Periods[0].TopShenzhen.empty());
}

TEST(F10MarketInfo, RankingsBoardsNewIssuesOfTheirRowSizes) {
    TIndexRankData rank;
    // Three lists with UInt16 counts follow the date: both markets, Shenzhen, Shanghai. The empty
    // middle list still has its count, and without it the two Shanghai rows would land in the
    // wrong list.
    TIndexRankFile::LoadFromStream(
        Body(83, 100).I32(1).F64(39449.625).U16(1)
            .Add(Block(44).I32(0, 5).Text(4, 7, "000001").Text(11, 21, "name").F32(32, 10.5f).F32(36, 12).F32(40, -3))
            .U16(0).U16(2).Add(Block(44).I32(0, 1)).Add(Block(44).I32(0, 2)),
        rank);
    ASSERT_EQ(rank.Both.size(), 1u);
    EXPECT_EQ(rank.Both[0].Rank, 5);
    EXPECT_EQ(rank.Both[0].Close, 10.5f);
    EXPECT_EQ(rank.Both[0].Accumulated, 12);
    EXPECT_EQ(rank.Both[0].Change, -3);
    EXPECT_TRUE(rank.Shenzhen.empty());
    EXPECT_EQ(rank.Shanghai.size(), 2u);

    TIndexBoardData boards;
    // The row is a 44-byte name, an Int32 and six doubles from offset 48. Setting only the first
    // and the last, at 48 and 88, pins both ends of that run.
    TIndexBoardFile::LoadFromStream(
        Body(84, 101).U32(1).U32(0).U16(1).Add(Block(96).Text(0, 44, "board").I32(44, 30).F64(48, 1).F64(88, 12.5)),
        boards);
    ASSERT_EQ(boards.Boards.size(), 1u);
    EXPECT_EQ(boards.Boards[0].Companies, 30);
    EXPECT_EQ(boards.Boards[0].AverageShares, 1);
    EXPECT_EQ(boards.Boards[0].AverageReturnOnEquity, 12.5);

    TIndexNewStockData stocks;
    // Here the name (21 bytes at 4) comes before the code (7 bytes at 25), the reverse of the
    // ranking rows above.
    TIndexNewStockFile::LoadFromStream(
        Body(85, 102).I32(1).F64(39449.625).U16(1)
            .Add(Block(48).I32(0, 20080110).Text(4, 21, "new").Text(25, 7, "601001").F64(32, 5e4).F64(40, 8.8)),
        stocks);
    EXPECT_EQ(stocks.EndDate, 39449.625);
    ASSERT_EQ(stocks.Stocks.size(), 1u);
    EXPECT_EQ(stocks.Stocks[0].Code.Text(), "601001");
    EXPECT_EQ(stocks.Stocks[0].Price, 8.8);
}

TEST(F10MarketInfo, FinancialRankingSixteenListsWith32BitCounts) {
    Body file(89, 106);
    file.I32(1).U32(0);
    // Eight indicators for Shenzhen are followed by the same eight for Shanghai, so indicator i,
    // counted from 0, sits in lists i + 1 and i + 9. Each row holds eight doubles from 32 to 96,
    // and writing list first and -list last marks both ends.
    for (int list = 1; list <= 16; ++list)
        file.U32(1).Add(Block(96).Text(0, 7, std::to_string(list)).Text(7, 25, "name").F64(32, list).F64(88, -list));
    TIndexFinanceRankData rec;
    TIndexFinanceRankFile::LoadFromStream(file, rec);
    // Net profit growth, the seventh indicator: list 7 for Shenzhen and list 15 for Shanghai.
    ASSERT_EQ(rec.Shenzhen[6].size(), 1u);
    EXPECT_EQ(rec.Shenzhen[6][0].Code.Text(), "7");
    ASSERT_EQ(rec.Shanghai[6].size(), 1u);
    EXPECT_EQ(rec.Shanghai[6][0].Code.Text(), "15");
    // The last list of the file, 16, is the eighth for Shanghai; its values show that nothing
    // slipped along the way.
    EXPECT_EQ(rec.Shanghai[7][0].Indicators.front(), 16);
    EXPECT_EQ(rec.Shanghai[7][0].Indicators.back(), -16);
}

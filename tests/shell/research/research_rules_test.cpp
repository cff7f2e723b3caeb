// The rules of the research windows and the day-history download, as tables of cases.
#include <gtest/gtest.h>

#include "platform/GbText.h"
#include "quote/shell/HistoryDownload.h"
#include "quote/shell/InstitutionStocks.h"
#include "quote/shell/PrivatePlacementWindow.h"

namespace {

using namespace velmora;

// Checks the functions behind the research windows and the download dialog directly, without
// creating a window. Most tests walk a table whose rows pair the inputs with the expected result,
// chosen around the points where a rule changes its outcome. Dates are whole numbers in
// year-month-day form, with 0 for a date never saved. The last tests parse institution documents
// from memory; the position of a list in the result matches its position in kInstitutionChoices,
// so both must keep the same order.
TEST(HistoryStartDate, FollowsTheSavedEndOrGoesBackOneYearButNeverPastTheTradingDate) {
    struct Case {
        std::int32_t saved, trade, start;
    } cases[] = {
        {20260131, 20261214, 20260201},  // the day after the saved end
        {20261130, 20261214, 20261201},
        {20251231, 20261214, 20260101},  // across the year
        {20240228, 20240315, 20240229},  // a leap year's 29 February follows 28 February
        {20230228, 20230315, 20230301},  // ... and a common year's goes on to 1 March
        {20261213, 20261214, 20261214},
        {20261214, 20261214, 20261214},  // the day after the trading date: cut back to it
        {20261220, 20261214, 20261214},
        {0, 20261214, 20251214},         // nothing saved: one year back
        {0, 20240229, 20230228},         // 29 February one year back: 28 February
        {0, 20280229, 20270228},
        {0, 20250301, 20240301},
        {0, 20250228, 20240228},
    };
    for (const Case& c : cases) {
        // The result is a date, and YmdOf turns it back into a number for the table. For a saved
        // 20261214 the next day would be 20261215, which is past the trading date and is therefore
        // cut back to 20261214.
        EXPECT_EQ(YmdOf(HistoryStartDate(c.saved, c.trade)), c.start) << c.saved << " " << c.trade;
    }
}

// Two independent questions decide the plan. Securities are fetched if the start is not after the
// last completed day, and today's bars are added if the end is after it.
TEST(PlanHistoryDownload, CutsTheEndToTheLastCompletedDayAndAddsTodaysBars) {
    struct Case {
        std::int32_t from, to, last;
        bool securities;
        std::int32_t planTo;
        bool today;
        int total;
    } cases[] = {
        {20261201, 20261211, 20261211, true, 20261211, false, 50},  // all history, no today
        {20261201, 20261210, 20261211, true, 20261210, false, 50},
        {20261201, 20261214, 20261211, true, 20261211, true, 51},   // end cut, today added
        {20261211, 20261214, 20261211, true, 20261211, true, 51},
        {20261212, 20261214, 20261211, false, 20261214, true, 1},   // only today's bars
        {20261214, 20261214, 20261211, false, 20261214, true, 1},
    };
    for (const Case& c : cases) {
        // With 50 securities the total is 50, plus 1 for today's bars. From 20261201 to 20261214
        // with 20261211 completed, the end is cut to 20261211 and the total is 51. From 20261212
        // no security is fetched, so the end stays at 20261214 and the total is 1.
        const THistoryDownloadPlan plan = PlanHistoryDownload(c.from, c.to, c.last, 50);
        EXPECT_EQ(plan.fetchSecurities, c.securities) << c.from << "-" << c.to;
        EXPECT_EQ(plan.from, c.from);
        EXPECT_EQ(plan.to, c.planTo) << c.from << "-" << c.to;
        EXPECT_EQ(plan.todayBars, c.today) << c.from << "-" << c.to;
        EXPECT_EQ(plan.total, c.total) << c.from << "-" << c.to;
    }
}

// The highest byte is compared as a whole: 0x13 also has its two lowest bits set but is not
// skipped, and 3 in the lowest byte has no effect. What the lower three bytes hold does not
// matter, as 0x03FFFFFF shows.
TEST(SkippedByHistoryDownload, OnlyThreeInTheHighestByte) {
    struct Case {
        std::uint32_t word;
        bool skipped;
    } cases[] = {{0x03000000u, true}, {0x03FFFFFFu, true}, {0x02000000u, false},
                 {0x13000000u, false}, {0x00000003u, false}, {0u, false}};
    for (const Case& c : cases) {
        common::TTickerbookItem item;
        // The field is signed, while the table uses unsigned words for readable hex; the cast
        // keeps the value, as each word here is below 0x80000000.
        item.historyWord = static_cast<std::int32_t>(c.word);
        EXPECT_EQ(SkippedByHistoryDownload(item), c.skipped) << std::hex << c.word;
    }
}

TEST(PrivatePlacementCells, FundsInTenThousandsAndZerosAsDashes) {
    EXPECT_EQ(PlacementFunds(12345678), "1234");
    // The division cuts off and does not round, so anything under ten thousand shows as 0. Funds
    // keep that 0 and are not turned into a dash.
    EXPECT_EQ(PlacementFunds(9999), "0");
    EXPECT_EQ(PlacementFunds(0), "0");
    struct Case {
        const char* text;
        const char* shown;
    } cases[] = {{"", "-"},        {"0", "-"},     {"0.00", "-"},   {"0.00%", "-"},
                 {"0.01", "0.01"}, {"100", "100"}, {"0.0", "0.0"}, {"12.50%", "12.50%"}};
    // The cell is judged by its text, not by its value: the empty text, "0", "0.00" and "0.00%"
    // become a dash, while "0.0" is passed through unchanged.
    for (const Case& c : cases) EXPECT_EQ(PlacementStockCell(QString::fromUtf8(c.text)), QString::fromUtf8(c.shown));
}

// The entry in the type box and the chart title are separate texts because they differ for two
// types, the third and the last. The list name is the element that ParseInstitutionStocks looks
// for in the document.
TEST(InstitutionChoices, TitlesAndSeriesOfEachType) {
    struct Case {
        const char* item;
        const char* list;
        const char* title;
        const char* first;
    } cases[] = {
        {"机构重仓前15名", "TopMarketValue", "机构重仓前15名", "机构持有总市值(单位：亿元)"},
        {"机构增仓前15名", "TopIncValue", "机构增仓前15名", "较上期增仓市值(单位：亿元)"},
        {"机构新建仓前15名", "TopNewValue", "机构建仓前15名", "机构建仓市值(单位：亿元)"},
        {"机构减仓前15名", "TopDecValue", "机构减仓前15名", "较上期减仓市值(单位：亿元)"},
        {"机构控盘度前15名", "TopShareProp", "机构控盘度前15名", "机构控盘度(单位：%)"},
        {"综合看好前15名", "TopWell", "机构综合看好前15名", "机构家数(单位：家)"},
    };
    // Has to stop the test on a mismatch, since the loop below indexes both tables with the same
    // counter.
    ASSERT_EQ(std::size(cases), kInstitutionChoices.size());
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_STREQ(kInstitutionChoices[i].item, cases[i].item);
        EXPECT_STREQ(kInstitutionChoices[i].list, cases[i].list);
        EXPECT_STREQ(kInstitutionChoices[i].title, cases[i].title);
        EXPECT_STREQ(kInstitutionChoices[i].series[0].title, cases[i].first);
    }
    TInstitutionRank r;
    r.totalValue = 1234567;  // 10 000 yuan
    r.incValue = 20000;
    r.newValue = 30000;
    r.decValue = 40000;
    r.instCount = 17;
    r.shareProp = 12.5f;
    using F = TInstitutionFigure;
    // Amounts are divided by 10000 to get from ten thousands of yuan to hundreds of millions:
    // 1234567 gives 123.4567. The number of institutions and the share percentage are passed on
    // unscaled.
    EXPECT_DOUBLE_EQ(InstitutionFigure(r, F::TotalValue), 123.4567);  // 100 million yuan
    EXPECT_DOUBLE_EQ(InstitutionFigure(r, F::IncValue), 2);
    EXPECT_DOUBLE_EQ(InstitutionFigure(r, F::NewValue), 3);
    EXPECT_DOUBLE_EQ(InstitutionFigure(r, F::DecValue), 4);
    EXPECT_DOUBLE_EQ(InstitutionFigure(r, F::InstCount), 17);
    EXPECT_DOUBLE_EQ(InstitutionFigure(r, F::ShareProp), 12.5);
}

// Entries are taken by position whatever their element is called, here A, Whatever and C, and the
// rank is that position counted from 1. A list with an unknown name is passed over.
TEST(InstitutionStocksXml, RanksFromPositionCutsTextsAndLeavesMissingListsEmpty) {
    const QByteArray xml = QByteArray(R"(<?xml version="1.0" encoding="UTF-8"?>
<InfoData>
  <TopMarketValue>
    <A Code="600000" Name="东泰银行" TotalValue="1234567.5" IncValue="1" NewValue="2" DecValue="3" InstCount="42" ShareProp="12.75"/>
    <Whatever Code="1234567890ABCDEFGH" Name="一二三四五六七八九十一二三四五六七八九十一二" TotalValue="x" InstCount=""/>
  </TopMarketValue>
  <Unknown><B Code="1"/></Unknown>
  <TopWell>
    <C Code="000001" Name="宁和银行" InstCount="7"/>
  </TopWell>
</InfoData>)");
    const std::optional<TInstitutionLists> lists = ParseInstitutionStocks(xml);
    ASSERT_TRUE(lists);
    const auto& top = (*lists)[0];
    ASSERT_EQ(top.size(), 2u);
    EXPECT_EQ(top[0].rank, 1);
    EXPECT_EQ(top[0].code, "600000");
    EXPECT_EQ(top[0].name, QString::fromUtf8("东泰银行"));
    EXPECT_DOUBLE_EQ(top[0].totalValue, 1234567.5);
    EXPECT_DOUBLE_EQ(top[0].incValue, 1);
    EXPECT_DOUBLE_EQ(top[0].newValue, 2);
    EXPECT_DOUBLE_EQ(top[0].decValue, 3);
    EXPECT_EQ(top[0].instCount, 42);
    EXPECT_FLOAT_EQ(top[0].shareProp, 12.75f);
    EXPECT_EQ(top[1].rank, 2);
    // The 18 characters of the code are cut to 15 and the 22 of the name to 19. Characters are
    // counted, not bytes, so a Chinese name is never split inside a character.
    EXPECT_EQ(top[1].code, "1234567890ABCDE");  // 15 characters
    EXPECT_EQ(top[1].name, QString::fromUtf8("一二三四五六七八九十一二三四五六七八九"));  // 19
    // A figure that is no number, like "x", or is empty reads as 0, and the entry is kept.
    EXPECT_EQ(top[1].totalValue, 0);
    EXPECT_EQ(top[1].instCount, 0);
    // A list absent from the document comes out empty and does not make the parse fail.
    for (int missing : {1, 2, 3, 4}) EXPECT_TRUE((*lists)[missing].empty()) << missing;
    ASSERT_EQ((*lists)[5].size(), 1u);
    EXPECT_EQ((*lists)[5][0].instCount, 7);
    // The label puts code and name on two lines and cuts the name once more, to 16 of the 19
    // characters kept.
    EXPECT_EQ(InstitutionLabel(top[1]), QString::fromUtf8("1234567890ABCDE\n一二三四五六七八九十一二三四五六"));
}

TEST(InstitutionStocksXml, NothingWithoutInfoDataAndGbDocumentsReadAsText) {
    EXPECT_FALSE(ParseInstitutionStocks(QByteArray()));
    EXPECT_FALSE(ParseInstitutionStocks("<Other><TopWell/></Other>"));
    EXPECT_FALSE(ParseInstitutionStocks("not xml at all"));
    // One complete entry comes before the break, yet nothing is returned: a document cut short
    // must not pass for a short list.
    EXPECT_FALSE(ParseInstitutionStocks("<InfoData><TopWell><S Code=\"600000\"/><S Co"));  // cut short
    // The name is put in as GB bytes to match the declared encoding, so it comes out right only if
    // the parser honours that declaration.
    const std::string gb = "<?xml version=\"1.0\" encoding=\"gb2312\"?><InfoData><TopIncValue><S Code=\"600000\" Name=\"" +
                           platform::Utf8ToGb("东泰银行") + "\" IncValue=\"5\"/></TopIncValue></InfoData>";
    const std::optional<TInstitutionLists> lists = ParseInstitutionStocks(QByteArray::fromStdString(gb));
    ASSERT_TRUE(lists);
    ASSERT_EQ((*lists)[1].size(), 1u);
    EXPECT_EQ((*lists)[1][0].name, QString::fromUtf8("东泰银行"));
}

}  // namespace

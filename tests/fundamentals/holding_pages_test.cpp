// The top-ten holders, share structure and fund holdings pages: their display rules as tables, and
// the pages offscreen, filled from the HTTP test server's files.
#include <gtest/gtest.h>

#include <cmath>

#include <QBarSet>
#include <QChart>
#include <QComboBox>
#include <QHorizontalBarSeries>
#include <QLabel>
#include <QLocale>
#include <QPieSeries>
#include <QPieSlice>
#include <QStackedBarSeries>
#include <QStackedWidget>
#include <QTest>

#include "fundamentals/ViewerTestSupport.h"
#include "fundamentals/stock/FundHoldingsPage.h"
#include "fundamentals/stock/HoldersPage.h"
#include "fundamentals/stock/ShareStructurePage.h"
#include "fundamentals/viewer/ViewerStyle.h"
#include "fundamentals/viewer/kit/DateCombo.h"
#include "fundamentals/viewer/kit/ListView.h"
#include "fundamentals/viewer/kit/PageChart.h"
#include "fundamentals/viewer/kit/PageFormat.h"
#include "fundamentals_core/F10ItemsHarness.h"
#include "platform/GbText.h"
#include "tools/sim/http/SampleF10Model.h"

using namespace corvane;
using viewertest::ProcessUntil;

namespace {

using viewertest::U;

// Only rank, shares and percent are filled in. The pie rules tested here label slices by position,
// as in 股东1, so no holder needs a name.
f10::TTop10StockHolderRec Holder(int rank, double shares, double percent) {
    f10::TTop10StockHolderRec holder;
    holder.Rank = static_cast<std::uint16_t>(rank);
    holder.Shares = shares;
    holder.Percent = percent;
    return holder;
}

// The company is stored as a length and raw bytes, without a terminator. The length is one byte
// and the copy makes no size check of its own, so pass short names that fit the record's buffer.
f10::TStockJJCCInFundRec Fund(const char* company, double percent) {
    f10::TStockJJCCInFundRec fund;
    fund.Company.Length = static_cast<std::uint8_t>(std::strlen(company));
    std::memcpy(fund.Company.Bytes.data(), company, fund.Company.Length);
    fund.PercentOfTradable = percent;
    return fund;
}

// Builds quarterly rows with the newest first: the quarter-end steps back with each row and the
// year drops after every fourth. With firstYear 2007, row 5 is dated 20060930 and holds 105 and 6.
// The two values rise with the row index, so an expected value tells which row a bar came from.
std::vector<f10::TStockJJCCHistory> Rows(int count, std::uint32_t firstYear) {
    std::vector<f10::TStockJJCCHistory> rows;
    const int mmdd[4] = {1231, 930, 630, 331};
    for (int i = 0; i < count; ++i)
        rows.push_back({(firstYear - i / 4) * 10000 + mmdd[i % 4], 100.0 + i, 1.0 + i});
    return rows;
}

// --- Display rules ------------------------------------------------------------------------------

TEST(HolderRules, PiesTakeTheRestAsOtherAndThePaletteInTurn) {
    // When other is false, no rest slice is expected and otherValue and otherColour are not read.
    struct Case {
        std::vector<double> percents;
        bool other;
        double otherValue;
        int otherColour;
    };
    // The rest takes the palette colour that follows the last holder's, wrapping after 11 entries:
    // three holders give 3, two give 2, and twelve give 12 % 11 = 1. A sum of exactly 100 still
    // yields a rest slice of 0, while a sum above 100 yields none.
    const Case cases[] = {
        {{30, 20, 10}, true, 40, 3},          // a sum of 60 leaves 40
        {{60, 30, 20}, false, 0, 0},          // above 100: no rest
        {{50, 50}, true, 0, 2},               // exactly 100: a rest of 0
        {std::vector<double>(12, 1), true, 88, 1},  // twelve holders: the palette repeats
    };
    for (const Case& c : cases) {
        std::vector<f10::TTop10StockHolderRec> holders;
        // Shares are 1000 times the rank, so the first holder's slice in the top-ten pie must be
        // 1000 whatever the percents are.
        for (std::size_t i = 0; i < c.percents.size(); ++i) holders.push_back(Holder(int(i) + 1, 1000.0 * (i + 1), c.percents[i]));
        const THolderPies pies = HolderPies(holders);
        const std::size_t n = holders.size();
        ASSERT_EQ(pies.top10.size(), n);
        // The in-total pie has one slice per holder plus the rest when there is one. The top-ten
        // pie has no rest, because its whole is the listed holders themselves.
        ASSERT_EQ(pies.inTotal.size(), n + (c.other ? 1 : 0));
        if (c.other) {
            EXPECT_EQ(pies.inTotal.front().label, U("其他"));
            EXPECT_DOUBLE_EQ(pies.inTotal.front().value, c.otherValue);
            EXPECT_EQ(pies.inTotal.front().colour, c.otherColour);
        }
        // The last holder first, in its own palette colour.
        EXPECT_EQ(pies.top10.front().label, QStringLiteral("股东%1").arg(n));
        // Colour follows the holder's own position and not the drawing order. With twelve holders
        // the last one gets 11 % 11 = 0, the same colour as the first holder.
        EXPECT_EQ(pies.top10.front().colour, int((n - 1) % 11));
        EXPECT_EQ(pies.top10.back().label, U("股东1"));
        EXPECT_EQ(pies.top10.back().value, 1000);
    }
    // Without holders the pie stays empty. It does not become one rest slice of 100.
    EXPECT_TRUE(HolderPies({}).inTotal.empty());
    // No slice below zero.
    const THolderPies negative = HolderPies({Holder(1, -5, -3)});
    // Both pies raise a negative input to 0 and keep the holder's slice. The in-total check reads
    // the back of the list because the front is where a rest slice stands.
    EXPECT_EQ(negative.top10.front().value, 0);
    EXPECT_EQ(negative.inTotal.back().value, 0);
    EXPECT_EQ(HolderPalette()[0], 0x60A4F4u);
    EXPECT_EQ(HolderPalette()[10], 0x8CE6F0u);
}

// Formatting rules shared by the pages. A count or average of 0 means no data and reads as a dash,
// and real numbers carry a trailing space that is part of the expected text.
TEST(HolderRules, TextsOfCountsPercentsAndTitles) {
    EXPECT_EQ(HolderCountText(0), U("-"));
    EXPECT_EQ(HolderCountText(58120), U("58,120 "));
    EXPECT_EQ(AverageHoldingText(0), U("-"));
    EXPECT_EQ(AverageHoldingText(23456.5), U("23,456.50 "));
    // The flag turns thousands grouping on or off; the two decimals and the percent sign stay the
    // same.
    EXPECT_EQ(PercentText(1234.5, true), U("1,234.50%"));
    EXPECT_EQ(PercentText(1234.5, false), U("1234.50%"));
    // Twenty distinct characters, so that a cut at the wrong place changes the text. A name is
    // shortened only when it is longer than the limit: 14 characters at a limit of 14 stay whole,
    // while 20 become the first 14 and three dots.
    const QString twenty = U("一二三四五六七八九十甲乙丙丁戊己庚辛壬癸");
    const QString fourteen = twenty.left(14);
    EXPECT_EQ(DetailTitle(twenty, 14), U("【") + fourteen + U("...】"));
    EXPECT_EQ(DetailTitle(fourteen, 14), U("【") + fourteen + U("】"));
    EXPECT_EQ(DetailTitle(twenty, 12), U("【") + twenty.left(12) + U("...】"));
    EXPECT_EQ(DetailTitle(QString(), 14), U("【】"));
    EXPECT_EQ(ValueAxisRange({}, 0.01, 1.05), (std::pair<double, double>{0, 0}));
    // The factors apply to the least and the greatest value, wherever they stand in the list: 100
    // * 0.01 = 1 and 400 * 1.05 = 420.
    const auto [low, high] = ValueAxisRange({200, 100, 400}, 0.01, 1.05);
    EXPECT_DOUBLE_EQ(low, 1);
    EXPECT_DOUBLE_EQ(high, 420);
}

TEST(ShareStructureRules, AmountsAndRatios) {
    struct Case {
        double value;
        const char* amount;
        const char* ratio;
    };
    // The ratio column takes the value as a fraction of one, so 0.25 is 25.00%. Small fractions
    // change unit: 0.001 is still 0.10%, but 0.0005 is written as 0.50‰ so that its digits stay
    // visible. The dash is for zero itself; a nonzero amount that rounds away reads 0.00.
    const Case cases[] = {
        {0, "-", "-"},
        {0.25, "0.25", "25.00%"},
        {0.001, "0.00", "0.10%"},
        {0.0005, "0.00", "0.50‰"},
        {123456789.12, "123,456,789.12", "12,345,678,912.00%"},  // from the double: single precision shows ...792.00
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FormatShareAmount(c.value), U(c.amount)) << c.value;
        EXPECT_EQ(FormatShareRatio(c.value), U(c.ratio)) << c.value;
    }
}

TEST(ShareStructureRules, TreeRowsAndPieSlices) {
    // Amounts are set one by one and need not add up. Index 1, the parent of index 2, stays unset,
    // and the ratio of index 2 is still 600 / 1000 = 60.00%, taken from its own amount and the
    // total.
    f10::TStockGBJGData data;
    data.Date = 20070630;
    data.Amounts[0] = 1000;     // 总股本
    data.Amounts[2] = 600;      // 流通A股
    data.Amounts[3] = 0.0000005;  // 流通B股: shown, but no slice
    data.Amounts[6] = 300;      // 非流通股
    data.Amounts[8] = 300;      // 国家股
    data.Amounts[18] = 100;     // 已发行未上市社会公众股
    const std::vector<TStructureRow> rows = StructureRows(data);
    // There is one row for each of the 24 amounts, in index order, including those that are zero,
    // so a row number is also an index into Amounts.
    ASSERT_EQ(rows.size(), 24u);
    EXPECT_EQ(rows[0].caption, U("总股本"));
    EXPECT_EQ(rows[0].amount, U("1,000.00"));
    EXPECT_EQ(rows[0].ratio, QString());
    EXPECT_EQ(rows[2].ratio, U("60.00%"));
    EXPECT_EQ(rows[3].amount, U("0.00"));
    EXPECT_EQ(rows[5].amount, U("-"));
    EXPECT_EQ(rows[5].ratio, U("-"));
    EXPECT_EQ(rows[23].caption, U("高管股"));
    // These depths define the tree: the root at 0, and the level 1 groups at rows 1, 6 and 18. A
    // row belongs to the nearest earlier row that is one level higher, so moving a row also moves
    // it to another parent.
    const int levels[24] = {0, 1, 2, 2, 2, 2, 1, 2, 3, 3, 3, 3, 3, 2, 2, 2, 2, 2, 1, 2, 3, 3, 3, 2};
    for (int i = 0; i < 24; ++i) EXPECT_EQ(rows[i].level, levels[i]) << i;

    // The proportion pie shows the non-tradable shares as one slice, while the structure pie shows
    // a part of them, 国家股, instead. Neither pie has slices for zero items or for the tiny amount
    // at index 3.
    const TStructurePies pies = StructurePies(data);
    ASSERT_EQ(pies.proportion.size(), 3u);
    EXPECT_EQ(pies.proportion[0].label, U("流通A股  "));
    EXPECT_EQ(pies.proportion[1].label, U("非流通股  "));
    EXPECT_EQ(pies.proportion[2].label, U("未上市公众股  "));
    EXPECT_EQ(pies.proportion[1].colour, pies.proportion[2].colour);  // the same colour, as designed
    ASSERT_EQ(pies.structure.size(), 3u);
    EXPECT_EQ(pies.structure[1].label, U("国家股  "));
    EXPECT_EQ(pies.structure[1].colour, 0x8CE6F0u);
    EXPECT_EQ(pies.structure[2].colour, 0x3AAF3Au);

    // A total of 0: the root in two decimals, zero items "-", other items a ratio of 0‰.
    data.Amounts[0] = 0;
    // With no total there is nothing to divide by, so the ratio becomes 0. For an item that has
    // shares this reads 0.00‰, since zero falls under the per-mille form, and the dash stays
    // reserved for items without shares.
    const std::vector<TStructureRow> noTotal = StructureRows(data);
    EXPECT_EQ(noTotal[0].amount, U("0.00"));
    EXPECT_EQ(noTotal[2].amount, U("600.00"));
    EXPECT_EQ(noTotal[2].ratio, U("0.00‰"));
    EXPECT_EQ(noTotal[4].ratio, U("-"));
}

// The expected order comes from placing each new fund directly behind the first fund of its
// company. The funds of A arrive as 0, 1 and 3: fund 1 goes behind 0, then fund 3 goes between
// them, which gives 0, 3, 1. The funds after the first therefore appear in reverse order of
// arrival.
TEST(FundHoldingRules, FundsStandUnderTheirCompany) {
    const std::vector<f10::TStockJJCCInFundRec> funds = {Fund("A", 1), Fund("A", 2), Fund("B", 3), Fund("A", 4)};
    const std::vector<TFundRow> rows = FundRows(funds);
    ASSERT_EQ(rows.size(), 4u);
    // The fund member is an index into the input list, so the rows are valid only together with
    // the list they were built from.
    EXPECT_EQ(rows[0].fund, 0u);  // F1 keeps its place ...
    EXPECT_EQ(rows[1].fund, 3u);  // ... the latest fund of its company follows it ...
    EXPECT_EQ(rows[2].fund, 1u);
    EXPECT_EQ(rows[3].fund, 2u);  // ... and the other company after the group
    // The company name is shown in the first row of its group only, and it counts as a group head
    // only when more funds follow.
    EXPECT_TRUE(rows[0].companyShown && rows[0].companyHeadsGroup);
    EXPECT_FALSE(rows[1].companyShown || rows[2].companyShown);
    EXPECT_TRUE(rows[3].companyShown);
    EXPECT_FALSE(rows[3].companyHeadsGroup);  // a company of one fund is not bold
}

TEST(FundHoldingRules, PieNeverBelowZero) {
    struct Case {
        std::vector<double> percents;
        double funds, others;
    };
    // Both slices are kept within 0 to 100. Funds of 70 and 50 sum to 120, which is cut to 100 and
    // leaves 0; a sum of -5 is raised to 0 and leaves 100. An empty list still gives two slices.
    const Case cases[] = {{{10, 20, 30}, 60, 40}, {{70, 50}, 100, 0}, {{-5}, 0, 100}, {{}, 0, 100}};
    for (const Case& c : cases) {
        std::vector<f10::TStockJJCCInFundRec> funds;
        for (double p : c.percents) funds.push_back(Fund("A", p));
        const auto slices = FundPie(funds);
        ASSERT_EQ(slices.size(), 2u);
        EXPECT_EQ(slices[0].first, U("基金持仓 "));
        EXPECT_EQ(slices[1].first, U("非基金持仓"));
        EXPECT_DOUBLE_EQ(slices[0].second, c.funds);
        EXPECT_DOUBLE_EQ(slices[1].second, c.others);
    }
}

// The two history charts read the same newest-first rows from opposite ends, and each stops at
// twelve.
TEST(FundHoldingRules, HistoryChartsTakeTheirTwelveRowsAndColours) {
    // Fifteen rows are more than either chart takes, so the values show which ones are dropped.
    // The total history uses rows 0 to 11, ending at 100 + 11 = 111, or 1 + 11 = 12 for the
    // percents. The single fund's history starts at row 14 with 114 and ends at row 3 with 103.
    const auto rows = Rows(15, 2007);
    const std::vector<TFundBar> total = TotalHistoryBars(rows, false);
    ASSERT_EQ(total.size(), 12u);
    EXPECT_EQ(total[0].label, U("2007.12"));
    EXPECT_EQ(total[11].value, 111);
    EXPECT_EQ(TotalHistoryBars(rows, true)[11].value, 12);
    const std::vector<TFundBar> one = FundHistoryBars(rows);
    ASSERT_EQ(one.size(), 12u);
    EXPECT_EQ(one[0].value, 114);  // the last row first
    EXPECT_EQ(one[11].value, 103);
    struct Case {
        std::uint32_t date;
        unsigned colour;
    };
    // The colour depends on month and day: 0331 and 0930 share one colour, while 0630, 1231 and a
    // date that is no quarter end take the other.
    for (const Case& c : {Case{20070331, 0x25C1FF}, Case{20070930, 0x25C1FF}, Case{20070630, 0xE29650},
                          Case{20071231, 0xE29650}, Case{20070515, 0xE29650}})
        EXPECT_EQ(FundReportColour(c.date), c.colour) << c.date;
}

// --- The pages against the HTTP test server ------------------------------------------------------

class HoldingPagesTest : public ::testing::Test {
protected:
    // This runs before each test body, and so before the test creates its page. The environment is
    // a member of the fixture and already exists at this point.
    void SetUp() override { platform::InstallQtMessageLoop(); }

    // The code table and the configuration are set and the page is shown before the security is
    // chosen. The data arrives later, so the condition has to cover everything the test reads
    // right after this call. The function returns void because ASSERT_TRUE requires it.
    template <class Page>
    void Open(Page& page, const char* code, const std::function<bool()>& filled) {
        page.SetCodeTable(env_.codeTable);
        page.SetConfig(env_.config);
        page.show();
        page.SetInnerCode(env_.InnerCode(code));
        ASSERT_TRUE(ProcessUntil(filled, 30000)) << code;
    }
    // Sends a real mouse click to the middle of a cell, in viewport coordinates, so the page
    // reacts through its own handlers. The row must be laid out and visible, otherwise its
    // rectangle is empty.
    static void Click(TF10ListView* list, int row, int column) {
        const QRect cell = list->visualRect(list->indexFromItem(list->topLevelItem(row), column));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, cell.center());
    }
    // Text in the served files is GB encoded, while the literals in this source are UTF-8. Convert
    // before writing into a file.
    std::string Gb(const char* utf8) const { return platform::Utf8ToGb(utf8); }

    // gtest builds a new fixture, and with it a new environment, for each test. Pages are locals
    // of the test body, so they are destroyed before the environment they were opened with.
    f10test::F10Environment env_;
};

TEST_F(HoldingPagesTest, HoldersPageShowsTheFirstReportDateWithItsChartsAndDetail) {
    THoldersFrame page(f10::THolderKind::All);
    // The holders, the changes and the twelve-period chart are all awaited here, because the
    // checks below read all three without waiting again.
    Open(page, "600000", [&] {
        return page.Holders()->topLevelItemCount() == 10 && page.NewChanges()->topLevelItemCount() == 5 &&
               page.Last12Count()->BarCount() == 12;
    });
    const std::uint32_t first = env_.files.reportDates[0];
    EXPECT_EQ(page.DateCombo()->SelectedDate(), first);
    // The sample model's holders and the profile's holder count.
    const sim::SampleSecurity& share = *env_.market.Find("600000", common::kMarketShanghai);
    // The expected values are computed from the sample model and not read back from the page, so a
    // wrong column or a wrong date shows up as a difference.
    const auto holders = sim::SampleTopHolders(share, sim::SampleHolderList::All, first);
    const double accounts = sim::SampleHolderAccounts(share);
    EXPECT_EQ(page.HolderCount()->text(), HolderCountText(accounts));
    // The average is rounded to two decimals before it is formatted: multiplied by 100, rounded,
    // then divided by 100.
    EXPECT_EQ(page.AverageHolding()->text(),
              AverageHoldingText(std::round(sim::SampleHolderBase(share, sim::SampleHolderList::All) / accounts * 100) / 100));
    EXPECT_EQ(page.Holders()->topLevelItem(0)->text(1), U("1"));
    EXPECT_EQ(page.Holders()->topLevelItem(0)->text(2), QString::fromStdString(holders[0].name));
    EXPECT_EQ(page.Holders()->topLevelItem(0)->text(5), QString::fromStdString(holders[0].type));
    EXPECT_TRUE(page.Holders()->LookOf(page.Holders()->topLevelItem(0), 2).underlined);
    // Slices run opposite to the list, so the front slice is holder 10, and it keeps palette entry
    // 9, the colour of its list position.
    EXPECT_EQ(page.Top10Pie()->Pie()->count(), 10);
    EXPECT_EQ(page.Top10Pie()->Pie()->slices().front()->label(), U("股东10"));
    EXPECT_EQ(page.Top10Pie()->Pie()->slices().front()->color(), WinColor(HolderPalette()[9]));
    EXPECT_EQ(page.NewChangeTitle()->text(),
              U("【") + QString::fromStdString(env_.market.Find("600000", common::kMarketShanghai)->name) + U("】"));
    EXPECT_TRUE(page.NewChangePanel()->isVisible());
    // The last periods: the first period of the file at the right end, axis from 1% of the least.
    EXPECT_TRUE(page.Last12Count()->Model().reversed);
    EXPECT_GT(page.Last12Count()->ValueRange().second, 0);
    // No holder chosen yet: no detail area.
    EXPECT_FALSE(page.DetailPanel()->isVisible());

    // Slice 0 stands for the last row.
    page.ClickSlice(0);
    EXPECT_EQ(page.Holders()->currentItem(), page.Holders()->topLevelItem(9));
    // Only the first five characters of the name are compared, which holds whether or not the
    // title shortens a longer name.
    EXPECT_TRUE(page.HistoryListTitle()->text().startsWith(U("【") + QString::fromStdString(holders[9].name).left(5)))
        << page.HistoryListTitle()->text().toStdString();
    EXPECT_EQ(page.History()->topLevelItemCount(), 3);
    // Its holdings of the market's first two other A shares, where their own lists name it.
    int others = 0, looked = 0;
    // Counts by hand what the page should list: the first two A shares other than this one are
    // searched, and the third candidate ends the loop. The share itself is recognised by address,
    // so share must refer to the market's own element and not to a copy.
    for (const sim::SampleSecurity& other : env_.market.Securities()) {
        if (other.kind != common::kKindAShare || &other == &share) continue;
        if (looked++ == 2) break;
        for (const auto& h : sim::SampleTopHolders(other, sim::SampleHolderList::All, first)) others += h.name == holders[9].name;
    }
    EXPECT_EQ(page.Others()->topLevelItemCount(), others);
    EXPECT_TRUE(page.DetailPanel()->isVisible());
    EXPECT_EQ(page.HistoryChart()->BarCount(), 3);
    EXPECT_TRUE(page.History()->topLevelItem(0)->text(4).endsWith('%'));
    EXPECT_FALSE(page.History()->topLevelItem(0)->text(4).contains(','));

    // Another date empties the list and the detail at once, then fetches that date only.
    const std::string other = "Stock/SDGD/600000/600000_" + std::to_string(env_.files.reportDates[1]) + ".F10";
    page.DateCombo()->setCurrentIndex(1);
    // Qt emits activated only when a user picks an entry, not on setCurrentIndex, so the signal is
    // raised by hand after the index is set.
    emit page.DateCombo()->activated(1);
    ASSERT_TRUE(ProcessUntil([&] { return env_.Gets(other) == 1 && page.Holders()->topLevelItemCount() == 10; }, 30000));
    // The count is taken again after everything has settled, so that a second request arriving
    // late would also be noticed.
    env_.Settle();
    viewertest::Settle();
    EXPECT_EQ(env_.Gets(other), 1u);

    // The chart style and the shown chart stay for the next security.
    page.SetChartStyle(true);
    // Style and page are set before the security changes. The checks after the reload then show
    // that loading new data resets neither of them.
    page.ShowLast12Page(1);
    page.SetInnerCode(env_.InnerCode("600016"));
    ASSERT_TRUE(ProcessUntil([&] { return page.Holders()->topLevelItemCount() == 10; }, 30000));
    EXPECT_EQ(page.Last12Count()->Model().series.at(0).kind, TSeriesKind::Line);
    EXPECT_EQ(page.Last12Average()->Model().series.at(0).kind, TSeriesKind::Line);
    EXPECT_EQ(page.Last12Pages()->currentIndex(), 1);
}

TEST_F(HoldingPagesTest, TradableHoldersPageDiffersByItsPlan) {
    THoldersFrame page(f10::THolderKind::Tradable);
    Open(page, "600000", [&] { return page.Holders()->topLevelItemCount() == 10; });
    EXPECT_EQ(page.Module(), 5);
    EXPECT_EQ(page.Holders()->headerItem()->text(4), U("占流通盘比例"));
    EXPECT_EQ(page.Top10Pie()->Foot(), U("占十大流通股东比例"));
    // Open waited for the holders only, so the changes table needs a wait of its own before its
    // title is read.
    ASSERT_TRUE(ProcessUntil([&] { return page.NewChanges()->topLevelItemCount() == 5; }, 30000));
    EXPECT_TRUE(page.NewChangeTitle()->text().endsWith(U("】最新公告股东变化表")));
    // A slice click does nothing here.
    page.ClickSlice(0);
    // On the page for all holders the same click selects the last row. Here there must be no
    // current row at all.
    EXPECT_EQ(page.Holders()->currentItem(), nullptr);
    // Both pages are of one C++ type, so the holder kind is what has to make them differ.
    THoldersFrame all(f10::THolderKind::All);
    EXPECT_FALSE(page.SameClassAs(all));
}

TEST_F(HoldingPagesTest, HoldersWithoutEntriesAndAShortFile) {
    // A file announcing three holders but carrying one, and no shareholders counted.
    sim::F10FileWriter f(0, 2);
    // The body is a plain sequence of values without names, so the order of these calls is the
    // format. The holder count is 3, and the single record that follows has rank 1, a name, 1000
    // shares, 60 percent and a type.
    auto& b = f.Body();
    b.U32(1);
    b.F64(0);
    b.F64(0);
    b.F64(0);
    b.F64(0);
    b.U16(3);
    b.U16(1);
    f.Text(Gb("唯一股东"), 101);
    b.F64(1000);
    b.F64(60);
    f.Text(Gb("流通A股"), 51);
    b.U16(0);
    b.U16(0);
    // The file has to be in place before the page opens. It is the one for the first report date,
    // which is the date the page loads by default.
    f.Save(env_.ServerFile("Stock/SDGD/600000/600000_" + std::to_string(env_.files.reportDates[0]) + ".F10"));
    THoldersFrame page(f10::THolderKind::All);
    // The announced count decides the number of rows, so three rows appear although one record
    // exists.
    Open(page, "600000", [&] { return page.Holders()->topLevelItemCount() == 3; });
    EXPECT_EQ(page.HolderCount()->text(), U("-"));
    // No rank, holding or part is drawn as 0.
    for (int column : {1, 3, 4}) EXPECT_EQ(page.Holders()->topLevelItem(1)->text(column), U("-")) << column;
    EXPECT_EQ(page.Holders()->topLevelItem(1)->text(2), QString());
    // "其他" is 100 - 60 = 40.
    const auto slices = page.InTotalPie()->Pie()->slices();
    // The rest comes first, followed by the three announced holders. The two without data add
    // nothing to the sum, so the rest is 100 - 60 - 0 - 0.
    ASSERT_EQ(slices.size(), 4);
    EXPECT_EQ(slices.front()->label(), U("其他"));
    EXPECT_DOUBLE_EQ(slices.front()->value(), 40);
    // A holder with neither history nor other holdings: no detail area.
    page.SelectHolder(0);
    EXPECT_FALSE(page.DetailPanel()->isVisible());
}

TEST_F(HoldingPagesTest, ShareStructurePageShowsTheTreeThePiesAndTheHistory) {
    TGBJGFrame page;
    // The sample model's structure of 600000: its total and tradable A shares the profile's.
    const sim::SampleSecurity& share = *env_.market.Find("600000", common::kMarketShanghai);
    const auto amounts = sim::SampleShareStructure(share);
    // Listed, a rights issue, an additional issue, a bonus issue, restricted shares listed.
    const auto changes = sim::SampleCapitalChanges(env_.market, share, false);
    // The total is compared with the model as well as the row count, because a root row can exist
    // before its amounts are filled in.
    Open(page, "600000", [&] {
        return page.Structure()->topLevelItemCount() == 1 && page.Structure()->topLevelItem(0)->text(1) == AmountText(amounts[0], 2) &&
               page.History()->topLevelItemCount() == static_cast<int>(changes.size());
    });
    QTreeWidgetItem* root = page.Structure()->topLevelItem(0);
    // The three children are the level 1 groups: tradable, non-tradable, and issued but unlisted
    // shares.
    ASSERT_EQ(root->childCount(), 3);
    QTreeWidgetItem* tradable = root->child(0);
    EXPECT_EQ(tradable->text(0), U("流通股"));
    EXPECT_EQ(tradable->text(2), AmountText(amounts[1] / amounts[0] * 100, 2) + '%');
    EXPECT_EQ(tradable->child(0)->text(1), AmountText(amounts[2], 2));
    EXPECT_EQ(root->child(2)->text(1), U("-"));  // no issued but unlisted shares
    EXPECT_EQ(root->foreground(0).color(), QColor(Qt::red));
    EXPECT_EQ(tradable->foreground(0).color(), QColor(Qt::blue));
    // The tree cannot be collapsed.
    root->setExpanded(false);
    EXPECT_TRUE(root->isExpanded());
    EXPECT_EQ(page.ProportionPie()->Pie()->count(), 5);  // A, B, H, other, non-tradable
    EXPECT_EQ(page.StructurePie()->Pie()->count(), 9);   // A, B, H, other, three founders, raised, transferred
    // The history list runs last row first.
    EXPECT_EQ(page.History()->topLevelItem(0)->text(1), U("　首次公开发行上市"));

    // Report dates: the other date list once; the history's columns renamed.
    const std::string reportDates = "Stock/GBJG/600000/600000_ReportDates.F10";
    page.DateTypeCombo()->setCurrentIndex(1);
    emit page.DateTypeCombo()->activated(1);
    // Choosing the same date type a second time must not fetch its list again, which is why the
    // count below stays at one.
    emit page.DateTypeCombo()->activated(1);
    page.HistoryTypeCombo()->setCurrentIndex(1);
    emit page.HistoryTypeCombo()->activated(1);
    env_.Settle();
    viewertest::Settle();
    EXPECT_EQ(env_.Gets(reportDates), 1u);
    EXPECT_EQ(page.History()->headerItem()->text(0), U("报告日期"));
    EXPECT_EQ(page.History()->headerItem()->text(1), U("报告类型"));
    ASSERT_TRUE(ProcessUntil([&] { return page.History()->topLevelItemCount() == 4 &&
                                          page.History()->topLevelItem(0)->text(1) == U("　定期报告"); }, 30000));
}

// The captions over the snapshot say which one it is: the newest, or a past date's with that date,
// by change dates and by report dates.
TEST_F(HoldingPagesTest, ShareStructureCaptionsNameThePastDateShown) {
    TGBJGFrame page;
    const sim::SampleSecurity& share = *env_.market.Find("600000", common::kMarketShanghai);
    const auto amounts = sim::SampleShareStructure(share);
    // More than one date is required because entry 1 of the date list is used below as the past
    // date.
    Open(page, "600000", [&] {
        return page.DateCombo()->count() > 1 && page.Structure()->topLevelItemCount() == 1 &&
               page.Structure()->topLevelItem(0)->text(1) == AmountText(amounts[0], 2);
    });
    // Both rounds use the same page and the order matters: the page opens on change dates, and
    // only the second round switches it. Each round ends on the newest date again.
    for (const int dateType : {0, 1}) {
        SCOPED_TRACE(dateType == 0 ? "change dates" : "report dates");
        if (dateType == 1) {
            page.DateTypeCombo()->setCurrentIndex(1);
            emit page.DateTypeCombo()->activated(1);
            env_.Settle();
            viewertest::Settle();
            // A root without a total reads 0.00, so any other text means that the snapshot for the
            // new date type has arrived.
            ASSERT_TRUE(ProcessUntil([&] { return page.DateCombo()->count() > 1 && page.Structure()->topLevelItem(0)->text(1) != U("0.00"); }, 30000));
        }
        EXPECT_EQ(page.TableCaption()->text(), U(" 最新股本结构表 "));
        EXPECT_EQ(page.StructurePie()->Model().title, U(" 最新股本结构图 "));
        // A past date: its snapshot under captions that name it.
        const QString past = page.DateCombo()->itemText(1);
        // Read before the past date is chosen, and separately for each date type, to recognise the
        // newest snapshot when it comes back.
        const QString newestTotal = page.Structure()->topLevelItem(0)->text(1);
        page.DateCombo()->setCurrentIndex(1);
        emit page.DateCombo()->activated(1);
        ASSERT_TRUE(ProcessUntil([&] { return page.TableCaption()->text() != U(" 最新股本结构表 "); }, 30000));
        EXPECT_EQ(page.TableCaption()->text(), U(" 股本结构表（") + past + U("） "));
        EXPECT_EQ(page.StructurePie()->Model().title, U(" 股本结构图（") + past + U("） "));
        // Back to the newest.
        page.DateCombo()->setCurrentIndex(0);
        emit page.DateCombo()->activated(0);
        // Caption and total are awaited together, so the new caption alone is not taken for the
        // return of the old figures.
        ASSERT_TRUE(ProcessUntil([&] { return page.TableCaption()->text() == U(" 最新股本结构表 ") &&
                                              page.Structure()->topLevelItem(0)->text(1) == newestTotal; }, 30000));
        EXPECT_EQ(page.StructurePie()->Model().title, U(" 最新股本结构图 "));
    }
}

TEST_F(HoldingPagesTest, FundHoldingsPageGroupsFundsAndOpensAFundsHistory) {
    TJJCCFrame page;
    Open(page, "600000", [&] { return page.Funds()->topLevelItemCount() == 5; });
    TF10ListView* funds = page.Funds();
    // The funds among the share's holders, of two companies in turn: the first company's funds 1,
    // 5 and 3, then the other's 2 and 4 (the page's order within a company).
    const sim::SampleSecurity& share = *env_.market.Find("600000", common::kMarketShanghai);
    const auto holders = sim::SampleFundHolders();
    ASSERT_EQ(holders.size(), 5u);
    // The length is passed explicitly, so the conversion does not depend on a terminating zero.
    const auto name = [&](std::size_t i) { return QString::fromUtf8(holders[i].data(), static_cast<int>(holders[i].size())); };
    QStringList order;
    for (int r = 0; r < 5; ++r) order << funds->topLevelItem(r)->text(1);
    // This is the insertion order of FundRows on alternating companies: 0, then 2 behind it, then
    // 4 between them, giving 0, 4, 2; the other company gives 1, 3.
    EXPECT_EQ(order, (QStringList{name(0), name(4), name(2), name(1), name(3)}));
    EXPECT_EQ(funds->topLevelItem(0)->text(0), U("恒远基金管理有限公司"));
    EXPECT_TRUE(funds->LookOf(funds->topLevelItem(0), 0).bold);
    EXPECT_EQ(funds->LookOf(funds->topLevelItem(0), 0).background, WinColor(0xF7FBFF));
    EXPECT_FALSE(funds->LookOf(funds->topLevelItem(0), 1).bold);
    // Each fund's holding in 10,000 shares and its part of the float.
    const std::uint32_t date = env_.files.reportDates.front();
    const double tradable = sim::SampleHolderBase(share, sim::SampleHolderList::Tradable);
    // The holding as a percent of the float, rounded to two decimals: a fraction of 0.012345
    // becomes 123.45, is rounded to 123 and gives 1.23.
    const auto part = [&](std::size_t i) { return std::round(sim::SampleHolding(share, holders[i], date) / tradable * 10000) / 100; };
    EXPECT_EQ(funds->topLevelItem(0)->text(2), QLocale(QLocale::English).toString(sim::SampleHolding(share, holders[0], date) / 10000, 'f', 2));
    EXPECT_EQ(funds->topLevelItem(0)->text(4), QString::asprintf("%.2f%%", part(0)));
    // The pie: the funds' parts and the rest of the float.
    double held = 0;
    // The already rounded parts are summed, since the pie adds up the percents of the funds.
    // Rounding the sum instead could differ in the last decimal.
    for (std::size_t i = 0; i < holders.size(); ++i) held += part(i);
    const auto slices = page.PercentPie()->Pie()->slices();
    ASSERT_EQ(slices.size(), 2);
    EXPECT_NEAR(slices[0]->value(), held, 1e-9);
    EXPECT_NEAR(slices[1]->value(), 100 - held, 1e-9);
    // The empty check comes first because the cast reads series 0. The cast also relies on the
    // chart being in the amount mode it opens with, where that series is a stacked bar series.
    ASSERT_TRUE(ProcessUntil([&] { return !page.TotalHistory()->chart()->series().isEmpty() &&
                                          static_cast<QStackedBarSeries*>(page.TotalHistory()->chart()->series()[0])
                                                  ->barSets()[0]->count() == 4; }, 30000));

    // The shares cell opens the fund's history right under its row; another cell closes it.
    Click(funds, 1, 2);
    ASSERT_TRUE(page.HistoryPanel()->isVisible());
    // Row 1 shows sample fund 4 and not fund 1, because of the grouping checked above.
    EXPECT_TRUE(page.HistoryTitle()->text().startsWith(U("[") + name(4) + U("]对[")));
    EXPECT_EQ(page.OneHistory()->BarCount(), 6);
    // The panel's position is relative to the page, so the row's corner is mapped from the list to
    // the page before the two are compared.
    const QRect cell = funds->visualItemRect(funds->topLevelItem(1));
    EXPECT_GT(page.HistoryPanel()->y(), funds->mapTo(&page, cell.topLeft()).y());
    Click(funds, 1, 4);
    EXPECT_FALSE(page.HistoryPanel()->isVisible());
    // The amounts and percents of the total history switch with the mode; the mode stays.
    page.SetChartMode(true);
    EXPECT_EQ(page.TotalHistory()->Model().title, U("%             占流通A股比例变化图"));
    page.SetInnerCode(env_.InnerCode("600016"));
    ASSERT_TRUE(ProcessUntil([&] { return page.Funds()->topLevelItemCount() == 5; }, 30000));
    EXPECT_TRUE(page.ChartModePercent());
}

}  // namespace

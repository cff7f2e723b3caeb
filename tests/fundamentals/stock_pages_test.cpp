// The company profile, senior managers, dividends and results pages, offscreen, filled from the
// HTTP test server's files: display rules, clicks, refills and the switch to a security without files.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include <QChart>
#include <QGraphicsScene>
#include <QGraphicsTextItem>
#include <QLabel>
#include <QLocale>
#include <QPieSeries>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTest>

#include "fundamentals/ViewerTestSupport.h"
#include "fundamentals/stock/DividendsPage.h"
#include "fundamentals/stock/HoldersPage.h"
#include "fundamentals/stock/ItemRowsPage.h"
#include "fundamentals/stock/ManagersPage.h"
#include "fundamentals/stock/ProfilePage.h"
#include "fundamentals/stock/ResultsPage.h"
#include "fundamentals/viewer/ViewerStyle.h"
#include "fundamentals/viewer/kit/ListView.h"
#include "fundamentals/viewer/kit/NotePanel.h"
#include "fundamentals/viewer/kit/PageChart.h"
#include "fundamentals_core/F10ItemsHarness.h"
#include "platform/GbText.h"
#include "tools/sim/http/SampleF10Model.h"
#include "support/DrawnCheck.h"

using namespace corvane;
using viewertest::ProcessUntil;

namespace {

using viewertest::Gb;
using viewertest::U;

class StockPagesTest : public ::testing::Test {
protected:
    void SetUp() override { platform::InstallQtMessageLoop(); }

    // Shows the page for a security and waits until `filled` holds.
    template <class Page>
    void Open(Page& page, const char* code, const std::function<bool()>& filled) {
        page.SetCodeTable(env_.codeTable);
        page.SetConfig(env_.config);
        page.show();
        page.SetInnerCode(env_.InnerCode(code));
        ASSERT_TRUE(ProcessUntil(filled, 30000)) << code;
    }
    // Replaces a file of the server's tree.
    void Serve(const std::string& relative, const sim::F10FileWriter& file) { file.Save(env_.ServerFile(relative)); }
    static std::string File(const char* module, const std::string& code, const char* suffix) {
        return std::string("Stock/") + module + "/" + code + "/" + code + suffix;
    }
    static QStringList Column(QTreeWidget* list, int column) {
        QStringList texts;
        for (int i = 0; i < list->topLevelItemCount(); ++i) texts << list->topLevelItem(i)->text(column);
        return texts;
    }
    static void Click(TF10ListView* list, int row, int column) {
        QTreeWidgetItem* item = list->topLevelItem(row);
        const QRect cell = list->visualRect(list->indexFromItem(item, column));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, cell.center());
    }

    f10test::F10Environment env_;
};

// --- Company profile ----------------------------------------------------------------------------

TEST_F(StockPagesTest, ProfileShowsTheFileByItsRules) {
    TGSGKFrame page;
    using L = TGSGKFrame;
    Open(page, "600000", [&] { return !page.Value(L::Stock1, 0, 0).isEmpty(); });
    const sim::SampleSecurity* pufa = env_.market.Find("600000", common::kMarketShanghai);
    EXPECT_EQ(page.Value(L::Stock1, 0, 0), QString::fromStdString(pufa->name));
    EXPECT_EQ(page.Value(L::Stock1, 0, 2), U("600000"));
    EXPECT_EQ(page.ListOf(L::Stock1)->topLevelItem(4)->text(0), U("流通A股(万股)"));
    // The net assets per share of the newest report.
    const double netAssets = sim::SampleNetAssetsPerShare(sim::SampleReportOf(env_.market, *pufa, env_.files.reportDates.front(), false));
    EXPECT_EQ(page.Value(L::Stock1, 2, 2), QString::asprintf("%.2f", netAssets));
    QString emails = QString::fromStdString(sim::SampleCompanyOf(*pufa).email);
    EXPECT_EQ(page.Value(L::Company2, 1, 0), emails.replace(';', ' '));
    // Rows grow with their text: the two addresses wrap in their 207-pixel cell.
    TF10ListView* company2 = page.ListOf(L::Company2);
    EXPECT_GT(company2->visualItemRect(company2->topLevelItem(1)).height(),
              company2->visualItemRect(company2->topLevelItem(0)).height() + 8);
    // The founding, capital and first issue of the share's model.
    const sim::SampleFirstIssue issue = sim::SampleFirstIssueOf(env_.market, *pufa);
    const int founded = sim::SampleFoundingDate(issue);
    EXPECT_EQ(page.Value(L::Company2, 4, 2), QString::asprintf("%d年%02d月%02d日", founded / 10000, founded / 100 % 100, founded % 100));
    EXPECT_EQ(page.Value(L::Company2, 2, 2), QLocale(QLocale::English).toString(double(pufa->totalShares), 'f', 2));
    EXPECT_EQ(page.Value(L::Company3, 0, 0), QString::asprintf("公司于%d年经批准设立，总部设在上海。%d年在上海证券交易所上市。", founded / 10000,
                                                               issue.listingDate / 10000));
    EXPECT_EQ(page.Value(L::First, 0, 2),
              QString::asprintf("%d年%02d月%02d日", issue.issueDate / 10000, issue.issueDate / 100 % 100, issue.issueDate % 100));
    // The lottery rate of the share's first issue, in percent (a rate of 0 would be drawn "-").
    TF10ListView* first = page.ListOf(L::First);
    ASSERT_GT(issue.lotteryRate, 0);
    EXPECT_EQ(page.Value(L::First, 2, 4), QString::asprintf("%.2f%%", issue.lotteryRate));
    EXPECT_EQ(first->LookOf(first->topLevelItem(2), 5).shown, QString::asprintf("%.2f%%", issue.lotteryRate));
    // "查看详情" and a non-empty latest notice are links; label columns are in the band colour.
    TF10ListView* stock1 = page.ListOf(L::Stock1);
    EXPECT_TRUE(stock1->LookOf(stock1->topLevelItem(1), 5).underlined);
    EXPECT_FALSE(stock1->LookOf(stock1->topLevelItem(2), 5).underlined);
    EXPECT_EQ(stock1->LookOf(stock1->topLevelItem(0), 2).background, WinColor(kColorBand));
    TF10ListView* stock2 = page.ListOf(L::Stock2);
    EXPECT_TRUE(stock2->LookOf(stock2->topLevelItem(5), 1).underlined);
    EXPECT_FALSE(stock2->LookOf(stock2->topLevelItem(1), 1).underlined);  // empty: "-", no link

    // The hot-topic panel opens from "查看详情" only, and another cell closes it.
    Click(stock1, 0, 1);
    EXPECT_FALSE(page.HotTopics()->isVisible());
    Click(stock1, 1, 5);
    ASSERT_TRUE(page.HotTopics()->isVisible());
    EXPECT_EQ(page.HotTopics()->Memo()->toPlainText(), U("上海本地股;融资融券;沪股通"));
    Click(stock1, 2, 1);
    EXPECT_FALSE(page.HotTopics()->isVisible());
    // Every list shows all its rows: the page is as tall as its sections.
    EXPECT_GE(stock1->height(), stock1->visualItemRect(stock1->topLevelItem(4)).bottom());
}

TEST_F(StockPagesTest, ProfileOfABShareAndOfASecurityWhoseFileFails) {
    TGSGKFrame page;
    using L = TGSGKFrame;
    Open(page, "600000", [&] { return !page.Value(L::Stock1, 0, 0).isEmpty(); });
    // The server has no file of 600016 now: nothing of 600000 may stay on the page.
    std::filesystem::remove(env_.ServerFile(File("GSGK", "600016", "_General.F10")));
    page.SetInnerCode(env_.InnerCode("600016"));
    env_.Settle();
    viewertest::Settle();
    for (int l = 0; l < L::ListCount; ++l) {
        TF10ListView* list = page.ListOf(static_cast<L::List>(l));
        for (int r = 0; r < list->topLevelItemCount(); ++r)
            for (int c = 1; c < list->columnCount(); c += 2) {
                const QString shown = list->LookOf(list->topLevelItem(r), c).shown;
                EXPECT_TRUE(shown == "-" || shown == U("查看详情")) << l << "," << r << "," << c << ": " << shown.toStdString();
            }
    }
    // A B share's tradable shares are B shares.
    const auto bShare = env_.market.Find("900901", common::kMarketShanghai);
    ASSERT_NE(bShare, nullptr);
    page.SetInnerCode(bShare->InnerCode());
    viewertest::Settle();
    EXPECT_EQ(page.ListOf(L::Stock1)->topLevelItem(4)->text(0), U("流通B股(万股)"));
}

TEST_F(StockPagesTest, ProfileHotTopicsBlankShowsNone) {
    // A version (1, 4) file: the 1139-byte identity block, hot topics all blanks.
    sim::F10FileWriter f(16, 24, 1, 4);
    f.Body().I32(1);
    f.Text("ABC", 41);
    f.Text("600000", 7);
    f.Text("", 51);
    f.Text("   ", 256);
    for (int i = 0; i < 1139 - 355; ++i) f.Body().U8(0);
    Serve(File("GSGK", "600000", "_General.F10"), f);
    TGSGKFrame page;
    Open(page, "600000", [&] { return page.Value(TGSGKFrame::Stock1, 0, 0) == "ABC"; });
    Click(page.ListOf(TGSGKFrame::Stock1), 1, 5);
    EXPECT_EQ(page.HotTopics()->Memo()->toPlainText(), U("暂无"));
}

// Each page's own rule decides the no-data picture: a profile stamp of 0, results without rows.
TEST_F(StockPagesTest, NoDataPictureByThePagesRules) {
    sim::F10FileWriter profile(16, 24);
    profile.Body().I32(0);
    profile.Text("ZERO", 41);
    Serve(File("GSGK", "600016", "_General.F10"), profile);
    sim::F10FileWriter results(5, 12);
    results.Body().I32(20261214);
    results.Body().U16(0);
    Serve(File("YJZK", "600016", "_Profits.F10"), results);

    TGSGKFrame profilePage;
    Open(profilePage, "600016", [&] { return profilePage.Value(TGSGKFrame::Stock1, 0, 0) == "ZERO"; });
    EXPECT_TRUE(ProcessUntil([&] { return profilePage.StatusPanel()->isVisible(); }));
    TYJZKFrame resultsPage;
    Open(resultsPage, "600016", [&] { return resultsPage.StatusPanel()->isVisible(); });
    EXPECT_EQ(resultsPage.LastReport()->text(), U("没有数据"));
    // With rows the picture goes.
    TYJZKFrame filled;
    Open(filled, "600000", [&] { return filled.Profits()->topLevelItemCount() > 0; });
    EXPECT_FALSE(filled.StatusPanel()->isVisible());
}

// --- Senior managers ----------------------------------------------------------------------------

TEST(ManagersPage, DateForms) {
    struct Case { std::int32_t value; const char* text; };
    for (const Case c : {Case{2001, "2001年"}, Case{200105, "2001-05"}, Case{20010518, "2001-05-18"}, Case{999, "999年"}})
        EXPECT_EQ(FormatYmdText(c.value), U(c.text)) << c.value;
}

TEST_F(StockPagesTest, ManagersListsCategoriesDatesAndThePersonPanel) {
    TGGRYFrame page;
    Open(page, "600000", [&] { return page.Managers()->topLevelItemCount() > 0; });
    TF10ListView* current = page.Managers();
    // Rows with list byte 0 or 2; category on its first row only; 7 is in neither list.
    EXPECT_EQ(Column(current, 1), (QStringList{U("张明辉"), U("李华"), U("王芳"), U("刘文杰")}));  // 600000's chairman and manager
    EXPECT_EQ(Column(current, 0), (QStringList{U("董事会"), "", U("监事会"), U("高管")}));
    EXPECT_EQ(Column(page.Changes(), 1), (QStringList{U("李华"), U("陈刚")}));
    EXPECT_EQ(Column(page.Changes(), 0), (QStringList{U("董事会"), U("高管")}));
    EXPECT_EQ(Column(current, 4), (QStringList{U("2001-05-18"), U("2001-05"), U("2001年"), U("2015-03-01")}));
    EXPECT_EQ(Column(current, 5), (QStringList{U("不详"), U("不详"), U("不详"), U("不详")}));
    EXPECT_EQ(Column(current, 3), (QStringList{U("120,000"), "", U("5,600"), U("80,000")}));
    EXPECT_EQ(Column(current, 6), (QStringList{U("1,850,000.00"), U("不详"), U("960,000.00"), U("1,620,000.50")}));
    EXPECT_EQ(Column(current, 7), (QStringList{"*", "", "", "*"}));
    EXPECT_EQ(page.DateLabel()->text(), U("（截至2026年12月14日）"));
    EXPECT_TRUE(page.Note()->text().startsWith(U("说明:")));
    const auto name = current->LookOf(current->topLevelItem(0), 1);
    EXPECT_TRUE(name.underlined);
    EXPECT_EQ(current->LookOf(current->topLevelItem(0), 0).background, WinColor(16251903));

    // A name opens the person under the cell; the resume is one paragraph; a post cell closes it.
    Click(current, 0, 1);
    ASSERT_TRUE(page.Detail()->isVisible());
    EXPECT_EQ(page.DetailTitle()->text(), U("张明辉 个人资料"));
    EXPECT_EQ(page.Resume()->topLevelItem(0)->text(1), U("男"));
    EXPECT_EQ(page.Resume()->topLevelItem(0)->text(5), U("1962"));
    EXPECT_EQ(page.ResumeMemo()->toPlainText(), U("经济学博士。曾任某银行行长。"));
    EXPECT_TRUE(page.OtherPostsPart()->isVisible());
    const QRect cell = current->visualItemRect(current->topLevelItem(0));
    EXPECT_GT(page.Detail()->y(), current->mapTo(&page, cell.topLeft()).y());
    Click(current, 0, 2);
    EXPECT_FALSE(page.Detail()->isVisible());
    // Empty resume and concurrent posts hide their parts.
    Click(current, 2, 1);
    ASSERT_TRUE(page.Detail()->isVisible());
    EXPECT_FALSE(page.ResumePart()->isVisible());
    EXPECT_FALSE(page.OtherPostsPart()->isVisible());
    EXPECT_EQ(page.Resume()->topLevelItem(0)->text(1), U("女"));
}

TEST_F(StockPagesTest, ManagersWithoutCurrentManagers) {
    sim::F10FileWriter f(2, 6);
    f.Body().I32(1);
    f.Body().I32(20260101);
    f.Body().U16(1);
    f.Body().U8(1);  // latest changes only
    f.Text(Gb("高管"), 21);
    f.Text(Gb("陈刚"), 21);
    for (int i = 43; i < 2452; ++i) f.Body().U8(0);
    Serve(File("GGRY", "600016", "_Manager.F10"), f);
    TGGRYFrame page;
    Open(page, "600016", [&] { return page.Changes()->topLevelItemCount() > 0; });
    EXPECT_EQ(page.Managers()->topLevelItemCount(), 0);
    EXPECT_EQ(page.Note()->text(), U("本表无数据"));
    EXPECT_TRUE(page.Changes()->isVisible());
}

// --- Dividends and placements ---------------------------------------------------------------------

TEST_F(StockPagesTest, DividendsListsProposalsAndRejectionsAndKeepsTheView) {
    TFHSPFrame page;
    Open(page, "600000", [&] { return page.Dividends()->topLevelItemCount() > 0; });
    // The leading proposal with nothing paid, two paid years, a rejected one and an older paid
    // year; the year paying nothing is not listed.
    EXPECT_EQ(Column(page.Dividends(), 0), (QStringList{U("2025(预案)"), "2024", "2023", U("2022(股东大会未通过)"), "2020"}));
    // The cash of each year a part of the year's earnings; the shares given in one of the paid years.
    const auto dividends = sim::SampleDividendsOf(env_.market, *env_.market.Find("600000", common::kMarketShanghai), env_.market.TradeDate() / 10000, false);
    const auto cash = [&](std::size_t row) { return QString::asprintf("%.2f", dividends[row].cash); };
    EXPECT_EQ(Column(page.Dividends(), 1), (QStringList{U("不分配不转增"), cash(1), cash(2), cash(3), cash(5)}));
    for (int row : {1, 2}) {
        EXPECT_EQ(page.Dividends()->topLevelItem(row)->text(2), QString::asprintf("%.2f", dividends[row].bonus));
        EXPECT_EQ(page.Dividends()->topLevelItem(row)->text(3), QString::asprintf("%.2f", dividends[row].reserve));
    }
    // Its announcement on the company's own day of the model.
    const std::int32_t announced = dividends[1].announced;
    ASSERT_GT(announced, dividends[1].year * 10000 + 1231);
    EXPECT_EQ(page.Dividends()->topLevelItem(1)->text(4),
              QString::asprintf("%04d-%02d-%02d", announced / 10000, announced / 100 % 100, announced % 100));
    EXPECT_EQ(page.Dividends()->LookOf(page.Dividends()->topLevelItem(0), 4).shown, "-");
    // One additional issue: its column fills the list beside the labels; a ratio of 0 is drawn "-".
    TF10ListView* issues = page.Additional();
    ASSERT_EQ(issues->columnCount(), 2);
    EXPECT_EQ(issues->columnWidth(1), (issues->width() - 120) - 2);
    EXPECT_EQ(issues->topLevelItem(0)->text(0), U("增发年度"));
    const double added = sim::SampleAdditionalIssuesOf(env_.market, *env_.market.Find("600000", common::kMarketShanghai)).front().shares;
    EXPECT_EQ(issues->topLevelItem(2)->text(1), QLocale(QLocale::English).toString(added, 'f', 2) + U("万股"));
    EXPECT_EQ(issues->LookOf(issues->topLevelItem(5), 1).shown, "-");
    EXPECT_EQ(issues->topLevelItem(10)->text(1), "-");
    EXPECT_TRUE(page.RightsSection()->isVisible());
    EXPECT_EQ(Column(page.Schemes(), 1).front(), QString::fromStdString(sim::SampleSchemeText(dividends[1])));

    // The by-year view stays chosen when the data come again.
    page.ByYearButton()->click();
    EXPECT_EQ(page.Views()->currentIndex(), 1);
    page.RefreshData();
    env_.Settle();
    viewertest::Settle();
    EXPECT_EQ(page.Views()->currentIndex(), 1);
    EXPECT_TRUE(page.ByYearButton()->isChecked());
    // The schemes of the years the table lists carried out: the year paying nothing is not there either.
    EXPECT_EQ(Column(page.Schemes(), 0), (QStringList{U("2024年"), U("2023年"), U("2020年")}));
}

TEST_F(StockPagesTest, DividendsHideEmptySectionsAndScrollManyIssues) {
    sim::F10FileWriter f(17, 25);
    f.Body().I32(1);
    f.Body().U16(0);  // no dividends
    f.Body().U16(0);  // no rights issues
    f.Body().U16(4);  // four additional issues
    for (int k = 0; k < 4; ++k) {
        f.Body().I32(2010 + k);
        f.Text(Gb("人民币普通股"), 108);
        for (int i = 0; i < 6; ++i) f.Body().F64(100 + k);
        for (int i = 0; i < 4; ++i) f.Body().I32(20100101 + k * 10000);
        f.Text(Gb("余额包销"), 101);
        f.Text(Gb(k == 1 ? "预案" : "实施"), 67);
    }
    f.Body().U16(0);
    Serve(File("FHSP", "600016", "_Bonus.F10"), f);
    TFHSPFrame page;
    Open(page, "600016", [&] { return page.Additional()->columnCount() == 5; });
    EXPECT_EQ(page.Dividends()->topLevelItemCount(), 0);
    EXPECT_FALSE(page.RightsSection()->isVisible());
    EXPECT_EQ(page.RightsSection()->height(), 0);
    for (int k = 1; k <= 4; ++k) EXPECT_EQ(page.Additional()->columnWidth(k), 150);
    EXPECT_EQ(page.Additional()->topLevelItem(0)->text(2), U("2011(预案)"));
    EXPECT_EQ(page.Additional()->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
}

// Only the leading row may stand for a proposal: a later one is not listed, whatever it pays, nor
// a year paying nothing.
TEST_F(StockPagesTest, DividendsListOnlyTheLeadingProposal) {
    struct Row {
        int year;
        double cash;
        const char* status;
    };
    const Row rows[] = {{2025, 0, "预案"}, {2024, 3.5, "实施"}, {2023, 2.1, "预案"}, {2022, 0, "实施"}, {2021, 1.2, "实施"}};
    sim::F10FileWriter f(17, 25);
    f.Body().I32(1);
    f.Body().U16(static_cast<std::uint16_t>(std::size(rows)));
    for (const Row& r : rows) {
        f.Body().I32(r.year);
        f.Body().I32(0);
        for (double amount : {r.cash, 0.0, 0.0}) f.Body().F64(amount);
        for (int i = 0; i < 5; ++i) f.Body().I32(0);
        f.Text(Gb(r.status), 28);
    }
    for (int list = 0; list < 3; ++list) f.Body().U16(0);  // no rights, additional issues or schemes
    Serve(File("FHSP", "600016", "_Bonus.F10"), f);
    TFHSPFrame page;
    Open(page, "600016", [&] { return page.Dividends()->topLevelItemCount() > 0; });
    EXPECT_EQ(Column(page.Dividends(), 0), (QStringList{U("2025(预案)"), "2024", "2021"}));
}

TEST(DividendRules, YearWithStatus) {
    struct Case { const char* status; const char* text; };
    for (const Case c : {Case{"预案", "2025(预案)"}, Case{"董事会预案", "2025(董事会预案)"}, Case{"股东大会未通过", "2025(股东大会未通过)"},
                         Case{"实施", "2025"}, Case{"", "2025"}})
        EXPECT_EQ(YearWithStatus(2025, U(c.status)), U(c.text)) << c.status;
}

// --- Results overview -----------------------------------------------------------------------------

TEST(ResultsRules, LatestReportSelectsTheFilter) {
    auto rows = [](std::initializer_list<std::int32_t> dates) {
        std::vector<f10::TStockYJZK> out;
        for (std::int32_t d : dates) out.push_back({d, 0, 0, 0});
        return out;
    };
    struct Case { std::vector<f10::TStockYJZK> rows; int filter; const char* label; };
    const Case cases[] = {
        {rows({20030630, 20031231, 20040331, 20040630}), 2, "2004年中报"},
        {rows({20040331}), 1, "2004年一季季报"},
        {rows({20040930, 20031231}), 3, "2004年三季季报"},
        {rows({20031231}), 4, "2003年年报"},
        {rows({20031231, 20041015}), 0, "2004年"},
        {rows({}), 0, "没有数据"},
    };
    for (const Case& c : cases) {
        const TLatestReport latest = LatestReport(c.rows);
        EXPECT_EQ(latest.filter, c.filter) << c.label;
        EXPECT_EQ(latest.label, U(c.label));
    }
}

TEST_F(StockPagesTest, ResultsFilterChartsAndQuarterPie) {
    // The sample share never loses money: results whose 2024 interim lost it, the quarter ends of
    // 2024 to the third quarter of 2026.
    sim::F10FileWriter results(5, 12);
    auto& b = results.Body();
    b.I32(env_.market.TradeDate());
    b.U16(11);
    double yearProfit = 0;
    for (int year = 2024; year <= 2026; ++year)
        for (int quarter = 1; quarter <= 4 && year * 10000 + quarter * 300 + (quarter == 1 || quarter == 4 ? 31 : 30) < 20261001; ++quarter) {
            if (quarter == 1) yearProfit = 0;
            const double period = year == 2024 && quarter == 2 ? -6.0e8 : 4.5e8 + quarter * 3e7;
            yearProfit += period;
            b.I32(year * 10000 + quarter * 300 + (quarter == 1 || quarter == 4 ? 31 : 30));
            b.F64(std::round(yearProfit / 1.0e9 * 100) / 100);
            b.F64(yearProfit);
            b.F64(period);
        }
    Serve("Stock/YJZK/600000/600000_Profits.F10", results);
    TYJZKFrame page;
    Open(page, "600000", [&] { return page.Profits()->topLevelItemCount() > 0; });
    // The latest report is the third quarter of 2026: the third quarters only.
    EXPECT_EQ(page.LastReport()->text(), U("2026年三季季报"));
    EXPECT_EQ(page.PeriodFilter(), 3);
    EXPECT_TRUE(page.FilterButton(3)->isChecked());
    EXPECT_EQ(Column(page.Profits(), 0), (QStringList{U("2024年三季报"), U("2025年三季报"), U("2026年三季报")}));
    EXPECT_EQ(page.ProfitChartTitle()->text(), U("当年累计净利润完成情况"));
    EXPECT_EQ(page.ProfitChart()->BarCount(), 3);

    // All periods: the period's own profit; a negative EPS (2024 interim) is a green bar.
    page.FilterButton(0)->click();
    EXPECT_EQ(page.Profits()->topLevelItemCount(), 11);
    EXPECT_EQ(page.ProfitChartTitle()->text(), U("当期完成净利润图"));
    ASSERT_EQ(page.EarningChart()->BarCount(), 11);
    // Bars run from the last row to the first: bar 9 is 2024-06-30, bar 10 2024-03-31.
    EXPECT_EQ(page.EarningChart()->BarColour(9), WinColor(40720));
    EXPECT_EQ(page.EarningChart()->BarColour(10), WinColor(2241535));
    EXPECT_TRUE(page.Profits()->topLevelItem(1)->text(1).startsWith('-'));

    // A 2025 period: the pie of its four quarters; 2024 lost money in a quarter: the text instead.
    Click(page.Profits(), 4, 0);
    ASSERT_TRUE(page.QuarterPanel()->isVisible());
    EXPECT_EQ(page.QuarterTitle()->text(), U("2025年各季度利润构成"));
    EXPECT_EQ(page.QuarterPie()->Pie()->count(), 4);
    EXPECT_EQ(page.QuarterPie()->Pie()->slices().at(0)->color(), WinColor(14849616));
    EXPECT_TRUE(page.QuarterPie()->isVisible());
    EXPECT_FALSE(page.CannotDraw()->isVisible());
    EXPECT_EQ(Column(page.Quarters(), 0), (QStringList{U("一季"), U("二季"), U("三季"), U("四季")}));
    Click(page.Profits(), 1, 0);
    ASSERT_TRUE(page.QuarterPanel()->isVisible());
    EXPECT_FALSE(page.QuarterPie()->isVisible());
    EXPECT_TRUE(page.CannotDraw()->isVisible());
    EXPECT_EQ(page.Quarters()->topLevelItemCount(), 4);
    // Another column closes the panel.
    Click(page.Profits(), 1, 2);
    EXPECT_FALSE(page.QuarterPanel()->isVisible());
}

// The annual reports' bars of a narrow chart: each figure stands beyond its bar's end, the value
// axis running on for it, and inside the plot area.
TEST_F(StockPagesTest, ResultsFiguresStandBeyondTheirBars) {
    sim::F10FileWriter results(5, 12);
    auto& b = results.Body();
    b.I32(env_.market.TradeDate());
    b.U16(2);
    const double profits[] = {2797.69e6, 3017.12e6};
    for (int i = 0; i < 2; ++i) {
        b.I32(20241231 + i * 10000);
        b.F64(0.95 + i * 0.07);
        b.F64(profits[i]);
        b.F64(profits[i]);
    }
    Serve("Stock/YJZK/600000/600000_Profits.F10", results);
    TYJZKFrame page;
    Open(page, "600000", [&] { return page.Profits()->topLevelItemCount() > 0; });
    ASSERT_EQ(page.PeriodFilter(), 4);  // the annual reports
    for (TPageChart* chart : {page.ProfitChart(), page.EarningChart()}) {
        SCOPED_TRACE(chart->objectName().toStdString());
        ASSERT_TRUE(ProcessUntil([&] { return drawncheck::DrawnPlotTexts(*chart).size() == 2; }, 30000));
        // Where each figure stands against its bar's end, once the chart has laid them out.
        const auto misplaced = [&](int& figures) {
            QStringList wrong;
            figures = 0;
            const QRectF plot = chart->chart()->plotArea();
            QAbstractSeries* bars = chart->chart()->series().front();
            for (QGraphicsItem* item : chart->scene()->items()) {
                auto* text = dynamic_cast<QGraphicsTextItem*>(item);
                if (!text || !text->isVisible() || text->data(TPageChart::kLegendKey).toString() != "mark") continue;
                ++figures;
                const double end = chart->chart()->mapToPosition(QPointF(text->data(TPageChart::kFigureKey).toDouble(), 0), bars).x();
                const QRectF drawn = text->sceneBoundingRect();
                if (drawn.left() <= end) wrong << text->toPlainText() + " inside its bar";
                if (drawn.right() > plot.right() + 0.5) wrong << text->toPlainText() + " past the plot";
            }
            return wrong;
        };
        int figures = 0;
        ProcessUntil([&] { return misplaced(figures).isEmpty() && figures == 2; }, 30000);
        EXPECT_EQ(misplaced(figures).join(", ").toStdString(), "");
        EXPECT_EQ(figures, 2);
        const auto findings = drawncheck::ChartFindings(chart);
        EXPECT_TRUE(findings.empty()) << drawncheck::FindingsText(findings).toStdString();
    }
}

// Earnings kept to three places end on a half cent: the bar beside a row writes the row's figure.
TEST_F(StockPagesTest, ResultsEarningsBarsWriteTheRowsFigures) {
    const double earnings[] = {0.825, 20.025, -6.125, 1.6355};
    sim::F10FileWriter results(5, 12);
    auto& b = results.Body();
    b.I32(env_.market.TradeDate());
    b.U16(static_cast<std::uint16_t>(std::size(earnings)));
    for (int i = 0; i < static_cast<int>(std::size(earnings)); ++i) {
        b.I32(20250331 + i * 300 - (i == 1 || i == 2 ? 1 : 0));
        b.F64(earnings[i]);
        b.F64(1e9);
        b.F64(1e9);
    }
    Serve("Stock/YJZK/600000/600000_Profits.F10", results);
    TYJZKFrame page;
    Open(page, "600000", [&] { return page.Profits()->topLevelItemCount() > 0; });
    page.FilterButton(0)->click();
    ASSERT_EQ(page.Profits()->topLevelItemCount(), 4);
    ASSERT_TRUE(ProcessUntil([&] { return drawncheck::DrawnPlotTexts(*page.EarningChart()).size() == 4; }, 30000));
    // The table's rows top down, the bars too; a figure leaves off the table's trailing zeros.
    QStringList rows;
    for (QString text : Column(page.Profits(), 1)) {
        if (text.contains('.')) while (text.endsWith('0')) text.chop(1);
        if (text.endsWith('.')) text.chop(1);
        rows << text;
    }
    EXPECT_EQ(drawncheck::DrawnPlotTexts(*page.EarningChart()).join(' ').toStdString(), rows.join(' ').toStdString());
}

// The share's pages as a person sees them with the sample files: every date, figure and caption
// whole (the profile's exchange, the results' captions, the inventory's fifth column).
TEST_F(StockPagesTest, PagesDrawEveryTextWhole) {
    struct Case {
        const char* name;
        std::function<std::unique_ptr<TChildBaseFrame>()> make;
    };
    const Case cases[] = {
        {"公司概况", [] { return std::make_unique<TGSGKFrame>(); }},
        {"业绩概况", [] { return std::make_unique<TYJZKFrame>(); }},
        {"分红送股", [] { return std::make_unique<TFHSPFrame>(); }},
        {"存货明细", [] { return std::make_unique<TItemRowsFrame>(TItemRowsKind::Inventory); }},
        {"应收账款账龄", [] { return std::make_unique<TItemRowsFrame>(TItemRowsKind::Ageing); }},
        {"十大股东", [] { return std::make_unique<THoldersFrame>(f10::THolderKind::All); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<TChildBaseFrame> page = c.make();
        // Filled: every shown list has a value in its second column.
        Open(*page, "600000", [&] {
            const auto lists = page->findChildren<TF10ListView*>();
            return !lists.empty() && std::all_of(lists.begin(), lists.end(), [](TF10ListView* list) {
                if (!list->isVisible() || list->columnCount() < 2) return true;
                for (int r = 0; r < list->topLevelItemCount(); ++r)
                    if (!list->topLevelItem(r)->text(1).isEmpty()) return true;
                return false;
            });
        });
        QTest::qWait(0);
        const auto findings = drawncheck::DrawnFindings(page.get());
        EXPECT_TRUE(findings.empty()) << drawncheck::FindingsText(findings).toStdString();
    }
}

}  // namespace

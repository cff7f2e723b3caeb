// The report pages (key indicators, forecast and related parties, impairment and equity changes,
// inventory and ageing): their display rules as tables, and the pages offscreen against the HTTP test server.
#include <gtest/gtest.h>

#include <QLocale>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QPieSeries>
#include <QPlainTextEdit>
#include <QTest>
#include <cmath>
#include <limits>
#include <set>
#include <tuple>

#include "fundamentals/ViewerTestSupport.h"
#include "fundamentals/core/F10Texts.h"
#include "fundamentals/stock/DisclosurePages.h"
#include "fundamentals/stock/IndicatorsPage.h"
#include "fundamentals/stock/ItemRowsPage.h"
#include "fundamentals/stock/YearOnYearPage.h"
#include "fundamentals/viewer/ViewerStyle.h"
#include "fundamentals/viewer/kit/DateCombo.h"
#include "fundamentals/viewer/kit/ListView.h"
#include "fundamentals/viewer/kit/NotePanel.h"
#include "fundamentals/viewer/kit/PageChart.h"
#include "fundamentals/viewer/kit/UnitButton.h"
#include "fundamentals_core/F10ItemsHarness.h"
#include "tools/sim/http/SampleF10Model.h"

using namespace corvane;
using viewertest::ProcessUntil;

namespace {

using viewertest::U;

template <std::size_t N>
void SetText(f10::TTextField<N>& field, const char* text) {
    field.Length = static_cast<std::uint8_t>(std::strlen(text));
    std::memcpy(field.Bytes.data(), text, field.Length);
}

const TIndicatorCell& Cell(const char* caption) {
    for (const TIndicatorCell& cell : IndicatorCells())
        if (U(cell.caption) == U(caption)) return cell;
    ADD_FAILURE() << caption;
    return IndicatorCells().front();
}

f10::TStockCWZBData Indicators(std::initializer_list<std::pair<std::size_t, double>> values) {
    f10::TStockCWZBData data;
    data.Stamp1 = 1;
    for (auto [offset, value] : values) data.Values[f10::TStockCWZBData::ValueIndex(offset)] = value;
    return data;
}

// --- Key indicators -----------------------------------------------------------------------------

TEST(IndicatorRules, TheTableHoldsEveryValueOnceWithItsHint) {
    const auto cells = IndicatorCells();
    ASSERT_EQ(cells.size(), 47u);
    int hints = 0;
    std::set<std::size_t> offsets;
    std::set<std::tuple<int, int, int>> places;
    for (const TIndicatorCell& cell : cells) {
        EXPECT_TRUE(offsets.insert(cell.offset).second) << cell.caption;
        EXPECT_TRUE(places.insert({cell.list, cell.row, cell.column}).second) << cell.caption;
        EXPECT_LT(cell.row, kIndicatorLists[cell.list].rows) << cell.caption;
        // A starred caption has a hint, the others none.
        EXPECT_EQ(U(cell.caption).endsWith('*'), *cell.hint != 0) << cell.caption;
        hints += *cell.hint != 0;
    }
    EXPECT_EQ(hints, 36);
    EXPECT_EQ(Cell("净资产收益率*").offset, 88u);
    EXPECT_EQ(Cell("资产可靠性系数*").offset, 800u);
}

TEST(IndicatorRules, ValueTexts) {
    struct Case {
        const char* caption;
        double value;
        const char* text;
    };
    const Case cases[] = {
        {"每股收益(元)", 0, "0.00"},                     // per-share values keep their zero ...
        {"每股收益(元)", 1234.5, "1,234.50"},
        {"净资产收益率*", 12.5, "12.50%"},               // ... the others carry "%"
        {"净资产收益率*", 0, "0.00%"},                   // drawn "-"
        {"应收款周转(天)*", 45.678, "45.68"},            // the day cells have no "%"
        {"总资产周转率*", 1.5, "1.50%"},
        {"主营业务可靠性比例*", 9999, "-"},              // not available
        {"主营业务可靠性比例*", 9999.01, "9,999.01%"},
        {"关联占用比例*", 9999, "-"},
        {"资产可靠性系数*", 9999, "-"},
        {"净利润率*", 9999, "9,999.00%"},                // 9999 means nothing special elsewhere
        {"资产负债率*", -12.345, "-12.35%"},
    };
    for (const Case& c : cases) {
        const TIndicatorCell& cell = Cell(c.caption);
        EXPECT_EQ(IndicatorText(cell, Indicators({{cell.offset, c.value}})), U(c.text)) << c.caption << " " << c.value;
    }
}

TEST(IndicatorRules, HistoryOfThreeYearsFromTheReportDate) {
    const THistoryView roe = HistoryView(U("净资产收益率*"), 20070630, 12.5, 10.25, 8);
    EXPECT_EQ(roe.title, U("净资产收益率"));
    EXPECT_EQ(roe.footer, U("数据来源：中报"));
    ASSERT_EQ(roe.bars.size(), 3u);
    const std::pair<const char*, double> bars[] = {{"2005年", 8}, {"2006年", 10.25}, {"2007年", 12.5}};
    const unsigned colours[] = {2474495, 14849616, 2474495};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(roe.bars[i].label, U(bars[i].first));
        EXPECT_EQ(roe.bars[i].value, bars[i].second);
        EXPECT_EQ(roe.bars[i].colour, colours[i]);
    }
    const std::vector<std::pair<QString, QString>> rows = {
        {U("2007年"), U("12.50%")}, {U("2006年"), U("10.25%")}, {U("2005年"), U("8.00%")}};
    EXPECT_EQ(roe.rows, rows);

    EXPECT_EQ(HistoryView(U("x"), 20070515, 1, 1, 1).footer, U("数据来源： 05.15"));
    EXPECT_EQ(HistoryView(U("x"), 20071231, 1, 1, 1).footer, U("数据来源：年报"));
    // The figures as the page's cells write them, never through single precision (1,234,567.88%).
    EXPECT_EQ(HistoryView(U("x"), 20071231, 1234567.891, 0, 0).rows[0].second, U("1,234,567.89%"));
}

TEST(IndicatorRules, PieSlicesAreNeverNegative) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        double value;
        std::vector<double> slices;
    };
    const Case cases[] = {
        {62.5, {62.5, 37.5}}, {0, {0, 100}}, {100, {100, 0}}, {-20, {0, 100}}, {130, {100, 0}}, {9999, {}}, {nan, {}},
    };
    for (const Case& c : cases) {
        std::vector<double> slices;
        for (const auto& slice : SharePie(c.value)) slices.push_back(slice.second);
        EXPECT_EQ(slices, c.slices) << c.value;
    }
}

TEST(IndicatorRules, PopupsOpenBelowOrAboveAndStayInside) {
    struct Case {
        QRect cell;
        QPoint list;
        QPoint place;
    };
    const QSize popup(321, 189), area(640, 600);
    const Case cases[] = {
        {QRect(120, 20, 180, 20), QPoint(12, 100), QPoint(132, 140)},   // below the cell, from its left
        {QRect(120, 20, 180, 20), QPoint(12, 420), QPoint(132, 251)},   // no room below: above it
        {QRect(420, 0, 196, 20), QPoint(12, 100), QPoint(307, 120)},    // no room at the right: ends at its right
    };
    for (const Case& c : cases) EXPECT_EQ(PopupPlace(c.cell, c.list, popup, area), c.place) << c.cell.x() << "," << c.list.y();
}

// --- Impairment and equity changes --------------------------------------------------------------

TEST(YearOnYearRules, CaptionsOfTheReportAndTheYearBefore) {
    const std::pair<std::uint32_t, std::pair<const char*, const char*>> cases[] = {
        {0, {"本年数", "上年同期数"}},
        {20061231, {"本年数 (2006-12-31)", "上年同期数 (2005-12-31)"}},
        {20080229, {"本年数 (2008-02-29)", "上年同期数 (-)"}},
    };
    for (const auto& [date, captions] : cases)
        EXPECT_EQ(YearOnYearCaptions(date), (std::pair{U(captions.first), U(captions.second)})) << date;
}

TEST(YearOnYearRules, ImpairmentValuesInTheUnitChosen) {
    f10::TStockJZZBData data;
    data.Values[0] = 123456789;
    data.Values[1] = 40;
    const std::pair<double, const char*> cases[] = {{1, "123,456,789.00"}, {1e4, "12,345.68"}, {1e8, "1.23"}};
    for (const auto& [divisor, text] : cases) EXPECT_EQ(ImpairmentCells(data, divisor)[0][1], U(text)) << divisor;
    // 40 yuan in 亿元 rounds to "0.00", drawn "-" like a zero.
    const auto cells = ImpairmentCells(data, 1e8);
    EXPECT_EQ(cells[0][2], U("0.00"));
    ASSERT_EQ(cells.size(), 20u);
    EXPECT_EQ(cells[19][0], U("八、委托贷款减值准备"));
    EXPECT_EQ(cells[11][0], U("         长期债券投资"));
}

TEST(YearOnYearRules, EquityRowsWithHeadingsAndReasons) {
    f10::TStockQYZJData data;
    data.Values[2 + 10 * 1 + 2 * 4] = 5000;  // 资本公积 期末数
    data.Values[3 + 10 * 1 + 2 * 4] = 4000;
    data.Reasons[0] = "REASON";
    const auto cells = EquityChangesCells(data, 1);
    ASSERT_EQ(cells.size(), 35u);
    EXPECT_EQ(cells[0][0], U("一、股本："));
    EXPECT_EQ(cells[0][1], QString());
    EXPECT_EQ(cells[5][0], U("    变动原因"));
    EXPECT_EQ(cells[5][1], U("REASON"));
    EXPECT_EQ(cells[5][2], U("-"));
    EXPECT_EQ(cells[7][0], U("   期初数"));  // the capital reserve's items have three blanks
    EXPECT_EQ(cells[10][1], U("5,000.00"));
    EXPECT_EQ(cells[10][2], U("4,000.00"));
    EXPECT_EQ(cells[11][1], QString());     // an empty reason stays empty
    EXPECT_EQ(cells[11][2], U("-"));
    EXPECT_EQ(cells[30][0], U("六、股东权益合计："));
    EXPECT_EQ(cells[34][0], U("    期末数"));
}

// --- Inventory and ageing -----------------------------------------------------------------------

f10::TStockZLFX Ageing(const char* bracket, std::array<double, 6> values) {
    f10::TStockZLFX row;
    SetText(row.Bracket, bracket);
    row.Values = values;
    return row;
}

TEST(ItemRowsRules, AgeingTotalsAndShares) {
    f10::TStockZLFXData data;
    data.Rows = {Ageing("A", {1000, 40, 10, 800, 50, 8}), Ageing("B", {1500, 60, 20, 800, 50, 12})};
    const auto cells = AgeingCells(data);
    ASSERT_EQ(cells.size(), 3u);
    EXPECT_EQ(cells[0], (std::array<QString, 7>{U("A"), U("1,000.00"), U("40.00%"), U("10.00"), U("800.00"),
                                                U("50.00%"), U("8.00")}));
    EXPECT_EQ(cells[2], (std::array<QString, 7>{U("合计"), U("2,500.00"), U("100%"), U("30.00"), U("1,600.00"),
                                                U("100%"), U("20.00")}));
    // Shares that are all zero give "0.00%" (drawn "-"); no rows, no totals.
    data.Rows = {Ageing("A", {1000, 0, 10, 800, 0, 8})};
    EXPECT_EQ(AgeingCells(data).back()[2], U("0.00%"));
    EXPECT_EQ(AgeingCells(data).back()[5], U("0.00%"));
    EXPECT_TRUE(AgeingCells(f10::TStockZLFXData{}).empty());

    EXPECT_EQ(AgeingBands(20070630), (std::pair{U("期末数 (2007-06-30)"), U("期初数 (2006-12-31)")}));
    EXPECT_EQ(AgeingBands(0), (std::pair{U("期末数"), U("期初数")}));
}

TEST(ItemRowsRules, InventoryCaptionsAndDateTexts) {
    f10::TStockCHMXData data;
    EXPECT_FALSE(InventoryCaptions(data).has_value());
    data.Rows.resize(2);
    SetText(data.Rows[0].Note, "\xd4\xaa");  // 元 in GB2312
    SetText(data.Rows[1].Note, "X");
    EXPECT_EQ(InventoryCaptions(data),
              (std::array<QString, 4>{U("期初金额(元)"), U("期初跌价准备(元)"), U("期末金额(元)"), U("期末跌价准备(元)")}));
    EXPECT_EQ(InventoryCaptions(data, TCaptionUnit::LastRow)->at(3), U("期末跌价准备(X)"));
    const std::pair<std::uint32_t, const char*> inventory[] = {
        {20071231, "2007年报"}, {20070630, "2007中报"}, {20070331, "2007一季季报"}, {20070930, "2007三季度报"},
        {20070515, "2007 05.15"}};
    for (const auto& [date, text] : inventory) EXPECT_EQ(ItemRowsDateText(TItemRowsKind::Inventory, date), U(text));
    EXPECT_EQ(ItemRowsDateText(TItemRowsKind::Ageing, 20070630), U("2007年06月30日"));
}

// --- Forecast and related parties ---------------------------------------------------------------

TEST(DisclosureRules, ForecastSummaryAndTexts) {
    f10::TStockYJYGData data;
    EXPECT_EQ(ForecastSummary(data), (std::array<QString, 3>{U("-"), U("-"), U("-")}));
    EXPECT_EQ(ForecastTexts(data), (std::array<QString, 2>{U("未公布原因"), U("未公布结果")}));
    const std::pair<std::int32_t, const char*> periods[] = {
        {20041231, "2004年年报前瞻"}, {20050331, "2005年一季报前瞻"}, {20050630, "2005年中报前瞻"},
        {20050930, "2005年三季报前瞻"}, {20050515, "2005年"}};
    for (const auto& [period, text] : periods) {
        data.Period = period;
        EXPECT_EQ(ForecastSummary(data)[0], U(text));
    }
    data.PreviousEps = 1234.5;
    SetText(data.Kind, "UP");
    EXPECT_EQ(ForecastSummary(data)[1], U("UP"));
    EXPECT_EQ(ForecastSummary(data)[2], U("1,234.50"));
    data.Reason = "WHY   ";
    data.Result = "  ";
    EXPECT_EQ(ForecastTexts(data), (std::array<QString, 2>{U("WHY"), U("未公布结果")}));
}

TEST(DisclosureRules, RelatedCompaniesSortByNumberOrText) {
    EXPECT_GT(RelatedCompare(U("51.00%"), U("9.50%"), 1), 0);  // numbers, not texts
    EXPECT_LT(RelatedCompare(U("9.50%"), U("1,051.00%"), 2), 0);
    EXPECT_EQ(RelatedCompare(U("9.50%"), U("9.50%"), 1), 0);
    EXPECT_LT(RelatedCompare(U("A"), U("B"), 3), 0);
    EXPECT_EQ(AuditDetailTitle(U("2004年年报"), U("NAME")), U("2004年年报 NAME审计结果说明"));
    EXPECT_EQ(AuditDetailTitle(U("2004年年报"), U("NAME"), f10::kConvertibleArea), U("2004年年报 NAME公司审计结果说明"));
}

TEST(DisclosureRules, EachTradeAmountKeepsItsOwnUnit) {
    std::vector<f10::TStockGLJY> rows(2);
    SetText(rows[0].Unit, "\xcd\xf2\xd4\xaa");  // 万元
    SetText(rows[1].Unit, "\xd4\xaa");          // 元
    rows[0].Amount = 1234.5;
    rows[1].Amount = 0;
    // Mixed units: each amount with its own, no page-wide label.
    TTradeAmounts mixed = TradeAmounts(rows);
    EXPECT_EQ(mixed.cells, (std::vector<QString>{U("1,234.50万元"), U("0.00元")}));
    EXPECT_TRUE(mixed.unitLabel.isEmpty());
    // One unit: bare amounts and the label.
    rows[0].Unit = rows[1].Unit;
    TTradeAmounts one = TradeAmounts(rows);
    EXPECT_EQ(one.cells, (std::vector<QString>{U("1,234.50"), U("0.00")}));
    EXPECT_EQ(one.unitLabel, U(" 单位：元"));
    EXPECT_EQ(TradeAmounts({}).unitLabel, U(" 单位：元"));
}

// --- The pages against the HTTP test server ------------------------------------------------------

class ReportPagesTest : public ::testing::Test {
protected:
    void SetUp() override { platform::InstallQtMessageLoop(); }

    void Open(TChildBaseFrame& page, const std::function<bool()>& filled) {
        page.SetCodeTable(env_.codeTable);
        page.SetConfig(env_.config);
        page.show();
        // A general company's pages: its receivables, inventories and costs.
        page.SetInnerCode(env_.InnerCode(env_.generalCode));
        ASSERT_TRUE(ProcessUntil(filled, 30000));
    }
    static void Click(QTreeWidget* list, int row, int column) {
        const QRect cell = list->visualRect(list->indexFromItem(list->topLevelItem(row), column));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, cell.center());
    }
    // The page as a user sees it, into the pictures folder when one is given.
    static void Save(QWidget& page, const char* name) {
        const QByteArray folder = qgetenv("VELMORA_PICTURES_DIR");
        if (folder.isEmpty()) return;
        viewertest::Settle();
        EXPECT_TRUE(page.grab().save(QString::fromLocal8Bit(folder) + QLatin1Char('/') + QLatin1String(name))) << name;
    }
    static QString Text(QTreeWidget* list, int row, int column) {
        return row < list->topLevelItemCount() ? list->topLevelItem(row)->text(column) : QString();
    }

    f10test::F10Environment env_;
};

TEST_F(ReportPagesTest, IndicatorsPageFillsItsListsAndOpensItsPopups) {
    // The indicators of the newest report: its return on equity (and two years earlier) and debt
    // ratio from its statements.
    const sim::SampleSecurity& share = *env_.market.Find(env_.generalCode, common::kMarketShanghai);
    const std::uint32_t date = env_.files.reportDates[0];
    const auto roe = [&](std::uint32_t d) {
        const sim::SampleReport r = sim::SampleReportOf(env_.market, share, d, false);
        return std::round(r.parentProfit / r.equity * 10000) / 100;
    };
    const sim::SampleReport report = sim::SampleReportOf(env_.market, share, date, false);
    const double debt = std::round(report.totalLiab / report.totalAssets * 10000) / 100;
    TCWZBFrame page;
    Open(page, [&] { return Text(page.List(1), 0, 1) == QString::asprintf("%.2f%%", roe(date)); });
    EXPECT_EQ(page.SelectedDate(), env_.files.reportDates[0]);
    EXPECT_EQ(Text(page.List(1), 0, 0), U("净资产收益率*"));
    EXPECT_EQ(Text(page.List(3), 1, 3), U("-"));  // main-business reliability not available
    EXPECT_EQ(Text(page.List(6), 3, 1), QString::asprintf("%.2f%%", debt));
    // A year-end's plan is the year's dividend, the newest year-end's the leading proposal paying nothing.
    EXPECT_EQ(Text(page.List(8), 0, 0), U("不分配不转增"));
    Save(page, "viewer-stock-indicators.png");
    EXPECT_TRUE(page.List(1)->LookOf(page.List(1)->topLevelItem(0), 1).underlined);
    EXPECT_FALSE(page.List(1)->LookOf(page.List(1)->topLevelItem(0), 3).underlined);  // the weighted one

    // The history of the return on equity.
    Click(page.List(1), 0, 1);
    ASSERT_TRUE(page.FloatPanel()->isVisible());
    EXPECT_EQ(page.FloatTitle()->text(), U("净资产收益率"));
    EXPECT_EQ(page.FloatPanel()->height(), TCWZBFrame::kFloatShortHeight);
    EXPECT_FALSE(page.SharePieChart()->isVisible());
    ASSERT_EQ(page.HistoryChart()->BarCount(), 3);
    EXPECT_NEAR(page.HistoryChart()->Bars()[2].second, roe(date), 1e-5);
    EXPECT_EQ(page.HistoryChart()->BarColour(1), WinColor(14849616));
    EXPECT_EQ(Text(page.HistoryList(), 2, 1), QString::asprintf("%.2f%%", roe(date - 20000)));
    EXPECT_EQ(page.HistoryFooter()->text(),
              U("数据来源：") + QString::fromStdString(f10::TF10DataItem::ReportPeriodText(page.SelectedDate())));

    Save(page, "viewer-stock-indicators-history.png");

    // The debt ratio: only the pie.
    Click(page.List(6), 3, 1);
    EXPECT_EQ(page.FloatTitle()->text(), U("资产负债率"));
    EXPECT_FALSE(page.HistoryPanel()->isVisible());
    ASSERT_EQ(page.SharePieChart()->Pie()->count(), 2);
    EXPECT_NEAR(page.SharePieChart()->Pie()->slices()[1]->value(), 100 - debt, 1e-5);
    // The capital lists: pie and history, the tall float.
    Click(page.List(7), 0, 3);
    EXPECT_EQ(page.FloatPanel()->height(), TCWZBFrame::kFloatTallHeight);
    EXPECT_TRUE(page.HistoryPanel()->isVisible());
    EXPECT_TRUE(page.SharePieChart()->isVisible());
    // The same cell again, after a close, opens it again.
    page.DoClick();
    EXPECT_FALSE(page.FloatPanel()->isVisible());
    Click(page.List(7), 0, 3);
    EXPECT_TRUE(page.FloatPanel()->isVisible());
    // The float never leaves the page.
    EXPECT_LE(page.FloatPanel()->geometry().bottom(), page.height());

    // A starred caption: its hint. "经营净利率" and the empty cell of the debt list: nothing.
    Click(page.List(6), 3, 0);
    EXPECT_FALSE(page.FloatPanel()->isVisible());
    ASSERT_TRUE(page.HintPanel()->isVisible());
    EXPECT_EQ(page.HintPanel()->Title()->text(), U("资产负债率"));
    EXPECT_TRUE(page.HintPanel()->Memo()->toPlainText().startsWith(U("资产负债率=负债总额÷资产总额")));
    Click(page.List(3), 1, 0);
    EXPECT_FALSE(page.HintPanel()->isVisible());
    Click(page.List(6), 3, 3);
    EXPECT_FALSE(page.HintPanel()->isVisible());
    EXPECT_FALSE(page.FloatPanel()->isVisible());
}

TEST_F(ReportPagesTest, ImpairmentPageSwitchesUnitsAndEquityPageShowsReasons) {
    {
        TYearOnYearFrame impairment(TYearOnYearKind::Impairment);
        TF10ListView* list = impairment.List();
        // The bad debts' provisions: those of the receivables and the other receivables.
        const sim::SampleReport report = sim::SampleReportOf(env_.market, *env_.market.Find(env_.generalCode, common::kMarketShanghai),
                                                             env_.files.reportDates[0], false);
        const double badDebts = std::round(report.receivables * 5) + std::round(report.receivables * 0.4);  // cents
        const QLocale english(QLocale::English);
        Open(impairment, [&] { return Text(list, 0, 1) == english.toString(badDebts / 100, 'f', 2); });
        const std::uint32_t first = env_.files.reportDates[0];
        EXPECT_EQ(list->headerItem()->text(1),
                  U("本年数 (") + QString::fromStdString(f10::TTimeUtil::DateToSepText('-', f10::TTimeUtil::IntToDate(first))) + U(")"));
        EXPECT_EQ(list->topLevelItemCount(), 20);
        Save(impairment, "viewer-stock-impairment.png");
        impairment.UnitButton()->Choose(1);
        ASSERT_TRUE(ProcessUntil([&] { return Text(list, 0, 1) == english.toString(badDebts / 100 / 10000, 'f', 2); }));
        // A new security starts again in 元.
        impairment.UnitButton()->Choose(3);
        impairment.SetInnerCode(env_.InnerCode("600016"));
        EXPECT_EQ(impairment.UnitButton()->text(), U("单位：元"));
        // Gone before the next page opens: only the page that asked last is served, as in the
        // viewer where one page shows at a time (its pending date reply would otherwise ask again
        // after the next page and take that page's answer).
    }

    TYearOnYearFrame equity(TYearOnYearKind::EquityChanges);
    // A reason under each section that changed (the undistributed profit), none under one that
    // did not (the capital). The undistributed profit's names only what moved it: no dividend goes
    // ex this year (last year's plan pays nothing).
    Open(equity, [&] { return Text(equity.List(), 29, 1) == U("本期实现净利润"); });
    EXPECT_EQ(equity.List()->topLevelItemCount(), 35);
    Save(equity, "viewer-stock-equity-changes.png");
    EXPECT_EQ(Text(equity.List(), 5, 2), U("-"));
    EXPECT_EQ(Text(equity.List(), 5, 1), QString());
    EXPECT_EQ(Text(equity.List(), 17, 1), QString());
    EXPECT_FALSE(TYearOnYearFrame(TYearOnYearKind::Impairment).SameClassAs(equity));
}

TEST_F(ReportPagesTest, InventoryAndAgeingPagesShowTheirRows) {
    TItemRowsFrame inventory(TItemRowsKind::Inventory);
    Open(inventory, [&] { return inventory.List()->topLevelItemCount() == 4; });
    EXPECT_EQ(inventory.List()->headerItem()->text(1), U("期初金额(元)"));
    EXPECT_EQ(Text(inventory.List(), 0, 0), U("原材料"));
    Save(inventory, "viewer-stock-inventory.png");
    EXPECT_EQ(inventory.DateCombo()->currentText(),
              ItemRowsDateText(TItemRowsKind::Inventory, env_.files.reportDates[0]));

    // Four age brackets and their total: the receivables before their bad-debt provisions.
    const sim::SampleReport report = sim::SampleReportOf(env_.market, *env_.market.Find(env_.generalCode, common::kMarketShanghai), env_.files.reportDates[0], false);
    const double gross = report.receivables + std::round(report.receivables * 5) / 100;
    TItemRowsFrame ageing(TItemRowsKind::Ageing);
    Open(ageing, [&] { return ageing.List()->topLevelItemCount() == 5; });
    EXPECT_EQ(Text(ageing.List(), 4, 0), U("合计"));
    Save(ageing, "viewer-stock-ageing.png");
    EXPECT_EQ(Text(ageing.List(), 4, 1), QLocale(QLocale::English).toString(gross, 'f', 2));
    EXPECT_EQ(Text(ageing.List(), 4, 2), U("100%"));
    EXPECT_EQ(ageing.List()->LookOf(ageing.List()->topLevelItem(4), 3).background, WinColor(kColorBand));
    EXPECT_EQ(ageing.List()->Bands()[1].caption, AgeingBands(env_.files.reportDates[0]).first);
}

TEST_F(ReportPagesTest, ForecastRelatedAuditAndTradePages) {
    TYJYGFrame forecast;
    // The forecast of the newest report: its net profit against the same report a year earlier.
    const sim::SampleSecurity& share = *env_.market.Find(env_.generalCode, common::kMarketShanghai);
    const std::uint32_t date = env_.files.reportDates[0];
    const double growth = sim::SampleReportOf(env_.market, share, date, false).parentProfit / sim::SampleReportOf(env_.market, share, date - 10000, false).parentProfit - 1;
    ASSERT_GT(growth, 0);
    Open(forecast, [&] { return Text(forecast.Effect(), 0, 0) == QString::asprintf("预计净利润同比增长%.0f%%左右。", growth * 100); });
    EXPECT_EQ(Text(forecast.Summary(), 0, 1), U("预增"));
    EXPECT_EQ(Text(forecast.Reason(), 0, 0), QString::fromStdString(sim::SampleForecastReason(share, sim::SampleProfitTrend::Rising)));
    Save(forecast, "viewer-stock-forecast.png");

    TGLGSFrame related;
    Open(related, [&] { return related.List()->topLevelItemCount() >= 2; });
    EXPECT_TRUE(Text(related.List(), 0, 1).endsWith('%'));
    Save(related, "viewer-stock-related-companies.png");
    // Column 1 descending: by number; column 0 does not sort.
    related.SortBy(1);
    for (int r = 1; r < related.List()->topLevelItemCount(); ++r)
        EXPECT_GE(RelatedCompare(Text(related.List(), r - 1, 1), Text(related.List(), r, 1), 1), 0);
    const QString firstName = Text(related.List(), 0, 0);
    related.SortBy(0);
    EXPECT_EQ(Text(related.List(), 0, 0), firstName);

    TSJYJFrame audit;
    Open(audit, [&] { return audit.List()->topLevelItemCount() == 3; });
    EXPECT_EQ(Text(audit.List(), 0, 4), U("点击查看"));
    EXPECT_EQ(Text(audit.List(), 1, 4), U("-"));
    audit.ClickRow(0);
    ASSERT_TRUE(audit.DetailPanel()->isVisible());
    EXPECT_TRUE(audit.DetailTitle()->text().endsWith(U("审计结果说明")));
    Save(audit, "viewer-stock-audit.png");
    EXPECT_TRUE(audit.DetailTitle()->text().startsWith(Text(audit.List(), 0, 0) + U(" ")));
    // The detail lies under the list, inside the page, which grows by it.
    EXPECT_GE(audit.DetailPanel()->y(), audit.ListPanel()->geometry().bottom());
    EXPECT_LE(audit.DetailPanel()->geometry().bottom(), audit.height());
    audit.ClickRow(1);
    EXPECT_FALSE(audit.DetailPanel()->isVisible());

    TGLJYFrame trades;
    Open(trades, [&] { return trades.List()->topLevelItemCount() == 3; });
    // 万元 and 元 rows: each amount with its own unit; purchases from the controlling holder, services
    // to and a guarantee for the other related holders, parts of the newest report's costs and revenue.
    const sim::SampleReport report = sim::SampleReportOf(env_.market, *env_.market.Find(env_.generalCode, common::kMarketShanghai), env_.files.reportDates[0], false);
    const auto amount = [](double value) { return QLocale(QLocale::English).toString(std::round(value * 100) / 100, 'f', 2); };
    EXPECT_EQ(Text(trades.List(), 0, 4), amount(report.cost * 0.04 / 10000) + U("万元"));
    EXPECT_EQ(Text(trades.List(), 1, 4), amount(report.revenue * 0.006) + U("元"));
    EXPECT_EQ(trades.List()->LookOf(trades.List()->topLevelItem(2), 4).shown, amount(report.revenue * 0.02) + U("元"));
    EXPECT_FALSE(trades.UnitLabel()->isVisible());
    EXPECT_EQ(Text(trades.List(), 1, 5), U("-"));
    trades.ClickCell(0, 5);
    ASSERT_TRUE(trades.Note()->isVisible());
    EXPECT_EQ(trades.Note()->Memo()->toPlainText(), U("采购原材料。"));
    Save(trades, "viewer-stock-related-trades.png");
    trades.ClickCell(1, 5);
    EXPECT_FALSE(trades.Note()->isVisible());
}

}  // namespace

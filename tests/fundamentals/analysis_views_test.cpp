// The compare and trend views offscreen: the result grid's texts, units, sorts, colours and widths,
// the trend chart's points, axis ranges and line looks, and both views' workbooks read back.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetrics>
#include <QHeaderView>
#include <QImage>
#include <QLineSeries>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>
#include <cstring>
#include <filesystem>

#include "common/TestFolder.h"
#include "excel/XlsxReader.h"
#include "fundamentals/analysis/CompareView.h"
#include "fundamentals/analysis/ResultGrid.h"
#include "fundamentals/analysis/TrendChart.h"
#include "fundamentals/analysis/TrendView.h"
#include "fundamentals/excel/Labels.h"
#include "fundamentals/viewer/ViewerServices.h"
#include "fundamentals/viewer/kit/PageChart.h"
#include "fundamentals/viewer/kit/UnitButton.h"
#include "platform/GbText.h"
#include "platform/Paths.h"

using namespace corvane;
using f10::TGeneration;
using f10::TStatement;

namespace {

excel::TSecurity Security(std::int32_t number, const char* name) {
    return {number, platform::Utf8ToGb(name), std::to_string(number % 1000000)};
}

// A report of `number` at `date` (general layout) whose row `label` holds `value`.
f10::TStatementRecord Report(TStatement statement, std::int32_t number, std::uint32_t date, const char* label,
                             double value) {
    const TGeneration generation = f10::GenerationOf(date);
    f10::TStatementRecord report = f10::EmptyStatement(f10::StatementFiles(statement), generation, false);
    auto image = report.Image();
    std::memcpy(image.data(), &number, 4);
    std::memcpy(image.data() + 4, &date, 4);
    image[8] = 1;
    const auto offset = excel::LabelTable(statement, generation, false).Find(label);
    EXPECT_TRUE(offset.has_value()) << label;
    if (offset) std::memcpy(image.data() + *offset, &value, 8);
    return report;
}

QStringList Column(const TResultGrid& grid, int column) {
    QStringList texts;
    for (int row = 0; row < grid.model()->rowCount(); ++row) texts << grid.LookOf(row, column, false).shown;
    return texts;
}

// The compare rows of four securities over three contents, the reference first.
struct CompareFixture {
    std::vector<excel::TSecurity> securities{Security(600000, "甲"), Security(600001, "乙"), Security(1000001, "丙"),
                                             Security(600003, "丁")};
    excel::TMatrix matrix{{0, -100e4, 0}, {50e4, -50e4, 0}, {0, 0, 0}, {80e4, 1.5e8, 0}};
};

TResultGrid* CompareGrid(const CompareFixture& f, double divisor) {
    auto* grid = new TResultGrid(2);
    grid->Model()->SetUnit(divisor);
    grid->SetData({"利润", "收入", "费用"}, CompareRows(f.securities, f.matrix, NonZeroAverages(f.matrix, 3)));
    return grid;
}

}  // namespace

TEST(ResultGrid, CompareTextsUnderTheAverageRow) {
    CompareFixture f;
    struct Case {
        double divisor;
        int column;
        QStringList shown;
    } cases[] = {
        // The average of the non-zero values; all zero: "-".
        {1e4, 0, {"平均值", "甲", "乙", "丙", "丁"}},
        {1e4, 1, {"65.00", "-", "50.00", "-", "80.00"}},
        {1e4, 2, {"4,950.00", "-100.00", "-50.00", "-", "15,000.00"}},
        {1e4, 3, {"-", "-", "-", "-", "-"}},
        {1e8, 2, {"0.49", "-0.01", "-0.01", "-", "1.50"}},
    };
    for (const Case& c : cases) {
        std::unique_ptr<TResultGrid> grid(CompareGrid(f, c.divisor));
        EXPECT_EQ(Column(*grid, c.column), c.shown) << c.divisor << " " << c.column;
    }
}

TEST(ResultGrid, SortsByStoredNumbersWithAnchors) {
    CompareFixture f;
    std::unique_ptr<TResultGrid> grid(CompareGrid(f, 1e4));
    struct Case {
        int column;
        QStringList names;  // after this header click
    } cases[] = {
        {1, {"平均值", "乙", "丁", "甲", "丙"}},  // ascending, zeros last
        {1, {"平均值", "丁", "乙", "甲", "丙"}},  // descending, zeros still last
        {0, {"平均值", "丁", "乙", "甲", "丙"}},  // the names do not sort
        {2, {"平均值", "甲", "乙", "丁", "丙"}},  // a new column starts ascending; negatives first
        {2, {"平均值", "丁", "乙", "甲", "丙"}},
    };
    for (const Case& c : cases) {
        grid->SortBy(c.column);
        EXPECT_EQ(Column(*grid, 0), c.names) << c.column;
    }
    // The reference keeps its colour wherever it is; a unit change gives the securities' order back.
    EXPECT_EQ(grid->LookOf(3, 1, false).text, QColor(128, 0, 0));
    grid->SetUnit(1e8);
    EXPECT_EQ(Column(*grid, 0), (QStringList{"平均值", "甲", "乙", "丙", "丁"}));
}

TEST(ResultGrid, ColoursAndWidths) {
    CompareFixture f;
    std::unique_ptr<TResultGrid> grid(CompareGrid(f, 1e4));
    struct Case {
        int row, column;
        bool selected;
        QColor background, text;
        bool bold;
    } cases[] = {
        {0, 0, false, QColor(243, 243, 243), QColor(0, 0, 128), true},   // "平均值": navy, bold
        {0, 1, false, QColor(255, 255, 238), QColor(0, 0, 128), true},
        {1, 1, false, QColor(255, 255, 255), QColor(128, 0, 0), false},  // the reference: maroon
        {2, 2, false, QColor(255, 255, 238), Qt::black, false},
        {2, 0, true, QColor(255, 242, 230), Qt::black, false},
    };
    for (const Case& c : cases) {
        const TResultCellLook look = grid->LookOf(c.row, c.column, c.selected);
        EXPECT_EQ(look.background, c.background) << c.row << " " << c.column;
        EXPECT_EQ(look.text, c.text) << c.row << " " << c.column;
        EXPECT_EQ(look.bold, c.bold) << c.row << " " << c.column;
    }
    // 30 pixels more than the widest text of the column, the caption included.
    const QFontMetrics metrics(grid->font());
    EXPECT_EQ(grid->columnWidth(2), 30 + metrics.horizontalAdvance("15,000.00"));
    EXPECT_EQ(grid->columnWidth(3), 30 + std::max(metrics.horizontalAdvance("费用"), metrics.horizontalAdvance("0.00")));

    // What a person sees: stripes, the name column's grey and "-" for the zeros.
    grid->resize(500, 200);
    grid->show();
    QTest::qWait(10);
    const QImage image = grid->viewport()->grab().toImage();
    const QRect even = grid->visualRect(grid->model()->index(2, 2));
    const QRect odd = grid->visualRect(grid->model()->index(1, 2));
    const QRect name = grid->visualRect(grid->model()->index(1, 0));
    EXPECT_EQ(QColor(image.pixel(even.left() + 2, even.top() + 2)), QColor(255, 255, 238));
    EXPECT_EQ(QColor(image.pixel(odd.left() + 2, odd.top() + 2)), QColor(255, 255, 255));
    EXPECT_EQ(QColor(image.pixel(name.left() + 2, name.top() + 2)), QColor(243, 243, 243));
    EXPECT_EQ(grid->model()->index(3, 1).data().toString(), "0.00");  // the cell keeps its text

    // Scrolled to the far right, the names still show at the left.
    grid->resize(grid->columnWidth(0) + 60, 200);
    QTest::qWait(10);
    grid->horizontalScrollBar()->setValue(grid->horizontalScrollBar()->maximum());
    QTest::qWait(10);
    ASSERT_GT(grid->horizontalScrollBar()->maximum(), 0);
    const QImage scrolled = grid->grab().toImage();
    const QRect first = grid->NameColumn()->visualRect(grid->model()->index(1, 0));
    const QPoint inside = grid->NameColumn()->viewport()->mapTo(grid.get(), first.topLeft() + QPoint(2, 2));
    EXPECT_EQ(QColor(scrolled.pixel(inside)), QColor(243, 243, 243));
    EXPECT_EQ(grid->NameColumn()->indexAt(first.center()).data().toString(), "甲");
}

TEST(CompareView, ReportsToGridAndWorkbookInYuan) {
    TestFolder folder;
    const auto savedRoot = platform::RootFolder();
    platform::SetRootFolder(folder.Path());
    std::string opened;
    const auto savedOpen = ViewerServices().openFile;
    ViewerServices().openFile = [&](QWidget*, const std::string& file, const std::function<void()>&) {
        opened = file;
    };

    const std::vector<f10::TStatementRecord> records{
        Report(TStatement::Income, 600000, 20061231, "一、主营业务收入", 1.5e8),
        Report(TStatement::Income, 1000001, 20061231, "一、主营业务收入", 0.5e8)};
    auto* view = new TCompareView(TStatement::Income);
    view->SetReportDate(20061231);
    view->SetReports({TGeneration::Pre2007, records}, {excel::CleanLabel("一、主营业务收入")},
                     {Security(600000, "东泰银行"), Security(600004, "白云机场"), Security(1000001, "宁和银行")});
    view->show();
    QTest::qWait(10);
    EXPECT_EQ(view->windowTitle(), "【东泰银行】与其他个股的利润及利润分配表数据比较");
    EXPECT_EQ(view->UnitButton()->text(), "单位：万元");
    // The security without a report: "-", and outside the average.
    EXPECT_EQ(Column(*view->Grid(), 1), (QStringList{"10,000.00", "15,000.00", "-", "5,000.00"}));
    EXPECT_EQ(view->Grid()->model()->headerData(1, Qt::Horizontal).toString(), "主营业务收入");

    view->Export();
    ASSERT_FALSE(opened.empty());
    const excel_test::TXlsxReader book(opened);
    ASSERT_TRUE(book.Ok());
    EXPECT_NE(book.SheetXml().find("<v>150000000</v>"), std::string::npos);  // yuan, not 万元
    view->close();  // frees itself
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    ViewerServices().openFile = savedOpen;
    platform::SetRootFolder(savedRoot);
}

TEST(TrendChart, PointsPercentAndUnit) {
    // Dates newest first as the page lists them; the values below are given oldest first (x 0).
    const std::vector<std::uint32_t> dates{20081231, 20080630, 20071231, 20061231};
    const auto oldestFirst = [](std::vector<double> v) { return std::vector<double>(v.rbegin(), v.rend()); };
    using TPoints = std::vector<std::pair<double, double>>;
    struct Case {
        std::vector<double> values;  // oldest first
        double divisor;
        bool percent;
        TPoints points;
    } cases[] = {
        {{0, 50, 0, 80}, 1, false, {{1, 50}, {2, 50}, {3, 80}}},
        {{0, 50, 0, 80}, 1, true, {{1, 0}, {2, 0}, {3, 60}}},
        {{-100, -50, 0, 0}, 1, true, {{0, 0}, {1, 50}, {2, 50}, {3, 50}}},
        {{3, 4, 0, 0}, 1, true, {{0, 0}, {1, 33.33}, {2, 33.33}, {3, 33.33}}},
        {{3e8, 4e8, 0, 0}, 1e8, true, {{0, 0}, {1, 33.33}, {2, 33.33}, {3, 33.33}}},  // the unit leaves percent alone
        {{3e8, 4e8, 0, 0}, 1e8, false, {{0, 3}, {1, 4}, {2, 4}, {3, 4}}},
        {{1e-9, 0, 0, 0}, 1, false, {}},  // nothing present: no point
    };
    for (const Case& c : cases) {
        const TTrendChartData chart = TrendChart({"A"}, {oldestFirst(c.values)}, dates, c.divisor, c.percent);
        ASSERT_EQ(chart.Lines.size(), 1u);
        EXPECT_EQ(chart.Lines[0].Points.size(), c.points.size());
        for (std::size_t i = 0; i < std::min(c.points.size(), chart.Lines[0].Points.size()); ++i) {
            EXPECT_EQ(chart.Lines[0].Points[i].first, c.points[i].first);
            EXPECT_NEAR(chart.Lines[0].Points[i].second, c.points[i].second, 1e-9);
        }
    }
    EXPECT_EQ(TrendChart({"A"}, {{1, 2, 3, 4}}, dates, 1, false).XLabels,
              (QStringList{"2006-12-31", "2007-12-31", "2008-06-30", "2008-12-31"}));
}

TEST(TrendChart, AxisRanges) {
    const std::vector<std::uint32_t> dates{20081231, 20071231};
    struct Case {
        excel::TMatrix matrix;
        bool percent;
        double low, high;
    } cases[] = {
        {{{120, 120}, {120, 120}}, false, 114, 126},
        {{{-120, -120}}, false, -126, -114},
        {{{100, 150}, {200, 0}}, false, 95, 203},
        {{{0, 0}}, false, -0.1, 0.1},
        {{}, false, -0.1, 0.1},
        {{{150, 100}}, true, -2.5, 51.5},  // percent: 0 and 50, the range includes 0
    };
    for (const Case& c : cases) {
        std::vector<QString> names(c.matrix.size(), "A");
        const TTrendChartData chart = TrendChart(names, c.matrix, dates, 1, c.percent);
        EXPECT_NEAR(chart.Low, c.low, 1e-9);
        EXPECT_NEAR(chart.High, c.high, 1e-9);
    }
    EXPECT_EQ(TrendAxisText(1234567.5, false), "1,234,567.5");
    EXPECT_EQ(TrendAxisText(-0.1, true), "-0.1%");
    EXPECT_EQ(TrendAxisText(95, false), "95");
}

TEST(TrendChart, LineColoursAndPatterns) {
    struct Case {
        int line;
        QColor colour;
        Qt::PenStyle style;
    } cases[] = {
        {0, QColor(0, 153, 0), Qt::SolidLine},     {1, QColor(235, 0, 0), Qt::SolidLine},
        {2, QColor(255, 0, 255), Qt::SolidLine},   {3, QColor(0, 0, 102), Qt::SolidLine},
        {4, QColor(0, 0, 255), Qt::SolidLine},     {5, QColor(0, 153, 0), Qt::DashLine},
        {9, QColor(0, 0, 255), Qt::DashLine},      {10, QColor(0, 153, 0), Qt::DotLine},
        {16, QColor(235, 0, 0), Qt::DashDotLine},  {19, QColor(0, 0, 255), Qt::DashDotLine},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TrendColour(c.line), c.colour) << c.line;
        EXPECT_EQ(TrendStyle(c.line), c.style) << c.line;
    }
}

TEST(TrendView, GridChartSortAndWorkbook) {
    TestFolder folder;
    const auto savedRoot = platform::RootFolder();
    platform::SetRootFolder(folder.Path());
    std::string opened;
    const auto savedOpen = ViewerServices().openFile;
    ViewerServices().openFile = [&](QWidget*, const std::string& file, const std::function<void()>&) {
        opened = file;
    };

    const char* label = "现金及现金等价物净增加额";
    // Loaded date by date in the page's order, within a date by security.
    const std::vector<f10::TStatementRecord> records{
        Report(TStatement::CashFlow, 600000, 20081231, label, 1234.5),
        Report(TStatement::CashFlow, 600004, 20081231, label, 2000),
        Report(TStatement::CashFlow, 600000, 20071231, label, 1000),
        Report(TStatement::CashFlow, 1000001, 20071231, label, -500),
        Report(TStatement::CashFlow, 600000, 20070630, label, 800),
    };
    auto* view = new TTrendView(TStatement::CashFlow);
    view->SetReports({TGeneration::From2007, records}, excel::CleanLabel(label),
                     {Security(600000, "东泰银行"), Security(600004, "白云机场"), Security(1000001, "宁和银行")});
    view->show();
    QTest::qWait(10);
    EXPECT_EQ(view->windowTitle(), "【东泰银行】与其他个股的现金流量趋势比较 -- 现金及现金等价物净增加额");
    EXPECT_EQ(view->UnitButton()->text(), "单位：元");
    EXPECT_TRUE(view->NumberButton()->isChecked());
    TResultGrid* grid = view->Grid();
    const QAbstractItemModel* model = grid->model();
    EXPECT_EQ(model->headerData(0, Qt::Horizontal).toString(), "股票简称");
    QStringList captions;
    for (int c = 1; c < model->columnCount(); ++c) captions << model->headerData(c, Qt::Horizontal).toString();
    EXPECT_EQ(captions, (QStringList{"2007-06-30", "2007-12-31", "2008-12-31"}));
    EXPECT_EQ(Column(*grid, 3), (QStringList{"1,234.500", "2,000.000", "-"}));
    EXPECT_EQ(Column(*grid, 2), (QStringList{"1,000.000", "-", "-500.000"}));
    EXPECT_EQ(grid->LookOf(0, 0, false).text, QColor(128, 0, 0));

    // The "-" rows stay at the bottom both ways.
    grid->SortBy(2);
    EXPECT_EQ(Column(*grid, 0), (QStringList{"宁和银行", "东泰银行", "白云机场"}));
    grid->SortBy(2);
    EXPECT_EQ(Column(*grid, 0), (QStringList{"东泰银行", "宁和银行", "白云机场"}));

    // One line per security in the table's colours; a security without an early report starts late.
    auto series = view->Chart()->LineSeries();
    ASSERT_EQ(series.size(), 3u);
    EXPECT_EQ(series[0]->pen().color(), QColor(0, 153, 0));
    EXPECT_EQ(series[1]->pen().color(), QColor(235, 0, 0));
    EXPECT_EQ(series[0]->count(), 3);
    EXPECT_EQ(series[1]->count(), 1);
    EXPECT_EQ(series[2]->count(), 2);  // -500, then repeated
    // The lowest label at or below the lowest point, written as the trend writes its figures.
    EXPECT_LE(view->Chart()->ValueRange().first, view->ChartData().Low);
    EXPECT_EQ(view->Chart()->ValueLabels().front(), TrendAxisText(view->Chart()->ValueRange().first, false));

    // Percent: the unit does not reach the points; 亿元 divides the absolute ones.
    view->PercentButton()->click();
    EXPECT_TRUE(view->ChartData().Percent);
    EXPECT_NEAR(view->ChartData().Lines[0].Points.back().second, 54.31, 1e-9);  // 1234.5 against 800
    EXPECT_TRUE(view->Chart()->ValueLabels().front().endsWith('%'));
    view->UnitButton()->Choose(3);
    EXPECT_NEAR(view->ChartData().Lines[0].Points.back().second, 54.31, 1e-9);
    view->NumberButton()->click();
    EXPECT_NEAR(view->ChartData().Lines[0].Points.back().second, 1234.5 / 1e8, 1e-15);
    EXPECT_EQ(grid->TextAt(0, 3), "0.000");  // kept as text, drawn "-"
    EXPECT_EQ(Column(*grid, 3), (QStringList{"-", "-", "-"}));
    view->Export();
    ASSERT_FALSE(opened.empty());
    const excel_test::TXlsxReader book(opened);
    ASSERT_TRUE(book.Ok());
    EXPECT_NE(book.SheetXml().find("<v>1234.5</v>"), std::string::npos);  // yuan whatever the unit
    view->close();  // frees itself
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    ViewerServices().openFile = savedOpen;
    platform::SetRootFolder(savedRoot);
}

TEST(TrendView, NoReportsOpensEmpty) {
    auto* view = new TTrendView(TStatement::Income);
    view->SetReports({TGeneration::From2007, {}}, "营业收入", {Security(600000, "东泰银行")});
    EXPECT_TRUE(view->Dates().empty());
    EXPECT_EQ(view->Grid()->model()->columnCount(), 1);
    EXPECT_EQ(view->Chart()->ValueRange(), (std::pair<double, double>{-0.1, 0.1}));
    delete view;
}

// The line that names a run's missing reports: security by security in the list's order, each
// with its dates in the run's order; a security the list does not hold is left out, as the view
// leaves it out; past the first twelve reports only their number.
TEST(TrendView, MissingReportsNamedBySecurity) {
    const std::vector<excel::TSecurity> securities = {Security(600000, "东泰银行"), Security(600010, "东岭实业")};
    f10::TExportJobList many;
    for (std::uint32_t year = 2001; year <= 2014; ++year) many.push_back({600010, year * 10000 + 1231});
    const struct {
        f10::TExportJobList missing;
        const char* text;
    } cases[] = {
        {{}, ""},
        {{{600010, 20251231}, {600000, 20250930}, {600000, 20251231}},
         "未能取得的报告：东泰银行 2025-09-30、2025-12-31；东岭实业 2025-12-31"},
        {{{999999, 20251231}}, ""},
        {many,
         "未能取得的报告：东岭实业 2001-12-31、2002-12-31、2003-12-31、2004-12-31、2005-12-31、2006-12-31、"
         "2007-12-31、2008-12-31、2009-12-31、2010-12-31、2011-12-31、2012-12-31 等，共14份"},
    };
    for (const auto& c : cases) EXPECT_EQ(MissingReportsText(c.missing, securities).toStdString(), c.text);
}

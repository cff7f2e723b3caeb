// The trend and compare exports: label cleaning, the label tables, the lookups, and the workbooks
// read back from the written .xlsx files.
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "common/TestFolder.h"
#include "excel/LabelTables.h"
#include "excel/XlsxReader.h"
#include "fundamentals/excel/Labels.h"
#include "fundamentals/excel/Progress.h"
#include "fundamentals/excel/StatementSheets.h"
#include "fundamentals/excel/Workbook.h"
#include "platform/GbText.h"
#include "platform/Paths.h"

// The program has to declare environ itself, since POSIX leaves it to the user of the variable;
// RunChild hands its entries on to the child.
extern char** environ;

namespace {

using excel::TReportList;
using excel::TSecurity;
using f10::TGeneration;
using f10::TStatement;
using excel_test::TXlsxReader;

constexpr auto kOld = TGeneration::Pre2007;
constexpr auto kNew = TGeneration::From2007;
// RunChild sets this variable in the child. ExcelChild tests skip without it, so an ordinary run
// of the whole binary passes them by.
constexpr const char* kChild = "VELMORA_EXCEL_CHILD";
constexpr const char* kChildRoot = "VELMORA_EXCEL_ROOT";

// A report whose every 8-byte value at record offset o (from 16 on) holds o + 0.25.
f10::TStatementRecord OffsetReport(TStatement statement, TGeneration generation, std::int32_t security,
                                   std::uint32_t date, std::uint8_t flag) {
    // Bytes 0 to 3 hold the security, 4 to 7 the date and byte 8 the layout flag; the lookups go
    // by these three to pick a report and its label table. The amounts start at 16.
    f10::TStatementRecord report = f10::EmptyStatement(f10::StatementFiles(statement), generation, false);
    auto image = report.Image();
    std::memcpy(image.data(), &security, 4);
    std::memcpy(image.data() + 4, &date, 4);
    image[8] = flag;
    // Each amount names its own offset, so a wrong lookup shows which field it read. None of them
    // is 0, which the lookups return for no value, and the last copy ends within the record.
    for (std::size_t at = 16; at + 8 <= image.size(); at += 8) {
        const double value = static_cast<double>(at) + 0.25;
        std::memcpy(image.data() + at, &value, 8);
    }
    return report;
}

void SetValue(f10::TStatementRecord& report, std::uint32_t offset, double value) {
    std::memcpy(report.Image().data() + offset, &value, 8);
}

double At(std::uint32_t offset) { return offset + 0.25; }

// --- Label cleaning and column letters ---------------------------------------------------------

TEST(ExcelLabels, CleanLabelRemovesTheEnumerationsAndPunctuation) {
    // Numbers written before 、 go together with it, while bracketed ones keep the brackets and
    // lose only the mark. In the eighth case 十、 goes as a unit, then the comma, the point and the
    // quote, which leaves 1234. Blanks at the ends and the wide colon stay.
    const struct {
        const char* given;
        const char* cleaned;
    } cases[] = {
        {"1、营业外收入", "营业外收入"},
        {"(二)、少数股东损益", "(二)少数股东损益"},
        {"八、未分配利润", "未分配利润"},
        {"减：所得税", "减：所得税"},
        {"一、营业收入", "营业收入"},
        {"（一）、归属于母公司所有者的净利润", "（一）归属于母公司所有者的净利润"},
        {"销售商品、提供劳务收到的现金", "销售商品提供劳务收到的现金"},
        {"十、1,2.3‘4", "1234"},
        {"10、x", "1x"},  // "0、" goes before the lone "、" would
        {" 加：其他 ", " 加：其他 "},
    };
    for (const auto& c : cases) EXPECT_EQ(excel::CleanLabel(c.given), c.cleaned) << c.given;
}

TEST(ExcelSheet, ColumnNamesAndFormatRangesReachPastZ) {
    // Column letters have no zero, so 26 is Z and 27 starts again at AA. ZZ is 26 * 26 + 26 = 702,
    // and the next column needs a third letter.
    const std::pair<int, const char*> names[] = {{1, "A"},   {26, "Z"},   {27, "AA"},  {28, "AB"},
                                                 {52, "AZ"}, {53, "BA"}, {702, "ZZ"}, {703, "AAA"}};
    for (const auto& [column, name] : names) EXPECT_EQ(excel::ColumnName(column), name) << column;

    // The first two numbers are the ends of the range and the third is the line they lie on. With
    // "Column" 3 to 46 are rows and 3 the column, C3:C46; with "Row" 2 to 5 are columns and 7 the
    // row, B7:E7.
    excel::TSheet sheet;
    EXPECT_EQ(excel::FormatRange(sheet, 3, 46, 3, "Column"), "C3:C46");
    EXPECT_EQ(excel::FormatRange(sheet, 2, 5, 7, "Row"), "B7:E7");
    EXPECT_EQ(excel::FormatRange(sheet, 3, 10, 28, "Column"), "AB3:AB10");
    EXPECT_EQ(sheet.Find(46, 3)->Style.NumberFormat, excel::kAccountingFormat);
    EXPECT_EQ(sheet.Find(7, 5)->Style.NumberFormat, excel::kAccountingFormat);
    EXPECT_EQ(sheet.Find(10, 28)->Style.NumberFormat, excel::kAccountingFormat);
    // A direction that is neither of the two gives an empty name and must leave no cell behind.
    excel::TSheet untouched;
    EXPECT_EQ(excel::FormatRange(untouched, 3, 10, 4, "Cell"), "");
    EXPECT_EQ(untouched.RowCount(), 0);
    EXPECT_EQ(excel::kAccountingFormat.size(), 47u);
}

// A fitted column is as wide as the shown text of its widest number (the amount format: a sign,
// separators between groups of three, two decimals rounded) and two more; around a carry into one
// more digit, and past 10^15, the rounding decides.
TEST(ExcelSheet, FittedWidthsFollowTheShownTextOfNumbers) {
    // Rounding can change the length: 999.994 shows six characters and gets width 8, while 999.996
    // becomes 1,000.00 and gets 10. The double nearest to 9.995 lies a little below it, so it
    // shows as 9.99. A small negative number keeps its sign, and -0.004 needs 7.
    const std::pair<double, const char*> numbers[] = {
        {0, "0.00"},           {0.004, "0.00"},           {-0.004, "-0.00"},
        {0.999, "1.00"},       {9.995, "9.99"},           {12.5, "12.50"},
        {999.994, "999.99"},   {999.996, "1,000.00"},     {99999.5, "99,999.50"},
        {-1000, "-1,000.00"},  {1234567.891, "1,234,567.89"}, {123456789012345.67, "123,456,789,012,345.67"},
        {2e15, "2,000,000,000,000,000.00"},
    };
    for (const auto& [value, shown] : numbers) {
        excel::TSheet sheet;
        sheet.SetNumber(1, 1, value);
        sheet.FitColumn(1);
        EXPECT_EQ(sheet.ColumnWidth(1), std::strlen(shown) + 2.0) << value << " shows as " << shown;
    }
}

// --- Label tables ------------------------------------------------------------------------------

TEST(ExcelLabels, DerivedTablesEqualTheLayoutTables) {
    using excel_fixtures::TLabelEntry;
    const struct {
        TStatement statement;
        TGeneration generation;
        bool financial;
        std::span<const TLabelEntry> expected;
    } tables[] = {
        {TStatement::Income, kOld, true, excel_fixtures::kIncomeOldFinancial},
        {TStatement::Income, kOld, false, excel_fixtures::kIncomeOldGeneral},
        {TStatement::Income, kNew, true, excel_fixtures::kIncomeNewFinancial},
        {TStatement::Income, kNew, false, excel_fixtures::kIncomeNewGeneral},
        {TStatement::BalanceSheet, kOld, true, excel_fixtures::kBalanceOldFinancial},
        {TStatement::BalanceSheet, kOld, false, excel_fixtures::kBalanceOldGeneral},
        {TStatement::BalanceSheet, kNew, true, excel_fixtures::kBalanceNewFinancial},
        {TStatement::BalanceSheet, kNew, false, excel_fixtures::kBalanceNewGeneral},
        {TStatement::CashFlow, kOld, true, excel_fixtures::kCashOldFinancial},
        {TStatement::CashFlow, kOld, false, excel_fixtures::kCashOldGeneral},
        {TStatement::CashFlow, kNew, true, excel_fixtures::kCashNewFinancial},
        {TStatement::CashFlow, kNew, false, excel_fixtures::kCashNewGeneral},
    };
    for (const auto& t : tables) {
        SCOPED_TRACE(::testing::Message() << int(t.statement) << " " << int(t.generation) << " " << t.financial);
        const excel::TLabelTable& table = excel::LabelTable(t.statement, t.generation, t.financial);
        // Equal sizes and every expected label found at its offset leave no room for extra labels,
        // as long as the expected ones differ from each other.
        EXPECT_EQ(table.Size(), t.expected.size());
        for (const TLabelEntry& entry : t.expected)
            EXPECT_EQ(table.Find(entry.Text), std::optional<std::uint32_t>(entry.Offset))
                << "value " << entry.Value << " " << entry.Text;
    }
}

// Spot values through the compare lookup, on a report of the table's own layout flag.
TEST(ExcelLookups, SpotValuesOfTheTables) {
    // The same label lies at different offsets in the two layouts, such as 23192 for flag 0 and 48
    // for flag 1, so a lookup through the wrong table shows at once. No offset means the label is
    // absent from that layout.
    const struct {
        TStatement statement;
        TGeneration generation;
        std::uint8_t flag;
        const char* label;
        std::optional<std::uint32_t> offset;
    } cases[] = {
        {TStatement::Income, kOld, 0, "主营业务税金及附加", 23192},  // value 103
        {TStatement::Income, kOld, 1, "主营业务税金及附加", 48},     // value 5
        {TStatement::Income, kOld, 1, "其中：利息收入", std::nullopt},
        {TStatement::Income, kNew, 0, "每股收益：", 1032},  // value 171
        {TStatement::Income, kNew, 1, "每股收益：", std::nullopt},
        {TStatement::Income, kNew, 0, "一、营业收入", 360},  // value 87, cleaned as the table is
        {TStatement::Income, kNew, 1, "  一、营业收入 ", 16},  // value 1, blanks aside
        {TStatement::BalanceSheet, kOld, 0, "长期借款", 63408},  // value 113
        {TStatement::BalanceSheet, kOld, 1, "流动负债", 44008},  // value 82, a heading on the page
        {TStatement::BalanceSheet, kOld, 0, "其他长期资产", 37856},
        {TStatement::BalanceSheet, kOld, 1, "其他长期资产", 39920},
        {TStatement::BalanceSheet, kNew, 0, "货币资金", 736},  // value 91
        {TStatement::BalanceSheet, kNew, 1, "货币资金", 16},   // value 1
        {TStatement::CashFlow, kOld, 1, "现金及现金等价物净增加额", 23992},  // value 100, never 72
        {TStatement::CashFlow, kOld, 0, "收回投资所收到的现金", 24360},     // value 146
        {TStatement::CashFlow, kOld, 1, "收回投资所收到的现金", 5392},      // value 43
        {TStatement::CashFlow, kOld, 0, "销售商品提供劳务收到的现金", 24176},  // value 123
        {TStatement::CashFlow, kOld, 1, "销售商品提供劳务收到的现金", 32},     // value 3
        {TStatement::CashFlow, kOld, 0, "营业活动产生的现金流量净额", 24560},  // value 171, the last 8 bytes
        {TStatement::CashFlow, kOld, 0, "取得投资收益所收到的现金", std::nullopt},
        {TStatement::CashFlow, kNew, 1, "现金及现金等价物净增加额", 384},    // value 47
        {TStatement::CashFlow, kNew, 0, "现金及现金等价物净增加额", 2384},   // value 297
        {TStatement::CashFlow, kNew, 0, "投资筹资活动产生的汇兑损益", 2280},  // value 284
        {TStatement::CashFlow, kNew, 0, "经营活动产生的现金流量净额", 2320},  // value 289
        {TStatement::CashFlow, kNew, 1, "期末现金及现金等价物余额", 480},    // value 59
    };
    for (const auto& c : cases) {
        const f10::TStatementRecord report = OffsetReport(c.statement, c.generation, 7, 20071231, c.flag);
        const TReportList reports{c.generation, {&report, 1}};
        // An absent label gives 0.0 and no error. As the smallest amount in the record is 16.25,
        // the 0.0 cannot come from a field.
        const double expected = c.offset ? At(*c.offset) : 0.0;
        EXPECT_EQ(excel::FindCompareValue(excel::Descriptor(c.statement), reports, 7, c.label), expected)
            << c.label << " flag " << int(c.flag);
    }
}

TEST(ExcelLookups, EachReportIsReadThroughItsOwnLayoutFlag) {
    // An industrial company leads the list; the bank further down gets its own figures.
    const f10::TStatementRecord reports[] = {
        OffsetReport(TStatement::Income, kOld, 1, 20061231, 1),
        OffsetReport(TStatement::Income, kOld, 2, 20061231, 0),
        OffsetReport(TStatement::Income, kOld, 3, 20061231, 255),
    };
    const TReportList list{kOld, reports};
    const auto& income = excel::Descriptor(TStatement::Income);
    const TSecurity securities[] = {{1, "A", "600000"}, {2, "B", "600001"}, {3, "C", "600002"}, {4, "D", "600003"}};
    const std::vector<std::string> labels = {"其中：利息收入", "主营业务税金及附加"};
    // One row for each security and one column for each label. Security 1 has flag 1, whose table
    // lacks the first label, so only 48.25 is found. Security 2 reads the financial table. Flag
    // 255 belongs to neither layout and gives zeros although the report is there, and security 4
    // has no report.
    const excel::TMatrix matrix = excel::BuildCompare(income, list, securities, labels);
    const excel::TMatrix expected = {{0, At(48)}, {At(1080), At(23192)}, {0, 0}, {0, 0}};
    EXPECT_EQ(matrix, expected);
}

TEST(ExcelLookups, TheFirstReportOfASecurityAndDateSuppliesTheValue) {
    f10::TStatementRecord first = OffsetReport(TStatement::BalanceSheet, kNew, 5, 20071231, 1);
    f10::TStatementRecord second = OffsetReport(TStatement::BalanceSheet, kNew, 5, 20071231, 1);
    f10::TStatementRecord other = OffsetReport(TStatement::BalanceSheet, kNew, 5, 20070930, 1);
    SetValue(first, 16, 1.5);
    SetValue(second, 16, 2.5);
    SetValue(other, 16, std::numeric_limits<double>::quiet_NaN());
    // The array takes copies, so the amounts have to be set before this line.
    const f10::TStatementRecord list[] = {first, second, other};
    const TReportList reports{kNew, list};
    const auto& balance = excel::Descriptor(TStatement::BalanceSheet);
    // first and second agree in security and date, and the lookup stays with the earlier one,
    // hence 1.5 and not 2.5. A missing date or security gives 0.0, the same answer as an amount
    // that is not a number.
    EXPECT_EQ(excel::FindTrendValue(balance, reports, 5, 20071231, "货币资金"), 1.5);
    EXPECT_EQ(excel::FindTrendValue(balance, reports, 5, 20070930, "货币资金"), 0.0);  // NaN: no value
    EXPECT_EQ(excel::FindTrendValue(balance, reports, 5, 20070630, "货币资金"), 0.0);
    EXPECT_EQ(excel::FindTrendValue(balance, reports, 6, 20071231, "货币资金"), 0.0);
}

TEST(ExcelTrend, DatesFollowTheListOneColumnPerRun) {
    // Only neighbours with the same date are joined. In the second case 20071231 comes back after
    // another date and gets a column again, so the reports must be grouped by date for each date
    // to appear once.
    const struct {
        std::vector<std::uint32_t> reports;
        std::vector<std::uint32_t> dates;
    } cases[] = {
        {{20071231, 20071231, 20070930, 20070930}, {20071231, 20070930}},
        {{20071231, 20070930, 20071231}, {20071231, 20070930, 20071231}},
        {{}, {}},
    };
    for (const auto& c : cases) {
        std::vector<f10::TStatementRecord> list;
        for (const std::uint32_t date : c.reports) list.push_back(OffsetReport(TStatement::Income, kNew, 1, date, 1));
        EXPECT_EQ(excel::TrendDates({kNew, list}), c.dates);
    }
}

TEST(ExcelTrend, CaptionsNameTheStatementAsItsTitleDoes) {
    // The caption names the workbook and its file; the balance sheet's once doubled its last 表.
    const struct {
        TStatement statement;
        const char* caption;
        const char* name;
    } cases[] = {
        {TStatement::Income, "趋势比较－利润分配表", "--利润分配表--"},
        {TStatement::BalanceSheet, "趋势比较－资产负债表", "--资产负债表--"},
        {TStatement::CashFlow, "趋势比较－现金流量表", "--现金流量表--"},
    };
    for (const auto& c : cases) {
        const auto& statement = excel::Descriptor(c.statement);
        EXPECT_EQ(statement.TrendCaption, c.caption);
        // The dashes on both sides are part of the search: a title with 表 doubled would have 表表--
        // there and not match.
        EXPECT_NE(statement.TrendTitle.find(c.name), std::string_view::npos) << c.caption;
    }
}

// --- Workbooks read back -------------------------------------------------------------------

class ExcelWorkbook : public ::testing::Test {
protected:
    void SetUp() override {
        saved_ = platform::RootFolder();
        platform::SetRootFolder(folder_.Path());
    }
    void TearDown() override {
        platform::SetRootFolder(saved_);
        // Drops a receiver that still refers to local variables of the finished test.
        excel::SetProgressReceiver({});
    }
    TestFolder folder_;
    std::filesystem::path saved_;
};

TEST_F(ExcelWorkbook, TrendSheetCellByCell) {
    std::vector<f10::TStatementRecord> list = {
        OffsetReport(TStatement::BalanceSheet, kNew, 600000, 20071231, 1),
        OffsetReport(TStatement::BalanceSheet, kNew, 600036, 20071231, 0),
        OffsetReport(TStatement::BalanceSheet, kNew, 600000, 20070930, 1),
        OffsetReport(TStatement::BalanceSheet, kNew, 600036, 20070930, 0),
    };
    // The chosen label 货币资金 lies at 16 in the general layout and at 736 in the financial one.
    // These amounts land in B4, C4 and C5; list[1] is left alone, so B5 shows its own 736.25.
    SetValue(list[0], 16, 1234567.891);
    SetValue(list[2], 16, 0.0);  // no value: an empty cell
    SetValue(list[3], 736, -42.5);
    const TReportList reports{kNew, list};
    const std::vector<TSecurity> securities = {{600000, platform::Utf8ToGb("东泰银行"), "600000"},
                                               {600036, platform::Utf8ToGb("华泽银行"), "600036"}};
    const auto& balance = excel::Descriptor(TStatement::BalanceSheet);
    std::vector<std::tuple<std::uint32_t, std::int32_t, std::int32_t>> progress;
    excel::SetProgressReceiver([&](std::uint32_t m, std::int32_t w, std::int32_t l) { progress.emplace_back(m, w, l); });

    const excel::TExportResult result =
        excel::ExportTrend(balance, reports, securities, excel::TrendDates(reports), "货币资金");
    ASSERT_TRUE(result.Written) << result.Message;
    EXPECT_EQ(result.File.parent_path(), folder_.Path() / "Export");
    EXPECT_NE(result.File.filename().string().find("趋势比较－资产负债表_600000_"), std::string::npos);
    EXPECT_EQ(progress, (decltype(progress){{1125, 2, 0}, {1125, 2, 1}, {1125, 2, 2}}));

    const TXlsxReader book(result.File);
    ASSERT_TRUE(book.Ok());
    EXPECT_EQ(book.Title(), "趋势比较－资产负债表");  // 表 once, as in the title in A1
    EXPECT_EQ(book.Merges(), (std::vector<std::string>{"A1:J1", "A2:J2"}));
    EXPECT_EQ(book.RowHeight(1), 30.0);
    EXPECT_EQ(book.RowHeight(2), 20.0);
    EXPECT_EQ(book.ActiveCell(), "A1");
    const auto a1 = book.Cell("A1");
    EXPECT_EQ(a1->Text, "TALVEN MARKETS GROUP DATA--个股档案--资产负债表--趋势比较  单位:元");
    EXPECT_EQ(a1->Color, "0000FF");
    EXPECT_TRUE(a1->Centered);
    EXPECT_EQ(book.Cell("A2")->Text, "比较指标: 货币资金  参照股票: 东泰银行");
    EXPECT_EQ(book.Cell("A2")->Color, "0000FF");
    const struct {
        const char* ref;
        double serial;
    } dates[] = {{"B3", 39447}, {"C3", 39355}};  // 2007-12-31, 2007-09-30
    for (const auto& d : dates) {
        const auto cell = book.Cell(d.ref);
        EXPECT_FALSE(cell->IsText);
        EXPECT_EQ(cell->Number, d.serial) << d.ref;
        EXPECT_EQ(cell->Format, "yyyy-mm-dd");
        EXPECT_EQ(cell->Color, "FF0000");
    }
    EXPECT_FALSE(book.Cell("D3"));
    EXPECT_EQ(book.Cell("A4")->Text, "东泰银行");
    EXPECT_EQ(book.Cell("A5")->Text, "华泽银行");
    EXPECT_EQ(book.Cell("A5")->Color, "0000FF");
    EXPECT_EQ(book.Cell("B4")->Number, 1234567.891);
    EXPECT_EQ(book.Cell("B4")->Format, "#,##0.00");
    // An amount of 0 leaves no cell at all here, not even a formatted one; the statement workbook
    // writes its zeros.
    EXPECT_FALSE(book.Cell("C4"));
    EXPECT_EQ(book.Cell("B5")->Number, At(736));  // the bank, read through the financial table
    EXPECT_EQ(book.Cell("C5")->Number, -42.5);
    // A fitted column is at least as wide as its widest text; CJK characters count two.
    EXPECT_GE(*book.ColumnWidth(1), 8.0);
    EXPECT_GE(*book.ColumnWidth(2), 12.0);  // "1,234,567.89"
}

TEST_F(ExcelWorkbook, CompareSheetMeansAndColumnsPastZ) {
    std::vector<f10::TStatementRecord> list = {
        OffsetReport(TStatement::CashFlow, kOld, 1, 20061231, 1),
        OffsetReport(TStatement::CashFlow, kOld, 2, 20061231, 1),
        OffsetReport(TStatement::CashFlow, kOld, 3, 20061231, 1),
    };
    // Column B: 10, 0, 30 -> 20.00; column C: zero everywhere -> empty.
    const std::uint32_t netIncrease = 23992, sales = 32;
    // The mean counts only the securities with a value: (10 + 30) / 2 = 20, where dividing by all
    // three would give 13.33. A column with no value has no mean, so its cell stays empty instead
    // of showing 0.
    SetValue(list[0], netIncrease, 10);
    SetValue(list[1], netIncrease, 0);
    SetValue(list[2], netIncrease, 30);
    for (auto& report : list) SetValue(report, sales, 0);
    std::vector<std::string> labels = {"现金及现金等价物净增加额", "销售商品提供劳务收到的现金"};
    // Two labels and 28 more make 30, which fill columns 2 to 31, B to AE. A repeated label gets a
    // column each time.
    for (int i = 0; i < 28; ++i) labels.push_back("固定资产折旧");  // up to column AE
    const std::vector<TSecurity> securities = {{1, "A", "000001"}, {2, "B", "000002"}, {3, "C", "000003"}};
    const excel::TExportResult result =
        excel::ExportCompare(excel::Descriptor(TStatement::CashFlow), {kOld, list}, securities, labels);
    ASSERT_TRUE(result.Written) << result.Message;

    const TXlsxReader book(result.File);
    ASSERT_TRUE(book.Ok());
    EXPECT_EQ(book.Cell("A1")->Text, "TALVEN MARKETS GROUP DATA--个股档案--现金流量表--多股比较  单位:元");
    EXPECT_EQ(book.Cell("A2")->Text, "报告期: 2006-12-31  参照股票: A");
    // Row 4 belongs to the means, so the securities start at row 5 and C stands in row 7.
    EXPECT_EQ(book.Cell("A4")->Text, "平均值");
    EXPECT_EQ(book.Cell("A4")->Color, "0000FF");
    EXPECT_EQ(book.Cell("B3")->Text, "现金及现金等价物净增加额");
    EXPECT_EQ(book.Cell("B3")->Color, "FF0000");
    EXPECT_EQ(book.Cell("B4")->Number, 20.0);
    EXPECT_EQ(book.Cell("B4")->Format, "#,##0.00");
    EXPECT_EQ(book.Cell("B4")->Color, "0000FF");
    EXPECT_FALSE(book.HasValue("C4"));
    EXPECT_EQ(book.Cell("A5")->Text, "A");
    EXPECT_EQ(book.Cell("A5")->Color, "");
    EXPECT_EQ(book.Cell("B5")->Number, 10.0);
    EXPECT_FALSE(book.Cell("B6"));
    EXPECT_EQ(book.Cell("B7")->Number, 30.0);
    EXPECT_EQ(book.Cell("AE3")->Text, "固定资产折旧");
    EXPECT_EQ(book.Cell("AE7")->Number, At(20776));  // value 76 of the pre-2007 record
    EXPECT_FALSE(book.Cell("AF3"));
    EXPECT_TRUE(book.ColumnWidth(31));
}

TEST_F(ExcelWorkbook, AFailedWriteIsReportedAndLeavesNoFile) {
    excel::TSheet sheet;
    sheet.SetText(1, 1, "x");
    // A folder that is a file cannot take a workbook, nor can a read-only one (unless root).
    WriteFile(folder_ / "plain", "file");
    // A path that runs through a plain file cannot be opened by anyone, so this target fails even
    // for root.
    std::vector<std::filesystem::path> targets = {folder_ / "plain" / "book.xlsx"};
    const auto readOnly = folder_ / "locked";
    std::filesystem::create_directories(readOnly);
    std::filesystem::permissions(readOnly, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    // Root is not held by the permission bits and could write there.
    if (::geteuid() != 0) targets.push_back(readOnly / "book.xlsx");
    for (const auto& target : targets) {
        const excel::TExportResult result = excel::WriteWorkbook(sheet, target, "t");
        EXPECT_FALSE(result.Written);
        EXPECT_EQ(result.Message, "无法写入文件：" + target.string());
        EXPECT_FALSE(std::filesystem::exists(target));
    }
    std::filesystem::permissions(readOnly, std::filesystem::perms::owner_all);
    // Nothing half-written stays beside an old file either.
    const auto old = folder_ / "old.xlsx";
    WriteFile(old, "old");
    excel::TSheet bad;
    // A cell in an .xlsx file holds at most 32,767 characters, so 40,000 make the write fail.
    bad.SetText(1, 1, std::string(40000, 'x'));  // longer than a cell may hold
    EXPECT_FALSE(excel::WriteWorkbook(bad, old, "t").Written);
    EXPECT_EQ(ReadFile(old), "old");
    // The iterator does not go into subfolders. A temporary file left beside old.xlsx would make
    // the count 4.
    int files = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder_.Path())) ++files;
    EXPECT_EQ(files, 3);  // plain, locked, old.xlsx
}

TEST_F(ExcelWorkbook, ExportNamesTakeNoSeparatorsAndNeverReplaceAFile) {
    EXPECT_TRUE(excel::ExcelAvailable());
    // A fixed time gives both calls the same name to start from, so the last check fails unless
    // the existing file is noticed.
    const std::time_t when = 1700000000;
    const auto first = excel::ExportFilePath("多股比较/现金\n流量表", "../60\\0000", when);
    EXPECT_EQ(first.parent_path(), folder_.Path() / "Export");
    EXPECT_EQ(first.filename().string().find('/'), std::string::npos);
    EXPECT_EQ(first.filename().string().find('\n'), std::string::npos);
    // The slash, line break, dots and backslash are dropped, not replaced: ../60\0000 turns into
    // 600000. rfind with position 0 tests for a prefix.
    EXPECT_EQ(first.filename().string().rfind("多股比较现金流量表_600000_", 0), 0u) << first;
    WriteFile(first, "taken");
    EXPECT_NE(excel::ExportFilePath("多股比较/现金\n流量表", "../60\\0000", when), first);
}

// --- Without libxlsxwriter ---------------------------------------------------------------

int RunChild(const std::string& test, const std::vector<std::string>& extra) {
    std::vector<std::string> env = extra;
    // A skipped test also ends with exit code 0. Without this entry the child would skip and look
    // like a success.
    env.push_back(std::string(kChild) + "=1");
    for (char** e = environ; *e; ++e) env.emplace_back(*e);
    // The pointers refer into the strings of env, so they are taken only after the last one has
    // been added; growing the vector could move them. posix_spawn needs the null at the end.
    std::vector<char*> envp;
    for (auto& entry : env) envp.push_back(entry.data());
    envp.push_back(nullptr);
    std::string self = "/proc/self/exe";
    // The filter keeps the child to one ExcelChild test, so it does not reach ExcelWithoutLibrary
    // and start a child of its own.
    std::string filter = "--gtest_filter=ExcelChild." + test;
    char* argv[] = {self.data(), filter.data(), nullptr};
    pid_t pid = 0;
    // posix_spawn returns an error number as its result; anything but 0 means there is no child to
    // wait for.
    if (posix_spawn(&pid, self.c_str(), nullptr, nullptr, argv, envp.data()) != 0) return -1;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return -1;
    // Only a normal exit counts. A child ended by a signal gives -1, so a crash cannot pass for
    // the expected 0.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

class ExcelChild : public ::testing::Test {
protected:
    void SetUp() override {
        // The skip in SetUp keeps the test body from running, which matters as the body needs
        // kChildRoot to be set.
        if (!std::getenv(kChild)) GTEST_SKIP() << "run in a process of its own by ExcelWithoutLibrary";
    }
};

TEST(ExcelWithoutLibrary, NothingIsWrittenAndTheMessageSaysSo) {
    TestFolder folder;
    // The loader reads LD_LIBRARY_PATH when a process starts, so the changed library path calls
    // for a new process. STAND_IN_FOLDER has to be a string literal, as it is joined to the one
    // before it.
    EXPECT_EQ(RunChild("NoLibrary", {"LD_LIBRARY_PATH=" STAND_IN_FOLDER, std::string(kChildRoot) + "=" +
                                                                              folder.Path().string()}),
              0);
    // An Export folder may have been made, but nothing may lie in it.
    EXPECT_FALSE(std::filesystem::exists(folder / "Export") && !std::filesystem::is_empty(folder / "Export"));
}

TEST_F(ExcelChild, NoLibrary) {
    platform::SetRootFolder(std::getenv(kChildRoot));
    EXPECT_FALSE(excel::ExcelAvailable());
    const f10::TStatementRecord report = OffsetReport(TStatement::Income, kNew, 1, 20071231, 1);
    const TSecurity securities[] = {{1, "A", "600000"}};
    const std::vector<std::string> labels = {"营业收入"};
    int progress = 0;
    excel::SetProgressReceiver([&](std::uint32_t, std::int32_t, std::int32_t) { ++progress; });
    const auto result = excel::ExportCompare(excel::Descriptor(TStatement::Income), {kNew, {&report, 1}}, securities, labels);
    EXPECT_FALSE(result.Written);
    EXPECT_EQ(result.Message, "没有EXCEL,请安装");
    // The refusal comes before the first progress call, so a receiver hears nothing.
    EXPECT_EQ(progress, 0);
}

}  // namespace

// The statement workbooks of one security, read back from the written .xlsx files.
#include <gtest/gtest.h>

#include <cstring>

#include "common/TestFolder.h"
#include "excel/WorkbookRows.h"
#include "excel/XlsxReader.h"
#include "fundamentals/core/statements/StatementRows.h"
#include "fundamentals/excel/Progress.h"
#include "fundamentals/excel/Sheet.h"
#include "fundamentals/excel/StatementWorkbook.h"
#include "fundamentals/excel/WorkbookTables.h"
#include "platform/GbText.h"
#include "platform/Paths.h"

namespace {

using excel_workbook_fixtures::TWorkbookRow;
using excel_test::TXlsxReader;
using f10::TGeneration;
using f10::TStatement;

constexpr auto kPre2007 = TGeneration::Pre2007;
constexpr auto kFrom2007 = TGeneration::From2007;
const std::string kAccounting(excel::kAccountingFormat);

// A report whose every 8-byte value at record offset o (from 16 on) holds o + 0.25.
f10::TStatementRecord OffsetReport(TStatement statement, TGeneration generation, std::uint32_t date,
                                   std::uint8_t kind) {
    // The image begins with the security in bytes 0 to 3, the date in 4 to 7 and the kind in byte
    // 8; the doubles start at 16. Bytes 9 to 15 keep what EmptyStatement put there.
    f10::TStatementRecord report = f10::EmptyStatement(f10::StatementFiles(statement), generation, false);
    auto image = report.Image();
    const std::int32_t security = 600000;
    std::memcpy(image.data(), &security, 4);
    std::memcpy(image.data() + 4, &date, 4);
    image[8] = kind;
    // The bound at + 8 <= size keeps the last copy inside the record. A value gives away its
    // offset: 24 holds 24.25, so a cell that shows 32.25 was read from 32. These sums are exact in
    // a double, so the tests can compare with EXPECT_EQ.
    for (std::size_t at = 16; at + 8 <= image.size(); at += 8) {
        const double value = static_cast<double>(at) + 0.25;
        std::memcpy(image.data() + at, &value, 8);
    }
    return report;
}

// Replaces one amount whole only at 16 or a multiple of 8 above it; an offset such as 20 would
// spoil two neighbours. Nothing checks the bound, so the caller must keep offset + 8 within the
// record.
void PutValue(f10::TStatementRecord& report, std::uint32_t offset, double value) {
    std::memcpy(report.Image().data() + offset, &value, 8);
}

std::string Ref(int column, int row) { return excel::ColumnName(column) + std::to_string(row); }

// One of the label tables and the rows it must give. The kind goes into byte 8 of the report, and
// kind 0 is what the table lookups take as financial.
struct TTableCase {
    TStatement statement;
    TGeneration generation;
    std::uint8_t kind;
    std::span<const TWorkbookRow> rows;
    int lastRow;
};
// Three statements, two generations and two kinds. The last row is written out apart from the
// fixture rows, so a fixture cut short fails its check rather than shortening the test.
const TTableCase kTables[] = {
    {TStatement::Income, kPre2007, 0, excel_workbook_fixtures::kIncomeOldFinancial, 46},
    {TStatement::Income, kPre2007, 1, excel_workbook_fixtures::kIncomeOldGeneral, 32},
    {TStatement::Income, kFrom2007, 0, excel_workbook_fixtures::kIncomeNewFinancial, 89},
    {TStatement::Income, kFrom2007, 1, excel_workbook_fixtures::kIncomeNewGeneral, 46},
    {TStatement::BalanceSheet, kPre2007, 0, excel_workbook_fixtures::kBalanceOldFinancial, 126},
    {TStatement::BalanceSheet, kPre2007, 1, excel_workbook_fixtures::kBalanceOldGeneral, 83},
    {TStatement::BalanceSheet, kFrom2007, 0, excel_workbook_fixtures::kBalanceNewFinancial, 212},
    {TStatement::BalanceSheet, kFrom2007, 1, excel_workbook_fixtures::kBalanceNewGeneral, 96},
    {TStatement::CashFlow, kPre2007, 0, excel_workbook_fixtures::kCashOldFinancial, 165},
    {TStatement::CashFlow, kPre2007, 1, excel_workbook_fixtures::kCashOldGeneral, 64},
    {TStatement::CashFlow, kFrom2007, 0, excel_workbook_fixtures::kCashNewFinancial, 244},
    {TStatement::CashFlow, kFrom2007, 1, excel_workbook_fixtures::kCashNewGeneral, 64},
};

// Sends the exports into a folder of the test's own by moving the root folder, which is global
// state. Each test therefore has to put back what it found.
class StatementWorkbook : public ::testing::Test {
protected:
    void SetUp() override {
        saved_ = platform::RootFolder();
        platform::SetRootFolder(folder_.Path());
    }
    void TearDown() override {
        platform::SetRootFolder(saved_);
        // The receivers the tests set capture their local variables by reference, and those are
        // gone once the test body ends. Left in place, the next export would write through dead
        // references.
        excel::SetProgressReceiver({});
    }
    // Writes a workbook and opens it again. The name goes in as GB text, while the cells are
    // compared as UTF-8. A function that returns a value cannot use ASSERT, so a failed write is
    // only recorded here and callers stop on Ok().
    TXlsxReader Export(TStatement statement, TGeneration generation, std::span<const f10::TStatementRecord> reports) {
        const excel::TExportResult result =
            excel::ExportStatement(statement, generation, reports, platform::Utf8ToGb("东泰银行"), "600000");
        EXPECT_TRUE(result.Written) << result.Message;
        return TXlsxReader(result.File);
    }
    TestFolder folder_;
    std::filesystem::path saved_;
};

// Every label, style and amount of the twelve tables, on one report of the table's kind.
TEST_F(StatementWorkbook, EachTableCellByCell) {
    const std::string lead = platform::GbToUtf8("\xA3\xA0");
    for (const TTableCase& t : kTables) {
        SCOPED_TRACE(::testing::Message() << int(t.statement) << " " << int(t.generation) << " kind " << int(t.kind));
        ASSERT_EQ(t.rows.back().Row, t.lastRow);
        const f10::TStatementRecord report = OffsetReport(t.statement, t.generation, 20071231, t.kind);
        const TXlsxReader book = Export(t.statement, t.generation, {&report, 1});
        ASSERT_TRUE(book.Ok());
        const auto word = excel::WorkbookParameters(t.statement).Word;
        EXPECT_EQ(book.Cell("A1")->Text,
                  "TALVEN MARKETS GROUP DATA--个股档案--" + std::string(word) + "--东泰银行--600000  单位:元");
        EXPECT_EQ(book.Cell("A1")->Color, "0000FF");
        EXPECT_TRUE(book.Cell("A1")->Centered);
        EXPECT_EQ(book.Title(), word);
        EXPECT_EQ(book.Cell("B2")->Number, 39447);
        EXPECT_EQ(book.Cell("B2")->Color, "FF0000");
        EXPECT_EQ(book.Cell("B2")->Format, "yyyy-mm-dd");
        // A fixture row gives the label for column A and the record offset for column B. A
        // negative offset marks a row with no amount: its cell must still exist with the format,
        // but hold no value. An offset of 32 must show 32.25.
        for (const TWorkbookRow& row : t.rows) {
            const auto label = book.Cell(Ref(1, row.Row));
            ASSERT_TRUE(label) << row.Row;
            EXPECT_EQ(label->Text, (row.GbLead ? lead : std::string()) + std::string(row.Label)) << row.Row;
            EXPECT_EQ(label->Bold, row.Section) << row.Row;
            EXPECT_EQ(label->Color, row.Section ? "0000FF" : "") << row.Row;
            const auto amount = book.Cell(Ref(2, row.Row));
            ASSERT_TRUE(amount) << row.Row;  // formatted down to the last row
            EXPECT_EQ(amount->Format, kAccounting) << row.Row;
            if (row.Offset >= 0) EXPECT_EQ(amount->Number, static_cast<double>(row.Offset) + 0.25) << row.Row;
            else EXPECT_FALSE(book.HasValue(Ref(2, row.Row))) << row.Row;
        }
        EXPECT_FALSE(book.Cell(Ref(1, t.lastRow + 1)));
        EXPECT_FALSE(book.Cell(Ref(2, t.lastRow + 1)));
        EXPECT_EQ(book.ActiveCell(), "A1");
        EXPECT_EQ(book.Merges(), std::vector<std::string>{"A1:J1"});
        EXPECT_EQ(book.RowHeight(1), 30.0);
        EXPECT_EQ(book.RowHeight(2), 20.0);
        EXPECT_EQ(book.ColumnWidth(1), t.statement == TStatement::CashFlow ? 42.0 : 27.0);
        // A fitted report column is at least as wide as its widest amount and its set width.
        const double widest = excel::TextWidth("2,384.25");
        EXPECT_GE(*book.ColumnWidth(2), widest);
        // Income has a set width for kind 1 only; the 0 makes the check pass for its kind 0, where
        // just the fitted width counts. The other two statements use one width for both kinds.
        const double set = t.statement == TStatement::Income ? (t.kind == 1 ? 17 : 0)
                           : t.statement == TStatement::BalanceSheet ? 21 : 19;
        EXPECT_GE(*book.ColumnWidth(2), set);
    }
}

// The workbook tables read the page's value fields in page order; the one exception is the
// pre-2007 general balance sheet's "流动负债" (offset 44008). Every offset lies in its record.
TEST(StatementWorkbookTables, OffsetsFollowThePageAndStayInTheRecord) {
    for (const TTableCase& t : kTables) {
        SCOPED_TRACE(::testing::Message() << int(t.statement) << " " << int(t.generation) << " kind " << int(t.kind));
        const auto& layout = f10::StatementLayout(t.statement, f10::SlotOf(t.generation, t.kind == 0));
        // Rows come first, then RightRows, and rows with no current value are left out. The lists
        // are compared as vectors, so order and repeated offsets count as well as the set of
        // fields.
        std::vector<std::int64_t> page;
        for (const auto rows : {layout.Rows, layout.RightRows})
            for (const auto& row : rows)
                if (const auto at = layout.Offsets(row).Current; at != f10::kNoOffset) page.push_back(at);
        std::vector<std::int64_t> workbook;
        const auto size = f10::StatementFiles(t.statement).RecordSize[static_cast<int>(t.generation)];
        for (const auto& row : excel::WorkbookTable(t.statement, t.generation, t.kind == 0)) {
            if (row.Offset < 0) continue;
            // An amount takes 8 bytes, so its end and not just its start must lie in the record.
            // The check stands ahead of the exception below, so 44008 is held to it too.
            EXPECT_LE(row.Offset + 8, static_cast<std::int64_t>(size));
            if (row.Offset != 44008) workbook.push_back(row.Offset);
        }
        EXPECT_EQ(workbook, page);
        EXPECT_EQ(excel::WorkbookTable(t.statement, t.generation, t.kind == 0).size(), t.rows.size());
    }
}

TEST_F(StatementWorkbook, AnEmptyListGivesTheSetUpOnly) {
    std::vector<std::tuple<std::uint32_t, std::int32_t, std::int32_t>> progress;
    excel::SetProgressReceiver([&](std::uint32_t m, std::int32_t w, std::int32_t l) { progress.emplace_back(m, w, l); });
    const TXlsxReader book = Export(TStatement::BalanceSheet, kFrom2007, {});
    ASSERT_TRUE(book.Ok());
    EXPECT_EQ(progress, (decltype(progress){{1125, 0, 0}}));
    EXPECT_EQ(book.Merges(), std::vector<std::string>{"A1:J1"});
    EXPECT_EQ(book.ColumnWidth(1), 27.0);
    EXPECT_EQ(book.RowHeight(1), 30.0);
    EXPECT_FALSE(book.HasValue("A1"));
    EXPECT_FALSE(book.Cell("A3"));
    EXPECT_FALSE(book.Cell("B2"));
}

TEST_F(StatementWorkbook, ReportsComeOutNewestFirstEachInItsColumn) {
    std::vector<f10::TStatementRecord> reports;
    // Oldest first, two equal dates, a date of 0 and amounts of zero and below zero.
    for (const std::uint32_t date : {20070331u, 20070630u, 20070630u, 0u, 20071231u})
        reports.push_back(OffsetReport(TStatement::CashFlow, kFrom2007, date, 1));
    // Index 4 has the newest date and so lands in column B; offsets 16 and 24 feed rows 4 and 5.
    PutValue(reports[4], 16, 0.0);
    PutValue(reports[4], 24, -1234567.5);
    PutValue(reports[1], 16, 1.0);
    PutValue(reports[2], 16, 2.0);
    std::vector<std::tuple<std::uint32_t, std::int32_t, std::int32_t>> progress;
    excel::SetProgressReceiver([&](std::uint32_t m, std::int32_t w, std::int32_t l) { progress.emplace_back(m, w, l); });
    const TXlsxReader book = Export(TStatement::CashFlow, kFrom2007, reports);
    ASSERT_TRUE(book.Ok());
    EXPECT_EQ(progress.size(), 6u);
    EXPECT_EQ(progress.back(), std::make_tuple(1125u, 5, 5));
    const struct {
        const char* ref;
        double serial;
    } dates[] = {{"B2", 39447}, {"C2", 39263}, {"D2", 39263}, {"E2", 39172}};
    for (const auto& d : dates) EXPECT_EQ(book.Cell(d.ref)->Number, d.serial) << d.ref;
    EXPECT_EQ(book.Cell("F2")->Text, "-");
    EXPECT_EQ(book.Cell("F2")->Color, "FF0000");
    // Both equal dates get a column; the exchange sort, which never swaps the two with each other,
    // still moves the second ahead of the first on its way through the older reports.
    EXPECT_EQ(book.Cell("C4")->Number, 2.0);
    // Taking index numbers, with a swap whenever the later entry is newer: 0 1 2 3 4 becomes 4 0 2
    // 3 1 after the first pass, then 4 2 0 3 1, 4 2 1 3 0 and 4 2 1 0 3. So index 2 stands in C
    // and index 1 in D.
    EXPECT_EQ(book.Cell("D4")->Number, 1.0);
    EXPECT_FALSE(book.Cell("B4")->IsText);
    EXPECT_EQ(book.Cell("B4")->Number, 0.0);  // written; it shows blank under the format
    EXPECT_TRUE(book.HasValue("B4"));
    EXPECT_EQ(book.Cell("B5")->Number, -1234567.5);
}

TEST_F(StatementWorkbook, ColumnsRunPastZEachFormatted) {
    std::vector<f10::TStatementRecord> reports;
    // The dates fall from 20060001 to 20057401, so the list is already newest first. They are no
    // calendar dates, and only the presence of the date cells is checked. 27 reports fill columns
    // 2 to 28, B to AB, which leaves AC as the first free one.
    for (std::uint32_t i = 0; i < 27; ++i) reports.push_back(OffsetReport(TStatement::Income, kPre2007, 20060000 - 100 * i + 1, 1));
    const TXlsxReader book = Export(TStatement::Income, kPre2007, reports);
    ASSERT_TRUE(book.Ok());
    for (const int column : {26, 27, 28}) {
        const std::string name = excel::ColumnName(column);
        EXPECT_TRUE(book.Cell(name + "2")) << name;
        EXPECT_EQ(book.Cell(name + "32")->Format, kAccounting) << name;
        EXPECT_EQ(book.Cell(name + "3")->Number, 16.25) << name;
        EXPECT_GE(*book.ColumnWidth(column), 17.0) << name;
    }
    EXPECT_FALSE(book.Cell("AC2"));
}

// Amounts never stand under the other table's labels: the other kind's labels follow after one
// empty row and its reports write there.
TEST_F(StatementWorkbook, MixedKindsWriteUnderTheirOwnLabels) {
    // The newest report is of kind 1, so the general table takes rows 3 to 32. Row 33 stays empty
    // and the financial table follows 31 rows below its usual place: its row 3 becomes 34, row 4
    // becomes 35 and row 46 becomes 77.
    const f10::TStatementRecord reports[] = {
        OffsetReport(TStatement::Income, kPre2007, 20061231, 1),
        OffsetReport(TStatement::Income, kPre2007, 20060630, 0),
    };
    const TXlsxReader book = Export(TStatement::Income, kPre2007, reports);
    ASSERT_TRUE(book.Ok());
    EXPECT_EQ(book.Cell("A3")->Text, "主营业务收入");
    EXPECT_EQ(book.Cell("A4")->Text, "  减：主营业务成本");
    EXPECT_EQ(book.Cell("B4")->Number, 32.25);
    EXPECT_FALSE(book.Cell("C4") && book.HasValue("C4"));
    EXPECT_FALSE(book.Cell("A33"));  // the empty row
    EXPECT_EQ(book.Cell("A34")->Text, "主营业务收入");
    EXPECT_EQ(book.Cell("A35")->Text, "    其中：利息收入");
    EXPECT_EQ(book.Cell("C35")->Number, 1080.25);
    EXPECT_EQ(book.Cell("C77")->Number, 18944.25);  // the financial table's last row, 46
    EXPECT_EQ(book.Cell("C77")->Format, kAccounting);
    EXPECT_FALSE(book.Cell("C78"));
    EXPECT_FALSE(book.Cell("B34") && book.HasValue("B34"));
}

TEST_F(StatementWorkbook, ANewestReportOfAnUnknownKindLeavesItsColumnEmpty) {
    // Kind 2 has no table. The labels then come from the next report, of kind 0, but column B
    // stays reserved for the unknown one, without even a date, and the known report keeps column
    // C.
    const f10::TStatementRecord reports[] = {
        OffsetReport(TStatement::BalanceSheet, kPre2007, 20061231, 2),
        OffsetReport(TStatement::BalanceSheet, kPre2007, 20060630, 0),
    };
    const TXlsxReader book = Export(TStatement::BalanceSheet, kPre2007, reports);
    ASSERT_TRUE(book.Ok());
    EXPECT_NE(book.Cell("A1")->Text.find("资产负债表--东泰银行--600000"), std::string::npos);
    EXPECT_EQ(book.Cell("A3")->Text, "流动资产");
    EXPECT_FALSE(book.Cell("B2"));
    EXPECT_FALSE(book.Cell("B4"));
    EXPECT_EQ(book.Cell("C4")->Number, 6232.25);
}

}  // namespace

// The statement workbooks of one security.
#include "fundamentals/excel/StatementWorkbook.h"

#include <utility>
#include <vector>

#include "fundamentals/excel/Progress.h"
#include "fundamentals/excel/WorkbookTables.h"
#include "fundamentals/excel/XlsxLibrary.h"
#include "platform/GbText.h"

namespace excel {

namespace {

// Builds a one-security sheet, with a label column on the left and one column per report, newest
// first. StatementSheet sorts the reports, then makes two passes over them. The first places a
// label block for each layout kind met and records its start row in firstRow; the second writes
// each report's date and amounts against the block of its own kind. The second pass depends on the
// first, because the amounts are placed by firstRow plus the line's index in the same
// WorkbookTable. ExportStatement wraps this and hands the finished sheet to SaveExport.
constexpr TWorkbookParameters kParameters[] = {
    {f10::TStatement::Income, "利润及利润分配表", 27, 17, true},
    {f10::TStatement::BalanceSheet, "资产负债表", 27, 21, false},
    {f10::TStatement::CashFlow, "现金流量表", 42, 19, false},
};

constexpr int kFirstLine = 3;
constexpr int kExportTitleColumns = 10;

// Newest first by exchanging: for each place, every later report with a greater date is swapped
// into it; reports with equal dates are never exchanged with each other.
std::vector<const f10::TStatementRecord*> NewestFirst(std::span<const f10::TStatementRecord> reports) {
    // Holds pointers into the caller's span, which must outlive the result. Equal dates can still
    // change order through a swap with a third report: A, B, C dated 1, 1, 2 come out as C, B, A.
    std::vector<const f10::TStatementRecord*> sorted;
    for (const auto& report : reports) sorted.push_back(&report);
    for (std::size_t i = 0; i < sorted.size(); ++i)
        for (std::size_t j = i; j < sorted.size(); ++j)
            if (sorted[j]->ReportDate() > sorted[i]->ReportDate()) std::swap(sorted[i], sorted[j]);
    return sorted;
}

// Guards the two-element firstRow array, so it must be asked before a layout flag is used as an
// index.
bool KnownKind(std::uint8_t kind) { return kind == 0 || kind == 1; }

}  // namespace

const TWorkbookParameters& WorkbookParameters(f10::TStatement statement) {
    // The enum value is the index, so kParameters must list the statements in enum order; the
    // Statement field is not checked here.
    return kParameters[static_cast<std::size_t>(statement)];
}

TSheet StatementSheet(f10::TStatement statement, f10::TGeneration generation,
                      std::span<const f10::TStatementRecord> reports, std::string_view name, std::string_view code) {
    const TWorkbookParameters& parameters = WorkbookParameters(statement);
    const auto sorted = NewestFirst(reports);
    const auto count = static_cast<std::int32_t>(sorted.size());
    SendProgress(kFillingMessage, count, 0);

    TSheet sheet;
    sheet.Merge(1, 1, 1, kExportTitleColumns);
    sheet.SetColumnWidth(1, parameters.LabelWidth);
    sheet.SetRowHeight(1, 30);
    sheet.SetRowHeight(2, 20);

    // Where each kind's lines start: the first known kind's at row 3, the other's after one empty
    // row below them, so amounts never stand under the other table's labels.
    int firstRow[2] = {0, 0};
    int nextRow = kFirstLine;
    for (const auto* report : sorted) {
        const std::uint8_t kind = report->LayoutFlag();
        // Row 0 means the kind has no block yet, so only the newest report of each kind places
        // labels.
        if (!KnownKind(kind) || firstRow[kind] != 0) continue;
        firstRow[kind] = nextRow;
        const auto& table = WorkbookTable(statement, generation, kind == 0);
        // True only for the first block, so the title is written once, and not at all when no
        // report has a known kind.
        if (nextRow == kFirstLine) {
            sheet.SetText(1, 1,
                          "TALVEN MARKETS GROUP DATA--个股档案--" + std::string(parameters.Word) + "--" +
                              platform::GbToUtf8(name) + "--" + std::string(code) + "  单位:元");
            TCellStyle& style = sheet.Style(1, 1);
            style.Color = kBlue;
            style.Centered = true;
        }
        for (std::size_t line = 0; line < table.size(); ++line) {
            const int row = nextRow + static_cast<int>(line);
            sheet.SetText(row, 1, table[line].Label);
            if (table[line].Section) {
                TCellStyle& style = sheet.Style(row, 1);
                style.Color = kBlue;
                style.Bold = true;
            }
        }
        // The extra one is the empty row: a 44-line block at row 3 ends at row 46 and the next
        // starts at row 48.
        nextRow += static_cast<int>(table.size()) + 1;
    }

    for (std::size_t i = 0; i < sorted.size(); ++i) {
        SendProgress(kFillingMessage, count, static_cast<std::int32_t>(i) + 1);
        const f10::TStatementRecord& report = *sorted[i];
        const std::uint8_t kind = report.LayoutFlag();
        if (!KnownKind(kind)) continue;  // its column stays empty
        // Column 1 holds the labels. The index counts skipped reports too, so the third report is
        // in column 4 whatever the kinds before it.
        const int column = static_cast<int>(i) + 2;
        if (parameters.ReportWidth > 0 && (!parameters.GeneralOnlyWidth || kind == 1))
            sheet.SetColumnWidth(column, parameters.ReportWidth);
        sheet.SetDate(2, column, report.ReportDate());
        sheet.Style(2, column) = TCellStyle{kRed, false, false, std::string(kDateFormat)};
        const auto& table = WorkbookTable(statement, generation, kind == 0);
        const int first = firstRow[kind];
        // A negative offset marks a line without an amount, whose cell is left unwritten rather
        // than set to zero.
        for (std::size_t line = 0; line < table.size(); ++line)
            if (table[line].Offset >= 0)
                sheet.SetNumber(first + static_cast<int>(line), column,
                                report.Value(static_cast<std::uint32_t>(table[line].Offset)));
        FormatRange(sheet, first, first + static_cast<int>(table.size()) - 1, column, "Column");
    }
    sheet.Select(1, 1);
    return sheet;
}

TExportResult ExportStatement(f10::TStatement statement, f10::TGeneration generation,
                              std::span<const f10::TStatementRecord> reports, std::string_view name,
                              std::string_view code) {
    if (!LoadXlsx()) return {false, {}, std::string(kNoSpreadsheet)};
    const TWorkbookParameters& parameters = WorkbookParameters(statement);
    return SaveExport(StatementSheet(statement, generation, reports, name, code), parameters.Word, code);
}

}  // namespace excel

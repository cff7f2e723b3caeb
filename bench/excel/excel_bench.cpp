// The spreadsheet export: building the compare and trend matrices and writing a large workbook,
// the compare workbook beside libxlsxwriter writing the same cells directly.
#include <benchmark/benchmark.h>
#include <xlsxwriter.h>

#include <cstring>
#include <filesystem>
#include <map>
#include <optional>
#include <random>

#include "fundamentals/core/statements/StatementRows.h"
#include "fundamentals/excel/Labels.h"
#include "fundamentals/excel/StatementSheets.h"
#include "fundamentals/excel/StatementWorkbook.h"
#include "fundamentals/excel/Workbook.h"

namespace {

using f10::TGeneration;
using f10::TStatement;

// Builds one report filled with synthetic numbers. Image must give a view into report and not a
// copy, because report itself is what is returned.
f10::TStatementRecord Report(std::int32_t security, std::uint32_t date) {
    f10::TStatementRecord report =
        f10::EmptyStatement(f10::StatementFiles(TStatement::CashFlow), TGeneration::From2007, false);
    auto image = report.Image();
    // The security code goes into bytes 0 to 3 and the date into bytes 4 to 7. memcpy does this
    // without alignment or aliasing trouble.
    std::memcpy(image.data(), &security, 4);
    std::memcpy(image.data() + 4, &date, 4);
    image[8] = 0;
    // The values start at byte 16 in steps of 8, and the bound stops before a trailing piece
    // shorter than a double.
    for (std::size_t at = 16; at + 8 <= image.size(); at += 8) {
        // Offset and security both enter the value, so fields and companies differ: at offset 16,
        // security 600000 gets 616008, and at offset 24 it gets 624012.
        const double value = static_cast<double>(at) * 1000.5 + security;
        std::memcpy(image.data() + at, &value, 8);
    }
    return report;
}

// Every label of the 2007 financial cash flow, as the compare dialog passes them.
std::vector<std::string> AllLabels() {
    std::vector<std::string> labels;
    const auto& layout = f10::StatementLayout(TStatement::CashFlow, f10::TLayoutSlot::NewFinancial);
    // Rows without a value are passed over. Blanks are trimmed before the label is cleaned.
    for (const auto& row : layout.Rows)
        if (row.Value != f10::kNoValue) labels.push_back(excel::CleanLabel(excel::TrimBlanks(row.Label)));
    return labels;
}

// Shared input of the compare benchmarks. reports and securities run in parallel: entry i of both
// belongs to code 600000 + i, and there is one report for each security, all of the same date.
struct TCompareCase {
    std::vector<f10::TStatementRecord> reports;
    std::vector<excel::TSecurity> securities;
    std::vector<std::string> labels = AllLabels();
    TCompareCase() {
        for (int i = 0; i < 200; ++i) {
            reports.push_back(Report(600000 + i, 20071231));
            securities.push_back({600000 + i, "\xc6\xd6\xb7\xa2", std::to_string(600000 + i)});
        }
    }
};

void BM_BuildCompare200x235(benchmark::State& state) {
    const TCompareCase c;
    const auto& cash = excel::Descriptor(TStatement::CashFlow);
    // Reports, securities and labels are made before the loop, so the time is that of building the
    // matrix.
    for (auto _ : state)
        benchmark::DoNotOptimize(excel::BuildCompare(cash, {TGeneration::From2007, c.reports}, c.securities, c.labels));
    // Shows how many labels the layout really supplied, to set against the 235 in the benchmark's
    // name.
    state.counters["labels"] = static_cast<double>(c.labels.size());
}
BENCHMARK(BM_BuildCompare200x235)->Unit(benchmark::kMillisecond);

void BM_BuildTrend20x56(benchmark::State& state) {
    std::vector<f10::TStatementRecord> reports;
    std::vector<excel::TSecurity> securities;
    // Gives 56 times 20, or 1,120 reports, grouped by date with the newest first. The date number
    // drops by 100 each time, from 20210031 to 20204531, so the 56 keys are distinct.
    for (int d = 0; d < 56; ++d)
        for (int i = 0; i < 20; ++i) reports.push_back(Report(600000 + i, 20210000u - 100u * static_cast<unsigned>(d) + 31));
    for (int i = 0; i < 20; ++i) securities.push_back({600000 + i, "A", "600000"});
    const excel::TReportList list{TGeneration::From2007, reports};
    // The dates are derived from the reports once, outside the timing. The loop then follows a
    // single label across the 20 securities and 56 dates.
    const auto dates = excel::TrendDates(list);
    const auto& cash = excel::Descriptor(TStatement::CashFlow);
    for (auto _ : state)
        benchmark::DoNotOptimize(excel::BuildTrend(cash, list, securities, dates, "现金及现金等价物净增加额"));
}
BENCHMARK(BM_BuildTrend20x56)->Unit(benchmark::kMillisecond);

// The anchor of the compare workbook: the same cells, formats, merges, row heights and column
// widths written by libxlsxwriter directly, from plain arrays read off the sheet before the timing.
struct TPlainWorkbook {
    struct Format {
        // An absent colour means the format is left at the library's default, which differs from a
        // colour whose value is 0.
        std::optional<std::uint32_t> color;
        bool bold = false, centered = false;
        std::string numberFormat;
    };
    // One write, with zero-based coordinates. kind decides which of text, amount and day is used;
    // the others are carried along unread.
    struct Cell {
        lxw_row_t row;
        lxw_col_t column;
        excel::TCell::Kind kind;
        std::string text;
        double amount;
        lxw_datetime day;
        int format;  // -1: none
    };
    std::vector<Format> formats;
    // The first merges.size() entries stand for the merges, in the same order, and serve to carry
    // their formats. The ordinary cells follow. Write depends on this layout.
    std::vector<Cell> cells;
    std::vector<excel::TMerge> merges;
    std::vector<std::pair<lxw_row_t, double>> heights;
    std::vector<std::pair<lxw_col_t, double>> widths;
    lxw_row_t selectedRow = 0;
    lxw_col_t selectedColumn = 0;
    std::string title;

    // Flattens the sheet into arrays, so that Write does no lookups in the sheet and no style
    // comparisons while it is timed.
    TPlainWorkbook(const excel::TSheet& sheet, std::string caption) : title(std::move(caption)) {
        std::map<excel::TCellStyle, int> indexes;
        auto formatOf = [&](const excel::TCellStyle& style) {
            // A default style gets -1, which Write turns into a null format.
            if (style == excel::TCellStyle{}) return -1;
            // The next free index is offered with the style. If the style is new it is stored and
            // a format is appended at that index; if it is known, the earlier index is returned.
            // The first distinct style gets 0, the second 1.
            auto [at, added] = indexes.try_emplace(style, static_cast<int>(formats.size()));
            if (added) formats.push_back({style.Color, style.Bold, style.Centered, style.NumberFormat});
            return at->second;
        };
        merges = sheet.Merges();
        for (const excel::TMerge& m : merges) {
            // A merge may start at a position with no cell. Find then gives null and the merge is
            // written without a format.
            const excel::TCell* first = sheet.Find(m.FirstRow, m.FirstColumn);
            // The sheet counts rows and columns from 1 and libxlsxwriter from 0, so row 3, column
            // 2 becomes 2 and 1.
            cells.push_back({static_cast<lxw_row_t>(m.FirstRow - 1), static_cast<lxw_col_t>(m.FirstColumn - 1),
                             excel::TCell::Blank, {}, 0, {}, first ? formatOf(first->Style) : -1});
        }
        // The walk does not leave out merged positions, so the content of a merge's first cell is
        // recorded here as an ordinary cell.
        for (int row = 1; row <= sheet.RowCount(); ++row)
            for (int column = 1; column <= sheet.ColumnCount(row); ++column) {
                // The dereference relies on Find returning a cell for every column up to
                // ColumnCount(row).
                const excel::TCell& cell = *sheet.Find(row, column);
                // The day is a decimal yyyymmdd number: 20071231 splits into 2007, 12 and 31. It
                // is split for other kinds of cell too, where the result goes unused.
                const lxw_datetime day{static_cast<int>(cell.Day / 10000), static_cast<int>(cell.Day / 100 % 100),
                                       static_cast<int>(cell.Day % 100), 0, 0, 0};
                cells.push_back({static_cast<lxw_row_t>(row - 1), static_cast<lxw_col_t>(column - 1), cell.What,
                                 cell.String, cell.Amount, day, formatOf(cell.Style)});
            }
        // Sizes are kept just for rows and columns that have their own, so the rest stay at the
        // library's defaults.
        for (int row = 1; row <= sheet.LastRow(); ++row)
            if (const auto height = sheet.RowHeight(row)) heights.emplace_back(static_cast<lxw_row_t>(row - 1), *height);
        for (int column = 1; column <= sheet.LastColumn(); ++column)
            if (const auto width = sheet.ColumnWidth(column)) widths.emplace_back(static_cast<lxw_col_t>(column - 1), *width);
        selectedRow = static_cast<lxw_row_t>(sheet.SelectedRow() - 1);
        selectedColumn = static_cast<lxw_col_t>(sheet.SelectedColumn() - 1);
    }

    // Writes the workbook anew from the arrays and changes no member, so it can be repeated in the
    // timing loop.
    bool Write(const std::filesystem::path& file) const {
        lxw_workbook_options options{};
        lxw_workbook* book = workbook_new_opt(file.c_str(), &options);
        if (!book) return false;
        lxw_doc_properties properties{};
        // The library's field is a non-const char pointer, hence the cast. title outlives the
        // call.
        properties.title = const_cast<char*>(title.c_str());
        workbook_set_properties(book, &properties);
        lxw_worksheet* ws = workbook_add_worksheet(book, nullptr);
        // made[i] is the library's format for formats[i]. The formats belong to the book, which
        // frees them on closing, so they have to be created again for each workbook.
        std::vector<lxw_format*> made;
        for (const Format& f : formats) {
            lxw_format* format = workbook_add_format(book);
            // This tests whether a colour is present, not its value, so black (0) is still
            // applied.
            if (f.color) format_set_font_color(format, *f.color);
            if (f.bold) format_set_bold(format);
            // Centred means both ways. The library takes horizontal and vertical alignment as
            // separate settings, so the second call does not undo the first.
            if (f.centered) {
                format_set_align(format, LXW_ALIGN_CENTER);
                format_set_align(format, LXW_ALIGN_VERTICAL_CENTER);
            }
            if (!f.numberFormat.empty()) format_set_num_format(format, f.numberFormat.c_str());
            made.push_back(format);
        }
        auto format = [&made](int index) { return index < 0 ? nullptr : made[static_cast<std::size_t>(index)]; };
        // k runs on from the first loop into the second: it uses up the merge entries first and
        // then stands at the first ordinary cell.
        std::size_t k = 0;
        for (const excel::TMerge& m : merges) {
            // Merging writes an empty string to the first cell and blanks to the others. It must
            // therefore come before the cell loop, which puts the real content on top; the other
            // way round, the merge would erase it.
            worksheet_merge_range(ws, static_cast<lxw_row_t>(m.FirstRow - 1), static_cast<lxw_col_t>(m.FirstColumn - 1),
                                  static_cast<lxw_row_t>(m.LastRow - 1), static_cast<lxw_col_t>(m.LastColumn - 1), "",
                                  format(cells[k++].format));
        }
        for (; k < cells.size(); ++k) {
            const Cell& c = cells[k];
            switch (c.kind) {
                case excel::TCell::Text: worksheet_write_string(ws, c.row, c.column, c.text.c_str(), format(c.format)); break;
                case excel::TCell::Number: worksheet_write_number(ws, c.row, c.column, c.amount, format(c.format)); break;
                case excel::TCell::Date: {
                    // The function takes a non-const pointer, while c is const, so a local copy is
                    // passed.
                    lxw_datetime day = c.day;
                    worksheet_write_datetime(ws, c.row, c.column, &day, format(c.format));
                    break;
                }
                case excel::TCell::Blank:
                    // A blank cell matters just for its format; without one there is nothing to
                    // write.
                    if (c.format >= 0) worksheet_write_blank(ws, c.row, c.column, format(c.format));
                    break;
            }
        }
        // The null format leaves the cells' own formatting alone and sets the size only.
        for (const auto& [row, height] : heights) worksheet_set_row(ws, row, height, nullptr);
        for (const auto& [column, width] : widths) worksheet_set_column(ws, column, column, width, nullptr);
        worksheet_set_selection(ws, selectedRow, selectedColumn, selectedRow, selectedColumn);
        // Closing assembles and saves the file and frees the book with its sheets and formats, so
        // neither may be used afterwards. A failure to create or write the file shows up in this
        // result.
        return workbook_close(book) == LXW_NO_ERROR;
    }
};

void BM_LibxlsxwriterCompareWorkbook200x235(benchmark::State& state) {
    const TCompareCase c;
    const auto& cash = excel::Descriptor(TStatement::CashFlow);
    // The sheet is built and flattened before the loop, so the anchor's time holds library calls
    // alone, while the export's benchmark also pays for building its sheet.
    const TPlainWorkbook plain(excel::CompareSheet(cash, {TGeneration::From2007, c.reports}, c.securities, c.labels),
                               std::string(cash.CompareCaption));
    // The file name is the same in all iterations, so each write replaces the previous file, and
    // the last one is removed after the loop.
    const auto file = std::filesystem::temp_directory_path() / "bench_excel_compare_anchor.xlsx";
    for (auto _ : state)
        if (!plain.Write(file)) state.SkipWithError("not written");
    state.counters["cells"] = static_cast<double>(plain.cells.size());
    std::filesystem::remove(file);
}
BENCHMARK(BM_LibxlsxwriterCompareWorkbook200x235)->Unit(benchmark::kMillisecond);

// The same workbook as the export makes it: the sheet built from the reports, then written.
void BM_WriteCompareWorkbook200x235(benchmark::State& state) {
    const TCompareCase c;
    const auto& cash = excel::Descriptor(TStatement::CashFlow);
    const auto file = std::filesystem::temp_directory_path() / "bench_excel_compare.xlsx";
    // Building the sheet is inside the loop on purpose: it is part of what an export costs. The
    // reports themselves are made beforehand.
    for (auto _ : state) {
        const excel::TSheet sheet =
            excel::CompareSheet(cash, {TGeneration::From2007, c.reports}, c.securities, c.labels);
        if (!excel::WriteWorkbook(sheet, file, cash.CompareCaption).Written) state.SkipWithError("not written");
    }
    std::filesystem::remove(file);
}
BENCHMARK(BM_WriteCompareWorkbook200x235)->Unit(benchmark::kMillisecond);

// A 2007 financial cash-flow workbook of 80 reports: about 20,000 cells.
void BM_WriteCashFlowWorkbook80(benchmark::State& state) {
    std::vector<f10::TStatementRecord> reports;
    // Integer division gives four neighbouring reports the same date: i from 0 to 3 yields
    // 20270331, and i from 76 to 79 yields 20080331. All dates thus lie after the start of 2007,
    // as the generation passed below expects.
    for (int i = 0; i < 80; ++i) reports.push_back(Report(600000, 20270000u - 10000u * static_cast<unsigned>(i / 4) + 331));
    const auto file = std::filesystem::temp_directory_path() / "bench_excel_cashflow.xlsx";
    for (auto _ : state) {
        const excel::TSheet sheet =
            excel::StatementSheet(TStatement::CashFlow, TGeneration::From2007, reports, "\xc6\xd6\xb7\xa2", "600000");
        if (!excel::WriteWorkbook(sheet, file, "现金流量表").Written) state.SkipWithError("not written");
    }
    std::filesystem::remove(file);
}
BENCHMARK(BM_WriteCashFlowWorkbook80)->Unit(benchmark::kMillisecond);

}  // namespace

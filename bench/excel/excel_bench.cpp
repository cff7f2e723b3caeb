// The spreadsheet export: building the compare and trend matrices and writing a large workbook.
#include <benchmark/benchmark.h>

#include <cstring>
#include <filesystem>
#include <random>

#include "fundamentals/core/statements/StatementRows.h"
#include "fundamentals/excel/Labels.h"
#include "fundamentals/excel/StatementSheets.h"
#include "fundamentals/excel/StatementWorkbook.h"
#include "fundamentals/excel/Workbook.h"

namespace {

using f10::TGeneration;
using f10::TStatement;

f10::TStatementRecord Report(std::int32_t security, std::uint32_t date) {
    f10::TStatementRecord report =
        f10::EmptyStatement(f10::StatementFiles(TStatement::CashFlow), TGeneration::From2007, false);
    auto image = report.Image();
    std::memcpy(image.data(), &security, 4);
    std::memcpy(image.data() + 4, &date, 4);
    image[8] = 0;
    for (std::size_t at = 16; at + 8 <= image.size(); at += 8) {
        const double value = static_cast<double>(at) * 1000.5 + security;
        std::memcpy(image.data() + at, &value, 8);
    }
    return report;
}

// Every label of the 2007 financial cash flow, as the compare dialog passes them.
std::vector<std::string> AllLabels() {
    std::vector<std::string> labels;
    const auto& layout = f10::StatementLayout(TStatement::CashFlow, f10::TLayoutSlot::NewFinancial);
    for (const auto& row : layout.Rows)
        if (row.Value != f10::kNoValue) labels.push_back(excel::CleanLabel(excel::TrimBlanks(row.Label)));
    return labels;
}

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
    for (auto _ : state)
        benchmark::DoNotOptimize(excel::BuildCompare(cash, {TGeneration::From2007, c.reports}, c.securities, c.labels));
    state.counters["labels"] = static_cast<double>(c.labels.size());
}
BENCHMARK(BM_BuildCompare200x235)->Unit(benchmark::kMillisecond);

void BM_BuildTrend20x56(benchmark::State& state) {
    std::vector<f10::TStatementRecord> reports;
    std::vector<excel::TSecurity> securities;
    for (int d = 0; d < 56; ++d)
        for (int i = 0; i < 20; ++i) reports.push_back(Report(600000 + i, 20210000u - 100u * static_cast<unsigned>(d) + 31));
    for (int i = 0; i < 20; ++i) securities.push_back({600000 + i, "A", "600000"});
    const excel::TReportList list{TGeneration::From2007, reports};
    const auto dates = excel::TrendDates(list);
    const auto& cash = excel::Descriptor(TStatement::CashFlow);
    for (auto _ : state)
        benchmark::DoNotOptimize(excel::BuildTrend(cash, list, securities, dates, "现金及现金等价物净增加额"));
}
BENCHMARK(BM_BuildTrend20x56)->Unit(benchmark::kMillisecond);

void BM_WriteCompareWorkbook200x235(benchmark::State& state) {
    const TCompareCase c;
    const auto& cash = excel::Descriptor(TStatement::CashFlow);
    const auto file = std::filesystem::temp_directory_path() / "bench_excel_compare.xlsx";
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

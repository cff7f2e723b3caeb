// The trend and compare sheets of the three statements: one item of several securities over their
// report dates, or several items of several securities at one report date.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "fundamentals/core/decoders/StatementFiles.h"
#include "fundamentals/excel/Sheet.h"
#include "fundamentals/excel/Workbook.h"

namespace excel {

// What a statement's sheets say: the captions (the workbook's title and the file name's first
// part) and the titles in A1.
struct TStatementDescriptor {
    f10::TStatement Statement;
    std::string_view TrendCaption;
    std::string_view TrendTitle;
    std::string_view CompareCaption;
    std::string_view CompareTitle;
};
const TStatementDescriptor& Descriptor(f10::TStatement statement);

// Reports of one statement and generation, in the order the caller collected them.
struct TReportList {
    f10::TGeneration Generation = f10::TGeneration::Pre2007;
    std::span<const f10::TStatementRecord> Records;
};

// One security of a sheet: its number (the reports' first field), its name as GB2312 bytes and its
// code. The first of a list is the reference security.
struct TSecurity {
    std::int32_t Number = 0;
    std::string Name;
    std::string Code;
};

// One row per security, one value per date (trend) or label (compare); 0 is no value.
using TMatrix = std::vector<std::vector<double>>;

// The trend's dates: the first report's date, then each date differing from the one before.
std::vector<std::uint32_t> TrendDates(const TReportList& reports);

// The value of a label in the first report of the security (and date): the report's own layout
// flag chooses the table (0 financial, 1 general, any other none); 0 when there is no report, no
// table, no entry or no finite value.
double FindTrendValue(const TStatementDescriptor& statement, const TReportList& reports, std::int32_t security,
                      std::uint32_t date, std::string_view label);
double FindCompareValue(const TStatementDescriptor& statement, const TReportList& reports, std::int32_t security,
                        std::string_view label);

TMatrix BuildTrend(const TStatementDescriptor& statement, const TReportList& reports,
                   std::span<const TSecurity> securities, std::span<const std::uint32_t> dates, std::string_view label);
TMatrix BuildCompare(const TStatementDescriptor& statement, const TReportList& reports,
                     std::span<const TSecurity> securities, std::span<const std::string> labels);

// The sheets, sending the filling progress (rows in all, rows done) once per written row.
TSheet TrendSheet(const TStatementDescriptor& statement, const TReportList& reports,
                  std::span<const TSecurity> securities, std::span<const std::uint32_t> dates, std::string_view label);
TSheet CompareSheet(const TStatementDescriptor& statement, const TReportList& reports,
                    std::span<const TSecurity> securities, std::span<const std::string> labels);

// Writes the sheet to a new workbook in the export folder. Without libxlsxwriter nothing is built
// or written and the message is kNoSpreadsheet.
TExportResult ExportTrend(const TStatementDescriptor& statement, const TReportList& reports,
                          std::span<const TSecurity> securities, std::span<const std::uint32_t> dates,
                          std::string_view label);
TExportResult ExportCompare(const TStatementDescriptor& statement, const TReportList& reports,
                            std::span<const TSecurity> securities, std::span<const std::string> labels);

}  // namespace excel

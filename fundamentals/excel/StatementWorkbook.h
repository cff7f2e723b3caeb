// The statement workbooks: one security's reports of one statement and generation, one column per
// report, newest first, under the statement's labels.
#pragma once

#include <span>
#include <string_view>

#include "fundamentals/core/decoders/StatementFiles.h"
#include "fundamentals/excel/Sheet.h"
#include "fundamentals/excel/Workbook.h"

namespace excel {

// The writer's parameters of a statement.
struct TWorkbookParameters {
    f10::TStatement Statement;
    std::string_view Word;  // the caption and the title's statement word
    double LabelWidth;      // column A
    double ReportWidth;     // a report column before fitting; 0 none
    bool GeneralOnlyWidth;  // the report width only for the general layout's reports
};
const TWorkbookParameters& WorkbookParameters(f10::TStatement statement);

// The sheet of the reports (any order; `name` GB2312 bytes, `code` the security's code). The
// labels are those of the newest report of kind 0 or 1; reports of the other kind write under that
// kind's labels, which follow after one empty row. Sends the filling progress (reports, 0) and then
// (reports, done) per report.
TSheet StatementSheet(f10::TStatement statement, f10::TGeneration generation,
                      std::span<const f10::TStatementRecord> reports, std::string_view name, std::string_view code);

// Writes that sheet to a new workbook in the export folder. Without libxlsxwriter nothing is
// built or written and the message is kNoSpreadsheet.
TExportResult ExportStatement(f10::TStatement statement, f10::TGeneration generation,
                              std::span<const f10::TStatementRecord> reports, std::string_view name,
                              std::string_view code);

}  // namespace excel

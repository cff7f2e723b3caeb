// What the analysis dialogs need of one statement: its files, records and workbook writer.
#pragma once

#include <span>
#include <string_view>

#include "fundamentals/core/decoders/StatementFiles.h"
#include "fundamentals/excel/Workbook.h"

namespace corvane {

// One statement as the dialogs see it; the three statements differ only in these values, so each
// dialog takes a descriptor instead of a subclass per statement.
struct TStatementDescriptor {
    f10::TStatement Statement;
    // The report files of the stock area: folder, class, kind, the two generations' records.
    const f10::TStatementFiles& Files;

    // Writes the reports of one generation to a new workbook titled with `name` and `code`.
    excel::TExportResult WriteWorkbook(f10::TGeneration generation, std::span<const f10::TStatementRecord> reports,
                                       std::string_view name, std::string_view code) const;
};

const TStatementDescriptor& StatementDescriptor(f10::TStatement statement);

}  // namespace corvane

// The statements' descriptors.
#include "fundamentals/analysis/StatementDescriptor.h"

#include "fundamentals/excel/StatementWorkbook.h"

namespace corvane {

// Pairs each statement kind with its report file set in one of three shared descriptors, whose
// workbook method forwards the caller's reports and titles to the exporter along with that kind.
excel::TExportResult TStatementDescriptor::WriteWorkbook(f10::TGeneration generation,
                                                          std::span<const f10::TStatementRecord> reports,
                                                          std::string_view name, std::string_view code) const {
    return excel::ExportStatement(Statement, generation, reports, name, code);
}

const TStatementDescriptor& StatementDescriptor(f10::TStatement statement) {
    using S = f10::TStatement;
    // All three are built on the first call and stay alive afterwards, because dialogs keep a
    // reference rather than a copy.
    static const TStatementDescriptor income{S::Income, f10::StatementFiles(S::Income)};
    static const TStatementDescriptor balance{S::BalanceSheet, f10::StatementFiles(S::BalanceSheet)};
    static const TStatementDescriptor cash{S::CashFlow, f10::StatementFiles(S::CashFlow)};
    switch (statement) {
        case S::Income: return income;
        case S::BalanceSheet: return balance;
        // Cash flow leaves through the final return, which also covers a value outside the
        // enumeration.
        case S::CashFlow: break;
    }
    return cash;
}

}  // namespace corvane

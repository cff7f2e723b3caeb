// libFuzzer target of the stock page decoders: profile, managers, dividends, results, the report
// pages, share structure and fund holdings, and the three statements of both generations read
// through their row tables as the statement pages and the spreadsheet export read them.

#include <vector>

#include "F10DecoderFuzz.h"
#include "fundamentals/core/decoders/HoldingPageFiles.h"
#include "fundamentals/core/decoders/ReportPageFiles.h"
#include "fundamentals/core/decoders/StatementFiles.h"
#include "fundamentals/core/decoders/StockPageFiles.h"
#include "fundamentals/core/statements/StatementRows.h"

using namespace f10;
using Content = std::span<const std::uint8_t>;

namespace {

// Into a fresh record, then again into the record it gave (the items reuse theirs).
template <typename Record>
void Twice(void (*load)(Content, Record&), Content c) {
    Record rec{};
    load(c, rec);
    Record again = rec;
    load(c, again);
}

// A report of the statement in both generations, every row of every layout read as the pages read it.
void Statement(TStatement statement, Content c) {
    const TStatementFiles& files = StatementFiles(statement);
    for (const TGeneration generation : {TGeneration::Pre2007, TGeneration::From2007}) {
        TStatementRecord rec = EmptyStatement(files, generation, false);
        if (!LoadStatement(files, generation, c, rec)) continue;
        (void)rec.Stamp(), (void)rec.ReportDate();
        for (const bool financial : {false, true}) {
            const TStatementLayout& layout = StatementLayout(statement, SlotOf(generation, financial));
            for (const auto rows : {layout.Rows, layout.RightRows})
                for (const TStatementRow& row : rows) {
                    const TRowOffsets at = layout.Offsets(row);
                    (void)rec.Value(at.Current), (void)rec.Value(at.Prior);
                    if (row.Note != kNoOffset) f10fuzz::Check(rec.Note(row.Note).size() <= kNoteSize);
                }
        }
    }
}

const f10fuzz::FuzzDecoder kDecoders[] = {
    {16, 24, [](Content c) { Twice(LoadStockGSGK, c); }},
    {2, 6, [](Content c) { Twice(LoadStockGGRY, c); }},
    {17, 25, [](Content c) { Twice(LoadStockFHSP, c); }},
    {5, 12, [](Content c) { Twice(LoadStockYJZK, c); }},
    {8, 15, [](Content c) { Twice(TStockYJYGFile::LoadFromStream, c); }},
    {6, 13, [](Content c) { Twice(TStockGLGSFile::LoadFromStream, c); }},
    {7, 14, [](Content c) { Twice(TStockSJYJFile::LoadFromStream, c); }},
    {9, 16, [](Content c) { Twice(TStockGLJYFile::LoadFromStream, c); }},
    {15, 23, [](Content c) { Twice(TStockCWZBFile::LoadFromStream, c); }},
    {12, 20, [](Content c) { Twice(TStockJZZBFile::LoadFromStream, c); }},
    {13, 21, [](Content c) { Twice(LoadStockQYZJ, c); }},
    {11, 19, [](Content c) { Twice(TStockCHMXFile::LoadFromStream, c); }},
    {14, 22, [](Content c) { Twice(TStockZLFXFile::LoadFromStream, c); }},
    {1, 4, [](Content c) { Twice(TStockGBJGFile::LoadStructure, c); }},
    {1, 5, [](Content c) { Twice(TStockGBJGFile::LoadHistory, c); }},
    {4, 10, [](Content c) { Twice(TStockJJCCFile::LoadHistory, c); }},
    {4, 11, [](Content c) { Twice(TStockJJCCFile::LoadInFund, c); }},
    {0, 0, [](Content c) { Statement(TStatement::Income, c); }},
    {0, 0, [](Content c) { Statement(TStatement::BalanceSheet, c); }},
    {0, 0, [](Content c) { Statement(TStatement::CashFlow, c); }},
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The statements' class and kind come from their tables.
    static const auto decoders = [] {
        std::vector<f10fuzz::FuzzDecoder> all(std::begin(kDecoders), std::end(kDecoders));
        const TStatement statements[] = {TStatement::Income, TStatement::BalanceSheet, TStatement::CashFlow};
        for (std::size_t i = 0; i < 3; ++i) {
            auto& row = all[all.size() - 3 + i];
            row.FileClass = StatementFiles(statements[i]).FileClass;
            row.Kind = StatementFiles(statements[i]).RecordKind;
        }
        return all;
    }();
    return f10fuzz::FuzzFamily(std::span<const f10fuzz::FuzzDecoder>(decoders), data, size);
}

// The row tables of the statement workbooks: per statement, generation and layout, the page's
// value rows in page order (the balance sheet's left half, then its right half) with the
// workbook's own label text and style, plus its section lines without amount.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "fundamentals/core/decoders/StatementFiles.h"

namespace excel {

enum TLineFlags : std::uint8_t {
    kPlain = 0,
    kSection = 1,  // blue and bold
    kGbLead = 2,   // the label starts with the GB2312 bytes A3 A0
};
enum TLineAmount : std::uint8_t {
    kNone,  // no amount
    kPage,  // the next value row of the page's table
    kOwn,   // a value the page does not show, at the line's own offset
};

struct TWorkbookLine {
    std::string_view Label;  // UTF-8, leading and trailing blanks and tabs as written
    std::uint8_t Flags = kPlain;
    TLineAmount Amount = kNone;
    std::uint32_t Offset = 0;  // kOwn only
};

// One line as written: its label (UTF-8, with its lead) and where its amount lies, if anywhere.
struct TWorkbookRow {
    std::string Label;
    bool Section = false;
    std::int64_t Offset = -1;  // record offset of the amount; -1 none
};

// The rows of a workbook table from sheet row 3 on, their amounts resolved against the page's
// row table and checked against the record's size (an offset outside it reads no amount).
const std::vector<TWorkbookRow>& WorkbookTable(f10::TStatement statement, f10::TGeneration generation,
                                               bool financial);

// The raw lines of a table, for tests that walk them.
std::span<const TWorkbookLine> WorkbookLines(f10::TStatement statement, f10::TGeneration generation, bool financial);

}  // namespace excel

// The row tables of the financial statements: every row's label and where its values lie.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "fundamentals/core/decoders/StatementFiles.h"

// Headless data read by the statement pages, the convertible-bond statements and the spreadsheet
// export alike. A layout is a table of rows plus one offset function: a row holds a value number,
// and the layout's function turns it into the record offsets of its current-year value, its
// prior-year value and its note. Where a generation stores its values as a run of Doubles the
// value number is the row's place in the run; where it stores items at irregular places the
// value number is the item's own offset (so are all the balance sheet's and cash flow's). A note
// lies where its row says.
namespace f10 {

inline constexpr std::int32_t kNoValue = -1;           // a heading without values
inline constexpr std::uint32_t kNoOffset = 0xFFFFFFFF;  // a row without that field

struct TStatementRow {
    std::string_view Label;  // shown verbatim: leading blanks give the nesting
    std::int32_t Value = kNoValue;
    std::uint32_t Note = kNoOffset;  // record offset of the row's note (pre-2007 lists)
    bool Bold = false;               // a heading row
    bool PerShare = false;           // a value in yuan per share: no unit divides it
};

// Where a row's values lie in its record; kNoOffset for none.
struct TRowOffsets {
    std::uint32_t Current = kNoOffset;
    std::uint32_t Prior = kNoOffset;
};

// The four layouts of a statement, in the order of the page's sheets.
enum class TLayoutSlot : std::uint8_t { OldGeneral, OldFinancial, NewGeneral, NewFinancial };
inline constexpr int kLayoutSlots = 4;
constexpr TLayoutSlot SlotOf(TGeneration generation, bool financial) {
    const int slot = (generation == TGeneration::Pre2007 ? 0 : 2) + (financial ? 1 : 0);
    return static_cast<TLayoutSlot>(slot);
}

struct TStatementLayout {
    std::string_view Name;  // the list's name on the page ("TLInfoFJR", "lstJRNewRpt" ...)
    TGeneration Generation;
    std::span<const TStatementRow> Rows;
    // The second label-and-value half of two-half layouts (balance sheet), row by row; else empty.
    std::span<const TStatementRow> RightRows;
    TRowOffsets (*OffsetsOf)(const TStatementRow& row);

    TRowOffsets Offsets(const TStatementRow& row) const {
        return row.Value == kNoValue ? TRowOffsets{} : OffsetsOf(row);
    }
};

const TStatementLayout& StatementLayout(TStatement statement, TLayoutSlot slot);

// The content tree the compare and trend dialogs build from a layout's labels (two-half layouts:
// the left labels, then the right ones). A label beginning with a non-blank is a top-level entry;
// one beginning with a blank is a child of the last top-level entry, the left half's last one
// included, and a top-level entry itself before any. Texts are trimmed; blank labels and "附注"
// are skipped.
struct TContentEntry {
    std::string Text;  // UTF-8
    std::vector<std::string> Children;
};
std::vector<TContentEntry> ContentTree(const TStatementLayout& layout);

// Checks in a statement's content tree. Cascading (balance sheet, cash flow): a section's check
// passes to its rows and only entries without children are contents. Otherwise (income statement)
// every checked entry is a content, parents included, and a parent's check leaves its children.
constexpr bool ContentChecksCascade(TStatement statement) { return statement != TStatement::Income; }

}  // namespace f10

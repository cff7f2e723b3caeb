// Statement row labels as the exports compare them, and the label tables of the lookups.
#include "fundamentals/excel/Labels.h"

#include <array>

#include "fundamentals/core/statements/StatementRows.h"

namespace excel {

namespace {

// Brings statement captions to a common cleaned form and maps them to the record offsets of their
// values. LabelTable fills its static tables on the first call: Derive walks the rows of a layout,
// then the extra entries, and hands them to TLabelTable::Add. Add and Find both run TrimBlanks and
// CleanLabel, so a stored caption and a looked-up label meet under the same key.
constexpr std::string_view kRemovals[] = {
    "一、", "二、", "三、", "四、", "五、", "六、", "七、", "八、", "九、", "十、", "1、", "2、",
    "3、",  "4、",  "5、",  "6、",  "7、",  "8、",  "9、",  "0、",  ",",    ".",    "‘",    "、",
};

// A heading the page shows without amount whose value the exports still read: the pre-2007
// general balance sheet's "流动负债" (value 82 of the record).
struct TExtraEntry {
    f10::TStatement Statement;
    f10::TLayoutSlot Slot;
    std::string_view Caption;
    std::uint32_t Offset;
};
constexpr TExtraEntry kExtraEntries[] = {
    {f10::TStatement::BalanceSheet, f10::TLayoutSlot::OldGeneral, "流动负债", 44008},
};

TLabelTable Derive(f10::TStatement statement, f10::TLayoutSlot slot) {
    const f10::TStatementLayout& layout = f10::StatementLayout(statement, slot);
    TLabelTable table;
    for (const auto rows : {layout.Rows, layout.RightRows})
        for (const f10::TStatementRow& row : rows) {
            const f10::TRowOffsets at = layout.Offsets(row);
            // A heading without values yields kNoOffset; skipping it keeps it from replacing a row
            // of the same caption that has a value.
            if (at.Current != f10::kNoOffset) table.Add(row.Label, at.Current);
        }
    for (const TExtraEntry& extra : kExtraEntries)
        if (extra.Statement == statement && extra.Slot == slot) table.Add(extra.Caption, extra.Offset);
    return table;
}

}  // namespace

std::string CleanLabel(std::string_view label) {
    std::string text(label);
    // The enumerations must come before the bare "、" in the list: were that taken first, "一、营业收入"
    // would keep its "一" instead of becoming "营业收入".
    for (std::string_view removal : kRemovals)
        for (std::size_t at = text.find(removal); at != std::string::npos; at = text.find(removal, at))
            text.erase(at, removal.size());
    return text;
}

std::string_view TrimBlanks(std::string_view text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

void TLabelTable::Add(std::string_view caption, std::uint32_t offset) {
    offsets_[CleanLabel(TrimBlanks(caption))] = offset;
}

std::optional<std::uint32_t> TLabelTable::Find(std::string_view label) const {
    const auto found = offsets_.find(CleanLabel(TrimBlanks(label)));
    if (found == offsets_.end()) return std::nullopt;
    return found->second;
}

const TLabelTable& LabelTable(f10::TStatement statement, f10::TGeneration generation, bool financial) {
    // Built once, under the language's guard for static locals, so the returned reference stays
    // good while the program runs.
    static const auto tables = [] {
        std::array<TLabelTable, 3 * f10::kLayoutSlots> all;
        for (int s = 0; s < 3; ++s)
            for (int slot = 0; slot < f10::kLayoutSlots; ++slot)
                all[static_cast<std::size_t>(s * f10::kLayoutSlots + slot)] =
                    Derive(static_cast<f10::TStatement>(s), static_cast<f10::TLayoutSlot>(slot));
        return all;
    }();
    const auto slot = static_cast<int>(f10::SlotOf(generation, financial));
    // Statement value 1 with slot 3 gives 1 * 4 + 3 = 7 of the twelve tables.
    return tables[static_cast<std::size_t>(static_cast<int>(statement) * f10::kLayoutSlots + slot)];
}

}  // namespace excel

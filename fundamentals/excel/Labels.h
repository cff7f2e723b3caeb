// Statement row labels as the exports compare them, and the label tables of the lookups.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "fundamentals/core/decoders/StatementFiles.h"

namespace excel {

// Removes the enumerations "一、" .. "十、", "1、" .. "9、", "0、", then every ",", ".", "‘" and "、",
// each pass on the result of the one before.
std::string CleanLabel(std::string_view label);
// The display conversion of names: the text unchanged.
inline std::string ConvertText(std::string_view text) { return std::string(text); }
// Without leading and trailing blanks and tabs.
std::string_view TrimBlanks(std::string_view text);

// One layout's labels, cleaned, with the record offset of the current-period value each names.
class TLabelTable {
public:
    // The offset the label names (trimmed and cleaned first); none when no entry matches.
    std::optional<std::uint32_t> Find(std::string_view label) const;
    std::size_t Size() const { return offsets_.size(); }
    const std::unordered_map<std::string, std::uint32_t>& Entries() const { return offsets_; }

    // Adds an entry; a later entry of the same cleaned caption replaces the earlier one.
    void Add(std::string_view caption, std::uint32_t offset);

private:
    std::unordered_map<std::string, std::uint32_t> offsets_;
};

// The table of a statement's generation and layout, derived once from the page's row table:
// every row with a value, cleaned caption to its current-period offset, the later row winning.
const TLabelTable& LabelTable(f10::TStatement statement, f10::TGeneration generation, bool financial);

}  // namespace excel

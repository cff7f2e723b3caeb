// Reading the ex-rights and former-name text files.
#include "quote/hub/store/HistoryTextFiles.h"

#include "platform/Paths.h"
#include "quote/hub/records/DecimalText.h"

namespace velmora {
namespace {

std::int32_t IntOrZero(std::string_view text) { return ParseNumber<std::int32_t>(text).value_or(0); }

// An ex-rights figure: an empty field is 0, anything else must be a number.
bool Figure(std::string_view text, float& value) {
    if (TrimBlanks(text).empty()) {
        value = 0;
        return true;
    }
    auto number = ParseNumber<float>(text);
    if (!number) return false;
    value = *number;
    return true;
}

// The lines of a text, without their line ends; a final line end starts no further line.
std::vector<std::string_view> SplitLines(std::string_view text) {
    std::vector<std::string_view> lines;
    std::size_t pos = 0;
    while (pos < text.size()) {
        auto end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(pos, end - pos);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        lines.push_back(line);
        pos = end + 1;
    }
    return lines;
}

auto& ItemsOf(TDiskQuanData& entry) { return entry.Records; }
auto& ItemsOf(THisStockNameItem& entry) { return entry.Items; }

// Reads every entry (code line, count line, data lines). `parseLine` turns the fields of one data
// line into an item, false when it cannot.
template <typename Entry, typename ParseLine>
bool ParseEntries(std::string_view text, std::vector<Entry>& out, ParseLine parseLine) {
    out.clear();
    std::vector<Entry> entries;
    const auto lines = SplitLines(text);
    std::size_t next = 0;
    while (next < lines.size()) {
        std::string_view code = TrimBlanks(lines[next++]);
        if (code.empty() && next == lines.size()) break;  // a blank last line
        if (next == lines.size()) return false;
        auto count = ParseNumber<std::int64_t>(lines[next++]);
        // The count is checked against the lines present before anything is sized by it.
        if (!count || *count < 0 || static_cast<std::uint64_t>(*count) > lines.size() - next) return false;
        Entry entry;
        entry.Code = std::string(code);
        auto& items = ItemsOf(entry);
        items.resize(static_cast<std::size_t>(*count));
        for (auto& item : items)
            if (!parseLine(THistoryTextFiles::SplitTextLine(lines[next++]), item)) return false;
        entries.push_back(std::move(entry));
    }
    out = std::move(entries);
    return true;
}

bool ReadText(const std::filesystem::path& file, std::string& text) {
    std::error_code ec;
    return std::filesystem::is_regular_file(file, ec) && platform::ReadWholeFile(file, text);
}

}  // namespace

std::array<std::string, THistoryTextFiles::kFieldCount> THistoryTextFiles::SplitTextLine(std::string_view line) {
    std::array<std::string, kFieldCount> fields;
    std::string_view rest = line;
    for (std::size_t i = 0; i + 1 < kFieldCount; ++i) {
        auto comma = rest.find(',');
        if (comma == std::string_view::npos) continue;  // this field stays empty
        fields[i] = std::string(rest.substr(0, comma));
        rest = rest.substr(comma + 1, kKeptAfterCut);
    }
    fields[kFieldCount - 1] = std::string(rest);
    return fields;
}

bool THistoryTextFiles::ParseQuanText(std::string_view text, TQuan& quan) {
    bool ok = ParseEntries(text, quan, [](const auto& f, TQuanData& r) {
        r.flag = IntOrZero(f[6]) == 1 ? 1 : 0;
        r.date = IntOrZero(f[0]);
        return Figure(f[1], r.bonusShares) && Figure(f[2], r.transferredShares) && Figure(f[3], r.cashDividend) &&
               Figure(f[4], r.rightsShares) && Figure(f[5], r.rightsPrice);
    });
    if (!ok) quan.clear();
    return ok;
}

bool THistoryTextFiles::ParseHisNameText(std::string_view text, THisStockName& names) {
    bool ok = ParseEntries(text, names, [](const auto& f, THisStockNameListItem& item) {
        item.name = f[0];
        item.startDate = IntOrZero(f[1]);
        item.value = IntOrZero(f[2]);
        return true;
    });
    if (!ok) names.clear();
    return ok;
}

void THistoryTextFiles::LoadQuanTextFile(const std::filesystem::path& file, TQuan& quan) {
    quan.clear();
    std::string text;
    if (ReadText(file, text)) ParseQuanText(text, quan);
}

void THistoryTextFiles::LoadHisNameTextFile(const std::filesystem::path& file, THisStockName& names) {
    names.clear();
    std::string text;
    if (ReadText(file, text)) ParseHisNameText(text, names);
}

}  // namespace velmora

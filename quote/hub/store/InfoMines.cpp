// Info-mine index files, list files and the rules of their downloads.
#include "quote/hub/store/InfoMines.h"

#include <algorithm>
#include <charconv>

#include "common/PackedStream.h"
#include "common/SetwellCenter.h"
#include "platform/Paths.h"
#include "quote/hub/store/UserProfile.h"

namespace velmora {
namespace {

// The position is the category number minus one: 1 gives "GG/", 6 gives "JRTS/". MineFilterOf adds
// the same offset to the profile flags, so reordering this table would separate a category's
// folder from its switches.
constexpr std::string_view kMineFolders[] = {"GG/", "XW/", "YB/", "YC/", "XGYB/", "JRTS/", "YZBW/", "HGSJ/"};
// Bounds the code both when an index file's first line is cut and when a list file's leading short
// string is read.
constexpr std::size_t kMaxCodeLength = 10;
// The smallest list-file item: three short strings, text length, number and date-time.
constexpr std::size_t kMinListItemSize = 201 + 101 + 21 + 4 + 4 + 8;

// The lines are views into `text`, so the text has to outlive them. Empty lines inside are kept,
// since ParseDateIndex finds its groups by line position, but a final line break adds none:
// "a\r\nb\n" gives "a" and "b".
std::vector<std::string_view> TextLines(std::string_view text) {
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        lines.push_back(line);
        // Without this stop, `end + 1` would wrap to 0 for the unterminated last line and the loop
        // would not end.
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + 1);
    }
    return lines;
}

// Trims blanks at both ends, then the number has to fill the rest: " 12 " gives 12, while "12x",
// "+5", an empty text or a value beyond 64 bits gives nothing.
std::optional<std::int64_t> Integer(std::string_view text) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    std::int64_t value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
    return value;
}

}  // namespace

std::string_view MineCategoryFolder(int category) {
    if (category < 1 || category > static_cast<int>(std::size(kMineFolders))) return {};
    return kMineFolders[category - 1];
}

TMineCategoryFilter MineFilterOf(const TUserProfile& profile, int category, std::int32_t today) {
    TMineCategoryFilter filter;
    filter.today = today;
    // With both switches left off, ParseDateIndex keeps just the groups dated after `today`.
    if (category < 1 || category > kLastIndexMineCategory) return filter;
    const int offset = category - 1;
    // The flag is reached by counting on from the first category's, so each run of eight flags has
    // to stay consecutive in the enum and in the order of kMineFolders.
    filter.showHistory = profile.GetFlag(static_cast<ProfileFlag>(static_cast<int>(ProfileFlag::ShowHisGG) + offset));
    filter.showToday = profile.GetFlag(static_cast<ProfileFlag>(static_cast<int>(ProfileFlag::ShowMinGG) + offset));
    return filter;
}

std::string TNewsMineFile::BasePath(std::string_view path) {
    std::string base;
    // The ten characters cut off include the slash before the folder name, and the path's last
    // character is put back in its place: "x/NewsMine/" leaves "x", becomes "x/" and ends as
    // "x/NewsMineA/". A shorter path keeps its last character alone.
    if (path.size() >= 10) {
        base = std::string(path.substr(0, path.size() - 10));
        base += path.back();
    } else if (!path.empty()) {
        base = std::string(1, path.back());
    }
    return base + "NewsMineA/";
}

std::string TNewsMineFile::BasePath(const common::ISetwellCenter& config) { return BasePath(config.GetNewsMinePath()); }

std::string TNewsMineFile::CategoryPath(std::string_view basePath, int category) {
    return std::string(basePath) + std::string(MineCategoryFolder(category));
}

std::optional<TNewsMineDateIndexItem> TNewsMineFile::ParseDateIndex(std::string_view text, int category,
                                                                     const TNewsMineDateIndexItem& index,
                                                                     const TMineCategoryFilter& filter,
                                                                     std::string_view basePath) {
    const std::vector<std::string_view> lines = TextLines(text);
    if (lines.size() < 2) return std::nullopt;
    const std::optional<std::int64_t> count = Integer(lines[1]);
    if (!count) return std::nullopt;
    // Working on a copy leaves the caller's index unchanged when parsing fails.
    TNewsMineDateIndexItem result = index;
    result.code = std::string(lines[0].substr(0, kMaxCodeLength));
    const std::string folder = CategoryPath(basePath, category);
    // The groups present, however large the count line claims to be.
    const std::int64_t present = static_cast<std::int64_t>((lines.size() - 2) / 3);
    // Eight lines hold two groups, so a count of 5 is cut to 2 and a negative one to 0. The check
    // for two lines above keeps the subtraction from wrapping.
    const std::int64_t groups = std::clamp<std::int64_t>(*count, 0, present);
    // Starts from the entries already held, so those of other categories survive and the new ones
    // follow them.
    std::vector<TNewsMineDateIndexListItem> entries = result.entries.Items();
    for (std::int64_t i = 0; i < groups; ++i) {
        const std::size_t at = static_cast<std::size_t>(3 * i + 2);
        const std::optional<TDateTime> when = ParseDateTime(lines[at]);
        if (!when) continue;
        const std::int32_t day = DayNumber(*when);
        // With today at 100, day 99 needs showHistory and day 100 needs showToday; day 101 passes
        // whatever the switches say.
        if (!filter.showHistory && day < filter.today) continue;
        if (!filter.showToday && day == filter.today) continue;
        TNewsMineDateIndexListItem entry;
        entry.category = category;
        entry.dateTime = *when;
        entry.title = std::string(lines[at + 2]);
        entry.address = folder + std::string(lines[at + 1]);
        entries.push_back(std::move(entry));
    }
    // The count is the length of the whole list over its categories, not the number the file
    // announced.
    result.count = static_cast<std::int32_t>(entries.size());
    result.entries.Replace(std::move(entries));
    if (category >= 0 && category < 256) result.categories.set(static_cast<std::size_t>(category));
    return result;
}

void TNewsMineFile::SafeParseDateIndex(std::string_view text, TNewsMineDateIndexItem& index, int category,
                                       const TMineCategoryFilter& filter, std::string_view basePath) {
    if (auto parsed = ParseDateIndex(text, category, index, filter, basePath)) {
        index = std::move(*parsed);
    } else {
        ClearCategory(index, category);
    }
}

void TNewsMineFile::ClearCategory(TNewsMineDateIndexItem& index, int category) {
    if (index.count < 0) index.count = 0;
    // With the code empty, HasCategory answers false for every non-empty code text until a later
    // parse sets the code again.
    index.code.clear();
    if (category >= 0 && category < 256) index.categories.reset(static_cast<std::size_t>(category));
    index.entries.Mutate([category](std::vector<TNewsMineDateIndexListItem>& entries) {
        for (auto& entry : entries)
            if (entry.category == category) entry.dateTime = 0;
    });
}

bool TNewsMineFile::HasCategory(const TNewsMineDateIndexItem& index, int category, std::string_view codeText) {
    if (index.code != codeText) return false;
    return std::any_of(index.entries.begin(), index.entries.end(),
                       [category](const TNewsMineDateIndexListItem& e) { return e.category == category; });
}

TNewsMine TNewsMineFile::LoadFromFile(const std::filesystem::path& file) {
    std::string bytes;
    std::error_code ec;
    // The error-code form makes a missing or unreadable path end in an empty record, not an
    // exception.
    if (!std::filesystem::is_regular_file(file, ec) || !platform::ReadWholeFile(file, bytes)) return {};
    platform::MemoryStream stream(platform::Bytes(bytes.begin(), bytes.end()));
    return LoadFromStream(stream);
}

TNewsMine TNewsMineFile::LoadFromStream(platform::MemoryStream& stream, bool packed) {
    try {
        if (packed) common::UnpackStream(stream);
    } catch (const common::PackedStreamError&) {
        return {};
    }
    // A position past the end is pulled back to it, because a subspan offset beyond the size is
    // undefined.
    platform::ByteReader in(std::span<const std::uint8_t>(stream.Data()).subspan(std::min(stream.Position(), stream.Size())));
    TNewsMine mine;
    mine.code = in.ShortString(kMaxCodeLength);
    const std::int32_t count = in.I32();
    if (!in.Ok()) return {};
    std::vector<TNewsMineItem> items;
    // The reserve follows the bytes present, not the claimed count: 700 bytes left hold at most
    // two items of 339, even if the count says a million.
    items.reserve(static_cast<std::size_t>(std::clamp<std::int64_t>(count, 0, in.Remaining() / kMinListItemSize)));
    for (std::int32_t i = 0; i < count; ++i) {
        TNewsMineItem item;
        item.text200 = in.ShortString(200);
        item.text100 = in.ShortString(100);
        item.text20 = in.ShortString(20);
        const std::int32_t length = in.I32();
        if (length > kMaxMineTextLength) return {};
        // A zero or negative length leaves the body empty, and reading goes on with the number.
        if (length > 0) {
            auto text = in.View(static_cast<std::size_t>(length));
            item.body.assign(text.begin(), text.end());
        }
        item.number = in.I32();
        item.dateTime = in.F64();
        // One item cut short drops the whole record, the items before it included. This also ends
        // the loop early when the count is far too large.
        if (!in.Ok()) return {};
        items.push_back(std::move(item));
    }
    mine.count = count < 0 ? 0 : count;
    mine.items.Replace(std::move(items));
    return mine;
}

void TNewsMineFile::ClearNewsMine(TNewsMine& mine) { mine = TNewsMine{}; }

std::string MineCodeText(std::string_view codeText, bool shanghaiComposite) {
    return shanghaiComposite ? std::string("1A0001") : std::string(codeText);
}

}  // namespace velmora

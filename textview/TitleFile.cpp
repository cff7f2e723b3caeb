// Reading the title file and cutting sections out of the text file.
#include "textview/TitleFile.h"

#include <algorithm>

#include "platform/Bytes.h"

namespace quillet {

bool ReadTitleFile(std::span<const std::uint8_t> plain, TTitleTable& table) {
    table = TTitleTable{};
    if (plain.size() < kTitleHeadSize) return false;
    plain = plain.first(std::min(plain.size(), kTitleFileSize));
    // A title file has no more than its sixteen entries, and one cut short has only those it reaches.
    const std::size_t reached = (plain.size() - kTitleHeadSize + kTitleEntrySize - 1) / kTitleEntrySize;
    platform::ByteReader head(plain.first(kTitleHeadSize));
    head.Skip(kTitleCountOffset);
    const std::size_t count = head.U16();
    table.count = static_cast<int>(std::min({count, kMaxTitles, reached}));

    // A cut entry reads as if padded with zeros.
    std::array<std::uint8_t, kTitleEntrySize> raw{};
    for (std::size_t i = 0; i < reached; ++i) {
        raw.fill(0);
        const auto bytes = plain.subspan(kTitleHeadSize + i * kTitleEntrySize);
        std::copy_n(bytes.begin(), std::min(bytes.size(), raw.size()), raw.begin());
        TTitleEntry& entry = table.entries[i];
        const auto* text = reinterpret_cast<const char*>(raw.data() + kTitleTextOffset);
        entry.title.assign(text, std::find(text, text + kTitleTextSize, '\0'));
        platform::ByteReader numbers(raw.data() + kSectionOffsetOffset, 8);
        entry.offset = numbers.I32();
        entry.length = numbers.I32();
    }
    return true;
}

std::string_view SectionText(std::string_view text, const TTitleEntry& entry) {
    if (entry.offset < 0 || entry.length <= 0) return {};
    const auto offset = static_cast<std::size_t>(entry.offset);
    const auto length = static_cast<std::size_t>(entry.length);
    if (offset > text.size() || length > text.size() - offset) return {};
    return text.substr(offset, length);
}

}  // namespace quillet

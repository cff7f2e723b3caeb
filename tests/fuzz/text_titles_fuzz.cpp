// libFuzzer target of the text viewer's title file and the sections it cuts from the text file.
// Input: the unpacked title file, which also serves as the text its ranges point into.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "platform/GbText.h"
#include "textview/TitleFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> plain(data, size);
    quillet::TTitleTable table;
    const bool read = quillet::ReadTitleFile(plain, table);
    if (!read && !(table == quillet::TTitleTable{})) __builtin_trap();  // a refused file leaves an empty table
    if (table.count < 0 || static_cast<std::size_t>(table.count) > quillet::kMaxTitles) __builtin_trap();
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    for (int i = 0; i < table.count; ++i) {
        const auto& entry = table.entries[static_cast<std::size_t>(i)];
        if (entry.title.size() > quillet::kTitleTextSize) __builtin_trap();
        (void)platform::GbToUtf8(entry.title);
        const std::string_view section = quillet::SectionText(text, entry);
        // A section is a piece of the text or nothing.
        if (!section.empty() && (section.data() < text.data() || section.data() + section.size() > text.data() + text.size()))
            __builtin_trap();
    }
    return 0;
}

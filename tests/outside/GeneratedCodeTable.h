// A generated code table of any size (up to the file's 65,535 items) for the keyboard wizard's
// tests and benchmarks: codes crowd under a few common beginnings, pinyin initials come from a
// small alphabet in both cases, and every kind (also unknown and flagged ones) occurs.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include "common/PackedStream.h"
#include "common/Tickerbook.h"

namespace outsidetest {

inline common::CodeTableFile GeneratedCodeTable(std::size_t count, std::uint64_t seed) {
    auto next = [&seed] {
        seed ^= seed << 13, seed ^= seed >> 7, seed ^= seed << 17;
        return seed;
    };
    static const char* const kCodeStarts[] = {"600", "601", "000", "002", "300", "688", "11", "5", "1", "9", ""};
    static const std::uint8_t kKinds[] = {1, 2, 2, 2, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 0, 16, 0x82, 0x81};
    common::CodeTableFile file;
    file.tradeDate = 20261214;
    file.secondDate = 20261211;
    for (std::size_t k = 0; k < count; ++k) {
        common::TTickerbookItem item;
        // Inner codes out of table order, so that table order is not load order.
        item.innerCode = common::MakeInnerCode(static_cast<std::int32_t>((k * 7919) % 1000003 + 1),
                                               static_cast<std::int32_t>(next() % 3));
        item.kind = kKinds[next() % std::size(kKinds)];
        item.market = static_cast<std::uint8_t>(1 + next() % 2);
        const std::string start = kCodeStarts[next() % std::size(kCodeStarts)];
        item.code = start;
        while (item.code.size() < 6) item.code += static_cast<char>('0' + next() % 10);
        if (next() % 50 == 0) item.code = "K" + std::to_string(next() % 100);  // a letter code
        const std::size_t initials = next() % 5;  // 0 to 4 letters; none for a few
        for (std::size_t i = 0; i < initials; ++i) {
            const char letter = static_cast<char>('A' + next() % 8);  // A..H: many share a start
            item.secondName += next() % 4 == 0 ? static_cast<char>(letter - 'A' + 'a') : letter;
        }
        if (next() % 40 == 0) item.secondName = item.code;  // the code again
        if (next() % 30 == 0) item.secondName += "2";
        // Two GB2312 characters.
        for (int i = 0; i < 2; ++i) {
            item.name += static_cast<char>(0xB0 + next() % 40);
            item.name += static_cast<char>(0xA1 + next() % 90);
        }
        item.prevClose = 10;
        file.items.push_back(item);
    }
    return file;
}

// Writes the table as the compressed "CodeTable.dat".
inline bool WriteCodeTable(const common::CodeTableFile& table, const std::filesystem::path& file) {
    platform::Bytes plain;
    return table.Encode(plain) && common::PackStreamToFile(platform::MemoryStream(plain), file, common::PackLevel::Fastest);
}

}  // namespace outsidetest

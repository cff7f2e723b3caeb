// The text viewer's title file: up to sixteen section titles with their ranges in the text file.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace quillet {

// Layout of an unpacked title file (little-endian):
//   head, 16 bytes: 10 unused, uint16 title count at 10, 4 unused;
//   sixteen entries of 256 bytes from offset 16: 11 unused, title text at 11 (64 GB2312 bytes,
//   ended by the first zero byte or the field's end), 80 unused, int32 offset of the section in
//   the unpacked text file at 155, int32 its length at 159, 93 unused.
inline constexpr std::size_t kTitleHeadSize = 16;
inline constexpr std::size_t kTitleEntrySize = 256;
inline constexpr std::size_t kMaxTitles = 16;
inline constexpr std::size_t kTitleFileSize = kTitleHeadSize + kMaxTitles * kTitleEntrySize;  // 4112
inline constexpr std::size_t kTitleCountOffset = 10;
inline constexpr std::size_t kTitleTextOffset = 11;
inline constexpr std::size_t kTitleTextSize = 64;
inline constexpr std::size_t kSectionOffsetOffset = 155;
inline constexpr std::size_t kSectionLengthOffset = 159;

struct TTitleEntry {
    std::string title;  // GB2312 bytes
    std::int32_t offset = 0;
    std::int32_t length = 0;
    bool operator==(const TTitleEntry&) const = default;
};

struct TTitleTable {
    // The titles to show: the head's count, at most 16 and at most the entries the file reaches.
    int count = 0;
    std::array<TTitleEntry, kMaxTitles> entries{};
    bool operator==(const TTitleTable&) const = default;
};

// Reads an unpacked title file into a fresh table: entries the file does not reach stay empty
// (never an earlier file's), bytes after the sixteenth entry are ignored. False, with an empty
// table, when the file is shorter than its head.
bool ReadTitleFile(std::span<const std::uint8_t> plain, TTitleTable& table);

// The bytes of a section in the unpacked text file; empty when its range leaves the text.
std::string_view SectionText(std::string_view text, const TTitleEntry& entry);

}  // namespace quillet

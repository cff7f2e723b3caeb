// Fundamentals data files: unpacking, the header and its version rule, and date lists.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "fundamentals/core/F10Reader.h"
#include "platform/Bytes.h"

namespace f10 {

// Every file, as stored and as sent, is the compressed container (common/PackedStream.h).
// Unpacks `packed` into `content`; false, with `content` empty, for an empty file or one that
// does not unpack.
bool UnpackF10(std::span<const std::uint8_t> packed, platform::Bytes& content);

// The header at the start of unpacked content; nothing when fewer than 11 bytes are there.
std::optional<TF10FileHeader> PeekHeader(std::span<const std::uint8_t> content);

// A file is current when (Version, MinorVersion) >= (2, 0); older files are fetched again.
constexpr bool IsCurrentVersion(const TF10FileHeader& header) { return header.Version >= 2; }

// A date list (record kind 0): a UInt32 stamp, a UInt16 count, then that many UInt32 dates
// yyyymmdd (years for the net-value modules). In memory Count always equals Dates.size().
struct TF10DateListRec {
    std::uint32_t Stamp = 0;
    std::uint16_t Count = 0;
    std::vector<std::uint32_t> Dates;
    bool operator==(const TF10DateListRec&) const = default;
};

// Decodes a date list from unpacked content into a cleared `rec`. The class byte is not compared
// (a module's wrapper passes its own); a short header or a kind other than 0 leaves it empty, and
// a count beyond the content gives the dates present.
void LoadDateList(std::span<const std::uint8_t> content, TF10DateListRec& rec);
void ClearDateList(TF10DateListRec& rec);

}  // namespace f10

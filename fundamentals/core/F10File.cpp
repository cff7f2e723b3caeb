// Fundamentals data files: unpacking, the header and date lists.
#include "fundamentals/core/F10File.h"

#include "common/PackedStream.h"

namespace f10 {

// Unpacks a file, then reads its header or its list of dates through a TF10Reader made afresh for
// each call, so no reading position is shared.
bool UnpackF10(std::span<const std::uint8_t> packed, platform::Bytes& content) {
    content.clear();
    if (packed.empty()) return false;
    return common::UnpackBytes(packed, content) && !content.empty();
}

std::optional<TF10FileHeader> PeekHeader(std::span<const std::uint8_t> content) {
    TF10Reader in(content);
    TF10FileHeader header;
    if (!in.ReadHeader(header)) return std::nullopt;
    return header;
}

void LoadDateList(std::span<const std::uint8_t> content, TF10DateListRec& rec) {
    // Cleared before the header test, so an early return leaves an empty record and not earlier
    // dates.
    ClearDateList(rec);
    TF10Reader in(content);
    TF10FileHeader header;
    if (!in.ReadHeader(header) || header.RecordKind != 0) return;
    rec.Stamp = in.U32();
    const std::uint16_t count = in.U16();
    if (count == 0) return;
    rec.Dates = in.List<std::uint32_t>(count);
    // Taken from the rows read: a stored count of 5 with bytes for 3 dates gives 3.
    rec.Count = static_cast<std::uint16_t>(rec.Dates.size());
}

void ClearDateList(TF10DateListRec& rec) { rec = TF10DateListRec{}; }

}  // namespace f10

// Level-2 record helpers.
#include "quote/hub/records/Level2Records.h"

namespace velmora {

bool DecodeTransAllItem(platform::ByteReader& in, TSZTransAllDataItem& item) {
    item.price = in.F32();
    item.totalVolume = in.I32();
    item.time = in.I32();
    item.increment = in.I32();
    const std::int32_t orderCount = in.I32();
    // The count is checked before the list is read: 3 orders need 12 more bytes after the head. By
    // then the item's head fields are already overwritten, so on false its contents mean nothing.
    if (!in.Ok() || orderCount < 0 || !in.CanHold(static_cast<std::uint64_t>(orderCount), 4)) {
        in.Fail();
        return false;
    }
    item.orderVolumes = DecodeList<std::int32_t>(in, orderCount);
    return in.Ok();
}

void EncodeTransAllItem(platform::ByteWriter& out, const TSZTransAllDataItem& item) {
    out.F32(item.price);
    out.I32(item.totalVolume);
    out.I32(item.time);
    out.I32(item.increment);
    // Taken from the list itself, so the count matches the volumes written after it.
    out.I32(static_cast<std::int32_t>(item.orderVolumes.size()));
    EncodeList(out, item.orderVolumes);
}

}  // namespace velmora

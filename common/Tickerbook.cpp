// Reading and writing the code-table file.
#include "common/Tickerbook.h"

#include <algorithm>

namespace common {
namespace {

// A text in a field of n bytes that needs no terminator (bytes after the text are zero).
void PaddedText(platform::ByteWriter& out, std::string_view s, std::size_t n) {
    // A text of n bytes or more fills the field with no zero after it, and the excess is cut: in
    // the 7-byte industry field, 3 bytes get 4 zeros and 8 bytes lose the last.
    std::size_t len = std::min(s.size(), n);
    out.Write(s.data(), len);
    out.Zeros(n - len);
}

// Excludes the length byte, so the code takes 10 bytes in a record (offsets 74 to 83 of the
// 114-byte layout).
constexpr std::size_t kCodeCapacity = 9;
constexpr std::size_t kIndustrySize = 7;
constexpr std::size_t kSecondNameSize98 = 22;

// Field sizes of the two layouts, in order.
static_assert(4 + 4 + 33 + 33 + (1 + kCodeCapacity) + 4 + 1 + 1 + 4 + kIndustrySize + 4 + 4 + 1 + 4 ==
              TTickerbookItem::kSize);
// 16 bytes less than the layout above: 11 from the narrower second name, 5 from the spare byte and
// the list reference, which are absent here.
static_assert(4 + 4 + 33 + kSecondNameSize98 + (1 + kCodeCapacity) + 4 + 1 + 1 + 4 + kIndustrySize + 4 + 4 ==
              CodeTableFile::kItemSize);

// The fields both layouts share, in order; only the width of the second name differs.
void EncodeFields(const TTickerbookItem& item, platform::ByteWriter& out, std::size_t secondNameSize) {
    // DecodeFields reads in this same order; a change to one must be made in both, and in the sums
    // above.
    out.I32(item.Low());
    out.I32(item.High());
    out.FixedString(item.name, 33);
    out.FixedString(item.secondName, secondNameSize);
    out.ShortString(item.code, kCodeCapacity);
    out.I32(item.historyWord);
    out.U8(item.kind);
    out.U8(item.market);
    out.F32(item.prevClose);
    PaddedText(out, item.industry, kIndustrySize);
    out.F32(item.circulatingShares);
    out.F32(item.volumeRatioBase);
}

TTickerbookItem DecodeFields(platform::ByteReader& in, std::size_t secondNameSize) {
    TTickerbookItem item;
    // Read in separate statements because C++ leaves the evaluation order of call arguments open,
    // which could swap the halves.
    std::int32_t low = in.I32();
    std::int32_t high = in.I32();
    item.innerCode = MakeInnerCode(low, high);
    item.name = in.FixedString(33);
    item.secondName = in.FixedString(secondNameSize);
    item.code = in.ShortString(kCodeCapacity);
    item.historyWord = in.I32();
    item.kind = in.U8();
    item.market = in.U8();
    item.prevClose = in.F32();
    item.industry = in.FixedString(kIndustrySize);
    item.circulatingShares = in.F32();
    item.volumeRatioBase = in.F32();
    return item;
}

}  // namespace

void TTickerbookItem::Encode(platform::ByteWriter& out) const {
    EncodeFields(*this, out, 33);
    out.U8(spare);
    out.Zeros(4);
}

TTickerbookItem TTickerbookItem::Decode(platform::ByteReader& in) {
    TTickerbookItem item = DecodeFields(in, 33);
    item.spare = in.U8();
    // Leaves the reader at the start of the next 114-byte record.
    in.Skip(4);
    return item;
}

void CodeTableFile::EncodeItem(const TTickerbookItem& item, platform::ByteWriter& out) {
    // The spare byte is not stored, so an item read back has it as 0.
    EncodeFields(item, out, kSecondNameSize98);
}

TTickerbookItem CodeTableFile::DecodeItem(platform::ByteReader& in) { return DecodeFields(in, kSecondNameSize98); }

bool CodeTableFile::Encode(platform::Bytes& out) const {
    // Tested before anything is written; 65,536 items would otherwise wrap to a count of 0.
    if (items.size() > kMaxItems) return false;
    platform::ByteWriter w(out);
    w.I32(tradeDate);
    w.I32(secondDate);
    w.U16(static_cast<std::uint16_t>(items.size()));
    for (const auto& item : items) EncodeItem(item, w);
    return true;
}

bool CodeTableFile::Decode(std::span<const std::uint8_t> plain, CodeTableFile& out) {
    platform::ByteReader r(plain);
    CodeTableFile file;
    file.tradeDate = r.I32();
    file.secondDate = r.I32();
    std::uint16_t count = r.U16();
    // Checked before memory is reserved: a count of 3 needs 294 bytes after the header.
    if (!r.Ok() || !r.CanHold(count, kItemSize)) return false;
    file.items.reserve(count);
    for (std::uint16_t i = 0; i < count; ++i) file.items.push_back(DecodeItem(r));
    if (!r.Ok()) return false;
    // Assigned only on success, so a failed decode leaves the caller's table as it was.
    out = std::move(file);
    return true;
}

}  // namespace common

// Reading and writing the private-placement files.
#include "quote/hub/info/PrivatePlacementFiles.h"

#include <algorithm>

#include "common/PackedStream.h"
#include "platform/GbText.h"
#include "platform/Paths.h"

namespace velmora {
namespace {

// Longest name in bytes; one length byte comes before it, hence the + 1 in the two sizes below.
constexpr std::size_t kNameCapacity = 50;
// Smallest entry of the list file: 51 bytes of name and a 4-byte item count, 55 in all. An entry
// without items has exactly this size, so it bounds how many entries the content can hold.
constexpr std::size_t kMinStatEntry = (kNameCapacity + 1) + 4;
// The same bound for placement entries: 51 bytes of name, a 4-byte value and a one-byte item
// count, 56 in all.
constexpr std::size_t kMinPlacementEntry = (kNameCapacity + 1) + 4 + 1;

// Reads one 40-byte item: 4 + 4 + 12 + 4 + 4 + 1 + 3 + 4 + 1 + 3. The two skips pass the padding
// that aligns the next field. Failures are not reported here; DecodeList checks the reader after
// the last item.
TPrivatePlacementHolding ReadHolding(platform::ByteReader& in) {
    TPrivatePlacementHolding h;
    h.reportDate = in.I32();
    h.stockCode = in.I32();
    h.stockName = in.ShortString(11);
    h.shares = in.F32();
    h.ratio = in.F32();
    h.shareKind = in.U8();
    in.Skip(3);
    h.added = in.F32();
    h.rank = in.U8();
    in.Skip(3);
    return h;
}

// Must mirror ReadHolding field by field. The padding is written as zeros, so equal records give
// equal bytes.
void WriteHolding(platform::ByteWriter& out, const TPrivatePlacementHolding& h) {
    out.I32(h.reportDate);
    out.I32(h.stockCode);
    out.ShortString(h.stockName, 11);
    out.F32(h.shares);
    out.F32(h.ratio);
    out.U8(h.shareKind);
    out.Zeros(3);
    out.F32(h.added);
    out.U8(h.rank);
    out.Zeros(3);
}

// Reads one 72-byte item: 7 bytes of code, 53 of name and three 4-byte floats, with no padding.
// DecodePlacement checks the reader afterwards.
TPrivatePlacementStock ReadStock(platform::ByteReader& in) {
    TPrivatePlacementStock s;
    s.code = in.ShortString(6);
    s.name = in.ShortString(52);
    s.shares = in.F32();
    s.ratio = in.F32();
    s.amount = in.F32();
    return s;
}

void WriteStock(platform::ByteWriter& out, const TPrivatePlacementStock& s) {
    out.ShortString(s.code, 6);
    out.ShortString(s.name, 52);
    out.F32(s.shares);
    out.F32(s.ratio);
    out.F32(s.amount);
}

// Shared first step of both loaders. A missing file, a failed unpacking and empty content all end
// as nothing, so callers cannot tell them apart.
std::optional<platform::MemoryStream> LoadPlain(const std::filesystem::path& file) {
    platform::MemoryStream plain;
    std::error_code ec;
    // The error_code overload keeps a file system error from throwing; such a file counts as
    // missing.
    if (!std::filesystem::is_regular_file(file, ec) || !common::LoadPackedFile(file, plain) || plain.Empty())
        return std::nullopt;
    return plain;
}

}  // namespace

std::string_view PrivatePlacementServerName(TPrivatePlacementFileKind kind) {
    switch (kind) {
        case TPrivatePlacementFileKind::Placement: return "PrivatePlacement.dat";
        case TPrivatePlacementFileKind::Stat: return "PrivatePlacementStat.dat";
        case TPrivatePlacementFileKind::Stock: return "PrivatePlacementStock.Dat";
    }
    // Reached only for a value outside the enumeration, which gives an empty name.
    return {};
}

std::string_view PrivatePlacementSavedName(TPrivatePlacementFileKind kind) {
    // Only the stock file is saved under another name, ".dat" for ".Dat", which matters where file
    // names are case-sensitive.
    return kind == TPrivatePlacementFileKind::Stock ? std::string_view("PrivatePlacementStock.dat")
                                                     : PrivatePlacementServerName(kind);
}

std::optional<TPrivatePlacementList> TPrivatePlacementFile::DecodeList(std::span<const std::uint8_t> plain) {
    platform::ByteReader in(plain);
    const std::int32_t count = in.I32();
    // The count is checked against the bytes left before it sizes the reserve. A damaged count
    // therefore cannot ask for far more memory than the content justifies, and the negative test
    // must precede the unsigned cast.
    if (!in.Ok() || count < 0 || !in.CanHold(static_cast<std::uint64_t>(count), kMinStatEntry)) return std::nullopt;
    TPrivatePlacementList list;
    list.entries.reserve(static_cast<std::size_t>(count));
    for (std::int32_t i = 0; i < count; ++i) {
        TPrivatePlacementInfo info;
        info.name = in.ShortString(kNameCapacity);
        const std::int32_t n = in.I32();
        if (!in.Ok() || n < 0 || !in.CanHold(static_cast<std::uint64_t>(n), kPrivatePlacementHoldingSize))
            return std::nullopt;
        info.items.reserve(static_cast<std::size_t>(n));
        for (std::int32_t k = 0; k < n; ++k) info.items.push_back(ReadHolding(in));
        // One check covers the name, the count and every holding of the entry. A single failed
        // read discards the whole list, not just this entry.
        if (!in.Ok()) return std::nullopt;
        list.entries.push_back(std::move(info));
    }
    return list;
}

std::optional<TPrivatePlacement> TPrivatePlacementFile::DecodePlacement(std::span<const std::uint8_t> plain) {
    platform::ByteReader in(plain);
    const std::int32_t count = in.I32();
    if (!in.Ok() || count < 0 || !in.CanHold(static_cast<std::uint64_t>(count), kMinPlacementEntry))
        return std::nullopt;
    TPrivatePlacement placement;
    placement.entries.reserve(static_cast<std::size_t>(count));
    for (std::int32_t i = 0; i < count; ++i) {
        TPrivatePlacementRec rec;
        rec.name = in.ShortString(kNameCapacity);
        rec.value = in.I32();
        const std::uint8_t n = in.U8();
        // The count is one byte, so at most 255 * 72 = 18360 bytes are asked for. A failed read of
        // the name, value or count is caught by the check after the loop.
        if (!in.CanHold(n, kPrivatePlacementStockSize)) return std::nullopt;
        rec.items.reserve(n);
        for (int k = 0; k < n; ++k) rec.items.push_back(ReadStock(in));
        if (!in.Ok()) return std::nullopt;
        placement.entries.push_back(std::move(rec));
    }
    return placement;
}

// Writes the layout DecodeList reads: entry count, then for each entry its name, item count and
// holdings.
platform::Bytes TPrivatePlacementFile::EncodeList(const TPrivatePlacementList& list) {
    platform::Bytes out;
    platform::ByteWriter w(out);
    w.I32(static_cast<std::int32_t>(list.entries.size()));
    for (const auto& info : list.entries) {
        w.ShortString(info.name, kNameCapacity);
        w.I32(static_cast<std::int32_t>(info.items.size()));
        for (const auto& h : info.items) WriteHolding(w, h);
    }
    return out;
}

platform::Bytes TPrivatePlacementFile::EncodePlacement(const TPrivatePlacement& placement) {
    platform::Bytes out;
    platform::ByteWriter w(out);
    w.I32(static_cast<std::int32_t>(placement.entries.size()));
    for (const auto& rec : placement.entries) {
        w.ShortString(rec.name, kNameCapacity);
        w.I32(rec.value);
        // The item count is stored in one byte, so items past the 255th are left out: 300 items
        // are written as count 255 and the first 255. Count and loop must use the same n, or the
        // reader would lose its place.
        const std::size_t n = std::min<std::size_t>(rec.items.size(), 255);
        w.U8(static_cast<std::uint8_t>(n));
        for (std::size_t k = 0; k < n; ++k) WriteStock(w, rec.items[k]);
    }
    return out;
}

std::optional<TPrivatePlacementList> TPrivatePlacementFile::LoadPrivatePlacementList(const std::filesystem::path& file) {
    auto plain = LoadPlain(file);
    return plain ? DecodeList(plain->Data()) : std::nullopt;
}

std::optional<TPrivatePlacement> TPrivatePlacementFile::LoadPrivatePlacement(const std::filesystem::path& file) {
    auto plain = LoadPlain(file);
    return plain ? DecodePlacement(plain->Data()) : std::nullopt;
}

}  // namespace velmora

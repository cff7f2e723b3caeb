// The share-reform decoders.
#include "fundamentals/core/decoders/ShareReformFiles.h"

#include <algorithm>
#include <array>

#include "platform/Bytes.h"

namespace f10 {
namespace {

// `count` rows read by `readRow`; a row the file's end cuts short is kept as far as it was read
// (zeros after), and reading stops there.
template <typename Row, typename ReadRow>
std::vector<Row> ReadRows(TF10Reader& in, std::uint64_t count, ReadRow&& readRow) {
    std::vector<Row> rows;
    // The count comes from the file, so it only caps the loop and reserves no memory. With a count
    // of 500 and bytes for three and a half rows, four rows come back, the last one partial.
    for (std::uint64_t i = 0; i < count && in.Ok() && !in.AtEnd(); ++i) rows.push_back(readRow(in));
    return rows;
}

// `count` rows of a fixed size read as one block: a row the file's end cuts short keeps the bytes
// it has and zeros after them; rows wholly beyond the end are not there.
template <typename Row>
std::vector<Row> ReadBlock(TF10Reader& in, std::uint64_t count) {
    constexpr std::size_t size = velmora::WireSize<Row>();
    std::vector<Row> rows;
    // `rows.size()` is the loop counter, so each pass must add exactly one row.
    while (rows.size() < count && in.Ok() && !in.AtEnd()) {
        // A fresh zeroed buffer on each pass gives a short last row its zero tail. For 62-byte
        // rows with 130 bytes left and a count of 5, the third row gets 6 bytes from the file and
        // 56 zeros, then the end stops the loop.
        std::array<std::uint8_t, size> bytes{};
        const std::size_t present = std::min(size, in.Remaining());
        for (std::size_t i = 0; i < present; ++i) bytes[i] = in.U8();
        // Decoding from the padded buffer instead of `in` means the row decoder has a full row's
        // bytes even at the file's end.
        platform::ByteReader block{std::span<const std::uint8_t>(bytes)};
        velmora::DecodeInto(block, rows.emplace_back());
    }
    return rows;
}

}  // namespace

void LoadYJSS(std::span<const std::uint8_t> content, TIndexDataYSSData& rec) {
    rec = {};
    TF10Reader in(content);
    if (!in.OpenBody(TIndexYJSSFile::kClass, TIndexYJSSFile::kKind)) return;
    rec.Stamp = in.U32();
    // The count is read while the arguments are evaluated, so `in` already stands at the first row
    // when `ReadRows` begins.
    rec.Rows = ReadRows<TIndexDataYSS>(in, in.U16(), [](TF10Reader& r) {
        TIndexDataYSS row;
        r.Read(row.Code);
        r.Read(row.Name);
        // The texts vary in length, so a row has no fixed offsets: these reads must stay in stored
        // order, or every later field and row shifts.
        row.Summary = r.CountedTextI32();
        row.Date = r.I32();
        row.Consideration = r.F32();
        row.Commitment = r.CountedTextI32();
        row.PrevClose = r.F32();
        return row;
    });
}

void LoadWSS(std::span<const std::uint8_t> content, TIndexDataWSSData& rec) {
    rec = {};
    TF10Reader in(content);
    if (!in.OpenBody(TIndexWSSFile::kClass, TIndexWSSFile::kKind)) return;
    rec.Stamp = in.U32();
    rec.Rows = ReadRows<TIndexDataWSS>(in, in.U16(), [](TF10Reader& r) {
        TIndexDataWSS row;
        r.Read(row.Code);
        r.Read(row.Name);
        row.Summary = r.CountedTextI32();
        // Here both long texts come before the dates, whereas `LoadYJSS` reads a date and a float
        // between them.
        row.Commitment = r.CountedTextI32();
        row.ResumeDate = r.I32();
        row.RegisterDate = r.I32();
        row.VoteDate = r.I32();
        row.MeetingDate = r.I32();
        row.SuspendPrice = r.F32();
        return row;
    });
}

void LoadTYBK(std::span<const std::uint8_t> content, TIndexDataTYBKData& rec) {
    rec = {};
    TF10Reader in(content);
    if (!in.OpenBody(TIndexTYBKFile::kClass, TIndexTYBKFile::kKind)) return;
    rec.Stamp = in.U32();
    rec.Rows = ReadRows<TIndexDataTYBK>(in, in.U16(), [](TF10Reader& r) {
        TIndexDataTYBK row;
        r.Read(row.Name);  // stored name first
        r.Read(row.Code);
        row.Summary = r.CountedTextI32();
        row.Consideration = r.F32();
        row.PE = r.F32();
        row.PB = r.F32();
        row.RatioBefore = r.F32();
        row.RatioAfter = r.F32();
        row.PrevClose = r.F32();
        return row;
    });
    // Members start wherever the last row ended. If the file ended within the rows, `ReadBlock`
    // adds nothing, whatever count it is given.
    rec.Members = ReadBlock<TIndexTYBKMember>(in, in.U16());
    // Each of the four lists has its own count, and they are filled in `TReformBoard` order, so
    // reordering that enum would mislabel them.
    for (auto& names : rec.Boards) names = ReadBlock<TTextField<51>>(in, in.U16());
}

void LoadGGGL(std::span<const std::uint8_t> content, TIndexDataGGGLData& rec) {
    rec = {};
    TF10Reader in(content);
    if (!in.OpenBody(TIndexGGGLFile::kClass, TIndexGGGLFile::kKind)) return;
    rec.Stamp = in.U32();
    // These rows hold no variable texts, so whole blocks suffice. With 300 bytes left, two rows
    // are full and the third has 12 bytes: its code and the first byte of its name.
    rec.Rows = ReadBlock<TIndexDataGGGL>(in, in.U16());
}

void LoadGGFA(std::span<const std::uint8_t> content, TIndexGGFAData& rec) {
    rec = {};
    TF10Reader in(content);
    if (!in.OpenBody(TIndexGGFAFile::kClass, TIndexGGFAFile::kKind)) return;
    rec.Stamp = in.U32();
    // This word must be consumed even by a caller that ignores it, or the row count would be taken
    // from its first two bytes.
    rec.Word2 = in.U32();
    rec.Rows = ReadRows<TIndexGGFA>(in, in.U16(), [](TF10Reader& r) {
        TIndexGGFA row;
        r.Read(row.Code);
        r.Read(row.Name);
        r.Read(row.Method);
        row.Plan = r.CountedText16();
        return row;
    });
}

}  // namespace f10

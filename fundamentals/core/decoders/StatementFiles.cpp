// The statement records and their decoders.
#include "fundamentals/core/decoders/StatementFiles.h"

#include <map>
#include <mutex>

#include "fundamentals/core/decoders/StockPageFiles.h"
#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

namespace f10 {
namespace {

using P = TBodyPiece;

// Income, pre-2007 (23208 bytes): the head, the values and notes of both layouts as stored runs,
// the breakdown rows, then further values of the financial layout.
constexpr TBodyPiece kIncomeOld[] = {
    {P::Run, 0, 4},       {P::Run, 4, 4},         {P::Run, 8, 1},         {P::Run, 16, 5272},
    {P::Run, 5288, 5160}, {P::Run, 10448, 5160},  {P::Run, 15608, 2096},  {P::Run, 17704, 1096},
    {P::Run, 18800, 64},  {P::Run, 18864, 80},    {P::Run, 18944, 16},    {P::BreakdownRows, 18960, 0},
    {P::Run, 18968, 4224}, {P::Run, 23192, 16},
};
// Income, 2007-on (2096 bytes): the body keeps the general layout's two halves before the
// financial layout's; the record keeps both current halves first.
constexpr TBodyPiece kIncomeNew[] = {
    {P::Run, 0, 4},      {P::Run, 4, 4},      {P::Run, 8, 1},     {P::BreakdownRows, 10, 0},
    {P::Run, 16, 344},   {P::Run, 1056, 344}, {P::Run, 360, 696}, {P::Run, 1400, 696},
};
// One run covers the whole record, so body and record share the same layout; its size must equal
// the matching `RecordSize` below.
constexpr TBodyPiece kBalanceOld[] = {{P::Run, 0, 72704}};
constexpr TBodyPiece kBalanceNew[] = {{P::Run, 0, 2376}};
constexpr TBodyPiece kCashOld[] = {{P::Run, 0, 24568}};
constexpr TBodyPiece kCashNew[] = {{P::Run, 0, 4768}};

// `StatementFiles` indexes this table by the enum's value, so the rows must stay in `TStatement`
// order. Sizes and plans inside a row follow `Index`: pre-2007 first.
const TStatementFiles kStatements[] = {
    {TStatement::Income, "Stock/LRFP2", 19, 27, {23208, 2096}, {kIncomeOld, kIncomeNew}},
    {TStatement::BalanceSheet, "Stock/ZCFZ2", 20, 28, {72704, 2376}, {kBalanceOld, kBalanceNew}},
    {TStatement::CashFlow, "Stock/XJLL2", 18, 26, {24568, 4768}, {kCashOld, kCashNew}},
};

std::size_t Index(TGeneration generation) { return generation == TGeneration::Pre2007 ? 0 : 1; }

template <typename T>
T LittleAt(std::span<const std::uint8_t> image, std::size_t offset) {
    using U = std::conditional_t<sizeof(T) == 8, std::uint64_t, std::uint32_t>;
    // Values that do not fit whole read as zero. In a 2096-byte image a double at 2088 is the last
    // that fits; at 2092 it would need 2100 bytes and gives 0. An empty image gives 0 for every
    // offset.
    if (offset + sizeof(T) > image.size()) return T{};
    U bits = 0;
    // Bytes are joined lowest first whatever the host's byte order: 01 02 00 00 gives 513. The
    // cast to `U` comes before the shift because a promoted `int` could not take shifts of 32 bits
    // and more.
    for (std::size_t i = 0; i < sizeof(T); ++i) bits |= static_cast<U>(image[offset + i]) << (8 * i);
    return std::bit_cast<T>(bits);
}

}  // namespace

std::int32_t TStatementRecord::Stamp() const { return LittleAt<std::int32_t>(image_, 0); }
std::uint32_t TStatementRecord::ReportDate() const { return LittleAt<std::uint32_t>(image_, 4); }
std::uint8_t TStatementRecord::LayoutFlag() const { return image_.size() > 8 ? image_[8] : 0; }

void TStatementRecord::SetLayoutFlag(std::uint8_t flag) {
    // An image too short to hold the flag is left unchanged, so the call has no effect on a
    // default record.
    if (image_.size() > 8) image_[8] = flag;
}

double TStatementRecord::Value(std::uint32_t offset) const { return LittleAt<double>(image_, offset); }

std::string TStatementRecord::Note(std::uint32_t offset) const {
    // This test also protects the subtraction below, which would wrap to a huge value for an
    // offset past the end.
    if (offset >= image_.size()) return {};
    // At offset 1500 of a 2096-byte image the room is 596 bytes, not 1001. If no zero occurs
    // within the room, all of it is the note.
    const std::size_t room = std::min(kNoteSize, image_.size() - offset);
    const auto* begin = image_.data() + offset;
    const auto* end = std::find(begin, begin + room, std::uint8_t{0});
    return std::string(begin, end);
}

const TStatementFiles& StatementFiles(TStatement statement, std::string_view area) {
    const auto index = static_cast<std::size_t>(statement);
    if (area == "Stock") return kStatements[index];
    // Another area: the same files in "<area>/<module>", kept for the process's life.
    static std::mutex mutex;
    // The transparent comparison lets `find` take the `string_view` without building a string.
    static std::map<std::string, std::array<TStatementFiles, 3>, std::less<>> areas;
    std::lock_guard lock(mutex);
    auto found = areas.find(area);
    if (found == areas.end()) {
        std::array<TStatementFiles, 3> files{kStatements[0], kStatements[1], kStatements[2]};
        // "Stock/LRFP2" becomes "Debt/ZZ/LRFP2" for the area "Debt/ZZ". `Folder` is only a view,
        // so the text must come from `AreaFolder`, which keeps it; a local string would leave it
        // dangling. The plans still point to the shared arrays above.
        for (TStatementFiles& f : files) f.Folder = AreaFolder(area, f.Folder.substr(f.Folder.find('/') + 1));
        found = areas.emplace(std::string(area), files).first;
    }
    // The reference outlives the lock because map entries do not move on insertion and none is
    // erased.
    return found->second[index];
}

TStatementRecord EmptyStatement(const TStatementFiles& files, TGeneration generation, bool cleared) {
    // This constructor zeroes the image explicitly, unlike the `resize` in `LoadStatement`.
    TStatementRecord rec(files.RecordSize[Index(generation)]);
    if (cleared) rec.SetLayoutFlag(kClearedLayout);
    return rec;
}

bool LoadStatement(const TStatementFiles& files, TGeneration generation, std::span<const std::uint8_t> content,
                   TStatementRecord& rec) {
    TF10Reader in(content);
    if (!in.OpenBody(files.FileClass, files.RecordKind)) return false;
    // The record is written in place, each byte once: the runs present are copied, everything
    // else (runs the body lacks, the gaps between pieces) is zeroed.
    const std::size_t size = files.RecordSize[Index(generation)];
    // New bytes are indeterminate after this, and a reused record still holds its former ones, so
    // the steps below must cover the whole image.
    rec.image_.resize(size);
    // Only the income plans contain a breakdown piece; without this, a reused record would keep
    // its old rows with the other statements.
    rec.Breakdown.clear();
    const std::span<std::uint8_t> image = rec.image_;
    auto zero = [&](std::size_t from, std::size_t to) {
        // Ranges are clipped to the record and an inverted one does nothing, so callers need not
        // check for gaps that are empty.
        to = std::min(to, size);
        if (from < to) std::memset(image.data() + from, 0, to - from);
    };
    constexpr std::size_t kMaxPieces = 32;
    std::array<std::pair<std::size_t, std::size_t>, kMaxPieces> written{};  // [begin, end) of each piece
    const auto plan = files.Plan[Index(generation)];
    if (plan.size() > kMaxPieces) zero(0, size);
    std::size_t pieces = 0;
    for (const TBodyPiece& piece : plan) {
        const std::size_t at = piece.RecordOffset;
        if (piece.What == TBodyPiece::BreakdownRows) {
            const std::uint16_t count = in.U16();
            if (at + 2 <= size) {
                // The count goes into the image low byte first: 300 is stored as 2C 01.
                image[at] = static_cast<std::uint8_t>(count);
                image[at + 1] = static_cast<std::uint8_t>(count >> 8);
            } else {
                zero(at, at + 2);
            }
            // Reading the rows also moves the reader past them, to where the next run begins.
            rec.Breakdown = in.List<TStockLRFP_SRFB>(count);
            if (pieces < kMaxPieces) written[pieces++] = {at, at + 2};
            continue;
        }
        const std::size_t from = in.Position();
        // If the body ends 100 bytes into the run of 696 at offset 360, bytes 360 to 459 are
        // copied and 460 to 1055 zeroed. Later runs find nothing present and are zeroed whole.
        const std::size_t present = std::min<std::size_t>(piece.Size, in.Remaining());
        if (present > 0 && at + present <= size) {
            std::memcpy(image.data() + at, content.data() + from, present);
            zero(at + present, at + piece.Size);
        } else {
            zero(at, at + piece.Size);
        }
        // The copy above took its bytes straight from `content`, so the reader has to be advanced
        // separately.
        in.Skip(piece.Size);
        if (pieces < kMaxPieces) written[pieces++] = {at, at + piece.Size};
    }
    // Plans are in file order, which may differ from record order: `kIncomeNew` writes offset 1056
    // before 360. The gap search needs them ascending.
    std::sort(written.begin(), written.begin() + static_cast<std::ptrdiff_t>(pieces));
    std::size_t cursor = 0;
    for (std::size_t i = 0; i < pieces; ++i) {
        // For `kIncomeNew` this zeroes byte 9, between the flag and the breakdown count, and bytes
        // 12 to 15 after the count.
        zero(cursor, written[i].first);
        // Taking the maximum keeps the cursor from moving back should a piece end inside an
        // earlier one.
        cursor = std::max(cursor, written[i].second);
    }
    zero(cursor, size);
    // True means that the header matched; a body that ended early also gets here.
    return true;
}

}  // namespace f10

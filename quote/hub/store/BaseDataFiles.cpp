// Base-data downloads, whole and paged, into the files under System.
#include "quote/hub/store/BaseDataFiles.h"

#include "common/PackedStream.h"
#include "common/Tickerbook.h"
#include "platform/Paths.h"

namespace velmora {
namespace {

// Builds the base-data requests, joins paged replies into one block and writes the results to
// files. A paged download begins with Start; Take then checks each reply, appends its page and
// names the next first record, until a page without records hands over the collected data. Code
// tables and finance data that arrive whole are unpacked as a check and stored as received, or
// packed here when they came as plain content. One lock guards the page buffer together with the
// chain number that tells current replies from stale ones.
constexpr std::size_t kCodeTableHeader = 10;

bool Unpack(std::span<const std::uint8_t> container, platform::MemoryStream& plain) {
    platform::MemoryStream packed(platform::Bytes(container.begin(), container.end()));
    return !container.empty() && common::UnpackStreamTo(packed, plain);
}

bool WriteWhole(const std::filesystem::path& file, std::span<const std::uint8_t> bytes) {
    return platform::EnsureParentFolder(file) && platform::WriteFileAtomic(file, bytes.data(), bytes.size());
}

// A finance file's plain content holds at least the records its count announces.
bool IsSoundFinance(std::span<const std::uint8_t> plain) {
    platform::ByteReader r(plain);
    std::uint16_t count = r.U16();
    return r.Ok() && r.CanHold(count, kFinanceRecordSize);
}

// Plain content taken for a finance file only when it is exactly its records, nothing more.
bool IsExactFinance(std::span<const std::uint8_t> plain) {
    platform::ByteReader r(plain);
    const std::uint16_t count = r.U16();
    // The 2 is the count field itself: a count of 3 needs exactly 2 + 3 * kFinanceRecordSize
    // bytes.
    return r.Ok() && count > 0 && plain.size() == 2 + std::size_t{count} * kFinanceRecordSize;
}

bool PackToFile(const std::filesystem::path& file, std::span<const std::uint8_t> plain) {
    platform::MemoryStream source(platform::Bytes(plain.begin(), plain.end()));
    return platform::EnsureParentFolder(file) && common::PackStreamToFile(source, file, common::PackLevel::Default);
}

}  // namespace

platform::Bytes EncodeBaseDataRequest(std::int32_t type) {
    platform::Bytes body;
    platform::ByteWriter w(body);
    w.I32(type);
    // Total length of the body, type and length included: two 4-byte fields.
    w.I32(8);
    return body;
}

platform::Bytes EncodePageRequest(std::int32_t type, std::int32_t first, std::int32_t count) {
    platform::Bytes body;
    platform::ByteWriter w(body);
    w.I32(type);
    // Four 4-byte fields, this length among them.
    w.I32(16);
    w.I32(first);
    w.I32(count);
    return body;
}

std::size_t PageRecordSize(TPageLayout layout) {
    switch (layout) {
        case TPageLayout::CodeTable: return kCodeTableItemSize;
        case TPageLayout::Finance: return kFinanceRecordSize;
        case TPageLayout::Text: return 1;
    }
    return 1;
}

// A count of zero or less is a valid page without data, which Take reads as the end. `Data` is a
// view into `reply`, so it must be used while those bytes live.
std::optional<TBaseDataPage> DecodePage(TPageLayout layout, std::span<const std::uint8_t> reply) {
    if (reply.empty()) return std::nullopt;
    platform::ByteReader r(reply);
    TBaseDataPage page;
    if (layout == TPageLayout::CodeTable) {
        page.TradeDate = r.I32();
        // Read only to step over it: a code-table page has two fields before First, the other
        // layouts have none.
        r.I32();
    }
    page.First = r.I32();
    page.Count = r.I32();
    if (!r.Ok()) return std::nullopt;
    if (page.Count > 0) {
        const std::size_t size = PageRecordSize(layout);
        // The count comes from the reply, so it is checked against the bytes left before it sizes
        // the view.
        if (!r.CanHold(static_cast<std::uint64_t>(page.Count), size)) return std::nullopt;
        page.Data = r.View(static_cast<std::size_t>(page.Count) * size);
    }
    return page;
}

void TPageBuffer::Reset() {
    data_.clear();
    // clear() alone would keep the capacity of a finished download.
    data_.shrink_to_fit();
    tradeDate_ = 0;
}

// Pages must join without gap or overlap: with 200 records held, only a page whose First is 200 is
// taken. A refused page leaves the buffer as it was.
bool TPageBuffer::Append(const TBaseDataPage& page) {
    if (page.Count <= 0 || page.First < 0 || static_cast<std::size_t>(page.First) != Count()) return false;
    if (page.Data.size() != static_cast<std::size_t>(page.Count) * recordSize_) return false;
    if (Count() + static_cast<std::size_t>(page.Count) > maxRecords_) return false;
    data_.insert(data_.end(), page.Data.begin(), page.Data.end());
    tradeDate_ = page.TradeDate;
    return true;
}

std::uint32_t TPagedDownload::Start() {
    std::lock_guard guard(lock_);
    buffer_.Reset();
    // The new number makes replies to every earlier chain stale in Take.
    return ++chain_;
}

std::uint32_t TPagedDownload::Current() {
    std::lock_guard guard(lock_);
    return chain_;
}

void TPagedDownload::Abandon(std::uint32_t chain) {
    std::lock_guard guard(lock_);
    // A late call for an older chain must not clear what the current one has collected.
    if (chain == chain_) buffer_.Reset();
}

TPagedDownload::Outcome TPagedDownload::Take(std::uint32_t chain, std::span<const std::uint8_t> reply) {
    std::lock_guard guard(lock_);
    Outcome out;
    // Tested before decoding, so a late reply leaves the running download's buffer alone.
    if (chain != chain_) {
        out.Result = Step::Stale;
        return out;
    }
    auto page = DecodePage(layout_, reply);
    if (page && page->Count <= 0) {
        // Date and data are taken out before Reset clears them.
        out.Result = Step::Done;
        out.TradeDate = buffer_.TradeDate();
        out.Data = buffer_.Data();
        buffer_.Reset();
    } else if (page && buffer_.Append(*page)) {
        out.Result = Step::Next;
        // A page with First 400 and Count 200 asks for record 600 next, which is the Count()
        // Append will then expect.
        out.NextFirst = page->First + page->Count;
    } else {
        // An undecodable or ill-fitting page drops everything collected so far; Result keeps the
        // value Outcome starts with.
        buffer_.Reset();
    }
    return out;
}

bool IsSoundCodeTable(std::span<const std::uint8_t> plain) {
    if (plain.size() < kCodeTableHeader) return false;
    // Low byte first, after two 4-byte dates: bytes 0x34 0x12 give 0x1234, or 4660 items.
    const std::size_t count = plain[8] | static_cast<std::size_t>(plain[9]) << 8;
    if (count == 0 || plain.size() != kCodeTableHeader + count * kCodeTableItemSize) return false;
    common::CodeTableFile decoded;
    // The decoder must also yield as many items as the header announces.
    return common::CodeTableFile::Decode(plain, decoded) && decoded.items.size() == count;
}

bool StoreCodeTableContainer(const std::filesystem::path& file, std::span<const std::uint8_t> container) {
    platform::MemoryStream plain;
    if (Unpack(container, plain) && IsSoundCodeTable(plain.Data())) return WriteWhole(file, container);
    // Some servers send the file's plain content: packed here, the file is the same.
    if (!IsSoundCodeTable(container)) return false;
    return PackToFile(file, container);
}

bool WriteCodeTablePages(const std::filesystem::path& file, std::int32_t tradeDate, std::span<const std::uint8_t> items) {
    const std::size_t count = items.size() / kCodeTableItemSize;
    // The division rounds down, so a trailing part of a record shows up as a size mismatch.
    if (count == 0 || count > kMaxBaseDataRecords || items.size() != count * kCodeTableItemSize) return false;
    platform::MemoryStream plain;
    platform::ByteWriter w(plain.Data());
    w.I32(tradeDate);
    // The date fills both leading fields; with the 2-byte count they make up the 10 bytes of
    // kCodeTableHeader.
    w.I32(tradeDate);
    w.U16(static_cast<std::uint16_t>(count));
    w.Write(items);
    if (!IsSoundCodeTable(plain.Data())) return false;
    return common::PackStreamToFile(plain, file, common::PackLevel::Default);
}

std::vector<TFinanceRecord> ReadFinanceFile(const std::filesystem::path& file) {
    platform::MemoryStream plain;
    if (!common::LoadPackedFile(file, plain)) return {};
    platform::ByteReader r(plain.Data());
    std::size_t count = r.U16();
    // A file that announces 500 records but holds bytes for 480 yields 480, so the loop never
    // reads past the end.
    count = std::min<std::size_t>(count, r.Remaining() / kFinanceRecordSize);
    std::vector<TFinanceRecord> records(count);
    for (auto& record : records) {
        // These three reads must together take kFinanceRecordSize bytes, or every later record
        // would be read out of place.
        record.Code = r.FixedString(9);
        record.Market = r.U8();
        r.Read(record.Block.data(), record.Block.size());
    }
    return records;
}

bool StoreFinanceContainer(const std::filesystem::path& file, std::span<const std::uint8_t> container) {
    platform::MemoryStream plain;
    if (Unpack(container, plain) && IsSoundFinance(plain.Data())) return WriteWhole(file, container);
    // Plain bytes have no successful unpacking to vouch for them, hence the stricter test than for
    // unpacked content.
    if (!IsExactFinance(container)) return false;
    return PackToFile(file, container);
}

bool WriteFinancePages(const std::filesystem::path& file, std::span<const std::uint8_t> records) {
    const std::size_t count = records.size() / kFinanceRecordSize;
    if (count == 0 || count > kMaxBaseDataRecords || records.size() != count * kFinanceRecordSize) return false;
    platform::MemoryStream plain;
    platform::ByteWriter w(plain.Data());
    w.U16(static_cast<std::uint16_t>(count));
    w.Write(records);
    return common::PackStreamToFile(plain, file, common::PackLevel::Default);
}

// The content is not looked at beyond its unpacking; the received bytes are what is stored.
bool StorePackedFile(const std::filesystem::path& file, std::span<const std::uint8_t> container) {
    platform::MemoryStream plain;
    if (!Unpack(container, plain)) return false;
    return WriteWhole(file, container);
}

bool StoreTextFile(const std::filesystem::path& file, std::span<const std::uint8_t> text) {
    // Empty text is refused before any write, so a file already there is kept.
    return !text.empty() && WriteWhole(file, text);
}

}  // namespace velmora

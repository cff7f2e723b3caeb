// The day's base data as the server delivers it and the files keep it.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/Bytes.h"

// The day's base data as the market server delivers it and as the files under "System\" keep it:
// the code table, the finance records, and the ex-rights and history-name texts. Requests come
// whole or in pages; the page buffer collects a paged download until its last page.
namespace velmora {

// Request types: the whole file, and its page variant.
inline constexpr std::int32_t kReqCodeTable = 10001;
inline constexpr std::int32_t kReqCodeTablePage = 10901;
inline constexpr std::int32_t kReqExRights = 10003;
inline constexpr std::int32_t kReqExRightsPage = 10904;
inline constexpr std::int32_t kReqFinance = 10100;
inline constexpr std::int32_t kReqFinancePage = 10902;
inline constexpr std::int32_t kReqHistoryNames = 10042;
inline constexpr std::int32_t kReqHistoryNamesPage = 10903;
inline constexpr std::int32_t kReqCatalogs = 10040;
inline constexpr std::int32_t kReqCatalogMembers = 10041;

// Page sizes: items and records per page, bytes of text per page.
inline constexpr std::int32_t kCodeTablePageItems = 300;
inline constexpr std::int32_t kFinancePageRecords = 300;
inline constexpr std::int32_t kTextPageBytes = 20480;

inline constexpr std::size_t kCodeTableItemSize = 98;
inline constexpr std::size_t kFinanceRecordSize = 133;
inline constexpr std::size_t kFinanceBlockSize = 123;
// Both files count their entries in 16 bits.
inline constexpr std::size_t kMaxBaseDataRecords = 0xFFFF;
// Longest text file a paged download collects.
inline constexpr std::size_t kMaxBaseDataText = 64u << 20;

// Bodies: an 8-byte whole request, a 16-byte page request (first, count).
platform::Bytes EncodeBaseDataRequest(std::int32_t type);
platform::Bytes EncodePageRequest(std::int32_t type, std::int32_t first, std::int32_t count);

// What a page reply holds (the data after the status byte).
enum class TPageLayout {
    CodeTable,  // int32 trading date, int32 (not read), int32 first, int32 n, n items of 98 bytes
    Finance,    // int32 first, int32 n, n records of 133 bytes
    Text,       // int32 first, int32 n, n bytes of the text file
};
std::size_t PageRecordSize(TPageLayout layout);

struct TBaseDataPage {
    std::int32_t TradeDate = 0;  // code table only
    std::int32_t First = 0;
    std::int32_t Count = 0;      // 0 or less: the download is complete
    std::span<const std::uint8_t> Data;  // Count records (a view into the reply)
};
// Empty when the reply is empty or shorter than the records it announces.
std::optional<TBaseDataPage> DecodePage(TPageLayout layout, std::span<const std::uint8_t> reply);

// The collected records of one paged download.
class TPageBuffer {
public:
    TPageBuffer(std::size_t recordSize, std::size_t maxRecords) : recordSize_(recordSize), maxRecords_(maxRecords) {}

    // A first request (-1, -1) starts over.
    void Reset();
    // Takes a page that continues the collected records (its first record is the number collected
    // so far) and keeps the total within the limit; false, changing nothing, for any other page.
    bool Append(const TBaseDataPage& page);

    std::size_t Count() const { return data_.size() / recordSize_; }
    bool Empty() const { return data_.empty(); }
    const platform::Bytes& Data() const { return data_; }
    std::int32_t TradeDate() const { return tradeDate_; }

private:
    std::size_t recordSize_;
    std::size_t maxRecords_;
    platform::Bytes data_;
    std::int32_t tradeDate_ = 0;
};

// One paged download of the hub: a chain of page requests sent one after another from the reply
// handler, and the buffer that collects their pages. Starting again drops an unfinished chain: its
// later pages are ignored. Safe from any thread.
class TPagedDownload {
public:
    TPagedDownload(TPageLayout layout, std::size_t maxRecords)
        : layout_(layout), buffer_(PageRecordSize(layout), maxRecords) {}

    // A first request: empties the buffer and returns the number of the new chain.
    std::uint32_t Start();
    // The number of the chain now running (or last run).
    std::uint32_t Current();
    // Drops chain `chain` when it is still the current one (a follow-up request could not be sent).
    void Abandon(std::uint32_t chain);

    enum class Step {
        Next,    // a page was taken: request the next one from NextFirst
        Done,    // the last page: Data holds everything collected (possibly nothing)
        Failed,  // an empty or malformed reply, or a page that does not continue the data: dropped
        Stale,   // a page of an earlier chain: ignore it
    };
    struct Outcome {
        Step Result = Step::Failed;
        std::int32_t NextFirst = 0;
        std::int32_t TradeDate = 0;   // code table: the date of the pages
        platform::Bytes Data;         // Done: the collected records
    };
    Outcome Take(std::uint32_t chain, std::span<const std::uint8_t> reply);

private:
    std::mutex lock_;
    const TPageLayout layout_;
    TPageBuffer buffer_;
    std::uint32_t chain_ = 0;
};

// "System\CodeTable.dat": a compressed container of two dates, a uint16 count and that many items.
// True when plain content holds exactly the items its count announces, and at least one.
bool IsSoundCodeTable(std::span<const std::uint8_t> plain);
// A whole download: the reply is the file's container, or the file's plain content (packed here).
// It replaces the file only when it is a sound code table; false (the old file kept) otherwise.
bool StoreCodeTableContainer(const std::filesystem::path& file, std::span<const std::uint8_t> container);
// A paged download: header (date, date, count) and the collected items, packed. False (the old
// file kept) when there are no items, too many, or the file cannot be written.
bool WriteCodeTablePages(const std::filesystem::path& file, std::int32_t tradeDate, std::span<const std::uint8_t> items);

// "System\Finance.dat": a compressed container of a uint16 count and that many 133-byte records.
struct TFinanceRecord {
    std::string Code;  // 9 bytes, zero-terminated
    std::uint8_t Market = 0;
    std::array<std::uint8_t, kFinanceBlockSize> Block{};  // copied unchanged into the stock record
    bool operator==(const TFinanceRecord&) const = default;
};
// A missing or damaged file gives no records; a count beyond the records present reads those present.
std::vector<TFinanceRecord> ReadFinanceFile(const std::filesystem::path& file);
// A whole download: the reply is the file's container (written when it unpacks and its count fits)
// or the file's plain content, exactly a count and its records (packed here).
bool StoreFinanceContainer(const std::filesystem::path& file, std::span<const std::uint8_t> container);
// A paged download: the count and the collected records, packed.
bool WriteFinancePages(const std::filesystem::path& file, std::span<const std::uint8_t> records);

// The board catalog files: stored as received, when the reply is a sound compressed container.
bool StorePackedFile(const std::filesystem::path& file, std::span<const std::uint8_t> container);
// The text files: stored as received.
bool StoreTextFile(const std::filesystem::path& file, std::span<const std::uint8_t> text);

}  // namespace velmora

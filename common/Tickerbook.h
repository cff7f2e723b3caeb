// Interface of the securities code table, its items and inner codes.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "common/InnerCode.h"
#include "platform/Bytes.h"
#include "platform/Export.h"

namespace common {

// One security of the code table: the 114-byte record callers copy with ITickerbook::GetItem.
// Texts are GB2312 bytes as stored.
struct COMMON_API TTickerbookItem {
    static constexpr std::size_t kSize = 114;

    std::int64_t innerCode = 0;      // 0: low half, 4: high half
    std::string name;                // 8: 33 bytes, zero-terminated
    std::string secondName;          // 41: 33 bytes, zero-terminated (pinyin initials)
    std::string code;                // 74: length byte and at most 9 characters
    std::int32_t historyWord = 0;    // 84: written into history-file headers
    std::uint8_t kind = 0;           // 88
    std::uint8_t market = 0;         // 89
    float prevClose = 0;             // 90
    std::string industry;            // 94: 7 bytes, industry code text, zero-padded
    float circulatingShares = 0;     // 101: in units of 10,000 shares
    float volumeRatioBase = 0;       // 105: average lots per minute of the past days
    std::uint8_t spare = 0;          // 109
                                     // 110: 4 bytes of a list reference, always zero here

    std::int32_t Low() const { return InnerCodeLow(innerCode); }
    std::int32_t High() const { return InnerCodeHigh(innerCode); }

    void Encode(platform::ByteWriter& out) const;
    static TTickerbookItem Decode(platform::ByteReader& in);

    bool operator==(const TTickerbookItem&) const = default;
};

// "System\CodeTable.dat" once unpacked from its compressed container: two dates, a 16-bit count and
// that many 98-byte items as the market server delivers them.
struct COMMON_API CodeTableFile {
    static constexpr std::size_t kHeaderSize = 10;
    static constexpr std::size_t kItemSize = 98;
    static constexpr std::size_t kMaxItems = 0xFFFF;

    std::int32_t tradeDate = 0;
    std::int32_t secondDate = 0;  // the previous trading date; a paged download repeats the trading date
    std::vector<TTickerbookItem> items;

    // Plain bytes; false (and nothing written) when there are more items than the count can hold.
    bool Encode(platform::Bytes& out) const;
    // False when the header or the announced items do not fit in the bytes.
    static bool Decode(std::span<const std::uint8_t> plain, CodeTableFile& out);

    static void EncodeItem(const TTickerbookItem& item, platform::ByteWriter& out);
    static TTickerbookItem DecodeItem(platform::ByteReader& in);
};

// The securities code table: code texts to inner codes, and the item of every security.
// Items are kept in ascending inner-code order. Every operation may be called from any thread,
// also while another thread loads a new table.
class COMMON_API ITickerbook {
public:
    virtual ~ITickerbook() = default;

    // Loads a compressed "CodeTable.dat"; a missing, truncated or damaged file leaves an empty table.
    // True when the file gave a table.
    virtual bool LoadFromFile(const std::filesystem::path& file) = 0;
    // Changes each time a load replaces the table: a user's own index of the table is then stale.
    virtual std::uint64_t GetVersion() const = 0;

    virtual int GetCount() const = 0;
    // Copies item `index`; false and `item` unchanged when there is no such item.
    virtual bool GetItem(int index, TTickerbookItem& item) const = 0;
    virtual bool GetItemByInnerCode(TTickerbookItem& item, std::int64_t innerCode) const = 0;
    // Item index, below 0 when unknown (also for 0).
    virtual int IndexOf(std::int64_t innerCode) const = 0;
    // Item index of a code text in any market, below 0 when unknown. A code both an index and a
    // security use names the security.
    virtual int IndexOfCode(std::string_view code) const = 0;
    // Inner code of a code text (at most 9 characters) in a market; 0 when unknown.
    virtual std::int64_t FindInnerCode(std::string_view code, std::uint8_t market) const = 0;

    // These answer 0, 0, 0 and an empty text for an unknown security.
    virtual std::uint8_t GetKind(std::int64_t innerCode) const = 0;
    // Archive category of the fundamentals viewer: 1 index, 3 fund, 4 government bond,
    // 5 corporate bond, 6 convertible bond, 7 repo, 2 any other security.
    virtual std::uint8_t GetCategory(std::int64_t innerCode) const = 0;
    virtual int GetMarket(std::int64_t innerCode) const = 0;
    virtual std::string GetCode(std::int64_t innerCode) const = 0;

    // Trading date of the loaded table and the previous trading date, yyyymmdd; below 1 when unknown.
    virtual std::int32_t GetTradeDate() const = 0;
    virtual std::int32_t GetPrevTradeDate() const = 0;

    // Inner codes of one kind (of one market), in table order.
    virtual std::vector<std::int64_t> ListByKind(std::uint8_t kind) const = 0;
    virtual std::vector<std::int64_t> ListByMarketKind(std::uint8_t market, std::uint8_t kind) const = 0;

    // Security number: the code digits as a decimal number, plus 1,000,000 in Shenzhen.
    virtual std::int64_t InnerCodeOfNumber(std::int32_t number) const = 0;  // 0 when unknown
    virtual std::int32_t NumberOfCode(std::string_view code) const = 0;     // 0 when unknown

    // Securities of a kind whose code or pinyin initials begin with the typed text (any case), as
    // inner codes in decimal separated by commas, in table order; empty when none match.
    virtual std::string Search(std::string_view text, std::uint8_t kind) const = 0;
};

// A new, empty code table (the hub keeps one and hands it to every other user).
OUTSIDE_API std::shared_ptr<ITickerbook> CreateTickerbookObject();

}  // namespace common

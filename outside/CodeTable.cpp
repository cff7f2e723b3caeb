// Our securities code table: loading, search by code and market, and the code-table file.
#include "common/Tickerbook.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstring>
#include <mutex>
#include <shared_mutex>
#include <unordered_map>

#include "common/PackedStream.h"

namespace outside {
namespace {

using common::TTickerbookItem;

// A code text (at most 9 characters) and a market byte, held without allocating.
struct CodeKey {
    // Code in bytes 0 to 8, market in byte 9. The unused bytes must stay zero, because equality
    // and hash both run over all ten.
    std::array<char, 10> bytes{};

    // Fails, leaving the key untouched, on an empty code or one longer than 9 characters. It
    // writes just the code's own bytes, so a key that is used again must be fresh or hold the same
    // code.
    static bool Make(std::string_view code, std::uint8_t market, CodeKey& key) {
        code = code.substr(0, code.find('\0'));  // a zero-terminated field ends at its first zero
        if (code.empty() || code.size() > 9) return false;
        std::memcpy(key.bytes.data(), code.data(), code.size());
        key.bytes[9] = static_cast<char>(market);
        return true;
    }
    bool operator==(const CodeKey&) const = default;
};

struct CodeKeyHash {
    std::size_t operator()(const CodeKey& k) const noexcept {
        // The length is given explicitly, so the zero padding and the market byte go into the hash
        // as well.
        return std::hash<std::string_view>{}(std::string_view(k.bytes.data(), k.bytes.size()));
    }
};

// Security number: the code digits as a decimal number, plus one million in Shenzhen; 0 for codes that
// are not one to six digits.
std::int32_t SecurityNumberOf(const TTickerbookItem& item) {
    // "000001" gives 1000001 in Shenzhen and 1 in another market, so the two don't collide in
    // byNumber. Leading zeros are lost, and the number alone doesn't give the code text back.
    const std::string& code = item.code;
    if (code.empty() || code.size() > 6) return 0;
    std::int32_t n = 0;
    auto [end, ec] = std::from_chars(code.data(), code.data() + code.size(), n);
    // The whole text must be digits: "12A" stops at the letter and yields 0, and a minus sign,
    // which from_chars accepts, is ruled out by the test for negative numbers.
    if (ec != std::errc{} || end != code.data() + code.size() || n < 0) return 0;
    return item.market == common::kMarketShenzhen ? n + 1'000'000 : n;
}

// The part of the name before the first zero, the same cut NumberOfCode makes in the text it looks
// up.
std::string NameOf(const TTickerbookItem& item) { return item.name.substr(0, item.name.find('\0')); }

std::uint8_t CategoryOfKind(std::uint8_t kind) {
    // The top bit is masked off, so a kind with and without it falls into the same category. Kinds
    // not listed become category 2; 0 is left to GetCategory for an unknown security.
    switch (kind & 0x7F) {
        case common::kKindIndex: return 1;
        case common::kKindFund: return 3;
        case common::kKindGovernmentBond: return 4;
        case common::kKindCorporateBond: return 5;
        case common::kKindConvertibleBond: return 6;
        case common::kKindRepo: return 7;
        default: return 2;
    }
}

// Folds ASCII letters alone; other bytes, such as those of Chinese text, must match exactly. An
// empty prefix fits everything, which is why Search turns empty text away first.
bool StartsWithNoCase(std::string_view s, std::string_view prefix) {
    if (prefix.size() > s.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; };
        if (lower(s[i]) != lower(prefix[i])) return false;
    }
    return true;
}

// One loaded table with its look-ups; never changed once built, replaced whole by a new load.
struct Table {
    std::int32_t tradeDate = 0;
    std::int32_t prevTradeDate = 0;
    std::vector<TTickerbookItem> items;  // ascending inner-code order, no inner code twice
    // This map and the ones below hold positions in `items`. They stay right because the vector
    // doesn't change after the constructor.
    std::unordered_map<std::int64_t, int> byInnerCode;
    std::unordered_map<CodeKey, int, CodeKeyHash> byCodeAndMarket;
    std::unordered_map<CodeKey, int, CodeKeyHash> byCode;  // market byte 0
    std::unordered_map<std::int32_t, int> byNumber;
    std::unordered_map<std::string, int> byName;  // the name field up to its first zero

    explicit Table(common::CodeTableFile file) {
        tradeDate = file.tradeDate;
        // The second date names the previous trading day only when it lies before the trading date.
        prevTradeDate = (file.secondDate > 0 && file.secondDate < file.tradeDate) ? file.secondDate : 0;
        items = std::move(file.items);
        // Inner code 0 is the answer for "not found" in FindInnerCode and InnerCodeOfNumber, so no
        // item may carry it.
        std::erase_if(items, [](const TTickerbookItem& item) { return item.innerCode == 0; });
        // The sort brings equal inner codes together, as unique needs. Being stable, it keeps them
        // in file order, so of several items with one inner code the first in the file stays.
        std::stable_sort(items.begin(), items.end(), [](const TTickerbookItem& a, const TTickerbookItem& b) {
            return common::InnerCodeLess(a.innerCode, b.innerCode);
        });
        items.erase(std::unique(items.begin(), items.end(),
                                [](const TTickerbookItem& a, const TTickerbookItem& b) {
                                    return a.innerCode == b.innerCode;
                                }),
                    items.end());
        byInnerCode.reserve(items.size());
        byCodeAndMarket.reserve(items.size());
        for (int i = 0; i < static_cast<int>(items.size()); ++i) {
            const TTickerbookItem& item = items[static_cast<std::size_t>(i)];
            byInnerCode.emplace(item.innerCode, i);
            CodeKey key;
            // If two items share code and market, emplace keeps the one that comes first in
            // inner-code order; indexes get no special treatment here.
            if (CodeKey::Make(item.code, item.market, key)) byCodeAndMarket.emplace(key, i);
            // A code text shared by an index and a security names the security.
            bool isIndex = (item.kind & 0x7F) == common::kKindIndex;
            // The key still holds the same code text, so this second Make changes nothing but the
            // market byte.
            if (CodeKey::Make(item.code, 0, key)) AddPreferringSecurities(byCode, key, i, isIndex);
            // 0 means that the code gives no number, and such items are left out of byNumber.
            if (std::int32_t n = SecurityNumberOf(item)) AddPreferringSecurities(byNumber, n, i, isIndex);
            if (const std::string name = NameOf(item); !name.empty()) AddPreferringSecurities(byName, name, i, isIndex);
        }
    }

    template <typename Map, typename Key>
    void AddPreferringSecurities(Map& map, const Key& key, int index, bool isIndex) {
        // emplace leaves an existing entry alone. The entry moves in one case, when it names an
        // index and the newcomer is none: an index at position 0 gives way to a security at 7,
        // which a later security at 9 doesn't displace.
        auto [it, added] = map.emplace(key, index);
        if (!added && !isIndex && (items[static_cast<std::size_t>(it->second)].kind & 0x7F) == common::kKindIndex)
            it->second = index;
    }

    // The pointer is valid as long as this table lives, so callers hold the lock and copy what
    // they need before they let go.
    const TTickerbookItem* Find(std::int64_t innerCode) const {
        auto it = byInnerCode.find(innerCode);
        return it == byInnerCode.end() ? nullptr : &items[static_cast<std::size_t>(it->second)];
    }
};

class Tickerbook final : public common::ITickerbook {
public:
    // Starts with an empty table, so table_ is not null and the readers need no test for it.
    Tickerbook() : table_(std::make_shared<const Table>(common::CodeTableFile{})) {}

    // A failed load also replaces the table, with an empty one, and returns false; the old content
    // isn't kept.
    bool LoadFromFile(const std::filesystem::path& file) override {
        common::CodeTableFile content;
        platform::MemoryStream plain;
        bool ok = common::LoadPackedFile(file, plain) && !plain.Empty() &&
                  common::CodeTableFile::Decode(plain.Data(), content);
        // Sorting and indexing happen before the lock is taken, so readers wait for the swap of a
        // pointer and not for the build.
        auto table = std::make_shared<const Table>(ok ? std::move(content) : common::CodeTableFile{});
        std::unique_lock lock(mutex_);
        table_ = std::move(table);
        // Goes up with failed loads too, as they change the content as well. Positions and lists
        // taken under an older version may no longer fit.
        ++version_;
        return ok;
    }

    std::uint64_t GetVersion() const override {
        std::shared_lock lock(mutex_);
        return version_;
    }

    int GetCount() const override { return static_cast<int>(Current()->items.size()); }

    bool GetItem(int index, TTickerbookItem& item) const override {
        std::shared_lock lock(mutex_);
        // The range is checked under the same lock as the read: a load between GetCount and this
        // call may have made the table shorter.
        if (index < 0 || index >= static_cast<int>(table_->items.size())) return false;
        item = table_->items[static_cast<std::size_t>(index)];
        return true;
    }

    bool GetItemByInnerCode(TTickerbookItem& item, std::int64_t innerCode) const override {
        std::shared_lock lock(mutex_);
        const TTickerbookItem* found = table_->Find(innerCode);
        if (!found) return false;
        item = *found;
        return true;
    }

    // The position counts in inner-code order and holds until the next load; -1 when the table
    // lacks the code.
    int IndexOf(std::int64_t innerCode) const override {
        std::shared_lock lock(mutex_);
        auto it = table_->byInnerCode.find(innerCode);
        return it == table_->byInnerCode.end() ? -1 : it->second;
    }

    int IndexOfCode(std::string_view code) const override {
        CodeKey key;
        // Market byte 0 is the form byCode is built with. Where several markets share the text,
        // the answer follows the preference for securities over indexes.
        if (!CodeKey::Make(code, 0, key)) return -1;
        std::shared_lock lock(mutex_);
        auto it = table_->byCode.find(key);
        return it == table_->byCode.end() ? -1 : it->second;
    }

    std::int64_t FindInnerCode(std::string_view code, std::uint8_t market) const override {
        CodeKey key;
        // A code that can't form a key can't be in the map either, so it gets the same 0 as one
        // that isn't found.
        if (!CodeKey::Make(code, market, key)) return 0;
        std::shared_lock lock(mutex_);
        auto it = table_->byCodeAndMarket.find(key);
        return it == table_->byCodeAndMarket.end() ? 0 : table_->items[static_cast<std::size_t>(it->second)].innerCode;
    }

    std::uint8_t GetKind(std::int64_t innerCode) const override {
        // 0 stands for an unknown security, so a caller can't tell it from an item whose kind is
        // 0.
        return WithItem(innerCode, std::uint8_t{0}, [](const TTickerbookItem& item) { return item.kind; });
    }

    std::uint8_t GetCategory(std::int64_t innerCode) const override {
        return WithItem(innerCode, std::uint8_t{0},
                        [](const TTickerbookItem& item) { return CategoryOfKind(item.kind); });
    }

    int GetMarket(std::int64_t innerCode) const override {
        return WithItem(innerCode, 0, [](const TTickerbookItem& item) { return int{item.market}; });
    }

    std::string GetCode(std::int64_t innerCode) const override {
        return WithItem(innerCode, std::string(), [](const TTickerbookItem& item) { return item.code; });
    }

    std::int32_t GetTradeDate() const override { return Current()->tradeDate; }
    std::int32_t GetPrevTradeDate() const override { return Current()->prevTradeDate; }

    std::vector<std::int64_t> ListByKind(std::uint8_t kind) const override {
        // Compares the whole byte, top bit included, unlike CategoryOfKind.
        return Collect([kind](const TTickerbookItem& item) { return item.kind == kind; });
    }

    std::vector<std::int64_t> ListByMarketKind(std::uint8_t market, std::uint8_t kind) const override {
        return Collect([=](const TTickerbookItem& item) { return item.kind == kind && item.market == market; });
    }

    std::int64_t InnerCodeOfNumber(std::int32_t number) const override {
        std::shared_lock lock(mutex_);
        auto it = table_->byNumber.find(number);
        return it == table_->byNumber.end() ? 0 : table_->items[static_cast<std::size_t>(it->second)].innerCode;
    }

    // A code text, or else a security's exact name (pages that list securities by name link them).
    std::int32_t NumberOfCode(std::string_view code) const override {
        // One lock covers both look-ups, so code and name are searched in the same table.
        std::shared_lock lock(mutex_);
        CodeKey key;
        // A code match is final, even when its number is 0. The name is tried for text that
        // matches no code, including text too long for a key.
        if (CodeKey::Make(code, 0, key))
            if (auto it = table_->byCode.find(key); it != table_->byCode.end())
                return SecurityNumberOf(table_->items[static_cast<std::size_t>(it->second)]);
        const std::string_view name = code.substr(0, code.find('\0'));
        if (name.empty()) return 0;
        auto it = table_->byName.find(std::string(name));
        return it == table_->byName.end() ? 0 : SecurityNumberOf(table_->items[static_cast<std::size_t>(it->second)]);
    }

    std::string Search(std::string_view text, std::uint8_t kind) const override {
        std::string result;
        if (text.empty()) return result;
        // Gives the inner codes, in table order and separated by commas, of items of exactly this
        // kind whose code or second name begins with the text. No match gives an empty string.
        for (std::int64_t code : Collect([&](const TTickerbookItem& item) {
                 return item.kind == kind &&
                        (StartsWithNoCase(item.code, text) || StartsWithNoCase(item.secondName, text));
             })) {
            if (!result.empty()) result += ',';
            result += std::to_string(code);
        }
        return result;
    }

private:
    // The copied pointer keeps its table alive after the lock is gone, even if a load replaces it
    // meanwhile.
    std::shared_ptr<const Table> Current() const {
        std::shared_lock lock(mutex_);
        return table_;
    }

    // What `read` makes of the security's item, or `none` when the table does not hold it.
    template <typename T, typename Read>
    T WithItem(std::int64_t innerCode, T none, Read read) const {
        // `read` runs under the lock and must return a value, not a pointer or reference into the
        // item. It must not call a method of this class that locks, since a thread may not take a
        // shared_mutex twice.
        std::shared_lock lock(mutex_);
        const TTickerbookItem* item = table_->Find(innerCode);
        return item ? read(*item) : none;
    }

    template <typename Pred>
    std::vector<std::int64_t> Collect(Pred pred) const {
        // The lock is held for the whole pass over the table, and the rule for `read` above holds
        // for `pred` as well.
        std::shared_lock lock(mutex_);
        std::vector<std::int64_t> codes;
        for (const auto& item : table_->items)
            if (pred(item)) codes.push_back(item.innerCode);
        return codes;
    }

    // Guards table_ and version_, which change together. It is mutable so that the const readers
    // can take it shared.
    mutable std::shared_mutex mutex_;
    std::shared_ptr<const Table> table_;
    std::uint64_t version_ = 0;
};

}  // namespace
}  // namespace outside

namespace common {

// Each call makes a separate, empty table; the caller has to load it.
std::shared_ptr<ITickerbook> CreateTickerbookObject() { return std::make_shared<outside::Tickerbook>(); }

}  // namespace common

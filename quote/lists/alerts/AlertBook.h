// The alert monitor's merged alerts: both hub lists in one array, merged incrementally, with the
// latest alert, the tab filters and the list's row order.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "quote/hub/level2lists/Level2ListService.h"
#include "quote/hub/records/MarketListRecords.h"

namespace velmora {

// Where a merged alert came from; dtAll is only a filter.
enum class TDisplayType : std::uint8_t { dtChange, dtFight, dtAll };

using TAlertTail = TLevel2ListService::TAlertTail;

// The alert lists as the monitor reads them (the hub in the program).
class IAlertLists {
public:
    virtual TAlertTail AttackFrom(std::size_t first) const = 0;
    virtual TAlertTail UnusualFrom(std::size_t first) const = 0;

protected:
    ~IAlertLists() = default;
};

// The type filter: bit n passes type n (0 to 15); a type above 15 never passes.
using TAlertTypes = std::uint16_t;
constexpr TAlertTypes AlertTypes(std::initializer_list<int> types) {
    TAlertTypes set = 0;
    for (int t : types) set = static_cast<TAlertTypes>(set | (1u << t));
    return set;
}

// Name of an alert type ("" for a number outside the table) and its font colour as 0xRRGGBB.
std::string AlertTypeName(int type);
std::uint32_t AlertTypeColor(int type);
// "hh:mm" of an hhmmss time.
std::string AlertTimeText(std::int32_t time);
// hh * 100 + mm of the time text, which orders like the text.
int AlertTimeKey(std::int32_t time);

// What the list shows of a security: its short name and code text, "--" for both when the code
// table does not know it.
struct TAlertSecurity {
    std::string name;  // UTF-8
    std::string code;
    std::int64_t codeNumber = 0;  // the code text as a decimal number (0 when it is none)
    bool known = false;
};
// Looks a security up in the code table: false when it is unknown.
using TSecurityLookup = std::function<bool(std::int64_t innerCode, std::string& name, std::string& code)>;

class TAlertBook {
public:
    explicit TAlertBook(TSecurityLookup lookup = {}) : lookup_(std::move(lookup)) {}

    // Brings the merged alerts up to date: the attack list's alerts, then the unusual list's.
    // When the lists only grew at their ends since the last merge, only the new tail is copied
    // and appended; otherwise (alerts replaced, a list shrank or was reloaded) everything is
    // rebuilt. Returns true when it rebuilt.
    bool Merge(const IAlertLists& lists);

    const TChangeStocks& Alerts() const { return merged_; }
    TDisplayType Origin(std::size_t index) const { return index < attackCount_ ? TDisplayType::dtFight : TDisplayType::dtChange; }
    std::size_t AttackCount() const { return attackCount_; }
    // Bumped by every rebuild: rows kept from before then point at other alerts.
    std::uint64_t Generation() const { return generation_; }

    // The position of the latest alert: of each list the one with the greatest time, then the
    // greatest inner code, then the first; of the two the later, the unusual one at a full tie.
    // Nothing when both lists are empty; an empty list never supplies it.
    std::optional<std::size_t> Latest() const;

    // Whether merged alert `index` passes the filter.
    bool Passes(std::size_t index, TAlertTypes types, TDisplayType kind) const;
    // The positions of the merged alerts from `from` on that pass, in merged order.
    std::vector<std::uint32_t> Rows(TAlertTypes types, TDisplayType kind, std::size_t from = 0) const;

    // The security's texts, looked up once per security.
    const TAlertSecurity& Security(std::int64_t innerCode) const;

private:
    struct Best {
        std::uint32_t time = 0;
        std::int64_t code = 0;
        std::size_t pos = 0;  // within its list
    };
    static void Consider(Best& best, const TAlertStock& alert, std::size_t pos);

    TSecurityLookup lookup_;
    TChangeStocks merged_;
    std::size_t attackCount_ = 0;
    std::size_t unusualCount_ = 0;
    std::optional<std::uint64_t> revision_;  // none before the first merge
    std::uint64_t generation_ = 0;
    Best bestAttack_, bestUnusual_;
    mutable std::unordered_map<std::int64_t, TAlertSecurity> securities_;
};

// The list's columns, in order; the last three are hidden.
enum class TAlertColumn : std::uint8_t { Time, Name, Code, Type, InnerCode, Index, Text };
inline constexpr int kAlertColumnCount = 7;
inline constexpr int kAlertVisibleColumns = 4;

// The list's row order for two merged alerts sorted by `column`: negative when `first` comes
// before `second`. The time column orders by time text, then by code number; every column
// compares its values (an empty value before any other) and a descending order reverses it.
int CompareAlertRows(const TAlertBook& book, std::size_t first, std::size_t second, TAlertColumn column,
                     bool ascending);

}  // namespace velmora

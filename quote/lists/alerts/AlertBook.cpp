// The alert monitor's merged alerts, latest alert, filters and row order.
#include "quote/lists/alerts/AlertBook.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdio>

namespace velmora {
namespace {

// Joins the attack and the unusual alerts in one array, attack alerts first, and answers by
// position in it. Merge appends when only the unusual list grew and otherwise starts over, keeping
// the best alert of each list as it goes; Latest compares those two. Rows turns a filter into
// positions and CompareAlertRows orders two of them. Positions hold only within one generation, so
// whoever keeps them has to compare Generation after a merge.
struct AlertTypeRow {
    const char* name;
    std::uint32_t color;  // 0xRRGGBB
};
constexpr std::uint32_t kGreen = 0x008000;
// Types 1 to 10.
constexpr std::array<AlertTypeRow, 10> kAlertTypes{{
    {"大单异动", 0xFF0000},      // red
    {"异动出击", 0xFFFF00},      // yellow
    {"个性强弱", kGreen},
    {"涨速", kGreen},
    {"量比", kGreen},
    {"研报异动", 0x00FFFF},      // aqua
    {"超大买单", 0x00FF00},      // lime
    {"超级大单", 0x00FF00},
    {"拖拉机单", 0x0000FF},      // blue
    {"集合竞价异动", 0xFF00FF},  // fuchsia
}};

// Types count from 1, the array from 0: type 10 reads element 9, while 0 or 11 gives nullptr, for
// which the callers supply a default.
const AlertTypeRow* TypeRow(int type) {
    return type >= 1 && type <= static_cast<int>(kAlertTypes.size()) ? &kAlertTypes[static_cast<std::size_t>(type - 1)]
                                                                     : nullptr;
}

// The whole text must be one number: "000001" gives 1, while "60A", "--", an empty text or a value
// too large for 64 bits gives 0.
std::int64_t DecimalOf(const std::string& text) {
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size() ? value : 0;
}

// Values compared as the list compares them: equal 0, an empty first -1, an empty second 1,
// first less -1, else 1.
template <typename T>
int CompareValues(const T& first, const T& second, bool firstEmpty = false, bool secondEmpty = false) {
    if (firstEmpty && secondEmpty) return 0;
    if (!firstEmpty && !secondEmpty && first == second) return 0;
    if (firstEmpty) return -1;
    if (secondEmpty) return 1;
    return first < second ? -1 : 1;
}

}  // namespace

std::string AlertTypeName(int type) {
    const AlertTypeRow* row = TypeRow(type);
    return row ? row->name : "";
}

std::uint32_t AlertTypeColor(int type) {
    const AlertTypeRow* row = TypeRow(type);
    return row ? row->color : kGreen;
}

std::string AlertTimeText(std::int32_t time) {
    const auto t = static_cast<std::uint32_t>(time);
    char text[16];
    // 93015 gives "09:30": 93015 / 10000 is 9, and 93015 / 100 is 930, which leaves 30. The
    // remainders hold both fields to two digits, so the text fits the buffer.
    std::snprintf(text, sizeof text, "%.2u:%.2u", (t / 10000) % 100, (t / 100) % 100);
    return text;
}

int AlertTimeKey(std::int32_t time) {
    const auto t = static_cast<std::uint32_t>(time);
    // 93015 gives 930; the seconds are dropped, so alerts of the same minute compare equal.
    return static_cast<int>((t / 10000) % 100 * 100 + (t / 100) % 100);
}

void TAlertBook::Consider(Best& best, const TAlertStock& alert, std::size_t pos) {
    const auto time = static_cast<std::uint32_t>(alert.time);
    // Both tests are strict, so at a full tie the alert met first stays the best.
    if (time > best.time || (time == best.time && alert.innerCode > best.code)) best = {time, alert.innerCode, pos};
}

bool TAlertBook::Merge(const IAlertLists& lists) {
    const bool held = revision_.has_value();
    TAlertTail attack = lists.AttackFrom(held ? attackCount_ : 0);
    TAlertTail unusual = lists.UnusualFrom(held ? unusualCount_ : 0);
    // A longer attack list forces a rebuild, because its alerts stand before the unusual ones and
    // would shift their positions. With 3 attack and 5 unusual alerts held, lengths of 3 and 7
    // append two alerts, while 4 and 5 rebuild.
    const bool onlyGrew = held && attack.revision == *revision_ && unusual.revision == *revision_ &&
                          attack.length == attackCount_ && unusual.length >= unusualCount_;
    if (onlyGrew) {
        merged_.reserve(merged_.size() + unusual.alerts.size());
        for (TAlertStock& alert : unusual.alerts) {
            Consider(bestUnusual_, alert, unusualCount_++);
            merged_.push_back(std::move(alert));
        }
        return false;
    }
    // The copies above may start past the beginning; a rebuild needs both lists whole.
    if (held) {
        attack = lists.AttackFrom(0);
        unusual = lists.UnusualFrom(0);
    }
    // The two copies were taken apart: a change between them shows as two revisions, and the
    // next merge rebuilds again.
    revision_ = attack.revision == unusual.revision ? std::optional(attack.revision) : std::nullopt;
    ++generation_;
    merged_.clear();
    merged_.reserve(attack.alerts.size() + unusual.alerts.size());
    bestAttack_ = bestUnusual_ = {};
    attackCount_ = unusualCount_ = 0;
    for (TAlertStock& alert : attack.alerts) {
        Consider(bestAttack_, alert, attackCount_++);
        merged_.push_back(std::move(alert));
    }
    for (TAlertStock& alert : unusual.alerts) {
        Consider(bestUnusual_, alert, unusualCount_++);
        merged_.push_back(std::move(alert));
    }
    return true;
}

std::optional<std::size_t> TAlertBook::Latest() const {
    if (unusualCount_ == 0 && attackCount_ == 0) return std::nullopt;
    // The best position counts within its own list: after 3 attack alerts, unusual position 2 is
    // merged position 5.
    const std::size_t fromUnusual = attackCount_ + bestUnusual_.pos;
    if (attackCount_ == 0) return fromUnusual;
    if (unusualCount_ == 0) return bestAttack_.pos;
    const TAlertStock& a = merged_[bestAttack_.pos];
    const TAlertStock& u = merged_[fromUnusual];
    const auto aTime = static_cast<std::uint32_t>(a.time);
    const auto uTime = static_cast<std::uint32_t>(u.time);
    if (uTime != aTime) return uTime > aTime ? fromUnusual : bestAttack_.pos;
    return u.innerCode >= a.innerCode ? fromUnusual : bestAttack_.pos;
}

bool TAlertBook::Passes(std::size_t index, TAlertTypes types, TDisplayType kind) const {
    const TDisplayType origin = Origin(index);
    switch (kind) {
        case TDisplayType::dtAll: return true;
        case TDisplayType::dtFight: return origin == TDisplayType::dtFight;
        case TDisplayType::dtChange: {
            const int type = merged_[index].alertType;
            // The filter for type 10 is 0x400: shifted by 10 its low bit is 1 and the alert
            // passes, shifted by 7 it is 8 and the alert fails.
            return origin == TDisplayType::dtChange && type <= 15 && ((types >> type) & 1u);
        }
    }
    return false;
}

std::vector<std::uint32_t> TAlertBook::Rows(TAlertTypes types, TDisplayType kind, std::size_t from) const {
    std::vector<std::uint32_t> rows;
    if (kind == TDisplayType::dtAll) rows.reserve(merged_.size() - std::min(from, merged_.size()));
    for (std::size_t i = from; i < merged_.size(); ++i)
        if (Passes(i, types, kind)) rows.push_back(static_cast<std::uint32_t>(i));
    return rows;
}

const TAlertSecurity& TAlertBook::Security(std::int64_t innerCode) const {
    // Unknown securities are stored too, so they are not looked up again. Adding entries does not
    // move the others in an unordered_map, which CompareAlertRows needs when it holds two
    // references at once.
    auto [at, inserted] = securities_.try_emplace(innerCode);
    if (inserted) {
        TAlertSecurity& security = at->second;
        security.known = lookup_ && lookup_(innerCode, security.name, security.code);
        if (!security.known) security.name = security.code = "--";
        security.codeNumber = DecimalOf(security.code);
    }
    return at->second;
}

int CompareAlertRows(const TAlertBook& book, std::size_t first, std::size_t second, TAlertColumn column,
                     bool ascending) {
    const TAlertStock& r1 = book.Alerts()[first];
    const TAlertStock& r2 = book.Alerts()[second];
    // The cases compare the second row with the first, and the return negates that for ascending
    // order. By index, 2 against 5 compares 5 with 2, gives 1 and returns -1, so 2 comes first.
    int result = 0;
    switch (column) {
        case TAlertColumn::Time: {
            result = CompareValues(AlertTimeKey(r2.time), AlertTimeKey(r1.time));
            if (result == 0) {
                const std::int64_t difference =
                    book.Security(r2.innerCode).codeNumber - book.Security(r1.innerCode).codeNumber;
                result = difference < 0 ? -1 : difference > 0 ? 1 : 0;
            }
            break;
        }
        case TAlertColumn::Name: {
            const std::string& a = book.Security(r2.innerCode).name;
            const std::string& b = book.Security(r1.innerCode).name;
            result = CompareValues(a, b, a.empty(), b.empty());
            break;
        }
        case TAlertColumn::Code: {
            const std::string& a = book.Security(r2.innerCode).code;
            const std::string& b = book.Security(r1.innerCode).code;
            result = CompareValues(a, b, a.empty(), b.empty());
            break;
        }
        case TAlertColumn::Type: result = CompareValues(int(r2.alertType), int(r1.alertType)); break;
        case TAlertColumn::InnerCode: result = CompareValues(r2.innerCode, r1.innerCode); break;
        case TAlertColumn::Index: result = CompareValues(second, first); break;
        case TAlertColumn::Text: result = CompareValues(r2.text, r1.text, r2.text.empty(), r1.text.empty()); break;
    }
    return ascending ? -result : result;
}

}  // namespace velmora

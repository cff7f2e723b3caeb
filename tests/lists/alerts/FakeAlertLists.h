// Alert lists for the monitor's tests: two lists held here, with the hub's revision rule.
#pragma once

#include <vector>

#include "quote/lists/alerts/AlertBook.h"

namespace alerttest {

using velmora::TAlertStock;
using velmora::TAlertTail;
using velmora::TChangeStocks;

inline TAlertStock Alert(std::int32_t time, std::int64_t code, std::uint8_t type, std::string text = {}) {
    return {.time = time, .innerCode = code, .alertType = type, .value = 0, .text = std::move(text)};
}

// The lists as the hub hands them out; Replace() and Reload() change the revision as the hub does.
class FakeAlertLists : public velmora::IAlertLists {
public:
    TAlertTail AttackFrom(std::size_t first) const override { return Tail(attack, first); }
    TAlertTail UnusualFrom(std::size_t first) const override { return Tail(unusual, first); }

    void Append(const TAlertStock& alert) { unusual.push_back(alert); }
    void Replace(std::size_t at, const TAlertStock& alert) {
        unusual.erase(unusual.begin() + static_cast<std::ptrdiff_t>(at));
        unusual.push_back(alert);
        ++revision;
    }
    void Reload(TChangeStocks a, TChangeStocks u) {
        attack = std::move(a);
        unusual = std::move(u);
        ++revision;
    }

    TChangeStocks attack, unusual;
    std::uint64_t revision = 0;
    mutable std::vector<std::size_t> asked;  // the `first` of every unusual-list copy

private:
    TAlertTail Tail(const TChangeStocks& list, std::size_t first) const {
        if (&list == &unusual) asked.push_back(first);
        TAlertTail tail;
        tail.length = list.size();
        tail.revision = revision;
        if (first < list.size()) tail.alerts.assign(list.begin() + static_cast<std::ptrdiff_t>(first), list.end());
        return tail;
    }
};

// Names of the fake code table: codes 1..999 are "S<code>" with code text 600000 + code.
inline bool Lookup(std::int64_t code, std::string& name, std::string& text) {
    if (code <= 0 || code >= 1000) return false;
    name = "S" + std::to_string(code);
    text = std::to_string(600000 + code);
    return true;
}

}  // namespace alerttest

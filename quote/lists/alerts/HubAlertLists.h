// The alert monitor's view of the hub: its two alert lists, requests and code-table names.
#pragma once

#include <cstdint>
#include <string>

#include "quote/lists/alerts/AlertBook.h"

namespace velmora {

class TDataCenter;

class THubAlertLists final : public IAlertLists {
public:
    explicit THubAlertLists(TDataCenter& hub) : hub_(hub) {}

    TAlertTail AttackFrom(std::size_t first) const override;
    TAlertTail UnusualFrom(std::size_t first) const override;
    // Asks the server for the alerts after the last one held.
    void Request() const;
    // The short name (UTF-8) and code text of a security in the code table; false when unknown.
    bool Describe(std::int64_t code, std::string& name, std::string& codeText) const;

private:
    TDataCenter& hub_;
};

}  // namespace velmora

// The alert monitor's view of the hub.
#include "quote/lists/alerts/HubAlertLists.h"

#include "common/Tickerbook.h"
#include "platform/GbText.h"
#include "quote/hub/DataCenter.h"

namespace velmora {

// Forwards the monitor's list reads and requests to the hub's level-2 lists, and resolves a
// security's name and code through the hub's ticker table, keeping no data of its own.
TAlertTail THubAlertLists::AttackFrom(std::size_t first) const { return hub_.Level2Lists().GetAttackStocksFrom(first); }

TAlertTail THubAlertLists::UnusualFrom(std::size_t first) const {
    return hub_.Level2Lists().GetUnusualStocksFrom(first);
}

void THubAlertLists::Request() const { hub_.Level2Lists().Request(TLevel2ListService::UnusualStocks, {}); }

// Returns false without touching either output when there is no table or the code is not in it;
// the name is converted from GB to UTF-8.
bool THubAlertLists::Describe(std::int64_t code, std::string& name, std::string& codeText) const {
    const std::shared_ptr<common::ITickerbook>& table = hub_.Tickerbook();
    common::TTickerbookItem item;
    if (!table || !table->GetItemByInnerCode(item, code)) return false;
    name = platform::GbToUtf8(item.name);
    codeText = item.code;
    return true;
}

}  // namespace velmora

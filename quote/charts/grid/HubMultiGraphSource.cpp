// The grid's hub reads: the few fields a cell paints, copied under the table lock.
#include "quote/charts/grid/HubMultiGraphSource.h"

#include "quote/hub/HubServices.h"
#include "quote/hub/pricetables/PriceTableService.h"
#include "quote/hub/quotes/QuoteService.h"
#include "quote/hub/tables/BrowseList.h"
#include "quote/hub/tables/SecurityTables.h"
#include "quote/panels/DrawUtils.h"

namespace velmora {

// Forwards the grid's calls to the hub's browse, table, price-table and quote services, holding
// nothing but the hub reference. Security alone does more than pass a call on: it gathers one
// cell's fields into a record returned by value. The three market requests return nothing, so a
// caller reads their effect later through Security.
std::vector<std::int64_t> THubMultiGraphSource::BrowseList() const { return hub_.Browse().GetBrowseList(); }

void THubMultiGraphSource::SetBrowseList(std::span<const std::int64_t> codes, std::int64_t code) {
    hub_.Browse().SetBrowseList(codes, code);
}

std::int64_t THubMultiGraphSource::CurrentSecurity() const { return hub_.Browse().CurrentSecurity(); }

bool THubMultiGraphSource::IsIndex(std::int64_t code) const { return hub_.Tables().IsIndex(code); }

TGridSecurity THubMultiGraphSource::Security(std::int64_t code) const {
    TGridSecurity security;
    // Code 0, an index or an unknown security yields the default record, and PaintCell leaves a
    // cell blank when the record's code is 0.
    if (code == 0 || hub_.Tables().IsIndex(code)) return security;
    // The lock is held until return, because the index i and the reference to the table's entry
    // are used for the rest of the method.
    auto lock = hub_.Tables().Lock();
    const int i = hub_.Tables().FindSecurity(code);
    if (i < 0) return security;
    const TStockData& stock = hub_.Tables().StockAt(i);
    security.code = stock.item.innerCode;
    security.name = stock.item.name;
    security.codeText = stock.item.code;
    security.threeDecimals = UsesThreeDecimals(stock.item.kind);
    // The volume of one lot, by which PaintCell divides to label volumes in lots.
    security.sharesPerLot = hub_.Tables().LotsToVolume(1, code);
    security.now = stock.now;
    security.minutes = stock.minutes;
    return security;
}

void THubMultiGraphSource::CancelPendingRequests() { hub_.CancelPendingRequests(); }

void THubMultiGraphSource::RequestCustomQuotes(std::span<const std::int64_t> codes) {
    hub_.PriceTables().RequestCustomQuotes(codes, 1);
}

void THubMultiGraphSource::RequestMultiMinutes(std::span<const std::int64_t> codes) {
    hub_.Quotes().RequestMultiMinutes(codes);
}

void THubMultiGraphSource::RequestMarketIndexes() { hub_.Quotes().RequestMarketIndexes(); }

}  // namespace velmora

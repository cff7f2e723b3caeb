// The price table's hub reads and requests: the price-table service, the code table and the
// configuration's session state.
#include "quote/lists/pricetable/HubPriceTableSource.h"

#include "common/ClientMessages.h"
#include "quote/hub/DataCenter.h"
#include "quote/hub/pricetables/PriceTableService.h"
#include "quote/hub/quotes/QuoteService.h"
#include "quote/hub/tables/BrowseList.h"

namespace velmora {

// Serves the price table by forwarding its questions and requests to the hub's services. Requests
// return nothing; rows are read by separate calls that let the price-table service fill a local
// container and return it by value. A window registered through AddDataReceiver is entered for
// WM_PRICETABLE_DATA. Without a configuration the source counts as offline, and without a code
// table the lookups give an empty list or 0.
bool THubPriceTableSource::Online() const { return hub_.Config() && hub_.Config()->GetOnline(); }

std::vector<std::int64_t> THubPriceTableSource::ListByMarketKind(std::uint8_t market, std::uint8_t securityClass) const {
    return hub_.Tickerbook() ? hub_.Tickerbook()->ListByMarketKind(market, securityClass) : std::vector<std::int64_t>{};
}

// 0 also stands for a missing code table, so a caller can't tell that case from a kind that is
// itself 0.
std::uint8_t THubPriceTableSource::KindOf(std::int64_t code) const {
    return hub_.Tickerbook() ? hub_.Tickerbook()->GetKind(code) : 0;
}

std::uint8_t THubPriceTableSource::MarketOf(std::int64_t code) const {
    return hub_.Tickerbook() ? static_cast<std::uint8_t>(hub_.Tickerbook()->GetMarket(code)) : 0;
}

std::string THubPriceTableSource::RootPath() const { return hub_.GetRootPath(); }

void THubPriceTableSource::SetBrowseList(std::span<const std::int64_t> codes, std::int64_t code) {
    hub_.Browse().SetBrowseList(codes, code);
}

void THubPriceTableSource::AddDataReceiver(platform::WindowHandle window) { hub_.AddReceiver(WM_PRICETABLE_DATA, window); }

void THubPriceTableSource::RequestBoardQuotes(const TBoardSortRequest& request) {
    hub_.PriceTables().RequestBoardQuotes(request);
}
void THubPriceTableSource::RequestQuoteList(std::span<const std::int64_t> codes) {
    hub_.PriceTables().RequestQuoteList(codes);
}
void THubPriceTableSource::RequestIndexList(std::uint8_t market, std::uint8_t priority) {
    hub_.PriceTables().RequestIndexList(market, priority);
}
void THubPriceTableSource::RequestMarketIndexes() { hub_.Quotes().RequestMarketIndexes(); }

TPTAllStockData THubPriceTableSource::QuoteRows() const {
    TPTAllStockData rows;
    hub_.PriceTables().GetQuoteRows(rows);
    return rows;
}

TPTAllStockData THubPriceTableSource::BoardQuoteRows(const TSortState& state) const {
    TPTAllStockData rows;
    // The service call needs both variables, but their values afterwards are dropped; callers get
    // the rows alone.
    std::int32_t first = 0, total = 0;
    hub_.PriceTables().BuildBoardQuoteRows(state, first, rows, total);
    return rows;
}

TPTStockFinanceData THubPriceTableSource::BoardFinanceRows(const TSortState& state) const {
    TPTStockFinanceData rows;
    hub_.PriceTables().BuildBoardFinanceRows(state, rows);
    return rows;
}

// The row window goes to the service along with the sort column and order, so no cutting is done
// here, unlike in IndexRows.
TPTAllStockData THubPriceTableSource::ListQuoteRows(std::span<const std::int64_t> codes, std::uint8_t column,
                                                    std::uint8_t order, std::int32_t firstRow,
                                                    std::int32_t rowCount) const {
    TPTAllStockData rows;
    hub_.PriceTables().BuildListQuoteRows(codes, column, order, firstRow, rowCount, rows);
    return rows;
}

TPTStockFinanceData THubPriceTableSource::ListFinanceRows(std::span<const std::int64_t> codes, std::uint8_t column,
                                                          std::uint8_t order, std::int32_t firstRow,
                                                          std::int32_t rowCount) const {
    TPTStockFinanceData rows;
    hub_.PriceTables().BuildListFinanceRows(codes, column, order, firstRow, rowCount, rows);
    return rows;
}

// rowCount comes before firstRow here, the reverse of the list methods. Both are std::int32_t, so
// swapped arguments would compile without an error.
TPTIndexData THubPriceTableSource::IndexRows(std::uint8_t column, std::uint8_t order, std::int32_t rowCount,
                                             std::int32_t firstRow) const {
    TPTIndexData rows;
    hub_.PriceTables().BuildIndexRows(column, order, firstRow, rows);
    // BuildIndexRows takes no row count, so the limit is applied here. With 50 rows, a rowCount of
    // 20 keeps the first 20, 0 keeps none and a negative one keeps all 50. The sign is tested
    // before the cast, which would turn -1 into a huge unsigned number.
    if (rowCount >= 0 && rows.size() > static_cast<std::size_t>(rowCount)) rows.resize(static_cast<std::size_t>(rowCount));
    return rows;
}

}  // namespace velmora

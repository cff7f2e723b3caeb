// The price table's reads and requests over the program's market data hub.
#pragma once

#include "quote/lists/pricetable/PriceTableHub.h"

namespace velmora {

// Answers the price table's IPriceTableHub calls from one TDataCenter, which it holds by
// reference. Requests and receiver registration return nothing; the rows come back through
// separate calls that return row data, so asking for data and reading it are two steps. Neither
// rows nor sort state are kept here: the caller passes the codes, the sort and the row range with
// the call.
class TDataCenter;

class THubPriceTableSource : public IPriceTableHub {
public:
    // Binds the reference only, so the hub must outlive this source.
    explicit THubPriceTableSource(TDataCenter& hub) : hub_(hub) {}

    bool Online() const override;
    std::vector<std::int64_t> ListByMarketKind(std::uint8_t market, std::uint8_t securityClass) const override;
    std::uint8_t KindOf(std::int64_t code) const override;
    std::uint8_t MarketOf(std::int64_t code) const override;
    std::string RootPath() const override;
    void SetBrowseList(std::span<const std::int64_t> codes, std::int64_t code) override;
    void AddDataReceiver(platform::WindowHandle window) override;
    void RequestBoardQuotes(const TBoardSortRequest& request) override;
    void RequestQuoteList(std::span<const std::int64_t> codes) override;
    void RequestIndexList(std::uint8_t market, std::uint8_t priority) override;
    void RequestMarketIndexes() override;
    TPTAllStockData QuoteRows() const override;
    TPTAllStockData BoardQuoteRows(const TSortState& state) const override;
    TPTStockFinanceData BoardFinanceRows(const TSortState& state) const override;
    TPTAllStockData ListQuoteRows(std::span<const std::int64_t> codes, std::uint8_t column, std::uint8_t order,
                                  std::int32_t firstRow, std::int32_t rowCount) const override;
    TPTStockFinanceData ListFinanceRows(std::span<const std::int64_t> codes, std::uint8_t column, std::uint8_t order,
                                        std::int32_t firstRow, std::int32_t rowCount) const override;
    TPTIndexData IndexRows(std::uint8_t column, std::uint8_t order, std::int32_t rowCount,
                           std::int32_t firstRow) const override;

private:
    // A const method does not make the referenced hub const, so the const overrides can still call
    // non-const members on it.
    TDataCenter& hub_;
};

}  // namespace velmora

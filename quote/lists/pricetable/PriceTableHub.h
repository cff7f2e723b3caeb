// What the price table window reads of the market data hub and asks of it.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/WindowMessages.h"
#include "quote/hub/pricetables/PriceTableRows.h"

namespace velmora {

// The hub as the price table sees it: the code table's lists, the session state, the price-table
// requests and the local row builders. Every builder copies what it returns. User-interface thread.
class IPriceTableHub {
public:
    virtual ~IPriceTableHub() = default;

    // Logged in: pages come from the server; otherwise from the hub's own tables.
    virtual bool Online() const = 0;
    // The code table's securities of a market and class, in code-table order.
    virtual std::vector<std::int64_t> ListByMarketKind(std::uint8_t market, std::uint8_t securityClass) const = 0;
    virtual std::uint8_t KindOf(std::int64_t code) const = 0;
    virtual std::uint8_t MarketOf(std::int64_t code) const = 0;
    // The root folder with a trailing separator.
    virtual std::string RootPath() const = 0;
    virtual void SetBrowseList(std::span<const std::int64_t> codes, std::int64_t code) = 0;

    // The window hears WM_PRICETABLE_DATA when a price-table reply has arrived.
    virtual void AddDataReceiver(platform::WindowHandle window) = 0;

    // --- Requests -------------------------------------------------------------------------------
    virtual void RequestBoardQuotes(const TBoardSortRequest& request) = 0;
    virtual void RequestQuoteList(std::span<const std::int64_t> codes) = 0;
    virtual void RequestIndexList(std::uint8_t market, std::uint8_t priority) = 0;
    virtual void RequestMarketIndexes() = 0;

    // --- Rows -----------------------------------------------------------------------------------
    // The rows of the last board-page or quote-list reply.
    virtual TPTAllStockData QuoteRows() const = 0;
    virtual TPTAllStockData BoardQuoteRows(const TSortState& state) const = 0;
    virtual TPTStockFinanceData BoardFinanceRows(const TSortState& state) const = 0;
    virtual TPTAllStockData ListQuoteRows(std::span<const std::int64_t> codes, std::uint8_t column, std::uint8_t order,
                                          std::int32_t firstRow, std::int32_t rowCount) const = 0;
    virtual TPTStockFinanceData ListFinanceRows(std::span<const std::int64_t> codes, std::uint8_t column,
                                                std::uint8_t order, std::int32_t firstRow,
                                                std::int32_t rowCount) const = 0;
    // The indexes of both markets, sorted, at most `rowCount` from `firstRow`.
    virtual TPTIndexData IndexRows(std::uint8_t column, std::uint8_t order, std::int32_t rowCount,
                                   std::int32_t firstRow) const = 0;
};

}  // namespace velmora

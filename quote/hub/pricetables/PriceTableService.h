// The price tables: server-sorted board pages, quote lists, index lists and the local row builders.
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <span>
#include <vector>

#include "quote/hub/pricetables/PriceTableRows.h"
#include "quote/hub/requests/HubContext.h"
#include "quote/hub/requests/RequestBody.h"
#include "quote/hub/requests/RequestFamily.h"

namespace velmora {

// What the price-table requests carry to their replies.
struct TBoardQuotesAsk {
    TBoardSortRequest request;
    std::uint64_t list = 0;  // the quote-row list the reply's rows belong to
};
struct TCustomQuotesAsk {
    std::vector<TRequestSecurity> securities;
    TQuoteListChunk chunk;
};

// The price tables. Replies (channel thread): the now-blocks change under the table lock, the rows
// are built after it was left and kept, then WM_PRICETABLE_DATA goes to the windows registered for
// it (none: the message goes nowhere). A refused reply (a row count that is negative or does not
// fit the data) changes nothing and posts nothing.
class TPriceTableService : public THubServiceOf<TPriceTableService> {
public:
    template <typename Asked, typename Reply>
    using TFamily = TRequestFamily<TPriceTableService, Asked, Reply>;

    explicit TPriceTableService(THubContext& hub) : THubServiceOf(hub) {}

    // --- Families -------------------------------------------------------------------------------
    // A server-sorted page of a board (10102): its stocks' now-blocks, rows of their own list.
    static const TFamily<TBoardQuotesAsk, std::vector<TQuoteListRow>> BoardQuotes;
    // A custom-quote request (10104): stocks' and indexes' now-blocks, rows of a chunk of a list.
    static const TFamily<TCustomQuotesAsk, std::vector<TQuoteListRow>> CustomQuotes;
    // The index quotes of a market (10012); the window rebuilds its index rows from the tables,
    // whatever the reply held.
    static const TFamily<std::uint8_t, std::vector<TIndexListRow>> IndexList;

    // --- Requests -------------------------------------------------------------------------------
    // A server-sorted page of a board (priority 1), its rows a list of their own.
    void RequestBoardQuotes(const TBoardSortRequest& request);
    // A quote list as custom-quote requests: one up to 100 entries, three parts up to 599, chunks
    // of 200 beyond; the rows of every part of the list are kept together.
    void RequestQuoteList(std::span<const std::int64_t> codes);
    // One custom-quote request, its rows a list of their own; nothing for an empty list.
    void RequestCustomQuotes(std::span<const std::int64_t> codes, std::uint8_t priority);
    // The index quotes of a market.
    void RequestIndexList(std::uint8_t market, std::uint8_t priority);
    // A number for a new list of quote rows (any thread): the replies of older lists are dropped.
    std::uint64_t NewQuoteList() { return ++quoteLists_; }

    // A copy of the quote rows of the last replies (every part of the current list, in list order).
    void GetQuoteRows(TPTAllStockData& rows) const;

    // --- Local rows -----------------------------------------------------------------------------
    // Rows from the hub's own tables, sorted and paged. The table lock is held only while the
    // records' fields are copied. A builder without any matching security returns no rows and
    // leaves `firstRow` and `total` as they were.
    void BuildBoardQuoteRows(const TSortState& state, std::int32_t& firstRow, TPTAllStockData& rows,
                             std::int32_t& total) const;
    void BuildBoardFinanceRows(const TSortState& state, TPTStockFinanceData& rows) const;
    // Rows of the listed securities the hub holds as stocks.
    void BuildListQuoteRows(std::span<const std::int64_t> codes, std::uint8_t sortColumn, std::uint8_t order,
                            std::int32_t firstRow, std::int32_t rowCount, TPTAllStockData& rows) const;
    void BuildListFinanceRows(std::span<const std::int64_t> codes, std::uint8_t sortColumn, std::uint8_t order,
                              std::int32_t firstRow, std::int32_t rowCount, TPTStockFinanceData& rows) const;
    // Every index of both markets from `firstRow` to the last one.
    void BuildIndexRows(std::uint8_t sortColumn, std::uint8_t order, std::int32_t firstRow, TPTIndexData& rows) const;

private:
    void QueueCustomQuotes(std::span<const std::int64_t> codes, std::uint8_t priority, TQuoteListChunk chunk);
    // Copies under the table lock what the rows of the stocks need.
    std::vector<TPriceTableSource> BoardSources(std::uint8_t market, std::uint8_t securityClass) const;
    std::vector<TPriceTableSource> ListSources(std::span<const std::int64_t> codes) const;
    // Applies the rows of a quote-list reply under the table lock; the sources of the stocks changed.
    std::vector<TAppliedQuoteRow> ApplyQuoteListRows(const std::vector<TQuoteListRow>& rows, bool indexesToo);
    // Builds the reply rows (no lock held), keeps them as the chunk's rows and tells the windows.
    void StoreQuoteRows(const TQuoteListChunk& chunk, const std::vector<TAppliedQuoteRow>& applied);

    static std::string BuildBoardQuotes(const TPriceTableService& self, std::int32_t type, const TBoardQuotesAsk& ask);
    static std::string BuildCustomQuotes(const TPriceTableService& self, std::int32_t type,
                                         const TCustomQuotesAsk& ask);
    static std::string BuildIndexList(const TPriceTableService& self, std::int32_t type, const std::uint8_t& market);
    static std::optional<std::int64_t> OnBoardQuotes(TPriceTableService& self, std::int32_t type,
                                                     const TBoardQuotesAsk& ask,
                                                     TAnswer<std::vector<TQuoteListRow>>& answer);
    static std::optional<std::int64_t> OnCustomQuotes(TPriceTableService& self, std::int32_t type,
                                                      const TCustomQuotesAsk& ask,
                                                      TAnswer<std::vector<TQuoteListRow>>& answer);
    static std::optional<std::int64_t> OnIndexList(TPriceTableService& self, std::int32_t type, const std::uint8_t&,
                                                   TAnswer<std::vector<TIndexListRow>>& answer);

    std::atomic<std::uint64_t> quoteLists_{0};
    mutable std::mutex quoteRowsLock_;  // quoteRows_ only
    TQuoteRowList quoteRows_;
};

}  // namespace velmora

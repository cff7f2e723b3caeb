// The price-table families, the quote rows of the last replies and the local row builders.
#include "quote/hub/pricetables/PriceTableService.h"

#include <algorithm>

#include "common/ClientMessages.h"
#include "common/Tickerbook.h"
#include "quote/hub/quotes/QuoteRequests.h"
#include "quote/hub/tables/SecurityTables.h"

namespace velmora {
namespace {

// Turns price-table asks into server messages, writes the figures of their replies into the shared
// security tables and builds sorted pages of rows for the window. Each family ties a message type
// to its build, decode and apply steps. Quote replies go through the tables first, then become
// rows kept in quoteRows_, and a posted WM_PRICETABLE_DATA tells the receivers to fetch them. The
// local builders send nothing: they read the tables, format rows, then sort and page them. Table
// data is touched under the table lock and quoteRows_ under quoteRowsLock_, and neither lock is
// held while the other is taken.
constexpr std::uint8_t kBoardPriority = 1;

}  // namespace

// --- Families --------------------------------------------------------------------------------------

const TPriceTableService::TFamily<TBoardQuotesAsk, std::vector<TQuoteListRow>> TPriceTableService::BoardQuotes{
    .type = kBoardQuotesRequestType, .name = "board page", .priority = kBoardPriority, .build = &BuildBoardQuotes,
    .decode = &DecodeBoardQuotesReply, .apply = &OnBoardQuotes};
const TPriceTableService::TFamily<TCustomQuotesAsk, std::vector<TQuoteListRow>> TPriceTableService::CustomQuotes{
    .type = kCustomQuotesRequestType, .name = "custom quotes", .priority = kBoardPriority,
    .build = &BuildCustomQuotes, .decode = &DecodeCustomQuotesReply, .apply = &OnCustomQuotes};
const TPriceTableService::TFamily<std::uint8_t, std::vector<TIndexListRow>> TPriceTableService::IndexList{
    .type = kIndexListRequestType, .name = "index list", .priority = kBoardPriority, .build = &BuildIndexList,
    .decode = &DecodeIndexListReply, .apply = &OnIndexList};

// Only the sort request goes into the message. The list number stays behind in the ask, where
// OnBoardQuotes finds it when the reply comes.
std::string TPriceTableService::BuildBoardQuotes(const TPriceTableService&, std::int32_t, const TBoardQuotesAsk& ask) {
    return BuildBoardQuotesRequest(ask.request);
}

std::string TPriceTableService::BuildCustomQuotes(const TPriceTableService&, std::int32_t,
                                                  const TCustomQuotesAsk& ask) {
    // The securities can be empty although codes were asked for, because QueueCustomQuotes leaves
    // out codes the code table does not know.
    if (ask.securities.empty()) return {};
    return BuildCustomQuotesRequest(ask.securities);
}

std::string TPriceTableService::BuildIndexList(const TPriceTableService&, std::int32_t, const std::uint8_t& market) {
    return BuildIndexListRequest(market);
}

// --- Requests --------------------------------------------------------------------------------------

void TPriceTableService::RequestBoardQuotes(const TBoardSortRequest& request) {
    // The list number is taken when asking, not when the reply arrives, so replies that overtake
    // each other are still ranked by request. If lists 7 and 8 are asked for and 8 is stored
    // first, the late rows of 7 are dropped.
    Request(BoardQuotes, TBoardQuotesAsk{request, NewQuoteList()});
}

void TPriceTableService::RequestQuoteList(std::span<const std::int64_t> codes) {
    const auto parts = SplitQuoteList(codes.size());
    // One number for all parts: with a number per part, each stored part would count as a new list
    // and push out the rows of the one before.
    const std::uint64_t list = NewQuoteList();
    // The part's position k goes with it, so the rows can be put back in list order whatever order
    // the replies come in. Each part also has its own priority from the split.
    for (std::size_t k = 0; k < parts.size(); ++k)
        QueueCustomQuotes(codes.subspan(parts[k].first, parts[k].count), parts[k].priority,
                          TQuoteListChunk{list, k, parts.size()});
}

void TPriceTableService::RequestCustomQuotes(std::span<const std::int64_t> codes, std::uint8_t priority) {
    // Leaves before a list number is taken, so an empty call cannot make a list still under way
    // look old.
    if (codes.empty()) return;
    QueueCustomQuotes(codes, priority, TQuoteListChunk{NewQuoteList(), 0, 1});
}

void TPriceTableService::QueueCustomQuotes(std::span<const std::int64_t> codes, std::uint8_t priority,
                                           TQuoteListChunk chunk) {
    TCustomQuotesAsk ask{{}, chunk};
    ask.securities.reserve(codes.size());
    // An inner code missing from the code table is skipped, so the ask may hold fewer securities
    // than the caller passed, or none.
    for (std::int64_t code : codes)
        if (hub_.codes->IndexOf(code) >= 0) ask.securities.push_back(hub_.RequestSecurityOf(code));
    Send(*this, CustomQuotes, std::move(ask), AtPriority(priority));
}

// No list number is needed here: index rows are written to the tables and never enter quoteRows_.
void TPriceTableService::RequestIndexList(std::uint8_t market, std::uint8_t priority) {
    Send(*this, IndexList, market, AtPriority(priority));
}

// --- Replies (channel thread) ----------------------------------------------------------------------

std::vector<TAppliedQuoteRow> TPriceTableService::ApplyQuoteListRows(const std::vector<TQuoteListRow>& rows,
                                                                     bool indexesToo) {
    std::vector<TAppliedQuoteRow> applied;
    applied.reserve(rows.size());
    TSecurityTables& tables = *hub_.tables;
    // Held until the return, because the index and stock pointers below point into the tables. The
    // result holds copies, so callers can use it without the lock.
    auto lock = tables.Lock();
    const TIndexData* composite = tables.FindIndex(kShanghaiCompositeIndex);
    // The reply rows carry no time of their own, so the update time of the Shanghai composite
    // stands for all of them, or 0 when that index is not in the tables.
    const std::int32_t quoteTime = composite ? composite->updateTime : 0;
    for (const auto& row : rows) {
        const std::int64_t code = tables.InnerCodeOf(TextOf(row.code), row.market);
        if (code == 0) continue;
        // An index row never reaches the returned list. It updates the index when indexesToo is
        // set and is otherwise passed over.
        if (tables.IsIndex(code)) {
            TIndexData* index = indexesToo ? tables.FindIndex(code) : nullptr;
            if (!index) continue;
            ApplyIndexListRow(*index, row.price, row.open, row.high, row.low, row.volume, row.amount,
                              LotOf(index->item.kind));
            continue;
        }
        TStockData* stock = tables.FindStock(code);
        if (!stock) continue;
        const float lot = LotOf(stock->item.kind);
        // Must come before the source is copied, or the row shown would hold the figures from
        // before this reply. The lot turns the sent volume into shares: 12 lots of 100 become
        // 1,200.
        ApplyQuoteListRow(*stock, row, lot, quoteTime);
        applied.push_back({PriceTableSourceOf(*stock, lot), row.tail});
    }
    return applied;
}

// Formats the rows before taking quoteRowsLock_, so GetQuoteRows waits only for the store itself.
void TPriceTableService::StoreQuoteRows(const TQuoteListChunk& chunk, const std::vector<TAppliedQuoteRow>& applied) {
    const std::int32_t date = hub_.tables->CodeTableDate();
    TPTAllStockData rows;
    rows.reserve(applied.size());
    for (const auto& each : applied) rows.push_back(QuoteRowOf(each.source, TRowOrigin::Reply, date, each.tail));
    bool stored = false;
    {
        std::lock_guard guard(quoteRowsLock_);
        stored = quoteRows_.Store(chunk.list, chunk.chunk, chunk.chunks, std::move(rows));
    }
    // Posted after the lock is released, and only for rows that were kept; a reply of an older
    // list causes no refresh.
    if (stored) hub_.receivers.Post(WM_PRICETABLE_DATA);
}

std::optional<std::int64_t> TPriceTableService::OnBoardQuotes(TPriceTableService& self, std::int32_t,
                                                              const TBoardQuotesAsk& ask,
                                                              TAnswer<std::vector<TQuoteListRow>>& answer) {
    // The rows are applied, and the table lock released, before StoreQuoteRows starts. A reply
    // without rows still replaces what is held, while a missing reply changes nothing and posts
    // nothing.
    if (answer.reply) self.StoreQuoteRows(TQuoteListChunk{ask.list, 0, 1}, self.ApplyQuoteListRows(*answer.reply, false));
    return std::nullopt;
}

std::optional<std::int64_t> TPriceTableService::OnCustomQuotes(TPriceTableService& self, std::int32_t,
                                                               const TCustomQuotesAsk& ask,
                                                               TAnswer<std::vector<TQuoteListRow>>& answer) {
    // Unlike a board page, a custom list may name indexes, so their rows are applied too, though
    // they give no quote row.
    if (answer.reply) self.StoreQuoteRows(ask.chunk, self.ApplyQuoteListRows(*answer.reply, true));
    return std::nullopt;
}

std::optional<std::int64_t> TPriceTableService::OnIndexList(TPriceTableService& self, std::int32_t,
                                                            const std::uint8_t&,
                                                            TAnswer<std::vector<TIndexListRow>>& answer) {
    if (answer.Empty()) return std::nullopt;
    if (answer.reply) {
        TSecurityTables& tables = *self.hub_.tables;
        // Ends with this block, so the message below is posted with the tables unlocked.
        auto lock = tables.Lock();
        for (const auto& row : *answer.reply) {
            const std::int64_t code = tables.InnerCodeOf(TextOf(row.code), row.market);
            TIndexData* index = code == 0 ? nullptr : tables.FindIndex(code);
            if (!index) continue;
            ApplyIndexListRow(*index, row.price, row.open, row.high, row.low, row.volume, row.amount,
                              LotOf(index->item.kind));
        }
    }
    // The window rebuilds its index rows from the tables, whatever the reply held.
    self.hub_.receivers.Post(WM_PRICETABLE_DATA);
    return std::nullopt;
}

// Hands out a copy, replacing what the caller had in rows. For a split list it may hold only the
// parts that have arrived so far.
void TPriceTableService::GetQuoteRows(TPTAllStockData& rows) const {
    std::lock_guard guard(quoteRowsLock_);
    rows = quoteRows_.Rows();
}

// --- Local rows ------------------------------------------------------------------------------------

std::vector<TPriceTableSource> TPriceTableService::BoardSources(std::uint8_t market, std::uint8_t securityClass) const {
    std::vector<TPriceTableSource> sources;
    const TSecurityTables& tables = *hub_.tables;
    // Covers both the count and the copying, so the reserved size matches the stocks found.
    auto lock = tables.Lock();
    // The kind must match exactly: class 3 does not bring in the warrants of kind 5.
    const auto inBoard = [&](const auto& stock) { return stock.item.market == market && stock.item.kind == securityClass; };
    // Counted first: the records are large, and growing the vector step by step moved them again and again.
    sources.reserve(static_cast<std::size_t>(std::count_if(tables.Stocks().begin(), tables.Stocks().end(), inBoard)));
    for (const auto& stock : tables.Stocks())
        if (inBoard(stock)) sources.push_back(PriceTableSourceOf(stock, LotOf(stock.item.kind)));
    return sources;
}

// Keeps the order of the codes, and a code given twice gives two sources. Indexes and unknown
// codes are left out, so the result can be shorter than the list.
std::vector<TPriceTableSource> TPriceTableService::ListSources(std::span<const std::int64_t> codes) const {
    std::vector<TPriceTableSource> sources;
    sources.reserve(codes.size());
    const TSecurityTables& tables = *hub_.tables;
    auto lock = tables.Lock();
    for (std::int64_t code : codes) {
        if (tables.IsIndex(code)) continue;
        const TStockData* stock = tables.FindStock(code);
        if (stock) sources.push_back(PriceTableSourceOf(*stock, LotOf(stock->item.kind)));
    }
    return sources;
}

void TPriceTableService::BuildBoardQuoteRows(const TSortState& state, std::int32_t& firstRow, TPTAllStockData& rows,
                                             std::int32_t& total) const {
    const auto sources = BoardSources(state.market, state.securityClass);
    const std::int32_t date = hub_.tables->CodeTableDate();
    TPTAllStockData all;
    all.reserve(sources.size());
    for (const auto& source : sources) all.push_back(QuoteRowOf(source, TRowOrigin::Board, date));
    // Every stock of the board gets a row before paging, since the sort key is read from the
    // finished row. With 45 stocks, first row 20 and 20 rows per page, rows 20 to 39 are returned,
    // firstRow becomes 20 and total 45; in descending order row 20 is sorted entry 45 - 1 - 20 =
    // 24. An empty board empties rows but leaves firstRow and total as they were.
    rows = SortAndPage(
        std::move(all), [&](const TPTAllStockRow& row) { return QuoteSortKey(row, state.sortColumn, TRowOrigin::Board); },
        state.order, state.firstRow, state.rowCount, &firstRow, &total);
}

void TPriceTableService::BuildBoardFinanceRows(const TSortState& state, TPTStockFinanceData& rows) const {
    const auto sources = BoardSources(state.market, state.securityClass);
    TPTStockFinanceData all;
    all.reserve(sources.size());
    for (const auto& source : sources) all.push_back(FinanceRowOf(source, TRowOrigin::Board));
    // The first row and total are not reported here, so a page moved back from beyond the end
    // shows only in the rows themselves.
    rows = SortAndPage(
        std::move(all),
        [&](const TPTStockFinanceRow& row) { return FinanceSortKey(row, state.sortColumn, TRowOrigin::Board); },
        state.order, state.firstRow, state.rowCount);
}

void TPriceTableService::BuildListQuoteRows(std::span<const std::int64_t> codes, std::uint8_t sortColumn,
                                            std::uint8_t order, std::int32_t firstRow, std::int32_t rowCount,
                                            TPTAllStockData& rows) const {
    const auto sources = ListSources(codes);
    const std::int32_t date = hub_.tables->CodeTableDate();
    TPTAllStockData all;
    all.reserve(sources.size());
    for (const auto& source : sources) all.push_back(QuoteRowOf(source, TRowOrigin::List, date));
    // The origin given to the key must be the one the rows were built with, as both the row's
    // contents and the columns that have a key depend on it.
    rows = SortAndPage(
        std::move(all), [&](const TPTAllStockRow& row) { return QuoteSortKey(row, sortColumn, TRowOrigin::List); },
        order, firstRow, rowCount);
}

void TPriceTableService::BuildListFinanceRows(std::span<const std::int64_t> codes, std::uint8_t sortColumn,
                                              std::uint8_t order, std::int32_t firstRow, std::int32_t rowCount,
                                              TPTStockFinanceData& rows) const {
    const auto sources = ListSources(codes);
    TPTStockFinanceData all;
    all.reserve(sources.size());
    for (const auto& source : sources) all.push_back(FinanceRowOf(source, TRowOrigin::List));
    // A column without a finance key gives 0 for each row; the order is then whatever the
    // quicksort leaves among equal keys.
    rows = SortAndPage(
        std::move(all),
        [&](const TPTStockFinanceRow& row) { return FinanceSortKey(row, sortColumn, TRowOrigin::List); }, order,
        firstRow, rowCount);
}

void TPriceTableService::BuildIndexRows(std::uint8_t sortColumn, std::uint8_t order, std::int32_t firstRow,
                                        TPTIndexData& rows) const {
    TPTIndexData all;
    {
        const TSecurityTables& tables = *hub_.tables;
        // Index rows are built while the lock is held, because IndexRowOf reads the table's record
        // directly and no copy is made first.
        auto lock = tables.Lock();
        for (const auto& index : tables.Indexes()) {
            const std::uint8_t market = index.item.market;
            if (index.item.kind == common::kKindIndex &&
                (market == common::kMarketShanghai || market == common::kMarketShenzhen))
                all.push_back(IndexRowOf(index, LotOf(index.item.kind)));
        }
    }
    // Taken before the call, since all is moved from in the same argument list. As the page size
    // it lets every index from firstRow on through: with 30 indexes and first row 10, 20 rows are
    // returned.
    const auto count = static_cast<std::int32_t>(all.size());
    rows = SortAndPage(
        std::move(all), [&](const TPTIndexRow& row) { return IndexSortKey(row, sortColumn); }, order, firstRow, count);
}

}  // namespace velmora

// The hub's price-table requests, their replies and the local row builders.

#include "quote/hub/DataCenter.h"
#include "quote/hub/PriceTableRows.h"
#include "quote/hub/QuoteRequests.h"

namespace velmora {
namespace {

// Requests quotes for the price table, applies the replies to the hub's stock and index tables,
// and builds sorted pages of rows from those tables. A list request draws a list number that
// travels with each of its chunks, so that the row store can tell which list a reply belongs to.
// Replies first update the tables under the table lock, then turn into rows under a separate lock,
// and a posted message tells the window to fetch them. The local builders need no reply: they copy
// sources under the table lock, then build, sort and page outside it.
constexpr std::uint8_t kBoardPriority = 1;

// The lot size used to convert quote rows: 10 for kinds that trade in lots of ten, 100 for the
// others.
float LotOf(std::uint8_t kind) { return TradesInLotsOfTen(kind) ? 10.0f : 100.0f; }

// Takes its strings and handler by value and moves them on, so callers can pass temporaries
// without a further copy.
common::TDataReq Request(std::string body, std::string context, std::uint8_t priority, common::TReqHandler handler) {
    common::TDataReq req;
    req.Body = std::move(body);
    req.Context = std::move(context);
    req.Priority = priority;
    req.Callback = common::TReqCallback(std::move(handler));
    return req;
}

}  // namespace

// --- Requests ---------------------------------------------------------------------------------------

void TDataCenter::RequestBoardQuotes(const TBoardSortRequest& request) {
    // Drawn before the request is queued and captured by the handler, so the reply is stored under
    // the list it was asked for, even if newer lists were started meanwhile.
    const std::uint64_t list = NewQuoteList();
    QueueRequest(Request(BuildBoardQuotesRequest(request), {}, kBoardPriority,
                         [this, list](const std::string&, auto& r) { ReceiveBoardQuotes(list, r); }));
}

void TDataCenter::RequestQuoteList(std::span<const std::int64_t> codes) {
    // A long list goes out as several requests with their own priorities. They share one list
    // number: three parts become chunks 0, 1 and 2 of 3, which lets the store put them together
    // whatever order the replies come in.
    const auto parts = SplitQuoteList(codes.size());
    const std::uint64_t list = NewQuoteList();
    for (std::size_t k = 0; k < parts.size(); ++k)
        QueueCustomQuotes(codes.subspan(parts[k].first, parts[k].count), parts[k].priority,
                          TQuoteListChunk{list, k, parts.size()});
}

void TDataCenter::RequestCustomQuotes(std::span<const std::int64_t> codes, std::uint8_t priority) {
    // Checked before a list number is drawn, so an empty call does not start a new list.
    if (codes.empty()) return;
    QueueCustomQuotes(codes, priority, TQuoteListChunk{NewQuoteList(), 0, 1});
}

void TDataCenter::QueueCustomQuotes(std::span<const std::int64_t> codes, std::uint8_t priority,
                                    TQuoteListChunk chunk) {
    std::vector<TRequestSecurity> securities;
    securities.reserve(codes.size());
    // Codes the ticker book does not know are left out, so a request can hold fewer securities
    // than it was given codes; if none remains, nothing is queued.
    for (std::int64_t code : codes)
        if (tickerbook_->IndexOf(code) >= 0) securities.push_back(RequestSecurityOf(code));
    if (securities.empty()) return;
    QueueRequest(Request(BuildCustomQuotesRequest(securities), std::string(kCustomQuotesContext), priority,
                         [this, chunk](const std::string&, auto& r) { ReceiveCustomQuotes(chunk, r); }));
}

void TDataCenter::RequestIndexList(std::uint8_t market, std::uint8_t priority) {
    // Needs no list number: the reply updates the index table directly and stores no quote rows.
    QueueRequest(Request(BuildIndexListRequest(market), {}, priority,
                         [this](const std::string&, auto& r) { ReceiveIndexList(r); }));
}

// --- Replies ----------------------------------------------------------------------------------------

std::vector<TAppliedQuoteRow> TDataCenter::ApplyQuoteListRows(const std::vector<TQuoteListRow>& rows,
                                                              bool indexesToo) {
    // Collects the stock rows only. Index rows change the index table but are not returned, so the
    // result can be shorter than the reply.
    std::vector<TAppliedQuoteRow> applied;
    applied.reserve(rows.size());
    auto lock = LockTables();
    const int composite = FindIndex(kShanghaiCompositeIndex);
    // The composite index's update time serves as the quote time for all stocks in the reply; it
    // is 0 while that index is not in the tables.
    const std::int32_t quoteTime = composite < 0 ? 0 : indexes_[static_cast<std::size_t>(composite)].updateTime;
    for (const auto& row : rows) {
        const std::int64_t code = tickerbook_->FindInnerCode(TextOf(row.code), row.market);
        // A code of 0 means the ticker book does not know the security; the row is skipped and the
        // rest still applied.
        if (code == 0) continue;
        if (IsIndex(code)) {
            // With indexesToo false the position is -1, so the row is skipped without a lookup.
            // Board replies pass false, custom replies true.
            const int i = indexesToo ? FindIndex(code) : -1;
            if (i < 0) continue;
            TIndexData& index = indexes_[static_cast<std::size_t>(i)];
            ApplyIndexListRow(index, row.price, row.open, row.high, row.low, row.volume, row.amount,
                              LotOf(index.item.kind));
            continue;
        }
        const int i = FindStock(code);
        if (i < 0) continue;
        TStockData& stock = stocks_[static_cast<std::size_t>(i)];
        const float lot = LotOf(stock.item.kind);
        ApplyQuoteListRow(stock, row, lot, quoteTime);
        // The source is taken after the row was applied and while the lock is held, so it shows
        // the new quote. The row's tail goes along because it is needed later to build the
        // price-table row.
        applied.push_back({PriceTableSourceOf(stock, lot), row.tail});
    }
    return applied;
}

void TDataCenter::StoreQuoteRows(const TQuoteListChunk& chunk, const std::vector<TAppliedQuoteRow>& applied) {
    const std::int32_t date = CodeTableDate();
    TPTAllStockData rows;
    rows.reserve(applied.size());
    // Rows are built from the copied sources before quoteRowsLock_ is taken, which keeps that lock
    // short and apart from the table lock.
    for (const auto& each : applied) rows.push_back(QuoteRowOf(each.source, TRowOrigin::Reply, date, each.tail));
    bool stored = false;
    {
        std::lock_guard guard(quoteRowsLock_);
        // The store decides from the list and chunk numbers whether to take the rows; the window
        // is told only when it did.
        stored = quoteRows_.Store(chunk.list, chunk.chunk, chunk.chunks, std::move(rows));
    }
    // A window that does not exist (any more) is no fault: the post just goes nowhere.
    if (stored) platform::PostMessage(priceTableWindow_.load(), WM_PRICETABLE_DATA, 0, 0);
}

void TDataCenter::ReceiveBoardQuotes(std::uint64_t list, platform::MemoryStream& reply) {
    if (reply.Empty()) return;
    const auto rows = DecodeBoardQuotesReply(reply.Data());
    if (!rows) return;
    // A board reply is a whole list by itself, hence chunk 0 of 1.
    StoreQuoteRows(TQuoteListChunk{list, 0, 1}, ApplyQuoteListRows(*rows, false));
}

void TDataCenter::ReceiveCustomQuotes(const TQuoteListChunk& chunk, platform::MemoryStream& reply) {
    if (reply.Empty()) return;
    const auto rows = DecodeCustomQuotesReply(reply.Data());
    if (!rows) return;
    // The chunk was fixed when the request was queued, so replies to a split list find their place
    // even when they arrive out of order.
    StoreQuoteRows(chunk, ApplyQuoteListRows(*rows, true));
}

void TDataCenter::ReceiveIndexList(platform::MemoryStream& reply) {
    if (reply.Empty()) return;
    // A reply that does not decode only skips the table update; the message below is still posted.
    // An empty reply returned earlier without one.
    if (const auto rows = DecodeIndexListReply(reply.Data())) {
        auto lock = LockTables();
        for (const auto& row : *rows) {
            const std::int64_t code = tickerbook_->FindInnerCode(TextOf(row.code), row.market);
            // Unknown codes and indexes that are not in the table both end up as -1 and are
            // skipped.
            const int i = code == 0 ? -1 : FindIndex(code);
            if (i < 0) continue;
            TIndexData& index = indexes_[static_cast<std::size_t>(i)];
            ApplyIndexListRow(index, row.price, row.open, row.high, row.low, row.volume, row.amount,
                              LotOf(index.item.kind));
        }
    }
    // The window rebuilds its index rows from the tables, whatever the reply held.
    platform::PostMessage(priceTableWindow_.load(), WM_PRICETABLE_DATA, 0, 0);
}

void TDataCenter::GetQuoteRows(TPTAllStockData& rows) const {
    // GetQuoteRows copies under the lock that StoreQuoteRows writes under, so the caller sees no
    // half-stored list.
    std::lock_guard guard(quoteRowsLock_);
    rows = quoteRows_.Rows();
}

// --- Local rows -------------------------------------------------------------------------------------

std::vector<TPriceTableSource> TDataCenter::BoardSources(std::uint8_t market, std::uint8_t securityClass) const {
    // Sources are copies, so the callers can build and sort rows after the lock is released.
    std::vector<TPriceTableSource> sources;
    auto lock = LockTables();
    for (const auto& stock : stocks_)
        if (stock.item.market == market && stock.item.kind == securityClass)
            sources.push_back(PriceTableSourceOf(stock, LotOf(stock.item.kind)));
    return sources;
}

std::vector<TPriceTableSource> TDataCenter::ListSources(std::span<const std::int64_t> codes) const {
    std::vector<TPriceTableSource> sources;
    sources.reserve(codes.size());
    auto lock = LockTables();
    // Keeps the order of the codes given, and a code listed twice yields two sources. Indexes and
    // stocks not in the table are left out.
    for (std::int64_t code : codes) {
        if (IsIndex(code)) continue;
        const int i = FindStock(code);
        if (i < 0) continue;
        const TStockData& stock = stocks_[static_cast<std::size_t>(i)];
        sources.push_back(PriceTableSourceOf(stock, LotOf(stock.item.kind)));
    }
    return sources;
}

void TDataCenter::BuildBoardQuoteRows(const TSortState& state, std::int32_t& firstRow, TPTAllStockData& rows,
                                      std::int32_t& total) const {
    const auto sources = BoardSources(state.market, state.securityClass);
    const std::int32_t date = CodeTableDate();
    TPTAllStockData all;
    all.reserve(sources.size());
    for (const auto& source : sources) all.push_back(QuoteRowOf(source, TRowOrigin::Board, date));
    // The wanted first row comes from the state, while the addresses of firstRow and total let
    // SortAndPage report back to the caller. All rows are built first, since sorting has to see
    // the whole board before a page can be cut.
    rows = SortAndPage(
        std::move(all), [&](const TPTAllStockRow& row) { return QuoteSortKey(row, state.sortColumn, TRowOrigin::Board); },
        state.order, state.firstRow, state.rowCount, &firstRow, &total);
}

void TDataCenter::BuildBoardFinanceRows(const TSortState& state, TPTStockFinanceData& rows) const {
    const auto sources = BoardSources(state.market, state.securityClass);
    TPTStockFinanceData all;
    all.reserve(sources.size());
    for (const auto& source : sources) all.push_back(FinanceRowOf(source, TRowOrigin::Board));
    // Called without the two output addresses, so the caller learns neither the first row nor the
    // total.
    rows = SortAndPage(
        std::move(all),
        [&](const TPTStockFinanceRow& row) { return FinanceSortKey(row, state.sortColumn, TRowOrigin::Board); },
        state.order, state.firstRow, state.rowCount);
}

void TDataCenter::BuildListQuoteRows(std::span<const std::int64_t> codes, std::uint8_t sortColumn, std::uint8_t order,
                                     std::int32_t firstRow, std::int32_t rowCount, TPTAllStockData& rows) const {
    // Same steps as for a board, but the rows come from the caller's codes and carry the List
    // origin, which is also passed on to the sort key.
    const auto sources = ListSources(codes);
    const std::int32_t date = CodeTableDate();
    TPTAllStockData all;
    all.reserve(sources.size());
    for (const auto& source : sources) all.push_back(QuoteRowOf(source, TRowOrigin::List, date));
    rows = SortAndPage(
        std::move(all), [&](const TPTAllStockRow& row) { return QuoteSortKey(row, sortColumn, TRowOrigin::List); },
        order, firstRow, rowCount);
}

void TDataCenter::BuildListFinanceRows(std::span<const std::int64_t> codes, std::uint8_t sortColumn,
                                       std::uint8_t order, std::int32_t firstRow, std::int32_t rowCount,
                                       TPTStockFinanceData& rows) const {
    const auto sources = ListSources(codes);
    TPTStockFinanceData all;
    all.reserve(sources.size());
    for (const auto& source : sources) all.push_back(FinanceRowOf(source, TRowOrigin::List));
    // Row and sort key must be given the same origin, here List, as both depend on it.
    rows = SortAndPage(
        std::move(all),
        [&](const TPTStockFinanceRow& row) { return FinanceSortKey(row, sortColumn, TRowOrigin::List); }, order,
        firstRow, rowCount);
}

// The row count parameter is unnamed because it is not used: the page size is the number of index
// rows found.
void TDataCenter::BuildIndexRows(std::uint8_t sortColumn, std::uint8_t order, std::int32_t firstRow, std::int32_t,
                                 TPTIndexData& rows) const {
    TPTIndexData all;
    {
        auto lock = LockTables();
        for (const auto& index : indexes_) {
            const std::uint8_t market = index.item.market;
            // Only entries of the index kind from Shanghai or Shenzhen become rows; others in the
            // index table are passed over.
            if (index.item.kind == common::kKindIndex &&
                (market == common::kMarketShanghai || market == common::kMarketShenzhen))
                all.push_back(IndexRowOf(index, LotOf(index.item.kind)));
        }
    }
    // Taken before the vector is moved into SortAndPage, as its size cannot be relied on
    // afterwards. With 40 matching indexes the page size is 40, so it does not cut the list short.
    const auto count = static_cast<std::int32_t>(all.size());
    rows = SortAndPage(
        std::move(all), [&](const TPTIndexRow& row) { return IndexSortKey(row, sortColumn); }, order, firstRow, count);
}

}  // namespace velmora

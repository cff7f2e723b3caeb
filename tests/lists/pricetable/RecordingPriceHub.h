// A price-table hub that records every call; its code table holds security
// (market * 1000 + class * 10 + n) for n 1..count of each market and class.
#pragma once

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "lists/pricetable/PriceTableTestSupport.h"
#include "quote/lists/pricetable/PriceTableHub.h"

namespace pricetabletest {

using namespace velmora;

// Answers the price table from made-up data, so a test can see which requests the window sent and
// with what arguments. The key pattern ties it together: ListByMarketKind builds keys from counts,
// KindOf and MarketOf take them apart, and BoardQuoteRows cuts its page from the same keys.
// Requests add a line to calls, and some keep their arguments whole as well. No request produces a
// reply by itself, so a test sets online, counts and replyRows before it drives the window.
class RecordingHub : public IPriceTableHub {
public:
    explicit RecordingHub(std::string root) : root_(std::move(root)) {}

    bool online = false;
    // The pair is {market, class}: {1, 2} with 5 gives keys 1021 to 1025. Keep counts at 9 or
    // below, because a tenth key of class 2 would be 1030, which KindOf reads as class 3.
    std::map<std::pair<int, int>, int> counts = {{{1, 2}, 5}, {{1, 4}, 2}, {{1, 3}, 1}, {{1, 5}, 1},
                                                 {{2, 2}, 4}, {{2, 3}, 2}, {{2, 5}, 3}, {{1, 1}, 2},
                                                 {{2, 1}, 1}};
    mutable std::vector<std::string> calls;  // the const builders record too
    mutable std::vector<std::string> listPages;  // "column/order first+rows" of each key-list page
    // Replaced whole by SetBrowseList; a test can put a marker in it beforehand to show that
    // nothing was set.
    std::vector<std::int64_t> browse;
    std::vector<TBoardSortRequest> boardRequests;
    TPTAllStockData replyRows;
    std::vector<std::vector<std::int64_t>> quoteRequests;

    bool Online() const override { return online; }
    std::vector<std::int64_t> ListByMarketKind(std::uint8_t market, std::uint8_t securityClass) const override {
        std::vector<std::int64_t> keys;
        const auto at = counts.find({market, securityClass});
        // The end check comes before at is dereferenced, so a pair missing from counts gives an
        // empty list.
        for (int n = 1; at != counts.end() && n <= at->second; ++n) keys.push_back(market * 1000 + securityClass * 10 + n);
        return keys;
    }
    // For 1021, 1021 % 1000 is 21 and 21 / 10 is 2, the class; MarketOf gets 1 from 1021 / 1000.
    std::uint8_t KindOf(std::int64_t code) const override { return static_cast<std::uint8_t>(code % 1000 / 10); }
    std::uint8_t MarketOf(std::int64_t code) const override { return static_cast<std::uint8_t>(code / 1000); }
    std::string RootPath() const override { return root_; }
    void SetBrowseList(std::span<const std::int64_t> codes, std::int64_t) override {
        browse.assign(codes.begin(), codes.end());
    }
    void AddDataReceiver(platform::WindowHandle) override {}
    void RequestBoardQuotes(const TBoardSortRequest& request) override {
        boardRequests.push_back(request);
        calls.push_back("board");
    }
    void RequestQuoteList(std::span<const std::int64_t> codes) override {
        // The line holds just the number of codes; the codes themselves go to quoteRequests.
        calls.push_back("quotes " + std::to_string(codes.size()));
        quoteRequests.emplace_back(codes.begin(), codes.end());
    }
    void RequestIndexList(std::uint8_t market, std::uint8_t priority) override {
        calls.push_back("index " + std::to_string(market) + "/" + std::to_string(priority));
    }
    void RequestMarketIndexes() override { calls.push_back("market indexes"); }
    TPTAllStockData QuoteRows() const override { return replyRows; }
    // The board's securities from the state's first row, at most its row count.
    TPTAllStockData BoardQuoteRows(const TSortState& state) const override {
        calls.push_back("local board " + std::to_string(state.market) + "/" + std::to_string(state.securityClass));
        // The rows below ignore the sort column, so this copy is how a test sees which one was
        // asked for.
        lastBoardState = state;
        TPTAllStockData rows;
        const std::vector<std::int64_t> keys = ListByMarketKind(state.market, state.securityClass);
        // A row count below 1 is taken as 1. With five keys, first row 3 and count 20, the page is
        // the last two keys.
        for (std::int32_t i = std::max(state.firstRow, 0);
             i < static_cast<std::int32_t>(keys.size()) && i < state.firstRow + std::max(state.rowCount, 1); ++i)
            rows.push_back(pricetabletest::QuoteRow(keys[static_cast<std::size_t>(i)]));
        return rows;
    }
    mutable TSortState lastBoardState;
    TPTStockFinanceData BoardFinanceRows(const TSortState&) const override { return {}; }
    // The page of the given securities in their order (no sorting here), as the hub cuts it.
    TPTAllStockData ListQuoteRows(std::span<const std::int64_t> codes, std::uint8_t column, std::uint8_t order,
                                  std::int32_t firstRow, std::int32_t rowCount) const override {
        // to_string widens the 8-bit values to int, so column 3 is written as the digit 3 and not
        // as a control character.
        listPages.push_back(std::to_string(column) + "/" + std::to_string(order) + " " + std::to_string(firstRow) + "+" +
                            std::to_string(rowCount));
        TPTAllStockData rows;
        // Unlike the board page, a row count of 0 gives no rows here.
        for (std::int32_t i = std::max(firstRow, 0); i < static_cast<std::int32_t>(codes.size()) && i < firstRow + rowCount; ++i)
            rows.push_back(pricetabletest::QuoteRow(codes[static_cast<std::size_t>(i)]));
        return rows;
    }
    TPTStockFinanceData ListFinanceRows(std::span<const std::int64_t>, std::uint8_t, std::uint8_t, std::int32_t,
                                        std::int32_t) const override {
        return {};
    }
    TPTIndexData IndexRows(std::uint8_t, std::uint8_t, std::int32_t, std::int32_t) const override {
        calls.push_back("local indexes");
        // One index per market whatever the arguments; 1011 comes first and is therefore the key
        // of table row 0.
        return {pricetabletest::IndexRow(1011), pricetabletest::IndexRow(2011)};
    }

private:
    std::string root_;
};

}  // namespace pricetabletest

// A market data hub for panel tests and benches: securities and snapshots set by the test.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/GbText.h"
#include "quote/panels/PanelHub.h"

namespace velmora::test {

// An in-memory hub that answers queries from public maps and fields, and logs requests instead of
// fetching anything. A test fills it with MakeItem and AddStock, drives a panel, then inspects the
// counters and request lists. No answer to a request arrives by itself: minute data reaches the
// caller only when the test calls Reply on a stored request. Unknown securities give a fallback
// value rather than an error.
inline common::TTickerbookItem MakeItem(std::int64_t code, std::uint8_t market, std::uint8_t kind, float prevClose,
                                        const std::string& nameUtf8 = "测试股份", const std::string& codeText = "") {
    common::TTickerbookItem item;
    item.code = codeText;
    item.innerCode = code;
    item.market = market;
    item.kind = kind;
    item.prevClose = prevClose;
    item.name = platform::Utf8ToGb(nameUtf8);
    return item;
}

class FakePanelHub : public IPanelHub {
public:
    std::map<std::int64_t, TPanelQuote> quotes;
    std::map<std::int64_t, common::TTickerbookItem> items;
    std::int64_t current = 0;
    bool level2Shanghai = false;
    TL2RankBlock rankings{};
    int rankingRequests = 0;
    int refreshes = 0;
    // Mutable because Quote() is const yet has to count its calls.
    mutable int quoteCalls = 0;
    std::map<std::int64_t, TPanelStockDetail> details;
    std::string root;
    std::int32_t tradeDate = 0;
    std::vector<std::pair<TStatKind, std::int64_t>> statRequests;
    std::vector<std::int64_t> relatedRequests;
    // A minute request as asked: the date, the security and what the reply is handed to.
    struct TMinuteRequest {
        std::int32_t date = 0;
        std::int64_t code = 0;
        TPanelMinutesCallback callback;
        std::shared_ptr<common::TCallbackToken> token;
        // Answers as the hub does: not at all once the token was cancelled.
        void Reply(const std::vector<TL2LocadMinuteData>& points) const {
            // A null token means the request cannot be cancelled, so the callback runs. The
            // callback is invoked directly, on the thread that calls Reply.
            if (token && token->Cancelled()) return;
            callback(points);
        }
    };
    std::vector<TMinuteRequest> minuteRequests;
    std::vector<std::pair<std::uint8_t, std::int64_t>> historyRequests;

    // Adds a security to the code table and gives it a snapshot with the item.
    TPanelQuote& AddStock(const common::TTickerbookItem& item) {
        // The item is stored twice, here and inside the quote. Item(), PrevClose(),
        // VolumeToLots(), IsIndex() and FindInnerCode() read this copy, while Quote() returns the
        // other, so a later change to one has to be repeated in the other if both matter.
        items[item.innerCode] = item;
        // Adding a code again reuses its existing quote, so fields not assigned below keep their
        // earlier values. The returned reference stays valid while other securities are added,
        // because std::map does not move its elements.
        TPanelQuote& quote = quotes[item.innerCode];
        quote.code = item.innerCode;
        quote.item = item;
        quote.isIndex = item.kind == common::kKindIndex;
        quote.stock.prevClose = item.prevClose;
        return quote;
    }

    TPanelQuote Quote(std::int64_t code) const override {
        ++quoteCalls;
        const auto found = quotes.find(code);
        return found == quotes.end() ? TPanelQuote{} : found->second;
    }
    bool Item(std::int64_t code, common::TTickerbookItem& item) const override {
        const auto found = items.find(code);
        if (found == items.end()) return false;
        item = found->second;
        return true;
    }
    double PrevClose(std::int64_t code) const override {
        const auto found = items.find(code);
        // An unknown security gives -1, which a caller can tell apart from a stored price of 0.
        return found == items.end() ? -1 : found->second.prevClose;
    }
    double VolumeToLots(double volume, std::int64_t code) const override {
        const auto found = items.find(code);
        const std::uint8_t kind = found == items.end() ? 0 : found->second.kind;
        // Kinds 7, 8, 10 and 11 divide by 10 and others by 100: a volume of 5000 becomes 500 or
        // 50. An unknown code counts as kind 0 and so takes the 100 branch.
        const bool tens = kind == 7 || kind == 8 || kind == 10 || kind == 11;
        return volume / (tens ? 10 : 100);
    }
    std::int64_t CurrentSecurity() const override { return current; }
    bool IsIndex(std::int64_t code) const override {
        const auto found = items.find(code);
        return found != items.end() && found->second.kind == common::kKindIndex;
    }
    bool Level2Shanghai() const override { return level2Shanghai; }
    TL2RankBlock Level2Rankings() const override { return rankings; }
    void RequestLevel2Rankings() override { ++rankingRequests; }
    void RefreshActiveView() override { ++refreshes; }
    TPanelStockDetail StockDetail(std::int64_t code) const override {
        const auto found = details.find(code);
        return found == details.end() ? TPanelStockDetail{} : found->second;
    }
    std::int64_t FindInnerCode(std::string_view codeText, std::uint8_t market) const override {
        // A linear search in ascending inner code, so if two items share text and market the
        // smaller inner code wins. Zero means no match.
        for (const auto& [code, item] : items)
            if (item.code == codeText && item.market == market) return code;
        return 0;
    }
    std::string RootPath() const override { return root; }
    std::int32_t TradeDate() const override { return tradeDate; }
    void RequestStatistic(TStatKind kind, std::int64_t code) override { statRequests.emplace_back(kind, code); }
    void RequestRelatedQuotes(std::int64_t code) override { relatedRequests.push_back(code); }
    void RequestHistory(std::uint8_t period, std::int64_t code) override { historyRequests.emplace_back(period, code); }
    void RequestHistoryMinutes(std::int32_t date, std::int64_t code, TPanelMinutesCallback callback,
                               std::shared_ptr<common::TCallbackToken> token) override {
        // The callback and token are moved into the log and stay there after a reply, so a test
        // can answer the same request more than once or cancel it first.
        minuteRequests.push_back({date, code, std::move(callback), std::move(token)});
    }
};

// Inner codes of a few securities (market in the lowest byte of the high half, kind in the third).
inline std::int64_t TestCode(std::int32_t digits, std::uint8_t market, std::uint8_t kind) {
    // For market 2 and kind 2 the second argument is 0x01000100 | 0x02 | 0x00020000 = 0x01020102.
    // The kind is promoted to int before the shift, so its bits are not lost.
    return common::MakeInnerCode(digits, 0x01000100 | market | (kind << 16));
}

}  // namespace velmora::test

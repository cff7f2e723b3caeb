// A market data hub for panel tests and benches: securities and snapshots set by the test.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "platform/GbText.h"
#include "quote/panels/PanelHub.h"

namespace velmora::test {

inline common::TTickerbookItem MakeItem(std::int64_t code, std::uint8_t market, std::uint8_t kind, float prevClose,
                                        const std::string& nameUtf8 = "测试股份") {
    common::TTickerbookItem item;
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
    mutable int quoteCalls = 0;

    // Adds a security to the code table and gives it a snapshot with the item.
    TPanelQuote& AddStock(const common::TTickerbookItem& item) {
        items[item.innerCode] = item;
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
        return found == items.end() ? -1 : found->second.prevClose;
    }
    double VolumeToLots(double volume, std::int64_t code) const override {
        const auto found = items.find(code);
        const std::uint8_t kind = found == items.end() ? 0 : found->second.kind;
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
};

// Inner codes of a few securities (market in the lowest byte of the high half, kind in the third).
inline std::int64_t TestCode(std::int32_t digits, std::uint8_t market, std::uint8_t kind) {
    return common::MakeInnerCode(digits, 0x01000100 | market | (kind << 16));
}

}  // namespace velmora::test

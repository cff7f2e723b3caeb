// A code table for the tests that answers GetMarket for chosen securities with a given value.
#pragma once

#include <map>
#include <memory>

#include "common/Tickerbook.h"

namespace viewertest {

// The sample market's code table, except that the chosen securities answer GetMarket with the
// given value (the sample market has no money-market funds).
class MarketOverride : public common::ITickerbook {
public:
    // Every method but GetMarket hands its call straight to table_ without checking it, so the
    // table given here must not be null.
    explicit MarketOverride(std::shared_ptr<common::ITickerbook> table) : table_(std::move(table)) {}
    // The key is a security's inner code, the value what GetMarket answers for it. It is public
    // and read at each call, so a test may fill or change it after the viewer already holds this
    // object; while empty, everything comes from the table.
    std::map<std::int64_t, int> markets;

    bool LoadFromFile(const std::filesystem::path& file) override { return table_->LoadFromFile(file); }
    std::uint64_t GetVersion() const override { return table_->GetVersion(); }
    int GetCount() const override { return table_->GetCount(); }
    bool GetItem(int index, common::TTickerbookItem& item) const override { return table_->GetItem(index, item); }
    bool GetItemByInnerCode(common::TTickerbookItem& item, std::int64_t code) const override {
        return table_->GetItemByInnerCode(item, code);
    }
    int IndexOf(std::int64_t code) const override { return table_->IndexOf(code); }
    int IndexOfCode(std::string_view code) const override { return table_->IndexOfCode(code); }
    std::int64_t FindInnerCode(std::string_view code, std::uint8_t market) const override {
        return table_->FindInnerCode(code, market);
    }
    std::uint8_t GetKind(std::int64_t code) const override { return table_->GetKind(code); }
    std::uint8_t GetCategory(std::int64_t code) const override { return table_->GetCategory(code); }
    // An entry counts by being there, not by its value, so even 0 can be given as an answer.
    int GetMarket(std::int64_t code) const override {
        const auto it = markets.find(code);
        return it != markets.end() ? it->second : table_->GetMarket(code);
    }
    std::string GetCode(std::int64_t code) const override { return table_->GetCode(code); }
    std::int32_t GetTradeDate() const override { return table_->GetTradeDate(); }
    std::int32_t GetPrevTradeDate() const override { return table_->GetPrevTradeDate(); }
    std::vector<std::int64_t> ListByKind(std::uint8_t kind) const override { return table_->ListByKind(kind); }
    // The chosen values do not reach here: a security given market 7 in `markets` is still listed
    // under the market the table has for it, and the same goes for GetItem and FindInnerCode.
    std::vector<std::int64_t> ListByMarketKind(std::uint8_t market, std::uint8_t kind) const override {
        return table_->ListByMarketKind(market, kind);
    }
    std::int64_t InnerCodeOfNumber(std::int32_t number) const override { return table_->InnerCodeOfNumber(number); }
    std::int32_t NumberOfCode(std::string_view code) const override { return table_->NumberOfCode(code); }
    std::string Search(std::string_view text, std::uint8_t kind) const override { return table_->Search(text, kind); }

private:
    // Shared ownership keeps the real table alive as long as this one.
    std::shared_ptr<common::ITickerbook> table_;
};

}  // namespace viewertest

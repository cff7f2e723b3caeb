// Base-data files applied to the stock records.
#include "quote/hub/basedata/SecurityBaseData.h"

#include <algorithm>

#include "quote/hub/records/DecimalText.h"
#include "quote/hub/records/SecurityTable.h"

namespace velmora {

// Maps bare code texts to markets, finds stock records by inner code, decodes finance blocks,
// resolves the name valid at a date and derives the related securities of each stock. That
// derivation reads the finance block already held in each record, resolves its underlying code
// through the tickerbook and FindStock, and replaces the related lists in one last pass. So the
// finance blocks must be in the records before BuildRelatedSecurities runs, and the table must be
// sorted by inner code for the lookup to work.
std::optional<std::uint8_t> MarketOfBareCode(std::string_view code) {
    auto number = ParseNumber<std::int64_t>(code);
    if (!number || *number == 0) return std::nullopt;
    return *number > 399998 ? common::kMarketShanghai : common::kMarketShenzhen;
}

TStockData* FindStock(std::vector<TStockData>& stocks, std::int64_t innerCode) {
    // The result points into the vector itself, so it stops being valid once the table is resized
    // or reordered.
    const int at = TableIndexOf(stocks, innerCode);
    return at < 0 ? nullptr : &stocks[static_cast<std::size_t>(at)];
}

TFinanceBlock DecodeFinanceBlock(const TFinanceRecord& record) {
    platform::ByteReader r(record.Block.data(), record.Block.size());
    return Decode<TFinanceBlock>(r);
}

std::string NameAtDate(const THisStockNameList& names, std::int32_t date, std::string current) {
    // Relies on entries in ascending start date: with starts 10 and 20 and date 15, the first name
    // is taken and the walk breaks at the second.
    for (const auto& entry : names) {
        if (entry.startDate > date) break;
        current = entry.name;
    }
    return current;
}

void BuildRelatedSecurities(std::vector<TStockData>& stocks, const common::ITickerbook& codes) {
    // One slot per stock, at the same index as in the table; the lists are gathered here because
    // one stock can be named by many others.
    std::vector<TSZRelationStockDataItem> lists(stocks.size());
    auto indexOf = [&](const TStockData& s) { return static_cast<std::size_t>(&s - stocks.data()); };
    for (const auto& y : stocks) {
        const TFinanceBlock& f = y.finance;
        const std::string underCode = TextOf(f.underlyingCode);
        if (underCode.empty()) continue;
        TStockData* x = FindStock(stocks, codes.FindInnerCode(underCode, f.underlyingMarket));
        if (!x) continue;
        auto& to = lists[indexOf(*x)];
        const auto code = TextField<9>(y.item.code);
        const auto market = y.item.market;
        switch (y.item.kind) {
            case common::kKindConvertibleBond:
                to.convertibles.Mutate([&](auto& v) { v.push_back(TSZZZData{.code = code, .market = market}); });
                break;
            case common::kKindCorporateBond:
                to.bonds.Mutate([&](auto& v) { v.push_back(TSZQZData{.code = code, .market = market}); });
                break;
            case common::kKindCallWarrant:
            case common::kKindPutWarrant: {
                // The side in the finance block picks the list, not the kind. Any side other than
                // 'C' or 'P' also binds to the put list here, but the check below keeps it from
                // being added.
                auto& side = f.warrantSide == 'C' ? to.callWarrants : to.putWarrants;
                if (f.warrantSide == 'C' || f.warrantSide == 'P')
                    side.Mutate([&](auto& v) { v.push_back(TSZWarrantData{.code = code, .market = market}); });
                break;
            }
            default: break;
        }
    }
    for (std::size_t i = 0; i < stocks.size(); ++i) {
        auto& r = stocks[i].related;
        // Runs for every stock, so one that nothing refers to any more ends up with empty lists
        // and zero counts.
        r.lists = std::move(lists[i]);
        r.convertibleCount = static_cast<std::int32_t>(r.lists.convertibles.Size());
        r.bondCount = static_cast<std::int32_t>(r.lists.bonds.Size());
        r.callWarrantCount = static_cast<std::int32_t>(r.lists.callWarrants.Size());
        r.putWarrantCount = static_cast<std::int32_t>(r.lists.putWarrants.Size());
    }
}

}  // namespace velmora

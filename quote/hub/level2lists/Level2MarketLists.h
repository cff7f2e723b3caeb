// The Level-2 market-wide lists the hub keeps, and their caches.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "quote/hub/records/MarketListRecords.h"

namespace velmora {

class TLocalData;

// A market-wide list with the stamp the server sends beside it (kept, not interpreted).
template <typename T>
struct TStampedList {
    std::int32_t stamp = 0;
    std::vector<T> items;
    bool operator==(const TStampedList&) const = default;
};

// The market-wide Level-2 lists the hub keeps, guarded by its table lock. They start empty, are
// filled from the "Data\Temp" caches whenever the base data is reset and refreshed by replies.
struct TLevel2MarketLists {
    // The thresholds and rates each list is kept for, in list order.
    static constexpr std::array<std::int32_t, 4> kActivityThresholds{50, 100, 500, 1000};
    static constexpr std::array<std::int32_t, 5> kBigDealThresholds{500, 1000, 2000, 5000, 8000};
    static constexpr std::array<double, 7> kHandRates{0.01, 0.02, 0.03, 0.04, 0.05, 0.1, 0.2};  // percent
    static constexpr std::size_t kRankingPages = 10;  // pages 80 to 89
    static constexpr int kFirstRankingPage = 80;

    std::array<TStampedList<THighActivityStocks>, kActivityThresholds.size()> activeStocks;
    std::array<TStampedList<TBigDealStocks>, kBigDealThresholds.size()> bigDeals;
    std::array<TStampedList<THighHandRateStocks>, kHandRates.size()> highTurnover;
    TL2IndustryList industryStocks;
    TIndustryCapsBlock industryStats{};
    TL2RankBlock level2Rankings{};
    std::array<TRankingPageBlock, kRankingPages> rankingPages{};

    TChangeStocks unusualAlerts;  // the alert list of the server
    std::int32_t unusualNextNumber = 0;
    TChangeStocks attackAlerts;   // the second alert list, filled only from the local store
    std::int32_t attackNextNumber = 0;

    // Every list and block empty, every stamp and alert number 0.
    void Clear() { *this = TLevel2MarketLists{}; }
    // Fills the lists from the local caches; a missing cache leaves its list empty.
    void LoadFrom(const TLocalData& store);

    bool operator==(const TLevel2MarketLists&) const = default;
};

}  // namespace velmora

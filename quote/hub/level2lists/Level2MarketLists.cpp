// Loading and saving the cached Level-2 market lists.
#include "quote/hub/level2lists/Level2MarketLists.h"

#include "quote/hub/store/LocalData.h"

namespace velmora {

// Fills the market-wide lists from the local store, passing each member to a read call to be
// filled. Threshold and rate lists are read once per table entry, so slot i belongs to entry i:
// activeStocks[2] holds the list for 500. The ranking pages are not read here.
void TLevel2MarketLists::LoadFrom(const TLocalData& store) {
    store.ReadUnusualAlerts(unusualNextNumber, unusualAlerts);
    store.ReadAttackAlerts(attackNextNumber, attackAlerts);
    for (std::size_t i = 0; i < kActivityThresholds.size(); ++i)
        store.ReadActivityStocks(kActivityThresholds[i], activeStocks[i].stamp, activeStocks[i].items);
    for (std::size_t i = 0; i < kBigDealThresholds.size(); ++i)
        store.ReadBigDealStocks(kBigDealThresholds[i], bigDeals[i].stamp, bigDeals[i].items);
    for (std::size_t i = 0; i < kHandRates.size(); ++i)
        store.ReadHandRateStocks(highTurnover[i].stamp, highTurnover[i].items, kHandRates[i]);
    store.ReadIndustryRank(industryStocks);
    store.ReadIndustryCaps(industryStats);
    store.ReadL2Rank(level2Rankings);
}

}  // namespace velmora

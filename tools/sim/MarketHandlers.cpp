#include "tools/sim/MarketHandlers.h"

#include "tools/sim/QuoteHandlers.h"

namespace sim {

void RegisterMarketHandlers(MarketServer& server, const SampleMarket& market) {
    // Each family of request types joins this table with its handlers.
    RegisterQuoteHandlers(server, std::make_shared<MarketDay>(market));
}

}  // namespace sim

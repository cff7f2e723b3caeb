// Registration of the simulated server's request handlers.
#include "tools/sim/MarketHandlers.h"

#include "tools/sim/PriceTableHandlers.h"
#include "tools/sim/QuoteHandlers.h"
#include "tools/sim/SessionHandlers.h"

namespace sim {

void RegisterMarketHandlers(MarketServer& server, const SampleMarket& market) {
    // Each family of request types joins this table with its handlers.
    RegisterLoginHandler(server);
    RegisterBaseDataHandlers(server, std::make_shared<const SampleBaseData>(market));
    RegisterQuoteHandlers(server, std::make_shared<MarketDay>(market));
    RegisterPriceTableHandlers(server, std::make_shared<MarketDay>(market));
}

}  // namespace sim

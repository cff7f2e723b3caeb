#include "tools/sim/MarketHandlers.h"

#include "tools/sim/Level2Handlers.h"
#include "tools/sim/QuoteHandlers.h"
#include "tools/sim/SessionHandlers.h"

namespace sim {

void RegisterMarketHandlers(MarketServer& server, const SampleMarket& market) {
    // Each family of request types joins this table with its handlers.
    RegisterLoginHandler(server);
    RegisterBaseDataHandlers(server, std::make_shared<const SampleBaseData>(market));
    RegisterQuoteHandlers(server, std::make_shared<MarketDay>(market));
    RegisterLevel2Handlers(server, std::make_shared<const Level2Day>(std::make_shared<MarketDay>(market)));
}

}  // namespace sim

// Registration of the simulated server's request handlers.
#include "tools/sim/MarketHandlers.h"

#include "tools/sim/Level2Handlers.h"
#include "tools/sim/PriceTableHandlers.h"
#include "tools/sim/QuoteHandlers.h"
#include "tools/sim/SampleLevel2Lists.h"
#include "tools/sim/SessionHandlers.h"

namespace sim {

void RegisterMarketHandlers(MarketServer& server, const SampleMarket& market, MarketHandlerOptions options) {
    // Each family of request types joins this table with its handlers.
    RegisterLoginHandler(server);
    RegisterBaseDataHandlers(server, std::make_shared<const SampleBaseData>(market), options.PlainWholeFiles);
    auto day = std::make_shared<const MarketDay>(market);
    RegisterQuoteHandlers(server, day, options.MovingQuotes);
    RegisterPriceTableHandlers(server, day);
    RegisterLevel2Handlers(server, std::make_shared<const Level2Day>(day));
    RegisterLevel2ListHandlers(server, std::make_shared<const SampleLevel2Lists>(day));
}

}  // namespace sim

#include "tools/sim/MarketHandlers.h"

#include "tools/sim/QuoteHandlers.h"
#include "tools/sim/SessionHandlers.h"

namespace sim {

void RegisterMarketHandlers(MarketServer& server, const SampleMarket& market, MarketHandlerOptions options) {
    // Each family of request types joins this table with its handlers.
    RegisterLoginHandler(server);
    RegisterBaseDataHandlers(server, std::make_shared<const SampleBaseData>(market), options.PlainWholeFiles);
    RegisterQuoteHandlers(server, std::make_shared<MarketDay>(market), options.MovingQuotes);
}

}  // namespace sim

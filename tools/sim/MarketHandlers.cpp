// Registration of the simulated server's request handlers.
#include "tools/sim/MarketHandlers.h"

#include "tools/sim/Level2Handlers.h"
#include "tools/sim/PriceTableHandlers.h"
#include "tools/sim/QuoteHandlers.h"
#include "tools/sim/QuoteMotion.h"
#include "tools/sim/SampleLevel2Lists.h"
#include "tools/sim/SessionHandlers.h"

namespace sim {

void RegisterMarketHandlers(MarketServer& server, const SampleMarket& market, MarketHandlerOptions options) {
    // Each family of request types joins this table with its handlers.
    RegisterLoginHandler(server);
    RegisterBaseDataHandlers(server, std::make_shared<const SampleBaseData>(market), options.PlainWholeFiles);
    auto day = std::make_shared<const MarketDay>(market);
    // One motion for the quotes and the price table: both show every security at the market's same round.
    auto motion = std::make_shared<const QuoteMotion>(options.MovingQuotes);
    RegisterQuoteHandlers(server, day, motion);
    RegisterPriceTableHandlers(server, day, motion);
    // A closed market has traded the whole day; a market still trading has its queues at the
    // market's newest round and its ticks up to the newest quote served, on whole cents.
    RegisterLevel2Handlers(server, std::make_shared<const Level2Day>(
                                       day, options.MovingQuotes ? QuoteMotion::LastMoveTime() : Level2Day::kCloseTime, motion));
    RegisterLevel2ListHandlers(server, std::make_shared<const SampleLevel2Lists>(day, motion));
}

}  // namespace sim

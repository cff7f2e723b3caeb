#include "tools/sim/MarketHandlers.h"

namespace sim {

void RegisterMarketHandlers(MarketServer& server, const SampleMarket& market) {
    // No request type is answered yet: each one joins this table with its handler, e.g.
    //   server.SetHandler(10004, [&market](const Request& request) { return MinuteReply(market, request); });
    (void)server;
    (void)market;
}

}  // namespace sim

// The request types the simulated market server answers.
#pragma once

#include "tools/sim/MarketServer.h"
#include "tools/sim/SampleMarket.h"

namespace sim {

// The request types the simulated market server answers from the sample market: one small
// handler per type, registered here with MarketServer::SetHandler. A handler captures the market
// by reference, reads the request's fields (Request::Fields) and returns its sub-records; types
// without a handler get the "no handler" error (code 1016).
struct MarketHandlerOptions {
    bool MovingQuotes = false;     // quotes move around the close from one request to the next
    bool PlainWholeFiles = false;  // whole code table and finance file as plain content
};
void RegisterMarketHandlers(MarketServer& server, const SampleMarket& market, MarketHandlerOptions options = {});

}  // namespace sim

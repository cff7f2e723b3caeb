// The request types the simulated market server answers.
#pragma once

#include "tools/sim/MarketServer.h"
#include "tools/sim/SampleMarket.h"

namespace sim {

// The request types the simulated market server answers from the sample market: one small
// handler per type, registered here with MarketServer::SetHandler. A handler captures the market
// by reference, reads the request's fields (Request::Fields) and returns its sub-records; types
// without a handler get the "no handler" error (code 1016).
void RegisterMarketHandlers(MarketServer& server, const SampleMarket& market);

}  // namespace sim

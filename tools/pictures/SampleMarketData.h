// Fills the hub's records with a moment of the sample market's trading day, for the pictures.
#pragma once

#include <cstdint>

#include "tools/sim/MarketDay.h"
#include "tools/sim/SampleMarket.h"

namespace velmora {

class TDataCenter;

// The securities the pictures show.
struct TPictureSecurities {
    std::int64_t shenzhenShare = 0;
    std::int64_t shanghaiShare = 0;
};

// Gives every share its quote and ten-level book as the market day has them after the last minute,
// the two chosen shares order queues at their best prices, and the market the Level-2 rankings.
TPictureSecurities FillSampleMarket(TDataCenter& hub, const sim::SampleMarket& market, const sim::MarketDay& day);

}  // namespace velmora

// The minute charts' group of pictures.
#pragma once

#include <QString>

#include "tools/sim/MarketDay.h"
#include "tools/sim/SampleMarket.h"

namespace velmora {

class TDataCenter;

// Fills the hub's minute records of three securities from the simulator's day and renders the
// Level-2 minute chart of each and a past day's history window into the folder.
bool RenderMinuteCharts(TDataCenter& hub, const sim::SampleMarket& market, const sim::MarketDay& day,
                        const QString& folder);

}  // namespace velmora

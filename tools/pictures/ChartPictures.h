// The chart folder's pictures: the multi-chart grid and the two special charts' dialogs.
#pragma once

#include <QString>

#include "tools/sim/MarketDay.h"
#include "tools/sim/SampleMarket.h"

namespace velmora {

class TDataCenter;

// The grid of 16 and of 4 cells over a page of Shanghai shares with today's minutes.
bool RenderGridPictures(TDataCenter& hub, const sim::SampleMarket& market, const sim::MarketDay& day,
                        const QString& folder);
// The point-and-figure and profile dialogs over 20 years of a share's day bars.
bool RenderBoxChartPictures(const sim::SampleMarket& market, const sim::MarketDay& day, const QString& folder);

}  // namespace velmora

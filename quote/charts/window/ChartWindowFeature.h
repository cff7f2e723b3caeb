// Registration of the chart window with the command hub.
#pragma once

#include <memory>

#include "quote/charts/window/ChartCommands.h"

namespace velmora {

class IFeatureRegistry;

// Registers the chart window: its view (the kind cwtGraph) and, through RegisterChartCommands, its
// commands, with the point-and-figure and profile charts of the shown bars. Returns its commands,
// which the command hub keeps.
std::shared_ptr<TChartCommands> RegisterChartWindow(IFeatureRegistry& registry);

// The chart's numbered commands and the chart control the command hub asks, without a view: the
// chart window hands them its chart host when it is made.
std::shared_ptr<TChartCommands> RegisterChartCommands(IFeatureRegistry& registry);

}  // namespace velmora

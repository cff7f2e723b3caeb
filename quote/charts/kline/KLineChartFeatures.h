// The K-line chart's part of the running program: the side panels' K-line charts.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "quote/charts/kline/KLineSource.h"
#include "quote/panels/ChartInterfaces.h"

namespace velmora {

class IFeatureRegistry;
class IHubServices;

// A K-line chart on the canvas for the security, reading bars through `source`, which must
// outlive it; as the side panels use it (their chart interface). Nothing when the indicator
// parameter file is missing (the panel then keeps no chart).
std::unique_ptr<IHistoryChart> MakeKLinePanelChart(TCanvas& canvas, std::int64_t code, charts::IKLineSource& source);

// Called by the program start with the registry and the way to the program's hub (resolved at
// each use): makes the side panels' K-line charts this folder's chart.
void RegisterKLineChartFeatures(IFeatureRegistry& registry, std::function<IHubServices*()> hub);

}  // namespace velmora

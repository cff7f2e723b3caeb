// The history intraday chart as the side panels use it (their chart interface).
#pragma once

#include <cstdint>
#include <memory>

#include "quote/charts/minute/MinuteChartHub.h"
#include "quote/panels/ChartInterfaces.h"

namespace velmora {

// A history intraday chart on the canvas for the security, reading names through `hub`, which
// must outlive it.
std::unique_ptr<IHistoryMinuteChart> MakeHistoryMinuteChart(TCanvas& canvas, std::int64_t code, IMinuteChartHub& hub);

}  // namespace velmora

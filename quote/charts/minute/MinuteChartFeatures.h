// The minute charts' part of the running program: the one history intraday window.
#pragma once

#include <cstdint>
#include <functional>

namespace velmora {

class IFeatureRegistry;
class IHubServices;
class THistoryMinuteWindow;

// Called by the program start with the registry and the way to the program's hub (resolved at
// each use, so the window follows a hub built later or built again). Also makes the side panels'
// intraday charts this folder's history chart.
void RegisterMinuteChartFeatures(IFeatureRegistry& registry, std::function<IHubServices*()> hub);

// Shows a past day (yyyymmdd) of a security in the program's history intraday window, created on
// first use and kept: re-targeted, given the previous close, shown on top. nullptr before the
// registration.
THistoryMinuteWindow* OpenHistoryMinuteWindow(std::int32_t day, std::int64_t code, float prevClose);
// The window once opened (nullptr before).
THistoryMinuteWindow* HistoryMinuteWindow();
// Destroys the window (the program's end does it before the hub goes).
void FreeHistoryMinuteWindow();

}  // namespace velmora

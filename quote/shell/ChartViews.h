// Registration of the chart folder's views and dialogs with the command hub.
#pragma once

namespace velmora {

class TControlCenter;

// The multi-chart grid view over the program's hub, and the point-and-figure and profile dialogs.
void RegisterChartViews(TControlCenter& center);

}  // namespace velmora

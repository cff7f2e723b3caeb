// Pictures of the K-line chart against the sample market's day and 5-minute bars.
#pragma once

#include <QString>

namespace velmora {

// Renders the K-line chart pictures into `folder`; false when one could not be written.
bool RenderKLineCharts(const QString& folder);

}  // namespace velmora

// What the parameter dialogs ask of the chart while the user edits: the command hub's chart calls.
#pragma once

#include <string>

namespace velmora::charts {

class IChartPreview {
public:
    virtual ~IChartPreview() = default;
    // Shows an indicator in the K-line chart; `show` brings the chart window up again.
    virtual void SelectTech(const std::string& name, bool show) = 0;
    virtual void RepaintGraph() = 0;
    // Re-reads the volume-average periods into the chart.
    virtual void ApplyVolumeMAParams() = 0;
    // Shows a moving-average group (1..5) and repaints.
    virtual void SelectMAGroup(int group) = 0;
};

}  // namespace velmora::charts

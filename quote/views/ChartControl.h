// What the command hub asks of the chart window's feature.
#pragma once

#include <cstdint>
#include <string>

#include "common/Hintwisp.h"
#include "quote/panels/ChartMode.h"

namespace velmora {

// The drawing tool that types text on the chart: the keys are the chart's while it is chosen.
inline constexpr int kTextTool = 6;

// The chart's settings, copied in one go.
struct TChartState {
    bool present = false;      // false: there is no chart (yet); the rest are defaults
    std::uint8_t mode = kMinuteMode;  // further values of the chart's own (5 is shown as 0)
    std::uint8_t period = 1;   // 1-7: day, week, month, 5, 15, 30, 60 minutes
    std::int64_t security = 0;
    std::string indicator;
    int layout = 0;            // 0-4
    int style = 0;             // 0 candles, 1 American bars, 2 trend line
    bool indexSuperposed = false;
    bool autoQuan = false;     // bars adjusted for ex-rights
    int quanDirection = 0;     // 0 forward, 1 backward
    bool chipVisible = false;
    int drawTool = 0;          // 0 none .. 6 text
    int maGroup = 1;           // the current moving-average group, 0 none
};

// The chart window's feature as the command hub sees it: the chart follows the current security,
// takes the navigation keys and Esc while it is on screen, and its settings decide where other
// commands go. Its commands proper are numbered commands (TCommandId) it handles itself.
class IChartControl {
public:
    virtual ~IChartControl() = default;

    virtual TChartState State() const = 0;
    // The chart shows `code` (an unchanged security passes nothing on).
    virtual void SetSecurity(std::int64_t code) = 0;
    // Asks the market data hub for the chart's data.
    virtual void RequestData() = 0;
    // The command hub made the chart the view on screen; `changed`: from another view.
    virtual void Shown(bool changed) = 0;
    // Every switch of the view ends a drawing tool.
    virtual void EndDrawingTool() = 0;
    // Home, End and the arrows while the chart is on screen.
    virtual void NavigationKey(std::uint16_t key, common::TShiftState shift) = 0;
    // Esc on the chart: ends a drawing tool, else the cursor or a selection; false when there was
    // nothing to end.
    virtual bool Escape() = 0;
};

}  // namespace velmora

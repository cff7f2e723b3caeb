// What the price panels ask of the program beyond the hub: the command hub's commands, the main
// window that shows the chip distribution, and the chart window's mode.
#pragma once

#include <cstdint>
#include <functional>

#include "platform/WindowMessages.h"
#include "common/ClientMessages.h"  // WM_CHIP_VIEW: wParam 1, lParam 1 shows the chips, 0 hides them

namespace velmora {

// The chart modes the containers tell apart.
inline constexpr std::uint8_t kChartMinuteMode = 0;
inline constexpr std::uint8_t kChartKLineMode = 1;

// Unset members do nothing; the program sets them where it creates the price panel.
struct TPricePanelActions {
    std::function<void()> showDealDetail;                  // command "01"
    std::function<void(std::int64_t code)> addCustomStock;
    std::function<void()> showBelongModul;                 // the hub takes the chart's security
    std::function<void(std::int64_t code)> showF10;
    std::function<void()> hideAlertMonitor;                // the floating alert-monitor window
    std::function<std::uint8_t()> chartMode;               // 0 minute chart, 1 K-line chart, ...
    std::function<platform::WindowHandle()> mainWindow;    // receives WM_CHIP_VIEW

    std::uint8_t ChartMode() const { return chartMode ? chartMode() : kChartMinuteMode; }
};

}  // namespace velmora

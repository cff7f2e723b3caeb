// What the price panels ask of the program beyond the hub: the command hub's commands, the main
// window that shows the chip distribution, and the chart window's mode.
#pragma once

#include <cstdint>
#include <functional>

#include "platform/WindowMessages.h"

namespace velmora {

// Shows (lParam 1) or hides (lParam 0) the chip distribution of the chart; wParam is 1.
inline constexpr std::uint32_t kChipViewMessage = 11025;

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
    std::function<platform::WindowHandle()> mainWindow;    // receives kChipViewMessage

    std::uint8_t ChartMode() const { return chartMode ? chartMode() : kChartMinuteMode; }
};

}  // namespace velmora

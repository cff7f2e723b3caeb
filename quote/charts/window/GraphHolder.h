// What the chart commands use of the chart host.
#pragma once

#include <cstdint>
#include <string>

#include "common/Hintwisp.h"
#include "quote/views/ChartControl.h"

namespace velmora {

// K-line periods and layouts of the chart host that the chart commands name.
inline constexpr std::uint8_t kFirstPeriod = 1;  // day
inline constexpr std::uint8_t kLastPeriod = 7;   // 60 minutes
inline constexpr int kIndicatorOnlyLayout = 4;

// What the chart commands use of the chart window's chart host (one per process). The chart
// window creates it and hands it to the chart commands.
class IGraphHolder {
 public:
  virtual ~IGraphHolder() = default;

  // Mode: 0 minute chart, 1 K-line chart, further values of the chart's own (5 is shown as 0).
  virtual std::uint8_t GetMode() const = 0;
  virtual void SetMode(std::uint8_t mode) = 0;
  virtual std::uint8_t GetPeriod() const = 0;      // 1-7
  virtual void SetPeriod(std::uint8_t period) = 0;  // K-line mode only
  virtual std::int64_t GetSecurity() const = 0;
  virtual void SetSecurity(std::int64_t code) = 0;  // an unchanged security passes nothing on
  virtual std::string GetIndicatorName() const = 0;
  virtual bool GetChipVisible() const = 0;
  virtual void SetChipVisible(bool visible) = 0;
  virtual bool GetPricePanelShown() const = 0;
  virtual void SetPricePanelVisible(bool visible) = 0;
  virtual bool GetPricePanelWanted() const = 0;
  virtual void SetPricePanelWanted(bool wanted) = 0;

  virtual void RequestData() = 0;
  virtual void RefreshPricePanel() = 0;
  virtual void SelectIndicator(const std::string& name) = 0;  // also switches to K-line mode
  virtual void SelectMAGroup(int group) = 0;                   // 0 none, 1-5
  virtual int GetWindowLayout() const = 0;                     // 0-4
  virtual void SetWindowLayout(int layout) = 0;
  virtual int GetKLineStyle() const = 0;                       // 0 candle, 1 American bar, 2 trend line
  virtual void SetKLineStyle(int style) = 0;
  virtual bool GetIndexSuperposed() const = 0;
  virtual void SetIndexSuperposed(bool on) = 0;
  virtual bool GetAutoQuan() const = 0;                        // bars adjusted for ex-rights
  virtual void SetAutoQuan(bool on) = 0;
  virtual int GetQuanDirection() const = 0;                    // 0 forward, 1 backward
  virtual void SetQuanDirection(int direction) = 0;
  virtual void SetManualQuanDate(std::int32_t date) = 0;
  virtual int GetDrawTool() const = 0;                         // 0 none .. 6 text
  virtual void SetDrawTool(int tool) = 0;
  virtual void DeleteSelectedDrawing() = 0;
  // Ends a drawing tool, a selected region or the cursor; true when there was nothing to cancel.
  virtual bool CancelCursor() = 0;
  virtual bool IsCursorShown() const = 0;
  virtual void OpenCursorBar() = 0;
  virtual void GoLast() = 0;
  virtual void GoFirst() = 0;
  virtual void CursorLeft(common::TShiftState shift) = 0;
  virtual void CursorRight(common::TShiftState shift) = 0;
  virtual void ZoomIn() = 0;
  virtual void ZoomOut() = 0;
  virtual void SetCursorFollowsMouse(bool on) = 0;
  virtual void ResetChart() = 0;
  virtual void ReloadVolumeMA() = 0;
};

}  // namespace velmora

// A chart host stand-in for the command hub tests.
#pragma once

#include <string>
#include <vector>

#include "quote/charts/window/GraphHolder.h"

namespace shelltest {

// A chart host with the state the command hub reads, recording the operations it is asked for.
class FakeGraphHolder : public velmora::IGraphHolder {
 public:
  // Most setters only store into a public field that the matching getter returns, and leave no
  // entry in the log; a test can also set or read the field directly.
  std::uint8_t GetMode() const override { return mode; }
  void SetMode(std::uint8_t m) override { mode = m; }
  std::uint8_t GetPeriod() const override { return period; }
  void SetPeriod(std::uint8_t p) override { period = p; }
  std::int64_t GetSecurity() const override { return security; }
  void SetSecurity(std::int64_t code) override { security = code; }
  std::string GetIndicatorName() const override { return indicator; }
  bool GetChipVisible() const override { return chip; }
  void SetChipVisible(bool on) override { chip = on; }
  // Shown and wanted are independent here: setting one never changes the other, so a caller that
  // needs both must set both.
  bool GetPricePanelShown() const override { return panelShown; }
  void SetPricePanelVisible(bool on) override { panelShown = on; }
  bool GetPricePanelWanted() const override { return panelWanted; }
  void SetPricePanelWanted(bool on) override { panelWanted = on; }
  // Only the call is recorded: no data arrives and no other field changes.
  void RequestData() override { Log("request"); }
  void RefreshPricePanel() override { Log("panel"); }
  // Choosing an indicator also switches the mode to K-line, so after a call from minute mode
  // GetMode returns kKLineMode. The mode change gets no log entry of its own.
  void SelectIndicator(const std::string& name) override {
    indicator = name;
    mode = velmora::kKLineMode;
    Log("indicator " + name);
  }
  void SelectMAGroup(int group) override { Log("group " + std::to_string(group)); }
  int GetWindowLayout() const override { return layout; }
  void SetWindowLayout(int l) override { layout = l; }
  int GetKLineStyle() const override { return style; }
  // Logs on each call, even when the style stays the same: SetKLineStyle(2) twice gives "style 2"
  // twice.
  void SetKLineStyle(int s) override {
    style = s;
    Log("style " + std::to_string(s));
  }
  bool GetIndexSuperposed() const override { return superposed; }
  void SetIndexSuperposed(bool on) override { superposed = on; }
  bool GetAutoQuan() const override { return autoQuan; }
  void SetAutoQuan(bool on) override {
    autoQuan = on;
    Log(std::string("autoquan ") + (on ? "on" : "off"));
  }
  int GetQuanDirection() const override { return direction; }
  void SetQuanDirection(int d) override { direction = d; }
  // The date is dropped, leaving neither a field nor a log entry to check.
  void SetManualQuanDate(std::int32_t) override {}
  int GetDrawTool() const override { return tool; }
  void SetDrawTool(int t) override { tool = t; }
  void DeleteSelectedDrawing() override { Log("delete drawing"); }
  // Returns true when there was no cursor to cancel. With cursorShown set, the first call hides it
  // and returns false, and a second returns true; both are logged.
  bool CancelCursor() override {
    Log("cancel cursor");
    const bool nothing = !cursorShown;
    cursorShown = false;
    return nothing;
  }
  bool IsCursorShown() const override { return cursorShown; }
  void OpenCursorBar() override { Log("open bar"); }
  void GoLast() override { Log("last"); }
  void GoFirst() override { Log("first"); }
  // The shift state is not recorded, and cursorShown stays as it was: a test that needs a visible
  // cursor sets the field itself.
  void CursorLeft(common::TShiftState) override { Log("left"); }
  void CursorRight(common::TShiftState) override { Log("right"); }
  void ZoomIn() override { Log("zoom in"); }
  void ZoomOut() override { Log("zoom out"); }
  void SetCursorFollowsMouse(bool) override {}
  void ResetChart() override { Log("reset"); }
  void ReloadVolumeMA() override {}

  void Log(const std::string& line) { log.push_back(line); }

  std::uint8_t mode = velmora::kMinuteMode;
  std::uint8_t period = 1;
  std::int64_t security = 0;
  std::string indicator = "MACD";
  bool chip = false;
  bool panelShown = true;
  bool panelWanted = true;
  int layout = 0;
  int style = 0;
  bool autoQuan = false;
  bool superposed = false;
  int direction = 0;
  int tool = 0;
  bool cursorShown = false;
  // Operations in call order; nothing here clears it, so entries from a test's setup stay in front
  // of later ones.
  std::vector<std::string> log;
};

}  // namespace shelltest

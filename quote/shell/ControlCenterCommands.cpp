// The command side of the command hub: typed commands, the keyboard wizard's handlers and key
// routing.
#include <QWidget>
#include <utility>

#include "common/Tickerbook.h"
#include "common/Verbary.h"
#include "quote/shell/ControlCenter.h"

namespace velmora {
namespace {

using common::TShiftState;

}  // namespace

// --- Registration ---------------------------------------------------------------------------

void TControlCenter::RegisterCommands() {
  const std::shared_ptr<common::IVerbary> verbary = hub_ ? hub_->Verbary() : nullptr;
  // Without a hub or its command table nothing is registered and no later attempt is arranged
  // here, so the hub has to be set, and the features' commands added, before this call.
  if (!verbary) return;
  for (const auto& [code, command] : commands_) verbary->RegisterCommand(code, command);
  if (services_.indicatorNames) {
    for (const std::string& name : services_.indicatorNames()) {
      // One handler serves every indicator name and learns from the typed text which one was
      // meant. It keeps a bare pointer to the command hub, so the hub must outlive the table.
      verbary->RegisterCommand(name, [this](const std::string& typed) { CmdIndicator(typed); });
    }
  }
}

void TControlCenter::AttachHintwisp(std::shared_ptr<common::IHintwisp> wizard) {
  hintwisp_ = std::move(wizard);
  // The previous wizard's key handler is dropped before the null test, so attaching no wizard
  // leaves HandleKeyDown with nothing to call instead of a stale handler.
  wizardKeys_ = nullptr;
  if (!hintwisp_) return;
  hintwisp_->SetOnMAGroup([this](int group) { Execute({.id = TCommandId::SelectMAGroup, .value = group}); });
  hintwisp_->SetOnSecurity([this](const common::TTickerbookItem& item) { SelectSecurity(item.innerCode); });
  hintwisp_->SetOnNavigationKey([this](std::uint16_t& key, TShiftState shift) { HandleNavigationKey(key, shift); });
  hintwisp_->SetOnFunctionKey([this](std::uint16_t& key, TShiftState shift) { HandleFunctionKey(key, shift); });
  hintwisp_->SetOnEscape([this] { HandleEscape(); });
  hintwisp_->SetOnEnter([this] { Execute({.id = TCommandId::ChartEnter}); });
  hintwisp_->SetOnTogglePanel([this] { Execute({.id = TCommandId::TogglePricePanel}); });
  hintwisp_->SetOnRefreshPanel([this] { Execute({.id = TCommandId::RefreshPricePanel}); });
  hintwisp_->SetOnDeleteKey([this] { Execute({.id = TCommandId::DeleteDrawing}); });
  wizardKeys_ = hintwisp_->GetKeyDownHandler();
}

// --- Keys -----------------------------------------------------------------------------------

void TControlCenter::HandleKeyDown(std::uint16_t& key, TShiftState shift) {
  if (ChartState().drawTool == kTextTool) return;  // the key belongs to the text on the chart
  if (wizardKeys_) wizardKeys_(key, shift);
}

void TControlCenter::SelectSecurity(std::int64_t code) {
  // The hub and the chart both get the new code before RequestChartData runs, so the chart asks
  // for data with the new security already set.
  if (hub_) hub_->SetCurrentSecurity(code);
  if (chart_) chart_->SetSecurity(code);
  RequestChartData();
  FollowSecurity();
  // A fundamentals host in front shows the chosen security itself.
  if (currentView_ != cwtStockInfo && currentView_ != cwtCompanyInfo) ShowChildWindow(cwtGraph);
}

void TControlCenter::RequestChartData() {
  // Cancelling comes first; the other way round it could take the chart's fresh requests with it.
  if (hub_) hub_->CancelPendingRequests();
  if (chart_) chart_->RequestData();
}

void TControlCenter::FollowSecurity() {
  // Showing the kind that is already current is intended: it makes the fundamentals host in front
  // take up the new security.
  if (currentView_ == cwtStockInfo || currentView_ == cwtCompanyInfo) ShowChildWindow(currentView_);
  // The cast gives null for a window that is gone, so isVisible is reached only while it exists. A
  // hidden window is not updated here.
  if (auto* statistics = dynamic_cast<ILevel2StatView*>(level2Stat_.data()); statistics && level2Stat_->isVisible()) {
    statistics->SetSecurity(CurrentSecurity());
  }
}

void TControlCenter::HandleFunctionKey(std::uint16_t& key, TShiftState shift) {
  switch (key) {
    case common::VK_F(1):
      // An exact match: Ctrl alone opens the help, while Ctrl+Shift+F1 shows the deal details like
      // plain F1.
      if (shift == common::ssCtrl) {
        ShowHelp({});
      } else {
        ShowDealDetail();
      }
      break;
    case common::VK_F(3): Execute({.id = TCommandId::ShowIndexChart, .text = "03"}); break;
    case common::VK_F(4):
      // Alt+F4 is the usual key for closing a window, so it must not switch the chart as well.
      if (!(shift & common::ssAlt)) Execute({.id = TCommandId::ShowIndexChart, .text = "04"});
      break;
    case common::VK_F(5):
      Execute({.id = currentView_ == cwtGrid ? TCommandId::ShowMultiGraph : TCommandId::ToggleMinuteKLine});
      break;
    case common::VK_F(6): ToggleOwnStocks(); break;
    case common::VK_F(8): Execute({.id = TCommandId::CycleKLinePeriod}); break;
    case common::VK_F(9): ShowChildWindow(cwtStockInfo); break;
    case common::VK_F(10):
      ShowChildWindow(cwtCompanyInfo);
      // The key is passed by reference; zeroing it tells the caller that F10 has been used up.
      key = 0;
      break;
    case common::VK_F(11): ToggleBars(); break;
    default: break;  // F2, F7, F12
  }
}

void TControlCenter::HandleNavigationKey(std::uint16_t& key, TShiftState shift) {
  switch (currentView_) {
    case cwtGraph: {
      // This test also covers the use of chart_ below, which has no null check of its own: without
      // a chart the state reports not present.
      if (!ChartState().present) return;
      if (key == common::VK_PRIOR) {
        PriorSecurity();
      } else if (key == common::VK_NEXT) {
        NextSecurity();
      } else {
        chart_->NavigationKey(key, shift);
      }
      break;
    }
    case cwtMultiGraph: {
      auto* grid = dynamic_cast<IMultiGraphView*>(View(cwtMultiGraph));
      if (!grid) return;
      switch (key) {
        case common::VK_PRIOR: grid->PrevPage(); break;
        case common::VK_NEXT: grid->NextPage(); break;
        case common::VK_UP: grid->FewerCells(); break;
        case common::VK_DOWN: grid->MoreCells(); break;
        // Other keys leave before the refresh, so only a change of page or cell count leads to a
        // repaint.
        default: return;
      }
      RefreshView(View(cwtMultiGraph));
      RepaintMultiGraph();
      break;
    }
    case cwtStockInfo: {
      auto* host = dynamic_cast<IF10View*>(View(cwtStockInfo));
      // A host showing a negative code ignores the keys. With no host at all the test fails and
      // the keys still step through the browse list.
      if (host && host->GetShownSecurity() < 0) return;
      if (key == common::VK_PRIOR) PriorSecurity();
      if (key == common::VK_NEXT) NextSecurity();
      break;
    }
    default: break;
  }
}

void TControlCenter::HandleEscape() {
  // Each Esc undoes one layer: an open ranking popup first, then whatever the chart has to end,
  // and only then the view itself.
  if (rankingPopup_ && rankingPopup_->isVisible()) {
    rankingPopup_->close();
    return;
  }
  // The chart ends a drawing tool, the cursor or a selection before the view goes.
  if (currentView_ == cwtGraph && chart_ && chart_->Escape()) return;
  ShowChildWindow(PopWindowType());
}

// --- Command handlers -------------------------------------------------------------------------

void TControlCenter::CmdDealDetail(const std::string&) { ShowDealDetail(); }
void TControlCenter::CmdPriceList(const std::string& code) { ShowPriceList(code); }
void TControlCenter::CmdF10(const std::string&) { ShowChildWindow(cwtStockInfo); }
void TControlCenter::CmdF9(const std::string&) { ShowChildWindow(cwtCompanyInfo); }

// "MA0".."MA5" choose a moving-average group; any other name (also three-letter names that
// begin with "MA") is an indicator.
void TControlCenter::CmdIndicator(const std::string& code) {
  // An indicator typed outside the chart view is dropped; it does not bring the chart forward.
  if (currentView_ != cwtGraph) return;
  // The length test comes first so that code[2] exists. "MA3" gives '3' - '0' = 3, group 3; "MA6"
  // and "MA10" go on as indicator names.
  if (code.size() == 3 && code.compare(0, 2, "MA") == 0 && code[2] >= '0' && code[2] <= '5') {
    Execute({.id = TCommandId::SelectMAGroup, .value = code[2] - '0'});
  } else {
    Execute({.id = TCommandId::SelectTech, .value = 1, .text = code});
  }
}

// --- Browse list ------------------------------------------------------------------------------

void TControlCenter::NextSecurity() { StepSecurity(1); }
void TControlCenter::PriorSecurity() { StepSecurity(-1); }

void TControlCenter::StepSecurity(int step) {
  // Done ahead of the hub test, so a drawing tool ends even when there is no list to step along.
  if (chart_) chart_->EndDrawingTool();
  if (!hub_) return;
  // The hub is asked in every view, though only the chart branch uses the returned code; views
  // outside both branches respond through FollowSecurity alone.
  const std::int64_t code = step > 0 ? hub_->NextSecurity() : hub_->PriorSecurity();
  if (currentView_ == cwtGraph && ChartState().present) {
    chart_->SetSecurity(code);
    RequestChartData();
    RepaintGraph();
  } else if (currentView_ == cwtMultiGraph) {
    // The multi-graph view turns a whole page per step: 1 goes to the next page, -1 to the
    // previous one.
    if (auto* grid = dynamic_cast<IMultiGraphView*>(View(cwtMultiGraph))) {
      if (step > 0) {
        grid->NextPage();
      } else {
        grid->PrevPage();
      }
    }
    RefreshView(View(cwtMultiGraph));
    RepaintMultiGraph();
  }
  FollowSecurity();
}

void TControlCenter::ToggleBars() {
  // The flag flips before the event, so a handler that reads BarsHidden sees the new state; the
  // first call turns it from false to true.
  barsHidden_ = !barsHidden_;
  if (OnToggleBars) OnToggleBars();
}

}  // namespace velmora

// The command side of the command hub: typed commands, the keyboard wizard's handlers, key
// routing and the chart commands.
#include <QCursor>
#include <QWidget>
#include <array>
#include <utility>

#include "common/Tickerbook.h"
#include "common/Verbary.h"
#include "quote/shell/ControlCenter.h"
#include "quote/shell/KLinePeriodCodes.h"

namespace velmora {
namespace {

using common::TShiftState;

constexpr int kDrawToolNone = 0;

struct IndexChart {
  const char* command;
  const char* code;
  std::uint8_t market;
};
constexpr std::array<IndexChart, 6> kIndexCharts = {{
    {"03", "000001", common::kMarketShanghai},
    {"04", "399001", common::kMarketShenzhen},
    {"50", "000016", common::kMarketShanghai},
    {"100", "399004", common::kMarketShenzhen},
    {"180", "000010", common::kMarketShanghai},
    {"300", "000300", common::kMarketShanghai},
}};

// "K0" is K-line and volume (layout 1), "K1" the full layout 0.
constexpr std::array<int, 5> kLayoutOfTypedCode = {1, 0, 2, 3, 4};

}  // namespace

// --- Registration ---------------------------------------------------------------------------

void TControlCenter::RegisterCommands() {
  const std::shared_ptr<common::IVerbary> verbary = hub_ ? hub_->Verbary() : nullptr;
  if (!verbary) return;
  for (const auto& [code, command] : commands_) verbary->RegisterCommand(code, command);
  if (services_.indicatorNames) {
    for (const std::string& name : services_.indicatorNames()) {
      verbary->RegisterCommand(name, [this](const std::string& typed) { CmdIndicator(typed); });
    }
  }
}

void TControlCenter::AttachHintwisp(std::shared_ptr<common::IHintwisp> wizard) {
  hintwisp_ = std::move(wizard);
  wizardKeys_ = nullptr;
  if (!hintwisp_) return;
  hintwisp_->SetOnMAGroup([this](int group) { SelectMAGroup(group); });
  hintwisp_->SetOnSecurity([this](const common::TTickerbookItem& item) { SelectSecurity(item); });
  hintwisp_->SetOnNavigationKey([this](std::uint16_t& key, TShiftState shift) { HandleNavigationKey(key, shift); });
  hintwisp_->SetOnFunctionKey([this](std::uint16_t& key, TShiftState shift) { HandleFunctionKey(key, shift); });
  hintwisp_->SetOnEscape([this] { HandleEscape(); });
  hintwisp_->SetOnEnter([this] { HandleEnter(); });
  hintwisp_->SetOnTogglePanel([this] { TogglePricePanel(); });
  hintwisp_->SetOnRefreshPanel([this] { RefreshPricePanel(); });
  hintwisp_->SetOnDeleteKey([this] { HandleDeleteKey(); });
  wizardKeys_ = hintwisp_->GetKeyDownHandler();
}

// --- Keys -----------------------------------------------------------------------------------

void TControlCenter::HandleKeyDown(std::uint16_t& key, TShiftState shift) {
  if (graph_ && graph_->GetDrawTool() == kTextTool) return;  // the key belongs to the text on the chart
  if (wizardKeys_) wizardKeys_(key, shift);
}

void TControlCenter::SelectSecurity(const common::TTickerbookItem& item) {
  if (hub_) hub_->SetCurrentSecurity(item.innerCode);
  if (graph_) graph_->SetSecurity(item.innerCode);
  RequestChartData();
  FollowSecurity();
  if (currentView_ != cwtStockInfo) ShowChildWindow(cwtGraph);
}

void TControlCenter::RequestChartData() {
  if (hub_) hub_->CancelPendingRequests();
  if (graph_) graph_->RequestData();
}

void TControlCenter::FollowSecurity() {
  if (currentView_ == cwtStockInfo) ShowChildWindow(cwtStockInfo);
  if (auto* statistics = dynamic_cast<ILevel2StatView*>(level2Stat_.data()); statistics && level2Stat_->isVisible()) {
    statistics->SetSecurity(CurrentSecurity());
  }
}

void TControlCenter::HandleFunctionKey(std::uint16_t& key, TShiftState shift) {
  switch (key) {
    case common::VK_F(1):
      if (shift == common::ssCtrl) {
        ShowHelp({});
      } else {
        ShowDealDetail();
      }
      break;
    case common::VK_F(3): ShowIndexMinuteChart("03"); break;
    case common::VK_F(4):
      if (!(shift & common::ssAlt)) ShowIndexMinuteChart("04");
      break;
    case common::VK_F(5):
      if (currentView_ == cwtGrid) {
        ShowMultiGraph();
      } else {
        ToggleMinuteKLine();
      }
      break;
    case common::VK_F(6): ToggleOwnStocks(); break;
    case common::VK_F(8): CycleKLinePeriod(); break;
    case common::VK_F(9): ShowChildWindow(cwtStockInfo); break;
    case common::VK_F(10):
      ShowChildWindow(cwtCompanyInfo);
      key = 0;
      break;
    case common::VK_F(11): ToggleBars(); break;
    default: break;  // F2, F7, F12
  }
}

void TControlCenter::HandleNavigationKey(std::uint16_t& key, TShiftState shift) {
  switch (currentView_) {
    case cwtGraph: {
      if (!graph_) return;
      switch (key) {
        case common::VK_PRIOR: PriorSecurity(); break;
        case common::VK_NEXT: NextSecurity(); break;
        case common::VK_END:
        case common::VK_HOME:
          if (key == common::VK_END) {
            graph_->GoLast();
          } else {
            graph_->GoFirst();
          }
          if (!graph_->IsCursorShown() && graph_->GetMode() == kKLineMode) SelectTech(graph_->GetIndicatorName(), true);
          RepaintGraph();
          break;
        case common::VK_LEFT:
        case common::VK_RIGHT:
          QCursor::setPos(5, 5);  // the mouse must not pull the cursor back
          if (key == common::VK_LEFT) {
            graph_->CursorLeft(shift);
          } else {
            graph_->CursorRight(shift);
          }
          RepaintGraph();
          break;
        case common::VK_UP: ZoomIn(); break;
        case common::VK_DOWN: ZoomOut(); break;
        default: break;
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
        default: return;
      }
      RefreshView(View(cwtMultiGraph));
      RepaintMultiGraph();
      break;
    }
    case cwtStockInfo: {
      auto* host = dynamic_cast<IF10View*>(View(cwtStockInfo));
      if (host && host->GetShownSecurity() < 0) return;
      if (key == common::VK_PRIOR) PriorSecurity();
      if (key == common::VK_NEXT) NextSecurity();
      break;
    }
    default: break;
  }
}

void TControlCenter::HandleEscape() {
  if (rankingPopup_ && rankingPopup_->isVisible()) {
    rankingPopup_->close();
    return;
  }
  if (currentView_ == cwtGraph && graph_) {
    if (graph_->GetDrawTool() != kDrawToolNone) {
      graph_->SetDrawTool(kDrawToolNone);
      SetLineTool(kDrawToolNone);
      RepaintGraph();
      return;
    }
    if (!graph_->CancelCursor()) {
      RepaintGraph();
      return;
    }
  }
  ShowChildWindow(PopWindowType());
}

void TControlCenter::HandleEnter() {
  if (currentView_ != cwtGraph || !graph_) return;
  if (graph_->IsCursorShown()) {
    graph_->OpenCursorBar();
  } else {
    ToggleMinuteKLine();
  }
  RepaintGraph();
}

void TControlCenter::HandleDeleteKey() {
  if (currentView_ != cwtGraph || !graph_) return;
  graph_->DeleteSelectedDrawing();
  graph_->RefreshPricePanel();
  RepaintGraph();
}

void TControlCenter::RefreshPricePanel() {
  if (currentView_ != cwtGraph || !graph_) return;
  graph_->RefreshPricePanel();
  RepaintGraph();
}

void TControlCenter::TogglePricePanel() {
  if (currentView_ != cwtGraph || !graph_) return;
  graph_->SetPricePanelVisible(!graph_->GetPricePanelShown());
  graph_->SetPricePanelWanted(!graph_->GetPricePanelWanted());
  RepaintGraph();
}

void TControlCenter::SelectMAGroup(int group) {
  previousMAGroup_ = currentMAGroup_;
  if (graph_) graph_->SelectMAGroup(group);
  currentMAGroup_ = group;
  SetLineTool(kDrawToolNone);
  RepaintGraph();
}

// --- Command handlers -------------------------------------------------------------------------

void TControlCenter::CmdKLineLayout(const std::string& code) {
  if (code.size() == 2 && code[0] == 'K' && code[1] >= '0' && code[1] <= '4') {
    SetKLineLayout(kLayoutOfTypedCode[static_cast<std::size_t>(code[1] - '0')]);
  }
}

void TControlCenter::CmdDealDetail(const std::string&) { ShowDealDetail(); }
void TControlCenter::CmdToggleChart(const std::string&) { ToggleMinuteKLine(); }
void TControlCenter::CmdPriceList(const std::string& code) { ShowPriceList(code); }
void TControlCenter::CmdMultiGraph(const std::string&) { ShowMultiGraph(); }
void TControlCenter::CmdF10(const std::string&) { ShowChildWindow(cwtStockInfo); }
void TControlCenter::CmdF9(const std::string&) { ShowChildWindow(cwtCompanyInfo); }

// "MA0".."MA5" choose a moving-average group; any other name (also three-letter names that
// begin with "MA") is an indicator.
void TControlCenter::CmdIndicator(const std::string& code) {
  if (currentView_ != cwtGraph) return;
  if (code.size() == 3 && code.compare(0, 2, "MA") == 0 && code[2] >= '0' && code[2] <= '5') {
    SelectMAGroup(code[2] - '0');
  } else {
    SelectTech(code, true);
  }
}

void TControlCenter::CmdKLinePeriod(const std::string& code) {
  if (code == "08") {
    CycleKLinePeriod();
    return;
  }
  const int period = PeriodOfCode(code);
  if (period == 0) return;
  if (graph_ && graph_->GetMode() != kKLineMode) ShowKLineChart(true, CurrentSecurity());
  SetKLinePeriod(period);
}

// --- Chart commands ----------------------------------------------------------------------------

void TControlCenter::ShowSecurityChart(std::uint8_t mode, std::int64_t code) {
  constexpr std::uint8_t kKeepMode = 4;
  SetLineTool(kDrawToolNone);
  SetIndexSuperposed(false);
  if (hub_) hub_->SetCurrentSecurity(code);
  // The chart window is made on first use: made now, it takes the mode asked for.
  if (!graph_) EnsureView(cwtGraph);
  if (graph_) {
    graph_->SetSecurity(code);
    if (mode != kKeepMode) graph_->SetMode(mode);
  }
  RequestChartData();
  ShowChildWindow(cwtGraph);
}

void TControlCenter::ShowMinuteChart(std::int64_t code) {
  if (graph_) {
    graph_->SetSecurity(code);
    graph_->SetMode(kMinuteMode);
  }
  RequestChartData();
  ShowChildWindow(cwtGraph);
}

void TControlCenter::ShowKLineChart(bool repaint, std::int64_t code) {
  if (!graph_) return;
  graph_->SetSecurity(code);
  SetKLinePeriod(graph_->GetPeriod());
  SetLineTool(kDrawToolNone);
  if (repaint) RepaintGraph();
  graph_->SetMode(kKLineMode);
  RequestChartData();
  if (repaint) ShowChildWindow(cwtGraph);
}

void TControlCenter::ShowIndexMinuteChart(const std::string& code) {
  const IndexChart* chart = &kIndexCharts.front();  // any other text: the Shanghai composite
  for (const IndexChart& candidate : kIndexCharts) {
    if (code == candidate.command) chart = &candidate;
  }
  const std::int64_t index = common::InnerCodeOf(chart->code, chart->market, common::kKindIndex);
  if (hub_) hub_->SetCurrentSecurity(index);
  if (graph_) {
    graph_->SetMode(kMinuteMode);
    graph_->SetSecurity(index);
  }
  RequestChartData();
  ShowMinuteChart(index);
}

void TControlCenter::ToggleMinuteKLine() {
  SetLineTool(kDrawToolNone);
  if (!graph_) return;
  if (graph_->GetMode() == kMinuteMode) {
    ShowKLineChart(true, CurrentSecurity());
  } else if (graph_->GetMode() == kKLineMode) {
    ShowMinuteChart(CurrentSecurity());
  }
}

void TControlCenter::NextSecurity() { StepSecurity(1); }
void TControlCenter::PriorSecurity() { StepSecurity(-1); }

void TControlCenter::StepSecurity(int step) {
  SetLineTool(kDrawToolNone);
  if (!hub_) return;
  const std::int64_t code = step > 0 ? hub_->NextSecurity() : hub_->PriorSecurity();
  if (currentView_ == cwtGraph && graph_) {
    graph_->SetSecurity(code);
    RequestChartData();
    RepaintGraph();
  } else if (currentView_ == cwtMultiGraph) {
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

void TControlCenter::ShowMultiGraph() {
  QWidget* view = EnsureView(cwtMultiGraph);
  if (currentView_ != cwtGrid && currentView_ != cwtDosMenu) {
    std::int64_t code = CurrentSecurity();
    if (hub_ && hub_->IsIndex(code)) {
      const std::shared_ptr<common::ITickerbook> table = hub_->Tickerbook();
      if (const std::int64_t share = table ? table->FindInnerCode("600000", common::kMarketShanghai) : 0) {
        hub_->SetCurrentSecurity(share);
        code = share;
      }
    }
    if (auto* grid = dynamic_cast<IMultiGraphView*>(view)) grid->LoadListAt(code);
  }
  RefreshView(view);
  ShowChildWindow(cwtMultiGraph);
}

void TControlCenter::SetKLinePeriod(int period) {
  SetLineTool(kDrawToolNone);
  if (!graph_) return;
  if (currentView_ != cwtGraph) {
    graph_->SetMode(kKLineMode);
    graph_->SetPeriod(static_cast<std::uint8_t>(period));
    ShowChildWindow(cwtGraph);
    return;
  }
  if (graph_->GetMode() != kKLineMode) graph_->SetMode(kKLineMode);
  graph_->SetPeriod(static_cast<std::uint8_t>(period));
  RepaintGraph();
}

void TControlCenter::CycleKLinePeriod() {
  int present = 0;
  if (currentView_ == cwtGraph && graph_ && graph_->GetMode() == kKLineMode) {
    present = graph_->GetPeriod();
  } else if (currentView_ == cwtDayLine) {
    if (auto* table = dynamic_cast<IDayLineView*>(View(cwtDayLine))) present = table->GetPeriod();
  }
  if (present == 0) return;
  SetKLinePeriod(present >= kLastPeriod ? kFirstPeriod : present + 1);
}

void TControlCenter::SetKLineLayout(int layout) {
  SetLineTool(kDrawToolNone);
  if (graph_) graph_->SetWindowLayout(layout);
  RepaintGraph();
}

void TControlCenter::SetKLineStyle(int style) {
  SetLineTool(kDrawToolNone);
  if (graph_) graph_->SetKLineStyle(style);
  RepaintGraph();
}

// Switching the superposed index off brings back the group that was current before it came on.
void TControlCenter::SetIndexSuperposed(bool on) {
  if (graph_) graph_->SetIndexSuperposed(on);
  SelectMAGroup(on ? 0 : previousMAGroup_);
  RepaintGraph();
}

void TControlCenter::ToggleTechChip() {
  if (!graph_) return;
  const bool shown = !graph_->GetChipVisible();
  graph_->SetChipVisible(shown);
  if (OnTechChipChanged) OnTechChipChanged(shown);
  RepaintGraph();
}

void TControlCenter::SelectTech(const std::string& name, bool showChart) {
  if (currentView_ != cwtGraph || !graph_) return;
  SetLineTool(kDrawToolNone);
  graph_->SelectIndicator(name);
  if (const int layout = graph_->GetWindowLayout(); layout == 1 || layout == 2) graph_->SetWindowLayout(0);
  if (showChart) ShowChildWindow(cwtGraph);
}

void TControlCenter::ShowTechParams(const std::string& name) {
  const std::string head = name.substr(0, 3);
  if (head == "MA0") return;
  if (head.size() == 3 && head.compare(0, 2, "MA") == 0 && head[2] >= '1' && head[2] <= '5') {
    if (services_.runMAConfig) services_.runMAConfig(head[2] - '0');
  } else if (services_.runTechParam) {
    services_.runTechParam(name);
  }
}

void TControlCenter::SetQuanDirection(int direction, bool repaint) {
  SetLineTool(kDrawToolNone);
  if (direction != 0 && direction != 1) return;
  if (graph_) {
    graph_->SetQuanDirection(direction);
    graph_->SetManualQuanDate(0);
  }
  if (repaint) RepaintGraph();
}

void TControlCenter::ToggleQuanDirection() {
  SetQuanDirection(graph_ && graph_->GetQuanDirection() == 1 ? 0 : 1, true);
}

void TControlCenter::SetAutoQuan(bool on, bool repaint) {
  if (graph_) graph_->SetAutoQuan(on);
  if (repaint) RepaintGraph();
}

// A drawing tool needs the K-line chart on screen; the chart is shown first, because showing
// another view clears the tool.
void TControlCenter::SetLineTool(int tool) {
  if (!graph_ || graph_->GetWindowLayout() == kIndicatorOnlyLayout) return;
  if (tool != kDrawToolNone) {
    if (graph_->GetMode() != kKLineMode) graph_->SetMode(kKLineMode);
    if (currentView_ != cwtGraph) ShowChildWindow(cwtGraph);
  }
  graph_->SetDrawTool(tool);
}

void TControlCenter::SetCursorFollowsMouse(bool on) {
  SetLineTool(kDrawToolNone);
  if (graph_) graph_->SetCursorFollowsMouse(on);
  RepaintGraph();
}

void TControlCenter::ResetChartModes() {
  if (graph_) graph_->ResetChart();
  SetIndexSuperposed(false);
  SetAutoQuan(false, true);
  SetLineTool(kDrawToolNone);
  SetCursorFollowsMouse(false);
  RepaintGraph();
}

void TControlCenter::ZoomIn() {
  if (graph_) graph_->ZoomIn();
  RepaintGraph();
}

void TControlCenter::ZoomOut() {
  if (graph_) graph_->ZoomOut();
  RepaintGraph();
}

void TControlCenter::ApplyVolumeMAParams() {
  if (graph_) graph_->ReloadVolumeMA();
}

void TControlCenter::ShowOXChart() {
  if (currentView_ != cwtGraph || !services_.showOXChart || !hub_) return;
  services_.showOXChart(hub_->GetCodeText(CurrentSecurity()), hub_->GetSecurityName(CurrentSecurity()));
}

void TControlCenter::ShowSiDuChart() {
  if (currentView_ != cwtGraph || !services_.showSiDuChart || !hub_) return;
  services_.showSiDuChart(hub_->GetCodeText(CurrentSecurity()), hub_->GetSecurityName(CurrentSecurity()));
}

void TControlCenter::ToggleBars() {
  barsHidden_ = !barsHidden_;
  if (OnToggleBars) OnToggleBars();
}

}  // namespace velmora

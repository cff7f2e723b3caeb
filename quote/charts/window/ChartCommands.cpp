// The chart window's commands, carried out on the chart host and through the command hub.
#include "quote/charts/window/ChartCommands.h"

#include <QCursor>
#include <QWidget>
#include <array>

#include "common/InnerCode.h"
#include "quote/views/CommandHub.h"
#include "quote/views/FeatureRegistry.h"
#include "quote/views/ShellHub.h"
#include "quote/views/ViewInterfaces.h"

namespace velmora {
namespace {

constexpr int kDrawToolNone = 0;
// As the mode argument of ShowSecurityChart, this leaves the chart in the mode it already has.
constexpr std::uint8_t kKeepMode = 4;
// Shown replaces this mode by the minute mode whenever the chart comes on screen.
constexpr std::uint8_t kModeShownAsMinutes = 5;

// Pairs the text typed by the user with the code and market from which ShowIndexChart builds the
// inner code.
struct IndexChart {
    const char* command;
    const char* code;
    std::uint8_t market;
};
// The first row doubles as the fallback for text that matches no row, so it must stay first.
constexpr std::array<IndexChart, 6> kIndexCharts = {{
    {"03", "000001", common::kMarketShanghai},
    {"04", "399001", common::kMarketShenzhen},
    {"50", "000016", common::kMarketShanghai},
    {"100", "399004", common::kMarketShenzhen},
    {"180", "000010", common::kMarketShanghai},
    {"300", "000300", common::kMarketShanghai},
}};

// The numbered commands of the chart window and how each one runs.
struct CommandRow {
    // A plain function pointer is enough because the lambdas in the table capture nothing; the
    // chart object arrives as an argument.
    TCommandId id;
    void (*run)(TChartCommands& chart, const TCommand& command);
};
using C = TCommandId;
using T = TChartCommands;
using K = const TCommand&;
// Both RegisterHandlers and Handle work from this table, so one row makes a command reachable
// either way. Ids must stay unique, because Handle runs every row that matches. Flags travel in
// the command's value as zero or non-zero. The two rows that set a quan direction switch the
// automatic mode on without a repaint and let the direction call post the only one.
constexpr CommandRow kCommands[] = {
    {C::ShowMinuteChart, [](T& t, K k) { t.ShowMinuteChart(k.code); }},
    {C::ShowKLineChart, [](T& t, K k) { t.ShowKLineChart(k.code); }},
    {C::ShowSecurityChart, [](T& t, K k) { t.ShowSecurityChart(static_cast<std::uint8_t>(k.value), k.code); }},
    {C::ShowIndexChart, [](T& t, K k) { t.ShowIndexChart(k.text); }},
    {C::ToggleMinuteKLine, [](T& t, K) { t.ToggleMinuteKLine(); }},
    {C::SetKLinePeriod, [](T& t, K k) { t.SetKLinePeriod(k.value); }},
    {C::ShowKLinePeriod, [](T& t, K k) { t.ShowKLinePeriod(k.value); }},
    {C::CycleKLinePeriod, [](T& t, K) { t.CycleKLinePeriod(); }},
    {C::SetKLineLayout, [](T& t, K k) { t.SetKLineLayout(k.value); }},
    {C::SetKLineStyle, [](T& t, K k) { t.SetKLineStyle(k.value); }},
    {C::SetIndexSuperposed, [](T& t, K k) { t.SetIndexSuperposed(k.value != 0); }},
    {C::ToggleTechChip, [](T& t, K) { t.ToggleTechChip(); }},
    {C::SetChipVisible, [](T& t, K k) { t.SetChipVisible(k.value != 0); }},
    {C::SelectTech, [](T& t, K k) { t.SelectTech(k.text, k.value != 0); }},
    {C::ShowTechParams, [](T& t, K k) { t.ShowTechParams(k.text); }},
    {C::SelectMAGroup, [](T& t, K k) { t.SelectMAGroup(k.value); }},
    {C::ChooseMAGroup, [](T& t, K k) { t.SetCurrentMAGroup(k.value), t.SelectMAGroup(k.value); }},
    {C::QuanForward, [](T& t, K) { t.SetAutoQuan(true, false), t.SetQuanDirection(0, true); }},
    {C::QuanBackward, [](T& t, K) { t.SetAutoQuan(true, false), t.SetQuanDirection(1, true); }},
    {C::SetAutoQuan, [](T& t, K k) { t.SetAutoQuan(k.value != 0, true); }},
    {C::ToggleQuanDirection, [](T& t, K) { t.ToggleQuanDirection(); }},
    {C::SetLineTool, [](T& t, K k) { t.SetLineTool(k.value); }},
    {C::SetCursorFollowsMouse, [](T& t, K k) { t.SetCursorFollowsMouse(k.value != 0); }},
    {C::ResetChartModes, [](T& t, K) { t.ResetChartModes(); }},
    {C::ZoomIn, [](T& t, K) { t.ZoomIn(); }},
    {C::ZoomOut, [](T& t, K) { t.ZoomOut(); }},
    {C::ApplyVolumeMAParams, [](T& t, K) { t.ApplyVolumeMAParams(); }},
    {C::RepaintGraph, [](T& t, K) { t.RepaintGraph(); }},
    {C::ShowOXChart, [](T& t, K) { t.ShowOXChart(); }},
    {C::ShowSiDuChart, [](T& t, K) { t.ShowSiDuChart(); }},
    {C::TogglePricePanel, [](T& t, K) { t.TogglePricePanel(); }},
    {C::RefreshPricePanel, [](T& t, K) { t.RefreshPricePanel(); }},
    {C::DeleteDrawing, [](T& t, K) { t.DeleteDrawing(); }},
    {C::ChartEnter, [](T& t, K) { t.Enter(); }},
};

}  // namespace

TChartCommands::TChartCommands(ICommandHub& commandHub) : commandHub_(commandHub) {}

void TChartCommands::RegisterHandlers(const std::shared_ptr<TChartCommands>& self, IFeatureRegistry& registry) {
    for (const CommandRow& row : kCommands) {
        // Each handler holds its own shared pointer, so the command object lives at least as long
        // as the registry keeps one of them. The function pointer is copied out of the row.
        registry.AddCommandHandler(row.id, [self, run = row.run](const TCommand& command) { run(*self, command); });
    }
}

// Runs the command directly on this object, without the registry. An id that is not in the table
// does nothing.
void TChartCommands::Handle(const TCommand& command) {
    for (const CommandRow& row : kCommands) {
        if (row.id == command.id) row.run(*this, command);
    }
}

// Callers use graph_ without a further test once this is true, so the check for the chart itself
// must stay part of it.
bool TChartCommands::OnChart() const { return commandHub_.CurrentView() == cwtGraph && graph_; }

void TChartCommands::RequestChartData() {
    // Pending requests are cancelled before the new one is made; the other way round, the
    // cancellation could take the new request with it. RequestData, by contrast, cancels nothing.
    if (IShellHub* hub = commandHub_.Hub()) hub->CancelPendingRequests();
    if (graph_) graph_->RequestData();
}

void TChartCommands::RepaintGraph() { commandHub_.PostRepaint(cwtGraph); }

// --- What the command hub asks ------------------------------------------------------------------

TChartState TChartCommands::State() const {
    TChartState state;
    // The moving-average group is kept in this object, so it is reported even before a chart
    // exists. The other fields then keep their defaults and present is left unset.
    state.maGroup = currentMAGroup_;
    if (!graph_) return state;
    state.present = true;
    state.mode = graph_->GetMode();
    state.period = graph_->GetPeriod();
    state.security = graph_->GetSecurity();
    state.indicator = graph_->GetIndicatorName();
    state.layout = graph_->GetWindowLayout();
    state.style = graph_->GetKLineStyle();
    state.indexSuperposed = graph_->GetIndexSuperposed();
    state.autoQuan = graph_->GetAutoQuan();
    state.quanDirection = graph_->GetQuanDirection();
    state.chipVisible = graph_->GetChipVisible();
    state.drawTool = graph_->GetDrawTool();
    return state;
}

void TChartCommands::SetSecurity(std::int64_t code) {
    if (graph_) graph_->SetSecurity(code);
}

void TChartCommands::RequestData() {
    if (graph_) graph_->RequestData();
}

// Brings the chart in line with the shell when it comes on screen. Data is requested only when the
// security differs from the current one, so code that opens the chart on another security has to
// make it current first, or it is replaced here.
void TChartCommands::Shown(bool changed) {
    if (!graph_) return;
    if (graph_->GetMode() == kModeShownAsMinutes) graph_->SetMode(kMinuteMode);
    // The tool is cleared on the chart directly, because SetLineTool ignores its call in the
    // indicator-only layout.
    if (changed) graph_->SetDrawTool(kDrawToolNone);
    const IShellHub* hub = commandHub_.Hub();
    if (hub && graph_->GetSecurity() != hub->CurrentSecurity()) {
        graph_->SetSecurity(hub->CurrentSecurity());
        graph_->RequestData();
    }
}

void TChartCommands::EndDrawingTool() { SetLineTool(kDrawToolNone); }

// Home and End jump to the ends of the data, Left and Right move the cursor, Up and Down zoom.
// Only the cursor moves use the shift state. The zoom branches post no repaint here because ZoomIn
// and ZoomOut do so themselves.
void TChartCommands::NavigationKey(std::uint16_t key, common::TShiftState shift) {
    if (!graph_) return;
    switch (key) {
        case common::VK_END:
        case common::VK_HOME:
            if (key == common::VK_END) {
                graph_->GoLast();
            } else {
                graph_->GoFirst();
            }
            // Without a cursor on a K-line chart, the present indicator is selected again. Going
            // through SelectTech also ends a drawing tool, turns layout 1 or 2 into 0 and shows
            // the chart window.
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
}

// Returns true only when the key ended something, so the caller can tell a used key press from one
// that had no effect here.
bool TChartCommands::Escape() {
    if (!graph_) return false;
    // One press ends a drawing tool and, with it, the cursor or the selected region.
    const bool toolEnded = graph_->GetDrawTool() != kDrawToolNone;
    if (toolEnded) {
        // The direct call clears the tool in the indicator-only layout too, where SetLineTool
        // returns before reaching the chart.
        graph_->SetDrawTool(kDrawToolNone);
        SetLineTool(kDrawToolNone);
    }
    // A false result from CancelCursor is what counts as a cursor or region having been cancelled.
    // The call is made even if a tool was ended, which lets one press do both.
    const bool cancelled = !graph_->CancelCursor();
    if (!toolEnded && !cancelled) return false;
    RepaintGraph();
    return true;
}

// --- Charts of a security -----------------------------------------------------------------------

void TChartCommands::ShowSecurityChart(std::uint8_t mode, std::int64_t code) {
    // The tool and the superposed index belong to the chart as it was, so both are switched off
    // before the security changes.
    SetLineTool(kDrawToolNone);
    SetIndexSuperposed(false);
    if (IShellHub* hub = commandHub_.Hub()) hub->SetCurrentSecurity(code);
    // The chart window is made on first use: made now, it takes the mode asked for.
    if (!graph_) commandHub_.EnsureView(cwtGraph);
    // Tested again because EnsureView above may have supplied the chart. Security and mode are
    // both set before the data request, so that the request is made for the new state.
    if (graph_) {
        graph_->SetSecurity(code);
        if (mode != kKeepMode) graph_->SetMode(mode);
    }
    RequestChartData();
    commandHub_.ShowChildWindow(cwtGraph);
}

// The shell's current security is left as it is: ShowIndexChart sets it beforehand, and
// ToggleMinuteKLine passes the current one. Without a chart the security and mode are skipped, but
// the window is still asked for.
void TChartCommands::ShowMinuteChart(std::int64_t code) {
    if (graph_) {
        graph_->SetSecurity(code);
        graph_->SetMode(kMinuteMode);
    }
    RequestChartData();
    commandHub_.ShowChildWindow(cwtGraph);
}

void TChartCommands::ShowKLineChart(std::int64_t code) {
    if (!graph_) return;
    // The security becomes the current one: the chart follows the current security when shown.
    if (IShellHub* hub = commandHub_.Hub(); hub && code > 0) hub->SetCurrentSecurity(code);
    graph_->SetSecurity(code);
    // Applying the chart's own period again takes the common path into K-line mode; from another
    // view that path also brings the chart window up.
    SetKLinePeriod(graph_->GetPeriod());
    SetLineTool(kDrawToolNone);
    RepaintGraph();
    graph_->SetMode(kKLineMode);
    RequestChartData();
    commandHub_.ShowChildWindow(cwtGraph);
}

// The typed text must match a row exactly: "300" opens code 000300, while "3" or an empty text
// falls back to the first row.
void TChartCommands::ShowIndexChart(const std::string& typed) {
    const IndexChart* chart = &kIndexCharts.front();  // any other text: the Shanghai composite
    for (const IndexChart& candidate : kIndexCharts) {
        if (typed == candidate.command) chart = &candidate;
    }
    const std::int64_t index = common::InnerCodeOf(chart->code, chart->market, common::kKindIndex);
    // Made current before the window is shown, since Shown moves the chart to the shell's current
    // security when the two differ.
    if (IShellHub* hub = commandHub_.Hub()) hub->SetCurrentSecurity(index);
    if (graph_) {
        graph_->SetMode(kMinuteMode);
        graph_->SetSecurity(index);
    }
    RequestChartData();
    ShowMinuteChart(index);
}

// Swaps the minute and K-line charts for the shell's current security, or for code 0 without a
// shell. In any other mode only the drawing tool is ended.
void TChartCommands::ToggleMinuteKLine() {
    SetLineTool(kDrawToolNone);
    if (!graph_) return;
    const IShellHub* hub = commandHub_.Hub();
    const std::int64_t code = hub ? hub->CurrentSecurity() : 0;
    if (graph_->GetMode() == kMinuteMode) {
        ShowKLineChart(code);
    } else if (graph_->GetMode() == kKLineMode) {
        ShowMinuteChart(code);
    }
}

// --- Periods, layouts, styles -------------------------------------------------------------------

void TChartCommands::ShowKLinePeriod(int period) {
    // A period out of range is dropped before anything changes, so neither the mode nor the view
    // is touched.
    if (period < kFirstPeriod || period > kLastPeriod) return;
    if (graph_ && graph_->GetMode() != kKLineMode) {
        const IShellHub* hub = commandHub_.Hub();
        // The switch to K-line comes first because ShowKLineChart applies the chart's old period
        // again; the requested one has to be set after it to last.
        ShowKLineChart(hub ? hub->CurrentSecurity() : 0);
    }
    SetKLinePeriod(period);
}

void TChartCommands::SetKLinePeriod(int period) {
    SetLineTool(kDrawToolNone);
    if (!graph_) return;
    // From another view, mode and period are set before the window is shown, so it opens in its
    // final state. When the chart is already on screen, a repaint is enough.
    if (commandHub_.CurrentView() != cwtGraph) {
        graph_->SetMode(kKLineMode);
        graph_->SetPeriod(static_cast<std::uint8_t>(period));
        commandHub_.ShowChildWindow(cwtGraph);
        return;
    }
    if (graph_->GetMode() != kKLineMode) graph_->SetMode(kKLineMode);
    graph_->SetPeriod(static_cast<std::uint8_t>(period));
    RepaintGraph();
}

void TChartCommands::CycleKLinePeriod() {
    // Zero stands for no period to start from, and the cycle then does nothing.
    int present = 0;
    if (OnChart() && graph_->GetMode() == kKLineMode) {
        present = graph_->GetPeriod();
    } else if (commandHub_.CurrentView() == cwtDayLine) {
        // On the day-line table the cycle starts from the table's own period. SetKLinePeriod then
        // leaves the table and opens the chart on the period after it.
        if (auto* table = dynamic_cast<IDayLineView*>(commandHub_.View(cwtDayLine))) present = table->GetPeriod();
    }
    if (present == 0) return;
    // The last period wraps round to the first.
    SetKLinePeriod(present >= kLastPeriod ? kFirstPeriod : present + 1);
}

void TChartCommands::SetKLineLayout(int layout) {
    // The tool has to go before the layout changes: once the chart is in the indicator-only
    // layout, SetLineTool returns early and the tool would stay on.
    SetLineTool(kDrawToolNone);
    if (graph_) graph_->SetWindowLayout(layout);
    RepaintGraph();
}

void TChartCommands::SetKLineStyle(int style) {
    SetLineTool(kDrawToolNone);
    if (graph_) graph_->SetKLineStyle(style);
    RepaintGraph();
}

// Switching the superposed index off brings back the group that was current before it came on.
void TChartCommands::SetIndexSuperposed(bool on) {
    if (graph_) graph_->SetIndexSuperposed(on);
    // With group 2 current, switching on stores 2 as the previous group and selects 0; switching
    // off next selects 2 again. The group is passed by value, so SelectMAGroup can overwrite
    // previousMAGroup_ while using it.
    SelectMAGroup(on ? 0 : previousMAGroup_);
    RepaintGraph();
}

void TChartCommands::ToggleTechChip() {
    if (!graph_) return;
    // The new state is worked out once and used for both the chart and the command that reports
    // it, so the two cannot disagree.
    const bool shown = !graph_->GetChipVisible();
    graph_->SetChipVisible(shown);
    commandHub_.Execute({.id = TCommandId::TechChipShown, .value = shown ? 1 : 0});
    RepaintGraph();
}

// Unlike ToggleTechChip, this neither reports the new state through the hub nor posts a repaint.
void TChartCommands::SetChipVisible(bool visible) {
    if (graph_) graph_->SetChipVisible(visible);
}

// --- Indicators and moving averages -------------------------------------------------------------

void TChartCommands::SelectTech(const std::string& name, bool showChart) {
    // Nothing happens unless the chart is the view on screen, so an indicator cannot be selected
    // from another view, even with showChart set.
    if (!OnChart()) return;
    SetLineTool(kDrawToolNone);
    graph_->SelectIndicator(name);
    // Layouts 1 and 2 are given up for layout 0 when an indicator is selected; other layouts stay.
    if (const int layout = graph_->GetWindowLayout(); layout == 1 || layout == 2) graph_->SetWindowLayout(0);
    if (showChart) commandHub_.ShowChildWindow(cwtGraph);
}

void TChartCommands::ShowTechParams(const std::string& name) {
    // Only the first three characters decide, and a shorter name simply gives a shorter head.
    // "MA3" runs the average settings with value 3. "MACD" has the head "MAC", whose third
    // character is no digit from 1 to 5, so its full name goes to the indicator settings.
    const std::string head = name.substr(0, 3);
    if (head == "MA0") return;
    // The size test comes first and protects the reads of head[2].
    if (head.size() == 3 && head.compare(0, 2, "MA") == 0 && head[2] >= '1' && head[2] <= '5') {
        commandHub_.Execute({.id = TCommandId::RunMAConfig, .value = head[2] - '0'});
    } else {
        commandHub_.Execute({.id = TCommandId::RunTechParam, .text = name});
    }
}

void TChartCommands::SelectMAGroup(int group) {
    // The old group must be saved before currentMAGroup_ is overwritten; SetIndexSuperposed relies
    // on it to return to that group. Both are recorded even when there is no chart yet.
    previousMAGroup_ = currentMAGroup_;
    if (graph_) graph_->SelectMAGroup(group);
    currentMAGroup_ = group;
    SetLineTool(kDrawToolNone);
    RepaintGraph();
}

void TChartCommands::ApplyVolumeMAParams() {
    if (graph_) graph_->ReloadVolumeMA();
}

// --- Ex-rights ----------------------------------------------------------------------------------

void TChartCommands::SetQuanDirection(int direction, bool repaint) {
    SetLineTool(kDrawToolNone);
    // Values other than 0 and 1 are ignored, although the drawing tool has already been ended by
    // then.
    if (direction != 0 && direction != 1) return;
    if (graph_) {
        graph_->SetQuanDirection(direction);
        // Choosing a direction also resets the manual date to 0, so a date set earlier does not
        // carry over.
        graph_->SetManualQuanDate(0);
    }
    if (repaint) RepaintGraph();
}

void TChartCommands::ToggleQuanDirection() {
    // Direction 1 becomes 0; anything else, a missing chart included, asks for 1.
    SetQuanDirection(graph_ && graph_->GetQuanDirection() == 1 ? 0 : 1, true);
}

void TChartCommands::SetAutoQuan(bool on, bool repaint) {
    if (graph_) graph_->SetAutoQuan(on);
    // The flag lets a caller that changes more than one setting leave the repaint to its last
    // step.
    if (repaint) RepaintGraph();
}

// --- Drawing tools, cursor, zoom ----------------------------------------------------------------

// A drawing tool needs the K-line chart on screen; the chart is shown first, because showing
// another view clears the tool.
void TChartCommands::SetLineTool(int tool) {
    // In the indicator-only layout every request is ignored, the one to clear the tool included.
    // Code that must clear it there calls SetDrawTool on the chart itself.
    if (!graph_ || graph_->GetWindowLayout() == kIndicatorOnlyLayout) return;
    // Clearing the tool changes neither mode nor view, which is why so many commands can begin
    // with it from any view.
    if (tool != kDrawToolNone) {
        if (graph_->GetMode() != kKLineMode) graph_->SetMode(kKLineMode);
        if (commandHub_.CurrentView() != cwtGraph) commandHub_.ShowChildWindow(cwtGraph);
    }
    graph_->SetDrawTool(tool);
}

void TChartCommands::SetCursorFollowsMouse(bool on) {
    SetLineTool(kDrawToolNone);
    if (graph_) graph_->SetCursorFollowsMouse(on);
    RepaintGraph();
}

void TChartCommands::ResetChartModes() {
    // The chart's own reset comes first, and the calls after it then put each mode into its off
    // state. They go through this object's methods so that the moving-average group kept here
    // follows too.
    if (graph_) graph_->ResetChart();
    SetIndexSuperposed(false);
    SetAutoQuan(false, true);
    SetLineTool(kDrawToolNone);
    SetCursorFollowsMouse(false);
    RepaintGraph();
}

// Serves both the zoom command and the Up key, so the repaint is posted here and not by the
// callers.
void TChartCommands::ZoomIn() {
    if (graph_) graph_->ZoomIn();
    RepaintGraph();
}

void TChartCommands::ZoomOut() {
    if (graph_) graph_->ZoomOut();
    RepaintGraph();
}

// --- Special charts -----------------------------------------------------------------------------

void TChartCommands::ShowOXChart() {
    const IShellHub* hub = commandHub_.Hub();
    // The showOXChart callback may be unset, so it is tested before the call. It receives the code
    // text and name of the shell's current security, not the one held by the chart.
    if (commandHub_.CurrentView() != cwtGraph || !showOXChart || !hub) return;
    const std::int64_t code = hub->CurrentSecurity();
    showOXChart(hub->GetCodeText(code), hub->GetSecurityName(code));
}

// Follows the same conditions as ShowOXChart, with its own callback.
void TChartCommands::ShowSiDuChart() {
    const IShellHub* hub = commandHub_.Hub();
    if (commandHub_.CurrentView() != cwtGraph || !showSiDuChart || !hub) return;
    const std::int64_t code = hub->CurrentSecurity();
    showSiDuChart(hub->GetCodeText(code), hub->GetSecurityName(code));
}

// --- Keys of the keyboard wizard ----------------------------------------------------------------

void TChartCommands::TogglePricePanel() {
    if (!OnChart()) return;
    // Shown and wanted are separate states, and each is flipped from its own value, not copied
    // from the other.
    graph_->SetPricePanelVisible(!graph_->GetPricePanelShown());
    graph_->SetPricePanelWanted(!graph_->GetPricePanelWanted());
    RepaintGraph();
}

void TChartCommands::RefreshPricePanel() {
    if (!OnChart()) return;
    graph_->RefreshPricePanel();
    RepaintGraph();
}

void TChartCommands::DeleteDrawing() {
    if (!OnChart()) return;
    graph_->DeleteSelectedDrawing();
    // The price panel is refreshed after the deletion, so that it is updated with the drawing
    // already gone.
    graph_->RefreshPricePanel();
    RepaintGraph();
}

void TChartCommands::Enter() {
    if (!OnChart()) return;
    // With a cursor on the chart, Enter opens the bar under it; without one it switches between
    // the minute and K-line charts.
    if (graph_->IsCursorShown()) {
        graph_->OpenCursorBar();
    } else {
        ToggleMinuteKLine();
    }
    RepaintGraph();
}

}  // namespace velmora

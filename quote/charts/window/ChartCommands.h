// The chart window's commands: modes, periods, layouts, indicators, ex-rights, drawing tools, keys.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include <QString>

#include "quote/charts/window/GraphHolder.h"
#include "quote/panels/CommandSink.h"
#include "quote/views/ChartControl.h"

namespace velmora {

class ICommandHub;
class IFeatureRegistry;

// The commands of the chart window (one per command hub). They act on the chart host the chart
// window hands over (nothing while there is none), switch the view through the command hub and
// hand what other features carry out (the parameter dialogs, the own stocks ...) to its command
// sink. The command hub asks about the chart through IChartControl; everything else reaches these
// commands by number (Handle).
class TChartCommands final : public IChartControl {
public:
    explicit TChartCommands(ICommandHub& commandHub);

    // The chart window's chart host (nullptr while there is none).
    void SetGraphHolder(IGraphHolder* holder) { graph_ = holder; }
    IGraphHolder* GraphHolder() const { return graph_; }
    // Adds the numbered commands this class carries out (Handle) to the registry.
    void RegisterHandlers(const std::shared_ptr<TChartCommands>& self, IFeatureRegistry& registry);
    // Carries out one of the chart's numbered commands.
    void Handle(const TCommand& command);

    // The point-and-figure and profile charts of the chart's visible bars: code text and name
    // (GB2312). The chart feature's registration sets them.
    std::function<void(const std::string& code, const std::string& name)> showOXChart;
    std::function<void(const std::string& code, const std::string& name)> showSiDuChart;
    // Tells the user something in an information box (the program sets it; none: nothing shown).
    std::function<void(const QString& text)> inform;

    // IChartControl
    TChartState State() const override;
    void SetSecurity(std::int64_t code) override;
    void RequestData() override;
    void Shown(bool changed) override;
    void EndDrawingTool() override;
    void NavigationKey(std::uint16_t key, common::TShiftState shift) override;
    bool Escape() override;

    void ShowSecurityChart(std::uint8_t mode, std::int64_t code);  // mode 4 keeps the chart's mode
    void ShowMinuteChart(std::int64_t code);
    void ShowKLineChart(std::int64_t code);
    // The minute chart of the index a typed code names ("03", "04", "50", "100", "180", "300");
    // any other text: the Shanghai composite.
    void ShowIndexChart(const std::string& typed);
    void ShowKLinePeriod(int period);
    void ToggleMinuteKLine();
    void SetKLinePeriod(int period);
    void CycleKLinePeriod();
    void SetKLineLayout(int layout);
    void SetKLineStyle(int style);
    void SetIndexSuperposed(bool on);
    void ToggleTechChip();
    void SetChipVisible(bool visible);
    void SelectTech(const std::string& name, bool showChart);
    void ShowTechParams(const std::string& name);
    void SetQuanDirection(int direction, bool repaint);
    void ToggleQuanDirection();
    void SetAutoQuan(bool on, bool repaint);
    void SetLineTool(int tool);
    void SetCursorFollowsMouse(bool on);
    void ResetChartModes();
    void ZoomIn();
    void ZoomOut();
    void ApplyVolumeMAParams();
    void ShowOXChart();
    void ShowSiDuChart();
    void SelectMAGroup(int group);
    int CurrentMAGroup() const { return currentMAGroup_; }
    // The group menu entries make their group current before they select it.
    void SetCurrentMAGroup(int group) { currentMAGroup_ = group; }
    int PreviousMAGroup() const { return previousMAGroup_; }
    void TogglePricePanel();
    void RefreshPricePanel();
    void DeleteDrawing();
    void Enter();
    void RepaintGraph();

private:
    // Cancels the hub's queued requests and asks for the chart's data.
    void RequestChartData();
    bool OnChart() const;

    ICommandHub& commandHub_;
    IGraphHolder* graph_ = nullptr;
    int currentMAGroup_ = 1;
    int previousMAGroup_ = 1;
};

}  // namespace velmora

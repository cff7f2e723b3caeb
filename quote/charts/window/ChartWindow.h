// The chart window: the chart host on a borderless MDI view, fed with the window's input.
#pragma once

#include <cstdint>
#include <memory>

#include "quote/charts/kline/HubKLineSource.h"
#include "quote/charts/minute/MinuteChartHub.h"
#include "quote/charts/window/ChartCommands.h"
#include "quote/charts/window/ChartHost.h"
#include "quote/panels/HubPanelSource.h"
#include "quote/views/ViewBase.h"

namespace velmora {

class ICommandHub;
class IHubServices;

// The view "分析图表": the chart host over the program's hub. Its parts hand their commands to the
// command hub; its own mouse gestures run the chart commands.
class TfrmGraph : public TfrmBaseMDI {
public:
    TfrmGraph(IHubServices& hub, ICommandHub& commandHub, std::shared_ptr<TChartCommands> commands,
              QWidget* parent = nullptr);
    ~TfrmGraph() override;

    void RefreshData() override;
    TGraphHolder& Holder() const { return *holder_; }
    TChartCommands& Commands() const { return commands_; }
    TPricePanelGraph* Graph() const { return &holder_->PricePanel(); }
    IPanelHub& PanelHub() const { return *panels_; }
    int LastMouseX = 0, LastMouseY = 0;

protected:
    void Paint(TCanvas& canvas) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    bool focusNextPrevChild(bool next) override;

private:
    void PostRepaint();
    // True when it opened the ex-rights record.
    bool FormDblClick();
    void BindCommands();

    // Where the chart's parts hand their commands.
    class TPartCommands final : public ICommandSink {
    public:
        explicit TPartCommands(TfrmGraph& window) : window_(window) {}
        bool Execute(const TCommand& command) override;

    private:
        TfrmGraph& window_;
    };

    IHubServices& hub_;
    ICommandHub& commandHub_;
    std::shared_ptr<TChartCommands> commandsHeld_;
    TChartCommands& commands_;
    TPartCommands partCommands_{*this};
    std::unique_ptr<THubPanelSource> panels_;
    std::unique_ptr<THubMinuteChartSource> minutes_;
    std::unique_ptr<charts::THubKLineSource> klines_;
    std::unique_ptr<THubChartRequests> requests_;
    std::unique_ptr<TGraphHolder> holder_;
    bool pressed_ = false;
    std::uint32_t quanDateBeforePress_ = 0;  // the chart's chosen adjustment before the last press
};

// Builds the chart window over the program's market data hub (a placeholder that says what is
// missing when the indicator table is).
TfrmBaseMDI* CreateChartWindow(ICommandHub& commandHub, std::shared_ptr<TChartCommands> commands);

}  // namespace velmora

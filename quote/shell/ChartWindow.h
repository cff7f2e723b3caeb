// The chart window: the chart host on a borderless MDI view, fed with the window's input.
#pragma once

#include <memory>

#include "quote/charts/kline/HubKLineSource.h"
#include "quote/charts/minute/MinuteChartHub.h"
#include "quote/panels/HubPanelSource.h"
#include "quote/shell/ChartHost.h"
#include "quote/shell/ViewBase.h"

namespace velmora {

class TControlCenter;
class TDataCenter;

class TfrmGraph : public TfrmBaseMDI {
public:
    TfrmGraph(TDataCenter& hub, TControlCenter& center, QWidget* parent = nullptr);
    ~TfrmGraph() override;

    void RefreshData() override;
    TGraphHolder& Holder() const { return *holder_; }
    TPricePanelGraph* Graph() const { return &holder_->PricePanel(); }
    IPanelHub& PanelHub() const { return *panels_; }
    int LastMouseX = 0, LastMouseY = 0;
    // Whether a key pressed now would reach the command hub (not while the text tool types).
    bool KeysGoToCommandHub() const;

protected:
    void Paint(TCanvas& canvas) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool focusNextPrevChild(bool next) override;

private:
    void PostRepaint();
    void FormDblClick();
    void BindCommands();

    TDataCenter& hub_;
    TControlCenter& center_;
    std::unique_ptr<THubPanelSource> panels_;
    std::unique_ptr<THubMinuteChartSource> minutes_;
    std::unique_ptr<charts::THubKLineSource> klines_;
    std::unique_ptr<THubChartRequests> requests_;
    std::unique_ptr<TGraphHolder> holder_;
    bool pressed_ = false;
};

// Builds the chart window over the program's market data hub.
TfrmBaseMDI* CreateChartWindow(TControlCenter& center);

}  // namespace velmora

// The chart window until the chart host exists: the chart area is a placeholder, the price panel
// graph fills its column at the right edge.
#pragma once

#include <QPointer>
#include <memory>
#include <string>

#include "quote/panels/PanelHub.h"
#include "quote/panels/PricePanelGraph.h"
#include "quote/shell/GraphHolder.h"
#include "quote/shell/ViewBase.h"

namespace velmora {

class TControlCenter;

// Keeps what the command hub sets of the chart host (mode, period, security, flags) so that the
// chart commands and F5 switch between the minute and K-line modes; the charts themselves come
// with the chart host.
class TPriceColumnHolder : public IGraphHolder {
public:
    std::function<void()> OnChanged;        // a repaint of the view
    std::function<void()> OnRequestData;    // the periodic requests of the price panel

    std::uint8_t GetMode() const override { return mode_; }
    void SetMode(std::uint8_t mode) override;
    std::uint8_t GetPeriod() const override { return period_; }
    void SetPeriod(std::uint8_t period) override;
    std::int64_t GetSecurity() const override { return security_; }
    void SetSecurity(std::int64_t code) override;
    std::string GetIndicatorName() const override { return indicator_; }
    bool GetChipVisible() const override { return chip_; }
    void SetChipVisible(bool visible) override { chip_ = visible; }
    bool GetPricePanelShown() const override { return panelShown_; }
    void SetPricePanelVisible(bool visible) override;
    bool GetPricePanelWanted() const override { return panelWanted_; }
    void SetPricePanelWanted(bool wanted) override { panelWanted_ = wanted; }
    void RequestData() override;
    void RefreshPricePanel() override { Changed(); }
    void SelectIndicator(const std::string& name) override;
    void SelectMAGroup(int) override {}
    int GetWindowLayout() const override { return layout_; }
    void SetWindowLayout(int layout) override { layout_ = layout; }
    int GetKLineStyle() const override { return style_; }
    void SetKLineStyle(int style) override { style_ = style; }
    bool GetIndexSuperposed() const override { return superposed_; }
    void SetIndexSuperposed(bool on) override { superposed_ = on; }
    bool GetAutoQuan() const override { return autoQuan_; }
    void SetAutoQuan(bool on) override { autoQuan_ = on; }
    int GetQuanDirection() const override { return quanDirection_; }
    void SetQuanDirection(int direction) override { quanDirection_ = direction; }
    void SetManualQuanDate(std::int32_t) override {}
    int GetDrawTool() const override { return drawTool_; }
    void SetDrawTool(int tool) override { drawTool_ = tool; }
    void DeleteSelectedDrawing() override {}
    bool CancelCursor() override { return true; }
    bool IsCursorShown() const override { return false; }
    void OpenCursorBar() override {}
    void GoLast() override {}
    void GoFirst() override {}
    void CursorLeft(common::TShiftState) override {}
    void CursorRight(common::TShiftState) override {}
    void ZoomIn() override {}
    void ZoomOut() override {}
    void SetCursorFollowsMouse(bool) override {}
    void ResetChart() override {}
    void ReloadVolumeMA() override {}

private:
    void Changed() {
        if (OnChanged) OnChanged();
    }
    std::uint8_t mode_ = kMinuteMode;
    std::uint8_t period_ = kFirstPeriod;
    std::int64_t security_ = 0;
    std::string indicator_;
    bool chip_ = false, panelShown_ = true, panelWanted_ = true, superposed_ = false, autoQuan_ = false;
    int layout_ = 0, style_ = 0, quanDirection_ = 0, drawTool_ = 0;
};

// The chart window (view kind cwtGraph) with its right-hand quote column. It shows the hub's
// current security, repaints when the hub's data arrive and asks for the column's data on its
// refresh timer.
class TPriceColumnView : public TfrmBaseMDI {
public:
    TPriceColumnView(std::unique_ptr<IPanelHub> hub, TControlCenter& center, QWidget* parent = nullptr);
    ~TPriceColumnView() override;

    void RefreshData() override;
    TPriceColumnHolder& Holder() { return holder_; }
    // nullptr until the first paint.
    TPricePanelGraph* Graph() const { return graph_.get(); }
    IPanelHub& PanelHub() const { return *hub_; }

protected:
    void Paint(TCanvas& canvas) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    std::int64_t Security() const;
    std::uint8_t Mode() const;
    TPricePanelActions Actions();

    std::unique_ptr<IPanelHub> hub_;
    TControlCenter& center_;
    TPriceColumnHolder holder_;
    std::unique_ptr<TPricePanelGraph> graph_;
};

// Builds the view over the program's market data hub.
TfrmBaseMDI* CreatePriceColumnView(TControlCenter& center);

}  // namespace velmora

// The widget that hosts owner-drawn panels: paints them and routes the mouse to them.
#pragma once

#include <QTimer>
#include <QWidget>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "quote/panels/Canvas.h"
#include "quote/panels/CustomDrawPanel.h"

namespace velmora {

// One host per quote window. It owns its panels, gives them its canvas, paints the visible ones
// in the order they were added, forwards each mouse and wheel event to the first visible panel
// under the point, shows that panel's cursor after a move and calls RefreshData of every data
// panel on its refresh timer.
class TPanelHost : public QWidget {
    Q_OBJECT

public:
    explicit TPanelHost(QWidget* parent = nullptr);
    ~TPanelHost() override;

    TCanvas& Canvas() { return canvas_; }

    // Creates a panel on the host's canvas; the host owns it.
    template <typename Panel, typename... Args>
    Panel& Add(Args&&... args) {
        auto panel = std::make_unique<Panel>(canvas_, std::forward<Args>(args)...);
        Panel& added = *panel;
        panels_.push_back(std::move(panel));
        return added;
    }
    int PanelCount() const { return static_cast<int>(panels_.size()); }
    TCustomDrawPanel& PanelAt(int index) const { return *panels_.at(static_cast<std::size_t>(index)); }
    // The first visible panel whose rectangle holds the point (borders excluded); nullptr if none.
    TCustomDrawPanel* PanelUnder(int x, int y) const;

    // Gives the panels their rectangles; called with the host's size on every resize.
    std::function<void(TPanelHost& host, int width, int height)> OnLayout;
    void Relayout();

    // The refresh timer; 0 stops it.
    void SetRefreshInterval(int milliseconds);
    int RefreshInterval() const;
    void RefreshData();

    // What the Qt events turn into; public so that callers without events can drive the host.
    // A host with parts of its own (the chart host's graphs) extends them.
    virtual void PaintPanels();
    virtual void RouteMouseDown(TMouseButton button, TShiftState shift, int x, int y);
    virtual void RouteMouseMove(TShiftState shift, int x, int y);
    virtual void RouteMouseUp(TMouseButton button, TShiftState shift, int x, int y);
    virtual void RouteDblClick(int x, int y);
    virtual void RouteWheel(TShiftState shift, int delta, int x, int y);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    TCanvas canvas_;
    std::vector<std::unique_ptr<TCustomDrawPanel>> panels_;
    TCustomDrawPanel* pressed_ = nullptr;  // took the last press; hears its release wherever it is
    QTimer refreshTimer_;
};

}  // namespace velmora

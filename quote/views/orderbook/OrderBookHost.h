// The widget of the Level-2 order-book view: the order-book panel and the Level-2 strip.
#pragma once

#include <functional>
#include <memory>

#include "quote/panels/Level2Window.h"
#include "quote/panels/PanelHost.h"
#include "quote/panels/PkPanelGraph.h"

namespace velmora {

// Shows the order-book panel in a column at the right edge, where the chart window shows its
// price panel, and the Level-2 strip along the bottom of the space left of it. Both follow the
// hub's current security.
class TOrderBookHost : public TPanelHost {
public:
    static constexpr int kGraphWidth = pkpanel::kLeftColumnWidth + pkpanel::kRightColumnWidth + 1;
    static constexpr int kExpandedStripSpace = 200;  // from the strip's top edge - 5 to the bottom

    explicit TOrderBookHost(IPanelHub& hub, QWidget* parent = nullptr);
    ~TOrderBookHost() override;

    // A press on the panel's "返回" button; the view goes back to what was shown before it.
    std::function<void()> OnReturn;

    // Hands a new current security of the hub to the panel and the strip; true when it changed.
    bool FollowCurrentSecurity();
    // Queues the requests of the panel (full queues) and of the strip.
    void RefreshAll();

    pkpanel::TPkPanelGraph& Graph() const { return *graph_; }
    TLevel2Window& Strip() const { return *strip_; }

    void PaintPanels() override;
    void RouteMouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
    void RouteMouseMove(TShiftState shift, int x, int y) override;
    void RouteMouseUp(TMouseButton button, TShiftState shift, int x, int y) override;
    void RouteWheel(TShiftState shift, int delta, int x, int y) override;

private:
    void Lay(int width, int height);

    IPanelHub& hub_;
    std::unique_ptr<pkpanel::TPkPanelGraph> graph_;
    TLevel2Window* strip_ = nullptr;  // owned by the host's panels
    bool graphPressed_ = false;
};

}  // namespace velmora

// The order-book view's widget: layout, paint order and mouse routing between panel and strip.
#include "quote/views/orderbook/OrderBookHost.h"

namespace velmora {

// Joins two parts that are handled differently. The strip is added to the host's panels, so
// TPanelHost paints it and routes its mouse input; the graph is held apart, so each override here
// serves it explicitly and passes the rest to the base. Both start with the hub's current
// security, and FollowCurrentSecurity moves them on together at each refresh and paint.
TOrderBookHost::TOrderBookHost(IPanelHub& hub, QWidget* parent) : TPanelHost(parent), hub_(hub) {
    const std::int64_t current = hub_.CurrentSecurity();
    graph_ = std::make_unique<pkpanel::TPkPanelGraph>(Canvas(), hub_, current);
    strip_ = &Add<TLevel2Window>(hub_);
    strip_->SetSecurity(current);
    // Lay reads the strip's PanelState, so both callbacks lay out again before the repaint.
    strip_->OnUp = [this](TCustomDrawPanel&) { Relayout(); update(); };
    strip_->OnDown = [this](TCustomDrawPanel&) { Relayout(); update(); };
    OnLayout = [this](TPanelHost&, int width, int height) { Lay(width, height); };
}

TOrderBookHost::~TOrderBookHost() = default;

void TOrderBookHost::Lay(int width, int height) {
    // In a host narrower than kGraphWidth the graph takes the full width and the strip gets a
    // width of 0.
    const int graphLeft = std::max(0, width - kGraphWidth);
    graph_->SetBoundsRect({graphLeft, 0, width, height});
    // Expanded in a height of 600, chartsBottom is 400 and the strip runs from 405 to 600.
    // Collapsed, the space follows the tab bar's height instead.
    const int chartsBottom = strip_->PanelState == kPanelCollapsed ? height - (strip_->TabBarHeight() + 2)
                                                                    : height - kExpandedStripSpace;
    strip_->SetBoundsRect({0, chartsBottom + 5, std::max(0, graphLeft - 1), height});
}

bool TOrderBookHost::FollowCurrentSecurity() {
    const std::int64_t current = hub_.CurrentSecurity();
    if (current == graph_->Key()) return false;
    graph_->SetSecurity(current);
    strip_->SetSecurity(current);
    return true;
}

void TOrderBookHost::RefreshAll() {
    // Comes first so that the requests below are for the new security.
    FollowCurrentSecurity();
    graph_->Container().RefreshData();
    RefreshData();
}

void TOrderBookHost::PaintPanels() {
    // A change of security thus shows at the next repaint, without waiting for a refresh.
    FollowCurrentSecurity();
    graph_->SetColors(TColorTheme::Create()->Colors());
    TPanelHost::PaintPanels();
    graph_->Paint();
}

void TOrderBookHost::RouteMouseDown(TMouseButton button, TShiftState shift, int x, int y) {
    // Remembered so that the release reaches the graph even when the pointer has left it; a press
    // elsewhere clears it.
    graphPressed_ = graph_->PtInGraph(x, y);
    if (graphPressed_) {
        graph_->MouseDown(this, button, shift, x, y);
        update();
        // Left to the end because the handler may put this view away; nothing of the host is used
        // after it.
        if (graph_->ReturnRequested && OnReturn) OnReturn();
        return;
    }
    TPanelHost::RouteMouseDown(button, shift, x, y);
}

void TOrderBookHost::RouteMouseMove(TShiftState shift, int x, int y) {
    if (graph_->PtInGraph(x, y)) {
        graph_->MouseMove(this, shift, x, y);
        setCursor(graph_->Cursor == crHandPoint ? Qt::PointingHandCursor : Qt::ArrowCursor);
        return;
    }
    TPanelHost::RouteMouseMove(shift, x, y);
}

void TOrderBookHost::RouteMouseUp(TMouseButton button, TShiftState shift, int x, int y) {
    // The panel's lists end a scroll-bar drag wherever the button is let go.
    if (graphPressed_ || graph_->PtInGraph(x, y)) {
        graph_->MouseUp(this, button, shift, x, y);
        graphPressed_ = false;
        update();
        return;
    }
    TPanelHost::RouteMouseUp(button, shift, x, y);
}

void TOrderBookHost::RouteWheel(TShiftState shift, int delta, int x, int y) {
    if (graph_->PtInGraph(x, y)) {
        // The graph takes only a direction, true for a negative delta, so a delta of 0 must not be
        // passed on as a turn the other way.
        if (delta != 0) graph_->MouseWheel(delta < 0, x, y);
        update();
        return;
    }
    TPanelHost::RouteWheel(shift, delta, x, y);
}

}  // namespace velmora

// The chart window's stand-in with the price panel graph in its right-hand column.
#include "quote/shell/PriceColumnView.h"

#include <QMouseEvent>
#include <atomic>

#include "quote/hub/DataCenter.h"
#include "quote/panels/HubPanelSource.h"
#include "quote/shell/ControlCenter.h"
#include "quote/shell/PlaceholderView.h"

namespace velmora {

// Shows the chart window's caption and, in the right-hand column, the price panel. The holder
// keeps mode, period, security and panel visibility, and its change callback schedules a repaint
// of the view. The panel graph needs a canvas, so it is created by the first paint that shows the
// column; until then refresh and mouse handling run without it. Chart commands reach the holder
// through the control center, where the view registers it for its lifetime unless another host is
// already there.
void TPriceColumnHolder::SetMode(std::uint8_t mode) {
    // Mode 5 is stored as kMinuteMode; other values are kept as given.
    mode_ = mode == 5 ? kMinuteMode : mode;
    Changed();
}

void TPriceColumnHolder::SetPeriod(std::uint8_t period) {
    // A period counts only in K-line mode, so a caller switching to a K-line period has to set the
    // mode first.
    if (mode_ != kKLineMode || period < kFirstPeriod || period > kLastPeriod) return;
    period_ = period;
    Changed();
}

void TPriceColumnHolder::SetSecurity(std::int64_t code) {
    if (code == security_) return;
    security_ = code;
    Changed();
}

void TPriceColumnHolder::SetPricePanelVisible(bool visible) {
    panelShown_ = visible;
    Changed();
}

void TPriceColumnHolder::RequestData() {
    if (OnRequestData) OnRequestData();
}

void TPriceColumnHolder::SelectIndicator(const std::string& name) {
    // The name is stored before SetMode, which announces the change: a listener then already finds
    // the new indicator.
    indicator_ = name;
    SetMode(kKLineMode);
}

TPriceColumnView::TPriceColumnView(std::unique_ptr<IPanelHub> hub, TControlCenter& center, QWidget* parent)
    : TfrmBaseMDI(parent), hub_(std::move(hub)), center_(center) {
    setWindowTitle(ChildWindowCaption(cwtGraph));
    setMouseTracking(true);
    holder_.OnChanged = [this] { update(); };
    holder_.OnRequestData = [this] { RefreshData(); };
    // A chart host already set (a test's) keeps its place.
    if (!center_.GraphHolder()) center_.SetGraphHolder(&holder_);
}

TPriceColumnView::~TPriceColumnView() {
    // Only the view's own holder is withdrawn. Another host stays registered, while leaving this
    // one would keep a pointer into a destroyed view.
    if (center_.GraphHolder() == &holder_) center_.SetGraphHolder(nullptr);
}

std::uint8_t TPriceColumnView::Mode() const {
    // The registered host decides the mode, and that may be another one than holder_.
    const IGraphHolder* holder = center_.GraphHolder();
    return holder ? holder->GetMode() : holder_.GetMode();
}

std::int64_t TPriceColumnView::Security() const {
    const std::int64_t current = hub_->CurrentSecurity();
    // The hub's current security wins; the holder's code serves only while the hub has none above
    // zero.
    return current > 0 ? current : holder_.GetSecurity();
}

TPricePanelActions TPriceColumnView::Actions() {
    TPricePanelActions actions;
    TControlCenter* center = &center_;
    actions.showDealDetail = [center] { center->ShowDealDetail(); };
    actions.addCustomStock = [center](std::int64_t code) { center->AddCustomStock(code); };
    actions.showBelongModul = [center] { center->ShowBelongModul(0); };
    actions.showF10 = [center](std::int64_t code) { center->ShowF10Form(code); };
    actions.chartMode = [this] { return Mode(); };
    actions.mainWindow = [this] {
        // The top-level window may not be a message receiver, for instance when the view stands
        // alone; the panel then gets kNoWindow.
        auto* main = dynamic_cast<platform::MessageReceiver*>(window());
        return main ? main->Handle() : platform::kNoWindow;
    };
    return actions;
}

void TPriceColumnView::RefreshData() {
    const std::int64_t code = Security();
    if (code <= 0) return;
    // Before the first paint there is no graph to ask, so the data is requested on every refresh;
    // afterwards only when the graph wants it.
    if (!graph_ || graph_->NeedsRefresh()) hub_->RequestPricePanelData(code);
    if (graph_) graph_->RefreshStockPanel();
    update();
}

void TPriceColumnView::Paint(TCanvas& canvas) {
    const bool column = holder_.GetPricePanelShown();
    const int chartRight = column ? width() - TPricePanelGraph::kWidth : width();
    // The chart area stays empty until the chart host draws there.
    canvas.Brush.Style = bsClear;
    canvas.Font.Color = clSilver;
    canvas.Font.Size = 12;
    canvas.Font.Style = 0;
    const QString text = ChildWindowCaption(cwtGraph) + (Mode() == kKLineMode ? QStringLiteral(" · K线")
                                                                                        : QStringLiteral(" · 分时"));
    // Centres the caption in the area left of the column: 800 pixels of chart and a 200 pixel text
    // start it at x = 300.
    canvas.TextOut((chartRight - canvas.TextWidth(text)) / 2, (height() - canvas.TextHeight(text)) / 2, text);
    if (!column) return;

    const std::int64_t code = Security();
    if (!graph_) {
        graph_ = std::make_unique<TPricePanelGraph>(canvas, *hub_, code);
        graph_->SetActions(Actions());
    } else if (graph_->Key() != code) {
        // Switched only when the code differs, so ordinary repaints keep the panel's security as
        // it is.
        graph_->SetSecurity(code);
    }
    graph_->SetColors(Colors());
    // Set on each paint, so the column follows the right edge after a resize.
    graph_->SetBoundsRect({width() - TPricePanelGraph::kWidth, 0, width(), height() - 1});
    graph_->Paint();
}

namespace {

TShiftState ShiftOf(const QMouseEvent& event) {
    TShiftState shift = 0;
    if (event.modifiers() & Qt::ShiftModifier) shift |= common::ssShift;
    if (event.modifiers() & Qt::ControlModifier) shift |= common::ssCtrl;
    if (event.modifiers() & Qt::AltModifier) shift |= common::ssAlt;
    return shift;
}

TMouseButton ButtonOf(const QMouseEvent& event) {
    if (event.button() == Qt::RightButton) return TMouseButton::mbRight;
    if (event.button() == Qt::MiddleButton) return TMouseButton::mbMiddle;
    // Buttons other than right and middle, extra mouse buttons included, count as left.
    return TMouseButton::mbLeft;
}

}  // namespace

void TPriceColumnView::mousePressEvent(QMouseEvent* event) {
    const QPoint p = event->position().toPoint();
    // Both tests are needed: the graph is missing before its first paint, and it outlives the
    // column being hidden.
    if (graph_ && holder_.GetPricePanelShown() && graph_->PtInGraph(p.x(), p.y())) {
        graph_->Handled = 0;
        graph_->MouseDown(this, ButtonOf(*event), ShiftOf(*event), p.x(), p.y());
        update();
    }
    TfrmBaseMDI::mousePressEvent(event);
}

void TPriceColumnView::mouseMoveEvent(QMouseEvent* event) {
    const QPoint p = event->position().toPoint();
    // Starting from the default brings the arrow back once the pointer leaves the panel.
    std::int16_t cursor = crDefault;
    if (graph_ && holder_.GetPricePanelShown() && graph_->PtInGraph(p.x(), p.y())) {
        graph_->MouseMove(this, ShiftOf(*event), p.x(), p.y());
        cursor = graph_->Cursor;
    }
    setCursor(cursor == crHandPoint ? Qt::PointingHandCursor : Qt::ArrowCursor);
    TfrmBaseMDI::mouseMoveEvent(event);
}

void TPriceColumnView::mouseDoubleClickEvent(QMouseEvent* event) {
    const QPoint p = event->position().toPoint();
    if (graph_ && holder_.GetPricePanelShown() && graph_->PtInGraph(p.x(), p.y())) {
        graph_->DblClick(this, p.x(), p.y());
        update();
    }
    TfrmBaseMDI::mouseDoubleClickEvent(event);
}

TfrmBaseMDI* CreatePriceColumnView(TControlCenter& center) {
    // The hub's refresh requests go to this view; the handle is known once the view exists.
    auto handle = std::make_shared<std::atomic<platform::WindowHandle>>(platform::kNoWindow);
    // Source and view need each other, so the source reads the handle through a shared cell that
    // holds kNoWindow until the view is built. The lambda's copy keeps the cell alive after this
    // function returns.
    auto source = std::make_unique<THubPanelSource>(*GetDataCenter(), [handle] { return handle->load(); });
    auto* view = new TPriceColumnView(std::move(source), center);
    handle->store(view->Handle());
    return view;
}

}  // namespace velmora

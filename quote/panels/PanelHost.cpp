// The widget that hosts owner-drawn panels.
#include "quote/panels/PanelHost.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QWheelEvent>

#include "quote/panels/ColorTheme.h"

namespace velmora {

namespace {

// Hosts owner-drawn panels on one shared canvas and turns Qt events into calls on them. An event
// handler converts position, button and modifier keys and hands them to its Route method, which
// picks the target with PanelUnder. Presses, releases, double clicks and wheel turns over a panel
// end in update(), so what a panel changed shows at the next paint event, where PaintPanels fills
// the background and redraws the visible panels. pressed_ ties a press to its release.
TShiftState ShiftOf(Qt::KeyboardModifiers modifiers) {
    TShiftState shift = 0;
    if (modifiers & Qt::ShiftModifier) shift |= common::ssShift;
    if (modifiers & Qt::AltModifier) shift |= common::ssAlt;
    if (modifiers & Qt::ControlModifier) shift |= common::ssCtrl;
    return shift;
}

TMouseButton ButtonOf(Qt::MouseButton button) {
    if (button == Qt::RightButton) return TMouseButton::mbRight;
    if (button == Qt::MiddleButton) return TMouseButton::mbMiddle;
    return TMouseButton::mbLeft;
}

}  // namespace

TPanelHost::TPanelHost(QWidget* parent) : QWidget(parent) {
    // Without tracking, Qt reports moves only while a button is held, and the cursor would not
    // follow the panel under the pointer.
    setMouseTracking(true);
    // Qt no longer clears the widget before a paint, so PaintPanels has to fill the whole area
    // itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    refreshTimer_.setTimerType(Qt::CoarseTimer);
    connect(&refreshTimer_, &QTimer::timeout, this, [this] { RefreshData(); });
}

TPanelHost::~TPanelHost() {
    pressed_ = nullptr;
    panels_.clear();
}

TCustomDrawPanel* TPanelHost::PanelUnder(int x, int y) const {
    for (const auto& panel : panels_)
        if (panel->Visible && panel->PtInPanel(x, y)) return panel.get();
    return nullptr;
}

void TPanelHost::Relayout() {
    if (OnLayout) OnLayout(*this, width(), height());
}

void TPanelHost::SetRefreshInterval(int milliseconds) {
    if (milliseconds <= 0) {
        refreshTimer_.stop();
        return;
    }
    refreshTimer_.start(milliseconds);
}

// A stopped timer still remembers its interval: after 3000 and then 0 this returns 0, not 3000.
int TPanelHost::RefreshInterval() const { return refreshTimer_.isActive() ? refreshTimer_.interval() : 0; }

void TPanelHost::RefreshData() {
    // Visibility is not checked, so hidden data panels are refreshed too.
    for (const auto& panel : panels_)
        if (auto* data = dynamic_cast<TCustomDrawDataPanel*>(panel.get())) data->RefreshData();
}

void TPanelHost::PaintPanels() {
    const auto theme = TColorTheme::Create();
    canvas_.Brush.Style = bsSolid;
    canvas_.Brush.Color = theme->Color(0);
    canvas_.FillRect(TRect{0, 0, width(), height()});
    for (const auto& panel : panels_)
        if (panel->Visible) panel->Paint();
}

void TPanelHost::RouteMouseDown(TMouseButton button, TShiftState shift, int x, int y) {
    pressed_ = PanelUnder(x, y);
    if (pressed_ != nullptr) pressed_->MouseDown(button, shift, x, y);
    update();
}

void TPanelHost::RouteMouseMove(TShiftState shift, int x, int y) {
    TCustomDrawPanel* panel = PanelUnder(x, y);
    std::int16_t cursor = crDefault;
    if (panel != nullptr) {
        panel->MouseMove(shift, x, y);
        // Read after MouseMove, because a panel may set its cursor there for the point just
        // passed.
        cursor = panel->Cursor;
    }
    setCursor(cursor == crHandPoint ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

void TPanelHost::RouteMouseUp(TMouseButton button, TShiftState shift, int x, int y) {
    TCustomDrawPanel* panel = PanelUnder(x, y);
    // The panel under the pointer hears the release first; if it also took the press, the test
    // below keeps it from hearing it twice.
    if (panel != nullptr) panel->MouseUp(button, shift, x, y);
    // A panel that took the press ends its drag or hold even when the button is let go elsewhere.
    if (pressed_ != nullptr && pressed_ != panel) pressed_->MouseUp(button, shift, x, y);
    pressed_ = nullptr;
    update();
}

void TPanelHost::RouteDblClick(int x, int y) {
    if (TCustomDrawPanel* panel = PanelUnder(x, y)) panel->DblClick(x, y);
    update();
}

void TPanelHost::RouteWheel(TShiftState shift, int delta, int x, int y) {
    TCustomDrawPanel* panel = PanelUnder(x, y);
    if (panel == nullptr || delta == 0) return;
    bool handled = false;
    panel->MouseWheel(shift, delta, TPoint{x, y}, handled);
    // A panel that leaves `handled` false gets the turn again as a direction: a delta of -120
    // calls MouseWheelDown, +120 MouseWheelUp.
    if (!handled) {
        if (delta < 0)
            panel->MouseWheelDown(shift, TPoint{x, y}, handled);
        else
            panel->MouseWheelUp(shift, TPoint{x, y}, handled);
    }
    update();
}

void TPanelHost::paintEvent(QPaintEvent*) {
    TCanvasScope scope(canvas_, *this);
    PaintPanels();
}

void TPanelHost::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    Relayout();
}

void TPanelHost::mousePressEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    RouteMouseDown(ButtonOf(event->button()), ShiftOf(event->modifiers()), at.x(), at.y());
}

void TPanelHost::mouseMoveEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    RouteMouseMove(ShiftOf(event->modifiers()), at.x(), at.y());
}

void TPanelHost::mouseReleaseEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    RouteMouseUp(ButtonOf(event->button()), ShiftOf(event->modifiers()), at.x(), at.y());
}

// Qt sends this in place of the second press, so pressed_ stays null from the first release on.
void TPanelHost::mouseDoubleClickEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    RouteDblClick(at.x(), at.y());
}

void TPanelHost::wheelEvent(QWheelEvent* event) {
    const QPoint at = event->position().toPoint();
    RouteWheel(ShiftOf(event->modifiers()), event->angleDelta().y(), at.x(), at.y());
    // Accepted even when no panel took it, so the turn does not travel on to the parent widget.
    event->accept();
}

}  // namespace velmora

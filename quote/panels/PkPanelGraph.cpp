// The order-book panel: title, container grid, snapshot hand-down and mouse routing.
#include "quote/panels/PkPanelGraph.h"

#include <exception>

#include "common/InnerCode.h"
#include "platform/GbText.h"
#include "quote/panels/ColorTheme.h"
#include "quote/panels/DrawUtils.h"

namespace velmora::pkpanel {
namespace {

// Paints a stock's order book view and passes the mouse down to its lists. TPkPanelGraph::Paint
// lays out the title and the container, copies a fresh snapshot from the hub, hands it to the
// container and paints both; TPKPanel passes the same snapshot on to its child panels and draws
// them in a grid of two columns. Colours and the security travel down the same way. Mouse events
// go from the graph to the container and on to a child by its rectangle, so they rely on the
// rectangles the last layout left.
constexpr int kPkTextColor = 11, kButtonColor = 73;

void PkPanelGraphSetFont(TCanvas& canvas, int size, TFontStyles style, TColor color) {
    canvas.Font.Name = QStringLiteral("宋体");
    canvas.Font.Size = size;
    canvas.Font.Style = style;
    canvas.Font.Color = color;
}

// The octagon of a button whose right edge is `right` and whose top line is `top`.
void DrawButton(TCanvas& canvas, int right, int top, const QString& text, const ColorBlock& colors) {
    canvas.Pen.Color = colors[kPkTextColor];
    canvas.Pen.Width = 1;
    canvas.Brush.Style = bsSolid;
    canvas.Brush.Color = colors[kButtonColor];
    const TPoint outline[] = {{right - 34, top},      {right - 6, top},       {right - 5, top + 1},
                              {right - 5, top + 16},  {right - 6, top + 17},  {right - 34, top + 17},
                              {right - 35, top + 16}, {right - 35, top + 1},  {right - 34, top}};
    // The ninth point repeats the first, so the line closes the outline; the filled shape takes
    // just the eight distinct corners.
    canvas.Polyline(outline);
    canvas.Polygon(std::span(outline, 8));
    PkPanelGraphSetFont(canvas, 10, fsBold, colors[kPkTextColor]);
    canvas.TextOut(right - 33, top + 2, text);
}

}  // namespace

// --- Title -----------------------------------------------------------------------------------------

TTitlePanel::TTitlePanel(TCanvas& canvas, IPanelHub& hub) : TCustomDrawDataPanel(canvas, hub) {
    // Measured at construction, because the graph needs the title's height to lay out before the
    // title has painted once. The current colour is passed back in, so it stays as it was.
    PkPanelGraphSetFont(canvas_, 17, 0, canvas_.Font.Color);
    height_ = canvas_.TextHeight(QStringLiteral("H")) + 5;
}

// The button is drawn from Top() + 8, and the strict comparisons leave its outline out. With right
// 400 and top 20, x from 367 to 394 and y from 29 to 44 count as the button.
bool TTitlePanel::OnButton(int x, int y) const {
    const int right = BoundsRect().Right, top = Top();
    return right - 34 < x && x < right - 5 && top + 8 < y && y < top + 25;
}

void TTitlePanel::Paint() {
    TCustomDrawDataPanel::Paint();
    FillSolidRect(canvas_, BoundsRect(), Color(kBackColor));
    common::TTickerbookItem item;
    hub_.Item(key_, item);
    drawnText_ = QString::fromStdString(platform::GbToUtf8(item.name)) + QLatin1Char(' ') + QString::fromStdString(item.code);
    // The font must be set before TextWidth below, which measures in the current font. A text 120
    // wide between 0 and 400 then starts at 200 - 60 = 140.
    PkPanelGraphSetFont(canvas_, 17, fsBold, Color(kNameColor));
    canvas_.Brush.Style = bsClear;
    const int left = Left(), right = BoundsRect().Right;
    canvas_.TextOut(left + (right - left) / 2 - canvas_.TextWidth(drawnText_) / 2, Top() + 4, drawnText_);
    DrawButton(canvas_, right, Top() + 8, QStringLiteral("返回"), colors_);
}

void TTitlePanel::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
    TCustomDrawDataPanel::MouseDown(button, shift, x, y);
    // Whichever mouse button is pressed, a hit hides the title. The graph stops routing presses to
    // it from then on, but still tests the same spot itself to raise ReturnRequested.
    if (OnButton(x, y)) Visible = false;
}

void TTitlePanel::MouseMove(TShiftState shift, int x, int y) {
    TCustomDrawDataPanel::MouseMove(shift, x, y);
    buttonCursor_ = OnButton(x, y) ? crHandPoint : crDefault;
}

// --- Container -------------------------------------------------------------------------------------

TPKPanel::TPKPanel(TCanvas& canvas, IPanelHub& hub)
    : TCustomDrawDataPanel(canvas, hub),
      buyList_(std::make_unique<TCommissionBuyPanel>(canvas, hub)),
      sellList_(std::make_unique<TCommissionSalePanel>(canvas, hub)),
      tickList_(std::make_unique<TBargainPanel>(canvas, hub)),
      cancelledBuys_(std::make_unique<TWithdrawBuyPanel>(canvas, hub)),
      cancelledSells_(std::make_unique<TWithdrawSalePanel>(canvas, hub)),
      book_(std::make_unique<TOffersPanel>(canvas, hub)) {}

TPKPanel::~TPKPanel() = default;

// The order matters to presses and the wheel: the first visible child that holds the point takes
// them. The pointers are borrowed; the container keeps ownership.
std::array<TCustomDrawDataPanel*, 6> TPKPanel::Children() const {
    return {buyList_.get(), sellList_.get(), tickList_.get(), cancelledBuys_.get(), cancelledSells_.get(), book_.get()};
}

// All children get the same snapshot, so the lists of one paint agree with each other. The order
// queues share their arrays with the hub's record, which keeps these copies cheap.
void TPKPanel::SetStockData(const TPanelQuote& quote) {
    snapshot_ = quote;
    buyList_->HandOver(quote);
    sellList_->HandOver(quote);
    tickList_->HandOver(quote);
    cancelledBuys_->HandOver(quote);
    cancelledSells_->HandOver(quote);
    book_->HandOver(quote);
}

void TPKPanel::SetColors(const ColorBlock& block) {
    TCustomDrawDataPanel::SetColors(block);
    for (TCustomDrawDataPanel* child : Children()) child->SetColors(block);
}

// Left column: asks above bids; right column: book above ticks. The upper row has a fixed height
// and the lower row takes the rest, which is zero or negative when the container is too low, so
// Paint checks the height before drawing the lower lists.
void TPKPanel::LayoutGrid() {
    const int L = Left(), T = Top(), B = BoundsRect().Bottom;
    const int lowerHeight = B - (T + kUpperRowHeight);
    sellList_->SetBoundsRect(Bounds(L, T, kLeftColumnWidth, kUpperRowHeight));
    buyList_->SetBoundsRect(Bounds(L, T + kUpperRowHeight, kLeftColumnWidth, lowerHeight));
    book_->SetBoundsRect(Bounds(L + kLeftColumnWidth, T, kRightColumnWidth, kUpperRowHeight));
    tickList_->SetBoundsRect(Bounds(L + kLeftColumnWidth, T + kUpperRowHeight, kRightColumnWidth, lowerHeight));
}

void TPKPanel::Paint() {
    TCustomDrawDataPanel::Paint();
    FillSolidRect(canvas_, BoundsRect(), Color(kBackColor));
    LayoutGrid();
    // A graph lower than the upper row leaves the lower lists no height: nothing of them shows.
    if (buyList_->Height() > 0) buyList_->Paint();
    sellList_->Paint();
    book_->Paint();
    if (tickList_->Height() > 0) tickList_->Paint();
}

void TPKPanel::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
    TCustomDrawDataPanel::MouseDown(button, shift, x, y);
    // A right press stops at the container; the lists never see it.
    if (button == TMouseButton::mbRight) return;
    for (TCustomDrawDataPanel* child : Children()) {
        if (child->Visible && child->PtInPanel(x, y)) {
            child->MouseDown(button, shift, x, y);
            return;
        }
    }
}

void TPKPanel::MouseMove(TShiftState shift, int x, int y) {
    TCustomDrawDataPanel::MouseMove(shift, x, y);
    // Reset first, so a hand cursor taken from a child does not linger once the pointer has left
    // it.
    Cursor = crDefault;
    for (TCustomDrawDataPanel* child : Children()) {
        if (child->Visible && child->PtInPanel(x, y)) {
            child->MouseMove(shift, x, y);
            Cursor = child->Cursor;
        }
    }
}

// The point is not tested against the rectangles: a drag begun in a list has to end even when the
// button is let go outside it.
void TPKPanel::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
    TCustomDrawDataPanel::MouseUp(button, shift, x, y);
    if (tickList_->Visible) tickList_->MouseUp(button, shift, x, y);
    sellList_->MouseUp(button, shift, x, y);
    buyList_->MouseUp(button, shift, x, y);
}

// With no child under the pointer the result is nullptr, and the wheel methods then leave
// `handled` untouched.
TCustomDrawDataPanel* TPKPanel::WheelTarget(TPoint mousePos) const {
    for (TCustomDrawDataPanel* child : Children())
        if (child->Visible && child->PtInPanel(mousePos.X, mousePos.Y)) return child;
    return nullptr;
}

void TPKPanel::MouseWheelDown(TShiftState shift, TPoint mousePos, bool& handled) {
    if (TCustomDrawDataPanel* child = WheelTarget(mousePos)) child->MouseWheelDown(shift, mousePos, handled);
}

void TPKPanel::MouseWheelUp(TShiftState shift, TPoint mousePos, bool& handled) {
    if (TCustomDrawDataPanel* child = WheelTarget(mousePos)) child->MouseWheelUp(shift, mousePos, handled);
}

void TPKPanel::SetSecurity(std::int64_t key) {
    TCustomDrawDataPanel::SetSecurity(key);
    for (TCustomDrawDataPanel* child : Children()) child->SetSecurity(key);
    // An open pop-up lists the orders of a level of the previous security, so it must not survive
    // the change.
    buyList_->ClosePopup();
    sellList_->ClosePopup();
}

void TPKPanel::RefreshData() {
    // One request is enough for both sides, since the reply holds the full queues of bids and
    // asks. It asks for the hub's current security, not for key_.
    if (buyList_->Visible) buyList_->RefreshData();
}

// --- Graph -----------------------------------------------------------------------------------------

std::int64_t TPkPanelGraph::ShenzhenComponentIndex() { return common::MakeInnerCode(0x399001, 0x01010102); }
std::int64_t TPkPanelGraph::ShanghaiCompositeIndex() { return common::MakeInnerCode(1, 0x01010101); }

TPkPanelGraph::TPkPanelGraph(TCanvas& canvas, IPanelHub& hub, std::int64_t key)
    : TBaseGraph(canvas, key), hub_(hub) {
    PanelHub = &hub;
    // Stays 1 until a press on the return button sets it to 0 in MouseDown.
    BoxActive = 1;
    container_ = std::make_unique<TPKPanel>(canvas, hub);
    container_->SetSecurity(key);
    title_ = std::make_unique<TTitlePanel>(canvas, hub);
    title_->SetSecurity(key);
    // Has to come last: SetColors dereferences container_ and title_, so both must exist by now.
    // It gives them the colours the base class already holds.
    SetColors(colors_);
}

TPkPanelGraph::~TPkPanelGraph() = default;

void TPkPanelGraph::SetColors(const ColorBlock& block) {
    TBaseGraph::SetColors(block);
    container_->SetColors(block);
    title_->SetColors(block);
}

void TPkPanelGraph::LoadData() {
    // An index's snapshot stays with the graph; the container is handed stocks only.
    if (hub_.IsIndex(key_)) {
        snapshot_ = hub_.Quote(key_);
    } else {
        snapshot_ = hub_.Quote(key_);
        container_->SetStockData(snapshot_);
    }
    const std::int64_t current = hub_.CurrentSecurity();
    common::TTickerbookItem item;
    // The comparison index follows the hub's current security, not key_. Item has to run first, as
    // it fills the market tested next. A stock of market 2 selects the Shenzhen index; an unknown
    // security, an index or another market selects the Shanghai one.
    const bool shenzhenStock = hub_.Item(current, item) && item.market == 2 && !hub_.IsIndex(current);
    indexSnapshot_ = hub_.Quote(shenzhenStock ? ShenzhenComponentIndex() : ShanghaiCompositeIndex());
}

void TPkPanelGraph::SetSecurity(std::int64_t key) {
    TBaseGraph::SetSecurity(key);
    container_->SetSecurity(key);
    title_->SetSecurity(key);
}

void TPkPanelGraph::Layout() {
    // The title goes first, because the container starts at its bottom edge. With drawLeft_ 1 and
    // drawRight_ 400 the title is 398 wide.
    title_->SetBoundsRect(Bounds(drawLeft_, drawTop_, drawRight_ - drawLeft_ - 1, title_->PanelHeight()));
    // Ending one pixel short of outerRect_.Right leaves room for the border line that Paint draws
    // there.
    container_->SetBoundsRect({outerRect_.Left, title_->BoundsRect().Bottom, outerRect_.Right - 1, outerRect_.Bottom});
    container_->LayoutGrid();
}

void TPkPanelGraph::Paint() {
    // Kept outside the try block, so the rectangles the mouse methods test are up to date even
    // when loading or drawing throws.
    Layout();
    try {
        LoadData();
        title_->Paint();
        container_->Paint();
        // The side lines come after the panels, whose background fill could otherwise cover them.
        // The left one lies one pixel outside outerRect_.
        canvas_.Pen.Color = colors_[kLineColor];
        canvas_.Pen.Width = 1;
        canvas_.MoveTo(outerRect_.Left - 1, outerRect_.Top);
        canvas_.LineTo(outerRect_.Left - 1, outerRect_.Bottom);
        canvas_.MoveTo(outerRect_.Right - 1, outerRect_.Top);
        canvas_.LineTo(outerRect_.Right - 1, outerRect_.Bottom);
    } catch (const std::exception&) {
        // A paint that fails shows what it drew so far; the next paint starts afresh.
    }
}

void TPkPanelGraph::MouseDown(QWidget*, TMouseButton button, TShiftState shift, int x, int y) {
    if (container_->Visible && container_->PtInPanel(x, y))
        container_->MouseDown(button, shift, x, y);
    else if (title_->Visible && title_->PtInPanel(x, y))
        title_->MouseDown(button, shift, x, y);
    // Cleared at each press, so the flag tells about the latest press alone. The test below uses
    // outerRect_ and works without the title: with Right 400 and Top 0 it accepts x from 367 to
    // 394 and y from 9 to 24.
    ReturnRequested = false;
    if (outerRect_.Right - 34 < x && x < outerRect_.Right - 5 && outerRect_.Top + 8 < y && y < outerRect_.Top + 25) {
        ReturnRequested = true;
        BoxActive = 0;
    }
}

void TPkPanelGraph::MouseMove(QWidget*, TShiftState shift, int x, int y) {
    Cursor = crDefault;
    if (container_->PtInPanel(x, y)) {
        container_->MouseMove(shift, x, y);
        Cursor = container_->Cursor;
    }
    if (title_->PtInPanel(x, y)) {
        title_->MouseMove(shift, x, y);
        // The title keeps its hand cursor apart from Cursor, so it is asked for separately, after
        // MouseMove has updated it.
        Cursor = title_->ButtonCursor();
    }
}

void TPkPanelGraph::MouseUp(QWidget*, TMouseButton button, TShiftState shift, int x, int y) {
    // Passed on wherever the pointer is, so that a list can end its drag.
    container_->MouseUp(button, shift, x, y);
}

void TPkPanelGraph::DblClick(QWidget*, int, int) {}

void TPkPanelGraph::MouseWheel(bool down, int x, int y) {
    // Local to this call: the caller does not learn whether a list used the turn.
    bool handled = false;
    if (down)
        container_->MouseWheelDown({}, {x, y}, handled);
    else
        container_->MouseWheelUp({}, {x, y}, handled);
}

}  // namespace velmora::pkpanel

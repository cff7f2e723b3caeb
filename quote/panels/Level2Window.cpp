// The Level-2 strip: tabs, collapsing, the side menu, its requests and the statistics window.
#include "quote/panels/Level2Window.h"

#include <QAction>
#include <QLabel>
#include <QVBoxLayout>

#include "quote/panels/DrawUtils.h"

namespace velmora {

// Runs a tabbed strip that shows one of three graphs under a tab bar, folds up and down, and opens
// a separate statistics window. Callbacks wired in the constructor turn tab clicks into expanding,
// collapsing, switching or requesting data, and the owner learns of a fold through OnUp and
// OnDown. Layout, which Paint calls, derives visibility and positions from the tab index, and the
// mouse handlers hit-test against its last result. All parts draw on one shared canvas. While
// collapsed, the strip neither paints a graph nor requests data.
TLevel2StatStandIn::TLevel2StatStandIn(QWidget* parent) : TLevel2StatWindowBase(parent) {
    setWindowTitle(QStringLiteral("Level-2统计数据"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Level-2统计数据"), this));
    resize(400, 300);
}

TLevel2Window::TLevel2Window(TCanvas& canvas, IPanelHub& hub)
    : TCustomDrawDataPanel(canvas, hub),
      queueGraph_(std::make_unique<TOrderQueueGraph>(canvas, hub)),
      orderRankGraph_(std::make_unique<TOrderRankingGraph>(canvas, hub)),
      dealRankGraph_(std::make_unique<TNowDealRankGraph>(canvas, hub)),
      tabs_(std::make_unique<TCustomDrawTabs>(canvas)),
      sideMenu_(std::make_unique<QMenu>()) {
    // The strip passes itself as the sender, not the graph. OnSecurityChosen is looked up at the
    // time of the call, so an owner may set it after construction.
    const auto forward = [this](TCustomDrawDataPanel&, const common::TTickerbookItem& item) {
        if (OnSecurityChosen) OnSecurityChosen(*this, item);
    };
    orderRankGraph_->OnSecurityChosen = forward;
    dealRankGraph_->OnSecurityChosen = forward;
    tabs_->OnUp = [this](TCustomDrawPanel&) { Expand(); };
    tabs_->OnDown = [this](TCustomDrawPanel&) { Collapse(); };
    tabs_->OnTabChange = [this](int oldIndex, int newIndex) { TabChanged(oldIndex, newIndex); };
    tabBarHeight_ = tabs_->TabHeight() + 3;

    sideMenu_->setSeparatorsCollapsible(true);
    const QString sides[] = {QStringLiteral("委买\\撤买\\单笔撤买排名"), QStringLiteral("委卖\\撤卖\\单笔撤卖排名")};
    for (int tag = 0; tag < 2; ++tag) {
        QAction* action = sideMenu_->addAction(sides[tag]);
        // The menu is the context object, so Qt drops the connection together with the menu.
        // Capturing tag by value gives each action its own 0 or 1.
        QObject::connect(action, &QAction::triggered, sideMenu_.get(), [this, tag] { ChooseSide(tag); });
    }
    // The order of the AddTab calls must match TTabIndex, because tab indexes are compared with
    // those constants.
    tabs_->AddTab({QStringLiteral("Level-2统计数据"), nullptr});
    tabs_->AddTab({QStringLiteral("即时成交榜"), nullptr});
    tabs_->AddTab({QStringLiteral("委托成交榜"), sideMenu_.get()});
    tabs_->AddTab({QStringLiteral("委托明细"), nullptr});
    tabs_->SetTabIndex(kQueueTab);
    // ProgramStatWindow is read when a window is wanted, so a feature that sets it after this
    // constructor has run still counts.
    CreateStatWindow = [] { return ProgramStatWindow ? ProgramStatWindow() : new TLevel2StatStandIn(); };
}

std::function<TLevel2StatWindowBase*()> TLevel2Window::ProgramStatWindow;

TLevel2Window::~TLevel2Window() {
    // The QPointer turns null when the window is destroyed elsewhere, which rules out a second
    // delete here.
    if (statWindow_ && !statWindow_->SharedByProgram()) delete statWindow_.data();
}

std::array<TCustomDrawDataPanel*, 3> TLevel2Window::Graphs() const {
    return {queueGraph_.get(), orderRankGraph_.get(), dealRankGraph_.get()};
}

void TLevel2Window::SetColors(const ColorBlock& block) {
    TCustomDrawDataPanel::SetColors(block);
    for (TCustomDrawDataPanel* graph : Graphs()) graph->SetColors(block);
    // A window created later gets its colours in ToggleStatWindow instead.
    if (statWindow_) statWindow_->SetColors(block);
}

void TLevel2Window::SetSecurity(std::int64_t key) {
    TCustomDrawDataPanel::SetSecurity(key);
    queueGraph_->SetSecurity(key);
}

void TLevel2Window::Layout() {
    canvas_.Font.Name = QStringLiteral("宋体");
    canvas_.Font.Size = 9;
    const int tab = tabs_->TabIndex();
    queueGraph_->Visible = tab == kQueueTab;
    orderRankGraph_->Visible = tab == kOrderRankTab;
    dealRankGraph_->Visible = tab == kDealRankTab;
    const int tabHeight = tabs_->TabHeight();
    tabs_->SetBoundsRect(Bounds(Left(), Top(), Width(), tabHeight));
    tabs_->Buttons = PanelState == kPanelCollapsed ? kUpButton : kDownButton;
    const int bodyTop = tabs_->BoundsRect().Bottom + 1;
    // With a height of 200 and tabs 20 high, the body is 178 high and starts 21 below Top, just
    // under the frame's top edge.
    const int bodyHeight = Height() - tabHeight - 2;
    queueGraph_->SetLeft(Left());
    queueGraph_->SetTop(bodyTop);
    queueGraph_->SetHeight(bodyHeight);
    queueGraph_->SetWidth(Width());
    const TRect body = Bounds(Left(), bodyTop, Width(), bodyHeight);
    orderRankGraph_->SetBoundsRect(body);
    dealRankGraph_->SetBoundsRect(body);
}

void TLevel2Window::Paint() {
    TCustomDrawDataPanel::Paint();
    FillSolidRect(canvas_, BoundsRect(), Color(0));
    Layout();
    const int tabHeight = tabs_->TabHeight();
    canvas_.Brush.Style = bsSolid;
    canvas_.Brush.Color = Color(3);
    canvas_.FrameRect(Bounds(Left(), Top() + tabHeight, Width(), Height() - tabHeight - 1));
    tabs_->SetColors(colors_);
    tabs_->TabColors = {Color(7), Color(3), Color(0), Color(6), Color(75)};
    tabs_->Paint();
    queueGraph_->SetColors(colors_);
    // The background and the tab bar are already drawn by now, so a collapsed strip can still be
    // opened.
    if (PanelState == kPanelCollapsed) return;
    switch (tabs_->TabIndex()) {
        case kDealRankTab: dealRankGraph_->Paint(); break;
        case kOrderRankTab: orderRankGraph_->Paint(); break;
        case kQueueTab: queueGraph_->Paint(); break;
        default: break;
    }
}

void TLevel2Window::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
    for (TCustomDrawDataPanel* graph : Graphs()) {
        if (graph->Visible && graph->PtInPanel(x, y)) {
            graph->MouseDown(button, shift, x, y);
            break;
        }
    }
    if (tabs_->PtInPanel(x, y)) tabs_->MouseDown(button, shift, x, y);
}

void TLevel2Window::MouseMove(TShiftState shift, int x, int y) {
    TCustomDrawDataPanel::MouseMove(shift, x, y);
    if (tabs_->Visible && tabs_->PtInPanel(x, y)) {
        tabs_->MouseMove(shift, x, y);
        Cursor = tabs_->Cursor;
    }
    for (TCustomDrawDataPanel* graph : Graphs()) {
        if (graph->Visible && graph->PtInPanel(x, y)) {
            graph->MouseMove(shift, x, y);
            Cursor = graph->Cursor;
            break;
        }
    }
}

void TLevel2Window::Expand() {
    // The state changes before the callback, so an owner that lays out again in OnUp sees the new
    // one.
    PanelState = kPanelExpanded;
    if (OnUp) OnUp(*this);
}

void TLevel2Window::Collapse() {
    PanelState = kPanelCollapsed;
    if (OnDown) OnDown(*this);
}

// A click on tab 3 while it is active collapses the strip, and RefreshData then returns at once.
// The same click on a collapsed strip expands it first, so the data is requested.
void TLevel2Window::TabChanged(int oldIndex, int newIndex) {
    if (PanelState == kPanelCollapsed)
        Expand();
    else if (oldIndex == newIndex)
        Collapse();
    if (newIndex != kStatTab) RefreshData();
    if (newIndex == kStatTab) {
        // The statistics tab has no body, so the previous tab becomes active again before the
        // window is toggled.
        tabs_->SetTabIndex(oldIndex);
        ToggleStatWindow();
    }
}

void TLevel2Window::ToggleStatWindow() {
    if (!statWindow_ && CreateStatWindow) {
        statWindow_ = CreateStatWindow();
        if (statWindow_) statWindow_->SetColors(colors_);
    }
    // The factory may be unset or return null, and then the click has no further effect.
    if (!statWindow_) return;
    if (statWindow_->isVisible()) {
        statWindow_->close();
    } else {
        // Changing a window flag hides a Qt widget, so show has to come after it.
        statWindow_->setWindowFlag(Qt::WindowStaysOnTopHint, true);
        statWindow_->show();
    }
}

void TLevel2Window::ChooseSide(int tag) {
    orderRankGraph_->SetRankSide(static_cast<std::uint8_t>(tag));
    tabs_->SetTabIndex(kOrderRankTab);
    if (PanelState == kPanelCollapsed)
        Expand();
    else
        hub_.RefreshActiveView();
}

void TLevel2Window::RefreshData() {
    if (PanelState == kPanelCollapsed) return;
    switch (tabs_->TabIndex()) {
        case kDealRankTab: dealRankGraph_->RefreshData(); break;
        case kOrderRankTab: orderRankGraph_->RefreshData(); break;
        case kQueueTab: hub_.RequestBestQueues(key_); break;
        default: break;
    }
}

}  // namespace velmora

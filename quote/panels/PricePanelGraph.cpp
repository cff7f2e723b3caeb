// The chart window's right-hand column: title line, stock or index container, "盘口" button.
#include "quote/panels/PricePanelGraph.h"

#include <exception>

#include "common/InnerCode.h"
#include "platform/GbText.h"
#include "quote/panels/DrawUtils.h"

namespace velmora {

// Draws the right-hand column of a chart and routes input to it. A security key is handed to the
// title and to both containers; Layout gives both containers the same rectangle and makes just one
// visible, depending on whether the key is an index. Paint runs Layout, copies a new quote from
// the hub in LoadData, then paints the title, one container, the border lines and the button.
// Mouse presses and moves go to the visible container under the point, and the button is tested
// separately afterwards.
TTitlePanel::TTitlePanel(TCanvas& canvas, IPanelHub& hub) : TCustomDrawDataPanel(canvas, hub) {
    canvas_.Font.Name = QStringLiteral("Arial");
    canvas_.Font.Size = 18;
    height_ = canvas_.TextHeight(QStringLiteral("H")) + 5;
}

void TTitlePanel::Paint() {
    TCustomDrawDataPanel::Paint();
    FillSolidRect(canvas_, BoundsRect(), Color(0));
    common::TTickerbookItem item;
    // Clearing first leaves both texts empty for a key the hub does not know, instead of keeping
    // those of the previous security.
    name_.clear();
    code_.clear();
    if (hub_.Item(key_, item)) {
        name_ = QString::fromStdString(platform::GbToUtf8(item.name)).left(32);
        code_ = QString::fromStdString(item.code);
    }
    canvas_.Font.Name = QStringLiteral("宋体");
    canvas_.Font.Size = 17;
    canvas_.Font.Style = fsBold;
    canvas_.Brush.Style = bsClear;
    canvas_.Font.Color = Color(18);
    canvas_.TextOut(Left(), Top() + 4, name_);
    canvas_.Font.Color = Color(10);
    // The name has to be measured while the bold font is still set; the code starts 8 pixels after
    // it.
    canvas_.TextOut(Left() + canvas_.TextWidth(name_) + 8, Top() + 4, code_);
    canvas_.Font.Style = 0;
}

TPricePanelGraph::TPricePanelGraph(TCanvas& canvas, IPanelHub& hub, std::int64_t key, const TChartMakers& makers)
    : TBaseGraph(canvas, key), hub_(hub) {
    PanelHub = &hub;
    BoxActive = 1;
    stock_ = std::make_unique<stockprice::TStockPrice>(canvas, hub, makers);
    index_ = std::make_unique<indexprice::TIndexPrice>(canvas, hub, makers);
    title_ = std::make_unique<TTitlePanel>(canvas, hub);
    stock_->SetSecurity(key);
    index_->SetSecurity(key);
    title_->SetSecurity(key);
    SetColors(colors_);
}

TPricePanelGraph::~TPricePanelGraph() = default;

// The sink is not owned and its pointer is kept in three places, so it must outlive its use here,
// and a change must pass through this method to keep them in step.
void TPricePanelGraph::SetCommandSink(ICommandSink* sink) {
    commands_ = sink;
    stock_->Commands = sink;
    index_->Commands = sink;
}

void TPricePanelGraph::SetChartMode(std::uint8_t mode) {
    if (mode == stock_->ChartMode && mode == index_->ChartMode) return;
    stock_->ChartMode = mode;
    index_->ChartMode = mode;
    // The trend tabs show the other chart now: it asks for its data.
    if (stock_->Visible) stock_->RefreshCharts();
    if (index_->Visible) index_->RefreshData();
}

void TPricePanelGraph::SetColors(const ColorBlock& block) {
    TBaseGraph::SetColors(block);
    stock_->SetColors(block);
    index_->SetColors(block);
    title_->SetColors(colors_);
}

// The keys must be set before Layout, which reads Key() to choose the visible container; the
// refreshes then reach the container of the new security and not that of the old one.
void TPricePanelGraph::SetSecurity(std::int64_t key) {
    TBaseGraph::SetSecurity(key);
    stock_->SetSecurity(key);
    index_->SetSecurity(key);
    title_->SetSecurity(key);
    // The container of the new security shows its small chart: it asks for its data.
    Layout();
    if (stock_->Visible) stock_->RefreshCharts();
    if (index_->Visible) index_->RefreshData();
}

void TPricePanelGraph::LoadData() {
    if (hub_.IsIndex(Key())) {
        snapshot_ = hub_.Quote(Key());
        indexSnapshot_ = snapshot_;
        return;
    }
    snapshot_ = hub_.Quote(Key());
    stock_->HandOver(snapshot_, hub_.StockDetail(Key()));
    // For a stock the reference index follows its market: Shenzhen takes the component index, and
    // every other market value falls to the Shanghai composite.
    indexSnapshot_ = hub_.Quote(snapshot_.item.market == common::kMarketShenzhen ? common::kShenzhenComponentIndex
                                                                                 : common::kShanghaiCompositeIndex);
}

void TPricePanelGraph::Layout() {
    const TRect& outer = OuterRect();
    title_->SetBoundsRect(Bounds(DrawLeft(), DrawTop(), DrawRight() - DrawLeft() - 1, title_->PanelHeight()));
    // The body ends one pixel short of the outer right edge, which leaves that column to the
    // border line Paint draws at outer.Right - 1.
    const TRect body{outer.Left, title_->BoundsRect().Bottom, outer.Right - 1, outer.Bottom};
    stock_->SetBoundsRect(body);
    index_->SetBoundsRect(body);
    const bool isIndex = hub_.IsIndex(Key());
    stock_->Visible = !isIndex;
    index_->Visible = isIndex;
}

bool TPricePanelGraph::ShowsBox() const { return stockprice::ShenzhenNonIndex(hub_, hub_.CurrentSecurity()); }

TRect TPricePanelGraph::BoxRect() const {
    const int r = OuterRect().Right, t = DrawTop();
    return {r - 35, t + 8, r - 5, t + 25};
}

bool TPricePanelGraph::OnBox(int x, int y) const {
    const int r = OuterRect().Right, t = OuterRect().Top;
    // The comparisons are strict: with the right edge at 200, x counts from 167 to 194. BoxActive
    // has to be nonzero too, so an inactive button does not react even while it is drawn.
    return r - 34 < x && x < r - 5 && t + 8 < y && y < t + 25 && BoxActive != 0 && ShowsBox();
}

void TPricePanelGraph::Paint() {
    Layout();
    try {
        LoadData();
        title_->Paint();
        common::TTickerbookItem item;
        // The container is chosen by the kind in the code table, so a key without an entry there
        // paints the stock container.
        const bool isIndexClass = hub_.Item(Key(), item) && item.kind == common::kKindIndex;
        if (isIndexClass) {
            index_->Paint();
        } else {
            stock_->Paint();
        }
        const TRect& outer = OuterRect();
        canvas_.Pen = {colors_[3], 1};
        canvas_.MoveTo(outer.Left - 1, outer.Top);
        canvas_.LineTo(outer.Left - 1, outer.Bottom);
        canvas_.MoveTo(outer.Right - 1, outer.Top);
        canvas_.LineTo(outer.Right - 1, outer.Bottom);
        if (ShowsBox()) {
            const int r = outer.Right, t = DrawTop();
            canvas_.Pen = {colors_[11], 1};
            canvas_.Brush = {colors_[73], bsSolid};
            // The last point repeats the first to close the outline, and each corner is cut by one
            // pixel, as from (r - 35, t + 9) to (r - 34, t + 8).
            const std::initializer_list<TPoint> outline = {{r - 34, t + 8},  {r - 6, t + 8},   {r - 5, t + 9},
                                                           {r - 5, t + 24},  {r - 6, t + 25},  {r - 34, t + 25},
                                                           {r - 35, t + 24}, {r - 35, t + 9},  {r - 34, t + 8}};
            canvas_.Polyline(outline);
            canvas_.Polygon(outline);
            canvas_.Font.Name = QStringLiteral("宋体");
            canvas_.Font.Style = fsBold;
            canvas_.Font.Size = 10;
            canvas_.Font.Color = colors_[11];
            canvas_.Brush.Style = bsClear;
            canvas_.TextOut(r - 33, t + 10, QStringLiteral("盘口"));
            canvas_.Font.Style = 0;
        }
    } catch (const std::exception&) {
        // A failed copy or panel paint ends this paint; the next one starts over.
    }
}

void TPricePanelGraph::MouseDown(QWidget*, TMouseButton button, TShiftState shift, int x, int y) {
    if (index_->Visible && index_->PtInPanel(x, y)) {
        index_->MouseDown(button, shift, x, y);
    } else if (stock_->Visible && stock_->PtInPanel(x, y)) {
        stock_->MouseDown(button, shift, x, y);
    }
    if (OnBox(x, y)) {
        // The sink is optional: without one no command is sent, but the button is still set
        // inactive.
        if (commands_) commands_->Execute({.id = TCommandId::HideAlertMonitor});
        SetBoxActive(0);
    }
}

void TPricePanelGraph::MouseMove(QWidget*, TShiftState shift, int x, int y) {
    Cursor = crDefault;
    if (index_->Visible && index_->PtInPanel(x, y)) {
        index_->MouseMove(shift, x, y);
        Cursor = index_->Cursor;
    } else if (stock_->Visible && stock_->PtInPanel(x, y)) {
        stock_->MouseMove(shift, x, y);
        Cursor = stock_->Cursor;
    }
    // Tested last so that the hand wins over the cursor the container has just chosen.
    if (OnBox(x, y)) Cursor = crHandPoint;
}

void TPricePanelGraph::DblClick(QWidget*, int x, int y) {
    if (index_->Visible && index_->PtInPanel(x, y)) index_->DblClick(x, y);
    if (stock_->Visible && stock_->PtInPanel(x, y)) stock_->DblClick(x, y);
}

void TPricePanelGraph::RefreshStockPanel() {
    if (stock_->Visible) stock_->RefreshData();
    if (index_->Visible) index_->RefreshData();
}

}  // namespace velmora

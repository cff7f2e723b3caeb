// The stock container of the chart window's price panel.
#include "quote/panels/StockPrice.h"

#include <QAction>
#include <QCursor>
#include <QMenu>

#include "common/InnerCode.h"
#include "quote/panels/DrawUtils.h"

namespace velmora::stockprice {

// Assembles the stock container: quote book and market data on top, a body chosen by tab below
// them, and the tab strip at the bottom. HandOver and SetSecurity push data and key down to the
// child panels. Each Paint first runs LayoutPanels, which derives visibility and bounds from the
// tab, the chart mode and the lists' expanded state, and then draws what is visible. The mouse
// methods route by the flags and bounds of the last layout, so a change made between paints shows
// at the next one. The check for a Shenzhen non-index decides whether the related tab exists.
bool ShenzhenNonIndex(const IPanelHub& hub, std::int64_t code) {
    common::TTickerbookItem item;
    return code > 0 && hub.Item(code, item) && item.market == common::kMarketShenzhen && !hub.IsIndex(code);
}

namespace {

// The order must match TStockTab, since the strip's index is compared with the enum values. These
// seven captions fill 0 to 6 and leave 7 for the related tab.
constexpr const char* kTabCaptions[] = {"细", "笔", "指", "势", "筹", "财", "统"};
constexpr const char* kRelatedCaption = "关";

}  // namespace

TStockPrice::TStockPrice(TCanvas& canvas, IPanelHub& hub, const TChartMakers& makers)
    : TCustomDrawDataPanel(canvas, hub) {
    book_ = std::make_unique<TOffersPanel>(canvas, hub);
    marketData_ = std::make_unique<TMarketDataPanel>(canvas, hub);
    ticks_ = std::make_unique<TTransactionPanel>(canvas, hub);
    ticks_->Mode = TTransactionPanel::kTickMode;
    // A collapsed list offers the up button and an expanded one the down button; the expand and
    // restore methods change button and state together.
    ticks_->Buttons = kUpButton;
    ticks_->PanelState = kPanelCollapsed;
    ticks_->OnUp = [this](TCustomDrawPanel&) { ExpandTicks(); };
    ticks_->OnDown = [this](TCustomDrawPanel&) { RestoreTicks(); };
    mergedTicks_ = std::make_unique<TTransactionPanel>(canvas, hub);
    mergedTicks_->Mode = TTransactionPanel::kMergeMode;
    mergedTicks_->Buttons = kUpButton;
    mergedTicks_->PanelState = kPanelCollapsed;
    mergedTicks_->OnUp = [this](TCustomDrawPanel&) { ExpandMergedTicks(); };
    mergedTicks_->OnDown = [this](TCustomDrawPanel&) { RestoreMergedTicks(); };
    indexMinute_ = std::make_unique<TIndexMinute>(canvas, hub, makers);
    stockMinute_ = std::make_unique<TStockMinute>(canvas, hub, makers);
    stockHistory_ = std::make_unique<TStockHistory>(canvas, hub, makers);
    transStat_ = std::make_unique<TTransStat>(canvas, hub);
    finance_ = std::make_unique<TFinancePanel>(canvas, hub);
    related_ = std::make_unique<TRelationStockPanel>(canvas, hub);
    tabs_ = std::make_unique<TCustomDrawTabs>(canvas);
    tabs_->TabStyle = 1;
    for (const char* caption : kTabCaptions) tabs_->AddTab({QString::fromUtf8(caption)});
    tabs_->SetTabIndex(kTabTicks);
    // Nothing shows until the first layout picks the body of the active tab.
    for (TCustomDrawPanel* panel : std::initializer_list<TCustomDrawPanel*>{
             ticks_.get(), mergedTicks_.get(), indexMinute_.get(), stockMinute_.get(), stockHistory_.get(),
             transStat_.get(), finance_.get(), related_.get()})
        panel->Visible = false;
    BuildPopupMenu();
}

// Defined here, where QMenu is a complete type; the header only declares it, and the unique_ptr
// needs the full type to delete the menu.
TStockPrice::~TStockPrice() = default;

void TStockPrice::BuildPopupMenu() {
    popupMenu_ = std::make_unique<QMenu>();
    struct Item {
        const char* caption;
        int tag;
    };
    for (const Item& item : {Item{"加入到自选股", kMenuAddCustom}, Item{"所属板块", kMenuBelongModul},
                             Item{"个股资料[F9]", kMenuF10}}) {
        QAction* action = popupMenu_->addAction(QString::fromUtf8(item.caption));
        action->setData(item.tag);
        // The tag is copied into the lambda because the item ends with the loop. The captured
        // container owns the menu and so outlives its actions.
        QObject::connect(action, &QAction::triggered, [this, tag = item.tag] { MenuItemClick(tag); });
    }
}

// Each action is optional, and an unset one makes its menu item do nothing. Adding to the list and
// opening the stock's data act on the panel's own key_.
void TStockPrice::MenuItemClick(int tag) {
    switch (tag) {
        case kMenuAddCustom:
            if (Actions.addCustomStock) Actions.addCustomStock(key_);
            break;
        case kMenuBelongModul:
            if (Actions.showBelongModul) Actions.showBelongModul();
            break;
        case kMenuF10:
            if (Actions.showF10) Actions.showF10(key_);
            break;
        default:
            break;
    }
}

// Asks about the hub's current security, not about key_.
bool TStockPrice::ShenzhenNonIndexCurrent() const { return ShenzhenNonIndex(hub_, hub_.CurrentSecurity()); }

// Has to run before Paint, or the children draw the previous snapshot. The index chart is not fed
// here, because it shows another security and fetches its own quote in PaintIndexMinute.
void TStockPrice::HandOver(const TPanelQuote& quote, const TPanelStockDetail& detail) {
    snapshot_ = quote;
    finance_->HandOver(quote, detail);
    marketData_->HandOver(quote);
    book_->HandOver(quote);
    ticks_->HandOver(quote, detail);
    mergedTicks_->HandOver(quote, detail);
    transStat_->HandOver(detail);
    related_->HandOver(detail);
}

// Hidden panels get the key too, so a later tab change finds them on the right security. The
// Visible flags tested at the end are those of the last layout.
void TStockPrice::SetSecurity(std::int64_t key) {
    TCustomDrawDataPanel::SetSecurity(key);
    for (TCustomDrawDataPanel* panel : std::initializer_list<TCustomDrawDataPanel*>{
             book_.get(), marketData_.get(), ticks_.get(), mergedTicks_.get(), finance_.get(), transStat_.get(),
             related_.get(), indexMinute_.get(), stockMinute_.get(), stockHistory_.get()})
        panel->SetSecurity(key);
    // Asked for only while shown: the statistics tab asks when it is chosen.
    if (transStat_->Visible) transStat_->RefreshData();
    if (related_->Visible) related_->RefreshData();
}

void TStockPrice::RefreshData() {
    if (transStat_->Visible) transStat_->RefreshData();
    if (related_->Visible) related_->RefreshData();
}

void TStockPrice::SetColors(const ColorBlock& block) {
    TCustomDrawDataPanel::SetColors(block);
    for (TCustomDrawPanel* panel : std::initializer_list<TCustomDrawPanel*>{
             book_.get(), marketData_.get(), ticks_.get(), mergedTicks_.get(), finance_.get(), tabs_.get(),
             transStat_.get(), related_.get()})
        panel->SetColors(colors_);
    indexMinute_->SetColors(block);
    stockMinute_->SetColors(block);
    stockHistory_->SetColors(block);
}

// The steps build on each other: first the tabs that exist, then visibility, then bounds from top
// to bottom, each taken from the panel above.
void TStockPrice::LayoutPanels() {
    const bool related = ShenzhenNonIndexCurrent();
    // The tab count itself records whether the related tab is there: 7 without it, 8 with it.
    // Repeated layouts therefore neither add nor delete it twice.
    if (related && tabs_->GetTabCount() == kTabRelated) tabs_->AddTab({QString::fromUtf8(kRelatedCaption)});
    if (!related && tabs_->GetTabCount() == kTabRelated + 1) tabs_->DeleteTab(kTabRelated);

    const int tab = tabs_->TabIndex();
    // The chip tab has no body here. The flags stay as they were, so the body of the previous tab
    // remains while the main window is told to switch its chip view.
    if (tab != kTabChip) {
        ticks_->Visible = tab == kTabTicks;
        mergedTicks_->Visible = tab == kTabMergedTicks;
        finance_->Visible = tab == kTabFinance;
        related_->Visible = tab == kTabRelated && related;
        indexMinute_->Visible = tab == kTabIndex;
        // The trend tab shows the chart that the main window is not showing: the minute chart in
        // K-line mode, the history chart in minute mode.
        const std::uint8_t mode = Actions.ChartMode();
        if (mode == kChartKLineMode) {
            stockHistory_->Visible = false;
            stockMinute_->Visible = tab == kTabTrend;
        } else if (mode == kChartMinuteMode) {
            stockMinute_->Visible = false;
            stockHistory_->Visible = tab == kTabTrend;
        }
        transStat_->Visible = tab == kTabStatistics;
    }

    const int tabHeight = tabs_->TabHeight();
    // The strip ends 2 pixels above the container's bottom: with top 0, height 600 and a tab
    // height of 20 it spans 578 to 598.
    tabs_->SetBoundsRect({Left(), Top() + Height() - tabHeight - 2, Left() + Width(), Top() + Height() - 2});

    // Statistics and related securities take all the room above the strip. The early return keeps
    // the code below from showing the book and market data again.
    if (transStat_->Visible || related_->Visible) {
        book_->Visible = false;
        marketData_->Visible = false;
        TCustomDrawPanel& shown = transStat_->Visible ? static_cast<TCustomDrawPanel&>(*transStat_) : *related_;
        shown.SetBoundsRect({Left(), Top(), Left() + Width(), Top() + Height() - tabHeight});
        return;
    }
    book_->Visible = true;
    marketData_->Visible = true;
    const int bookHeight = book_->RequiredHeight();
    book_->SetBoundsRect({Left(), Top(), Left() + Width(), Top() + bookHeight});
    marketData_->SetBoundsRect(
        {Left(), book_->BoundsRect().Bottom, Left() + Width(), book_->BoundsRect().Bottom + marketData_->RequiredHeight()});

    // An expanded list hides the market data and takes over its room.
    for (TTransactionPanel* list : {ticks_.get(), mergedTicks_.get()})
        if (list->Visible && list->PanelState == kPanelExpanded) marketData_->Visible = false;
    if (finance_->Visible) marketData_->Visible = true;

    // With a book from 0 to 200 and market data 120 high, the body starts at 320, or at 200 when
    // the market data is hidden.
    const int bodyTop = marketData_->Visible ? marketData_->BoundsRect().Bottom : book_->BoundsRect().Bottom;
    // The body reaches one pixel left of the container and one pixel into the strip, which is
    // painted last and so covers the overlap.
    const TRect body{Left() - 1, bodyTop, Left() + Width(), tabs_->Top() + 1};
    for (TCustomDrawPanel* panel : std::initializer_list<TCustomDrawPanel*>{
             ticks_.get(), mergedTicks_.get(), finance_.get(), indexMinute_.get(), stockMinute_.get(),
             stockHistory_.get()})
        if (panel->Visible) panel->SetBoundsRect(body);
}

// Shows the index of the stock's market: the composite for Shanghai, the component index for
// Shenzhen. An unknown security or another market leaves the chart untouched.
void TStockPrice::PaintIndexMinute() {
    common::TTickerbookItem item;
    if (!hub_.Item(key_, item)) return;
    std::int64_t index = 0;
    if (item.market == common::kMarketShanghai) index = common::kShanghaiCompositeIndex;
    if (item.market == common::kMarketShenzhen) index = common::kShenzhenComponentIndex;
    if (index == 0) return;
    // Replaces the stock's key that SetSecurity passed to this chart, so it has to be set again
    // before the quote and the day.
    indexMinute_->SetSecurity(index);
    indexMinute_->HandOver(hub_.Quote(index));
    indexMinute_->ShowDay(hub_.TradeDate());
}

void TStockPrice::Paint() {
    TCustomDrawDataPanel::Paint();
    FillSolidRect(canvas_, BoundsRect(), Color(0));
    tabs_->TabColors = {Color(7), Color(3), Color(0), Color(6), Color(75)};
    // Must come before any child is painted, since it settles which are visible and where they
    // lie.
    LayoutPanels();
    for (TCustomDrawPanel* panel : std::initializer_list<TCustomDrawPanel*>{
             book_.get(), marketData_.get(), ticks_.get(), mergedTicks_.get(), finance_.get(), transStat_.get(),
             related_.get()})
        if (panel->Visible) panel->Paint();
    if (indexMinute_->Visible) PaintIndexMinute();
    if (stockMinute_->Visible) {
        stockMinute_->Paint();
        stockMinute_->ShowDay(hub_.TradeDate());
    }
    if (stockHistory_->Visible) {
        // The history chart is prepared for the stock's key before it is drawn.
        stockHistory_->PrepareChart(key_);
        stockHistory_->Paint();
    }
    tabs_->Paint();
}

void TStockPrice::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
    TCustomDrawDataPanel::MouseDown(button, shift, x, y);
    // The right button only opens the menu: no panel receives the press and the tab cannot change.
    if (button == TMouseButton::mbRight) {
        popupMenu_->popup(QCursor::pos());
        return;
    }
    // Only the first visible panel under the pointer gets the press. The strip is tried last, so
    // where body and strip overlap the body wins.
    bool routed = false;
    for (TCustomDrawPanel* panel : std::initializer_list<TCustomDrawPanel*>{
             book_.get(), ticks_.get(), mergedTicks_.get(), transStat_.get(), related_.get()}) {
        if (!routed && panel->Visible && panel->PtInPanel(x, y)) {
            panel->MouseDown(button, shift, x, y);
            routed = true;
        }
    }
    if (!routed && tabs_->PtInPanel(x, y)) tabs_->MouseDown(button, shift, x, y);
    // The statistics just chosen are asked for at once, not at the next periodic refresh.
    if (tabs_->TabIndex() == kTabStatistics && !transStat_->Visible) transStat_->RefreshData();
    // Sent after every press except the right button's, even when the tab stays the same: 1 for
    // the chip tab, 0 for any other. The profile keeps the same choice.
    const bool chip = tabs_->TabIndex() == kTabChip;
    if (Actions.mainWindow) platform::SendMessage(Actions.mainWindow(), kChipViewMessage, 1, chip ? 1 : 0);
    profile_.SetShowPriceVolume(chip);
}

// There is no early exit: each visible panel under the pointer gets the move, and the last one in
// the list sets the cursor. The reset at the start drops the cursor of a panel the pointer has
// left.
void TStockPrice::MouseMove(TShiftState shift, int x, int y) {
    Cursor = crDefault;
    for (TCustomDrawPanel* panel : std::initializer_list<TCustomDrawPanel*>{
             tabs_.get(), finance_.get(), marketData_.get(), book_.get(), ticks_.get(), mergedTicks_.get(),
             transStat_.get(), related_.get()}) {
        if (panel->Visible && panel->PtInPanel(x, y)) {
            panel->MouseMove(shift, x, y);
            Cursor = panel->Cursor;
        }
    }
}

// Visible lists get the release wherever it happens, so a press begun inside one can end outside
// it.
void TStockPrice::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
    TCustomDrawDataPanel::MouseUp(button, shift, x, y);
    if (ticks_->Visible) ticks_->MouseUp(button, shift, x, y);
    if (mergedTicks_->Visible) mergedTicks_->MouseUp(button, shift, x, y);
}

void TStockPrice::MouseWheelDown(TShiftState shift, TPoint mousePos, bool& handled) {
    for (TTransactionPanel* list : {ticks_.get(), mergedTicks_.get()})
        if (list->Visible && list->PtInPanel(mousePos.X, mousePos.Y)) list->MouseWheelDown(shift, mousePos, handled);
}

void TStockPrice::MouseWheelUp(TShiftState shift, TPoint mousePos, bool& handled) {
    for (TTransactionPanel* list : {ticks_.get(), mergedTicks_.get()})
        if (list->Visible && list->PtInPanel(mousePos.X, mousePos.Y)) list->MouseWheelUp(shift, mousePos, handled);
}

void TStockPrice::DblClick(int x, int y) {
    for (TTransactionPanel* list : {ticks_.get(), mergedTicks_.get()}) {
        if (list->Visible && list->PtInPanel(x, y)) {
            if (Actions.showDealDetail) Actions.showDealDetail();
            return;
        }
    }
}

// Only state changes here; the next layout reads it, hides the market data and enlarges the list.
void TStockPrice::ExpandTicks() {
    ticks_->Buttons = kDownButton;
    ticks_->PanelState = kPanelExpanded;
}

void TStockPrice::RestoreTicks() {
    ticks_->Buttons = kUpButton;
    ticks_->PanelState = kPanelCollapsed;
}

// Each list keeps its own state, so expanding this one leaves the plain tick list as it was.
void TStockPrice::ExpandMergedTicks() {
    mergedTicks_->Buttons = kDownButton;
    mergedTicks_->PanelState = kPanelExpanded;
}

void TStockPrice::RestoreMergedTicks() {
    mergedTicks_->Buttons = kUpButton;
    mergedTicks_->PanelState = kPanelCollapsed;
}

}  // namespace velmora::stockprice

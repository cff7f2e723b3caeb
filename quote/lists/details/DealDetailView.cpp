// The deal details window: its three pages, their requests, the scroll bars that follow the newest
// rows, keys, wheel and mouse.
#include "quote/lists/details/DealDetailView.h"

#include <QMouseEvent>
#include <QWheelEvent>
#include <algorithm>

#include "common/ClientMessages.h"
#include "common/Hintwisp.h"
#include "quote/hub/TimeUtil.h"
#include "quote/lists/details/DetailRows.h"
#include "quote/lists/details/DetailViewInput.h"

namespace velmora {

// Shows the deals of the current security on three pages: ticks beside price levels, a replay
// table, and cancelled buys beside cancelled sells. Five tables share two scroll bars, and page_
// decides which tables are live, what RefreshData requests and which Build method Paint runs.
// While the view is active, each paint reads the source again, lets SyncScrollBar settle the first
// row and then fetches rows from there. Keys, wheel and mouse set browsing_ so that the coming
// build keeps the user's position instead of jumping to the newest rows.
TfrmDetail::TfrmDetail(std::unique_ptr<IDetailSource> source, ICommandSink* commands, QWidget* parent)
    : TfrmBaseMDI(parent), source_(std::move(source)), commands_(commands) {
    setWindowTitle(QStringLiteral("成交明细"));
    setMouseTracking(true);
    TCanvas& canvas = ViewCanvas();
    LayoutRects();
    tables_[kTickTable] = std::make_unique<TBaseF1Graph>(canvas, kTickTable, leftTable_);
    tables_[kPriceLevelTable] = std::make_unique<TBaseF1Graph>(canvas, kPriceLevelTable, rightTable_);
    tables_[kReplayTable] = std::make_unique<TBaseF1Graph>(canvas, kReplayTable, leftTable_);
    tables_[kCancelBuyTable] = std::make_unique<TBaseF1Graph>(canvas, kCancelBuyTable, leftTable_);
    tables_[kCancelSellTable] = std::make_unique<TBaseF1Graph>(canvas, kCancelSellTable, rightTable_);
    for (auto& table : tables_) table->scheme = Colors();

    pageTabs_ = std::make_unique<TCustomDrawTabs>(canvas);
    for (const char* caption : {"成交明细", "盘口还原", "撤单明细"}) pageTabs_->AddTab({QString::fromUtf8(caption)});
    pageTabs_->SetBoundsRect(Bounds(0, 5, 200, 15));
    pageTabs_->Control = this;
    // Tabs count from 0 and pages from 1.
    pageTabs_->OnTabChange = [this](int, int chosen) { SetPage(chosen + 1); };
    chartTabs_ = std::make_unique<TCustomDrawTabs>(canvas);
    for (const char* caption : {"分时图", "K线图"}) chartTabs_->AddTab({QString::fromUtf8(caption)});
    chartTabs_->SetBoundsRect(Bounds(width() - 300, 5, 200, 15));
    chartTabs_->Control = this;
    chartTabs_->OnTabChange = [this](int, int chosen) {
        // Without a command sink the chart tabs open nothing. The security is read at the moment
        // of the click, so the chart follows the current one.
        if (!commands_) return;
        const std::int64_t code = source_->CurrentSecurity();
        commands_->Execute({.id = chosen == 0 ? TCommandId::ShowMinuteChart : TCommandId::ShowKLineChart, .code = code});
    };

    leftBar_ = std::make_unique<TDrawScrollBar>(canvas);
    rightBar_ = std::make_unique<TDrawScrollBar>(canvas);
    for (TDrawScrollBar* bar : {leftBar_.get(), rightBar_.get()}) {
        // Range and position are set before OnChange is attached, so no refresh is posted during
        // construction.
        bar->SetMax(0);
        bar->SetPosition(0);
        bar->OnChange = [this](TCustomDrawPanel&) { ScrollChanged(); };
    }
    leftBar_->SetBoundsRect(leftBarRect_);
    rightBar_->SetBoundsRect(rightBarRect_);
}

TfrmDetail::~TfrmDetail() = default;

TBaseF1Graph& TfrmDetail::LeftTable() const {
    if (page_ == 2) return *tables_[kReplayTable];
    if (page_ == 3) return *tables_[kCancelBuyTable];
    return *tables_[kTickTable];
}

// Page 2 has no right table, so callers must be ready for null.
TBaseF1Graph* TfrmDetail::RightTable() const {
    if (page_ == 1) return tables_[kPriceLevelTable].get();
    if (page_ == 3) return tables_[kCancelSellTable].get();
    return nullptr;
}

// Null when the focus is on the right side of page 2; the key and wheel handlers then do nothing.
TBaseF1Graph* TfrmDetail::FocusedTable() const { return leftFocus_ ? &LeftTable() : RightTable(); }

void TfrmDetail::SetPage(int page) {
    if (page >= 1 && page <= 3) {
        page_ = page;
        pageTabs_->SetTabIndex(page - 1);
    } else {
        // A number outside 1 to 3 means the page is taken from the tab strip: with its third tab
        // chosen, SetPage(0) gives page 3.
        page_ = pageTabs_->TabIndex() + 1;
    }
    TBaseF1Graph& left = LeftTable();
    leftBar_->SetMax(left.GetRowCount());
    // The left bar serves three tables in turn, so it has to take over the row count and first row
    // of the table now shown. Otherwise the new page would open at the old page's position.
    leftBar_->SetPosition(left.topRow);
    if (TBaseF1Graph* right = RightTable()) {
        rightBar_->SetMax(right->GetRowCount());
        rightBar_->SetPosition(right->topRow);
    }
    // Comes last because the layout depends on page_, and only the tables of the shown page are
    // given bounds.
    FormResize();
}

// Asks only for what the current page shows. The replies are not handled here; the Build methods
// read whatever the source holds at the next paint.
void TfrmDetail::RefreshData() {
    if (!ViewActive()) return;
    const std::int64_t code = source_->CurrentSecurity();
    switch (page_) {
        case 1:
            source_->RequestPriceLevelDeals(code);
            source_->RequestTicks(kNewestTicks, -1, false, code);
            break;
        case 2: source_->RequestTicks(kNewestTicks, -1, false, code); break;
        case 3: source_->RequestCancelDetails(code); break;
        default: break;
    }
}

// Fits a bar and its table to n rows, either following the newest rows or leaving the user's place
// alone. With 20 visible rows, a maximum of 99 and position 80, the distance of 19 counts as
// following: if n grows to 103, the maximum becomes 102 and the position 83, showing rows 83 to
// 102. At position 50 the distance is 49, so only the range grows.
void TfrmDetail::SyncScrollBar(int n, TBaseF1Graph& table, TDrawScrollBar& bar) {
    const int visible = table.VisibleRows();
    if (bar.Max() - bar.Position() > visible || browsing_) {
        // The user has scrolled away from the newest rows: the table stays where it is.
        bar.SetMax(n - 1);
        table.topRow = bar.Position();
    } else if (n - bar.Max() > visible - table.PaintedRows()) {
        // More new rows than free lines: the newest ones come into view.
        bar.SetMax(n - 1);
        bar.SetPosition(n - visible);
        table.topRow = bar.Position();
    } else {
        // The new rows still fit into the free lines below, so only the range changes and the
        // table does not move.
        bar.SetMax(n - 1);
    }
    // n - visible is negative when there are fewer rows than lines: 10 rows on 20 lines would ask
    // for row -10.
    if (table.topRow < 0) table.topRow = 0;
}

void TfrmDetail::LayoutRects() {
    const QRect c = rect();
    const int left = c.left(), top = c.top(), right = c.left() + c.width(), bottom = c.top() + c.height();
    if (page_ == 2) {
        // Page 2 has one table with margins of 100 on both sides: a width of 1000 puts it at 100
        // to 900 and its bar at 901 to 916.
        leftTable_ = TRect{left + 100, top + 15, right - 100, bottom};
        leftBarRect_ = TRect{leftTable_.Right + 1, leftTable_.Top + 40, leftTable_.Right + 16, bottom - 1};
        // Empty rectangles keep the places of another page's right table and bar from lingering.
        rightTable_ = rightBarRect_ = TRect{};
        return;
    }
    leftTable_ = TRect{left, top + 20, Half(right - left) - 16, bottom};
    leftBarRect_ = TRect{leftTable_.Right + 1, leftTable_.Top + 40, leftTable_.Right + 16, bottom - 1};
    rightTable_ = TRect{leftBarRect_.Right + 1, top + 20, right - 16, bottom};
    rightBarRect_ = TRect{rightTable_.Right + 1, rightTable_.Top + 40, rightTable_.Right + 16, bottom - 1};
}

void TfrmDetail::FormResize() {
    LayoutRects();
    chartTabs_->SetBoundsRect(Bounds(width() - 100, 5, 200, 15));
    pageTabs_->Visible = source_->HasCodeTable();
    // The order matters: the page step of the bar is read only once the table has its new bounds
    // and columns.
    auto place = [](TBaseF1Graph& table, const TRect& rect, TDrawScrollBar& bar, const TRect& barRect) {
        table.SetBoundsRect(rect);
        table.BuildColumns();
        bar.SetLargeChange(table.VisibleRows());
        bar.SetBoundsRect(barRect);
    };
    // Tables of the other pages keep their old bounds; SetPage comes through here again before
    // they are shown.
    place(LeftTable(), leftTable_, *leftBar_, leftBarRect_);
    if (TBaseF1Graph* right = RightTable()) place(*right, rightTable_, *rightBar_, rightBarRect_);
    update();
}

void TfrmDetail::resizeEvent(QResizeEvent* event) {
    TfrmBaseMDI::resizeEvent(event);
    FormResize();
}

void TfrmDetail::Activate() {
    if (commands_) commands_->Execute({.id = TCommandId::HideAlertMonitor});
    // The next build jumps to the newest rows.
    for (TDrawScrollBar* bar : {leftBar_.get(), rightBar_.get()}) {
        // With both values at 0 the distance from the end is 0, so SyncScrollBar does not take the
        // user for scrolled away, unless browsing_ is set.
        bar->SetMax(0);
        bar->SetPosition(0);
    }
    TfrmBaseMDI::Activate();
}

void TfrmDetail::Paint(TCanvas& canvas) {
    try {
        for (auto& table : tables_) table->scheme = Colors();
        // An inactive view redraws its last rows without asking the source.
        if (!ViewActive()) {
            PaintTables();
        } else if (page_ == 1) {
            BuildTickPage();
        } else if (page_ == 2) {
            BuildReplayPage();
        } else {
            BuildCancelPage();
        }
        const ColorBlock& colors = Colors();
        // Read again at each paint, so the strip appears once the source has a code table, without
        // waiting for a resize.
        pageTabs_->Visible = source_->HasCodeTable();
        pageTabs_->TabColors = {colors[7], colors[0], colors[0], colors[15], colors[0]};
        chartTabs_->TabColors = {colors[0], colors[0], colors[0], colors[15], colors[0]};
        if (pageTabs_->Visible) pageTabs_->Paint();
        chartTabs_->Paint();
    } catch (...) {
        // A half-drawn window is repainted whole at the next paint.
    }
    (void)canvas;
}

void TfrmDetail::PaintTables() {
    LeftTable().Paint();
    leftBar_->Paint();
    if (TBaseF1Graph* right = RightTable()) {
        right->Paint();
        rightBar_->Paint();
    }
}

void TfrmDetail::BuildTickPage() {
    TBaseF1Graph& ticks = *tables_[kTickTable];
    TBaseF1Graph& levels = *tables_[kPriceLevelTable];
    const std::int64_t code = source_->CurrentSecurity();
    std::vector<TL2FullTrans> window;
    std::int32_t total = 0;
    // This first call is only for the total; the tick it returns is thrown away. The total is
    // needed to settle topRow, which the real fetch below starts from.
    source_->GetTicks(window, total, 1, 1, code);
    SyncScrollBar(total, ticks, *leftBar_);
    const TDealSnapshot snapshot = source_->DealSnapshot(code);
    const int decimals = PriceDecimals(snapshot.kind);
    std::int32_t ignored = 0;
    window.clear();
    // Fetches the visible rows plus one, from the settled first row. Its total is ignored so that
    // bar, row limit and rows all rest on the same count.
    source_->GetTicks(window, ignored, ticks.VisibleRows() + 1, ticks.topRow, code);

    ticks.titleText = snapshot.name + ":: 逐笔成交明细";
    ticks.rowLimit = total - 1;
    ticks.rows = TickRows(window, ticks.VisibleRows() + 1, decimals, Colors());

    levels.titleText = snapshot.name + ":: 分价成交明细";
    levels.rowLimit = static_cast<int>(snapshot.priceLevels.Size()) - 1;
    // The rows sorted by price stay as long as no reply replaced the list.
    const bool sameLevels = snapshot.priceLevels.SharesWith(shownLevels_) && snapshot.prevClose == shownPrevClose_ &&
                            decimals == shownDecimals_ && Colors() == shownColors_;
    if (!sameLevels) {
        levels.rows = PriceLevelRows(snapshot.priceLevels, snapshot.prevClose, decimals, Colors());
        // Freshly built rows are not yet in price order, so each rebuild sorts them again.
        levels.SortByColumn(0);
        shownLevels_ = snapshot.priceLevels;
        shownPrevClose_ = snapshot.prevClose;
        shownDecimals_ = decimals;
        shownColors_ = Colors();
    }

    ticks.Paint();
    leftBar_->Paint();
    rightBar_->SetMax(levels.rowLimit - 1);
    // The price levels do not go through SyncScrollBar: they stay where the bar stands and do not
    // run after new rows.
    levels.topRow = rightBar_->Position();
    levels.Paint();
    rightBar_->Paint();
    // The user's input holds the position for one build. From then on only the distance from the
    // end decides whether the table follows.
    browsing_ = false;
}

void TfrmDetail::BuildReplayPage() {
    TBaseF1Graph& replay = *tables_[kReplayTable];
    const std::int64_t code = source_->CurrentSecurity();
    std::vector<TL2FullTrans> window;
    std::int32_t total = 0;
    source_->GetTicks(window, total, 1, 1, code);
    const TDealSnapshot snapshot = source_->DealSnapshot(code);
    SyncScrollBar(total, replay, *leftBar_);
    const int visible = replay.VisibleRows();
    std::int32_t ignored = 0;
    window.clear();
    source_->GetTicks(window, ignored, visible, replay.topRow, code);

    replay.titleText = snapshot.name + ":: 盘口还原";
    replay.rowLimit = total - 1;
    // A first tick with time 0, or an empty window, is treated as ticks that have not arrived. The
    // rows already shown then stay, as long as they belong to the same security.
    const bool held = !window.empty() && window.front().time != 0;
    if (held) {
        std::vector<TL2FullTrans> wide;
        // ReplayRows also gets a wider stretch of ticks, with kWideMargin more on either side of
        // the visible ones. Near the beginning the start is cut at 0 while the count stays the
        // same, so the surplus falls after the window.
        source_->GetTicks(wide, ignored, visible + 2 * kWideMargin, std::max(replay.topRow - kWideMargin, 0), code);
        replay.rows = ReplayRows(window, replay.topRow, visible, wide, PriceDecimals(snapshot.kind), Colors());
        replayCode_ = code;
    } else if (replayCode_ != code) {
        // Rows of another security are not shown while this one's ticks are on their way.
        replay.rows.clear();
        // Recording the code here too means the rows are cleared once per change of security, not
        // at each paint while waiting.
        replayCode_ = code;
    }
    replay.Paint();
    leftBar_->Paint();
    browsing_ = false;
}

void TfrmDetail::BuildCancelPage() {
    const std::int64_t code = source_->CurrentSecurity();
    const TDealSnapshot snapshot = source_->DealSnapshot(code);
    const int decimals = PriceDecimals(snapshot.kind);
    // Both sides are built alike, but each has its own bar, so one list can follow its newest rows
    // while the other stays scrolled back.
    auto build = [&](TBaseF1Graph& table, TDrawScrollBar& bar, const TL2CancelDetailList& list, const std::string& title) {
        const int count = static_cast<int>(list.Size());
        SyncScrollBar(count - 1, table, bar);
        table.titleText = title;
        table.rowLimit = count - 1;
        table.rows = CancelRows(list, table.topRow, table.VisibleRows() + 1, snapshot.prevClose, decimals, Colors());
    };
    build(*tables_[kCancelBuyTable], *leftBar_, snapshot.cancelledBuys, snapshot.name + ":: 撤买明细");
    build(*tables_[kCancelSellTable], *rightBar_, source_->DealSnapshot(code).cancelledSells,
          source_->SecurityName(code) + ":: 撤卖明细");
    LayoutRects();
    // Painting waits until both tables have their rows.
    PaintTables();
}

// Posts a refresh message instead of building and painting inside the bar's callback.
void TfrmDetail::ScrollChanged() { platform::PostMessage(Handle(), WM_REFRESH_VIEW, 0, 0); }

void TfrmDetail::Repaint() { update(); }

void TfrmDetail::ViewKeyDown(std::uint16_t& key, common::TShiftState) {
    // Must be set before the repaint. With 20 visible rows and a maximum of 99, moving from 80 to
    // 79 leaves a distance of 20, which is not more than a page, so without the flag the build
    // would jump straight back to the newest rows.
    browsing_ = true;
    TBaseF1Graph* table = FocusedTable();
    if (!table) return;
    TDrawScrollBar& bar = FocusedBar();
    switch (key) {
        // A page is the rows shown: a step of one more would skip a row on every page.
        case common::VK_NEXT:
            if (table->topRow + table->VisibleRows() < table->GetRowCount()) {
                // Only the bar moves here; SyncScrollBar copies its position into topRow at the
                // next build.
                bar.SetPosition(table->topRow + table->VisibleRows());
            }
            break;
        case common::VK_PRIOR:
            bar.SetPosition(table->topRow <= 0 ? 0 : table->topRow - table->VisibleRows());
            break;
        case common::VK_DOWN: table->SelectNextRow(); break;
        case common::VK_UP: table->SelectPrevRow(); break;
        default: return;
    }
    Repaint();
}

void TfrmDetail::wheelEvent(QWheelEvent* event) {
    browsing_ = true;
    event->accept();
    TBaseF1Graph* table = FocusedTable();
    if (!table) return;
    TDrawScrollBar& bar = FocusedBar();
    if (event->angleDelta().y() < 0) {
        if (table->topRow + table->SelectedRow() < table->GetRowCount()) bar.SetPosition(table->topRow + 1);
    } else if (table->GetRowCount() >= table->topRow) {
        bar.SetPosition(table->topRow - 1);
    }
    Repaint();
}

// A hidden strip does not count, so a press where it would be is an ordinary press on the view.
bool TfrmDetail::OnTabs(const TPoint& p) const {
    return (pageTabs_->Visible && pageTabs_->PtInPanel(p.X, p.Y)) || (chartTabs_->Visible && chartTabs_->PtInPanel(p.X, p.Y));
}

void TfrmDetail::mousePressEvent(QMouseEvent* event) {
    // A press on a tab strip switches the page or opens a chart: no browsing, so the page comes
    // up on the newest rows as it does when switched by command.
    pressOnTabs_ = OnTabs(PointOf(*event));
    if (!pressOnTabs_) browsing_ = true;
    // The strips' own change events switch the page or open a chart.
    if (PressPanels({pageTabs_.get(), chartTabs_.get(), leftBar_.get(), rightBar_.get()}, *event)) {
        update();
        return;
    }
    const TPoint p = PointOf(*event);
    // The clicked side also takes the keyboard and wheel focus.
    if (p.X > leftTable_.Right) {
        leftFocus_ = false;
        if (TBaseF1Graph* right = RightTable()) {
            right->SelectRowAt(p.X, p.Y);
        } else {
            LeftTable().SelectRowAt(p.X, p.Y);  // page 2: the replay table
        }
    } else {
        leftFocus_ = true;
        LeftTable().SelectRowAt(p.X, p.Y);
    }
    update();
}

void TfrmDetail::mouseMoveEvent(QMouseEvent* event) {
    const TPoint p = PointOf(*event);
    // Hovering is enough to move the focus, so the wheel scrolls the table under the pointer. Over
    // the left bar, between the two tables, the focus stays where it was. Page 2 has just one
    // table, so the left side is focused wherever the pointer is.
    if (page_ == 2 || p.X < leftTable_.Right) {
        leftFocus_ = true;
    } else if (p.X > rightTable_.Left) {
        leftFocus_ = false;
    }
    MoveOverPanels(*this, {pageTabs_.get(), chartTabs_.get(), leftBar_.get(), rightBar_.get()},
                   {leftBar_.get(), rightBar_.get()}, *event);
}

void TfrmDetail::mouseReleaseEvent(QMouseEvent* event) {
    // The release of a press that began on a tab strip is not browsing either; otherwise the page
    // just opened would not come up on its newest rows. The flag is then cleared for the next
    // press.
    if (!pressOnTabs_) browsing_ = true;
    pressOnTabs_ = false;
    ReleaseBars({leftBar_.get(), rightBar_.get()}, *event);
    update();
}

}  // namespace velmora

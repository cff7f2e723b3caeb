// The price table's input: keys, paging, the mouse on the table, tabs and scroll bars, the wheel,
// header sorting (at the server for market lists) and activation.
#include <QMouseEvent>
#include <QWheelEvent>

#include "quote/lists/pricetable/PricePaging.h"
#include "quote/lists/pricetable/PriceTableWindow.h"

namespace velmora {
namespace {

// Turns keys, mouse and wheel events into calls on the table, the tabs and the scroll bars, then
// fetches the rows that result. The table works out selection, scrolling and sort order itself and
// raises Changed; the window reads that flag and either turns a page through MovePage or starts
// again at row 0 through SortAgain. Both copy the table's sort state for the current column set
// and set its first row before asking the hub for rows. Releases on a scroll bar and wheel steps
// over the table become key codes, so they share the keyboard's path.
constexpr std::uint16_t kKeyEnter = 13;
constexpr std::uint16_t kKeyPageUp = 33;
constexpr std::uint16_t kKeyPageDown = 34;
constexpr std::uint16_t kKeyLeft = 37;
constexpr std::uint16_t kKeyUp = 38;
constexpr std::uint16_t kKeyRight = 39;
constexpr std::uint16_t kKeyDown = 40;

// The "昨收" column: the server cannot sort by it.
constexpr std::uint8_t kPrevCloseColumn = 9;

// A market tab's menu caption -> list kind; any other caption gives the menu's first list.
struct TCaptionKind {
    const char* caption;
    int kind;
};
// The kinds do not run in table order: 权证 is 4 and 9 while 债券 is 3 and 8, so an entry's position
// cannot stand in for its kind.
constexpr TCaptionKind kTabCaptions[] = {
    {"上证A股", 0}, {"上证B股", 1}, {"上证基金", 2}, {"上证权证", 4}, {"上证债券", 3},
    {"深证A股", 5}, {"深证B股", 6}, {"深证基金", 7}, {"深证权证", 9}, {"深证债券", 8},
};

int KindOfTabCaption(const QString& caption, int fallback) {
    for (const TCaptionKind& entry : kTabCaptions)
        if (caption == QString::fromUtf8(entry.caption)) return entry.kind;
    return fallback;
}

// Keeps the row order, so the keys requested from the server match the page as the local board
// sorted it.
std::vector<std::int64_t> KeysOf(const TPTAllStockData& rows) {
    std::vector<std::int64_t> keys;
    keys.reserve(rows.size());
    for (const TPTAllStockRow& row : rows) keys.push_back(row.Key);
    return keys;
}

}  // namespace

// --- Keys and pages -----------------------------------------------------------------------------

void TfrmPriceTable::ViewKeyDown(std::uint16_t& key, common::TShiftState) {
    if (key == kKeyEnter) {
        OpenSelected();
        // A zeroed key tells the caller that it was used up here.
        key = 0;
        return;
    }
    // The range 33 to 40 also lets End and Home through to the table, though they have no constant
    // here. Other keys keep their value for the caller.
    if (key < kKeyPageUp || key > kKeyDown) return;
    // The table takes the key by reference and may change it, so it gets a copy; the tests below
    // need the original value.
    std::uint16_t tableKey = key;
    table_.KeyDown(tableKey);
    if ((key == kKeyPageUp || key == kKeyPageDown) && table_.Changed) {
        MovePage(key == kKeyPageDown);
        key = 0;
    }
    // Scrolling starts after the three fixed columns, so first scroll column 3 is bar position 0
    // and column 7 is position 4.
    if (key == kKeyLeft || key == kKeyRight) hScroll_.SetPosition(table_.FirstScrollColumn() - 3);
    update();
}

void TfrmPriceTable::OpenSelected() {
    const std::int64_t code = GetSelectedSecurity();
    // With no security selected the old browse list stays as it was and no command runs.
    if (code == -1) return;
    // The whole list, also when a market list shows its "昨收" page.
    hub_->SetBrowseList(keys_, code);
    // Runs after the browse list is set, so the list is already in place when the chart command is
    // handled.
    Run(TCommandId::ShowMinuteChart, code);
}

void TfrmPriceTable::MovePage(bool forward) {
    // A pointer, so that the first row and count written below land in the very state that the hub
    // calls read.
    TSortState* state = &quoteState_;
    if (columnSet_ == csFinance) state = &financeState_;
    if (columnSet_ == csIndex) state = &indexState_;
    *state = table_.CurrentSortState();
    // Layout comes before GetPageRows because the page size depends on the rows that fit: 30
    // visible rows give 30, 8 give 26. It also puts the selection back on row 0 for the new page.
    table_.Layout();
    const int pageSize = table_.GetPageRows();
    const bool marketKeyList = columnSet_ == csQuote && !KeyListKind() && keyListMode_;
    // At the end of a list of 100 with start 78 and pages of 26, a forward move stays at 78;
    // Remaining gives 22 rows, KeepPageSize gives 26.
    const TPricePage page = forward ? PageForward(rowCount_, pageSize, pageStart_,
                                                  marketKeyList ? TPageCut::KeepPageSize : TPageCut::Remaining)
                                    : PageBack(rowCount_, pageSize, pageStart_);
    pageStart_ = page.start;
    pageRows_ = page.rows;
    table_.RowNumberBase = pageStart_;
    // Must be written before the switch: the board builders and BuildStockSortRequest take the
    // page from the state, not from pageStart_ and pageRows_.
    state->firstRow = pageStart_;
    state->rowCount = pageRows_;
    const bool online = hub_->Online();
    switch (columnSet_) {
        case csQuote:
            if (KeyListKind()) {
                table_.SetQuoteRows(hub_->ListQuoteRows(keys_, quoteSortColumn_, sortAscending_, pageStart_, pageRows_));
            } else if (keyListMode_) {
                TPTAllStockData rows = hub_->BoardQuoteRows(quoteState_);
                // The keys are collected before the rows are moved into the table, since the move
                // may leave the vector empty. Online, the local rows show at once and the server
                // is asked for the same securities.
                pageKeys_ = KeysOf(rows);
                table_.SetQuoteRows(std::move(rows));
                if (online) hub_->RequestQuoteList(pageKeys_);
            } else {
                BuildStockSortRequest(quoteState_, sortRequest_);
                if (online) {
                    // Clears the old page, whose rows would otherwise stand under the new row
                    // numbers until the reply comes.
                    table_.SetQuoteRows({});
                    hub_->RequestBoardQuotes(sortRequest_);
                } else {
                    table_.SetQuoteRows(hub_->BoardQuoteRows(quoteState_));
                }
            }
            break;
        case csFinance:
            if (KeyListKind()) {
                table_.SetFinanceRows(
                    hub_->ListFinanceRows(keys_, financeSortColumn_, sortAscending_, pageStart_, pageRows_));
            } else {
                table_.SetFinanceRows(hub_->BoardFinanceRows(financeState_));
            }
            break;
        default:
            indexSortColumn_ = indexState_.sortColumn;
            sortAscending_ = indexState_.order;
            // IndexRows takes the row count before the first row, the reverse of the ListQuoteRows
            // and ListFinanceRows order.
            table_.SetIndexRows(hub_->IndexRows(indexSortColumn_, sortAscending_, pageRows_, pageStart_));
            break;
    }
    // Going forward the bar stands at the end of the page, so the last page of 100 rows, 78 plus
    // 22, puts it at 100. Going back it stands at the page's first row.
    vScroll_.SetPosition(forward ? pageStart_ + pageRows_ : pageStart_);
    update();
}

// A header click or a column move: the list again from its first row in the table's order.
void TfrmPriceTable::SortAgain() {
    pageStart_ = 0;
    pageRows_ = table_.GetPageRows();
    table_.RowNumberBase = 0;
    const bool online = hub_->Online();
    if (columnSet_ == csQuote) {
        quoteState_ = table_.QuoteSortState();
        // The table's state may still carry the first row of a later page, while the list restarts
        // at the top.
        quoteState_.firstRow = 0;
        quoteState_.rowCount = pageRows_;
        // Key lists are sorted by these separate copies, whereas market lists hand the whole state
        // to the hub.
        quoteSortColumn_ = quoteState_.sortColumn;
        sortAscending_ = quoteState_.order;
        if (KeyListKind()) {
            table_.SetQuoteRows(hub_->ListQuoteRows(keys_, quoteSortColumn_, sortAscending_, 0, pageRows_));
        } else if (!online) {
            table_.SetQuoteRows(hub_->BoardQuoteRows(quoteState_));
        } else if (quoteSortColumn_ == kPrevCloseColumn) {
            // The hub's own board supplies the order, and the server is asked only for the quotes
            // of those keys. The mode stays on after this call, so MovePage fetches later pages
            // the same way.
            keyListMode_ = true;
            TPTAllStockData rows = hub_->BoardQuoteRows(quoteState_);
            pageKeys_ = KeysOf(rows);
            table_.SetQuoteRows(std::move(rows));
            hub_->RequestQuoteList(pageKeys_);
        } else {
            // The server sorts this column, so the key mode ends and the keys of its last page are
            // dropped.
            keyListMode_ = false;
            pageKeys_.clear();
            BuildStockSortRequest(quoteState_, sortRequest_);
            // Only the outgoing request is changed; quoteState_ keeps the sort column the table
            // gave.
            if (sortRequest_.sortField == -1) sortRequest_.sortField = 1;
            hub_->RequestBoardQuotes(sortRequest_);
        }
    } else if (columnSet_ == csFinance) {
        financeState_ = table_.FinanceSortState();
        financeState_.firstRow = 0;
        financeState_.rowCount = pageRows_;
        financeSortColumn_ = financeState_.sortColumn;
        sortAscending_ = financeState_.order;
        table_.SetFinanceRows(KeyListKind()
                                  ? hub_->ListFinanceRows(keys_, financeSortColumn_, sortAscending_, 0, pageRows_)
                                  : hub_->BoardFinanceRows(financeState_));
    } else {
        indexState_ = table_.IndexSortState();
        indexState_.firstRow = 0;
        indexSortColumn_ = indexState_.sortColumn;
        sortAscending_ = indexState_.order;
        table_.SetIndexRows(hub_->IndexRows(indexSortColumn_, sortAscending_, indexState_.rowCount, 0));
    }
    vScroll_.SetPosition(0);
}

// --- Mouse --------------------------------------------------------------------------------------

// Presses count while the price table is the view on screen.
void TfrmPriceTable::mousePressEvent(QMouseEvent* event) {
    if (!ViewActive()) return;
    const QPoint at = event->position().toPoint();
    const int x = at.x(), y = at.y();
    const TMouseButton button = event->button() == Qt::RightButton ? TMouseButton::mbRight : TMouseButton::mbLeft;
    // The areas are tested in turn and the first hit takes the press. Tabs and bars answer to the
    // left button only, so a right press can reach nothing but the table.
    if (button == TMouseButton::mbLeft && setTabs_.PtInPanel(x, y)) {
        setTabs_.MouseDown(button, 0, x, y);
        // The tab index is read after MouseDown, which may just have moved it.
        ShowColumnSet(static_cast<std::uint8_t>(setTabs_.TabIndex() == 1 ? csFinance : csQuote));
    } else if (button == TMouseButton::mbLeft && marketTabs_.PtInPanel(x, y)) {
        MarketTabPressed(x, y);
    } else if (button == TMouseButton::mbLeft && vScroll_.PtInPanel(x, y)) {
        // The press only goes to the bar; the page turns on release, in mouseReleaseEvent.
        vScroll_.MouseDown(button, 0, x, y);
    } else if (button == TMouseButton::mbLeft && hScroll_.PtInPanel(x, y)) {
        hScroll_.MouseDown(button, 0, x, y);
    } else if (table_.PtInPart(x, y)) {
        TablePressed(button, x, y);
    }
    update();
}

void TfrmPriceTable::MarketTabPressed(int x, int y) {
    // Remembered because MouseDown may move the tab, and the system boards entry runs a command
    // without showing a list here, so the earlier tab is put back.
    const int before = marketTabs_.TabIndex();
    marketTabs_.MouseDown(TMouseButton::mbLeft, 0, x, y);
    const int tab = marketTabs_.TabIndex();
    // A press on a tab's menu arrow only opens the menu.
    if (tab >= 0 && tab < marketTabs_.GetTabCount() && PointInRect(marketTabs_.TabRects(tab).Arrow, x, y)) return;
    switch (tab) {
        case mtIndexes: ShowList(kIndexList); break;
        case mtShanghai: ShowList(KindOfTabCaption(marketTabs_.GetTab(tab).Caption, 0)); break;
        case mtShenzhen: ShowList(KindOfTabCaption(marketTabs_.GetTab(tab).Caption, 5)); break;
        case mtSystemBoards:
            marketTabs_.SetTabIndex(before);
            Run(TCommandId::ShowSystemBoards);
            break;
        case mtCustomBoards:
            ShowList(kGivenList);
            BuildCustomBoardMenu();
            if (!customBoards_.groups.empty()) ShowCustomBoard(0);
            // Set again after the list calls, so the custom boards tab is the current one whatever
            // they selected, also when there are no groups.
            marketTabs_.SetTabIndex(mtCustomBoards);
            Popup(customBoardMenu_, QPoint(x, y));
            break;
        case mtOwnStocks: ShowList(kOwnStocksList); break;
        default: break;
    }
}

void TfrmPriceTable::TablePressed(TMouseButton button, int x, int y) {
    // Comes first, because the cursor, the selection and Changed read below must be those of this
    // press.
    table_.MouseDown(button, x, y);
    if (button == TMouseButton::mbLeft) {
        if (table_.Cursor == crDrag) setCursor(Qt::ClosedHandCursor);
        return;
    }
    const std::int64_t code = GetSelectedSecurity();
    if (!table_.Changed || code == -1 || hub_->KindOf(code) == 1) return;  // no menu on index rows
    addOwnStockAction_->setVisible(listKind_ != kOwnStocksList);
    removeOwnStockAction_->setVisible(true);
    // Paints at once instead of queueing as update() does, so the newly selected row is visible
    // before the menu opens.
    repaint();
    Popup(rowMenu_, QPoint(x, y));
}

void TfrmPriceTable::mouseMoveEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    // Reset before each move, so that a hand shape from an earlier position does not remain where
    // the table sets no cursor.
    table_.Cursor = crDefault;
    table_.MouseMove(at.x(), at.y());
    const bool hand = table_.Cursor == crHandPoint || (setTabs_.PtInPanel(at.x(), at.y()) ||
                                                       marketTabs_.PtInPanel(at.x(), at.y()));
    // A column drag outranks the pointing hand, even when the mouse passes over the tabs.
    setCursor(table_.Dragging() ? Qt::ClosedHandCursor : hand ? Qt::PointingHandCursor : Qt::ArrowCursor);
    if (table_.Dragging()) update();
}

void TfrmPriceTable::mouseReleaseEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    const int x = at.x(), y = at.y();
    const bool left = event->button() == Qt::LeftButton;
    marketTabs_.MouseUp(TMouseButton::mbLeft, 0, x, y);
    using TPress = TDrawScrollBar::TPress;
    if (left && hScroll_.PtInPanel(x, y)) {
        const TPress press = hScroll_.LastPress();
        if (press == TPress::Neither) return;
        std::uint16_t key = press == TPress::TowardsMax ? kKeyRight : kKeyLeft;
        // Sideways scrolling needs no new rows, so the key goes straight to the table.
        table_.KeyDown(key);
        hScroll_.MouseUp(TMouseButton::mbLeft, 0, x, y);
    } else if (left && vScroll_.PtInPanel(x, y)) {
        const TPress press = vScroll_.LastPress();
        if (press == TPress::Neither) return;
        std::uint16_t key = press == TPress::TowardsMax ? kKeyPageDown : kKeyPageUp;
        // Goes through ViewKeyDown rather than the table alone, since a page turn must also reach
        // MovePage to fetch rows.
        ViewKeyDown(key, 0);
        vScroll_.MouseUp(TMouseButton::mbLeft, 0, x, y);
    } else if (table_.PtInPart(x, y) || table_.Dragging()) {
        // A drag that ends outside the table still comes here, so that the table receives the
        // release and can finish the move.
        TableReleased(left ? TMouseButton::mbLeft : TMouseButton::mbRight, x, y);
    }
    update();
}

void TfrmPriceTable::TableReleased(TMouseButton button, int x, int y) {
    table_.MouseUp(button, x, y);
    setCursor(Qt::ArrowCursor);
    if (button != TMouseButton::mbLeft || !table_.Changed) return;
    SortAgain();
    // Places the rows again after the reload and selects row 0, in keeping with a list that
    // restarts at its top.
    table_.Layout();
}

void TfrmPriceTable::mouseDoubleClickEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    if (event->button() != Qt::LeftButton || !table_.PtInPart(at.x(), at.y())) return;
    table_.DblClick(at.x(), at.y());
    // DblClick has just set the flag for this position; a double click on the header opens
    // nothing.
    if (table_.NotOnHeader) OpenSelected();
}

// Over the table a wheel step moves the selection (wrapping on the page); over a bar, the bar.
void TfrmPriceTable::wheelEvent(QWheelEvent* event) {
    const QPoint at = event->position().toPoint();
    const bool down = event->angleDelta().y() < 0;
    bool handled = false;
    if (vScroll_.PtInPanel(at.x(), at.y()) || hScroll_.PtInPanel(at.x(), at.y())) {
        TDrawScrollBar& bar = vScroll_.PtInPanel(at.x(), at.y()) ? vScroll_ : hScroll_;
        if (down) {
            bar.MouseWheelDown(0, {at.x(), at.y()}, handled);
        } else {
            bar.MouseWheelUp(0, {at.x(), at.y()}, handled);
        }
    } else if (table_.PtInPart(at.x(), at.y())) {
        // One wheel event moves the selection by one row, however large its angle delta is.
        std::uint16_t key = down ? kKeyDown : kKeyUp;
        ViewKeyDown(key, 0);
    }
    event->accept();
    update();
}

void TfrmPriceTable::SetViewActive(bool active) {
    TfrmBaseMDI::SetViewActive(active);
    if (active) Run(TCommandId::HideAlertMonitor);
}

}  // namespace velmora

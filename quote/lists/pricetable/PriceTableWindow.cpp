// The price table window: list switches, server and local pages, the refresh, layout and paint.
#include "quote/lists/pricetable/PriceTableWindow.h"

#include <QMessageBox>
#include <QMouseEvent>
#include <QResizeEvent>
#include <QWheelEvent>
#include <algorithm>
#include <array>
#include <filesystem>

#include "common/ClientMessages.h"
#include "platform/GbText.h"
#include "quote/lists/pricetable/OwnStockFile.h"
#include "quote/lists/pricetable/PricePaging.h"

namespace velmora {
namespace {

// A market list: its short name (the tab caption and the title's start), market and classes.
struct TMarketList {
    const char* shortName;
    std::uint8_t market;
    std::uint8_t securityClass;
    std::uint8_t secondClass;  // 0: none; warrants take classes 3 then 5
};
// The position in this table is the list kind, and ShowList and GetKindKeys index it directly.
// Kind 5 is the sixth row, {"深证A股", 2, 2, 0}. Moving or inserting a row changes what the menus,
// the typed codes and the stored kind mean.
constexpr std::array<TMarketList, 10> kMarketLists = {{
    {"上证A股", 1, 2, 0},
    {"上证B股", 1, 4, 0},
    {"上证基金", 1, 6, 0},
    {"上证债券", 1, 7, 0},
    {"上证权证", 1, 3, 5},
    {"深证A股", 2, 2, 0},
    {"深证B股", 2, 4, 0},
    {"深证基金", 2, 6, 0},
    {"深证债券", 2, 7, 0},
    {"深证权证", 2, 3, 5},
}};

// The typed list codes.
struct TListCode {
    const char* code;
    int kind;
};
// The kinds are positions in kMarketLists, except kIndexList: "63" gives 5, the Shenzhen A shares.
constexpr std::array<TListCode, 5> kListCodes = {{{"61", 0}, {"62", 1}, {"63", 5}, {"64", 6}, {"51", kIndexList}}};

// The market-tab menus: caption and list kind, in menu order.
struct TMenuEntry {
    const char* caption;
    int kind;  // -1: the hidden entry without an action
};
// The menu order differs from the table order: warrants (4) come before bonds (3). That is why
// each entry names its kind instead of using its position.
constexpr std::array<TMenuEntry, 5> kShanghaiMenu = {
    {{"上证A股", 0}, {"上证B股", 1}, {"上证基金", 2}, {"上证权证", 4}, {"上证债券", 3}}};
constexpr std::array<TMenuEntry, 6> kShenzhenMenu = {
    {{"深证A股", 5}, {"深证B股", 6}, {"深证基金", 7}, {"深证权证", 9}, {"深证B股权证", -1}, {"深证债券", 8}}};

// Column counts for the horizontal scroll bar; ShowList sets its maximum to one less, 34 for
// market lists and 5 for the indexes.
constexpr int kColumnScrollMarket = 35;
constexpr int kColumnScrollIndex = 6;
// These values go to the hub as the sort direction and are also kept in sortAscending_, so 0 must
// stay descending.
constexpr std::uint8_t kPriceTableWindowDescending = 0;
constexpr std::uint8_t kPriceTableWindowAscending = 1;

}  // namespace

// The parts draw on the base class's canvas, which exists before the members are built. The body
// goes from receiver and layout to menus and tabs, then the scroll bars and the table, and only
// then shows the first list, because ShowList uses all of them.
TfrmPriceTable::TfrmPriceTable(std::unique_ptr<IPriceTableHub> hub, ICommandSink* commands, QWidget* parent)
    : TfrmBaseMDI(parent),
      hub_(std::move(hub)),
      commands_(commands),
      table_(ViewCanvas()),
      setTabs_(ViewCanvas()),
      marketTabs_(ViewCanvas()),
      vScroll_(ViewCanvas()),
      hScroll_(ViewCanvas()) {
    setWindowTitle(QStringLiteral("报价表"));
    resize(kDesignWidth, kDesignHeight);
    setMouseTracking(true);
    Inform = [this](const QString& text) { QMessageBox::information(this, QStringLiteral("提示"), text); };
    Popup = [this](QMenu& menu, QPoint at) { menu.popup(mapToGlobal(at)); };
    // Registered before ShowList below makes its first request to the hub.
    hub_->AddDataReceiver(Handle());
    LoadOwnStocks();
    // CreateTabs and the scroll bars below take their rectangles from this call.
    CalcLayout();
    BuildMarketMenus();
    BuildRowMenu();
    CreateTabs();

    vScroll_.Vertical = true;
    vScroll_.SetBoundsRect(vScrollRect_);
    vScroll_.SetMax(1000);
    vScroll_.SetLargeChange(25);
    hScroll_.Vertical = false;
    hScroll_.SetBoundsRect(hScrollRect_);
    hScroll_.SetMax(26);
    hScroll_.SetLargeChange(1);

    // The lookups go through hub_ whenever the table calls them. hub_ is declared before table_,
    // so it is destroyed after it and outlives these callbacks.
    table_.SetCodeLookups([this](std::int64_t code) { return hub_->KindOf(code); },
                          [this](std::int64_t code) { return hub_->MarketOf(code); });
    table_.SetListKind(0);
    table_.SetColumnSet(csQuote);
    table_.SetBounds(tableRect_);
    table_.Market = 1;
    table_.SecurityClass = 2;

    ShowList(0);
    // Must follow ShowList, which sets this maximum from columnScrollRange_; here the table's real
    // column count replaces it.
    hScroll_.SetMax(table_.ColumnCount() - 4);

    // The custom boards' file exists from the window's creation on.
    const std::string boards = GroupFile("CustomBoard.dat");
    // Written only when missing, so boards already saved are kept.
    if (!std::filesystem::exists(boards)) TCustomStockFile::SaveToFile(boards, TCustomStockData{});
}

// The window is not taken off the hub's receivers here: at the program's end the main window frees
// the hub before its child windows go, and the hub forgets a window that no longer exists itself.
TfrmPriceTable::~TfrmPriceTable() {
    Unregister();
}

// The root path is joined without a separator, so it has to end with one: "C:/app/" gives
// "C:/app/Data/Group/ZXG.dat".
std::string TfrmPriceTable::GroupFile(const char* name) const { return hub_->RootPath() + "Data/Group/" + name; }

// --- Parts --------------------------------------------------------------------------------------

void TfrmPriceTable::CalcLayout() {
    // At the design size of 628 x 340 the table becomes {0, 40, 612, 324}, the vertical bar {612,
    // 40, 627, 324}, the market tabs {0, 321, 412, 338} and the horizontal bar {412, 321, 612,
    // 338}. The order matters, as the later rectangles derive from the table's.
    const int l = 0, t = 0, r = width(), b = height();
    setTabsRect_ = {l, t + 5, 100, t + 30};
    tableRect_ = {l, setTabsRect_.Bottom + 10, r - 16, b - 16};
    vScrollRect_ = {tableRect_.Right, tableRect_.Top, tableRect_.Right + 15, tableRect_.Bottom};
    marketTabsRect_ = {tableRect_.Left, tableRect_.Bottom - 3, tableRect_.Left + 412, tableRect_.Bottom + 14};
    hScrollRect_ = {tableRect_.Left + 412, tableRect_.Bottom - 3, tableRect_.Right, tableRect_.Bottom + 14};
}

// Hands the stored rectangles to the parts. It computes nothing, so CalcLayout must run first
// after a size change.
void TfrmPriceTable::PlaceParts() {
    setTabs_.SetBoundsRect(setTabsRect_);
    marketTabs_.SetBoundsRect(marketTabsRect_);
    vScroll_.SetBoundsRect(vScrollRect_);
    hScroll_.SetBoundsRect(hScrollRect_);
    table_.SetBounds(tableRect_);
}

void TfrmPriceTable::BuildMarketMenus() {
    auto fill = [this](QMenu& menu, const auto& entries) {
        for (const TMenuEntry& entry : entries) {
            QAction* action = menu.addAction(QString::fromUtf8(entry.caption));
            if (entry.kind < 0) {
                // The entry keeps its place in the menu but is hidden and gets no connection, so
                // kind -1 never reaches ShowList.
                action->setVisible(false);
                continue;
            }
            // The kind is copied into the lambda, which runs long after the loop's entry reference
            // is gone.
            QObject::connect(action, &QAction::triggered, this, [this, kind = entry.kind] {
                ShowList(kind);
                update();
            });
        }
    };
    fill(shanghaiMenu_, kShanghaiMenu);
    fill(shenzhenMenu_, kShenzhenMenu);
}

// The market tabs must be added in the order of TMarketTab, since ShowList and ShowCustomBoard
// select them by those values. The two market captions are only the starting ones; ShowList
// replaces them with the name of the list chosen.
void TfrmPriceTable::CreateTabs() {
    setTabs_.Control = this;
    setTabs_.SetBoundsRect(setTabsRect_);
    setTabs_.AddTab({QStringLiteral("报价")});
    setTabs_.AddTab({QStringLiteral("财务")});
    marketTabs_.Control = this;
    marketTabs_.TabStyle = 1;
    marketTabs_.SetBoundsRect(marketTabsRect_);
    marketTabs_.AddTab({QStringLiteral("指数报价")});
    marketTabs_.AddTab({QStringLiteral("上证A股"), &shanghaiMenu_});
    marketTabs_.AddTab({QStringLiteral("深证A股"), &shenzhenMenu_});
    marketTabs_.AddTab({QStringLiteral("系统板块")});
    marketTabs_.AddTab({QStringLiteral("自定义板块"), &customBoardMenu_});
    marketTabs_.AddTab({QStringLiteral("自选股")});
}

// --- Lists --------------------------------------------------------------------------------------

std::vector<std::int64_t> TfrmPriceTable::GetKindKeys(int listKind) const {
    // A second class of 0 means there is none. Kind 4 joins market 1, class 3 with market 1, class
    // 5, in that order.
    auto join = [this](std::uint8_t market, std::uint8_t first, std::uint8_t second) {
        std::vector<std::int64_t> keys = hub_->ListByMarketKind(market, first);
        if (second != 0) {
            const std::vector<std::int64_t> more = hub_->ListByMarketKind(market, second);
            keys.insert(keys.end(), more.begin(), more.end());
        }
        return keys;
    };
    if (listKind >= 0 && listKind < static_cast<int>(kMarketLists.size())) {
        const TMarketList& list = kMarketLists[static_cast<std::size_t>(listKind)];
        return join(list.market, list.securityClass, list.secondClass);
    }
    // Shanghai's indexes come first, then Shenzhen's; the result is not sorted together.
    if (listKind == kIndexList) {
        std::vector<std::int64_t> keys = hub_->ListByMarketKind(1, 1);
        const std::vector<std::int64_t> shenzhen = hub_->ListByMarketKind(2, 1);
        keys.insert(keys.end(), shenzhen.begin(), shenzhen.end());
        return keys;
    }
    return hub_->ListByMarketKind(1, 2);
}

// Switches the window to a list kind from its first page, with the quote tab and default sort.
// Each branch sets the title, state and columns and gets the rows; the shared end sets the scroll
// bars and browse list and posts a data message. A kind outside 0 to 12 leaves everything as it
// is.
void TfrmPriceTable::ShowList(int listKind) {
    if (listKind < 0 || listKind > kIndexList) return;
    // While this is set, Paint leaves out the table and GetSelectedSecurity returns -1, so
    // half-switched state is neither drawn nor acted on. Each path out must clear it.
    switching_ = true;
    CalcLayout();
    PlaceParts();
    // Drops the key-list state of the list before; otherwise LoadRows and RefreshData would go on
    // using its securities for a market list.
    keyListMode_ = false;
    pageKeys_.clear();
    setTabs_.SetTabIndex(0);
    table_.SetQuoteRows({});
    update();
    const bool online = hub_->Online();
    // Kinds 0 to 9, exactly the rows of kMarketLists, so the index below stays in range.
    if (listKind < kGivenList) {
        const TMarketList& list = kMarketLists[static_cast<std::size_t>(listKind)];
        const QString shortName = QString::fromUtf8(list.shortName);
        title_ = shortName + QStringLiteral("报价列表");
        market_ = list.market;
        securityClass_ = list.securityClass;
        listKind_ = static_cast<std::uint8_t>(listKind);
        columnSet_ = csQuote;
        quoteSortColumn_ = 3;
        sortAscending_ = kPriceTableWindowDescending;
        pageStart_ = 0;
        // A market list starts with the table's largest page, not with the rows that fit;
        // resizeEvent later sets the fitting number.
        pageRows_ = TPriceGraph::kMaxRows;
        columnScrollRange_ = kColumnScrollMarket;
        keys_ = GetKindKeys(listKind);
        rowCount_ = static_cast<int>(keys_.size());
        table_.SetListKind(listKind_);
        table_.Market = market_;
        table_.SecurityClass = securityClass_;
        table_.SetColumnSet(csQuote);
        table_.Layout();
        quoteState_ = {market_, securityClass_, 3, kPriceTableWindowDescending, 0, pageRows_};
        // Online, the request is sent here and LoadRows fetches the rows on a data message. That
        // message loads nothing offline, so the other branch must fill the table itself.
        if (online) {
            BuildStockSortRequest(quoteState_, sortRequest_);
            hub_->RequestBoardQuotes(sortRequest_);
        } else {
            table_.SetQuoteRows(hub_->BoardQuoteRows(quoteState_));
        }
        // The tab takes over the chosen list's name: kind 6 selects the Shenzhen tab and captions
        // it 深证B股. The menu is passed again because the whole tab entry is replaced.
        const int tab = list.market == 1 ? mtShanghai : mtShenzhen;
        marketTabs_.SetTab(tab, {shortName, tab == mtShanghai ? &shanghaiMenu_ : &shenzhenMenu_});
        marketTabs_.SetTabIndex(tab);
    } else if (listKind == kGivenList) {
        title_ = QStringLiteral("系统板块报价列表");
        keys_.clear();
        listKind_ = kGivenList;
        rowCount_ = 0;
        keyListMode_ = true;
        table_.SetListKind(kGivenList);
    } else if (listKind == kOwnStocksList) {
        keys_.clear();
        marketTabs_.SetTabIndex(mtOwnStocks);
        // Read again on each switch, so a change just written by AddOwnStock or RemoveOwnStock
        // shows up.
        LoadOwnStocks();
        // Without a group there are no securities to ask the hub for, so the empty list's state is
        // set here in place of ShowOwnStocks.
        if (ownStocks_.groups.empty()) {
            title_ = QStringLiteral("自选股报价列表");
            table_.SetListKind(kOwnStocksList);
            table_.SetColumnSet(csQuote);
            table_.Layout();
            columnSet_ = csQuote;
            listKind_ = kOwnStocksList;
            rowCount_ = 0;
            pageStart_ = 0;
            pageRows_ = 0;
            quoteSortColumn_ = 3;
            sortAscending_ = kPriceTableWindowDescending;
            keyListMode_ = true;
            table_.SetQuoteRows({});
        } else {
            ShowOwnStocks();
        }
    } else {
        title_ = QStringLiteral("指数报价列表");
        listKind_ = kIndexList;
        columnSet_ = csIndex;
        market_ = 1;
        securityClass_ = 1;
        // Unlike the stock lists, which start by column 3 descending, the indexes start by column
        // 1 ascending.
        indexSortColumn_ = 1;
        sortAscending_ = kPriceTableWindowAscending;
        pageStart_ = 0;
        pageRows_ = TPriceGraph::kMaxRows;
        columnScrollRange_ = kColumnScrollIndex;
        keys_ = GetKindKeys(kIndexList);
        rowCount_ = static_cast<int>(keys_.size());
        table_.SetListKind(kIndexList);
        table_.Market = 1;
        table_.SecurityClass = 1;
        table_.SetColumnSet(csIndex);
        table_.Layout();
        indexState_ = {1, 1, 1, kPriceTableWindowAscending, 0, pageRows_};
        if (online) {
            hub_->RequestIndexList(1, 2);
            hub_->RequestIndexList(2, 1);
        } else {
            table_.SetIndexRows(hub_->IndexRows(1, kPriceTableWindowAscending, pageRows_, pageStart_));
        }
        marketTabs_.SetTabIndex(mtIndexes);
    }
    // Cleared before the data message is posted, so the table can be drawn again.
    switching_ = false;
    vScroll_.SetMax(rowCount_);
    vScroll_.SetLargeChange(pageRows_);
    vScroll_.SetPosition(0);
    hScroll_.SetMax(columnScrollRange_ - 1);
    hScroll_.SetMin(0);
    hScroll_.SetLargeChange(1);
    hScroll_.SetPosition(0);
    // PageUp and PageDown in the charts walk the list shown.
    hub_->SetBrowseList(keys_, 0);
    PostData();
}

void TfrmPriceTable::ShowListByCode(const std::string& code) {
    for (const TListCode& entry : kListCodes)
        if (code == entry.code) ShowList(entry.kind);
}

// HandleMessage answers this with LoadRows when online, so switches and refreshes load rows along
// the same path.
void TfrmPriceTable::PostData() { platform::PostMessage(Handle(), WM_PRICETABLE_DATA); }

// A list of given securities (kinds 10 and 11), sorted by change, descending, and paged here.
void TfrmPriceTable::ShowKeyList(std::uint8_t kind, const QString& title, const std::vector<std::int64_t>& keys) {
    table_.SetListKind(kind);
    table_.SetColumnSet(csQuote);
    table_.Layout();
    listKind_ = kind;
    title_ = title;
    columnSet_ = csQuote;
    rowCount_ = static_cast<int>(keys.size());
    keys_ = keys;
    keyListMode_ = true;
    pageStart_ = 0;
    quoteSortColumn_ = 3;
    sortAscending_ = kPriceTableWindowDescending;
    // Needs the layout and row count set above. With room for 20 rows, 8 securities give a page of
    // 8 and 50 give a page of 20.
    pageRows_ = std::min(table_.GetPageRows(), rowCount_);
    // As in ShowList, only the offline branch fills the table here; online the rows come with
    // LoadRows.
    if (hub_->Online()) {
        hub_->RequestQuoteList(keys_);
    } else {
        table_.SetQuoteRows(hub_->ListQuoteRows(keys_, 3, kPriceTableWindowDescending, 0, pageRows_));
    }
    vScroll_.SetPosition(0);
    hScroll_.SetPosition(0);
    vScroll_.SetMax(rowCount_);
}

void TfrmPriceTable::ShowSecurityList(const std::string& caption, const std::vector<std::int64_t>& codes) {
    // An empty selection keeps the current list on screen.
    if (codes.empty()) return;
    const std::vector<std::int64_t> keys = codes;  // may be the list shown, which ShowList empties
    // ShowList clears the old rows and state first; in the other order it would empty the keys and
    // title that ShowKeyList sets.
    ShowList(kGivenList);
    ShowKeyList(kGivenList, QString::fromStdString(caption) + QStringLiteral("报价列表"), keys);
    update();
}

void TfrmPriceTable::LoadOwnStocks() {
    const std::string file = GroupFile("ZXG.dat");
    // If the file is missing, the own stocks already in memory stay.
    if (std::filesystem::exists(file)) TCustomStockFile::LoadFromFile(file, ownStocks_);
}

void TfrmPriceTable::ShowOwnStocks() {
    // Own stocks are the file's first group; further groups are not shown.
    const std::vector<std::int64_t> keys = ownStocks_.groups.empty() ? std::vector<std::int64_t>{} : ownStocks_.groups[0].keys;
    ShowKeyList(kOwnStocksList, QStringLiteral("自选股报价列表"), keys);
    if (!hub_->Online() && !keys.empty()) table_.RowNumberBase = 0;
}

void TfrmPriceTable::ShowCustomBoard(int index) {
    const std::string file = GroupFile("CustomBoard.dat");
    // The menu passes only a position, so the boards are read again and the index is checked
    // against the file as it is now.
    if (std::filesystem::exists(file)) TCustomStockFile::LoadFromFile(file, customBoards_);
    table_.SetListKind(kGivenList);
    if (index < 0 || index >= static_cast<int>(customBoards_.groups.size())) {
        table_.SetColumnSet(csQuote);
        table_.Layout();
        table_.SetQuoteRows({});
        update();
        return;
    }
    const TCustomStock& board = customBoards_.groups[static_cast<std::size_t>(index)];
    ShowKeyList(kGivenList, QString::fromStdString(platform::GbToUtf8(board.name)).trimmed() + QStringLiteral("报价列表"),
                board.keys);
    marketTabs_.SetTabIndex(mtCustomBoards);
    update();  // its title and tab, whatever rows come
    PostData();
}

// Going to finance keeps the list and rewrites the end of its title; going back to quotes shows
// the list anew, which resets page and sort. A set other than these two is ignored.
void TfrmPriceTable::ShowColumnSet(std::uint8_t set) {
    if (set == csQuote) {
        if (listKind_ == kGivenList) {
            // A given list cannot be rebuilt from its kind alone, so its caption is recovered from
            // the title: "X财务列表" is cut to "X", and ShowSecurityList adds 报价列表 again for the same
            // keys.
            const qsizetype at = title_.indexOf(QStringLiteral("财务列表"));
            if (at >= 0) {
                ShowSecurityList(title_.left(at).toStdString(), keys_);
            } else {
                title_ = QStringLiteral("报价列表");
            }
        } else {
            ShowList(listKind_);
        }
        update();
        return;
    }
    if (set != csFinance) return;
    if (listKind_ == kIndexList) {
        // The click may already have moved the tab, so the quote tab is selected again before the
        // message is told.
        setTabs_.SetTabIndex(0);
        Inform(QStringLiteral("指数没有财务信息"));
        return;
    }
    switching_ = true;
    table_.SetListKind(listKind_);
    const qsizetype at = title_.indexOf(QStringLiteral("报价列表"));
    // "上证A股报价列表" becomes "上证A股财务列表"; a title without that ending gets the general one.
    title_ = at >= 0 ? title_.left(at) + QStringLiteral("财务列表") : QStringLiteral("报价及财务列表");
    columnSet_ = csFinance;
    financeSortColumn_ = 1;
    sortAscending_ = kPriceTableWindowAscending;
    table_.SetColumnSet(csFinance);
    table_.Layout();
    // Asked after Layout, since the finance columns have just replaced the others.
    pageRows_ = table_.GetPageRows();
    financeState_ = {market_, securityClass_, 1, kPriceTableWindowAscending, 0, pageRows_};
    pageStart_ = 0;
    // Finance rows are set at once from the hub, online or not. Given lists pass their own keys;
    // market lists pass the market and class in financeState_.
    if (listKind_ == kGivenList || listKind_ == kOwnStocksList) {
        if (hub_->Online()) hub_->RequestQuoteList(keys_);
        table_.SetFinanceRows(hub_->ListFinanceRows(keys_, 3, kPriceTableWindowDescending, 0, pageRows_));
    } else {
        table_.SetFinanceRows(hub_->BoardFinanceRows(financeState_));
    }
    setTabs_.SetTabIndex(1);
    vScroll_.SetPosition(0);
    hScroll_.SetPosition(0);
    hScroll_.SetMax(table_.ColumnCount() - 4);
    switching_ = false;
    update();
}

std::int64_t TfrmPriceTable::GetSelectedSecurity() const { return switching_ ? -1 : table_.GetSelectedKey(); }

// Given lists and own stocks browse their own securities, not the Shanghai A shares.
std::vector<std::int64_t> TfrmPriceTable::GetListKeys() const {
    // These lists exist only in keys_; GetKindKeys would answer with the Shanghai A shares.
    if (listKind_ == kGivenList || listKind_ == kOwnStocksList) return keys_;
    return GetKindKeys(listKind_);
}

// --- Data ---------------------------------------------------------------------------------------

void TfrmPriceTable::LoadRows() {
    // Picks the hub call by column set first, then by where the securities come from: the given or
    // own list, a key-list page of a market list, or the server's page.
    const bool keyList = KeyListKind();
    switch (columnSet_) {
        case csQuote:
            if (keyList) {
                // The hub gets the whole list and returns the page: a start of 20 with 20 rows
                // asks for the second page of that size.
                table_.SetQuoteRows(hub_->ListQuoteRows(keys_, quoteSortColumn_, sortAscending_, pageStart_, pageRows_));
            } else if (keyListMode_) {
                // The "昨收" page: its own securities, sorted here.
                table_.SetQuoteRows(hub_->ListQuoteRows(pageKeys_, quoteSortColumn_, sortAscending_, 0,
                                                        static_cast<std::int32_t>(pageKeys_.size())));
            } else {
                table_.SetQuoteRows(hub_->QuoteRows());
            }
            break;
        case csFinance:
            table_.SetFinanceRows(keyList ? hub_->ListFinanceRows(keys_, financeSortColumn_, sortAscending_, pageStart_,
                                                                  pageRows_)
                                          : hub_->BoardFinanceRows(financeState_));
            break;
        // Covers the index columns, which take sort and page from the window's fields.
        default: table_.SetIndexRows(hub_->IndexRows(indexSortColumn_, sortAscending_, pageRows_, pageStart_)); break;
    }
}

void TfrmPriceTable::RefreshData() {
    // A hidden or offline window sends nothing, not even the request for the market indexes.
    if (!ViewActive() || !hub_->Online()) return;
    if (columnSet_ == csQuote) {
        if (keyListMode_) {
            // Given lists and own stocks ask for the complete list, because sorting needs the
            // quotes of rows outside the page too; a market list in this mode asks only for its
            // page.
            hub_->RequestQuoteList(KeyListKind() ? keys_ : pageKeys_);
        } else {
            // Repeats the request as last built, so it must be rebuilt whenever sort or page
            // changes.
            hub_->RequestBoardQuotes(sortRequest_);
        }
    } else if (columnSet_ == csIndex) {
        hub_->RequestIndexList(1, 2);
        hub_->RequestIndexList(2, 1);
    }
    hub_->RequestMarketIndexes();
}

platform::LResult TfrmPriceTable::HandleMessage(std::uint32_t msg, platform::WParam wParam, platform::LParam lParam) {
    if (msg == WM_PRICETABLE_DATA) {
        // The 3 s refresh mostly brings the rows shown again: those leave the picture as it is.
        const TPriceGraph::TRowsHeld held = table_.RowsHeld();
        // Must come after the rows held are noted above, or the comparison below would find no
        // difference and new data would not be drawn.
        if (hub_->Online()) LoadRows();
        if (table_.RowsDifferFrom(held)) update();
        return 0;
    }
    return TfrmBaseMDI::HandleMessage(msg, wParam, lParam);
}

// --- Paint and input ----------------------------------------------------------------------------

void TfrmPriceTable::Paint(TCanvas& canvas) {
    const ColorBlock& colors = Colors();
    auto color = [&](int index) { return colors[static_cast<std::size_t>(index)]; };
    setTabs_.TabColors = {color(7), color(0), color(0), color(5), color(0)};
    marketTabs_.TabColors = {color(0), clGray, color(0), color(5), color(75)};
    // During a switch the rows and columns may not match yet; title, tabs and scroll bars are
    // still drawn.
    if (!switching_) table_.Paint(colors);

    canvas.Brush = {color(0), bsSolid};
    // A clear brush lets the text below be drawn without a filled background.
    canvas.Brush.Style = bsClear;
    canvas.Font.Name = QStringLiteral("宋体");
    canvas.Font.Size = 16;
    canvas.Font.Style = fsBold;
    canvas.Font.Color = color(17);
    // Measured after the bold 16-point font is set, or the centring would be off. A title 200 wide
    // in a 628-wide window starts at (628 - 200) / 2 = 214.
    const int titleWidth = canvas.TextWidth(title_);
    const int titleHeight = canvas.TextHeight(title_);
    canvas.TextOut((width() - titleWidth) / 2, (setTabsRect_.Bottom - titleHeight) / 2, title_);
    canvas.Pen = {color(3), 1, psSolid, pmCopy};
    canvas.MoveTo(20, setTabsRect_.Bottom - 2);
    canvas.LineTo(width() - 56, setTabsRect_.Bottom - 2);
    canvas.Font.Size = 9;
    canvas.Font.Style = 0;
    canvas.TextOut(width() - 250, 10, QStringLiteral("列移动: ←→键; 翻页:PageDown PageUp键"));

    // The market tabs and horizontal bar overlap the table's last 3 pixels, so they are painted
    // after it.
    setTabs_.Paint();
    marketTabs_.Paint();
    vScroll_.Paint();
    hScroll_.Paint();
}

// The order counts: new rectangles, then the parts placed in them, then the table's layout, and
// only then the number of rows that fit. pageRows_ takes that number, which LoadRows uses for its
// next page.
void TfrmPriceTable::resizeEvent(QResizeEvent* event) {
    TfrmBaseMDI::resizeEvent(event);
    CalcLayout();
    PlaceParts();
    table_.Layout();
    pageRows_ = table_.GetPageRows();
    update();
}

}  // namespace velmora

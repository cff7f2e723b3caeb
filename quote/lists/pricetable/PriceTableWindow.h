// The price table window: one list of securities at a time in the quote table, with its title,
// the quote/finance tabs, the market tabs and both scroll bars, paged and refreshed from the hub.
#pragma once

#include <QMenu>
#include <QPoint>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "quote/hub/store/CustomStockFile.h"
#include "quote/lists/pricetable/PriceGraph.h"
#include "quote/lists/pricetable/PriceTableHub.h"
#include "quote/panels/CommandSink.h"
#include "quote/panels/CustomDrawPanel.h"
#include "quote/panels/DrawScrollBar.h"
#include "quote/views/ViewBase.h"
#include "quote/views/ViewInterfaces.h"

namespace velmora {

// The list kinds: 0-4 Shanghai A shares, B shares, funds, bonds, warrants; 5-9 the same in
// Shenzhen; 10 a given list; 11 own stocks; 12 the indexes of both markets.
inline constexpr std::uint8_t kGivenList = 10;
inline constexpr std::uint8_t kOwnStocksList = 11;
inline constexpr std::uint8_t kIndexList = 12;

// The market tabs, in order.
enum TMarketTab : int { mtIndexes = 0, mtShanghai, mtShenzhen, mtSystemBoards, mtCustomBoards, mtOwnStocks };

class TfrmPriceTable : public TfrmBaseMDI, public IPriceTableView {
public:
    static constexpr int kDesignWidth = 628;
    static constexpr int kDesignHeight = 340;

    // `commands` carries out the charts, fundamentals, board dialogs and the alert monitor's hiding
    // (none: those menu entries and keys do nothing).
    explicit TfrmPriceTable(std::unique_ptr<IPriceTableHub> hub, ICommandSink* commands = nullptr,
                            QWidget* parent = nullptr);
    ~TfrmPriceTable() override;

    // --- The command hub's operations ---------------------------------------------------------
    void ShowList(int listKind) override;
    // "61" Shanghai A shares, "62" Shanghai B shares, "63" Shenzhen A shares, "64" Shenzhen B
    // shares, "51" the indexes; any other text does nothing.
    void ShowListByCode(const std::string& code) override;
    void ShowCustomBoard(int index) override;
    void ShowSecurityList(const std::string& caption, const std::vector<std::int64_t>& codes) override;
    // -1 while a switch is under way or without a selected row holding data.
    std::int64_t GetSelectedSecurity() const override;
    // The securities of the list shown.
    std::vector<std::int64_t> GetListKeys() const override;
    // Every 3000 ms while the view is on screen and the user is logged in: the last page again.
    void RefreshData() override;

    // Quote (0) or finance (1) columns for the list shown; the index list has no finance columns.
    void ShowColumnSet(std::uint8_t set);

    // --- Own stocks and custom boards ----------------------------------------------------------
    // Both read "Data/Group/ZXG.dat" again first; limits and problems are told with Inform.
    void AddOwnStock(std::int64_t code);
    void RemoveOwnStock(std::int64_t code);
    // The market tab's board menu from "Data/Group/CustomBoard.dat": the boards in file order, "-",
    // "新建自定义板块". A missing file keeps the menu as it is.
    void BuildCustomBoardMenu();
    QMenu& CustomBoardMenu() { return customBoardMenu_; }
    // The row menu: 加入自选股, 删除自选股, 所属板块, 分时线, K线, 个股资料[F9].
    QMenu& RowMenu() { return rowMenu_; }

    // --- Input --------------------------------------------------------------------------------
    // Page Up (back) or Page Down (forward) over the list shown.
    void MovePage(bool forward);
    // Message boxes (caption "提示") and pop-up menus at a point of the window; tests replace them.
    std::function<void(const QString& text)> Inform;
    std::function<void(QMenu& menu, QPoint at)> Popup;

    // The securities of a list kind in the code table (two lists joined for warrants and indexes);
    // kinds 10 and 11 give the Shanghai A shares.
    std::vector<std::int64_t> GetKindKeys(int listKind) const;
    // The page of the list from the hub (on WM_PRICETABLE_DATA while logged in).
    void LoadRows();
    // The parts' rectangles from the client size.
    void CalcLayout();

    // --- What it shows ------------------------------------------------------------------------
    const QString& Title() const { return title_; }
    std::uint8_t ListKind() const { return listKind_; }
    std::uint8_t ColumnSet() const { return columnSet_; }
    std::uint8_t Market() const { return market_; }
    std::uint8_t SecurityClass() const { return securityClass_; }
    int RowCount() const { return rowCount_; }
    int PageRows() const { return pageRows_; }
    int PageStart() const { return pageStart_; }
    // The securities of the page whose quotes are asked for in the "昨收" key-list mode of a market
    // list (the list itself stays Keys()).
    const std::vector<std::int64_t>& PageKeys() const { return pageKeys_; }
    bool KeyListMode() const { return keyListMode_; }
    const std::vector<std::int64_t>& Keys() const { return keys_; }
    const TSortState& QuoteState() const { return quoteState_; }
    const TBoardSortRequest& SortRequest() const { return sortRequest_; }
    TPriceGraph& Table() { return table_; }
    TCustomDrawTabs& SetTabs() { return setTabs_; }
    TCustomDrawTabs& MarketTabs() { return marketTabs_; }
    TDrawScrollBar& VScroll() { return vScroll_; }
    TDrawScrollBar& HScroll() { return hScroll_; }
    QMenu& ShanghaiMenu() { return shanghaiMenu_; }
    QMenu& ShenzhenMenu() { return shenzhenMenu_; }
    const TRect& SetTabsRect() const { return setTabsRect_; }
    const TRect& TableRect() const { return tableRect_; }
    const TRect& VScrollRect() const { return vScrollRect_; }
    const TRect& HScrollRect() const { return hScrollRect_; }
    const TRect& MarketTabsRect() const { return marketTabsRect_; }

    platform::LResult HandleMessage(std::uint32_t msg, platform::WParam wParam, platform::LParam lParam) override;
    // Becoming the view on screen hides the floating alert monitor.
    void SetViewActive(bool active) override;

protected:
    void Paint(TCanvas& canvas) override;
    void ViewKeyDown(std::uint16_t& key, common::TShiftState shift) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    void BuildRowMenu();
    void MarketTabPressed(int x, int y);
    void TablePressed(TMouseButton button, int x, int y);
    void TableReleased(TMouseButton button, int x, int y);
    void SortAgain();
    // Enter and double click: the list becomes the browse list and the security's minute chart shows.
    void OpenSelected();
    void Run(TCommandId id, std::int64_t code = 0);
    bool KeyListKind() const { return listKind_ == kGivenList || listKind_ == kOwnStocksList; }
    void CreateTabs();
    void BuildMarketMenus();
    void LoadOwnStocks();
    void ShowOwnStocks();
    void ShowKeyList(std::uint8_t kind, const QString& title, const std::vector<std::int64_t>& keys);
    void PlaceParts();
    void PostData();
    std::string GroupFile(const char* name) const;

    std::unique_ptr<IPriceTableHub> hub_;
    ICommandSink* commands_;
    TRect setTabsRect_, tableRect_, vScrollRect_, hScrollRect_, marketTabsRect_;
    TCustomStockData customBoards_;
    TCustomStockData ownStocks_;
    TPriceGraph table_;
    TCustomDrawTabs setTabs_;
    TCustomDrawTabs marketTabs_;
    TDrawScrollBar vScroll_;
    TDrawScrollBar hScroll_;
    QMenu shanghaiMenu_, shenzhenMenu_, customBoardMenu_, rowMenu_;
    QAction* addOwnStockAction_ = nullptr;
    QAction* removeOwnStockAction_ = nullptr;
    std::uint8_t columnSet_ = csQuote;
    std::uint8_t market_ = 1;
    std::uint8_t securityClass_ = 2;
    std::uint8_t listKind_ = 0;
    int rowCount_ = 0;
    std::uint8_t quoteSortColumn_ = 3, financeSortColumn_ = 1, indexSortColumn_ = 1;
    std::uint8_t sortAscending_ = 1;
    int pageStart_ = 0;
    int pageRows_ = 50;
    std::vector<std::int64_t> keys_;
    std::vector<std::int64_t> pageKeys_;
    int columnScrollRange_ = 35;
    bool keyListMode_ = false;
    QString title_;
    TSortState quoteState_, indexState_, financeState_;
    TBoardSortRequest sortRequest_;
    bool switching_ = false;
};

}  // namespace velmora

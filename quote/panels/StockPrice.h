// The stock container of the chart window's price panel: quote book, market data, a tabbed body.
#pragma once

#include <QString>
#include <memory>

#include "quote/hub/store/UserProfile.h"
#include "quote/panels/ChartPanels.h"
#include "quote/panels/CustomDrawPanel.h"
#include "quote/panels/MarketDataPanels.h"
#include "quote/panels/PanelHub.h"
#include "quote/panels/PricePanelActions.h"
#include "quote/panels/QuoteBooks.h"
#include "quote/panels/RelationStockPanel.h"
#include "quote/panels/TransStat.h"
#include "quote/panels/TransactionPanel.h"

class QMenu;

namespace velmora::stockprice {

// Tabs of the container's body, in strip order; the related tab exists only for a Shenzhen
// non-index current security, and comes last. The statistics tab shows the trade-statistics pies,
// which take the whole container as the related securities do.
enum TStockTab : int {
    kTabTicks, kTabMergedTicks, kTabIndex, kTabTrend, kTabChip, kTabFinance, kTabStatistics, kTabRelated
};

// Menu tags of the right-click menu.
inline constexpr int kMenuAddCustom = 1100;
inline constexpr int kMenuBelongModul = 1200;
inline constexpr int kMenuF10 = 1300;

class TStockPrice : public TCustomDrawDataPanel {
public:
    TStockPrice(TCanvas& canvas, IPanelHub& hub, const TChartMakers& makers = ChartMakers());
    ~TStockPrice() override;

    TPricePanelActions Actions;

    // The fresh snapshot of every paint, passed down to the panels.
    void HandOver(const TPanelQuote& quote, const TPanelStockDetail& detail);
    void SetSecurity(std::int64_t key) override;
    void RefreshData() override;
    void SetColors(const ColorBlock& block) override;
    void Paint() override;
    void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
    void MouseMove(TShiftState shift, int x, int y) override;
    void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;
    void MouseWheelDown(TShiftState shift, TPoint mousePos, bool& handled) override;
    void MouseWheelUp(TShiftState shift, TPoint mousePos, bool& handled) override;
    void DblClick(int x, int y) override;

    void LayoutPanels();
    void ExpandTicks();
    void RestoreTicks();
    void ExpandMergedTicks();
    void RestoreMergedTicks();
    void MenuItemClick(int tag);

    TCustomDrawTabs& Tabs() const { return *tabs_; }
    TOffersPanel& Book() const { return *book_; }
    TMarketDataPanel& MarketData() const { return *marketData_; }
    TFinancePanel& Finance() const { return *finance_; }
    TTransactionPanel& TickList() const { return *ticks_; }
    TTransactionPanel& MergedTickList() const { return *mergedTicks_; }
    TIndexMinute& IndexMinute() const { return *indexMinute_; }
    TStockMinute& StockMinute() const { return *stockMinute_; }
    TStockHistory& StockHistory() const { return *stockHistory_; }
    TTransStat& TradeStatistics() const { return *transStat_; }
    TRelationStockPanel& Related() const { return *related_; }
    QMenu& PopupMenu() const { return *popupMenu_; }
    const TPanelQuote& Snapshot() const { return snapshot_; }

private:
    void BuildPopupMenu();
    bool ShenzhenNonIndexCurrent() const;
    void PaintIndexMinute();

    std::unique_ptr<QMenu> popupMenu_;
    std::unique_ptr<TFinancePanel> finance_;
    std::unique_ptr<TMarketDataPanel> marketData_;
    std::unique_ptr<TOffersPanel> book_;
    TPanelQuote snapshot_;
    std::unique_ptr<TCustomDrawTabs> tabs_;
    std::unique_ptr<TTransactionPanel> ticks_;
    std::unique_ptr<TTransactionPanel> mergedTicks_;
    TUserProfile profile_;
    std::unique_ptr<TIndexMinute> indexMinute_;
    std::unique_ptr<TStockMinute> stockMinute_;
    std::unique_ptr<TStockHistory> stockHistory_;
    std::unique_ptr<TTransStat> transStat_;
    std::unique_ptr<TRelationStockPanel> related_;
};

// True when the hub's current security is a Shenzhen security that is not an index.
bool ShenzhenNonIndex(const IPanelHub& hub, std::int64_t code);

}  // namespace velmora::stockprice

// The Level-2 order-book panel: a title with "返回" over the order queues, the book and the ticks.
#pragma once

#include <QString>
#include <memory>

#include "quote/panels/BaseGraph.h"
#include "quote/panels/Level2RecordLists.h"
#include "quote/panels/OrderQueueLists.h"
#include "quote/panels/QuoteBooks.h"

namespace velmora::pkpanel {

// The fixed grid of the container: two columns and an upper row.
inline constexpr int kLeftColumnWidth = 255;
inline constexpr int kRightColumnWidth = 185;
inline constexpr int kUpperRowHeight = 310;

// The security's name and code, and the "返回" button.
class TTitlePanel : public TCustomDrawDataPanel {
public:
    TTitlePanel(TCanvas& canvas, IPanelHub& hub);

    int PanelHeight() const { return height_; }
    std::int16_t ButtonCursor() const { return buttonCursor_; }
    const QString& DrawnText() const { return drawnText_; }

    void Paint() override;
    void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
    void MouseMove(TShiftState shift, int x, int y) override;

private:
    bool OnButton(int x, int y) const;

    int height_ = 0;
    std::int16_t buttonCursor_ = crDefault;
    QString drawnText_;
};

// The container: sell and buy queues on the left, the book and the ticks on the right; the two
// cancellation lists are kept current but neither placed nor painted.
class TPKPanel : public TCustomDrawDataPanel {
public:
    TPKPanel(TCanvas& canvas, IPanelHub& hub);
    ~TPKPanel() override;

    void SetStockData(const TPanelQuote& quote);
    const TPanelQuote& StockData() const { return snapshot_; }

    void SetColors(const ColorBlock& block) override;
    void Paint() override;
    void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
    void MouseMove(TShiftState shift, int x, int y) override;
    void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;
    void MouseWheelDown(TShiftState shift, TPoint mousePos, bool& handled) override;
    void MouseWheelUp(TShiftState shift, TPoint mousePos, bool& handled) override;
    void SetSecurity(std::int64_t key) override;
    void RefreshData() override;

    // Places the sub-panels in the fixed grid of the container's bounds.
    void LayoutGrid();

    TCommissionBuyPanel& BuyList() const { return *buyList_; }
    TCommissionSalePanel& SellList() const { return *sellList_; }
    TBargainPanel& TickList() const { return *tickList_; }
    TWithdrawBuyPanel& CancelledBuys() const { return *cancelledBuys_; }
    TWithdrawSalePanel& CancelledSells() const { return *cancelledSells_; }
    TOffersPanel& Book() const { return *book_; }

private:
    // The sub-panels in the order they are offered mouse moves.
    std::array<TCustomDrawDataPanel*, 6> Children() const;
    TCustomDrawDataPanel* WheelTarget(TPoint mousePos) const;

    TPanelQuote snapshot_;
    std::unique_ptr<TCommissionBuyPanel> buyList_;
    std::unique_ptr<TCommissionSalePanel> sellList_;
    std::unique_ptr<TBargainPanel> tickList_;
    std::unique_ptr<TWithdrawBuyPanel> cancelledBuys_;
    std::unique_ptr<TWithdrawSalePanel> cancelledSells_;
    std::unique_ptr<TOffersPanel> book_;
};

// The order-book panel as a graph: a host gives it bounds, paints it and routes the mouse to it,
// then reads Cursor after a move and ReturnRequested and BoxActive after a press.
class TPkPanelGraph : public TBaseGraph {
public:
    TPkPanelGraph(TCanvas& canvas, IPanelHub& hub, std::int64_t key);
    ~TPkPanelGraph() override;

    bool ReturnRequested = false;
    std::int16_t Cursor = crDefault;

    void SetColors(const ColorBlock& block) override;
    void LoadData() override;
    void SetSecurity(std::int64_t key) override;
    void Paint() override;
    void MouseDown(QWidget* sender, TMouseButton button, TShiftState shift, int x, int y) override;
    void MouseMove(QWidget* sender, TShiftState shift, int x, int y) override;
    void MouseUp(QWidget* sender, TMouseButton button, TShiftState shift, int x, int y) override;
    void DblClick(QWidget* sender, int x, int y) override;
    // The wheel goes to the list under the point (the lists page by the wheel).
    void MouseWheel(bool down, int x, int y);

    void Layout();
    TPKPanel& Container() const { return *container_; }
    TTitlePanel& Title() const { return *title_; }
    const TPanelQuote& IndexSnapshot() const { return indexSnapshot_; }

    // The reference indexes copied beside the stock.
    static std::int64_t ShenzhenComponentIndex();
    static std::int64_t ShanghaiCompositeIndex();

private:
    IPanelHub& hub_;
    std::unique_ptr<TPKPanel> container_;
    std::unique_ptr<TTitlePanel> title_;
    TPanelQuote indexSnapshot_;
};

}  // namespace velmora::pkpanel

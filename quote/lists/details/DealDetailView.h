// The deal details window "成交明细": ticks and volume by price, the order-book replay and the
// cancellations of the hub's current security.
#pragma once

#include <memory>

#include "quote/lists/details/DetailSource.h"
#include "quote/lists/details/DetailTable.h"
#include "quote/panels/CommandSink.h"
#include "quote/panels/CustomDrawPanel.h"
#include "quote/panels/DrawScrollBar.h"
#include "quote/views/ViewBase.h"
#include "quote/views/ViewInterfaces.h"

namespace velmora {

// Three pages switched by the tab strip at the top left: 1 the ticks (left) and the volume by
// price (right), 2 the order-book replay, 3 the cancelled buys and sells. Each page asks for its
// own data while the window is the view on screen and rebuilds its rows from fresh copies on
// every paint; the tables follow the newest rows unless the user is browsing them.
class TfrmDetail : public TfrmBaseMDI, public IDealView {
public:
    static constexpr std::int32_t kNewestTicks = 50;
    static constexpr std::int32_t kWideMargin = 100;  // ticks read before the replay window

    TfrmDetail(std::unique_ptr<IDetailSource> source, ICommandSink* commands, QWidget* parent = nullptr);
    ~TfrmDetail() override;

    void SetPage(int page) override;
    int Page() const { return page_; }
    void RefreshData() override;

    // For the program's tests and pictures.
    TBaseF1Graph& Table(TDetailKind kind) const { return *tables_[kind]; }
    TDrawScrollBar& LeftBar() const { return *leftBar_; }
    TDrawScrollBar& RightBar() const { return *rightBar_; }
    TCustomDrawTabs& PageTabs() const { return *pageTabs_; }
    TCustomDrawTabs& ChartTabs() const { return *chartTabs_; }
    bool Browsing() const { return browsing_; }
    bool LeftFocus() const { return leftFocus_; }
    const TRect& LeftTableRect() const { return leftTable_; }
    const TRect& RightTableRect() const { return rightTable_; }
    // Keeps a table on its newest rows unless the user is browsing (public for its tests).
    void SyncScrollBar(int n, TBaseF1Graph& table, TDrawScrollBar& bar);
    void SetBrowsing(bool on) { browsing_ = on; }

protected:
    void Paint(TCanvas& canvas) override;
    void ViewKeyDown(std::uint16_t& key, common::TShiftState shift) override;
    void Activate() override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void LayoutRects();
    void FormResize();
    void BuildTickPage();
    void BuildReplayPage();
    void BuildCancelPage();
    void PaintTables();
    // The table keys and the wheel act on, and its bar; page 2 has no right table.
    TBaseF1Graph* FocusedTable() const;
    TDrawScrollBar& FocusedBar() const { return leftFocus_ ? *leftBar_ : *rightBar_; }
    TBaseF1Graph& LeftTable() const;
    TBaseF1Graph* RightTable() const;
    void ScrollChanged();
    void Repaint();

    std::unique_ptr<IDetailSource> source_;
    ICommandSink* commands_;
    int page_ = 1;
    std::int64_t replayCode_ = 0;  // the security of the replay rows
    // What the volume-by-price rows were built from.
    TL2PriceTransList shownLevels_;
    double shownPrevClose_ = 0;
    int shownDecimals_ = 0;
    ColorBlock shownColors_{};
    bool leftFocus_ = true;
    bool browsing_ = false;
    TRect leftTable_, leftBarRect_, rightTable_, rightBarRect_;
    std::unique_ptr<TBaseF1Graph> tables_[5];
    std::unique_ptr<TDrawScrollBar> leftBar_;
    std::unique_ptr<TDrawScrollBar> rightBar_;
    std::unique_ptr<TCustomDrawTabs> pageTabs_;
    std::unique_ptr<TCustomDrawTabs> chartTabs_;
};

}  // namespace velmora

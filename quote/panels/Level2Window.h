// The tabbed Level-2 strip at the bottom of the intraday chart, and the statistics window it opens.
#pragma once

#include <QMenu>
#include <QPointer>
#include <QWidget>
#include <array>
#include <functional>
#include <memory>

#include "quote/panels/CustomDrawPanel.h"
#include "quote/panels/Level2Graphs.h"

namespace velmora {

// What the strip needs of the Level-2 statistics window: a window it can show, close and colour.
class TLevel2StatWindowBase : public QWidget {
public:
    using QWidget::QWidget;
    virtual void SetColors(const ColorBlock& block) { (void)block; }
    // The program's one window, which the strips open and leave alive.
    virtual bool SharedByProgram() const { return false; }
};

// Stands in for the Level-2 statistics window until the real one is built: its caption and a line.
class TLevel2StatStandIn : public TLevel2StatWindowBase {
public:
    explicit TLevel2StatStandIn(QWidget* parent = nullptr);
};

// Tab 0 opens or closes the statistics window; tabs 1-3 show the deal rankings, the order
// rankings of a side and the best queues. Clicking the active tab collapses the strip.
class TLevel2Window : public TCustomDrawDataPanel {
public:
    enum TTabIndex { kStatTab = 0, kDealRankTab = 1, kOrderRankTab = 2, kQueueTab = 3 };

    TLevel2Window(TCanvas& canvas, IPanelHub& hub);
    ~TLevel2Window() override;

    // Makes the statistics window the first time it is wanted: the program's window when its
    // feature has set ProgramStatWindow, else a stand-in; a test may replace it.
    std::function<TLevel2StatWindowBase*()> CreateStatWindow;
    static std::function<TLevel2StatWindowBase*()> ProgramStatWindow;

    void SetColors(const ColorBlock& block) override;
    void Paint() override;
    void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
    void MouseMove(TShiftState shift, int x, int y) override;
    void RefreshData() override;
    void SetSecurity(std::int64_t key) override;

    void Expand();
    void Collapse();
    // The side menu's choice: 0 buy side, 1 sell side.
    void ChooseSide(int tag);
    void Layout();

    TCustomDrawTabs& Tabs() const { return *tabs_; }
    int TabBarHeight() const { return tabBarHeight_; }
    QMenu& SideMenu() const { return *sideMenu_; }
    TOrderQueueGraph& QueueGraph() const { return *queueGraph_; }
    TOrderRankingGraph& OrderRankGraph() const { return *orderRankGraph_; }
    TNowDealRankGraph& DealRankGraph() const { return *dealRankGraph_; }
    TLevel2StatWindowBase* StatWindow() const { return statWindow_.data(); }

private:
    void TabChanged(int oldIndex, int newIndex);
    void ToggleStatWindow();
    // The graphs in the order presses and moves are offered to them.
    std::array<TCustomDrawDataPanel*, 3> Graphs() const;

    std::unique_ptr<TOrderQueueGraph> queueGraph_;
    std::unique_ptr<TOrderRankingGraph> orderRankGraph_;
    std::unique_ptr<TNowDealRankGraph> dealRankGraph_;
    std::unique_ptr<TCustomDrawTabs> tabs_;
    std::unique_ptr<QMenu> sideMenu_;
    int tabBarHeight_ = 0;
    QPointer<TLevel2StatWindowBase> statWindow_;
};

}  // namespace velmora

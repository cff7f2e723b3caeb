// The composite ranking window: nine ranking panels in a 3 x 3 grid, as a pop-up or an embedded page.
#pragma once

#include <QMenu>
#include <array>
#include <functional>
#include <memory>
#include <string>

#include "quote/lists/ranking/RankingHub.h"
#include "quote/lists/ranking/RankingPanel.h"
#include "quote/views/ViewBase.h"
#include "quote/views/ViewInterfaces.h"

namespace velmora {

class ICommandHub;

// The pop-up "综合排名": three columns per panel (name, price, value), asks for its page every
// 6000 ms while it is open. The command hub shows it and picks its market.
class TfrmPopup8183 : public TfrmBaseMDI, public IRankingView {
public:
    static constexpr int kRankingInterval = 6000;  // ms
    static constexpr int kPanelKinds[9] = {1, 7, 9, 5, 11, 12, 4, 3, 2};

    // `showRanking` opens the ranking of a page ("81") in the form the preference picks.
    TfrmPopup8183(std::unique_ptr<IRankingHub> hub, ICommandHub& commands,
                  std::function<void(const std::string& page)> showRanking, QWidget* parent = nullptr);

    void SelectMarket(int market) override;
    void SetViewActive(bool active) override;
    void RefreshData() override;
    std::int64_t GetShownSecurity() const override { return 0; }

    void SetWideLayout(bool wide);
    int Page() const { return page_; }
    int FocusedPanel() const { return focused_; }
    TDrawMarketRanking& Panel(int index) { return panels_[std::size_t(index)]; }
    int PanelWidth() const { return panelWidth_; }
    int PanelHeight() const { return panelHeight_; }
    QMenu& RowMenu() { return menu_; }
    // The menu's action of a tag (1100 .. 1500) on the focused panel's selected row.
    void MenuAction(int tag);
    // Enter and double click: the focused panel's selected security becomes current.
    void DoChangeCode();

protected:
    // Esc: the pop-up closes (true: the key is used); the embedded page leaves it to the command hub.
    virtual bool EscapeView();
    void Paint(TCanvas& canvas) override;
    void ViewKeyDown(std::uint16_t& key, common::TShiftState shift) override;
    void Activate() override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

    IRankingHub& Hub() const { return *hub_; }
    ICommandHub& Commands() const { return commands_; }

private:
    void LayoutPanels();
    void FocusPanel(int index);

    std::unique_ptr<IRankingHub> hub_;
    ICommandHub& commands_;
    std::function<void(const std::string&)> showRanking_;
    std::array<TDrawMarketRanking, 9> panels_;
    QMenu menu_;
    int focused_ = 0;
    int page_ = 0;
    int panelWidth_ = 160;
    int panelHeight_ = 40;
};

// The embedded page "综合排行" (the view cwtChart): four columns per panel; refreshes while it
// is the view on screen, also the two market indexes; Esc goes to the command hub.
class TfrmChart : public TfrmPopup8183 {
public:
    TfrmChart(std::unique_ptr<IRankingHub> hub, ICommandHub& commands,
              std::function<void(const std::string& page)> showRanking, QWidget* parent = nullptr);

    void RefreshData() override;

protected:
    bool EscapeView() override { return false; }
};

}  // namespace velmora

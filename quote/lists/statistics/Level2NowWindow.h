// The Level-2 statistics window: active industries, active stocks, big deals and high turnover.
#pragma once

#include <QLabel>
#include <QMenu>
#include <QStackedWidget>
#include <QTabBar>
#include <QTimer>
#include <QTreeWidget>
#include <array>
#include <atomic>
#include <memory>

#include "platform/WindowMessages.h"
#include "quote/lists/statistics/StatisticsHub.h"
#include "quote/panels/Level2Window.h"

namespace velmora {

class ICommandHub;

// "Level-2统计数据": four tabs refreshed every 3000 ms while shown and refreshing; each stored
// Level-2 list posts WM_LEVEL2NOW_REFRESH, which rebuilds the lists of the tab shown.
class TfrmLevel2Now : public TLevel2StatWindowBase, public platform::MessageReceiver {
public:
    static constexpr int kRefreshInterval = 3000;  // ms
    enum TTab { kIndustryTab, kActivityTab, kBigDealTab, kHighRateTab };
    // The industry column of the three alert lists.
    static constexpr int kActivityIndustryColumn = 4, kBigDealIndustryColumn = 5, kHighRateIndustryColumn = 6;
    static constexpr int kHighRateAmountColumn = 5;

    TfrmLevel2Now(std::unique_ptr<ILevel2NowHub> hub, ICommandHub& commands, QWidget* parent = nullptr);
    ~TfrmLevel2Now() override;

    void SetColors(const ColorBlock& block) override;
    bool SharedByProgram() const override { return true; }
    platform::LResult HandleMessage(std::uint32_t msg, platform::WParam wParam, platform::LParam lParam) override;

    // The timer's work: while refreshing, the lists of the tab shown are asked for.
    void TimerTick();
    void RequestCurrentTab();
    void RefreshCurrentTab();
    void FillIndustryList();
    void FillIndustryStockList();
    void FillActivityList();
    void FillBigDealList();
    void FillHighRateList();
    // Tab 0 with the industry of `index` focused and its stocks asked for.
    void ShowIndustry(int index);
    // The security becomes current and its chart is shown; an unknown one does nothing.
    void SelectSecurityByCode(std::int64_t code);
    void SetRunning(bool running);
    // A threshold menu's choice (its tag), as the menu items make it.
    void ChooseActivity(int tag);
    void ChooseBigDeal(int tag);
    void ChooseHandRate(int tag);

    bool Running() const { return running_->load(); }
    int Industry() const { return industry_; }
    std::int32_t ActivityThreshold() const { return activityThreshold_; }
    std::int32_t BigDealThreshold() const { return bigDealThreshold_; }
    double HandRate() const { return handRate_; }
    QTabBar& Header() { return *header_; }
    QStackedWidget& Pages() { return *pages_; }
    QLabel& RunningLabel() { return *runningLabel_; }
    QTimer& Timer() { return timer_; }
    QTreeWidget& IndustryList() { return *industryList_; }
    QTreeWidget& IndustryStockList() { return *industryStocks_; }
    QTreeWidget& ActivityList() { return *activity_; }
    QTreeWidget& BigDealList() { return *bigDeals_; }
    QTreeWidget& HighRateList() { return *highRate_; }
    // The threshold menu of a header tab (1-3); nullptr for tab 0.
    QMenu* ThresholdMenu(int tab);

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QTreeWidget* MakeList(QWidget* parent, const std::vector<std::pair<const char*, int>>& columns);
    void FitIndustries();
    void FitTurnoverColumns();
    void ShowTab(int tab);
    void ApplyColors();
    void AlertListClicked(QTreeWidget& list, int industryColumn, QTreeWidgetItem* item, int column);
    // Rebuilds an alert list from rows made by `fill`, keeping the scroll position.
    template <typename Fill>
    void RebuildKeepingScroll(QTreeWidget& list, Fill&& fill);
    QColor SchemeColor(int index) const;
    QColor ChangeColor(double price, double prevClose) const;

    std::unique_ptr<ILevel2NowHub> hub_;
    ICommandHub& commands_;
    // Read by the hub's sink, which outlives the window.
    std::shared_ptr<std::atomic<bool>> running_ = std::make_shared<std::atomic<bool>>(true);
    std::shared_ptr<std::atomic<platform::WindowHandle>> sinkWindow_;
    std::int32_t activityThreshold_ = 0;
    std::int32_t bigDealThreshold_ = 0;
    double handRate_ = 0;
    int refreshCount_ = 0;
    int industry_ = 0;
    ColorBlock colors_{};

    QWidget* headerStrip_ = nullptr;
    QTabBar* header_ = nullptr;
    QStackedWidget* pages_ = nullptr;
    QLabel* runningLabel_ = nullptr;
    QTreeWidget* industryList_ = nullptr;
    QTreeWidget* industryStocks_ = nullptr;
    QTreeWidget* activity_ = nullptr;
    QTreeWidget* bigDeals_ = nullptr;
    QTreeWidget* highRate_ = nullptr;
    std::array<std::unique_ptr<QMenu>, 3> menus_;
    QTimer timer_;
    bool placed_ = false;  // the first show placed it in the main window
    bool sized_ = false;   // the first show made it tall enough for every industry
    int highRateIndustryWidth_ = 0;  // what the turnover list's industry column needs
    int amountWidth_ = 0;            // what an amount of nine figures needs
};

}  // namespace velmora

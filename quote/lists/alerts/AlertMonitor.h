// The alert monitor "盘中监控系统": a floating stay-on-top window listing the hub's intraday alerts.
#pragma once

#include <QLabel>
#include <QTimer>
#include <QWidget>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>

#include "quote/lists/alerts/AlertBook.h"
#include "quote/lists/alerts/LatestAlertBar.h"
#include "quote/views/KeySink.h"

class QFrame;
class QToolButton;
class QPushButton;
class QTreeView;

namespace velmora {

class TAlertListModel;

// What the monitor uses outside itself; every entry may be empty.
struct TAlertMonitorLinks {
    const IAlertLists* lists = nullptr;
    std::function<void()> requestAlerts;       // asks the server for new alerts
    TSecurityLookup lookup;                    // name and code text of a security
    std::function<bool()> soundOn;             // the profile's alert sound switch
    std::function<bool()> autoShowOn;          // the profile's auto-show switch
    std::function<void()> playSound;           // plays the alert sound, without waiting
    std::function<void()> showMonitor;         // the main window's "盘中出击"
    std::function<void(std::int64_t code)> selectSecurity;
    std::function<void()> runSettings;         // the options dialog, modal
    std::function<QWidget*()> mainWindow;      // the window it docks to
    IKeySink* keys = nullptr;                  // the keys the list does not keep
};

// A label that reports mouse presses: the tabs, the title and the latest-alert bar's cover.
class TPressLabel : public QLabel {
public:
    using QLabel::QLabel;
    std::function<void()> onPress;

protected:
    void mousePressEvent(QMouseEvent* event) override;
};

class TfrmAdvStocks : public QWidget {
public:
    static constexpr int kRequestInterval = 15000;  // ms
    static constexpr int kMergeInterval = 15000;
    static constexpr int kHintInterval = 500;
    static constexpr int kTabInterval = 15000;
    static constexpr int kTabCount = 5;
    static constexpr int kDockedTop = 80;         // below the main window's top
    static constexpr int kDockedHeightLess = 125;  // than the main window's height
    static constexpr int kDockedWidth = 80;
    static constexpr int kDockedFollowLeft = 4;    // the main window keeps a docked monitor here
    static constexpr int kFloatingLeft = 200;
    static constexpr int kFloatingTop = 78;
    static constexpr int kFloatingWidth = 300;

    explicit TfrmAdvStocks(TAlertMonitorLinks links, QWidget* parent = nullptr);
    ~TfrmAdvStocks() override;

    void SetTimersEnabled(bool on);
    void RequestAlerts();
    void MergeAlerts();
    void FillList(TAlertTypes types, TDisplayType kind);
    void ShowTab();
    void ShowLatestAlert(std::size_t index);
    void PlayAlertSound();

    // The controls' actions, as the user triggers them.
    void ClickTab(int tab);
    void ShowAll();          // "显示全部内容"
    void ClickBar();         // the latest-alert bar
    void ToggleDocking();    // the dock button
    void CloseMonitor();     // the close button
    void RefreshDetail();    // the detail panel's timer
    void RefreshTab();       // the tab refresh timer
    void FollowMainWindow(); // a docked monitor keeps to the main window

    const TAlertBook& Book() const { return book_; }
    const TAlertListModel& Model() const { return *model_; }
    const TLatestAlertBar& Bar() const { return bar_; }
    QTreeView* List() const { return list_; }
    QFrame* DetailPanel() const { return detail_; }
    QLabel* DetailName() const { return detailName_; }
    QLabel* DetailText() const { return detailText_; }
    QLabel* BarLabel(int i) const { return barLabels_.at(static_cast<std::size_t>(i)); }  // time, name, code, type
    QLabel* BarCover() const { return barCover_; }
    QLabel* TabImage(int tab) const { return tabImages_.at(static_cast<std::size_t>(tab)); }
    QLabel* TabLabel(int tab) const { return tabLabels_.at(static_cast<std::size_t>(tab)); }
    QPushButton* ShowAllButton() const { return showAll_; }
    QPushButton* SettingsButton() const { return settings_; }
    QToolButton* DockButton() const { return dock_; }
    QToolButton* CloseButton() const { return close_; }
    int CurrentTab() const { return tab_; }
    bool IsDocking() const { return docking_; }
    QTimer& RequestTimer() { return timReq_; }
    QTimer& MergeTimer() { return timGetData_; }
    QTimer& HintTimer() { return timHint_; }
    QTimer& TabTimer() { return timTabClick_; }

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildControls();
    // The floating width: the design's, or wider when the list's names need it.
    int FloatingWidth(int design) const;
    bool PassKey(QKeyEvent* event);  // true when the key went to the command hub
    void FocusRow(int row);
    QWidget* MainWindow() const;
    void PlaceFirstTime();

    TAlertMonitorLinks links_;
    TAlertBook book_;
    TLatestAlertBar bar_;
    std::unique_ptr<TAlertListModel> model_;
    int tab_ = 0;
    bool docking_ = false;
    bool placed_ = false;  // the first show has placed it
    QWidget* followed_ = nullptr;  // the main window whose moves it watches

    QTimer timReq_, timGetData_, timHint_, timTabClick_;
    QTreeView* list_ = nullptr;
    QFrame* detail_ = nullptr;
    QLabel* detailName_ = nullptr;
    QLabel* detailText_ = nullptr;
    std::array<QLabel*, 4> barLabels_{};
    TPressLabel* barCover_ = nullptr;
    std::array<QLabel*, kTabCount> tabImages_{};
    std::array<QLabel*, kTabCount> tabLabels_{};
    QWidget* tabColumn_ = nullptr;
    TPressLabel* title_ = nullptr;
    QPushButton* showAll_ = nullptr;
    QPushButton* settings_ = nullptr;
    QToolButton* dock_ = nullptr;
    QToolButton* close_ = nullptr;
};

}  // namespace velmora

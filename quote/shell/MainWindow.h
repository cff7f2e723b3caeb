// The main window: menus, toolbar, status line, tray, hot key and timers.
#pragma once

#include <QAction>
#include <QMainWindow>
#include <QPointer>
#include <QTimer>
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "common/Hintwisp.h"
#include "common/SetwellCenter.h"
#include "platform/WindowMessages.h"
#include "quote/hub/store/UserProfile.h"
#include "quote/panels/Canvas.h"
#include "quote/shell/ActionStateFollower.h"
#include "quote/shell/BulletinSurface.h"
#include "quote/shell/MarketIndexRefresh.h"
#include "quote/shell/StatusBar.h"
#include "quote/views/ViewBase.h"

class QActionGroup;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QMenuBar;
class QSystemTrayIcon;
class QToolBar;

namespace velmora {

class TControlCenter;
class TDataCenter;
class TDataCenterLink;
class THintwispPopup;
class TSimulatedTrading;
class TLoginHubLink;
class TResearchWindows;

inline constexpr char kMainCaption[] = "澜石投资信息平台";
inline QString MainCaption() { return QString::fromUtf8(kMainCaption); }

// The two composite indexes of the status line.
inline constexpr std::int64_t kShanghaiComposite = common::kShanghaiCompositeIndex;
inline constexpr std::int64_t kShenzhenComponent = common::kShenzhenComponentIndex;

// Whether the trade-date check asks for a new login: Monday to Friday, with a code table of an
// earlier date, between 09:13:00 and 09:35:00 (both excluded). Dates yyyymmdd, time hhmmss,
// weekday 0 Sunday .. 6 Saturday.
bool TradeDateCheckDue(std::int32_t tableDate, std::int32_t today, int weekday, std::int32_t time);

// What the main window asks of the person at the screen; the tests answer for them.
struct TMainWindowPrompts {
    std::function<bool()> confirmExit;                                        // "您确定要退出本系统吗？"
    std::function<void(const QString& caption, const QString& text)> inform;  // information boxes
    std::function<bool(const QString& caption, const QString& text)> ask;     // Yes: true
    std::function<void(const QString& caption, const QString& text)> warn;    // warning boxes
    static TMainWindowPrompts Defaults(QWidget* owner);
};

// The main window: the MDI frame of the quote views with the menu bar, the toolbar, the
// owner-drawn status line, the tray icon and the hide-window hot key. Its creation puts the
// program together: the hub, the command hub, the configuration and the keyboard wizard. Its
// actions forward to the command hub.
class TfrmMain : public TfrmBase<QMainWindow>, public platform::MessageReceiver {
public:
    static constexpr int kStatusHeight = 40;
    static constexpr int kSystemCheckMs = 300000;
    static constexpr int kMessageCheckMs = 30000;
    static constexpr int kHotKeyId = 1;

    explicit TfrmMain(TMainWindowPrompts prompts = {});
    ~TfrmMain() override;

    platform::LResult HandleMessage(std::uint32_t msg, platform::WParam wParam, platform::LParam lParam) override;

    // An error that reached the application: nothing is shown, the volatile data is cleared.
    void AppException();
    // A later start of the program asked this one to come forward.
    void ComeForward();
    // Closes as the user closes it (files saved, logged out) without asking: open dialogs are
    // cancelled first. The update launcher asks for this.
    void CloseWithoutQuestion();
    void MinimizeToTray();
    void RestoreFromTray();
    bool InTray() const { return inTray_; }

    // The action of an object name ("actLogin"); nullptr when there is none.
    QAction* Action(const QString& name) const;
    QMenu* Menu(const QString& title) const;
    // The research windows and download dialogs ("机构股票池", "私募揭秘", "数据下载", "下载文件").
    TResearchWindows& Research() { return *research_; }
    QToolBar* ToolBar() const { return toolBar_; }
    QWidget* StatusArea() const;
    TStatusBar& StatusBar() { return *statusBar_; }
    // The bulletin line's own window; null where the status line shows the line itself.
    TBulletinSurface* BulletinSurface() const { return bulletinSurface_.get(); }
    QMdiArea* MdiArea() const { return mdiArea_; }
    QTimer& SystemCheckTimer() { return systemCheck_; }
    QTimer& MessageTimer() { return messageCheck_; }

    // Start-up work the login dialog does not need: it runs once the dialog has been drawn, or at
    // the latest when a login succeeds or the dialog closes, in the order given, once.
    void AfterLoginShown(std::function<void()> task);
    void RunAfterLoginShown();

    // The action states, set after the events that can change them (TActionStateFollower).
    void UpdateActions();
    // The external tools of "System/3rdPart.ini".
    void BuildToolsMenu();
    void RebuildCustomBoardMenu();

    // Settings dialog for the hide-window hot key (another part of the program supplies it):
    // true with the new key and modifiers when confirmed.
    std::function<bool(std::uint16_t& key, std::uint16_t& modifiers)> runHotKeySetting;
    // The communication settings dialog over the owner: true when confirmed. The login dialog's
    // "通讯设置" link runs it too.
    std::function<bool(QWidget* owner)> runCommunicationSettings;
    // The instant-message list opened from the status line, and the notifier of a new message
    // (0x54A, the new message's id as its word parameter); supplied by the information windows.
    std::function<void()> showMessageList;
    std::function<void(std::int32_t id)> showNewMessage;

    // For the message timer, from the instant-message part of the program: whether the message
    // index changed, and the request of the message update. Unset: no change, no update request.
    std::function<bool()> messagesChanged;
    std::function<void()> requestMessageUpdate;
    // Runs first once the window closes for good (the program ends with it).
    std::function<void()> onEnding;

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;

private:
    class StatusLine;
    struct ActionRow;

    // The bulletin line scrolls only while the window is on screen.
    void FollowWindowShown();
    // The caption names the view in front, "<caption> - [<view's caption>]", also when a view
    // comes back to the front with its caption unchanged.
    void FollowViewCaption(QMdiSubWindow* view);
    void ShowViewCaption();

    void ConnectServices();
    // A new action of the action list, named as the design names it.
    QAction* AddAction(const char* name, const QString& caption, std::function<void()> run, bool checkable = false);
    QMenu* AddMenu(QWidget* parent, const QString& title);
    void CreateActions();
    void BuildMenus();
    void BuildToolbar();
    void BuildIndicatorMenu();
    void SyncIndicatorMenu();
    void StatusAreaClicked(int x, int y);
    // Paints the status line, or only its bulletin line when `area` lies within it.
    void PaintStatus(TCanvas& canvas, const QRect& area);
    QRect BulletinArea() const;
    void LayoutStatus();
    // The bulletin line's scroll step.
    void BulletinStep();
    void SystemCheckTick();
    void MessageTick();
    void CheckTradeDate();
    void Level2Error();
    void ConnectionLost();
    void ShowBars();
    // The minute or K-line chart of a market index in the chart's present mode.
    void ShowIndexKeepingTheChartMode(std::int64_t index);
    void ChipView(platform::WParam wParam, platform::LParam lParam);
    void HotKey(platform::WParam wParam, platform::LParam lParam);
    void ChangeHideKey();
    void ToolClick(const std::string& program, const std::string& parameters);
    void CustomBoardClick(const QString& itemName);
    void IndicatorClick(const QString& name);
    bool Online() const;
    std::int64_t CurrentSecurity() const;
    // The toolbar's security rule: the quote list's selection becomes current first.
    void TakeQuoteListSelection();
    void Exit();

    TMainWindowPrompts prompts_;
    TDataCenter* hub_;
    TControlCenter* commandHub_;
    std::unique_ptr<TDataCenterLink> hubLink_;
    std::unique_ptr<TLoginHubLink> loginLink_;
    std::shared_ptr<common::IL2SetwellCenter> config_;
    std::unique_ptr<TUserProfile> profile_;
    std::shared_ptr<common::IHintwisp> hintwisp_;
    std::unique_ptr<THintwispPopup> hintwispPopup_;
    std::unique_ptr<TResearchWindows> research_;
    std::vector<std::function<void()>> afterLoginShown_;
    std::unique_ptr<TSimulatedTrading> simTrading_;  // created on first use
    QMdiArea* mdiArea_ = nullptr;
    StatusLine* statusArea_ = nullptr;
    TCanvas canvas_;
    std::unique_ptr<TStatusBar> statusBar_;
    std::unique_ptr<TBulletinSurface> bulletinSurface_;
    std::unique_ptr<TMarketIndexRefresh> indexRefresh_;
    QSystemTrayIcon* tray_ = nullptr;
    bool inTray_ = false;
    QMenuBar* menuBar_ = nullptr;
    QToolBar* toolBar_ = nullptr;
    std::map<QString, QAction*> actions_;
    std::map<QString, QMenu*> menus_;
    QMenu* periodPopup_ = nullptr;
    QMenu* lineToolPopup_ = nullptr;
    QMenu* indicatorMenu_ = nullptr;
    QMenu* boardMenu_ = nullptr;
    QMenu* toolsMenu_ = nullptr;
    QAction* newsMineToggle_ = nullptr;
    QActionGroup* indicatorGroup_ = nullptr;
    QTimer systemCheck_;
    QTimer messageCheck_;
    std::unique_ptr<TActionStateFollower> actionStates_;
    QMetaObject::Connection viewCaption_;  // the caption of the view in front, followed
    std::uint16_t hideKey_ = 0;
    std::uint16_t hideModifiers_ = 0;
    std::uint8_t chartMode_ = 0;  // the chart host's mode, copied on every paint
    bool closing_ = false;
    bool closeUnasked_ = false;
};

}  // namespace velmora

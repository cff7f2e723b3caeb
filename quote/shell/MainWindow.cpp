// The main window.
#include "quote/shell/MainWindow.h"
#include "quote/shell/ParamDialogLinks.h"

#include <time.h>

#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QInputMethodEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QSystemTrayIcon>
#include <QToolBar>
#include <QVBoxLayout>

#include "platform/Desktop.h"
#include "platform/Paths.h"
#include "platform/qt/TypingFocus.h"
#include "quote/hub/DataCenter.h"
#include "quote/hub/info/InfoService.h"
#include "quote/hub/quotes/QuoteService.h"
#include "quote/hub/session/SessionService.h"
#include "quote/hub/tables/BrowseList.h"
#include "quote/hub/tables/SecurityTables.h"
#include "quote/panels/ColorTheme.h"
#include "quote/shell/ControlCenter.h"
#include "quote/shell/web/WebWindows.h"
#include "quote/shell/HintwispPopup.h"
#include "quote/shell/InstantMessageWindows.h"
#include "quote/shell/DataCenterLink.h"
#include "quote/views/KeyCodes.h"
#include "quote/shell/LoginDialog.h"
#include "quote/shell/LoginHubLink.h"
#include "quote/shell/ResearchWindows.h"
#include "common/ClientMessages.h"
#include "quote/shell/Splash.h"

namespace velmora {
namespace {

constexpr std::uint16_t kImeCharKey = 102;
constexpr std::int32_t kNoMessageSet = 999;

}  // namespace

// Dates are yyyymmdd and times hhmmss, so plain integer comparison orders them. Both time bounds
// are excluded: 91300 (9:13:00) is not due, 91301 is the first second that is, and 93459 the last.
// Weekday counts as tm_wday does, so 0 (Sunday) and 6 (Saturday) are turned away first. A code
// table already dated today is never due.
bool TradeDateCheckDue(std::int32_t tableDate, std::int32_t today, int weekday, std::int32_t time) {
    if (weekday < 1 || weekday > 5) return false;
    return tableDate < today && time > 91300 && time < 93500;
}

// Each prompt keeps the bare owner pointer as the parent of its message box, so the returned set
// must not be used after that widget is gone. The question prompts return true only for Yes;
// closing the box counts as No.
TMainWindowPrompts TMainWindowPrompts::Defaults(QWidget* owner) {
    TMainWindowPrompts prompts;
    prompts.confirmExit = [owner] {
        return QMessageBox::question(owner, QStringLiteral("提示"), QStringLiteral("您确定要退出本系统吗？"),
                                     QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
    };
    prompts.inform = [owner](const QString& caption, const QString& text) {
        QMessageBox::information(owner, caption, text);
    };
    prompts.warn = [owner](const QString& caption, const QString& text) {
        QMessageBox::warning(owner, caption, text);
    };
    prompts.ask = [owner](const QString& caption, const QString& text) {
        return QMessageBox::question(owner, caption, text, QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
    };
    return prompts;
}

// The status line's click area at the bottom of the window; it paints the status line.
class TfrmMain::StatusLine : public QWidget {
public:
    explicit StatusLine(TfrmMain& owner) : QWidget(&owner), owner_(owner) {
        setFixedHeight(kStatusHeight);
        // Without tracking, Qt sends move events only while a button is held, and the hand cursor
        // would not appear on a mere hover.
        setMouseTracking(true);
        // Qt no longer clears the background before a paint, which avoids flicker. Whatever
        // PaintStatus leaves undrawn is therefore not erased for it.
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

protected:
    void paintEvent(QPaintEvent* event) override {
        QPainter painter(this);
        TCanvasScope scope(owner_.canvas_, painter);
        owner_.PaintStatus(owner_.canvas_, event->rect());
    }
    void resizeEvent(QResizeEvent*) override { owner_.LayoutStatus(); }
    void mousePressEvent(QMouseEvent* event) override {
        const QPoint p = event->position().toPoint();
        owner_.StatusAreaClicked(p.x(), p.y());
    }
    void mouseMoveEvent(QMouseEvent* event) override {
        const QPoint p = event->position().toPoint();
        setCursor(owner_.statusBar_->IsHotSpot(p.x(), p.y()) ? Qt::PointingHandCursor : Qt::ArrowCursor);
    }

private:
    TfrmMain& owner_;
};

namespace {

// Runs `task` once, right after the first paint of `widget` has reached the screen (posted, so
// the paint and its flush come first); it goes with the widget.
class TAfterFirstPaint final : public QObject {
public:
    // The widget is the QObject parent, so callers create this with new and never delete it.
    TAfterFirstPaint(QWidget& widget, std::function<void()> task) : QObject(&widget), task_(std::move(task)) {
        widget.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            // The filter comes off at the first paint, so later paints cannot schedule the task
            // again.
            watched->removeEventFilter(this);
            // This object is the timer's context: if the widget is destroyed before the event loop
            // comes round, the call is dropped rather than run on a dead object.
            QTimer::singleShot(0, this, [this] {
                // The task is moved out before it is called, so task_ is already empty if the task
                // starts a nested event loop.
                if (task_) std::exchange(task_, nullptr)();
            });
        }
        // False lets the paint event go on to the widget; the filter only watches.
        return false;
    }

private:
    std::function<void()> task_;
};

}  // namespace

// Tasks wait here until the login dialog has painted, reports a login or has returned, whichever
// comes first. See runLoginDialog in ConnectServices.
void TfrmMain::AfterLoginShown(std::function<void()> task) { afterLoginShown_.push_back(std::move(task)); }

// The list is emptied before the first task runs. The other callers then find nothing left to
// repeat, and a task queued by a running task waits for the next call instead of changing the
// vector being walked.
void TfrmMain::RunAfterLoginShown() {
    std::vector<std::function<void()>> tasks = std::exchange(afterLoginShown_, {});
    for (const auto& task : tasks) task();
}

TfrmMain::TfrmMain(TMainWindowPrompts prompts)
    : prompts_(std::move(prompts)),
      hub_(GetDataCenter()),  // the first form: it creates the hub
      commandHub_(GetControlCenter()),
      hubLink_(std::make_unique<TDataCenterLink>(*hub_)),
      loginLink_(std::make_unique<TLoginHubLink>(*hub_)) {
    const TMainWindowPrompts defaults = TMainWindowPrompts::Defaults(this);
    // Only the prompts the caller left empty get a message box; a caller can replace some and keep
    // the others. From here on all four can be called without a test.
    if (!prompts_.confirmExit) prompts_.confirmExit = defaults.confirmExit;
    if (!prompts_.inform) prompts_.inform = defaults.inform;
    if (!prompts_.warn) prompts_.warn = defaults.warn;
    if (!prompts_.ask) prompts_.ask = defaults.ask;
    Register();

    setMinimumSize(800, 600);
    QFont font(QStringLiteral("宋体"));
    font.setPixelSize(12);
    setFont(font);
    // Without this attribute Qt does not send input method events to the window, and
    // inputMethodEvent would not see committed text.
    setAttribute(Qt::WA_InputMethodEnabled);

    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    mdiArea_ = new QMdiArea(central);
    mdiArea_->setBackground(Qt::black);
    statusArea_ = new StatusLine(*this);
    // Stretch 1 gives the sub-window area all the height left over by the status line, whose
    // height is fixed.
    layout->addWidget(mdiArea_, 1);
    layout->addWidget(statusArea_);
    setCentralWidget(central);

    // The status line, with the hub's message counters and headlines.
    statusBar_ = std::make_unique<TStatusBar>(canvas_, Handle(), [this] { BulletinStep(); }, HubStatusFeed(*hub_),
                                              common::CreateSetwellCenterObject());
    statusBar_->SetBounds(TRect{0, 0, width(), kStatusHeight});
    // The surface may be null. The paint, layout and step methods each test for it and then draw
    // the bulletin as part of the status area instead.
    bulletinSurface_ = TBulletinSurface::Create(*statusBar_, canvas_, *statusArea_);

    QApplication::setApplicationDisplayName(MainCaption());
    setWindowTitle(MainCaption());

    try {
        // This runs before actionStates_ and the timers are set up, which is why the callbacks
        // wired in there test actionStates_ first. An exception leaves everything after the
        // throwing step unwired, so members such as config_ and hintwisp_ can stay null for the
        // window's whole life.
        ConnectServices();
    } catch (...) {
        // The window opens without what could not be wired.
    }
    try {
        CreateActions();
        BuildMenus();
        BuildToolbar();
        BuildToolsMenu();
    } catch (...) {
        // Missing menus or tools leave the window usable.
    }

    // Creation handler.
    profile_ = std::make_unique<TUserProfile>();
    if (newsMineToggle_) newsMineToggle_->setChecked(profile_->GetShowNewsMine());
    // Both fields must be loaded before the registration below and stay equal to what is
    // registered, because HotKey() ignores a message whose key or modifiers differ from them.
    hideKey_ = profile_->GetHideKey();
    hideModifiers_ = profile_->GetHideShift();
    platform::RegisterHotKey(Handle(), kHotKeyId, hideModifiers_, hideKey_);

    indexRefresh_ = std::make_unique<TMarketIndexRefresh>(
        [this] { return Online(); }, [this] { hub_->Quotes().RequestMarketIndexes(); },
        [this] {
            const IViewHub& reader = *hubLink_;
            // The repaint is posted only if the status bar finds that the two index values or the
            // online state call for it. HandleMessage then updates the status area without asking
            // for a new round of action states.
            if (statusBar_->NeedsRepaint(reader.GetIndexNow(kShanghaiComposite), reader.GetIndexNow(kShenzhenComponent), Online()))
                platform::PostMessage(Handle(), WM_STATUS_REPAINT);
        });

    messageCheck_.setInterval(kMessageCheckMs);
    connect(&messageCheck_, &QTimer::timeout, this, [this] { MessageTick(); });
    messageCheck_.start();
    systemCheck_.setInterval(kSystemCheckMs);
    connect(&systemCheck_, &QTimer::timeout, this, [this] { SystemCheckTick(); });
    // The action states follow the events that change them; the first update comes at once.
    actionStates_ = std::make_unique<TActionStateFollower>([this] { UpdateActions(); });
    connect(mdiArea_, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow* view) {
        actionStates_->Request();
        FollowViewCaption(view);
    });
    actionStates_->Request();
    // The window is not visible yet, so this starts the broadcast as not shown; showEvent turns it
    // on.
    FollowWindowShown();
}

// The hub and the command hub hold callbacks that capture this window, so they are cleared before
// the members they use go. The bulletin surface is released before the status bar it was created
// on, and the data centre last, after the status bar that reads its feed.
TfrmMain::~TfrmMain() {
    // The sub-window area outlives this body (the widget base deletes it): its last activation
    // signals must not reach a window whose members are gone.
    disconnect(mdiArea_, nullptr, this, nullptr);
    indexRefresh_.reset();
    actionStates_.reset();
    systemCheck_.stop();
    messageCheck_.stop();
    Unregister();
    hub_->SetDataArrivedSink(nullptr);
    hub_->OnLevel2Error = nullptr;
    hub_->OnConnectionLost = nullptr;
    hub_->OnShowWarning = nullptr;
    hub_->Session().OnTerminate = nullptr;
    commandHub_->SetHub(nullptr);
    commandHub_->SetMdiArea(nullptr);
    commandHub_->OnLoginStateChanged = nullptr;
    commandHub_->OnToggleBars = nullptr;
    // The handlers that show dialogs over this window go with it.
    for (TCommandId id : {TCommandId::TechChipShown, TCommandId::RunTechParam, TCommandId::RunMAConfig})
        commandHub_->AddCommandHandler(id, nullptr);
    commandHub_->Services().freeSplash = nullptr;
    commandHub_->Services().runLoginDialog = nullptr;
    commandHub_->Services().runDownloadFile = nullptr;
    research_.reset();
    // hintwisp_ is null if ConnectServices threw before creating it.
    if (hintwisp_) hintwisp_->SetView(nullptr);
    commandHub_->AttachHintwisp(nullptr);
    bulletinSurface_.reset();
    statusBar_.reset();
    FreeDataCenter();
}

// Wires the hub, the command hub and the helper windows to this window. The order matters: config_
// comes first because the paths, the colour scheme and the addresses are read from it, and
// hintwisp_ must exist before it is attached. Each callback set here that captures this window
// needs its counterpart in the destructor.
void TfrmMain::ConnectServices() {
    config_ = common::CreateSetwellCenterObject();
    config_->LoadVersionList(".\\system\\FileV2.dat");
    std::string programFolder = platform::RootFolder().string();
    // The image folder is made by plain concatenation, so the separator has to be there:
    // "/opt/app" becomes "/opt/app/" and then "/opt/app/IMG/Kesh/". An empty root becomes "/".
    if (programFolder.empty() || programFolder.back() != '/') programFolder += '/';
    if (config_->GetAppFolder() != programFolder) config_->SetAppFolder(programFolder);
    config_->SetImageFolder(config_->GetAppFolder() + "IMG/Kesh/");
    // The views paint with the configured scheme from the start.
    TColorTheme::Create()->SelectScheme(static_cast<std::uint8_t>(config_->GetColorScheme()));

    hintwisp_ = common::CreateHintwispObject();
    hintwisp_->SetTickerbook(hub_->Tickerbook());
    hintwisp_->SetVerbary(hub_->Verbary());
    hintwispPopup_ = std::make_unique<THintwispPopup>(hintwisp_, this);

    hub_->OnLevel2Error = [this](TDataCenter&) { Level2Error(); };
    hub_->OnConnectionLost = [this](TDataCenter&) { ConnectionLost(); };
    hub_->OnShowWarning = [this](const std::string& text) {
        // The hub warns of the session it has just ended (logged in elsewhere).
        if (actionStates_) actionStates_->Request();
        prompts_.warn(MainCaption(), QString::fromStdString(text));
    };
    // The ex-rights download's end (0x541) comes here and goes on to the login dialog; so do
    // today's new instant messages.
    hub_->AddReceiver(WM_EX_RIGHTS_LOADED, Handle());
    hub_->AddReceiver(WM_NEW_INSTANT_MESSAGE, Handle());
    // Instant messages: the 30-second poll (the windows come with the program's information part).
    WireMessageTimer(*this, *hub_);

    TControlCenter& cc = *commandHub_;
    ConnectHubs(*hub_, *hubLink_, cc);
    cc.SetConfig(config_);
    using common::ProgramSetting;
    cc.Addresses().webInfoHost = config_->GetProgramSetting(ProgramSetting::WebInfoHost);
    cc.Addresses().homePage = config_->GetProgramSetting(ProgramSetting::HomePageURL);
    cc.Addresses().helpArchiveHost = config_->GetProgramSetting(ProgramSetting::HelpArchiveHost);
    cc.OnToggleBars = [this] { ShowBars(); };
    // The system check timer runs only from a login on. The info-mine request at login covers the
    // current security at once; MessageTick repeats it later.
    cc.OnLoginStateChanged = [this](bool loggedIn) {
        if (actionStates_) actionStates_->Request();
        if (loggedIn) {
            systemCheck_.start();
            hub_->Info().RequestInfoMines(hub_->Browse().CurrentSecurity());
        } else {
            systemCheck_.stop();
        }
    };
    // The chip action's checked state follows the chart at once.
    cc.AddCommandHandler(TCommandId::TechChipShown, [this](const TCommand& command) {
        if (QAction* chip = Action(QStringLiteral("actTechChip"))) chip->setChecked(command.value != 0);
    });
    cc.SetMdiArea(mdiArea_);
    cc.Services().freeSplash = [] { TfrmSplash::FreeCurrent(); };
    ConnectParamDialogs(cc, this, prompts_.warn);
    // Runs the login dialog modally and returns when it closes. The dialog lives on this stack
    // frame, so its handlers and the paint watcher end with it. The waiting tasks are offered
    // three chances to run, and RunAfterLoginShown sees to it that each runs once.
    cc.Services().runLoginDialog = [this] {
        TfrmLogin dialog(this, *loginLink_);
        dialog.ShowCommunicationSettings = runCommunicationSettings;
        dialog.OnLoggedIn = [this] {
            RunAfterLoginShown();
            // The waiting tasks come before the index page is opened. The action is looked up by
            // name and may be missing if CreateActions failed.
            if (QAction* home = Action(QStringLiteral("actIndex"))) home->trigger();
        };
        commandHub_->SetLoginDialogWindow(dialog.Handle());
        new TAfterFirstPaint(dialog, [this] { RunAfterLoginShown(); });
        dialog.exec();
        // Catches the case where the dialog returned without having been painted or logged in.
        RunAfterLoginShown();
    };
    research_ = std::make_unique<TResearchWindows>(*this, *hub_, cc);
    // Only queued here; it runs with the first login dialog, by which time research_ is set.
    AfterLoginShown([this] { research_->PrivatePlacement(); });
    cc.Services().runDownloadFile = [this](const std::string& target, const std::string& title,
                                           const std::string& address) {
        return research_->RunDownloadFile(target, title, address);
    };
    cc.AttachHintwisp(hintwisp_);
    cc.RegisterCommands();
    // A first position, counted back from the window's lower right corner; resizeEvent sets it
    // anew with its own offsets.
    hintwisp_->SetPopupPosition(x() + width() - 375, y() + height() - 240);
}

// Receives the messages posted to Handle(), both the window's own and those the hub sends to its
// registered receivers. The result is 0 for handled and unknown messages alike.
platform::LResult TfrmMain::HandleMessage(std::uint32_t msg, platform::WParam wParam, platform::LParam lParam) {
    // Every message but the status line's repaint can change what an action would do.
    if (msg != WM_STATUS_REPAINT && actionStates_) actionStates_->Request();
    switch (msg) {
        case WM_STATUS_REPAINT:
            statusArea_->update();
            break;
        case WM_REBUILD_BOARD_MENU:
            RebuildCustomBoardMenu();
            break;
        case WM_CHIP_VIEW:
            ChipView(wParam, lParam);
            break;
        case WM_EX_RIGHTS_LOADED:
            commandHub_->ForwardLoginPhase2();
            break;
        case platform::WM_HOTKEY:
            HotKey(wParam, lParam);
            break;
        case WM_NEW_INSTANT_MESSAGE:
            // The number travels in the low 32 bits of wParam and is read back as signed, so
            // 0xFFFFFFFF arrives as -1.
            if (showNewMessage) showNewMessage(static_cast<std::int32_t>(static_cast<std::uint32_t>(wParam)));
            break;
        case WM_SIM_TRADE_WORKSPACE:
            if (simTrading_) simTrading_->WorkspaceReached();
            break;
        default:
            break;  // 0x2B10 and the rest: nothing
    }
    return 0;
}

QWidget* TfrmMain::StatusArea() const { return statusArea_; }

// Also false while config_ is null, so the timers and the status line treat a window that could
// not be wired as offline.
bool TfrmMain::Online() const { return config_ && config_->GetOnline(); }

std::int64_t TfrmMain::CurrentSecurity() const { return hub_->Browse().CurrentSecurity(); }

// Drops the volatile quote data after an exception elsewhere. It must not throw itself, hence the
// catch-all.
void TfrmMain::AppException() {
    try {
        hub_->Quotes().ClearVolatileData();
    } catch (...) {
        // Nothing more can be done about it.
    }
}

// --- Status line ----------------------------------------------------------------------------

QRect TfrmMain::BulletinArea() const {
    const auto [l, t, r, b] = statusBar_->BulletinBounds();
    // QRect takes a width and a height. With left 10 and right 200 the width is 191, so column 200
    // belongs to the area; the bottom row b does not.
    return QRect(l, t, r - l + 1, b - t);  // its right edge line included
}

void TfrmMain::PaintStatus(TCanvas&, const QRect& area) {
    // The bulletin line's scroll steps: that line alone, as the whole status line would paint it;
    // nothing where its own window shows it (a paint would move it on between two steps).
    if (BulletinArea().contains(area)) {
        if (!bulletinSurface_) statusBar_->PaintBulletin();
        return;
    }
    // chartMode_ keeps its last value while no chart is present.
    if (const TChartState chart = commandHub_->ChartState(); chart.present) chartMode_ = chart.mode;
    // Only the two now-blocks, through the views' read interface.
    const IViewHub& reader = *hubLink_;
    // The index values must be handed over before Paint, which is given only the online state and
    // whether to draw the bulletin too.
    statusBar_->SetIndexes(reader.GetIndexNow(kShanghaiComposite), reader.GetIndexNow(kShenzhenComponent));
    statusBar_->Paint(Online(), !bulletinSurface_);
}

void TfrmMain::LayoutStatus() {
    statusBar_->SetBounds(TRect{0, 0, statusArea_->width(), kStatusHeight});
    if (bulletinSurface_) bulletinSurface_->Layout();
    statusArea_->update();
}

// The status bar calls this for each scroll step. Without a surface only the bulletin's rectangle
// is invalidated, so PaintStatus can take its short path; if Qt joins it with another dirty area,
// the whole line is painted.
void TfrmMain::BulletinStep() {
    if (bulletinSurface_) {
        bulletinSurface_->Step();
    } else {
        statusArea_->update(BulletinArea());
    }
}

void TfrmMain::StatusAreaClicked(int x, int y) {
    switch (statusBar_->HitTest(x, y)) {
        case saShenzhen: ShowIndexKeepingTheChartMode(kShenzhenComponent); break;
        case saShanghai: ShowIndexKeepingTheChartMode(kShanghaiComposite); break;
        case saBulletin: commandHub_->ShowChildWindow(cwtKeshIndex); break;
        case saMessages:
            if (showMessageList) showMessageList();
            break;
        // Every hit result not named above ends here, so a click on a plain part of the line opens
        // the home page.
        default: commandHub_->OpenHomePage({}); break;
    }
}

void TfrmMain::resizeEvent(QResizeEvent* event) {
    TfrmBase<QMainWindow>::resizeEvent(event);
    if (hintwisp_) hintwisp_->SetPopupPosition(x() + width() - 240, y() + height() - 240);
}

// Runs at every show, also when the window returns from the tray, so the board menu is rebuilt and
// the classic menu window asked for each time. The rebuild is posted and so happens after this
// handler.
void TfrmMain::showEvent(QShowEvent* event) {
    TfrmBase<QMainWindow>::showEvent(event);
    platform::PostMessage(Handle(), WM_REBUILD_BOARD_MENU);
    if (config_ && config_->GetClassicStyle()) commandHub_->ShowChildWindow(cwtDosMenu);
    LayoutStatus();
    FollowWindowShown();
}

void TfrmMain::hideEvent(QHideEvent* event) {
    TfrmBase<QMainWindow>::hideEvent(event);
    FollowWindowShown();
}

void TfrmMain::FollowViewCaption(QMdiSubWindow* view) {
    // Only the active view's title is followed. Without this, titles changing in views left behind
    // would keep calling ShowViewCaption, and returning to a view would add a second connection.
    disconnect(viewCaption_);
    if (view) viewCaption_ = connect(view, &QWidget::windowTitleChanged, this, [this] { ShowViewCaption(); });
    ShowViewCaption();
}

// After the sub-window area's own caption handling, which leaves the view's part out when a view
// comes back to the front unchanged, or repeats an earlier view's part.
void TfrmMain::ShowViewCaption() {
    QTimer::singleShot(0, this, [this] {
        // The active view is read when the timer fires, not when it was set, so several queued
        // calls all settle on the same final caption. A view titled "X" gives the main caption
        // followed by " - [X]"; no view or an empty title gives the main caption alone.
        QMdiSubWindow* view = mdiArea_->activeSubWindow();
        const QString shown = view ? view->windowTitle() : QString();
        const QString caption = shown.isEmpty() ? MainCaption() : QStringLiteral("%1 - [%2]").arg(MainCaption(), shown);
        if (windowTitle() != caption) setWindowTitle(caption);
    });
}

// Tells the status bar's broadcast whether anyone can see it. It has to be called after each
// change of visibility or minimised state; the show, hide and state-change handlers do so.
void TfrmMain::FollowWindowShown() {
    if (statusBar_) statusBar_->Broadcast().SetShown(isVisible() && !isMinimized());
}

// --- Timers and hub events ------------------------------------------------------------------

void TfrmMain::SystemCheckTick() {
    if (!Online()) return;
    // The check below can open a message box and pump messages, and a running timer could then
    // enter this method again. It is started again at the end even if the new login did not
    // succeed; later ticks then return at the online test.
    systemCheck_.stop();
    CheckTradeDate();
    loginLink_->RequestNewsList();
    systemCheck_.start();
}

void TfrmMain::MessageTick() {
    messageCheck_.stop();
    // Message set 999 has no instant messages.
    if (Online() && hub_->Info().MessageSetNumber() != kNoMessageSet) {
        // The question comes before the new update request, so it concerns what earlier ticks
        // brought in. The two message lists are fetched again only if something changed.
        const bool changed = messagesChanged && messagesChanged();
        if (requestMessageUpdate) requestMessageUpdate();
        if (changed) {
            hub_->Info().Request(TInfoService::TodayMessages, {});
            hub_->Info().Request(TInfoService::MessageList, {});
        }
        // Info-mine categories that brought nothing yet are asked for again.
        hub_->Info().RequestInfoMines(CurrentSecurity());
    }
    messageCheck_.start();
}

// Offers a reconnect when the code table is still from an earlier day shortly before trading.
// Nothing records that the user was told: if the table is still old after the new login, the next
// tick within the time window tells them again.
void TfrmMain::CheckTradeDate() {
    const time_t now = time(nullptr);
    tm local{};
    localtime_r(&now, &local);
    // tm_year counts from 1900 and tm_mon from 0, hence the two corrections. In the time below,
    // 9:20:05 becomes 90000 + 2000 + 5 = 92005, the form TradeDateCheckDue compares.
    const std::int32_t today = (local.tm_year + 1900) * 10000 + (local.tm_mon + 1) * 100 + local.tm_mday;
    const std::int32_t hms = local.tm_hour * 10000 + local.tm_min * 100 + local.tm_sec;
    if (!TradeDateCheckDue(hub_->Tables().CodeTableDate(), today, local.tm_wday, hms)) return;
    prompts_.inform(QStringLiteral("提示"), QStringLiteral("请重新连接服务器初始化数据。"));
    commandHub_->Logout();
    // The condition is never true, so this handles messages for the full 500 ms, leaving the
    // logout time to take effect before the login starts.
    platform::PumpMessagesUntil([] { return false; }, std::chrono::milliseconds(500));
    commandHub_->Login();
}

void TfrmMain::Level2Error() {
    prompts_.inform(QStringLiteral("提示"), QStringLiteral("Level-2行情异常，请稍候重试。"));
    commandHub_->RepaintGraph();
}

void TfrmMain::ConnectionLost() {
    // The state changes before the message box opens, because the box runs its own event loop and
    // timers and actions go on working behind it.
    commandHub_->LoginStateChanged(false);
    prompts_.inform(QStringLiteral("提示"), QStringLiteral("连接断开，请重新登录"));
    if (QAction* login = Action(QStringLiteral("actLogin"))) login->trigger();
}

void TfrmMain::ShowBars() {
    const bool visible = !commandHub_->BarsHidden();
    if (menuBar_) menuBar_->setVisible(visible);
    if (toolBar_) toolBar_->setVisible(visible);
}

void TfrmMain::ShowIndexKeepingTheChartMode(std::int64_t index) {
    constexpr int kKeepMode = 4;
    commandHub_->Execute({.id = TCommandId::ShowSecurityChart, .code = index, .value = kKeepMode});
}

// Shows the chips for lParam 1 and hides them for any other value. With wParam 1 the command
// always goes to a chart that is present; otherwise only in K-line mode, and a hide with lParam 0
// is dropped while the chip action is checked. So wParam 0 and lParam 0 hide the chips only if the
// user has not switched them on.
void TfrmMain::ChipView(platform::WParam wParam, platform::LParam lParam) {
    const TChartState chart = commandHub_->ChartState();
    if (!chart.present) return;
    const TCommand show{.id = TCommandId::SetChipVisible, .value = lParam == 1 ? 1 : 0};
    if (wParam == 1) {
        commandHub_->Execute(show);
        return;
    }
    if (chart.mode != kKLineMode) return;
    QAction* chip = Action(QStringLiteral("actTechChip"));
    if (lParam == 0 && chip && chip->isChecked()) return;  // stays shown
    commandHub_->Execute(show);
}

// --- Hot key and tray -----------------------------------------------------------------------

void TfrmMain::HotKey(platform::WParam, platform::LParam lParam) {
    // The low 16 bits hold the modifiers and the next 16 the key: 0x00780002 splits into modifiers
    // 0x0002 and key 0x0078.
    const auto modifiers = static_cast<std::uint16_t>(lParam & 0xFFFF);
    const auto key = static_cast<std::uint16_t>((lParam >> 16) & 0xFFFF);
    if (modifiers != hideModifiers_ || key != hideKey_) return;
    // Where no tray exists the window was only minimised: the key brings it back all the same.
    if (inTray_ || isMinimized()) {
        RestoreFromTray();
    } else {
        MinimizeToTray();
    }
}

// The old key is released first, so it cannot hide the window during the setting dialog and its id
// is free for the new one. The dialog edits copies: the fields and the profile change only once
// the new combination is registered. Cancelling or a refused registration falls through to the
// last line, which puts the old key back.
void TfrmMain::ChangeHideKey() {
    platform::UnregisterHotKey(Handle(), kHotKeyId);
    std::uint16_t key = hideKey_, modifiers = hideModifiers_;
    if (runHotKeySetting && runHotKeySetting(key, modifiers) &&
        platform::RegisterHotKey(Handle(), kHotKeyId, modifiers, key)) {
        hideKey_ = key;
        hideModifiers_ = modifiers;
        profile_->SetHideKey(key);
        profile_->SetHideShift(modifiers);
        return;
    }
    platform::RegisterHotKey(Handle(), kHotKeyId, hideModifiers_, hideKey_);
}

void TfrmMain::MinimizeToTray() {
    // Without a tray to come back from the window only minimises.
    if (!QSystemTrayIcon::isSystemTrayAvailable()) {
        if (!isMinimized()) showMinimized();
        return;
    }
    if (!tray_) {
        tray_ = new QSystemTrayIcon(windowIcon(), this);
        tray_->setToolTip(MainCaption());
        connect(tray_, &QSystemTrayIcon::activated, this, [this] { RestoreFromTray(); });
    }
    tray_->show();
    // Set before hide(), so that handlers running from here on already see the window as in the
    // tray; changeEvent relies on it not to send it there twice.
    inTray_ = true;
    hide();
}

void TfrmMain::RestoreFromTray() {
    if (tray_) tray_->hide();
    inTray_ = false;
    // Clears only the minimised bit, so a window that was maximised comes back maximised.
    setWindowState((windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    show();
    raise();
    activateWindow();
}

void TfrmMain::ComeForward() {
    if (inTray_ || isMinimized()) {
        RestoreFromTray();
        return;
    }
    raise();
    activateWindow();
}

void TfrmMain::changeEvent(QEvent* event) {
    TfrmBase<QMainWindow>::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange) FollowWindowShown();
    if (event->type() == QEvent::WindowStateChange && isMinimized() && !inTray_ &&
        QSystemTrayIcon::isSystemTrayAvailable()) {
        // Deferred until the state change has been dealt with, since hiding the window from inside
        // its own change event would interfere with it. Without a tray this is not reached and the
        // window just stays minimised.
        QTimer::singleShot(0, this, [this] { MinimizeToTray(); });
    }
}

// --- Keys -----------------------------------------------------------------------------------

void TfrmMain::keyPressEvent(QKeyEvent* event) {
    // What a text input leaves (Enter, Escape, the arrows) is not the wizard's either.
    if (platform::TakesTypedKeys(QApplication::focusWidget())) {
        TfrmBase<QMainWindow>::keyPressEvent(event);
        return;
    }
    std::uint16_t key = 0;
    common::TShiftState shift = 0;
    if (VirtualKeyOf(*event, key, shift)) {
        commandHub_->HandleKeyDown(key, shift);
        // The command hub takes the key by reference and sets it to 0 when it has used it. Any
        // other value means the key is still free and goes on to the base class.
        if (key == 0) {
            event->accept();
            return;
        }
    }
    TfrmBase<QMainWindow>::keyPressEvent(event);
}

void TfrmMain::inputMethodEvent(QInputMethodEvent* event) {
    if (!event->commitString().isEmpty() && !platform::TakesTypedKeys(QApplication::focusWidget())) {
        // Only committed text counts; the composition before it is ignored. The hub gets this
        // fixed code in place of a key, not the text, and what it leaves in the variable is not
        // looked at.
        std::uint16_t key = kImeCharKey;
        commandHub_->HandleKeyDown(key, 0);
    }
    event->accept();
}

// --- Closing --------------------------------------------------------------------------------

void TfrmMain::Exit() { close(); }

// Open modal dialogs are rejected first so that their own event loops can end and do not hold up
// the close. The flag then makes closeEvent skip the exit question.
void TfrmMain::CloseWithoutQuestion() {
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* dialog = qobject_cast<QDialog*>(widget); dialog && dialog->isVisible() && dialog->isModal())
            dialog->reject();
    closeUnasked_ = true;
    close();
}

void TfrmMain::closeEvent(QCloseEvent* event) {
    // The ending steps run once; a further close event, such as one caused by quitting, goes
    // straight to the base class. If the user declines, closing_ stays false and the next attempt
    // asks again.
    if (!closing_) {
        if (!closeUnasked_ && !prompts_.confirmExit()) {
            event->ignore();
            return;
        }
        closing_ = true;
        if (onEnding) onEnding();
        platform::UnregisterHotKey(Handle(), kHotKeyId);
        // Logging out comes after onEnding, so that handler still finds the session open, and
        // before the quote snapshots are saved.
        if (Online()) commandHub_->Logout();
        hub_->Quotes().SaveSnapshots();
        if (tray_) tray_->hide();
        // The program ends with its main window, whatever windows are still open beside it (the
        // floating statistics windows, a notifier): they close now, and the event loop quits once
        // this close is over. Quitting alone gives up while any window stays on screen.
        std::vector<QPointer<QWidget>> others;
        // Collected as guarded pointers because closing one window can delete others in the list;
        // those entries turn null and are skipped.
        for (QWidget* window : QApplication::topLevelWidgets())
            if (window != this) others.emplace_back(window);
        for (const QPointer<QWidget>& window : others)
            if (window && window->isVisible() && !window->close() && window) window->hide();
        QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection);
    }
    TfrmBase<QMainWindow>::closeEvent(event);
}

}  // namespace velmora

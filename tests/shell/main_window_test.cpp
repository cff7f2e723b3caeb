// Tests of the main window, offscreen.
#include "quote/shell/MainWindow.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QElapsedTimer>
#include <QInputMethodEvent>
#include <QListWidget>
#include <QLockFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QWheelEvent>
#include <QProcess>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "platform/Desktop.h"
#include "platform/IniFile.h"
#include "platform/qt/SingleInstance.h"
#include "quote/hub/DataCenter.h"
#include "platform/GbText.h"
#include "quote/hub/session/SessionService.h"
#include "quote/hub/store/CustomStockFile.h"
#include "quote/hub/store/UserProfile.h"
#include "quote/hub/tables/BrowseList.h"
#include "quote/shell/Application.h"
#include "common/ClientMessages.h"
#include "quote/charts/window/ChartWindowFeature.h"
#include "quote/shell/ControlCenter.h"
#include "quote/shell/HintwispPopup.h"
#include "shell/FakeGraphHolder.h"
#include "shell/ShellTestSupport.h"
#include "tools/sim/SampleMarket.h"

namespace {

using namespace velmora;
using namespace std::chrono_literals;

class MainWindowTest : public shelltest::ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        ASSERT_TRUE(sim::SampleMarket().WriteCodeTable(root_ / "System" / "CodeTable.dat"));
        prompts_.confirmExit = [this] {
            ++exitQuestions_;
            return exitAnswer_;
        };
        prompts_.inform = [this](const QString&, const QString& text) { informed_.push_back(text); };
        prompts_.warn = [this](const QString&, const QString& text) { warned_.push_back(text); };
        prompts_.ask = [](const QString&, const QString&) { return false; };
        GetControlCenter()->SetLogoutWait(200ms);
    }

    TMainWindowPrompts prompts_;
    int exitQuestions_ = 0;
    bool exitAnswer_ = false;
    std::vector<QString> informed_;
    std::vector<QString> warned_;
};

TEST_F(MainWindowTest, TradeDateCheckRunsOnWeekdayMorningsWithAnOldCodeTable) {
    struct Case {
        std::int32_t table, today;
        int weekday;
        std::int32_t time;
        bool due;
    };
    const Case cases[] = {
        {20240606, 20240607, 5, 92000, true},   // Friday 09:20, yesterday's table
        {20240607, 20240607, 5, 92000, false},  // today's table
        {20240607, 20240608, 6, 92000, false},  // Saturday
        {20240607, 20240609, 0, 92000, false},  // Sunday
        {20240606, 20240607, 5, 91300, false},  // the bounds themselves do not count
        {20240606, 20240607, 5, 93500, false},
        {20240606, 20240607, 5, 91301, true},
        {20240606, 20240607, 1, 93459, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TradeDateCheckDue(c.table, c.today, c.weekday, c.time), c.due) << c.today << " " << c.time;
}

TEST_F(MainWindowTest, CaptionMenusAndToolbarAsDesigned) {
    TfrmMain window(prompts_);
    EXPECT_EQ(window.windowTitle(), QStringLiteral("澜石投资信息平台"));
    EXPECT_EQ(window.minimumSize(), QSize(800, 600));
    QStringList buttons;
    for (QAction* item : window.ToolBar()->actions()) {
        if (!item->isVisible()) continue;
        if (item->isSeparator()) {
            buttons << QStringLiteral("|");
        } else if (auto* button = qobject_cast<QToolButton*>(window.ToolBar()->widgetForAction(item));
                   button) {
            buttons << button->text();
        }
    }
    EXPECT_EQ(buttons.join(' '), QStringLiteral("分时 K线 F9 报价 | 明细 | 周期 自选股 板块 | 主页"));
    QStringList menus;
    for (QAction* top : window.menuBar()->actions()) menus << top->text();
    EXPECT_EQ(menus.join(' '), QStringLiteral("系统(&S) 大盘 报价 技术分析 资讯 机构股票池 私募揭秘 帮助"));
    EXPECT_EQ(window.Menu(QStringLiteral("K线周期"))->actions().size(), 7);
}

TEST_F(MainWindowTest, LoginAndLogoutActionsFollowTheSession) {
    TfrmMain window(prompts_);
    auto config = common::CreateSetwellCenterObject();
    window.UpdateActions();
    EXPECT_TRUE(window.Action(QStringLiteral("actLogin"))->isEnabled());
    EXPECT_FALSE(window.Action(QStringLiteral("actLogout"))->isEnabled());
    config->SetUserNumber(4711);
    window.UpdateActions();
    EXPECT_FALSE(window.Action(QStringLiteral("actLogin"))->isEnabled());
    EXPECT_TRUE(window.Action(QStringLiteral("actLogout"))->isEnabled());
    config->SetUserNumber(0);
}

TEST_F(MainWindowTest, ClosingAsksNoKeepsTheSessionYesLogsOutAndSavesSnapshots) {
    auto config = common::CreateSetwellCenterObject();
    // Spelled as the hub writes it; a path is found in any case once the file exists.
    auto snapshots = [] { return std::filesystem::exists(platform::LocalPath("data\\now\\allindex.dat")); };
    TfrmMain window(prompts_);
    window.show();
    config->SetUserNumber(4711);
    EXPECT_FALSE(window.close());
    EXPECT_EQ(exitQuestions_, 1);
    EXPECT_TRUE(window.isVisible());
    EXPECT_TRUE(config->GetOnline());
    EXPECT_FALSE(snapshots());

    exitAnswer_ = true;
    EXPECT_TRUE(window.close());
    EXPECT_EQ(exitQuestions_, 2);
    EXPECT_FALSE(config->GetOnline());
    EXPECT_TRUE(snapshots());
}

TEST_F(MainWindowTest, ClosingOfflineSkipsTheLogoutWaitAndStillSavesSnapshots) {
    GetControlCenter()->SetLogoutWait(std::chrono::seconds(30));
    int logouts = 0;
    TfrmMain window(prompts_);
    GetControlCenter()->OnLoginStateChanged = [&](bool loggedIn) { logouts += !loggedIn; };
    window.show();
    exitAnswer_ = true;
    QElapsedTimer clock;
    clock.start();
    EXPECT_TRUE(window.close());
    EXPECT_LT(clock.elapsed(), 5000);
    EXPECT_EQ(logouts, 0);
    EXPECT_TRUE(std::filesystem::exists(platform::LocalPath("data\\now\\allindex.dat")));
}

TEST_F(MainWindowTest, HideKeyPutsAwayAndBringsBackAndARefusedNewKeyKeepsTheOldOne) {
    TfrmMain window(prompts_);
    window.show();
    const std::uint16_t key = TUserProfile().GetHideKey(), modifiers = TUserProfile().GetHideShift();
    auto press = [&](std::uint16_t m, std::uint16_t k) {
        window.HandleMessage(platform::WM_HOTKEY, TfrmMain::kHotKeyId, platform::LParam{m} | platform::LParam{k} << 16);
    };
    auto away = [&] { return window.InTray() || window.isMinimized(); };
    press(modifiers, key ^ 1);  // another key
    EXPECT_FALSE(away());
    press(modifiers, key);
    EXPECT_TRUE(away());
    press(modifiers, key);
    EXPECT_FALSE(away());
    EXPECT_TRUE(window.isVisible());

    // A later start of the program brings a minimised window back.
    window.showMinimized();
    window.ComeForward();
    EXPECT_FALSE(away());

    // The settings dialog offers Ctrl+Alt+H; this desktop refuses system-wide keys, so the old key
    // stays, in the window and in the profile.
    int offered = 0;
    window.runHotKeySetting = [&](std::uint16_t& k, std::uint16_t& m) {
        ++offered;
        EXPECT_EQ(k, key);
        EXPECT_EQ(m, modifiers);
        k = 'H';
        m = platform::kHotKeyControl | platform::kHotKeyAlt;
        return true;
    };
    window.Action(QStringLiteral("actSetting"))->trigger();  // the same as "隐藏快捷"
    EXPECT_EQ(offered, 1);
    EXPECT_EQ(TUserProfile().GetHideKey(), key);
    EXPECT_EQ(TUserProfile().GetHideShift(), modifiers);
    press(platform::kHotKeyControl | platform::kHotKeyAlt, 'H');
    EXPECT_FALSE(away());
    press(modifiers, key);
    EXPECT_TRUE(away());
}

TEST_F(MainWindowTest, ChartStatesShowInTheActionsAndAutoQuanInvertsTheChartsSetting) {
    TfrmMain window(prompts_);
    shelltest::FakeGraphHolder graph;
    const std::shared_ptr<TChartCommands> chart = RegisterChartCommands(*GetControlCenter());
    chart->SetGraphHolder(&graph);
    // A Shanghai A share: the ex-rights and superpose entries are for stocks.
    GetDataCenter()->Browse().SetCurrentSecurity(
        common::MakeInnerCode(0x600000, 0x01000000 | common::kKindAShare << 16 | 0x100 | common::kMarketShanghai));
    graph.mode = kKLineMode;
    graph.period = 2;
    graph.style = 1;
    graph.layout = 3;
    graph.autoQuan = true;
    graph.direction = 0;
    window.UpdateActions();
    auto checked = [&](const char* name) { return window.Action(QString::fromLatin1(name))->isChecked(); };
    auto enabled = [&](const char* name) { return window.Action(QString::fromLatin1(name))->isEnabled(); };
    EXPECT_TRUE(checked("actTechAmerica"));
    EXPECT_FALSE(checked("actTechCandle"));
    EXPECT_TRUE(checked("actTechWeekLine"));
    EXPECT_TRUE(checked("actTechKT"));
    EXPECT_TRUE(checked("actTechAutoQuan"));
    EXPECT_TRUE(enabled("actTechSuperpose"));  // week bars of a stock
    EXPECT_EQ(window.Action(QStringLiteral("actTechUserQuanMethod"))->text(), QStringLiteral("向上复权"));

    window.Action(QStringLiteral("actTechAutoQuan"))->trigger();
    EXPECT_FALSE(graph.autoQuan);
    window.Action(QStringLiteral("actTechAutoQuan"))->trigger();  // unchecked by the click, the chart still off
    EXPECT_TRUE(graph.autoQuan);

    graph.period = 4;  // 5-minute bars
    graph.direction = 1;
    window.UpdateActions();
    EXPECT_FALSE(enabled("actTechSuperpose"));
    EXPECT_EQ(window.Action(QStringLiteral("actTechUserQuanMethod"))->text(), QStringLiteral("向下复权"));
    GetDataCenter()->Browse().SetCurrentSecurity(kShanghaiComposite);  // an index
    window.UpdateActions();
    EXPECT_FALSE(enabled("actTechAutoQuan"));
    EXPECT_FALSE(enabled("actTechChip"));
    chart->SetGraphHolder(nullptr);
}

// Each action state follows the event that can change it, with no timer behind it: changed behind
// the action's back it stays as it was, then the event brings it up to date.
TEST_F(MainWindowTest, ActionStatesFollowTheirEventsWithoutATimer) {
    TfrmMain window(prompts_);
    shelltest::FakeGraphHolder graph;
    const std::shared_ptr<TChartCommands> chart = RegisterChartCommands(*GetControlCenter());
    chart->SetGraphHolder(&graph);
    auto config = common::CreateSetwellCenterObject();
    TControlCenter& cc = *GetControlCenter();
    TDataCenter& hub = *GetDataCenter();
    hub.Browse().SetCurrentSecurity(
        common::MakeInnerCode(0x600000, 0x01000000 | common::kKindAShare << 16 | 0x100 | common::kMarketShanghai));
    graph.mode = kKLineMode;
    graph.period = 1;
    graph.style = 0;
    window.show();
    QWidget elsewhere;  // input anywhere in the program counts
    elsewhere.show();
    QMdiSubWindow* other = window.MdiArea()->addSubWindow(new QWidget);
    QMdiSubWindow* first = window.MdiArea()->addSubWindow(new QWidget);
    other->show();
    first->show();
    window.MdiArea()->setActiveSubWindow(first);
    // The windows' activation comes late on a loaded machine; arriving during a case, it would
    // update the states before that case's event.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&elsewhere));
    QTest::qWait(300);

    using State = bool (QAction::*)() const;
    struct Case {
        const char* event;
        std::function<void()> change;  // what the action shows, changed behind its back
        std::function<void()> happen;
        const char* action;
        State state;
        bool before, after;
    };
    const Case cases[] = {
        {"login", [&] { config->SetUserNumber(4711); }, [&] { cc.LoginStateChanged(true); }, "actLogout",
         &QAction::isEnabled, false, true},
        {"the hub's warning of a login elsewhere", [&] { config->SetUserNumber(0); },
         [&] { hub.OnShowWarning("elsewhere"); }, "actLogin", &QAction::isEnabled, false, true},
        {"a key", [&] { graph.period = 2; }, [&] { QTest::keyClick(&elsewhere, Qt::Key_A); }, "actTechWeekLine",
         &QAction::isChecked, false, true},
        {"a click", [&] { graph.style = 1; }, [&] { QTest::mouseClick(&elsewhere, Qt::LeftButton); }, "actTechAmerica",
         &QAction::isChecked, false, true},
        {"a wheel turn", [&] { graph.layout = 3; },
         [&] {
             QWheelEvent wheel(QPointF(5, 5), QPointF(5, 5), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                               Qt::NoScrollPhase, false);
             QCoreApplication::sendEvent(&elsewhere, &wheel);
         },
         "actTechKT", &QAction::isChecked, false, true},
        {"a focus change", [&] { hub.Browse().SetCurrentSecurity(kShanghaiComposite); },
         [&] {
             QFocusEvent focus(QEvent::FocusIn);
             QCoreApplication::sendEvent(&elsewhere, &focus);
         },
         "actTechChip", &QAction::isEnabled, true, false},
        {"a sub-window's activation", [&] { graph.mode = kMinuteMode; },
         [&] { window.MdiArea()->setActiveSubWindow(other); }, "actMinute", &QAction::isChecked, false, true},
        {"a message to the window", [&] { config->SetColorScheme(2); },
         [&] { platform::PostMessage(window.Handle(), WM_REBUILD_BOARD_MENU); }, "actColor3", &QAction::isChecked,
         false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.event);
        QAction& action = *window.Action(QString::fromLatin1(c.action));
        ASSERT_EQ((action.*c.state)(), c.before);
        c.change();
        QTest::qWait(300);  // three periods of the update timer there used to be
        EXPECT_EQ((action.*c.state)(), c.before);
        c.happen();
        EXPECT_TRUE(shelltest::ProcessUntil([&] { return (action.*c.state)() == c.after; }, 2000));
    }
    config->SetColorScheme(0);
    chart->SetGraphHolder(nullptr);
}

// The bulletin line's 80 ms scroll wakes the program only while the window is on screen.
TEST_F(MainWindowTest, TheBulletinScrollsOnlyWhileTheWindowIsOnScreen) {
    TfrmMain window(prompts_);
    const TBroadcost& line = window.StatusBar().Broadcast();
    struct Step {
        const char* what;
        std::function<void()> change;
        bool running;
    };
    const Step steps[] = {
        {"made, not shown yet", [] {}, false},
        {"shown", [&] { window.show(); }, true},
        {"minimised", [&] { window.showMinimized(); }, false},
        {"restored", [&] { window.showNormal(); }, true},
        {"put away by the hide key", [&] { window.MinimizeToTray(); }, false},
        {"brought back", [&] { window.RestoreFromTray(); }, true},
        {"hidden", [&] { window.hide(); }, false},
    };
    for (const Step& step : steps) {
        step.change();
        EXPECT_TRUE(shelltest::ProcessUntil([&] { return line.ScrollTimerActive() == step.running; }, 2000)) << step.what;
    }
}

TEST_F(MainWindowTest, ChipMessagesShowAndHideTheChipsAsTheChartAllows) {
    TfrmMain window(prompts_);
    shelltest::FakeGraphHolder graph;
    const std::shared_ptr<TChartCommands> chart = RegisterChartCommands(*GetControlCenter());
    chart->SetGraphHolder(&graph);
    QAction* chipAction = window.Action(QStringLiteral("actTechChip"));
    struct Case {
        std::uint8_t mode;
        bool chipBefore, actionChecked;
        platform::WParam wParam;
        platform::LParam lParam;
        bool chipAfter;
    };
    const Case cases[] = {
        {kMinuteMode, false, false, 1, 1, true},  // wParam 1 decides in any mode
        {kMinuteMode, true, true, 1, 0, false},
        {kMinuteMode, true, false, 0, 0, true},  // otherwise only on the K-line chart
        {kKLineMode, false, false, 0, 1, true},
        {kKLineMode, true, true, 0, 0, true},  // the chips asked for by the user stay
        {kKLineMode, true, false, 0, 0, false},
        {kKLineMode, true, false, 0, 2, false},
    };
    for (const auto& c : cases) {
        graph.mode = c.mode;
        graph.chip = c.chipBefore;
        chipAction->setChecked(c.actionChecked);
        window.HandleMessage(WM_CHIP_VIEW, c.wParam, c.lParam);
        EXPECT_EQ(graph.chip, c.chipAfter) << int(c.mode) << " " << c.wParam << " " << c.lParam;
    }
    chart->SetGraphHolder(nullptr);
}

TEST_F(MainWindowTest, HubEventsTellTheUserAndALostConnectionLogsInAgain) {
    TfrmMain window(prompts_);
    int logins = 0;
    GetControlCenter()->Services().runLoginDialog = [&] { ++logins; };
    TDataCenter& hub = *GetDataCenter();
    hub.OnLevel2Error(hub);
    hub.OnConnectionLost(hub);
    EXPECT_EQ(informed_, (std::vector<QString>{QStringLiteral("Level-2行情异常，请稍候重试。"),
                                               QStringLiteral("连接断开，请重新登录")}));
    EXPECT_EQ(logins, 1);

    // The account logged in elsewhere: logged out, and a warning while the user was logged in.
    auto config = common::CreateSetwellCenterObject();
    config->SetUserNumber(4711);
    platform::PostMessage(hub.HubWindow(), WM_TCP_LOGGED_IN_ELSEWHERE);
    EXPECT_TRUE(shelltest::ProcessUntil([&] { return !warned_.empty(); }));
    EXPECT_FALSE(config->GetOnline());
    EXPECT_EQ(warned_, std::vector<QString>{QStringLiteral(
                           "您的帐号在别处被登录，您的行情传输已中断。请检查您的帐号是否被盗用。如有疑问，请与我们联系。")});
}

TEST_F(MainWindowTest, AnErrorOfAnEventHandlerClearsTheVolatileDataAndShowsNothing) {
    struct Throwing : QObject {
        bool event(QEvent*) override { throw std::runtime_error("handler failed"); }
    };
    const auto temp = root_ / "Data" / "Temp" / "x.dat";
    std::filesystem::create_directories(temp.parent_path());
    std::ofstream(temp) << "x";
    TfrmMain window(prompts_);
    auto* app = static_cast<TVelmoraApplication*>(QApplication::instance());
    app->SetExceptionHandler([&window] { window.AppException(); });
    Throwing receiver;
    QEvent event(QEvent::User);
    EXPECT_FALSE(QCoreApplication::sendEvent(&receiver, &event));
    EXPECT_FALSE(std::filesystem::exists(temp));
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_TRUE(informed_.empty());
    app->SetExceptionHandler(nullptr);
}

TEST_F(MainWindowTest, ArchivesOfAnotherClassFallBackToTheirSampleSecurity) {
    auto code = [](std::uint32_t digits, std::uint8_t kind) {
        return common::MakeInnerCode(static_cast<std::int32_t>(digits),
                                     0x01000000 | kind << 16 | 0x100 | common::kMarketShanghai);
    };
    const std::int64_t stock = code(0x600000, common::kKindAShare), fund = code(0x500001, common::kKindFund);
    TfrmMain window(prompts_);
    TDataCenter& hub = *GetDataCenter();
    hub.Browse().SetCurrentSecurity(kShanghaiComposite);
    window.Action(QStringLiteral("actStockInfo"))->trigger();
    EXPECT_EQ(hub.Browse().CurrentSecurity(), stock);
    window.Action(QStringLiteral("actStockInfo"))->trigger();  // a stock stays
    EXPECT_EQ(hub.Browse().CurrentSecurity(), stock);
    window.Action(QStringLiteral("actFundInfo"))->trigger();
    EXPECT_EQ(hub.Browse().CurrentSecurity(), fund);
    window.Action(QStringLiteral("actMarketInfo"))->trigger();
    EXPECT_EQ(hub.Browse().CurrentSecurity(), kShanghaiComposite);
}

TEST_F(MainWindowTest, StatusLineClicksOpenTheIndexChartsTheBulletinAndTheHomePage) {
    TfrmMain window(prompts_);
    // The index charts are the chart feature's commands, as the program start registers them.
    const std::shared_ptr<TChartCommands> chart = RegisterChartCommands(*GetControlCenter());
    window.resize(1024, 768);
    window.show();
    std::vector<QUrl> opened;
    GetControlCenter()->Services().openUrl = [&](const QUrl& url) {
        opened.push_back(url);
        return true;
    };
    QWidget* area = window.StatusArea();
    ASSERT_TRUE(shelltest::ProcessUntil([&] { return area->width() == 1024; }));
    const int m = (1024 - 128) / 2;
    TDataCenter& hub = *GetDataCenter();
    QTest::mouseClick(area, Qt::LeftButton, {}, QPoint(100, 5));
    EXPECT_EQ(hub.Browse().CurrentSecurity(), kShanghaiComposite);
    EXPECT_EQ(GetControlCenter()->CurrentView(), cwtGraph);
    QTest::mouseClick(area, Qt::LeftButton, {}, QPoint(m + 50, 5));
    EXPECT_EQ(hub.Browse().CurrentSecurity(), kShenzhenComponent);
    EXPECT_TRUE(opened.empty());
    QTest::mouseClick(area, Qt::LeftButton, {}, QPoint(100, 30));
    EXPECT_EQ(GetControlCenter()->CurrentView(), cwtKeshIndex);
    QTest::mouseClick(area, Qt::LeftButton, {}, QPoint(1024 - 50, 30));  // the brand block
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], QUrl(QString::fromStdString(common::CreateSetwellCenterObject()->GetProgramSetting(
                             common::ProgramSetting::HomePageURL))));
}

TEST_F(MainWindowTest, CustomBoardSubmenuIsRebuiltFromTheBoardFileOnItsMessage) {
    TfrmMain window(prompts_);
    QMenu* boards = window.Menu(QStringLiteral("自定义板块"));
    ASSERT_NE(boards, nullptr);
    auto entries = [&] {
        QStringList list;
        for (QAction* entry : boards->actions())
            list << (entry->isSeparator() ? QStringLiteral("-") : entry->text() + "=" + entry->objectName());
        return list.join(' ');
    };
    const QString manageOnly = entries();
    window.HandleMessage(WM_REBUILD_BOARD_MENU, 0, 0);  // no board file: left as it is
    EXPECT_EQ(entries(), manageOnly);

    TCustomStockData data;
    for (const char* name : {" 科技 ", "银行"}) data.groups.push_back({platform::Utf8ToGb(name), 0, {}});
    data.count = 2;
    ASSERT_TRUE(TCustomStockFile::SaveToFile(root_ / "Data" / "Group" / "CustomBoard.dat", data));
    window.HandleMessage(WM_REBUILD_BOARD_MENU, 0, 0);
    EXPECT_EQ(entries(), QStringLiteral("自定义板块管理=actSetCustomStock - 科技=CustomBoard_0 银行=CustomBoard_1"));
}

TEST_F(MainWindowTest, ACharacterOfTheInputMethodOpensTheKeyboardWizardAsKey102) {
    TfrmMain window(prompts_);
    window.show();
    THintwispPopup* popup = nullptr;
    for (QWidget* child : window.findChildren<QWidget*>())
        if (auto* found = dynamic_cast<THintwispPopup*>(child)) popup = found;
    ASSERT_NE(popup, nullptr);
    EXPECT_FALSE(popup->isVisible());
    QInputMethodEvent typed;
    typed.setCommitString(QStringLiteral("中"));
    QCoreApplication::sendEvent(&window, &typed);
    EXPECT_TRUE(popup->isVisible());  // 102 is the keypad's 6: the codes starting with 6
    ASSERT_GT(popup->List()->count(), 0);
    EXPECT_TRUE(popup->List()->item(0)->text().contains(QStringLiteral("6")));
}

TEST_F(MainWindowTest, TimersFollowTheSession) {
    auto config = common::CreateSetwellCenterObject();
    TfrmMain window(prompts_);
    EXPECT_EQ(window.MessageTimer().interval(), TfrmMain::kMessageCheckMs);
    EXPECT_TRUE(window.MessageTimer().isActive());
    EXPECT_FALSE(window.SystemCheckTimer().isActive());
    GetControlCenter()->LoginStateChanged(true);
    EXPECT_TRUE(window.SystemCheckTimer().isActive());
    GetControlCenter()->LoginStateChanged(false);
    EXPECT_FALSE(window.SystemCheckTimer().isActive());

    // Message ticks ask for the update only while online, and the timer runs on in any case.
    int asked = 0, updates = 0;
    window.messagesChanged = [&] {
        ++asked;
        return false;
    };
    window.requestMessageUpdate = [&] { ++updates; };
    window.MessageTimer().setInterval(1);
    window.MessageTimer().start();
    shelltest::ProcessUntil([] { return false; }, 50);
    EXPECT_EQ(updates, 0);
    EXPECT_TRUE(window.MessageTimer().isActive());
    config->SetUserNumber(4711);
    EXPECT_TRUE(shelltest::ProcessUntil([&] { return updates >= 2; }));
    EXPECT_EQ(asked, updates);
    EXPECT_TRUE(window.MessageTimer().isActive());
    config->SetUserNumber(0);
}

TEST_F(MainWindowTest, ExternalToolsStartWithTheirArgumentsWithoutAShell) {
    const auto made = root_ / "made by tool";
    platform::IniFile ini(root_ / "System" / "3rdPart.ini");
    ini.WriteString("Touch", "App", "/usr/bin/touch");
    ini.WriteString("Touch", "Param", "\"" + made.string() + "\" \"" + (root_ / ";rm").string() + "\"");
    ini.WriteString("Missing", "App", (root_ / "no-such-program").string());
    ASSERT_TRUE(ini.Save());
    TfrmMain window(prompts_);
    QMenu* tools = window.Menu(QStringLiteral("外部工具"));
    ASSERT_NE(tools, nullptr);
    QStringList entries;
    for (QAction* entry : tools->actions())
        if (!entry->isSeparator()) entries << entry->text();
    EXPECT_EQ(entries.join(' '), QStringLiteral("设置外部工具 Touch Missing"));
    for (QAction* entry : tools->actions()) entry->trigger();  // the missing program does nothing
    EXPECT_TRUE(shelltest::ProcessUntil([&] { return std::filesystem::exists(made); }));
    // An argument, not a command: the tool makes it after the first file.
    EXPECT_TRUE(shelltest::ProcessUntil([&] { return std::filesystem::exists(root_ / ";rm"); }));
}

}  // namespace

namespace {

// The program itself, started the way a user starts it, with this test process's temporary folder
// (one per test under ctest), so that its single-instance lock is this test's.
class ProgramTest : public shelltest::ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        program_.setProcessEnvironment(environment);
        program_.setProgram(QStringLiteral(VELMORA_PROGRAM));
        program_.setArguments({QStringLiteral("--root"), QString::fromStdString(root_.string())});
    }
    void TearDown() override {
        if (program_.state() != QProcess::NotRunning) {
            program_.kill();
            program_.waitForFinished();
        }
        ShellTest::TearDown();
    }
    bool Ended(int limitMs) {
        return shelltest::ProcessUntil([&] { return program_.state() == QProcess::NotRunning; }, limitMs);
    }

    // The program's log.
    std::string Log() const {
        std::ifstream file(root_ / "zorv2.log", std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(file), {});
    }
    // The path of the program's single-instance lock, found by taking and leaving it.
    QString LockPath() {
        platform::SingleInstance probe(MainCaption());
        if (!probe.TryBecomeFirst()) return {};
        const QDir folder(QDir::tempPath());
        const QStringList locks = folder.entryList({"*.lock"}, QDir::Files);
        return locks.size() == 1 ? folder.filePath(locks[0]) : QString();
    }
    // Whether the program runs on as the one copy: its lock names it and it answers a later start.
    // (A socket file there may be the one the ended copy left, which the program removes before it
    // puts its own in its place.)
    bool RunsAsTheFirst() { return RunsAsTheFirst(program_); }
    bool RunsAsTheFirst(QProcess& program) {
        const auto first = [&] {
            platform::SingleInstance later(MainCaption());
            return later.FirstProcessId() == program.processId() && later.AskFirstToComeForward();
        };
        return shelltest::ProcessUntil(
            [&] { return program.state() == QProcess::NotRunning || (program.state() == QProcess::Running && first()); },
            20000) &&
               program.state() == QProcess::Running;
    }

    QProcess program_;
};

TEST_F(ProgramTest, ASecondStartBringsTheFirstForwardAndEndsWithoutAWindow) {
    platform::SingleInstance first(MainCaption());
    int calls = 0;
    first.OnComeForward = [&] { ++calls; };
    ASSERT_TRUE(first.TryBecomeFirst());
    program_.start();
    // A second start that opened its windows would wait for its login dialog and not end.
    ASSERT_TRUE(Ended(20000));
    EXPECT_EQ(program_.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program_.exitCode(), 0);
    EXPECT_EQ(calls, 1);
    // It says why it ended.
    EXPECT_NE(Log().find("Another copy of the program runs (process " +
                         std::to_string(QCoreApplication::applicationPid()) + "): brought it forward"),
              std::string::npos)
        << Log();
}

// A copy of the program as a kill leaves it: its lock (its record under its file lock) and its
// listening socket. With `release` (a pipe), as while the system tears it down: both still open in
// a process that answers nothing until the pipe's write end closes. The record names `recorded`,
// or the holder when 0. Returns the holder, ended and not yet reaped. Nothing in the child
// allocates: it is a fork of a program with threads.
pid_t LeaveKilledHolder(const char* lock, const char* socket, const char* rest, const int* release, long recorded) {
    const pid_t holder = ::fork();
    if (holder != 0) return holder;
    const int fd = ::open(lock, O_RDWR | O_CREAT | O_EXCL, 0666);
    ::flock(fd, LOCK_EX | LOCK_NB);
    char record[512];
    const int size = std::snprintf(record, sizeof record, "%ld\n%s", recorded ? recorded : static_cast<long>(::getpid()), rest);
    if (size > 0 && size < static_cast<int>(sizeof record)) {
        [[maybe_unused]] const ssize_t written = ::write(fd, record, static_cast<size_t>(size));
    }
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, socket, sizeof address.sun_path - 1);
    const int listening = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ::bind(listening, reinterpret_cast<const sockaddr*>(&address), sizeof address);
    ::listen(listening, 16);
    // What is left of the process: its open files, until released.
    if (release && ::fork() == 0) {
        ::close(release[1]);
        char byte = 0;
        while (::read(release[0], &byte, 1) < 0 && errno == EINTR) {
        }
        ::_exit(0);
    }
    ::_exit(0);
}

// A start right after a crash: the lock's holder has ended but is not yet reaped while its files
// are still open, or it has ended and is gone (its files closed), or its process id went to
// another program. The start takes the lock over, runs, and says so in its log every time.
TEST_F(ProgramTest, AStartTakesOverTheLockOfACopyThatHasEnded) {
    const QString lock = LockPath();
    ASSERT_FALSE(lock.isEmpty());
    const QByteArray lockFile = QFile::encodeName(lock);
    const QByteArray socketFile = lockFile.left(lockFile.size() - 4) + "sock";
    const std::string rest = "velmora\n" + QSysInfo::machineHostName().toStdString() + "\n" +
                             QSysInfo::machineUniqueId().toStdString() + "\n";
    enum THolder { Zombie, Gone, AnotherProgram };
    for (const THolder kind : {Zombie, Gone, AnotherProgram}) {
        SCOPED_TRACE(kind == Zombie ? "a holder not yet reaped"
                     : kind == Gone ? "a holder ended and reaped"
                                    : "a holder whose process id another program has");
        std::filesystem::remove(root_ / "zorv2.log");
        int release[2] = {-1, -1};
        if (kind == Zombie) ASSERT_EQ(::pipe(release), 0);
        QProcess other;
        qint64 pid = 0;
        if (kind == AnotherProgram) {
            other.start(QStringLiteral("sleep"), {QStringLiteral("600")});
            ASSERT_TRUE(other.waitForStarted());
            pid = other.processId();
        }
        const pid_t holder = LeaveKilledHolder(lockFile.constData(), socketFile.constData(), rest.c_str(),
                                               kind == Zombie ? release : nullptr, pid);
        ASSERT_GT(holder, 0);
        siginfo_t ended{};
        ASSERT_EQ(::waitid(P_PID, static_cast<id_t>(holder), &ended, WEXITED | WNOWAIT), 0);  // ended, kept
        if (kind != AnotherProgram) pid = holder;
        if (kind != Zombie) ::waitpid(holder, nullptr, 0);
        if (release[0] >= 0) ::close(release[0]);

        program_.start();
        EXPECT_TRUE(RunsAsTheFirst());
        const std::string line = "lock of an ended copy (process " + std::to_string(pid) + ") taken over";
        EXPECT_TRUE(shelltest::ProcessUntil([&] { return Log().find(line) != std::string::npos; }, 10000)) << Log();
        program_.kill();
        program_.waitForFinished();
        if (release[1] >= 0) ::close(release[1]);
        if (kind == Zombie) ::waitpid(holder, nullptr, 0);
        other.kill();
        other.waitForFinished();
        QFile::remove(lock);
        QFile::remove(QFile::decodeName(socketFile));
    }
}

// A start while the running copy is ending: that copy's loop has ended, so a request gets no
// answer, but it holds its lock until its process ends. The start asks again while it waits for
// the lock, and once the copy has ended it comes up itself.
TEST_F(ProgramTest, AStartWhileTheRunningCopyEndsComesUpOnceItHasEnded) {
    const QString lock = LockPath();
    ASSERT_FALSE(lock.isEmpty());
    const QByteArray socketFile = QFile::encodeName(lock).chopped(4) + "sock";
    // The ending copy, in this process: its lock, and its socket whose requests are read and closed
    // unanswered.
    QLockFile ending(lock);
    ASSERT_TRUE(ending.tryLock(0));
    const int listening = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, socketFile.constData(), sizeof address.sun_path - 1);
    ASSERT_EQ(::bind(listening, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(::listen(listening, 16), 0);

    program_.start();
    int requests = 0;
    const auto leftUnanswered = [&] {
        const int peer = ::accept4(listening, nullptr, nullptr, SOCK_CLOEXEC);
        if (peer < 0) return;
        pollfd one{peer, POLLIN, 0};
        char text[32] = {};
        if (::poll(&one, 1, 10000) == 1 && ::recv(peer, text, sizeof text - 1, 0) > 0)
            EXPECT_STREQ(text, "come-forward\n");
        ::close(peer);
        ++requests;
    };
    // A start that gives up ends after its first request; one that waits asks again.
    ASSERT_TRUE(shelltest::ProcessUntil([&] {
        leftUnanswered();
        return requests >= 2 || program_.state() == QProcess::NotRunning;
    }, 20000));
    EXPECT_EQ(requests, 2) << "the start ended while the copy was ending: " << Log();

    // The copy has ended: the start comes up, and its log says it waited.
    ::close(listening);
    ::unlink(socketFile.constData());
    ending.unlock();
    EXPECT_TRUE(RunsAsTheFirst());
    EXPECT_NE(Log().find("was ending: this start waited for it"), std::string::npos) << Log();
}

// The running copy closed as the user closes it (the close the update launcher asks for: no
// question), and the program started again at once: the new start comes up.
TEST_F(ProgramTest, AStartRightAfterAnExitComesUp) {
    program_.start();
    ASSERT_TRUE(RunsAsTheFirst());
    QProcess next;
    next.setProcessEnvironment(program_.processEnvironment());
    next.setProgram(program_.program());
    next.setArguments(program_.arguments());
    ASSERT_TRUE(platform::SingleInstance(MainCaption()).AskFirstToClose());
    next.start();
    EXPECT_TRUE(Ended(30000));
    EXPECT_TRUE(RunsAsTheFirst(next)) << Log();
    next.kill();
    next.waitForFinished();
}

}  // namespace

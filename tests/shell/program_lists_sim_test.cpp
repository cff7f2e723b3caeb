// The alert monitor and the keyboard menu page in the program started as main() starts it,
// against the simulated servers: "盘中出击" brings up the monitor, which lists the day's alerts
// and takes a new alert of the next request into its bar; the classic style opens the keyboard
// menu, whose index page opens an index's chart. Pictures go to $VELMORA_PICTURES_DIR (default:
// the test's root folder).
#include <QAction>
#include <QInputDialog>
#include <QApplication>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <fstream>
#include <functional>
#include <map>

#include "common/InnerCode.h"
#include "common/SetwellCenter.h"
#include "quote/hub/DataCenter.h"
#include "quote/hub/basedata/BaseDataService.h"
#include "quote/hub/level2lists/Level2ListReplies.h"
#include "quote/hub/level2lists/Level2ListService.h"
#include "quote/hub/store/UserProfile.h"
#include "quote/hub/tables/BrowseList.h"
#include "quote/lists/alerts/AlertListModel.h"
#include "quote/lists/alerts/AlertMonitor.h"
#include "quote/lists/alerts/AlertMonitorFeature.h"
#include "quote/lists/alerts/AlertSound.h"
#include "quote/views/ToolWindowPlace.h"
#include "quote/lists/boards/BoardCatalog.h"
#include "quote/lists/boards/BoardListDialogs.h"
#include "quote/lists/boards/GroupEditor.h"
#include "quote/lists/keyboardmenu/KeyboardMenuView.h"
#include "quote/lists/pricetable/PriceTableWindow.h"
#include "quote/hub/store/CustomStockFile.h"
#include "quote/shell/ControlCenter.h"
#include "quote/shell/LoginDialog.h"
#include "quote/shell/MainWindow.h"
#include "quote/shell/ProgramStart.h"
#include "shell/ProgramAgainstSimulatorsTest.h"
#include "shell/ProgramOnSimulators.h"
#include "shell/ShellTestSupport.h"
#include "tools/sim/MarketDay.h"
#include "tools/sim/MarketHandlers.h"
#include "tools/sim/MarketServer.h"
#include "tools/sim/http/HttpSimServer.h"

namespace {

using namespace velmora;
using namespace std::chrono_literals;

class ListsAgainstSimulator : public shelltest::ProgramAgainstSimulatorsTest {
protected:
    // Starts the program as main() does against the simulators and presses "登录"; `preferences`
    // adds lines to the configuration's section Preferences; `beforeLogin` runs while the login
    // dialog is up.
    void StartAndLogIn(const std::string& preferences = {}, const std::function<void()>& beforeLogin = {}) {
        shelltest::WriteSimSettings(root_, market_.Port(), *http_);
        if (!preferences.empty()) std::ofstream(root_ / "System" / "Setwell.ini", std::ios::app) << "[Preferences]\n" << preferences;
        ASSERT_NO_FATAL_FAILURE(StartProgram(beforeLogin));
        ASSERT_TRUE(common::CreateSetwellCenterObject()->GetOnline());
        TfrmMain& window = *program_->MainWindow();
        window.setWindowState(Qt::WindowNoState);
        window.setGeometry(0, 0, 1024, 768);
    }
    void Save(const QImage& image, const std::string& name) const {
        const QByteArray folder = qgetenv("VELMORA_PICTURES_DIR");
        const std::filesystem::path dir = folder.isEmpty() ? root_ : std::filesystem::path(folder.toStdString());
        EXPECT_TRUE(image.save(QString::fromStdString((dir / name).string()))) << name;
    }
    static std::int32_t LatestTime() {
        std::int32_t latest = 0;
        for (const TAlertStock& alert : GetDataCenter()->Level2Lists().GetUnusualStocks()) latest = std::max(latest, alert.time);
        return latest;
    }
};

TEST_F(ListsAgainstSimulator, TheAlertMonitorListsTheDaysAlertsAndTakesANewOneIntoItsBar) {
    StartAndLogIn();
    ASSERT_TRUE(TUserProfile().SetAdvStockSound(true));
    TfrmMain& window = *program_->MainWindow();
    TLevel2ListService& lists = GetDataCenter()->Level2Lists();
    ASSERT_EQ(AlertMonitor(), nullptr);
    window.Action(QStringLiteral("actAttack"))->trigger();  // "盘中出击"
    TfrmAdvStocks* monitor = AlertMonitor();
    ASSERT_NE(monitor, nullptr);
    EXPECT_TRUE(monitor->isVisible());
    EXPECT_EQ(monitor->windowTitle(), QString::fromUtf8("盘中监控系统"));

    // Showing asked for the first alerts; "显示全部内容" lists what arrived.
    ASSERT_TRUE(shelltest::ProcessUntil([&] { return lists.NextAlertNumber() > 0; }, 10000));
    QTest::mouseClick(monitor->ShowAllButton(), Qt::LeftButton);
    // The merge timer takes what arrived into the list and the bar.
    ASSERT_TRUE(shelltest::ProcessUntil([&] {
        const std::size_t held = lists.GetUnusualStocks().size();
        return held > 0 && static_cast<std::size_t>(monitor->Model().rowCount()) == held &&
               monitor->BarLabel(0)->text().toStdString() == AlertTimeText(LatestTime());
    }, 10000));
    const QString firstBar = monitor->BarLabel(0)->text();
    EXPECT_NE(monitor->BarLabel(2)->text(), "------");
    ASSERT_NE(AlertMonitorSound(), nullptr);
    // The first security in the bar, with the sound on.
    EXPECT_TRUE(shelltest::ProcessUntil([&] { return AlertMonitorSound()->Plays() >= 1; }, 10000));
    // The sound file of the program's root folder, whatever the current folder.
    const std::filesystem::path sound = AlertMonitorSound()->File();
    EXPECT_EQ(sound.filename(), "alert.dat");
    EXPECT_EQ(std::filesystem::weakly_canonical(sound.parent_path()), std::filesystem::weakly_canonical(root_ / "System"));
    monitor->resize(300, 617);
    Save(monitor->grab().toImage(), "alert-monitor-day.png");

    // The next request brings later alerts: the merge timer takes the latest into the bar.
    const std::int32_t before = lists.NextAlertNumber();
    monitor->RequestTimer().setInterval(20);
    monitor->MergeTimer().setInterval(20);
    ASSERT_TRUE(shelltest::ProcessUntil([&] { return lists.NextAlertNumber() > before; }, 10000));
    // No further requests, so that the bar can catch up with the latest on a loaded machine.
    monitor->RequestTimer().stop();
    ASSERT_TRUE(shelltest::ProcessUntil([&] { return monitor->BarLabel(0)->text().toStdString() == AlertTimeText(LatestTime()); },
                                        10000));
    EXPECT_NE(monitor->BarLabel(0)->text(), firstBar);

    // A view's activation hides it; its own requests stop while hidden.
    GetControlCenter()->Execute({.id = TCommandId::HideAlertMonitor});
    EXPECT_FALSE(monitor->isVisible());
}

// Either fundamentals host, once it becomes the active view, hides the alert monitor, as the
// deal details and the K-line table do.
TEST_F(ListsAgainstSimulator, EitherFundamentalsHostHidesTheAlertMonitorWhenItComesToTheFront) {
    StartAndLogIn();
    TfrmMain& window = *program_->MainWindow();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    TControlCenter& cc = *GetControlCenter();
    const std::int64_t share = GetDataCenter()->Tickerbook()->FindInnerCode("600000", 1);
    // Each host made anew, then each again.
    for (const TChildWindowType host : {cwtStockInfo, cwtCompanyInfo, cwtStockInfo, cwtCompanyInfo}) {
        SCOPED_TRACE(host);
        cc.ShowChildWindow(cwtGraph);  // another view in front first
        window.Action(QStringLiteral("actAttack"))->trigger();  // "盘中出击"
        TfrmAdvStocks* monitor = AlertMonitor();
        ASSERT_NE(monitor, nullptr);
        ASSERT_TRUE(monitor->isVisible());
        window.activateWindow();  // the user goes back to the main window's tool bar
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        if (host == cwtStockInfo) cc.ShowF10Form(share);
        else cc.ShowF9Form(share);
        ASSERT_TRUE(shelltest::ProcessUntil([&] { return cc.CurrentView() == host; }, 10000));
        EXPECT_TRUE(shelltest::ProcessUntil([&] { return !monitor->isVisible(); }, 10000));
    }
}

TEST_F(ListsAgainstSimulator, TheClassicStyleOpensTheKeyboardMenuWhoseIndexPageOpensAChart) {
    // The main window comes up on the menu page, before the login. The command hub is reached only
    // once the configuration file is written: the hub takes the configuration when it is first
    // made, and the configuration reads its file then.
    TChildWindowType shownAtStart = cwtGraph;
    QWidget* activeAtStart = nullptr;
    StartAndLogIn("ClassicStyle=1\n", [&] {
        shownAtStart = GetControlCenter()->CurrentView();
        const QMdiSubWindow* active = program_->MainWindow()->MdiArea()->activeSubWindow();
        activeAtStart = active ? active->widget() : nullptr;
    });
    EXPECT_EQ(shownAtStart, cwtDosMenu);
    TControlCenter& center = *GetControlCenter();
    auto* menu = dynamic_cast<TfrmDosMenu*>(center.View(cwtDosMenu));
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(activeAtStart, menu);
    // The login dialog turns the classic style off and the login opens the home page in its place.
    EXPECT_FALSE(common::CreateSetwellCenterObject()->GetClassicStyle());
    EXPECT_EQ(center.CurrentView(), cwtKeshIndex);

    // The page again, as the main window shows it, driven by its keys.
    center.ShowChildWindow(cwtDosMenu);
    EXPECT_EQ(program_->MainWindow()->MdiArea()->activeSubWindow()->widget(), menu);
    ASSERT_TRUE(shelltest::ProcessUntil([&] { return menu->isVisible() && menu->width() > 400; }));
    EXPECT_TRUE(menu->Menu().OnRoot());
    Save(menu->grab().toImage(), "keyboard-menu-client.png");

    QTest::keyClick(menu, Qt::Key_Return);  // "1、大盘分析"
    EXPECT_EQ(menu->Menu().Title(), "大盘分析");
    for (int i = 0; i < 8; ++i) QTest::keyClick(menu, Qt::Key_Down);
    Save(menu->grab().toImage(), "keyboard-menu-client-indexes.png");
    QTest::keyClick(menu, Qt::Key_Return);  // "9、深证成份指数"
    EXPECT_EQ(center.CurrentView(), cwtGraph);
    EXPECT_EQ(GetDataCenter()->Browse().CurrentSecurity(), common::kShenzhenComponentIndex);
}

}  // namespace

// --- Own stocks and custom boards -----------------------------------------------------------------

namespace {

// The price table view of the running program.
TfrmPriceTable* PriceTable() { return dynamic_cast<TfrmPriceTable*>(GetControlCenter()->EnsureView(cwtGrid)); }

// The text of a quote column (by id) in the table row of a security; empty when no row shows it.
QString CellOf(TfrmPriceTable& table, const std::string& code, int columnId) {
    table.repaint();
    const TPriceGraph& graph = table.Table();
    for (int i = 0; i < graph.VisibleRows(); ++i) {
        const TPriceRow& row = graph.Row(i);
        if (!row.hasData || row.captions.size() < 2 || row.captions[1] != QString::fromStdString(code)) continue;
        for (int j = 0; j < static_cast<int>(row.captions.size()); ++j)
            if (graph.ColumnIdAt(j) == columnId) return row.captions[static_cast<std::size_t>(j)];
    }
    return {};
}

// Shanghai A shares of the sample market other than 600000.
std::vector<const sim::SampleSecurity*> OtherShares(const sim::SampleMarket& sample, std::size_t count) {
    std::vector<const sim::SampleSecurity*> shares;
    for (const sim::SampleSecurity& s : sample.Securities())
        if (s.market == 1 && s.kind == common::kKindAShare && s.code != "600000" && shares.size() < count) shares.push_back(&s);
    return shares;
}

}  // namespace

TEST_F(ListsAgainstSimulator, OwnStocksAddedFromThePriceTableMenuShowInListElevenAndNothingIsLost) {
    StartAndLogIn();
    // The start sets the board dialogs and editors of the command hub.
    const TShellServices& services = GetControlCenter()->Services();
    EXPECT_TRUE(services.runStockModul && services.runBelongModul && services.runCustomBoardManager &&
                services.runOwnStockManager);
    std::vector<std::string> told;
    GetControlCenter()->Services().inform = [&](const QString&, const QString& text) { told.push_back(text.toStdString()); };
    ASSERT_TRUE(shelltest::ProcessUntil([] { return GetDataCenter()->Tickerbook()->GetCount() > 0; }));
    const sim::SampleSecurity& pufa = *sample_.Find("600000", 1);
    const std::vector<const sim::SampleSecurity*> others = OtherShares(sample_, 2);
    ASSERT_EQ(others.size(), 2u);

    // The price table's row menu "加入自选股" on a row, as a right click opens it.
    TfrmPriceTable* table = PriceTable();
    ASSERT_NE(table, nullptr);
    auto addFromMenu = [&](const sim::SampleSecurity& security) {
        GetControlCenter()->Execute({.id = TCommandId::ShowMarketList, .value = 0});
        table->ShowSecurityList("测试", {security.InnerCode()});
        ASSERT_EQ(GetControlCenter()->CurrentView(), cwtGrid);
        ASSERT_TRUE(shelltest::ProcessUntil([&] {
            table->repaint();
            return table->Table().Row(0).hasData;
        }, 8000));
        const TRect& row = table->Table().Row(0).bounds;
        QTest::mouseClick(table, Qt::RightButton, {}, QPoint(row.Left + 40, (row.Top + row.Bottom) / 2));
        QAction* add = table->RowMenu().findChild<QAction*>(QStringLiteral("MAdd"));
        ASSERT_TRUE(add && add->isVisible());
        table->RowMenu().hide();
        add->trigger();
    };
    addFromMenu(pufa);
    // The ranking's menu adds through the command hub, which writes the file itself.
    GetControlCenter()->Execute({.id = TCommandId::AddCustomStock, .code = others[0]->InnerCode()});
    addFromMenu(*others[1]);
    EXPECT_EQ(told, (std::vector<std::string>{"加入自选股成功"}));
    TCustomStockData saved;
    ASSERT_EQ(TCustomStockFile::LoadFromFile(root_ / "Data" / "Group" / "ZXG.dat", saved), GroupFileStatus::Loaded);
    ASSERT_EQ(saved.groups.size(), 1u);
    EXPECT_EQ(saved.groups[0].keys,
              (std::vector<std::int64_t>{pufa.InnerCode(), others[0]->InnerCode(), others[1]->InnerCode()}));

    // List 11 shows them with the server's quote.
    GetControlCenter()->Execute({.id = TCommandId::ShowMarketList, .value = 11});
    EXPECT_EQ(table->Title(), QStringLiteral("自选股报价列表"));
    EXPECT_EQ(table->Keys().size(), 3u);
    const float close = sim::MarketDay(sample_).TodayBar(pufa).close;
    ASSERT_TRUE(shelltest::ProcessUntil([&] { return CellOf(*table, "600000", 5) == QString::number(double(close), 'f', 2); },
                                        8000))
        << CellOf(*table, "600000", 5).toStdString() << " " << close;
    Save(program_->MainWindow()->grab().toImage(), "price-table-own-stocks.png");

    // "自选股维护" from the menu lists the three in the own-stock editor.
    QAction* maintain = nullptr;
    for (QAction* entry : program_->MainWindow()->Menu(QStringLiteral("自选股"))->actions())
        if (entry->text() == QStringLiteral("自选股维护")) maintain = entry;
    ASSERT_NE(maintain, nullptr);
    int members = -1;
    QTimer::singleShot(0, [&] {
        auto* editor = dynamic_cast<TfrmGroupEditor*>(QApplication::activeModalWidget());
        ASSERT_NE(editor, nullptr);
        members = editor->MemberList().count();
        Save(editor->grab().toImage(), "own-stock-editor.png");
        editor->reject();
    });
    maintain->trigger();
    EXPECT_EQ(members, 3);
}

TEST_F(ListsAgainstSimulator, ACustomBoardOfThreeMadeInTheEditorIsKeptAcrossARestart) {
    StartAndLogIn();
    ASSERT_TRUE(shelltest::ProcessUntil([] { return GetDataCenter()->Tickerbook()->GetCount() > 0; }));
    std::vector<const sim::SampleSecurity*> three = OtherShares(sample_, 2);
    three.insert(three.begin(), sample_.Find("600000", 1));
    std::vector<std::int64_t> codes;
    for (const sim::SampleSecurity* s : three) codes.push_back(s->InnerCode());

    // "自定义板块管理": a new board named in the input box, three securities, "确定".
    QTimer answerer;
    answerer.setInterval(5);
    QObject::connect(&answerer, &QTimer::timeout, [] {
        if (auto* input = qobject_cast<QInputDialog*>(QApplication::activeModalWidget())) {
            input->setTextValue(QStringLiteral("三只"));
            input->accept();
        }
    });
    QTimer driver;
    driver.setInterval(5);
    bool edited = false;
    QObject::connect(&driver, &QTimer::timeout, [&] {
        auto* editor = dynamic_cast<TfrmGroupEditor*>(QApplication::activeModalWidget());
        if (!editor || edited) return;
        edited = true;
        EXPECT_EQ(editor->windowTitle(), QStringLiteral("板块管理"));
        // The list of all securities opens with its code column at the left and both columns whole.
        QTableView& all = editor->AllList();
        EXPECT_EQ(all.columnViewportPosition(0), 0);
        EXPECT_LE(all.columnViewportPosition(1) + all.columnWidth(1), all.viewport()->width());
        EXPECT_GE(all.columnWidth(0), all.fontMetrics().horizontalAdvance(QStringLiteral("000000")));
        editor->NewGroup();
        editor->SelectInAllList(codes);
        editor->AddSelected();
        Save(editor->grab().toImage(), "board-editor-client.png");
        editor->Confirm();
    });
    answerer.start();
    driver.start();
    program_->MainWindow()->Action(QStringLiteral("actSetCustomStock"))->trigger();
    driver.stop();
    answerer.stop();
    ASSERT_TRUE(edited);

    // The main window's board menu has it (rebuilt on 1234), and it shows the three rows.
    auto showBoard = [&] {
        QAction* board = program_->MainWindow()->findChild<QAction*>(QStringLiteral("CustomBoard_0"));
        ASSERT_NE(board, nullptr);
        EXPECT_EQ(board->text(), QStringLiteral("三只"));
        board->trigger();
        TfrmPriceTable* table = PriceTable();
        ASSERT_NE(table, nullptr);
        EXPECT_EQ(table->Title(), QStringLiteral("三只报价列表"));
        EXPECT_EQ(table->Keys(), codes);
        ASSERT_TRUE(shelltest::ProcessUntil([&] {
            for (const sim::SampleSecurity* s : three)
                if (CellOf(*table, s->code, 1).isEmpty()) return false;
            return true;
        }, 8000));
    };
    showBoard();

    // Started again (without logging in this time): the board is still there.
    program_.reset();
    QTimer closer;
    closer.setInterval(5);
    QObject::connect(&closer, &QTimer::timeout, [&] {
        if (auto* login = dynamic_cast<TfrmLogin*>(QApplication::activeModalWidget())) {
            closer.stop();
            QTest::mouseClick(login->CloseButton(), Qt::LeftButton);
        }
    });
    closer.start();
    program_ = std::make_unique<TProgramStart>(prompts_);
    program_->Start();
    closer.stop();
    ASSERT_NE(program_->MainWindow(), nullptr);
    // The main window rebuilds its board menu from a posted message.
    ASSERT_TRUE(shelltest::ProcessUntil(
        [&] { return program_->MainWindow()->findChild<QAction*>(QStringLiteral("CustomBoard_0")) != nullptr; }));
    showBoard();
}

// On a fresh root the board catalogue arrives with the first login: 系统板块 and 所属板块 show it at
// once, each board under the board its parent id names.
TEST_F(ListsAgainstSimulator, TheBoardWindowsShowTheCatalogueOfTheFirstLoginByParentId) {
    ASSERT_FALSE(std::filesystem::exists(root_ / "System" / "catas.dat"));
    StartAndLogIn();
    TF10ModulAndStock& boards = GetDataCenter()->BaseData().Boards();
    ASSERT_TRUE(shelltest::ProcessUntil([&] {
        std::vector<TL2ModulInfo> modules;
        boards.GetStockModules(kStockCatalogs, modules, GetDataCenter()->Tickerbook()->FindInnerCode("600000", 1));
        return !boards.Catalogs().empty() && !modules.empty();
    }));

    std::map<QString, QStringList> children;  // top-level board -> its children
    QTimer::singleShot(0, [&] {
        auto* dialog = dynamic_cast<TStockModulFrm*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        for (int i = 0; i < dialog->Tree().topLevelItemCount(); ++i) {
            const QTreeWidgetItem* top = dialog->Tree().topLevelItem(i);
            for (int c = 0; c < top->childCount(); ++c) children[top->text(0)] << top->child(c)->text(0);
        }
        dialog->Tree().expandAll();
        Save(dialog->grab().toImage(), "system-boards.png");
        dialog->reject();
    });
    program_->MainWindow()->Action(QStringLiteral("actSystemBoard"))->trigger();
    ASSERT_EQ(children.size(), 2u);
    EXPECT_EQ(children[QStringLiteral("地区板块")], (QStringList{QStringLiteral("上海"), QStringLiteral("深圳")}));
    const QStringList industries = children[QStringLiteral("行业板块")];
    ASSERT_FALSE(industries.isEmpty());
    // Named as the industry table names them, as the Level-2 statistics show them too.
    QStringList named;
    for (const auto& known : velmora::kIndustries) named << QString::fromUtf8(known.name);
    for (const QString& industry : industries) EXPECT_TRUE(named.contains(industry)) << industry.toStdString();
    EXPECT_TRUE(industries.contains(QStringLiteral("金融、保险业"))) << "600000's industry";

    QStringList belongs;
    QString title;
    QTimer::singleShot(0, [&] {
        auto* dialog = dynamic_cast<TBelongModulFrm*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        title = dialog->windowTitle();
        for (int i = 0; i < dialog->List().topLevelItemCount(); ++i) belongs << dialog->List().topLevelItem(i)->text(0);
        // Both column titles show whole, without a horizontal bar.
        QTreeWidget& list = dialog->List();
        EXPECT_FALSE(list.horizontalScrollBar()->isVisible());
        EXPECT_LE(list.columnWidth(0) + list.columnWidth(1), list.viewport()->width());
        for (int c = 0; c < 2; ++c)
            EXPECT_GE(list.columnWidth(c), list.fontMetrics().horizontalAdvance(list.headerItem()->text(c)) + 8) << c;
        Save(dialog->grab().toImage(), "belong-boards.png");
        dialog->reject();
    });
    GetControlCenter()->ShowBelongModul(GetDataCenter()->Tickerbook()->FindInnerCode("600000", 1));
    EXPECT_EQ(title, QStringLiteral("所属板块"));
    EXPECT_TRUE(belongs.contains(QStringLiteral("上海"))) << belongs.join(',').toStdString();
}

// Tool windows open inside the main window's work area, never over its menus and tool bars (with
// no window manager, as under xvfb-run, a window would open at the screen's top left); docked, the
// monitor keeps to the main window's left; moved by the user, it stays where it was put.
TEST_F(ListsAgainstSimulator, ToolWindowsOpenInsideTheMainWindowsWorkArea) {
    StartAndLogIn();
    TfrmMain& window = *program_->MainWindow();
    window.move(40, 30);
    QApplication::processEvents();
    const QRect area = WorkArea(&window);
    ASSERT_FALSE(area.isEmpty());

    window.Action(QStringLiteral("actAttack"))->trigger();  // "盘中出击"
    TfrmAdvStocks* monitor = AlertMonitor();
    ASSERT_NE(monitor, nullptr);
    EXPECT_GE(monitor->frameGeometry().top(), area.top());
    EXPECT_GE(monitor->frameGeometry().left(), area.left());

    window.Action(QStringLiteral("actLevel2Stat"))->trigger();  // "数据统计"
    QWidget* pages = GetControlCenter()->Level2StatWindow();
    ASSERT_NE(pages, nullptr);
    ASSERT_TRUE(pages->isVisible());
    EXPECT_GE(pages->frameGeometry().top(), area.top());
    EXPECT_TRUE(area.contains(pages->frameGeometry().center()));
    pages->hide();

    // The board dialogs, modal over the main window, open inside its work area too.
    for (const char* action : {"actSystemBoard", "actClassify", "actSetCustomStock"}) {
        SCOPED_TRACE(action);
        QRect shown;
        QTimer::singleShot(0, [&] {
            QWidget* dialog = QApplication::activeModalWidget();
            ASSERT_NE(dialog, nullptr);
            shown = dialog->frameGeometry();
            dialog->close();
        });
        window.Action(QString::fromLatin1(action))->trigger();
        EXPECT_GE(shown.top(), area.top());
        EXPECT_TRUE(area.contains(shown.center()));
    }

    // Moved by the user, shown again: where it was put.
    monitor->move(area.left() + 300, area.top() + 20);
    const QPoint put = monitor->pos();
    GetControlCenter()->Execute({.id = TCommandId::HideAlertMonitor});
    window.Action(QStringLiteral("actAttack"))->trigger();
    EXPECT_EQ(monitor->pos(), put);

    // Docked: at the main window's left + 4 and top + 80, its height less 125.
    monitor->ToggleDocking();
    ASSERT_TRUE(monitor->IsDocking());
    const QRect frame = window.frameGeometry();
    EXPECT_EQ(monitor->geometry().topLeft(), QPoint(frame.left() + 4, frame.top() + 80));
    EXPECT_EQ(monitor->height(), frame.height() - 125);
}

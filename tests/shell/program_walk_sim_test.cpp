// A walk through the program as a trader meets it, started as main() starts it, offscreen, against
// the simulated servers: F9 on each security of the table, every node of its module tree, every
// start-page button and every link of a page's lists that opens a float; then the client's own
// windows. On each, the check of what is drawn (tests/support/DrawnCheck.h) lists every text that
// does not fit where it is drawn, every float outside its page and every chart label cut or bar
// beside the wrong row; the walk fails listing them all. The legs of the walk run as tests of
// their own, so that each fits the time a test may take; each leg of the viewer runs with the
// sample's normal figures and with figures as wide as a real market's.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeView>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <sys/syscall.h>

#include "common/F10CachePaths.h"
#include "common/SetwellCenter.h"
#include "quote/charts/technical/TechParam.h"
#include "quote/charts/window/ChartHost.h"
#include "quote/charts/window/ChartWindow.h"
#include "common/UpdateFolder.h"
#include "quote/hub/DataCenter.h"
#include "quote/hub/info/InfoService.h"
#include "quote/hub/level2lists/Level2ListService.h"
#include "quote/hub/tables/BrowseList.h"
#include "quote/lists/alerts/AlertListModel.h"
#include "quote/lists/alerts/AlertMonitor.h"
#include "quote/lists/alerts/AlertMonitorFeature.h"
#include "quote/lists/boards/BoardListDialogs.h"
#include "quote/lists/pricetable/PriceTableWindow.h"
#include "quote/lists/statistics/Level2NowWindow.h"
#include "quote/lists/statistics/Level2StatWindow.h"
#include "quote/panels/Level2Window.h"
#include "quote/shell/ControlCenter.h"
#include "quote/shell/MainWindow.h"
#include "quote/shell/ProgramStart.h"
#include "quote/shell/fundamentals/FundamentalsHost.h"
#include "quote/shell/info/MessageList.h"
#include "shell/ClientOnDesktop.h"
#include "shell/OnDesktop.h"
#include "shell/ProgramAgainstSimulatorsTest.h"
#include "shell/ProgramOnSimulators.h"
#include "shell/ShellTestSupport.h"
#include "support/DrawnCheck.h"
#include "support/ServedHeadline.h"
#include "support/x11/XKeys.h"
#include "tools/sim/MarketHandlers.h"
#include "tools/sim/MarketServer.h"
#include "tools/sim/SessionHandlers.h"
#include "tools/sim/http/HttpSimServer.h"
#include "tools/sim/http/SampleF10Files.h"
#include "tools/sim/http/SampleInfoFiles.h"
#include "tools/sim/http/SampleUpdateFiles.h"

namespace {

using namespace velmora;
using namespace std::chrono_literals;

// Pages that show "暂无数据" or "日期列表为空" fail the walk too: the sample data fill every page
// the demo reaches.
constexpr bool kEmptyPagesFail = true;

// A security of the walk: how a trader reaches it (typed into the keyboard wizard, Enter takes the
// first row) and the container F9 shows for it.
struct TSecurityStop {
    const char* label;
    const sim::SampleSecurity* sim::F10SampleRoles::*role;  // null: by code in the Shanghai market
    const char* code;
    int market;
    const char* typed;
    const char* form;
    bool statementDialogs = false;  // the income statement's compare and trend dialogs too
};

const TSecurityStop kShare{"600000", nullptr, "600000", 1, "600000", "TStockFrm", true};
const TSecurityStop kShenzhenShare{"000001", nullptr, "000001", 2, "000001", "TStockFrm"};
// The securities company (statements in the financial layouts) and the special-treatment share.
const TSecurityStop kFinancialShare{"600002", nullptr, "600002", 1, "600002", "TStockFrm"};
const TSecurityStop kSpecialShare{"600005", nullptr, "600005", 1, "600005", "TStockFrm"};
const TSecurityStop kFund{"fund 500001", &sim::F10SampleRoles::fund, nullptr, 0, nullptr, "TFundFrm"};
const TSecurityStop kMoneyFund{"money fund 510011", &sim::F10SampleRoles::moneyFund, nullptr, 0, nullptr, "TFundFrm"};
const TSecurityStop kTreasury{"treasury bond 010107", &sim::F10SampleRoles::treasuryBond, nullptr, 0, nullptr, "TDebt_GZForm"};
const TSecurityStop kCorporate{"corporate bond", &sim::F10SampleRoles::corporateBond, nullptr, 0, nullptr, "TDebt_QZForm"};
const TSecurityStop kRepo{"repo", &sim::F10SampleRoles::repo, nullptr, 0, nullptr, "TDebt_HGForm"};
const TSecurityStop kConvertible{"convertible 110001", &sim::F10SampleRoles::convertibleBond, nullptr, 0, nullptr, "TDebt_ZZForm"};
const TSecurityStop kSecondConvertible{"convertible 110002", nullptr, "110002", 1, "110002", "TDebt_ZZForm"};
// "03" in the wizard: 上证指数 (000001 alone is the Shenzhen share, the wizard's first row).
const TSecurityStop kIndex{"index 上证指数", &sim::F10SampleRoles::index, nullptr, 0, "03", "TIndexForm"};

// One leg of the walk.
struct TLeg {
    std::string name;
    std::vector<TSecurityStop> securities;
    bool clientWindows = false;
    bool updateList = false;  // the login announces a newer version: the updater's list window
    sim::SampleFigures figures = sim::SampleFigures::Normal;  // of the fundamentals the server writes
};

const TLeg kViewerLegs[] = {
    {"Shares", {kShare, kShenzhenShare}},
    {"Funds", {kFund, kMoneyFund}},
    {"Bonds", {kTreasury, kCorporate, kRepo}},
    {"Convertible", {kConvertible, kSecondConvertible}},
    {"MoreShares", {kFinancialShare, kSpecialShare}},
    {"Index", {kIndex}},
};
const TLeg kClientLegs[] = {
    {"ClientWindows", {}, true},
    {"UpdateList", {}, false, true},
};

// Every viewer leg with the normal and with market-wide figures ("Shares", "SharesWide"); the
// client's own windows once.
std::vector<TLeg> Legs() {
    std::vector<TLeg> legs;
    for (const TLeg& leg : kViewerLegs) {
        legs.push_back(leg);
        TLeg wide = leg;
        wide.name += "Wide";
        wide.figures = sim::SampleFigures::MarketWide;
        legs.push_back(wide);
    }
    legs.insert(legs.end(), std::begin(kClientLegs), std::end(kClientLegs));
    return legs;
}

void PrintTo(const TLeg& leg, std::ostream* out) { *out << leg.name; }

// What the walk found, each once, in the order found.
class TWalkLog {
public:
    void Check(QWidget* root, const QString& at) {
        if (!root) return;
        for (const drawncheck::TFinding& f : drawncheck::DrawnFindings(root)) {
            const QString line = at + " | " + f.where + ": " + f.what;
            const QString key = f.where + ": " + f.what;
            if (seen_.insert(key).second) findings << line;
        }
        ++checks_;
    }
    void Empty(const QString& at, const QString& what) {
        const QString line = at + ": " + what;
        if (!empties.contains(line)) empties << line;
    }
    int Checks() const { return checks_; }

    QStringList findings;
    QStringList empties;

private:
    std::set<QString> seen_;
    int checks_ = 0;
};

// The download centres' workers (the program's threads at the lowest priority) all wait for
// work: each sleeps on its queue (a futex). A request handed to a worker wakes it at once, so a
// worker that is not sleeping there still has a transfer to make or to finish.
bool DownloadWorkersIdle() {
    namespace fs = std::filesystem;
    std::error_code error;
    for (const fs::directory_entry& task : fs::directory_iterator("/proc/self/task", error)) {
        // A thread that ended meanwhile has no files left: it waits for nothing.
        const std::string stat = shelltest::ProcText(task.path() / "stat");
        const std::size_t close = stat.rfind(')');
        if (close == std::string::npos || close + 2 > stat.size()) continue;
        std::istringstream fields(stat.substr(close + 2));
        std::string state;
        std::vector<std::string> rest;
        fields >> state;
        for (std::string field; fields >> field && rest.size() < 16;) rest.push_back(field);
        // The nice value: the 19th field of the line, the 16th after the state.
        if (rest.size() < 16 || rest[15] != "19") continue;
        if (state != "S") return false;
        const std::string call = shelltest::ProcText(task.path() / "syscall");
        if (call.empty()) continue;
        if (std::strtol(call.c_str(), nullptr, 10) != SYS_futex) return false;
    }
    return true;
}

// Runs the event loop through whatever is posted now, the deferred deletions included.
void Drain() {
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
}

template <class W>
W* VisibleChild(const QWidget* parent, const char* name = nullptr) {
    for (W* w : parent->findChildren<W*>(name ? QString::fromUtf8(name) : QString()))
        if (w->isVisible()) return w;
    return nullptr;
}

// The parameter comes first: the market is built from the leg's figures.
class WalkAgainstSimulators : public testing::WithParamInterface<TLeg>, public shelltest::ProgramAgainstSimulatorsTest {
protected:
    // The market server with the leg's figures, as velmora-sim --market-wide-figures runs it.
    WalkAgainstSimulators() : ProgramAgainstSimulatorsTest(sim::SampleMarketOptions{.figures = GetParam().figures}) {}

    TDataCenterTimes Times() const override {
        TDataCenterTimes times = ProgramAgainstSimulatorsTest::Times();
        times.UpdateExitPause = 50ms;
        return times;
    }
    void WriteFiles() override {
        roles_ = sim::SampleF10Roles(sample_);
        std::vector<std::string> codes;
        for (const TSecurityStop& stop : GetParam().securities) codes.push_back(Security(stop).code);
        if (GetParam().clientWindows) codes.push_back("600000");
        sim::WriteSampleF10Files(sample_, root_ / "web", codes, GetParam().figures);
        if (GetParam().clientWindows) infoFiles_ = sim::WriteSampleInfoFiles(sample_, root_ / "web");
        if (GetParam().updateList) {
            std::filesystem::create_directories(root_ / "System");
            const std::string key = sim::WriteUpdateFiles(
                root_ / "web", 2, {{.name = "libsample.so", .content = "a newer library", .kind = 2}});
            std::ofstream(root_ / "System" / "UpdatePublisher.pem") << key;
            // The launcher: a stand-in that only notes that it ran.
            std::ofstream(root_ / "pellion") << "#!/bin/sh\ntouch launcher.txt\n";
            std::filesystem::permissions(root_ / "pellion", std::filesystem::perms::owner_all);
        }
    }
    void RegisterHandlers() override {
        ProgramAgainstSimulatorsTest::RegisterHandlers();
        if (GetParam().updateList) {
            sim::SimAccount account;
            account.NewestVersion = 2;
            sim::RegisterLoginHandler(market_, account);
        }
    }

    const sim::SampleSecurity& Security(const TSecurityStop& stop) const {
        const sim::SampleSecurity* security = stop.role ? roles_.*stop.role : sample_.Find(stop.code, stop.market);
        if (!security) throw std::runtime_error(std::string("no sample security for ") + stop.label);
        return *security;
    }

    void StartAndLogIn() {
        shelltest::WriteSimSettings(root_, market_.Port(), *http_);
        // The indicator parameters the program installs: without them a chart window is a
        // placeholder that says the file is missing.
        InstallTechParam();
        ASSERT_NO_FATAL_FAILURE(StartProgram());
        ASSERT_TRUE(shelltest::ProcessUntil([] { return common::CreateSetwellCenterObject()->GetOnline(); }, 30000));
        TfrmMain& window = *program_->MainWindow();
        window.setWindowState(Qt::WindowNoState);
        window.setGeometry(0, 0, 1024, 768);
        ASSERT_TRUE(shelltest::ProcessUntil([] { return GetDataCenter()->Tickerbook()->GetCount() > 0; }, 30000));
    }

    // Waits until the page a click opened has its data: the viewer's download bar gone and no new
    // request reached the server through a whole round of the event loop; a page whose files came
    // before shows them from the cache at once.
    // What the server had answered before a click, and when.
    struct TMark {
        std::size_t requests = 0;
        std::filesystem::file_time_type time{};
    };
    TMark Mark() const { return {http_->Requests().size(), std::filesystem::file_time_type::clock::now()}; }

    // Every file of the viewer the server sent since the mark has been taken: the viewer writes a
    // file to its cache once it has handed its records to the page.
    bool Taken(const TMark& mark) const {
        const std::vector<sim::HttpSimRequest> requests = http_->Requests();
        for (std::size_t i = mark.requests; i < requests.size(); ++i) {
            const sim::HttpSimRequest& r = requests[i];
            if (r.status != 200 || !r.path.ends_with(".F10")) continue;
            std::error_code error;
            const auto written = std::filesystem::last_write_time(common::F10CacheFile(r.path.substr(1)), error);
            if (error || written < mark.time) return false;
        }
        return true;
    }

    // Waits until the page a click opened shows its data: every request the viewer made since the
    // mark answered and handed to the page, its download workers idle and no new request made
    // while the page took what came.
    void Settle(QWidget& form, const TMark& mark) {
        auto* bar = form.findChild<QWidget*>("pnlProgressBar");
        const auto barGone = [bar] { return !bar || !bar->isVisible(); };
        TMark pending = mark;
        std::size_t asked = mark.requests;
        for (int round = 0; round < 100; ++round) {
            Drain();
            // A file the viewer does not keep (an answer it no longer waits for) is waited for
            // once only.
            if (!shelltest::ProcessUntil([&] { return barGone() && Taken(pending) && DownloadWorkersIdle(); }, 10000))
                pending.requests = http_->Requests().size();
            Drain();
            const std::size_t now = http_->Requests().size();
            if (now == asked && barGone() && DownloadWorkersIdle()) return;
            asked = now;
        }
    }
    // The page's no-data picture is up.
    static bool NoData(const QWidget& form) {
        const QWidget* frame = PageFrame(form);
        return frame && VisibleChild<QWidget>(frame, "pnlNoData") != nullptr;
    }
    // The page on screen, found empty: the switch decides whether that fails the walk.
    void NoteEmpty(QWidget& form, const QString& at) {
        if (NoData(form)) log_.Empty(at, QStringLiteral("暂无数据"));
        for (QComboBox* combo : form.findChildren<QComboBox*>())
            if (combo->isVisible() && combo->currentText() == QStringLiteral("日期列表为空"))
                log_.Empty(at, QStringLiteral("日期列表为空"));
    }

    void CheckPage(QWidget& form, const QString& at) {
        log_.Check(&form, at);
        NoteEmpty(form, at);
    }

    // Clicks a node of the module tree as the mouse does.
    static void ClickNode(QTreeWidget& tree, QTreeWidgetItem* node) {
        tree.scrollToItem(node);
        QTest::mouseClick(tree.viewport(), Qt::LeftButton, {}, tree.visualItemRect(node).center());
    }

    // The page frame on screen: the scroll box's visible frame.
    static QWidget* PageFrame(const QWidget& form) {
        const QWidget* canvas = VisibleChild<QWidget>(&form, "ScrollCanvas");
        if (!canvas) return nullptr;
        for (QWidget* child : canvas->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (child->isVisible()) return child;
        return nullptr;
    }

    // Opens every link of the page's lists that opens a float there, one after another, and checks
    // the page with it; a link that leads elsewhere is followed back by the node.
    void OpenFloats(QWidget*& form, const TSecurityStop& stop, QTreeWidget& tree, QTreeWidgetItem* node, const QString& at) {
        QWidget* frame = PageFrame(*form);
        if (!frame) return;
        std::vector<std::pair<QString, QModelIndex>> links;
        for (QTreeWidget* list : frame->findChildren<QTreeWidget*>())
            if (list->isVisible())
                for (const QModelIndex& cell : drawncheck::DrawnLinks(*list))
                    links.emplace_back(list->objectName(), cell);
        const QString item = ItemName(*form);
        for (const auto& [name, cell] : links) {
            QWidget* now = PageFrame(*form);
            if (now != frame || ItemName(*form) != item) {
                const TMark back = Mark();
                ClickNode(tree, node);
                Settle(*form, back);
                frame = PageFrame(*form);
                if (!frame) return;
            }
            QTreeWidget* list = nullptr;
            for (QTreeWidget* l : frame->findChildren<QTreeWidget*>(name))
                if (l->isVisible()) list = l;
            if (!list || cell.row() >= list->topLevelItemCount()) continue;
            const TMark asked = Mark();
            list->scrollTo(list->model()->index(cell.row(), cell.column()));
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                              list->visualRect(list->model()->index(cell.row(), cell.column())).center());
            QWidget* shown = VisibleChild<QWidget>(program_->MainWindow(), stop.form);
            if (!shown) shown = form;
            Settle(*shown, asked);
            const QString linkAt = at + QStringLiteral(" > link %1 row %2 column %3")
                                             .arg(name)
                                             .arg(cell.row() + 1)
                                             .arg(cell.column() + 1);
            QWidget* front = FrontForm();
            if (front) CheckPage(*front, linkAt);
            // A click on the page closes its floats.
            if (QWidget* page = PageFrame(*form); page && page == frame)
                QTest::mouseClick(page, Qt::LeftButton, {}, QPoint(1, 1));
            Drain();
        }
    }

    static QString ItemName(const QWidget& form) {
        auto* label = form.findChild<QLabel*>("lblItemName");
        return label ? label->text() : QString();
    }

    // The container in front of the viewer's panel.
    QWidget* FrontForm() const {
        auto* f10 = dynamic_cast<TF10ChildForm*>(GetControlCenter()->View(cwtStockInfo));
        if (!f10) return nullptr;
        QWidget* panel = f10->Panel();
        QWidget* w = panel->childAt(panel->rect().center());
        while (w && w->parentWidget() != panel) w = w->parentWidget();
        return w && w->findChild<QWidget*>("ScrollBox") ? w : nullptr;
    }

    // F9 on a security, then its module tree, its start page's buttons and its floats.
    void WalkSecurity(const TSecurityStop& stop) {
        const sim::SampleSecurity& security = Security(stop);
        const QString name = QString::fromUtf8(stop.label);
        const std::string typed = stop.typed ? stop.typed : security.code;
        QTest::keyClicks(KeyTarget(), QString::fromStdString(typed));
        QTest::keyClick(KeyTarget(), Qt::Key_Return);
        ASSERT_TRUE(shelltest::ProcessUntil(
            [&] { return GetDataCenter()->Browse().CurrentSecurity() == security.InnerCode(); }, 30000))
            << stop.label << ": typing " << typed << " chose another security";
        const TMark opened = Mark();
        QTest::keyClick(KeyTarget(), Qt::Key_F9);
        QWidget* form = nullptr;
        ASSERT_TRUE(shelltest::ProcessUntil([&] {
            form = FrontForm();
            return form && form->objectName() == QString::fromUtf8(stop.form);
        }, 30000)) << stop.label << ": F9 shows " << (FrontForm() ? FrontForm()->objectName().toStdString() : "nothing")
                    << " in front, view " << GetControlCenter()->CurrentView();
        Settle(*form, opened);
        CheckPage(*form, name + QStringLiteral(" start"));

        auto* tree = form->findChild<QWidget*>("RzSizePanel")->findChild<QTreeWidget*>();
        ASSERT_NE(tree, nullptr);
        tree->expandAll();
        std::vector<QTreeWidgetItem*> nodes;
        for (QTreeWidgetItemIterator it(tree); *it; ++it) nodes.push_back(*it);
        for (QTreeWidgetItem* node : nodes) {
            const QString at = name + " > " + node->text(0);
            const TMark asked = Mark();
            ClickNode(*tree, node);
            Settle(*form, asked);
            if (FrontForm() != form) {
                // A node that opens another container (the market-wide channels): checked there,
                // then back.
                if (QWidget* other = FrontForm()) CheckPage(*other, at);
                QTest::keyClick(KeyTarget(), Qt::Key_F9);
                ASSERT_TRUE(shelltest::ProcessUntil([&] { return FrontForm() == form; }, 30000)) << at.toStdString();
                continue;
            }
            CheckPage(*form, at);
            OpenFloats(form, stop, *tree, node, at);
        }

        // The start page's buttons, each from the start page.
        const auto startPage = [&] {
            const auto found = tree->findItems(QStringLiteral("快速导航"), Qt::MatchExactly | Qt::MatchRecursive);
            if (found.isEmpty()) return false;
            const TMark asked = Mark();
            ClickNode(*tree, found.front());
            Settle(*form, asked);
            return true;
        };
        if (!startPage()) return;
        QStringList buttons;
        if (QWidget* frame = PageFrame(*form))
            for (QAbstractButton* button : frame->findChildren<QAbstractButton*>())
                if (button->isVisible() && button->objectName().startsWith(QStringLiteral("btn"))) buttons << button->objectName();
        for (const QString& button : buttons) {
            startPage();
            QWidget* frame = PageFrame(*form);
            auto* press = frame ? frame->findChild<QAbstractButton*>(button) : nullptr;
            if (!press) continue;
            const TMark asked = Mark();
            QTest::mouseClick(press, Qt::LeftButton);
            Settle(*form, asked);
            if (QWidget* front = FrontForm()) CheckPage(*front, name + " > start button " + button);
        }
        if (stop.statementDialogs) StatementDialogs(*form, *tree, name);
    }

    // The compare and trend dialogs of the income statement.
    void StatementDialogs(QWidget& form, QTreeWidget& tree, const QString& name) {
        const auto found = tree.findItems(QStringLiteral("利润及利润分配表"), Qt::MatchExactly | Qt::MatchRecursive);
        ASSERT_FALSE(found.isEmpty());
        const TMark asked = Mark();
        ClickNode(tree, found.front());
        Settle(form, asked);
        for (const char* button : {"btnCompare", "btnTrend"}) {
            auto* open = form.findChild<QAbstractButton*>(button);
            ASSERT_NE(open, nullptr) << button;
            ASSERT_TRUE(shelltest::ProcessUntil([&] { return open->isEnabled(); }, 30000)) << button;
            InModal([&] { QTest::mouseClick(open, Qt::LeftButton); },
                    [&](QWidget& dialog) { log_.Check(&dialog, name + " > " + QString::fromLatin1(button)); });
        }
    }

    // Runs `check` on the modal window that `open` opens, then closes it.
    static void InModal(const std::function<void()>& open, const std::function<void(QWidget&)>& check) {
        bool seen = false;
        QTimer driver;
        driver.setInterval(5);
        QObject::connect(&driver, &QTimer::timeout, [&] {
            QWidget* dialog = QApplication::activeModalWidget();
            if (!dialog || seen) return;
            seen = true;
            driver.stop();
            Drain();
            check(*dialog);
            dialog->close();
        });
        driver.start();
        open();
        driver.stop();
        EXPECT_TRUE(seen) << "no window came";
    }

    // The client's own windows.
    void WalkClientWindows() {
        TControlCenter& cc = *GetControlCenter();
        TfrmMain& window = *program_->MainWindow();
        const std::int64_t pufa = sample_.Find("600000", 1)->InnerCode();

        // The price table and the market lists.
        for (const char* action : {"actShowGrid", "actIndexPrice", "actSHAPrice", "actSHBPrice", "actSHFundPrice",
                                   "actSHWarrantPrice", "actSZAPrice", "actSZBPrice", "actSZFundPrice", "actSZWarrantPrice"}) {
            window.Action(QString::fromLatin1(action))->trigger();
            auto* table = dynamic_cast<TfrmPriceTable*>(cc.EnsureView(cwtGrid));
            ASSERT_NE(table, nullptr);
            shelltest::ProcessUntil([&] {
                table->repaint();
                return table->Table().Row(0).hasData;
            }, 10000);
            Drain();
            log_.Check(&window, QStringLiteral("price table ") + QString::fromLatin1(action));
        }

        // The modal windows of the boards and the own stocks.
        InModal([&] { window.Action(QStringLiteral("actSystemBoard"))->trigger(); },
                [&](QWidget& dialog) { log_.Check(&dialog, QStringLiteral("系统板块")); });
        InModal([&] { cc.ShowBelongModul(pufa); }, [&](QWidget& dialog) { log_.Check(&dialog, QStringLiteral("所属板块")); });
        InModal([&] { window.Action(QStringLiteral("actSetCustomStock"))->trigger(); },
                [&](QWidget& dialog) { log_.Check(&dialog, QStringLiteral("板块管理")); });
        QAction* maintain = nullptr;
        if (QMenu* menu = window.Menu(QStringLiteral("自选股")))
            for (QAction* entry : menu->actions())
                if (entry->text() == QStringLiteral("自选股维护")) maintain = entry;
        EXPECT_NE(maintain, nullptr);
        if (maintain)
            InModal([&] { maintain->trigger(); }, [&](QWidget& dialog) { log_.Check(&dialog, QStringLiteral("自选股维护")); });

        // The alert monitor with the day's alerts.
        window.Action(QStringLiteral("actAttack"))->trigger();
        if (TfrmAdvStocks* monitor = AlertMonitor()) {
            // "显示全部内容" lists the day's alerts once they came.
            TLevel2ListService& lists = GetDataCenter()->Level2Lists();
            EXPECT_TRUE(shelltest::ProcessUntil([&] { return lists.NextAlertNumber() > 0; }, 10000));
            QTest::mouseClick(monitor->ShowAllButton(), Qt::LeftButton);
            EXPECT_TRUE(shelltest::ProcessUntil([&] { return monitor->Model().rowCount() > 0; }, 10000));
            Drain();
            log_.Check(monitor, QStringLiteral("alert monitor"));
            cc.Execute({.id = TCommandId::HideAlertMonitor});
        } else {
            ADD_FAILURE() << "no alert monitor";
        }

        // Level-2统计数据 from the strip of the minute chart, each tab filled.
        cc.SelectSecurity(pufa);
        cc.Execute({.id = TCommandId::ShowMinuteChart, .code = pufa});
        if (auto* chart = dynamic_cast<TfrmGraph*>(cc.View(cwtGraph))) {
            chart->grab();
            TLevel2Window& strip = chart->Holder().Level2Strip();
            const TRect tab = strip.Tabs().TabRects(TLevel2Window::kStatTab).Tab;
            strip.MouseDown(TMouseButton::mbLeft, {}, (tab.Left + tab.Right) / 2, (tab.Top + tab.Bottom) / 2);
            if (auto* statistics = dynamic_cast<TfrmLevel2Now*>(strip.StatWindow())) {
                for (int round = 0; round < 4 && statistics->IndustryList().topLevelItemCount() == 0; ++round) {
                    statistics->TimerTick();
                    shelltest::ProcessUntil([&] { return statistics->IndustryList().topLevelItemCount() > 0; }, 3000);
                }
                log_.Check(statistics, QStringLiteral("Level-2统计数据 活跃行业"));
                for (int t = TfrmLevel2Now::kActivityTab; t <= TfrmLevel2Now::kHighRateTab; ++t) {
                    statistics->Header().setCurrentIndex(t);
                    QTreeWidget* list = t == TfrmLevel2Now::kActivityTab ? &statistics->ActivityList()
                                        : t == TfrmLevel2Now::kBigDealTab ? &statistics->BigDealList()
                                                                          : &statistics->HighRateList();
                    shelltest::ProcessUntil([&] { return list->topLevelItemCount() > 0; }, 10000);
                    Drain();
                    log_.Check(statistics, QStringLiteral("Level-2统计数据 ") + statistics->Header().tabText(t));
                }
                statistics->hide();
            } else {
                ADD_FAILURE() << "the strip opened no statistics window";
            }
        }

        // 数据统计分析.
        window.Action(QStringLiteral("actLevel2Stat"))->trigger();
        if (QWidget* pages = cc.Level2StatWindow()) {
            Drain();
            log_.Check(pages, QStringLiteral("数据统计分析"));
            pages->hide();
        }

        // Today's messages pop up their notifiers; a click on the status line's message area opens
        // the message list.
        EXPECT_TRUE(shelltest::ProcessUntil(
            [&] { return GetDataCenter()->Info().MessageCount() == infoFiles_.todayMessages; }, 30000));
        Drain();
        log_.Check(&window, QStringLiteral("main window with the message notifiers"));
        QTest::mouseClick(window.StatusArea(), Qt::LeftButton, {}, QPoint(window.StatusArea()->width() - 160, 30));
        TFrmJSXX* messages = nullptr;
        EXPECT_TRUE(shelltest::ProcessUntil([&] {
            for (QWidget* child : window.findChildren<QWidget*>())
                if (auto* found = dynamic_cast<TFrmJSXX*>(child); found && found->isVisible()) messages = found;
            return messages != nullptr;
        }, 10000));
        if (messages) {
            Drain();
            log_.Check(messages, QStringLiteral("message list"));
            messages->close();
        }

        // The offline downloader.
        InModal([&] { window.Action(QStringLiteral("actDownInfo"))->trigger(); },
                [&](QWidget& dialog) { log_.Check(&dialog, QStringLiteral("offline downloader")); });
    }

    // The login announces a newer version: the updater's list window, checked and closed.
    void WalkUpdateList() {
        shelltest::WriteSimSettings(root_, market_.Port(), *http_);
        GetControlCenter()->SetLogoutWait(200ms);
        ASSERT_TRUE(PrepareLocalStore());
        // The user looks at the list, starts the download and looks again when it is done.
        bool offered = false, done = false;
        const auto press = [](QWidget& window, const QString& text) {
            for (QPushButton* button : window.findChildren<QPushButton*>())
                if (button->text() == text && button->isVisible()) return button->click(), true;
            return false;
        };
        QTimer user;
        QObject::connect(&user, &QTimer::timeout, [&] {
            QWidget* list = QApplication::activeModalWidget();
            if (!list || list->objectName() != QStringLiteral("TfrmUpdateList")) return;
            if (!offered) {
                auto* files = list->findChild<QTreeWidget*>();
                if (!files || files->topLevelItemCount() == 0) return;
                offered = true;
                log_.Check(list, QStringLiteral("update list offered"));
                press(*list, QStringLiteral("开始下载"));
                return;
            }
            for (QPushButton* button : list->findChildren<QPushButton*>())
                if (!done && button->text() == QStringLiteral("完成") && button->isVisible()) {
                    done = true;
                    log_.Check(list, QStringLiteral("update list done"));
                    button->click();
                }
        });
        user.start(10);
        shelltest::StartAndPressLogin(program_, prompts_);
        EXPECT_TRUE(shelltest::ProcessUntil([&] { return done; }, 60000)) << "the update list did not come to its end";
        user.stop();
        shelltest::ProcessUntil([&] { return program_->Ended(); }, 30000);
    }

    // Fails listing every finding; writes them to $VELMORA_WALK_FINDINGS when set.
    void Report() {
        const QByteArray file = qgetenv("VELMORA_WALK_FINDINGS");
        if (!file.isEmpty()) {
            std::ofstream out(file.toStdString(), std::ios::app);
            for (const QString& line : log_.findings) out << line.toStdString() << "\n";
            for (const QString& line : log_.empties) out << "(empty) " << line.toStdString() << "\n";
        }
        std::printf("walk %s: %d checks, %lld findings, %lld empty pages\n", GetParam().name.c_str(), log_.Checks(),
                    static_cast<long long>(log_.findings.size()), static_cast<long long>(log_.empties.size()));
        EXPECT_TRUE(log_.findings.isEmpty()) << log_.findings.size() << " findings:\n"
                                             << log_.findings.join('\n').toStdString();
        if (kEmptyPagesFail)
            EXPECT_TRUE(log_.empties.isEmpty()) << "pages without data:\n" << log_.empties.join('\n').toStdString();
        else if (!log_.empties.isEmpty())
            std::printf("pages without data:\n%s\n", log_.empties.join('\n').toStdString().c_str());
    }

    sim::F10SampleRoles roles_;
    sim::SampleInfoFiles infoFiles_;
    TWalkLog log_;
};

TEST_P(WalkAgainstSimulators, EveryTextShowsWholeAndEveryFloatInsideItsPage) {
    QElapsedTimer clock;
    clock.start();
    if (GetParam().updateList) {
        WalkUpdateList();
        Report();
        return;
    }
    StartAndLogIn();
    for (const TSecurityStop& stop : GetParam().securities) {
        SCOPED_TRACE(stop.label);
        WalkSecurity(stop);
    }
    if (GetParam().clientWindows) WalkClientWindows();
    Report();
    std::printf("walk %s took %lld ms\n", GetParam().name.c_str(), static_cast<long long>(clock.elapsed()));
}

INSTANTIATE_TEST_SUITE_P(Legs, WalkAgainstSimulators, testing::ValuesIn(Legs()),
                         [](const testing::TestParamInfo<TLeg>& leg) { return leg.param.name; });

// The client leg on a private desktop, as the X server shows the client and with the keys and
// clicks it sends: what mechanisms every window shares must keep showing, each broken once by a
// change that the offscreen walk did not see. A served headline in the bulletin line after the
// login, the chart's keys after a text note's box closes, a dialog in front of the windows that
// stay on top.
class ClientLegOnDesktop : public WalkAgainstSimulators {
protected:
    xtest::TXInput input_{shelltest::DesktopDisplay()};
    shelltest::TModalRunner modal_;
};

TEST_P(ClientLegOnDesktop, TheSharedMechanismsKeepTheirOutcomesOnScreen) {
    ASSERT_FALSE(shelltest::DesktopDisplay().empty());
    ASSERT_TRUE(input_.Connected());
    StartAndLogIn();
    if (HasFatalFailure()) return;
    TfrmMain& window = *program_->MainWindow();
    {
        SCOPED_TRACE("the bulletin line after the login");
        shelltest::ExpectServedHeadlineOnScreen(window,
                                                QString::fromStdString(testsupport::ShownFirstHeadline(infoFiles_)));
    }
    {
        SCOPED_TRACE("a text note on the K-lines");
        window.Action(QStringLiteral("actShowGrid"))->trigger();
        ASSERT_TRUE(shelltest::ProcessUntil(
            [&] { return GetControlCenter()->CurrentView() == cwtGrid && shelltest::ActiveView(window); }));
        TfrmGraph* chart = shelltest::OpenKLines(input_, window, sample_, "600000");
        ASSERT_NE(chart, nullptr) << input_.Failure().toStdString();
        shelltest::ExpectTheChartTakesTheKeysAgainAfterATextNote(input_, window, *chart);
    }
    {
        SCOPED_TRACE("a dialog over the windows that stay on top");
        shelltest::ExpectADialogInFrontOfTheWindowsThatStayOnTop(input_, modal_, window);
    }
}

INSTANTIATE_TEST_SUITE_P(Legs, ClientLegOnDesktop, testing::ValuesIn([] {
                             std::vector<TLeg> client;
                             for (const TLeg& leg : kClientLegs)
                                 if (leg.clientWindows) client.push_back(leg);
                             return client;
                         }()),
                         [](const testing::TestParamInfo<TLeg>& leg) { return leg.param.name; });

}  // namespace

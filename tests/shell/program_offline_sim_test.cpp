// The offline downloader started from the program's menu, as main() wires it, against the HTTP
// test server: a run for three shares and two modules, then F9 without a server shows the pages
// from the cache.
#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <functional>
#include <set>

#include "common/F10CachePaths.h"
#include "common/InnerCode.h"
#include "common/SetwellCenter.h"
#include "quote/hub/DataCenter.h"
#include "quote/hub/tables/BrowseList.h"
#include "quote/shell/ControlCenter.h"
#include "quote/shell/MainWindow.h"
#include "quote/shell/ProgramStart.h"
#include "quote/shell/fundamentals/FundamentalsHost.h"
#include "shell/ProgramAgainstSimulatorsTest.h"
#include "shell/ProgramOnSimulators.h"
#include "shell/ShellTestSupport.h"
#include "tools/sim/MarketHandlers.h"
#include "tools/sim/MarketServer.h"
#include "tools/sim/http/HttpSimServer.h"
#include "tools/sim/http/SampleF10Files.h"

namespace {

using namespace velmora;
using namespace std::chrono_literals;

class OfflineDownloaderAgainstSimulator : public shelltest::ProgramAgainstSimulatorsTest {
protected:
    void WriteFiles() override {
        for (const auto& s : sample_.Securities())
            if (s.market == 1 && s.kind == common::kKindAShare && codes_.size() < 3 && s.code != "600000")
                codes_.push_back(s.code);
        codes_.insert(codes_.begin() + 1, "600000");
        codes_.resize(3);
        sim::WriteSampleF10Files(sample_, root_ / "web", codes_);
    }
    static QWidget* Shown(const char* name) {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible() && w->objectName() == QLatin1String(name)) return w;
        return nullptr;
    }
    static QString Cell(const QWidget& stock, const char* list, int row, int column) {
        for (QTreeWidget* l : stock.findChildren<QTreeWidget*>(list))
            if (l->isVisible() && row < l->topLevelItemCount()) return l->topLevelItem(row)->text(column);
        return {};
    }

    // Clicks a node of the stock form's module tree.
    static void ClickTree(const QWidget& stock, const char* caption) {
        auto* tree = stock.findChild<QWidget*>("RzSizePanel")->findChild<QTreeWidget*>();
        ASSERT_NE(tree, nullptr);
        const auto nodes = tree->findItems(QString::fromUtf8(caption), Qt::MatchExactly | Qt::MatchRecursive);
        ASSERT_FALSE(nodes.isEmpty()) << caption;
        tree->scrollToItem(nodes.front());
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(nodes.front()).center());
    }

    // Starts the program and logs in, then runs the downloader from the menu as a user does:
    // `choose` picks the modules and securities on the window, "开始下载" starts, and the end
    // message is taken and the window closed. The end messages shown; empty when the window did
    // not close.
    QStringList RunFromTheMenu(const std::function<void(QWidget& form)>& choose) {
        shelltest::WriteSimSettings(root_, market_.Port(), *http_);
        GetControlCenter()->SetLogoutWait(200ms);
        EXPECT_TRUE(PrepareLocalStore());
        EXPECT_TRUE(shelltest::StartAndPressLogin(program_, prompts_));
        EXPECT_TRUE(shelltest::ProcessUntil([] { return common::CreateSetwellCenterObject()->GetOnline(); }, 30000));
        auto* menuEntry = program_ && program_->MainWindow() ? program_->MainWindow()->findChild<QAction*>("actDownInfo") : nullptr;
        EXPECT_NE(menuEntry, nullptr);
        if (!menuEntry) return {};

        // The window is modal: a timer plays the user while the menu entry's call runs.
        QStringList messages;
        bool started = false, closed = false;
        QTimer user;
        user.setInterval(20);
        QObject::connect(&user, &QTimer::timeout, [&] {
            if (auto* box = qobject_cast<QMessageBox*>(Shown("OfflineMessage"))) {
                messages << box->text();
                box->button(QMessageBox::Ok)->click();
                return;
            }
            QWidget* form = Shown("TfrmOfflineMain");
            if (!form) return;
            if (!started) {
                choose(*form);
                started = true;
                form->findChild<QPushButton*>("btnStartDownload")->click();
            } else if (!messages.isEmpty() && !closed) {
                closed = true;
                form->findChild<QPushButton*>("btnClose")->click();
            }
        });
        user.start();
        menuEntry->trigger();
        user.stop();
        return closed ? messages : QStringList{};
    }

    std::vector<std::string> codes_;
};

TEST_F(OfflineDownloaderAgainstSimulator, TheMenuRunFillsTheCacheThatF9ReadsWithoutAServer) {
    const QStringList messages = RunFromTheMenu([&](QWidget& form) {
        form.findChild<QTabWidget*>("pageModules")->setCurrentIndex(1);
        auto* tree = form.findChild<QTreeWidget*>("ctStockCatalogs");
        for (const char* caption : {"公司概况", "业绩状况"})
            tree->findItems(QString::fromUtf8(caption), Qt::MatchExactly | Qt::MatchRecursive).front()->setCheckState(0, Qt::Checked);
        auto* list = form.findChild<QListWidget*>("ListStockCode");
        for (int row = 0; row < list->count(); ++row)
            for (const auto& code : codes_)
                if (list->item(row)->text().startsWith(QString::fromStdString(code + " "))) list->item(row)->setSelected(true);
        if (const QByteArray folder = qgetenv("VELMORA_PICTURES_DIR"); !folder.isEmpty())
            form.grab().save(QString::fromLocal8Bit(folder) + QStringLiteral("/offline-downloader.png"));
    });
    EXPECT_EQ(messages, QStringList{"数据下载完成"});
    for (const auto& code : codes_) {
        EXPECT_TRUE(std::filesystem::is_regular_file(common::F10CacheFile("Stock/GSGK/" + code + "/" + code + "_General.F10"))) << code;
        EXPECT_TRUE(std::filesystem::is_regular_file(common::F10CacheFile("Stock/YJZK/" + code + "/" + code + "_Profits.F10"))) << code;
    }

    // Without the server, F9 shows the downloaded pages of 600000.
    http_->Stop();
    QTest::keyClicks(KeyTarget(), "600000");
    QTest::keyClick(KeyTarget(), Qt::Key_Return);
    const std::int64_t pufa = sample_.Find("600000", 1)->InnerCode();
    ASSERT_TRUE(shelltest::ProcessUntil([&] { return GetDataCenter()->Browse().CurrentSecurity() == pufa; }, 30000));
    QTest::keyClick(KeyTarget(), Qt::Key_F9);
    auto* f10 = dynamic_cast<TF10ChildForm*>(GetControlCenter()->View(cwtStockInfo));
    ASSERT_NE(f10, nullptr);
    QWidget* stock = nullptr;
    ASSERT_TRUE(shelltest::ProcessUntil([&] {
        stock = f10->Panel()->findChild<QWidget*>("TStockFrm");
        return stock && stock->isVisible() && stock->findChild<QAbstractButton*>("btnGSGK");
    }, 30000));
    stock->findChild<QAbstractButton*>("btnGSGK")->click();
    const QString name = QString::fromStdString(sample_.Find("600000", 1)->name);
    EXPECT_TRUE(shelltest::ProcessUntil([&] { return Cell(*stock, "TLStock1", 0, 1) == name; }, 30000));
    ClickTree(*stock, "业绩状况");
    EXPECT_TRUE(shelltest::ProcessUntil([&] { return Cell(*stock, "TLProfits", 0, 0) == QStringLiteral("2024年三季报"); }, 30000));
}

TEST_F(OfflineDownloaderAgainstSimulator, TheEndMessageCountsTheFilesThatFailed) {
    // The sample fund's files, less the whole folders of five of its modules (date lists, their
    // side files and single files among them): a run of every fund module cannot have those.
    const std::string fund = sim::SampleF10Roles(sample_).fund->code;
    sim::WriteSampleF10Files(sample_, root_ / "web", {fund});
    for (const char* module : {"JJJZ", "STSL", "TZMX", "GLR", "FEJG"})
        ASSERT_GT(std::filesystem::remove_all(root_ / "web" / "Fund" / module / fund), 0u) << module;

    const QStringList messages = RunFromTheMenu([&](QWidget& form) {
        form.findChild<QTabWidget*>("pageModules")->setCurrentIndex(2);
        auto* tree = form.findChild<QTreeWidget*>("ctFundCatalogs");
        for (QTreeWidgetItemIterator it(tree); *it; ++it)
            if ((*it)->childCount() == 0) (*it)->setCheckState(0, Qt::Checked);
        auto* list = form.findChild<QListWidget*>("ListFundCode");
        for (int row = 0; row < list->count(); ++row)
            if (list->item(row)->text().startsWith(QString::fromStdString(fund + " "))) list->item(row)->setSelected(true);
    });
    ASSERT_EQ(messages.size(), 1);

    // The fund files the server was asked for and does not hold.
    std::set<std::string> missing;
    for (const auto& request : http_->Requests())
        if (request.path.starts_with("/Fund/") && !std::filesystem::is_regular_file(root_ / "web" / request.path.substr(1)))
            missing.insert(request.path);
    ASSERT_GE(missing.size(), 5u);
    std::string asked;
    for (const std::string& path : missing) asked += path + " ";
    EXPECT_EQ(messages, QStringList{QString::fromStdString("数据下载未完成：" + std::to_string(missing.size()) + "个文件下载失败")})
        << asked;
}

}  // namespace

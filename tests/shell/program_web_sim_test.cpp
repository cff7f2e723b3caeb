// The program started as main() starts it, offscreen, against the simulated servers and the
// sample web pages: the home page opens after the login, its index link opens the index's minute
// chart, and an add-on it links to is downloaded, verified and started.
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <QWindow>
#include <fstream>

#include "common/InnerCode.h"
#include "common/SetwellCenter.h"
#include "quote/hub/DataCenter.h"
#include "platform/GbText.h"
#include "quote/hub/tables/BrowseList.h"
#include "quote/hub/tables/SecurityTables.h"
#include "quote/shell/ControlCenter.h"
#include "quote/shell/LoginDialog.h"
#include "quote/shell/ProgramStart.h"
#include "quote/shell/browser/BrowserHost.h"
#include "quote/shell/browser/WebPart.h"
#include "quote/shell/web/KeshTopWindow.h"
#include "shell/ProgramAgainstSimulatorsTest.h"
#include "shell/ProgramOnSimulators.h"
#include "shell/ShellTestSupport.h"
#include "shell/web/WebTestSupport.h"
#include "support/FakeProxy.h"
#include "support/LoopbackServer.h"
#include "tools/sim/MarketHandlers.h"
#include "tools/sim/MarketServer.h"
#include "tools/sim/http/HttpSimServer.h"
#include "tools/sim/http/SampleWebWindowFiles.h"

namespace {

using namespace velmora;
using namespace std::chrono_literals;

class ProgramWebAgainstSimulator : public shelltest::ProgramAgainstSimulatorsTest {
protected:
    void WriteFiles() override {
        sim::WriteSampleWebWindowFiles(root_ / "web");
        std::filesystem::create_directories(root_ / "System");
        std::filesystem::copy_file(root_ / "web" / "AddOnPublisher.pem", root_ / "System" / "AddOnPublisher.pem");
        std::ofstream(root_ / "System" / "Config.ini") << "[Add]\nAddr=77\n";
    }

    // `proxy`: lines of section Proxy of the communication settings.
    void StartAndLogIn(const std::string& proxy = {}) {
        std::string hosts;
        for (const char* key : {"AddOnHost", "WebProductHost", "WebInfoHost", "SimTradeHost", "SignOnHost"})
            hosts += std::string(key) + "=" + http_->Url("") + "\n";
        if (!proxy.empty()) hosts += "[Proxy]\n" + proxy;
        shelltest::WriteSimSettings(root_, market_.Port(), *http_, {}, hosts);
        ASSERT_NO_FATAL_FAILURE(StartProgram());
    }

    void Click(TfrmKeshTop& home, const char* id) {
        bool done = false;
        auto* view = qobject_cast<QWebEngineView*>(home.Browser().View());
        view->page()->runJavaScript(QStringLiteral("document.getElementById('%1').click()").arg(id),
                                    [&](const QVariant&) { done = true; });
        ASSERT_TRUE(shelltest::ProcessUntil([&] { return done; }));
    }
};

TEST_F(ProgramWebAgainstSimulator, TheHomePageOpensAfterTheLoginItsLinksOpenAChartAndStartAVerifiedAddOn) {
    StartAndLogIn();
    TControlCenter& cc = *GetControlCenter();
    auto* home = dynamic_cast<TfrmKeshTop*>(cc.View(cwtKeshIndex));
    ASSERT_NE(home, nullptr);
    ASSERT_TRUE(shelltest::ProcessUntil([&] { return home->Browser().Title() == QStringLiteral("Utester"); }));
    // The window takes the user from its own title signal, which may follow the page's title.
    EXPECT_TRUE(shelltest::ProcessUntil([&] { return home->WebUser() == "tester"; })) << home->WebUser();
    EXPECT_TRUE(home->CreditTimer().isActive());

    // EnterVLM6: the Shenzhen index 399002's minute chart, under the link that names it.
    const QString linkText = webtest::Evaluate(home->Browser().View(), QStringLiteral("document.getElementById('vlm6').textContent")).toString();
    Click(*home, "vlm6");
    const std::int64_t index = common::InnerCodeOf("399002", common::kMarketShenzhen, common::kKindIndex);
    ASSERT_TRUE(shelltest::ProcessUntil([&] { return cc.CurrentView() == cwtGraph; }));
    EXPECT_EQ(GetDataCenter()->Browse().CurrentSecurity(), index);
    EXPECT_EQ(linkText.toStdString(), platform::GbToUtf8(GetDataCenter()->Tables().GetSecurityName(index)));

    // The add-on: downloaded, its signature checked against the configured publisher, started.
    Click(*home, "tool");
    const auto folder = root_ / "Data" / "Maz";
    EXPECT_TRUE(shelltest::ProcessUntil([&] { return std::filesystem::exists(folder / "addon-ran.txt"); }));
    Click(*home, "bad");
    EXPECT_TRUE(shelltest::ProcessUntil([&] { return !home->Downloading() && std::filesystem::exists(folder); }));
    EXPECT_TRUE(shelltest::ProcessUntil([&] { return !std::filesystem::exists(folder / "朗峰Bad.exe.sig") &&
                                                     !std::filesystem::exists(folder / "朗峰Bad.exe"); }));
    EXPECT_FALSE(std::filesystem::exists(folder / "addon-bad.txt"));
    for (QWidget* widget : QApplication::topLevelWidgets()) widget->close();  // the refusal's message box
}

// The web engine is left out until the home page opens after the login; while a chart covers the
// home page, the page draws nothing and its scripts rest, and it wakes in front again.
TEST_F(ProgramWebAgainstSimulator, TheWebPartComesWithTheHomePageWhichRestsWhileCovered) {
    if (TWebPart::Loaded()) GTEST_SKIP() << "an earlier test of this process loaded the web part";
    bool loadedAtLogin = true;
    QTimer watcher;  // started before the login presser, so it sees the dialog first
    watcher.setInterval(5);
    QObject::connect(&watcher, &QTimer::timeout, [&] {
        if (!dynamic_cast<TfrmLogin*>(QApplication::activeModalWidget())) return;
        loadedAtLogin = TWebPart::Loaded();
        watcher.stop();
    });
    watcher.start();
    StartAndLogIn();
    EXPECT_FALSE(loadedAtLogin);
    TControlCenter& cc = *GetControlCenter();
    auto* home = dynamic_cast<TfrmKeshTop*>(cc.View(cwtKeshIndex));
    ASSERT_NE(home, nullptr);
    ASSERT_TRUE(TWebPart::Loaded());
    ASSERT_TRUE(shelltest::ProcessUntil([&] { return home->Browser().Title() == QStringLiteral("Utester"); }));
    QWebEnginePage* page = qobject_cast<QWebEngineView*>(home->Browser().View())->page();
    ASSERT_TRUE(shelltest::ProcessUntil([&] { return home->Browser().Seen(); }));
    EXPECT_EQ(page->lifecycleState(), QWebEnginePage::LifecycleState::Active);

    cc.ShowChildWindow(cwtGraph);
    ASSERT_TRUE(shelltest::ProcessUntil([&] { return !home->Browser().Seen(); }));
    EXPECT_FALSE(home->Browser().View()->isVisible());
    EXPECT_EQ(page->lifecycleState(), QWebEnginePage::LifecycleState::Frozen);

    cc.ShowChildWindow(cwtKeshIndex);
    ASSERT_TRUE(shelltest::ProcessUntil([&] { return home->Browser().Seen(); }));
    EXPECT_TRUE(home->Browser().View()->isVisible());
    EXPECT_EQ(page->lifecycleState(), QWebEnginePage::LifecycleState::Active);
    EXPECT_EQ(home->Browser().Title(), QStringLiteral("Utester"));
}

// Widgets drawn through OpenGL in the widget's window (Qt composes such a window through OpenGL).
int DrawnThroughOpenGL(QWidget& window) {
    int n = 0;
    for (QWidget* widget : window.findChildren<QWidget*>())
        n += widget->window() == &window && (widget->inherits("QQuickWidget") || widget->inherits("QOpenGLWidget"));
    return n;
}

// The home page draws in a window of its own embedded in the main window, which itself holds
// nothing drawn through OpenGL before, while or after the page shows. The page's window has the
// home window's size, hides while a chart covers it and shows again in front.
TEST_F(ProgramWebAgainstSimulator, TheHomePageDrawsInItsOwnWindowInsideTheMainWindow) {
    StartAndLogIn();
    TControlCenter& cc = *GetControlCenter();
    auto* home = dynamic_cast<TfrmKeshTop*>(cc.View(cwtKeshIndex));
    ASSERT_NE(home, nullptr);
    ASSERT_TRUE(shelltest::ProcessUntil([&] { return home->Browser().Title() == QStringLiteral("Utester"); }));
    QWidget& main = *program_->MainWindow();
    QWidget* page = home->Browser().View()->window();
    ASSERT_NE(page, &main);
    QWindow* top = page->windowHandle();
    while (top && top->parent()) top = top->parent();
    EXPECT_EQ(top, main.windowHandle());
    const auto inFront = [&] { return page->isVisible() && page->size() == home->Browser().size(); };
    ASSERT_TRUE(shelltest::ProcessUntil(inFront));
    EXPECT_EQ(DrawnThroughOpenGL(main), 0);

    cc.ShowChildWindow(cwtGraph);
    ASSERT_TRUE(shelltest::ProcessUntil([&] { return !page->isVisible(); }));
    EXPECT_EQ(DrawnThroughOpenGL(main), 0);

    cc.ShowChildWindow(cwtKeshIndex);
    EXPECT_TRUE(shelltest::ProcessUntil(inFront));
    EXPECT_EQ(DrawnThroughOpenGL(main), 0);
    EXPECT_EQ(home->Browser().Title(), QStringLiteral("Utester"));
}

TEST_F(ProgramWebAgainstSimulator, AnAddOnComesThroughTheConfiguredProxyAndFailsWithoutIt) {
    testsupport::FakeProxy proxy(testsupport::ProxyProtocol::Http);
    StartAndLogIn("Use=1\nType=0\nHost=127.0.0.1\nPort=" + std::to_string(proxy.Port()) + "\n");
    auto* home = dynamic_cast<TfrmKeshTop*>(GetControlCenter()->View(cwtKeshIndex));
    ASSERT_NE(home, nullptr);
    ASSERT_TRUE(shelltest::ProcessUntil([&] { return home->Browser().Title() == QStringLiteral("Utester"); }));

    // Through the proxy of "通讯设置": the add-on arrives, is verified and runs.
    const auto folder = root_ / "Data" / "Maz";
    Click(*home, "tool");
    ASSERT_TRUE(shelltest::ProcessUntil([&] { return std::filesystem::exists(folder / "addon-ran.txt"); }));
    const auto throughProxy = [&] {
        int n = 0;
        for (const std::string& request : proxy.Requests()) n += request.find("/updownfileA/files/") != std::string::npos;
        return n;
    };
    EXPECT_EQ(throughProxy(), 2);  // the program and its signature
    const std::string path = "/updownfileA/files/朗峰Tool.exe";  // as the server decodes it
    const std::size_t served = http_->RequestsFor(path).size();
    EXPECT_EQ(served, 1u);

    // The settings name a proxy that is not there: the download fails and says so; nothing goes
    // to the server directly.
    int closedPort = 0;
    {
        testsupport::LoopbackServer gone([](int) {});
        closedPort = gone.Port();
    }
    common::CreateSetwellCenterObject()->SetProxyPort(closedPort);
    for (const char* file : {"朗峰Tool.exe", "朗峰Tool.exe.sig", "addon-ran.txt"}) std::filesystem::remove(folder / file);
    Click(*home, "tool");
    const auto failure = [] {
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* box = qobject_cast<QMessageBox*>(widget); box && box->isVisible() && box->text() == QStringLiteral("插件下载失败"))
                return true;
        return false;
    };
    EXPECT_TRUE(shelltest::ProcessUntil(failure, 30000));
    EXPECT_FALSE(home->Downloading());
    EXPECT_FALSE(std::filesystem::exists(folder / "朗峰Tool.exe"));
    EXPECT_EQ(http_->RequestsFor(path).size(), served);
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (qobject_cast<QMessageBox*>(widget)) widget->close();
}

}  // namespace

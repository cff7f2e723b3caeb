// The web part loaded on first use, in a program that does not link the web engine (as the
// client does not): the engine enters the process with the first browser host, and a page no
// one can see (a hidden window, a window covered in a work area) draws nothing and rests.
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "quote/shell/browser/BrowserHost.h"
#include "quote/shell/browser/WebPart.h"
#include "tools/sim/http/HttpSimServer.h"
#include "support/EventWait.h"

namespace {

using namespace velmora;

bool ProcessUntil(const std::function<bool()>& done, int limitMs = 20000) {
    return testsupport::ProcessEventsUntil(done, limitMs);
}

class WebPartApplication : public testing::Environment {
public:
    void SetUp() override {
        if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
        if (!qEnvironmentVariableIsSet("QTWEBENGINE_CHROMIUM_FLAGS"))
            qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--no-sandbox --disable-gpu");
        static int argc = 1;
        static char name[] = "web_part_tests";
        static char* argv[] = {name, nullptr};
        app_ = std::make_unique<QApplication>(argc, argv);
    }
    void TearDown() override { app_.reset(); }

private:
    std::unique_ptr<QApplication> app_;
};
testing::Environment* const kApplication = testing::AddGlobalTestEnvironment(new WebPartApplication);

bool WebEngineMapped() {
    std::ifstream maps("/proc/self/maps");
    for (std::string line; std::getline(maps, line);)
        if (line.find("libQt6WebEngineCore") != std::string::npos) return true;
    return false;
}

// The page behind a host's view, read through its properties (this program has no web engine
// headers): 0 active, 1 frozen.
int LifecycleState(const TBrowserHost& host) {
    for (QObject* child : host.View()->children())
        if (child->inherits("QWebEnginePage"))
            return child->property("lifecycleState").toInt();
    return -1;
}

class WebPartTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        std::ofstream(std::filesystem::path(dir_.path().toStdString()) / "a.html")
            << "<html><head><title>First</title></head><body>a</body></html>";
        http_ = std::make_unique<sim::HttpSimServer>(dir_.path().toStdString());
    }
    QUrl Page() const { return QUrl(QString::fromStdString(http_->Url("/a.html"))); }

    QTemporaryDir dir_;
    std::unique_ptr<sim::HttpSimServer> http_;
};

// One test, as the part is loaded once per process: the engine is not there before the first
// host; the first host brings it and shows pages.
TEST_F(WebPartTest, TheWebEngineEntersWithTheFirstBrowserHost) {
    if (TWebPart::Loaded()) GTEST_SKIP() << "an earlier test of this process loaded the web part";
    EXPECT_FALSE(WebEngineMapped());
    TBrowserHost host;
    ASSERT_TRUE(TWebPart::Loaded()) << TWebPart::Error().toStdString();
    EXPECT_TRUE(WebEngineMapped());
    ASSERT_NE(host.View(), nullptr);
    host.resize(400, 300);
    host.show();
    host.Navigate(Page());
    EXPECT_TRUE(ProcessUntil([&] { return host.Title() == QStringLiteral("First"); }));
}

TEST_F(WebPartTest, APageRestsWhileItsWindowIsHidden) {
    QWidget window;
    auto* host = new TBrowserHost(&window);
    host->resize(400, 300);
    window.show();
    host->Navigate(Page());
    ASSERT_TRUE(ProcessUntil([&] { return host->Title() == QStringLiteral("First"); }));
    EXPECT_TRUE(host->Seen());
    EXPECT_EQ(LifecycleState(*host), 0);
    window.hide();
    EXPECT_FALSE(host->Seen());
    EXPECT_EQ(LifecycleState(*host), 1);
    window.show();
    EXPECT_TRUE(host->Seen());
    EXPECT_TRUE(host->View()->isVisible());
    EXPECT_EQ(LifecycleState(*host), 0);
}

// A work area as the main window's: a page's window and another, both maximised, shown.
struct TWorkArea {
    QMdiArea area;
    TBrowserHost* host = new TBrowserHost;
    QMdiSubWindow* page = nullptr;
    QMdiSubWindow* other = nullptr;
    TWorkArea() {
        area.resize(600, 400);
        page = area.addSubWindow(host, Qt::FramelessWindowHint);
        page->showMaximized();
        other = area.addSubWindow(new QWidget, Qt::FramelessWindowHint);
        area.show();
    }
};

// The main window's work area shows its windows maximised: the active one covers the others.
TEST_F(WebPartTest, APageCoveredInTheWorkAreaRestsUntilItsWindowIsInFrontAgain) {
    TWorkArea work;
    QMdiArea& area = work.area;
    TBrowserHost* host = work.host;
    QMdiSubWindow* page = work.page;
    QMdiSubWindow* other = work.other;
    area.setActiveSubWindow(page);
    host->Navigate(Page());
    ASSERT_TRUE(ProcessUntil([&] { return host->Title() == QStringLiteral("First"); }));
    ASSERT_TRUE(ProcessUntil([&] { return host->Seen(); }));
    EXPECT_EQ(LifecycleState(*host), 0);

    other->showMaximized();
    area.setActiveSubWindow(other);
    ASSERT_TRUE(ProcessUntil([&] { return !host->Seen(); }));
    EXPECT_FALSE(host->View()->isVisible());
    EXPECT_EQ(LifecycleState(*host), 1);

    area.setActiveSubWindow(page);
    ASSERT_TRUE(ProcessUntil([&] { return host->Seen(); }));
    EXPECT_TRUE(host->View()->isVisible());
    EXPECT_EQ(LifecycleState(*host), 0);
}

}  // namespace

namespace {

// A page covered before its first load is left alone (the engine does not take a page hidden and
// frozen before it loaded): uncovered, it loads and shows as any other.
TEST_F(WebPartTest, APageCoveredBeforeItsFirstLoadStillLoadsOnceInFront) {
    TWorkArea work;
    QMdiArea& area = work.area;
    TBrowserHost* host = work.host;
    QMdiSubWindow* page = work.page;
    QMdiSubWindow* other = work.other;
    other->showMaximized();
    area.setActiveSubWindow(other);
    QCoreApplication::processEvents();  // the host looks at the stack once the activation is handled
    area.setActiveSubWindow(page);
    host->Navigate(Page());
    EXPECT_TRUE(ProcessUntil([&] { return host->Title() == QStringLiteral("First"); }));
    EXPECT_TRUE(ProcessUntil([&] { return host->Seen(); }));
    EXPECT_TRUE(host->View()->isVisible());
}

// Keys typed into a window reach the page in it once the page was clicked: the page draws in a
// native window of its own, and the host's window hands its keys on to the page.
TEST_F(WebPartTest, KeysTypedIntoTheWindowReachTheClickedPage) {
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* other = new QLineEdit(&window);
    layout->addWidget(other);
    auto* host = new TBrowserHost(&window);
    layout->addWidget(host);
    QString typed;
    host->onKeyPreview = [&](QKeyEvent& key) {
        if (key.type() == QEvent::KeyPress) typed += key.text();
        return false;
    };
    window.resize(400, 300);
    window.show();
    window.activateWindow();
    host->Navigate(Page());
    ASSERT_TRUE(ProcessUntil([&] { return host->Title() == QStringLiteral("First"); }));
    QWidget* page = host->View()->focusProxy() ? host->View()->focusProxy() : host->View();
    ASSERT_TRUE(ProcessUntil([&] { return page->isVisible() && QApplication::activeWindow() == &window; }));
    other->setFocus();
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("x"));
    EXPECT_EQ(typed, QString());

    QTest::mouseClick(page, Qt::LeftButton, {}, QPoint(20, 20));
    ASSERT_TRUE(ProcessUntil([&] { return QApplication::focusWidget() != other; }));
    QWidget* focus = QApplication::focusWidget();
    ASSERT_NE(focus, nullptr);
    EXPECT_TRUE(host->isAncestorOf(focus));
    QTest::keyClicks(focus, QStringLiteral("abc"));
    EXPECT_EQ(typed, QStringLiteral("abc"));
    EXPECT_EQ(other->text(), QStringLiteral("x"));
}

// A window's own link schemes reach its hook also when the page's script follows the link (the
// engine alone asks only about links a person clicked), with their addresses as the page wrote
// them (a URL reads "000002.2" and "3" as IPv4 hosts); neither they nor any other scheme the
// engine does not load is ever followed there.
TEST_F(WebPartTest, TheWindowsOwnLinksReachItsHookAsWrittenWhoeverFollowsThem) {
    std::ofstream(std::filesystem::path(dir_.path().toStdString()) / "links.html")
        << "<html><head><title>Links</title></head><body><a id=\"sh\" href=\"Stock://600000.1/\">a</a>"
           "<a id=\"sz\" href=\"stock://000002.2/\">b</a><a id=\"days\" href=\"zorvc://3\">c</a>"
           "<a id=\"other\" href=\"other://x\">d</a></body></html>";
    TBrowserSettings settings;
    settings.ownSchemes = {QStringLiteral("stock"), QStringLiteral("Zorvc")};
    TBrowserHost host(nullptr, settings);
    std::vector<std::string> own, asked;
    host.onOwnLink = [&](const QString& address) { own.push_back(address.toStdString()); };
    // Cancels nothing.
    host.onBeforeNavigate = [&](const QUrl& url, bool&) { asked.push_back(url.toString().toStdString()); };
    host.resize(400, 300);
    host.show();
    const QUrl page(QString::fromStdString(http_->Url("/links.html")));
    host.Navigate(page);
    ASSERT_TRUE(ProcessUntil([&] { return host.Title() == QStringLiteral("Links"); }));
    const struct {
        const char* link;
        const char* address;  // as the own-link hook hears it, or "" for the navigation hook
        const char* url;      // as the navigation hook hears it
    } cases[] = {
        {"sh", "stock://600000.1/", ""},
        {"sz", "stock://000002.2/", ""},
        {"days", "zorvc://3", ""},
        {"other", "", "other://x"},
    };
    for (const auto& c : cases) {
        own.clear();
        asked.clear();
        host.RunScript(QStringLiteral("document.getElementById('%1').click()").arg(QLatin1String(c.link)), {});
        ASSERT_TRUE(ProcessUntil([&] { return !own.empty() || !asked.empty(); })) << c.link;
        EXPECT_EQ(own, *c.address ? std::vector<std::string>{c.address} : std::vector<std::string>{}) << c.link;
        EXPECT_EQ(asked, *c.url ? std::vector<std::string>{c.url} : std::vector<std::string>{}) << c.link;
        EXPECT_EQ(host.Url(), page) << c.link;
    }
    // A script that sets the location itself, with no link, is heard as its URL reads.
    own.clear();
    host.RunScript(QStringLiteral("window.location.href = 'stock://600001.1/'"), {});
    ASSERT_TRUE(ProcessUntil([&] { return !own.empty(); }));
    EXPECT_EQ(own.front(), "stock://600001.1/");
    EXPECT_EQ(host.Url(), page);
}

}  // namespace

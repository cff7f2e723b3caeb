// The embedded browser host against pages of the HTTP test server on 127.0.0.1.
#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>

#include "quote/shell/browser/BrowserHost.h"
#include "tools/sim/http/HttpSimServer.h"
#include "shell/web/WebTestSupport.h"

namespace {

using namespace velmora;
using webtest::Evaluate;
using webtest::ProcessUntil;

// Drives a real embedded browser host against pages served from a temporary folder and watches it
// through its callbacks. A test sets the callbacks on the host, starts a navigation and then runs
// the event loop until a captured variable changes, because loading, titles and script results
// arrive asynchronously. What the page itself sees is read back by running script in it. The POST
// test uses its own socket server instead, so that it can look at the raw request text.
class BrowserHostTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        folder_ = dir_.path().toStdString();
        // The link in a.html is what lets a test start a navigation from inside the page. The two
        // titles differ, so the title alone tells which page is showing. Both files exist before
        // the server starts.
        webtest::WriteFile(folder_ / "a.html",
                           "<html><head><title>First</title></head><body><p id='p'>text</p>"
                           "<a id='next' href='b.html'>next</a></body></html>");
        webtest::WriteFile(folder_ / "b.html", "<html><head><title>Second</title></head><body>b</body></html>");
        http_ = std::make_unique<sim::HttpSimServer>(folder_);
    }
    QUrl Page(const char* name) const { return QUrl(QString::fromStdString(http_->Url(std::string("/") + name))); }

    // Declared before the server, so it is destroyed after it: members go in reverse order, and
    // the folder outlives the server that reads from it.
    QTemporaryDir dir_;
    std::filesystem::path folder_;
    std::unique_ptr<sim::HttpSimServer> http_;
};

TEST_F(BrowserHostTest, NavigatesReportsTitleAndProgressAndTheHookMayCancel) {
    TBrowserHost host;
    host.resize(400, 300);
    host.show();
    QStringList titles;
    int lastProgress = -1;
    std::vector<QUrl> asked;
    bool refuseSecond = true;
    host.onTitleChanged = [&](const QString& title) { titles << title; };
    host.onProgress = [&](int percent) { lastProgress = percent; };
    // Runs before the host goes to an address. Every address is recorded, refused or not, and only
    // b.html is cancelled, and only while refuseSecond is set, so one callback serves both halves
    // of the test.
    host.onBeforeNavigate = [&](const QUrl& url, bool& cancel) {
        asked.push_back(url);
        cancel = refuseSecond && url.path().endsWith(QStringLiteral("b.html"));
    };
    host.Navigate(Page("a.html"));
    ASSERT_TRUE(ProcessUntil([&] { return titles.contains(QStringLiteral("First")); }));
    // The result is not asserted here, so that on a timeout the next line reports the progress
    // value actually reached.
    ProcessUntil([&] { return lastProgress == 100; });
    EXPECT_EQ(lastProgress, 100);
    ASSERT_FALSE(asked.empty());
    EXPECT_EQ(asked.front(), Page("a.html"));

    // A link the page follows asks the hook too; cancelled, the page stays.
    Evaluate(host.View(), QStringLiteral("document.getElementById('next').click(); 1"));
    ProcessUntil([&] { return asked.size() >= 2; });
    // A cancelled navigation gives no signal to wait for. The pause gives a wrongly allowed load
    // time to change the title before it is checked.
    QTest::qWait(300);
    EXPECT_EQ(asked.back(), Page("b.html"));
    EXPECT_EQ(host.Title(), QStringLiteral("First"));
    refuseSecond = false;
    Evaluate(host.View(), QStringLiteral("document.getElementById('next').click(); 1"));
    EXPECT_TRUE(ProcessUntil([&] { return host.Title() == QStringLiteral("Second"); }));
}

TEST_F(BrowserHostTest, TheStyleSheetAndTheSelectionRuleReachEveryPage) {
    TBrowserSettings settings;
    // An unusual colour that a.html does not set itself, so finding it in the page proves that the
    // sheet was applied.
    settings.styleSheet = QStringLiteral("body { background-color: rgb(1, 2, 3); margin: 4px; }");
    settings.textSelection = false;
    settings.contextMenu = TBrowserSettings::ContextMenu::None;
    TBrowserHost host(nullptr, settings);
    host.show();
    bool loaded = false;
    host.onLoadFinished = [&](bool ok) { loaded = ok; };
    host.Navigate(Page("a.html"));
    ASSERT_TRUE(ProcessUntil([&] { return loaded; }));
    // Asks the page for the final style of its body, with the property name put in place of %1.
    // Each call runs the event loop until the script has answered.
    auto computed = [&](const char* property) {
        return Evaluate(host.View(),
                        QStringLiteral("getComputedStyle(document.body).getPropertyValue('%1')").arg(property))
            .toString();
    };
    // Polled instead of read once, so the test does not rely on the sheet being in effect at the
    // moment the load is reported as finished.
    ProcessUntil([&] { return computed("background-color") == QStringLiteral("rgb(1, 2, 3)"); }, 5000);
    EXPECT_EQ(computed("background-color"), QStringLiteral("rgb(1, 2, 3)"));
    // The sheet above says nothing about selection, so this value has to come from textSelection
    // being false.
    EXPECT_EQ(computed("user-select"), QStringLiteral("none"));
    EXPECT_EQ(host.View()->contextMenuPolicy(), Qt::NoContextMenu);
}

TEST_F(BrowserHostTest, PostsABodyWithHeaders) {
    QTcpServer server;
    // No port is given, so the system picks a free one; serverPort() supplies it for the address
    // below.
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost));
    QByteArray received;
    QObject::connect(&server, &QTcpServer::newConnection, [&] {
        QTcpSocket* socket = server.nextPendingConnection();
        QObject::connect(socket, &QTcpSocket::readyRead, [&received, socket] {
            // A request may arrive in several pieces, so they are collected, and nothing is
            // answered until the body is there. The body follows the headers, so by then the
            // headers are complete as well.
            received += socket->readAll();
            if (!received.contains("user=a&x=1")) return;
            socket->write("HTTP/1.1 200 OK\r\nContent-Type: text/html\r\nContent-Length: 44\r\nConnection: close\r\n\r\n"
                          "<html><title>Posted</title><body></body></html>");
            socket->disconnectFromHost();
        });
    });
    TBrowserHost host;
    host.show();
    host.NavigatePost(QUrl(QStringLiteral("http://127.0.0.1:%1/login").arg(server.serverPort())), "user=a&x=1",
                      {{"Content-Type", "application/x-www-form-urlencoded"}, {"X-Velmora", "1"}});
    ASSERT_TRUE(ProcessUntil([&] { return received.contains("user=a&x=1"); }));
    EXPECT_TRUE(received.startsWith("POST /login HTTP/1.1"));
    EXPECT_TRUE(received.contains("X-Velmora: 1"));
    EXPECT_TRUE(received.contains("Content-Type: application/x-www-form-urlencoded"));
}

TEST_F(BrowserHostTest, KeysTypedIntoAPageGoToTheApplicationHookFirst) {
    TBrowserHost host;
    host.resize(300, 200);
    host.show();
    bool loaded = false;
    host.onLoadFinished = [&](bool ok) { loaded = ok; };
    host.Navigate(Page("a.html"));
    ASSERT_TRUE(ProcessUntil([&] { return loaded; }));
    std::vector<int> seen;
    // The hook is set for the whole application and not for this host. It notes each key it is
    // offered and returns true for 6 alone.
    TBrowserHost::SetApplicationKeyHook([&](QKeyEvent& event, bool) {
        seen.push_back(event.key());
        return event.key() == Qt::Key_6;  // consumed; others go on to the page
    });
    // Key events are sent to the widget that takes the focus for the view, where there is one,
    // since that is where real typing would arrive.
    QWidget* target = host.View()->focusProxy() ? host.View()->focusProxy() : host.View();
    QTest::keyClick(target, Qt::Key_6);
    QTest::keyClick(target, Qt::Key_A);
    // The hook refers to the local list of keys, so it must be removed before the test returns; a
    // later key press would otherwise write to a destroyed vector.
    TBrowserHost::SetApplicationKeyHook(nullptr);
    // Comparing the whole list also checks the order, and that neither key was offered twice.
    EXPECT_EQ(seen, (std::vector<int>{Qt::Key_6, Qt::Key_A}));
}

}  // namespace

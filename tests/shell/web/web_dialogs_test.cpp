// The browser window, the simulated-trading windows and the my-information window on 127.0.0.1.
#include <gtest/gtest.h>

#include <QApplication>
#include <QProgressBar>
#include <QTemporaryDir>
#include <QTimer>

#include "platform/WindowMessages.h"
#include "platform/qt/QtMessageLoop.h"
#include "common/ClientMessages.h"
#include "quote/shell/browser/BrowserHost.h"
#include "quote/shell/web/WebWindows.h"
#include "shell/web/WebTestSupport.h"
#include "tools/sim/http/HttpSimServer.h"
#include "tools/sim/http/SampleWebWindowFiles.h"

namespace {

using namespace velmora;
using webtest::ProcessUntil;

// Counts the messages posted to it.
class Receiver final : public platform::MessageReceiver {
public:
    // Registered for as long as the object lives, so its handle can be passed to a window as the
    // target of posted messages.
    Receiver() { Register(); }
    ~Receiver() override { Unregister(); }
    // Keeps only the message number, in order of arrival; the parameters are dropped.
    platform::LResult HandleMessage(std::uint32_t msg, platform::WParam, platform::LParam) override {
        messages.push_back(msg);
        return 0;
    }
    std::vector<std::uint32_t> messages;
};

class WebDialogsTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        platform::InstallQtMessageLoop();  // the hand-over is a posted window message
        // The sample pages are written before the server that serves this folder is created.
        sim::WriteSampleWebWindowFiles(dir_.path().toStdString());
        http_ = std::make_unique<sim::HttpSimServer>(dir_.path().toStdString());
    }
    QTemporaryDir dir_;
    std::unique_ptr<sim::HttpSimServer> http_;
};

// Checks the form body twice: first as plain text built from given identifiers, then as the server
// received it from a window that was merely shown. The table covers padding, an empty product,
// which keeps its field name, and bytes outside ASCII.
TEST_F(WebDialogsTest, MyInformationPostsTheBase64IdentifiersAsAFormBody) {
    struct Case {
        const char* user;
        const char* product;
        const char* body;
    };
    // The identifiers are encoded byte by byte: D5 C5 becomes 1cU=, with no conversion to another
    // character set first. The = padding stays as it is and is not percent-escaped.
    const Case cases[] = {
        {"u1", "p", "UserID=dTE=&ProductUID=cA=="},
        {"abc", "", "UserID=YWJj&ProductUID="},
        {"\xD5\xC5", "x y", "UserID=1cU=&ProductUID=eCB5"},
    };
    for (const Case& c : cases) EXPECT_EQ(TfrmChangePWD::PostBody(c.user, c.product), QByteArray(c.body)) << c.body;

    TfrmChangePWD window(http_->Url("/sso/pages/modifyPassword.faces"));
    // Both identifiers are filled in before show(), since the test makes no further call to start
    // the request.
    window.userId = "u1";
    window.productId = "p";
    window.show();
    ASSERT_TRUE(ProcessUntil([&] { return window.Browser().Title() == QStringLiteral("posted"); }));
    const auto posts = http_->RequestsFor("/sso/pages/modifyPassword.faces");
    // Exactly one request is expected, so a form sent twice would fail here.
    ASSERT_EQ(posts.size(), 1u);
    EXPECT_EQ(posts[0].method, "POST");
    EXPECT_EQ(posts[0].body, "UserID=dTE=&ProductUID=cA==");
    // The page shows the body it was sent, which confirms that the answer to the POST is what the
    // browser displays.
    EXPECT_EQ(webtest::Evaluate(window.Browser().View(), "document.getElementById('body').textContent").toString(),
              QStringLiteral("UserID=dTE=&ProductUID=cA=="));
    EXPECT_EQ(window.windowTitle(), QStringLiteral("我的信息"));
    EXPECT_EQ(window.size(), QSize(420, 302));
}

// Clicking the button in the login page has to do two things: post one message to the main
// window's handle and hide the login window. The workspace window is then opened by the test
// itself, as the receiver only records the message.
TEST_F(WebDialogsTest, TheTradingLoginHandsOverToTheWorkspace) {
    Receiver main;
    TfrmMNJY login(http_->Url("/Kesh/login.html"), http_->Url("/Kesh/workspace.shtml"), main.Handle());
    login.show();
    ASSERT_TRUE(ProcessUntil([&] { return login.Browser().Title() == QStringLiteral("login"); }));
    EXPECT_FALSE(login.AtWorkspace());
    webtest::Evaluate(login.Browser().View(), "document.getElementById('go').click()");
    // Both effects are awaited together, so the test does not depend on which comes first. The
    // message is posted, so it arrives only while the event loop runs.
    ASSERT_TRUE(ProcessUntil([&] { return !main.messages.empty() && !login.isVisible(); }));
    EXPECT_EQ(main.messages, std::vector<std::uint32_t>{WM_SIM_TRADE_WORKSPACE});

    TfrmMNJYWork work(http_->Url("/Kesh/workspace.shtml"));
    work.show();
    ASSERT_TRUE(ProcessUntil([&] { return work.Browser().Title() == QStringLiteral("workspace"); }));
    EXPECT_EQ(work.size(), QSize(954, 568));
}

TEST_F(WebDialogsTest, TheBrowserWindowShowsProgressOnlyWhileLoading) {
    TfrmBrowserIE window;
    // The window already counts as busy before any address has been given to it.
    EXPECT_TRUE(window.Busy());
    window.Navigate(http_->Url("/Quenlo/denglu.html"));
    window.show();
    EXPECT_TRUE(ProcessUntil([&] { return window.Browser().Title() == QStringLiteral("denglu"); }))
        << window.Browser().Url().toString().toStdString();
    // A title can arrive before loading has ended, so the hiding of the bar is awaited separately.
    EXPECT_TRUE(ProcessUntil([&] { return window.Progress().isHidden(); }));
    // Called directly, with the page already loaded, so the result does not depend on how fast a
    // load runs: 30 of 100 shows the bar at 30, and 100 of 100 hides it again.
    window.ProgressChange(30, 100);
    EXPECT_FALSE(window.Progress().isHidden());
    EXPECT_EQ(window.Progress().value(), 30);
    window.ProgressChange(100, 100);
    EXPECT_TRUE(window.Progress().isHidden());
    EXPECT_EQ(window.size(), QSize(805, 464));
}

}  // namespace

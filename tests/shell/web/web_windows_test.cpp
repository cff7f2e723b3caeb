// The web-quote home window against the simulated web pages on 127.0.0.1.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <QTimer>
#include <sys/socket.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <QWebEngineView>
#include <fstream>

#include "common/InnerCode.h"
#include "common/ClientMessages.h"
#include "platform/qt/QtMessageLoop.h"
#include "quote/shell/DownloadProgress.h"
#include "quote/shell/browser/BrowserHost.h"
#include "quote/shell/web/KeshTopWindow.h"
#include "shell/web/WebTestSupport.h"
#include "support/LoopbackServer.h"
#include "tools/sim/http/HttpSimServer.h"
#include "tools/sim/http/SampleWebWindowFiles.h"

namespace {

using namespace velmora;
using webtest::ProcessUntil;

struct Credit {
    std::string token;
    std::string user;
    int count = -1;
};

class WebWindowsTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        root_ = dir_.path().toStdString();
        publisherKey_ = sim::WriteSampleWebWindowFiles(root_ / "web");
        http_ = std::make_unique<sim::HttpSimServer>(root_ / "web");
    }

    TKeshTopServices Services() {
        TKeshTopServices services;
        services.showIndexChart = [this](std::int64_t index) { charts_.push_back(index); };
        services.toggleOwnStocks = [this] { ++ownStocks_; };
        services.requestWebToken = [this] { ++tokenRequests_; };
        services.webToken = [] { return std::string(sim::kSampleWebToken); };
        services.uncreditedHours = [] { return 2; };
        services.postWebCredit = [this](const std::string& token, const std::string& user, int count) {
            credit_ = {token, user, count};
        };
        services.addOnList = [this] { return addOnList_; };
        services.notify = [this](const QString& text) { notices_ << text; };
        services.programFolder = root_ / "program";
        services.channelId = "77";
        services.addOnBase = http_->Url("/updownfileA/files/");
        services.tokenKey = "Tq3Wm8Zc";
        services.publisherKey = publisherKey_;
        services.downloader = &downloader_;
        return services;
    }

    void Click(TfrmKeshTop& window, const char* id) {
        webtest::Evaluate(window.Browser().View(), QStringLiteral("document.getElementById('%1').click()").arg(id));
    }
    void OpenHome(TfrmKeshTop& window) {
        window.Navigate(http_->Url("/Quenlo/index.html"));
        // The window takes the title "Utester" from its own signal, which may come after the
        // page's title is readable: the page is open once the window has signed the user in.
        ASSERT_TRUE(ProcessUntil(
            [&] { return window.Browser().Title() == QStringLiteral("Utester") && window.WebUser() == "tester"; }));
    }

    QTemporaryDir dir_;
    std::filesystem::path root_;
    common::THttpBlockDownCenter downloader_;
    std::string publisherKey_;
    std::unique_ptr<sim::HttpSimServer> http_;
    std::vector<std::int64_t> charts_;
    int ownStocks_ = 0;
    int tokenRequests_ = 0;
    Credit credit_;
    std::string addOnList_;
    QStringList notices_;
};

TEST_F(WebWindowsTest, HomePageLinksOpenChartsOwnStocksAndTheLoginWithTheChannel) {
    TfrmKeshTop window(Services());
    window.resize(800, 600);
    window.show();
    OpenHome(window);
    // The title "Utester" signs in the user "tester" and starts the hourly credit: the window takes
    // the title from its own signal, which may come after the page's title is readable.
    EXPECT_TRUE(ProcessUntil([&] { return window.WebUser() == "tester"; })) << window.WebUser();
    EXPECT_TRUE(window.CreditTimer().isActive());
    EXPECT_EQ(window.CreditTimer().interval(), 3600000);

    Click(window, "vlm6");
    ASSERT_TRUE(ProcessUntil([&] { return !charts_.empty(); }));
    EXPECT_EQ(charts_, std::vector<std::int64_t>{common::InnerCodeOf("399002", common::kMarketShenzhen, common::kKindIndex)});
    Click(window, "vlm10");
    ASSERT_TRUE(ProcessUntil([&] { return ownStocks_ == 1; }));
    EXPECT_TRUE(window.GetAddress().ends_with("/Quenlo/index.html"));  // cancelled: the page stays

    Click(window, "login");
    ASSERT_TRUE(ProcessUntil([&] {
        return window.Browser().Title() == QStringLiteral("denglu") && window.GetAddress().ends_with("/Quenlo/denglu.html?a=77");
    })) << window.GetAddress();

    // The hourly timer asks for a token; the token's arrival sends the credit for two hours.
    window.CreditTimer().start(1);
    EXPECT_TRUE(ProcessUntil([&] { return tokenRequests_ >= 1; }));
    window.CreditTimer().stop();
    window.PostCredit();
    EXPECT_EQ(credit_.token, "T0k/42 a");
    EXPECT_EQ(credit_.user, "tester");
    EXPECT_EQ(credit_.count, 50);
}

TEST_F(WebWindowsTest, AnAddOnIsDownloadedVerifiedAndStartedATamperedOneIsRefusedAndRemoved) {
    const auto folder = root_ / "program" / "Data" / "Maz";
    {
        TfrmKeshTop window(Services());
        window.resize(800, 600);
        window.show();
        OpenHome(window);
        Click(window, "tool");
        ASSERT_TRUE(ProcessUntil([&] { return std::filesystem::exists(folder / "addon-ran.txt"); }));
        EXPECT_TRUE(std::filesystem::exists(folder / "朗峰Tool.exe"));
        EXPECT_TRUE(notices_.isEmpty());

        Click(window, "bad");
        ASSERT_TRUE(ProcessUntil([&] { return !notices_.isEmpty(); }));
        EXPECT_EQ(notices_.front(), QStringLiteral("插件签名校验失败，已删除，不能运行"));
        EXPECT_FALSE(std::filesystem::exists(folder / "朗峰Bad.exe"));
        EXPECT_FALSE(std::filesystem::exists(folder / "朗峰Bad.exe.sig"));
        EXPECT_TRUE(ProcessUntil([&] { return !window.Downloading(); }));
        EXPECT_FALSE(std::filesystem::exists(folder / "addon-bad.txt"));
        EXPECT_TRUE(window.GetAddress().ends_with("/Quenlo/index.html"));
        // An empty add-on list (not received) deletes nothing at the end.
    }
    EXPECT_TRUE(std::filesystem::exists(folder / "朗峰Tool.exe"));
}

// A server that answers the add-on with a body that never ends, or that comes one byte a second.
class HostileAddOnServer {
public:
    explicit HostileAddOnServer(bool endless)
        : server_([this, endless](int fd) {
              std::string request;
              if (!testsupport::ReceiveUntil(fd, "\r\n\r\n", 8192, request)) return;
              if (!testsupport::SendAll(fd, endless ? "HTTP/1.0 200 OK\r\n\r\n"
                                                    : "HTTP/1.0 200 OK\r\nContent-Length: 100000\r\n\r\n"))
                  return;
              const std::string piece = endless ? std::string(64 * 1024, 'M') : std::string(1, 'M');
              // The endless body comes at about 6 MB/s (well over the centre's minimum speed), so
              // that its download lasts long enough to be seen running: at loopback speed the
              // whole mebibyte could arrive between two looks at the window.
              while (::send(fd, piece.data(), piece.size(), MSG_NOSIGNAL) > 0) {
                  sent_ += piece.size();
                  std::this_thread::sleep_for(endless ? std::chrono::milliseconds(10) : std::chrono::milliseconds(1000));
              }
          }) {}
    std::string Base() const { return "http://127.0.0.1:" + std::to_string(server_.Port()) + "/updownfileA/files/"; }
    std::size_t Sent() const { return sent_; }

private:
    std::atomic<std::size_t> sent_{0};
    testsupport::LoopbackServer server_;  // last: its threads stop first
};

TEST_F(WebWindowsTest, AnAddOnDownloadEndsAtTheDownloadCentresBoundsAndKeepsNoFile) {
    // The centre's bounds, small: 1 MiB of body, at least 1000 bytes a second over half a second.
    common::THttpClientOptions limits;
    limits.MaxBodyBytes = 1 << 20;
    limits.MinSpeedBytesPerSecond = 1000;
    limits.MinSpeedTime = std::chrono::milliseconds(500);
    platform::InstallQtMessageLoop();
    const auto folder = root_ / "program" / "Data" / "Maz";
    for (bool endless : {true, false}) {
        SCOPED_TRACE(endless ? "an endless body" : "one byte a second");
        HostileAddOnServer hostile(endless);
        common::THttpBlockDownCenter centre(limits);
        TKeshTopServices services = Services();
        services.downloader = &centre;
        services.addOnBase = hostile.Base();
        notices_.clear();
        TfrmKeshTop window(std::move(services));
        window.resize(800, 600);
        window.show();
        OpenHome(window);
        // The download waits beside the message loop: look at the window while it runs.
        bool seenDownloading = false, seenProgress = false;
        QTimer watcher;
        watcher.setInterval(5);
        QObject::connect(&watcher, &QTimer::timeout, [&] {
            if (!window.Downloading()) return;
            seenDownloading = true;
            seenProgress = window.ProgressForm() && window.ProgressForm()->isVisible();
        });
        watcher.start();
        Click(window, "tool");
        ASSERT_TRUE(ProcessUntil([&] { return !notices_.isEmpty(); }, 60000));
        watcher.stop();
        EXPECT_TRUE(seenDownloading);
        EXPECT_TRUE(seenProgress);
        EXPECT_FALSE(window.Downloading());
        EXPECT_EQ(notices_, QStringList{QStringLiteral("插件下载失败")});
        EXPECT_FALSE(window.ProgressForm()->isVisible());
        EXPECT_FALSE(std::filesystem::exists(folder / "朗峰Tool.exe"));
        // The endless body was cut near the size bound (socket buffers aside), the drip early.
        EXPECT_LT(hostile.Sent(), endless ? std::size_t{16} << 20 : std::size_t{100});
    }
}

TEST_F(WebWindowsTest, OnlyATitleWithAUserSignsInAndTheTokensArrivalSendsTheCredit) {
    platform::InstallQtMessageLoop();
    platform::WindowHandle home = platform::kNoWindow;
    TKeshTopServices services = Services();
    services.setHomeWindow = [&](platform::WindowHandle window) { home = window; };
    {
        TfrmKeshTop window(std::move(services));
        window.show();
        OpenHome(window);
        ASSERT_NE(home, platform::kNoWindow);
        window.CreditTimer().stop();
        window.TitleChanged(QStringLiteral("首页"));
        EXPECT_EQ(window.WebUser(), "tester");
        EXPECT_FALSE(window.CreditTimer().isActive());
        window.TitleChanged(QStringLiteral("U  someone "));
        EXPECT_EQ(window.WebUser(), "someone");
        EXPECT_TRUE(window.CreditTimer().isActive());
        window.TitleChanged(QStringLiteral("plain"));
        EXPECT_EQ(window.WebUser(), "someone");
        platform::PostMessage(home, WM_WEB_TOKEN_ARRIVED);
        ASSERT_TRUE(ProcessUntil([&] { return credit_.count >= 0; }));
        EXPECT_EQ(credit_.user, "someone");
        EXPECT_EQ(credit_.count, 50);
    }
    EXPECT_EQ(home, platform::kNoWindow);  // the hub no longer posts to a destroyed window
}

TEST_F(WebWindowsTest, ObsoleteAddOnsAreDeletedOnlyAgainstAReceivedListAndOnlyInTheFolder) {
    const auto folder = root_ / "maz";
    for (const char* name : {"keep.exe", "old.exe", "notes.txt"}) webtest::WriteFile(folder / name, "x");
    webtest::WriteFile(root_ / "outside.exe", "x");
    std::filesystem::create_symlink(root_ / "outside.exe", folder / "link.exe");
    DeleteObsoleteAddOns(folder, "");
    EXPECT_TRUE(std::filesystem::exists(folder / "old.exe"));
    DeleteObsoleteAddOns(folder, "keep.exe,other.exe");
    EXPECT_TRUE(std::filesystem::exists(folder / "keep.exe"));
    EXPECT_FALSE(std::filesystem::exists(folder / "old.exe"));
    EXPECT_TRUE(std::filesystem::exists(folder / "notes.txt"));
    EXPECT_TRUE(std::filesystem::exists(root_ / "outside.exe"));
}

}  // namespace

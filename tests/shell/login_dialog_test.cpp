// Tests of the login dialog, offscreen.
#include "quote/shell/LoginDialog.h"

#include <QCheckBox>
#include <QElapsedTimer>
#include <QImage>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <cstdlib>
#include <filesystem>

#include "common/PackedStream.h"
#include "platform/IniFile.h"
#include "common/ClientMessages.h"
#include "shell/ShellTestSupport.h"

namespace {

using namespace velmora;
using namespace std::chrono_literals;

// Records what the dialog asks; answers the login with a set result and, when told, posts the
// phase messages as the hub's downloads would.
class FakeLoginHub : public ILoginHub {
public:
    void ApplyHttpProxy() override { calls.push_back("proxy"); }
    // Clears the abort mark first, so only an abort made while duringLogin runs turns the answer
    // into -6. The error code is handed out in either case.
    std::int64_t Login(const std::string& user, const std::string& password, std::int32_t& code) override {
        calls.push_back("login " + user + " " + password);
        aborted = false;
        if (duringLogin) duringLogin();
        code = errorCode;
        return aborted ? -6 : result;
    }
    void AbortLogin() override {
        calls.push_back("abort");
        aborted = true;
    }
    // The message is posted, not sent, so it reaches the dialog only once the dialog runs its
    // event loop to wait. The window is kept for the later phase, whose request does not name one.
    void RequestCodeTable(platform::WindowHandle window, bool paged) override {
        calls.push_back(paged ? "code table pages" : "code table");
        if (postPhases) platform::PostMessage(window, WM_CODE_TABLE_LOADED);
        dialogWindow = window;
        if (afterCodeTable) afterCodeTable();
    }
    void RequestCatalogFiles() override { calls.push_back("catalogs"); }
    // Answers with the second phase message only for a paged request, and to the window kept by
    // RequestCodeTable, which must therefore have been called before.
    void RequestRemainingBaseData(bool paged) override {
        calls.push_back(paged ? "rest pages" : "rest");
        if (postPhases && paged) platform::PostMessage(dialogWindow, WM_EX_RIGHTS_LOADED);
    }
    void RequestAddOnList() override { calls.push_back("add-ons"); }
    void RequestNewsList() override { calls.push_back("news"); }

    std::int64_t result = 4711;
    std::int32_t errorCode = 0;
    // Set to false, both phase messages stay away, and the dialog's waits can end only by a stop
    // or at their bounds.
    bool postPhases = true;
    bool aborted = false;
    platform::WindowHandle dialogWindow = platform::kNoWindow;
    // Runs inside Login, where a test can look at the dialog in the middle of a login or press its
    // button.
    std::function<void()> duringLogin;
    std::function<void()> afterCodeTable;
    // The requests in order. Tests compare the whole list, so a missing, extra or misplaced call
    // fails.
    std::vector<std::string> calls;
};

using Calls = std::vector<std::string>;

// Adds to the shell fixture the shared settings object and a fake hub, which is new for each test.
class LoginDialogTest : public shelltest::ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        config_ = common::CreateSetwellCenterObject();
    }
    void TearDown() override {
        // A successful login leaves the user number set; it is put back to 0 so that the next test
        // starts offline.
        config_->SetUserNumber(0);
        config_.reset();
        ShellTest::TearDown();
    }

    // Writes a packed code table that holds nothing but its date, which is all the decision about
    // the base data is tested on.
    void WriteCodeTable(std::int32_t date) {
        platform::Bytes bytes;
        platform::ByteWriter(bytes).I32(date);
        ASSERT_TRUE(common::PackStreamToFile(platform::MemoryStream(bytes), root_ / "System" / "CodeTable.dat",
                                             common::PackLevel::Default));
    }
    // Clicks "登录" and returns when the login handler has finished.
    void Login(TfrmLogin& dialog) {
        // The whole login runs inside the click below, its waits included, so hub callbacks and
        // timers fire before this helper returns.
        dialog.show();
        QTest::mouseClick(dialog.LoginButton(), Qt::LeftButton);
    }

    std::shared_ptr<common::IL2SetwellCenter> config_;
    FakeLoginHub hub_;
};

// The header picture "login.jpg" of the skin folder fills the top band; without it the dialog
// shows no empty band and its controls move up.
TEST_F(LoginDialogTest, TheHeaderPictureOrNoBandAtAll) {
    const std::filesystem::path folder = std::filesystem::path(config_->GetImageFolder());
    // Makes sure that the first dialog finds no picture, whatever the folder held before.
    std::filesystem::remove(folder / "login.jpg");
    {
        TfrmLogin dialog(nullptr, hub_);
        dialog.show();
        // Without the picture the height is 302 less the band's 139, that is 163, and the login
        // button moves up by the same 139, from 234 to 95.
        EXPECT_EQ(dialog.size(), QSize(392, 302 - 139));
        EXPECT_TRUE(dialog.LoginButton()->geometry().bottom() < dialog.height());
        EXPECT_EQ(dialog.LoginButton()->y(), 234 - 139);
    }
    std::filesystem::create_directories(folder);
    QImage picture(392, 139, QImage::Format_RGB32);
    picture.fill(QColor(0x20, 0x60, 0xC0));
    ASSERT_TRUE(picture.save(QString::fromStdString((folder / "login.jpg").string()), "JPG"));
    // A new dialog is made after the picture is saved; the one without the band is already gone.
    TfrmLogin dialog(nullptr, hub_);
    dialog.show();
    EXPECT_EQ(dialog.size(), QSize(392, 302));
    const QImage shown = dialog.grab().toImage();
    // The point is the middle of the 392 pixel width and lies well inside the 139 pixel band.
    const QColor top = shown.pixelColor(196, 60);
    // JPEG does not keep colours exactly, so the blue may differ by up to 15.
    EXPECT_LT(std::abs(top.blue() - 0xC0), 16) << top.name().toStdString();
    std::filesystem::remove(folder / "login.jpg");
}

TEST_F(LoginDialogTest, FailuresShowInRedBlinkingAndKeepTheDialogOpen) {
    struct Case {
        std::int64_t result;
        std::int32_t code;
        const char* text;
    };
    // The code appears in the text only for -5; the 1003 given with -4 is not shown. In the last
    // row the low 32 bits, read as signed, are -5 again.
    const Case cases[] = {
        {-5, 1017, "登录失败: 验证无效(1017)。"},
        {-4, 1003, "登录失败: 无法与行情主站建立连接，请检查网络设置。"},
        {-3, 0, "登录失败: 用户名密码错误或者您没有本产品的使用权限。"},
        {-1, 0, "登录失败: 重复登录。"},
        {0xFFFFFFFBll, 7, "登录失败: 验证无效(7)。"},  // only the low 32 bits decide
    };
    for (const auto& c : cases) {
        TfrmLogin dialog(nullptr, hub_);
        hub_.result = c.result;
        hub_.errorCode = c.code;
        Login(dialog);
        EXPECT_EQ(dialog.StatusText(), QString::fromUtf8(c.text));
        EXPECT_EQ(dialog.StatusColor(), QColor(Qt::red));
        EXPECT_TRUE(dialog.StatusBlinking());
        EXPECT_TRUE(dialog.isVisible());
        // The caption is back from the one it has during a login, so the user can try again.
        EXPECT_EQ(dialog.LoginButton()->text(), QStringLiteral("登录"));
        EXPECT_TRUE(dialog.CloseButton()->isEnabled());
        EXPECT_FALSE(config_->GetOnline());
    }
    // The configured account is sent, not the texts of the two disabled boxes.
    EXPECT_EQ(hub_.calls.at(1), "login tolam8361 583716");
}

TEST_F(LoginDialogTest, SuccessWithTodaysCodeTableSkipsTheBaseDataAndCloses) {
    // A table dated today makes the download needless, so the call list below has no code table,
    // catalogs or rest.
    WriteCodeTable(LocalToday());
    TfrmLogin dialog(nullptr, hub_);
    int loggedIn = 0;
    dialog.OnLoggedIn = [&] { ++loggedIn; };
    Login(dialog);
    EXPECT_EQ(hub_.calls, (Calls{"proxy", "login tolam8361 583716", "add-ons", "news"}));
    // The callback must run once per login, not once per finished step.
    EXPECT_EQ(loggedIn, 1);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_TRUE(config_->GetOnline());
}

TEST_F(LoginDialogTest, BaseDataDecisionFollowsTheCodeTableDateAndWeekday) {
    const auto file = root_ / "System" / "CodeTable.dat";
    EXPECT_TRUE(BaseDataInitNeeded(false, file, 20240610));  // missing
    std::filesystem::create_directories(root_ / "System");
    // Bytes that cannot be unpacked count like a missing file: the base data is needed.
    std::string garbage = "not packed";
    ASSERT_TRUE(platform::WriteFileAtomic(file, garbage.data(), garbage.size()));
    EXPECT_TRUE(BaseDataInitNeeded(false, file, 20240610));  // unreadable
    WriteCodeTable(20240607);                                 // a Friday
    struct Case {
        bool forced;
        std::int32_t today;
        bool needed;
    };
    // The file keeps the date 20240607 throughout and only the asking day changes. At the weekend
    // the differing date is accepted; on Monday the same table is too old.
    const Case cases[] = {
        {false, 20240607, false},  // dated today
        {true, 20240607, true},    // asked for
        {false, 20240608, false},  // Saturday
        {false, 20240609, false},  // Sunday
        {false, 20240610, true},   // Monday
        {false, 20240606, true},   // a table dated after today is not today's either
    };
    for (const auto& c : cases) EXPECT_EQ(BaseDataInitNeeded(c.forced, file, c.today), c.needed) << c.today;
}

TEST_F(LoginDialogTest, FastNetworkWaitsForTheCodeTableOnly) {
    TfrmLogin dialog(nullptr, hub_);  // no code table: the base data is fetched
    Login(dialog);
    // These requests are not paged, so the fake sends no second phase message, and the dialog must
    // get to the add-ons without it.
    EXPECT_EQ(hub_.calls,
              (Calls{"proxy", "login tolam8361 583716", "code table", "catalogs", "rest", "add-ons", "news"}));
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

TEST_F(LoginDialogTest, SlowNetworkFetchesInPagesAndWaitsForBothPhases) {
    // Switches the profile to the slow network, where the requests ask for pages.
    TUserProfile().SetNetMode(false);
    WriteCodeTable(LocalToday());
    TfrmLogin dialog(nullptr, hub_);
    // The checked box overrides today's table, which alone would have skipped the whole download.
    dialog.InitDataBox()->setChecked(true);  // asked for although the table is today's
    Login(dialog);
    EXPECT_EQ(hub_.calls, (Calls{"proxy", "login tolam8361 583716", "code table pages", "catalogs", "rest pages",
                                 "add-ons", "news"}));
}

TEST_F(LoginDialogTest, PhasesThatNeverComeEndTheWaitsAtTheirBounds) {
    TUserProfile().SetNetMode(false);
    hub_.postPhases = false;
    // Short bounds keep the test quick. The 150 ms lie above the first wait and below the second,
    // and the text about a slow network is absent after the first and there at the end.
    const TLoginWaits waits{100ms, 300ms, 150ms};
    TfrmLogin dialog(nullptr, hub_, waits);
    QElapsedTimer clock;
    qint64 catalogsAt = -1;
    QString statusAtCatalogs;
    // The clock starts when the code table has been requested, so the time of the login itself is
    // not measured.
    hub_.afterCodeTable = [&] { clock.start(); };
    QTimer probe;
    // Login blocks until the dialog is done, so a timer served by the dialog's own waiting loop
    // notes the moment. Only the first sighting of the catalogs call is kept.
    QObject::connect(&probe, &QTimer::timeout, [&] {
        if (catalogsAt < 0 && std::find(hub_.calls.begin(), hub_.calls.end(), "catalogs") != hub_.calls.end()) {
            catalogsAt = clock.elapsed();
            statusAtCatalogs = dialog.StatusText();
        }
    });
    probe.start(1);
    Login(dialog);
    const qint64 total = clock.elapsed();
    // The catalogs may be requested only after the first wait has run out; the 250 ms on top allow
    // for a busy machine.
    EXPECT_GE(catalogsAt, 100);
    EXPECT_LT(catalogsAt, 100 + 250);
    EXPECT_EQ(statusAtCatalogs, QStringLiteral("数据准备中，请稍候..."));
    // Both waits run one after the other, so at least 400 ms pass in all.
    EXPECT_GE(total, 100 + 300);
    EXPECT_LT(total, 100 + 300 + 500);
    EXPECT_EQ(dialog.StatusText(), QStringLiteral("目前网速稍慢，请稍候..."));
    // A phase that never reports does not fail the login: the dialog still closes as accepted.
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

TEST_F(LoginDialogTest, StopDuringTheLoginAbortsIt) {
    TfrmLogin dialog(nullptr, hub_);
    hub_.duringLogin = [&] {
        EXPECT_EQ(dialog.LoginButton()->text(), QStringLiteral("停止"));
        EXPECT_FALSE(dialog.CloseButton()->isEnabled());
        EXPECT_TRUE(dialog.LoginButton()->isEnabled());
        // The click runs the button's handler again inside the login still in progress. It calls
        // AbortLogin, which makes the outer Login return -6.
        QTest::mouseClick(dialog.LoginButton(), Qt::LeftButton);
    };
    Login(dialog);
    // The second proxy call comes from the stop click, which applies the proxy before it aborts.
    // Nothing is requested after the abort.
    EXPECT_EQ(hub_.calls, (Calls{"proxy", "login tolam8361 583716", "proxy", "abort"}));
    EXPECT_EQ(dialog.StatusText(), QStringLiteral("登录失败：用户中断。"));
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(dialog.LoginButton()->text(), QStringLiteral("登录"));
}

TEST_F(LoginDialogTest, StopDuringTheBaseDataEndsTheWaitAndStillCloses) {
    hub_.postPhases = false;
    TfrmLogin dialog(nullptr, hub_);
    hub_.afterCodeTable = [&] {
        // The click must come while the dialog waits, so it is queued for 20 ms later. The dialog
        // is the timer's context, so the click is dropped if the dialog is gone by then.
        QTimer::singleShot(20, &dialog, [&] { QTest::mouseClick(dialog.LoginButton(), Qt::LeftButton); });
    };
    QElapsedTimer clock;
    clock.start();
    Login(dialog);
    EXPECT_LT(clock.elapsed(), 60000);  // not the two-minute bound
    // The stop skips the catalogs and the rest, but the login had already succeeded, so the
    // add-ons and the news are still requested and the dialog is accepted.
    EXPECT_EQ(hub_.calls, (Calls{"proxy", "login tolam8361 583716", "code table", "proxy", "abort", "add-ons", "news"}));
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

TEST_F(LoginDialogTest, RegistrationPageCarriesTheSystemIdAsOneValue) {
    TfrmLogin dialog(nullptr, hub_);
    std::vector<std::string> opened;
    // Catches the address instead of opening a browser.
    dialog.OpenWebPage = [&](const std::string& address) { opened.push_back(address); };
    dialog.show();
    QTest::mouseClick(dialog.RegisterLink(), Qt::LeftButton);
    platform::IniFile ini(root_ / "System" / "Config.ini");
    // The value holds an ampersand and an equals sign, which unescaped would add a second
    // parameter to the address.
    ini.WriteString("Add", "Addr", "77&x=1");
    ASSERT_TRUE(ini.Save());
    // The same dialog is clicked again, so the id must be read from the file at each click. The
    // first click, with no id set, gives 1; this one gives the value with its signs as %26 and
    // %3D.
    QTest::mouseClick(dialog.RegisterLink(), Qt::LeftButton);
    EXPECT_EQ(opened, (std::vector<std::string>{"http://127.0.0.1:27580/register.faces?SysID=1",
                                                "http://127.0.0.1:27580/register.faces?SysID=77%26x%3D1"}));
}

}  // namespace

// The settings dialogs offscreen: the proxy table, the server list rules, the connection test
// against the simulated market server, the tools file and the system settings.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTcpServer>
#include <QTest>
#include <QTimer>
#include <fstream>
#include <sstream>

#include "common/Hintwisp.h"
#include "common/SetwellCenter.h"
#include "platform/Desktop.h"
#include "quote/hub/channel/TcpSocket.h"
#include "quote/hub/store/UserProfile.h"
#include "quote/shell/settings/ProxyConfigDialog.h"
#include "quote/shell/settings/SettingDialog.h"
#include "quote/shell/settings/ToolsDialog.h"
#include <QElapsedTimer>
#include <gtest/gtest.h>

#include "outside/TempRoot.h"
#include "shell/ShellTestSupport.h"
#include "tools/sim/MarketServer.h"

namespace {

using namespace velmora;

// Turns the plain UTF-8 pointers of the case tables into QString. QStringLiteral can't do this,
// since it takes only a literal written in place.
QString U(const char* utf8) { return QString::fromUtf8(utf8); }

using shelltest::ProcessUntil;

// The boxes a dialog showed, as "caption|text".
struct Boxes {
    // Boxes of every kind go into this one list in the order they appear, so comparing the whole
    // list also proves that no other box was shown.
    std::vector<std::string> shown;
    // Read at the moment a question is asked, so a test can change it after the dialog was built.
    bool answer = true;
    // The three functions keep a pointer to this object. It has to stay at its address and outlive
    // each dialog that was given them.
    TDialogPrompts Prompts() {
        TDialogPrompts p;
        p.inform = [this](const QString& c, const QString& t) { shown.push_back((c + "|" + t).toStdString()); };
        p.warn = [this](const QString& c, const QString& t) { shown.push_back((c + "|" + t).toStdString()); };
        p.ask = [this](const QString& c, const QString& t) {
            // A question is recorded before it is answered, so a refused question still leaves its
            // text in the list.
            shown.push_back((c + "|" + t).toStdString());
            return answer;
        };
        return p;
    }
};

// Gives each test a settings object with known values and a recorder for the boxes. The dialogs
// get the same object the test holds, so what OK stores can be read back through config_.
class SettingsTest : public TempRootTest {
protected:
    void SetUp() override {
        TempRootTest::SetUp();
        config_ = common::CreateSetwellCenterObject();
        config_->SetServerList({"sim=127.0.0.1:7709", "Backup=10.0.0.2:7709"});
        config_->SetServerIndex(0);
        // 4 is the stored number for "no proxy". It is not the position in the combo box, where
        // that choice is item 0.
        config_->SetProxyType(4);
        config_->SetProxyHost("");
        config_->SetProxyPort(0);
        config_->SetProxyUser("");
        config_->SetProxyPassword("");
        config_->SetProxyAuth(false);
    }

    std::shared_ptr<common::IL2SetwellCenter> config_;
    Boxes boxes_;
};

// Covers loading a stored type: the number selects the item, and the item decides which boxes are
// enabled. Stored authentication is then applied on top, so with type 4 the authentication box
// ends up disabled but checked.
TEST_F(SettingsTest, ProxyTypeTableSelectsTheItemAndEnablesTheBoxes) {
    struct Case {
        int stored;
        const char* item;
        bool address;
        bool auth;
    };
    // Numbers without an item of their own, here 5, 77 and -1, fall back to the "no proxy" item
    // with the address boxes disabled.
    const Case cases[] = {
        {4, "不使用代理", false, false}, {0, "HTTP 1.0/1.1", true, true}, {1, "SOCKS4", true, false},
        {2, "SOCKS4A", true, false},   {3, "SOCKS5", true, true},       {5, "不使用代理", false, false},
        {77, "不使用代理", false, false}, {-1, "不使用代理", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        config_->SetProxyType(c.stored);
        // User and password must both be non-empty here, because stored authentication without a
        // password is shown as unchecked.
        config_->SetProxyUser("u");
        config_->SetProxyPassword("p");
        config_->SetProxyAuth(true);
        TProxyConfigFrm dialog(nullptr, config_, boxes_.Prompts());
        EXPECT_EQ(dialog.ProxyTypeCombo()->currentText(), U(c.item));
        EXPECT_EQ(dialog.ProxyAddress()->isEnabled(), c.address);
        EXPECT_EQ(dialog.ProxyPort()->isEnabled(), c.address);
        EXPECT_EQ(dialog.NeedAuthor()->isEnabled(), c.auth);
        // Loading shows the stored authentication after the type rule ran...
        EXPECT_TRUE(dialog.NeedAuthor()->isChecked());
        EXPECT_TRUE(dialog.UserName()->isEnabled());
        // ...and choosing the type again applies the rule to the box.
        dialog.ProxyTypeCombo()->setCurrentIndex(dialog.ProxyTypeCombo()->currentIndex() == 0 ? 2 : 0);
        // The line above always moves to a different item, since a combo box reports no change
        // when its current index is set again. Items 0 and 2 both go without authentication, so
        // the check is cleared and the user name disabled whatever the stored type was.
        EXPECT_FALSE(dialog.NeedAuthor()->isChecked());
        EXPECT_FALSE(dialog.UserName()->isEnabled());
    }
    // Stored authentication without a password shows unchecked.
    config_->SetProxyType(0);
    // The user "u" and the authentication flag are still stored from the last pass of the loop, so
    // the missing password is the only reason for the box to be unchecked.
    config_->SetProxyPassword("");
    TProxyConfigFrm dialog(nullptr, config_, boxes_.Prompts());
    EXPECT_FALSE(dialog.NeedAuthor()->isChecked());
    EXPECT_FALSE(dialog.Password()->isEnabled());
}

// OK trims the texts and stores them even when no proxy is chosen. The authentication flag comes
// from the stored user and password, not from the check box.
TEST_F(SettingsTest, OkStoresTheProxyValuesWhateverTheTypeAndDerivesTheAuthFlag) {
    TProxyConfigFrm dialog(nullptr, config_, boxes_.Prompts());
    dialog.ProxyTypeCombo()->setCurrentIndex(0);  // 不使用代理
    // The blanks around the host, user and password are there to show the trimming: "  proxy.local
    // " is stored as "proxy.local".
    dialog.ProxyAddress()->setText("  proxy.local ");
    dialog.ProxyPort()->setValue(3128);
    dialog.UserName()->setText(" alice ");
    dialog.Password()->setText(" secret ");
    dialog.ServerCombo()->setCurrentIndex(1);
    dialog.OkClick();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(config_->GetProxyType(), 4);
    EXPECT_FALSE(config_->GetUseProxy());
    EXPECT_EQ(config_->GetProxyHost(), "proxy.local");
    EXPECT_EQ(config_->GetProxyPort(), 3128);
    EXPECT_EQ(config_->GetProxyUser(), "alice");
    EXPECT_EQ(config_->GetProxyPassword(), "secret");
    EXPECT_TRUE(config_->GetProxyAuth());  // both stored values present, box unchecked
    EXPECT_EQ(config_->GetServerIndex(), 1);

    TProxyConfigFrm socks(nullptr, config_, boxes_.Prompts());
    // Item 4 is SOCKS5, stored as 3. Item 0 was stored as 4 above, so item positions and stored
    // numbers must not be mixed.
    socks.ProxyTypeCombo()->setCurrentIndex(4);
    // Three blanks trim to an empty password, and with one of the two values empty the
    // authentication flag is stored as false.
    socks.Password()->setText("   ");
    socks.OkClick();
    EXPECT_EQ(config_->GetProxyType(), 3);
    EXPECT_TRUE(config_->GetUseProxy());
    EXPECT_FALSE(config_->GetProxyAuth());
}

TEST_F(SettingsTest, ServerListRulesOnTheDialogsPrivateCopy) {
    config_->SetServerList({"sim=127.0.0.1:7709", "Backup=10.0.0.2:7709", "nocolon=somewhere"});
    TProxyConfigFrm dialog(nullptr, config_, boxes_.Prompts());
    std::vector<std::array<const char*, 3>> answers;  // name, address, port typed into the server dialog
    int asked = 0;
    // Takes the place of running the server dialog: it fills the boxes and returns true, as if OK
    // had been pressed. The dialog's own check of its boxes is not run, which is how a port such
    // as "x" can reach ModifyClick.
    dialog.runServerInfo = [&](TfrmSetServerInfo& info) {
        ++asked;
        // Each click that opens the server dialog uses up one answer, so the list must hold one
        // for each expected opening; front() on an empty vector is undefined.
        const auto& a = answers.front();
        info.EditName()->setText(U(a[0]));
        info.EditAddr()->setText(U(a[1]));
        info.EditPort()->setText(U(a[2]));
        // Must stay after the last use of a, which refers to the element erased here.
        answers.erase(answers.begin());
        return true;
    };
    const std::string duplicate = "提示|行情主站的名称已经存在！";

    // Keeping one's own name is allowed; the port falls back to 80.
    dialog.ServerCombo()->setCurrentIndex(0);
    answers = {{" sim ", " 127.0.0.9 ", "x"}};
    dialog.ModifyClick();
    EXPECT_EQ(dialog.Servers()[0], "sim=127.0.0.9:80");
    // Renaming to another server's name is refused; letter case counts.
    answers = {{"Backup", "1.2.3.4", "1"}, {"backup", "1.2.3.4", "1"}};
    // Uses the first answer, "Backup", which is refused and leaves the entry as it was. The next
    // click uses "backup", which differs in case and is accepted.
    dialog.ModifyClick();
    EXPECT_EQ(boxes_.shown, std::vector<std::string>{duplicate});
    EXPECT_EQ(dialog.Servers()[0], "sim=127.0.0.9:80");
    dialog.ModifyClick();
    EXPECT_EQ(dialog.Servers()[0], "backup=1.2.3.4:1");
    EXPECT_EQ(dialog.ServerCombo()->itemText(0), QStringLiteral("backup"));
    // An entry without a colon is not offered for change.
    dialog.ServerCombo()->setCurrentIndex(2);
    // The count shows that the server dialog was not opened at all, rather than opened and its
    // result dropped.
    const int before = asked;
    dialog.ModifyClick();
    EXPECT_EQ(asked, before);

    // Adding: a duplicate name is refused, a new one goes to the end without moving the selection.
    boxes_.shown.clear();
    answers = {{"Backup", "5.5.5.5", "7000"}, {"New", "5.5.5.5", "7000"}};
    dialog.AddClick();
    EXPECT_EQ(boxes_.shown, std::vector<std::string>{duplicate});
    dialog.AddClick();
    EXPECT_EQ(dialog.Servers().back(), "New=5.5.5.5:7000");
    EXPECT_EQ(dialog.ServerCombo()->currentIndex(), 2);
    // The dialog's own list has four entries by now, while the settings still hold the three from
    // the start.
    EXPECT_EQ(config_->GetServerList().size(), 3u);  // nothing stored before OK

    // Removing asks, then selects the first; it stops at one server.
    boxes_.answer = false;
    dialog.RemoveClick();
    EXPECT_EQ(dialog.Servers().size(), 4u);
    // With yes as the answer each pass of the loop removes one server, from four down to one. With
    // no it would never end.
    boxes_.answer = true;
    while (dialog.Servers().size() > 1) dialog.RemoveClick();
    EXPECT_EQ(dialog.ServerCombo()->count(), 1);
    // Drops the questions recorded by the loop, so the empty list below proves that the last
    // server is kept without even asking.
    boxes_.shown.clear();
    dialog.RemoveClick();
    EXPECT_TRUE(boxes_.shown.empty());
    EXPECT_EQ(dialog.Servers().size(), 1u);
}

// Each refused case has one wrong box. It must show the message for that box, keep the dialog open
// and put the focus where the correction is needed.
TEST_F(SettingsTest, ServerPropertiesAreCheckedBeforeOk) {
    struct Case {
        const char *name, *address, *port;
        const char* box;  // nullptr: accepted
        int focused;      // 0 name, 1 address, 2 port
    };
    const Case cases[] = {
        {"  ", "1.2.3.4", "80", "请输入主站名称", 0},
        {"a", " ", "80", "请输入行情主站的地址", 1},
        {"a", "1.2.3.4", "abc", "请输入正确的服务端口", 2},
        {"a", "1.2.3.4", "0", "请输入正确的服务端口", 2},
        {"a", "1.2.3.4", "7709", nullptr, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name + std::string("/") + c.port);
        Boxes boxes;
        TfrmSetServerInfo info(nullptr, boxes.Prompts());
        info.show();
        // A widget has the focus only while its window is the active one, so the hasFocus check
        // below depends on this.
        QApplication::setActiveWindow(&info);
        info.EditName()->setText(U(c.name));
        info.EditAddr()->setText(U(c.address));
        info.EditPort()->setText(U(c.port));
        // Sets a known result first, so Accepted at the end can only come from the click on OK.
        info.setResult(QDialog::Rejected);
        QTest::mouseClick(info.OkButton(), Qt::LeftButton);
        if (!c.box) {
            EXPECT_TRUE(boxes.shown.empty());
            EXPECT_EQ(info.result(), QDialog::Accepted);
            // Leaves before the focus check, since the accepted case carries -1, which is no index
            // into the array below.
            continue;
        }
        EXPECT_EQ(boxes.shown, std::vector<std::string>{"提示|" + std::string(c.box)});
        EXPECT_TRUE(info.isVisible());
        // The order must match the numbers in Case::focused: name, address, port.
        QLineEdit* focus[] = {info.EditName(), info.EditAddr(), info.EditPort()};
        EXPECT_TRUE(focus[c.focused]->hasFocus());
    }
}

// The connection test, with the event loop still turning while it waits.
class ConnectionTestTest : public SettingsTest {
protected:
    // Runs the test of the first server against host:port; counts the timer ticks meanwhile.
    void RunTest(TProxyConfigFrm& dialog, int port, int limitMs = 10000) {
        // The dialog edits a copy of the server list, so the tests also store the address before
        // they build the dialog.
        config_->SetServerList({"sim=127.0.0.1:" + std::to_string(port)});
        ticks_ = 0;
        QTimer ticker;
        QObject::connect(&ticker, &QTimer::timeout, [this] { ++ticks_; });
        ticker.start(10);
        dialog.TestClick();
        // A test that fails at once may have shown its box before TestClick returns, so either
        // state is right here.
        EXPECT_TRUE(dialog.TestRunning() || !boxes_.shown.empty());
        // Waits for both the end of the test and a box. A run past the limit is not reported here
        // but shows up in the caller's comparison of the boxes.
        ProcessUntil([&] { return !dialog.TestRunning() && !boxes_.shown.empty(); }, limitMs);
    }
    int ticks_ = 0;
};

TEST_F(ConnectionTestTest, GreetingMeansSuccess) {
    sim::MarketServer market;
    config_->SetServerList({"sim=127.0.0.1:" + std::to_string(market.Port())});
    TProxyConfigFrm dialog(nullptr, config_, boxes_.Prompts());
    RunTest(dialog, market.Port());
    EXPECT_EQ(boxes_.shown, std::vector<std::string>{"提示|通讯连接正常"});
}

TEST_F(ConnectionTestTest, NoGreetingFailsAfterTheReadTimeoutWhileTheDialogKeepsWorking) {
    QTcpServer silent;  // accepts, never speaks
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost));
    config_->SetServerList({"sim=127.0.0.1:" + std::to_string(silent.serverPort())});
    TProxyConfigFrm dialog(nullptr, config_, boxes_.Prompts());
    // Replaces the default read time-out of 360 s, which would outlast the 10 s that RunTest
    // waits.
    dialog.SetTestTimes({5, 400});
    dialog.show();
    RunTest(dialog, silent.serverPort());
    EXPECT_EQ(boxes_.shown, std::vector<std::string>{"提示|无法与主站建立连接，请检查您的设置"});
    // The ticker fires every 10 ms, so more than ten ticks mean the loop kept turning for roughly
    // 100 ms or longer; a blocking wait would leave the count near zero.
    EXPECT_GT(ticks_, 10);  // the event loop turned during the wait
}

TEST_F(ConnectionTestTest, RefusedConnectionShowsItsErrorThenTheFailure) {
    // Listens just long enough to be given a free port, then closes, so that the connection to
    // that port is refused.
    QTcpServer closed;
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost));
    const int port = closed.serverPort();
    closed.close();
    config_->SetServerList({"sim=127.0.0.1:" + std::to_string(port)});
    TProxyConfigFrm dialog(nullptr, config_, boxes_.Prompts());
    RunTest(dialog, port);
    // Has to be an ASSERT, because the next two lines index into the list.
    ASSERT_EQ(boxes_.shown.size(), 2u);
    EXPECT_EQ(boxes_.shown[0], "错误|" + std::string(kNetworkConnectFailed));
    EXPECT_EQ(boxes_.shown[1], "提示|无法与主站建立连接，请检查您的设置");
}

TEST_F(ConnectionTestTest, ASecondClickStopsTheWaitAndNothingIsReported) {
    QTcpServer silent;
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost));
    config_->SetServerList({"sim=127.0.0.1:" + std::to_string(silent.serverPort())});
    // The long default time-out is kept on purpose: within this short test only the second click
    // can end the wait.
    TProxyConfigFrm dialog(nullptr, config_, boxes_.Prompts());  // read time-out of 360 s
    dialog.TestClick();
    EXPECT_TRUE(dialog.TestRunning());
    EXPECT_EQ(dialog.TestButton()->text(), U("停止测试"));
    // Lets the event loop run so that the test is under way when it is stopped.
    QTest::qWait(100);
    QTest::mouseClick(dialog.TestButton(), Qt::LeftButton);
    EXPECT_FALSE(dialog.TestRunning());
    EXPECT_EQ(dialog.TestButton()->text(), U("通讯测试"));
    // Gives a late result the chance to arrive; a stopped test must stay silent even then.
    QTest::qWait(100);
    EXPECT_TRUE(boxes_.shown.empty());
}

TEST_F(ConnectionTestTest, AServerWithoutColonFailsWithTheGeneralBoxOnly) {
    config_->SetServerList({"odd=nowhere"});
    TProxyConfigFrm dialog(nullptr, config_, boxes_.Prompts());
    // No event loop runs between the click and the check, so an address without a colon has to
    // fail inside TestClick itself, without the error box that a refused connection adds.
    dialog.TestClick();
    EXPECT_EQ(boxes_.shown, std::vector<std::string>{"提示|无法与主站建立连接，请检查您的设置"});
}

// Reads in binary mode, so line ends are compared exactly as written. A file that can't be opened
// gives an empty string.
std::string FileText(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST_F(SettingsTest, ToolsAreWrittenToTheFileAtOnce) {
    const auto file = root_ / "System" / "3rdPart.ini";
    // Removes the folder so that the check below proves the dialog's constructor creates it.
    std::filesystem::remove_all(root_ / "System");
    TfrmSetup3rd tools(nullptr, root_, boxes_.Prompts());
    EXPECT_TRUE(std::filesystem::is_directory(root_ / "System"));
    std::vector<std::array<const char*, 3>> answers;
    tools.runInfo = [&](Tfrm3rdInfo& info) {
        // With no answer left the information dialog counts as cancelled.
        if (answers.empty()) return false;
        info.EditName()->setText(U(answers.front()[0]));
        info.EditApp()->setText(U(answers.front()[1]));
        info.EditParam()->setText(U(answers.front()[2]));
        answers.erase(answers.begin());
        return true;
    };
    tools.show();
    answers = {{"交易", "/opt/trade/run", "-x 1"}, {"Chart", "/usr/bin/chart", ""}};
    tools.AddClick();
    tools.AddClick();
    // One section per tool, headed by its name and closed by a blank line. An empty parameter
    // still gets its key. No OK was pressed on the tools dialog, so each change is written at
    // once.
    EXPECT_EQ(FileText(file), "[交易]\nName=交易\nApp=/opt/trade/run\nParam=-x 1\n\n[Chart]\nName=Chart\nApp=/usr/bin/chart\nParam=\n");
    answers = {{"Chart", "/elsewhere", ""}};
    tools.AddClick();
    EXPECT_EQ(boxes_.shown, std::vector<std::string>{"提示|您输入的名称已经存在，请重新输入"});
    EXPECT_EQ(tools.Tools()->count(), 2);

    // Modify keeps the name (its box is disabled meanwhile) and rewrites the keys.
    tools.Tools()->setCurrentRow(1);
    bool nameLocked = false;
    // Replaces the function used for adding. It looks at the boxes while the dialog would be open,
    // which is the only time the name is locked.
    tools.runInfo = [&](Tfrm3rdInfo& info) {
        nameLocked = !info.EditName()->isEnabled();
        EXPECT_EQ(info.EditApp()->text(), QStringLiteral("/usr/bin/chart"));
        info.EditParam()->setText(QStringLiteral("--dark"));
        return true;
    };
    tools.ModifyClick();
    EXPECT_TRUE(nameLocked);
    // The same information dialog serves adding as well, so the name box has to be enabled again
    // afterwards.
    EXPECT_TRUE(tools.Info().EditName()->isEnabled());
    EXPECT_NE(FileText(file).find("Param=--dark"), std::string::npos);

    // Remove asks first.
    boxes_.shown.clear();
    boxes_.answer = false;
    // The question is answered with no, so both tools must still be listed.
    tools.RemoveClick();
    EXPECT_EQ(tools.Tools()->count(), 2);
    boxes_.answer = true;
    tools.RemoveClick();
    EXPECT_EQ(boxes_.shown.back(), "问题|确定要从列表中移除吗？");
    EXPECT_EQ(tools.Tools()->count(), 1);
    EXPECT_EQ(FileText(file).find("Chart"), std::string::npos);
    // The program shown belonged to the removed tool, so it is cleared although another tool is
    // still in the list.
    EXPECT_TRUE(tools.FileName()->text().isEmpty());

    // A new dialog lists what the file holds.
    TfrmSetup3rd again(nullptr, root_, boxes_.Prompts());
    again.show();
    ASSERT_EQ(again.Tools()->count(), 1);
    EXPECT_EQ(again.Tools()->item(0)->text(), U("交易"));
    // No row was chosen by the test: showing the dialog is enough to display the first tool's
    // program.
    EXPECT_EQ(again.FileName()->text(), QStringLiteral("/opt/trade/run"));
}

// The name is checked before the program. Both are missing at the first click, yet it gives only
// the name box, so the two failed clicks leave exactly two boxes.
TEST_F(SettingsTest, ToolInformationNeedsANameAndAProgram) {
    Tfrm3rdInfo info(nullptr, boxes_.Prompts());
    info.EditName()->setText(" ");
    info.OkClick();
    info.EditName()->setText("a");
    info.EditApp()->setText(" ");
    info.OkClick();
    EXPECT_EQ(boxes_.shown, (std::vector<std::string>{"提示|名称不能为空", "提示|程序不能为空"}));
    info.EditApp()->setText("/bin/true");
    info.OkClick();
    EXPECT_EQ(info.result(), QDialog::Accepted);
}

TEST_F(SettingsTest, SystemSettingsMirrorTheLevel2PreferenceAnd8183Placement) {
    // One dialog object serves every run below, so Run has to load the stored values afresh each
    // time.
    TfrmSetting setting(nullptr, config_);
    for (bool on : {true, false}) {
        config_->SetLevel2SH(on);
        // Stored as the opposite of the Level2 value, so swapping the two settings would be
        // noticed.
        TUserProfile().SetIsFlat8183(!on);
        // Run blocks until the dialog closes, so these steps are queued beforehand and carried out
        // by the event loop inside Run.
        QTimer::singleShot(0, [&] {
            EXPECT_EQ(setting.UseLevel2()->isChecked(), on);
            EXPECT_EQ(setting.Flat8183()->isChecked(), !on);
            EXPECT_EQ(setting.Popup8183()->isChecked(), on);
            setting.UseLevel2()->setChecked(!on);
            // Choosing the popup clears the flat choice, so the stored flag is false after both
            // passes, whichever value it started with.
            setting.Popup8183()->setChecked(true);
            QTest::keyClick(setting.HideKeyEdit(), Qt::Key_F5, Qt::ShiftModifier);
            setting.OkButton()->click();
        });
        // Both values go in as the current key and come back changed only on OK: Ctrl+Q goes in
        // and Shift+F5 comes out.
        std::uint16_t key = 'Q', modifiers = platform::kHotKeyControl;
        EXPECT_TRUE(setting.Run(key, modifiers));
        EXPECT_EQ(config_->GetLevel2SH(), !on);
        EXPECT_FALSE(TUserProfile().GetIsFlat8183());
        // The function keys are numbered in sequence, so F5 is four after F1.
        EXPECT_EQ(key, common::VK_F1 + 4);
        EXPECT_EQ(modifiers, platform::kHotKeyShift);
    }
    // Cancel keeps the key and stores nothing.
    QTimer::singleShot(0, [&] { setting.CancelButton()->click(); });
    std::uint16_t key = 'Q', modifiers = platform::kHotKeyControl;
    EXPECT_FALSE(setting.Run(key, modifiers));
    // Cancel leaves the caller's variable untouched.
    EXPECT_EQ(key, 'Q');
}

TEST_F(SettingsTest, HotKeysConvertBothWays) {
    struct Case {
        std::uint16_t key, modifiers;
        QKeyCombination combination;
    };
    // Letters and digits use their character code as the virtual key. Function keys count up from
    // F1, so F1 + 11 is F12.
    const Case cases[] = {
        {'Q', platform::kHotKeyControl, QKeyCombination(Qt::ControlModifier, Qt::Key_Q)},
        {'7', platform::kHotKeyAlt | platform::kHotKeyShift, QKeyCombination(Qt::AltModifier | Qt::ShiftModifier, Qt::Key_7)},
        {common::VK_F1 + 11, 0, QKeyCombination(Qt::Key_F12)},
        {common::VK_HOME, platform::kHotKeyControl | platform::kHotKeyAlt,
         QKeyCombination(Qt::ControlModifier | Qt::AltModifier, Qt::Key_Home)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(HotKeyCombination(c.key, c.modifiers), c.combination);
        // Starts from zero, so the values compared below must have been written by the conversion.
        std::uint16_t key = 0, modifiers = 0;
        ASSERT_TRUE(HotKeyOfCombination(c.combination, key, modifiers));
        EXPECT_EQ(key, c.key);
        EXPECT_EQ(modifiers, c.modifiers);
    }
    // Starts from 1 to show that a refused combination, here a modifier key by itself, leaves the
    // key as it was.
    std::uint16_t key = 1, modifiers = 1;
    EXPECT_FALSE(HotKeyOfCombination(QKeyCombination(Qt::Key_Meta), key, modifiers));
    EXPECT_EQ(key, 1);
}

}  // namespace

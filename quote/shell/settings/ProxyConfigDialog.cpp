// The communication settings dialog and the server properties dialog.
#include "quote/shell/settings/ProxyConfigDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <algorithm>
#include <cmath>

#include "platform/Paths.h"
#include "quote/shell/settings/ConnectionTest.h"
#include "platform/qt/Utf8Text.h"

namespace velmora {
namespace {

using platform::U;

// Lets the user edit the market-server list and the proxy with its login, and try a connection
// before saving. LoadSettings copies the configuration into the widgets and servers_; the modify,
// add and remove clicks change just those copies, and OkClick writes them back and saves. A row of
// servers_ and its item in the server combo share one index, so each edit must touch both.
// TestClick hands the current, perhaps unsaved, values to the connection test, whose result comes
// back through TestFinished on the dialog's thread. kProxyRows ties a combo position to its stored
// type and to the fields it enables.
struct ProxyRow {
    const char* item;
    int storedType;
    bool address;  // address and port enabled
    bool auth;     // "需要用户验证" enabled
};
// In combo order.
constexpr ProxyRow kProxyRows[] = {
    {"不使用代理", 4, false, false}, {"HTTP 1.0/1.1", 0, true, true}, {"SOCKS4", 1, true, false},
    {"SOCKS4A", 2, true, false},   {"SOCKS5", 3, true, true},
};
constexpr int kProxyRowCount = static_cast<int>(std::size(kProxyRows));

QLabel* Label(QWidget* parent, const char* text, int x, int y) {
    auto* label = new QLabel(U(text), parent);
    label->move(x, y);
    return label;
}

// Both helpers cut at the first '=': "A=host:8001" has the name "A" and the value "host:8001". A
// line without '=' is all name, and its value is empty, which SplitHostPort then rejects.
std::string NameOf(const std::string& line) { return line.substr(0, line.find('=')); }
std::string ValueOf(const std::string& line) {
    const auto eq = line.find('=');
    return eq == std::string::npos ? std::string() : line.substr(eq + 1);
}

}  // namespace

// Searches the table because stored types are not combo positions: stored 0 is item 1, stored 3 is
// item 4, and stored 4 is item 0.
int ProxyComboIndexOfType(int storedType) {
    for (int i = 0; i < kProxyRowCount; ++i)
        if (kProxyRows[i].storedType == storedType) return i;
    return 0;  // unknown values show as "不使用代理"
}

// The reverse lookup: item 3 gives stored type 2. An index outside the table, such as the -1 of a
// combo without a selection, gives ptNone.
int ProxyTypeOfComboIndex(int index) {
    return index >= 0 && index < kProxyRowCount ? kProxyRows[index].storedType : ptNone;
}

// --- TfrmSetServerInfo ------------------------------------------------------------------------

TfrmSetServerInfo::TfrmSetServerInfo(QWidget* parent, TDialogPrompts prompts)
    : QDialog(parent), prompts_(std::move(prompts)) {
    // An empty inform stands for the whole set being absent and replaces all three boxes, so a
    // caller supplies either all of them or none.
    if (!prompts_.inform) prompts_ = TDialogPrompts::Defaults(nullptr);  // no owner window
    setWindowTitle(U("主站属性"));
    setFixedSize(328, 109);
    Label(this, "行情主站名称：", 10, 12);
    Label(this, "行情主站地址：", 10, 42);
    Label(this, "服务端口：", 10, 72);
    editName_ = new QLineEdit(this);
    editName_->setGeometry(110, 8, 200, 22);
    editAddr_ = new QLineEdit(this);
    editAddr_->setGeometry(110, 38, 200, 22);
    editPort_ = new QLineEdit(this);
    editPort_->setGeometry(110, 68, 80, 22);
    button1_ = new QPushButton(U("确定"), this);
    button1_->setGeometry(200, 68, 55, 24);
    button2_ = new QPushButton(U("取消"), this);
    button2_->setGeometry(262, 68, 55, 24);
    button1_->setDefault(true);
    connect(button1_, &QPushButton::clicked, this, [this] { Button1Click(); });
    connect(button2_, &QPushButton::clicked, this, &QDialog::reject);
}

void TfrmSetServerInfo::Button1Click() {
    // Returns void, so "return refuse(...)" both reports the field and leaves the click with the
    // dialog still open. The checks below run from top to bottom, and only the first failing field
    // is reported.
    const auto refuse = [this](QLineEdit* box, const char* text) {
        box->setFocus();
        prompts_.inform(U("提示"), U(text));
    };
    if (editName_->text().trimmed().isEmpty()) return refuse(editName_, "请输入主站名称");
    if (editAddr_->text().trimmed().isEmpty()) return refuse(editAddr_, "请输入行情主站的地址");
    // With 0 as the fallback, an empty text, "abc" and a typed "0" are all refused by one
    // comparison.
    if (IntOfText(editPort_->text(), 0) == 0) return refuse(editPort_, "请输入正确的服务端口");
    accept();
}

// --- TProxyConfigFrm --------------------------------------------------------------------------

TProxyConfigFrm::TProxyConfigFrm(QWidget* parent, std::shared_ptr<common::IL2SetwellCenter> config,
                                 TDialogPrompts prompts)
    : QDialog(parent), config_(std::move(config)), prompts_(std::move(prompts)) {
    // As in the properties dialog, an empty inform replaces all three boxes; here they are owned
    // by this window.
    if (!prompts_.inform) prompts_ = TDialogPrompts::Defaults(this);
    // Has two owners, the unique_ptr and the Qt parent. The member is destroyed before the QDialog
    // base, and its destructor takes it off the parent's child list, so it is deleted once.
    serverInfo_ = std::make_unique<TfrmSetServerInfo>(this);
    runServerInfo = [](TfrmSetServerInfo& dialog) { return dialog.exec() == QDialog::Accepted; };
    setWindowTitle(U("通讯设置"));
    setFixedSize(335, 280);

    auto* servers = new QGroupBox(U("主站设置"), this);
    servers->setGeometry(8, 4, 319, 82);
    Label(servers, "主站：", 10, 24);
    comboServers_ = new QComboBox(servers);
    comboServers_->setGeometry(50, 20, 258, 22);
    auto* btnModify = new QPushButton(U("修改"), servers);
    btnModify->setGeometry(110, 50, 60, 24);
    auto* btnAdd = new QPushButton(U("增加"), servers);
    btnAdd->setGeometry(178, 50, 60, 24);
    auto* btnRemove = new QPushButton(U("删除"), servers);
    btnRemove->setGeometry(246, 50, 60, 24);
    // These three buttons have no member pointers; their object names are the way to find them
    // from outside, through findChild.
    btnModify->setObjectName(QStringLiteral("btnModify"));
    btnAdd->setObjectName(QStringLiteral("btnAdd"));
    btnRemove->setObjectName(QStringLiteral("btnRemove"));

    auto* proxy = new QGroupBox(U("代理服务器设置"), this);
    proxy->setGeometry(8, 92, 319, 146);
    Label(proxy, "类型:", 10, 24);
    comboProxyType_ = new QComboBox(proxy);
    comboProxyType_->setGeometry(60, 20, 248, 22);
    // Filled in table order, which makes the combo index a valid index into kProxyRows. The first
    // item added becomes current, so the combo stands at 0 before LoadSettings runs.
    for (const auto& row : kProxyRows) comboProxyType_->addItem(U(row.item));
    Label(proxy, "地址: ", 10, 54);
    edtServerAddr_ = new QLineEdit(proxy);
    edtServerAddr_->setGeometry(60, 50, 140, 22);
    Label(proxy, "端口: ", 210, 54);
    edtServerPort_ = new QSpinBox(proxy);
    edtServerPort_->setGeometry(245, 50, 63, 22);
    // setValue clamps to this range, so a configured port of 70000 would show as 65530.
    edtServerPort_->setRange(0, 65530);
    edtServerPort_->setButtonSymbols(QAbstractSpinBox::NoButtons);
    chkNeedAuthor_ = new QCheckBox(U("需要用户验证"), proxy);
    chkNeedAuthor_->setGeometry(60, 78, 200, 20);
    Label(proxy, "用户名:", 10, 112);
    edtUsername_ = new QLineEdit(proxy);
    edtUsername_->setGeometry(60, 108, 100, 22);
    Label(proxy, "密码:", 168, 112);
    edtPassword_ = new QLineEdit(proxy);
    edtPassword_->setGeometry(208, 108, 100, 22);
    edtPassword_->setEchoMode(QLineEdit::Password);

    btnTest_ = new QPushButton(U("通讯测试"), this);
    btnTest_->setGeometry(8, 248, 80, 26);
    btnOK_ = new QPushButton(U("确认"), this);
    btnOK_->setGeometry(177, 248, 70, 26);
    btnCancel_ = new QPushButton(U("放弃"), this);
    btnCancel_->setGeometry(257, 248, 70, 26);

    connect(comboProxyType_, &QComboBox::currentIndexChanged, this, [this] { ProxyTypeChanged(); });
    // Connected to clicked, which user action emits and setChecked does not. Code that sets the
    // box itself must update the login fields too.
    connect(chkNeedAuthor_, &QCheckBox::clicked, this, [this] { NeedAuthorClicked(); });
    connect(btnModify, &QPushButton::clicked, this, [this] { ModifyClick(); });
    connect(btnAdd, &QPushButton::clicked, this, [this] { AddClick(); });
    connect(btnRemove, &QPushButton::clicked, this, [this] { RemoveClick(); });
    connect(btnTest_, &QPushButton::clicked, this, [this] { TestClick(); });
    connect(btnOK_, &QPushButton::clicked, this, [this] { OkClick(); });
    connect(btnCancel_, &QPushButton::clicked, this, &QDialog::reject);

    // The dialog is also the context object of the test: the result is queued to its thread, so
    // TestFinished may touch widgets.
    test_ = std::make_unique<TConnectionTest>(this, [this](const TConnectionTest::Result& result) {
        TestFinished(result.connected, result.greeted, result.errorText);
    });

    // The folder gets its closing slash before the comparison, so that a missing slash alone does
    // not count as a different folder. This comes before LoadSettings reads the configuration.
    std::string programFolder = platform::RootFolder().string();
    if (programFolder.empty() || programFolder.back() != '/') programFolder += '/';
    if (config_->GetAppFolder() != programFolder) config_->SetAppFolder(programFolder);
    LoadSettings();
}

// Ends the test first, while the dialog's members and widgets still exist; the test's destructor
// stops the run and joins its thread. The definition stands here because TConnectionTest is only
// forward-declared in the header.
TProxyConfigFrm::~TProxyConfigFrm() { test_.reset(); }

bool TProxyConfigFrm::TestRunning() const { return test_ && test_->Running(); }

void TProxyConfigFrm::LoadSettings() {
    edtServerAddr_->setText(QString::fromStdString(config_->GetProxyHost()));
    edtServerPort_->setValue(config_->GetProxyPort());
    edtUsername_->setText(QString::fromStdString(config_->GetProxyUser()));
    edtPassword_->setText(QString::fromStdString(config_->GetProxyPassword()));
    const int index = ProxyComboIndexOfType(config_->GetProxyType());
    // setCurrentIndex emits currentIndexChanged only on a real change. When the stored type is
    // already the current item, as with "no proxy" on a fresh dialog, the handler is called
    // directly so that the fields still get their enabled state.
    if (comboProxyType_->currentIndex() == index) {
        ProxyTypeChanged();
    } else {
        comboProxyType_->setCurrentIndex(index);
    }
    // Must follow the type selection, because ProxyTypeChanged can clear the check box. A stored
    // login counts only when the flag is set and both user and password are non-empty.
    const bool auth = config_->GetProxyAuth() && !config_->GetProxyUser().empty() && !config_->GetProxyPassword().empty();
    chkNeedAuthor_->setChecked(auth);
    edtUsername_->setEnabled(auth);
    edtPassword_->setEnabled(auth);
    servers_ = config_->GetServerList();
    comboServers_->clear();
    for (const auto& line : servers_) comboServers_->addItem(QString::fromStdString(NameOf(line)));
    comboServers_->setCurrentIndex(config_->GetServerIndex());
}

void TProxyConfigFrm::ProxyTypeChanged() {
    // The clamp maps an index of -1 to row 0, the row without a proxy.
    const ProxyRow& row = kProxyRows[std::clamp(comboProxyType_->currentIndex(), 0, kProxyRowCount - 1)];
    edtServerAddr_->setEnabled(row.address);
    edtServerPort_->setEnabled(row.address);
    chkNeedAuthor_->setEnabled(row.auth);
    // Unchecking by code emits no clicked signal, so NeedAuthorClicked is called below to bring
    // the user and password fields in line. Their texts are kept, only disabled.
    if (!row.auth) chkNeedAuthor_->setChecked(false);
    NeedAuthorClicked();
}

void TProxyConfigFrm::NeedAuthorClicked() {
    const bool on = chkNeedAuthor_->isChecked();
    edtUsername_->setEnabled(on);
    edtPassword_->setEnabled(on);
}

// Compares names exactly, including case, and returns the first match. ModifyClick and AddClick
// use it to keep names in the list unique.
int TProxyConfigFrm::IndexOfName(const std::string& name) const {
    for (std::size_t i = 0; i < servers_.size(); ++i)
        if (NameOf(servers_[i]) == name) return static_cast<int>(i);
    return -1;
}

void TProxyConfigFrm::ModifyClick() {
    const int selected = comboServers_->currentIndex();
    if (selected < 0 || selected >= static_cast<int>(servers_.size())) return;
    const std::string& line = servers_[static_cast<std::size_t>(selected)];
    std::string host;
    int port = 80;
    // A line whose value has no colon cannot be split into address and port; the click then ends
    // without opening the dialog.
    if (!SplitHostPort(ValueOf(line), host, port)) return;
    serverInfo_->EditName()->setText(QString::fromStdString(NameOf(line)));
    serverInfo_->EditAddr()->setText(QString::fromStdString(host));
    serverInfo_->EditPort()->setText(QString::number(port));
    if (!runServerInfo(*serverInfo_)) return;
    // Button1Click has already refused texts that are not numbers, so the fallback of 80 matters
    // only when a replaced runServerInfo accepts without that check.
    port = IntOfText(serverInfo_->EditPort()->text(), 80);
    const std::string name = serverInfo_->EditName()->text().trimmed().toStdString();
    const int existing = IndexOfName(name);
    // Finding the edited row itself is no clash, so the address or port can change while the name
    // stays.
    if (existing >= 0 && existing != selected) {
        prompts_.inform(U("提示"), U("行情主站的名称已经存在！"));
        return;
    }
    // Rebuilds the line in the form LoadSettings reads, for example "A=host:8001", and then
    // renames the combo item at the same index.
    servers_[static_cast<std::size_t>(selected)] =
        name + "=" + serverInfo_->EditAddr()->text().trimmed().toStdString() + ":" + std::to_string(port);
    comboServers_->setItemText(selected, QString::fromStdString(name));
    comboServers_->setCurrentIndex(selected);
}

void TProxyConfigFrm::AddClick() {
    // The properties dialog is kept between uses, so the values of the previous modify or add must
    // be cleared.
    serverInfo_->EditName()->clear();
    serverInfo_->EditAddr()->clear();
    serverInfo_->EditPort()->clear();
    if (!runServerInfo(*serverInfo_)) return;
    const int port = IntOfText(serverInfo_->EditPort()->text(), 80);
    const std::string name = serverInfo_->EditName()->text().trimmed().toStdString();
    if (IndexOfName(name) >= 0) {
        prompts_.inform(U("提示"), U("行情主站的名称已经存在！"));
        return;
    }
    // Appended at the end of both the list and the combo, so existing indexes stay valid. The
    // selection does not move to the new server.
    servers_.push_back(name + "=" + serverInfo_->EditAddr()->text().trimmed().toStdString() + ":" +
                       std::to_string(port));
    comboServers_->addItem(QString::fromStdString(name));
}

void TProxyConfigFrm::RemoveClick() {
    const int selected = comboServers_->currentIndex();
    // The last remaining server cannot be removed. The range check also guards the erase below
    // against an index of -1.
    if (servers_.size() < 2 || selected < 0 || selected >= static_cast<int>(servers_.size())) return;
    if (!prompts_.ask(U("提示"), U("确实要删除行情主站啊？"))) return;
    servers_.erase(servers_.begin() + selected);
    comboServers_->removeItem(selected);
    comboServers_->setCurrentIndex(0);
}

// Copies the whole dialog state into the configuration, then saves once. Until here the edits live
// only in the widgets and servers_.
void TProxyConfigFrm::OkClick() {
    config_->SetServerIndex(comboServers_->currentIndex());
    config_->SetProxyHost(edtServerAddr_->text().trimmed().toStdString());
    config_->SetProxyPort(edtServerPort_->value());
    config_->SetProxyUser(edtUsername_->text().trimmed().toStdString());
    config_->SetProxyPassword(edtPassword_->text().trimmed().toStdString());
    // Reads back the user and password just set, so it must come after both setters. The flag
    // follows from the two texts being non-empty.
    config_->SetProxyAuth(!config_->GetProxyUser().empty() && !config_->GetProxyPassword().empty());
    config_->SetProxyType(ProxyTypeOfComboIndex(comboProxyType_->currentIndex()));
    // Item 0 is the row without a proxy; each later item means that one is used.
    config_->SetUseProxy(comboProxyType_->currentIndex() > 0);
    config_->SetServerList(servers_);
    config_->SaveConfig();
    // accept does not pass through reject, so the running test has to be stopped here as well;
    // otherwise its result box could appear after the dialog has closed.
    test_->Stop();
    accept();
}

void TProxyConfigFrm::reject() {
    test_->Stop();
    QDialog::reject();
}

void TProxyConfigFrm::TestClick() {
    if (test_->Running()) {  // a second click stops the running test
        // A stopped test delivers no result, so TestFinished will not run and the caption has to
        // be restored here.
        test_->Stop();
        btnTest_->setText(U("通讯测试"));
        return;
    }
    TProxySettings proxy;
    const int index = comboProxyType_->currentIndex();
    // The proxy is taken from the widgets, not from the configuration, so settings can be tried
    // before OK. The table's types run from 0 to 4 and fit the byte.
    proxy.type = static_cast<std::uint8_t>(ProxyTypeOfComboIndex(index));
    proxy.useProxy = index > 0;
    if (proxy.useProxy) {
        proxy.host = edtServerAddr_->text().trimmed().toStdString();
        proxy.port = edtServerPort_->value();
    }
    proxy.authenticate = chkNeedAuthor_->isChecked();
    if (proxy.authenticate) {
        proxy.user = edtUsername_->text().toStdString();
        proxy.password = edtPassword_->text().toStdString();
    }
    // Nothing to connect to is reported like a failed test; the empty error text leaves just the
    // general warning.
    if (servers_.empty()) return TestFinished(false, false, {});
    const int selected = comboServers_->currentIndex();
    // Without a valid selection the first server is tested; the empty list was handled above, so
    // row 0 exists.
    const std::string& line = servers_[selected >= 0 && selected < static_cast<int>(servers_.size())
                                           ? static_cast<std::size_t>(selected)
                                           : 0];
    std::string host;
    int port = 80;
    if (!SplitHostPort(ValueOf(line), host, port)) return TestFinished(false, false, {});
    btnTest_->setText(U("停止测试"));
    // Returns at once, and the worker reports later. With the default limits the connection may
    // take 60 seconds and the greeting 360000 ms, which is 6 minutes.
    test_->Start(host, port, proxy, testTimes_.connectSeconds, testTimes_.readTimeoutMs);
}

// Success means that the greeting header arrived, not merely that the connection opened. A failed
// connection with an error text shows that text first and the general warning after it; a server
// that connects but sends no greeting gets the general warning alone.
void TProxyConfigFrm::TestFinished(bool connected, bool greeted, const std::string& errorText) {
    btnTest_->setText(U("通讯测试"));
    if (!connected && !errorText.empty()) prompts_.warn(U("错误"), QString::fromStdString(errorText));
    if (greeted) {
        prompts_.inform(U("提示"), U("通讯连接正常"));
    } else {
        prompts_.warn(U("提示"), U("无法与主站建立连接，请检查您的设置"));
    }
}

}  // namespace velmora

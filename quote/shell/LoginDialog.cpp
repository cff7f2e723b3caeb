// The login dialog.
#include "quote/shell/LoginDialog.h"

#include <time.h>

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDesktopServices>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QUrl>
#include <thread>

#include "common/PackedStream.h"
#include "quote/shell/PictureFile.h"
#include "platform/Bytes.h"
#include "platform/Desktop.h"
#include "platform/IniFile.h"
#include "platform/Paths.h"
#include "quote/hub/TimeUtil.h"
#include "common/ClientMessages.h"

namespace velmora {
namespace {

using namespace std::chrono;
using common::ProgramSetting;

// Logs in through the hub, fetches the base data if it is out of date and closes the dialog as
// accepted. LoginClick does all this in one long call, while message pumping keeps the window
// responsive. Clicks and hub messages handled inside that pumping report back through stop_,
// phase1_ and phase2_, which the outer call tests between its steps. The login button's caption is
// part of the state: while it shows anything but the login caption, a click means stop. Until
// LoginClick has finished, busy_ keeps the dialog from being closed.
const QColor kNavy(0, 0, 128);
const QColor kRed(255, 0, 0);
constexpr int kBlinkMs = 400;

QString LoginCaption() { return QStringLiteral("登录"); }

QPushButton* MakeLink(QWidget* parent, const QString& text, const QString& color) {
    auto* link = new QPushButton(text, parent);
    link->setFlat(true);
    link->setCursor(Qt::PointingHandCursor);
    link->setStyleSheet(QStringLiteral("QPushButton { border: none; color: %1; text-decoration: underline; }").arg(color));
    return link;
}

// The failure text of a login result, or nothing when the login counts as successful.
QString FailureText(bool stopped, std::int64_t result, std::int32_t errorCode) {
    if (stopped) return QStringLiteral("登录失败：用户中断。");
    // A result of 4294967291, for example, has the low bits of -5 and is reported as a failed
    // verification.
    switch (static_cast<std::int32_t>(result)) {  // the low 32 bits decide
        case -5: return QStringLiteral("登录失败: 验证无效(%1)。").arg(errorCode);
        case -4: return QStringLiteral("登录失败: 无法与行情主站建立连接，请检查网络设置。");
        case -3: return QStringLiteral("登录失败: 用户名密码错误或者您没有本产品的使用权限。");
        case -1: return QStringLiteral("登录失败: 重复登录。");
        default: return {};
    }
}

}  // namespace

// Packs the local date into one number in the form YYYYMMDD: tm_year 124, tm_mon 2 and tm_mday 5
// give 20240000 + 300 + 5 = 20240305. BaseDataInitNeeded compares it with the date in the code
// table, so both must keep this form.
std::int32_t LocalToday() {
    const time_t now = time(nullptr);
    tm local{};
    localtime_r(&now, &local);
    return (local.tm_year + 1900) * 10000 + (local.tm_mon + 1) * 100 + local.tm_mday;
}

// Decides by the date that opens the packed code table. A table that can't be loaded or is too
// short for a date needs a new download, on a weekend too. A table dated today is kept.
bool BaseDataInitNeeded(bool forced, const std::filesystem::path& codeTableFile, std::int32_t today) {
    if (forced) return true;
    platform::MemoryStream plain;
    if (!common::LoadPackedFile(codeTableFile, plain)) return true;
    platform::ByteReader reader(plain.Data());
    const std::int32_t tableDate = reader.I32();
    if (!reader.Ok()) return true;
    if (tableDate == today) return false;
    const weekday day{TTimeUtil::YmdToDate(today)};
    // Reached only with a table of another date: on a Wednesday yesterday's table is replaced,
    // while on a Saturday or Sunday it stays in use.
    return day != Saturday && day != Sunday;
}

TfrmLogin::TfrmLogin(QWidget* owner, ILoginHub& hub, TLoginWaits waits)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                         Qt::WindowCloseButtonHint),
      hub_(hub),
      waits_(waits),
      config_(common::CreateSetwellCenterObject()),
      profile_(std::make_unique<TUserProfile>()) {
    setWindowTitle(QStringLiteral("登录服务器"));
    setFixedSize(392, 302);

    image_ = new QLabel(this);
    image_->setGeometry(0, 0, 392, 139);
    page_ = new QWidget(this);
    page_->setGeometry(0, 139, 392, 88);
    auto* userLabel = new QLabel(QStringLiteral("用户名"), page_);
    userLabel->setGeometry(70, 10, 50, 22);
    edtUserName_ = new QLineEdit(QStringLiteral("guest"), page_);
    edtUserName_->setGeometry(125, 10, 180, 22);
    auto* passwordLabel = new QLabel(QStringLiteral("密  码"), page_);
    passwordLabel->setGeometry(70, 38, 50, 22);
    edtPassword_ = new QLineEdit(QStringLiteral("password"), page_);
    edtPassword_->setEchoMode(QLineEdit::Password);
    edtPassword_->setGeometry(125, 38, 180, 22);
    chkInitData_ = new QCheckBox(QStringLiteral("重新初始化数据"), page_);
    chkInitData_->setGeometry(125, 64, 150, 22);

    lblSetProxy_ = MakeLink(this, QStringLiteral("通讯设置"), QStringLiteral("navy"));
    lblSetProxy_->setGeometry(20, 236, 70, 24);
    lblNewUser_ = MakeLink(this, QStringLiteral("免费注册"), QStringLiteral("red"));
    lblNewUser_->setGeometry(302, 236, 70, 24);
    btnLogin_ = new QPushButton(LoginCaption(), this);
    btnLogin_->setGeometry(115, 234, 75, 28);
    btnLogin_->setDefault(true);
    btnClose_ = new QPushButton(QStringLiteral("取消"), this);
    btnClose_->setGeometry(205, 234, 75, 28);
    panStatus_ = new QLabel(QStringLiteral("等待用户登录"), this);
    panStatus_->setGeometry(0, 276, 392, 26);
    panStatus_->setFrameShape(QFrame::StyledPanel);
    panStatus_->setIndent(6);

    // Controls of the design that stay hidden.
    boxServerList_ = new QComboBox(this);
    chkRemember_ = new QCheckBox(QStringLiteral("记住密码"), this);
    lblGetPass_ = MakeLink(this, QStringLiteral("忘记密码"), QStringLiteral("navy"));
    guestButton_ = new QPushButton(QStringLiteral("游客登录"), this);
    rbZorv_ = new QRadioButton(QStringLiteral("澜石风格"), this);
    rbDOS_ = new QRadioButton(QStringLiteral("传统风格"), this);
    chkNetMode_ = new QCheckBox(QStringLiteral("高速网络"), this);
    chkNetMode_->setToolTip(QStringLiteral("如果初始化速度慢,单击前面的小框取消选择"));
    for (QWidget* hidden : std::initializer_list<QWidget*>{boxServerList_, chkRemember_, lblGetPass_, guestButton_,
                                                            rbZorv_, rbDOS_, chkNetMode_})
        hidden->hide();

    connect(btnLogin_, &QPushButton::clicked, this, [this] { LoginClick(); });
    connect(guestButton_, &QPushButton::clicked, this, [this] { LoginClick(); });
    connect(btnClose_, &QPushButton::clicked, this, [this] { close(); });
    connect(lblNewUser_, &QPushButton::clicked, this, [this] { NewUserClick(); });
    connect(lblSetProxy_, &QPushButton::clicked, this, [this] { SetProxyClick(); });
    blinkTimer_.setInterval(kBlinkMs);
    connect(&blinkTimer_, &QTimer::timeout, this, [this] {
        blinkOn_ = !blinkOn_;
        QPalette palette = panStatus_->palette();
        // In the off phase the text takes the window's background colour and so disappears; the
        // label keeps its text and size.
        palette.setColor(QPalette::WindowText, blinkOn_ ? statusColor_ : palette.color(QPalette::Window));
        panStatus_->setPalette(palette);
    });

    OpenWebPage = [this](const std::string& address) {
        const std::string target =
            address.empty() ? config_->GetProgramSetting(ProgramSetting::HomePageURL) : address;
        QDesktopServices::openUrl(QUrl(QString::fromStdString(target)));
    };

    // Creation.
    config_->SetBaseHost(config_->GetProgramSetting(ProgramSetting::DefaultMarketHost));
    config_->ApplyBaseHost();
    chkRemember_->setChecked(false);
    // LoginClick takes the account from the program settings and does not read these two boxes, so
    // they accept no input.
    edtUserName_->setEnabled(false);
    edtPassword_->setEnabled(false);
    rbDOS_->setChecked(config_->GetClassicStyle());
    rbZorv_->setChecked(!config_->GetClassicStyle());
    rbDOS_->setChecked(false);
    rbZorv_->setChecked(true);
    LoadServerList();
    stop_ = false;
    const auto picture = platform::ResolvePath(config_->GetImageFolder(), "login.jpg");
    const QPixmap header = PictureFile(picture);
    if (!header.isNull()) {
        image_->setPixmap(header);
    } else {
        // No picture: no empty grey band either; the dialog closes up without it.
        const int band = image_->height();
        image_->hide();
        // Only direct children move, since the fields inside page_ travel with it. With the band
        // of 139, page_ goes from 139 to 0, the login button from 234 to 95, and the dialog
        // shrinks from 302 to 163.
        for (QWidget* child : findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
            if (child != image_ && child->y() >= band) child->move(child->x(), child->y() - band);
        setFixedSize(width(), height() - band);
    }
    fastNetwork_ = profile_->GetNetMode();
    chkNetMode_->setChecked(fastNetwork_);
    statusColor_ = panStatus_->palette().color(QPalette::WindowText);
    Register();
}

TfrmLogin::~TfrmLogin() { Unregister(); }

// Called for messages to this window; it only raises the flags that WaitForPhase watches, so the
// work goes on in InitBaseData and not here.
platform::LResult TfrmLogin::HandleMessage(std::uint32_t msg, platform::WParam, platform::LParam) {
    if (msg == WM_CODE_TABLE_LOADED) phase1_ = true;
    if (msg == WM_EX_RIGHTS_LOADED) phase2_ = true;
    return 0;
}

QString TfrmLogin::StatusText() const { return panStatus_->text(); }
QColor TfrmLogin::StatusColor() const { return statusColor_; }

// Sets the text and its colour; red text blinks, and any other colour stops the blinking. Starting
// with blinkOn_ true means a new text is visible at first and is hidden at the first tick.
void TfrmLogin::ShowStatus(const QString& text, const QColor& color) {
    statusColor_ = color;
    blinkOn_ = true;
    panStatus_->setText(text);
    QPalette palette = panStatus_->palette();
    palette.setColor(QPalette::WindowText, color);
    panStatus_->setPalette(palette);
    if (color == kRed) {
        blinkTimer_.start();
    } else {
        blinkTimer_.stop();
    }
    // Lets the new text be painted while LoginClick still holds the thread. Clicks are handled
    // here as well, so StopLogin can run before this call returns.
    platform::PumpMessages();
}

void TfrmLogin::DisableControls() {
    // The login button is left out because it serves as the stop button during the login.
    for (QWidget* w : std::initializer_list<QWidget*>{lblSetProxy_, lblNewUser_, btnClose_, page_, guestButton_})
        w->setEnabled(false);
}

void TfrmLogin::EnableControls() {
    for (QWidget* w : std::initializer_list<QWidget*>{lblSetProxy_, lblNewUser_, btnClose_, page_, guestButton_})
        w->setEnabled(true);
    btnLogin_->setEnabled(true);
}

void TfrmLogin::LoadServerList() {
    const std::vector<std::string> lines = config_->GetServerList();
    // The entry is the part before the equals sign; a line without one is added whole, because
    // find then returns npos.
    for (const auto& line : lines) boxServerList_->addItem(QString::fromStdString(line.substr(0, line.find('='))));
    // A stored index beyond the list falls back to the first server: index 5 with three lines
    // becomes 0.
    if (config_->GetServerIndex() >= static_cast<int>(lines.size())) config_->SetServerIndex(0);
    boxServerList_->setCurrentIndex(config_->GetServerIndex());
}

std::int64_t TfrmLogin::DoLogin(const std::string& user, const std::string& password) {
    config_->SetServerIndex(boxServerList_->currentIndex());
    return hub_.Login(user, password, errorCode_);
}

// Runs from a click handled while an earlier LoginClick is still in progress. It leaves busy_ set;
// the outer call clears that once it has seen stop_ and come to its end.
void TfrmLogin::StopLogin() {
    hub_.AbortLogin();
    stop_ = true;
    EnableControls();
    btnLogin_->setText(LoginCaption());
    ShowStatus({}, kNavy);
}

void TfrmLogin::LoginClick() {
    const std::string user = config_->GetProgramSetting(ProgramSetting::LoginAccountName);
    const std::string password = config_->GetProgramSetting(ProgramSetting::LoginAccountPassword);
    config_->SetServerIndex(boxServerList_->currentIndex());
    hub_.ApplyHttpProxy();

    if (btnLogin_->text() != LoginCaption()) {  // a login or initialisation runs: this is a stop
        StopLogin();
        return;
    }

    stop_ = false;
    // The flags and the new caption must be set before ShowStatus, which pumps messages: a second
    // click arriving there then counts as a stop and not as another login.
    busy_ = true;
    btnLogin_->setText(QStringLiteral("停止"));
    DisableControls();
    ShowStatus(QStringLiteral("正在登录..."), kNavy);
    if (!platform::IsInternetConnected()) platform::DialInternet(Handle());

    const std::int64_t result = DoLogin(user, password);
    const QString failure = FailureText(stop_, result, errorCode_);
    if (!failure.isEmpty()) {
        ShowStatus(failure, kRed);
        btnLogin_->setText(LoginCaption());
        EnableControls();
        busy_ = false;
        return;
    }

    config_->SetUserName(user);
    config_->SetPassword(password);
    // The full 64-bit result is kept as the user number, although only its low 32 bits were tested
    // for failure.
    config_->SetUserNumber(result);
    ShowStatus(QStringLiteral("正在下载数据，请稍等..."), kNavy);
    if (config_->GetOnline()) {
        const auto codeTable = platform::ResolvePath(config_->GetAppFolder(), "System\\CodeTable.dat");
        // The check box forces a new download even when the table is current.
        if (BaseDataInitNeeded(chkInitData_->isChecked(), codeTable, LocalToday())) InitBaseData();
        hub_.RequestAddOnList();
    }
    hub_.RequestNewsList();
    if (OnLoggedIn) OnLoggedIn();
    busy_ = false;
    accept();
}

// Pumps messages until the flag is set, the time bound has passed or the user stops. The flag is
// taken by reference because HandleMessage changes it during the pumping; a copy would never
// change. The caller isn't told which of the three ended the wait and must test stop_ itself.
void TfrmLogin::WaitForPhase(const bool& flag, milliseconds bound, const std::function<void(milliseconds)>& each) {
    const auto start = steady_clock::now();
    while (!flag) {
        platform::PumpMessages();
        const auto waited = duration_cast<milliseconds>(steady_clock::now() - start);
        if (each) each(waited);
        if (waited > bound || stop_) return;
        // The short sleep keeps the loop from using a whole processor core.
        std::this_thread::sleep_for(milliseconds(1));
    }
}

void TfrmLogin::InitBaseData() {
    // Both flags are cleared before the requests, so that a message from an earlier run can't end
    // the new waits at once.
    phase1_ = false;
    phase2_ = false;
    ShowStatus(QStringLiteral("正在初始化数据..."), kNavy);
    hub_.RequestCodeTable(Handle(), !fastNetwork_);
    WaitForPhase(phase1_, waits_.phase1);
    // Only a stop ends the method here; when the time bound runs out, the remaining requests are
    // still sent.
    if (stop_) return;

    ShowStatus(QStringLiteral("数据准备中，请稍候..."), kNavy);
    hub_.RequestCatalogFiles();
    hub_.RequestRemainingBaseData(!fastNetwork_);
    // In fast network mode the second phase isn't waited for, and the login goes on while its data
    // may still be arriving.
    if (fastNetwork_) return;

    bool noticeShown = false;
    try {
        // The callback runs on every pass of the wait, so noticeShown keeps the slow-network text
        // from being set again each time.
        WaitForPhase(phase2_, waits_.phase2, [&](milliseconds waited) {
            if (!noticeShown && waited > waits_.slowNotice) {
                noticeShown = true;
                ShowStatus(QStringLiteral("目前网速稍慢，请稍候..."), kNavy);
            }
        });
    } catch (...) {
        // The slow wait ends silently on any error.
    }
}

void TfrmLogin::NewUserClick() {
    const auto configFile = platform::ResolvePath(config_->GetAppFolder(), "System\\Config.ini");
    std::string systemId = platform::IniFile(configFile).ReadString("Add", "Addr");
    if (systemId.empty()) systemId = config_->GetProgramSetting(ProgramSetting::DefaultSystemId);
    // The id comes from a file: it is sent as one query value, whatever it holds.
    const QByteArray id = QUrl::toPercentEncoding(QString::fromStdString(systemId));
    const std::string address =
        config_->GetProgramSetting(ProgramSetting::RegisterPageURL) + "?SysID=" + id.toStdString();
    if (OpenWebPage) OpenWebPage(address);
}

void TfrmLogin::SetProxyClick() {
    if (ShowCommunicationSettings && ShowCommunicationSettings(this)) {
        // LoadServerList appends to the box, so the old entries must go first.
        boxServerList_->clear();
        LoadServerList();
    }
}

void TfrmLogin::closeEvent(QCloseEvent* event) {
    if (busy_) {  // the login in progress ends first: stop it with the stop button
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

// The Escape key comes here without a close event, so the check in closeEvent is needed here too.
void TfrmLogin::reject() {
    if (busy_) return;
    QDialog::reject();
}

// Both accept and reject end here, so the settings are saved after a login as well as after a
// cancel.
void TfrmLogin::done(int result) {
    config_->SetClassicStyle(false);
    config_->SaveConfig();
    QDialog::done(result);
}

}  // namespace velmora

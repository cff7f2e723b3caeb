// The web-quote home window: its link rules, add-on programs and the hourly usage credit.
#include "quote/shell/web/KeshTopWindow.h"

#include <QFile>
#include <QMessageBox>
#include <QProcess>
#include <QProgressBar>
#include <QUrl>
#include <QVBoxLayout>
#include <algorithm>

#include "common/SetwellCenter.h"
#include "common/ClientMessages.h"
#include "platform/IniFile.h"
#include "platform/Paths.h"
#include "quote/hub/HubServices.h"
#include "quote/hub/info/WebService.h"
#include "quote/shell/ControlCenter.h"
#include "quote/shell/DownloadProgress.h"
#include "quote/shell/SharedDownload.h"
#include "quote/shell/browser/BrowserHost.h"
#include "quote/shell/web/AddOnSignature.h"
#include "quote/shell/web/WebLinkRules.h"

namespace velmora {

namespace {

constexpr std::string_view kAddOnSuffix = ".exe";

std::string Trimmed(std::string_view text) {
    while (!text.empty() && static_cast<unsigned char>(text.front()) <= ' ') text.remove_prefix(1);
    while (!text.empty() && static_cast<unsigned char>(text.back()) <= ' ') text.remove_suffix(1);
    return std::string(text);
}

std::vector<std::string> SplitList(const std::string& list) {
    std::vector<std::string> entries;
    std::size_t start = 0;
    while (start <= list.size()) {
        const std::size_t comma = list.find(',', start);
        std::string entry = Trimmed(std::string_view(list).substr(start, comma - start));
        if (!entry.empty()) entries.push_back(std::move(entry));
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    return entries;
}

// A process that ended but was not reaped yet (where nothing reaps orphans, it stays so) is not
// running: its state in /proc/<pid>/stat, after the command's closing parenthesis, is Z or X.
bool ProcessRunning(qint64 pid) {
    if (pid <= 0) return false;
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly)) return false;
    const QByteArray line = stat.readAll();
    const qsizetype close = line.lastIndexOf(')');
    if (close < 0 || close + 2 >= line.size()) return false;
    const char state = line.at(close + 2);
    return state != 'Z' && state != 'X';
}

void RemoveAddOn(const std::filesystem::path& program) {
    std::error_code error;
    std::filesystem::remove(program, error);
    std::filesystem::remove(std::filesystem::path(program.string() + ".sig"), error);
}

}  // namespace


TfrmKeshTop::TfrmKeshTop(TKeshTopServices services, QWidget* parent)
    : TfrmBaseMDI(parent), services_(std::move(services)) {
    setWindowTitle(QStringLiteral("首页"));
    browser_ = new TBrowserHost(this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(browser_);
    browser_->onBeforeNavigate = [this](const QUrl& url, bool& cancel) {
        BeforeNavigate(url.toString(QUrl::FullyEncoded).toStdString(), cancel);
    };
    browser_->onTitleChanged = [this](const QString& title) { TitleChanged(title); };
    creditTimer_.setInterval(kCreditInterval);
    connect(&creditTimer_, &QTimer::timeout, this, [this] {
        if (!WebUser().empty() && services_.requestWebToken) services_.requestWebToken();
    });
    if (services_.setHomeWindow) services_.setHomeWindow(Handle());
}

TfrmKeshTop::~TfrmKeshTop() {
    if (services_.setHomeWindow) services_.setHomeWindow(platform::kNoWindow);
    // A download running beside the message loop ends at once and finds the window gone.
    if (downloading_ && services_.downloader) services_.downloader->Disconnect();
    if (services_.addOnList) DeleteObsoleteAddOns(AddOnFolder(), services_.addOnList());
}

std::string TfrmKeshTop::GetAddress() const { return browser_->Url().toString().toStdString(); }

void TfrmKeshTop::Navigate(const std::string& address) { browser_->Navigate(QUrl(QString::fromStdString(address))); }

std::string TfrmKeshTop::WebUser() const {
    std::lock_guard lock(userLock_);
    return webUser_;
}

std::filesystem::path TfrmKeshTop::AddOnFolder() const { return services_.programFolder / "Data" / "Maz"; }

void TfrmKeshTop::BeforeNavigate(const std::string& url, bool& cancel) {
    const THomeLinkAction action = HomeLinkRule(url, services_.channelId);
    if (action.cancel) cancel = true;
    switch (action.kind) {
        case THomeLinkAction::Kind::IndexChart:
            if (services_.showIndexChart) services_.showIndexChart(action.security);
            break;
        case THomeLinkAction::Kind::OwnStocks:
            if (services_.toggleOwnStocks) services_.toggleOwnStocks();
            break;
        case THomeLinkAction::Kind::Login: {
            // Not from inside the navigation hook: the browser is still deciding on this one.
            const QUrl address(QString::fromStdString(action.address));
            QTimer::singleShot(0, this, [this, address] { browser_->Navigate(address); });
            break;
        }
        case THomeLinkAction::Kind::AddOn: {
            const std::string name = action.addOn;
            QTimer::singleShot(0, this, [this, name] { OpenAddOn(name); });
            break;
        }
        case THomeLinkAction::Kind::GoOn:
        case THomeLinkAction::Kind::Nothing:
            break;
    }
}

void TfrmKeshTop::TitleChanged(const QString& title) {
    if (!title.contains(QLatin1Char('U'))) return;
    {
        std::lock_guard lock(userLock_);
        webUser_ = title.mid(1).trimmed().toStdString();
    }
    if (!creditTimer_.isActive()) creditTimer_.start();
}

void TfrmKeshTop::PostCredit() {
    if (!services_.postWebCredit) return;
    // The hub percent-encodes every value of the credit query: the token goes to it plain.
    const std::string token = DecryptWebToken(services_.webToken ? services_.webToken() : std::string(),
                                              services_.tokenKey);
    const int hours = services_.uncreditedHours ? services_.uncreditedHours() : 0;
    services_.postWebCredit(token, WebUser(), hours * kCreditPerHour);
}

platform::LResult TfrmKeshTop::HandleMessage(std::uint32_t msg, platform::WParam wParam, platform::LParam lParam) {
    if (msg == WM_WEB_TOKEN_ARRIVED) {
        PostCredit();
        return 0;
    }
    return TfrmBaseMDI::HandleMessage(msg, wParam, lParam);
}

void TfrmKeshTop::OpenAddOn(const std::string& name) {
    if (!IsSafeAddOnName(name)) return;
    if (const auto running = started_.find(name); running != started_.end() && ProcessRunning(running->second)) {
        return;  // started already and still running: not a second time
    }
    std::error_code error;
    std::filesystem::create_directories(AddOnFolder(), error);
    const auto program = AddOnFolder() / (name + std::string(kAddOnSuffix));
    if (std::filesystem::exists(program, error)) {
        StartAddOn(name);
    } else {
        DownloadAddOn(name);
    }
}

void TfrmKeshTop::DownloadAddOn(const std::string& name) {
    if (downloading_ || !services_.downloader) return;
    downloading_ = true;
    // "正在下载" with its progress; its "取消" cuts the download.
    if (!progress_) progress_ = new TfrmDown(this, *services_.downloader);
    progress_->ProgressBar()->setValue(0);
    if (const QWidget* main = window()) progress_->move(main->geometry().center() - progress_->rect().center());
    progress_->show();
    const QPointer<TfrmKeshTop> self(this);
    const QPointer<TfrmDown> form(progress_);
    const auto shown = [form](std::int64_t expected, std::int64_t received) {
        if (form && expected > 0) form->ProgressBar()->setValue(static_cast<int>(std::min(received, expected) * 100 / expected));
    };
    // The program and its detached signature, through the download centre with the configured proxy.
    const std::string address =
        QUrl(QString::fromStdString(services_.addOnBase + name + std::string(kAddOnSuffix))).toString(QUrl::FullyEncoded).toStdString();
    const QByteArray program = BlockDownload(*services_.downloader, address, services_.httpConfig, shown);
    QByteArray signature;
    if (self && form && form->isVisible() && !program.isEmpty())
        signature = BlockDownload(*services_.downloader, address + ".sig", services_.httpConfig, shown);
    if (!self) return;  // the window closed meanwhile
    downloading_ = false;
    const bool cancelled = !form || !form->isVisible();
    if (form) form->close();
    // A stopped or empty download saves nothing; a failed one is said.
    if (cancelled) return;
    if (program.isEmpty()) {
        if (services_.notify) services_.notify(QStringLiteral("插件下载失败"));
        return;
    }
    // Each file whole or not at all: a failed write leaves no half program behind.
    const auto file = AddOnFolder() / (name + std::string(kAddOnSuffix));
    if (!platform::WriteFileAtomic(file, program.constData(), static_cast<std::size_t>(program.size()))) return;
    if (!signature.isEmpty()) {
        std::filesystem::path sig = file;
        sig += ".sig";
        platform::WriteFileAtomic(sig, signature.constData(), static_cast<std::size_t>(signature.size()));
    }
    StartAddOn(name);
}

void TfrmKeshTop::StartAddOn(const std::string& name) {
    const auto program = AddOnFolder() / (name + std::string(kAddOnSuffix));
    std::error_code error;
    if (!std::filesystem::is_regular_file(program, error)) return;
    const common::TSignatureCheck check = common::VerifySignedFile(program, services_.publisherKey);
    if (check != common::TSignatureCheck::Good) {
        // Only a publisher's program runs; a file that fails is not kept to be tried again.
        if (check == common::TSignatureCheck::BadSignature || check == common::TSignatureCheck::NoSignature)
            RemoveAddOn(program);
        if (services_.notify) services_.notify(QString::fromStdString(AddOnCheckText(check)));
        return;
    }
    std::filesystem::permissions(program, std::filesystem::perms::owner_exec, std::filesystem::perm_options::add,
                                 error);
    qint64 pid = 0;
    // Started directly, without a shell, in its own folder.
    if (QProcess::startDetached(QString::fromStdString(program.string()), {},
                                QString::fromStdString(AddOnFolder().string()), &pid))
        started_[name] = pid;
}

void DeleteObsoleteAddOns(const std::filesystem::path& folder, const std::string& list) {
    const std::vector<std::string> entries = SplitList(list);
    if (entries.empty()) return;
    std::error_code error;
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        if (!it->is_regular_file(error) || it->is_symlink(error)) continue;
        const std::string file = it->path().filename().string();
        if (file.size() <= kAddOnSuffix.size() || !file.ends_with(kAddOnSuffix)) continue;
        const std::string stem = file.substr(0, file.size() - kAddOnSuffix.size());
        const bool listed = std::any_of(entries.begin(), entries.end(),
                                        [&](const std::string& entry) { return entry.find(stem) != std::string::npos; });
        if (!listed) RemoveAddOn(it->path());
    }
}

void RegisterWebWindows(TControlCenter& center) {
    const auto creator = [&center]() -> QWidget* {
        auto config = common::CreateSetwellCenterObject();
        using common::ProgramSetting;
        TKeshTopServices services;
        services.showIndexChart = [&center](std::int64_t index) {
            center.Execute({.id = TCommandId::ShowSecurityChart, .code = index, .value = kMinuteMode});
        };
        services.toggleOwnStocks = [&center] { center.ToggleOwnStocks(); };
        services.requestWebToken = [] {
            ProgramHub().Web().RequestWebToken();
        };
        services.webToken = [] { return ProgramHub().Web().Token(); };
        services.uncreditedHours = [] { return ProgramHub().Web().CreditCount(); };
        services.postWebCredit = [](const std::string& token, const std::string& user, int count) {
            ProgramHub().Web().Request(TWebService::WebCredit, {token, user, count});
        };
        services.addOnList = [] { return ProgramHub().Web().AddOnList(); };
        services.setHomeWindow = [](platform::WindowHandle window) {
            ProgramHub().AddReceiver(WM_WEB_TOKEN_ARRIVED, window);
        };
        services.notify = [](const QString& text) {
            auto* box = new QMessageBox(QMessageBox::Warning, QStringLiteral("插件"), text);
            box->setAttribute(Qt::WA_DeleteOnClose);
            box->open();
        };
        services.programFolder = config->GetAppFolder();
        services.channelId = platform::IniFile(platform::ResolvePath(config->GetAppFolder(), "System\\Config.ini"))
                                 .ReadString("Add", "Addr");
        services.addOnBase = config->GetProgramSetting(ProgramSetting::AddOnHost) + "/updownfileA/files/";
        services.tokenKey = config->GetProgramSetting(ProgramSetting::WebTokenKey);
        // Add-ons come through the program's shared download centre and its proxy settings.
        services.downloader = &SharedBlockDownCenter();
        services.httpConfig = common::HttpConfigFrom(config);
        services.publisherKey = common::ReadPublicKeyFile(
            platform::ResolvePath(config->GetAppFolder(), config->GetProgramSetting(ProgramSetting::AddOnPublisherKey)));
        return new TfrmKeshTop(std::move(services));
    };
    center.SetViewCreator(cwtKeshIndex, creator);
    center.SetViewCreator(cwtCGDSIndex, creator);
}

}  // namespace velmora

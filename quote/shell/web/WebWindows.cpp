// The program's browser window, the simulated-trading windows and the my-information window.
#include "quote/shell/web/WebWindows.h"

#include <QPalette>
#include <QProgressBar>
#include <QTimer>
#include <QVBoxLayout>

#include "common/ClientMessages.h"
#include "quote/shell/browser/BrowserHost.h"
#include "quote/shell/info/NewsInfoWindow.h"

namespace velmora {

namespace {

// Shows web pages in dialogs that each embed a TBrowserHost. The form dialogs share
// FormPageSettings and FillWith, while the general browser window builds its own layout with a
// progress bar. For simulated trading the login window watches its browser for the workspace
// address, posts a message to the main window and closes; TSimulatedTrading owns both windows and
// picks the one to run. The account window opens its page with a POST request instead of a plain
// navigation.
constexpr const char* kLoginPath = "/Kesh/login.html";
constexpr const char* kWorkspacePath = "/Kesh/workspace.shtml";

// Trading and account pages: no border, no scroll bars, no text selection, keys to the page.
TBrowserSettings FormPageSettings() {
    TBrowserSettings settings;
    settings.scrollBars = false;
    settings.textSelection = false;
    return settings;
}

TBrowserHost* FillWith(QDialog& dialog, TBrowserSettings settings) {
    // The dialog is the browser's parent and deletes it, so the window only keeps a plain pointer.
    auto* browser = new TBrowserHost(&dialog, std::move(settings));
    browser->applicationKeys = false;
    auto* layout = new QVBoxLayout(&dialog);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(browser);
    return browser;
}

QUrl Address(const std::string& address) { return QUrl(QString::fromStdString(address)); }

}  // namespace

// --- Browser window ---------------------------------------------------------------------------

TfrmBrowserIE::TfrmBrowserIE(QWidget* owner) : QDialog(owner) {
    setWindowFlag(Qt::WindowMaximizeButtonHint);
    resize(805, 464);
    browser_ = new TBrowserHost(this);
    progress_ = new QProgressBar(this);
    progress_->setTextVisible(false);
    progress_->hide();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(browser_, 1);
    layout->addWidget(progress_);
    browser_->onProgress = [this](int percent) { ProgressChange(percent, 100); };
    // Needs the size set above: at 805 by 464 the window's own centre is (402, 231), so an owner
    // centred at (1000, 600) puts its corner at (598, 369).
    if (owner) move(owner->geometry().center() - rect().center());
}

void TfrmBrowserIE::ShowBrowserPage(const std::string& address, QWidget* owner) {
    TfrmBrowserIE window(owner);
    window.Navigate(address);
    window.setWindowTitle(QStringLiteral("澜石投资信息平台"));
    window.exec();
}

void TfrmBrowserIE::Navigate(const std::string& address) { browser_->Navigate(Address(address)); }

void TfrmBrowserIE::ProgressChange(int progress, int maximum) {
    // The maximum is set first because QProgressBar ignores a value outside its range. 40 of 100
    // shows the bar, 100 of 100 hides it.
    progress_->setMaximum(maximum);
    progress_->setValue(progress);
    progress_->setVisible(progress != maximum);
}

// --- Simulated trading ------------------------------------------------------------------------

TfrmMNJY::TfrmMNJY(std::string loginAddress, std::string workspaceAddress, platform::WindowHandle mainWindow,
                   QWidget* owner)
    : QDialog(owner), workspace_(std::move(workspaceAddress)) {
    setWindowTitle(QStringLiteral("模拟交易"));
    resize(427, 298);
    browser_ = FillWith(*this, FormPageSettings());
    browser_->onBeforeNavigate = [this, mainWindow](const QUrl& url, bool&) {
        // The navigation is not cancelled: the browser goes on to the workspace page, which is
        // what lets AtWorkspace() answer true the next time Open() asks.
        if (url == Address(workspace_)) {
            platform::PostMessage(mainWindow, WM_SIM_TRADE_WORKSPACE);
            // Closing waits for the event loop because this code runs inside the browser's
            // navigation callback. With the window as context, the call is dropped if the window
            // has been destroyed by then.
            QTimer::singleShot(0, this, [this] { close(); });
        }
    };
    browser_->Navigate(Address(loginAddress));
}

bool TfrmMNJY::AtWorkspace() const { return browser_->Url() == Address(workspace_); }

TfrmMNJYWork::TfrmMNJYWork(std::string workspaceAddress, QWidget* owner)
    : QDialog(owner), workspace_(std::move(workspaceAddress)) {
    setWindowTitle(QStringLiteral("模拟交易"));
    resize(954, 568);
    browser_ = FillWith(*this, FormPageSettings());
    browser_->Navigate(Address(workspace_));
}

void TfrmMNJYWork::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    browser_->Navigate(Address(workspace_));
}

TSimulatedTrading::TSimulatedTrading(std::string siteHost, platform::WindowHandle mainWindow)
    : host_(std::move(siteHost)), mainWindow_(mainWindow) {}

TSimulatedTrading::~TSimulatedTrading() = default;

void TSimulatedTrading::Create() {
    // Both windows get the same workspace address, this one to recognise it and the other to load
    // it. The paths start with a slash, so the host is expected without one at its end.
    if (!login_) login_ = std::make_unique<TfrmMNJY>(host_ + kLoginPath, host_ + kWorkspacePath, mainWindow_);
    if (!work_) work_ = std::make_unique<TfrmMNJYWork>(host_ + kWorkspacePath);
}

void TSimulatedTrading::Open() {
    Create();
    if (login_->AtWorkspace()) {
        work_->exec();
    } else {
        login_->exec();
    }
}

void TSimulatedTrading::WorkspaceReached() {
    Create();
    // Closed first so that the login dialog does not stay open behind the workspace, whose exec()
    // returns only when that window closes.
    login_->close();
    work_->exec();
}

// --- My information ---------------------------------------------------------------------------

TfrmChangePWD::TfrmChangePWD(std::string accountAddress, QWidget* owner)
    : QDialog(owner), account_(std::move(accountAddress)) {
    setWindowTitle(QStringLiteral("我的信息"));
    resize(420, 302);
    TBrowserSettings settings = FormPageSettings();
    settings.contextMenu = TBrowserSettings::ContextMenu::None;  // the host's, with nothing in it
    settings.styleSheet =
        NewsMineStyleSheet(font().family(), font().pointSize(), palette().color(QPalette::Inactive, QPalette::Window));
    browser_ = FillWith(*this, std::move(settings));
}

QByteArray TfrmChangePWD::PostBody(const std::string& userId, const std::string& productId) {
    return "UserID=" + QByteArray::fromStdString(userId).toBase64() +
           "&ProductUID=" + QByteArray::fromStdString(productId).toBase64();
}

void TfrmChangePWD::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Posted here and not in the constructor, because userId and productId are filled in after
    // construction. They must be set before the window is shown; each show posts their current
    // values again.
    browser_->NavigatePost(Address(account_), PostBody(userId, productId),
                           {{"Content-Type", "application/x-www-form-urlencoded"}});
}

}  // namespace velmora

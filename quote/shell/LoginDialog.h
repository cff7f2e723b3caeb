// The login dialog: account, server, proxy and the login's progress.
#pragma once

#include <QDialog>
#include <QTimer>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "common/SetwellCenter.h"
#include "platform/WindowMessages.h"
#include "quote/hub/store/UserProfile.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace velmora {

// What the login dialog asks of the hub.
class ILoginHub {
public:
    virtual ~ILoginHub() = default;
    // The HTTP channel takes the current proxy settings.
    virtual void ApplyHttpProxy() = 0;
    // Blocks, pumping window messages, until the login reply was handled; returns the session id.
    virtual std::int64_t Login(const std::string& userName, const std::string& password, std::int32_t& errorCode) = 0;
    // Cuts the connection and ends a waiting Login with -6.
    virtual void AbortLogin() = 0;
    // Base data, whole (fast network) or in pages. The code table's arrival posts 0x540 to `window`;
    // the last paged download posts 0x541 to the main window.
    virtual void RequestCodeTable(platform::WindowHandle window, bool paged) = 0;
    virtual void RequestCatalogFiles() = 0;
    // Finance, history names and ex-rights (whole: names, finance, ex-rights).
    virtual void RequestRemainingBaseData(bool paged) = 0;
    virtual void RequestAddOnList() = 0;
    virtual void RequestNewsList() = 0;
};

// How long the dialog waits for the two base-data phases after a login.
struct TLoginWaits {
    std::chrono::milliseconds phase1{std::chrono::seconds(120)};
    std::chrono::milliseconds phase2{std::chrono::seconds(180)};
    std::chrono::milliseconds slowNotice{std::chrono::seconds(10)};  // "目前网速稍慢" in the slow mode
};

// Whether the base data must be downloaded again after a login: when asked for; when the code
// table is missing or unreadable; when it is not dated `today` (yyyymmdd), unless today is a
// Saturday or Sunday.
bool BaseDataInitNeeded(bool forced, const std::filesystem::path& codeTableFile, std::int32_t today);
// Today's local date as yyyymmdd.
std::int32_t LocalToday();

// "登录服务器": logs in with the configured account through the hub, decides whether the base
// data must be fetched again and waits for it, showing each step in the status line; failures
// show in red and blinking and keep the dialog open. While a login runs the login button is the
// stop button.
class TfrmLogin : public QDialog, public platform::MessageReceiver {
public:
    TfrmLogin(QWidget* owner, ILoginHub& hub, TLoginWaits waits = {});
    ~TfrmLogin() override;

    // Runs after a finished login, before the dialog closes (the main window's home page).
    std::function<void()> OnLoggedIn;
    // Opens an address in the desktop's browser.
    std::function<void(const std::string& address)> OpenWebPage;
    // The communication settings dialog; true when the user confirmed it.
    std::function<bool(QWidget* owner)> ShowCommunicationSettings;

    platform::LResult HandleMessage(std::uint32_t msg, platform::WParam wParam, platform::LParam lParam) override;

    // What the user sees, for the tests.
    QString StatusText() const;
    QColor StatusColor() const;
    bool StatusBlinking() const { return blinkTimer_.isActive(); }
    QPushButton* LoginButton() const { return btnLogin_; }
    QPushButton* CloseButton() const { return btnClose_; }
    QPushButton* RegisterLink() const { return lblNewUser_; }
    QPushButton* ProxyLink() const { return lblSetProxy_; }
    QCheckBox* InitDataBox() const { return chkInitData_; }
    bool Busy() const { return busy_; }
    // Stops the login or data initialisation that runs, as the stop button does.
    void StopLogin();

protected:
    void closeEvent(QCloseEvent* event) override;
    void reject() override;
    // Every way of closing stores the classic style off and saves the configuration.
    void done(int result) override;

private:
    void LoginClick();
    std::int64_t DoLogin(const std::string& user, const std::string& password);
    void ShowStatus(const QString& text, const QColor& color);
    void DisableControls();
    void EnableControls();
    void LoadServerList();
    void InitBaseData();
    // Waits, pumping messages, until `flag` is set, `bound` has passed or the stop flag is set;
    // `each` runs on every turn with the time waited.
    void WaitForPhase(const bool& flag, std::chrono::milliseconds bound,
                      const std::function<void(std::chrono::milliseconds)>& each = {});
    void NewUserClick();
    void SetProxyClick();

    ILoginHub& hub_;
    TLoginWaits waits_;
    std::shared_ptr<common::IL2SetwellCenter> config_;
    std::unique_ptr<TUserProfile> profile_;
    bool fastNetwork_ = true;
    bool stop_ = false;
    bool phase1_ = false;
    bool phase2_ = false;
    bool busy_ = false;
    std::int32_t errorCode_ = 0;

    QLabel* image_;
    QLineEdit* edtUserName_;
    QLineEdit* edtPassword_;
    QCheckBox* chkInitData_;
    QPushButton* lblSetProxy_;
    QPushButton* lblNewUser_;
    QPushButton* btnLogin_;
    QPushButton* btnClose_;
    QLabel* panStatus_;
    QComboBox* boxServerList_;
    QCheckBox* chkRemember_;
    QPushButton* lblGetPass_;
    QPushButton* guestButton_;
    QRadioButton* rbZorv_;
    QRadioButton* rbDOS_;
    QCheckBox* chkNetMode_;
    QWidget* page_;
    QTimer blinkTimer_;
    bool blinkOn_ = true;
    QColor statusColor_;
};

}  // namespace velmora

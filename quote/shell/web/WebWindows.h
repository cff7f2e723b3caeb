// The program's browser window, the simulated-trading windows and the my-information window.
#pragma once

#include <QDialog>
#include <QUrl>
#include <memory>
#include <string>

#include "platform/WindowMessages.h"

class QProgressBar;

namespace velmora {

class TBrowserHost;

// "澜石投资信息平台": a page in a modal window with a progress bar at the bottom (hidden when
// idle). Requests of the page for a new window are not followed.
class TfrmBrowserIE : public QDialog {
public:
    explicit TfrmBrowserIE(QWidget* owner = nullptr);
    // Shows the page modally and frees the window afterwards.
    static void ShowBrowserPage(const std::string& address, QWidget* owner = nullptr);

    void Navigate(const std::string& address);
    void ProgressChange(int progress, int maximum);
    TBrowserHost& Browser() const { return *browser_; }
    QProgressBar& Progress() const { return *progress_; }
    bool Busy() const { return busy_; }

private:
    TBrowserHost* browser_;
    QProgressBar* progress_;
    bool busy_ = true;
};

// The simulated-trading login page; when the site leads to the workspace page the main window is
// told (0x2B12) and the login window closes.
class TfrmMNJY : public QDialog {
public:
    TfrmMNJY(std::string loginAddress, std::string workspaceAddress, platform::WindowHandle mainWindow,
             QWidget* owner = nullptr);
    TBrowserHost& Browser() const { return *browser_; }
    const std::string& WorkspaceAddress() const { return workspace_; }
    bool AtWorkspace() const;

private:
    TBrowserHost* browser_;
    std::string workspace_;
};

// The simulated-trading workspace page, loaded again each time the window shows.
class TfrmMNJYWork : public QDialog {
public:
    explicit TfrmMNJYWork(std::string workspaceAddress, QWidget* owner = nullptr);
    TBrowserHost& Browser() const { return *browser_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    TBrowserHost* browser_;
    std::string workspace_;
};

// "我的信息": the sign-on site's account page, reached by posting the session's identifiers.
class TfrmChangePWD : public QDialog {
public:
    explicit TfrmChangePWD(std::string accountAddress, QWidget* owner = nullptr);
    std::string userId;     // "x" of the login reply
    std::string productId;  // "xx" of the login reply
    TBrowserHost& Browser() const { return *browser_; }
    // "UserID=<Base64>&ProductUID=<Base64>".
    static QByteArray PostBody(const std::string& userId, const std::string& productId);

protected:
    void showEvent(QShowEvent* event) override;

private:
    TBrowserHost* browser_;
    std::string account_;
};

// The simulated-trading pair, created on first use and kept.
class TSimulatedTrading {
public:
    TSimulatedTrading(std::string siteHost, platform::WindowHandle mainWindow);
    ~TSimulatedTrading();
    // "模拟交易": the workspace when the login window already stands at it, otherwise the login.
    void Open();
    // 0x2B12: closes the login window and shows the workspace modally.
    void WorkspaceReached();
    TfrmMNJY* Login() const { return login_.get(); }
    TfrmMNJYWork* Workspace() const { return work_.get(); }

private:
    void Create();
    std::string host_;
    platform::WindowHandle mainWindow_;
    std::unique_ptr<TfrmMNJY> login_;
    std::unique_ptr<TfrmMNJYWork> work_;
};

}  // namespace velmora

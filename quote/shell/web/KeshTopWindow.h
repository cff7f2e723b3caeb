// The web-quote home window: its link rules, add-on programs and the hourly usage credit.
#pragma once

#include <QPointer>
#include <QTimer>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "common/download/HttpDownCenter.h"
#include "quote/shell/ViewBase.h"
#include "quote/shell/ViewServices.h"

namespace velmora {

class TBrowserHost;
class TfrmDown;

// What the home window asks of the rest of the program.
struct TKeshTopServices {
    std::function<void(std::int64_t index)> showIndexChart;  // minute chart of an index
    std::function<void()> toggleOwnStocks;
    std::function<void()> requestWebToken;
    std::function<std::string()> webToken;                   // Base64, DES-encrypted
    std::function<int()> uncreditedHours;
    std::function<void(const std::string& token, const std::string& user, int count)> postWebCredit;
    std::function<std::string()> addOnList;                  // "a.exe,b.exe", empty until received
    std::function<void(platform::WindowHandle)> setHomeWindow;
    std::function<void(const QString& text)> notify;         // a refused add-on
    std::filesystem::path programFolder;
    std::string channelId;     // "Addr" of [Add] in System\Config.ini
    std::string addOnBase;     // ends with "/": the add-on N is <base>N.exe, its signature N.exe.sig
    std::string tokenKey;      // 8 characters
    std::string publisherKey;  // PEM public key of the add-on publisher
    // Where add-ons are fetched: the program's shared blocking download centre (its bounds apply)
    // through the proxy of the communication settings. Without one no add-on is downloaded.
    common::THttpBlockDownCenter* downloader = nullptr;
    common::THttpConfigSource httpConfig;
};

// The product's web-quote home page: intercepts the page's special links (index charts, own
// stocks, the login page with the channel id, add-on programs), reads the signed-in web user
// from the page title and credits the usage hours every hour.
class TfrmKeshTop : public TfrmBaseMDI, public IWebPageView {
public:
    static constexpr int kCreditInterval = 3600000;  // ms
    static constexpr int kCreditPerHour = 25;

    explicit TfrmKeshTop(TKeshTopServices services, QWidget* parent = nullptr);
    ~TfrmKeshTop() override;

    std::string GetAddress() const override;
    void Navigate(const std::string& address) override;

    TBrowserHost& Browser() const { return *browser_; }
    QTimer& CreditTimer() { return creditTimer_; }
    std::string WebUser() const;
    bool Downloading() const { return downloading_; }
    // "正在下载" of the add-on downloads, once the first one started.
    TfrmDown* ProgressForm() const { return progress_; }
    std::filesystem::path AddOnFolder() const;

    // The page's navigation, by the link rules (the browser's hook).
    void BeforeNavigate(const std::string& url, bool& cancel);
    void TitleChanged(const QString& title);
    // A web token has arrived: the credit call for the uncredited hours.
    void PostCredit();

    platform::LResult HandleMessage(std::uint32_t msg, platform::WParam wParam, platform::LParam lParam) override;

private:
    void OpenAddOn(const std::string& name);
    // Blocks this call (not the message loop) until the program and its signature arrived.
    void DownloadAddOn(const std::string& name);
    void StartAddOn(const std::string& name);

    TKeshTopServices services_;
    TBrowserHost* browser_;
    QTimer creditTimer_;
    mutable std::mutex userLock_;  // the user is read by the credit call
    std::string webUser_;
    bool downloading_ = false;
    TfrmDown* progress_ = nullptr;  // a child of this window
    std::map<std::string, qint64> started_;  // add-on name -> process id
};

// Deletes the "*.exe" files directly in `folder` that no entry of `list` (comma-separated
// "name.exe") names; nothing at all for an empty list, which may just not have arrived.
void DeleteObsoleteAddOns(const std::filesystem::path& folder, const std::string& list);

class TControlCenter;
// The home window as the command hub's web view (both web kinds), served by the program's hub.
void RegisterWebWindows(TControlCenter& center);

}  // namespace velmora

// Interface of the configuration centre: settings, account, servers and installation values.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Export.h"

namespace common {

// Values of the installation that the program reads as settings rather than building them in:
// the account the login sends, the web token's key, web addresses and texts the program shows.
// Each has a default in the configuration centre and may be given in its file.
enum class ProgramSetting {
    LoginAccountName,
    LoginAccountPassword,  // a secret: never logged or shown; the program never writes it
    WebTokenKey,           // a secret: 8 characters
    DefaultMarketHost,     // "host" or "host:port"
    HomePageURL,
    RegisterPageURL,       // ends in "/register.faces"
    DefaultSystemId,
    ExchangeInfoURL,
    BrandAddressText,      // the product's web address in capitals, shown in the status line
    AboutCopyrightLine,
    AboutTelephoneLine,
    AboutEmailLine,
    WebInfoHost,           // web hosts: scheme and host, without a trailing "/"
    ExpertChatHost,
    ForumHost,
    HelpArchiveHost,
    ContestURL,
    BrokerTradeProgram,    // relative to the program folder
    AddOnHost,             // add-on directory server: scheme and host, without a trailing "/"
    WebProductHost,        // web token and credit server: scheme and host, without a trailing "/"
    AddOnPublisherKey,     // PEM public key file of the add-on publisher, relative to the program folder
    SimTradeHost,          // simulated-trading site: scheme and host, without a trailing "/"
    SignOnHost,            // sign-on site: scheme and host, without a trailing "/"
    UpdatePublisherKey,    // PEM public key file of the update publisher, relative to the program folder
    Count
};

// The configuration centre: session, account, proxy, servers, folders, addresses and preferences.
// Three levels, each extending the one before. Every reference reaches the same values of the
// process; every operation may be called from any thread. Texts are UTF-8; folders end with a
// separator, addresses with "/" (the data address excepted: its callers add the "/").
class COMMON_API ICommonConfigCenter {
public:
    virtual ~ICommonConfigCenter() = default;

    // Session: online once a positive user number is stored, offline after -3 (logout) or any
    // other number below 1. Session values live in memory only.
    virtual bool GetOnline() const = 0;
    virtual void SetUserNumber(std::int64_t number) = 0;
    virtual void SetUserName(std::string_view name) = 0;
    // The account password is kept in memory only: it is never written to a file or a log.
    virtual void SetPassword(std::string_view password) = 0;
    virtual void SetRememberPassword(bool remember) = 0;
    virtual char GetAccountClass() const = 0;  // 'X' while no session runs
    virtual void SetAccountClass(char accountClass) = 0;
    virtual void SetLoginParams(std::string_view params) = 0;
    // The program's version: the stamp of the installed version list when it has one.
    virtual int GetVersion() const = 0;

    // Proxy. Type: 0 HTTP, 1 SOCKS4, 2 SOCKS4A, 3 SOCKS5, 4 none.
    virtual bool GetUseProxy() const = 0;
    virtual void SetUseProxy(bool use) = 0;
    virtual int GetProxyType() const = 0;
    virtual void SetProxyType(int type) = 0;
    virtual std::string GetProxyHost() const = 0;
    virtual void SetProxyHost(std::string_view host) = 0;
    virtual int GetProxyPort() const = 0;
    virtual void SetProxyPort(int port) = 0;
    virtual std::string GetProxyUser() const = 0;
    virtual void SetProxyUser(std::string_view user) = 0;
    // Saved in a file readable by its owner only; never written to a log.
    virtual std::string GetProxyPassword() const = 0;
    virtual void SetProxyPassword(std::string_view password) = 0;
    virtual bool GetProxyAuth() const = 0;
    virtual void SetProxyAuth(bool auth) = 0;

    virtual std::string GetAppFolder() const = 0;
    virtual void SetAppFolder(std::string_view folder) = 0;
    virtual std::string GetUpdateURL() const = 0;
};

class COMMON_API ISetwellCenter : public ICommonConfigCenter {
public:
    virtual std::string GetDataURL() const = 0;
    virtual std::string GetInfoURL() const = 0;
    virtual std::string GetNewsURL() const = 0;
    virtual std::string GetNewsMinePath() const = 0;
    virtual std::string GetHotInfoURL() const = 0;  // empty: no latest-information window
    virtual std::string GetF10URL() const = 0;
    virtual std::string GetTextF10URL() const = 0;

    virtual int GetColorScheme() const = 0;  // 0-4
    virtual void SetColorScheme(int scheme) = 0;
    virtual bool GetClassicStyle() const = 0;
    virtual void SetClassicStyle(bool classic) = 0;
    virtual bool GetLevel2SH() const = 0;
    virtual void SetLevel2SH(bool on) = 0;
    virtual void SetLevel2SZ(bool on) = 0;

    // Writes the lasting values to the configuration file; false when it could not be written.
    // Values stored since are also written when the last reference goes.
    virtual bool SaveConfig() = 0;
};

class COMMON_API IL2SetwellCenter : public ISetwellCenter {
public:
    virtual void SetUserId(std::string_view id) = 0;

    // Market servers: lines of a name, "=", a host, ":" and a port.
    virtual std::vector<std::string> GetServerList() const = 0;
    virtual void SetServerList(const std::vector<std::string>& lines) = 0;
    virtual int GetServerIndex() const = 0;
    virtual void SetServerIndex(int index) = 0;
    // The default market-server host ("host" or "host:port"); ApplyBaseHost gives an empty
    // server list one line for it.
    virtual void SetBaseHost(std::string_view host) = 0;
    virtual void ApplyBaseHost() = 0;

    virtual std::string GetImageFolder() const = 0;
    virtual void SetImageFolder(std::string_view folder) = 0;
    // Reads the installed version list (".\System\FileV2.dat", relative to the root folder).
    virtual void LoadVersionList(std::string_view file) = 0;
    virtual std::string GetWebURL() const = 0;

    virtual std::string GetProgramSetting(ProgramSetting which) const = 0;
};

// A reference to the configuration centre of the process, whose file is "System\Setwell.ini"
// under the root folder. References created while another one lives share its values.
OUTSIDE_API std::shared_ptr<IL2SetwellCenter> CreateSetwellCenterObject();

}  // namespace common

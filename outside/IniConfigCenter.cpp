// Our configuration centre over "System/Setwell.ini", with the installation's defaults.
#include "common/SetwellCenter.h"

#include <atomic>
#include <iterator>
#include <map>
#include <mutex>

#include "common/PackedStream.h"
#include "platform/Bytes.h"
#include "platform/IniFile.h"
#include "platform/Paths.h"

namespace outside {
namespace {

constexpr std::string_view kConfigFile = "System\\Setwell.ini";
// A new installation runs against the simulated servers on this machine.
constexpr std::string_view kMarketServerPort = "27501";
constexpr std::string_view kHttpBase = "http://127.0.0.1:27580/";
// The form is name=host:port, the same as the line ApplyBaseHost builds.
constexpr std::string_view kDefaultServerLine = "本地行情=127.0.0.1:27501";
constexpr std::string_view kBaseHostServerName = "默认行情";
// The version when no installed version list gives one.
constexpr int kBuiltInVersion = 1;

// The values that last beyond the session, with their place in the file and their default.
enum Setting {
    // Each value is an index into kSettings, so a new setting needs its row at the same position
    // there.
    kUserName, kRememberPassword,
    kUseProxy, kProxyType, kProxyHost, kProxyPort, kProxyUser, kProxyPassword, kProxyAuth,
    kAppFolder, kImageFolder,
    kDataURL, kInfoURL, kNewsURL, kNewsMinePath, kHotInfoURL, kWebURL, kF10URL, kTextF10URL, kUpdateURL,
    kColorScheme, kClassicStyle, kLevel2SH, kLevel2SZ,
    kSettingCount
};

// The views point at string literals, which last as long as the program. A text built at run time
// could not be used here.
struct SettingPlace {
    std::string_view section;
    std::string_view key;
    std::string_view def;  // texts; numbers and flags as decimal text
};

// The rows follow the order of Setting: kProxyType has the value 3 and the fourth row is "Proxy",
// "Type". The bound comes from kSettingCount, so a forgotten row still compiles and leaves a last
// row with empty section, key and default. Rows read through Number or Flag need a default made of
// digits.
const SettingPlace kSettings[kSettingCount] = {
    {"Account", "UserName", ""},
    {"Account", "RememberPassword", "0"},
    {"Proxy", "Use", "0"},
    {"Proxy", "Type", "4"},
    {"Proxy", "Host", ""},
    {"Proxy", "Port", "0"},
    {"Proxy", "User", ""},
    {"Proxy", "Password", ""},
    {"Proxy", "Auth", "0"},
    {"Folders", "AppFolder", ""},    // default: the root folder
    {"Folders", "ImageFolder", ""},  // default: the application folder + "IMG/Kesh/"
    {"Addresses", "DataURL", "http://127.0.0.1:27580"},  // its callers add "/" and the path
    {"Addresses", "InfoURL", kHttpBase},
    {"Addresses", "NewsURL", kHttpBase},
    {"Addresses", "NewsMinePath", "http://127.0.0.1:27580/NewsMine/"},
    {"Addresses", "HotInfoURL", ""},
    {"Addresses", "WebURL", kHttpBase},
    {"Addresses", "F10URL", kHttpBase},
    {"Addresses", "TextF10URL", kHttpBase},
    {"Addresses", "UpdateURL", kHttpBase},
    {"Preferences", "ColorScheme", "0"},
    {"Preferences", "ClassicStyle", "0"},
    {"Preferences", "Level2SH", "1"},
    {"Preferences", "Level2SZ", "1"},
};

// The section holds "Count", the numbered lines and the separate "Index" of the chosen server.
constexpr std::string_view kServers = "Servers";

// The installation's program settings (section "Program"), in the order of common::ProgramSetting.
// The program only reads them; an administrator may give other values in the file.
constexpr std::string_view kProgramSection = "Program";
// The bound is left to the compiler so that the assertion below can compare the number of rows
// with the enumeration.
const SettingPlace kProgramSettings[] = {
    {kProgramSection, "LoginAccountName", "tolam8361"},
    {kProgramSection, "LoginAccountPassword", "583716"},
    {kProgramSection, "WebTokenKey", "Tq3Wm8Zc"},
    {kProgramSection, "DefaultMarketHost", "127.0.0.1"},
    {kProgramSection, "HomePageURL", kHttpBase},
    {kProgramSection, "RegisterPageURL", "http://127.0.0.1:27580/register.faces"},
    {kProgramSection, "DefaultSystemId", "1"},
    {kProgramSection, "ExchangeInfoURL", kHttpBase},
    {kProgramSection, "BrandAddressText", "LANSHI.TEST"},
    {kProgramSection, "AboutCopyrightLine", "版权所有 澜石投资"},
    {kProgramSection, "AboutTelephoneLine", "支持电话：000-00000000"},
    {kProgramSection, "AboutEmailLine", "支持邮箱：support@lanshi.test"},
    {kProgramSection, "WebInfoHost", "http://127.0.0.1:27580"},
    {kProgramSection, "ExpertChatHost", "http://127.0.0.1:27580"},
    {kProgramSection, "ForumHost", "http://127.0.0.1:27580"},
    {kProgramSection, "HelpArchiveHost", "http://127.0.0.1:27580"},
    {kProgramSection, "ContestURL", "http://127.0.0.1:27580/contest/"},
    {kProgramSection, "BrokerTradeProgram", "system/tovi/trade"},
    {kProgramSection, "AddOnHost", "http://127.0.0.1:27580"},
    {kProgramSection, "WebProductHost", "http://127.0.0.1:27580"},
    {kProgramSection, "AddOnPublisherKey", "System\\AddOnPublisher.pem"},
    {kProgramSection, "SimTradeHost", "http://127.0.0.1:27580"},
    {kProgramSection, "SignOnHost", "http://127.0.0.1:27580"},
    {kProgramSection, "UpdatePublisherKey", "System\\UpdatePublisher.pem"},
};
// This checks the number of rows, not their order. Two swapped rows would compile, and
// GetProgramSetting would then answer each with the other's value.
static_assert(std::size(kProgramSettings) == static_cast<std::size_t>(common::ProgramSetting::Count));

// An empty folder stays empty, because adding the separator would turn it into "/", the root of
// the file system. Either kind of slash at the end is accepted: "data" becomes "data/" and "data\"
// is left alone.
std::string WithSeparator(std::string folder) {
    if (!folder.empty() && folder.back() != '/' && folder.back() != '\\') folder += '/';
    return folder;
}

// A path as callers write it (".\System\FileV2.dat") to the file under the root folder.
platform::fs::path ResolveProgramPath(std::string_view file) {
    // A path that starts with a slash is taken as absolute and does not go through the root
    // folder.
    if (!file.empty() && file.front() == '/') return platform::fs::path(std::string(file));
    while (file.starts_with(".\\") || file.starts_with("./")) file.remove_prefix(2);
    // Any leading ".\" or "./" is gone by now, so ".\System\FileV2.dat" is looked up as
    // "System\FileV2.dat".
    return platform::LocalPath(file);
}

// Lasting values go through Text, Number and Flag to ini_, and their setters mark dirty_ until a
// save succeeds. Session values never reach the file: the numbers are atomics, and the texts are
// guarded by mutex_.
class SetwellCenter final : public common::IL2SetwellCenter {
public:
    explicit SetwellCenter(platform::fs::path file)
        : ini_(std::move(file), platform::IniFile::Options{false, platform::FileAccess::OwnerOnly}) {}
    // Values stored since the last SaveConfig are kept when the last reference goes.
    ~SetwellCenter() override {
        // A destructor can report nothing, so a failed save goes unnoticed here. An owner that
        // needs the result calls SaveConfig first.
        if (dirty_.load()) ini_.Save();
    }

    // Session.
    bool GetOnline() const override { return userNumber_.load() > 0; }
    // A number of zero or less means offline and also puts the account class back to 'X'. A
    // positive number leaves the class as it is, so the class of a new login is set separately.
    void SetUserNumber(std::int64_t number) override {
        userNumber_.store(number);
        if (number <= 0) accountClass_.store('X');
    }
    void SetUserName(std::string_view name) override { SetText(kUserName, name); }
    void SetPassword(std::string_view password) override {
        std::lock_guard lock(mutex_);
        password_ = password;
    }
    void SetRememberPassword(bool remember) override { SetFlag(kRememberPassword, remember); }
    char GetAccountClass() const override { return accountClass_.load(); }
    void SetAccountClass(char accountClass) override { accountClass_.store(accountClass); }
    void SetLoginParams(std::string_view params) override {
        std::lock_guard lock(mutex_);
        loginParams_ = params;
    }
    // This is the built-in version until LoadVersionList has run.
    int GetVersion() const override { return version_.load(); }

    // Proxy.
    bool GetUseProxy() const override { return Flag(kUseProxy); }
    void SetUseProxy(bool use) override { SetFlag(kUseProxy, use); }
    int GetProxyType() const override { return Number(kProxyType); }
    void SetProxyType(int type) override { SetNumber(kProxyType, type); }
    std::string GetProxyHost() const override { return Text(kProxyHost); }
    void SetProxyHost(std::string_view host) override { SetText(kProxyHost, host); }
    int GetProxyPort() const override { return Number(kProxyPort); }
    void SetProxyPort(int port) override { SetNumber(kProxyPort, port); }
    std::string GetProxyUser() const override { return Text(kProxyUser); }
    void SetProxyUser(std::string_view user) override { SetText(kProxyUser, user); }
    std::string GetProxyPassword() const override { return Text(kProxyPassword); }
    void SetProxyPassword(std::string_view password) override { SetText(kProxyPassword, password); }
    bool GetProxyAuth() const override { return Flag(kProxyAuth); }
    void SetProxyAuth(bool auth) override { SetFlag(kProxyAuth, auth); }

    // Folders and addresses.
    std::string GetAppFolder() const override {
        std::string folder = Text(kAppFolder);
        // Only the default gets its separator added here. A stored folder is returned as it was
        // given, and GetImageFolder appends to it directly, so a folder passed to SetAppFolder has
        // to end with a separator.
        return folder.empty() ? WithSeparator(platform::RootFolder().string()) : folder;
    }
    void SetAppFolder(std::string_view folder) override { SetText(kAppFolder, folder); }
    std::string GetImageFolder() const override {
        std::string folder = Text(kImageFolder);
        // The default is worked out at each call, so it follows a later change of the application
        // folder as long as no image folder is stored.
        return folder.empty() ? GetAppFolder() + "IMG/Kesh/" : folder;
    }
    void SetImageFolder(std::string_view folder) override { SetText(kImageFolder, folder); }
    std::string GetUpdateURL() const override { return Text(kUpdateURL); }
    std::string GetDataURL() const override { return Text(kDataURL); }
    std::string GetInfoURL() const override { return Text(kInfoURL); }
    std::string GetNewsURL() const override { return Text(kNewsURL); }
    std::string GetNewsMinePath() const override { return Text(kNewsMinePath); }
    std::string GetHotInfoURL() const override { return Text(kHotInfoURL); }
    std::string GetF10URL() const override { return Text(kF10URL); }
    std::string GetTextF10URL() const override { return Text(kTextF10URL); }
    std::string GetWebURL() const override { return Text(kWebURL); }
    std::string GetProgramSetting(common::ProgramSetting which) const override {
        // The cast turns a negative value into a very large one, so the single comparison below
        // covers both ends. ProgramSetting::Count itself also gives an empty text.
        auto index = static_cast<std::size_t>(which);
        if (index >= std::size(kProgramSettings)) return {};
        const SettingPlace& place = kProgramSettings[index];
        return ini_.ReadString(place.section, place.key, place.def);
    }

    // Preferences.
    int GetColorScheme() const override { return Number(kColorScheme); }
    void SetColorScheme(int scheme) override { SetNumber(kColorScheme, scheme); }
    bool GetClassicStyle() const override { return Flag(kClassicStyle); }
    void SetClassicStyle(bool classic) override { SetFlag(kClassicStyle, classic); }
    bool GetLevel2SH() const override { return Flag(kLevel2SH); }
    void SetLevel2SH(bool on) override { SetFlag(kLevel2SH, on); }
    void SetLevel2SZ(bool on) override { SetFlag(kLevel2SZ, on); }

    bool SaveConfig() override {
        // The mark is cleared before the save, not after it. A setter that runs during the save
        // then marks the centre again, and its value is written next time; clearing afterwards
        // would wipe out that mark.
        dirty_.store(false);
        if (ini_.Save()) return true;
        // After a failure the mark returns, so the destructor tries once more.
        dirty_.store(true);
        return false;
    }

    void SetUserId(std::string_view id) override {
        std::lock_guard lock(mutex_);
        userId_ = id;
    }

    // Servers: key "Count" and one key per line, "Server1" on; a missing count gives the default list.
    std::vector<std::string> GetServerList() const override {
        std::lock_guard lock(mutex_);
        // A missing count and a count of 0 differ: the first gives the default line, the second an
        // empty list that was stored on purpose or by hand.
        if (!ini_.HasKey(kServers, "Count")) return {std::string(kDefaultServerLine)};
        std::vector<std::string> lines;
        std::int64_t count = ini_.ReadInt(kServers, "Count", 0);
        for (std::int64_t i = 1; i <= count; ++i) {
            std::string key = "Server" + std::to_string(i);
            // A number without its key is skipped, so a count of 3 with only "Server1" and
            // "Server3" in the file gives two lines.
            if (ini_.HasKey(kServers, key)) lines.push_back(ini_.ReadString(kServers, key));
        }
        return lines;
    }
    void SetServerList(const std::vector<std::string>& lines) override {
        std::lock_guard lock(mutex_);
        std::int64_t old = ini_.ReadInt(kServers, "Count", 0);
        // The old lines are deleted by the old count before the new ones are written. Otherwise
        // going from five servers to two would leave "Server3" to "Server5" in the file.
        for (std::int64_t i = 1; i <= old; ++i) ini_.DeleteKey(kServers, "Server" + std::to_string(i));
        int count = 0;
        for (const auto& line : lines)  // a line holding a line break cannot be kept
            if (ini_.WriteString(kServers, "Server" + std::to_string(count + 1), line)) ++count;
        // The count is written even when it is 0, which keeps GetServerList from falling back to
        // the default line.
        ini_.WriteInt(kServers, "Count", count);
        dirty_.store(true);
    }
    int GetServerIndex() const override { return static_cast<int>(ini_.ReadInt(kServers, "Index", 0)); }
    void SetServerIndex(int index) override {
        ini_.WriteInt(kServers, "Index", index);
        dirty_.store(true);
    }
    void SetBaseHost(std::string_view host) override {
        std::lock_guard lock(mutex_);
        baseHost_ = host;
    }
    // The base host is used only when the server list is empty. A file without a count does not
    // qualify, because GetServerList then returns the default line.
    void ApplyBaseHost() override {
        std::string host;
        {
            // The lock covers just this copy. GetServerList and SetServerList below take the same
            // mutex, which is not recursive, so holding it any longer would deadlock.
            std::lock_guard lock(mutex_);
            host = baseHost_;
        }
        if (host.empty() || !GetServerList().empty()) return;
        // A host without a colon gets the standard port, so "quotes" becomes "quotes:27501". With
        // a colon it is taken to carry its own port.
        if (host.find(':') == std::string::npos) host += ":" + std::string(kMarketServerPort);
        SetServerList({std::string(kBaseHostServerName) + "=" + host});
    }

    void LoadVersionList(std::string_view file) override {
        platform::MemoryStream plain;
        // Starting from the built-in version means that a failed load replaces an earlier result:
        // after a list with version 7, an unreadable one brings the version back to 1.
        int version = kBuiltInVersion;
        if (common::LoadPackedFile(ResolveProgramPath(file), plain)) {
            platform::ByteReader r(plain.Data());
            std::int32_t stamp = r.I32();
            // Ok is asked after the read, since only then does it tell whether the number was
            // there. Zero and negative stamps are refused too.
            if (r.Ok() && stamp > 0) version = stamp;
        }
        version_.store(version);
    }

private:
    std::string Text(Setting s) const {
        return ini_.ReadString(kSettings[s].section, kSettings[s].key, kSettings[s].def);
    }
    int Number(Setting s) const {
        // The default is converted before the file is read, and std::stoll throws on a text
        // without digits. Number and Flag are therefore only for settings whose default is a
        // number, whatever the file holds.
        std::int64_t def = std::stoll(std::string(kSettings[s].def));
        return static_cast<int>(ini_.ReadInt(kSettings[s].section, kSettings[s].key, def));
    }
    // Any number other than 0 counts as on, though SetFlag writes only "1" and "0".
    bool Flag(Setting s) const { return Number(s) != 0; }
    // A text holding a line break cannot be stored in the file and is ignored.
    void SetText(Setting s, std::string_view v) {
        // The mark is set only when the value was taken, so a refused text causes no save.
        if (ini_.WriteString(kSettings[s].section, kSettings[s].key, v)) dirty_.store(true);
    }
    // Numbers and flags are stored as text through SetText, which keeps the marking of changes in
    // one place.
    void SetNumber(Setting s, std::int64_t v) { SetText(s, std::to_string(v)); }
    void SetFlag(Setting s, bool v) { SetText(s, v ? "1" : "0"); }

    platform::IniFile ini_;  // the lasting values, written by SaveConfig
    // True while ini_ holds changes not yet saved. Every path that writes to ini_ has to set it,
    // or the destructor will skip the save.
    std::atomic<bool> dirty_{false};
    mutable std::mutex mutex_;  // the session texts below and the server list as a whole
    std::atomic<std::int64_t> userNumber_{0};
    std::atomic<char> accountClass_{'X'};
    std::atomic<int> version_{kBuiltInVersion};
    std::string password_;  // memory only
    std::string loginParams_;
    std::string userId_;
    // Kept apart from the server list until ApplyBaseHost is called.
    std::string baseHost_;
};

}  // namespace
}  // namespace outside

namespace common {

std::shared_ptr<IL2SetwellCenter> CreateSetwellCenterObject() {
    // One centre per configuration file while any reference to it lives.
    static std::mutex mutex;
    // The pointers are weak so that the map does not keep a centre alive. The destructor, with its
    // last save, runs when the callers let go.
    static std::map<std::filesystem::path, std::weak_ptr<outside::SetwellCenter>> live;
    std::filesystem::path file = platform::LocalPath(outside::kConfigFile);
    std::lock_guard lock(mutex);
    // Entries of centres that are gone are dropped at each call, so the map holds no dead paths.
    std::erase_if(live, [](const auto& entry) { return entry.second.expired(); });
    // For an unknown file the subscript adds an empty pointer, whose lock gives null, and the code
    // goes on to create the centre.
    if (auto centre = live[file].lock()) return centre;
    // Created while the lock is held, so two threads asking at the same time get the same centre,
    // with one dirty mark and one mutex between them.
    auto centre = std::make_shared<outside::SetwellCenter>(file);
    live[file] = centre;
    return centre;
}

}  // namespace common

// The user's display preferences in Profile.ini.
#include "quote/hub/store/UserProfile.h"

#include <array>
#include <mutex>

#include "platform/IniFile.h"
#include "platform/Paths.h"
#include "quote/hub/DebugLog.h"

namespace velmora {
namespace {

// Maps each display preference to a section and key of one INI file and reads or writes it through
// an object that all profiles share. A flag goes from GetFlag or SetFlag through KeyOf to its
// table row, then through the virtual ReadBool or WriteBool to the INI object. The hot key, shift
// state and end date go through ReadInteger and WriteInteger instead. A profile keeps no values of
// its own, only its share of the object.
constexpr std::string_view kUserSetting = "User Setting";

// Where a flag is stored and what GetFlag answers when the file lacks the key. Saved files hold
// the key text, so after a renaming the user's earlier choice is no longer found.
struct FlagKey {
    std::string_view section;
    std::string_view key;
    bool defaultValue;
};
// In the order of ProfileFlag.
constexpr std::array kFlagKeys{
    FlagKey{kUserSetting, "ShowPriceVolume", false},      FlagKey{kUserSetting, "IsFlat8183", false},
    FlagKey{kUserSetting, "ShowVirtualAuction", false},   FlagKey{kUserSetting, "ShowAveBidOfferPrice", false},
    FlagKey{kUserSetting, "ShowAveBidOfferVolume", false}, FlagKey{kUserSetting, "ShowNewsMine", false},
    FlagKey{kUserSetting, "ShowZigZag", false},           FlagKey{kUserSetting, "ShowZLine", false},
    FlagKey{kUserSetting, "ShowMinZigZag", false},        FlagKey{kUserSetting, "ShowMinOrderChip", false},
    FlagKey{kUserSetting, "ShowHisGG", false},            FlagKey{kUserSetting, "ShowHisXW", false},
    FlagKey{kUserSetting, "ShowHisYB", false},            FlagKey{kUserSetting, "ShowHisYC", false},
    FlagKey{kUserSetting, "ShowHisXGYB", false},          FlagKey{kUserSetting, "ShowHisJRTS", false},
    FlagKey{kUserSetting, "ShowHisYZBW", false},          FlagKey{kUserSetting, "ShowHisHGSJ", false},
    FlagKey{kUserSetting, "ShowMinGG", false},            FlagKey{kUserSetting, "ShowMinXW", false},
    FlagKey{kUserSetting, "ShowMinYB", false},            FlagKey{kUserSetting, "ShowMinYC", false},
    FlagKey{kUserSetting, "ShowMinXGYB", false},          FlagKey{kUserSetting, "ShowMinJRTS", false},
    FlagKey{kUserSetting, "ShowMinYZBW", false},          FlagKey{kUserSetting, "ShowMinHGSJ", false},
    FlagKey{"AdvStockSetting", "Sound", false},           FlagKey{"AdvStockSetting", "AutoShowForm", false},
    FlagKey{"LoginOption", "NetMode", true},
};
// NetMode must stay the last enumerator, since its value 28 plus one is taken as the number of
// rows, 29. A missing or extra row stops the build, but two swapped rows compile and exchange the
// keys of two flags.
static_assert(kFlagKeys.size() == static_cast<std::size_t>(ProfileFlag::NetMode) + 1);

constexpr std::string_view kHideKey = "HideKey";
constexpr std::string_view kHideShift = "HideShift";
constexpr std::string_view kHistory = "History";
constexpr std::string_view kEndDate = "End Date";

// The one INI file object of the process, alive while any profile holds it.
std::shared_ptr<platform::IniFile> SharedIniFile() {
    // Two threads building their first profiles together must not each create an INI object.
    static std::mutex mutex;
    // Weak, so that this variable does not keep the object alive: once the last profile is gone,
    // the next one opens the file afresh.
    static std::weak_ptr<platform::IniFile> shared;
    std::lock_guard lock(mutex);
    // Gives a strong pointer or null in one step, so the object cannot vanish between the test and
    // its use.
    auto ini = shared.lock();
    if (!ini) {
        ini = std::make_shared<platform::IniFile>(platform::LocalPath("Profile.ini"),
                                                  platform::IniFile::Options{.writeThrough = true});
        // The program goes on with the defaults and leaves the file alone; the log says why.
        if (const auto read = ini->LastRead(); read == platform::FileRead::TooLarge)
            DebugLogToFile("Profile.ini is larger than a settings file can be: default settings, the file is kept");
        else if (read == platform::FileRead::Unreadable)
            DebugLogToFile("Profile.ini cannot be read: default settings, the file is kept");
        // Kept even after a failed read, so later profiles join the same object and the log line
        // is not repeated for each of them.
        shared = ini;
    }
    return ini;
}

// The enumerator's number is the row index, so the flag must be a declared enumerator:
// ShowNewsMine is 5 and takes the sixth row.
const FlagKey& KeyOf(ProfileFlag flag) { return kFlagKeys[static_cast<std::size_t>(flag)]; }

}  // namespace

TUserProfile::TUserProfile() : ini_(SharedIniFile()) {}
TUserProfile::~TUserProfile() = default;

std::filesystem::path TUserProfile::File() const { return ini_->File(); }

bool TUserProfile::ReadBool(std::string_view section, std::string_view key, bool def) const {
    return ini_->ReadBool(section, key, def);
}
// A missing key reads as 0, so the caller cannot tell it from a stored 0.
double TUserProfile::ReadFloat(std::string_view section, std::string_view key) const {
    return ini_->ReadFloat(section, key, 0);
}
std::int64_t TUserProfile::ReadInteger(std::string_view section, std::string_view key) const {
    return ini_->ReadInt(section, key, 0);
}
bool TUserProfile::WriteBool(std::string_view section, std::string_view key, bool value) {
    return ini_->WriteBool(section, key, value);
}
bool TUserProfile::WriteFloat(std::string_view section, std::string_view key, double value) {
    return ini_->WriteFloat(section, key, value);
}
bool TUserProfile::WriteInteger(std::string_view section, std::string_view key, std::int64_t value) {
    return ini_->WriteInt(section, key, value);
}

// Reads through the virtual ReadBool, so a derived class that overrides it also redirects the
// flags.
bool TUserProfile::GetFlag(ProfileFlag flag) const {
    const FlagKey& k = KeyOf(flag);
    return ReadBool(k.section, k.key, k.defaultValue);
}
bool TUserProfile::SetFlag(ProfileFlag flag, bool on) {
    const FlagKey& k = KeyOf(flag);
    return WriteBool(k.section, k.key, on);
}

// The cast keeps the low 16 bits: 65537 in the file comes back as 1.
std::uint16_t TUserProfile::GetHideKey() const { return static_cast<std::uint16_t>(ReadInteger(kUserSetting, kHideKey)); }
bool TUserProfile::SetHideKey(std::uint16_t key) { return WriteInteger(kUserSetting, kHideKey, key); }
std::uint16_t TUserProfile::GetHideShift() const {
    return static_cast<std::uint16_t>(ReadInteger(kUserSetting, kHideShift));
}
bool TUserProfile::SetHideShift(std::uint16_t shift) { return WriteInteger(kUserSetting, kHideShift, shift); }
std::int32_t TUserProfile::GetHistoryEndDate() const {
    return static_cast<std::int32_t>(ReadInteger(kHistory, kEndDate));
}
bool TUserProfile::SetHistoryEndDate(std::int32_t date) { return WriteInteger(kHistory, kEndDate, date); }

}  // namespace velmora

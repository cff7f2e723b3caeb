// The user's display preferences.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string_view>

namespace platform {
class IniFile;
}

namespace velmora {

// The user's display preferences in "Profile.ini" of the root folder.
enum class ProfileFlag {
    ShowPriceVolume, IsFlat8183, ShowVirtualAuction, ShowAveBidOfferPrice, ShowAveBidOfferVolume,
    ShowNewsMine, ShowZigZag, ShowZLine, ShowMinZigZag, ShowMinOrderChip,
    // Info-mine categories on the K-line chart, then on the minute chart, in category order.
    ShowHisGG, ShowHisXW, ShowHisYB, ShowHisYC, ShowHisXGYB, ShowHisJRTS, ShowHisYZBW, ShowHisHGSJ,
    ShowMinGG, ShowMinXW, ShowMinYB, ShowMinYC, ShowMinXGYB, ShowMinJRTS, ShowMinYZBW, ShowMinHGSJ,
    AdvStockSound, AdvStockAutoShowForm,
    NetMode,  // the only flag that is on by default
};

// Every TUserProfile of the process shares one INI file object, opened by the first holder and
// closed with the last. Each getter reads the shared content and each setter writes the file at
// once, so a value set by one holder is seen at once by every other, on any thread; the INI file
// object serialises the accesses. A missing file or key gives the default. Setters answer false
// when the value could not be written to the file.
class TUserProfile {
public:
    TUserProfile();
    virtual ~TUserProfile();
    TUserProfile(const TUserProfile&) = default;
    TUserProfile& operator=(const TUserProfile&) = default;

    std::filesystem::path File() const;

    // Keys of the caller's own.
    virtual bool ReadBool(std::string_view section, std::string_view key, bool def) const;
    virtual double ReadFloat(std::string_view section, std::string_view key) const;       // default 0
    virtual std::int64_t ReadInteger(std::string_view section, std::string_view key) const;  // default 0
    virtual bool WriteBool(std::string_view section, std::string_view key, bool value);  // "1" or "0"
    virtual bool WriteFloat(std::string_view section, std::string_view key, double value);
    virtual bool WriteInteger(std::string_view section, std::string_view key, std::int64_t value);

    bool GetFlag(ProfileFlag flag) const;
    bool SetFlag(ProfileFlag flag, bool on);

    bool GetShowPriceVolume() const { return GetFlag(ProfileFlag::ShowPriceVolume); }
    bool SetShowPriceVolume(bool on) { return SetFlag(ProfileFlag::ShowPriceVolume, on); }
    bool GetIsFlat8183() const { return GetFlag(ProfileFlag::IsFlat8183); }
    bool SetIsFlat8183(bool on) { return SetFlag(ProfileFlag::IsFlat8183, on); }
    bool GetShowVirtualAuction() const { return GetFlag(ProfileFlag::ShowVirtualAuction); }
    bool SetShowVirtualAuction(bool on) { return SetFlag(ProfileFlag::ShowVirtualAuction, on); }
    bool GetShowAveBidOfferPrice() const { return GetFlag(ProfileFlag::ShowAveBidOfferPrice); }
    bool SetShowAveBidOfferPrice(bool on) { return SetFlag(ProfileFlag::ShowAveBidOfferPrice, on); }
    bool GetShowAveBidOfferVolume() const { return GetFlag(ProfileFlag::ShowAveBidOfferVolume); }
    bool SetShowAveBidOfferVolume(bool on) { return SetFlag(ProfileFlag::ShowAveBidOfferVolume, on); }
    bool GetShowNewsMine() const { return GetFlag(ProfileFlag::ShowNewsMine); }
    bool SetShowNewsMine(bool on) { return SetFlag(ProfileFlag::ShowNewsMine, on); }
    bool GetShowZigZag() const { return GetFlag(ProfileFlag::ShowZigZag); }
    bool SetShowZigZag(bool on) { return SetFlag(ProfileFlag::ShowZigZag, on); }
    bool GetShowZLine() const { return GetFlag(ProfileFlag::ShowZLine); }
    bool SetShowZLine(bool on) { return SetFlag(ProfileFlag::ShowZLine, on); }
    bool GetShowMinZigZag() const { return GetFlag(ProfileFlag::ShowMinZigZag); }
    bool SetShowMinZigZag(bool on) { return SetFlag(ProfileFlag::ShowMinZigZag, on); }
    bool GetShowMinOrderChip() const { return GetFlag(ProfileFlag::ShowMinOrderChip); }
    bool SetShowMinOrderChip(bool on) { return SetFlag(ProfileFlag::ShowMinOrderChip, on); }

    bool GetShowHisGG() const { return GetFlag(ProfileFlag::ShowHisGG); }
    bool SetShowHisGG(bool on) { return SetFlag(ProfileFlag::ShowHisGG, on); }
    bool GetShowHisXW() const { return GetFlag(ProfileFlag::ShowHisXW); }
    bool SetShowHisXW(bool on) { return SetFlag(ProfileFlag::ShowHisXW, on); }
    bool GetShowHisYB() const { return GetFlag(ProfileFlag::ShowHisYB); }
    bool SetShowHisYB(bool on) { return SetFlag(ProfileFlag::ShowHisYB, on); }
    bool GetShowHisYC() const { return GetFlag(ProfileFlag::ShowHisYC); }
    bool SetShowHisYC(bool on) { return SetFlag(ProfileFlag::ShowHisYC, on); }
    bool GetShowHisXGYB() const { return GetFlag(ProfileFlag::ShowHisXGYB); }
    bool SetShowHisXGYB(bool on) { return SetFlag(ProfileFlag::ShowHisXGYB, on); }
    bool GetShowHisJRTS() const { return GetFlag(ProfileFlag::ShowHisJRTS); }
    bool SetShowHisJRTS(bool on) { return SetFlag(ProfileFlag::ShowHisJRTS, on); }
    bool GetShowHisYZBW() const { return GetFlag(ProfileFlag::ShowHisYZBW); }
    bool SetShowHisYZBW(bool on) { return SetFlag(ProfileFlag::ShowHisYZBW, on); }
    bool GetShowHisHGSJ() const { return GetFlag(ProfileFlag::ShowHisHGSJ); }
    bool SetShowHisHGSJ(bool on) { return SetFlag(ProfileFlag::ShowHisHGSJ, on); }
    bool GetShowMinGG() const { return GetFlag(ProfileFlag::ShowMinGG); }
    bool SetShowMinGG(bool on) { return SetFlag(ProfileFlag::ShowMinGG, on); }
    bool GetShowMinXW() const { return GetFlag(ProfileFlag::ShowMinXW); }
    bool SetShowMinXW(bool on) { return SetFlag(ProfileFlag::ShowMinXW, on); }
    bool GetShowMinYB() const { return GetFlag(ProfileFlag::ShowMinYB); }
    bool SetShowMinYB(bool on) { return SetFlag(ProfileFlag::ShowMinYB, on); }
    bool GetShowMinYC() const { return GetFlag(ProfileFlag::ShowMinYC); }
    bool SetShowMinYC(bool on) { return SetFlag(ProfileFlag::ShowMinYC, on); }
    bool GetShowMinXGYB() const { return GetFlag(ProfileFlag::ShowMinXGYB); }
    bool SetShowMinXGYB(bool on) { return SetFlag(ProfileFlag::ShowMinXGYB, on); }
    bool GetShowMinJRTS() const { return GetFlag(ProfileFlag::ShowMinJRTS); }
    bool SetShowMinJRTS(bool on) { return SetFlag(ProfileFlag::ShowMinJRTS, on); }
    bool GetShowMinYZBW() const { return GetFlag(ProfileFlag::ShowMinYZBW); }
    bool SetShowMinYZBW(bool on) { return SetFlag(ProfileFlag::ShowMinYZBW, on); }
    bool GetShowMinHGSJ() const { return GetFlag(ProfileFlag::ShowMinHGSJ); }
    bool SetShowMinHGSJ(bool on) { return SetFlag(ProfileFlag::ShowMinHGSJ, on); }

    bool GetAdvStockSound() const { return GetFlag(ProfileFlag::AdvStockSound); }
    bool SetAdvStockSound(bool on) { return SetFlag(ProfileFlag::AdvStockSound, on); }
    bool GetAdvStockAutoShowForm() const { return GetFlag(ProfileFlag::AdvStockAutoShowForm); }
    bool SetAdvStockAutoShowForm(bool on) { return SetFlag(ProfileFlag::AdvStockAutoShowForm, on); }
    bool GetNetMode() const { return GetFlag(ProfileFlag::NetMode); }
    bool SetNetMode(bool on) { return SetFlag(ProfileFlag::NetMode, on); }

    // The hide-window hot key and its shift state, stored as unsigned 16-bit numbers.
    std::uint16_t GetHideKey() const;
    bool SetHideKey(std::uint16_t key);
    std::uint16_t GetHideShift() const;
    bool SetHideShift(std::uint16_t shift);
    // End date (yyyymmdd) of the last day-history download.
    std::int32_t GetHistoryEndDate() const;
    bool SetHistoryEndDate(std::int32_t date);

private:
    std::shared_ptr<platform::IniFile> ini_;
};

}  // namespace velmora

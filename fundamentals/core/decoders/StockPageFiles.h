// The files of the first stock pages: company profile, senior managers, dividends, results overview.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "fundamentals/core/F10Reader.h"
#include "fundamentals/core/items/ModuleItems.h"

// Records keep texts as GB2312 bytes; pages convert them where they show them. Each decoder fills
// a fresh record and leaves it untouched when the header names another class or kind.
namespace f10 {

// --- Company profile (class 16, kind 24): "<code>_General.F10" in "Stock/GSGK/<code>" ---------

struct TProfileIdentity {
    TTextField<41> ShortName;
    TTextField<7> Code;
    TTextField<51> Industry;
    TTextField<256> HotTopics;
    TTextField<51> Region;
    TTextField<11> ListingPlace;
    TTextField<101> NameCn;
    TTextField<101> NameEn;
    TTextField<81> RegisteredAddress;
    TTextField<81> OfficeAddress;
    TTextField<41> Area;
    TTextField<7> PostCode;
    TTextField<21> LegalPerson;
    TTextField<21> GeneralManager;
    TTextField<41> Contact;
    double Capital = 0;  // 10,000 yuan
    TTextField<21> RegistrationNumber;
    TTextField<51> Fax;
    std::int32_t Founded = 0;
    TTextField<7> AreaCode;
    TTextField<51> Phone;
    TTextField<81> Emails;     // several, separated by ";"
    TTextField<81> HomePages;  // several, separated by ";"
    TTextField<41> LawFirm;
    TTextField<41> Accountant;
    TTextField<46> Appraiser;

    static constexpr std::size_t kSize = 1344;
    // The block of files before version (1, 5): only its first bytes, the rest stays zero.
    static constexpr std::size_t kOldSize = 1139;
    static constexpr auto Fields() {
        using T = TProfileIdentity;
        return std::tuple{&T::ShortName, &T::Code, &T::Industry, &T::HotTopics, &T::Region, &T::ListingPlace,
                          &T::NameCn, &T::NameEn, &T::RegisteredAddress, &T::OfficeAddress, &T::Area, &T::PostCode,
                          &T::LegalPerson, &T::GeneralManager, &T::Contact, &T::Capital, &T::RegistrationNumber,
                          &T::Fax, &T::Founded, &T::AreaCode, &T::Phone, &T::Emails, &T::HomePages, &T::LawFirm,
                          &T::Accountant, &T::Appraiser};
    }
};
VELMORA_RECORD_SIZE(TProfileIdentity, 1344);

struct TProfileFirstIssue {
    TTextField<48> Method;
    double Price = 0;
    double PriceEarnings = 0;
    TTextField<104> Underwriter;
    std::int32_t IssueDate = 0;
    std::int32_t Unused1 = 0;
    double Shares = 0;  // 10,000 shares
    double Costs = 0;   // 10,000 yuan
    TTextField<104> Sponsor;
    std::int32_t ListingDate = 0;
    std::int32_t Unused2 = 0;
    double Raised = 0;       // 10,000 yuan
    double LotteryRate = 0;  // percent
    double SharesAfter = 0;  // 10,000 shares
    std::array<std::uint8_t, 24> Unused3{};

    static constexpr std::size_t kSize = 352;
    static constexpr auto Fields() {
        using T = TProfileFirstIssue;
        return std::tuple{&T::Method,  &T::Price,   &T::PriceEarnings, &T::Underwriter, &T::IssueDate,
                          &T::Unused1, &T::Shares,  &T::Costs,         &T::Sponsor,     &T::ListingDate,
                          &T::Unused2, &T::Raised,  &T::LotteryRate,   &T::SharesAfter, &T::Unused3};
    }
};
VELMORA_RECORD_SIZE(TProfileFirstIssue, 352);

struct TStockGSGKData {
    // The eleven figures; those not named are carried and not shown.
    enum Figure : std::size_t {
        kEps = 0, kNetAssets = 3, kCapitalReserve = 5, kSurplusReserve = 6, kCash = 7, kUndistributed = 8,
        kTradableShares = 9, kTotalShares = 10,
    };
    // The thirteen texts, numbered from 0 in file order.
    enum Text : std::size_t {
        kDividendScheme = 0, kRightsScheme = 1, kAdditionalScheme = 2, kOutlook = 3, kMainBusiness = 4,
        kDailyNotice = 10, kIntroduction = 12,
    };
    std::int32_t Stamp = 0;  // 0 or less: no data
    TProfileIdentity Identity;
    TProfileFirstIssue FirstIssue;
    std::array<double, 11> Figures{};
    std::int32_t Shareholders = 0;
    std::array<std::string, 13> Texts;  // each up to its first zero byte
};
void LoadStockGSGK(std::span<const std::uint8_t> content, TStockGSGKData& rec);
inline bool StockGSGKHasData(const TStockGSGKData& rec) { return rec.Stamp > 0; }

// --- Senior managers (class 2, kind 6): "<code>_Manager.F10" -------------------------------------

struct TStockGGRYInfo {
    enum List : std::uint8_t { kCurrent = 0, kChanges = 1, kBoth = 2 };
    std::uint8_t List = 0;  // any other value: in neither list
    TTextField<21> Category;
    TTextField<21> Name;
    TTextField<21> Post;
    double Shares = 0;
    std::int32_t OfficeStart = 0;  // yyyy, yyyymm or yyyymmdd
    std::int32_t OfficeEnd = 0;
    double Pay = 0;
    // The personal data, from offset 88.
    std::uint8_t Gender = 0;  // 0 female, 1 male
    TTextField<51> Education;
    std::int32_t BirthYear = 0;
    TTextField<51> Nationality;
    std::array<std::uint8_t, 2001> Resume{};  // up to the first zero byte
    TTextField<256> OtherPosts;

    static constexpr std::size_t kSize = 2452;
    static constexpr auto Fields() {
        using T = TStockGGRYInfo;
        return std::tuple{&T::List,   &T::Category, &T::Name,      &T::Post,        &T::Shares,
                          &T::OfficeStart, &T::OfficeEnd, &T::Pay, &T::Gender,      &T::Education,
                          &T::BirthYear, &T::Nationality, &T::Resume, &T::OtherPosts};
    }
    std::string ResumeText() const;
};
VELMORA_RECORD_SIZE(TStockGGRYInfo, 2452);

struct TStockGGRYRec {
    std::int32_t Stamp = 0;
    std::int32_t AsOf = 0;
    std::vector<TStockGGRYInfo> Rows;
};
void LoadStockGGRY(std::span<const std::uint8_t> content, TStockGGRYRec& rec);
inline bool StockGGRYHasData(const TStockGGRYRec& rec) { return !rec.Rows.empty(); }

// --- Dividends and placements (class 17, kind 25): "<code>_Bonus.F10" ----------------------------

struct TStockFHSPBonus {
    std::int32_t Year = 0;
    std::int32_t Reserved = 0;
    double Cash = 0;     // yuan per 10 shares
    double Bonus = 0;    // shares per 10
    double Reserve = 0;  // shares from the capital reserve per 10
    std::int32_t Announced = 0;
    std::int32_t RecordDate = 0;
    std::int32_t ExDate = 0;
    std::int32_t ListingDate = 0;
    std::int32_t PayDate = 0;
    TTextField<28> Status;

    static constexpr std::size_t kSize = 80;
    static constexpr auto Fields() {
        using T = TStockFHSPBonus;
        return std::tuple{&T::Year,       &T::Reserved, &T::Cash,        &T::Bonus,   &T::Reserve, &T::Announced,
                          &T::RecordDate, &T::ExDate,   &T::ListingDate, &T::PayDate, &T::Status};
    }
};
VELMORA_RECORD_SIZE(TStockFHSPBonus, 80);

struct TStockFHSP_PG {
    std::int32_t Year = 0;
    std::int32_t Reserved = 0;
    double Ratio = 0;  // per 10 shares
    double Price = 0;
    std::int32_t Announced = 0;
    std::int32_t RecordDate = 0;
    std::int32_t ExDate = 0;
    std::int32_t PayFrom = 0;
    std::int32_t PayTo = 0;
    std::int32_t ListingDate = 0;
    TTextField<24> Status;

    static constexpr std::size_t kSize = 72;
    static constexpr auto Fields() {
        using T = TStockFHSP_PG;
        return std::tuple{&T::Year,   &T::Reserved, &T::Ratio, &T::Price,       &T::Announced, &T::RecordDate,
                          &T::ExDate, &T::PayFrom,  &T::PayTo, &T::ListingDate, &T::Status};
    }
};
VELMORA_RECORD_SIZE(TStockFHSP_PG, 72);

struct TStockFHSP_ZF {
    std::int32_t Year = 0;
    TTextField<108> ShareKind;
    double PublicShares = 0;   // 10,000 shares
    double Price = 0;
    double Raised = 0;         // 10,000 yuan
    double PlacementRatio = 0; // per 10 shares
    double OfflineShares = 0;  // 10,000 shares
    double OnlineShares = 0;   // 10,000 shares
    std::int32_t RecordDate = 0;
    std::int32_t StartDate = 0;
    std::int32_t ExDate = 0;
    std::int32_t ListingDate = 0;
    TTextField<101> Underwriting;
    TTextField<67> Status;

    static constexpr std::size_t kSize = 344;
    static constexpr auto Fields() {
        using T = TStockFHSP_ZF;
        return std::tuple{&T::Year,          &T::ShareKind,    &T::PublicShares, &T::Price,      &T::Raised,
                          &T::PlacementRatio, &T::OfflineShares, &T::OnlineShares, &T::RecordDate, &T::StartDate,
                          &T::ExDate,        &T::ListingDate,  &T::Underwriting, &T::Status};
    }
};
VELMORA_RECORD_SIZE(TStockFHSP_ZF, 344);

struct TStockFHSPByYear {
    std::int32_t Year = 0;
    std::string Text;  // up to its first zero byte
};

struct TStockFHSPData {
    std::int32_t Stamp = 0;  // 0 or less: no data
    std::vector<TStockFHSPBonus> Dividends;
    std::vector<TStockFHSP_PG> Rights;
    std::vector<TStockFHSP_ZF> Additional;
    std::vector<TStockFHSPByYear> Schemes;
};
void LoadStockFHSP(std::span<const std::uint8_t> content, TStockFHSPData& rec);
inline bool StockFHSPHasData(const TStockFHSPData& rec) { return rec.Stamp > 0; }

// --- Results overview (class 5, kind 12): "<code>_Profits.F10" ---------------------------------

struct TStockYJZK {
    std::int32_t Date = 0;  // a quarter end yyyymmdd
    double Eps = 0;
    double YearProfit = 0;    // net profit of the year up to the date, yuan
    double PeriodProfit = 0;  // net profit of the period alone, yuan

    static constexpr std::size_t kSize = 28;
    static constexpr auto Fields() {
        return std::tuple{&TStockYJZK::Date, &TStockYJZK::Eps, &TStockYJZK::YearProfit, &TStockYJZK::PeriodProfit};
    }
};
VELMORA_RECORD_SIZE(TStockYJZK, 28);

struct TStockYJZKData {
    std::int32_t Stamp = 0;
    std::vector<TStockYJZK> Rows;
};
void LoadStockYJZK(std::span<const std::uint8_t> content, TStockYJZKData& rec);
inline bool StockYJZKHasData(const TStockYJZKData& rec) { return !rec.Rows.empty(); }

// --- The modules ------------------------------------------------------------------------------

// The areas whose pages read these files: the shares, and the convertible bonds ("Debt/ZZ"),
// which reuse the managers, dividends and results files.
inline constexpr std::string_view kStockArea = "Stock";
inline constexpr std::string_view kConvertibleArea = "Debt/ZZ";
// "<area>/<module>", a text that lives as long as the process (module rows keep views of it).
std::string_view AreaFolder(std::string_view area, std::string_view module);

TModuleFiles ProfileFiles();
TModuleFiles ManagersFiles(std::string_view area = kStockArea);
TModuleFiles DividendsFiles(std::string_view area = kStockArea);
TModuleFiles ResultsFiles(std::string_view area = kStockArea);

using TProfileItem = TSingleFileItem<TStockGSGKData>;
using TManagersItem = TSingleFileItem<TStockGGRYRec>;
using TDividendsItem = TSingleFileItem<TStockFHSPData>;
using TResultsItem = TSingleFileItem<TStockYJZKData>;

TF10ItemPtr<TProfileItem> NewProfileItem();
TF10ItemPtr<TManagersItem> NewManagersItem(std::string_view area = kStockArea);
TF10ItemPtr<TDividendsItem> NewDividendsItem(std::string_view area = kStockArea);
TF10ItemPtr<TResultsItem> NewResultsItem(std::string_view area = kStockArea);

}  // namespace f10

// The files of the stock report pages: key indicators, forecasts and related parties, impairment, equity changes, inventory, ageing.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <tuple>
#include <vector>

#include "fundamentals/core/decoders/BodyLayout.h"
#include "fundamentals/core/decoders/StockPageFiles.h"
#include "fundamentals/core/items/ModuleItems.h"

// Records keep texts as GB2312 bytes; pages convert them where they show them. Every decoder is
// given a fresh record by its item; a file of another class or kind leaves it as it was.
namespace f10 {

// --- Results forecast (class 8, kind 15), dated ------------------------------------------------
struct TStockYJYGData {
    std::int32_t Stamp = 0;
    std::int32_t Period = 0;  // the report period forecast, yyyymmdd; 0 for none
    std::int32_t Unshown = 0;
    double PreviousEps = 0;   // earnings per share of the previous period, yuan
    TTextField<101> Kind;     // kind of forecast
    std::string Reason;       // reason for the change of results
    std::string Result;       // the forecast result

    static constexpr auto Layout() {
        using T = TStockYJYGData;
        return std::tuple{&T::Stamp, &T::Period, &T::Unshown, &T::PreviousEps, &T::Kind, CountedI32(&T::Reason),
                          CountedI32(&T::Result)};
    }
    bool operator==(const TStockYJYGData&) const = default;
};

// --- Related companies (class 6, kind 13), dated -----------------------------------------------
struct TStockGLGS {
    TTextField<104> Name;
    double OwnShare = 0;    // this company's share in the related party, percent
    double TheirShare = 0;  // the related party's share in this company, percent
    TTextField<104> Relation;

    static constexpr std::size_t kSize = 224;
    F10_FIELDS(TStockGLGS, &TStockGLGS::Name, &TStockGLGS::OwnShare, &TStockGLGS::TheirShare, &TStockGLGS::Relation);
};
VELMORA_RECORD_SIZE(TStockGLGS, 224);

struct TStockGLGSData {
    std::int32_t Stamp = 0;
    std::int32_t Unshown = 0;
    std::vector<TStockGLGS> Rows;

    static constexpr auto Layout() {
        return std::tuple{&TStockGLGSData::Stamp, &TStockGLGSData::Unshown, List16(&TStockGLGSData::Rows)};
    }
    bool operator==(const TStockGLGSData&) const = default;
};

// --- Audit opinions (class 7, kind 14): "<code>_Audit.F10" --------------------------------------
struct TStockSJYJ {
    std::int32_t Date = 0;
    TTextField<111> Firm;
    TTextField<41> Kind;
    TTextField<101> Accountants;
    std::string Explanation;

    static constexpr auto Layout() {
        using T = TStockSJYJ;
        return std::tuple{&T::Date, &T::Firm, &T::Kind, &T::Accountants, Counted16(&T::Explanation)};
    }
    bool operator==(const TStockSJYJ&) const = default;
};

struct TStockSJYJData {
    std::int32_t Stamp = 0;
    TTextField<101> Name;  // the name the detail title shows
    std::vector<TStockSJYJ> Rows;

    static constexpr auto Layout() {
        return std::tuple{&TStockSJYJData::Stamp, &TStockSJYJData::Name, List16(&TStockSJYJData::Rows)};
    }
    bool operator==(const TStockSJYJData&) const = default;
};

// --- Related-party trades (class 9, kind 16): "<code>_Trade.F10" --------------------------------
struct TStockGLJY {
    std::int32_t Date = 0;  // announcement date
    TTextField<11> Unit;    // the money unit of Amount
    TTextField<201> Party;
    TTextField<101> Relation;
    TTextField<101> TradeKind;
    double Amount = 0;
    std::string Content;

    static constexpr auto Layout() {
        using T = TStockGLJY;
        return std::tuple{&T::Date,      &T::Unit,   &T::Party, &T::Relation,
                          &T::TradeKind, &T::Amount, Counted16(&T::Content)};
    }
    bool operator==(const TStockGLJY&) const = default;
};

struct TStockGLJYData {
    std::int32_t Stamp = 0;
    std::vector<TStockGLJY> Rows;

    static constexpr auto Layout() { return std::tuple{&TStockGLJYData::Stamp, List16(&TStockGLJYData::Rows)}; }
    bool operator==(const TStockGLJYData&) const = default;
};

// --- Key financial indicators (class 15, kind 23), dated: 880 bytes ------------------------------
// The 102 Doubles from body offset 8 to 824: the value at body offset o is Values[(o - 8) / 8]; an
// indicator with history holds three in turn (the report, one year earlier, two years earlier).
struct TStockCWZBData {
    std::int32_t Stamp1 = 0;  // greater than 0 when the report holds data
    std::int32_t Stamp2 = 0;
    std::array<double, 102> Values{};
    TTextField<56> DividendPlan;

    static constexpr std::size_t kSize = 880;
    static constexpr std::size_t ValueIndex(std::size_t bodyOffset) { return (bodyOffset - 8) / 8; }
    double At(std::size_t bodyOffset) const { return Values[ValueIndex(bodyOffset)]; }
    F10_FIELDS(TStockCWZBData, &TStockCWZBData::Stamp1, &TStockCWZBData::Stamp2, &TStockCWZBData::Values,
               &TStockCWZBData::DividendPlan);
};
VELMORA_RECORD_SIZE(TStockCWZBData, 880);

// --- Impairment provisions (class 12, kind 20), dated: 328 bytes ---------------------------------
struct TStockJZZBData {
    static constexpr std::size_t kRows = 20;
    std::int32_t Stamp1 = 0;
    std::int32_t Stamp2 = 0;
    std::array<double, 2 * kRows> Values{};  // row r: this report at 2r, one year earlier at 2r + 1, yuan

    static constexpr std::size_t kSize = 328;
    double Current(std::size_t row) const { return Values[2 * row]; }
    double PriorYear(std::size_t row) const { return Values[2 * row + 1]; }
    F10_FIELDS(TStockJZZBData, &TStockJZZBData::Stamp1, &TStockJZZBData::Stamp2, &TStockJZZBData::Values);
};
VELMORA_RECORD_SIZE(TStockJZZBData, 328);

// --- Changes in shareholders' equity (class 13, kind 21), dated -----------------------------------
// 62 Doubles: two not shown, then six sections of ten: a heading pair not shown and four items
// (期初数, 本期增加, 本期减少, 期末数), each this report and one year earlier; then five reasons.
struct TStockQYZJData {
    static constexpr std::size_t kSections = 6;
    static constexpr std::size_t kReasons = 5;
    std::int32_t Stamp1 = 0;
    std::int32_t Stamp2 = 0;
    std::array<double, 62> Values{};
    std::array<std::string, kReasons> Reasons;  // the reason of the changes of sections 0-4

    // Item k (1-4) of section s: this report, or one year earlier.
    double Current(std::size_t section, std::size_t item) const { return Values[2 + 10 * section + 2 * item]; }
    double PriorYear(std::size_t section, std::size_t item) const { return Values[3 + 10 * section + 2 * item]; }
    bool operator==(const TStockQYZJData&) const = default;
};
void LoadStockQYZJ(std::span<const std::uint8_t> content, TStockQYZJData& rec);

// --- Inventory detail (class 11, kind 19) and receivables ageing (class 14, kind 22), dated -------
struct TStockCHMX {
    TTextField<101> Name;
    TTextField<11> Note;  // the unit caption of the value columns (the first row's counts)
    double OpeningAmount = 0;
    double OpeningProvision = 0;
    double ClosingAmount = 0;
    double ClosingProvision = 0;

    static constexpr std::size_t kSize = 144;
    F10_FIELDS(TStockCHMX, &TStockCHMX::Name, &TStockCHMX::Note, &TStockCHMX::OpeningAmount,
               &TStockCHMX::OpeningProvision, &TStockCHMX::ClosingAmount, &TStockCHMX::ClosingProvision);
};
VELMORA_RECORD_SIZE(TStockCHMX, 144);

struct TStockZLFX {
    TTextField<104> Bracket;
    // Closing amount, closing share (percent), closing bad-debt provision, then the same opening.
    std::array<double, 6> Values{};

    static constexpr std::size_t kSize = 152;
    F10_FIELDS(TStockZLFX, &TStockZLFX::Bracket, &TStockZLFX::Values);
};
VELMORA_RECORD_SIZE(TStockZLFX, 152);

template <typename Row>
struct TRowsReport {
    std::int32_t Stamp1 = 0;
    std::int32_t Stamp2 = 0;
    std::vector<Row> Rows;

    static constexpr auto Layout() { return std::tuple{&TRowsReport::Stamp1, &TRowsReport::Stamp2, List16(&TRowsReport::Rows)}; }
    bool operator==(const TRowsReport&) const = default;
};
using TStockCHMXData = TRowsReport<TStockCHMX>;
using TStockZLFXData = TRowsReport<TStockZLFX>;

// --- Decoders -------------------------------------------------------------------------------
struct TStockYJYGFile : TBodyFile<8, 15, TStockYJYGData>, TDatedFile {};
struct TStockGLGSFile : TBodyFile<6, 13, TStockGLGSData>, TDatedFile {};
struct TStockSJYJFile : TBodyFile<7, 14, TStockSJYJData> {};
struct TStockGLJYFile : TBodyFile<9, 16, TStockGLJYData> {};
struct TStockCWZBFile : TBodyFile<15, 23, TStockCWZBData>, TDatedFile {};
struct TStockJZZBFile : TBodyFile<12, 20, TStockJZZBData>, TDatedFile {};
struct TStockQYZJFile : TDatedFile {
    static constexpr auto LoadFromStream = &LoadStockQYZJ;
    static constexpr auto Clear = &ClearRecord<TStockQYZJData>;
};
// The inventory decoder empties its record first, whatever the file holds.
struct TStockCHMXFile : TBodyFile<11, 19, TStockCHMXData, TOtherFile::Cleared>, TDatedFile {};
struct TStockZLFXFile : TBodyFile<14, 22, TStockZLFXData>, TDatedFile {};

// --- The modules ------------------------------------------------------------------------------
using TForecastItem = TDatedReportItem<TStockYJYGData>;
using TRelatedCompaniesItem = TDatedReportItem<TStockGLGSData>;
using TAuditItem = TSingleFileItem<TStockSJYJData>;
using TRelatedTradesItem = TSingleFileItem<TStockGLJYData>;
using TIndicatorsItem = TDatedReportItem<TStockCWZBData>;
using TImpairmentItem = TDatedReportItem<TStockJZZBData>;
using TEquityChangesItem = TDatedReportItem<TStockQYZJData>;
using TInventoryItem = TDatedReportItem<TStockCHMXData>;
using TAgeingItem = TDatedReportItem<TStockZLFXData>;

TModuleFiles ForecastFiles(std::string_view area = kStockArea);
TModuleFiles RelatedCompaniesFiles();
TModuleFiles AuditFiles(std::string_view area = kStockArea);
TModuleFiles RelatedTradesFiles(std::string_view area = kStockArea);
TModuleFiles IndicatorsFiles(std::string_view area = kStockArea);
TModuleFiles ImpairmentFiles(std::string_view area = kStockArea);
TModuleFiles EquityChangesFiles(std::string_view area = kStockArea);
TModuleFiles InventoryFiles(std::string_view area = kStockArea);
TModuleFiles AgeingFiles(std::string_view area = kStockArea);

TF10ItemPtr<TForecastItem> NewForecastItem(std::string_view area = kStockArea);
TF10ItemPtr<TRelatedCompaniesItem> NewRelatedCompaniesItem();
TF10ItemPtr<TAuditItem> NewAuditItem(std::string_view area = kStockArea);
TF10ItemPtr<TRelatedTradesItem> NewRelatedTradesItem(std::string_view area = kStockArea);
TF10ItemPtr<TIndicatorsItem> NewIndicatorsItem(std::string_view area = kStockArea);
TF10ItemPtr<TImpairmentItem> NewImpairmentItem(std::string_view area = kStockArea);
TF10ItemPtr<TEquityChangesItem> NewEquityChangesItem(std::string_view area = kStockArea);
TF10ItemPtr<TInventoryItem> NewInventoryItem(std::string_view area = kStockArea);
TF10ItemPtr<TAgeingItem> NewAgeingItem(std::string_view area = kStockArea);

// The forecast's status: data only with a result text (blanks alone count as none).
bool ForecastHasData(const TStockYJYGData& rec);

}  // namespace f10

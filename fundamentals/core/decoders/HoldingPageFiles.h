// The files of the stock holding pages: top-ten holders, share structure, fund holdings.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <tuple>
#include <vector>

#include "fundamentals/core/decoders/BodyLayout.h"
#include "fundamentals/core/decoders/HolderFiles.h"
#include "fundamentals/core/items/ModuleItems.h"

// Records keep texts as GB2312 bytes; pages convert them where they show them.
namespace f10 {

// --- Share structure (class 1): amounts in ten thousand shares ----------------------------------

// The structure at a date (200 bytes): the date, then 24 amounts in the order of the structure
// tree (a depth-first walk, the total capital first).
struct TStockGBJGData {
    std::int32_t Date = 0;  // 0 or less: no snapshot
    std::uint32_t Padding = 0;
    std::array<double, 24> Amounts{};

    static constexpr std::size_t kSize = 200;
    F10_FIELDS(TStockGBJGData, &TStockGBJGData::Date, &TStockGBJGData::Padding, &TStockGBJGData::Amounts);
};
VELMORA_RECORD_SIZE(TStockGBJGData, 200);

// A change of the capital, or the capital at a report date (304 bytes).
struct TStockGBJGChange {
    std::uint32_t Date = 0;
    std::uint32_t Padding = 0;
    double Total = 0;
    double TradableA = 0;
    double TradableB = 0;
    double TradableH = 0;
    double TradableOther = 0;
    TTextField<256> Reason;  // the reason of the change, or the kind of report

    static constexpr std::size_t kSize = 304;
    F10_FIELDS(TStockGBJGChange, &TStockGBJGChange::Date, &TStockGBJGChange::Padding, &TStockGBJGChange::Total,
               &TStockGBJGChange::TradableA, &TStockGBJGChange::TradableB, &TStockGBJGChange::TradableH,
               &TStockGBJGChange::TradableOther, &TStockGBJGChange::Reason);
};
VELMORA_RECORD_SIZE(TStockGBJGChange, 304);

struct TStockGBJGHistory {
    std::uint32_t Stamp = 0;
    std::vector<TStockGBJGChange> Rows;  // in file order

    static constexpr auto Layout() { return std::tuple{&TStockGBJGHistory::Stamp, List16(&TStockGBJGHistory::Rows)}; }
    bool operator==(const TStockGBJGHistory&) const = default;
};

struct TStockGBJGFile : TDatedFile {
    // A file of another class or kind leaves the structure as it was (callers pass a zeroed one).
    static constexpr auto LoadStructure = &LoadBody<1, 4, TStockGBJGData, TOtherFile::Untouched>;
    static constexpr auto LoadHistory = &LoadBody<1, 5, TStockGBJGHistory, TOtherFile::Cleared>;
    static constexpr auto ClearStructure = &ClearRecord<TStockGBJGData>;
    static constexpr auto ClearHistory = &ClearRecord<TStockGBJGHistory>;
};

// --- Fund holdings (class 4): amounts in ten thousand shares, percents in percent ---------------

// The funds' (or one fund's) holding at a report date (20 bytes, packed).
struct TStockJJCCHistory {
    std::uint32_t Date = 0;
    double Shares = 0;
    double Percent = 0;  // of the security's tradable A shares

    static constexpr std::size_t kSize = 20;
    F10_FIELDS(TStockJJCCHistory, &TStockJJCCHistory::Date, &TStockJJCCHistory::Shares, &TStockJJCCHistory::Percent);
};
VELMORA_RECORD_SIZE(TStockJJCCHistory, 20);

struct TStockJJCCAllHistoryData {
    std::uint32_t Stamp = 0;
    std::vector<TStockJJCCHistory> Rows;

    static constexpr auto Layout() {
        return std::tuple{&TStockJJCCAllHistoryData::Stamp, List16(&TStockJJCCAllHistoryData::Rows)};
    }
    bool operator==(const TStockJJCCAllHistoryData&) const = default;
};

// A fund holding the security: 132 + 20 h bytes.
struct TStockJJCCInFundRec {
    TTextField<51> Company;
    TTextField<51> FundName;
    std::int32_t Number = 0;  // the fund's security number (the code table makes it an inner code)
    double Shares = 0;
    double PercentOfNetValue = 0;
    double PercentOfTradable = 0;  // of the security's tradable A shares
    std::vector<TStockJJCCHistory> History;

    static constexpr auto Layout() {
        return std::tuple{&TStockJJCCInFundRec::Company,           &TStockJJCCInFundRec::FundName,
                          &TStockJJCCInFundRec::Number,            &TStockJJCCInFundRec::Shares,
                          &TStockJJCCInFundRec::PercentOfNetValue, &TStockJJCCInFundRec::PercentOfTradable,
                          List16(&TStockJJCCInFundRec::History)};
    }
    bool operator==(const TStockJJCCInFundRec&) const = default;
};

struct TStockJJCCData {
    std::uint32_t Value1 = 0;  // not read by the page
    std::uint32_t Value2 = 0;  // not read by the page
    std::array<std::uint8_t, 8> Spare{};
    std::vector<TStockJJCCInFundRec> Funds;

    static constexpr auto Layout() {
        return std::tuple{&TStockJJCCData::Value1, &TStockJJCCData::Value2, &TStockJJCCData::Spare,
                          List16(&TStockJJCCData::Funds)};
    }
    bool operator==(const TStockJJCCData&) const = default;
};

struct TStockJJCCFile : TDatedFile {
    static constexpr auto LoadHistory = &LoadBody<4, 10, TStockJJCCAllHistoryData, TOtherFile::Cleared>;
    static constexpr auto LoadInFund = &LoadBody<4, 11, TStockJJCCData, TOtherFile::Cleared>;
    static constexpr auto ClearHistory = &ClearRecord<TStockJJCCAllHistoryData>;
    static constexpr auto ClearInFund = &ClearRecord<TStockJJCCData>;
};

// --- The modules ------------------------------------------------------------------------------

// Side files of the holders modules: 0 the holder counts of the last periods, 1 the latest changes.
inline constexpr std::size_t kLast12Side = 0;
inline constexpr std::size_t kNewChangeSide = 1;
// The side file of the share structure and fund holdings modules: their history.
inline constexpr std::size_t kHistorySide = 0;

// The top-ten holder modules: the largest shareholders and the largest tradable holders of a share,
// and the largest holders of a convertible bond (its report alone, no side files).
enum class THolderKind { All, Tradable, ConvertibleBond };

using THoldersItem = TDatedReportItem<TTop10HolderDataRec, TTop10Last12HolderNumRec, TTop10NewChangeDataRec>;
using TShareStructureItem = TDatedReportItem<TStockGBJGData, TStockGBJGHistory>;
using TFundHoldingsItem = TDatedReportItem<TStockJJCCData, TStockJJCCAllHistoryData>;

TModuleFiles HoldersFiles(THolderKind kind);
TModuleFiles ShareStructureFiles();
TModuleFiles FundHoldingsFiles();

TF10ItemPtr<THoldersItem> NewHoldersItem(THolderKind kind);
TF10ItemPtr<TShareStructureItem> NewShareStructureItem();
TF10ItemPtr<TFundHoldingsItem> NewFundHoldingsItem();

// The share structure's file names by the user's choice of dates.
inline constexpr std::string_view kChangeDatesFile = "%s_ChangeDates.F10";
inline constexpr std::string_view kReportDatesFile = "%s_ReportDates.F10";
inline constexpr std::string_view kChangeHistoryFile = "%s_ChangeHistory.F10";
inline constexpr std::string_view kReportHistoryFile = "%s_ReportHistory.F10";

}  // namespace f10

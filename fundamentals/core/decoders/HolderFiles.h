// Top-ten holder files: the holders of a report date, the holder counts of the last periods, the latest changes.
#pragma once

#include <array>
#include <cstdint>
#include <tuple>
#include <vector>

#include "fundamentals/core/decoders/BodyLayout.h"

// One layout serves the ten largest shareholders and tradable holders of a share, the ten largest
// holders of a fund and of a convertible bond; only the class and kinds differ.
namespace f10 {

// A holder's position in an earlier report period (88 bytes).
struct TStockHolderOnHistory {
    std::uint32_t Date = 0;
    std::uint16_t Rank = 0;
    std::uint16_t Padding = 0;
    double Shares = 0;
    double Percent = 0;
    double Change = 0;  // shares more (positive) or fewer than the period before
    std::array<std::uint8_t, 56> Spare{};

    static constexpr std::size_t kSize = 88;
    static constexpr auto Fields() {
        return std::tuple{&TStockHolderOnHistory::Date,    &TStockHolderOnHistory::Rank,
                          &TStockHolderOnHistory::Padding, &TStockHolderOnHistory::Shares,
                          &TStockHolderOnHistory::Percent, &TStockHolderOnHistory::Change,
                          &TStockHolderOnHistory::Spare};
    }
    bool operator==(const TStockHolderOnHistory&) const = default;
};
VELMORA_RECORD_SIZE(TStockHolderOnHistory, 88);

// Another listed security the same holder holds (80 bytes).
struct TStockHolderOnOther {
    std::int32_t SecurityNumber = 0;  // turned into an inner code by the code table
    std::uint32_t Padding = 0;
    double Shares = 0;
    double Percent = 0;
    TTextField<56> HoldingType;

    static constexpr std::size_t kSize = 80;
    static constexpr auto Fields() {
        return std::tuple{&TStockHolderOnOther::SecurityNumber, &TStockHolderOnOther::Padding,
                          &TStockHolderOnOther::Shares, &TStockHolderOnOther::Percent,
                          &TStockHolderOnOther::HoldingType};
    }
    bool operator==(const TStockHolderOnOther&) const = default;
};
VELMORA_RECORD_SIZE(TStockHolderOnOther, 80);

// A holder entry: 174 + 88 h + 80 o bytes.
struct TTop10StockHolderRec {
    std::uint16_t Rank = 0;
    TTextField<101> Name;
    double Shares = 0;
    double Percent = 0;  // 25.5 means 25.5 %
    TTextField<51> ShareType;
    std::vector<TStockHolderOnHistory> History;
    std::vector<TStockHolderOnOther> Others;

    static constexpr auto Layout() {
        return std::tuple{&TTop10StockHolderRec::Rank,      &TTop10StockHolderRec::Name,
                          &TTop10StockHolderRec::Shares,    &TTop10StockHolderRec::Percent,
                          &TTop10StockHolderRec::ShareType, List16(&TTop10StockHolderRec::History),
                          List16(&TTop10StockHolderRec::Others)};
    }
    bool operator==(const TTop10StockHolderRec&) const = default;
};

struct TTop10HolderDataRec {
    std::uint32_t Stamp = 0;
    double Value1 = 0;  // not shown
    double Value2 = 0;  // not shown
    double HolderCount = 0;     // shareholder accounts
    double AverageHolding = 0;  // shares per shareholder
    // The number of entries the file announces; Holders holds those the file really has.
    std::uint16_t Count = 0;
    std::vector<TTop10StockHolderRec> Holders;

    static constexpr auto Layout() {
        return std::tuple{&TTop10HolderDataRec::Stamp,       &TTop10HolderDataRec::Value1,
                          &TTop10HolderDataRec::Value2,      &TTop10HolderDataRec::HolderCount,
                          &TTop10HolderDataRec::AverageHolding, &TTop10HolderDataRec::Count,
                          ListCountedBy(&TTop10HolderDataRec::Holders, &TTop10HolderDataRec::Count)};
    }
    bool operator==(const TTop10HolderDataRec&) const = default;
};

// The holder count of a report period (24 bytes).
struct TTop10HolderNum {
    std::uint32_t Date = 0;
    std::uint32_t Padding = 0;
    double HolderCount = 0;
    double AverageHolding = 0;

    static constexpr std::size_t kSize = 24;
    static constexpr auto Fields() {
        return std::tuple{&TTop10HolderNum::Date, &TTop10HolderNum::Padding, &TTop10HolderNum::HolderCount,
                          &TTop10HolderNum::AverageHolding};
    }
    bool operator==(const TTop10HolderNum&) const = default;
};
VELMORA_RECORD_SIZE(TTop10HolderNum, 24);

struct TTop10Last12HolderNumRec {
    std::uint32_t Stamp = 0;
    std::vector<TTop10HolderNum> Periods;  // in file order

    static constexpr auto Layout() {
        return std::tuple{&TTop10Last12HolderNumRec::Stamp, List16(&TTop10Last12HolderNumRec::Periods)};
    }
    bool operator==(const TTop10Last12HolderNumRec&) const = default;
};

// A holder change of the latest announcement (136 bytes).
struct TTopNewChangeHolder {
    std::uint32_t Date = 0;
    std::uint16_t Rank = 0;
    TTextField<58> Name;
    double Shares = 0;
    double Percent = 0;
    TTextField<56> ShareType;

    static constexpr std::size_t kSize = 136;
    static constexpr auto Fields() {
        return std::tuple{&TTopNewChangeHolder::Date,   &TTopNewChangeHolder::Rank,    &TTopNewChangeHolder::Name,
                          &TTopNewChangeHolder::Shares, &TTopNewChangeHolder::Percent, &TTopNewChangeHolder::ShareType};
    }
    bool operator==(const TTopNewChangeHolder&) const = default;
};
VELMORA_RECORD_SIZE(TTopNewChangeHolder, 136);

struct TTop10NewChangeDataRec {
    std::uint32_t Stamp = 0;
    std::vector<TTopNewChangeHolder> Entries;

    static constexpr auto Layout() {
        return std::tuple{&TTop10NewChangeDataRec::Stamp, List16(&TTop10NewChangeDataRec::Entries)};
    }
    bool operator==(const TTop10NewChangeDataRec&) const = default;
};

// The clearers every holder page uses.
struct THolderClearers {
    static constexpr auto ClearTop10Holders = &ClearRecord<TTop10HolderDataRec>;
    static constexpr auto ClearLast12HolderNum = &ClearRecord<TTop10Last12HolderNumRec>;
    static constexpr auto ClearNewChangeHolders = &ClearRecord<TTop10NewChangeDataRec>;
};

// The share pages' decoders empty their record first; the fund's and convertible bond's leave it
// untouched for a file of another class or kind, as every fund and bond decoder does.
template <std::uint8_t FileClass, std::uint8_t HoldersKind, TOtherFile Other>
struct THolderFile : TDatedFile, THolderClearers {
    static constexpr auto LoadTop10Holders = &LoadBody<FileClass, HoldersKind, TTop10HolderDataRec, Other>;
};

// Ten largest shareholders (class 0) and tradable holders (class 3).
template <std::uint8_t FileClass, std::uint8_t Last12Kind, std::uint8_t HoldersKind, std::uint8_t NewChangeKind>
struct TStockHolderFile : THolderFile<FileClass, HoldersKind, TOtherFile::Cleared> {
    static constexpr auto LoadLast12HolderNum = &LoadBody<FileClass, Last12Kind, TTop10Last12HolderNumRec, TOtherFile::Cleared>;
    static constexpr auto LoadNewChangeHolders =
        &LoadBody<FileClass, NewChangeKind, TTop10NewChangeDataRec, TOtherFile::Cleared>;
};
struct TStockSDGDFile : TStockHolderFile<0, 1, 2, 3> {};
struct TStockLTGDFile : TStockHolderFile<3, 7, 8, 9> {};

// Ten largest holders of a fund (class 38) and of a convertible bond (class 70).
struct TFundSDCYFile : THolderFile<38, 48, TOtherFile::Untouched> {
    static constexpr auto LoadNewChangeHolders = &LoadBody<38, 49, TTop10NewChangeDataRec>;
};
struct TDEBT_ZZ_SDCYFile : THolderFile<70, 84, TOtherFile::Untouched> {};

}  // namespace f10

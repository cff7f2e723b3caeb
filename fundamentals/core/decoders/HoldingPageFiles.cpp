// Modules of the top-ten holders, share structure and fund holdings pages.
#include "fundamentals/core/decoders/HoldingPageFiles.h"

namespace f10 {
namespace {

// Kinds 1 and 3 are the second and fourth arguments of TStockHolderFile<0, 1, 2, 3>, so they must
// change together with TStockSDGDFile, whose decoders read these two files.
constexpr TSideFile kHoldersSides[] = {
    {.Kind = 1, .Name = "%s_Last12.F10", .Refreshed = true},
    {.Kind = 3, .Name = "%s_NewChange.F10", .Refreshed = true},
};
// The names equal those of the shareholders' side files; the folder and the kinds, here 7 and 9
// from TStockHolderFile<3, 7, 8, 9>, tell the two sets apart.
constexpr TSideFile kTradableSides[] = {
    {.Kind = 7, .Name = "%s_Last12.F10", .Refreshed = true},
    {.Kind = 9, .Name = "%s_NewChange.F10", .Refreshed = true},
};
constexpr TSideFile kStructureSides[] = {{.Kind = 5, .Name = kChangeHistoryFile}};
// The funds' history is asked for once the date list is known.
constexpr TSideFile kFundSides[] = {{.Kind = 10, .Name = "%s_History.F10", .AfterDates = true}};

// Goes by the announced count, not by the size of Holders: a record with Count 10 and an empty
// list still counts as having data.
bool HoldersHaveData(const TTop10HolderDataRec& rec) { return rec.Count > 0; }
// Date 0 means no data, so a zeroed record that the decoder leaves unfilled counts as empty.
bool StructureHasData(const TStockGBJGData& rec) { return rec.Date > 0; }
bool FundsHaveData(const TStockJJCCData& rec) { return !rec.Funds.empty(); }

// The structure's decoder is given a zeroed record by the item.
void LoadStructure(std::span<const std::uint8_t> content, TStockGBJGData& rec) { TStockGBJGFile::LoadStructure(content, rec); }

}  // namespace

// FileClass and DataKind must equal the template arguments of the decoder that NewHoldersItem
// pairs with the same kind: 70 and 84 for bonds, 3 and 8 for tradable holders, 0 and 2 for
// shareholders.
TModuleFiles HoldersFiles(THolderKind kind) {
    if (kind == THolderKind::ConvertibleBond)
        return TModuleFiles{.Folder = "Debt/ZZ/SDCY", .FileClass = 70, .DataKind = 84, .DataFile = "%s_%d.F10"};
    if (kind == THolderKind::Tradable)
        return TModuleFiles{.Folder = "Stock/LTGD", .FileClass = 3, .DataKind = 8, .DataFile = "%s_%d.F10",
                            .Sides = kTradableSides};
    // Reached by every kind not tested above, so a new THolderKind gets the shareholders' files
    // until it has its own branch.
    return TModuleFiles{.Folder = "Stock/SDGD", .FileClass = 0, .DataKind = 2, .DataFile = "%s_%d.F10",
                        .Sides = kHoldersSides};
}

TModuleFiles ShareStructureFiles() {
    return TModuleFiles{.Folder = "Stock/GBJG", .FileClass = 1, .DataKind = 4, .DataFile = "%s_%d.F10",
                        .DateListFile = kChangeDatesFile, .Sides = kStructureSides};
}

TModuleFiles FundHoldingsFiles() {
    // Designated initialisers have to follow the order in which TModuleFiles declares its members.
    return TModuleFiles{.Folder = "Stock/JJCC", .FileClass = 4, .DataKind = 11, .DataFile = "%s_%d.F10",
                        .Sides = kFundSides, .FreshLatestHalfYear = true};
}

// Branches on the kind in the same order as HoldersFiles; a kind added to one needs adding to the
// other, or files and decoders no longer match.
TF10ItemPtr<THoldersItem> NewHoldersItem(THolderKind kind) {
    // The bond's module has no side files: its side decoders are never called.
    if (kind == THolderKind::ConvertibleBond)
        return MakeItem<THoldersItem>(HoldersFiles(kind),
                                      TRecordDecoder<TTop10HolderDataRec>{TDEBT_ZZ_SDCYFile::LoadTop10Holders, &HoldersHaveData},
                                      TStockLTGDFile::LoadLast12HolderNum, TStockLTGDFile::LoadNewChangeHolders);
    if (kind == THolderKind::Tradable)
        return MakeItem<THoldersItem>(HoldersFiles(kind),
                                      TRecordDecoder<TTop10HolderDataRec>{TStockLTGDFile::LoadTop10Holders, &HoldersHaveData},
                                      TStockLTGDFile::LoadLast12HolderNum, TStockLTGDFile::LoadNewChangeHolders);
    return MakeItem<THoldersItem>(HoldersFiles(kind),
                                  TRecordDecoder<TTop10HolderDataRec>{TStockSDGDFile::LoadTop10Holders, &HoldersHaveData},
                                  TStockSDGDFile::LoadLast12HolderNum, TStockSDGDFile::LoadNewChangeHolders);
}

TF10ItemPtr<TShareStructureItem> NewShareStructureItem() {
    // LoadStructure here is the wrapper above, while the history decoder is taken straight from
    // TStockGBJGFile.
    return MakeItem<TShareStructureItem>(ShareStructureFiles(),
                                         TRecordDecoder<TStockGBJGData>{&LoadStructure, &StructureHasData},
                                         TStockGBJGFile::LoadHistory);
}

TF10ItemPtr<TFundHoldingsItem> NewFundHoldingsItem() {
    return MakeItem<TFundHoldingsItem>(FundHoldingsFiles(),
                                       TRecordDecoder<TStockJJCCData>{TStockJJCCFile::LoadInFund, &FundsHaveData},
                                       TStockJJCCFile::LoadHistory);
}

}  // namespace f10

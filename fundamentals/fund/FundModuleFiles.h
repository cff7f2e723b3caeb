// Where the fund pages' files lie: folder, class, kind and name of each module's files. The
// offline downloader writes the same folders.
#pragma once

#include "fundamentals/core/items/CatalogueItems.h"
#include "fundamentals/core/items/ModuleItems.h"

namespace corvane {

inline constexpr f10::TModuleFiles kFundCWZBFiles{.Folder = "Fund/CWZB", .FileClass = 31, .DataKind = 41, .DataFile = "%s_%d.F10"};
inline constexpr f10::TModuleFiles kFundGLRFiles{.Folder = "Fund/GLR", .FileClass = 34, .DataKind = 44, .DataFile = "%s_Manage.F10"};
inline constexpr f10::TModuleFiles kFundTGRFiles{.Folder = "Fund/TGR", .FileClass = 33, .DataKind = 43, .DataFile = "%s_owner.F10"};
inline constexpr f10::TModuleFiles kFundJJJLFiles{.Folder = "Fund/JJJL", .FileClass = 35, .DataKind = 45, .DataFile = "%s_Manager.F10"};
inline constexpr f10::TModuleFiles kFundLRFPFiles{.Folder = "Fund/LRFP", .FileClass = 27, .DataKind = 37, .DataFile = "%s_%d.F10"};
inline constexpr f10::TModuleFiles kFundZCFZFiles{.Folder = "Fund/ZCFZ", .FileClass = 26, .DataKind = 36, .DataFile = "%s_%d.F10"};
inline constexpr f10::TModuleFiles kFundFEJGFiles{.Folder = "Fund/FEJG", .FileClass = 29, .DataKind = 39, .DataFile = "%s_Struct.F10"};
inline constexpr f10::TModuleFiles kFundFHSPFiles{.Folder = "Fund/FHSP", .FileClass = 30, .DataKind = 40, .DataFile = "%s_Bonus.F10"};
inline constexpr f10::TModuleFiles kFundJJGKFiles{
    .Folder = "Fund/JJGK", .FileClass = 43, .DataKind = 56, .DataFile = "%s_General.F10"};
inline constexpr f10::TModuleFiles kFundFQRFiles{.Folder = "Fund/FQR", .FileClass = 32, .DataKind = 42, .DataFile = "%s_%d.F10"};
inline constexpr f10::TModuleFiles kFundCCTZFiles{.Folder = "Fund/CCTZ", .FileClass = 36, .DataKind = 46, .DataFile = "%s_%d.F10"};
inline constexpr f10::TModuleFiles kFundGSYJFiles{.Folder = "Fund/GSYJ", .FileClass = 39, .DataKind = 50, .DataFile = "%s_Manage.F10"};
inline constexpr f10::TModuleFiles kFundTZMXFiles{.Folder = "Fund/TZMX", .FileClass = 22, .DataKind = 30, .DataFile = "%s_%d.F10"};
inline constexpr f10::TModuleFiles kFundZCTZFiles{.Folder = "Fund/ZCTZ", .FileClass = 37, .DataKind = 47, .DataFile = "%s_%d.F10"};
// The net values, premiums and a money fund's income: a year's table per file; the list's first
// year is fetched fresh, older years from the cache when there.
inline constexpr f10::TSideFile kFundJJJZTrend[] = {{.Kind = 31, .Name = "%s_Trend.F10", .AfterDates = true, .Refreshed = true}};
inline constexpr f10::TSideFile kFundSTSLTrend[] = {{.Kind = 33, .Name = "%s_Trend.F10", .AfterDates = true, .Refreshed = true}};
inline constexpr f10::TModuleFiles kFundJJJZFiles{.Folder = "Fund/JJJZ", .FileClass = 23, .DataKind = 32,
                                                  .DataFile = "%s_%d.F10", .Sides = kFundJJJZTrend, .FreshLatest = true};
inline constexpr f10::TModuleFiles kFundSTSLFiles{.Folder = "Fund/STSL", .FileClass = 24, .DataKind = 34,
                                                  .DataFile = "%s_%d.F10", .Sides = kFundSTSLTrend, .FreshLatest = true};
inline constexpr f10::TModuleFiles kFundSYQKFiles{.Folder = "Fund/SYQK", .FileClass = 23, .DataKind = 32,
                                                  .DataFile = "%s_%d.F10", .FreshLatest = true};
// Industries, trading seats and the management company's cross holdings: a report per date.
inline constexpr f10::TModuleFiles kFundHYTZFiles{.Folder = "Fund/HYTZ", .FileClass = 25, .DataKind = 35, .DataFile = "%s_%d.F10"};
inline constexpr f10::TModuleFiles kFundCPTJFiles{.Folder = "Fund/CPTJ", .FileClass = 28, .DataKind = 38, .DataFile = "%s_%d.F10"};
inline constexpr f10::TModuleFiles kFundGSCCFiles{.Folder = "Fund/GSCC", .FileClass = 42, .DataKind = 55, .DataFile = "%s_%d.F10"};
// The holders' report, and the latest announcement asked for with every date list.
inline constexpr f10::TSideFile kFundSDCYSides[] = {
    {.Kind = 49, .Name = "%s_NewChange.F10", .AfterDates = true, .Refreshed = true}};
inline constexpr f10::TModuleFiles kFundSDCYFiles{.Folder = "Fund/SDCY", .FileClass = 38, .DataKind = 48,
                                                  .DataFile = "%s_%d.F10", .Sides = kFundSDCYSides};
// The first issue and the expansions: an info file listing documents, and each document's text.
inline constexpr f10::TCatalogueFiles kFundSCFXFiles{.Folder = "Fund/SCFX", .FileClass = 40, .CatalogueKind = 51,
                                                     .CatalogueFile = "%s_Open.F10",
                                                     .CatalogueMode = f10::kFetchCacheThenFresh, .ContentKind = 52,
                                                     .RefreshCatalogue = true};
inline constexpr f10::TCatalogueFiles kFundJJKMFiles{.Folder = "Fund/JJKM", .FileClass = 41, .CatalogueKind = 53,
                                                     .CatalogueFile = "%s_Open.F10",
                                                     .CatalogueMode = f10::kFetchCacheThenFresh, .ContentKind = 54,
                                                     .RefreshCatalogue = true};

}  // namespace corvane

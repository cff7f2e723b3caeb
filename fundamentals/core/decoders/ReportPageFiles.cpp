// Modules and the equity decoder of the stock report pages.
#include "fundamentals/core/decoders/ReportPageFiles.h"

#include <algorithm>

namespace f10 {
namespace {

// Describes where each report module's files lie and builds the module's item from that
// description, a decoder and a test of whether the decoded record holds data. The class and kind
// given here repeat those in the decoder types, so both must change together. Equity changes alone
// are decoded here by hand; the other records go through their decoder types.
template <typename Rec>
bool FirstStampPositive(const Rec& rec) {
    return rec.Stamp1 > 0;
}
// A record without rows counts as no data, whatever its stamps say.
template <typename Rec>
bool HasRows(const Rec& rec) {
    return !rec.Rows.empty();
}

TModuleFiles Dated(std::string_view folder, std::uint8_t fileClass, std::uint8_t kind) {
    return TModuleFiles{.Folder = folder, .FileClass = fileClass, .DataKind = kind, .DataFile = "%s_%d.F10"};
}

// Relies on TRecord and LoadFromStream from TBodyFile; a decoder not built on it has to call
// MakeItem directly.
template <typename Item, typename File>
TF10ItemPtr<Item> NewItem(const TModuleFiles& files, bool (*hasData)(const typename File::TRecord&)) {
    return MakeItem<Item>(files, TRecordDecoder<typename File::TRecord>{File::LoadFromStream, hasData});
}

}  // namespace

void LoadStockQYZJ(std::span<const std::uint8_t> content, TStockQYZJData& rec) {
    TF10Reader in(content);
    // Checked before the reset, so a file of another class or kind cannot wipe the record.
    if (!in.OpenBody(13, 21)) return;
    rec = TStockQYZJData{};
    rec.Stamp1 = in.I32();
    rec.Stamp2 = in.I32();
    in.Read(rec.Values);
    // The reasons start at body offset 504 (two stamps of 4 bytes, 62 Doubles of 8). Each has its
    // own length, so they can only be read in order.
    for (std::string& reason : rec.Reasons) reason = in.CountedTextI32();
}

// An empty text gives false, as does one of spaces and zero bytes only; any other byte, even a
// line break, counts as data.
bool ForecastHasData(const TStockYJYGData& rec) {
    return std::any_of(rec.Result.begin(), rec.Result.end(), [](char c) { return c != ' ' && c != '\0'; });
}

TModuleFiles ForecastFiles(std::string_view area) { return Dated(AreaFolder(area, "YJYG"), 8, 15); }
TModuleFiles RelatedCompaniesFiles() { return Dated("Stock/GLGS", 6, 13); }
// One file per security, so the name takes no number and Dated does not fit.
TModuleFiles AuditFiles(std::string_view area) { return TModuleFiles{.Folder = AreaFolder(area, "SJYJ"), .FileClass = 7, .DataKind = 14, .DataFile = "%s_Audit.F10"}; }
TModuleFiles RelatedTradesFiles(std::string_view area) { return TModuleFiles{.Folder = AreaFolder(area, "GLJY"), .FileClass = 9, .DataKind = 16, .DataFile = "%s_Trade.F10"}; }
TModuleFiles IndicatorsFiles(std::string_view area) { return Dated(AreaFolder(area, "CWZB"), 15, 23); }
TModuleFiles ImpairmentFiles(std::string_view area) { return Dated(AreaFolder(area, "JZZB"), 12, 20); }
TModuleFiles EquityChangesFiles(std::string_view area) { return Dated(AreaFolder(area, "QYZJ"), 13, 21); }
TModuleFiles InventoryFiles(std::string_view area) { return Dated(AreaFolder(area, "CHMX"), 11, 19); }
TModuleFiles AgeingFiles(std::string_view area) { return Dated(AreaFolder(area, "ZLFX"), 14, 22); }

TF10ItemPtr<TForecastItem> NewForecastItem(std::string_view area) {
    return MakeItem<TForecastItem>(ForecastFiles(area), TRecordDecoder<TStockYJYGData>{TStockYJYGFile::LoadFromStream, &ForecastHasData});
}
TF10ItemPtr<TRelatedCompaniesItem> NewRelatedCompaniesItem() {
    return NewItem<TRelatedCompaniesItem, TStockGLGSFile>(RelatedCompaniesFiles(), &HasRows<TStockGLGSData>);
}
TF10ItemPtr<TAuditItem> NewAuditItem(std::string_view area) {
    return NewItem<TAuditItem, TStockSJYJFile>(AuditFiles(area), &HasRows<TStockSJYJData>); }
TF10ItemPtr<TRelatedTradesItem> NewRelatedTradesItem(std::string_view area) {
    return NewItem<TRelatedTradesItem, TStockGLJYFile>(RelatedTradesFiles(area), &HasRows<TStockGLJYData>);
}
// A fixed-size record has no rows to count, so its first stamp decides: 0 or less means no data.
TF10ItemPtr<TIndicatorsItem> NewIndicatorsItem(std::string_view area) {
    return NewItem<TIndicatorsItem, TStockCWZBFile>(IndicatorsFiles(area), &FirstStampPositive<TStockCWZBData>);
}
TF10ItemPtr<TImpairmentItem> NewImpairmentItem(std::string_view area) {
    return NewItem<TImpairmentItem, TStockJZZBFile>(ImpairmentFiles(area), &FirstStampPositive<TStockJZZBData>);
}
TF10ItemPtr<TEquityChangesItem> NewEquityChangesItem(std::string_view area) {
    return MakeItem<TEquityChangesItem>(EquityChangesFiles(area),
                                        TRecordDecoder<TStockQYZJData>{&LoadStockQYZJ, &FirstStampPositive<TStockQYZJData>});
}
// This decoder clears its record first, so a file of another class or kind ends with no rows and
// reads as no data.
TF10ItemPtr<TInventoryItem> NewInventoryItem(std::string_view area) {
    return NewItem<TInventoryItem, TStockCHMXFile>(InventoryFiles(area), &HasRows<TStockCHMXData>);
}
TF10ItemPtr<TAgeingItem> NewAgeingItem(std::string_view area) {
    return NewItem<TAgeingItem, TStockZLFXFile>(AgeingFiles(area), &HasRows<TStockZLFXData>); }

}  // namespace f10

// Where the convertible bond's own pages find their files, and their data items.
#include "fundamentals/core/decoders/ConvertiblePageFiles.h"

namespace f10 {
namespace {

// Each module of the bond is described by folder, file class, kind and file name, and that
// description becomes a data item. A New function hands NewItem its own module's description and a
// has-data test; NewItem adds the record's stream loader and builds the item. Five modules are
// judged by their stamp, the share changes by their rows. The functions keep no state, so they can
// be called in any order.
template <class File>
TModuleFiles ConvertibleFilesOf(std::string_view folder, std::string_view name) {
    return TModuleFiles{.Folder = folder, .FileClass = File::kFileClass, .DataKind = File::kKind, .DataFile = name};
}

// The stamp is signed: a stamp with its top bit set counts as no data.
template <class Record>
bool StampAboveZero(const Record& rec) {
    // Zero fails as well: 1 and 0x7FFFFFFF pass, while 0x80000000 turns negative and fails.
    return static_cast<std::int32_t>(rec.Stamp) > 0;
}

// File cannot be deduced from the arguments, so callers name it. It fixes the record of loader,
// test and item alike, and a test for another record does not compile.
template <class File>
TF10ItemPtr<TSingleFileItem<typename File::TRecord>> NewItem(const TModuleFiles& files,
                                                             bool (*hasData)(const typename File::TRecord&)) {
    using Record = typename File::TRecord;
    return MakeItem<TSingleFileItem<Record>>(files, TRecordDecoder<Record>{File::LoadFromStream, hasData});
}

}  // namespace

TModuleFiles ConvertibleBasicFiles() { return ConvertibleFilesOf<TDebt_ZZ_JBZLFile>("Debt/ZZ/JBZL", "%s_Info.F10"); }
TModuleFiles ConvertibleInterestFiles() { return ConvertibleFilesOf<TDEBT_ZZ_ZQFXFile>("Debt/ZZ/ZQFX", "%s_Data.F10"); }
TModuleFiles ConvertibleIssueFiles() { return ConvertibleFilesOf<TDebt_ZZ_FXZLFile>("Debt/ZZ/FXZL", "%s_Issue.F10"); }
TModuleFiles ConvertibleProfileFiles() { return ConvertibleFilesOf<TDebt_ZZ_ZQGKFile>("Debt/ZZ/ZQGK", "%s_Info.F10"); }
TModuleFiles ConversionTermsFiles() { return ConvertibleFilesOf<TDebt_ZZ_ZGTKFile>("Debt/ZZ/ZGTK", "%s_Info.F10"); }
TModuleFiles ConvertibleChangesFiles() { return ConvertibleFilesOf<TDebt_ZZ_FEBDFile>("Debt/ZZ/FEBD", "%s_Change.F10"); }

TF10ItemPtr<TConvertibleBasicItem> NewConvertibleBasicItem() {
    return NewItem<TDebt_ZZ_JBZLFile>(ConvertibleBasicFiles(), &StampAboveZero<TDebt_ZZ_JBZLData>);
}
TF10ItemPtr<TConvertibleInterestItem> NewConvertibleInterestItem() {
    return NewItem<TDEBT_ZZ_ZQFXFile>(ConvertibleInterestFiles(), &StampAboveZero<TDebt_ZZ_ZQFXData>);
}
TF10ItemPtr<TConvertibleIssueItem> NewConvertibleIssueItem() {
    return NewItem<TDebt_ZZ_FXZLFile>(ConvertibleIssueFiles(), &StampAboveZero<TDebt_ZZ_FXZLData>);
}
TF10ItemPtr<TConvertibleProfileItem> NewConvertibleProfileItem() {
    return NewItem<TDebt_ZZ_ZQGKFile>(ConvertibleProfileFiles(), &StampAboveZero<TDebt_ZZ_ZQGKData>);
}
TF10ItemPtr<TConversionTermsItem> NewConversionTermsItem() {
    return NewItem<TDebt_ZZ_ZGTKFile>(ConversionTermsFiles(), &StampAboveZero<TDebt_ZZ_ZGTKData>);
}
TF10ItemPtr<TConvertibleChangesItem> NewConvertibleChangesItem() {
    // The stamp plays no part: one row is data even under stamp 0. The lambda must stay free of
    // captures to convert to the function pointer.
    return NewItem<TDebt_ZZ_FEBDFile>(ConvertibleChangesFiles(),
                                      [](const TDebt_ZZ_FEBDData& rec) { return !rec.Changes.empty(); });
}

}  // namespace f10

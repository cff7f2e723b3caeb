// Where the convertible bond's own pages find their files, and their data items.
#pragma once

#include "fundamentals/core/decoders/BondFiles.h"
#include "fundamentals/core/items/ModuleItems.h"

namespace f10 {

// One file per bond, below "Debt/ZZ/<module>/<code>/".
TModuleFiles ConvertibleBasicFiles();      // JBZL, class 64/78, "%s_Info.F10"
TModuleFiles ConvertibleInterestFiles();   // ZQFX, class 65/79, "%s_Data.F10"
TModuleFiles ConvertibleIssueFiles();      // FXZL, class 66/80, "%s_Issue.F10"
TModuleFiles ConvertibleProfileFiles();    // ZQGK, class 67/81, "%s_Info.F10"
TModuleFiles ConversionTermsFiles();       // ZGTK, class 68/82, "%s_Info.F10"
TModuleFiles ConvertibleChangesFiles();    // FEBD, class 69/83, "%s_Change.F10"

using TConvertibleBasicItem = TSingleFileItem<TDebt_ZZ_JBZLData>;
using TConvertibleInterestItem = TSingleFileItem<TDebt_ZZ_ZQFXData>;
using TConvertibleIssueItem = TSingleFileItem<TDebt_ZZ_FXZLData>;
using TConvertibleProfileItem = TSingleFileItem<TDebt_ZZ_ZQGKData>;
using TConversionTermsItem = TSingleFileItem<TDebt_ZZ_ZGTKData>;
using TConvertibleChangesItem = TSingleFileItem<TDebt_ZZ_FEBDData>;

// A file holds data when its stamp is above 0; the share changes when they have change rows.
TF10ItemPtr<TConvertibleBasicItem> NewConvertibleBasicItem();
TF10ItemPtr<TConvertibleInterestItem> NewConvertibleInterestItem();
TF10ItemPtr<TConvertibleIssueItem> NewConvertibleIssueItem();
TF10ItemPtr<TConvertibleProfileItem> NewConvertibleProfileItem();
TF10ItemPtr<TConversionTermsItem> NewConversionTermsItem();
TF10ItemPtr<TConvertibleChangesItem> NewConvertibleChangesItem();

}  // namespace f10

// The table of fundamentals file classes, record kinds, file names and folders.
#include "fundamentals/core/F10Classes.h"

#include <algorithm>

namespace f10 {
namespace {

// Two constant tables describe the cache layout: one pairs a file class and record kind with a
// name pattern, the other pairs a class with the folders its files lie in. The class number is the
// only link between them, so a path needs a pattern from one and a folder from the other. The
// lookups scan from top to bottom on each call and hold no state. Kind 0 is shared by many classes
// and means something only together with its class, while any other kind leads back to one class.
constexpr std::string_view kDateList = "%s_DateList.F10";
constexpr std::string_view kDated = "%s_%d.F10";
constexpr std::string_view kTitles = "%s_Titles.F10";
// Text goes first and the number second: a code text 600000 and a number 12 give
// 600000_12_Content.F10. Class 81 spells out its own pattern because its content name carries the
// number alone.
constexpr std::string_view kContent = "%s_%d_Content.F10";

// One row per file name, not per kind: class 1 has two names under kind 0 and two under kind 5, so
// a class and kind pair does not always settle the name. A kind other than 0 must stay within one
// class, since ClassOfKind stops at the first match. Some numbers, such as class 21 and kind 29,
// have no row; rows are found by value and not by index, so these gaps do no harm.
constexpr TF10KindFile kKindFiles[] = {
    // Stock modules.
    {0, 0, kDateList}, {0, 1, "%s_Last12.F10"}, {0, 2, kDated}, {0, 3, "%s_NewChange.F10"},
    {1, 0, "%s_ChangeDates.F10"}, {1, 0, "%s_ReportDates.F10"}, {1, 4, kDated},
    {1, 5, "%s_ChangeHistory.F10"}, {1, 5, "%s_ReportHistory.F10"},
    {2, 6, "%s_Manager.F10"},
    {3, 0, kDateList}, {3, 7, "%s_Last12.F10"}, {3, 8, kDated}, {3, 9, "%s_NewChange.F10"},
    {4, 0, kDateList}, {4, 10, "%s_History.F10"}, {4, 11, kDated},
    {5, 12, "%s_Profits.F10"},
    {6, 0, kDateList}, {6, 13, kDated},
    {7, 14, "%s_Audit.F10"},
    {8, 0, kDateList}, {8, 15, kDated},
    {9, 16, "%s_Trade.F10"},
    {10, 17, kTitles}, {10, 18, kContent},
    {11, 0, kDateList}, {11, 19, kDated},
    {12, 0, kDateList}, {12, 20, kDated},
    {13, 0, kDateList}, {13, 21, kDated},
    {14, 0, kDateList}, {14, 22, kDated},
    {15, 0, kDateList}, {15, 23, kDated},
    {16, 24, "%s_General.F10"},
    {17, 25, "%s_Bonus.F10"},
    {18, 0, kDateList}, {18, 26, kDated},
    {19, 0, kDateList}, {19, 27, kDated},
    {20, 0, kDateList}, {20, 28, kDated},
    // Fund modules.
    {22, 0, kDateList}, {22, 30, kDated},
    {23, 0, kDateList}, {23, 31, "%s_Trend.F10"}, {23, 32, kDated},
    {24, 0, kDateList}, {24, 33, "%s_Trend.F10"}, {24, 34, kDated},
    {25, 0, kDateList}, {25, 35, kDated},
    {26, 0, kDateList}, {26, 36, kDated},
    {27, 0, kDateList}, {27, 37, kDated},
    {28, 0, kDateList}, {28, 38, kDated},
    {29, 39, "%s_Struct.F10"},
    {30, 40, "%s_Bonus.F10"},
    {31, 0, kDateList}, {31, 41, kDated},
    {32, 0, kDateList}, {32, 42, kDated},
    {33, 43, "%s_owner.F10"},
    {34, 44, "%s_Manage.F10"},
    {35, 45, "%s_Manager.F10"},
    {36, 0, kDateList}, {36, 46, kDated},
    {37, 0, kDateList}, {37, 47, kDated},
    {38, 0, kDateList}, {38, 48, kDated}, {38, 49, "%s_NewChange.F10"},
    {39, 50, "%s_Manage.F10"},
    {40, 51, "%s_Open.F10"}, {40, 52, kContent},
    {41, 53, "%s_Open.F10"}, {41, 54, kContent},
    {42, 0, kDateList}, {42, 55, kDated},
    {43, 56, "%s_General.F10"},
    // Bond, repo and convertible-bond modules.
    {44, 57, kTitles}, {44, 58, kContent},
    {45, 59, "%s_Info.F10"},
    {46, 60, "%s_Data.F10"},
    {47, 61, "%s_Issue.F10"},
    {48, 62, "%s_Issuer.F10"},
    {49, 63, "%s_Remain.F10"},
    {51, 65, "%s_Pay.F10"},
    {52, 66, "%s_Data.F10"},
    {53, 67, "%s_Info.F10"},
    {55, 69, "%s_Issue.F10"},
    {57, 71, "%s_Issuer.F10"},
    {58, 72, "%s_Interest.F10"},
    {59, 73, "%s_Pay.F10"},
    {60, 74, "%s_Info.F10"},
    {61, 75, "%s_Rule.F10"},
    {62, 76, "%s_Idea.F10"},
    {63, 77, "%s_Kind.F10"},
    {64, 78, "%s_Info.F10"},
    {65, 79, "%s_Data.F10"},
    {66, 80, "%s_Issue.F10"},
    {67, 81, "%s_Info.F10"},
    {68, 82, "%s_Info.F10"},
    {69, 83, "%s_Change.F10"},
    {70, 0, kDateList}, {70, 84, kDated},
    // Market-information channels: no folder per security.
    {81, 96, "FileList.F10"}, {81, 97, "Titles_%d.F10"}, {81, 98, "%d_Content.F10"},
    {82, 99, "IndexTrade.F10"},
    {83, 100, "IndexRank.F10"},
    {84, 0, "DateList.F10"}, {84, 101, "%d_IndexBoard.F10"},
    {85, 102, "IndexNewStock.F10"},
    {89, 0, "DateList.F10"}, {89, 106, "%d_IndexFinanceRank.F10"},
    {91, 108, "YJSS.F10"},
    {92, 109, "WSS.F10"},
    {93, 110, "QLTTYBK.F10"},
    {94, 111, "GGGL.F10"},
    {96, 0, "GGFAList.F10"}, {96, 113, "GGFA_%d.F10"},
};

// Rows carry no kind, so for a class with several folders, such as 10 with six, the table does not
// say which folder holds a given document. Each class in kKindFiles has at least one row here; a
// class added there needs one too, or FoldersOfClass returns an empty list for it.
constexpr TF10ClassFolder kClassFolders[] = {
    {0, "Stock/SDGD"}, {1, "Stock/GBJG"}, {2, "Stock/GGRY"}, {3, "Stock/LTGD"}, {4, "Stock/JJCC"},
    {5, "Stock/YJZK"}, {6, "Stock/GLGS"}, {7, "Stock/SJYJ"}, {8, "Stock/YJYG"}, {9, "Stock/GLJY"},
    {10, "Stock/RCGG"}, {10, "Stock/DQBG"}, {10, "Stock/RZBG"}, {10, "Stock/GSZC"},
    {10, "Fund/JJGG"}, {10, "Fund/YJBG"},
    {11, "Stock/CHMX"}, {12, "Stock/JZZB"}, {13, "Stock/QYZJ"}, {14, "Stock/ZLFX"}, {15, "Stock/CWZB"},
    {16, "Stock/GSGK"}, {17, "Stock/FHSP"}, {18, "Stock/XJLL2"}, {19, "Stock/LRFP2"}, {20, "Stock/ZCFZ2"},
    {22, "Fund/TZMX"}, {23, "Fund/JJJZ"}, {23, "Fund/SYQK"}, {24, "Fund/STSL"}, {25, "Fund/HYTZ"},
    {26, "Fund/ZCFZ"}, {27, "Fund/LRFP"}, {28, "Fund/CPTJ"}, {29, "Fund/FEJG"}, {30, "Fund/FHSP"},
    {31, "Fund/CWZB"}, {32, "Fund/FQR"}, {33, "Fund/TGR"}, {34, "Fund/GLR"}, {35, "Fund/JJJL"},
    {36, "Fund/CCTZ"}, {37, "Fund/ZCTZ"}, {38, "Fund/SDCY"}, {39, "Fund/GSYJ"}, {40, "Fund/SCFX"},
    {41, "Fund/JJKM"}, {42, "Fund/GSCC"}, {43, "Fund/JJGK"},
    {44, "Debt/GZ/ZQGG"}, {44, "Debt/QZ/ZQGG"}, {44, "Debt/JRZ/ZQGG"}, {44, "Debt/PJ/ZQGG"},
    {44, "Debt/DQ/ZQGG"},
    {45, "Debt/GZ/GKXX"}, {46, "Debt/GZ/ZQFX"}, {47, "Debt/GZ/FXZL"}, {48, "Debt/GZ/TFXR"},
    {49, "Debt/GZ/XJQX"}, {51, "Debt/GZ/XTFX"},
    {52, "Debt/QZ/ZQFX"}, {53, "Debt/QZ/GKXX"}, {55, "Debt/QZ/FXZL"}, {57, "Debt/QZ/TFXR"},
    {58, "Debt/QZ/XJQX"}, {59, "Debt/QZ/XTFX"},
    {60, "Debt/HG/HGGK"}, {61, "Debt/HG/HGGZ"}, {62, "Debt/HG/HGGN"}, {63, "Debt/HG/HGPZ"},
    {64, "Debt/ZZ/JBZL"}, {65, "Debt/ZZ/ZQFX"}, {66, "Debt/ZZ/FXZL"}, {67, "Debt/ZZ/ZQGK"},
    {68, "Debt/ZZ/ZGTK"}, {69, "Debt/ZZ/FEBD"}, {70, "Debt/ZZ/SDCY"},
    // Class 81: the code lists and every news and comment channel's own folder.
    {81, "Index/JJCX"}, {81, "Index/ZXCX"}, {81, "Index/ZQCX"},
    {81, "Index/JRTS"}, {81, "Index/HSGG"}, {81, "Index/SSGG"}, {81, "Index/YZBW"}, {81, "Index/GSLH"},
    {81, "Index/ZXLH"}, {81, "Index/GGGG"}, {81, "Index/JJGG"}, {81, "Index/ZQGG"}, {81, "Index/CJTT"},
    {81, "Index/GNCJ"}, {81, "Index/GSZX"}, {81, "Index/JRDD"}, {81, "Index/GJCJ"}, {81, "Index/JJDT"},
    {81, "Index/HYDT"}, {81, "Index/ZBSC"}, {81, "Index/LZFT"}, {81, "Index/GSZB"}, {81, "Index/DPZS"},
    {81, "Index/HMTJ"}, {81, "Index/YDGG"}, {81, "Index/BKJJ"}, {81, "Index/GGDP"}, {81, "Index/YJBG"},
    {81, "Index/BJZM"}, {81, "Index/GSSZ"}, {81, "Index/HGSJ"}, {81, "Index/HYSJ"}, {81, "Index/RDGN"},
    {81, "Index/JJSJ"}, {81, "Index/JJSB"}, {81, "Index/JJPL"}, {81, "Index/ZCDP"}, {81, "Index/JJZS"},
    {81, "Index/SGZQ"}, {81, "Index/XGQZ"}, {81, "Index/XGYJ"}, {81, "Index/XGTJ"}, {81, "Index/ZXKX"},
    {81, "Index/GGZX"}, {81, "Index/ZXPL"}, {81, "Index/GGPL"}, {81, "Index/ZQZX"}, {81, "Index/ZSPL"},
    {81, "Index/GGQJ"}, {81, "Index/MJZL"}, {81, "Index/JGGD"}, {81, "Index/BGZL"}, {81, "Index/QLTGGGG"},
    {81, "Index/FADP"}, {81, "Index/FAYC"}, {81, "Index/XSZN"}, {81, "Index/ZCDT"}, {81, "Index/QZZX"},
    {81, "Index/SCFX"}, {81, "Index/CSDT"}, {81, "Index/QZXT"},
    {81, "Stock/News"}, {81, "Stock/Comment"}, {81, "Fund/News"}, {81, "Debt/GZ/News"}, {81, "Debt/QZ/News"},
    {81, "Debt/ZZ/News"}, {81, "Debt/ZZ/Comment"}, {81, "Debt/HG/News"}, {81, "Debt/JRZ/News"},
    {82, "Index/ZDF"}, {82, "Index/ZF"}, {82, "Index/HSL"}, {82, "Index/CJL"}, {82, "Index/CJE"},
    {83, "Index/CJTJ"}, {83, "Index/CJTZ"}, {83, "Index/LXSZ"}, {83, "Index/LXXD"}, {83, "Index/ZDSP"},
    {83, "Index/ZGSP"},
    {84, "Index/HYBK"}, {84, "Index/DYBK"}, {84, "Index/GNBK"}, {84, "Index/ZLBK"},
    {85, "Index/XGFX"}, {85, "Index/XGSS"},
    {89, "Index/CWSJ"}, {91, "Index/YJSS"}, {92, "Index/WSS"}, {93, "Index/TYBK"}, {94, "Index/GGGL"},
    {96, "Index/GGFA"},
};

}  // namespace

// The span views a constant array that lives as long as the program, so callers may keep it and
// the string views in its rows. Its length comes from the array, so added rows show up without
// further change.
std::span<const TF10KindFile> F10KindFiles() { return kKindFiles; }
std::span<const TF10ClassFolder> F10ClassFolders() { return kClassFolders; }

// Copies the matching rows in table order; a class without rows gives an empty vector. Class 1
// gives five rows: two of kind 0, one of kind 4 and two of kind 5.
std::vector<TF10KindFile> FilesOfClass(std::uint8_t fileClass) {
    std::vector<TF10KindFile> files;
    for (const auto& row : kKindFiles)
        if (row.FileClass == fileClass) files.push_back(row);
    return files;
}

// Table order is kept, so class 23 gives Fund/JJJZ and then Fund/SYQK. The views point at string
// literals and stay valid after the vector is gone.
std::vector<std::string_view> FoldersOfClass(std::uint8_t fileClass) {
    std::vector<std::string_view> folders;
    for (const auto& row : kClassFolders)
        if (row.FileClass == fileClass) folders.push_back(row.Folder);
    return folders;
}

std::optional<std::uint8_t> ClassOfKind(std::uint8_t kind) {
    // Without this test the scan would stop at the first kind 0 row and report class 0 for each
    // date list.
    if (kind == 0) return std::nullopt;
    // The first match is enough because no kind left here is spread over two classes: kind 5 has
    // two rows, both of class 1, and kind 30 leads to class 22.
    for (const auto& row : kKindFiles)
        if (row.Kind == kind) return row.FileClass;
    return std::nullopt;
}

// Both numbers must match in the same row. The pair (0, 0) is known and (2, 0) is not, as class 2
// has no date list; (0, 4) fails because kind 4 belongs to class 1.
bool IsKnownFile(std::uint8_t fileClass, std::uint8_t kind) {
    return std::any_of(std::begin(kKindFiles), std::end(kKindFiles),
                       [&](const TF10KindFile& row) { return row.FileClass == fileClass && row.Kind == kind; });
}

}  // namespace f10

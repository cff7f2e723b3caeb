// The module table and the catalogues of the offline downloader.
#include "offline/OfflineModules.h"

#include <algorithm>
#include <iterator>

namespace stashel {
namespace {

// Holds the fixed data that drives the downloader: a table giving each module number its folder
// and plan kind, and the trees of captions from which the user picks modules. The two are joined
// only by module number: the window shows the rows from CatalogueOf and passes the ticked numbers
// on in its jobs, and FindOfflineModule turns a number back into its table row. A number used in a
// catalogue therefore needs an entry in the table. The one-letter constants only keep the table
// rows short.
constexpr auto D = TPlanKind::DateList;
constexpr auto S = TPlanKind::Single;
constexpr auto T = TPlanKind::Documents;
constexpr auto A = TPlanKind::DataAndDoc;
constexpr auto N = TPlanKind::News;

// The statement modules of shares (and of convertible bonds, which reuse the share classes) lie
// in the viewer's "2" folders.
constexpr TOfflineModule kModules[] = {
    {2, "Stock/SDGD", D}, {3, "Stock/GBJG", D}, {4, "Stock/GGRY", S}, {5, "Stock/LTGD", D},
    {6, "Stock/JJCC", D}, {7, "Stock/YJZK", S}, {8, "Stock/GLGS", D}, {9, "Stock/SJYJ", S},
    {10, "Stock/YJYG", D}, {11, "Stock/GLJY", S}, {12, "Stock/GLWL", D}, {13, "Stock/GSGK", S},
    {14, "Stock/FHSP", S}, {15, "Stock/CWZB", D}, {16, "Stock/ZCFZ2", D}, {17, "Stock/LRFP2", D},
    {18, "Stock/XJLL2", D}, {19, "Stock/JZZB", D}, {20, "Stock/QYZJ", D}, {21, "Stock/ZLFX", D},
    {22, "Stock/CHMX", D}, {23, "Stock/RCGG", T}, {24, "Stock/DQBG", T}, {25, "Stock/RZBG", T},
    {26, "Stock/GSZC", T}, {27, "Stock/News", N}, {28, "Stock/Comment", N},

    {30, "Fund/GLR", S}, {31, "Fund/GSYJ", S}, {32, "Fund/TZMX", D}, {33, "Fund/CCTZ", D},
    {34, "Fund/HYTZ", D}, {35, "Fund/JJGK", S}, {36, "Fund/SCFX", A}, {37, "Fund/JJKM", A},
    {38, "Fund/JJJL", S}, {39, "Fund/FHSP", S}, {40, "Fund/FEJG", S}, {41, "Fund/SDCY", D},
    {42, "Fund/FQR", D}, {43, "Fund/SYQK", D}, {44, "Fund/JJJZ", D}, {45, "Fund/ZCTZ", D},
    {46, "Fund/GSCC", D}, {47, "Fund/CPTJ", D}, {48, "Fund/CWZB", D}, {49, "Fund/ZCFZ", D},
    {50, "Fund/LRFP", D}, {51, "Fund/JJGG", T}, {52, "Fund/YJBG", T}, {53, "Fund/News", N},
    {54, "Fund/STSL", D}, {55, "Fund/TGR", S},

    {57, "Debt/GZ/FXZL", S}, {60, "Debt/GZ/ZQGG", T}, {61, "Debt/GZ/News", N},
    {62, "Debt/GZ/TFXR", S}, {63, "Debt/GZ/XJQX", S}, {64, "Debt/GZ/XTFX", S},

    {66, "Debt/QZ/FXZL", S}, {69, "Debt/QZ/ZQGG", T}, {70, "Debt/QZ/News", N},
    {71, "Debt/QZ/TFXR", S}, {72, "Debt/QZ/XJQX", S}, {73, "Debt/QZ/XTFX", S},

    {75, "Debt/HG/HGGZ", S}, {76, "Debt/HG/News", N}, {77, "Debt/HG/HGGK", S},
    {78, "Debt/HG/HGGN", S}, {79, "Debt/HG/HGPZ", S},

    {81, "Debt/ZZ/News", N}, {82, "Debt/ZZ/Comment", N}, {83, "Debt/ZZ/JBZL", S}, {84, "Debt/ZZ/FXZL", S},
    {85, "Debt/ZZ/ZQGK", S}, {86, "Debt/ZZ/GGRY", S}, {87, "Debt/ZZ/YJYG", D}, {88, "Debt/ZZ/FEBD", S},
    {89, "Debt/ZZ/ZGTK", S}, {91, "Debt/ZZ/SDCY", D}, {92, "Debt/ZZ/YJZK", S}, {93, "Debt/ZZ/FHSP", S},
    {94, "Debt/ZZ/CWZB", D}, {95, "Debt/ZZ/ZCFZ2", D}, {96, "Debt/ZZ/LRFP2", D}, {97, "Debt/ZZ/XJLL2", D},
    {98, "Debt/ZZ/JZZB", D}, {99, "Debt/ZZ/QYZJ", D}, {100, "Debt/ZZ/ZLFX", D}, {101, "Debt/ZZ/CHMX", D},
    {102, "Debt/ZZ/SJYJ", S}, {103, "Debt/ZZ/GLJY", S},

    {120, "Index/JRTS", N}, {121, "Index/HSGG", N}, {122, "Index/SSGG", N},
    {123, "Index/YZBW", N}, {124, "Index/GSLH", N}, {125, "Index/ZXLH", N},
    {126, "Index/GGGG", N}, {127, "Index/JJGG", N}, {128, "Index/ZQGG", N},
    {129, "Index/CJTT", N}, {130, "Index/GNCJ", N}, {131, "Index/GSZX", N},
    {132, "Index/JRDD", N}, {133, "Index/GGQJ", N}, {134, "Index/GJCJ", N},
    {135, "Index/JJDT", N}, {136, "Index/HYDT", N}, {137, "Index/ZBSC", N},
    {138, "Index/LZFT", N}, {139, "Index/GSZB", N}, {140, "Index/DPZS", N},
    {141, "Index/HMTJ", N}, {142, "Index/YDGG", N}, {143, "Index/BKJJ", N},
    {144, "Index/GGPL", N}, {145, "Index/YJBG", N}, {146, "Index/BJZM", N},
    {147, "Index/MJZL", N}, {148, "Index/JGGD", N}, {149, "Index/GSSZ", N},
    {150, "Index/BGZL", N},
    {151, "Index/ZDF", S}, {152, "Index/ZF", S}, {153, "Index/HSL", S},
    {154, "Index/CJL", S}, {155, "Index/CJE", S}, {156, "Index/LXSZ", S},
    {157, "Index/LXXD", S}, {158, "Index/ZGSP", S}, {159, "Index/ZDSP", S},
    {160, "Index/CJTZ", S}, {161, "Index/CJTJ", S},
    {162, "Index/HYBK", D}, {163, "Index/DYBK", D}, {164, "Index/GNBK", D},
    {165, "Index/ZLBK", D}, {166, "Index/CWSJ", D},
    {167, "Index/HGSJ", N}, {168, "Index/HYSJ", N}, {169, "Index/RDGN", N},
    {170, "Index/JJSJ", N}, {171, "Index/JJSB", N}, {172, "Index/JJPL", N},
    {173, "Index/ZCDP", N}, {174, "Index/JJZS", N}, {175, "Index/JJCX", S},
    {176, "Index/XGFX", S}, {177, "Index/XGSS", S}, {178, "Index/SGZQ", N},
    {179, "Index/XGQZ", N}, {180, "Index/XGYJ", N}, {181, "Index/XGTJ", N},
    {182, "Index/ZXKX", N}, {183, "Index/GGZX", N}, {184, "Index/ZXPL", N},
    {185, "Index/GGDP", N}, {186, "Index/ZXCX", S}, {187, "Index/ZQZX", N},
    {188, "Index/ZSPL", N},
};

// Each row gives its depth below the root, a caption and, for something that can be downloaded, a
// module number; a row without a number is a heading. The order of rows is the structure, since a
// row belongs to the nearest earlier row that is one level higher. Module 151 at depth 3 thus sits
// under "交易数据", which sits under "数据资讯", and module 166 at depth 2 closes the "板块数据" group before
// it. Moving a row can therefore change its parent.
constexpr TCatalogueRow kIndexRows[] = {
    {1, "交易资讯"}, {2, "今日提示", 120}, {2, "沪市公告摘要", 121}, {2, "深市公告摘要", 122}, {2, "一周备忘", 123},
    {1, "公告资讯"}, {2, "个股公告", 126}, {2, "基金公告", 127},
    {1, "财经资讯"}, {2, "国内财讯", 130}, {2, "股市快讯", 131}, {2, "个股新闻", 133}, {2, "国际财讯", 134},
    {1, "股评资讯"}, {2, "实时股评", 139}, {2, "股市分析", 140}, {2, "个股评述", 141}, {2, "交易异动股点评", 142},
    {2, "股市板块分析", 143}, {2, "公告点评", 144}, {2, "投资技巧", 146}, {2, "名人名家", 147}, {2, "机构看盘", 148},
    {2, "股市实战", 149},
    {1, "数据资讯"},
    {2, "交易数据"}, {3, "涨跌幅", 151}, {3, "振幅", 152}, {3, "换手率", 153}, {3, "成交量", 154}, {3, "成交额", 155},
    {3, "连续上涨", 156}, {3, "连续下跌", 157}, {3, "最高价收盘", 158}, {3, "最低价收盘", 159}, {3, "成交额突增", 160},
    {3, "成交额突减", 161},
    {2, "板块数据"}, {3, "行业板块", 162}, {3, "地域板块", 163}, {3, "概念板块", 164}, {3, "主力板块", 165},
    {2, "财务数据", 166}, {2, "宏观数据", 167}, {2, "行业数据", 168}, {2, "热点概念股", 169}, {2, "基金数据", 170},
    {1, "基金资讯"}, {2, "基金新闻", 171}, {2, "基金评论", 172},
    {1, "新股资讯"}, {2, "新股发行信息", 176}, {2, "新股上市信息", 177}, {2, "新股申购中签", 178}, {2, "新股评论", 179},
    {1, "中小板资讯"}, {2, "中小板动态", 182}, {2, "个股快讯", 183}, {2, "中小板评论", 184}, {2, "个股研究", 185},
    {2, "全部中小板代码", 186},
};

// Every module here runs per selected security, because the stock page names no market-wide
// module. That includes 27 and 28: their News kind in the table does not exempt them from needing
// a selection.
constexpr TCatalogueRow kStockRows[] = {
    {1, "公司基本资料"}, {2, "公司概况", 13},
    {1, "股东股本"}, {2, "股本结构", 3}, {2, "大股东", 2}, {2, "大流通股东", 5}, {2, "基金持仓", 6},
    {1, "财务状况"}, {2, "业绩状况", 7}, {2, "分红送配", 14}, {2, "重要财务指标", 15}, {2, "资产负债表", 16},
    {2, "利润及利润分配表", 17}, {2, "现金流量表", 18},
    {1, "公司文档"}, {2, "日常公告", 23}, {2, "季报中报年报", 24}, {2, "发行新股与配股", 25},
    {1, "资讯与评论"}, {2, "公司资讯", 27}, {2, "公司评论", 28},
};

// Module 39 sits directly under the root, so a depth 1 row can be a download as well as a heading.
// Module 53 is the one the window's fund page treats as market-wide: it runs without securities,
// and a new number here must be changed in SecurityPageRows too.
constexpr TCatalogueRow kFundRows[] = {
    {1, "基金基本资料"}, {2, "基金概况", 35},
    {1, "价值分析"}, {2, "基金净值", 44}, {2, "基金升贴水", 54},
    {1, "投资组合分析"}, {2, "基金持仓", 32},
    {1, "基金分红", 39},
    {1, "财务状况"}, {2, "资产负债表", 49}, {2, "利润表", 50},
    {1, "基金管理公司"}, {2, "基金管理公司概况", 30},
    {1, "持有人结构"}, {2, "基金份额结构", 40},
    {1, "基金文档"}, {2, "基金公告", 51}, {2, "业绩报告", 52}, {2, "资讯与评论", 53},
};

}  // namespace

// The span views a constant table with static storage, so it stays valid for the whole program.
std::span<const TOfflineModule> OfflineModules() { return kModules; }

// Searches by number because position says nothing: the table starts at module 2 and has gaps,
// such as 29 and 56. The first match wins, so a duplicated number would hide the later row.
// Numbers must also stay within 255, because a job stores them in 8 bits; 300 would arrive as 44
// and select "Fund/JJJZ".
const TOfflineModule* FindOfflineModule(int module) {
    const auto* it = std::find_if(std::begin(kModules), std::end(kModules),
                                  [&](const TOfflineModule& row) { return row.Module == module; });
    // The pointer leads into the constant table and is never to be freed. An unknown number, for
    // example 29, gives null, which the caller has to check before use.
    return it == std::end(kModules) ? nullptr : it;
}

// Picks the tree for a page; the root caption matches the text of the page's tab.
TCatalogue CatalogueOf(TCataloguePage page) {
    switch (page) {
        case TCataloguePage::Index: return {"财经档案下载", kIndexRows};
        case TCataloguePage::Stock: return {"个股档案下载", kStockRows};
        case TCataloguePage::Fund: return {"基金档案下载", kFundRows};
        // The debt pages have no catalogue. The empty Root is the signal for that: BuildCatalogues
        // skips such a page, and showEvent hides its tab, so a new catalogue here shows up only
        // once that tab is made visible.
        default: return {};
    }
}

}  // namespace stashel

// Captions, containers and help topics of the module numbers.
#include "fundamentals/viewer/ModuleTable.h"

#include <array>
#include <utility>

namespace corvane {
namespace {

// Answers what the viewer asks about a module number from constant tables: its caption, its help
// context and whether it is a start page. It also maps a code-table category to a form and label.
// Captions are written as number and text pairs, then spread at compile time over an array indexed
// by module number, so a caption costs one lookup. Help contexts are searched in two steps, first
// the runs with one context per module, then the ranges that share one.
struct TModuleCaption {
    TModule module;
    const char* caption;
};

// The nine captions of each bond group, from its start page on.
constexpr std::array<const char*, 9> kBondCaptions = {"快速导航", "发行资料", "概况信息",   "付息资料",   "债券公告",
                                                      "资讯与评论", "相同发行人", "相近到期日", "相同付息方式"};

// The order of the pairs does not matter, but a number listed twice would keep its last caption.
// The bond groups, 56-73 and 104-118, are left out because the TCaptionTable constructor fills
// them after these pairs and would overwrite entries here.
constexpr TModuleCaption kCaptions[] = {
    // Stock
    {1, "快速导航"}, {2, "大股东"}, {3, "股本结构"}, {4, "高级管理人员"}, {5, "大流通股东"}, {6, "基金持仓"},
    {7, "业绩状况"}, {8, "关联公司"}, {9, "审计意见"}, {10, "业绩预报"}, {11, "关联交易"}, {13, "公司概况"},
    {14, "分红送配"}, {15, "重要财务指标"}, {16, "资产负债表"}, {17, "利润及利润分配表"}, {18, "现金流量表"},
    {19, "资产减值准备明细表"}, {20, "股东权益增减变动表"}, {21, "应收账款账龄分析"}, {22, "存货明细"},
    {23, "日常公告"}, {24, "季报中报年报"}, {25, "发行新股与配股"}, {26, "公司章程"}, {27, "公司资讯"},
    {28, "公司评论"},
    // Fund
    {29, "快速导航"}, {30, "基金管理公司概况"}, {31, "基金管理公司业绩"}, {32, "基金持仓"}, {33, "基金持仓调整"},
    {34, "行业配置及调整"}, {35, "基金概况"}, {36, "基金首次发行"}, {37, "基金扩募"}, {38, "基金经理"},
    {39, "基金分红"}, {40, "基金份额结构"}, {41, "基金十大持有人"}, {42, "基金发起人"},
    {43, "货币市场型基金每万份收益情况"}, {44, "基金净值"}, {45, "资产配置及调整"}, {46, "基金管理公司交叉持仓"},
    {47, "基金操盘统计"}, {48, "财务指标"}, {49, "资产负债表"}, {50, "利润表"}, {51, "基金公告"}, {52, "业绩报告"},
    {53, "资讯与评论"}, {54, "基金升贴水"}, {55, "基金托管人"},
    // Repo
    {74, "快速导航"}, {75, "回购规则"}, {76, "资讯与评论"}, {77, "国债回购概况"}, {78, "回购概念"}, {79, "回购品种"},
    // Convertible bonds
    {80, "快速导航"}, {81, "公司资讯"}, {82, "公司评论"}, {83, "基本资料"}, {84, "可转债发行资料"}, {85, "证券概况"},
    {86, "高级管理人员"}, {87, "业绩预告"}, {88, "份额变动"}, {89, "转股条款"}, {90, "付息资料"},
    {91, "十大持有人一览"}, {92, "业绩状况"}, {93, "分红送配"}, {94, "重要财务指标"}, {95, "资产负债表"},
    {96, "利润及利润分配表"}, {97, "现金流量表"}, {98, "资产减值准备明细表"}, {99, "股东权益增减变动表"},
    {100, "应收账款账龄分析"}, {101, "存货明细"}, {102, "审计意见"}, {103, "关联交易"},
    // Market information
    {119, "快速导航"}, {120, "今日提示"}, {121, "沪市公告摘要"}, {122, "深市公告摘要"}, {123, "一周备忘"},
    {124, "异常交易信息"}, {125, "中小板异常交易信息"}, {126, "个股公告"}, {127, "基金公告"}, {128, "债券公告"},
    {129, "每日财经要闻"}, {130, "国内财讯"}, {131, "股市快讯"}, {132, "时政要闻"}, {133, "个股新闻"},
    {134, "国际财讯"}, {135, "基金快讯"}, {136, "行业新闻"}, {137, "综合财经消息"}, {138, "CEO专访"},
    {139, "实时股评"}, {140, "股市分析"}, {141, "个股评述"}, {142, "交易异动股点评"}, {143, "股市板块分析"},
    {144, "公告点评"}, {145, "研究报告"}, {146, "投资技巧"}, {147, "名人名家"}, {148, "机构看盘"},
    {149, "股市实战"}, {150, "B股资讯"}, {151, "涨跌幅"}, {152, "振幅"}, {153, "换手率"}, {154, "成交量"},
    {155, "成交额"}, {156, "连续上涨"}, {157, "连续下跌"}, {158, "最高价收盘"}, {159, "最低价收盘"},
    {160, "成交额突增"}, {161, "成交额突减"}, {162, "行业板块"}, {163, "地域板块"}, {164, "概念板块"},
    {165, "主力板块"}, {166, "财务数据"}, {167, "宏观数据"}, {168, "行业数据"}, {169, "热点概念股"},
    {170, "基金数据"}, {171, "基金新闻"}, {172, "基金评论"}, {173, "基金所持股票点评"}, {174, "基金知识"},
    {175, "全部基金代码"}, {176, "新股发行信息"}, {177, "新股上市信息"}, {178, "新股申购中签"}, {179, "新股评论"},
    {180, "定价分析"}, {181, "新股统计"}, {182, "中小板动态"}, {183, "个股快讯"}, {184, "中小板评论"},
    {185, "个股研究"}, {186, "全部中小板代码"}, {187, "债券新闻"}, {188, "债市评论"}, {201, "股改方案一览"},
    {202, "数据中心之已经实施"}, {203, " 数据中心之未实施"}, {204, "数据中心之同一板块"}, {205, "数据中心之个股关联"},
    {206, "股改公告"}, {207, "方案点评"}, {208, "方案预测"}, {209, "新手指南"}, {210, "政策动态"},
    {211, "权证资讯"}, {212, "市场分析"}, {213, "创设动态"}, {214, "权证学堂"},
};

// With 256 slots every value of the 8-bit TModule is a valid index, so the lookup needs no range
// check. Slots that nothing fills stay null.
struct TCaptionTable {
    std::array<const char*, 256> byModule{};
    constexpr TCaptionTable() {
        for (const TModuleCaption& entry : kCaptions) byModule[entry.module] = entry.caption;
        for (int i = 0; i < 9; ++i) {
            // Both groups use the same order: with i = 2, modules 58 and 67 both get "概况信息". A
            // caption added to one kind of bond alone would need its own array.
            byModule[56 + i] = kBondCaptions[i];  // treasury bonds
            byModule[65 + i] = kBondCaptions[i];  // corporate bonds
        }
        // Three further bond groups that no container shows carry the first five captions.
        for (int first : {104, 109, 114}) {
            // The groups lie five apart and so do not overlap: 104-108, 109-113 and 114-118.
            // Module 111, for example, is 109 + 2 and gets "概况信息".
            for (int i = 0; i < 5; ++i) byModule[first + i] = kBondCaptions[i];
        }
    }
};
// Being constexpr, the table is filled by the compiler, which would reject an index outside the
// array, and it can be read during static initialisation.
constexpr TCaptionTable kCaptionTable;

// Help contexts: a run of modules with one context each, or a range sharing one.
struct THelpRun {
    // An initializer_list only refers to its numbers. Here the arrays behind the lists live as
    // long as kHelpRuns itself; a THelpRun built inside a function and returned would point to
    // dead storage.
    int first;
    std::initializer_list<int> contexts;
};

struct THelpShared {
    // Both ends belong to the range.
    int first, last, context;
};

// A context belongs to a module by position alone, so inserting or dropping a number shifts the
// help of the modules after it in that run. The second run has 16 entries and covers 13-28.
// Modules 12 and 43 fall between runs and get 0.
const THelpRun kHelpRuns[] = {
    {1, {10211, 10242, 10241, 10232, 10243, 10245, 10233, 10244, 10266, 10251, 10267}},
    {13, {10231, 10252, 10253, 10254, 10255, 10256, 10257, 10258, 10261, 10264, 10271, 10272, 10273, 10274, 10221,
          10222}},
    {29, {10311, 10361, 10362, 10341, 10342, 10343, 10321, 10322, 10323, 10324, 10346, 10371, 10372, 10355}},
    {44, {10331, 10344, 10363, 10345, 10351, 10352, 10353, 10381, 10382, 10383, 10332, 10354}},
    {56, {104111, 104123, 104121, 104131, 104141, 104142, 104151, 104152, 104153}},
    {65, {104211, 104222, 104224, 104232, 104241, 104242, 104251, 104252, 104253}},
    {74, {104311, 104321, 104313, 104312, 104322, 104323}},
    {80, {104411, 104421, 104422, 104431, 104432, 104433, 104434, 104435, 104437, 104438, 104441, 104451, 104461,
          104462, 104463, 104464, 104465, 104466, 104467, 104468, 104471, 104474, 104476, 104477}},
};

// The ranges do not overlap, so their order is free. A context takes several rows where its
// modules are not adjacent, as 10115 and 10119 do.
constexpr THelpShared kHelpShared[] = {
    {119, 119, 10111}, {120, 125, 10112}, {126, 128, 10113}, {129, 138, 10114}, {139, 143, 10115},
    {145, 150, 10115}, {185, 185, 10115}, {144, 144, 10119}, {182, 184, 10119}, {186, 186, 10119},
    {151, 170, 10116}, {171, 175, 10117}, {176, 181, 10118}, {187, 188, 101110},
};

}  // namespace

std::string ModuleName(TModule module) {
    const char* caption = kCaptionTable.byModule[module];
    return caption ? caption : "未知板块";
}

TCategoryRoute RouteOfCategory(std::uint8_t category) {
    // The mask drops the top bit, so 0x83 and 3 both lead to the fund form. Categories without a
    // case, such as 0 and 2, open the stock form.
    switch (category & 0x7F) {
        case 1: return {TFormKind::Index, "财经档案"};
        case 3: return {TFormKind::Fund, "基金档案"};
        case 4: return {TFormKind::TreasuryBond, "国债档案"};
        case 5: return {TFormKind::CorporateBond, "企债档案"};
        case 6: return {TFormKind::ConvertibleBond, "可转债档案"};
        case 7: return {TFormKind::Repo, "国债回购档案"};
        case 8: return {TFormKind::Stock, "金融债档案"};
        case 9: return {TFormKind::Stock, "央行票据档案"};
        case 10: return {TFormKind::Stock, "短期融资券档案"};
        default: return {TFormKind::Stock, "个股档案"};
    }
}

int HelpContextOf(TModule module) {
    for (const THelpRun& run : kHelpRuns) {
        // The subtraction is done in int, so a module below the run gives a negative index instead
        // of wrapping. Module 15 gives 14 in the first run, which has 11 entries, then 15 - 13 = 2
        // in the second, which yields 10253.
        const int index = module - run.first;
        if (index >= 0 && index < static_cast<int>(run.contexts.size())) return run.contexts.begin()[index];
    }
    for (const THelpShared& shared : kHelpShared) {
        if (module >= shared.first && module <= shared.last) return shared.context;
    }
    return 0;
}

bool IsStartModule(TModule module) {
    switch (module) {
        // Modules 104, 109 and 114 carry the start-page caption too, but do not count as start
        // pages.
        case 1: case 29: case 56: case 65: case 74: case 80: case 119: return true;
        default: return false;
    }
}

}  // namespace corvane

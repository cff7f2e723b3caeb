// The kinds and channels of the market-information pages: where each reads its files, which module
// it shows and the caption its container writes. Plain data, read by the pages.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "fundamentals/viewer/FrameRegistry.h"

namespace corvane {

// --- News and comment channels ------------------------------------------------------------------
// A channel's folder below the cache root and the server's base address; channels of one security
// (`PerSecurity`) have a folder per code text below it. The caption is framed by blanks as the
// container writes it; empty for channels no container shows through the news page.
struct TNewsChannel {
    int Channel = 0;
    std::string_view Folder;
    bool PerSecurity = false;
    std::uint8_t Module = 0;
    std::string_view Caption;
};

inline constexpr std::array<TNewsChannel, 77> kNewsChannels = {{
    {1, "Index/JRTS", false, 120, " 今日提示 "},
    {2, "Index/HSGG", false, 121, " 沪市公告摘要 "},
    {3, "Index/SSGG", false, 122, " 深市公告摘要 "},
    {4, "Index/YZBW", false, 123, " 一周备忘 "},
    {5, "Index/GSLH", false, 124, " 异常交易信息 "},
    {6, "Index/ZXLH", false, 125, " 中小板异常交易信息 "},
    {7, "Index/GGGG", false, 126, " 个股公告 "},
    {8, "Index/JJGG", false, 127, " 基金公告 "},
    {9, "Index/ZQGG", false, 128, " 债券公告 "},
    {10, "Index/CJTT", false, 129, " 每日财经要闻 "},
    {11, "Index/GNCJ", false, 130, " 国内财讯 "},
    {12, "Index/GSZX", false, 131, " 股市快讯 "},
    {13, "Index/JRDD", false, 132, " 时政要闻 "},
    {14, "Index/GJCJ", false, 134, " 国际财讯 "},
    {15, "Index/JJDT", false, 135, " 基金快讯 "},
    {16, "Index/HYDT", false, 136, " 行业新闻 "},
    {17, "Index/ZBSC", false, 137, " 综合财经消息 "},
    {18, "Index/LZFT", false, 138, " CEO专访 "},
    {19, "Index/GSZB", false, 139, " 实时股评 "},
    {20, "Index/DPZS", false, 140, " 股市分析 "},
    {21, "Index/HMTJ", false, 141, " 个股评述 "},
    {22, "Index/YDGG", false, 142, " 交易异动股点评 "},
    {23, "Index/BKJJ", false, 143, " 股市板块分析 "},
    {24, "Index/GGDP", false, 185, " 个股评论 "},
    {25, "Index/YJBG", false, 145, " 研究报告 "},
    {26, "Index/BJZM", false, 146, " 投资技巧 "},
    {27, "Index/GSSZ", false, 149, " 股市实战 "},
    {28, "Index/HYBK", false, 162, ""},
    {29, "Index/DYBK", false, 163, ""},
    {30, "Index/GNBK", false, 164, ""},
    {31, "Index/ZLBK", false, 165, ""},
    {32, "Index/HGSJ", false, 167, " 宏观数据 "},
    {33, "Index/HYSJ", false, 168, " 行业数据 "},
    {34, "Index/RDGN", false, 169, " 热点概念股 "},
    {35, "Index/JJSJ", false, 170, " 基金数据 "},
    {36, "Index/JJSB", false, 171, " 基金新闻 "},
    {37, "Index/JJPL", false, 172, " 基金评论 "},
    {38, "Index/ZCDP", false, 173, " 基金所持股票点评 "},
    {39, "Index/JJZS", false, 174, " 基金知识 "},
    {40, "Index/SGZQ", false, 178, " 新股申购中签 "},
    {41, "Index/XGQZ", false, 179, " 新股评论 "},
    {42, "Index/XGYJ", false, 180, " 定价分析 "},
    {43, "Index/XGTJ", false, 181, " 新股统计 "},
    {44, "Index/ZXKX", false, 182, " 中小板动态 "},
    {45, "Index/GGZX", false, 183, " 个股快讯 "},
    {46, "Index/ZXPL", false, 184, " 中小板评论 "},
    {47, "Index/GGPL", false, 144, " 公告点评 "},
    {48, "Index/ZQZX", false, 187, " 债券新闻 "},
    {49, "Index/ZSPL", false, 188, " 债市评论 "},
    {50, "Index/GGQJ", false, 133, " 个股新闻 "},
    {51, "Index/MJZL", false, 147, " 名人名家 "},
    {52, "Index/JGGD", false, 148, " 机构看盘 "},
    {53, "Index/BGZL", false, 150, " B股资讯 "},
    {54, "Stock/News", true, 27, " 公司资讯 "},
    {55, "Stock/Comment", true, 28, " 公司评论 "},
    {56, "Fund/News", false, 53, " 资讯与评论 "},
    {57, "Debt/GZ/News", false, 61, " 资讯与评论 "},
    {58, "Debt/QZ/News", false, 70, " 资讯与评论 "},
    {59, "Debt/ZZ/News", true, 81, " 公司资讯 "},
    {60, "Debt/ZZ/Comment", true, 82, " 公司评论 "},
    {61, "Debt/HG/News", false, 76, " 资讯与评论 "},
    {62, "Debt/JRZ/News", false, 0, ""},
    {63, "Debt/JRZ/ZQGG", false, 108, ""},
    {100, "Index/GGFA", false, 201, ""},
    {101, "Index/YJSS", false, 202, ""},
    {102, "Index/WSS", false, 203, ""},
    {103, "Index/TYBK", false, 204, ""},
    {104, "Index/GGGL", false, 205, ""},
    {105, "Index/QLTGGGG", false, 206, " 股改公告"},
    {106, "Index/FADP", false, 207, " 方案点评"},
    {107, "Index/FAYC", false, 208, " 方案预测"},
    {108, "Index/XSZN", false, 209, " 新手指南"},
    {109, "Index/ZCDT", false, 210, " 政策动态"},
    {110, "Index/QZZX", false, 211, " 权证资讯 "},
    {111, "Index/SCFX", false, 212, " 市场分析 "},
    {112, "Index/CSDT", false, 213, " 创设动态 "},
    {113, "Index/QZXT", false, 214, " 权证学堂 "},
}};

// The row of a channel; nullptr for a channel without a folder (0, 64-99, 114 and above).
constexpr const TNewsChannel* FindNewsChannel(int channel) {
    for (const TNewsChannel& row : kNewsChannels)
        if (row.Channel == channel) return &row;
    return nullptr;
}

// --- Company and fund documents -----------------------------------------------------------------
struct TDocumentKind {
    int Kind = 0;
    std::string_view Folder;  // a folder per code text below it
    std::uint8_t Module = 0;
    bool TypeFilter = true;   // the type drop-down and the "类型" column
    std::string_view Caption;
};

inline constexpr std::array<TDocumentKind, 6> kDocumentKinds = {{
    {1, "Stock/RCGG", 23, true, " 日常公告 "},
    {2, "Stock/DQBG", 24, true, " 季报中报年报 "},
    {3, "Stock/RZBG", 25, true, " 发行新股与配股 "},
    {4, "Stock/GSZC", 26, false, " 公司章程 "},
    {5, "Fund/JJGG", 51, false, " 基金公告 "},
    {6, "Fund/YJBG", 52, true, " 业绩报告 "},
}};

constexpr const TDocumentKind* FindDocumentKind(int kind) {
    for (const TDocumentKind& row : kDocumentKinds)
        if (row.Kind == kind) return &row;
    return nullptr;
}

// --- Code lists -----------------------------------------------------------------------------------
struct TCodeListKind {
    int Kind = 0;
    std::string_view Folder;  // one file, "1_Content.F10"
    std::uint8_t Module = 0;
    std::string_view Caption;
};

inline constexpr std::array<TCodeListKind, 3> kCodeListKinds = {{
    {1, "Index/JJCX", 175, " 全部基金代码 "},
    {2, "Index/ZXCX", 186, " 全部中小板代码 "},
    {3, "Index/ZQCX", 0, " 全部债券代码 "},
}};

constexpr const TCodeListKind* FindCodeListKind(int kind) {
    for (const TCodeListKind& row : kCodeListKinds)
        if (row.Kind == kind) return &row;
    return nullptr;
}

// --- Board statistics, trade rankings, market rankings, new issues --------------------------------
// Market-wide files below "Index": one folder per kind.
struct TBoardKind {
    int Kind = 0;
    std::string_view Folder;
    std::uint8_t Module = 0;
    std::string_view Column;  // the caption of the board column
    std::string_view Caption;
};

inline constexpr std::array<TBoardKind, 4> kBoardKinds = {{
    {1, "Index/HYBK", 162, "行业", " 行业板块 "},
    {2, "Index/DYBK", 163, "地区", " 地域板块 "},
    {3, "Index/GNBK", 164, "概念", " 概念板块 "},
    {4, "Index/ZLBK", 165, "主力", " 主力板块 "},
}};

// The trade list's columns, in design order; the ranked column of a kind stands at position 3.
enum TTradeColumn : int { tcNo, tcCode, tcName, tcChange, tcTurnover, tcAmplitude, tcOpen, tcClose, tcHigh, tcLow,
                          tcVolume, tcAmount, tcCount };

struct TTradeKind {
    int Kind = 0;
    std::string_view Folder;
    std::uint8_t Module = 0;
    TTradeColumn Ranked = tcChange;
    bool ShowAmplitude = true;
    std::string_view Caption;
};

inline constexpr std::array<TTradeKind, 5> kTradeKinds = {{
    {1, "Index/ZDF", 151, tcChange, false, " 涨跌幅排行榜 "},
    {2, "Index/ZF", 152, tcAmplitude, true, " 振幅排行榜 "},
    {3, "Index/HSL", 153, tcTurnover, false, " 换手率排行榜 "},
    {4, "Index/CJL", 154, tcVolume, true, " 成交量排行榜 "},
    {5, "Index/CJE", 155, tcAmount, true, " 成交额排行榜 "},
}};

struct TRankKind {
    int Kind = 0;
    std::string_view Folder;
    std::uint8_t Module = 0;
    std::string_view RankCaption;    // the first column
    std::string_view ChangeCaption;  // the cumulative change column
    bool ShowQuantityChange = false; // "增减幅"
    std::string_view Caption;
};

inline constexpr std::array<TRankKind, 6> kRankKinds = {{
    {1, "Index/LXSZ", 156, "连续上涨天数(天)", "累计涨幅", false, " 连续上涨排行榜 "},
    {2, "Index/LXXD", 157, "连续下跌天数(天)", "累计跌幅", false, " 连续下跌排行榜 "},
    {3, "Index/ZDSP", 159, "名次", "涨跌幅", false, " 最低价收盘 "},
    {4, "Index/ZGSP", 158, "名次", "涨跌幅", false, " 最高价收盘 "},
    {5, "Index/CJTJ", 161, "名次", "涨跌幅", true, " 成交额突减 "},
    {6, "Index/CJTZ", 160, "名次", "涨跌幅", true, " 成交额突增 "},
}};

struct TNewIssueKind {
    int Kind = 0;
    std::string_view Folder;
    std::uint8_t Module = 0;
    std::string_view DateCaption;
    std::string_view CodeCaption;
    std::string_view Caption;
};

inline constexpr std::array<TNewIssueKind, 2> kNewIssueKinds = {{
    {1, "Index/XGFX", 176, "发行日期", "申购代码", " 新股发行信息 "},
    {2, "Index/XGSS", 177, "上市日期", "股票代码", " 新股上市信息 "},
}};

// The row of `kind` in a kind table; nullptr for a kind it does not list.
template <typename Table>
constexpr const typename Table::value_type* FindKind(const Table& table, int kind) {
    for (const auto& row : table)
        if (row.Kind == kind) return &row;
    return nullptr;
}

// The module a family page shows for a kind or channel: 0 for a news channel, code list or board
// kind without a row; nothing (the page keeps its module) for document, ranking and new-issue
// kinds without one.
constexpr std::optional<TModule> ModuleOfKind(TPageFamily family, int kind) {
    const auto moduleOf = [kind](const auto& table) -> std::optional<TModule> {
        const auto* row = FindKind(table, kind);
        return row ? std::optional<TModule>(row->Module) : std::nullopt;
    };
    switch (family) {
        case TPageFamily::News: {
            const TNewsChannel* row = FindNewsChannel(kind);
            return row ? row->Module : 0;
        }
        case TPageFamily::Documents: return moduleOf(kDocumentKinds);
        case TPageFamily::CodeList: return moduleOf(kCodeListKinds).value_or(0);
        case TPageFamily::TradeRanking: return moduleOf(kTradeKinds);
        case TPageFamily::MarketRanking: return moduleOf(kRankKinds);
        case TPageFamily::Boards: return moduleOf(kBoardKinds).value_or(0);
        case TPageFamily::NewStocks: return moduleOf(kNewIssueKinds);
    }
    return std::nullopt;
}

}  // namespace corvane

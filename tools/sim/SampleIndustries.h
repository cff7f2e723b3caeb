// The industry classification the exchanges' code table uses: the code a share carries and the
// name boards and statistics show.
#pragma once

#include <array>
#include <string_view>

#include "common/InnerCode.h"
#include "tools/sim/SampleMarket.h"

namespace sim {

struct SampleIndustry {
    std::string_view code;
    std::string_view name;  // UTF-8
};

// In the order of the Level-2 industry block; "其他类" last.
inline constexpr std::array<SampleIndustry, 23> kSampleIndustries{{
    {"A", "农、林、牧、渔业"},
    {"B", "采掘业"},
    {"C0", "食品、饮料"},
    {"C1", "纺织、服装、皮毛"},
    {"C2", "木材、家具"},
    {"C3", "造纸、印刷"},
    {"C4", "石油、化学、塑胶、塑料"},
    {"C5", "电子"},
    {"C6", "金属、非金属"},
    {"C7", "机械、设备、仪表"},
    {"C8", "医药、生物制品"},
    {"C9", "其他制造业"},
    {"D", "电力、煤气及水的生产和供应业"},
    {"E", "建筑业"},
    {"F", "交通运输、仓储业"},
    {"G", "信息技术业"},
    {"H", "批发和零售贸易"},
    {"I", "金融、保险业"},
    {"J", "房地产业"},
    {"K", "社会服务业"},
    {"L", "传播与文化产业"},
    {"M", "综合类"},
    {"O", "其他类"},
}};

// The name of an industry code; the code itself when the table does not know it.
constexpr std::string_view SampleIndustryName(std::string_view code) {
    for (const auto& industry : kSampleIndustries)
        if (industry.code == code) return industry.name;
    return code;
}

// Whether an industry counts a security, wherever the industry is shown (the boards' statistics,
// the Level-2 industry block and its list of shares): an A share with a capital and a price. A B
// share stands in no industry board.
inline bool SampleIndustryCounts(const SampleSecurity& security) {
    return security.kind == common::kKindAShare && security.totalShares > 0 && security.prevClose > 0;
}

}  // namespace sim

// Texts of the market-information records.
#include "fundamentals/core/decoders/MarketInfoFiles.h"

#include "fundamentals/core/F10Texts.h"

namespace f10 {

// Weeks, months and quarters split the number by 100 into year and unpadded part; dates and plain
// years use it whole, since 2007 would split into 20 and 7.
std::string NewsPeriodText(std::uint32_t periodType, std::int32_t period) {
    const std::string year = std::to_string(period / 100);
    const std::string part = std::to_string(period % 100);
    switch (periodType) {
        case 0: return TTimeUtil::IntToDateText(period);
        case 1: return year + "年 第" + part + "周";
        case 3: return year + "年 第" + part + "季度";
        case 4: return std::to_string(period) + "年";
        default: return year + "年" + part + "月";
    }
}

}  // namespace f10

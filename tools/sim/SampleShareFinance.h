// A share's figures of its newest report as both simulated servers show them: the market server's
// finance file (the quote column's 财 tab, the price table's finance columns) and the fundamentals
// pages take them from the same statements model.
#pragma once

#include <cstdint>

#include "tools/sim/SampleMarket.h"

namespace sim {

struct SampleShareFinance {
    std::int32_t reportDate = 0;     // the newest quarter end before the trading date
    double earningsPerShare = 0;     // yuan, the year to the report date
    double netAssetsPerShare = 0;    // yuan
    double netProfit = 0;            // yuan, the parent's share: earnings per share times the capital
    double revenue = 0, totalProfit = 0, totalAssets = 0, currentAssets = 0;  // yuan
    int shareholders = 0;            // the profile's holder accounts
};

// The newest quarter end before a trading date.
std::int32_t NewestReportDate(std::int32_t tradeDate);

// `financial`: a company of the financial statement layouts.
SampleShareFinance SampleShareFinanceOf(const SampleSecurity& share, std::int32_t tradeDate, bool financial);

}  // namespace sim

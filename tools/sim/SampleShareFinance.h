// A share's figures of its newest report as both simulated servers show them: the market server's
// finance file (the quote column's 财 tab, the price table's finance columns) and the fundamentals
// pages take them from the same statements model.
#pragma once

#include <cstdint>
#include <utility>

#include "tools/sim/SampleMarket.h"

namespace sim {

struct SampleShareFinance {
    std::int32_t reportDate = 0;     // the newest quarter end before the trading date
    double earningsPerShare = 0;     // yuan, the year to the report date
    double lastYearEarnings = 0;     // yuan per share, the whole year before the report's year
    double netAssetsPerShare = 0;    // yuan
    double netProfit = 0;            // yuan, the income statement's 净利润 (the minority's share in it)
    double revenue = 0, totalProfit = 0, totalAssets = 0, currentAssets = 0;  // yuan
    int shareholders = 0;            // the profile's holder accounts
    // Current assets, and those less the inventory, over the current liabilities (times), as the key
    // indicators state them in percent to the cent.
    double currentRatio = 0, quickRatio = 0;
};

// The newest quarter end before a trading date.
std::int32_t NewestReportDate(std::int32_t tradeDate);

// `financial`: a company of the financial statement layouts.
SampleShareFinance SampleShareFinanceOf(const SampleMarket& market, const SampleSecurity& share, bool financial);
// A fund's: its newest unit net value, that value's date and its holder accounts.
SampleShareFinance SampleFundFinanceOf(const SampleSecurity& fund, std::int32_t tradeDate);
// Whether a security has a company's report: an A or B share with a capital.
bool HasShareFinance(const SampleSecurity& security);
// The same for a share or a fund of the market on its trading date (nothing but zeros for other
// securities).
SampleShareFinance SampleShareFinanceOf(const SampleMarket& market, const SampleSecurity& security);

// A quote's price-earnings ratios at a price, as the client works them out from the finance file:
// the price over the net profit per share, and the previous close over the earnings per share,
// both for a whole year (a Shanghai B share's dollar price at 8 yuan); below 0 for a loss, 0
// without earnings.
std::pair<float, float> SamplePriceEarnings(const SampleSecurity& security, const SampleShareFinance& finance, float price);

}  // namespace sim

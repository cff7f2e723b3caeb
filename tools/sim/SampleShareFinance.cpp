// A share's newest report figures, from the statements model of the fundamentals files.
#include "tools/sim/SampleShareFinance.h"

#include "tools/sim/http/SampleF10Files.h"
#include "tools/sim/http/SampleF10Model.h"

namespace sim {
namespace {

// The net assets per share the company profile states for every share.
constexpr double kNetAssetsPerShare = 15.32;

// The other amounts keep the statements model's proportions of a general company's year to its
// parent's net profit.
constexpr double kRevenueToProfit = 8.8, kTotalProfitToProfit = 1.36, kTotalAssetsToProfit = 14.9,
                 kCurrentAssetsToProfit = 7.5;

}  // namespace

std::int32_t NewestReportDate(std::int32_t tradeDate) {
    for (int year = tradeDate / 10000;; --year)
        for (int mmdd : {1231, 930, 630, 331})
            if (year * 10000 + mmdd < tradeDate) return year * 10000 + mmdd;
}

SampleShareFinance SampleShareFinanceOf(const SampleSecurity& share, std::int32_t tradeDate, bool financial) {
    SampleShareFinance f;
    f.reportDate = NewestReportDate(tradeDate);
    f.earningsPerShare = SampleEarningsPerShare(share, static_cast<std::uint32_t>(f.reportDate), financial);
    f.netAssetsPerShare = kNetAssetsPerShare;
    f.netProfit = f.earningsPerShare * share.totalShares * 10000.0;
    f.revenue = f.netProfit * kRevenueToProfit;
    f.totalProfit = f.netProfit * kTotalProfitToProfit;
    f.totalAssets = f.netProfit * kTotalAssetsToProfit;
    f.currentAssets = f.netProfit * kCurrentAssetsToProfit;
    f.shareholders = SampleHolderAccounts(share);
    return f;
}

SampleShareFinance SampleShareFinanceOf(const SampleMarket& market, const SampleSecurity& security) {
    if (!(security.totalShares > 0)) return {};
    return SampleShareFinanceOf(security, market.TradeDate(), &security == SampleF10Roles(market).financial);
}

std::pair<float, float> SamplePriceEarnings(const SampleSecurity& security, const SampleShareFinance& finance, float price) {
    if (!(finance.earningsPerShare > 0) || !(finance.netProfit > 0) || finance.reportDate == 0) return {0.0f, 0.0f};
    const double year = finance.reportDate / 100 % 100 / 12.0;
    const double dollars = security.kind == common::kKindBShare && security.market == common::kMarketShanghai ? 8 : 1;
    const double profitPerShare = finance.netProfit / (security.totalShares * 10000.0);
    return {static_cast<float>(year * price / profitPerShare * dollars),
            static_cast<float>(year * security.prevClose / finance.earningsPerShare * dollars)};
}

}  // namespace sim

// A share's newest report figures, from the statements model of the fundamentals files.
#include "tools/sim/SampleShareFinance.h"

#include "tools/sim/http/SampleF10Files.h"
#include "tools/sim/http/SampleF10Model.h"

namespace sim {
std::int32_t NewestReportDate(std::int32_t tradeDate) {
    for (int year = tradeDate / 10000;; --year)
        for (int mmdd : {1231, 930, 630, 331})
            if (year * 10000 + mmdd < tradeDate) return year * 10000 + mmdd;
}

SampleShareFinance SampleShareFinanceOf(const SampleSecurity& share, std::int32_t tradeDate, bool financial) {
    SampleShareFinance f;
    f.reportDate = NewestReportDate(tradeDate);
    const SampleReport report = SampleReportOf(share, static_cast<std::uint32_t>(f.reportDate), financial);
    f.earningsPerShare = report.eps;
    f.netAssetsPerShare = SampleNetAssetsPerShare(report);
    // The finance file counts the market's shares: its profit is the earnings of that capital, and
    // the other amounts keep the report's proportions to it.
    f.netProfit = f.earningsPerShare * share.totalShares * 10000.0;
    const double scale = report.parentProfit != 0 ? f.netProfit / report.parentProfit : 0;
    f.revenue = report.revenue * scale;
    f.totalProfit = report.totalProfit * scale;
    f.totalAssets = report.totalAssets * scale;
    f.currentAssets = report.currentAssets * scale;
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

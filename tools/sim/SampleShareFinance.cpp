// A share's newest report figures, from the statements model of the fundamentals files.
#include "tools/sim/SampleShareFinance.h"

#include <cmath>

#include "tools/sim/KeptPerSecurity.h"
#include "tools/sim/http/SampleF10Files.h"
#include "tools/sim/http/SampleF10Model.h"

namespace sim {
std::int32_t NewestReportDate(std::int32_t tradeDate) {
    for (int year = tradeDate / 10000;; --year)
        for (int mmdd : {1231, 930, 630, 331})
            if (year * 10000 + mmdd < tradeDate) return year * 10000 + mmdd;
}

namespace {
SampleShareFinance WorkShareFinanceOut(const SampleMarket& market, const SampleSecurity& share, bool financial) {
    SampleShareFinance f;
    f.reportDate = NewestReportDate(market.TradeDate());
    const SampleReport report = SampleReportOf(market, share, static_cast<std::uint32_t>(f.reportDate), financial);
    f.earningsPerShare = report.eps;
    const auto lastYearEnd = static_cast<std::uint32_t>((f.reportDate / 10000 - 1) * 10000 + 1231);
    f.lastYearEarnings = SampleReportOf(market, share, lastYearEnd, financial).eps;
    // A bank's or a securities company's books have no current part: no current or quick ratio, as
    // its indicators page shows.
    const bool financialKind = SampleFinancialCompany(share);
    const auto ratio = [&](double assets) {
        return report.currentLiab != 0 && !financialKind ? std::round(assets / report.currentLiab * 10000) / 10000 : 0;
    };
    f.currentRatio = ratio(report.currentAssets);
    f.quickRatio = ratio(report.currentAssets - report.inventory);
    // Unrounded: the 财 tab shows three decimals, the pages round the same figure to the cent.
    f.netAssetsPerShare = report.capital > 0 ? report.equity / report.capital : 0;
    // The statements' own amounts (their capital the history's at the date), not amounts rebuilt from
    // the rounded earnings per share: the quote column's 财 tab shows the statements' figures.
    f.netProfit = report.netProfit;
    f.revenue = report.revenue;
    f.totalProfit = report.totalProfit;
    f.totalAssets = report.totalAssets;
    f.currentAssets = report.currentAssets;
    f.shareholders = SampleHolderAccounts(share);
    return f;
}
}  // namespace

// Every price-table reply and code table asks for every share's: a report is worked out from the
// share's whole capital history, so it is kept per share.
SampleShareFinance SampleShareFinanceOf(const SampleMarket& market, const SampleSecurity& share, bool financial) {
    static KeptPerSecurity<SampleShareFinance, SampleMarket::kMaxSecurities * 2> kept;
    return *kept.Of(market, financial ? 1 : 0, share, [&] { return WorkShareFinanceOut(market, share, financial); });
}

SampleShareFinance SampleFundFinanceOf(const SampleSecurity& fund, std::int32_t tradeDate) {
    SampleShareFinance f;
    // The newest net value the fund pages show (基金概况's 最新净值), dated as they date it.
    const auto newest = SampleNewestNetValue(fund, tradeDate);
    f.reportDate = newest ? static_cast<std::int32_t>(newest->date) : NewestReportDate(tradeDate);
    f.netAssetsPerShare = newest ? newest->unit : SampleFundUnitValue(fund, static_cast<std::uint32_t>(f.reportDate), tradeDate);
    f.shareholders = SampleHolderAccounts(fund);
    return f;
}

bool HasShareFinance(const SampleSecurity& security) {
    return (security.kind == common::kKindAShare || security.kind == common::kKindBShare) && security.totalShares > 0;
}

SampleShareFinance SampleShareFinanceOf(const SampleMarket& market, const SampleSecurity& security) {
    const SampleFiguresScope figures(market);
    if (security.kind == common::kKindFund) return SampleFundFinanceOf(security, market.TradeDate());
    if (!HasShareFinance(security)) return {};
    return SampleShareFinanceOf(market, security, SampleFinancialCompany(security));
}

std::pair<float, float> SamplePriceEarnings(const SampleSecurity& security, const SampleShareFinance& finance, float price) {
    if (finance.reportDate == 0 || !(security.totalShares > 0)) return {0.0f, 0.0f};
    const double year = finance.reportDate / 100 % 100 / 12.0;
    const double dollars = security.kind == common::kKindBShare && security.market == common::kMarketShanghai ? 8 : 1;
    const double profitPerShare = finance.netProfit / (security.totalShares * 10000.0);
    // A loss gives a ratio below 0 (the quote shows "亏损"); no earnings at all give 0.
    return {profitPerShare != 0 ? static_cast<float>(year * price / profitPerShare * dollars) : 0.0f,
            finance.earningsPerShare != 0 ? static_cast<float>(year * security.prevClose / finance.earningsPerShare * dollars) : 0.0f};
}

}  // namespace sim

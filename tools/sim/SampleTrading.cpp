// A share's trading and ex-rights, from the sample market's day and its fundamentals model.
#include "tools/sim/SampleTrading.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "tools/sim/QuoteMotion.h"
#include "tools/sim/http/SampleF10Files.h"

namespace sim {
namespace {

double Hundredths(double value) { return std::round(value * 100) / 100; }

}  // namespace

std::vector<SampleExRight> SampleExRightsOf(const SampleMarket& market, const SampleSecurity& security) {
    std::vector<SampleExRight> exRights;
    if (security.kind != common::kKindAShare || !(security.totalShares > 0)) return exRights;
    const int year = market.TradeDate() / 10000;
    const bool financial = SampleFinancialCompany(security);
    const SampleFirstIssue issue = SampleFirstIssueOf(market, security);
    for (const SampleRightsIssue& r : SampleRightsIssuesOf(market, security)) exRights.push_back({r.exDate, 0, 0, 0, r.ratio, r.price});
    const auto dividends = SampleDividendsOf(market, security, year, financial);
    for (auto it = dividends.rbegin(); it != dividends.rend(); ++it)
        if (std::string_view(it->status) == "实施" && it->dates && SamplePaid(*it))
            exRights.push_back({it->exDate, it->bonus, it->reserve, it->cash, 0, 0});
    std::erase_if(exRights, [&](const SampleExRight& e) { return e.date > market.PrevTradeDate() || e.date < issue.listingDate; });
    return exRights;
}

double SampleExRightsPrice(const SampleExRight& e, double before) {
    return (before - e.cash / 10 + e.rightsPrice * e.rights / 10) / (1 + (e.bonus + e.reserve + e.rights) / 10);
}

SampleMove SampleMoveOf(const MarketDay& day, const SampleSecurity& share, int period) {
    // The day as it ends: after the moving quotes' last move, where the quotes and today's bar stop.
    const MarketDay::Bar today = QuoteMotion::Moved(share, day.TodayBar(share), QuoteMotion::MoveAt(QuoteMotion::kLastRound));
    // The past days and today after them, read in place: the rankings ask this for every share.
    const auto past = day.SharedDayBars(share);
    const struct {
        const std::vector<MarketDay::Bar>& past;
        const MarketDay::Bar& today;
        std::size_t size() const { return past.size() + 1; }
        const MarketDay::Bar& operator[](std::size_t k) const { return k < past.size() ? past[k] : today; }
    } bars{*past, today};
    const std::size_t days = period == 0 ? 1 : period == 1 ? 5 : 21;
    const std::size_t first = bars.size() > days ? bars.size() - days : 0;
    const auto closeBefore = [&](std::size_t k) { return k > 0 ? double(bars[k - 1].close) : double(bars[k].open); };
    SampleMove m;
    const double base = period == 0 ? double(share.prevClose) : closeBefore(first);
    m.open = bars[first].open;
    m.close = today.close;
    m.high = bars[first].high;
    m.low = bars[first].low;
    double lots = 0, amount = 0;
    for (std::size_t k = first; k < bars.size(); ++k) {
        m.high = std::max<double>(m.high, bars[k].high);
        m.low = std::min<double>(m.low, bars[k].low);
        lots += bars[k].lots;
        amount += bars[k].amount;
    }
    const double lotShares = MarketDay::LotSize(share.kind);
    m.change = base > 0 ? Hundredths((m.close - base) / base * 100) : 0;
    m.amplitude = base > 0 ? Hundredths((m.high - m.low) / base * 100) : 0;
    m.volume = std::round(lots * lotShares / 100);
    m.amount = Hundredths(amount / 10000);
    m.turnover = share.circulatingShares > 0 ? Hundredths(lots * lotShares / (share.circulatingShares * 10000.0) * 100) : 0;
    // Today's amount against the day before's, as the K-line's last two bars hold them.
    const double dayBefore = bars.size() > 1 ? double(bars[bars.size() - 2].amount) : 0;
    m.amountChange = dayBefore > 0 ? Hundredths((double(today.amount) / dayBefore - 1) * 100) : 0;
    // The days in a row the close moved today's way, and the change over them.
    const int way = today.close > share.prevClose ? 1 : today.close < share.prevClose ? -1 : 0;
    std::size_t start = bars.size() - 1;
    while (way != 0 && start > 1) {
        const double step = double(bars[start - 1].close) - double(bars[start - 2].close);
        if ((way > 0 && !(step > 0)) || (way < 0 && !(step < 0))) break;
        --start;
    }
    m.days = static_cast<int>(bars.size() - start);
    const double runBase = closeBefore(start);
    m.accumulated = runBase > 0 ? Hundredths((m.close - runBase) / runBase * 100) : 0;
    return m;
}

}  // namespace sim

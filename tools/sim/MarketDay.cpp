// The sample market's trading day: prices, volumes and books.
#include "tools/sim/MarketDay.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <map>
#include <memory>
#include <mutex>
#include <tuple>

#include "tools/sim/KeptPerSecurity.h"
#include "tools/sim/SampleTrading.h"
#include "tools/sim/SimReplies.h"
#include "tools/sim/http/SampleF10Model.h"

namespace sim {
namespace {

std::uint64_t MarketDaySeedOf(std::uint32_t seed, const SampleSecurity& security, std::int32_t date, std::uint32_t salt) {
    SeededRandom mix(static_cast<std::uint64_t>(seed) << 32 ^ static_cast<std::uint64_t>(security.InnerCode()));
    mix.Next();
    return mix.Next() ^ (static_cast<std::uint64_t>(static_cast<std::uint32_t>(date)) << 8) ^ salt;
}

// Trading days from the first of January `years` before `last` up to `last`, oldest first.
std::vector<std::int32_t> CountTradingDays(std::int32_t last, int years) {
    using namespace std::chrono;
    const year_month_day end{year{last / 10000}, month{static_cast<unsigned>(last / 100 % 100)},
                             day{static_cast<unsigned>(last % 100)}};
    std::vector<std::int32_t> dates;
    if (!end.ok()) return dates;
    for (sys_days d = sys_days{year{int(end.year()) - years} / January / 1}; d <= sys_days{end}; d += days{1}) {
        const year_month_day ymd{d};
        const std::int32_t date = int(ymd.year()) * 10000 + static_cast<int>(unsigned(ymd.month())) * 100 +
                                  static_cast<int>(unsigned(ymd.day()));
        if (IsTradingDay(date)) dates.push_back(date);
    }
    return dates;
}

// The same, counted once per end date: every day bar, ranking and chart of the day walks them.
const std::vector<std::int32_t>& TradingDays(std::int32_t last, int years) {
    static std::mutex lock;
    static std::map<std::pair<std::int32_t, int>, std::vector<std::int32_t>> counted;
    std::lock_guard guard(lock);
    auto it = counted.find({last, years});
    if (it == counted.end()) it = counted.emplace(std::pair{last, years}, CountTradingDays(last, years)).first;
    return it->second;
}

// The average price of a share, at which an index's traded lots are counted.
constexpr double kIndexSharePrice = 12.0;

// A money-market fund, quoted per unit as its net value (1 yuan, every day) is.
bool IsMoneyFund(const SampleSecurity& security) { return security.market == kMoneyFundMarket; }

// How far a security's prices swing against a share's: a money fund's a tenth, a few thousandths
// about its net value.
double Swing(const SampleSecurity& security) { return IsMoneyFund(security) ? 0.1 : 1.0; }

// Leans the first `days` bars (days > 0) so the first opens at `firstOpen`: each price of the walk
// times a factor that falls from the first open's to 1 by the close of the last of them, the same
// step a day, so the later bars (and the quote the newest meets) stay as they were.
void LeanBars(std::vector<MarketDay::Bar>& bars, std::size_t days, double firstOpen, float tick, std::uint8_t kind) {
    const double lean = std::log(firstOpen / bars.front().open);
    // The factor at a time of the walk: 0 the first open, each day's close a day later.
    const auto factor = [&](double t) { return std::exp(lean * (1 - t / static_cast<double>(days))); };
    for (std::size_t k = 0; k < days; ++k) {
        MarketDay::Bar& bar = bars[k];
        const double atOpen = factor(double(k)), atClose = factor(double(k + 1));
        bar.open = RoundTo(bar.open * atOpen, tick);
        bar.close = RoundTo(bar.close * atClose, tick);
        bar.high = std::max({RoundTo(bar.high * std::max(atOpen, atClose), tick), bar.open, bar.close});
        bar.low = std::min({RoundTo(std::max<double>(tick, bar.low * std::min(atOpen, atClose)), tick), bar.open, bar.close});
        bar.amount = static_cast<float>(bar.lots * MarketDay::LotSize(kind) * (bar.open + bar.close) / 2);
    }
}

// The trading days over which a fund's or a bond's first bars lean from its issue price onto the
// walk: about half a year, the years its pages quote after them untouched.
constexpr std::size_t kListingLeanDays = 120;

// The day's shape: more at the opening auction, the first half hour and the last ten minutes,
// scaled so that the 241 trading minutes add up to an average day.
double Shape(int point) {
    constexpr double kFirst = 5.0, kEarly = 1.4, kLate = 1.6;
    constexpr double kSum = kFirst + 29 * kEarly + 10 * kLate + 201;
    const double shape = point == MarketDay::kFirstTrade ? kFirst : point > 240 ? kLate : point < 40 ? kEarly : 1.0;
    return shape * 241 / kSum;
}

// Lots of one minute: around the security's average, more at the open and the close.
double MinuteLots(const SampleSecurity& security, int point, SeededRandom& random) {
    return std::floor(MarketDay::LotsPerMinute(security) * Shape(point) * random.Range(0.3, 1.7));
}

}  // namespace

MarketDay::MarketDay(const SampleMarket& market, std::uint32_t seed) : market_(market), seed_(seed) {}

float MarketDay::LotSize(std::uint8_t kind) { return LotShares(kind); }

double MarketDay::LotsPerMinute(const SampleSecurity& security) {
    return std::max(1.0, double(security.volumeRatioBase) * 100 / LotSize(security.kind) / 241);
}

std::pair<float, float> MarketDay::Limits(const SampleSecurity& security, float prevClose) {
    // In whole price steps, half up, as the exchange sets them.
    const double steps = 1 / double(Tick(security));
    const auto close = std::llround(prevClose * steps);
    const auto percent = std::llround(LimitRatio(security) * 100);
    return {static_cast<float>(double((close * (100 - percent) + 50) / 100) / steps),
            static_cast<float>(double((close * (100 + percent) + 50) / 100) / steps)};
}

float MarketDay::LimitRatio(const SampleSecurity& security) {
    if (security.kind == common::kKindIndex) return 0;
    return IsSpecialTreatment(security) ? 0.05f : 0.1f;
}

float MarketDay::Tick(const SampleSecurity& security) {
    if (security.kind == common::kKindBShare) return security.market == common::kMarketShenzhen ? 0.01f : 0.001f;
    return security.kind >= 3 && security.kind <= 6 ? 0.001f : 0.01f;
}

std::vector<MarketDay::Point> MarketDay::Walk(const SampleSecurity& security, std::uint64_t seed, float open,
                                              float prevClose) const {
    SeededRandom random(seed);
    const float tick = Tick(security);
    const float lot = LotSize(security.kind);
    const double limit = LimitRatio(security);
    const bool limited = limit > 0;
    const auto [bottom, top] = limited ? Limits(security, prevClose) : std::pair<float, float>{0, 0};
    std::vector<Point> points(kPoints);
    double price = open;
    double amount = 0, lots = 0;
    for (int i = 0; i < kPoints; ++i) {
        if (i < kFirstTrade) {
            points[i].price = open;  // indicative price of the call auction, nothing traded yet
            continue;
        }
        if (i > kFirstTrade) price *= 1 + random.Range(-0.003, 0.003) * Swing(security);
        // A money fund's price keeps to its net value (its previous close): pulled back a little each minute.
        if (IsMoneyFund(security)) price += (prevClose - price) * 0.05;
        if (limited) price = std::clamp(price, double(bottom), double(top));
        const float traded = RoundTo(price, tick);
        const double minuteLots = MinuteLots(security, i, random);
        lots += minuteLots;
        // An index counts the shares traded in its market, so its amount goes at an average share
        // price, not at the index's points.
        amount += minuteLots * lot * (limited ? traded : kIndexSharePrice);
        points[i] = {traded, static_cast<float>(amount), static_cast<float>(lots)};
    }
    return points;
}

std::vector<MarketDay::Point> MarketDay::Minutes(const SampleSecurity& security, std::int32_t date) const {
    if (date == 0 || date == market_.TradeDate()) {
        // A day's points are small (a few kB): every security of the largest market is kept.
        static KeptPerSecurity<std::vector<Point>, SampleMarket::kMaxSecurities> kept;
        return *kept.Of(market_, seed_, security, [&] {
            SeededRandom gap(MarketDaySeedOf(seed_, security, market_.TradeDate(), 1));
            const float open = RoundTo(security.prevClose * (1 + gap.Range(-0.02, 0.02) * Swing(security)), Tick(security));
            return Walk(security, MarketDaySeedOf(seed_, security, market_.TradeDate(), 2), open, security.prevClose);
        });
    }
    const auto bars = DayBars(security);
    const auto it = std::find_if(bars.begin(), bars.end(), [date](const Bar& bar) { return bar.date == date; });
    if (it == bars.end()) return {};
    const float prevClose = it == bars.begin() ? it->open : std::prev(it)->close;
    return FitToBar(security, Walk(security, MarketDaySeedOf(seed_, security, date, 2), it->open, prevClose), *it);
}

std::vector<MarketDay::Point> MarketDay::TodayBy(const SampleSecurity& security, int last) const {
    last = std::clamp(last, kFirstTrade + 2, kPoints - 1);
    auto points = FitToBar(security, Minutes(security), TodayBar(security), last);
    points.resize(static_cast<std::size_t>(last) + 1);
    return points;
}

// A walk bent onto a day bar up to point `last`: it opens at the bar's open, closes there at its
// close, reaches its high and low and no further, and trades its volume and amount, so that the
// day's minutes and its bar tell one day. Points after `last` are left as they were.
std::vector<MarketDay::Point> MarketDay::FitToBar(const SampleSecurity& security, std::vector<Point> points, const Bar& bar,
                                                  int last) {
    const float tick = Tick(security);
    std::vector<double> path(kPoints);
    const double drift = double(bar.close) - points[last].price;
    for (int i = kFirstTrade; i <= last; ++i)
        path[i] = points[i].price + drift * (i - kFirstTrade) / (last - kFirstTrade);
    // Above the higher of open and close the path is stretched to the high, below the lower to the low.
    const double top = std::max(bar.open, bar.close), bottom = std::min(bar.open, bar.close);
    const auto highest = std::max_element(path.begin() + kFirstTrade + 1, path.begin() + last);
    const auto lowest = std::min_element(path.begin() + kFirstTrade + 1, path.begin() + last);
    const double above = *highest - top, below = bottom - *lowest;
    for (int i = kFirstTrade + 1; i < last; ++i) {
        if (path[i] > top) path[i] = top + (path[i] - top) / above * (bar.high - top);
        if (path[i] < bottom) path[i] = bottom - (bottom - path[i]) / below * (bottom - bar.low);
    }
    // A walk that never left the open and close still touches the bar's high and low once.
    if (!(above > 0)) *highest = bar.high;
    if (!(below > 0)) *lowest = bar.low;
    path[kFirstTrade] = bar.open;
    path[last] = bar.close;
    // The minutes' volumes scaled to the bar's, the amounts to its amount.
    const double lots = std::max(1.0f, points[last].cumLots), amount = std::max(1.0f, points[last].cumAmount);
    double given = 0;
    for (int i = 0; i <= last; ++i) {
        if (i < kFirstTrade) {
            points[i].price = bar.open;
            continue;
        }
        const double share = i == last ? double(bar.lots) : std::floor(points[i].cumLots / lots * bar.lots);
        given = std::max(given, share);
        points[i].price = std::clamp(RoundTo(path[i], tick), bar.low, bar.high);
        points[i].cumLots = static_cast<float>(given);
        if (security.kind == common::kKindIndex)
            points[i].cumAmount = i == last ? bar.amount : static_cast<float>(points[i].cumAmount / amount * bar.amount);
    }
    if (security.kind == common::kKindIndex) return points;
    // A share's minutes trade as their ticks can: the opening auction its lots at the open, every later
    // minute its lots at one average price on the price step, off its price by the ratio of the bar's
    // amount to what the bent minutes would trade at their prices. The last minute trades what is left.
    const double lot = LotSize(security.kind);
    const auto lotsOf = [&](int i) { return double(points[i].cumLots) - (i > kFirstTrade ? double(points[i - 1].cumLots) : 0.0); };
    const double opening = lotsOf(kFirstTrade) * lot * double(bar.open);
    double atPrices = 0;
    for (int i = kFirstTrade + 1; i <= last; ++i) atPrices += lotsOf(i) * lot * double(points[i].price);
    const double ratio = atPrices > 0 ? (double(bar.amount) - opening) / atPrices : 1.0;
    // Each average rounds what is owed so far, so the rounding does not pile up in the last minute.
    double traded = opening, owed = opening;
    points[kFirstTrade].cumAmount = static_cast<float>(traded);
    for (int i = kFirstTrade + 1; i < last; ++i) {
        owed += lotsOf(i) * lot * double(points[i].price) * ratio;
        const double minuteLots = lotsOf(i);
        if (minuteLots >= 1) {
            // Its last trade is at its price, the others no further than the day's low and high.
            const double price = points[i].price, average = RoundTo((owed - traded) / (minuteLots * lot), tick);
            traded += lot * std::clamp(minuteLots * average, (minuteLots - 1) * double(bar.low) + price,
                                       (minuteLots - 1) * double(bar.high) + price);
        }
        points[i].cumAmount = static_cast<float>(traded);
    }
    points[last].cumAmount = bar.amount;
    return points;
}

MarketDay::Bar MarketDay::TodayBar(const SampleSecurity& security) const {
    const auto points = Minutes(security);
    Bar bar;
    bar.date = market_.TradeDate();
    bar.open = points[kFirstTrade].price;
    bar.high = bar.low = bar.open;
    for (int i = kFirstTrade; i < kPoints; ++i) {
        bar.high = std::max(bar.high, points[i].price);
        bar.low = std::min(bar.low, points[i].price);
    }
    bar.close = points.back().price;
    bar.amount = points.back().cumAmount;
    bar.lots = points.back().cumLots;
    return bar;
}

MarketDay::Book MarketDay::OrderBook(const SampleSecurity& security) const {
    return OrderBook(security, Minutes(security).back().price);
}

MarketDay::Book MarketDay::OrderBook(const SampleSecurity& security, float last) const {
    SeededRandom random(MarketDaySeedOf(seed_, security, market_.TradeDate(), 3));
    const float tick = Tick(security);
    const double base = LotsPerMinute(security);
    // No order stands beyond the daily limits: a level past one stays empty (a low-priced share on
    // a cent reaches its limit within the ten levels, a share at its limit has no asks above it).
    const bool limited = LimitRatio(security) > 0;
    const auto [down, up] = limited ? Limits(security, security.prevClose) : std::pair<float, float>{0, 0};
    Book book;
    for (int level = 0; level < 10; ++level) {
        book.offerPrices[level] = RoundTo(last + tick * float(level + 1), tick);
        book.bidPrices[level] = RoundTo(std::max(tick, last - tick * float(level)), tick);
        book.offerLots[level] = static_cast<float>(std::floor(base * random.Range(0.05, 0.6)) + 1);
        book.bidLots[level] = static_cast<float>(std::floor(base * random.Range(0.05, 0.6)) + 1);
        if (limited && book.offerPrices[level] > up + tick / 2) book.offerPrices[level] = 0, book.offerLots[level] = 0;
        if (limited && book.bidPrices[level] < down - tick / 2) book.bidPrices[level] = 0, book.bidLots[level] = 0;
    }
    return book;
}

std::vector<MarketDay::Bar> MarketDay::DayBars(const SampleSecurity& security) const { return *SharedDayBars(security); }

std::shared_ptr<const std::vector<MarketDay::Bar>> MarketDay::SharedDayBars(const SampleSecurity& security) const {
    static KeptPerSecurity<std::vector<Bar>> kept;
    // The bars drop by the dividends of the market's own figures, which its ex-rights records and
    // dividend pages give, whatever figures the asking thread is in; kept apart by those figures.
    const SampleFiguresScope figures(market_);
    return kept.Of(market_, seed_, security, [&] { return WalkDayBars(security); });
}

// A share trades from its listing day on, its first day opening on the listing's move off the issue
// price: the bars before it go, and the walk's prices lean from there to the previous close, by the
// same factor a day, so the newest bar still meets the quote.
void MarketDay::FromListing(const SampleSecurity& share, std::vector<Bar>& bars) const {
    const SampleFirstIssue issue = SampleFirstIssueOf(market_, share);
    std::erase_if(bars, [&](const Bar& bar) { return bar.date < issue.listingDate; });
    if (bars.empty() || bars.front().date != issue.listingDate || !(issue.price > 0)) return;
    LeanBars(bars, bars.size(), issue.price * kSampleListingMove, Tick(share), share.kind);
}

std::vector<MarketDay::Bar> MarketDay::WalkDayBars(const SampleSecurity& security) const {
    const auto& dates = TradingDays(market_.PrevTradeDate(), kYears);
    SeededRandom random(MarketDaySeedOf(seed_, security, 0, 4));
    const float tick = Tick(security);
    const double base = LotsPerMinute(security) * 241;
    std::vector<Bar> bars(dates.size());
    // The ex-rights dates, newest first: the bars before one trade at the price before the drop.
    std::vector<SampleExRight> exRights = SampleExRightsOf(market_, security);
    // Walk backwards from the previous close, so the newest bar meets today's quote.
    double close = security.prevClose;
    for (std::size_t k = bars.size(); k-- > 0;) {
        Bar& bar = bars[k];
        // Crossing an ex-rights date backwards: the close before it is the one the exchange's
        // reference price (this bar's previous close) was worked out from.
        if (k + 1 < bars.size())
            while (!exRights.empty() && exRights.back().date > dates[k] && exRights.back().date <= dates[k + 1]) {
                const SampleExRight& e = exRights.back();
                close = close * (1 + (e.bonus + e.reserve + e.rights) / 10) + e.cash / 10 - e.rightsPrice * e.rights / 10;
                exRights.pop_back();
            }
        bar.date = dates[k];
        bar.close = RoundTo(close, tick);
        const double swing = Swing(security);
        const double open = close * (1 + random.Range(-0.015, 0.015) * swing);
        bar.open = RoundTo(open, tick);
        bar.high = RoundTo(std::max(open, close) * (1 + random.Range(0, 0.012) * swing), tick);
        bar.low = RoundTo(std::max<double>(tick, std::min(open, close) * (1 - random.Range(0, 0.012) * swing)), tick);
        bar.lots = static_cast<float>(std::floor(base * random.Range(0.5, 1.5)));
        // An index's amount goes at an average share price, as its minutes trade, not at its points.
        const double price = security.kind == common::kKindIndex ? kIndexSharePrice : (bar.open + bar.close) / 2;
        bar.amount = static_cast<float>(bar.lots * LotSize(security.kind) * price);
        // A money fund's closes stay about its net value, which does not move; other prices walk.
        close = IsMoneyFund(security) ? security.prevClose * (1 + random.Range(-0.002, 0.002)) : close / (1 + random.Range(-0.02, 0.02));
        if (close < tick * 20) close = tick * 20 * (1 + random.Uniform());
    }
    if (security.kind == common::kKindAShare && security.totalShares > 0) FromListing(security, bars);
    // A fund or a bond trades from the listing its pages show: no bars (nor minutes) before it.
    std::int32_t listed = 0;
    if (security.kind == common::kKindFund) listed = SampleFundListingDate(market_.TradeDate());
    else if (security.kind == common::kKindGovernmentBond || security.kind == common::kKindCorporateBond ||
             security.kind == common::kKindConvertibleBond)
        listed = SampleBondTermsOf(security, market_.TradeDate()).listingDate;
    std::erase_if(bars, [&](const Bar& bar) { return bar.date < listed; });
    // Its first day opens at its issue price: a bond's par, a closed-end fund's net value of the day
    // (a money fund's quote stays about its net value all along).
    if (listed > 0 && !bars.empty() && !IsMoneyFund(security)) {
        double issued = 100;
        if (security.kind == common::kKindFund) {
            const auto value = SampleNetValuesOn(security, {bars.front().date}, market_.TradeDate());
            issued = value.empty() ? 1.0 : value.front().unit;
        }
        LeanBars(bars, std::min(bars.size(), kListingLeanDays), issued, tick, security.kind);
    }
    // The first bar without the entitlement opens within 1 % of the exchange's reference price.
    for (const SampleExRight& e : SampleExRightsOf(market_, security)) {
        const auto first = std::find_if(bars.begin(), bars.end(), [&](const Bar& bar) { return bar.date >= e.date; });
        if (first == bars.begin() || first == bars.end()) continue;
        const double reference = SampleExRightsPrice(e, std::prev(first)->close);
        const double open = std::clamp<double>(first->open, reference * 0.99, reference * 1.01);
        first->open = RoundTo(open, tick);
        first->high = std::max(first->high, first->open);
        first->low = std::min(first->low, first->open);
        first->amount = static_cast<float>(first->lots * LotSize(security.kind) * (first->open + first->close) / 2);
    }
    return bars;
}

std::vector<MarketDay::Bar> MarketDay::FiveMinuteBars(const SampleSecurity& security, std::int32_t date) const {
    const auto points = Minutes(security, date);
    std::vector<Bar> bars;
    if (points.empty()) return bars;
    // Points 10-14 make the 09:35 bar, ..., 245-250 the 15:00 bar.
    float lastLots = 0, lastAmount = 0;
    for (int k = 0; k < kFiveMinuteBarsPerDay; ++k) {
        const int first = kFirstTrade + 5 * k;
        const int last = k == kFiveMinuteBarsPerDay - 1 ? kPoints - 1 : first + 4;
        Bar bar;
        bar.date = date;
        bar.open = bar.high = bar.low = points[first].price;
        for (int i = first; i <= last; ++i) {
            bar.high = std::max(bar.high, points[i].price);
            bar.low = std::min(bar.low, points[i].price);
        }
        bar.close = points[last].price;
        bar.lots = points[last].cumLots - lastLots;
        bar.amount = points[last].cumAmount - lastAmount;
        lastLots = points[last].cumLots;
        lastAmount = points[last].cumAmount;
        bars.push_back(bar);
    }
    return bars;
}

}  // namespace sim

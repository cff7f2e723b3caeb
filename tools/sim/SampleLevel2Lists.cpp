// The sample market's Level-2 market lists and statistics, and the server's answers with them.
#include "tools/sim/SampleLevel2Lists.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <functional>
#include <optional>

#include "common/InnerCode.h"
#include "platform/Bytes.h"
#include "platform/GbText.h"
#include "tools/sim/Level2Day.h"
#include "tools/sim/PriceTableHandlers.h"
#include "tools/sim/SampleIndustries.h"
#include "tools/sim/SimReplies.h"

namespace sim {
namespace {

using platform::ByteReader;
using platform::Bytes;
using platform::ByteWriter;


// A number from 0 to 1, the same for the same security and salt.
float Hash01(const SampleSecurity& s, std::uint32_t salt) {
    std::uint32_t h = 2166136261u ^ salt;
    for (char c : s.code) h = (h ^ static_cast<std::uint8_t>(c)) * 16777619u;
    h = (h ^ s.market) * 16777619u;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    h ^= h >> 15;
    return static_cast<float>(h % 100000u) / 100000.0f;
}

// A trading time hhmmss for the i-th of `count` events of the day.
std::int32_t TimeOfEvent(std::size_t i, std::size_t count) {
    const std::size_t minutes = 240 * i / std::max<std::size_t>(count, 1);  // 0..239 trading minutes
    const std::size_t clock = minutes < 120 ? 9 * 60 + 30 + minutes : 13 * 60 + (minutes - 120);
    return static_cast<std::int32_t>(clock / 60 * 10000 + clock % 60 * 100 + i % 60);
}

// The point of the day's 251-point minute axis a time hhmmss falls in, as the client places it: the
// call auction's minutes 0-10, 09:26-09:31 at 11, one a minute to 11:30 (130), 12:55-13:01 at 131,
// one a minute to 15:00 (250), seconds ignored; -1 outside the session.
int MinutePointOf(std::int32_t time) {
    struct Span {
        int from, to, first, step;
    };
    static constexpr Span kSpans[] = {{555, 565, 0, 1},   {566, 571, 11, 0},  {572, 690, 12, 1}, {691, 695, 130, 0},
                                      {775, 781, 131, 0}, {782, 900, 132, 1}, {901, 915, 250, 0}};
    const int minute = time / 10000 * 60 + time / 100 % 100;
    for (const Span& span : kSpans)
        if (minute >= span.from && minute <= span.to) return span.first + (minute - span.from) * span.step;
    return -1;
}

// The price of the point an event's time falls in (the last point's for a time outside the session).
float PriceAt(const std::vector<MarketDay::Point>& points, std::int32_t time) {
    if (points.empty()) return 0;
    const int point = MinutePointOf(time);
    return points[point < 0 ? points.size() - 1 : std::min(static_cast<std::size_t>(point), points.size() - 1)].price;
}

// The lots a share's minute of an event's time has traded once the event happened, as its minute
// chart shows them: the fewer of the still day's and the moving day's by the event's round (a
// moving minute trades round by round, so by its event's second it holds that much at least).
double MinuteLotsOf(const MarketDay& day, const SampleSecurity& s, std::int32_t time) {
    const int point = MinutePointOf(time);
    const auto lotsIn = [&](const std::vector<MarketDay::Point>& points) {
        return point > 0 && static_cast<std::size_t>(point) < points.size()
                   ? double(points[static_cast<std::size_t>(point)].cumLots) -
                         points[static_cast<std::size_t>(point) - 1].cumLots
                   : 0.0;
    };
    const int second = time / 10000 * 3600 + time / 100 % 100 * 60 + time % 100;
    const int round = std::max(0, second - QuoteMotion::kFirstMoveSecond) / QuoteMotion::kSecondsPerRound;
    return std::min(lotsIn(day.Minutes(s)), lotsIn(QuoteMotion::Minutes(day, s, round + 1)));
}

// The highest turnover (percent) whose shares, as the client counts them from a float in 10,000s
// (float × rate × 100 in single precision, rounded to whole lots), are at most `lots`.
float HighestRateIn(double lots, float circulating) {
    const auto shownLots = [&](float rate) { return std::round(double(circulating * rate * 100.0f) / 100); };
    float rate = static_cast<float>(lots / circulating);
    while (rate > 0 && shownLots(rate) > lots) rate = std::nextafter(rate, 0.0f);
    return rate;
}

// Pages 81-84 hold one market's A or B shares; the other pages both markets' shares.
bool InRankingPage(const SampleSecurity& s, int page) {
    switch (page) {
        case 81: return s.market == common::kMarketShanghai && s.kind == common::kKindAShare;
        case 82: return s.market == common::kMarketShanghai && s.kind == common::kKindBShare;
        case 83: return s.market == common::kMarketShenzhen && s.kind == common::kKindAShare;
        case 84: return s.market == common::kMarketShenzhen && s.kind == common::kKindBShare;
        default: return true;
    }
}

// The figure list 1-12 of a ranking page ranks, in the unit the client shows it in: change,
// amplitude, turnover, five-minute change (from the price five minutes before, `before`) and order
// ratio in percent, the fund flow in yuan, the volume ratio in hundredths, prices in yuan. The
// volume ratio counts the minutes traded up to the quote's time, as the quote column does (241 at
// the close).
float RankedFigure(int list, const SampleSecurity& s, const PriceRow& row, float before, int minutesTraded) {
    const double lot = MarketDay::LotSize(s.kind);
    const double change = s.prevClose > 0 ? (row.price - s.prevClose) / s.prevClose * 100 : 0;
    const auto fiveMinuteChange = [&] { return before > 0 ? (row.price - before) / before * 100 : 0.0; };
    switch (list) {
        case 1:
        case 5: return static_cast<float>(change);
        case 2: return static_cast<float>((row.outer - row.inner) * lot * row.price);
        case 3:
            return s.volumeRatioBase > 0 ? static_cast<float>(row.lots * lot / 100 * 241 / minutesTraded / s.volumeRatioBase * 0.01) : 0;
        case 4: return s.prevClose > 0 ? (row.high - row.low) / s.prevClose * 100 : 0;
        case 6: return s.circulatingShares > 0 ? static_cast<float>(row.lots * lot / (s.circulatingShares * 10000.0) * 100) : 0;
        case 7:
        case 11: return static_cast<float>(fiveMinuteChange());
        case 9:
        case 12: return row.orderRatio / 100;
        default: return row.price;  // 8 the lowest, 10 the highest
    }
}

}  // namespace

std::vector<const SampleSecurity*> SampleLevel2Lists::Shares(std::uint8_t market) const {
    std::vector<const SampleSecurity*> shares;
    for (const auto& s : day_->Market().Securities())
        if ((s.kind == common::kKindAShare || s.kind == common::kKindBShare) && (market == 0 || s.market == market))
            shares.push_back(&s);
    return shares;
}

SampleLevel2Lists::SampleLevel2Lists(std::shared_ptr<const MarketDay> day, std::shared_ptr<const QuoteMotion> motion)
    : day_(std::move(day)), motion_(std::move(motion)) {
    const auto shares = Shares();
    if (!shares.empty()) {
        const auto bars = day_->DayBars(*shares.front());
        for (std::size_t k = 0; k < 5 && k < bars.size(); ++k) recentDates_.push_back(bars[bars.size() - 1 - k].date);
    }
    auto priceOf = [&](const SampleSecurity* s) { return day_->TodayBar(*s).close; };
    // The n shares with the highest hash of a salt, as entries.
    auto top = [&](std::uint32_t salt, std::size_t n, std::uint8_t market) {
        auto pool = Shares(market);
        std::stable_sort(pool.begin(), pool.end(), [&](auto* a, auto* b) { return Hash01(*a, salt) > Hash01(*b, salt); });
        pool.resize(std::min(n, pool.size()));
        std::vector<Entry> entries;
        for (std::size_t i = 0; i < pool.size(); ++i) {
            Entry e;
            e.security = pool[i];
            e.time = TimeOfEvent(i, pool.size());
            e.first = priceOf(pool[i]);
            e.second = Hash01(*pool[i], salt + 1) * 10;
            e.count = static_cast<std::int32_t>(Hash01(*pool[i], salt + 2) * 500);
            entries.push_back(e);
        }
        return entries;
    };
    // An event's price is its share's at the event's minute, as its minute chart shows it.
    const auto atTheirTimes = [&](std::vector<Entry> entries) {
        for (Entry& e : entries) e.first = PriceAt(day_->Minutes(*e.security), e.time);
        return entries;
    };
    // The composite ranking pages rank the shares' own figures of the day, as their quotes show them.
    rows_ = PriceRowsOf(*day_);
    for (int page = 80; page <= 89; ++page) rankingPages_[page] = RankingPage(page, nullptr);
    industryStats_ = IndustryStats(nullptr);
    // A threshold's list holds stocks with at least that many trades.
    for (std::size_t list = 0; list < kActivityThresholds.size(); ++list) {
        auto entries = top(7000 + static_cast<std::uint32_t>(list), 40 / (list + 1), 0);
        for (Entry& e : entries)
            e.count = kActivityThresholds[list] + static_cast<std::int32_t>(Hash01(*e.security, 7050) * float(kActivityThresholds[list]));
        active_.push_back(atTheirTimes(std::move(entries)));
    }
    // The day's big trades, a pair just under and at each threshold among them; a threshold's list
    // holds the trades of at least that many lots, in time order.
    // A trade is one of its minute's: it goes to the first share from its own on whose minute chart
    // the minute has traded at least its lots, or is as big as the busiest of them.
    std::vector<Entry> trades;
    constexpr std::size_t kTrades = 60;
    for (std::size_t i = 0; i < kTrades && !shares.empty(); ++i) {
        Entry e;
        e.time = TimeOfEvent(i, kTrades);
        const std::size_t pair = (i * 7) % kTrades / 2;  // the threshold pairs spread over the day
        const SampleSecurity* own = shares[(i * 37) % shares.size()];
        const std::int32_t lots =
            pair < kBigDealThresholds.size()
                ? kBigDealThresholds[pair] - ((i * 7) % 2 == 0 ? 1 : 0)
                : 300 + static_cast<std::int32_t>(Hash01(*own, 7100 + static_cast<std::uint32_t>(i)) * 9700);
        double most = -1;
        for (std::size_t k = 0; k < shares.size(); ++k) {
            const SampleSecurity* s = shares[(i * 37 + k) % shares.size()];
            const double room = MinuteLotsOf(*day_, *s, e.time);
            if (room > most) most = room, e.security = s;
            if (room >= lots) break;
        }
        e.count = static_cast<std::int32_t>(std::min<double>(lots, std::floor(most)));
        trades.push_back(e);
    }
    trades_ = atTheirTimes(std::move(trades));
    for (const std::int32_t threshold : kBigDealThresholds) {
        std::vector<Entry> list;
        for (const Entry& e : trades_)
            if (e.count >= threshold) list.push_back(e);
        bigDeals_.push_back(std::move(list));
    }
    // A rate's list holds trades of at least that turnover (percent). A trade is one of its minute's:
    // its shares (the float times the rate, as the client counts them) no more than the minute of its
    // share's chart has traded; it goes to the first share from its own whose minute holds it, or
    // trades what the roomiest one holds, and is not listed when that falls short of the rate.
    for (std::size_t list = 0; list < kHandRates.size(); ++list) {
        std::vector<Entry> entries;
        for (Entry e : top(7200 + static_cast<std::uint32_t>(list), 35 / (list + 1), 0)) {
            const float wanted = kHandRates[list] * (1 + Hash01(*e.security, 7250) * 4);
            const auto at = std::find(shares.begin(), shares.end(), e.security) - shares.begin();
            float most = -1;
            const SampleSecurity* roomiest = nullptr;
            for (std::size_t k = 0; k < shares.size(); ++k) {
                const SampleSecurity* s = shares[(static_cast<std::size_t>(at) + k) % shares.size()];
                if (!(s->circulatingShares > 0)) continue;
                const float room = HighestRateIn(std::floor(MinuteLotsOf(*day_, *s, e.time)), s->circulatingShares);
                if (room > most) most = room, roomiest = s;
                if (room >= wanted) break;
            }
            if (!roomiest || std::min(wanted, most) < kHandRates[list]) continue;
            e.security = roomiest;
            e.second = std::min(wanted, most);
            entries.push_back(e);
        }
        highTurnover_.push_back(atTheirTimes(std::move(entries)));
    }
    // Alerts through the day: every share raises a few, some of the same type again later.
    const std::size_t count = shares.size() * 8;
    for (std::size_t i = 0; i < count; ++i) {
        const SampleSecurity* s = shares[(i * 7919) % shares.size()];
        Alert a;
        a.security = s;
        a.time = TimeOfEvent(i, count);
        a.type = static_cast<std::uint8_t>(1 + (i / shares.size()) % 6);
        a.value = Hash01(*s, static_cast<std::uint32_t>(i)) * 5;
        a.text = platform::Utf8ToGb(a.type % 2 ? "大单买入" : "快速下跌");
        alerts_.push_back(a);
    }
}

const std::vector<std::vector<SampleLevel2Lists::Entry>>& SampleLevel2Lists::Level2Rankings() const {
    std::call_once(level2RankingsOnce_, [&] { level2Rankings_ = Level2Rankings(nullptr); });
    return level2Rankings_;
}

std::vector<std::vector<SampleLevel2Lists::Entry>> SampleLevel2Lists::Level2RankingsNow() const {
    const auto move = Now();
    return move ? Level2Rankings(&*move) : Level2Rankings();
}

std::vector<std::vector<SampleLevel2Lists::Entry>> SampleLevel2Lists::Level2Rankings(
    const QuoteMotion::Move* move) const {
    constexpr std::size_t kGroups = 9;
    const auto shares = Shares();
    std::map<const SampleSecurity*, std::array<double, kGroups>> values;
    for (const SampleSecurity* s : shares) values[s] = {};
    // The trades of the big-deal lists, up to now.
    for (const Entry& trade : move ? AtTheirTimes(trades_) : trades_) {
        auto& of = values[trade.security];
        of[0] = std::max(of[0], double(trade.count));
        of[1] = std::max(of[1], double(trade.count) * MarketDay::LotSize(trade.security->kind) * trade.first);
    }
    // As the server's Level-2 day: a market still trading stands where the moves stop.
    const Level2Day level2(day_, move ? QuoteMotion::LastMoveTime() : Level2Day::kCloseTime, move ? motion_ : nullptr);
    std::vector<std::vector<Entry>> groups(kGroups);
    for (const SampleSecurity* s : shares) {
        auto& of = values[s];
        const MarketDay::Bar bar = TodayBar(*s, move);
        of[2] = std::floor(bar.lots / 7) + 1;  // as the quote counts them
        for (int side : {0, 1}) {
            const std::size_t at = 3 + static_cast<std::size_t>(side) * 3;
            const SideOrders orders = Orders(*s, side, move, level2);
            of[at] = orders.placed;
            of[at + 1] = orders.cancelled;
            of[at + 2] = orders.largestCancel;
        }
        for (std::size_t g = 0; g < kGroups; ++g)
            groups[g].push_back({s, 0, bar.close, static_cast<float>(of[g]), 0, 0});
    }
    for (auto& entries : groups) {
        std::stable_sort(entries.begin(), entries.end(),
                         [](const Entry& a, const Entry& b) { return a.second > b.second; });
        entries.resize(10);  // a small market leaves empty places
    }
    return groups;
}

SampleLevel2Lists::SideOrders SampleLevel2Lists::Orders(const SampleSecurity& share, int side) const {
    const auto move = Now();
    const Level2Day level2(day_, move ? QuoteMotion::LastMoveTime() : Level2Day::kCloseTime, move ? motion_ : nullptr);
    return Orders(share, side, move ? &*move : nullptr, level2);
}

SampleLevel2Lists::SideOrders SampleLevel2Lists::Orders(const SampleSecurity& share, int side,
                                                        const QuoteMotion::Move* move, const Level2Day& level2) const {
    const MarketDay::Bar bar = TodayBar(share, move);
    const MarketDay::Book book = day_->OrderBook(share, bar.close);
    // Standing: the total the quote shows, four times its ten levels.
    double visible = 0;
    for (int level = 0; level < 10; ++level) visible += side == 0 ? book.bidLots[level] : book.offerLots[level];
    const auto standing = static_cast<float>(visible * 4);
    const auto cancelled = level2.CancelledLots(share, side);
    return {double(bar.lots) + cancelled.lots + standing, cancelled.lots, cancelled.largest};
}

std::vector<std::vector<SampleLevel2Lists::Entry>> SampleLevel2Lists::RankingPage(int page, const QuoteMotion::Move* move) const {
    struct Ranked {
        const SampleSecurity* security;
        PriceRow row;
        float before;  // the price five minutes before
    };
    const auto& all = day_->Market().Securities();
    std::vector<Ranked> pool;
    for (const SampleSecurity* s : Shares()) {
        if (!InRankingPage(*s, page)) continue;
        const PriceRow& still = rows_[static_cast<std::size_t>(s - all.data())];
        if (!move) {
            const auto points = day_->Minutes(*s);
            pool.push_back({s, still, points[points.size() - 6].price});
            continue;
        }
        // The minutes the share's chart shows at the round, up to its minute.
        const auto points = QuoteMotion::Minutes(*day_, *s, move->rounds + 1);
        pool.push_back({s, RowAt(still, *move), points[static_cast<std::size_t>(QuoteMotion::PointOf(move->rounds) - 5)].price});
    }
    // The minute axis's index of the quote's time: the afternoon's minutes run from 121 at 13:00.
    const int minutesTraded = move ? 121 + (move->time / 10000 * 60 + move->time / 100 % 100 - 13 * 60) : 241;
    std::vector<std::vector<Entry>> lists;
    for (int list = 1; list <= 12; ++list) {
        std::vector<Entry> entries;
        for (const Ranked& ranked : pool) {
            Entry e;
            e.security = ranked.security;
            e.first = ranked.row.price;
            e.second = RankedFigure(list, *ranked.security, ranked.row, ranked.before, minutesTraded);
            entries.push_back(e);
        }
        // Losers, the lowest prices and order ratios ascending; the rest descending.
        const bool ascending = list == 5 || list == 8 || list == 11 || list == 12;
        std::stable_sort(entries.begin(), entries.end(), [&](const Entry& a, const Entry& b) {
            return ascending ? a.second < b.second : a.second > b.second;
        });
        entries.resize(10);  // a small market leaves empty places
        lists.push_back(std::move(entries));
    }
    return lists;
}

std::vector<std::vector<SampleLevel2Lists::Entry>> SampleLevel2Lists::RankingPageNow(int page) const {
    const auto move = Now();
    return move ? RankingPage(page, &*move) : rankingPages_.at(page);
}

MarketDay::Bar SampleLevel2Lists::TodayBar(const SampleSecurity& s, const QuoteMotion::Move* move) const {
    const MarketDay::Bar still = day_->TodayBar(s);
    return move ? QuoteMotion::Moved(s, still, *move) : still;
}

std::optional<QuoteMotion::Move> SampleLevel2Lists::Now() const {
    if (!motion_ || !motion_->Moving()) return std::nullopt;
    return motion_->Current();
}

std::vector<SampleLevel2Lists::Entry> SampleLevel2Lists::IndustryStats(const QuoteMotion::Move* move) const {
    // Each industry's turnover: the day's traded shares of its shares over their float.
    std::vector<Entry> stats;
    const auto shares = Shares();
    for (const auto& industry : kSampleIndustries) {
        double traded = 0, floating = 0;
        Entry e;
        for (const SampleSecurity* s : shares) {
            if (s->industry != industry.code || !SampleIndustryCounts(*s)) continue;
            ++e.count;
            if (s->circulatingShares <= 0) continue;
            traded += double(TodayBar(*s, move).lots) * MarketDay::LotSize(s->kind);
            floating += double(s->circulatingShares) * 10000;
        }
        e.first = floating > 0 ? static_cast<float>(traded / floating) : 0.0f;
        stats.push_back(e);
    }
    return stats;
}

std::vector<SampleLevel2Lists::Entry> SampleLevel2Lists::IndustryStatsNow() const {
    const auto move = Now();
    return move ? IndustryStats(&*move) : industryStats_;
}

std::vector<SampleLevel2Lists::Entry> SampleLevel2Lists::AtTheirTimes(const std::vector<Entry>& entries) const {
    const auto move = Now();
    if (!move) return entries;
    std::map<const SampleSecurity*, std::vector<MarketDay::Point>> minutes;
    std::vector<Entry> priced;
    for (Entry e : entries) {
        if (e.time > move->time) continue;  // not yet happened
        auto [at, added] = minutes.try_emplace(e.security);
        if (added) at->second = QuoteMotion::Minutes(*day_, *e.security, move->rounds + 1);
        e.first = PriceAt(at->second, e.time);
        priced.push_back(e);
    }
    return priced;
}

std::vector<SampleLevel2Lists::Entry> SampleLevel2Lists::IndustryStocks(const std::string& industry) const {
    const auto move = Now();
    std::vector<Entry> entries;
    for (const auto* s : Shares())
        if (s->industry == industry && SampleIndustryCounts(*s)) entries.push_back({s, 0, TodayBar(*s, move ? &*move : nullptr).close, 0, 0});
    return entries;
}

namespace {

// A 40-byte day of a stock's big-order statistics: date, close, then lots and orders of big buys,
// big sells, cancelled big buys and cancelled big sells.
std::array<std::uint8_t, 40> StockStatDay(const SampleSecurity& share, const MarketDay::Bar& bar) {
    Bytes bytes;
    ByteWriter out(bytes);
    out.I32(bar.date);
    out.F32(bar.close);
    for (std::uint32_t k = 0; k < 4; ++k) {
        // Big orders are a few percent of the day's lots, cancellations fewer; an order is 500 lots or more.
        const float share_of_day = (k < 2 ? 0.04f : 0.01f) + Hash01(share, static_cast<std::uint32_t>(bar.date) * 4 + k) * 0.08f;
        const float lots = std::round(bar.lots * share_of_day);
        out.F32(lots);
        out.I32(static_cast<std::int32_t>(lots / (500 + Hash01(share, static_cast<std::uint32_t>(bar.date) + 50 * k) * 1500)));
    }
    std::array<std::uint8_t, 40> day{};
    std::copy(bytes.begin(), bytes.end(), day.begin());
    return day;
}

}  // namespace

std::vector<std::array<std::uint8_t, 21>> SampleLevel2Lists::TractorRuns(const SampleSecurity& share, std::uint8_t days) const {
    struct Run {
        std::int32_t date = 0, time = 0;
        std::uint8_t sell = 0;
        float price = 0;
        std::int32_t orders = 0;
        float lots = 0;
    };
    std::vector<Run> found;
    const float close = day_->TodayBar(share).close;
    const float tick = MarketDay::Tick(share);
    // A share listed within the days runs nothing before its first day.
    const auto bars = day_->SharedDayBars(share);
    const std::int32_t listed = bars->empty() ? 0 : bars->front().date;
    // Most shares see a few runs in five days, a few shares many.
    const float busy = Hash01(share, 400);
    const std::size_t n = 1 + static_cast<std::size_t>(busy * busy * busy * 30);
    for (std::size_t i = 0; i < n; ++i) {
        const auto salt = static_cast<std::uint32_t>(410 + i * 8);
        const std::size_t day = static_cast<std::size_t>(Hash01(share, salt) * 5);  // 0 = the newest day
        if (day >= days || day >= recentDates_.size() || recentDates_[day] < listed) continue;
        Run run;
        run.date = recentDates_[day];
        run.time = TimeOfEvent(static_cast<std::size_t>(Hash01(share, salt + 1) * 240), 240);
        run.sell = Hash01(share, salt + 2) < 0.5f ? 0 : 1;
        run.price = std::round((close + (Hash01(share, salt + 3) - 0.5f) * 20 * tick) / tick) * tick;
        run.orders = 5 + static_cast<std::int32_t>(Hash01(share, salt + 4) * 25);
        run.lots = std::round(10 + Hash01(share, salt + 5) * 190);
        found.push_back(run);
    }
    // In time order, the oldest first.
    std::stable_sort(found.begin(), found.end(),
                     [](const Run& a, const Run& b) { return a.date != b.date ? a.date < b.date : a.time < b.time; });
    std::vector<std::array<std::uint8_t, 21>> runs;
    for (const Run& run : found) {
        Bytes bytes;
        ByteWriter out(bytes);
        out.I32(run.date);
        out.I32(run.time);
        out.U8(run.sell);
        out.F32(run.price);
        out.I32(run.orders);
        out.F32(run.lots);
        std::array<std::uint8_t, 21> record{};
        std::copy(bytes.begin(), bytes.end(), record.begin());
        runs.push_back(record);
    }
    return runs;
}

SampleLevel2Lists::StockStats SampleLevel2Lists::Stats(const SampleSecurity& share) const {
    StockStats stats;
    // The day's trades by aggressive order (the ticks of one order group), in lots: the largest
    // tenth of the orders are big ones (the largest fiftieth among them the biggest), the next
    // three tenths medium, the rest small. Even words the lots, odd ones the amount in yuan:
    // 0-7 buys (big, biggest, medium, small), 8-15 sells in the same order.
    // The server's Level-2 day: a market still trading has traded the moves too, as the price panel's 外盘/内盘 show.
    const bool move = motion_ && motion_->Moving();
    const Level2Day level2(day_, move ? QuoteMotion::LastMoveTime() : Level2Day::kCloseTime, move ? motion_ : nullptr);
    std::map<std::uint32_t, std::array<double, 3>> orders;  // group -> lots, amount, side
    const auto ticks = level2.Ticks(share);
    for (const auto& tick : *ticks) {
        if (tick.direction == 0) continue;  // the opening auction has no aggressor
        auto& order = orders[tick.orderGroup];
        order[0] += tick.lots;
        order[1] += double(tick.lots) * MarketDay::LotSize(share.kind) * tick.price;
        order[2] = tick.direction == 1 ? 0 : 1;
    }
    std::vector<double> sizes;
    for (const auto& [group, order] : orders) sizes.push_back(order[0]);
    std::sort(sizes.begin(), sizes.end(), std::greater<>());
    const auto atRank = [&](double fraction) {
        return sizes.empty() ? 0.0 : sizes[std::min(sizes.size() - 1, static_cast<std::size_t>(double(sizes.size()) * fraction))];
    };
    const double biggest = atRank(0.02), big = atRank(0.1), medium = atRank(0.4);
    std::array<double, 16> deals{};
    for (const auto& [group, order] : orders) {
        const std::size_t kind = order[0] > biggest ? 1 : order[0] > big ? 0 : order[0] > medium ? 2 : 3;
        const std::size_t word = (order[2] != 0 ? 8 : 0) + kind * 2;
        deals[word] += order[0];
        deals[word + 1] += order[1];
    }
    for (std::size_t i = 0; i < deals.size(); ++i) stats.dealStat[i] = static_cast<float>(deals[i]);
    // Big orders: buys and sells of the two big classes, lots and amount; cancellations: lots and
    // count of each side's cancelled orders.
    stats.bigOrderStat = {stats.dealStat[0] + stats.dealStat[2], stats.dealStat[1] + stats.dealStat[3],
                          stats.dealStat[8] + stats.dealStat[10], stats.dealStat[9] + stats.dealStat[11]};
    for (int side : {0, 1}) {
        const auto cancels = level2.Cancels(share, side);
        float lots = 0;
        for (const auto& cancel : cancels) lots += cancel.lots;
        stats.bigCancelStat[static_cast<std::size_t>(side * 2)] = lots;
        stats.bigCancelStat[static_cast<std::size_t>(side * 2 + 1)] = static_cast<float>(cancels.size());
    }
    // The newest trading days first.
    const auto bars = day_->DayBars(share);
    const std::size_t n = std::min<std::size_t>(bars.size(), 3 + static_cast<std::size_t>(Hash01(share, 400) * 10));
    for (std::size_t i = 0; i < n; ++i) stats.stockStats.push_back(StockStatDay(share, bars[bars.size() - 1 - i]));
    stats.tractorStats = TractorRuns(share, 5);
    const float price = day_->TodayBar(share).close;
    const float tick = MarketDay::Tick(share);
    for (int i = -10; i <= 10; ++i)
        stats.orderChips.push_back({price + static_cast<float>(i) * tick, std::floor(Hash01(share, 500 + static_cast<std::uint32_t>(i + 10)) * 1e4f)});
    return stats;
}

std::vector<SampleLevel2Lists::DayValue> SampleLevel2Lists::Series(std::int32_t type, const SampleSecurity& share,
                                                                   std::int32_t fromDate, std::int32_t toDate) const {
    std::vector<DayValue> values;
    auto bars = day_->DayBars(share);
    const int served = motion_ && motion_->Moving() ? motion_->Served(share.InnerCode()) : 0;
    const MarketDay::Bar still = day_->TodayBar(share);
    bars.push_back(served > 0 ? QuoteMotion::Moved(share, still, QuoteMotion::MoveAt(served - 1)) : still);
    const float lot = MarketDay::LotSize(share.kind);
    for (const auto& bar : bars) {
        if (bar.date < fromDate || bar.date > toDate) continue;
        const float a = Hash01(share, static_cast<std::uint32_t>(bar.date + type));
        if (type == 10062) {
            values.push_back({bar.date, std::floor(a * 50), 0});
        } else if (type == 10060) {
            // The day's volume over the float, in percent, as the day's data tip shows it.
            values.push_back({bar.date, share.circulatingShares > 0 ? bar.lots * lot / (share.circulatingShares * 10000) * 100 : 0, 0});
        } else if (type == 10061) {
            // The day's inner and outer volume in lots, as the price panel shows today's.
            const bool movedToday = served > 0 && bar.date == still.date;
            const float outer = movedToday ? QuoteMotion::OuterLots(share, still, QuoteMotion::MoveAt(served - 1))
                                           : MarketDay::OuterLots(bar.lots);
            values.push_back({bar.date, bar.lots - outer, outer});
        } else {
            values.push_back({bar.date, a * 3, Hash01(share, static_cast<std::uint32_t>(bar.date - type)) * 3});
        }
    }
    return values;
}

// The ten shares ranked highest over the last `days` days, highest first: 10070 and 10071 send a
// big-order turnover fraction, an average cost in yuan and a rise fraction; 10072 and 10073 a
// cancellation ratio and a rise fraction (`count` unused).
std::vector<SampleLevel2Lists::Entry> SampleLevel2Lists::MarketStats(std::int32_t type, std::uint8_t days) const {
    const auto salt = static_cast<std::uint32_t>(type) + 97u * days;
    std::vector<Entry> entries;
    for (const SampleSecurity* s : Shares()) {
        const float rise = (Hash01(*s, salt + 3) - 0.5f) * 0.04f * static_cast<float>(std::max<int>(days, 1));
        Entry e;
        e.security = s;
        if (type <= 10071) {
            e.first = 0.002f + Hash01(*s, salt + 1) * 0.05f;
            e.second = std::round(s->prevClose * (1 + rise / 2) * 100) / 100;
            e.third = rise;
        } else {
            e.first = 0.05f + Hash01(*s, salt + 1) * 0.6f;
            e.second = rise;
        }
        entries.push_back(e);
    }
    std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.first > b.first; });
    entries.resize(std::min<std::size_t>(entries.size(), kRankedStocks));
    return entries;
}

std::vector<std::pair<const SampleSecurity*, std::vector<std::array<std::uint8_t, 21>>>> SampleLevel2Lists::MarketTractors(
    std::uint8_t days) const {
    std::vector<std::pair<const SampleSecurity*, std::vector<std::array<std::uint8_t, 21>>>> items;
    for (const SampleSecurity* s : Shares()) {
        auto runs = TractorRuns(*s, days);
        if (!runs.empty()) items.emplace_back(s, std::move(runs));
    }
    // Most runs first; among equals, most orders in them.
    const auto orders = [](const std::vector<std::array<std::uint8_t, 21>>& runs) {
        std::int64_t sum = 0;
        for (const auto& run : runs) sum += ByteReader(run.data() + 13, 4).I32();
        return sum;
    };
    std::stable_sort(items.begin(), items.end(), [&](const auto& a, const auto& b) {
        return a.second.size() != b.second.size() ? a.second.size() > b.second.size() : orders(a.second) > orders(b.second);
    });
    items.resize(std::min<std::size_t>(items.size(), kRankedStocks));
    return items;
}

namespace {

void WriteEntries(ByteWriter& out, const std::vector<SampleLevel2Lists::Entry>& entries) {
    for (const auto& e : entries) {
        if (e.security) {
            WriteSecurity(out, *e.security);
        } else {
            out.Zeros(kCodeField + 1);
        }
        out.F32(e.first);
        out.F32(e.second);
    }
}

// 10022-10024: the list of the request's threshold or rate; an unknown one gets an empty list.
std::vector<SubRecord> ThresholdList(const SampleLevel2Lists& lists, const Request& request) {
    ByteReader in(request.Fields());
    in.U8();
    const std::uint32_t raw = in.U32();
    if (!in.Ok()) return NoSuchSecurity(request.Type);
    Bytes data;
    ByteWriter out(data);
    out.U32(raw);
    const std::vector<SampleLevel2Lists::Entry>* listed = nullptr;
    std::size_t list = 0;
    if (request.Type == 10022) {
        const auto& table = SampleLevel2Lists::kActivityThresholds;
        const auto* at = std::find(table.begin(), table.end(), static_cast<std::int32_t>(raw));
        if (at != table.end()) list = static_cast<std::size_t>(at - table.begin()), listed = &lists.ActiveStocks(list);
    } else if (request.Type == 10023) {
        const auto value = static_cast<std::int32_t>(std::lround(std::bit_cast<float>(raw)));
        const auto& table = SampleLevel2Lists::kBigDealThresholds;
        const auto* at = std::find(table.begin(), table.end(), value);
        if (at != table.end()) list = static_cast<std::size_t>(at - table.begin()), listed = &lists.BigDeals(list);
    } else {
        const float value = std::bit_cast<float>(raw) * 100;
        const auto& table = SampleLevel2Lists::kHandRates;
        for (std::size_t i = 0; i < table.size(); ++i)
            if (std::fabs(table[i] - value) < 1e-6f) list = i, listed = &lists.HighTurnover(i);
    }
    out.I32(lists.Stamp(list));
    const auto entries = listed ? lists.AtTheirTimes(*listed) : std::vector<SampleLevel2Lists::Entry>{};
    out.I32(static_cast<std::int32_t>(entries.size()));
    for (const auto& e : entries) {
        out.I32(e.time);
        WriteSecurity(out, *e.security);
        out.F32(e.first);
        if (request.Type == 10022) {
            out.I32(e.count);
        } else if (request.Type == 10023) {
            out.F32(static_cast<float>(e.count));  // lots
        } else {
            out.F32(e.second / 100);
        }
    }
    return Answer(request.Type, std::move(data));
}

std::vector<SubRecord> Alerts(const SampleLevel2Lists& lists, const Request& request) {
    ByteReader in(request.Fields());
    const std::int32_t next = in.I32();
    const auto& all = lists.Alerts();
    const std::size_t first = std::min<std::size_t>(static_cast<std::size_t>(std::max(next, 0)), all.size());
    const std::size_t n = std::min<std::size_t>(SampleLevel2Lists::kAlertsPerReply, all.size() - first);
    Bytes data;
    ByteWriter out(data);
    out.I32(static_cast<std::int32_t>(first));
    out.I32(static_cast<std::int32_t>(n));
    for (std::size_t i = first; i < first + n; ++i) {
        const auto& a = all[i];
        out.I32(a.time);
        WriteSecurity(out, *a.security);
        out.U8(a.type);
        out.F32(a.value);
        out.Write(a.text.data(), a.text.size());
        out.U8(0);
    }
    return Answer(request.Type, std::move(data));
}

std::vector<SubRecord> StockStat(const SampleLevel2Lists& lists, const Request& request) {
    ByteReader in(request.Fields());
    const std::string code = in.FixedString(kCodeField);
    const std::uint8_t market = in.U8();
    const SampleSecurity* s = lists.Day().Market().Find(code, market);
    if (!in.Ok() || !s || s->kind == common::kKindIndex) return NoSuchSecurity(request.Type);
    Bytes data;
    ByteWriter out(data);
    WriteSecurity(out, *s);
    if (request.Type >= 10060 && request.Type <= 10063) {
        const std::int32_t from = in.I32();
        const std::int32_t to = in.I32();
        const auto values = lists.Series(request.Type, *s, from, to);
        out.I32(0);
        out.I32(static_cast<std::int32_t>(values.size()));
        for (const auto& v : values) {
            out.I32(v.date);
            if (request.Type == 10062) {
                out.I32(static_cast<std::int32_t>(v.first));
            } else {
                out.F32(v.first);
                if (request.Type != 10060) out.F32(v.second);
            }
        }
        return Answer(request.Type, std::move(data));
    }
    const auto stats = lists.Stats(*s);
    switch (request.Type) {
        case 10064:
            out.U16(static_cast<std::uint16_t>(stats.orderChips.size()));
            for (const auto& chip : stats.orderChips) out.F32(chip[0]), out.F32(chip[1]);
            break;
        case 10065: for (float v : stats.dealStat) out.F32(v); break;
        case 10066: for (float v : stats.bigOrderStat) out.F32(v); break;
        case 10067: for (float v : stats.bigCancelStat) out.F32(v); break;
        case 10068:
            out.I32(static_cast<std::int32_t>(stats.stockStats.size()));
            for (const auto& item : stats.stockStats) out.Write(item.data(), item.size());
            break;
        default:
            out.I32(static_cast<std::int32_t>(stats.tractorStats.size()));
            for (const auto& item : stats.tractorStats) out.Write(item.data(), item.size());
            break;
    }
    return Answer(request.Type, std::move(data));
}

std::vector<SubRecord> MarketStats(const SampleLevel2Lists& lists, const Request& request) {
    ByteReader in(request.Fields());
    const std::uint8_t days = in.U8();
    Bytes data;
    ByteWriter out(data);
    out.U8(0);
    if (request.Type == 10074) {
        const auto items = lists.MarketTractors(days);
        out.I32(static_cast<std::int32_t>(items.size()));
        for (const auto& [s, tractors] : items) {
            WriteSecurity(out, *s);
            out.I32(static_cast<std::int32_t>(tractors.size()));
            for (const auto& t : tractors) out.Write(t.data(), t.size());
        }
        return Answer(request.Type, std::move(data));
    }
    const auto entries = lists.MarketStats(request.Type, days);
    out.I32(static_cast<std::int32_t>(entries.size()));
    for (const auto& e : entries) {
        WriteSecurity(out, *e.security);
        out.F32(e.first);
        out.F32(e.second);
        if (request.Type <= 10071) out.F32(e.third);
    }
    return Answer(request.Type, std::move(data));
}

}  // namespace

void RegisterLevel2ListHandlers(MarketServer& server, std::shared_ptr<const SampleLevel2Lists> lists) {
    server.SetHandler(10018, [lists](const Request& request) {
        ByteReader in(request.Fields());
        const int page = in.U16();
        Bytes data;
        ByteWriter out(data);
        out.U16(static_cast<std::uint16_t>(page));
        if (page < 80 || page > 89) {
            out.I32(0);
            return Answer(request.Type, std::move(data));
        }
        const auto page_lists = lists->RankingPageNow(page);
        out.I32(static_cast<std::int32_t>(page_lists.size()));
        for (std::size_t l = 0; l < page_lists.size(); ++l) {
            out.U8(static_cast<std::uint8_t>(l + 1));
            WriteEntries(out, page_lists[l]);
        }
        return Answer(request.Type, std::move(data));
    });
    server.SetHandler(10020, [lists](const Request& request) {
        Bytes data;
        ByteWriter out(data);
        out.I32(0);
        const auto stats = lists->IndustryStatsNow();
        std::size_t written = 0;
        for (std::size_t i = 0; i < stats.size(); ++i) {
            // An industry without a share has no board either: it is left out.
            if (stats[i].count == 0) continue;
            out.FixedString(kSampleIndustries[i].code, 7);
            out.F32(stats[i].first);
            out.U8(0);  // not used
            ++written;
        }
        // The block keeps its 23 entries, the rest empty, so that a client overwriting its block
        // with the reply keeps no industry of an earlier one.
        for (; written < stats.size(); ++written) {
            out.FixedString("", 7);
            out.F32(0);
            out.U8(0);
        }
        return Answer(request.Type, std::move(data));
    });
    server.SetHandler(10021, [lists](const Request& request) {
        ByteReader in(request.Fields());
        const std::string industry = in.FixedString(7);
        const auto entries = lists->IndustryStocks(industry);
        Bytes data;
        ByteWriter out(data);
        out.FixedString(industry, 7);
        out.I32(static_cast<std::int32_t>(entries.size()));
        for (const auto& e : entries) {
            WriteSecurity(out, *e.security);
            out.F32(e.first);
        }
        return Answer(request.Type, std::move(data));
    });
    for (std::int32_t type : {10022, 10023, 10024})
        server.SetHandler(type, [lists](const Request& request) { return ThresholdList(*lists, request); });
    server.SetHandler(10025, [lists](const Request& request) {
        Bytes data;
        ByteWriter out(data);
        const auto groups = lists->Level2RankingsNow();
        out.I32(static_cast<std::int32_t>(groups.size()));
        for (std::size_t g = 0; g < groups.size(); ++g) {
            out.U8(static_cast<std::uint8_t>(g + 1));
            WriteEntries(out, groups[g]);
        }
        return Answer(request.Type, std::move(data));
    });
    server.SetHandler(10056, [lists](const Request& request) { return Alerts(*lists, request); });
    for (std::int32_t type = 10060; type <= 10069; ++type)
        server.SetHandler(type, [lists](const Request& request) { return StockStat(*lists, request); });
    for (std::int32_t type = 10070; type <= 10074; ++type)
        server.SetHandler(type, [lists](const Request& request) { return MarketStats(*lists, request); });
}

}  // namespace sim

// Generates the simulated Level-2 day of each security from its minute points and book.
#include "tools/sim/Level2Day.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "tools/sim/QuoteMotion.h"
#include "tools/sim/SimReplies.h"
#include "tools/sim/http/SampleF10Model.h"

namespace sim {
namespace {

std::uint64_t Level2DaySeedOf(const SampleSecurity& security, std::int32_t date, std::uint32_t salt) {
    SeededRandom mix(static_cast<std::uint64_t>(security.InnerCode()) ^ (static_cast<std::uint64_t>(salt) << 40));
    mix.Next();
    return mix.Next() ^ static_cast<std::uint64_t>(static_cast<std::uint32_t>(date));
}

constexpr std::size_t kCachedSecurities = 64;


std::int32_t AddSeconds(std::int32_t hhmmss, int seconds) {
    int total = hhmmss / 10000 * 3600 + hhmmss / 100 % 100 * 60 + hhmmss % 100 + seconds;
    return total / 3600 * 10000 + total / 60 % 60 * 100 + total % 60;
}

// A size a trader would type: exact below 10 lots, whole tens below 100, whole hundreds above.
std::int32_t RoundLots(double lots) {
    if (lots < 10) return std::max(1, static_cast<std::int32_t>(lots));
    if (lots < 100) return static_cast<std::int32_t>(lots / 10) * 10;
    return static_cast<std::int32_t>(lots / 100) * 100;
}

// Orders adding up to a level's lots, at most Level2Day::kMaxQueueEntries: sizes around a
// fifteenth of the level, the last order the rest.
std::vector<std::int32_t> OrdersOf(std::int32_t total, SeededRandom& random) {
    std::vector<std::int32_t> orders;
    const double typical = std::max(1.0, total / 15.0);
    std::int32_t left = total;
    while (left > 0) {
        const bool last = orders.size() + 1 == Level2Day::kMaxQueueEntries;
        const std::int32_t lots = last ? left : std::min(left, RoundLots(typical * random.Range(0.05, 2.0)));
        orders.push_back(lots);
        left -= lots;
    }
    return orders;
}

// How many ticks a minute's lots are split into.
int TicksOfMinute(double lots) {
    return static_cast<int>(std::min<double>(lots, std::clamp(std::floor(lots / Level2Day::kLotsPerTick), 1.0,
                                                              static_cast<double>(Level2Day::kMaxTicksPerMinute))));
}

// The buy-initiated lots (the opening auction counted with them, as the deals by price count it)
// brought to the outer volume the quote shows: lots move between neighbouring ticks of one minute
// that went opposite ways, so each minute still trades its lots.
// With `samePrice` only between ticks at one price, so that no minute's amount changes.
void MatchOuterLots(std::vector<Level2Day::Tick>& ticks, double outer, bool samePrice = false) {
    double buy = 0;
    for (const auto& tick : ticks) buy += tick.direction == 255 ? 0 : tick.lots;
    double need = outer - buy;
    for (std::size_t k = 1; k < ticks.size() && need != 0; ++k) {
        Level2Day::Tick& a = ticks[k - 1];
        Level2Day::Tick& b = ticks[k];
        if (a.time / 100 != b.time / 100 || (a.direction == 255) == (b.direction == 255) || a.direction == 0) continue;
        if (samePrice && a.price != b.price) continue;
        Level2Day::Tick& buyer = a.direction == 255 ? b : a;
        Level2Day::Tick& seller = a.direction == 255 ? a : b;
        Level2Day::Tick& from = need > 0 ? seller : buyer;
        Level2Day::Tick& to = need > 0 ? buyer : seller;
        const double moved = std::min(std::fabs(need), double(from.lots) - 1);
        if (moved <= 0) continue;
        from.lots -= static_cast<float>(moved);
        to.lots += static_cast<float>(moved);
        need += need > 0 ? -moved : moved;
    }
}

// A minute's ticks grouped by price step, in rising steps and each step's ticks in time order, with
// the first tick of each step that can spare a lot (keeps one at least).
class MovableLevels {
public:
    void Add(std::int64_t step, std::size_t tick) { entries_.push_back({step, tick}); }
    void Sort(const std::vector<Level2Day::Tick>& ticks) {
        std::sort(entries_.begin(), entries_.end());
        for (std::size_t k = 0; k < entries_.size(); ++k)
            if (k == 0 || entries_[k].first != entries_[k - 1].first) starts_.push_back(k);
        starts_.push_back(entries_.size());
        spare_.resize(Size());
        for (std::size_t level = 0; level < Size(); ++level) spare_[level] = NextSpare(ticks, level, starts_[level]);
    }
    std::size_t Size() const { return starts_.empty() ? 0 : starts_.size() - 1; }
    std::int64_t Step(std::size_t level) const { return entries_[starts_[level]].first; }
    std::size_t Front(std::size_t level) const { return entries_[starts_[level]].second; }
    bool HasSpare(std::size_t level) const { return spare_[level] < starts_[level + 1]; }
    std::size_t Spare(std::size_t level) const { return entries_[spare_[level]].second; }
    // The level farthest from `from` in the direction of `need` within |need| steps (`from` itself when none).
    std::size_t Farthest(std::size_t from, std::int64_t need) const {
        const std::int64_t step = Step(from);
        if (need > 0) {
            std::size_t b = from;
            for (std::size_t up = from + 1; up < Size() && Step(up) - step <= need; ++up) b = up;
            return b;
        }
        std::size_t b = from;
        for (std::size_t down = from; down-- > 0 && step - Step(down) <= -need;) b = down;
        return b;
    }
    // After lots left the source level's spare tick and came to the target level's front tick.
    void Moved(const std::vector<Level2Day::Tick>& ticks, std::size_t source, std::size_t target) {
        spare_[source] = NextSpare(ticks, source, spare_[source]);
        if (ticks[Front(target)].lots >= 2) spare_[target] = starts_[target];
    }

private:
    std::size_t NextSpare(const std::vector<Level2Day::Tick>& ticks, std::size_t level, std::size_t at) const {
        while (at < starts_[level + 1] && ticks[entries_[at].second].lots < 2) ++at;
        return at;
    }
    std::vector<std::pair<std::int64_t, std::size_t>> entries_;
    std::vector<std::size_t> starts_;
    std::vector<std::size_t> spare_;
};

// Brings the ticks of one minute, [first, end), to the minute's amount `target` (in price steps times
// lots). First lots move between ticks of one direction at different prices, the widest gap that still
// fits first: the minute keeps its lots, its prices and its outer volume. What no such move reaches,
// a tick whose lots fit moves a price step, within the day's low and high, but the minute's last,
// which trades at the minute's price; then lots move again.
void MatchAmount(std::vector<Level2Day::Tick>& ticks, std::size_t first, std::size_t end, float tick, float low, float high,
                 std::int64_t target) {
    const auto steps = [&](std::size_t k) { return std::llround(double(ticks[k].price) / tick); };
    std::int64_t need = target;
    for (std::size_t k = first; k < end; ++k) need -= steps(k) * std::llround(ticks[k].lots);
    const std::int64_t bottom = std::llround(double(low) / tick), top = std::llround(double(high) / tick);
    for (int pass = 0; pass < 64 && need != 0; ++pass) {
        // Each side's ticks by price (a minute's ticks stand on a few price steps only); the last
        // passes across the sides too, the outer volume mended afterwards.
        const bool across = pass >= 60;
        for (const std::uint8_t side : {std::uint8_t{1}, std::uint8_t{255}}) {
            MovableLevels levels;
            for (std::size_t k = first; k < end; ++k)
                if (across || ticks[k].direction == side) levels.Add(steps(k), k);
            levels.Sort(ticks);
            while (need != 0) {
                // For each price with a spare lot, the farthest price whose gap still fits: the
                // widest such gap wins, the lowest source price among equals.
                std::size_t source = levels.Size(), target = 0;
                std::int64_t gap = 0;
                for (std::size_t a = 0; a < levels.Size(); ++a) {
                    if (!levels.HasSpare(a)) continue;
                    const std::size_t b = levels.Farthest(a, need);
                    const std::int64_t d = std::llabs(levels.Step(b) - levels.Step(a));
                    if (d > gap) gap = d, source = a, target = b;
                }
                if (source == levels.Size()) break;
                const std::size_t from = levels.Spare(source), to = levels.Front(target);
                const std::int64_t moved = std::min<std::int64_t>(std::llround(ticks[from].lots) - 1, std::llabs(need) / gap);
                ticks[from].lots -= static_cast<float>(moved);
                ticks[to].lots += static_cast<float>(moved);
                levels.Moved(ticks, source, target);
                need -= (need > 0 ? 1 : -1) * moved * gap;
            }
        }
        const std::int64_t way = need > 0 ? 1 : -1;
        std::size_t smallest = end;
        bool nudged = false;
        for (std::size_t k = first; k + 1 < end && need != 0; ++k) {
            const std::int64_t lots = std::llround(ticks[k].lots), moved = steps(k) + way;
            if (moved < bottom || moved > top) continue;
            if (smallest == end || ticks[k].lots < ticks[smallest].lots) smallest = k;
            if (lots > std::llabs(need)) continue;
            ticks[k].price = RoundTo(double(moved) * tick, tick);
            need -= way * lots;
            nudged = true;
        }
        // No tick small enough: the smallest goes past, and the lots come back the next pass.
        if (!nudged && need != 0 && smallest != end) {
            ticks[smallest].price = RoundTo(double(steps(smallest) + way) * tick, tick);
            need -= way * std::llround(ticks[smallest].lots);
        }
    }
}

}  // namespace

Level2Day::Level2Day(std::shared_ptr<const MarketDay> day, std::int32_t clock, std::shared_ptr<const QuoteMotion> motion)
    : day_(std::move(day)), clock_(clock), motion_(std::move(motion)) {}

bool Level2Day::Moving() const { return motion_ && motion_->Moving(); }

std::int32_t Level2Day::MinuteStart(int point) {
    if (point <= MarketDay::kFirstTrade) return AddSeconds(91500, 60 * point);
    if (point <= 130) return AddSeconds(93000, 60 * (point - 11));
    return AddSeconds(130000, 60 * (point - 131));
}

std::shared_ptr<const std::vector<Level2Day::Tick>> Level2Day::Ticks(const SampleSecurity& security) const {
    auto day = DayTicks(security);
    if (!Moving() || day->empty()) return day;
    // A tick for each further round the market has moved up to the security's newest quote: the
    // move's price and the round's lots. Rounds after the last move repeat it and trade nothing.
    const int served = std::min(motion_->Served(security.InnerCode()), QuoteMotion::kLastRound + 1);
    if (served <= 1) return day;
    auto ticks = std::make_shared<std::vector<Tick>>(*day);
    const MarketDay::Bar today = day_->TodayBar(security);
    MarketDay::Bar before = QuoteMotion::Moved(security, today, QuoteMotion::MoveAt(0));
    std::uint32_t group = ticks->back().orderGroup;
    for (int n = 1; n < served; ++n) {
        const QuoteMotion::Move move = QuoteMotion::MoveAt(n);
        const MarketDay::Bar now = QuoteMotion::Moved(security, today, move);
        // Buyers lift the price, sellers press it, as the quote's outer and inner volumes count them.
        const std::uint8_t direction = QuoteMotion::Rising(security, today, n) ? 1 : 255;
        ticks->push_back({move.time, now.close, now.lots - before.lots, direction, ++group, 0});
        before = now;
    }
    return ticks;
}

std::shared_ptr<const std::vector<Level2Day::Tick>> Level2Day::DayTicks(const SampleSecurity& security) const {
    {
        std::lock_guard guard(lock_);
        auto it = ticks_.find(security.InnerCode());
        if (it != ticks_.end()) return it->second;
    }
    // Beside moving quotes the day up to the first move trades the still day's bar, which is the
    // first quote; the moves' ticks follow it.
    auto day = Moving() ? Generate(security, day_->TodayBy(security, QuoteMotion::kFirstMovePoint - 1))
                        : Generate(security, day_->Minutes(security));
    std::erase_if(day, [&](const Tick& tick) { return tick.time > clock_; });
    auto ticks = std::make_shared<const std::vector<Tick>>(std::move(day));
    std::lock_guard guard(lock_);
    // A long-running server asked about many securities keeps the days of a few of them only.
    if (ticks_.size() >= kCachedSecurities) ticks_.clear();
    return ticks_.emplace(security.InnerCode(), std::move(ticks)).first->second;
}

std::vector<Level2Day::Tick> Level2Day::Generate(const SampleSecurity& security, const std::vector<MarketDay::Point>& points) const {
    std::vector<Tick> ticks;
    if (security.kind == common::kKindIndex) return ticks;
    const float tick = MarketDay::Tick(security);
    SeededRandom random(Level2DaySeedOf(security, Market().TradeDate(), 11));
    float last = points[MarketDay::kFirstTrade].price;
    // No tick trades outside the day's high and low.
    const auto [low, high] = std::minmax_element(points.begin() + MarketDay::kFirstTrade, points.end(),
                                                 [](const MarketDay::Point& a, const MarketDay::Point& b) { return a.price < b.price; });
    std::uint32_t group = 0;
    for (int i = MarketDay::kFirstTrade; i < static_cast<int>(points.size()); ++i) {
        const double lots = points[i].cumLots - (i > 0 ? points[i - 1].cumLots : 0.0f);
        if (lots < 1) continue;
        if (i == MarketDay::kFirstTrade) {
            ticks.push_back({MinuteStart(i), points[i].price, static_cast<float>(lots), 0, ++group, 0});
            continue;
        }
        const int n = TicksOfMinute(lots);
        // Seconds in order, volumes of at least a lot each adding up to the minute's lots.
        std::vector<int> seconds(static_cast<std::size_t>(n));
        for (auto& s : seconds) s = random.Below(60);
        std::sort(seconds.begin(), seconds.end());
        std::vector<double> weights(static_cast<std::size_t>(n));
        double sum = 0;
        for (auto& w : weights) sum += (w = random.Range(0.05, 1.0));
        double spare = lots - n, given = 0;
        const float target = points[i].price;
        const std::int32_t start = MinuteStart(i);
        for (int k = 0; k < n; ++k) {
            double part = k + 1 == n ? spare - given : std::floor(spare * weights[static_cast<std::size_t>(k)] / sum);
            given += part;
            double price = last + (target - last) * (k + 1) / n;
            if (k + 1 < n) price += tick * (random.Below(3) - 1);
            const float traded = std::clamp(RoundTo(price, tick), low->price, high->price);
            const float previous = ticks.empty() ? traded : ticks.back().price;
            std::uint8_t direction = traded > previous ? 1 : traded < previous ? 255 : (random.Below(2) ? 1 : 255);
            // Now and then one order takes several ticks in a row.
            const bool sameOrder = !ticks.empty() && ticks.back().direction == direction && random.Below(4) == 0;
            if (!sameOrder) ++group;
            ticks.push_back({AddSeconds(start, seconds[static_cast<std::size_t>(k)]), traded,
                             static_cast<float>(1 + part), direction, group, 0});
            if (sameOrder) {
                const std::int8_t side = direction == 1 ? 1 : -1;
                ticks.back().orderSide = side;
                ticks[ticks.size() - 2].orderSide = side;
            }
        }
        last = target;
    }
    MatchOuterLots(ticks, MarketDay::OuterLots(points.back().cumLots));
    // Each minute after the opening auction trades the amount its point tells, as the minute chart
    // shows it: the difference of the day's amounts before and after it, on whole price steps.
    const double step = double(tick) * MarketDay::LotSize(security.kind);
    std::size_t k = 0;
    for (int i = MarketDay::kFirstTrade; i < static_cast<int>(points.size()); ++i) {
        const std::int32_t minute = MinuteStart(i) / 100;
        const std::size_t first = k;
        while (k < ticks.size() && ticks[k].time / 100 == minute) ++k;
        if (i == MarketDay::kFirstTrade || k == first) continue;
        const double amount = double(points[i].cumAmount) - double(points[i - 1].cumAmount);
        MatchAmount(ticks, first, k, tick, low->price, high->price, std::llround(amount / step));
    }
    MatchOuterLots(ticks, MarketDay::OuterLots(points.back().cumLots), true);
    return ticks;
}

std::vector<Level2Day::PriceLevel> Level2Day::PriceLevels(const SampleSecurity& security) const {
    std::map<float, PriceLevel> levels;
    const auto ticks = Ticks(security);
    for (const auto& tick : *ticks) {
        auto& level = levels[tick.price];
        level.price = tick.price;
        level.lots += tick.lots;
        (tick.direction == 255 ? level.sellLots : level.buyLots) += tick.lots;
    }
    std::vector<PriceLevel> list;
    for (auto it = levels.rbegin(); it != levels.rend(); ++it) list.push_back(it->second);
    return list;
}

Level2Day::TickPlan Level2Day::PlannedTicks(const SampleSecurity& security) const {
    TickPlan plan;
    if (security.kind == common::kKindIndex) return plan;
    const auto points = Moving() ? day_->TodayBy(security, QuoteMotion::kFirstMovePoint - 1) : day_->Minutes(security);
    for (int i = MarketDay::kFirstTrade; i < static_cast<int>(points.size()) && MinuteStart(i) <= clock_; ++i) {
        const double lots = points[i].cumLots - (i > 0 ? points[i - 1].cumLots : 0.0f);
        if (lots < 1) continue;
        plan.ticks += i == MarketDay::kFirstTrade ? 1 : static_cast<std::size_t>(TicksOfMinute(lots));
        plan.lots += lots;
    }
    if (Moving() && plan.ticks > 0) {
        const int served = std::min(motion_->Served(security.InnerCode()), QuoteMotion::kLastRound + 1);
        plan.ticks += static_cast<std::size_t>(std::max(served - 1, 0));
    }
    return plan;
}

template <typename Visit>
void Level2Day::DrawCancels(const SampleSecurity& security, int side, const TickPlan& plan, Visit visit) const {
    if (plan.ticks == 0) return;
    SeededRandom random(Level2DaySeedOf(security, Market().TradeDate(), side == 0 ? 21 : 22));
    // Cancelled orders are about the size of the orders that trade: half to ten times an average tick.
    const double typical = plan.lots / double(plan.ticks);
    const std::size_t count = plan.ticks / 10 + 1;
    for (std::size_t k = 0; k < count; ++k) {
        const std::int32_t near = random.Below(10);
        const std::int32_t steps = 1 + random.Below(5);
        const double lots = std::max(1.0, std::floor(typical * random.Range(0.5, 10)));
        visit(k * 10 + static_cast<std::size_t>(near), steps, static_cast<float>(lots));
    }
}

std::vector<Level2Day::Cancel> Level2Day::Cancels(const SampleSecurity& security, int side) const {
    const auto ticks = Ticks(security);
    std::vector<Cancel> cancels;
    if (ticks->empty()) return cancels;
    const float tick = MarketDay::Tick(security);
    DrawCancels(security, side, PlannedTicks(security), [&](std::size_t at, std::int32_t steps, float lots) {
        const auto& near = (*ticks)[std::min(ticks->size() - 1, at)];
        const float away = tick * static_cast<float>(steps);
        const float price = side == 0 ? std::max(tick, near.price - away) : near.price + away;
        cancels.push_back({near.time, RoundTo(price, tick), lots});
    });
    return cancels;  // the ticks stop at the clock, and so do the cancellations near them
}

Level2Day::CancelTotals Level2Day::CancelledLots(const SampleSecurity& security, int side) const {
    CancelTotals totals;
    DrawCancels(security, side, PlannedTicks(security), [&](std::size_t, std::int32_t, float lots) {
        totals.lots += lots;
        totals.largest = std::max(totals.largest, double(lots));
    });
    return totals;
}

Level2Day::BestQueue Level2Day::BestQueueNow(const SampleSecurity& security, bool bid) const {
    // The orders of the first level of the full queue, in the order panels' shares.
    BestQueue queue;
    const auto levels = FullQueue(security, bid);
    const auto& best = levels.front();
    queue.price = best.price;
    queue.totalOrders = static_cast<std::int32_t>(best.orders.size());
    const std::int32_t lot = kOrderSharesPerLot;
    SeededRandom random(Level2DaySeedOf(security, clock_, bid ? 31 : 32));
    for (const std::int32_t lots : best.orders) {
        // Now and then an order was cut down since the last look: it shows its earlier volume.
        const bool changed = random.Below(8) == 0;
        const std::int32_t shares = lots * lot;
        queue.entries.push_back({shares, static_cast<std::uint8_t>(changed),
                                 changed ? shares + lot * (1 + random.Below(50)) : shares});
    }
    return queue;
}

std::vector<Level2Day::QueueLevel> Level2Day::FullQueue(const SampleSecurity& security, bool bid) const {
    // From where the moving quotes stop (and at the close) the book the quotes show; before, ten
    // steps either side of the last trade.
    const float tick = MarketDay::Tick(security);
    const bool closed = clock_ >= QuoteMotion::LastMoveTime();
    // Beside moving quotes the book of the market's newest round, the one the quote asked just
    // before shows (one asked just after stands a round on); else the last trade's.
    float last = 0;
    if (Moving()) {
        last = QuoteMotion::Moved(security, day_->TodayBar(security), motion_->Current()).close;
    } else {
        const auto ticks = Ticks(security);
        last = ticks->empty() ? day_->Minutes(security)[MarketDay::kFirstTrade].price : ticks->back().price;
    }
    const auto book = day_->OrderBook(security, last);
    // Each level was last changed within the ten minutes before the moment the queues stand at: the
    // clock, or beside moving quotes the market's newest round (the clock is where the moves stop).
    const std::int32_t now = Moving() ? motion_->Current().time : clock_;
    SeededRandom random(Level2DaySeedOf(security, clock_, bid ? 41 : 42));
    const double base = MarketDay::LotsPerMinute(security);
    std::vector<QueueLevel> levels;
    for (int level = 0; level < kFullQueueLevels; ++level) {
        QueueLevel q;
        // Past the book's ten levels the queue goes on a step at a time.
        const int inBook = std::min(level, 9);
        const float beyond = tick * float(level - inBook);
        const bool booked = closed && level < 10;
        if (closed) {
            q.price = bid ? std::max(tick, RoundTo(book.bidPrices[inBook] - beyond, tick))
                          : RoundTo(book.offerPrices[inBook] + beyond, tick);
        } else {
            q.price = bid ? std::max(tick, RoundTo(last - tick * float(level), tick)) : RoundTo(last + tick * float(level + 1), tick);
        }
        const auto total = booked ? static_cast<std::int32_t>(bid ? book.bidLots[level] : book.offerLots[level])
                                  : static_cast<std::int32_t>(std::floor(base * random.Range(0.05, 0.6)) + 1);
        q.time = AddSeconds(now, -random.Below(600));
        q.increment = random.Below(200) - 100;
        q.orders = OrdersOf(total, random);
        q.totalLots = total;
        levels.push_back(std::move(q));
    }
    return levels;
}

Level2Day::PriceLevelOrders Level2Day::OrdersAt(const SampleSecurity& security, std::int16_t side, float price) const {
    // The orders of that level of the full queue (side 0 the bids), in the order panels' shares; none
    // off the queue.
    PriceLevelOrders level;
    level.price = price;
    const std::int32_t lot = kOrderSharesPerLot;
    for (const auto& queued : FullQueue(security, side == 0)) {
        if (std::lround(queued.price * 1000) != std::lround(price * 1000)) continue;
        level.totalOrders = static_cast<std::int32_t>(queued.orders.size());
        level.time = queued.time;
        for (const std::int32_t lots : queued.orders) level.orders.push_back(lots * lot);
        break;
    }
    return level;
}

Level2Day::RelatedValues Level2Day::Related(const SampleSecurity& security) const {
    RelatedValues values;
    switch (security.kind) {
    case common::kKindConvertibleBond: values.list = 1; break;
    case common::kKindCorporateBond: values.list = 2; break;
    case common::kKindCallWarrant: values.list = 3; break;
    case common::kKindPutWarrant: values.list = 4; break;
    default: return values;
    }
    SeededRandom random(Level2DaySeedOf(security, Market().TradeDate(), 61));
    values.price = day_->Minutes(security).back().price;
    values.issuePrice = values.list <= 2 ? 100.0f : RoundTo(security.prevClose * random.Range(0.8, 1.2), 0.01f);
    // A convertible bond's price in force, as its pages show it (the draw kept: the values after it stay).
    if (values.list == 1) {
        random.Range(4, 30);
        values.conversionPrice = static_cast<float>(SampleConversionPriceAt(Market(), security, Market().TradeDate()));
    }
    values.couponRate = values.list <= 2 ? RoundTo(random.Range(0.5, 4.5), 0.01f) : 0.0f;
    values.date = (Market().TradeDate() / 10000 + 1 + random.Below(5)) * 10000 + 1231;
    return values;
}

}  // namespace sim

// Quotes that keep moving, shared by every reply that shows a security's quote.
#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <limits>
#include <map>
#include <mutex>
#include <utility>
#include <vector>

#include "common/InnerCode.h"
#include "tools/sim/MarketDay.h"

namespace sim {

// Moving quotes trade the last half hour of continuous trading: the first at 14:27:00, each further
// one a round of 3 s later, up to the last round before the closing call auction at 14:57:00, where
// they stay. An earlier time would not fit the quote, which carries the whole day's volume:
// the client divides it by the minutes traded up to the quote's time (the volume ratio).
class QuoteMotion {
public:
    static constexpr std::int32_t kCloseTime = 150000;
    static constexpr int kFirstMoveSecond = 14 * 3600 + 27 * 60;
    static constexpr int kClosingAuctionSecond = 14 * 3600 + 57 * 60;
    static constexpr int kSecondsPerRound = 3;
    static constexpr int kRoundsPerMinute = 60 / kSecondsPerRound;

    struct Move {
        int step = 0;                    // price steps off the close
        int rounds = 0;                  // trading rounds since the first quote
        std::int32_t time = kCloseTime;  // hhmmss of the quote
    };

    explicit QuoteMotion(bool moving) : moving_(moving) {}
    bool Moving() const { return moving_; }

    // The round of the last move, the last before the closing call auction.
    static constexpr int kLastRound = (kClosingAuctionSecond - kFirstMoveSecond) / kSecondsPerRound - 1;

    // hhmmss of a quote `rounds` rounds after the first.
    static std::int32_t MoveTime(int rounds) {
        const int second = kFirstMoveSecond + kSecondsPerRound * std::clamp(rounds, 0, kLastRound);
        return second / 3600 * 10000 + second / 60 % 60 * 100 + second % 60;
    }
    // Where the moves stop (14:56:57): a market still trading has traded up to then, and no further.
    static std::int32_t LastMoveTime() { return MoveTime(1 << 20); }

    // The point of the day's minute axis the first move trades in (point 131 is 13:00), and the
    // point of a later one.
    static constexpr int kFirstMovePoint = 131 + (kFirstMoveSecond - 13 * 3600) / 60;
    static int PointOf(int rounds) { return kFirstMovePoint + kSecondsPerRound * std::clamp(rounds, 0, kLastRound) / 60; }

    // Today's minute points beside the quotes, up to the newest of `served`: by the minute before the
    // first move the day has traded the still day's bar, which is the first quote; each minute since
    // ends at the last move within it. So the chart ends where the quote is, at its price, volume and
    // amount.
    static std::vector<MarketDay::Point> Minutes(const MarketDay& day, const SampleSecurity& security, int served) {
        auto points = day.TodayBy(security, kFirstMovePoint - 1);
        const MarketDay::Bar today = day.TodayBar(security);
        const int newest = std::clamp(served - 1, 0, kLastRound);
        for (int point = kFirstMovePoint; point <= PointOf(newest); ++point) {
            const int lastInMinute = (point - kFirstMovePoint + 1) * kRoundsPerMinute - 1;
            const MarketDay::Bar bar = Moved(security, today, MoveAt(std::min(newest, lastInMinute)));
            points.push_back({bar.close, bar.amount, bar.lots});
        }
        return points;
    }

    // The market's next round, as a quote of `code` shows it: every security's quote sits a few
    // price steps off the day's close (the first one on it) and has traded one round more, so that
    // a screen refreshing its quotes sees prices change with the volume growing and the time
    // advancing, as in a trading session. One clock for the whole market: each quote reply moves it
    // a round, so that an index asked far more often than its shares still tells their time.
    Move Next(std::int64_t code) const {
        if (!moving_) return {};
        std::lock_guard guard(lock_);
        newest_[code] = rounds_;
        return MoveAt(rounds_++);
    }
    // The market's next round for a reply of several securities, each shown at it.
    template <typename Codes>
    Move NextFor(const Codes& codes) const {
        if (!moving_) return {};
        std::lock_guard guard(lock_);
        for (const std::int64_t code : codes) newest_[code] = rounds_;
        return MoveAt(rounds_++);
    }
    // The market's newest round, as every security's quote stands at it, without moving the market:
    // what a reply over the whole market shows (the first round before any quote reply).
    Move Current() const {
        if (!moving_) return {};
        std::lock_guard guard(lock_);
        return MoveAt(std::max(rounds_ - 1, 0));
    }
    // The market's n-th move, as an index takes it (a share takes it on its own phase, below). Past
    // the last round nothing trades until the closing auction: every later quote is the last
    // move's, price and volume with its time.
    // A quick wave rides on a slow one that steps once a minute. The quick wave's period (7 rounds)
    // shares no factor with a minute's rounds nor with a client asking up to six securities in turn,
    // so a security asked every few rounds still sees its price move; it rests at each minute's last
    // round, so the minute closes swing a step a minute instead of sampling it into a sawtooth.
    static Move MoveAt(int n) {
        n = std::clamp(n, 0, kLastRound);
        return {StepAt(0, n), n, MoveTime(n)};
    }
    // Each security but an index rides the slow wave a few minutes ahead of the market (its phase),
    // measured from where its phase starts, so that its first quote is still on the close. At any
    // minute some phases' slow waves have risen over the last five minutes and some have fallen by
    // more than the quick wave swings, so some shares rise and some fall over five minutes at every
    // round. An index keeps the market's moves (phase 0).
    static constexpr int kPhases = 8;
    static int Phase(const SampleSecurity& security) {
        if (security.kind == common::kKindIndex) return 0;
        return static_cast<int>((Hash(security) >> 4) % kPhases);
    }
    // The step of the n-th move on the slow wave's `phase`.
    static int StepAt(int phase, int n) {
        static constexpr int kQuick[] = {0, 1, 2, 1, 0, -1, -1};
        static constexpr int kSlow[kPhases] = {0, 1, 2, 1, 0, -1, -2, -1};
        n = std::clamp(n, 0, kLastRound);
        const bool minuteEnd = n % kRoundsPerMinute == kRoundsPerMinute - 1;
        const int quick = minuteEnd ? 0 : kQuick[n % std::size(kQuick)];
        return quick + kSlow[(n / kRoundsPerMinute + phase) % kPhases] - kSlow[phase % kPhases];
    }
    // How many rounds the market had moved by a security's newest quote (0 before its first): the
    // security's day, minutes and ticks end there, where the client last saw its quote.
    int Served(std::int64_t code) const {
        std::lock_guard guard(lock_);
        const auto it = newest_.find(code);
        return it == newest_.end() ? 0 : it->second + 1;
    }

    // How many rounds a security's minutes have traded by: up to its newest quote, or every round once
    // the market has made its last move, as every quote of it repeats that move whenever it is asked
    // (a chart asks its minutes before its quote).
    int MinutesServed(std::int64_t code) const {
        {
            std::lock_guard guard(lock_);
            if (rounds_ > kLastRound) return kLastRound + 1;
        }
        return Served(code);
    }

    // A handful of shares end the day at a new low or high: over its last minutes each runs off
    // the day's range and closes at its end, so that some shares close at their low and some at
    // their high. Which ones follows from their figures, and so from the market's seed: -1 runs
    // to the low, 1 to the high, 0 moves with the market to the end.
    static int Finish(const SampleSecurity& security) {
        if (security.kind != common::kKindAShare && security.kind != common::kKindBShare) return 0;
        const std::uint64_t pick = Hash(security) % 16;
        return pick == 0 ? -1 : pick == 1 ? 1 : 0;
    }
    static constexpr int kFinishRounds = 2 * kRoundsPerMinute;
    static constexpr int kFinishFrom = kLastRound - kFinishRounds + 1;
    // Whether the n-th move lifted the price: its round was bought, else sold.
    static bool Rising(int n, int phase = 0) { return n > 0 && StepAt(phase, n) > StepAt(phase, n - 1); }
    static bool Rising(const SampleSecurity& security, const MarketDay::Bar& today, int n) {
        const int finish = Finish(security);
        const int phase = Phase(security);
        if (finish == 0) return Rising(n, phase);
        const long long target = FinishTarget(security, today, finish);
        return n > 0 && FinishStep(phase, target, n) > FinishStep(phase, target, n - 1);
    }
    // The outer volume (外盘) after a move: the day's before the first, then each bought round's lots.
    static float OuterLots(const SampleSecurity& security, const MarketDay::Bar& today, Move move) {
        static const auto boughtBy = [] {
            std::array<std::array<int, kLastRound + 1>, kPhases> bought{};
            for (int phase = 0; phase < kPhases; ++phase)
                for (int n = 1; n <= kLastRound; ++n) bought[phase][n] = bought[phase][n - 1] + Rising(n, phase);
            return bought;
        }();
        const int rounds = std::clamp(move.rounds, 0, kLastRound);
        const int finish = Finish(security);
        const int phase = Phase(security);
        const int marketRounds = finish == 0 ? rounds : std::min(rounds, kFinishFrom - 1);
        int bought = boughtBy[static_cast<std::size_t>(phase)][static_cast<std::size_t>(marketRounds)];
        if (marketRounds < rounds) {
            const long long target = FinishTarget(security, today, finish);
            for (int n = marketRounds + 1; n <= rounds; ++n)
                bought += FinishStep(phase, target, n) > FinishStep(phase, target, n - 1);
        }
        return MarketDay::OuterLots(today.lots) + static_cast<float>(LotsPerRound(MarketDay::LotsPerMinute(security)) * bought);
    }
    static double LotsPerRound(double lotsPerMinute) { return std::max(1.0, std::floor(lotsPerMinute / 20)); }
    // The lots an index's market has traded by the n-th move. The index moves by the market's
    // steps, and the further the market stands off the close the more it trades: a round at the close
    // trades half an average round, each step off it half a round more, so that its minutes'
    // volumes rise and fall with the market's moves.
    static double IndexLots(double lotsPerMinute, int rounds) {
        static const auto weights = [] {
            std::array<int, kLastRound + 1> sums{};
            for (int n = 1; n <= kLastRound; ++n) sums[n] = sums[n - 1] + 1 + std::abs(MoveAt(n).step);
            return sums;
        }();
        return LotsPerRound(lotsPerMinute / 2) * weights[static_cast<std::size_t>(std::clamp(rounds, 0, kLastRound))];
    }
    // The lowest and highest step of the moves up to the n-th on a phase (the first trades at the close).
    static std::pair<int, int> StepRange(int rounds, int phase = 0) {
        static const auto ranges = [] {
            std::array<std::array<std::pair<int, int>, kLastRound + 1>, kPhases> range{};
            for (int p = 0; p < kPhases; ++p)
                for (int n = 1; n <= kLastRound; ++n) {
                    const int step = StepAt(p, n);
                    range[p][n] = {std::min(range[p][n - 1].first, step), std::max(range[p][n - 1].second, step)};
                }
            return range;
        }();
        return ranges[static_cast<std::size_t>(phase)][static_cast<std::size_t>(std::clamp(rounds, 0, kLastRound))];
    }

    // The steps the moves take, lowest to highest, and how many of the moves 1..n took each: what
    // the rounds traded at.
    static constexpr int kLowestStep = -5, kHighestStep = 6;
    using StepCounts = std::array<int, kHighestStep - kLowestStep + 1>;
    static const StepCounts& StepsTaken(int rounds, int phase = 0) {
        static const auto counts = [] {
            std::array<std::array<StepCounts, kLastRound + 1>, kPhases> taken{};
            for (int p = 0; p < kPhases; ++p)
                for (int n = 1; n <= kLastRound; ++n) {
                    taken[p][n] = taken[p][n - 1];
                    ++taken[p][n].at(static_cast<std::size_t>(StepAt(p, n) - kLowestStep));
                }
            return taken;
        }();
        return counts[static_cast<std::size_t>(phase)][static_cast<std::size_t>(std::clamp(rounds, 0, kLastRound))];
    }

    // The high and low take in every move so far, not only this one; `lots` have traded since the
    // first for `amount` yuan. The day's sums are added in double and rounded once, to the float
    // the wire carries.
    static MarketDay::Bar Moved(MarketDay::Bar bar, Move move, float stepSize, double lots, double amount) {
        const float close = bar.close;
        const auto [lowest, highest] = StepRange(move.rounds);
        bar.high = std::max(bar.high, close + static_cast<float>(highest) * stepSize);
        bar.low = std::min(bar.low, close + static_cast<float>(lowest) * stepSize);
        bar.close += static_cast<float>(move.step) * stepSize;
        bar.lots = static_cast<float>(double(bar.lots) + lots);
        bar.amount = static_cast<float>(double(bar.amount) + amount);
        return bar;
    }
    // A security's bar after a move: a stock moves by price steps, an index by a thousandth of its close.
    // A stock's rounds each trade their lots at their own price, so that a minute's amount is its
    // ticks' (counted in whole price steps times shares: exact). A move stops at the daily limit, where
    // the rounds trade until the market turns back.
    static MarketDay::Bar Moved(const SampleSecurity& security, const MarketDay::Bar& today, Move move) {
        if (security.kind == common::kKindIndex) {
            const double lots = IndexLots(MarketDay::LotsPerMinute(security), move.rounds);
            return Moved(today, move, today.close / 1000, lots, lots * today.amount / std::max(today.lots, 1.0f));
        }
        const double steps = std::round(1.0 / MarketDay::Tick(security));
        const double perRound = LotsPerRound(MarketDay::LotsPerMinute(security));
        const long long closeSteps = std::llround(today.close * steps);
        long long bottom = 0, top = std::numeric_limits<long long>::max();
        if (MarketDay::LimitRatio(security) > 0) {
            const auto [down, up] = MarketDay::Limits(security, security.prevClose);
            bottom = std::llround(down * steps);
            top = std::llround(up * steps);
        }
        const auto at = [&](int step) { return std::clamp(closeSteps + step, bottom, top); };
        const auto price = [&](long long at) { return static_cast<float>(double(at) / steps); };
        // The market's moves on the security's phase, then a finishing share's own.
        const int rounds = std::clamp(move.rounds, 0, kLastRound);
        const int phase = Phase(security);
        const int finish = Finish(security);
        const bool finishing = finish != 0;
        const long long target = finishing ? FinishTarget(security, today, finish) : 0;
        const int marketRounds = finishing ? std::min(rounds, kFinishFrom - 1) : rounds;
        double tradedSteps = 0;
        const StepCounts& taken = StepsTaken(marketRounds, phase);
        for (int step = kLowestStep; step <= kHighestStep; ++step)
            tradedSteps += double(taken[static_cast<std::size_t>(step - kLowestStep)]) * double(at(step));
        auto [lowest, highest] = StepRange(marketRounds, phase);
        for (int n = marketRounds + 1; n <= rounds; ++n) {
            const int step = FinishStep(phase, target, n);
            tradedSteps += double(at(step));
            lowest = std::min(lowest, step);
            highest = std::max(highest, step);
        }
        MarketDay::Bar bar = today;
        // Whole price steps, as the exchange trades them.
        bar.close = price(at(finishing ? FinishStep(phase, target, rounds) : StepAt(phase, rounds)));
        bar.high = std::max(price(std::llround(today.high * steps)), price(at(highest)));
        bar.low = std::min(price(std::llround(today.low * steps)), price(at(lowest)));
        bar.lots = static_cast<float>(double(today.lots) + perRound * move.rounds);
        bar.amount = static_cast<float>(double(today.amount) + perRound * MarketDay::LotSize(security.kind) * tradedSteps / steps);
        return bar;
    }

private:
    // FNV-1a over a security's code, market and previous close: it picks the shares that finish at
    // a new low or high (its low bits) and each security's phase (the next ones), so each follows
    // from the market's seed.
    static std::uint64_t Hash(const SampleSecurity& security) {
        std::uint64_t hash = 14695981039346656037ull;
        const auto mix = [&](std::uint64_t v) { hash = (hash ^ v) * 1099511628211ull; };
        for (const char c : security.code) mix(static_cast<unsigned char>(c));
        mix(security.market);
        mix(std::bit_cast<std::uint32_t>(security.prevClose));
        return hash ^ (hash >> 31);
    }
    // Where a finishing share's run ends, in price steps off its still day's close: a step past
    // the day's low (`finish` -1) or high (1) and past every move of the market before the run.
    static long long FinishTarget(const SampleSecurity& security, const MarketDay::Bar& today, int finish) {
        const double steps = std::round(1.0 / MarketDay::Tick(security));
        const long long close = std::llround(today.close * steps);
        const auto [lowest, highest] = StepRange(kFinishFrom - 1, Phase(security));
        return finish < 0 ? std::min<long long>(std::llround(today.low * steps) - close, lowest) - 1
                          : std::max<long long>(std::llround(today.high * steps) - close, highest) + 1;
    }
    // A finishing share's step at the n-th move: its phase's up to the run, then evenly on to
    // `target`, reached at the last move.
    static int FinishStep(int phase, long long target, int n) {
        n = std::clamp(n, 0, kLastRound);
        const int from = StepAt(phase, kFinishFrom - 1);
        if (n < kFinishFrom) return StepAt(phase, n);
        return static_cast<int>(from + (target - from) * (n - kFinishFrom + 1) / kFinishRounds);
    }

    const bool moving_;
    mutable std::mutex lock_;
    mutable int rounds_ = 0;
    mutable std::map<std::int64_t, int> newest_;  // each security's newest round shown
};

}  // namespace sim

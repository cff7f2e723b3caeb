// The simulated market's trading day as its server works it out: today's minutes of every security
// of the largest sample market (what a ranking over the market asks, before any tick) and a busy
// share's whole day of ticks, each against the standard library's random engine making as many
// draws as the day's walk and ticks draw.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <random>

#include "tools/sim/Level2Day.h"
#include "tools/sim/MarketDay.h"
#include "tools/sim/QuoteMotion.h"

namespace {

const sim::SampleMarket& Market() {
    static const sim::SampleMarket market{sim::SampleMarketOptions{.securities = 5000}};
    return market;
}

// The A share trading the most lots a minute: the most ticks a day.
const sim::SampleSecurity& Busiest() {
    static const sim::SampleSecurity* busiest = [] {
        const sim::SampleSecurity* best = nullptr;
        for (const auto& s : Market().Securities())
            if (s.kind == common::kKindAShare && (!best || s.volumeRatioBase > best->volumeRatioBase)) best = &s;
        return best;
    }();
    return *busiest;
}

// Each round a seed of its own, so that no security's day is one kept from an earlier round.
std::uint32_t NextSeed() {
    static std::uint32_t seed = 1000;
    return ++seed;
}

// Every security's minutes as a market still trading serves them (the day's walk bent onto its bar
// by the first move), and its bar.
void BM_MinutesOfTheMarket(benchmark::State& state) {
    const auto& securities = Market().Securities();
    for (auto _ : state) {
        const sim::MarketDay day(Market(), NextSeed());
        for (const auto& s : securities) {
            benchmark::DoNotOptimize(day.TodayBy(s, sim::QuoteMotion::kFirstMovePoint - 1));
            benchmark::DoNotOptimize(day.TodayBar(s));
        }
    }
    state.counters["securities/s"] =
        benchmark::Counter(double(state.iterations() * securities.size()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_MinutesOfTheMarket)->Unit(benchmark::kMillisecond);

// The same number of draws from std::mt19937_64: two a minute of each security's walk.
void BM_EngineDrawsOfTheMarketsMinutes(benchmark::State& state) {
    const std::size_t draws = Market().Securities().size() * sim::MarketDay::kPoints * 2;
    std::mt19937_64 engine(1);
    std::uniform_real_distribution<double> range(-0.003, 0.003);
    for (auto _ : state) {
        double sum = 0;
        for (std::size_t k = 0; k < draws; ++k) sum += range(engine);
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_EngineDrawsOfTheMarketsMinutes)->Unit(benchmark::kMillisecond);

// The busiest share's whole day of ticks, each minute brought to its amount.
void BM_TicksOfABusyShare(benchmark::State& state) {
    std::size_t ticks = 0;
    for (auto _ : state) {
        const sim::Level2Day level2(std::make_shared<const sim::MarketDay>(Market(), NextSeed()));
        ticks = level2.Ticks(Busiest())->size();
        benchmark::DoNotOptimize(ticks);
    }
    state.counters["ticks"] = double(ticks);
    state.counters["ticks/s"] = benchmark::Counter(double(state.iterations() * ticks), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_TicksOfABusyShare)->Unit(benchmark::kMillisecond);

// The same day's draws from std::mt19937_64: five a tick (its second, weight, price, side and order).
void BM_EngineDrawsOfTheTicks(benchmark::State& state) {
    const std::size_t draws =
        5 * sim::Level2Day(std::make_shared<const sim::MarketDay>(Market())).Ticks(Busiest())->size();
    std::mt19937_64 engine(1);
    std::uniform_real_distribution<double> range(0.05, 1.0);
    for (auto _ : state) {
        double sum = 0;
        for (std::size_t k = 0; k < draws; ++k) sum += range(engine);
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_EngineDrawsOfTheTicks)->Unit(benchmark::kMillisecond);

}  // namespace

// The indicator benchmarks' bars: a random walk with plausible highs, lows, amounts and volumes,
// the same series on every run.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "quote/hub/records/HistoryRecords.h"

namespace velmora::bench {

// The walk's columns as the engine keeps them (floats).
struct TRandomWalk {
    std::vector<std::uint32_t> dates;
    std::vector<float> open, high, low, close, amount, volume;

    explicit TRandomWalk(std::size_t n) : dates(n), open(n), high(n), low(n), close(n), amount(n), volume(n) {
        std::uint64_t seed = 88172645463325252ull;
        auto next = [&seed] {
            seed ^= seed << 13, seed ^= seed >> 7, seed ^= seed << 17;
            return static_cast<float>(seed % 10000) / 10000.0f;
        };
        float price = 20;
        for (std::size_t i = 0; i < n; ++i) {
            dates[i] = 20000101 + static_cast<std::uint32_t>(i);
            open[i] = price;
            price = std::max(1.0f, price * (1 + (next() - 0.5f) * 0.04f));
            close[i] = price;
            high[i] = std::max(open[i], close[i]) * (1 + next() * 0.01f);
            low[i] = std::min(open[i], close[i]) * (1 - next() * 0.01f);
            volume[i] = 1000 + next() * 100000;
            amount[i] = volume[i] * close[i];
        }
    }

    THisData2 Bars() const {
        THisData2 bars;
        bars.dates.Replace(dates), bars.open.Replace(open), bars.high.Replace(high), bars.low.Replace(low);
        bars.close.Replace(close), bars.amount.Replace(amount), bars.volume.Replace(volume);
        return bars;
    }
};

}  // namespace velmora::bench

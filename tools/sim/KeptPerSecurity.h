// What is worked out once per security of a market and kept for it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <tuple>
#include <utility>

#include "tools/sim/SampleMarket.h"
#include "tools/sim/http/SampleF10Model.h"

namespace sim {

// The day bars of twenty years are a walk over every trading day, today's points a walk over the
// day, a share's newest report a walk over its capital history; the rankings, charts, pages and
// replies ask for the same security's again and again: each is worked out once per market, seed
// and kind of figures. Only the newest market's
// are kept, and not past a bound, so that a process that makes many markets, or a market of
// thousands of securities, stays small (`kMostKept`: 512 day-bar series are about 70 MB). A security that is not one of the market's own (a changed
// copy) is worked out each time.
template <class Value, std::size_t kMostKept = 512>
class KeptPerSecurity {
public:
    template <class Make>
    std::shared_ptr<const Value> Of(const SampleMarket& market, std::uint32_t seed, const SampleSecurity& security,
                                    Make&& make) {
        const auto& all = market.Securities();
        if (all.empty() || &security < all.data() || &security >= all.data() + all.size())
            return std::make_shared<const Value>(make());
        const MarketKey marketKey{market.Identity(), all.data()};
        const Key key{seed, static_cast<int>(CurrentSampleFigures()), &security - all.data()};
        {
            std::lock_guard guard(lock_);
            if (marketKey == market_)
                if (const auto it = kept_.find(key); it != kept_.end()) return it->second;
        }
        auto value = std::make_shared<const Value>(make());
        std::lock_guard guard(lock_);
        if (marketKey != market_) {
            kept_.clear();
            market_ = marketKey;
        }
        if (kept_.size() < kMostKept) kept_.emplace(key, value);
        return value;
    }

private:
    using MarketKey = std::pair<std::uint64_t, const SampleSecurity*>;
    using Key = std::tuple<std::uint32_t, int, std::ptrdiff_t>;  // seed, figures, place in the market
    std::mutex lock_;
    MarketKey market_{};
    std::map<Key, std::shared_ptr<const Value>> kept_;
};

}  // namespace sim

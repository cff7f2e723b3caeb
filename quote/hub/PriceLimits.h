// The daily price limits of a share, as the exchanges set them.
#pragma once

#include <cmath>
#include <cstdint>

#include "common/InnerCode.h"

namespace velmora {

struct TPriceLimits {
    double up = 0;
    double down = 0;
};

// The previous close times (100 +- percent) %, rounded half up to the price step of `decimals`
// decimals. Worked in whole steps: in binary floating point 53.05 x 1.1 is 58.35499..., which would
// round to 58.35 where the exchange's limit is 58.36.
inline TPriceLimits DailyPriceLimits(double prevClose, int percent, int decimals) {
    const std::int64_t steps = decimals >= 3 ? 1000 : 100;
    const std::int64_t close = std::llround(prevClose * double(steps));
    const auto scaled = [&](std::int64_t hundredths) { return double((close * hundredths + 50) / 100) / double(steps); };
    return {scaled(100 + percent), scaled(100 - percent)};
}

// The decimals of the step a security's limits are worked on: prices with three decimals (classes
// 3 to 6) move by a thousandth, except Shenzhen's B shares, which are quoted in Hong Kong dollars on
// a cent; the rest on a cent.
inline int LimitStepDecimals(std::uint8_t kind, std::uint8_t market) {
    if (kind == common::kKindBShare && market == common::kMarketShenzhen) return 2;
    return kind >= 3 && kind <= 6 ? 3 : 2;
}

}  // namespace velmora

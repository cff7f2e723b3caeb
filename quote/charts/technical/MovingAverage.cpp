// Simple and exponential moving averages and the range folds.
#include "quote/charts/technical/MovingAverage.h"

#include <algorithm>

namespace velmora::charts {

void TPMA::Calc(const TFloatArray& source) {
    // CalcSMA writes only from the first full window on, so this copy leaves the source values in
    // the bars before it, and in all bars when CalcSMA returns early.
    values_ = source;
    if (!source.empty()) CalcSMA(source, values_, static_cast<std::int64_t>(source.size()) - 1, 0, period_);
}

void TPMA::CalcSMA(const TFloatArray& values, TFloatArray& result, std::int64_t last, std::int64_t start,
                   std::int32_t period) {
    // An early return leaves the result as it was. The last index must reach start + period, so a
    // period of 5 from bar 0 needs six values.
    if (period < 1 || values.empty() || result.empty() || start < 0 || start + period > last) return;
    // A short array is read only as far as it goes.
    last = std::min({last, static_cast<std::int64_t>(values.size()) - 1, static_cast<std::int64_t>(result.size()) - 1});
    if (start + period > last) return;
    const std::int64_t head = start + period - 1;
    float sum = 0;
    for (std::int64_t i = start; i <= head; ++i) sum += values[i];
    result[head] = sum;
    // Holds window sums until the loop below divides them. For 3, 4, 5, 9 and period 3 the sums
    // are 12 and 9 - 3 + 12 = 18, giving 4 and 6. The result must be a different array from the
    // values, which are read again when they leave the window.
    for (std::int64_t j = head + 1; j <= last; ++j) result[j] = sum = values[j] - values[j - period] + sum;
    const float divisor = static_cast<float>(period);
    for (std::int64_t i = head; i <= last; ++i) result[i] = result[i] / divisor;
}

void TEMA::Calc(const TFloatArray& source) {
    values_.assign(source.size(), 0.0f);
    if (!source.empty()) CalcEMA(source, values_, static_cast<std::int64_t>(source.size()) - 1, 0, period_);
}

void TEMA::CalcEMA(const TFloatArray& values, TFloatArray& result, std::int64_t last, std::int64_t start,
                   std::int32_t period) {
    // Unlike CalcSMA, a refusal empties the result, so its size must be checked before indexing.
    if (last <= start + period || last > static_cast<std::int64_t>(values.size()) ||
        last > static_cast<std::int64_t>(result.size()) || period <= 2 || result.size() < values.size()) {
        result.clear();
        return;
    }
    // Period 9 gives 0.2: after an average of 10, a value of 15 moves it to 11.
    const float k = 2.0f / static_cast<float>(period + 1);
    float y = result[0] = values[0];
    for (std::size_t i = 1; i < values.size(); ++i) result[i] = y = y + (values[i] - y) * k;
}

namespace {
template <typename Better>
float Fold(const TFloatArray& values, std::int64_t first, std::int64_t last, float acc, Better better) {
    const std::int64_t top = static_cast<std::int64_t>(values.size()) - 1;
    // A range wholly past the end, as in an empty array, returns the starting value unchanged.
    if (top < first) return acc;
    first = std::max<std::int64_t>(first, 0);
    last = std::min(last, top);
    for (std::int64_t k = first; k <= last; ++k)
        if (better(values[k], acc)) acc = values[k];
    return acc;
}
}  // namespace

// The result can be passed on as the next call's acc to fold several arrays into one extreme.
float RangeMax(const TFloatArray& values, std::int64_t first, std::int64_t last, float acc) {
    return Fold(values, first, last, acc, [](float v, float a) { return v > a; });
}

float RangeMin(const TFloatArray& values, std::int64_t first, std::int64_t last, float acc) {
    return Fold(values, first, last, acc, [](float v, float a) { return v < a; });
}

}  // namespace velmora::charts

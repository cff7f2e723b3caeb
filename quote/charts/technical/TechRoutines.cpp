// The averaging and window routines of the indicator engine.
#include "quote/charts/technical/TechRoutines.h"

#include <cmath>

#include "quote/charts/technical/MovingAverage.h"

namespace velmora::charts::routines {

TFloatArray Ema(const TFloatArray& x, std::int32_t k) {
    const std::size_t n = x.size();
    TFloatArray y(n, 0.0f);
    if (k <= 0 || n < static_cast<std::size_t>(k) || n == 0) return y;
    const float a = static_cast<float>(k - 1), b = static_cast<float>(k + 1);
    y[0] = x[0];
    for (std::size_t i = 1; i < n; ++i) y[i] = (a * y[i - 1] + 2.0f * x[i]) / b;
    return y;
}

TFloatArray Ma(const TFloatArray& x, std::int32_t k) {
    const std::size_t n = x.size();
    TFloatArray y(n, 0.0f);
    if (k < 1 || n < static_cast<std::size_t>(k) + 1) return y;
    const float fk = static_cast<float>(k);
    float sum = 0;
    for (std::int32_t i = 0; i < k; ++i) sum += x[i];
    y[k - 1] = sum / fk;
    for (std::size_t i = k; i < n; ++i) y[i] = y[i - 1] + (x[i] - x[i - k]) / fk;
    return y;
}

TFloatArray Sum(const TFloatArray& x, std::int32_t k) {
    const std::size_t n = x.size();
    TFloatArray y(n, 0.0f);
    if (k < 0 || n < static_cast<std::size_t>(k)) return y;
    double sum = 0;
    for (std::size_t i = 0; i < n; ++i) {
        sum += x[i];
        if (k > 0 && i >= static_cast<std::size_t>(k)) sum -= x[i - k];
        y[i] = static_cast<float>(sum);
    }
    return y;
}

TFloatArray Sma(const TFloatArray& x, std::int32_t k, std::int32_t m) {
    const std::size_t n = x.size();
    TFloatArray y(n, 0.0f);
    if (k < 1 || n == 0) return y;
    const float fk = static_cast<float>(k), fm = static_cast<float>(m), rest = static_cast<float>(k - m);
    y[0] = x[0];
    for (std::size_t i = 1; i < n; ++i) y[i] = (fm * x[i] + rest * y[i - 1]) / fk;
    return y;
}

namespace {
// Sliding-window extreme with a monotonic queue of indexes: each index enters and leaves once.
template <typename Better>
TFloatArray WindowExtreme(const TFloatArray& x, std::int32_t k, Better better) {
    const std::size_t n = x.size();
    TFloatArray y(n, 0.0f);
    if (k < 0 || n == 0) return y;
    if (k == 0) {
        float run = x[0];
        for (std::size_t i = 0; i < n; ++i) y[i] = run = (i == 0 || better(x[i], run)) ? x[i] : run;
        return y;
    }
    // Every index is queued once, so one slot per bar is enough; the queue is q[head..tail).
    std::vector<std::size_t> q(n);
    std::size_t head = 0, tail = 0;
    for (std::size_t i = 0; i < n; ++i) {
        while (tail > head && !better(x[q[tail - 1]], x[i])) --tail;
        q[tail++] = i;
        if (q[head] + k <= i) ++head;
        if (i + 1 >= static_cast<std::size_t>(k)) y[i] = x[q[head]];
    }
    return y;
}
}  // namespace

TFloatArray Hhv(const TFloatArray& x, std::int32_t k) {
    return WindowExtreme(x, k, [](float a, float b) { return a > b; });
}

TFloatArray Llv(const TFloatArray& x, std::int32_t k) {
    return WindowExtreme(x, k, [](float a, float b) { return a < b; });
}

TFloatArray Std(const TFloatArray& x, std::int32_t k) {
    const std::size_t n = x.size();
    TFloatArray y(n, 0.0f);
    if (k < 2 || n < static_cast<std::size_t>(k) + 1) return y;
    const long double lk = k;
    long double m1 = 0, m2 = 0;
    for (std::int32_t i = 0; i < k; ++i) {
        m1 += x[i];
        m2 += static_cast<long double>(x[i]) * x[i];
    }
    m1 /= lk;
    m2 /= lk;
    for (std::size_t i = k - 1; i < n; ++i) {
        if (i >= static_cast<std::size_t>(k)) {
            const long double in = x[i], out = x[i - k];
            m1 += (in - out) / lk;
            m2 += (in * in - out * out) / lk;
        }
        const long double v = (m2 - m1 * m1) * lk / (lk - 1);
        y[i] = v > 0 ? static_cast<float>(std::sqrt(v)) : 0.0f;
    }
    return y;
}

TFloatArray Tsma(const TFloatArray& x, std::int32_t k) {
    TFloatArray y(x.size(), 0.0f);
    TPMA::CalcSMA(x, y, static_cast<std::int64_t>(x.size()) - 1, 0, k);
    return y;
}

TFloatArray Tema(const TFloatArray& x, std::int32_t k) {
    TFloatArray y(x.size(), 0.0f);
    TEMA::CalcEMA(x, y, static_cast<std::int64_t>(x.size()) - 1, 0, k);
    return y;
}

std::int64_t RoundEven(double value) { return static_cast<std::int64_t>(std::nearbyint(value)); }

}  // namespace velmora::charts::routines

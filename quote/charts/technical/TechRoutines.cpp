// The averaging and window routines of the indicator engine.
#include "quote/charts/technical/TechRoutines.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "quote/charts/technical/MovingAverage.h"

namespace velmora::charts::routines {

// EmaStep is off when n is 0 as well, so x[0] is read only when it exists, and the zero fill
// stands as the result otherwise. With k = 3 both weights are 0.5, so 2, 4, 8 gives 2, 3, 5.5. The
// fill comes before the first read of x, which is why y must not be the input array.
void Ema(const TFloatArray& x, std::int32_t k, TFloatArray& y) {
    const std::size_t n = x.size();
    y.assign(n, 0.0f);
    EmaStep step(k, n);
    if (!step.on) return;
    y[0] = step.Start(x[0]);
    for (std::size_t i = 1; i < n; ++i) y[i] = step.Next(x[i]);
}

void Ma(const TFloatArray& x, std::int32_t k, TFloatArray& y) {
    const std::size_t n = x.size();
    y.assign(n, 0.0f);
    if (k < 1 || n < static_cast<std::size_t>(k) + 1) return;
    const float fk = static_cast<float>(k);
    float sum = 0;
    for (std::int32_t i = 0; i < k; ++i) sum += x[i];
    float mean = y[k - 1] = sum / fk;
    // The mean is carried forward, not summed afresh: with k = 3, the values 1, 2, 3, 7 give 2 at
    // index 2, then 2 + (7 - 1) / 3 = 4.
    for (std::size_t i = k; i < n; ++i) y[i] = mean = mean + (x[i] - x[i - k]) / fk;
}

void Sum(const TFloatArray& x, std::int32_t k, TFloatArray& y) {
    const std::size_t n = x.size();
    y.assign(n, 0.0f);
    if (k < 0 || n < static_cast<std::size_t>(k)) return;
    // The total stays in double and is narrowed only when stored, so float rounding does not build
    // up along the series. With k = 2, the values 1, 2, 3, 4 give 1, 3, 5, 7.
    double sum = 0;
    for (std::size_t i = 0; i < n; ++i) {
        sum += x[i];
        if (k > 0 && i >= static_cast<std::size_t>(k)) sum -= x[i - k];
        y[i] = static_cast<float>(sum);
    }
}

void Sma(const TFloatArray& x, std::int32_t k, std::int32_t m, TFloatArray& y) {
    const std::size_t n = x.size();
    y.assign(n, 0.0f);
    SmaStep step(k, m);
    // SmaStep does not know the series length, so the empty series needs its own test before x[0]
    // is read. With k = 3 and m = 1, the values 3, 6 give 3, 4.
    if (!step.on || n == 0) return;
    y[0] = step.Start(x[0]);
    for (std::size_t i = 1; i < n; ++i) y[i] = step.Next(x[i]);
}

namespace {
// Window extremes by blocks of k (van Herk / Gil-Werman): the extreme of x[i-k+1..i] is the better of
// the suffix extreme from i-k+1 to the end of its block and the prefix extreme from the start of
// i's block to i. No comparison decides a branch, and the cost does not depend on k.
template <typename Better>
void Extreme(const TFloatArray& x, std::int32_t k, TFloatArray& y, TFloatArray& suffix) {
    const std::size_t n = x.size();
    y.assign(n, 0.0f);
    if (k < 0 || n == 0) return;
    Better better;
    // The first argument is kept on a tie and whenever either value is a NaN, since the strict
    // comparison is then false.
    auto pick = [&better](float a, float b) { return better(b, a) ? b : a; };
    if (k == 0) {
        float run = x[0];
        for (std::size_t i = 0; i < n; ++i) y[i] = run = pick(run, x[i]);
        return;
    }
    const std::size_t w = static_cast<std::size_t>(k);
    if (w > n) return;
    // The prefix extremes are built in y itself and replaced by the window extremes. Four blocks
    // are scanned side by side, so that a long block is not one long chain of dependent steps.
    suffix.resize(n);
    constexpr std::size_t kLanes = 4;
    std::size_t start = 0;
    // Only groups of four complete blocks are taken here. With n = 11 and w = 2 this covers
    // indexes 0 to 7, and the loop below takes 8 to 10.
    for (; start + kLanes * w <= n; start += kLanes * w) {
        float up[kLanes], down[kLanes];
        for (std::size_t b = 0; b < kLanes; ++b) {
            const std::size_t first = start + b * w, last = first + w - 1;
            up[b] = y[first] = x[first];
            down[b] = suffix[last] = x[last];
        }
        for (std::size_t j = 1; j < w; ++j) {
            for (std::size_t b = 0; b < kLanes; ++b) {
                const std::size_t i = start + b * w + j, back = start + b * w + (w - 1 - j);
                y[i] = up[b] = pick(up[b], x[i]);
                suffix[back] = down[b] = pick(down[b], x[back]);
            }
        }
    }
    // The last block may be shorter than w, so its end is clipped to n and its suffix extremes
    // start from the last value present.
    for (; start < n; start += w) {
        const std::size_t end = std::min(start + w, n);
        float up = y[start] = x[start];
        for (std::size_t i = start + 1; i < end; ++i) y[i] = up = pick(up, x[i]);
        float down = suffix[end - 1] = x[end - 1];
        // Testing before the decrement visits end - 2 down to start and stops there, even when
        // start is 0 and the index is unsigned.
        for (std::size_t i = end - 1; i-- > start;) suffix[i] = down = pick(down, x[i]);
    }
    // With k = 3 and a maximum over 5, 1, 4, 2, 3, index 3 combines suffix[1] = 4 with prefix y[3]
    // = 2 and gives 4. Each step reads only the y it overwrites, so working in place is correct.
    for (std::size_t i = w - 1; i < n; ++i) y[i] = pick(suffix[i + 1 - w], y[i]);
    // Indexes below w - 1 still hold prefix extremes of incomplete windows and are cleared to 0.
    std::fill(y.begin(), y.begin() + static_cast<std::ptrdiff_t>(w - 1), 0.0f);
}

struct Greater {
    bool operator()(float a, float b) const { return a > b; }
};
struct Less {
    bool operator()(float a, float b) const { return a < b; }
};
}  // namespace

// The work array must be neither x nor y: it holds the suffix extremes while y holds the prefix
// ones.
void Hhv(const TFloatArray& x, std::int32_t k, TFloatArray& y, TFloatArray& work) { Extreme<Greater>(x, k, y, work); }

void Llv(const TFloatArray& x, std::int32_t k, TFloatArray& y, TFloatArray& work) { Extreme<Less>(x, k, y, work); }

void Std(const TFloatArray& x, std::int32_t k, TFloatArray& y) {
    const std::size_t n = x.size();
    y.assign(n, 0.0f);
    if (k < 2 || n < static_cast<std::size_t>(k) + 1) return;
    const long double lk = k;
    // m1 is the mean and m2 the mean of the squares; both slide with the window, so no window is
    // summed again after the first.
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
        // The factor k / (k - 1) turns the population variance into the sample variance: for a
        // window of 1 and 3, (5 - 4) * 2 / 1 = 2.
        const long double v = (m2 - m1 * m1) * lk / (lk - 1);
        // Rounding can leave v slightly below 0 on a flat window; that gives 0 instead of the root
        // of a negative number.
        y[i] = v > 0 ? static_cast<float>(std::sqrt(v)) : 0.0f;
    }
}

void Tsma(const TFloatArray& x, std::int32_t k, TFloatArray& y) {
    y.assign(x.size(), 0.0f);
    // The size is made signed before 1 is taken off, so an empty series passes -1 and not a huge
    // unsigned index.
    TPMA::CalcSMA(x, y, static_cast<std::int64_t>(x.size()) - 1, 0, k);
}

void Tema(const TFloatArray& x, std::int32_t k, TFloatArray& y) {
    y.assign(x.size(), 0.0f);
    TEMA::CalcEMA(x, y, static_cast<std::int64_t>(x.size()) - 1, 0, k);
}

namespace {
// The explicit template arguments at the calls fix the pointer type, which selects the overload
// that writes into y over the one of the same name that returns an array.
template <typename... Args>
TFloatArray Made(void (*routine)(const TFloatArray&, Args..., TFloatArray&), const TFloatArray& x, Args... args) {
    TFloatArray y;
    routine(x, args..., y);
    return y;
}
}  // namespace

TFloatArray Ema(const TFloatArray& x, std::int32_t k) { return Made<std::int32_t>(Ema, x, k); }
TFloatArray Ma(const TFloatArray& x, std::int32_t k) { return Made<std::int32_t>(Ma, x, k); }
TFloatArray Sum(const TFloatArray& x, std::int32_t k) { return Made<std::int32_t>(Sum, x, k); }
TFloatArray Sma(const TFloatArray& x, std::int32_t k, std::int32_t m) {
    return Made<std::int32_t, std::int32_t>(Sma, x, k, m);
}
TFloatArray Std(const TFloatArray& x, std::int32_t k) { return Made<std::int32_t>(Std, x, k); }
TFloatArray Tsma(const TFloatArray& x, std::int32_t k) { return Made<std::int32_t>(Tsma, x, k); }
TFloatArray Tema(const TFloatArray& x, std::int32_t k) { return Made<std::int32_t>(Tema, x, k); }
TFloatArray Hhv(const TFloatArray& x, std::int32_t k) {
    TFloatArray y, work;
    Hhv(x, k, y, work);
    return y;
}
TFloatArray Llv(const TFloatArray& x, std::int32_t k) {
    TFloatArray y, work;
    Llv(x, k, y, work);
    return y;
}

namespace {
std::atomic<bool> wideAllowed{true};
}  // namespace

bool WideVectors() {
    // The processor is asked once, on the first call, while the switch is read on every call.
    // Allowing wide vectors therefore cannot turn them on where AVX2 is absent.
    static const bool wide = __builtin_cpu_supports("avx2");
    return wide && wideAllowed.load(std::memory_order_relaxed);
}

void AllowWideVectors(bool allow) { wideAllowed.store(allow, std::memory_order_relaxed); }

std::int64_t RoundEven(double value) { return static_cast<std::int64_t>(std::nearbyint(value)); }

}  // namespace velmora::charts::routines

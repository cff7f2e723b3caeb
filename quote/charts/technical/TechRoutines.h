// The averaging and window routines every indicator is built from. Each takes a float series of
// n values and gives n values (0 where a routine does not reach), except Tema, which gives an
// empty array when the series is too short. Windowed routines cost O(n) whatever the period.
// Each writes into an array it is handed, whose memory is reused (the input must be another
// array); the forms that return a new array are for callers that keep no arrays.
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace velmora::charts {

using TFloatArray = std::vector<float>;

namespace routines {

// y[0] = x[0], y[i] = ((k - 1) y[i-1] + 2 x[i]) / (k + 1); all 0 when n < k or k <= 0.
void Ema(const TFloatArray& x, std::int32_t k, TFloatArray& y);
// Running mean from index k - 1; all 0 when k < 1 or n < k + 1.
void Ma(const TFloatArray& x, std::int32_t k, TFloatArray& y);
// k = 0: running total; else partial sums up to k - 1, then the sum of the last k values.
void Sum(const TFloatArray& x, std::int32_t k, TFloatArray& y);
// y[0] = x[0], y[i] = (m x[i] + (k - m) y[i-1]) / k; all 0 when k < 1.
void Sma(const TFloatArray& x, std::int32_t k, std::int32_t m, TFloatArray& y);
// k = 0: running maximum (minimum); else 0 up to k - 2, then the extreme of the last k values.
// `work` is a further array the routine may use.
void Hhv(const TFloatArray& x, std::int32_t k, TFloatArray& y, TFloatArray& work);
void Llv(const TFloatArray& x, std::int32_t k, TFloatArray& y, TFloatArray& work);
// Sample standard deviation over the last k values, in extended precision; all 0 when
// n < k + 1 or k < 2.
void Std(const TFloatArray& x, std::int32_t k, TFloatArray& y);
// The moving-average objects' routines over a zero-filled result (TPMA.CalcSMA, TEMA.CalcEMA).
void Tsma(const TFloatArray& x, std::int32_t k, TFloatArray& y);
void Tema(const TFloatArray& x, std::int32_t k, TFloatArray& y);

TFloatArray Ema(const TFloatArray& x, std::int32_t k);
TFloatArray Ma(const TFloatArray& x, std::int32_t k);
TFloatArray Sum(const TFloatArray& x, std::int32_t k);
TFloatArray Sma(const TFloatArray& x, std::int32_t k, std::int32_t m);
TFloatArray Hhv(const TFloatArray& x, std::int32_t k);
TFloatArray Llv(const TFloatArray& x, std::int32_t k);
TFloatArray Std(const TFloatArray& x, std::int32_t k);
TFloatArray Tsma(const TFloatArray& x, std::int32_t k);
TFloatArray Tema(const TFloatArray& x, std::int32_t k);

// One step of the exponential average ((k - 1) y + 2 x) / (k + 1), arranged as c1 y + c2 x so that
// the dependent chain is one multiply and one add. Off (all 0) when n < k or k <= 0.
struct EmaStep {
    float c1 = 0, c2 = 0, y = 0;
    bool on = false;
    EmaStep(std::int32_t k, std::size_t n) : on(k > 0 && n > 0 && n >= static_cast<std::size_t>(k)) {
        if (on) c1 = static_cast<float>(k - 1) / static_cast<float>(k + 1), c2 = 2.0f / static_cast<float>(k + 1);
    }
    float Start(float x) { return y = on ? x : 0.0f; }
    float Next(float x) { return y = on ? c1 * y + c2 * x : 0.0f; }
};

// One step of the weighted average (m x + (k - m) y) / k, arranged as a y + b x. Off when k < 1.
struct SmaStep {
    float a = 0, b = 0, y = 0;
    bool on = false;
    SmaStep(std::int32_t k, std::int32_t m) : on(k >= 1) {
        if (on) a = static_cast<float>(k - m) / static_cast<float>(k), b = static_cast<float>(m) / static_cast<float>(k);
    }
    float Start(float x) { return y = on ? x : 0.0f; }
    float Next(float x) { return y = on ? a * y + b * x : 0.0f; }
};

// Eight floats, and eight lane masks of their comparisons (all bits set where true), for the
// kernels that take several bars at a time.
using Floats = float __attribute__((vector_size(32)));
using Masks = std::int32_t __attribute__((vector_size(32)));

// Whether the vector kernels take their 256-bit forms (same results, more bars at a time): where
// the processor runs them, unless the baseline forms were asked for.
bool WideVectors();
// Asks for the baseline forms (false) or allows the wide ones again: the tests run both.
void AllowWideVectors(bool allow);

template <auto kernel, typename... Args>
[[gnu::target("avx2")]] void RunWide(Args... args) {
    kernel(args...);
}

// Runs a kernel (inlined where it is called) compiled for 256-bit vectors where the processor has
// them: the same operations on more bars at a time, so the same results.
template <auto kernel, typename... Args>
void Run(Args... args) {
    if (WideVectors()) RunWide<kernel>(args...);
    else kernel(args...);
}

// Rounds to the nearest integer, ties to even.
std::int64_t RoundEven(double value);

// The whole number nearest to x, ties to even, as std::nearbyint gives it in the default rounding,
// without its library call: below 2^23, adding 2^23 leaves no fraction and the processor rounds
// that sum to even; taking 2^23 back is exact. From 2^23 on every float is whole (and a NaN stays
// one). Plain float operations, so that a loop over it runs several values at a time.
inline float RoundToEven(float x) {
    constexpr float kWhole = 0x1p23f;
    const float magnitude = std::fabs(x);
    const float rounded = (magnitude + kWhole) - kWhole;
    return magnitude < kWhole ? std::copysign(rounded, x) : x;
}

}  // namespace routines
}  // namespace velmora::charts

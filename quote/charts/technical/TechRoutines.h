// The averaging and window routines every indicator is built from. Each takes a float series of
// n values and gives n values (0 where a routine does not reach), except Tema, which gives an
// empty array when the series is too short. Windowed routines cost O(n) whatever the period.
// Each writes into an array it is handed, whose memory is reused (the input must be another
// array); the forms that return a new array are for callers that keep no arrays.
#pragma once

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

// Rounds to the nearest integer, ties to even.
std::int64_t RoundEven(double value);

}  // namespace routines
}  // namespace velmora::charts

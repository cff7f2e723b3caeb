// Simple and exponential moving averages and the range folds shared by the charts and the engine.
#pragma once

#include <cstdint>
#include <vector>

namespace velmora::charts {

using TFloatArray = std::vector<float>;

// One average over one source array; values one per bar, index 0 the oldest.
class TBaseMA {
public:
    explicit TBaseMA(std::int32_t period) : period_(period) {}
    virtual ~TBaseMA() = default;

    virtual void Calc(const TFloatArray& source) = 0;

    // The caller keeps `index` inside the values.
    float GetValue(std::size_t index) const { return values_[index]; }
    const TFloatArray& Values() const { return values_; }
    std::int32_t Period() const { return period_; }
    void SetPeriod(std::int32_t period) { period_ = period; }
    void Clear() { values_.clear(); }

protected:
    TFloatArray values_;
    std::int32_t period_ = 0;
};

// Simple moving average. The first period - 1 values keep the source values.
class TPMA : public TBaseMA {
public:
    using TBaseMA::TBaseMA;
    void Calc(const TFloatArray& source) override;
    // Averages values[start..last] into result from start + period - 1 on; writes nothing when
    // start + period > last, when either array is empty or too short, or when period < 1.
    static void CalcSMA(const TFloatArray& values, TFloatArray& result, std::int64_t last, std::int64_t start,
                        std::int32_t period);
};

// Exponential moving average, seeded with the first value.
class TEMA : public TBaseMA {
public:
    using TBaseMA::TBaseMA;
    void Calc(const TFloatArray& source) override;
    // Empties `result` when last <= start + period, when last exceeds the length of either array,
    // or when period <= 2; otherwise runs the recurrence from index 0 over all of `values`.
    static void CalcEMA(const TFloatArray& values, TFloatArray& result, std::int64_t last, std::int64_t start,
                        std::int32_t period);
};

// `acc` folded with the maximum (minimum) of values[first..last], clipped to the array.
float RangeMax(const TFloatArray& values, std::int64_t first, std::int64_t last, float acc);
float RangeMin(const TFloatArray& values, std::int64_t first, std::int64_t last, float acc);

}  // namespace velmora::charts

// The bar series of one security and period: ex-rights adjusted, period-converted bars with their
// moving averages, the pane indicator, the special-lines overlay, visible extents and chips.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "quote/charts/technical/MovingAverage.h"
#include "quote/charts/technical/TechEngine.h"
#include "quote/charts/technical/TechParam.h"
#include "quote/hub/records/HistoryRecords.h"
#include "quote/hub/records/SecurityRecords.h"

namespace velmora::charts {

// K-line periods.
enum TKLinePeriod : std::uint8_t {
    kPeriodDay = 1, kPeriodWeek = 2, kPeriodMonth = 3, kPeriodMin5 = 4,
    kPeriodMin15 = 5, kPeriodMin30 = 6, kPeriodMin60 = 7,
};

// Lots traded at each cent level of a range of bars.
struct TVolumeChip {
    std::int32_t base = 0;  // cents of cell 0
    std::int32_t low = 0;
    std::int32_t high = 0;
    float maxVolume = 0;
    std::int32_t count = 0;
    std::vector<float> cells;
};

// Widest chip: 300 yuan of cent levels.
inline constexpr std::int32_t kMaxChipCells = 30000;

// Values of one indicator, computed by the shared engine.
class TBaseTech {
public:
    TBaseTech(std::shared_ptr<ITechCalcEngine> engine, std::string name)
        : engine_(std::move(engine)), name_(std::move(name)) {}

    void SetEngine(std::shared_ptr<ITechCalcEngine> engine) { engine_ = std::move(engine); }
    void SetName(const std::string& name) { name_ = name; }
    const std::string& Name() const { return name_; }
    void SetStockData(const TStockData& stock) {
        if (engine_) engine_->SetStockData(stock);
    }
    const TTechValue& GetValues() const { return values_; }
    const TTechMarkerData& Markers() const { return markers_; }

    // Hands the bars over and computes values and marks; no bars empties the values.
    void Calc(const THisData2& bars);
    // Extent of every line over max(first, its warm-up)..last, and of the bars' open, high, low and
    // close for an indicator drawn over the bars. Line i warms up over lineWarmups[i] bars, the
    // lines past the list over `warmup`.
    void CalcRange(std::int64_t first, std::int64_t last, std::int64_t warmup, const THisData2& bars,
                   const std::vector<std::int64_t>& lineWarmups = {});

    float minValue = 0;
    float maxValue = 0;

private:
    std::shared_ptr<ITechCalcEngine> engine_;
    TTechValue values_;
    std::string name_;
    TTechMarkerData markers_;
};

// Indicators whose lines are prices, drawn over the bars: a pane of their own scales by
// their values, never by an oscillator's fixed 0..100.
bool HasPriceLines(const std::string& techName);

class TBaseKLine {
public:
    // The process-wide parameter set and engine.
    TBaseKLine();
    TBaseKLine(TTechParam& params, std::shared_ptr<ITechCalcEngine> engine);

    // Set by the owner before SetHistory.
    std::int32_t code = 0;
    std::int32_t kind = 0;
    std::uint8_t period = kPeriodDay;
    std::vector<TQuanData> quanList;  // ascending by date
    std::uint8_t quanDirection = 0;   // 0 upward, 1 downward
    std::int32_t quanBaseDate = 0;    // yyyymmdd; 0 no adjustment

    // Results of CalcVisibleRange.
    float rangeHigh = 0;
    float rangeLow = 0;
    std::int64_t rangeHighIndex = 0;
    std::int64_t rangeLowIndex = 0;
    float rangeMaxVolume = 0;
    float rangeTop = 0;
    float rangeBottom = 0;

    void SetHistory(const THisData2& history);
    void SetStockData(const TStockData& stock) { stock_ = stock; }
    void SetQuanList(const std::vector<TQuanData>& list) { quanList = list; }

    std::size_t GetBarCount() const { return bars_.Size(); }
    // A record of zeros outside 0..count-1.
    THisData GetBar(std::int64_t index) const;
    const THisData2& Bars() const { return bars_; }

    const TPMA* GetPriceMA(std::size_t i) const { return i < priceMAs_.size() ? priceMAs_[i].get() : nullptr; }
    const TPMA* GetVolumeMA(std::size_t i) const { return i < volumeMAs_.size() ? volumeMAs_[i].get() : nullptr; }
    int CountLongMAs() const;

    void SetTechName(const std::string& name);
    const std::string& TechName() const { return techName_; }
    const TTechValue& GetTechValues() const { return techHolder_.GetValues(); }
    const TBaseTech& TechHolder() const { return techHolder_; }
    void SetSpecialName(const std::string& name);
    const std::string& SpecialName() const { return specialName_; }
    const TTechValue& GetSpecialValues() const { return specialHolder_.GetValues(); }

    void CalcVisibleRange(std::int64_t first, std::int64_t last);
    void CalcVolumeChip(std::int64_t first, std::int64_t last, TVolumeChip& chip);
    bool PrevBarRising(std::int64_t index) const;

    void Recalc();
    // Recomputes only the pane indicator (after SetTechName) or only the special lines.
    void RecalcTech();
    void RecalcSpecial();
    // A new period (0: not drawn) for one average, recomputed at once.
    void SetPriceMAPeriod(std::size_t i, std::int32_t period);
    void SetVolumeMAPeriod(std::size_t i, std::int32_t period);
    void Clear();

    // The two steps of Recalc that change the bars, usable on their own.
    static void ApplyQuan(THisData2& bars, const std::vector<TQuanData>& list, std::uint8_t direction,
                          std::int32_t baseDate);
    static void ConvertPeriod(THisData2& bars, std::uint8_t period);

private:
    // Warm-up of the pane indicator in bars, from its user parameters.
    std::int64_t Warmup(const std::string& name) const;
    // The lines that are defined before the indicator's warm-up ends: from how many bars on each is.
    std::vector<std::int64_t> EarlyLineWarmups(const std::string& name) const;

    TTechParam& params_;
    std::shared_ptr<ITechCalcEngine> engine_;
    THisData2 source_;
    THisData2 bars_;
    TStockData stock_;
    std::array<std::unique_ptr<TPMA>, 7> priceMAs_;
    std::array<std::unique_ptr<TPMA>, 3> volumeMAs_;
    TBaseTech techHolder_;
    std::string techName_ = "MACD";
    TBaseTech specialHolder_;
    std::string specialName_;
    TVolumeChip chip_;
};

}  // namespace velmora::charts

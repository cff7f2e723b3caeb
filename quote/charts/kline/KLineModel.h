// State and geometry of the K-line chart without painting: zoom, pane layout and split drags,
// visible bars, value ranges, the superposed index, moving-average groups, cursor keys and region
// zoom, the price axis and date ticks, region figures and the zigzag turning points.
#pragma once

#include <array>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "quote/charts/kline/KLineSource.h"
#include "quote/charts/technical/BaseKLine.h"
#include "quote/panels/Geometry.h"

namespace velmora::charts {

struct TZoomStep {
    std::int16_t width;  // candle width in px
    std::int16_t pitch;  // distance between bars in eighths of a pixel
};
inline constexpr int kMaxZoomLevel = 26;
inline constexpr std::array<TZoomStep, 27> kZoomTable{{
    {1, 1}, {1, 2}, {1, 3}, {1, 4}, {1, 5}, {1, 6}, {1, 7}, {1, 8}, {1, 9},
    {2, 10}, {2, 12}, {2, 14}, {2, 16}, {2, 20}, {2, 24}, {3, 28}, {3, 32}, {3, 40},
    {5, 48}, {5, 56}, {7, 64}, {7, 80}, {11, 112}, {15, 144}, {19, 192}, {25, 280}, {40, 440},
}};

// Price axis: the steps and the rounding unit of the first label, by the same index.
inline constexpr std::array<double, 22> kPriceSteps{0.001, 0.002, 0.005, 0.01, 0.02, 0.05, 0.1, 0.2,
                                                    0.5,   1,     2,     5,    10,   20,   50,  100,
                                                    200,   500,   1000,  2000, 5000, 10000};
double PriceStepUnit(int index);

enum TMouseMode : std::uint8_t { mmDataTip = 0, mmRegionBox = 1, mmSplit = 2, mmDrag = 3, mmIdle = 4 };

// nearest(x): to the nearest integer, halves to the even neighbour, 0 for what is no number or does
// not fit (as SafeRound); inline, since a paint rounds tens of thousands of coordinates.
inline int Nearest(double value) {
    if (!(std::fabs(value) < 2.1e9)) return 0;
    return static_cast<int>(std::nearbyint(value));
}

// One label of the price axis.
struct TAxisTick {
    double value;
    int y;
};
// One tick of the date axis.
struct TDateTick {
    std::int64_t bar;  // the bar that carries the tick
    int month;
    int day;
    int year;
};

// Statistics of a selected region.
struct TRegionFigures {
    float prev = 0, open = 0, high = 0, low = 0, close = 0;
    std::int64_t highBar = 0, lowBar = 0;
    double volume = 0, amount = 0;
    float average = 0;
    int rising = 0, falling = 0;
    float change = 0, changePercent = 0, amplitude = 0;
    double turnover = 0;
    float indexChange = 0, indexChangePercent = 0, indexAmplitude = 0;
};

class TKLineModel {
public:
    TKLineModel(IKLineSource* source, TTechParam& params, std::shared_ptr<ITechCalcEngine> engine);

    IKLineSource* Source = nullptr;
    std::int64_t Key = 0;
    std::int64_t PreviousKey = 0;
    bool IsIndexShown = false;
    bool ThreeDecimals = false;

    bool Painted = false;
    TRect Bounds;  // the chart rectangle
    TRect TitleRect, KLineRect, VolumeRect, TechRect, DateRect;
    std::int64_t FirstIndex = 0, LastIndex = -1;
    int MAGroup = 1;
    float KRatio1 = 0.7f, KRatio0 = 0.58f, VolumeRatio0 = 0.22f, KRatio3 = 0.7f;
    std::uint8_t BarStyle = 0;
    int ZoomLevel = 20;
    std::int64_t ScrollOffset = 0;
    bool ShowChip = false;
    int CandleWidth = 7, HalfWidth = 3, BarPitch = 64;
    std::int64_t CursorIndex = 0, GrabIndex = 0, RegionEndIndex = 0;
    std::uint32_t CursorDate = 20100101, RegionEndDate = 0;
    bool CursorShown = false, RegionSelected = false, CursorFollowsMouse = false;
    float CursorPrice = 0;
    float ChipAbove = 0, ChipBelow = 0;
    bool IndexSuperposed = false;
    bool AutoQuan = false;
    std::uint32_t ManualQuanDate = 0;
    std::uint8_t QuanDirection = 0;
    std::uint8_t MouseMode = mmIdle;
    bool WantsHistory = false;
    int GridSpacing = 45;
    bool ShowRangeTitle = true;
    std::uint8_t Period = kPeriodDay;
    std::uint8_t Layout = 0;
    int PriceDivisions = 8;
    float MaxPrice = 0, MinPrice = 0, MaxVolume = 0, TechMax = 0, TechMin = 0;
    int SplitY = 0, SplitIndex = 0;
    std::string TechName = "MACD";

    std::vector<float> IndexCloses;
    float IndexBase = 0, IndexMaxRise = 0, IndexMaxFall = 0;

    TBaseKLine KLine;
    TBaseKLine IndexKLine;
    TStockData Stock;  // the snapshot copies of the last load
    TIndexData Index;
    std::int64_t BarCount = 0, VisibleCount = 0;

    // --- data and settings ---
    // Copies the bars of the security (and of the superposed index) from the source; asks for
    // nothing.
    void LoadData();
    // Asks for the day bars and the quote of the superposed market index, when one is shown.
    void RequestSuperposedIndex();
    void SetSecurity(std::int64_t key);
    void SetTechName(const std::string& name);
    void SetPeriod(std::uint8_t period);
    void SelectMAGroup(int n);
    void ReloadVolumeMA();
    void SetQuanDirection(std::uint8_t direction);

    // --- geometry ---
    void CalcLayout();
    void DragPaneSplit();
    std::int64_t CalcVisibleCount();
    void SetVisibleRange(std::int64_t a, std::int64_t c);
    // Everything a paint computes before drawing: layout, visible bars and value ranges. False
    // when there are no bars to show.
    bool Prepare();
    void CalcValueRanges();
    void CalcSuperposedSeries();
    void AdjustRanges();
    // The bars the superposed index and the region statistics cover.
    void AlignmentRange(std::int64_t& first, std::int64_t& last) const;

    int BarX(std::int64_t i) const { return KLineRect.Left + HalfWidth + int(((i - FirstIndex) * BarPitch) / 8) + 1; }
    std::int64_t BarAtX(int x) const;
    int PriceY(double p) const;
    int VolumeY(double v) const;
    int TechY(double v) const;
    float PriceAtY(int y) const;
    std::uint32_t DateOf(std::int64_t i) const { return static_cast<std::uint32_t>(KLine.GetBar(i).date); }
    std::uint32_t GetFirstVisibleDate() const;
    std::uint32_t GetLastVisibleDate() const;

    // --- view operations ---
    void ZoomIn();
    void ZoomOut();
    void CursorLeft(bool ctrl);
    void CursorRight(bool ctrl);
    void GoFirst();
    void GoLast();
    void ZoomToRegion();
    void SetCursorShown(bool flag) { CursorShown = CursorFollowsMouse = flag; }
    void LocateCursorByDate();
    // After new bars (another security, new days, another period) the cursor and the region end
    // go back to the bars of their dates: the first bar on or after each, else the last bar; the
    // old indexes would point at other days. Among minute bars a day (from the day periods) stands
    // for its last minute bar; among days a minute stamp stands for its day.
    void KeepCursorDates();
    void ClampCursor();

    // --- what painters and hit tests share ---
    std::vector<TAxisTick> PriceAxis() const;
    std::vector<TDateTick> DateTicks() const;
    int DateTickGap() const { return Period <= kPeriodMonth ? 60 : 35; }
    // The bar of ex-rights or information dates: the first visible bar on or after the date.
    std::uint32_t SnapToBarDate(std::uint32_t date) const;
    TRegionFigures RegionFigures(std::int64_t lo, std::int64_t hi) const;
    // Turning values H and L (0 none) of bars 0..LastIndex.
    void ZigZag(std::vector<float>& H, std::vector<float>& L) const;
    // Warm-up of the indicator legend in bars: of every line, and of line `line` (MACD's DIF shows
    // before its DEA and bars).
    std::int64_t LegendWarmup() const;
    std::int64_t LegendWarmup(std::size_t line) const;
    // Parameters p0.. of a section, as integers.
    std::vector<std::int32_t> Params(const std::string& name) const;

    TTechParam& TechParam() const { return params_; }

private:
    void LoadIndexInto(std::int64_t key);
    void CalcZigZag(std::vector<float>& H, std::vector<float>& L) const;

    TTechParam& params_;
    THisData2 lastBars_, lastIndexBars_;
    TStockData lastSeries_;  // the snapshot whose Level-2 day series the indicator last read
    std::uint8_t lastPeriod_ = 0, lastDirection_ = 0, lastIndexPeriod_ = 0;
    bool reload_ = true;
    bool cursorToRelocate_ = false;
    mutable THisData2 zigzagBars_;
    mutable std::int64_t zigzagLast_ = -1;
    mutable std::vector<float> zigzagHigh_, zigzagLow_;
    std::int32_t lastBaseDate_ = -1;
};

}  // namespace velmora::charts

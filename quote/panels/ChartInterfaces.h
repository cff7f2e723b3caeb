// What the side panels call of the chart window's charts; the charts implement it.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/InnerCode.h"
#include "quote/hub/records/QuoteRecords.h"
#include "quote/panels/Canvas.h"
#include "quote/panels/ColorTheme.h"
#include "quote/panels/Geometry.h"

namespace velmora {

// The security charts start with until a panel gives them their own: code 000001, kind word 0x01010101.
inline const std::int64_t kPlaceholderChartSecurity = common::MakeInnerCode(0x000001, 0x01010101);

// The chart of one past trading day.
class IHistoryMinuteChart {
public:
    virtual ~IHistoryMinuteChart() = default;
    virtual void SetSecurity(std::int64_t code) = 0;
    virtual void SetBoundsRect(const TRect& rect) = 0;
    virtual void SetColors(const ColorBlock& colors) = 0;
    virtual void SetVisible(bool visible) = 0;
    // Off: no title line and no time-axis labels.
    virtual void SetTitleAndTimeAxis(bool shown) = 0;
    // The previous close the day is coloured and scaled against.
    virtual void SetReferencePrice(float price) = 0;
    virtual void ClearData() = 0;
    virtual void SetData(const std::vector<TL2LocadMinuteData>& minutes) = 0;
    virtual void Paint() = 0;
};

// The K-line chart with its indicator and volume panes.
class IHistoryChart {
public:
    virtual ~IHistoryChart() = default;
    virtual void SetSecurity(std::int64_t code) = 0;
    virtual void SetBoundsRect(const TRect& rect) = 0;
    virtual void SetColors(const ColorBlock& colors) = 0;
    virtual void SetVisible(bool visible) = 0;
    virtual void SetDateRangeCaption(bool shown) = 0;
    virtual void SetTechName(const std::string& indicator) = 0;
    virtual void SetWindowLayout(int layout) = 0;
    virtual void SetPeriod(std::uint8_t period) = 0;
    virtual std::uint8_t Period() const = 0;
    virtual void SetPixelsPerDivision(int pixels) = 0;
    virtual void SetZoomLevel(int level) = 0;
    // Set by a paint that lacked bars; the caller then asks the hub for history of Period().
    virtual bool NeedsBars() const = 0;
    virtual void Paint() = 0;
};

// Makes the charts on a canvas for a security; the program installs the chart subsystem's makers.
// Without a maker a panel has no chart and keeps only its data.
struct TChartMakers {
    std::function<std::unique_ptr<IHistoryMinuteChart>(TCanvas& canvas, std::int64_t code)> minuteChart;
    std::function<std::unique_ptr<IHistoryChart>(TCanvas& canvas, std::int64_t code)> historyChart;
};
TChartMakers& ChartMakers();

}  // namespace velmora

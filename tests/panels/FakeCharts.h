// Recording stand-ins for the chart window's charts, for the side panels' tests.
#pragma once

#include <string>
#include <thread>
#include <vector>

#include "quote/panels/ChartInterfaces.h"

namespace velmora::test {

// Charts that draw nothing: they keep the last value passed to their setters, except colours, and
// count paints and data deliveries. RecordingChartMakers supplies factories that build such a
// chart, hand ownership to the caller and keep a raw pointer to it. A test can thus let a panel
// create its charts, then read the public fields to see what the panel asked for.
class RecordingMinuteChart : public IHistoryMinuteChart {
public:
    std::int64_t security = 0;
    TRect bounds;
    bool visible = false;
    bool titleAndTimeAxis = true;
    float reference = 0;
    std::vector<TL2LocadMinuteData> data;
    int setDataCalls = 0;
    int paints = 0;
    std::thread::id dataThread;

    void SetSecurity(std::int64_t code) override { security = code; }
    void SetBoundsRect(const TRect& rect) override { bounds = rect; }
    void SetColors(const ColorBlock&) override {}
    void SetVisible(bool value) override { visible = value; }
    void SetTitleAndTimeAxis(bool shown) override { titleAndTimeAxis = shown; }
    void SetReferencePrice(float price) override { reference = price; }
    void ClearData() override { data.clear(); }
    void SetData(const std::vector<TL2LocadMinuteData>& minutes) override {
        data = minutes;
        ++setDataCalls;
        // Records the delivering thread, so a test can compare it with its own id. Nothing here is
        // locked, so read the fields only once the delivery has finished.
        dataThread = std::this_thread::get_id();
    }
    void Paint() override { ++paints; }
};

class RecordingHistoryChart : public IHistoryChart {
public:
    std::int64_t security = 0;
    TRect bounds;
    bool visible = false;
    bool dateRangeCaption = true;
    std::string indicator;
    int layout = 0;
    std::uint8_t period = 0;
    int pixelsPerDivision = 45;
    int zoom = 20;
    bool needsBars = false;
    int paints = 0;

    void SetSecurity(std::int64_t code) override { security = code; }
    void SetBoundsRect(const TRect& rect) override { bounds = rect; }
    void SetColors(const ColorBlock&) override {}
    void SetVisible(bool value) override { visible = value; }
    void SetDateRangeCaption(bool shown) override { dateRangeCaption = shown; }
    void SetTechName(const std::string& name) override { indicator = name; }
    void SetWindowLayout(int value) override { layout = value; }
    void SetPeriod(std::uint8_t value) override { period = value; }
    std::uint8_t Period() const override { return period; }
    void SetPixelsPerDivision(int pixels) override { pixelsPerDivision = pixels; }
    void SetZoomLevel(int level) override { zoom = level; }
    bool NeedsBars() const override { return needsBars; }
    void Paint() override { ++paints; }
};

// Makers that hand out recording charts and remember the last ones made.
struct RecordingChartMakers {
    // Not owned: the pointer dangles once the receiver destroys the chart, and making another
    // chart of the same kind overwrites it.
    RecordingMinuteChart* minute = nullptr;
    RecordingHistoryChart* history = nullptr;
    std::int64_t madeFor = 0;
    // Both lambdas capture this, so a copy of the struct would still write into the original. Keep
    // the struct alive and in place for as long as the makers can be called.
    TChartMakers makers{
        [this](TCanvas&, std::int64_t code) {
            auto chart = std::make_unique<RecordingMinuteChart>();
            minute = chart.get();
            madeFor = code;
            return std::unique_ptr<IHistoryMinuteChart>(std::move(chart));
        },
        [this](TCanvas&, std::int64_t code) {
            auto chart = std::make_unique<RecordingHistoryChart>();
            history = chart.get();
            // One field serves both makers, so it holds the code of whichever chart was made last.
            madeFor = code;
            return std::unique_ptr<IHistoryChart>(std::move(chart));
        }};
};

}  // namespace velmora::test

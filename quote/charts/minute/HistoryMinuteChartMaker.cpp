// The history intraday chart behind the side panels' chart interface.
#include "quote/charts/minute/HistoryMinuteChartMaker.h"

#include "quote/charts/minute/HistoryMinuteGraph.h"

namespace velmora {
namespace {

class THistoryMinuteChart final : public IHistoryMinuteChart {
public:
    THistoryMinuteChart(TCanvas& canvas, std::int64_t code, IMinuteChartHub& hub) : graph_(canvas, code, hub) {}

    void SetSecurity(std::int64_t code) override { graph_.SetSecurity(code); }
    void SetBoundsRect(const TRect& rect) override { graph_.SetBoundsRect(rect); }
    // The chart paints with the shared theme's colours, the scheme the panels use too.
    void SetColors(const ColorBlock&) override {}
    void SetVisible(bool visible) override { visible_ = visible; }
    void SetTitleAndTimeAxis(bool shown) override { graph_.ShowTitle = shown; }
    void SetReferencePrice(float price) override { graph_.PrevClose = price; }
    void ClearData() override { graph_.ClearData(); }
    void SetData(const std::vector<TL2LocadMinuteData>& minutes) override { graph_.SetData(minutes); }
    void Paint() override {
        if (visible_) graph_.Paint();
    }

private:
    THistoryMinuteGraph graph_;
    bool visible_ = false;
};

}  // namespace

std::unique_ptr<IHistoryMinuteChart> MakeHistoryMinuteChart(TCanvas& canvas, std::int64_t code, IMinuteChartHub& hub) {
    return std::make_unique<THistoryMinuteChart>(canvas, code, hub);
}

}  // namespace velmora

// The K-line chart behind the side panels' chart interface, over the program's hub.
#include "quote/charts/kline/KLineChartFeatures.h"

#include "quote/charts/kline/HistoryGraph.h"
#include "quote/charts/kline/HubKLineSource.h"
#include "quote/charts/technical/TechParam.h"

namespace velmora {
namespace {

// Puts the K-line chart behind the side panels' chart interface and registers the maker that
// creates such charts. Panel calls go through a thin wrapper into the graph and its model. The
// graph reads its data from one shared source, which looks up the hub at every call, builds a
// short-lived adapter on it and falls back to a neutral answer while there is no hub. Registration
// has to come before the first chart is made, because the maker dereferences that shared source.
class TKLinePanelChart final : public IHistoryChart {
public:
    TKLinePanelChart(TCanvas& canvas, std::int64_t code, charts::IKLineSource& source) : graph_(canvas, source, code) {}

    // Only a new security reloads the series: the containers hand the security over on every paint.
    void SetSecurity(std::int64_t code) override {
        if (code != graph_.Key()) graph_.SetSecurity(code);
    }
    void SetBoundsRect(const TRect& rect) override { graph_.SetBoundsRect(rect); }
    void SetColors(const ColorBlock& colors) override { graph_.SetColors(colors); }
    void SetVisible(bool visible) override { visible_ = visible; }
    void SetDateRangeCaption(bool shown) override { graph_.Model.ShowRangeTitle = shown; }
    void SetTechName(const std::string& indicator) override { graph_.SetTechName(QString::fromStdString(indicator)); }
    void SetWindowLayout(int layout) override { graph_.Model.Layout = static_cast<std::uint8_t>(layout); }
    void SetPeriod(std::uint8_t period) override { graph_.Model.SetPeriod(period); }
    std::uint8_t Period() const override { return graph_.Model.Period; }
    void SetPixelsPerDivision(int pixels) override { graph_.Model.GridSpacing = pixels; }
    // The model indexes kZoomTable with this level directly, so it must lie between 0 and
    // kMaxZoomLevel.
    void SetZoomLevel(int level) override { graph_.Model.ZoomLevel = level; }
    // The model sets this flag while it counts the visible bars, so the answer is that of the last
    // count.
    bool NeedsBars() const override { return graph_.Model.WantsHistory; }
    void Paint() override {
        if (visible_) graph_.Paint();
    }

private:
    charts::THistoryGraph graph_;
    // Starts hidden: Paint draws nothing until SetVisible(true) has been called.
    bool visible_ = false;
};

// The program's hub looked up at every call: a chart outlives no hub it used.
class TProgramKLineSource final : public charts::IKLineSource {
public:
    explicit TProgramKLineSource(std::function<IHubServices*()> hub) : hub_(std::move(hub)) {}

    bool IsIndex(std::int64_t code) const override {
        return With([&](charts::IKLineSource& s) { return s.IsIndex(code); }, false);
    }
    void GetStockData(std::uint8_t period, TStockData& out, std::int64_t code) override {
        Do([&](charts::IKLineSource& s) { s.GetStockData(period, out, code); });
    }
    void GetIndexData(std::uint8_t period, TIndexData& out, std::int64_t code) override {
        Do([&](charts::IKLineSource& s) { s.GetIndexData(period, out, code); });
    }
    std::int32_t TradeDate() const override {
        return With([&](charts::IKLineSource& s) { return s.TradeDate(); }, 0);
    }
    void RequestHistory(std::uint8_t period, std::int64_t code) override {
        Do([&](charts::IKLineSource& s) { s.RequestHistory(period, code); });
    }
    void RequestQuote(std::int64_t code) override {
        Do([&](charts::IKLineSource& s) { s.RequestQuote(code); });
    }
    std::string NameAtDate(std::int32_t date, std::int64_t code) const override {
        return With([&](charts::IKLineSource& s) { return s.NameAtDate(date, code); }, std::string());
    }
    double VolumeToLots(double volume, std::int64_t code) const override {
        // Without a hub a lot is taken as 100 shares, so a volume of 2500 gives 25 lots.
        return With([&](charts::IKLineSource& s) { return s.VolumeToLots(volume, code); }, volume / 100);
    }
    double TurnoverRate(double volume, std::int64_t code) const override {
        return With([&](charts::IKLineSource& s) { return s.TurnoverRate(volume, code); }, 0.0);
    }
    bool ProfileFlag(std::string_view key) const override {
        return With([&](charts::IKLineSource& s) { return s.ProfileFlag(key); }, false);
    }
    void SetProfileFlag(std::string_view key, bool on) override {
        Do([&](charts::IKLineSource& s) { s.SetProfileFlag(key, on); });
    }

private:
    template <typename Use, typename Result>
    Result With(Use&& use, Result fallback) const {
        // Covers both an empty function and a function that returns null. The hub is fetched anew
        // each time and not stored, so no stale pointer can remain here.
        IHubServices* hub = hub_ ? hub_() : nullptr;
        if (hub == nullptr) return fallback;
        charts::THubKLineSource source(*hub);
        return use(source);
    }
    template <typename Use>
    void Do(Use&& use) const {
        // Without a hub the call is dropped, and an output argument such as the snapshot in
        // GetStockData stays as the caller passed it.
        if (IHubServices* hub = hub_ ? hub_() : nullptr) {
            charts::THubKLineSource source(*hub);
            use(source);
        }
    }

    std::function<IHubServices*()> hub_;
};

// The charts keep a reference to this object, so it must stay in place as long as one of them
// lives.
std::unique_ptr<TProgramKLineSource> g_source;

}  // namespace

std::unique_ptr<IHistoryChart> MakeKLinePanelChart(TCanvas& canvas, std::int64_t code, charts::IKLineSource& source) {
    try {
        return std::make_unique<TKLinePanelChart>(canvas, code, source);
    } catch (const charts::TTechParamMissing&) {
        // A missing parameter file alone becomes a null chart; other exceptions pass on to the
        // caller.
        return nullptr;
    }
}

void RegisterKLineChartFeatures(IFeatureRegistry&, std::function<IHubServices*()> hub) {
    // Assigning destroys the source set before, so this must not run again while charts made from
    // it exist.
    g_source = std::make_unique<TProgramKLineSource>(std::move(hub));
    ChartMakers().historyChart = [](TCanvas& canvas, std::int64_t code) {
        return MakeKLinePanelChart(canvas, code, *g_source);
    };
}

}  // namespace velmora

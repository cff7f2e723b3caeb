// One refresh cycle of the chart window at 1920x1080: the host's requests, the parts' snapshot
// copies and the full paint, in minute mode (arg 0) and in K-line mode with 2,000 day bars (arg 1).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <filesystem>
#include <random>
#include <unistd.h>

#include "charts/MinuteChartSupport.h"
#include "common/InnerCode.h"
#include "panels/FakePanelHub.h"
#include "platform/Paths.h"
#include "quote/charts/technical/TechParam.h"
#include "quote/panels/ColorTheme.h"
#include "quote/charts/window/ChartHost.h"

namespace {

using namespace velmora;

// The single security of the run: the item given to both fake hubs and the host's graphs carry
// this same code, and stepping to the next or prior security returns it again.
constexpr std::int64_t kStock = common::InnerCodeOf("600000", common::kMarketShanghai, common::kKindAShare);

// The requests cost what building them costs here; the hub's queue is not part of the cycle.
class CountingRequests final : public IChartRequests {
public:
    // Raised by each overridden request method; the name, index and item lookups and the security
    // stepping leave it alone.
    std::int64_t count = 0;
    void RequestMinutes(std::int64_t) override { ++count; }
    void RequestQuote(std::int64_t) override { ++count; }
    void RequestPriceLevelDeals(std::int64_t) override { ++count; }
    void RequestOrderChip(std::int64_t) override { ++count; }
    void RequestHistory(std::uint8_t, std::int64_t) override { ++count; }
    void RequestHandRate(std::int32_t, std::int32_t, std::int64_t) override { ++count; }
    void RequestInnerOuter(std::int32_t, std::int32_t, std::int64_t) override { ++count; }
    void BuildRelativeChangeSeries(std::int32_t, std::int32_t, std::int64_t) override { ++count; }
    void RequestBigOrders(std::int32_t, std::int32_t, std::int64_t) override { ++count; }
    void RequestTractorNum(std::int32_t, std::int32_t, std::int64_t) override { ++count; }
    void RequestMarketIndexes() override { ++count; }
    void RequestTicks(std::int32_t, std::int32_t, bool, std::int64_t) override { ++count; }
    void RequestInfoMines(std::int64_t) override { ++count; }
    bool IsIndex(std::int64_t) const override { return false; }
    std::string SecurityName(std::int64_t) const override { return "东泰银行"; }
    std::int64_t NextSecurity() override { return kStock; }
    std::int64_t PriorSecurity() override { return kStock; }
    // Succeeds for whatever code is asked and writes innerCode only, so the item's other fields
    // stay as the caller had them.
    bool Item(std::int64_t code, common::TTickerbookItem& item) const override {
        item.innerCode = code;
        return true;
    }
};

// Builds n day bars from a generator with a fixed seed, so repeated runs of one build paint the
// same series. Lows stay positive because the close is floored at 1 and the open lies at most 1%
// from the previous close.
THisData2 RandomWalk(std::size_t n) {
    std::mt19937 random(7);
    std::uniform_real_distribution<float> step(-0.02f, 0.02f), lots(5e5f, 2e6f);
    std::vector<std::uint32_t> dates;
    std::vector<float> o, h, l, c, a, v;
    int y = 2018, m = 1, d = 2;
    float close = 10;
    for (std::size_t i = 0; i < n; ++i) {
        // Open and close both start from the previous close, so the open has to be computed before
        // close is overwritten. From 10, draws of 0.02 and -0.01 give open 10.1 and close 9.9,
        // hence high 10.201 and low 9.801.
        const float open = close * (1 + step(random) / 2);
        close = std::max(1.0f, close * (1 + step(random)));
        dates.push_back(std::uint32_t(y * 10000 + m * 100 + d));
        // Every month has 28 days, which keeps each date valid and the dates strictly rising
        // without calendar rules. Starting at 20180102, 2,000 bars end at 20231213, before the
        // TradeDate that BarSource reports.
        if (++d > 28) d = 1, m = m == 12 ? (++y, 1) : m + 1;
        o.push_back(open), c.push_back(close);
        h.push_back(std::max(open, close) * 1.01f), l.push_back(std::min(open, close) * 0.99f);
        // The volume is pushed first because the amount reads it back through v.back().
        v.push_back(lots(random)), a.push_back(v.back() * close);
    }
    THisData2 bars;
    bars.dates.Replace(dates), bars.open.Replace(o), bars.high.Replace(h), bars.low.Replace(l);
    bars.close.Replace(c), bars.amount.Replace(a), bars.volume.Replace(v);
    return bars;
}

class BarSource final : public charts::IKLineSource {
public:
    THisData2 bars = RandomWalk(2000);
    bool IsIndex(std::int64_t code) const override { return code == charts::kMarketIndexKey; }
    // Echoes the requested period but hands out the same day bars for any period and code.
    void GetStockData(std::uint8_t period, TStockData& out, std::int64_t) override {
        out.period = period;
        out.bars = bars;
    }
    void GetIndexData(std::uint8_t period, TIndexData& out, std::int64_t) override {
        out.period = period;
        out.bars = bars;
    }
    // A fixed date rather than the clock's, so the result does not depend on the day of the run.
    std::int32_t TradeDate() const override { return 20261214; }
    void RequestHistory(std::uint8_t, std::int64_t) override {}
    void RequestQuote(std::int64_t) override {}
    std::string NameAtDate(std::int32_t, std::int64_t) const override { return "东泰银行"; }
    double VolumeToLots(double v, std::int64_t) const override { return v / 100; }
    double TurnoverRate(double v, std::int64_t) const override { return v / 1e9; }
    bool ProfileFlag(std::string_view) const override { return false; }
    void SetProfileFlag(std::string_view, bool) override {}
};

// QApplication keeps references to argc and argv, so these are statics that live as long as it
// does. The static app also lets repeated calls of the benchmark share the one instance a process
// may have.
QApplication& App() {
    static int argc = 1;
    static char name[] = "chart-window-bench";
    static char* argv[] = {name, nullptr};
    // Must precede the constructor, which picks the platform plugin; a value already set in the
    // environment wins.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication app(argc, argv);
    return app;
}

// The benchmark library may call this several times per argument to settle the iteration count, so
// each call makes its own folder contents and objects and clears them afterwards.
void BM_ChartWindowRefreshCycle(benchmark::State& state) {
    App();
    const std::filesystem::path root =
        std::filesystem::temp_directory_path() / ("velmora-chart-window-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(root / "System");
    std::filesystem::copy_file(VELMORA_TECHPARAM_FILE, root / "System" / "techparam.cfg",
                               std::filesystem::copy_options::overwrite_existing);
    platform::SetRootFolder(root);
    charts::TTechParamFactory::Reset(root / "System");
    {
        common::TTickerbookItem item;
        item.innerCode = kStock;
        item.code = "600000";
        item.name = "东泰银行";
        item.market = common::kMarketShanghai;
        item.kind = common::kKindAShare;
        item.prevClose = 10;
        test::FakePanelHub panels;
        panels.AddStock(item);
        test::FakeMinuteHub minutes;
        TMinuteChartData& day = minutes.Add(item);
        day.minutes.Replace(test::SampleMinutes(242, 10));
        BarSource klines;
        CountingRequests requests;
        // Locals are destroyed in reverse order, so the host goes before the canvas, image,
        // requests and sources it was given; keep it declared after them.
        QImage image(1920, 1080, QImage::Format_RGB32);
        TCanvas canvas;
        TCanvasScope scope(canvas, image);
        TGraphHolder host(canvas, requests, {&panels, &minutes, &klines});
        host.CreateGraphs(kStock);
        host.SetColors(TColorTheme::Scheme(0));
        host.SetMode(state.range(0) == 0 ? kMinuteMode : kKLineMode);
        host.SetBounds({0, 0, 1920, 1080});
        // One paint before the loop keeps first-time work out of the measured cycles.
        host.Paint();
        for (auto _ : state) {
            host.RequestData();
            // The requests above are merely counted and bring no answer, so the loop itself calls
            // the loading steps, in both modes.
            host.MinuteChart().LoadData();
            host.PricePanel().RefreshStockPanel();
            host.Paint();
            // constBits gives the pixels without the detach that bits could cause, so no image
            // copy enters the timing.
            benchmark::DoNotOptimize(image.constBits());
        }
        state.counters["requests"] = benchmark::Counter(double(requests.count) / double(state.iterations()));
    }
    // Runs after the inner block has destroyed the host and before the folder given to the earlier
    // Reset is deleted.
    charts::TTechParamFactory::Reset();
    // With an error code, a failed removal does not throw; leftovers are tolerated because the
    // set-up overwrites an existing file.
    std::error_code ec;
    std::filesystem::remove_all(root, ec);
}
BENCHMARK(BM_ChartWindowRefreshCycle)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

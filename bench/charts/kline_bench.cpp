// K-line chart: a full offscreen paint of 7,500 day bars at zoom levels 0 and 20 with ten
// averages, the MACD pane, the superposed index and the zigzag with channels; and switching the
// pane's indicator, which recomputes it over all 7,500 bars.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <cmath>
#include <filesystem>
#include <random>
#include <unistd.h>

#include "platform/Paths.h"
#include "quote/charts/kline/HistoryGraph.h"
#include "quote/panels/ColorTheme.h"

namespace {

using namespace velmora;
using namespace velmora::charts;

constexpr std::int64_t kStock = 0x0102010200600000;
constexpr std::size_t kBars = 7500;

// The generator is seeded by the caller, so a given n, start and seed yield the same bars on each
// run of one build.
THisData2 RandomWalk(std::size_t n, float start, std::uint32_t seed) {
    std::mt19937 random(seed);
    std::uniform_real_distribution<float> step(-0.02f, 0.02f), wick(0, 0.01f), lots(5e5f, 2e6f);
    std::vector<std::uint32_t> dates;
    std::vector<float> o, h, l, c, a, v;
    int y = 1996, m = 1, d = 2;
    float close = start;
    for (std::size_t i = 0; i < n; ++i) {
        // Both open and close start from the previous close. With a previous close of 10, steps of
        // 0.01 and -0.02 give an open of 10.05 and a close of 9.8. The floor of 1 keeps the walk
        // from sinking towards zero.
        const float open = close * (1 + step(random) / 2);
        close = std::max(1.0f, close * (1 + step(random)));
        dates.push_back(std::uint32_t(y * 10000 + m * 100 + d));
        // Months have 28 days here, which avoids calendar rules while keeping the dates valid and
        // rising. After 19961228 the day returns to 1 and the month wraps, raising the year inside
        // the conditional, which gives 19970101. With 7,500 bars the last date is 20180425.
        if (++d > 28) d = 1, m = m == 12 ? (++y, 1) : m + 1;
        o.push_back(open), c.push_back(close);
        // The wicks widen outwards from the body, so high is at least, and low at most, both open
        // and close.
        h.push_back(std::max(open, close) * (1 + wick(random)));
        l.push_back(std::min(open, close) * (1 - wick(random)));
        // The comma operator finishes the push of the volume before v.back() is read, so the
        // amount uses this bar's volume.
        v.push_back(lots(random)), a.push_back(v.back() * close);
    }
    THisData2 bars;
    bars.dates.Replace(dates), bars.open.Replace(o), bars.high.Replace(h), bars.low.Replace(l);
    bars.close.Replace(c), bars.amount.Replace(a), bars.volume.Replace(v);
    return bars;
}

// The source answers from bars held in memory. The request methods are empty because nothing has
// to be fetched, so no waiting enters the timings.
class BenchSource : public IKLineSource {
public:
    THisData2 stock = RandomWalk(kBars, 10, 1), index = RandomWalk(kBars, 3000, 2);
    bool IsIndex(std::int64_t code) const override { return code == kMarketIndexKey; }
    // The code is ignored and the period is merely echoed: whatever period is asked for, the same
    // day bars come back.
    void GetStockData(std::uint8_t period, TStockData& out, std::int64_t) override {
        out.period = period;
        out.bars = stock;
    }
    void GetIndexData(std::uint8_t period, TIndexData& out, std::int64_t) override {
        out.period = period;
        out.bars = index;
    }
    // This lies after the last generated bar, 20180425, so no bar carries the trade date.
    std::int32_t TradeDate() const override { return 20261214; }
    void RequestHistory(std::uint8_t, std::int64_t) override {}
    void RequestQuote(std::int64_t) override {}
    std::string NameAtDate(std::int32_t, std::int64_t) const override { return "name"; }
    double VolumeToLots(double v, std::int64_t) const override { return v / 100; }
    double TurnoverRate(double v, std::int64_t) const override { return v / 1e9; }
    // These two switches are on and any other key reads as off. SetProfileFlag does nothing, so
    // the set of drawn layers cannot change during a run.
    bool ProfileFlag(std::string_view key) const override { return key == "ShowZigZag" || key == "ShowZLine"; }
    void SetProfileFlag(std::string_view, bool) override {}
};

// Sets up a scratch root for the life of one benchmark call. It must exist before the chart or
// model, since the parameter factory is reset to its System folder here.
struct World {
    std::filesystem::path root = std::filesystem::temp_directory_path() / ("velmora-kline-bench-" + std::to_string(::getpid()));
    World() {
        std::filesystem::create_directories(root / "System");
        std::filesystem::copy_file(VELMORA_TECHPARAM_FILE, root / "System" / "techparam.cfg",
                                   std::filesystem::copy_options::overwrite_existing);
        platform::SetRootFolder(root);
        TTechParamFactory::Reset(root / "System");
    }
    ~World() {
        // The error_code overload reports a failed removal instead of throwing, which matters in a
        // destructor.
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
    }
};

// QApplication keeps references to argc and argv for its whole life, so they are static. The
// platform variable has to be set before the constructor, which picks the platform plugin, and a
// value from the environment wins.
QApplication& App() {
    static int argc = 1;
    static char name[] = "kline-bench";
    static char* argv[] = {name, nullptr};
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication app(argc, argv);
    return app;
}

void BM_KLineFullPaint(benchmark::State& state) {
    App();
    World world;
    BenchSource source;
    QImage image(1280, 800, QImage::Format_RGB32);
    TCanvas canvas;
    TCanvasScope scope(canvas, image);
    THistoryGraph chart(canvas, source, kStock);
    chart.SetColors(TColorTheme::Scheme(0));
    chart.SetBoundsRect({0, 0, 1279, 799});
    chart.SetTechName("MACD");
    chart.SetSecurity(kStock);
    chart.Model.IndexSuperposed = true;
    chart.Model.ZoomLevel = static_cast<int>(state.range(0));
    // One paint before the loop keeps first-time preparation out of the timing and comes before
    // the averages are read from the model.
    chart.Paint();
    int averages = 0;
    // An average with a period of 1 or less is not counted. Seven price and three volume slots
    // allow at most ten, and the counter shows whether the shipped parameters really give that
    // many.
    for (std::size_t i = 0; i < 7; ++i) averages += chart.Model.KLine.GetPriceMA(i)->Period() > 1;
    for (std::size_t i = 0; i < 3; ++i) averages += chart.Model.KLine.GetVolumeMA(i)->Period() > 1;
    for (auto _ : state) {
        chart.Paint();
        benchmark::DoNotOptimize(image.constBits());
    }
    state.counters["bars_shown"] = double(chart.Model.VisibleCount);
    state.counters["averages"] = averages;
}
BENCHMARK(BM_KLineFullPaint)->Arg(0)->Arg(20)->Unit(benchmark::kMillisecond);

void BM_KLineSwitchIndicator(benchmark::State& state) {
    World world;
    BenchSource source;
    TKLineModel model(&source, TTechParamFactory::GetTechParam(), TTechEngineFactory::GetEngine());
    model.Key = kStock;
    model.Bounds = {0, 0, 1279, 799};
    // The bars are prepared before the timing, so the loop measures the indicator switch rather
    // than the loading.
    model.Prepare();
    const char* const names[] = {"MACD", "KDJ", "RSI", "DMI", "BOLL", "TRIX", "CCI", "SAR"};
    std::size_t i = 0;
    for (auto _ : state) {
        // Neighbouring names differ, and the index wraps from SAR back to MACD, so no iteration
        // asks for the indicator that is already set.
        model.SetTechName(names[i++ % std::size(names)]);
        benchmark::DoNotOptimize(model.KLine.GetTechValues().data());
    }
}
BENCHMARK(BM_KLineSwitchIndicator)->Unit(benchmark::kMicrosecond);

}  // namespace

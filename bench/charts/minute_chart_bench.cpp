// Paints of the Level-2 minute chart: a whole day with every layer on (tunnel, zigzag, histogram,
// order chips, operating lines, bias pane, cursor box, markers) must reach 500 paints a second.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <filesystem>

#include "charts/MinuteChartSupport.h"
#include "platform/Paths.h"
#include "quote/charts/minute/HistoryMinuteGraph.h"
#include "quote/charts/minute/L2MinuteGraph.h"

namespace {

using namespace velmora;
using namespace velmora::test;

void EnsureApplication() {
    static int argc = 1;
    static char name[] = "bench_minute_chart";
    static char* argv[] = {name, nullptr};
    // The whole setup hangs on this test: if an application already exists, the theme and the root
    // folder are not touched either. The statics keep the application and theme alive until the
    // process ends.
    if (QApplication::instance() == nullptr) {
        // This must precede the QApplication constructor, which reads the variable to choose its
        // platform plugin.
        if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
        static QApplication app(argc, argv);
        static auto theme = TColorTheme::Create();
        theme->SelectScheme(0);
        // The profile of the layer switches lives in a scratch root folder.
        const auto root = std::filesystem::temp_directory_path() / "velmora-minute-bench";
        std::filesystem::create_directories(root);
        platform::SetRootFolder(root);
    }
}

const std::int64_t kStock = TestCode(600010, 1, 2);

// Fills one security in both hubs. d is a reference to the hub's entry, so the assignments below
// change what the graph will read.
void FillDay(FakeMinuteHub& hub, FakePanelHub& panels) {
    TMinuteChartData& d = hub.Add(MakeItem(kStock, 1, 2, 10.0f, "浦江股份"));
    panels.AddStock(d.item);
    const auto minutes = SampleMinutes(251, 10.0f);
    d.minutes = TL2LocadMinuteList(minutes);
    // The open is taken from index 10 rather than from the first entry. High and low are fixed
    // numbers, matched by the price levels further down, and not computed from the minutes.
    d.price = minutes.back().price, d.open = minutes[10].price, d.high = 10.2f, d.low = 9.8f;
    d.updateTime = 150000;
    std::vector<float> bids, offers, bidVolumes, offerVolumes;
    for (std::size_t i = 0; i < minutes.size(); ++i) {
        // The bid line runs 1% under the price. The offer line cycles through 0.5%, 1% and 1.5%
        // above it, so it zigzags from minute to minute instead of running parallel.
        bids.push_back(minutes[i].price * 0.99f);
        offers.push_back(minutes[i].price * (1.005f + 0.005f * float(i % 3)));
        // Remainders by 17 and 13 give the two volume lines different rhythms: bids range from
        // 4000 to 5600, offers from 4800 to 6000.
        bidVolumes.push_back(4000.0f + float(i % 17) * 100);
        offerVolumes.push_back(6000.0f - float(i % 13) * 100);
    }
    d.aveBidPrices = TL2AveBidPriceData(bids);
    d.aveOfferPrices = TL2AveOfferPriceData(offers);
    d.aveBidVolumes = TL2AveBidVolumeData(bidVolumes);
    d.aveOfferVolumes = TL2AveOfferVolumeData(offerVolumes);
    std::vector<TL2PriceTrans> levels;
    std::vector<TOrderChip> chips;
    // The 41 steps of 0.01 cover prices 9.80 to 10.20, the same span as d.low to d.high.
    for (int k = -20; k <= 20; ++k) {
        levels.push_back({10.0f + 0.01f * float(k), 5000.0f + float((k * 37) % 11) * 800, 0, 2000});
        chips.push_back({10.0f + 0.01f * float(k), 20000.0f + float((k * 53) % 7) * 9000});
    }
    d.priceLevels = TL2PriceTransList(levels);
    d.orderChips = TOrderChipList(chips);
    std::vector<TNewsMineDateIndexListItem> mines;
    // The five markers run from 46000.42 to 46000.50 in steps of 0.02, so they share the whole
    // part and differ in the fraction.
    for (int c = 1; c <= 5; ++c) mines.push_back({c, 46000.0 + 0.4 + 0.02 * c, "", ""});
    d.mines = SharedList<TNewsMineDateIndexListItem>(mines);
}

// state.range(0): 1 every layer, the bias pane and the cursor box on; 0 the plain chart.
void BM_MinuteChart(benchmark::State& state) {
    const bool layers = state.range(0) != 0;
    EnsureApplication();
    FakeMinuteHub hub;
    FakePanelHub panels;
    FillDay(hub, panels);
    QImage image(1000, 600, QImage::Format_RGB32);
    TCanvas canvas;
    TL2MinuteGraph graph(canvas, kStock, hub, panels);
    graph.SetColors(TColorTheme::Scheme(0));
    graph.SetBoundsRect({0, 0, 1000, 600});
    // The flags are written in both cases, so the plain chart has them turned off explicitly and
    // does not depend on defaults or on a stored profile.
    for (auto flag : {ProfileFlag::ShowVirtualAuction, ProfileFlag::ShowPriceVolume, ProfileFlag::ShowAveBidOfferPrice,
                      ProfileFlag::ShowAveBidOfferVolume, ProfileFlag::ShowMinZigZag, ProfileFlag::ShowMinOrderChip,
                      ProfileFlag::ShowMinGG, ProfileFlag::ShowMinXW})
        graph.Profile.SetFlag(flag, layers);
    if (layers) {
        // Setting the index is followed by an explicit TabChanged, the graph's own handler, before
        // any paint is timed.
        graph.Tabs().SetTabIndex(1);
        graph.TabChanged();
        // The press and the move hit the same point, inside the 1000 by 600 bounds. They happen
        // once, before the loop, so the timing covers painting and not mouse handling.
        graph.MouseDown(nullptr, TMouseButton::mbLeft, {}, 500, 200);
        graph.MouseMove(nullptr, {}, 500, 200);
    }
    // The scope ties the canvas to the image for the whole loop, so its setup is not timed.
    TCanvasScope scope(canvas, image);
    for (auto _ : state) {
        graph.Paint();
        benchmark::DoNotOptimize(image.constBits());
    }
    // One item is one paint, so items per second reads directly as the paint rate.
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_MinuteChart)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

void BM_HistoryMinuteChart(benchmark::State& state) {
    EnsureApplication();
    FakeMinuteHub hub;
    FakePanelHub panels;
    FillDay(hub, panels);
    QImage image(533, 394, QImage::Format_RGB32);
    TCanvas canvas;
    THistoryMinuteGraph graph(canvas, kStock, hub);
    graph.SetBoundsRect({0, 0, 532, 393});
    // The minutes are handed over once before the loop, which therefore repeats the paint on
    // unchanged data.
    graph.SetData(SampleMinutes(251, 10.0f));
    // The previous close equals the base price passed to SampleMinutes.
    graph.PrevClose = 10.0f;
    TCanvasScope scope(canvas, image);
    for (auto _ : state) {
        graph.Paint();
        benchmark::DoNotOptimize(image.constBits());
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_HistoryMinuteChart)->Unit(benchmark::kMicrosecond);

}  // namespace

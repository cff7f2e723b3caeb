// One full paint of the chart window's price panel graph for a Shenzhen stock with ten levels and a
// day of 20,000 Level-2 ticks: title, quote book, market data, trade list, tabs and the "盘口" box,
// each from a fresh snapshot of the hub. It needs at least 500 paints a second.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>

#include "panels/FakePanelHub.h"
#include "quote/panels/PricePanelGraph.h"

namespace {

using namespace velmora;
using velmora::test::FakePanelHub;
using velmora::test::MakeItem;
using velmora::test::TestCode;

// Makes sure one application exists before anything is painted, as Qt needs it for fonts and text.
// The function-local static keeps it alive across benchmarks, and a second call leaves it as it
// is.
void EnsureApplication() {
    static int argc = 1;
    static char name[] = "bench_price_panel";
    static char* argv[] = {name, nullptr};
    if (QApplication::instance() == nullptr) {
        if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
        static QApplication app(argc, argv);
        TColorTheme::Create()->SelectScheme(0);
    }
}

const std::int64_t kShenzhen = TestCode(0x000002, 2, 2);
const std::int64_t kShenzhenIndex = TestCode(0x399001, 2, 1);

// Adds the index first and then the share, whose quote is filled through the returned reference.
// The tick list is stored under the same code, so the graph finds quote and ticks by one key.
void FillHub(FakePanelHub& hub, int ticks) {
    hub.AddStock(MakeItem(kShenzhenIndex, 2, 1, 10000.0f, "深证成指", "399001")).index.value = 10100.0f;
    TPanelQuote& quote = hub.AddStock(MakeItem(kShenzhen, 2, 2, 10.0f, "万科Ａ", "000002"));
    hub.current = kShenzhen;
    TAllStockNowData& now = quote.stock;
    // The figures agree with each other: 10.42 against the base of 10.0 given to MakeItem is a
    // change of 0.42, or 4.2 per cent.
    now.price = 10.42f, now.averagePrice = 10.31f, now.change = 0.42f, now.changePercent = 4.2f;
    now.open = 10.05f, now.high = 10.5f, now.low = 9.98f, now.volume = 123456700.0f, now.amount = 1272345678.0f;
    now.turnover = 0.0234f, now.tradeCount = 23456, now.volumeRatio = 1.34f;
    now.averageBidPrice = 10.3f, now.averageOfferPrice = 10.55f, now.totalBidVolume = 8e6f, now.totalOfferVolume = 9e6f;
    for (int level = 0; level < 10; ++level) {
        // Bids run from 10.41 down to 10.32 and offers from 10.42 up to 10.51, so the two sides
        // never cross.
        now.bids[level] = {10.41f - 0.01f * float(level), float(100 * (level + 3))};
        now.offers[level] = {10.42f + 0.01f * float(level), float(100 * (level + 5))};
    }
    std::vector<TL2FullTrans> list;
    list.reserve(static_cast<std::size_t>(ticks));
    std::uint32_t second = 93000;
    for (int i = 0; i < ticks; ++i) {
        // The time moves on at every third tick, beginning with the first, so ticks 0 to 2 carry
        // 93001. When the last two digits are 59 it adds 41, which takes 93059 to 93100.
        if (i % 3 == 0) second = second % 100 == 59 ? second + 41 : second + 1;
        list.push_back({second, 10.0f + 0.01f * float(i % 50), float(100 * (1 + i % 37)),
                        static_cast<std::uint8_t>(i % 4 == 0 ? 255 : 1)});
    }
    // The whole day goes in as a single segment, and the list is moved rather than copied.
    hub.details[kShenzhen].tickSegments = TL2FullTransAll{TL2FullTransAllItem{0, TL2FullTransList(std::move(list))}};
}

void BM_PricePanelGraphPaint(benchmark::State& state) {
    EnsureApplication();
    FakePanelHub hub;
    FillHub(hub, static_cast<int>(state.range(0)));
    QImage image(TPricePanelGraph::kWidth, 760, QImage::Format_RGB32);
    TCanvas canvas;
    TCanvasScope scope(canvas, image);
    TPricePanelGraph graph(canvas, hub, kShenzhen);
    graph.SetColors(TColorTheme::Scheme(0));
    // The bottom edge is 759, one less than the image's 760 rows.
    graph.SetBoundsRect({0, 0, image.width(), image.height() - 1});
    for (auto _ : state) graph.Paint();
    // Read after the loop, so it describes the book as last painted: 10 confirms that the full
    // depth was measured, while 5 would mean a cheaper paint.
    state.counters["levels"] = graph.StockContainer().Book().TenLevels() ? 10 : 5;
    state.counters["rows"] = graph.StockContainer().TickList().RowsShown();
    state.counters["paints_per_s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_PricePanelGraphPaint)->Arg(20000)->ArgName("ticks")->Unit(benchmark::kMicrosecond);

}  // namespace

// Paints of the stock container's trade list and market-data table. The trade list of a day of
// 20,000 ticks draws only its visible rows, so its cost must not grow with the day; both need at
// least 1,000 paints a second.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>

#include "panels/FakePanelHub.h"
#include "quote/panels/MarketDataPanels.h"
#include "quote/panels/TransactionPanel.h"

namespace {

using namespace velmora;
using velmora::test::FakePanelHub;
using velmora::test::MakeItem;
using velmora::test::TestCode;

// Sets up the one application and colour scheme that both benchmarks here share; whichever runs
// first creates them.
void EnsureApplication() {
    static int argc = 1;
    static char name[] = "bench_stock_panels";
    static char* argv[] = {name, nullptr};
    if (QApplication::instance() == nullptr) {
        if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
        static QApplication app(argc, argv);
        TColorTheme::Create()->SelectScheme(0);
    }
}

const std::int64_t kShenzhen = TestCode(0x000002, 2, 2);

// Fills one share's quote and its tick list. A tick count of 0 is valid and stores a segment with
// an empty list, which is what the market-data benchmark uses.
void FillHub(FakePanelHub& hub, int ticks) {
    TPanelQuote& quote = hub.AddStock(MakeItem(kShenzhen, 2, 2, 10.0f, "万科Ａ"));
    hub.current = kShenzhen;
    TAllStockNowData& now = quote.stock;
    // Clears whatever AddStock put into the quote, so every figure the panels need must be set
    // below this line. The previous close is among them, and would be lost if it were set earlier.
    now = {};
    now.prevClose = 10.0f;
    now.price = 10.42f, now.averagePrice = 10.31f, now.change = 0.42f, now.changePercent = 4.2f;
    now.open = 10.05f, now.high = 10.5f, now.low = 9.98f, now.volume = 123456700.0f, now.amount = 1272345678.0f;
    // The two part volumes add up to the total: 65,432,100 + 58,024,600 = 123,456,700.
    now.turnover = 0.0234f, now.tradeCount = 23456, now.volumeRatio = 1.34f, now.volumeA = 65432100,
    now.volumeB = 58024600;
    std::vector<TL2FullTrans> list;
    list.reserve(static_cast<std::size_t>(ticks));
    std::uint32_t second = 93000;
    for (int i = 0; i < ticks; ++i) {
        // Three ticks in a row share each time, so the mode with one row per second has several
        // ticks to bring together in a row. 20,000 ticks advance the time 6,667 times.
        if (i % 3 == 0) second = second % 100 == 59 ? second + 41 : second + 1;
        // Prices cycle from 10.00 to 10.49 and volumes from 100 to 3,700; every fourth tick gets
        // 255 in its last field and the others get 1.
        list.push_back({second, 10.0f + 0.01f * float(i % 50), float(100 * (1 + i % 37)),
                        static_cast<std::uint8_t>(i % 4 == 0 ? 255 : 1)});
    }
    hub.details[kShenzhen].tickSegments = TL2FullTransAll{TL2FullTransAllItem{0, TL2FullTransList(std::move(list))}};
}

// Arguments: the day's tick count and the mode (1 one row per tick, 0 one row per second).
void BM_TickListPaint(benchmark::State& state) {
    EnsureApplication();
    FakePanelHub hub;
    FillHub(hub, static_cast<int>(state.range(0)));
    QImage image(219, 400, QImage::Format_RGB32);
    TCanvas canvas;
    TCanvasScope scope(canvas, image);
    TTransactionPanel panel(canvas, hub);
    panel.Mode = static_cast<std::uint8_t>(state.range(1));
    panel.SetBoundsRect({0, 0, 219, 400});
    // The quote is taken once, outside the timing. The details are fetched from the hub on each
    // pass, so that fetch counts towards the paint.
    const TPanelQuote quote = hub.Quote(kShenzhen);
    for (auto _ : state) {
        panel.HandOver(quote, hub.StockDetail(kShenzhen));
        panel.Paint();
    }
    // The rows shown after the last paint. Compare the runs of 1,000 and 20,000 ticks in the same
    // mode: equal rows mean their times measure the same amount of drawing.
    state.counters["rows"] = panel.RowsShown();
    state.counters["paints_per_s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
// The first number of each pair is the tick count, read as range(0), and the second is the mode,
// read as range(1).
BENCHMARK(BM_TickListPaint)
    ->Args({1000, 1})
    ->Args({20000, 1})
    ->Args({1000, 0})
    ->Args({20000, 0})
    ->ArgNames({"ticks", "mode"})
    ->Unit(benchmark::kMicrosecond);

void BM_MarketDataPanelPaint(benchmark::State& state) {
    EnsureApplication();
    FakePanelHub hub;
    FillHub(hub, 0);
    QImage image(219, 120, QImage::Format_RGB32);
    TCanvas canvas;
    TCanvasScope scope(canvas, image);
    TMarketDataPanel panel(canvas, hub);
    panel.SetBoundsRect({0, 0, 219, panel.RequiredHeight()});
    for (auto _ : state) {
        // Here the quote is fetched from the hub inside the loop, so the time covers the fetch,
        // the hand-over and the paint.
        panel.HandOver(hub.Quote(kShenzhen));
        panel.Paint();
    }
    state.counters["paints_per_s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_MarketDataPanelPaint)->Unit(benchmark::kMicrosecond);

}  // namespace

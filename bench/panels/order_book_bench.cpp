// Full paints of the order-book panel: 50 queue levels a side, 1,000 orders in the best queue and
// 20,000 ticks; it needs at least 300 paints a second in Release. The view with its strip too.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>

#include "panels/FakePanelHub.h"
#include "quote/views/orderbook/OrderBookHost.h"
#include "quote/panels/PkPanelGraph.h"

namespace {

using namespace velmora;
using velmora::test::FakePanelHub;
using velmora::test::MakeItem;
using velmora::test::TestCode;

// Creates the application on the first call; later calls find the instance and do nothing, so each
// benchmark can call this first. The theme's scheme 0 is selected once, together with the
// application.
void EnsureApplication() {
    // QApplication keeps a reference to argc and uses argv for as long as it lives, so these are
    // static rather than locals that end with the call.
    static int argc = 1;
    static char name[] = "bench_order_book";
    static char* argv[] = {name, nullptr};
    if (QApplication::instance() == nullptr) {
        // Must come before the application is constructed, because Qt picks its platform plugin
        // then. A platform set by the user is kept.
        if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
        static QApplication app(argc, argv);
        TColorTheme::Create()->SelectScheme(0);
    }
}

const std::int64_t kShenzhen = TestCode(0x000002, 2, 2);

void FillHub(FakePanelHub& hub) {
    TPanelQuote& quote = hub.AddStock(MakeItem(kShenzhen, 2, 2, 10.0f, "万科Ａ"));
    hub.items[kShenzhen].code = "000002";
    hub.current = kShenzhen;
    for (std::size_t i = 0; i < 10; ++i) {
        // Prices step away from the middle by 0.01 a level: offers run from 10.01 to 10.10, bids
        // from 9.99 down to 9.90, with volumes growing in proportion to the level.
        quote.stock.offers[i] = {10.01f + 0.01f * float(i), 12300.0f * float(i + 1)};
        quote.stock.bids[i] = {9.99f - 0.01f * float(i), 45600.0f * float(i + 1)};
    }
    std::vector<TSZTransAllDataItem> bids, asks;
    for (int i = 0; i < 50; ++i) {
        TSZTransAllDataItem bid{9.99f - 0.01f * float(i), 1000 * (i + 1), 93000 + i * 37, (i % 5) * 100 - 200, {}};
        TSZTransAllDataItem ask{10.01f + 0.01f * float(i), 2000 * (i + 1), 100000 + i * 41, i % 3 == 0 ? 0 : 300, {}};
        // Only the best level is long: 1,000 orders there and 20 in each of the other 49 make
        // 1,980 order volumes a side.
        const int orders = i == 0 ? 1000 : 20;
        for (int k = 0; k < orders; ++k) {
            // The multiplication and remainder scatter the volumes but give the same ones on every
            // run: bids stay within 1 to 900, starting 1, 720; asks stay within 1 to 700, starting
            // 1, 430.
            bid.orderVolumes.push_back((k * 7919) % 900 + 1);
            ask.orderVolumes.push_back((k * 104729) % 700 + 1);
        }
        bids.push_back(std::move(bid));
        asks.push_back(std::move(ask));
    }
    // The counts of 50 must match the entries built by the loop above.
    quote.orderQueues = {50, TSZTransAllDataItems(std::move(bids)), 50, TSZTransAllDataItems(std::move(asks))};
    std::vector<TL2SubOrder> best;
    for (int k = 0; k < 1000; ++k) best.push_back({(k * 7919 % 900 + 1) * 100, static_cast<std::uint8_t>(k % 5 == 0), 0});
    // The bid side copies the list and the ask side then takes it over. In the other order the
    // bids would be built from a moved-from vector.
    quote.bestBid = {{9.99f, 1000, 1000}, TL2SubOrderList(best)};
    quote.bestAsk = {{10.01f, 1000, 1000}, TL2SubOrderList(std::move(best))};
    std::vector<TDealData> deals;
    // Prices cycle through seven values from 9.97 to 10.03 and volumes from 100 to 5,000. Four
    // deals in a row share a time number, and every third deal has kSellInitiatedTime added to its
    // own.
    for (int k = 0; k < 20000; ++k)
        deals.push_back({(k % 3 == 0 ? kSellInitiatedTime : 0) + 93000 + k / 4, 10.0f + 0.01f * float(k % 7 - 3), 100.0f * float(k % 50 + 1)});
    quote.deals = TDealDataList(std::move(deals));
}

// The panel at its full size, locked on the best queues, with the order pop-up of the best level
// open when `popup` is set.
void BM_OrderBookPanelPaint(benchmark::State& state) {
    EnsureApplication();
    FakePanelHub hub;
    FillHub(hub);
    QImage image(441, 700, QImage::Format_RGB32);
    TCanvas canvas;
    // Declared after the image and the canvas, so it is destroyed before either of them.
    TCanvasScope scope(canvas, image);
    pkpanel::TPkPanelGraph graph(canvas, hub, kShenzhen);
    graph.SetColors(TColorTheme::Scheme(0));
    graph.SetBoundsRect({0, 0, 441, 700});
    // The first paint stays out of the timing, and runs before the click below reads the positions
    // of the list and its scroll bar.
    graph.Paint();
    if (state.range(0) != 0) {
        auto& buy = graph.Container().BuyList();
        buy.MouseDown(TMouseButton::mbLeft, {}, buy.ScrollBar().Left() - 3, buy.Top() + 46);
    }
    for (auto _ : state) graph.Paint();
    state.counters["paints_per_s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_OrderBookPanelPaint)->Arg(0)->Arg(1)->ArgNames({"popup"})->Unit(benchmark::kMicrosecond);

// The whole view: the panel and the Level-2 strip with its best-queue tab.
void BM_OrderBookViewPaint(benchmark::State& state) {
    EnsureApplication();
    FakePanelHub hub;
    FillHub(hub);
    TOrderBookHost host(hub);
    host.resize(1280, 700);
    // Nothing here shows the host, so the layout is requested explicitly after the resize.
    host.Relayout();
    QImage image(1280, 700, QImage::Format_RGB32);
    TCanvasScope scope(host.Canvas(), image);
    for (auto _ : state) host.PaintPanels();
    state.counters["paints_per_s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_OrderBookViewPaint)->Unit(benchmark::kMicrosecond);

}  // namespace

// Paints of the quote panels and the host's mouse routing. A ten-level quote book and an order
// queue graph of 50 orders a side each need at least 1,000 paints a second; routing a mouse move
// among 20 panels must cost microseconds.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>

#include "panels/FakePanelHub.h"
#include "quote/panels/Level2Graphs.h"
#include "quote/panels/PanelHost.h"
#include "quote/panels/QuoteBooks.h"

namespace {

using namespace velmora;
using velmora::test::FakePanelHub;
using velmora::test::MakeItem;
using velmora::test::TestCode;

void EnsureApplication() {
    static int argc = 1;
    static char name[] = "bench_panels";
    static char* argv[] = {name, nullptr};
    if (QApplication::instance() == nullptr) {
        if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
        static QApplication app(argc, argv);
        TColorTheme::Create()->SelectScheme(0);
    }
}

const std::int64_t kShenzhen = TestCode(0x000002, 2, 2);

// A Shenzhen share with a full book and 50 orders at each best price.
void FillHub(FakePanelHub& hub) {
    TPanelQuote& quote = hub.AddStock(MakeItem(kShenzhen, 2, 2, 10.0f, "万科Ａ"));
    hub.current = kShenzhen;
    for (std::size_t i = 0; i < 10; ++i) {
        quote.stock.offers[i] = {10.01f + 0.01f * float(i), 12300.0f * float(i + 1)};
        quote.stock.bids[i] = {9.99f - 0.01f * float(i), 45600.0f * float(i + 1)};
    }
    quote.stock.averageOfferPrice = 10.30f;
    quote.stock.averageBidPrice = 9.94f;
    quote.stock.totalOfferVolume = 9876500;
    quote.stock.totalBidVolume = 5432100;
    quote.statusCode = 'g';
    quote.stock.flag = 2;
    std::vector<TL2SubOrder> orders;
    for (int i = 0; i < 50; ++i)
        orders.push_back({(i * 7919 % 900 + 1) * 100, static_cast<std::uint8_t>(i % 5 == 0 ? 1 : 2), i % 7 == 0 ? 5000 : 0});
    quote.bestBid.header = {9.99f, 80, 50};
    quote.bestBid.entries = TL2SubOrderList(orders);
    quote.bestAsk.header = {10.01f, 50, 50};
    quote.bestAsk.entries = TL2SubOrderList(std::move(orders));
}

void BM_TenLevelQuoteBookPaint(benchmark::State& state) {
    EnsureApplication();
    FakePanelHub hub;
    FillHub(hub);
    QImage image(219, 420, QImage::Format_RGB32);
    TCanvas canvas;
    TCanvasScope scope(canvas, image);
    stockprice::TOffersPanel book(canvas, hub);
    book.SetBoundsRect({0, 0, 219, book.RequiredHeight()});
    for (auto _ : state) {
        book.HandOver(hub.Quote(kShenzhen));
        book.Paint();
    }
    state.counters["paints_per_s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_TenLevelQuoteBookPaint)->Unit(benchmark::kMicrosecond);

// Both sides of 50 orders; `changing` alters a volume before every paint, so that every paint
// also starts a fresh period and draws the highlights and the balloon.
void BM_OrderQueueGraphPaint(benchmark::State& state) {
    EnsureApplication();
    const bool changing = state.range(0) != 0;
    FakePanelHub hub;
    FillHub(hub);
    QImage image(760, 200, QImage::Format_RGB32);
    TCanvas canvas;
    TCanvasScope scope(canvas, image);
    TOrderQueueGraph graph(canvas, hub);
    graph.SetBoundsRect({0, 0, 760, 200});
    graph.SetSecurity(kShenzhen);
    std::vector<TL2SubOrder> orders(hub.quotes[kShenzhen].bestAsk.entries.begin(), hub.quotes[kShenzhen].bestAsk.entries.end());
    std::int32_t serial = 0;
    for (auto _ : state) {
        if (changing) {
            state.PauseTiming();
            orders[3].volume = 100 * (1 + ++serial % 700);
            hub.quotes[kShenzhen].bestAsk.entries = TL2SubOrderList(orders);
            state.ResumeTiming();
        }
        graph.Paint();
    }
    state.counters["paints_per_s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_OrderQueueGraphPaint)->Arg(0)->Arg(1)->ArgNames({"changing"})->Unit(benchmark::kMicrosecond);

// A host of 20 panels in a 4 x 5 grid; every move lands on another panel.
void BM_HostMouseRouting20Panels(benchmark::State& state) {
    EnsureApplication();
    FakePanelHub hub;
    FillHub(hub);
    TPanelHost host;
    host.resize(800, 500);
    for (int i = 0; i < 20; ++i) {
        auto& panel = host.Add<TOrderDetailPanel>(hub);
        panel.SetBoundsRect(Bounds((i % 4) * 200, (i / 4) * 100, 200, 100));
        panel.Buttons = kCloseButton | kUpButton;
        panel.SetSecurity(kShenzhen);
    }
    host.grab();  // lays out the title buttons
    int i = 0;
    for (auto _ : state) {
        const int panel = i++ % 20;
        host.RouteMouseMove(0, (panel % 4) * 200 + 180, (panel / 4) * 100 + 10);
    }
}
BENCHMARK(BM_HostMouseRouting20Panels)->Unit(benchmark::kMicrosecond);

}  // namespace

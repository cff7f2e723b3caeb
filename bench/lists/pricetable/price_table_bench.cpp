// The price table: a full paint of a 50-row page with every quote column shown, and a list switch
// on a market of 5,000 securities (the local sort and the first page) over the program's hub.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <QApplication>
#include <QImage>
#include <filesystem>

#include "platform/Paths.h"
#include "quote/hub/DataCenter.h"
#include "quote/hub/pricetables/PriceTableRows.h"
#include "quote/lists/pricetable/HubPriceTableSource.h"
#include "quote/lists/pricetable/PriceGraph.h"
#include "quote/lists/pricetable/PriceTableWindow.h"
#include "tools/sim/SampleMarket.h"

using namespace velmora;
namespace fs = std::filesystem;

namespace {

QApplication& Application() {
    static int argc = 1;
    static char name[] = "bench-price-table";
    static char* argv[] = {name, nullptr};
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication app(argc, argv);
    return app;
}

TPTAllStockData Page(int rows) {
    TPTAllStockData page;
    for (int i = 0; i < rows; ++i) {
        TPTAllStockRow row;
        row.Key = i + 1;
        row.Code = std::to_string(600000 + i);
        row.Name = "\xB6\xAB\xCC\xA9\xD2\xF8\xD0\xD0";
        row.PrevClose = 10;
        row.Price = 9.5f + 0.02f * static_cast<float>(i);
        row.ChangePercent = (row.Price - row.PrevClose) * 10;
        row.Change = row.Price - row.PrevClose;
        row.Open = row.High = row.Low = row.BidPrice = row.AskPrice = row.Price;
        row.Volume = 123456.0f * static_cast<float>(i + 1);
        row.Amount = row.Volume * row.Price;
        row.ExerciseAllowed = "-";
        page.push_back(row);
    }
    return page;
}

// Every column of the widest quote list (33) on screen, 50 rows, painted into an image.
void BM_PaintFullPage(benchmark::State& state) {
    Application();
    TCanvas canvas;
    TPriceGraph table(canvas);
    table.SetListKind(2);
    table.SetColumnSet(csQuote);
    QImage image(2400, 1400, QImage::Format_RGB32);
    table.SetBounds({0, 0, image.width(), image.height()});
    {
        TCanvasScope scope(canvas, image);
        table.Layout();
    }
    table.SetQuoteRows(Page(TPriceGraph::kMaxRows));
    const ColorBlock colors = TColorTheme::Scheme(0);
    TCanvasScope scope(canvas, image);
    for (auto _ : state) {
        table.Paint(colors);
        benchmark::DoNotOptimize(image.constBits());
    }
    state.counters["rows"] = table.VisibleRows();
    state.counters["paints/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_PaintFullPage)->Unit(benchmark::kMillisecond);

struct Market {
    sim::SampleMarket market{sim::SampleMarketOptions{1, 5000, 20261214}};
    fs::path root = fs::temp_directory_path() / ("velmora-bench-price-table-" + std::to_string(::getpid()));
    TDataCenter* hub = nullptr;

    Market() {
        fs::create_directories(root / "System");
        market.WriteCodeTable(root / "System" / "CodeTable.dat");
        platform::SetRootFolder(root);
        hub = GetDataCenter();
    }
    ~Market() {
        FreeDataCenter();
        fs::remove_all(root);
    }
};

// A switch between the Shanghai and the Shenzhen A shares while not logged in: the keys from the
// code table, the local sort by change and the first page, the table's layout.
void BM_SwitchListKind(benchmark::State& state) {
    Application();
    static Market market;
    TfrmPriceTable window(std::make_unique<THubPriceTableSource>(*market.hub));
    window.resize(1024, 768);
    int kind = 0;
    for (auto _ : state) {
        kind = kind == 0 ? 5 : 0;
        window.ShowList(kind);
        benchmark::DoNotOptimize(window.Table().GetSelectedKey());
    }
    state.counters["securities"] = static_cast<double>(window.RowCount());
}
BENCHMARK(BM_SwitchListKind)->Unit(benchmark::kMillisecond);

}  // namespace

// A 16-cell grid's refresh and paint: the page's requests and the drawing of 16 small minute
// charts of a full day must fit in one frame (16 ms) together.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <map>

#include "quote/charts/grid/MultiGraph.h"

namespace {

using namespace velmora;

// argc and argv are static because QApplication refers to them for its whole life. An application
// that already exists is reused, since Qt permits one at a time.
void EnsureApplication() {
    static int argc = 1;
    static char name[] = "bench_multi_graph";
    static char* argv[] = {name, nullptr};
    if (QApplication::instance() == nullptr) {
        if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
        static QApplication app(argc, argv);
    }
}

// A board of 40 shares, each with a whole day of minutes; requests only count.
class BoardHub final : public IMultiGraphHub {
public:
    BoardHub() {
        for (int i = 0; i < 40; ++i) {
            const std::int64_t code = 1000 + i;
            list_.push_back(code);
            // Indexing the map creates the entry, and s refers to it in place, so no later store
            // is needed.
            TGridSecurity& s = securities_[code];
            s.code = code;
            s.name = "SHARE";
            s.codeText = std::to_string(600000 + i);
            s.now.prevClose = 10.0f;
            s.now.open = 10.05f;
            // Filling starts at index 10, so the first ten of the 251 points keep their default
            // values.
            std::vector<TL2LocadMinuteData> points(251);
            float price = 10.0f + 0.01f * static_cast<float>(i % 7);
            for (std::size_t m = 10; m < points.size(); ++m) {
                // In any five successive minutes one falls by 0.03 and four rise by 0.02, a net
                // gain of 0.05. Adding i shifts the falling minute between shares. Share 0 has 49
                // falls and 192 rises and goes from 10.00 to about 12.37.
                price += ((m * 7 + static_cast<std::size_t>(i)) % 5 == 0 ? -0.03f : 0.02f);
                points[m] = {price, price - 0.02f, price * 5000, 5000.0f + static_cast<float>((m * 13) % 4000)};
                s.now.high = std::max(s.now.high, price);
                // A low of zero counts as not set yet. Without that test std::min would hold on to
                // the zero.
                s.now.low = s.now.low == 0 ? price : std::min(s.now.low, price);
            }
            s.now.price = price;
            s.minutes = TL2LocadMinuteList(std::move(points));
        }
    }
    std::vector<std::int64_t> BrowseList() const override { return list_; }
    void SetBrowseList(std::span<const std::int64_t>, std::int64_t) override {}
    std::int64_t CurrentSecurity() const override { return list_.front(); }
    bool IsIndex(std::int64_t) const override { return false; }
    // at throws std::out_of_range for a code outside the board, so a wrong request ends loudly
    // instead of adding an empty share.
    TGridSecurity Security(std::int64_t code) const override { return securities_.at(code); }
    void CancelPendingRequests() override { ++requests; }
    // The count grows by the number of securities asked for, not by one a call: a batch of 16
    // codes adds 16.
    void RequestCustomQuotes(std::span<const std::int64_t> codes) override { requests += static_cast<int>(codes.size()); }
    void RequestMultiMinutes(std::span<const std::int64_t> codes) override { requests += static_cast<int>(codes.size()); }
    void RequestMarketIndexes() override { ++requests; }
    int requests = 0;

private:
    std::vector<std::int64_t> list_;
    std::map<std::int64_t, TGridSecurity> securities_;
};

class NoCommands final : public ICommandSink {
public:
    bool Execute(const TCommand&) override { return false; }
};

void BM_SixteenCellRefreshAndPaint(benchmark::State& state) {
    EnsureApplication();
    BoardHub hub;
    NoCommands commands;
    TMultiGraph graph(hub, commands);
    // The list starts at code 1000, the first share on the board. With 40 shares, a page of 16
    // cells can be filled completely.
    graph.LoadListAt(1000);
    graph.SetCellsPerPage(16);
    const ColorBlock colors = TColorTheme::Scheme(0);
    QImage image(1600, 1000, QImage::Format_RGB32);
    TCanvas canvas;
    for (auto _ : state) {
        // Sizing and requesting sit inside the loop because the frame budget covers them together
        // with the paint. The hub does no I/O, so what is timed is the page's own work.
        graph.SetClientSize(image.width(), image.height());
        graph.RequestData();
        TCanvasScope scope(canvas, image);
        graph.Paint(canvas, colors);
        benchmark::DoNotOptimize(image.constBits());
    }
    // hub lives across the iterations, so this is the total for the whole run and grows with the
    // iteration count.
    state.counters["requests"] = hub.requests;
}
BENCHMARK(BM_SixteenCellRefreshAndPaint)->Unit(benchmark::kMillisecond);

}  // namespace

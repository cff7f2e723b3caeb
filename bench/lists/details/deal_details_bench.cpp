// The deal details' first page of a busy share, rebuilt and painted as on every repaint: 50,000
// ticks in the day and 1,000 price levels sorted by price, at least 200 paints a second.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <type_traits>
#include <vector>

#include "quote/lists/details/DealDetailView.h"

namespace {

using namespace velmora;

// Appends to a shared list.
template <typename T>
void Push(velmora::SharedList<T>& list, std::type_identity_t<T> item) {
    // The parameter's std::type_identity_t keeps it out of template deduction, so T comes from the
    // list alone and callers can pass a braced initializer.
    list.Mutate([&](std::vector<T>& items) { items.push_back(item); });
}


// Qt needs an application object before the first widget is built. QApplication keeps references
// to argc and argv, so they are static like the application itself. The platform is chosen while
// it is constructed, so the variable is set before that, and a value already in the environment
// wins.
void EnsureApplication() {
    static int argc = 1;
    static char name[] = "bench_deal_details";
    static char* argv[] = {name, nullptr};
    if (QApplication::instance() == nullptr) {
        if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
        static QApplication app(argc, argv);
    }
}

// A share with a whole day of ticks and its deals by price; requests are ignored.
class BusyShare final : public IDetailSource {
public:
    BusyShare() {
        for (int i = 0; i < 50000; ++i) {
            const std::uint32_t second = static_cast<std::uint32_t>(i / 4);
            ticks_.push_back({93000 + second / 60 * 100 + second % 60, 10.f + float(i % 97) * 0.01f, 100.f * float(1 + i % 13),
                              std::uint8_t(i % 3 == 0 ? 255 : 1), std::uint32_t(i / 5 + 1), std::int8_t(i % 10 < 5 ? 1 : -1)});
        }
        snapshot_.name = "东泰银行";
        // Lies inside the 10.00 to 10.96 range the ticks cycle through, so the page has prices
        // both above and below it.
        snapshot_.prevClose = 10.4f;
        // Levels in the order the server sends them, not by price.
        for (int i = 0; i < 1000; ++i) {
            // 389 and 1000 share no factor, so each level comes up exactly once in scattered
            // order: 0, 389, 778, 167 and so on. Another loop count or multiplier could repeat or
            // skip prices.
            const int level = (i * 389) % 1000;
            Push(snapshot_.priceLevels, {5.f + float(level) * 0.01f, 100.f * float(1 + (i * 7) % 500), 40.f * float(i), 60.f * float(i)});
        }
    }
    std::int64_t CurrentSecurity() const override { return 1; }
    bool IsIndex(std::int64_t) const override { return false; }
    bool HasCodeTable() const override { return true; }
    std::string SecurityName(std::int64_t) const override { return snapshot_.name; }
    TDealSnapshot DealSnapshot(std::int64_t) const override { return snapshot_; }
    void GetTicks(std::vector<TL2FullTrans>& ticks, std::int32_t& total, std::int32_t count, std::int32_t start,
                  std::int64_t) override {
        // The result has `count` entries even where the day has no tick: positions outside it keep
        // a default tick. With start 49990 and count 20, the first ten are filled and the last ten
        // stay blank.
        ticks.assign(static_cast<std::size_t>(std::max(count, 0)), TL2FullTrans{});
        for (std::int32_t i = 0; i < count; ++i) {
            // Added in 64 bits, so a start near the 32-bit limit cannot overflow; a negative
            // position fails the check below.
            const std::int64_t at = static_cast<std::int64_t>(start) + i;
            if (at >= 0 && at < static_cast<std::int64_t>(ticks_.size())) ticks[std::size_t(i)] = ticks_[std::size_t(at)];
        }
        // The size of the whole day, not of the page returned.
        total = static_cast<std::int32_t>(ticks_.size());
    }
    void RequestPriceLevelDeals(std::int64_t) override {}
    void RequestTicks(std::int32_t, std::int32_t, bool, std::int64_t) override {}
    void RequestCancelDetails(std::int64_t) override {}
    void IndexMinutes(std::int64_t, TL2LocadMinuteList&, std::int32_t&) const override {}
    void RequestMinutes(std::int64_t) override {}
    void RequestMarketIndexes() override {}
    void GetStockData(std::uint8_t, TStockData&, std::int64_t) override {}
    void GetIndexData(std::uint8_t, TIndexData&, std::int64_t) override {}
    double TurnoverRate(double, std::int64_t) const override { return 0; }

private:
    std::vector<TL2FullTrans> ticks_;
    TDealSnapshot snapshot_;
};

// The window's own paint on an image, as its paint event runs it.
class PaintedDetail final : public TfrmDetail {
public:
    using TfrmDetail::TfrmDetail;
    void PaintOn(QImage& image) {
        // The scope has to be a named object: a temporary would be destroyed before Paint runs.
        TCanvasScope scope(ViewCanvas(), image);
        Paint(ViewCanvas());
    }
};

void BM_TickPagePaint(benchmark::State& state) {
    EnsureApplication();
    const std::shared_ptr<TColorTheme> theme = TColorTheme::Create();
    theme->SelectScheme(0);
    PaintedDetail view(std::make_unique<BusyShare>(), nullptr);
    view.resize(1280, 760);
    view.SetViewActive(true);
    QImage image(view.size(), QImage::Format_RGB32);
    for (auto _ : state) {
        view.PaintOn(image);
        benchmark::DoNotOptimize(image.constBits());
    }
    state.counters["paints_per_s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    // Read after the loop, so it describes the last paint.
    state.counters["levels_shown"] = static_cast<double>(view.Table(kPriceLevelTable).PaintedRows());
}
BENCHMARK(BM_TickPagePaint)->Unit(benchmark::kMillisecond);

}  // namespace

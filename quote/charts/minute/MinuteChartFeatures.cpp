// The minute charts' part of the running program: the one history intraday window.
#include "quote/charts/minute/MinuteChartFeatures.h"

#include <QApplication>
#include <QCoreApplication>
#include <QPointer>
#include <QScreen>
#include <memory>

#include "common/DataReq.h"
#include "quote/charts/minute/HistoryMinuteChartMaker.h"
#include "quote/charts/minute/HistoryMinuteWindow.h"
#include "quote/hub/HubServices.h"

namespace velmora {
namespace {

// The program's hub looked up at every call: the window outlives no hub it used.
class TProgramHubSource final : public IMinuteChartHub {
public:
    explicit TProgramHubSource(std::function<IHubServices*()> hub) : hub_(std::move(hub)) {}

    TMinuteChartData MinuteData(std::int64_t code) const override {
        return With([&](IMinuteChartHub& s) { return s.MinuteData(code); }, TMinuteChartData{});
    }
    bool Item(std::int64_t code, common::TTickerbookItem& item) const override {
        return With([&](IMinuteChartHub& s) { return s.Item(code, item); }, false);
    }
    std::int32_t TradeDate() const override {
        return With([&](IMinuteChartHub& s) { return s.TradeDate(); }, 0);
    }
    double VolumeToLots(double volume, std::int64_t code) const override {
        // Without a hub the volume is divided by 100 whatever the code, so 2500 gives 25.
        return With([&](IMinuteChartHub& s) { return s.VolumeToLots(volume, code); }, volume / 100);
    }
    std::string RootPath() const override {
        return With([&](IMinuteChartHub& s) { return s.RootPath(); }, std::string());
    }
    bool RequestOrderDetails(std::int16_t side, float price, std::int64_t code) override {
        return With([&](IMinuteChartHub& s) { return s.RequestOrderDetails(side, price, code); }, false);
    }
    bool WaitForOrderDetails() override {
        return With([&](IMinuteChartHub& s) { return s.WaitForOrderDetails(); }, false);
    }
    void RequestHistoryMinutes(std::int32_t date, TDayMinutesCallback callback, std::int64_t code,
                               std::shared_ptr<common::TCallbackToken> token) override {
        // With has to return a value, hence the dummy zeros. Without a hub the lambda never runs,
        // so the callback is dropped without being called.
        With([&](IMinuteChartHub& s) {
            s.RequestHistoryMinutes(date, std::move(callback), code, std::move(token));
            return 0;
        }, 0);
    }

private:
    // Runs one call against a source built on the current hub, or returns the fallback when there
    // is none. The source lives only for that call, and the type of the fallback fixes the return
    // type.
    template <typename Use, typename Result>
    Result With(Use&& use, Result fallback) const {
        // An unset std::function would throw when called, so it is tested first and treated like a
        // missing hub.
        IHubServices* hub = hub_ ? hub_() : nullptr;
        if (hub == nullptr) return fallback;
        THubMinuteChartSource source(*hub);
        return use(source);
    }

    std::function<IHubServices*()> hub_;
};

std::unique_ptr<TProgramHubSource> g_source;
// Turns null by itself when the window is destroyed, which lets the next opening create a new one.
QPointer<THistoryMinuteWindow> g_window;

}  // namespace

// Has to run before a history window can be opened, since it creates the source that window is
// built on. The chart maker looks up g_source when a chart is made, not when it is registered.
void RegisterMinuteChartFeatures(IFeatureRegistry&, std::function<IHubServices*()> hub) {
    g_source = std::make_unique<TProgramHubSource>(std::move(hub));
    // The side panels' intraday charts are this folder's history chart.
    ChartMakers().minuteChart = [](TCanvas& canvas, std::int64_t code) {
        return MakeHistoryMinuteChart(canvas, code, *g_source);
    };
}

// Returns null before registration. Otherwise the single window is created on first use and reused
// later, with only its day, code and previous close set anew.
THistoryMinuteWindow* OpenHistoryMinuteWindow(std::int32_t day, std::int64_t code, float prevClose) {
    if (!g_source) return nullptr;
    if (!g_window) {
        g_window = new THistoryMinuteWindow(*g_source);
        // The window gets no parent here, so it is deleted when the application is about to quit,
        // while the application object still exists.
        if (QCoreApplication* app = QCoreApplication::instance())
            QObject::connect(app, &QCoreApplication::aboutToQuit, [] { FreeHistoryMinuteWindow(); });
        // Centred on the main window.
        if (QWidget* main = QApplication::activeWindow()) {
            // Applies to a newly created window only; a reused one is not moved here. With the
            // centre at (800, 500), a 600 by 400 window goes to (500, 300).
            const QRect area = main->geometry();
            g_window->move(area.center() - QPoint(g_window->width() / 2, g_window->height() / 2));
        }
    }
    g_window->ShowDay(day, code);
    g_window->SetPrevClose(prevClose);
    g_window->ShowOnTop();
    return g_window;
}

THistoryMinuteWindow* HistoryMinuteWindow() { return g_window; }

// Deleting a null pointer does nothing, so this may be called with no window open or more than
// once.
void FreeHistoryMinuteWindow() { delete g_window.data(); }

}  // namespace velmora

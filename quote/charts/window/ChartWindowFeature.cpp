// The chart window's registration: view, commands, and the special charts of the shown bars.
#include "quote/charts/window/ChartWindowFeature.h"

#include <QApplication>
#include <algorithm>

#include "quote/charts/boxcharts/BoxChartForms.h"
#include "quote/charts/technical/BaseKLine.h"
#include "quote/charts/window/ChartWindow.h"
#include "quote/hub/DataCenter.h"
#include "quote/views/FeatureRegistry.h"

namespace velmora {
namespace {

// The day bars of the current security from the hub, the last kVisibleBars of them standing for
// the K-line chart's visible range.
constexpr int kVisibleBars = 120;

template <class Form>
void RunSpecialChart(const std::string& code, const std::string& name) {
    TDataCenter* hub = GetDataCenter();
    const std::int64_t security = hub->CurrentSecurity();
    THisData2 bars;
    if (hub->IsIndex(security)) {
        TIndexData index;
        hub->GetIndexData(charts::kPeriodDay, index, security);
        bars = index.bars;
    } else {
        TStockData stock;
        hub->GetStockData(charts::kPeriodDay, stock, security);
        bars = stock.bars;
    }
    charts::TBaseKLine series;
    series.SetHistory(bars);
    const int count = static_cast<int>(series.GetBarCount());
    if (count == 0) return;
    const int last = count - 1, first = std::max(0, count - kVisibleBars);
    series.CalcVisibleRange(first, last);
    Form form(QApplication::activeWindow());
    form.codeText = code;
    form.name = name;
    form.ShowChart(series, first, last, last - first + 1);
    form.exec();
}

}  // namespace

std::shared_ptr<TChartCommands> RegisterChartCommands(IFeatureRegistry& registry) {
    auto commands = std::make_shared<TChartCommands>(registry.CommandHub());
    commands->RegisterHandlers(commands, registry);
    registry.SetChartControl(commands);
    return commands;
}

std::shared_ptr<TChartCommands> RegisterChartWindow(IFeatureRegistry& registry) {
    ICommandHub& commandHub = registry.CommandHub();
    std::shared_ptr<TChartCommands> commands = RegisterChartCommands(registry);
    commands->showOXChart = &RunSpecialChart<TOXGraphForm>;
    commands->showSiDuChart = &RunSpecialChart<TSiDuGraphForm>;
    // The chart host with the quote column, the minute and K-line charts and the Level-2 strip.
    registry.SetViewCreator(cwtGraph, [&commandHub, commands] { return CreateChartWindow(commandHub, commands); });
    return commands;
}

}  // namespace velmora

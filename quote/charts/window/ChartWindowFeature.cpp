// The chart window's registration: view, commands, and the special charts of the shown bars.
#include "quote/charts/window/ChartWindowFeature.h"

#include <QApplication>

#include "quote/charts/boxcharts/BoxChartForms.h"
#include "quote/charts/technical/BaseKLine.h"
#include "quote/charts/window/ChartHost.h"
#include "quote/charts/window/ChartWindow.h"
#include "quote/views/FeatureRegistry.h"

namespace velmora {
namespace {

// The K-line chart's own bars (ex-rights adjusted and of its period, as it shows them) and its
// visible range; a chart without bars is said so. The bars go into a series of their own, taken as
// they are (no further adjustment or conversion): the chart reloads its series while the dialog
// is open.
template <class Form>
void RunSpecialChart(const TChartCommands& commands, const std::string& code, const std::string& name,
                     const QString& title) {
    auto* holder = dynamic_cast<TGraphHolder*>(commands.GraphHolder());
    const charts::TKLineModel* model = holder ? &holder->KLineChart().Model : nullptr;
    if (!model || model->BarCount == 0 || model->FirstIndex < 0 || model->LastIndex < model->FirstIndex) {
        if (commands.inform) commands.inform(QStringLiteral("没有K线数据，无法显示%1").arg(title));
        return;
    }
    charts::TBaseKLine series;
    series.SetHistory(model->KLine.Bars());
    const int first = static_cast<int>(model->FirstIndex), last = static_cast<int>(model->LastIndex);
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
    // The commands own these: they capture them weakly.
    std::weak_ptr<const TChartCommands> weak = commands;
    commands->showOXChart = [weak](const std::string& code, const std::string& name) {
        if (auto self = weak.lock()) RunSpecialChart<TOXGraphForm>(*self, code, name, QStringLiteral("OX图"));
    };
    commands->showSiDuChart = [weak](const std::string& code, const std::string& name) {
        if (auto self = weak.lock()) RunSpecialChart<TSiDuGraphForm>(*self, code, name, QStringLiteral("四度空间图"));
    };
    // The chart host with the quote column, the minute and K-line charts and the Level-2 strip.
    registry.SetViewCreator(cwtGraph, [&commandHub, commands] { return CreateChartWindow(commandHub, commands); });
    return commands;
}

}  // namespace velmora

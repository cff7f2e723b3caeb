// The chart folder's views wired to the program's hub and command hub.
#include "quote/shell/ChartViews.h"

#include <QApplication>
#include <memory>

#include "quote/charts/grid/HubMultiGraphSource.h"
#include "quote/charts/boxcharts/BoxChartForms.h"
#include "quote/charts/technical/BaseKLine.h"
#include "quote/hub/DataCenter.h"
#include "quote/shell/ChartWindow.h"
#include "quote/shell/ControlCenter.h"
#include "quote/shell/MainWindow.h"
#include "quote/shell/MultiGraphView.h"

namespace velmora {
namespace {

// The grid's way to the command hub.
class TGridCommands final : public IMultiGraphCommands {
 public:
  explicit TGridCommands(TControlCenter& center) : center_(center) {}
  void ShowMinuteChart(std::int64_t code) override { center_.ShowMinuteChart(code); }
  void AddCustomStock(std::int64_t code) override { center_.AddCustomStock(code); }

 private:
  TControlCenter& center_;
};

// The K-line chart's own bars (ex-rights adjusted and of its period, as it shows them) and its
// visible range; a chart without bars is said so. The bars go into a series of their own, taken as
// they are (no further adjustment or conversion): the chart reloads its series while the dialog
// is open.
template <class Form>
void RunSpecialChart(TControlCenter& center, const std::string& code, const std::string& name, const QString& title) {
  auto* holder = dynamic_cast<TGraphHolder*>(center.GraphHolder());
  const charts::TKLineModel* model = holder ? &holder->KLineChart().Model : nullptr;
  if (!model || model->BarCount == 0 || model->FirstIndex < 0 || model->LastIndex < model->FirstIndex) {
    if (center.Services().inform)
      center.Services().inform(QString::fromUtf8(kMainCaption), QStringLiteral("没有K线数据，无法显示%1").arg(title));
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

void RegisterChartViews(TControlCenter& center) {
  // The chart window: the chart host with the quote column, the minute and K-line charts.
  center.SetViewCreator(cwtGraph, [&center] { return CreateChartWindow(center); });
  center.SetViewCreator(cwtMultiGraph, [&center]() -> QWidget* {
    return new TfrmMultiGraph(std::make_unique<THubMultiGraphSource>(*GetDataCenter()),
                              std::make_unique<TGridCommands>(center));
  });
  center.Services().showOXChart = [&center](const std::string& code, const std::string& name) {
    RunSpecialChart<TOXGraphForm>(center, code, name, QStringLiteral("OX图"));
  };
  center.Services().showSiDuChart = [&center](const std::string& code, const std::string& name) {
    RunSpecialChart<TSiDuGraphForm>(center, code, name, QStringLiteral("四度空间图"));
  };
}

}  // namespace velmora

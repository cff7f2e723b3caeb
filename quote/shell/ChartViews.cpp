// The chart folder's views wired to the program's hub and command hub.
#include "quote/shell/ChartViews.h"

#include <QApplication>
#include <algorithm>
#include <memory>

#include "quote/charts/grid/HubMultiGraphSource.h"
#include "quote/charts/boxcharts/BoxChartForms.h"
#include "quote/charts/technical/BaseKLine.h"
#include "quote/hub/DataCenter.h"
#include "quote/hub/quotes/QuoteService.h"
#include "quote/hub/tables/BrowseList.h"
#include "quote/hub/tables/SecurityTables.h"
#include "quote/shell/ChartWindow.h"
#include "quote/shell/ControlCenter.h"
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

// The day bars of the current security from the hub, the last kVisibleBars of them standing for
// the K-line chart's visible range.
constexpr int kVisibleBars = 120;

template <class Form>
void RunSpecialChart(const std::string& code, const std::string& name) {
  TDataCenter* hub = GetDataCenter();
  const std::int64_t security = hub->Browse().CurrentSecurity();
  THisData2 bars;
  if (hub->Tables().IsIndex(security)) {
    TIndexData index;
    hub->Quotes().GetIndexData(charts::kPeriodDay, index, security);
    bars = index.bars;
  } else {
    TStockData stock;
    hub->Quotes().GetStockData(charts::kPeriodDay, stock, security);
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

void RegisterChartViews(TControlCenter& center) {
  // The chart window: the chart host with the quote column, the minute and K-line charts.
  center.SetViewCreator(cwtGraph, [&center] { return CreateChartWindow(center); });
  center.SetViewCreator(cwtMultiGraph, [&center]() -> QWidget* {
    return new TfrmMultiGraph(std::make_unique<THubMultiGraphSource>(*GetDataCenter()),
                              std::make_unique<TGridCommands>(center));
  });
  center.Services().showOXChart = &RunSpecialChart<TOXGraphForm>;
  center.Services().showSiDuChart = &RunSpecialChart<TSiDuGraphForm>;
}

}  // namespace velmora

// The chart folder's views wired to the program's hub and command hub.
#include "quote/shell/ChartViews.h"

#include <memory>

#include "quote/charts/grid/HubMultiGraphSource.h"
#include "quote/hub/DataCenter.h"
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

}  // namespace

void RegisterChartViews(TControlCenter& center) {
  center.SetViewCreator(cwtMultiGraph, [&center]() -> QWidget* {
    return new TfrmMultiGraph(std::make_unique<THubMultiGraphSource>(*GetDataCenter()),
                              std::make_unique<TGridCommands>(center));
  });
}

}  // namespace velmora

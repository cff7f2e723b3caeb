// The multi-chart grid's MDI view: hosts the grid, its menu, mouse and 10 s refresh.
#pragma once

#include <QMenu>
#include <memory>

#include "quote/charts/grid/MultiGraph.h"
#include "quote/views/ViewBase.h"
#include "quote/views/ViewInterfaces.h"

namespace velmora {

// The quote view "多股同列". The grid reads the hub through `hub` and hands its commands (a cell's
// minute chart, a cell's security to the own stocks) to `commands`, which outlives the view.
class TfrmMultiGraph : public TfrmBaseMDI, public IMultiGraphView {
 public:
  static constexpr int kRefreshInterval = 10000;  // ms

  TfrmMultiGraph(std::unique_ptr<IMultiGraphHub> hub, ICommandSink& commands, QWidget* parent = nullptr);

  void LoadListAt(std::int64_t code) override { graph_.LoadListAt(code); }
  void PrevPage() override { graph_.PrevPage(); }
  void NextPage() override { graph_.NextPage(); }
  void FewerCells() override { graph_.FewerCells(); }
  void MoreCells() override { graph_.MoreCells(); }
  void RefreshData() override;

  TMultiGraph& Graph() { return graph_; }
  QMenu& PopupMenu() { return menu_; }

 protected:
  void Paint(TCanvas& canvas) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;

 private:
  void ChooseCells(int cells);

  std::unique_ptr<IMultiGraphHub> hub_;
  TMultiGraph graph_;
  QMenu menu_;
};

}  // namespace velmora

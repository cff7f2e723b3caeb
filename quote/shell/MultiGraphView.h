// The multi-chart grid's MDI view: hosts the grid, its menu, mouse and 10 s refresh.
#pragma once

#include <QMenu>
#include <memory>

#include "quote/charts/grid/MultiGraph.h"
#include "quote/shell/ViewBase.h"
#include "quote/shell/ViewServices.h"

namespace velmora {

// The quote view "多股同列". The grid reads the hub through `hub` and opens charts through
// `commands`; both outlive the view.
class TfrmMultiGraph : public TfrmBaseMDI, public IMultiGraphView {
 public:
  static constexpr int kRefreshInterval = 10000;  // ms

  TfrmMultiGraph(std::unique_ptr<IMultiGraphHub> hub, std::unique_ptr<IMultiGraphCommands> commands,
                 QWidget* parent = nullptr);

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
  std::unique_ptr<IMultiGraphCommands> commands_;
  TMultiGraph graph_;
  QMenu menu_;
};

}  // namespace velmora

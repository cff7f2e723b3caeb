// The multi-chart grid's MDI view.
#include "quote/charts/grid/MultiGraphView.h"

#include <QContextMenuEvent>
#include <QMouseEvent>
#include <QWheelEvent>

#include "common/ClientMessages.h"

namespace velmora {

// Shows a grid of charts in a window that leaves paging, drawing and data requests to graph_, and
// passes it size, mouse and menu events. The size is handed over before a request, a paint or a
// wheel turn, since resizeEvent itself only schedules a repaint. The mouse position goes to graph_
// before a double click or the menu, because both act on what lies under the mouse. graph_ is
// built from *hub_, so hub_ must stay declared ahead of it.
TfrmMultiGraph::TfrmMultiGraph(std::unique_ptr<IMultiGraphHub> hub, ICommandSink& commands, QWidget* parent)
    : TfrmBaseMDI(parent), hub_(std::move(hub)), graph_(*hub_, commands) {
  setWindowTitle(QStringLiteral("多股同列"));
  setMouseTracking(true);
  RefreshTimer().setInterval(kRefreshInterval);
  menu_.addAction(QStringLiteral("加入自选股"), this, [this] { graph_.AddUnderMouseToOwnStocks(); });
  QMenu* layouts = menu_.addMenu(QStringLiteral("视图组合"));
  layouts->addAction(QStringLiteral("四图模式"), this, [this] { ChooseCells(4); });
  layouts->addAction(QStringLiteral("九图模式"), this, [this] { ChooseCells(9); });
  layouts->addAction(QStringLiteral("十六图模式"), this, [this] { ChooseCells(16); });
}

void TfrmMultiGraph::RefreshData() {
  graph_.SetClientSize(width(), height());
  graph_.RequestData();
}

void TfrmMultiGraph::Paint(TCanvas& canvas) {
  graph_.SetClientSize(width(), height());
  graph_.Paint(canvas, Colors());
}

void TfrmMultiGraph::ChooseCells(int cells) {
  graph_.SetCellsPerPage(cells);
  update();
}

void TfrmMultiGraph::mouseMoveEvent(QMouseEvent* event) {
  graph_.MouseMove(event->position().toPoint().x(), event->position().toPoint().y());
  TfrmBaseMDI::mouseMoveEvent(event);
}

void TfrmMultiGraph::mouseDoubleClickEvent(QMouseEvent* event) {
  graph_.MouseMove(event->position().toPoint().x(), event->position().toPoint().y());
  graph_.DblClick();
}

void TfrmMultiGraph::wheelEvent(QWheelEvent* event) {
  const int delta = event->angleDelta().y();
  // A purely sideways wheel move has no vertical part and must not count as a page step.
  if (delta == 0) return;
  graph_.SetClientSize(width(), height());
  graph_.Wheel(delta < 0, (event->modifiers() & Qt::ControlModifier) != 0);
  // Posted, not called, so this handler returns before the refresh is handled.
  platform::PostMessage(Handle(), WM_REFRESH_VIEW, 0, 0);
  event->accept();
}

void TfrmMultiGraph::resizeEvent(QResizeEvent* event) {
  TfrmBaseMDI::resizeEvent(event);
  update();
}

void TfrmMultiGraph::contextMenuEvent(QContextMenuEvent* event) {
  graph_.MouseMove(event->pos().x(), event->pos().y());
  menu_.popup(event->globalPos());
}

}  // namespace velmora

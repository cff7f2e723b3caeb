// Bases of the program's forms and of the quote views.
#include "quote/views/ViewBase.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPainter>

#include "quote/hub/store/LocalData.h"
#include "common/ClientMessages.h"
#include "quote/views/KeyCodes.h"
#include "platform/qt/TypingFocus.h"

namespace velmora {
namespace {

IKeySink* g_defaultKeySink = nullptr;

}  // namespace

void FormClosed() { ResetCurrentFolder(); }

QMdiSubWindow* AddMaximisedChild(QMdiArea& area, QWidget* widget) {
  QMdiSubWindow* window = area.addSubWindow(widget, Qt::FramelessWindowHint);
  window->showMaximized();
  return window;
}

TfrmBaseMDI::TfrmBaseMDI(QWidget* parent) : TfrmBase<QWidget>(parent), theme_(TColorTheme::Create()) {
  QPalette black = palette();
  black.setColor(QPalette::Window, Qt::black);
  setPalette(black);
  setAutoFillBackground(true);
  setFocusPolicy(Qt::StrongFocus);
  refreshTimer_.setInterval(kRefreshInterval);
  QObject::connect(&refreshTimer_, &QTimer::timeout, this, [this] { RefreshTick(); });
  colors_ = theme_->Colors();
  Register();
}

TfrmBaseMDI::~TfrmBaseMDI() { Unregister(); }

void TfrmBaseMDI::SetDefaultKeySink(IKeySink* sink) { g_defaultKeySink = sink; }

void TfrmBaseMDI::DoRefresh() { RefreshData(); }

void TfrmBaseMDI::SetViewActive(bool active) {
  viewActive_ = active;
  if (active) {
    DoRefresh();
    refreshTimer_.start();
  } else {
    refreshTimer_.stop();
  }
}

// A slow refresh never overlaps the next one: the next tick comes a whole interval after it ended.
void TfrmBaseMDI::RefreshTick() {
  refreshTimer_.stop();
  DoRefresh();
  refreshTimer_.start();
}

QMdiSubWindow* TfrmBaseMDI::AddToMdiArea(QMdiArea& area) {
  QMdiSubWindow* window = AddMaximisedChild(area, this);
  QObject::connect(window, &QMdiSubWindow::windowStateChanged, this,
                   [this](Qt::WindowStates before, Qt::WindowStates now) {
                     const bool wasActive = before.testFlag(Qt::WindowActive);
                     const bool isActive = now.testFlag(Qt::WindowActive);
                     if (isActive && !wasActive) Activate();
                     if (wasActive && !isActive) Deactivate();
                   });
  // A view made while its area is in front is active from its first showing, before the
  // connection above could see the change.
  if (window->windowState().testFlag(Qt::WindowActive)) Activate();
  return window;
}

void TfrmBaseMDI::Activate() {
  if (auto* window = qobject_cast<QMdiSubWindow*>(parentWidget()); window && !window->isMaximized()) {
    window->showMaximized();
  }
  refreshTimer_.start();
}

void TfrmBaseMDI::Deactivate() { refreshTimer_.stop(); }

platform::LResult TfrmBaseMDI::HandleMessage(std::uint32_t msg, platform::WParam, platform::LParam) {
  if (msg == WM_REFRESH_VIEW) update();  // the data is copied from the hub when the view paints
  return 0;
}

void TfrmBaseMDI::paintEvent(QPaintEvent*) {
  colors_ = theme_->Colors();  // a scheme just applied shows in this very paint
  TCanvasScope scope(canvas_, *this);
  Paint(canvas_);
}

// Every key with a key number is the view's and its sink's, whether they used it or not: it is
// not passed on to the main window, which would hand it to the command hub a second time.
void TfrmBaseMDI::keyPressEvent(QKeyEvent* event) {
  // A key left over by a text input of the view (the chart's text tool) stays with it.
  if (platform::TakesTypedKeys(QApplication::focusWidget())) {
    event->accept();
    return;
  }
  std::uint16_t key = 0;
  common::TShiftState shift = 0;
  if (!VirtualKeyOf(*event, key, shift)) {
    QWidget::keyPressEvent(event);
    return;
  }
  IKeySink* sink = keySink_ ? keySink_ : g_defaultKeySink;
  // While the wizard's list is open, Enter, the arrows and the paging keys choose in it.
  if (!sink || !sink->TypingOpen()) ViewKeyDown(key, shift);
  if (key != 0 && sink) sink->HandleKeyDown(key, shift);
  event->accept();
}

}  // namespace velmora

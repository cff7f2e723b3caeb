// The panel a fundamentals host hands to its library.
#include "quote/shell/fundamentals/HostPanel.h"

#include <QApplication>
#include <QVBoxLayout>

#include "platform/qt/WindowWidgets.h"
#include "quote/shell/MainWindow.h"

namespace velmora {

// Pairs a black Qt frame with a window handle: the constructor registers the panel and ties the
// widget to that handle, the destructor unregisters it, and size changes go out through OnResize.
THostPanel::THostPanel(QWidget* parent) : QFrame(parent) {
  QPalette black = palette();
  black.setColor(QPalette::Window, Qt::black);
  setPalette(black);
  // A plain child widget does not paint its Window colour by itself, so the black palette needs
  // this.
  setAutoFillBackground(true);
  platform::AttachWindowWidget(this, Register());
  if (parent) {
    auto* layout = new QVBoxLayout(parent);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(this);
  }
}

THostPanel::~THostPanel() { Unregister(); }

platform::LResult THostPanel::HandleMessage(std::uint32_t, platform::WParam, platform::LParam) { return 0; }

void THostPanel::resizeEvent(QResizeEvent* event) {
  QFrame::resizeEvent(event);
  // Empty until a host sets it, and again once the host's destructor has cleared it.
  if (OnResize) OnResize();
}

platform::WindowHandle ApplicationWindowHandle() {
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    if (auto* main = dynamic_cast<TfrmMain*>(widget)) return main->Handle();
  }
  return platform::kNoWindow;
}

}  // namespace velmora

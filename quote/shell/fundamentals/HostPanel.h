// The panel a fundamentals host hands to its library: a window the library places its own in.
#pragma once

#include <QFrame>
#include <functional>

#include "platform/WindowMessages.h"

namespace velmora {

// Fills its host; a registered window whose widget a library finds by handle
// (platform::WindowWidget). Reports every change of its size.
class THostPanel : public QFrame, public platform::MessageReceiver {
 public:
  explicit THostPanel(QWidget* parent);
  ~THostPanel() override;

  std::function<void()> OnResize;

  platform::LResult HandleMessage(std::uint32_t msg, platform::WParam wParam, platform::LParam lParam) override;

 protected:
  void resizeEvent(QResizeEvent* event) override;
};

// The handle of the main window, the owner of a library's windows (kNoWindow while there is none).
platform::WindowHandle ApplicationWindowHandle();

}  // namespace velmora

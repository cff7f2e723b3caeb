// "个股资讯": the view that hosts the text fundamentals viewer, which the program links.
#pragma once

#include <cstdint>

#include "quote/views/ViewBase.h"
#include "quote/views/ViewInterfaces.h"
#include "quote/shell/fundamentals/HostPanel.h"

namespace velmora {

class TControlCenter;

inline constexpr char kTextViewerInitFailed[] = "对不起，F10数据初始化失败。";

// Initialises the text viewer in its panel at creation and shows the hub's security there, fits
// it to the panel on every resize and show, and frees it when the view goes. A failed
// initialisation is told once; the view then stays empty.
class TF9ChildForm : public TfrmBaseMDI, public IF9View {
 public:
  explicit TF9ChildForm(TControlCenter& center);
  ~TF9ChildForm() override;

  // IF9View: only a security other than the last one shown reaches the viewer.
  void ShowSecurity(std::int64_t code) override;

  THostPanel* Panel() const { return panel_; }

 protected:
  void showEvent(QShowEvent* event) override;
  // Hides the alert monitor, as every view that fills the main window.
  void Activate() override;

 private:
  TControlCenter& center_;
  THostPanel* panel_;
  std::int64_t security_ = 0;
};

}  // namespace velmora

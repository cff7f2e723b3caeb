// The view that hosts the text fundamentals viewer.
#include "quote/shell/fundamentals/TextFundamentalsHost.h"

#include "quote/shell/ControlCenter.h"
#include "quote/shell/MainWindow.h"
#include "textview/TextViewerExports.h"

namespace velmora {

TF9ChildForm::TF9ChildForm(TControlCenter& center) : center_(center), panel_(new THostPanel(this)) {
  setWindowTitle(QStringLiteral("个股资讯"));
  std::shared_ptr<common::ITickerbook> codeTable = center.Hub() ? center.Hub()->Tickerbook() : nullptr;
  if (!F9Initialization(ApplicationWindowHandle(), panel_->Handle(), center.Hintwisp(), codeTable, center.Config())) {
    if (center.Services().inform) center.Services().inform(MainCaption(), QString::fromUtf8(kTextViewerInitFailed));
  }
  // The security of the hub is shown, but not remembered: the command hub's first show sends it again.
  F9ShowCodeNum(center.Hub() ? center.Hub()->CurrentSecurity() : 0);
  F9ChangeWindowPos();
  panel_->OnResize = [] { F9ChangeWindowPos(); };
}

TF9ChildForm::~TF9ChildForm() {
  panel_->OnResize = nullptr;
  DestroyF9();
}

void TF9ChildForm::ShowSecurity(std::int64_t code) {
  if (code == security_) return;
  security_ = code;
  F9ShowCodeNum(code);
}

void TF9ChildForm::Activate() {
  TfrmBaseMDI::Activate();
  center_.Execute({.id = TCommandId::HideAlertMonitor});
}

void TF9ChildForm::showEvent(QShowEvent* event) {
  TfrmBaseMDI::showEvent(event);
  F9ChangeWindowPos();
}

}  // namespace velmora

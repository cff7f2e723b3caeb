// The view that hosts the fundamentals viewer library.
#include "quote/shell/fundamentals/FundamentalsHost.h"

#include <dlfcn.h>

#include <QApplication>

#include "quote/shell/ControlCenter.h"

namespace velmora {
namespace {

// Drives a viewer library through function pointers found at run time. The constructor collects
// what the viewer needs from the control center, then Load opens the library, binds its entry
// points and makes the first calls. Later requests go through the same pointers, each tested for
// null first, so a missing library or symbol turns a request into nothing. The destructor ends the
// viewer before unloading it.
template <class Function>
Function Bind(void* library, const char* name) {
  return reinterpret_cast<Function>(dlsym(library, name));
}

}  // namespace

std::filesystem::path TF10ChildForm::DefaultLibrary() {
  return std::filesystem::path(QApplication::applicationDirPath().toStdString()) / common::kF10LibraryFile;
}

TF10ChildForm::TF10ChildForm(TControlCenter& center, const std::filesystem::path& library)
    : center_(center), panel_(new THostPanel(this)), wizard_(center.Hintwisp()), config_(center.Config()) {
  setWindowTitle(QStringLiteral("资讯档案"));
  panel_->setFrameShape(QFrame::Box);
  if (center.Hub()) {
    codeTable_ = center.Hub()->Tickerbook();
    security_ = center.Hub()->CurrentSecurity();
  }
  // Reads fit_ at the time of the resize, so one that comes before Load has bound it does nothing.
  panel_->OnResize = [this] {
    if (fit_) fit_();
  };
  Load(library);
}

TF10ChildForm::~TF10ChildForm() {
  // The panel is a child widget, deleted only after this body; without the reset a late resize
  // could call fit_ in the unloaded library.
  panel_->OnResize = nullptr;
  if (!library_) return;
  if (destroy_) destroy_();
  dlclose(library_);
  library_ = nullptr;
}

void TF10ChildForm::Load(const std::filesystem::path& file) {
  std::error_code ec;
  if (!file.is_absolute() || !std::filesystem::is_regular_file(file, ec)) return;
  // RTLD_NOW makes unresolved symbols fail here rather than in a later call; RTLD_LOCAL keeps the
  // library's symbols out of other libraries' lookups.
  library_ = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!library_) return;
  initialise_ = Bind<common::TF10Initialization>(library_, common::kF10InitializationName);
  show_ = Bind<common::TF10ShowInnerCode>(library_, common::kF10ShowInnerCodeName);
  fit_ = Bind<common::TF10Procedure>(library_, common::kF10ChangeWindowPosName);
  destroy_ = Bind<common::TF10Procedure>(library_, common::kDestroyF10Name);
  goToModule_ = Bind<common::TF10GoToModule>(library_, common::kF10GoToModuleName);
  resetProxy_ = Bind<common::TF10Procedure>(library_, common::kF10ResetProxyServerName);
  if (initialise_) initialise_(ApplicationWindowHandle(), panel_->Handle(), wizard_, codeTable_, config_);
  if (resetProxy_) resetProxy_();
  if (show_) show_(security_);
}

void TF10ChildForm::Activate() {
  TfrmBaseMDI::Activate();
  center_.Execute({.id = TCommandId::HideAlertMonitor});
}

void TF10ChildForm::ShowSecurity(std::int64_t code) {
  security_ = code;
  if (show_) show_(code);
}

void TF10ChildForm::GoToModule(std::uint8_t module, std::int64_t code) {
  // The entry point takes the code first and the module second, the reverse of this method.
  if (goToModule_) goToModule_(code, module);
}

}  // namespace velmora

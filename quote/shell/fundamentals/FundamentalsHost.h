// "资讯档案": the view that hosts the fundamentals viewer library, loaded at run time.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>

#include "common/F10Viewer.h"
#include "quote/views/ViewBase.h"
#include "quote/views/ViewInterfaces.h"
#include "quote/shell/fundamentals/HostPanel.h"

namespace velmora {

class TControlCenter;

// Loads the library from exactly the file it is given (never by a bare name or a search path),
// binds its entry points by name (a missing one is skipped), and drives it: initialise, reset the
// proxy and show the hub's security at creation, fit it to the panel on every resize, end it and
// unload it when the view goes. Without the library the view stays empty and calls nothing.
class TF10ChildForm : public TfrmBaseMDI, public IF10View {
 public:
  // The library in the program's folder.
  static std::filesystem::path DefaultLibrary();

  TF10ChildForm(TControlCenter& center, const std::filesystem::path& library);
  ~TF10ChildForm() override;

  // IF10View. Every call reaches the library, also for the security shown already.
  void ShowSecurity(std::int64_t code) override;
  void GoToModule(std::uint8_t module, std::int64_t code) override;
  std::int64_t GetShownSecurity() const override { return security_; }

  bool LibraryLoaded() const { return library_ != nullptr; }
  THostPanel* Panel() const { return panel_; }

 protected:
  // Hides the alert monitor, as every view that fills the main window.
  void Activate() override;

 private:
  void Load(const std::filesystem::path& file);

  TControlCenter& center_;
  THostPanel* panel_;
  void* library_ = nullptr;
  common::TF10Initialization initialise_ = nullptr;
  common::TF10ShowInnerCode show_ = nullptr;
  common::TF10Procedure fit_ = nullptr;
  common::TF10Procedure destroy_ = nullptr;
  common::TF10GoToModule goToModule_ = nullptr;
  common::TF10Procedure resetProxy_ = nullptr;
  std::shared_ptr<common::IHintwisp> wizard_;
  std::shared_ptr<common::ITickerbook> codeTable_;
  std::shared_ptr<common::ISetwellCenter> config_;
  std::int64_t security_ = 0;
};

}  // namespace velmora

// Loading and showing the offline downloader library.
#include "quote/shell/OfflineDownloader.h"

#include <dlfcn.h>

#include "common/OfflineForm.h"

namespace velmora {
namespace {

// A library loaded for one call and unloaded whatever happens.
class LoadedLibrary {
 public:
  // Runs a form out of a shared library that stays loaded just for that call, and reports through
  // the result how far it got.
  explicit LoadedLibrary(const std::filesystem::path& file)
      : handle_(dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL)) {}
  ~LoadedLibrary() {
    if (handle_) dlclose(handle_);
  }
  LoadedLibrary(const LoadedLibrary&) = delete;
  LoadedLibrary& operator=(const LoadedLibrary&) = delete;

  bool Loaded() const { return handle_ != nullptr; }
  template <class Function>
  Function Find(const char* name) const {
    // Needs a loaded library: a null handle can make dlsym search the program's own symbols, so
    // callers check Loaded() first.
    return reinterpret_cast<Function>(dlsym(handle_, name));
  }

 private:
  void* handle_;
};

}  // namespace

OfflineRun RunOfflineDownloader(const std::filesystem::path& library, common::ISetwellCenter* config,
                                common::ITickerbook* codeTable) {
  std::error_code ec;
  // The error code overload makes an unreadable path count as missing instead of throwing.
  if (!library.is_absolute() || !std::filesystem::is_regular_file(library, ec)) return OfflineRun::LibraryMissing;
  LoadedLibrary loaded(library);
  if (!loaded.Loaded()) return OfflineRun::LibraryMissing;
  auto create = loaded.Find<common::TCreateOfflineForm>(common::kCreateOfflineFormName);
  auto release = loaded.Find<common::TFreeOfflineForm>(common::kFreeOfflineFormName);
  // Both exports are required before either is called, so no form is created that could not be
  // freed.
  if (!create || !release) return OfflineRun::FunctionMissing;
  create(0, config, codeTable);
  release();
  return OfflineRun::Shown;
}

}  // namespace velmora

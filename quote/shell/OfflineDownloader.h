// Loading and showing the offline downloader library.
#pragma once

#include <filesystem>

#include "common/SetwellCenter.h"
#include "common/Tickerbook.h"

namespace velmora {

enum class OfflineRun {
  Shown,            // the downloader ran (modally) and its form was freed
  LibraryMissing,   // no such file, or it is not a loadable library
  FunctionMissing,  // a library without both exports: nothing was called
};

// Loads the offline downloader from exactly that file (never from a search path), shows its form
// with the configuration and the code table, frees the form and unloads the library again.
OfflineRun RunOfflineDownloader(const std::filesystem::path& library, common::ISetwellCenter* config,
                                common::ITickerbook* codeTable);

}  // namespace velmora

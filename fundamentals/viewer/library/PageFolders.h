// The registration of every page folder's pages, generated from the page folders' libraries.
#pragma once

#include "fundamentals/viewer/FrameRegistry.h"

namespace corvane {

// Calls the registration function of every page folder (see corvane_pages in the build).
void RegisterPageFolders(TFrameRegistry& registry);

}  // namespace corvane

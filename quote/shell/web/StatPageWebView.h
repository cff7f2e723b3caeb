// The Level-2 statistics pages in the program's embedded browser.
#pragma once

#include <memory>

#include "quote/lists/statistics/StatPageBrowser.h"

namespace velmora {

// A page view over the embedded browser: runs the pages' scripts and asks before every
// navigation, so the window can cancel its own link schemes.
std::unique_ptr<IStatPageBrowser> MakeStatPageWebView(QWidget* parent);

}  // namespace velmora

// Registration of the two Level-2 statistics windows with the command hub.
#pragma once

#include <functional>

#include "quote/lists/statistics/StatPageBrowser.h"

class QWidget;

namespace velmora {

class IFeatureRegistry;

// The statistics window the Level-2 strips open (made on first use, kept), and the pages window
// with its command TCommandId::ShowLevel2StatPages, made on first use with a page view from
// `browser` (a text browser when empty); `pagesMade` hears of the pages window once it exists.
void RegisterLevel2Statistics(IFeatureRegistry& registry, TStatPageBrowserFactory browser,
                              std::function<void(QWidget* pages)> pagesMade);

}  // namespace velmora

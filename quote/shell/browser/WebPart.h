// The web part: the library holding the web engine, loaded the first time a page is shown.
#pragma once

#include <QString>
#include <filesystem>

#include "quote/shell/browser/WebView.h"

namespace velmora {

// Loads the web part once per process (from the program's folder) and hands out its views. The
// web engine and its drawing libraries enter the process only then, so a start that shows no
// page never maps them. The library stays loaded until the process ends (the engine cannot be
// unloaded).
class TWebPart {
public:
    // The web part's file: beside the program.
    static std::filesystem::path DefaultFile();

    // The factory of the web part, loading it on the first call; null when it cannot be loaded
    // (Error() says why).
    static TCreateWebView Factory();
    static bool Loaded();
    static QString Error();
};

}  // namespace velmora

// The Level-2 statistics windows' registration: made on first use over the program's hub, kept.
#include "quote/lists/statistics/StatisticsFeature.h"

#include <QCoreApplication>
#include <QPointer>
#include <memory>

#include "quote/hub/DataCenter.h"
#include "quote/lists/statistics/HubStatisticsSource.h"
#include "quote/lists/statistics/Level2NowWindow.h"
#include "quote/lists/statistics/Level2StatWindow.h"
#include "quote/views/CommandHub.h"
#include "quote/views/FeatureRegistry.h"

namespace velmora {
namespace {

// Windows that live until the application quits.
template <typename Window>
Window* KeptUntilQuit(Window* window) {
    // `window` is also the receiver, so the connection goes away with it if it is deleted earlier.
    QObject::connect(qApp, &QCoreApplication::aboutToQuit, window, &QObject::deleteLater);
    return window;
}

}  // namespace

// Creates no window yet; it only installs the two makers. `commands` is captured by reference and
// must outlive both.
void RegisterLevel2Statistics(IFeatureRegistry& registry, TStatPageBrowserFactory browser,
                              std::function<void(QWidget* pages)> pagesMade) {
    ICommandHub& commands = registry.CommandHub();
    // Copies of the callback share this one pointer. A QPointer turns null when its window is
    // destroyed, so the next use makes a new one.
    auto statistics = std::make_shared<QPointer<TfrmLevel2Now>>();
    TLevel2Window::ProgramStatWindow = [&commands, statistics]() -> TLevel2StatWindowBase* {
        // The data centre is dereferenced here, on first use, so it must exist by then but not at
        // registration.
        if (!*statistics) {
            *statistics = KeptUntilQuit(new TfrmLevel2Now(std::make_unique<THubStatisticsSource>(*GetDataCenter()), commands));
        }
        return statistics->data();
    };
    auto pages = std::make_shared<QPointer<TfrmLevel2Stat>>();
    registry.AddCommandHandler(TCommandId::ShowLevel2StatPages, [&commands, pages, browser, pagesMade](const TCommand&) {
        if (!*pages) {
            *pages = KeptUntilQuit(
                new TfrmLevel2Stat(std::make_unique<THubStatisticsSource>(*GetDataCenter()), commands, browser));
            // Called once per window made, before it is first shown.
            if (pagesMade) pagesMade(pages->data());
        }
        TfrmLevel2Stat* window = pages->data();
        // Changing a window flag hides a visible window in Qt, so show() must come after it.
        window->setWindowFlag(Qt::WindowStaysOnTopHint, true);
        window->show();
        window->raise();
    });
}

}  // namespace velmora

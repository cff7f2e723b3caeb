// The updater library's exports.
#include <QApplication>

#include "common/download/UpdaterDownloads.h"
#include "update/library/OneFileDownload.h"
#include "update/library/Renfold.h"
#include "update/library/UpdaterProgram.h"

namespace {

// The windows need the host's application object.
bool HasWindows() { return qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr; }

}  // namespace

extern "C" {

// The online test comes before the window test, so an offline host gets crOffline even when it has
// no QApplication. A null caption is taken as empty text.
RENFOLD_API int CheckUpdate(platform::WindowHandle, const char* mainCaption, common::ICommonConfigCenter* config,
                            std::int32_t) {
    if (!config || !config->GetOnline()) return updater::crOffline;
    if (!HasWindows()) return updater::crDeclined;
    const std::string caption = mainCaption ? mainCaption : "";
    try {
        return updater::RunUpdateCheck(updater::ProgramCheckServices(*config, caption, updater::MainWindowOf(caption)));
    } catch (...) {
        // No exception may cross the C interface; a failed check is reported like a declined one.
        return updater::crDeclined;
    }
}

RENFOLD_API int DownLoadOneFile(platform::WindowHandle, common::ICommonConfigCenter* config, const char* address,
                                const char* fileName, const char* moduleName) {
    // A missing module name only leaves the label without a name, while a null address or file
    // name returns 0 before a window is made.
    if (!config || !address || !fileName || !HasWindows()) return 0;
    return updater::DownloadOneFile(*config, address, fileName, moduleName ? moduleName : "",
                                    common::UpdaterHttpOptions(), QApplication::activeWindow());
}

}  // extern "C"

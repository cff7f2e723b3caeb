// The quote client: velmora [--root FOLDER]
#include <unistd.h>

#include <QScreen>
#include <QSessionManager>

#include "platform/Desktop.h"
#include "platform/Paths.h"
#include "platform/qt/Process.h"
#include "platform/qt/QtMessageLoop.h"
#include "platform/qt/SingleInstance.h"
#include "quote/hub/LocalData.h"
#include "quote/shell/Application.h"
#include "quote/shell/MainWindow.h"
#include "quote/shell/Splash.h"

int main(int argc, char** argv) {
    platform::ApplyRootOption(argc, argv);

    // The local store: the clean-up script, the root folder as the current folder and the data
    // folder tree. When the folders cannot be prepared the program ends without a message.
    bool prepared = false;
    try {
        platform::StartCleanupScript();
        prepared = velmora::ResetCurrentFolder() && velmora::TLocalData::CreateFolders();
    } catch (...) {
        prepared = false;
    }

    velmora::TVelmoraApplication app(argc, argv);
    if (!prepared) return 0;
    platform::InstallQtMessageLoop();
    // The end of the session or a termination request ends the program at once.
    platform::EndProcessOnTerminateSignal();
    QObject::connect(&app, &QGuiApplication::commitDataRequest, [](QSessionManager&) { _exit(0); });

    // One running copy: a later start brings the first one forward and ends without a window.
    platform::SingleInstance instance(velmora::MainCaption());
    if (!instance.TryBecomeFirst()) {
        instance.AskFirstToComeForward();
        return 0;
    }

    auto* splash = new velmora::TfrmSplash();
    splash->show();
    splash->repaint();
    QApplication::processEvents();
    QApplication::setApplicationDisplayName(QStringLiteral("证券分析系统"));

    velmora::TfrmMain mainWindow;
    instance.OnComeForward = [&mainWindow] { mainWindow.ComeForward(); };
    app.SetExceptionHandler([&mainWindow] { mainWindow.AppException(); });
    // Maximised, also where no window manager does it (a bare X server).
    if (QScreen* screen = QGuiApplication::primaryScreen()) mainWindow.setGeometry(screen->availableGeometry());
    mainWindow.showMaximized();
    if (QAction* login = mainWindow.Action(QStringLiteral("actLogin"))) login->trigger();
    app.exec();
    return 0;
}

// The program from its single-instance check to the end of its first login.
#include "quote/shell/ProgramStart.h"

#include <unistd.h>

#include <cstdio>
#include <optional>
#include <string>

#include <QLibraryInfo>
#include <QLocale>
#include <QProxyStyle>
#include <QScreen>
#include <QSessionManager>
#include <QTranslator>

#include "platform/Desktop.h"
#include "platform/Paths.h"
#include "platform/qt/DestroyedFromOutside.h"
#include "platform/qt/ModalInFront.h"
#include "platform/qt/Process.h"
#include "platform/qt/QtMessageLoop.h"
#include "platform/ProcessStart.h"
#include "platform/qt/SingleInstance.h"
#include "quote/hub/DataCenter.h"
#include "quote/hub/DebugLog.h"
#include "quote/hub/store/LocalData.h"
#include "quote/shell/Application.h"
#include "quote/shell/ControlCenter.h"
#include "quote/shell/InstantMessageWindows.h"
#include "quote/shell/LoginDialog.h"
#include "quote/shell/ShellFeatures.h"
#include "quote/shell/Splash.h"
#include "quote/shell/UpdateWiring.h"
#include "quote/shell/browser/BrowserKeys.h"
#include "quote/shell/info/InfoWiring.h"
#include "quote/shell/settings/SettingsWiring.h"

namespace velmora {
namespace {

// How long a start waits for a running copy that does not answer (ending, or still starting).
constexpr int kWaitForRunningCopyMs = 30000;

// Tool tips show at once (the program's hint pause is 0 ms); Qt keeps them about ten seconds.
class TProgramStyle final : public QProxyStyle {
public:
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override {
        if (hint == SH_ToolTip_WakeUpDelay) return 0;
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

// Qt's own texts in Chinese: the standard buttons of question boxes read 是 and 否. Once per
// application; without the translations installed the texts stay Qt's English ones.
void InstallQtChineseTexts() {
    constexpr const char* kName = "QtChineseTexts";
    if (qApp == nullptr || qApp->findChild<QTranslator*>(QString::fromLatin1(kName))) return;
    auto* texts = new QTranslator(qApp);
    texts->setObjectName(QString::fromLatin1(kName));
    if (texts->load(QLocale(QLocale::Chinese, QLocale::China), QStringLiteral("qtbase"), QStringLiteral("_"),
                    QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        QCoreApplication::installTranslator(texts);
    } else {
        delete texts;
    }
}

}  // namespace

bool PrepareLocalStore() {
    try {
        platform::StartCleanupScript();
        return ResetCurrentFolder() && TLocalData::CreateFolders();
    } catch (...) {
        return false;
    }
}

TProgramStart::TProgramStart(TMainWindowPrompts prompts) : prompts_(std::move(prompts)) {}

TProgramStart::~TProgramStart() {
    // The main window frees the hub; a splash still open goes with it.
    mainWindow_.reset();
    TfrmSplash::FreeCurrent();
}

bool TProgramStart::Start(TVelmoraApplication* app) {
    // One running copy: a later start brings the first one forward and ends without a window.
    // A copy that is ending answers no more: this start waits for it to end and then comes up.
    instance_ = std::make_unique<platform::SingleInstance>(MainCaption());
    const std::optional<qint64> first = instance_->FirstProcessId();
    using TTurn = platform::SingleInstance::TStartTurn;
    const TTurn turn = instance_->BecomeFirstOrBringForward(kWaitForRunningCopyMs);
    const std::string running = first ? " (process " + std::to_string(*first) + ")" : std::string();
    if (turn != TTurn::First) {
        DebugLogToFile(turn == TTurn::BroughtForward
                           ? "Another copy of the program runs" + running + ": brought it forward, this start ends"
                           : "Another copy of the program runs" + running + " but did not answer: this start ends");
        return false;
    }
    if (first && *first != QCoreApplication::applicationPid() && !instance_->EndedHolder())
        DebugLogToFile("Another copy of the program" + running + " was ending: this start waited for it");
    if (const std::optional<qint64> ended = instance_->EndedHolder())
        DebugLogToFile("The single-instance lock of an ended copy (process " + std::to_string(*ended) + ") taken over");
    // Only the one running copy may do this: another copy's writes would lose their files.
    platform::RemoveLeftoverTempFiles(platform::RootFolder());

    auto* splash = new TfrmSplash();
    splash->show();
    splash->repaint();
    QApplication::processEvents();
    QApplication::setApplicationDisplayName(QStringLiteral("证券分析系统"));
    if (app) app->setStyle(new TProgramStyle);
    InstallQtChineseTexts();
    // Dialogs and message boxes open in front of the windows that stay on top.
    platform::ModalInFront::Install();
    // A window another program destroyed never stays as shown (a modal one would block the rest).
    platform::DestroyedFromOutside::Install();

    // The features' views and typed commands, before the main window wires the command hub.
    RegisterFeatures(*GetControlCenter());
    mainWindow_ = std::make_unique<TfrmMain>(prompts_);
    TfrmMain* window = mainWindow_.get();
    // The quote list exists from the login dialog on; before login it shows the hub's own pages.
    window->AfterLoginShown([] { GetControlCenter()->EnsureView(cwtGrid); });
    instance_->OnComeForward = [window] { window->ComeForward(); };
    // A start right after an exit waits for this copy's lock, not for an answer it would not get.
    window->onEnding = [this] { instance_->StopTakingRequests(); };
    // After an accepted update, or at the launcher's request, the program ends: every message loop
    // ends, without the exit question, also when that happens inside this start.
    ConnectUpdater(*GetDataCenter(), *window, *instance_, [this] {
        ended_ = true;
        // A login still running (the check runs while its reply is handled) must not go on.
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* login = dynamic_cast<TfrmLogin*>(widget); login && login->Busy()) login->StopLogin();
        QCoreApplication::exit(0);
    });
    if (app) app->SetExceptionHandler([window] { window->AppException(); });
    ConnectSettingsDialogs(*window, prompts_);
    window->AfterLoginShown([window] {
        ConnectInfoWindows(*window, *GetDataCenter(), HubInstantMessages(*GetDataCenter()));
    });
    ConnectBrowserKeys(*GetControlCenter());
    // Maximised, also where no window manager does it (a bare X server).
    if (QScreen* screen = QGuiApplication::primaryScreen()) window->setGeometry(screen->availableGeometry());
    window->showMaximized();
    if (QAction* login = window->Action(QStringLiteral("actLogin"))) login->trigger();
    window->RunAfterLoginShown();  // also when no login dialog came up
    return true;
}

void RunWebEngineWithoutSandboxAsRoot() {
    if (::geteuid() != 0) return;
    if (qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX") ||
        qEnvironmentVariable("QTWEBENGINE_CHROMIUM_FLAGS").contains(QStringLiteral("--no-sandbox")))
        return;
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    std::fputs("velmora: running as root, the web pages are shown without the web engine's sandbox\n", stderr);
}

int RunProgram(int argc, char** argv) {
    // Before the single-instance lock is placed, and before the launcher can inherit the folder.
    platform::AnchorTempFolder();
    platform::ApplyRootOption(argc, argv);
    const bool prepared = PrepareLocalStore();
    // Before the application object: the web engine reads the switch when it first starts.
    RunWebEngineWithoutSandboxAsRoot();

    // No shared OpenGL context here (Qt would make it, and load the OpenGL driver, at every
    // start): the web part makes it when it is loaded with the first page.
    TVelmoraApplication app(argc, argv);
    if (!prepared) return 0;
    platform::InstallQtMessageLoop();
    // The end of the session or a termination request ends the program at once.
    platform::EndProcessOnTerminateSignal();
    QObject::connect(&app, &QGuiApplication::commitDataRequest, [](QSessionManager&) { _exit(0); });

    TProgramStart program;
    if (!program.Start(&app) || program.Ended()) return 0;
    app.exec();
    return 0;
}

}  // namespace velmora

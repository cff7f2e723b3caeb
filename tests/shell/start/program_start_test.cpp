// The program run as main() runs it (RunProgram), in a test program that links neither the web
// engine nor Qt Charts, as the client does not: what the process maps at its login dialog, after a
// login that opens no web page, once a web window is opened, and once the institution stock pool
// (the one chart of Qt Charts) is opened; that no audio library is there before a sound is played,
// nor Qt's network module, libzip or libcrypto at the login dialog.
#include <link.h>

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMdiArea>
#include <QOpenGLContext>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "common/SetwellCenter.h"
#include "quote/lists/statistics/Level2StatWindow.h"
#include "quote/shell/ControlCenter.h"
#include "quote/shell/LoginDialog.h"
#include "quote/shell/MainWindow.h"
#include "quote/shell/InstitutionStocks.h"
#include "quote/shell/ProgramStart.h"
#include "quote/shell/ResearchWindows.h"
#include "quote/shell/browser/BrowserHost.h"
#include "quote/shell/browser/WebPart.h"
#include "shell/ProgramOnSimulators.h"
#include "tools/sim/MarketHandlers.h"
#include "tools/sim/MarketServer.h"
#include "tools/sim/http/HttpSimServer.h"
#include "tools/sim/http/SampleWebWindowFiles.h"

namespace {

using namespace velmora;

// The mapped files of this process whose names hold one of the parts.
std::set<std::string> Mapped(std::initializer_list<const char*> parts) {
    std::ifstream maps("/proc/self/maps");
    std::set<std::string> found;
    for (std::string line; std::getline(maps, line);) {
        const auto slash = line.find('/');
        if (slash == std::string::npos) continue;
        const std::string file = line.substr(slash);
        for (const char* part : parts)
            if (file.find(part) != std::string::npos) found.insert(file);
    }
    return found;
}

const std::initializer_list<const char*> kWebEngine = {"libQt6WebEngine", "libQt6Quick", "libvelmora_web"};
// The audio output and the sound part that brings it (Qt Multimedia, the sound server's client and
// the sound file reader it links).
const std::initializer_list<const char*> kAudio = {"libQt6Multimedia", "libvelmora_sound", "libpulse", "libsndfile"};
// Qt Charts, the OpenGL widgets it links, and the chart part that brings them.
const std::initializer_list<const char*> kCharts = {"libQt6Charts", "libQt6OpenGL", "libvelmora_charts"};
// Loaded by the first download, with the many libraries it brings.
const std::initializer_list<const char*> kCurl = {"libcurl"};
// Loaded by the first archive and the first signature check of a downloaded program.
const std::initializer_list<const char*> kZipAndCrypto = {"libzip", "libcrypto"};
// Qt's network module, with the Kerberos and proxy libraries it brings: the client speaks to its
// servers and to its own later starts without it.
const std::initializer_list<const char*> kNetwork = {"libQt6Network", "libgssapi_krb5", "libkrb5", "libproxy"};
// The OpenGL drivers behind the dispatch libraries Qt Gui links (software, hardware, and the
// compiler the software driver brings).
const std::initializer_list<const char*> kOpenGlDriver = {"_dri.so", "libGLX_mesa", "libEGL_mesa", "libLLVM",
                                                          "libgallium", "libGLX_nvidia"};

// What the process held at each step.
struct TStep {
    bool reached = false;
    std::set<std::string> webEngine, openGl, audio, curl, charts, network, zipAndCrypto;
    bool sharedContext = false;
};

struct TRun {
    TStep loginDialog, afterLogin, firstWebWindow, institutionStocks;
    bool quoteListBehindTheLoginDialog = false;
    bool statPagesInTheBrowser = false;
    bool institutionChartShown = false;
    int curlLoaded = -1, webEngineLoaded = -1;  // load positions, once the first web window is up
    std::string programFolder;
    std::filesystem::path webFolder;
    QString error;
} run;
int waits_ = 0;  // 5 ms turns spent waiting for the first page's drawing widget
int loginWaits_ = 0;  // 5 ms turns spent waiting for the quote list behind the login dialog

// The position in the process's load order (the dynamic linker's list) of the first library whose
// name holds the part; -1 when none is loaded.
int LoadPosition(const char* part) {
    struct Search {
        const char* part;
        int position = -1, index = 0;
    } search{part};
    dl_iterate_phdr(
        [](dl_phdr_info* info, std::size_t, void* data) {
            auto& s = *static_cast<Search*>(data);
            if (s.position < 0 && info->dlpi_name && std::string(info->dlpi_name).find(s.part) != std::string::npos)
                s.position = s.index;
            ++s.index;
            return 0;
        },
        &search);
    return search.position;
}

TStep Take() {
    return {true, Mapped(kWebEngine), Mapped(kOpenGlDriver), Mapped(kAudio), Mapped(kCurl), Mapped(kCharts),
            Mapped(kNetwork), Mapped(kZipAndCrypto),
            QCoreApplication::testAttribute(Qt::AA_ShareOpenGLContexts) || QOpenGLContext::globalShareContext()};
}

TfrmMain* MainWindowShown() {
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* main = dynamic_cast<TfrmMain*>(widget); main && main->isVisible()) return main;
    return nullptr;
}

// Drives the program from inside its own event loop, as a person would: the login dialog is
// answered with the home page's action switched off, so the login opens no page; then "数据统计"
// opens the first web window, and "机构股票池" the institution stock pool.
void DriveTheProgram() {
    auto* driver = new QTimer(qApp);
    driver->setInterval(5);
    QObject::connect(driver, &QTimer::timeout, driver, [driver] {
        if (!run.loginDialog.reached) {
            auto* dialog = dynamic_cast<TfrmLogin*>(QApplication::activeModalWidget());
            TfrmMain* main = MainWindowShown();
            if (!dialog || !main) return;
            // What the dialog does not need comes once it is up, without a login: the quote list
            // and the instant-message windows.
            const bool quoteList = !main->MdiArea()->subWindowList().isEmpty() && main->showMessageList;
            if (!quoteList && ++loginWaits_ < 4000) return;
            run.quoteListBehindTheLoginDialog = quoteList;
            run.loginDialog = Take();
            // Signing the sample add-ons loads libcrypto into this process: only once the login
            // dialog's libraries are taken, and before the login that may fetch them.
            try {
                sim::WriteSampleWebWindowFiles(run.webFolder);
            } catch (const std::exception& e) {
                run.error = QString::fromStdString(e.what());
            }
            QAction* home = main->Action(QStringLiteral("actIndex"));
            if (!home) run.error = QStringLiteral("no home page action");
            else home->setEnabled(false);  // a disabled action does nothing when triggered
            dialog->LoginButton()->click();
            return;
        }
        TfrmMain* main = MainWindowShown();
        if (!run.afterLogin.reached) {
            if (dynamic_cast<TfrmLogin*>(QApplication::activeModalWidget()) || !main ||
                !common::CreateSetwellCenterObject()->GetOnline())
                return;
            run.afterLogin = Take();
            if (QAction* pages = main->Action(QStringLiteral("actLevel2Stat"))) pages->trigger();
            return;
        }
        // The statistics pages' view, once the engine made its drawing widget (the program must
        // not end under the engine while it makes it).
        auto* window = dynamic_cast<TfrmLevel2Stat*>(GetControlCenter()->Level2StatWindow());
        auto* host = window ? dynamic_cast<TBrowserHost*>(window->Browser().Widget()) : nullptr;
        if (host && host->View() && !host->View()->focusProxy() && ++waits_ < 4000) return;
        run.statPagesInTheBrowser = host && host->View();
        run.firstWebWindow = Take();
        run.curlLoaded = LoadPosition("libcurl");
        run.webEngineLoaded = LoadPosition("libQt6WebEngineCore");
        if (QAction* entry = main->Action(QStringLiteral("actInstitutionStocks"))) entry->trigger();
        const TfrmInstitutionStocks& pool = main->Research().InstitutionStocks();
        // This program has no Qt Charts headers: the chart is known by its class name.
        run.institutionChartShown = pool.isVisible() && pool.ChartWidget()->inherits("QChartView");
        run.institutionStocks = Take();
        run.programFolder = QCoreApplication::applicationDirPath().toStdString();
        driver->stop();
        QCoreApplication::exit(0);
    });
    driver->start();
}

Q_COREAPP_STARTUP_FUNCTION(DriveTheProgram)

TEST(ProgramStartMaps, NoWebEngineNorOpenGlDriverUntilTheFirstWebWindow) {
    QTemporaryDir temp;
    ASSERT_TRUE(temp.isValid());
    const std::filesystem::path root = temp.path().toStdString();
    // The single-instance lock of this test only: the program finds it through the environment, set
    // here before any thread runs and never unset (threads the program starts may outlive it).
    qputenv("TMPDIR", temp.path().toLocal8Bit());
    std::filesystem::create_directories(root / "System");
    run.webFolder = root / "web";
    std::filesystem::create_directories(run.webFolder);
    sim::HttpSimServer http(root / "web");
    sim::SampleMarket sample;
    sim::MarketServer market;
    sim::RegisterMarketHandlers(market, sample);
    std::string hosts;
    for (const char* key : {"AddOnHost", "WebProductHost", "WebInfoHost", "SimTradeHost", "SignOnHost"})
        hosts += std::string(key) + "=" + http.Url("") + "\n";
    shelltest::WriteSimSettings(root, market.Port(), http, {}, hosts);

    const std::string rootText = root.string();
    char name[] = "velmora";
    char option[] = "--root";
    char* argv[] = {name, option, const_cast<char*>(rootText.c_str()), nullptr};
    EXPECT_EQ(RunProgram(3, argv), 0);
    common::CreateSetwellCenterObject()->SetUserNumber(0);

    ASSERT_TRUE(run.error.isEmpty()) << run.error.toStdString();
    ASSERT_TRUE(run.loginDialog.reached);
    EXPECT_EQ(run.loginDialog.webEngine, std::set<std::string>{});
    EXPECT_EQ(run.loginDialog.openGl, std::set<std::string>{});
    EXPECT_EQ(run.loginDialog.audio, std::set<std::string>{});
    EXPECT_FALSE(run.loginDialog.sharedContext);
    EXPECT_EQ(run.loginDialog.curl, std::set<std::string>{});
    EXPECT_EQ(run.loginDialog.charts, std::set<std::string>{});
    EXPECT_EQ(run.loginDialog.network, std::set<std::string>{});
    EXPECT_EQ(run.loginDialog.zipAndCrypto, std::set<std::string>{});
    EXPECT_TRUE(run.quoteListBehindTheLoginDialog);

    ASSERT_TRUE(run.afterLogin.reached) << "the login did not finish";
    EXPECT_EQ(run.afterLogin.webEngine, std::set<std::string>{});
    EXPECT_EQ(run.afterLogin.openGl, std::set<std::string>{});
    EXPECT_EQ(run.afterLogin.audio, std::set<std::string>{});
    EXPECT_FALSE(run.afterLogin.sharedContext);
    EXPECT_EQ(run.afterLogin.charts, std::set<std::string>{});
    // The sample add-ons' signing mapped libcrypto by then: the login dialog's check sees it when there.
    EXPECT_FALSE(run.afterLogin.zipAndCrypto.empty());

    // The statistics pages are a web window: the part and the engine come with it.
    EXPECT_TRUE(run.statPagesInTheBrowser) << TWebPart::Error().toStdString();
    EXPECT_TRUE(TWebPart::Loaded());
    EXPECT_FALSE(run.firstWebWindow.webEngine.empty());
    // The engine writes the environment as it starts; the transfer library reads it as it
    // initialises, on a download worker unless the program did it first: loaded before the engine.
    EXPECT_GE(run.curlLoaded, 0);
    EXPECT_GE(run.webEngineLoaded, 0);
    EXPECT_LT(run.curlLoaded, run.webEngineLoaded) << "the web engine was loaded before the transfer library";

    // The institution stock pool brings the chart part, and Qt Charts with it, from the program's
    // folder.
    EXPECT_TRUE(run.institutionChartShown);
    const std::string part = run.programFolder + "/libvelmora_charts.so";
    EXPECT_EQ(run.institutionStocks.charts.count(part), 1u) << part;
    EXPECT_TRUE(std::any_of(run.institutionStocks.charts.begin(), run.institutionStocks.charts.end(),
                            [](const std::string& file) { return file.find("libQt6Charts") != std::string::npos; }));
}

}  // namespace

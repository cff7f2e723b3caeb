// The shell's tests need one application object for the whole program, offscreen, with the
// window messages delivered through its event loop; on a private desktop where a test to run
// sends keys and clicks as a person does.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMetaObject>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

#include "platform/qt/QtMessageLoop.h"
#include "quote/shell/Application.h"
#include "shell/OnDesktop.h"
#include "support/x11/XKeys.h"

namespace {

std::unique_ptr<xtest::TPrivateDesktop> theDesktop;
std::string theDisplay;
std::filesystem::path theTempFolder;

// A temporary folder of this process's own and a folder first on its search path, set in the
// environment once, before any thread starts: the program's threads (its downloads among them)
// read the environment at any time and may outlive a test, so no test may write it. ctest runs
// each test in a process of its own, so the program's single-instance lock there is that test's.
void SetProcessEnvironment() {
    std::error_code error;
    std::filesystem::path base = std::filesystem::temp_directory_path(error);
    if (error) base = "/tmp";
    std::string pattern = (std::filesystem::absolute(base, error) / "velmora-shell-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) {
        ADD_FAILURE() << "no temporary folder below " << base;
        return;
    }
    theTempFolder = pattern;
    std::filesystem::create_directories(theTempFolder / "bin", error);
    ::setenv("TMPDIR", theTempFolder.c_str(), 1);
    const char* path = std::getenv("PATH");
    const std::string bin = (theTempFolder / "bin").string();
    ::setenv("PATH", path && *path ? (bin + ":" + path).c_str() : bin.c_str(), 1);
    // The offline downloader stand-in's record of its calls.
    ::setenv("VELMORA_OFFLINE_STUB_LOG", (theTempFolder / "offline-stub.log").c_str(), 1);
}

// Whether a test of a suite named "...OnDesktop" is to run in this process.
bool DesktopWanted() {
    const testing::UnitTest& tests = *testing::UnitTest::GetInstance();
    for (int i = 0; i < tests.total_test_suite_count(); ++i) {
        const testing::TestSuite& suite = *tests.GetTestSuite(i);
        if (suite.test_to_run_count() > 0 && std::string(suite.name()).ends_with("OnDesktop")) return true;
    }
    return false;
}

class ShellApplication : public testing::Environment {
public:
    void SetUp() override {
        SetProcessEnvironment();
        if (DesktopWanted()) {
            theDesktop = std::make_unique<xtest::TPrivateDesktop>();
            const std::string failure = theDesktop->Start();
            if (failure.empty()) theDisplay = theDesktop->Display();
            else ADD_FAILURE() << "no private desktop: " << failure;
        }
        if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
        // The home page opens after every login: the web engine headless, as the program sets it up.
        if (!qEnvironmentVariableIsSet("QTWEBENGINE_CHROMIUM_FLAGS"))
            qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--no-sandbox --disable-gpu");
        static int argc = 1;
        static char name[] = "mainwindow_tests";
        static char* argv[] = {name, nullptr};
        app_ = std::make_unique<velmora::TVelmoraApplication>(argc, argv);
        platform::InstallQtMessageLoop();
    }
    // The program's end: its event loop's last step says it quits (the windows kept until then
    // go) and runs the deletions that asked for it, before the application object goes. Without
    // it a kept web window would still hold its page's window when the application destroys every
    // window left, in no order.
    void TearDown() override {
        QMetaObject::invokeMethod(app_.get(), "aboutToQuit", Qt::DirectConnection);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        app_.reset();
        theDesktop.reset();  // after the application: it is the display's client
        std::error_code error;
        if (!theTempFolder.empty()) std::filesystem::remove_all(theTempFolder, error);
    }

private:
    std::unique_ptr<velmora::TVelmoraApplication> app_;
};

testing::Environment* const kShellApplication = testing::AddGlobalTestEnvironment(new ShellApplication);

}  // namespace

const std::string& shelltest::DesktopDisplay() { return theDisplay; }
std::filesystem::path shelltest::FirstOnPath() { return theTempFolder / "bin"; }

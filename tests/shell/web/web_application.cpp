// One application object for the browser tests: offscreen, with the shared GL contexts the web
// engine wants and Chromium's flags for running headless (also as root).
#include <gtest/gtest.h>

#include <QApplication>
#include <memory>

namespace {

class WebApplication : public testing::Environment {
public:
    void SetUp() override {
        if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
        if (!qEnvironmentVariableIsSet("QTWEBENGINE_CHROMIUM_FLAGS"))
            qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--no-sandbox --disable-gpu");
        QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
        static int argc = 1;
        static char name[] = "web-tests";
        static char* argv[] = {name, nullptr};
        app_ = std::make_unique<QApplication>(argc, argv);
    }
    void TearDown() override { app_.reset(); }

private:
    std::unique_ptr<QApplication> app_;
};

testing::Environment* const kWebApplication = testing::AddGlobalTestEnvironment(new WebApplication);

}  // namespace

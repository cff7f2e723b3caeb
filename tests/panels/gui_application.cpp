// Drawing and widget tests need one application object for the whole program, offscreen.
#include <gtest/gtest.h>

#include <QApplication>
#include <memory>

namespace {

class GuiApplication : public testing::Environment {
 public:
  void SetUp() override {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) {
      qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    static int argc = 1;
    static char name[] = "gui-tests";
    static char* argv[] = {name, nullptr};
    app_ = std::make_unique<QApplication>(argc, argv);
  }
  void TearDown() override { app_.reset(); }

 private:
  std::unique_ptr<QApplication> app_;
};

testing::Environment* const kGuiApplication = testing::AddGlobalTestEnvironment(new GuiApplication);

}  // namespace

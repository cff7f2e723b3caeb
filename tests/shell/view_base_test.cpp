// Tests of the view base.
#include <QImage>

#include "platform/WindowMessages.h"
#include "quote/panels/ColorTheme.h"
#include "quote/views/PlaceholderView.h"
#include "common/ClientMessages.h"
#include "shell/ShellFakes.h"

namespace shelltest {
namespace {

constexpr int kTick = 40;  // ms: the refresh interval of these tests

class ViewBaseTest : public CommandHubTest {};

TEST_F(ViewBaseTest, RefreshesAtOnceThenEveryIntervalOnlyWhileActive) {
  CountingView view;
  view.RefreshTimer().setInterval(kTick);
  view.show();
  QTest::qWait(3 * kTick);
  EXPECT_EQ(view.refreshes, 0);  // never while it is not the view on screen

  view.SetViewActive(true);
  EXPECT_EQ(view.refreshes, 1);  // at once, without waiting for the timer
  QTRY_VERIFY_WITH_TIMEOUT(view.refreshes >= 3, 5000);

  view.SetViewActive(false);  // still visible, but in the background
  const int refreshes = view.refreshes;
  QTest::qWait(4 * kTick);
  EXPECT_EQ(view.refreshes, refreshes);
}

TEST_F(ViewBaseTest, MdiActivationStartsAndStopsTheTimer) {
  auto* first = new CountingView();
  auto* second = new CountingView();
  QMdiSubWindow* firstWindow = first->AddToMdiArea(*area_);
  QMdiSubWindow* secondWindow = second->AddToMdiArea(*area_);
  for (QMdiSubWindow* window : {firstWindow, secondWindow}) {
    EXPECT_TRUE(window->windowFlags().testFlag(Qt::FramelessWindowHint));
  }

  area_->setActiveSubWindow(firstWindow);
  EXPECT_TRUE(firstWindow->isMaximized());
  EXPECT_TRUE(first->RefreshTimer().isActive());
  area_->setActiveSubWindow(secondWindow);
  EXPECT_TRUE(secondWindow->isMaximized());
  EXPECT_FALSE(first->RefreshTimer().isActive());
  EXPECT_TRUE(second->RefreshTimer().isActive());
  EXPECT_EQ(first->RefreshTimer().interval(), velmora::TfrmBaseMDI::kRefreshInterval);
}

TEST_F(ViewBaseTest, RefreshMessageRepaintsWithoutRequestsAndTakesTheNewScheme) {
  auto theme = velmora::TColorTheme::Create();
  theme->SelectScheme(0);
  CountingView view;
  view.resize(200, 100);
  view.show();
  QTRY_VERIFY(view.paints > 0);
  EXPECT_EQ(view.Colors(), velmora::TColorTheme::Scheme(0));

  theme->SelectScheme(1);  // the scheme changes while the view is on screen
  EXPECT_EQ(view.Colors(), velmora::TColorTheme::Scheme(0));
  const int paints = view.paints;
  ASSERT_TRUE(platform::PostMessage(view.Handle(), velmora::WM_REFRESH_VIEW));
  QTRY_VERIFY(view.paints > paints);
  EXPECT_EQ(view.refreshes, 0);
  EXPECT_EQ(view.Colors(), velmora::TColorTheme::Scheme(1));
  theme->SelectScheme(0);
}

TEST_F(ViewBaseTest, PlaceholderIsBlackWithItsCaption) {
  velmora::TPlaceholderView view(velmora::ChildWindowCaption(velmora::cwtDeal));
  view.resize(300, 120);
  const QImage image = view.grab().toImage();
  EXPECT_EQ(image.pixelColor(2, 2), QColor(Qt::black));
  int lit = 0;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      if (image.pixelColor(x, y) != QColor(Qt::black)) {
        ++lit;
        EXPECT_NEAR(x, 150, 60);  // the caption sits in the middle
        EXPECT_NEAR(y, 60, 20);
      }
    }
  }
  EXPECT_GT(lit, 20);
}

TEST_F(ViewBaseTest, ClosingAFormMakesTheRootFolderCurrent) {
  std::filesystem::current_path(std::filesystem::temp_directory_path());
  CountingView view;
  view.show();
  view.close();
  EXPECT_EQ(std::filesystem::current_path(), std::filesystem::canonical(root_));
}

// The view's own key handler comes first; what it leaves goes to the command hub.
class KeyKeepingView : public CountingView {
 protected:
  void ViewKeyDown(std::uint16_t& key, common::TShiftState) override {
    if (key == 'X') key = 0;
  }
};

// Stands for the main window, which hands its own keys to the command hub too.
class KeyCountingWindow : public QWidget {
 public:
  int keys = 0;

 protected:
  void keyPressEvent(QKeyEvent*) override { ++keys; }
};

TEST_F(ViewBaseTest, KeysGoToTheCommandHubAfterTheViewsOwnHandler) {
  KeyCountingWindow window;
  auto* viewInWindow = new KeyKeepingView();
  viewInWindow->setParent(&window);
  KeyKeepingView& view = *viewInWindow;
  view.SetKeySink(center_.get());
  bool toggled = false;
  center_->OnToggleBars = [&] { toggled = true; };
  auto wizard = common::CreateHintwispObject();
  center_->AttachHintwisp(wizard);

  QTest::keyClick(&view, Qt::Key_X);  // kept by the view: the wizard does not open
  EXPECT_FALSE(wizard->IsOpen());
  QTest::keyClick(&view, Qt::Key_F11);
  EXPECT_TRUE(toggled);
  EXPECT_TRUE(center_->BarsHidden());
  QTest::keyClick(&view, Qt::Key_6);
  EXPECT_EQ(wizard->Typed(), "6");
  EXPECT_EQ(window.keys, 0);  // no key reaches the command hub twice
}

}  // namespace
}  // namespace shelltest

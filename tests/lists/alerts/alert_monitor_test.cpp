// The alert monitor window, offscreen: timers, the latest-alert bar with its sound and auto-show,
// tabs, the bar click, the detail panel, keys, double clicks, docking, the options dialog.
#include <gtest/gtest.h>

#include <QScrollBar>
#include <QApplication>
#include <QCheckBox>
#include <QFrame>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QTreeView>
#include <fstream>
#include <sstream>

#include "lists/alerts/FakeAlertLists.h"
#include "outside/TempRoot.h"
#include "quote/hub/store/UserProfile.h"
#include "quote/lists/alerts/AlertListModel.h"
#include "quote/lists/alerts/AlertMonitor.h"
#include "quote/lists/alerts/AlertSettingsDialog.h"

namespace {

using namespace velmora;
using alerttest::Alert;

// Drives the alert monitor window against fakes. The fixture hands the window a set of links: the
// lists and the key sink are objects of the fixture, and requests, sounds, auto-shows and
// selections end up in counters or vectors that the tests read. Alerts put into the lists reach
// the window when it merges; the merge updates the bar, and the tabs, Show All or a bar click fill
// the list. The tests call the timers' work directly, so none of them waits for an interval.
// KeyRecorder keeps the keys it is given, in order, and leaves them unchanged.
class KeyRecorder : public IKeySink {
public:
    void HandleKeyDown(std::uint16_t& key, common::TShiftState) override { keys.push_back(key); }
    std::vector<std::uint16_t> keys;
};

// The window's links point back into this fixture, so the window must go before the members they
// use. TearDown resets it explicitly, and as the last member it would also be destroyed first.
class AlertMonitorTest : public TempRootTest {
protected:
    void SetUp() override {
        TempRootTest::SetUp();
        // Four unusual alerts, one minute apart and each of another type and security, so a filter
        // or a sort can be told from its row count or its first row.
        lists_.unusual = {Alert(93000, 5, 10, "line one\nline two"), Alert(93100, 6, 1), Alert(93200, 7, 6),
                          Alert(93300, 8, 3)};
        main_.setGeometry(100, 50, 800, 600);
        main_.show();
        TAlertMonitorLinks links;
        links.lists = &lists_;
        links.requestAlerts = [this] { ++requests_; };
        links.lookup = alerttest::Lookup;
        // Both switches are read through the link when they are needed, so a test can flip the
        // members while the window exists.
        links.soundOn = [this] { return soundOn_; };
        links.autoShowOn = [this] { return autoShowOn_; };
        links.playSound = [this] { ++plays_; };
        // Counts the call without showing the window, so a hidden monitor stays hidden in the
        // tests.
        links.showMonitor = [this] { ++autoShows_; };
        links.selectSecurity = [this](std::int64_t code) { selected_.push_back(code); };
        links.mainWindow = [this] { return &main_; };
        links.keys = &keys_;
        monitor_ = std::make_unique<TfrmAdvStocks>(std::move(links));
    }
    void TearDown() override {
        // Before the base class's teardown, so the window is gone by the time that runs.
        monitor_.reset();
        TempRootTest::TearDown();
    }
    // For tests that depend on keyboard focus, which a widget gets only in an active window. A
    // failed ASSERT leaves just this helper, and the calling test goes on.
    void ShowActive() {
        monitor_->show();
        monitor_->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(monitor_.get()));
    }
    QString BarText(int i) const { return monitor_->BarLabel(i)->text(); }
    int Rows() const { return monitor_->Model().rowCount(); }

    alerttest::FakeAlertLists lists_;
    QWidget main_;
    KeyRecorder keys_;
    int requests_ = 0, plays_ = 0, autoShows_ = 0;
    bool soundOn_ = true, autoShowOn_ = true;
    std::vector<std::int64_t> selected_;
    std::unique_ptr<TfrmAdvStocks> monitor_;
};

TEST_F(AlertMonitorTest, ShowingRequestsMergesAndRunsTheTimersUntilClosed) {
    struct Timer {
        // A reference, because a QTimer can't be copied and the test needs the window's own
        // timers.
        QTimer& timer;
        int interval;
        bool atCreation;
    };
    // Three timers run from creation; the merge timer starts with the first show.
    const Timer timers[] = {{monitor_->RequestTimer(), 15000, true},
                            {monitor_->MergeTimer(), 15000, false},
                            {monitor_->HintTimer(), 500, true},
                            {monitor_->TabTimer(), 15000, true}};
    for (const Timer& t : timers) {
        EXPECT_EQ(t.timer.interval(), t.interval);
        EXPECT_EQ(t.timer.isActive(), t.atCreation);
    }
    EXPECT_EQ(BarText(0), "--:--");
    EXPECT_EQ(BarText(2), "------");
    monitor_->RequestAlerts();
    EXPECT_EQ(requests_, 0);  // hidden: no requests

    monitor_->show();
    EXPECT_EQ(requests_, 1);
    // Showing merges at once: 09:33 is the greatest time in the lists, so the bar already has S8.
    EXPECT_EQ(BarText(0), "09:33");
    EXPECT_EQ(BarText(1), "S8");
    EXPECT_EQ(BarText(2), "600008");
    EXPECT_EQ(BarText(3), QString::fromUtf8("个性强弱"));
    EXPECT_EQ(Rows(), 0);  // showing does not fill the list
    for (const Timer& t : timers) EXPECT_TRUE(t.timer.isActive());

    // Closing stops all four timers, including the three that ran before the window was first
    // shown.
    QTest::mouseClick(monitor_->CloseButton(), Qt::LeftButton);
    EXPECT_FALSE(monitor_->isVisible());
    for (const Timer& t : timers) EXPECT_FALSE(t.timer.isActive());
}

TEST_F(AlertMonitorTest, HiddenItKeepsMergingSoundingAndShowsItselfForANewSecurity) {
    monitor_->show();
    EXPECT_EQ(plays_, 1);  // the first alert of a security in the bar
    monitor_->hide();      // as another view's activation hides it
    monitor_->RequestAlerts();
    // Still the one request made by showing: a hidden window merges but doesn't ask for alerts.
    EXPECT_EQ(requests_, 1);

    struct Step {
        const char* name;
        velmora::TAlertStock alert;
        bool soundOn, autoShowOn;
        int plays, autoShows;
        const char* barTime;
    };
    // The counts are running totals that start from the one sound played on showing. Sound and
    // auto-show both need a new security in the bar, and each has its own switch: with the sound
    // off, plays stays at 2 while autoShows goes to 2, and the last step is the reverse.
    const Step steps[] = {
        {"another security", Alert(93400, 9, 1), true, true, 2, 1, "09:34"},
        {"the same security: no sound", Alert(93500, 9, 2), true, true, 2, 1, "09:35"},
        {"the same time: the bar keeps its alert", Alert(93500, 10, 2), true, true, 2, 1, "09:35"},
        {"sound off", Alert(93600, 11, 1), false, true, 2, 2, "09:36"},
        {"auto-show off", Alert(93700, 12, 1), true, false, 3, 2, "09:37"},
    };
    for (const Step& s : steps) {
        // Set before the merge, which is when the switches take effect.
        soundOn_ = s.soundOn;
        autoShowOn_ = s.autoShowOn;
        lists_.Append(s.alert);
        monitor_->MergeAlerts();  // the merge timer's work
        EXPECT_EQ(plays_, s.plays) << s.name;
        EXPECT_EQ(autoShows_, s.autoShows) << s.name;
        EXPECT_EQ(BarText(0), s.barTime) << s.name;
    }
}

TEST_F(AlertMonitorTest, TabsListTheirTypesAndShowAllListsEverything) {
    lists_.attack = {Alert(92000, 4, 2)};
    monitor_->show();
    EXPECT_TRUE(monitor_->TabImage(2)->isHidden());
    EXPECT_TRUE(monitor_->TabImage(3)->isHidden());
    struct Case {
        int tab;
        int rows;
    };
    // Tab 1 lists one row, the unusual alert of type 1; the attack alert of type 2 stays out.
    for (const Case c : {Case{0, 1}, Case{1, 1}, Case{2, 1}, Case{3, 0}, Case{4, 1}}) {
        monitor_->ClickTab(c.tab);
        EXPECT_EQ(Rows(), c.rows) << c.tab;
    }
    QTest::mouseClick(monitor_->TabLabel(0), Qt::LeftButton);
    EXPECT_EQ(monitor_->CurrentTab(), 0);
    EXPECT_EQ(monitor_->Model().AlertAt(0), 1u);  // the type-10 alert, after the attack list's
    QTest::mouseClick(monitor_->ShowAllButton(), Qt::LeftButton);
    // -1 stands for no tab, the state after Show All.
    EXPECT_EQ(monitor_->CurrentTab(), -1);
    // The four unusual alerts and the one from the attack list.
    EXPECT_EQ(Rows(), 5);
    EXPECT_EQ(monitor_->List()->currentIndex().row(), 0);
}

TEST_F(AlertMonitorTest, TheBarClickFocusesTheRowOfTheBarsSecurityAndShowsItsText) {
    // The unknown security (greatest inner code) is the latest; its code "--" sorts first.
    lists_.unusual = {Alert(93000, 5, 10, "line one\nline two"), Alert(93000, 5000, 1, "unknown")};
    // The detail panel depends on the list having the focus, so the window has to be active.
    ShowActive();
    EXPECT_EQ(BarText(2), "--");
    QTest::mouseClick(monitor_->BarCover(), Qt::LeftButton);
    EXPECT_EQ(monitor_->CurrentTab(), -1);
    ASSERT_EQ(Rows(), 2);
    EXPECT_EQ(monitor_->List()->currentIndex().row(), 0);
    EXPECT_TRUE(monitor_->DetailPanel()->isVisibleTo(monitor_.get()));
    EXPECT_EQ(monitor_->DetailName()->text(), "-- --");

    // The hint timer follows the focused row; the panel hides when the list loses the focus.
    monitor_->List()->setCurrentIndex(monitor_->Model().index(1, 0));
    // Called directly in place of waiting for the 500 ms hint timer.
    monitor_->RefreshDetail();
    EXPECT_EQ(monitor_->DetailName()->text(), "S5 600005");
    // The indent of two spaces is put before every line of the text, not just the first.
    EXPECT_EQ(monitor_->DetailText()->text(), "  line one\n  line two");
    // Takes the focus from the list, so the next refresh has to hide the panel.
    monitor_->ShowAllButton()->setFocus();
    monitor_->RefreshDetail();
    EXPECT_FALSE(monitor_->DetailPanel()->isVisibleTo(monitor_.get()));

    // With no alerts the bar click lists nothing and ends.
    lists_.Reload({}, {});
    // Nothing merges between the reload and this call, so the click itself has to pick up the
    // emptied lists.
    monitor_->ClickBar();
    EXPECT_EQ(Rows(), 0);
}

TEST_F(AlertMonitorTest, TheTabTimerRefillsAndKeepsTheFocusedRow) {
    ShowActive();
    monitor_->ShowAll();
    monitor_->List()->setCurrentIndex(monitor_->Model().index(2, 0));
    // At 09:40 the new alert sorts behind the one at 09:31, so row 0 is the same alert before and
    // after the refill.
    lists_.Append(Alert(94000, 9, 1));
    monitor_->ClickTab(1);
    monitor_->List()->setCurrentIndex(monitor_->Model().index(0, 0));
    monitor_->RefreshTab();
    EXPECT_EQ(Rows(), 2);  // types 1, 2, 7, 8, 9 with the new alert
    EXPECT_EQ(monitor_->List()->currentIndex().row(), 0);
}

TEST_F(AlertMonitorTest, KeysButThePagingKeysGoToTheCommandHubAndADoubleClickSelectsAKnownSecurity) {
    // Added before the window is shown, so the merge on showing takes it in. Its time, 09:34, puts
    // it in the last row.
    lists_.unusual.push_back(Alert(93400, 5000, 1));
    ShowActive();
    monitor_->ShowAll();
    QTest::keyClick(monitor_->List(), Qt::Key_6);
    QTest::keyClick(monitor_->List(), Qt::Key_Down);
    QTest::keyClick(monitor_->List(), Qt::Key_PageDown);
    QTest::keyClick(monitor_->List(), Qt::Key_F5);
    // The digit arrives as its character code and F5 as the virtual key code 0x74. Down and
    // PageDown stay with the list, which needs them for moving and paging.
    EXPECT_EQ(keys_.keys, (std::vector<std::uint16_t>{'6', 0x74}));

    QTreeView* list = monitor_->List();
    const auto doubleClick = [&](int row) {
        // visualRect gives viewport coordinates, so the clicks go to the viewport and not to the
        // tree view around it.
        const QRect cell = list->visualRect(monitor_->Model().index(row, 1));
        // A real double click begins with an ordinary click, so one is sent first.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, cell.center());
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, cell.center());
    };
    doubleClick(0);  // 09:30, a known security
    const std::int64_t first = static_cast<std::int64_t>(monitor_->Book().Alerts()[monitor_->Model().AlertAt(0)].innerCode);
    doubleClick(Rows() - 1);
    const std::int64_t last = monitor_->Book().Alerts()[monitor_->Model().AlertAt(Rows() - 1)].innerCode;
    EXPECT_EQ(first, 5);
    EXPECT_EQ(last, 5000);
    EXPECT_EQ(selected_, (std::vector<std::int64_t>{5}));  // the unknown one selects nothing
}

TEST_F(AlertMonitorTest, DockingFollowsTheMainWindowAndRefusesResizing) {
    monitor_->show();
    const QRect main = main_.frameGeometry();
    QTest::mouseClick(monitor_->DockButton(), Qt::LeftButton);
    EXPECT_TRUE(monitor_->IsDocking());
    // The monitor starts 80 below the top of the main frame and is 125 shorter, so it ends 45
    // above the bottom. For a frame at 100, 50 that is 600 high, this means left 104, top 130 and
    // height 475.
    EXPECT_EQ(monitor_->geometry(), QRect(main.left() + 4, main.top() + 80, 80, main.height() - 125));
    // An equal minimum and maximum size is what keeps the user from resizing the docked window.
    EXPECT_EQ(monitor_->minimumSize(), monitor_->maximumSize());

    // The test only moves and resizes the main window; the docked monitor has to follow by itself.
    main_.setGeometry(150, 70, 900, 700);
    const QRect moved = main_.frameGeometry();
    EXPECT_EQ(monitor_->geometry(), QRect(moved.left() + 4, moved.top() + 80, 80, moved.height() - 125));

    monitor_->ToggleDocking();
    EXPECT_FALSE(monitor_->IsDocking());
    // Floating again, it is placed relative to where the main window is now, not where it was when
    // docking began.
    EXPECT_EQ(monitor_->pos(), QPoint(moved.left() + 200, moved.top() + 78));
    EXPECT_EQ(monitor_->width(), 300);
    EXPECT_NE(monitor_->minimumSize(), monitor_->maximumSize());
    // moved is a copy taken earlier, so the expected position below stays the same while the main
    // window goes elsewhere.
    main_.move(10, 10);
    EXPECT_EQ(monitor_->pos(), QPoint(moved.left() + 200, moved.top() + 78));  // floating: it stays
}

TEST_F(AlertMonitorTest, TheWindowShowsItsFrameTheBlackListAndTheTypeColours) {
    lists_.attack = {Alert(92500, 9, 2, "attack")};
    monitor_->show();
    monitor_->ShowAll();
    QCoreApplication::processEvents();  // the bar's labels take their new widths
    const QImage image = monitor_->grab().toImage();
    // The picture is saved only when this variable names a folder; otherwise the test writes no
    // image.
    if (const QByteArray folder = qgetenv("VELMORA_PICTURES_DIR"); !folder.isEmpty()) {
        EXPECT_TRUE(image.save(folder + "/alert-monitor.png"));
    }
    // Two pixels in is inside the left edge of the frame, and half the height keeps clear of the
    // corners.
    EXPECT_EQ(image.pixelColor(2, image.height() / 2), QColor(0x04, 0xBE, 0xD5));  // the 5-pixel frame
    QTreeView* list = monitor_->List();
    // The picture uses the window's coordinates and visualRect the viewport's, so the cells below
    // are shifted by this offset.
    const QPoint listTopLeft = list->viewport()->mapTo(monitor_.get(), QPoint(0, 0));
    const QRect lastRow = list->visualRect(monitor_->Model().index(Rows() - 1, 0));
    // A point under the last row shows the list's own background and not that of a row.
    const QPoint below = listTopLeft + QPoint(5, lastRow.bottom() + 20);
    EXPECT_EQ(image.pixelColor(below), QColor(Qt::black));
    // The type cells of the rows below the selected first one in their types' colours: fuchsia for
    // the call auction (09:30), aqua for a research report (09:32).
    const auto typeCellHas = [&](int row, auto matches) {
        // One matching pixel is enough, since the letters cover only part of the cell. The wide
        // colour limits below allow for smoothed edges.
        const QRect cell = list->visualRect(monitor_->Model().index(row, int(TAlertColumn::Type))).translated(listTopLeft);
        for (int x = cell.left(); x <= cell.right() && x < image.width(); ++x)
            for (int y = cell.top(); y <= cell.bottom(); ++y)
                if (matches(image.pixelColor(x, y))) return true;
        return false;
    };
    EXPECT_TRUE(typeCellHas(1, [](QColor c) { return c.red() > 200 && c.green() < 80 && c.blue() > 200; }));
    EXPECT_TRUE(typeCellHas(3, [](QColor c) { return c.red() < 80 && c.green() > 200 && c.blue() > 200; }));

    // Readable at its width: every column shows its widest text whole, with no sideways bar.
    EXPECT_FALSE(list->horizontalScrollBar()->isVisible());
    const QFontMetrics metrics(list->font());
    // The name column, 1, is left out here; the next test measures it.
    for (const auto& [column, widest] : {std::pair{0, QStringLiteral("09:30")}, std::pair{2, QStringLiteral("600000")},
                                         std::pair{3, QStringLiteral("集合竞价异动")}}) {
        SCOPED_TRACE(column);
        EXPECT_GE(list->columnWidth(column), metrics.horizontalAdvance(widest) + 4);
    }
    int shown = 0;
    for (int column = 0; column < 4; ++column) shown += list->columnWidth(column);
    // The four columns together must fit the viewport, otherwise the list would need to scroll
    // sideways.
    EXPECT_LE(shown, list->viewport()->width());
}

// A security's name of four characters reads whole in the list beside its scroll bar, at the
// width the monitor opens with and at the width it floats with again after docking.
TEST_F(AlertMonitorTest, ANameOfFourCharactersReadsWholeBesideTheScrollBar) {
    // Forty more rows overflow the list and bring up its scroll bar. The codes go round 5 to 8, so
    // every row has a known name.
    for (int i = 0; i < 40; ++i) lists_.unusual.push_back(Alert(94000 + i, 5 + i % 4, 1));
    monitor_->show();
    monitor_->ShowAll();
    QCoreApplication::processEvents();
    QTreeView* list = monitor_->List();
    // Without the scroll bar the viewport would be wider and the width check would prove too
    // little, so the test stops here.
    ASSERT_TRUE(list->verticalScrollBar()->isVisible());
    const int needed = QFontMetrics(list->font()).horizontalAdvance(QString::fromUtf8("澜泰银行")) + 4;
    EXPECT_GE(list->columnWidth(1), needed);
    // Docks and floats again: the docked width of 80 squeezes the list, and the name column has to
    // get its full width back.
    monitor_->ToggleDocking();
    monitor_->ToggleDocking();
    QCoreApplication::processEvents();
    EXPECT_FALSE(monitor_->IsDocking());
    EXPECT_GE(list->columnWidth(1), needed);
}

TEST_F(AlertMonitorTest, TheOptionsDialogStoresBothSwitchesOnlyWithOk) {
    // Reads the file afresh at each call, so the result is what is on disk at that moment.
    const auto profileText = [] {
        std::ifstream in(TUserProfile().File());
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    };
    {
        TfrmAdvStockSetting dialog;
        dialog.show();
        EXPECT_EQ(dialog.windowTitle(), QString::fromUtf8("异动出击设置"));
        EXPECT_FALSE(dialog.SoundBox()->isChecked());
        dialog.SoundBox()->setChecked(true);
        dialog.AutoShowBox()->setChecked(true);
        // Both boxes are ticked by now, so a Cancel that stored anything would show in the check
        // that follows.
        QTest::mouseClick(dialog.CancelButton(), Qt::LeftButton);
    }
    // A new profile object answers each question, so no value is carried over from an object used
    // earlier.
    EXPECT_FALSE(TUserProfile().GetAdvStockSound());
    {
        TfrmAdvStockSetting dialog;
        dialog.show();
        dialog.SoundBox()->setChecked(true);
        dialog.AutoShowBox()->setChecked(true);
        QTest::mouseClick(dialog.OkButton(), Qt::LeftButton);
    }
    EXPECT_TRUE(TUserProfile().GetAdvStockSound());
    EXPECT_TRUE(TUserProfile().GetAdvStockAutoShowForm());
    // The getters could agree with the dialog under any key name; the raw text fixes the section
    // and the keys in the file.
    const std::string text = profileText();
    EXPECT_NE(text.find("[AdvStockSetting]"), std::string::npos) << text;
    EXPECT_NE(text.find("Sound=1"), std::string::npos) << text;
    EXPECT_NE(text.find("AutoShowForm=1"), std::string::npos) << text;
    // A dialog opened later has to start from the stored values.
    TfrmAdvStockSetting again;
    again.show();
    EXPECT_TRUE(again.SoundBox()->isChecked());
}

}  // namespace

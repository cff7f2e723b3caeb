// The program started as main() starts it, offscreen, against the simulated market server and the
// HTTP data server serving the sample market's info files: after the login the messages, the news
// and the current security's info mines arrive, the status line shows the counters and the
// headline, new messages pop up and the message area opens the message list.
#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QSet>
#include <QTest>
#include <QTabBar>
#include <QTextBrowser>
#include <QTimer>
#include <QTreeWidget>
#include <algorithm>
#include <fstream>

#include "common/SetwellCenter.h"
#include "platform/GbText.h"
#include "quote/hub/DataCenter.h"
#include "quote/hub/info/InfoService.h"
#include "quote/hub/quotes/QuoteService.h"
#include "quote/hub/store/UserProfile.h"
#include "quote/shell/ControlCenter.h"
#include "quote/shell/InstantMessageWindows.h"
#include "quote/shell/LoginDialog.h"
#include "quote/shell/ProgramStart.h"
#include "quote/shell/info/MessageList.h"
#include "quote/shell/info/NewsInfoWindow.h"
#include "quote/shell/info/MessageNotifier.h"
#include "support/ServedHeadline.h"
#include "support/x11/XKeys.h"
#include "shell/OnDesktop.h"
#include "shell/ProgramAgainstSimulatorsTest.h"
#include "shell/ProgramOnSimulators.h"
#include "shell/ShellTestSupport.h"
#include "tools/sim/MarketHandlers.h"
#include "tools/sim/MarketServer.h"
#include "tools/sim/http/HttpSimServer.h"
#include "tools/sim/http/SampleInfoFiles.h"

namespace {

using namespace velmora;
using namespace std::chrono_literals;

// The message notifiers the main window has up.
// The message notifiers on the screen (windows of their own).
QList<TFormPopup*> Notifiers(TfrmMain&) {
    QList<TFormPopup*> notifiers;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* notifier = dynamic_cast<TFormPopup*>(widget)) notifiers << notifier;
    return notifiers;
}

class ProgramInfoAgainstSimulator : public shelltest::ProgramAgainstSimulatorsTest {
protected:
    void WriteFiles() override { files_ = sim::WriteSampleInfoFiles(sample_, root_ / "web"); }

    // Starts the program as main() does and logs in with the configured account.
    void StartAndLogIn() {
        shelltest::WriteSimSettings(root_, market_.Port(), *http_, "NewsMinePath=" + http_->Url("/NewsMine/") + "\n",
                                    "AddOnHost=" + http_->Url("") + "\nWebProductHost=" + http_->Url("") + "\n");
        ASSERT_NO_FATAL_FAILURE(StartProgram());
        ASSERT_TRUE(common::CreateSetwellCenterObject()->GetOnline());
    }

    // The status line's second row as the user sees it, at a desktop's width.
    QImage StatusLine(TfrmMain& window) {
        window.setWindowState(Qt::WindowNoState);
        window.setGeometry(0, 0, 1280, 720);
        EXPECT_TRUE(shelltest::ProcessUntil([&] { return window.StatusArea()->width() == 1280; }));
        const QImage grab = window.grab().toImage();
        return grab.copy(QRect(window.StatusArea()->mapTo(&window, QPoint(0, 0)), window.StatusArea()->size()))
            .convertToFormat(QImage::Format_RGB32);
    }
    // The message counters of a status line fed with `counts`, drawn alone.
    QImage CountersDrawn(TMessageCounts counts, int width) {
        QImage image(width, TfrmMain::kStatusHeight, QImage::Format_RGB32);
        TCanvas canvas;
        TCanvasScope scope(canvas, image);
        TStatusFeed feed;
        feed.messages = [counts] { return counts; };
        TStatusBar bar(canvas, platform::kNoWindow, {}, feed, common::CreateSetwellCenterObject());
        bar.SetBounds(TRect{0, 0, width, TfrmMain::kStatusHeight});
        bar.Paint(true);
        return image.convertToFormat(QImage::Format_RGB32);
    }

    sim::SampleInfoFiles files_;
};

TEST_F(ProgramInfoAgainstSimulator, MessagesNewsAndInfoMinesArriveAfterTheLogin) {
    // The user has switched the exchange-information markers on for the K-line chart.
    {
        TUserProfile profile;
        profile.SetShowNewsMine(true);
        profile.SetShowHisJRTS(true);
    }
    StartAndLogIn();
    TfrmMain& window = *program_->MainWindow();
    TDataCenter& hub = *GetDataCenter();

    // Today's messages and all messages arrive; each new one pops up a notifier of its own: closing
    // one never uncovers a copy of the same message beneath it.
    ASSERT_TRUE(shelltest::ProcessUntil([&] {
        return hub.Info().MessageCount() == files_.todayMessages && hub.Info().AllMessages().Count() == files_.allMessages;
    }));
    ASSERT_TRUE(shelltest::ProcessUntil(
        [&] { return Notifiers(window).size() == files_.todayMessages; }));
    QStringList shown, today;
    for (TFormPopup* notifier : Notifiers(window)) {
        EXPECT_TRUE(notifier->isVisible());
        shown << notifier->TitleLabel()->text();
    }
    for (const TJSXXInfo& m : hub.Info().TodayMessageList().messages) today << QString::fromStdString(platform::GbToUtf8(m.title));
    shown.sort(), today.sort();
    EXPECT_EQ(shown, today);
    // The closing comment on the composites' day (its words follow the day) among them.
    EXPECT_TRUE(today.filter(QStringLiteral("收盘点评：沪指")).size() == 1) << today.join(' ').toStdString();
    shelltest::SavePicture(Notifiers(window).front()->grab().toImage(), "message-notifier.png");
    EXPECT_EQ(hub.Info().UnreadMessageCount(), files_.todayMessages);
    // Risen from the screen's bottom, the notifiers stop above the status line, which stays seen.
    const QRect statusLine(window.StatusArea()->mapToGlobal(QPoint(0, 0)), window.StatusArea()->size());
    ASSERT_TRUE(window.StatusArea()->isVisible());
    for (TFormPopup* notifier : Notifiers(window)) {
        EXPECT_TRUE(shelltest::ProcessUntil([&] { return notifier->frameGeometry().bottom() < statusLine.top(); }, 5000))
            << notifier->frameGeometry().bottom() << " " << statusLine.top();
        EXPECT_LT(notifier->frameGeometry().left(), statusLine.right());  // over its right end, were it lower
        EXPECT_FALSE(notifier->frameGeometry().intersects(statusLine));
    }
    // In place, they wake the program no more.
    QList<TPopupMsg*> movers;
    for (QObject* child : window.children())
        if (auto* mover = dynamic_cast<TPopupMsg*>(child)) movers << mover;
    ASSERT_EQ(movers.size(), Notifiers(window).size());
    for (TPopupMsg* mover : movers) EXPECT_TRUE(shelltest::ProcessUntil([&] { return !mover->Ticking(); }, 5000));

    // The current security's info mines: the exchange information of the Shanghai composite.
    ASSERT_TRUE(shelltest::ProcessUntil([&] { return hub.Info().HasInfoMineCategory(6, kShanghaiComposite); }));
    EXPECT_EQ(http_->RequestsFor("/NewsMineA/JRTS/1A0001.dat").size(), 1u);
    EXPECT_TRUE(http_->RequestsFor("/NewsMineA/YZBW/1A0001.dat").empty());

    // The headlines reach the broadcast line.
    ASSERT_TRUE(shelltest::ProcessUntil([&] { return hub.Info().NewsHeadlines().size() == std::size_t(files_.headlines); }));
    window.StatusBar().Broadcast().Reload();  // instead of waiting for the welcome text to scroll away
    EXPECT_EQ(window.StatusBar().Broadcast().Text(),
              QString::fromStdString(testsupport::ShownFirstHeadline(files_)));

    // The counters as the user sees them: those of a status line fed with 3 unread of 3.
    const QImage status = StatusLine(window);
    const int w = status.width();
    const QRect counters(w - 170, 21, 32, 18);
    EXPECT_EQ(status.copy(counters), CountersDrawn({files_.todayMessages, files_.todayMessages}, w).copy(counters));
    EXPECT_NE(status.copy(counters), CountersDrawn({0, 0}, w).copy(counters));

    // A click on the message area opens the list (today's, then the rest of all, each message
    // once); the first message is shown and read.
    QTest::mouseClick(window.StatusArea(), Qt::LeftButton, {}, QPoint(w - 160, 30));
    TFrmJSXX* list = nullptr;
    for (QWidget* child : window.findChildren<QWidget*>())
        if (auto* found = dynamic_cast<TFrmJSXX*>(child)) list = found;
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(shelltest::ProcessUntil([&] { return list->isVisible(); }));
    // It opens inside the main window's work area, over no menu and no tool bar.
    const QRect workArea(window.centralWidget()->mapToGlobal(QPoint(0, 0)), window.centralWidget()->size());
    EXPECT_TRUE(workArea.contains(list->frameGeometry().topLeft()))
        << list->frameGeometry().x() << "," << list->frameGeometry().y();
    ASSERT_EQ(list->List()->topLevelItemCount(), files_.allMessages);  // the whole list holds today's
    QSet<QString> rows;
    for (int i = 0; i < list->List()->topLevelItemCount(); ++i)
        rows.insert(list->List()->topLevelItem(i)->text(0) + list->List()->topLevelItem(i)->text(1));
    EXPECT_EQ(rows.size(), files_.allMessages);
    EXPECT_EQ(list->Text()->toPlainText(), QString::fromStdString(files_.firstMessageText));
    EXPECT_EQ(hub.Info().UnreadMessageCount(), files_.todayMessages - 1);
    // The counters drawn: today's messages, the one shown read.
    const TMessageCounts read{files_.todayMessages - 1, files_.todayMessages};
    EXPECT_TRUE(shelltest::ProcessUntil([&] { return StatusLine(window).copy(counters) == CountersDrawn(read, w).copy(counters); }));
    shelltest::SavePicture(list->grab().toImage(), "message-list.png");
    list->close();
}

TEST_F(ProgramInfoAgainstSimulator, TheMessageTimerPollsTheStampThroughTheHub) {
    StartAndLogIn();
    TfrmMain& window = *program_->MainWindow();
    TDataCenter& hub = *GetDataCenter();
    ASSERT_TRUE(shelltest::ProcessUntil([&] { return hub.Info().MessageCount() == files_.todayMessages; }));
    // The hooks are the program's own; the test only shortens the 30-second period.
    ASSERT_TRUE(window.messagesChanged);
    ASSERT_TRUE(window.requestMessageUpdate);
    EXPECT_TRUE(window.messagesChanged());  // no stamp fetched yet
    window.MessageTimer().setInterval(50);
    window.MessageTimer().start();
    ASSERT_TRUE(shelltest::ProcessUntil([&] { return !http_->RequestsFor("/181update.txt").empty(); }));
    // The stamp was new: the lists were fetched again with it. The next stamp is the same.
    ASSERT_TRUE(shelltest::ProcessUntil([&] { return http_->RequestsFor("/181update.txt").size() >= 2; }));
    EXPECT_TRUE(shelltest::ProcessUntil([&] { return http_->RequestsFor("/181TodayjsxxList.dat").size() >= 2; }));
    ASSERT_TRUE(shelltest::ProcessUntil([&] { return !hub.Info().MessagesChanged(); }));

    // A new message on the server: the stamp moves, the lists follow, the notifier shows it.
    window.MessageTimer().stop();
    const qsizetype notifiers = Notifiers(window).size();
    {
        TJSXX today;
        ASSERT_TRUE(TJSXXFile::LoadFromFile(root_ / "web/181TodayjsxxList.dat", today));
        today.messages.push_back({99, platform::Utf8ToGb("临时停牌公告"), "", today.messages.back().dateTime, 0});
        ASSERT_TRUE(TJSXXFile::SaveToFile(root_ / "web/181TodayjsxxList.dat", today));
        std::ofstream(root_ / "web/181update.txt") << "2099-01-01 00:00:00\r\n";
    }
    window.MessageTimer().start();
    ASSERT_TRUE(shelltest::ProcessUntil([&] { return hub.Info().MessageCount() == files_.todayMessages + 1; }));
    ASSERT_TRUE(shelltest::ProcessUntil(
        [&] { return Notifiers(window).size() == notifiers + 1; }));
    EXPECT_EQ(hub.Info().NewestMessage().id, 99);
    window.MessageTimer().stop();
}

TEST_F(ProgramInfoAgainstSimulator, TheInfoMineWindowListsTheHubsEntriesOfTheClickedCategory) {
    {  // the exchange-information markers are on
        TUserProfile profile;
        profile.SetShowNewsMine(true);
        profile.SetShowHisJRTS(true);
    }
    StartAndLogIn();
    TfrmMain& window = *program_->MainWindow();
    TDataCenter& hub = *GetDataCenter();
    ASSERT_TRUE(shelltest::ProcessUntil([&] { return hub.Info().HasInfoMineCategory(6, kShanghaiComposite); }));
    ASSERT_TRUE(GetControlCenter()->Services().showNewsInfo);
    GetControlCenter()->Services().showNewsInfo(kShanghaiComposite, 0, 19000101, 20991231);
    TFrmNewsInfo* info = nullptr;
    for (QWidget* child : window.findChildren<QWidget*>())
        if (auto* found = dynamic_cast<TFrmNewsInfo*>(child)) info = found;
    ASSERT_NE(info, nullptr);
    EXPECT_TRUE(info->isVisible());
    ASSERT_EQ(info->Tabs()->count(), 3);  // an index's tabs
    EXPECT_EQ(info->Tabs()->tabData(info->Tabs()->currentIndex()).toInt(), 6);
    TIndexData composite;
    hub.Quotes().GetIndexData(0, composite, kShanghaiComposite);
    int held = 0;
    for (const auto& entry : composite.newsMineIndex.entries) held += entry.category == 6 && !entry.address.empty();
    ASSERT_GT(held, 0);
    ASSERT_EQ(info->List()->topLevelItemCount(), held);
    EXPECT_TRUE(info->List()->currentItem()->text(1).contains(QStringLiteral("交易所信息第")));
    info->close();
}

TEST_F(ProgramInfoAgainstSimulator, AClickOnANotifierOpensTheListAtItsMessage) {
    StartAndLogIn();
    TfrmMain& window = *program_->MainWindow();
    ASSERT_TRUE(shelltest::ProcessUntil([&] { return !Notifiers(window).isEmpty(); }));
    TFormPopup* notifier = Notifiers(window).front();
    const std::int32_t id = notifier->Message().id;
    QTest::mouseClick(notifier->TitleLabel(), Qt::LeftButton);
    EXPECT_FALSE(notifier->isVisible());
    TFrmJSXX* list = nullptr;
    for (QWidget* child : window.findChildren<QWidget*>())
        if (auto* found = dynamic_cast<TFrmJSXX*>(child)) list = found;
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(list->isVisible());
    EXPECT_EQ(list->CurrentMessage(), id);
    ASSERT_NE(list->List()->currentItem(), nullptr);
    EXPECT_EQ(list->List()->currentItem()->text(4).toInt(), id);
    list->close();
}

// The notifiers on a private desktop, clicked through XTest as a mouse clicks them.
class ProgramInfoOnDesktop : public ProgramInfoAgainstSimulator {
protected:
    void SetUp() override {
        ProgramInfoAgainstSimulator::SetUp();
        ASSERT_FALSE(shelltest::DesktopDisplay().empty());
        ASSERT_TRUE(input_.Connected());
    }
    xtest::TXInput input_{shelltest::DesktopDisplay()};
};

// A click anywhere on a notifier in place closes it: on its picture it only closes, on the title
// or the hint it opens the message list as well. The notifiers stack at one place; each click
// closes the one in front, the list left open.
TEST_F(ProgramInfoOnDesktop, AClickClosesANotifierWhereverItLands) {
    StartAndLogIn();
    TfrmMain& window = *program_->MainWindow();
    ASSERT_TRUE(shelltest::ProcessUntil([&] { return Notifiers(window).size() == files_.todayMessages; }))
        << Notifiers(window).size();
    ASSERT_GE(files_.todayMessages, 3);
    QList<TPopupMsg*> movers;
    for (QObject* child : window.children())
        if (auto* mover = dynamic_cast<TPopupMsg*>(child)) movers << mover;
    for (TPopupMsg* mover : movers) ASSERT_TRUE(shelltest::ProcessUntil([&] { return !mover->Ticking(); }, 5000));
    const auto shown = [&] {
        QList<TFormPopup*> up;
        for (TFormPopup* notifier : Notifiers(window))
            if (notifier->isVisible()) up << notifier;
        return up;
    };
    const auto listShown = [&] {
        for (QWidget* child : window.findChildren<QWidget*>())
            if (auto* list = dynamic_cast<TFrmJSXX*>(child)) return list->isVisible();
        return false;
    };
    // The one a person sees and clicks: the top of the window manager's stacking order, which
    // need not be the program's order of its windows.
    const auto inFront = [&] {
        const std::vector<std::uint32_t> stacking = input_.ClientStacking();
        TFormPopup* front = nullptr;
        std::ptrdiff_t place = -1;
        for (TFormPopup* notifier : shown()) {
            const auto found = std::find(stacking.begin(), stacking.end(), static_cast<std::uint32_t>(notifier->winId()));
            if (found != stacking.end() && found - stacking.begin() > place) place = found - stacking.begin(), front = notifier;
        }
        return front;
    };
    const TFormPopup& first = *shown().front();
    struct Case {
        const char* where;
        QPoint at;
        bool opensList;
    } cases[] = {
        {"picture", {90, 105}, false},
        {"title", first.TitleLabel()->geometry().topLeft() + QPoint(10, 8), true},
        {"hint", first.HintLabel()->geometry().topLeft() + QPoint(10, 8), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        const qsizetype before = shown().size();
        ASSERT_GT(before, 0);
        TFormPopup* front = nullptr;
        ASSERT_TRUE(shelltest::ProcessUntil([&] { return (front = inFront()) != nullptr; }));
        ASSERT_TRUE(input_.Click(*front, c.at)) << input_.Failure().toStdString();
        EXPECT_TRUE(shelltest::ProcessUntil([&] { return shown().size() == before - 1; }, 5000)) << shown().size();
        EXPECT_EQ(listShown(), c.opensList);
    }
}

// A notifier that rises while a dialog of the program is open (the info-mine setup) closes at a
// click as well: the dialog waits for its own answer and blocks no notifier.
TEST_F(ProgramInfoOnDesktop, ANotifierRisenOverAnOpenDialogClosesAtAClick) {
    StartAndLogIn();
    TfrmMain& window = *program_->MainWindow();
    // The hub counts today's messages before it announces them: the login's notifiers are up
    // only once each announcement reached the window.
    ASSERT_TRUE(shelltest::ProcessUntil([&] { return Notifiers(window).size() == files_.todayMessages; }));
    const auto notifierOf = [&](std::int32_t id) -> TFormPopup* {
        for (TFormPopup* each : Notifiers(window))
            if (each->Message().id == id) return each;
        return nullptr;
    };
    QAction* setup = nullptr;
    for (QAction* entry : window.Menu(QStringLiteral("信息地雷"))->actions())
        if (entry->text() == QStringLiteral("信息地雷设置")) setup = entry;
    ASSERT_NE(setup, nullptr);
    shelltest::TModalRunner runner;
    const bool opened = runner.Run([&] { setup->trigger(); }, [&](QWidget&) {
        // A new message on the server, polled by the program's own timer (its period shortened).
        {
            TJSXX today;
            ASSERT_TRUE(TJSXXFile::LoadFromFile(root_ / "web/181TodayjsxxList.dat", today));
            today.messages.push_back({99, platform::Utf8ToGb("临时停牌公告"), "", today.messages.back().dateTime, 0});
            ASSERT_TRUE(TJSXXFile::SaveToFile(root_ / "web/181TodayjsxxList.dat", today));
            std::ofstream(root_ / "web/181update.txt") << "2099-01-01 00:00:00\r\n";
        }
        window.MessageTimer().setInterval(50);
        window.MessageTimer().start();
        ASSERT_TRUE(shelltest::ProcessUntil([&] { return notifierOf(99) != nullptr; }));
        window.MessageTimer().stop();
        TFormPopup* notifier = notifierOf(99);
        EXPECT_EQ(Notifiers(window).size(), files_.todayMessages + 1);
        TPopupMsg* mover = nullptr;
        for (QObject* child : window.children())
            if (auto* each = dynamic_cast<TPopupMsg*>(child); each && &each->Window() == notifier) mover = each;
        ASSERT_NE(mover, nullptr);
        ASSERT_TRUE(shelltest::ProcessUntil([&] { return !mover->Ticking(); }, 5000));
        QPointer<TFormPopup> watched(notifier);
        ASSERT_TRUE(input_.Click(*notifier, QPoint(90, 105))) << input_.Failure().toStdString();
        EXPECT_TRUE(shelltest::ProcessUntil([&] { return !watched || !watched->isVisible(); }, 5000));
    });
    EXPECT_TRUE(opened);
    EXPECT_TRUE(runner.strays.isEmpty()) << runner.strays.join(", ").toStdString();
}

}  // namespace

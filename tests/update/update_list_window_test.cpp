// The update list window, offscreen, against the simulated update server.
#include <gtest/gtest.h>

#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>
#include <sys/stat.h>

#include "UpdateTestSupport.h"
#include "common/UpdateFolder.h"
#include "update/library/SizeText.h"
#include "update/library/UpdateListWindow.h"

namespace {

namespace fs = std::filesystem;
using namespace updater;
using updatetest::ProcessUntil;

// Runs the real window against the simulated server, with its notices, questions and warnings sent
// to the lists below. No message box opens that would wait for a user, and a test can check the
// exact texts as well as that nothing was said.
class UpdateListWindowTest : public updatetest::UpdateServerTest {
protected:
    // The callbacks point back to the fixture, so windows opened one after the other in a test add
    // to the same lists.
    TfrmUpdateList::Options Options() {
        TfrmUpdateList::Options options;
        options.source = Source();
        options.inform = [this](const QString& text) { informed_.push_back(text); };
        // The question is recorded before it is answered, and answer_ is true unless a test
        // changes it, so a request to stop is confirmed.
        options.ask = [this](const QString& text) {
            asked_.push_back(text);
            return answer_;
        };
        options.warn = [this](const std::string& text) { warned_.push_back(text); };
        // Keeps the attempts at a launcher that cannot be replaced from slowing the test down.
        options.launcherRetryPause = std::chrono::milliseconds(1);
        return options;
    }
    // Rows follow the order in which the test serves its files; column 2 holds the size text.
    static QString Cell(const TfrmUpdateList& window, int row, int column) {
        return window.Files()->topLevelItem(row)->text(column);
    }
    // The tick sits in column 3, so changes of the tick have to name that column too.
    static bool Ticked(const TfrmUpdateList& window, int row) {
        return window.Files()->topLevelItem(row)->checkState(3) == Qt::Checked;
    }

    std::vector<QString> informed_;
    std::vector<QString> asked_;
    std::vector<std::string> warned_;
    bool answer_ = true;
};

TEST_F(UpdateListWindowTest, AMandatoryListKeepsItsFilesTickedAndCannotBeStoppedOrClosedEarly) {
    // One mandatory file makes the whole list mandatory. The listed sizes lie on both sides of the
    // unit change, and neither is the real length: m.dll has 9 bytes of content but is listed with
    // 1048576.
    Serve(9, {{.name = "a.dll", .content = "optional", .kind = 0},
              {.name = "m.dll", .content = "mandatory", .kind = 2, .listedSize = 1048576},
              {.name = "big.dat", .content = "x", .kind = 0, .listedSize = 1048577}});
    TfrmUpdateList window(Options());
    window.LoadList(AllListed());
    window.show();
    EXPECT_TRUE(window.Mandatory());
    EXPECT_FALSE(window.windowFlags() & Qt::WindowCloseButtonHint);
    // 1048576 / 1024 = 1,024.00, since exactly one megabyte still counts in KB; one byte more
    // turns the next row to MB.
    EXPECT_EQ(Cell(window, 1, 2), QStringLiteral("1,024.00 KB"));
    EXPECT_EQ(Cell(window, 2, 2), QStringLiteral("1.00 MB"));
    EXPECT_EQ(window.Files()->topLevelItem(1)->foreground(0).color(), QColor(Qt::red));
    EXPECT_EQ(window.Files()->topLevelItem(0)->foreground(0).color(), QColor(Qt::black));

    // The optional file may be left out, the mandatory one not.
    window.Files()->topLevelItem(0)->setCheckState(3, Qt::Unchecked);
    // The window puts this tick back by itself, which the check on row 1 below relies on.
    window.Files()->topLevelItem(1)->setCheckState(3, Qt::Unchecked);
    // With big.dat left out as well, m.dll is the only file of the pass.
    window.Files()->topLevelItem(2)->setCheckState(3, Qt::Unchecked);
    EXPECT_FALSE(Ticked(window, 0));
    EXPECT_TRUE(Ticked(window, 1));
    window.close();
    EXPECT_TRUE(window.isVisible());  // not before the pass is over

    window.StartButton()->click();
    EXPECT_EQ(window.StartButton()->text(), QStringLiteral("中止"));
    // No events are handled between the two clicks, so the pass cannot have ended and this click
    // means "stop".
    window.StartButton()->click();  // while the pass runs
    // A mandatory pass answers with a notice instead of the question, so there is nothing the user
    // could confirm.
    EXPECT_EQ(informed_, std::vector<QString>{QStringLiteral("此次升级为必选项，不能中止")});
    EXPECT_TRUE(asked_.empty());
    window.close();
    EXPECT_TRUE(window.isVisible());

    // m.dll's list size is not its length: the file fails and the pass ends there.
    ASSERT_TRUE(ProcessUntil([&] { return window.State() == TfrmUpdateList::stDone; }));
    EXPECT_EQ(window.StartButton()->text(), QStringLiteral("完成"));
    EXPECT_EQ(window.FileNameLabel()->text(), QStringLiteral("下载错误"));
    EXPECT_TRUE(window.Fetched().empty());
    // Once the pass is over the same button closes the window, and the result is Accepted even
    // though the file failed. What was stored is told by Fetched(), not by the dialog result.
    window.StartButton()->click();
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(window.result(), QDialog::Accepted);
}

// Every shown column fits the window, and a long file name is shown whole.
TEST_F(UpdateListWindowTest, TheColumnsFitTheWindowAndShowTheFileNameWhole) {
    Serve(3, {{.name = "UpdateNotice.dat", .content = "n", .kind = 0}});
    TfrmUpdateList window(Options());
    window.LoadList(AllListed());
    window.show();
    QTreeWidget& files = *window.Files();
    int shown = 0;
    for (int column = 0; column < files.columnCount(); ++column)
        if (!files.isColumnHidden(column)) shown += files.columnWidth(column);
    // Measured against the viewport, since the frame and a scroll bar take width from the window
    // that the columns cannot use.
    EXPECT_LE(shown, files.viewport()->width());
    // The item's rectangle is cut to the first column and the viewport's height, so what remains
    // is the room the name really has.
    const QRect name = files.visualItemRect(files.topLevelItem(0)).intersected(
        QRect(files.header()->sectionPosition(0), 0, files.columnWidth(0), files.viewport()->height()));
    // The 8 pixels are slack for the cell's margins; a column just as wide as the text would cut
    // it short.
    EXPECT_GT(name.width(), files.fontMetrics().horizontalAdvance(QStringLiteral("UpdateNotice.dat")) + 8);
}

// The counts come from the download while it runs: the progress line has room for them from the
// start, not only once the layout has caught up with a new text.
TEST_F(UpdateListWindowTest, TheProgressLineHasRoomForItsCountsBeforeTheyArrive) {
    Serve(3, {{.name = "a.dll", .content = "a"}});
    TfrmUpdateList window(Options());
    window.LoadList(AllListed());
    window.show();
    ASSERT_TRUE(ProcessUntil([&] { return window.isVisible(); }));
    const QLabel& progress = *window.ProgressLabel();
    constexpr std::int64_t kMegabyte = 1048576;
    // From a few bytes to gigabytes. Exactly one megabyte is among them because it still counts in
    // KB, which makes its text longer than that of a slightly larger size.
    const std::pair<std::int64_t, std::int64_t> counts[] = {
        {12, 12}, {1536, 3 * 1024}, {kMegabyte, kMegabyte}, {5 * kMegabyte, 700 * kMegabyte}, {1024 * kMegabyte, 2048 * kMegabyte}};
    for (const auto& [done, total] : counts) {
        // The text is only measured and not set, because setting it could make the layout widen
        // the label and hide a lack of room.
        const QString text = QString::fromStdString(ProgressText(done, total));
        SCOPED_TRACE(text.toStdString());
        EXPECT_GE(progress.contentsRect().width(), progress.fontMetrics().horizontalAdvance(text));
    }
    // The file name beside it keeps room for a name.
    EXPECT_GT(window.FileNameLabel()->width(), window.FileNameLabel()->fontMetrics().horizontalAdvance(QStringLiteral("libsample.so")));
}

TEST_F(UpdateListWindowTest, AnOptionalListStopsAfterTheFileBeingLoaded) {
    // The first file is the larger one, and the stop is requested before any of the pass's events
    // are handled here.
    Serve(9, {{.name = "a.dll", .content = std::string(200000, 'a')}, {.name = "b.dll", .content = "b"}});
    TfrmUpdateList window(Options());
    window.LoadList(AllListed());
    window.show();
    EXPECT_FALSE(window.Mandatory());
    EXPECT_TRUE(window.windowFlags() & Qt::WindowCloseButtonHint);
    window.StartButton()->click();
    // The second click asks, and the recorded answer is yes.
    window.StartButton()->click();
    EXPECT_EQ(asked_, std::vector<QString>{QStringLiteral("是否中止升级？")});
    EXPECT_EQ(window.StartButton()->text(), QStringLiteral("关闭"));
    // A confirmed stop is only noted at first. The file in work is finished before the state
    // becomes stDone, so a caller has to wait for that state and not for the click.
    EXPECT_EQ(window.State(), TfrmUpdateList::stStopRequested);
    ASSERT_TRUE(ProcessUntil([&] { return window.State() == TfrmUpdateList::stDone; }));
    EXPECT_LE(window.Fetched().size(), 1u);  // a.dll when it had begun
    // Shows that the stop took hold between the files: the server was not even asked for the
    // second one.
    EXPECT_TRUE(http_->RequestsFor("/b.dll").empty());
    window.close();  // the close box, after the pass: OK
    EXPECT_EQ(window.result(), QDialog::Accepted);
}

TEST_F(UpdateListWindowTest, AnOptionalListClosedBeforeTheStartGivesTwo) {
    Serve(9, {{.name = "a.dll", .content = "a"}});
    // RunUpdateListForm returns only after the dialog has closed, so the closing has to come from
    // a timer that fires inside the dialog's own event loop.
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [] {
        // No modal window exists until the dialog is up, so the timer simply tries again every 10
        // ms.
        if (QWidget* window = QApplication::activeModalWidget()) window->close();
    });
    closer.start(10);
    const TListOutcome outcome = RunUpdateListForm(Options(), AllListed());
    // A close before the start is told apart from a finished pass: 2 here, against 0 after a full
    // pass.
    EXPECT_EQ(outcome.result, 2);
    EXPECT_TRUE(outcome.fetched.empty());
    EXPECT_TRUE(http_->RequestsFor("/a.dll").empty());
}

TEST_F(UpdateListWindowTest, AFullPassReturnsTheServersRecordsOfTheStoredFiles) {
    // The three records differ in kind, version, folder and zip flag, so a field lost on the way
    // would show in the comparison with the server's list.
    Serve(9, {{.name = "Help.zip", .content = std::string(1536, 'z'), .version = 2, .targetDir = "Help\\", .zipped = true},
              {.name = "UpdateNotes.txt", .content = "notes", .version = 2, .kind = 2},
              {.name = "librenfold.so", .content = std::string(3 * 1024, 'r'), .version = 4, .targetDir = "System\\"}});
    TfrmUpdateList* shown = nullptr;
    QString progressSeen;
    QColor stripColour;
    QTimer user;
    // Plays the user inside the modal loop: start when ready, wait while files load, then look at
    // the window and close it.
    QObject::connect(&user, &QTimer::timeout, [&] {
        auto* window = dynamic_cast<TfrmUpdateList*>(QApplication::activeModalWidget());
        if (!window) return;
        shown = window;
        // The click moves the state on from stReady, so the next tick does not click again; during
        // the pass a second click would mean "stop".
        if (window->State() == TfrmUpdateList::stReady) window->StartButton()->click();
        if (window->State() != TfrmUpdateList::stDone) return;
        // Text and picture have to be taken before the click below, which closes the window and
        // ends the modal call.
        progressSeen = window->ProgressLabel()->text();
        const QImage picture = window->grab().toImage();
        stripColour = picture.pixelColor(200, 20);
        if (const char* pictures = std::getenv("VELMORA_PICTURES_DIR"))
            picture.save(QString::fromLocal8Bit(pictures) + QStringLiteral("/update-list.png"));
        window->StartButton()->click();
    });
    user.start(10);
    const TListOutcome outcome = RunUpdateListForm(Options(), AllListed());
    // The pointer is only compared, since the window may be gone by now. Without this check, a
    // timer that never saw the window would leave the later failures hard to explain.
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(outcome.result, 0);
    EXPECT_EQ(outcome.fetched, AllListed());  // kind, zip flag and folder as the server gave them
    // The counts belong to one file and not to the whole pass: librenfold.so has 3 * 1024 bytes,
    // hence 3.00KB of 3.00KB.
    EXPECT_EQ(progressSeen, QStringLiteral("3.00KB / 3.00KB"));  // the last file's
    EXPECT_EQ(stripColour, QColor(250, 250, 250));              // the light band behind "自动升级"
    // The file waits directly in the update folder although its target is System; the target stays
    // in the record.
    EXPECT_EQ(ReadFile(common::UpdateFolderPath(program_.Path()) / "librenfold.so"), std::string(3 * 1024, 'r'));
    EXPECT_TRUE(informed_.empty());
}

TEST_F(UpdateListWindowTest, AFileThatFailsItsSignatureIsDeletedAndTheUserToldWhy) {
    // Content and size are in order, so the signature alone makes the file fail.
    Serve(9, {{.name = "a.dll", .content = "a", .signature = sim::SampleUpdateFile::Signature::Wrong}});
    TfrmUpdateList window(Options());
    window.LoadList(AllListed());
    window.show();
    window.StartButton()->click();
    ASSERT_TRUE(ProcessUntil([&] { return window.State() == TfrmUpdateList::stDone; }));
    EXPECT_EQ(window.FileNameLabel()->text(), QStringLiteral("下载错误"));
    // Comparing the whole list also proves that the user is told once.
    EXPECT_EQ(informed_, std::vector<QString>{QStringLiteral("升级文件a.dll签名校验失败，已删除，不能升级")});
    EXPECT_FALSE(fs::exists(common::UpdateFolderPath(program_.Path()) / "a.dll"));
}

TEST_F(UpdateListWindowTest, ADownloadedLauncherReplacesTheOldOneWhenTheWindowCloses) {
    Serve(9, {{.name = "pellion", .content = "#!/bin/sh\necho new launcher\n", .kind = 2}});
    WriteFile(program_ / "pellion", "old launcher");
    ::chmod((program_ / "pellion").c_str(), 0750);
    {
        // The window lives only in this block, so it is closed and destroyed before the launcher
        // on disk is examined.
        TfrmUpdateList window(Options());
        window.LoadList(AllListed());
        window.show();
        window.StartButton()->click();
        ASSERT_TRUE(ProcessUntil([&] { return window.State() == TfrmUpdateList::stDone; }));
        window.StartButton()->click();
    }
    EXPECT_EQ(ReadFile(program_ / "pellion"), "#!/bin/sh\necho new launcher\n");
    struct stat info {};
    ASSERT_EQ(::stat((program_ / "pellion").c_str(), &info), 0);
    // The new launcher takes over the old one's mode 0750; without the execute bits it could not
    // be started.
    EXPECT_EQ(info.st_mode & 0777, 0750u);
    EXPECT_FALSE(fs::exists(common::UpdateFolderPath(program_.Path()) / "pellion"));
    EXPECT_TRUE(warned_.empty());

    // A launcher that cannot be replaced (here a folder stands in its place): the warning, and the
    // window still closes.
    fs::remove(program_ / "pellion");
    // The file inside keeps the folder from being empty, so a plain remove cannot clear the way
    // for the new launcher.
    WriteFile(program_ / "pellion" / "blocker", "x");
    {
        TfrmUpdateList window(Options());
        window.LoadList(AllListed());
        window.show();
        window.StartButton()->click();
        ASSERT_TRUE(ProcessUntil([&] { return window.State() == TfrmUpdateList::stDone; }));
        window.StartButton()->click();
        // Checked while the window still exists: the failed replacement must not keep it open.
        EXPECT_FALSE(window.isVisible());
    }
    // One warning in total, however many attempts were made; the next line also needs the entry to
    // exist.
    ASSERT_EQ(warned_.size(), 1u);
    EXPECT_NE(warned_[0].find("Update/pellion拷贝失败"), std::string::npos) << warned_[0];
    // The downloaded launcher is kept when the replacement fails, whereas a successful one leaves
    // nothing behind in the update folder.
    EXPECT_TRUE(fs::exists(common::UpdateFolderPath(program_.Path()) / "pellion"));
}

}  // namespace

// The program on a private desktop: the status line's bulletin line moves a step a tick in a
// window of its own and nothing else is repainted; a step wakes the program's thread once (its
// timer) and Qt's X event thread not at all. After a login it shows the headlines the server sent.
#include <sys/syscall.h>
#include <unistd.h>

#include <QApplication>
#include <QEventLoop>
#include <QPainter>
#include <QPalette>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "common/SetwellCenter.h"
#include "quote/shell/LoginDialog.h"
#include "quote/shell/MainWindow.h"
#include "quote/shell/ProgramStart.h"
#include "shell/ClientOnDesktop.h"
#include "shell/OnDesktop.h"
#include "shell/ProgramAgainstSimulatorsTest.h"
#include "shell/ProgramOnSimulators.h"
#include "shell/ShellTestSupport.h"
#include "support/ServedHeadline.h"
#include "support/x11/XKeys.h"
#include "tools/sim/MarketHandlers.h"
#include "tools/sim/MarketServer.h"
#include "tools/sim/http/HttpSimServer.h"
#include "tools/sim/http/SampleInfoFiles.h"

namespace {

using namespace velmora;
namespace fs = std::filesystem;

// Paint events of every widget while it lives.
class TPaintCounter : public QObject {
public:
    TPaintCounter() { qApp->installEventFilter(this); }
    ~TPaintCounter() override { qApp->removeEventFilter(this); }
    int Count() const { return count_; }
    QString Last() const { return last_; }
    void Reset() { count_ = 0; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && watched->isWidgetType()) {
            ++count_;
            last_ = QString::fromLatin1(watched->metaObject()->className());
        }
        return false;
    }

private:
    int count_ = 0;
    QString last_;
};

// The times a thread of this process gave up the processor to wait (each ends in a wake-up).
long WaitsOf(long tid) {
    std::istringstream status(shelltest::ProcText("/proc/self/task/" + std::to_string(tid) + "/status"));
    for (std::string line; std::getline(status, line);)
        if (line.rfind("voluntary_ctxt_switches:", 0) == 0) return std::stol(line.substr(line.find(':') + 1));
    return -1;
}

// The thread of this process with the name; 0 when there is none.
long ThreadNamed(const std::string& name) {
    for (const auto& task : fs::directory_iterator("/proc/self/task")) {
        std::istringstream comm(shelltest::ProcText(task.path() / "comm"));
        std::string own;
        std::getline(comm, own);
        if (own == name) return std::stol(task.path().filename().string());
    }
    return 0;
}

class BulletinOnDesktop : public shelltest::ProgramAgainstSimulatorsTest {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(ProgramAgainstSimulatorsTest::SetUp());
        ASSERT_FALSE(shelltest::DesktopDisplay().empty());
    }
    // The hub's own waits.
    TDataCenterTimes Times() const override { return {}; }

    // Starts the program as main() does and closes its login dialog: offline, nothing but the
    // bulletin line changes on screen.
    bool StartOffline() {
        bool closed = false;
        QTimer closer;
        closer.setInterval(5);
        QObject::connect(&closer, &QTimer::timeout, [&] {
            auto* dialog = dynamic_cast<TfrmLogin*>(QApplication::activeModalWidget());
            if (!dialog || closed) return;
            closed = true;
            dialog->CloseButton()->click();
        });
        closer.start();
        program_ = std::make_unique<TProgramStart>(prompts_);
        return program_->Start() && closed && program_->MainWindow();
    }
};

TEST_F(BulletinOnDesktop, TheLineMovesAStepATickNothingElseIsRepaintedAndAStepWakesTheProgramOnce) {
    shelltest::WriteSimSettings(root_, market_.Port(), *http_);
    ASSERT_TRUE(PrepareLocalStore());
    ASSERT_TRUE(StartOffline());
    TfrmMain& window = *program_->MainWindow();
    ASSERT_NE(window.BulletinSurface(), nullptr);
    const TBroadcost& line = window.StatusBar().Broadcast();
    ASSERT_TRUE(shelltest::ProcessUntil([&] {
        return window.isVisible() && window.windowHandle()->isExposed() && line.ScrollTimerActive();
    }));

    // The line in the window, and its text's columns (its label and left edge before them, its right
    // edge line after them).
    const auto [l, t, r, b] = window.StatusBar().BulletinBounds();
    const QRect lineRect(window.StatusArea()->mapTo(&window, QPoint(l, t)), QSize(r - l + 1, b - t));
    const QRect textRect = lineRect.adjusted(61, 0, -1, 0);
    // The status line painted whole, as the line's label and edges must show.
    QImage reference(window.StatusArea()->size(), QImage::Format_RGB32);
    {
        TCanvas canvas;
        TStatusBar bar(canvas, platform::kNoWindow, {}, TStatusFeed{}, common::CreateSetwellCenterObject());
        TCanvasScope scope(canvas, reference);
        bar.SetBounds(TRect{0, 0, reference.width(), reference.height()});
        bar.Paint(false);
    }
    const QRect label(l, t, 61, b - t);
    const auto outsideTheLine = [&](const QImage& image) {
        QImage rest = image.copy();
        QPainter(&rest).fillRect(lineRect, Qt::black);
        return rest;
    };

    // Pictures after consecutive steps, taken where no other paint came between them (the window's
    // first paints settle); the text's left edge noted with each.
    TPaintCounter paints;
    struct Shot {
        int x;
        QString text;
        QImage image;
    };
    std::vector<Shot> shots;
    for (int turn = 0; turn < 60 && shots.size() < 6; ++turn) {
        const int x = line.TextX();
        paints.Reset();
        ASSERT_TRUE(shelltest::ProcessUntil([&] { return line.TextX() != x; }, 10000));
        Shot shot{line.TextX(), line.Text(), shelltest::OnScreen(window)};
        if (line.TextX() != shot.x || paints.Count() > 0 || (!shots.empty() && shots.back().x - shot.x != 4)) {
            shots.clear();
            continue;
        }
        shots.push_back(std::move(shot));
    }
    ASSERT_EQ(shots.size(), 6u) << "the last paint: " << paints.Last().toStdString();
    for (std::size_t i = 1; i < shots.size(); ++i) {
        SCOPED_TRACE(i);
        const QImage& before = shots[i - 1].image;
        const QImage& after = shots[i].image;
        ASSERT_EQ(shots[i].text, shots[0].text);
        // The text moved 4 pixels to the left, and something of it shows.
        EXPECT_EQ(after.copy(textRect.adjusted(0, 0, -4, 0)), before.copy(textRect.adjusted(4, 0, 0, 0)));
        EXPECT_NE(after.copy(textRect), before.copy(textRect));
        EXPECT_GT(shelltest::CountColor(after, textRect, theme_->Color(10)), 0);
        // Nothing else changed on screen.
        EXPECT_EQ(outsideTheLine(after), outsideTheLine(before));
        // The label and the edges where the status line paints them.
        EXPECT_EQ(after.copy(QRect(lineRect.topLeft(), label.size())), reference.copy(label));
        EXPECT_EQ(after.copy(QRect(lineRect.right(), lineRect.top(), 1, lineRect.height())),
                  reference.copy(QRect(r, t, 1, b - t)));
    }

    // Covered and uncovered, the line shows again whole from the picture the server keeps.
    const auto labelShown = [&] { return shelltest::OnScreen(window).copy(QRect(lineRect.topLeft(), label.size())) == reference.copy(label); };
    ASSERT_TRUE(labelShown());
    {
        QWidget cover(nullptr, Qt::ToolTip | Qt::FramelessWindowHint);
        cover.setAutoFillBackground(true);
        cover.setPalette(QPalette(Qt::magenta));
        cover.setGeometry(QRect(window.mapToGlobal(lineRect.topLeft()), lineRect.size()));
        cover.show();
        ASSERT_TRUE(shelltest::ProcessUntil([&] { return !labelShown(); }));
    }
    // Before the text starts again from the right, when the line is sent whole anyway.
    const int uncovered = line.TextX();
    ASSERT_TRUE(shelltest::ProcessUntil([&] { return labelShown() || line.TextX() > uncovered; }));
    EXPECT_TRUE(labelShown());

    // A whole repaint of the status line leaves the line's scroll to its timer.
    const int before = line.TextX();
    window.StatusArea()->repaint();
    EXPECT_EQ(line.TextX(), before);

    // The wake-ups of the program's thread and of Qt's X event thread over steps: the timer's
    // alone. (A repaint through the window's backing store waits for the server once a step, and
    // the reply wakes the event thread too.) Some other event may come in a turn: the fewest of a
    // few turns counts.
    const long self = ::syscall(SYS_gettid);
    const long events = ThreadNamed("QXcbEventQueue");
    ASSERT_NE(events, 0);
    constexpr int kSteps = 10;
    long fewestOwn = 1 << 30, fewestEvents = 1 << 30;
    for (int turn = 0; turn < 3; ++turn) {
        QEventLoop loop;
        int steps = 0;
        long own = 0, event = 0;
        QObject::connect(&line.ScrollTimer(), &QTimer::timeout, &loop, [&] {
            if (steps == 0) own = -WaitsOf(self), event = -WaitsOf(events);
            if (steps++ < kSteps) return;
            own += WaitsOf(self), event += WaitsOf(events);
            loop.quit();
        });
        loop.exec();
        fewestOwn = std::min(fewestOwn, own);
        fewestEvents = std::min(fewestEvents, event);
    }
    EXPECT_LE(fewestOwn, kSteps + 1);
    EXPECT_LE(fewestEvents, 2);

    // The pointer over the line is the status line's: the hand over the text.
    QWidget& area = *window.StatusArea();
    area.setCursor(Qt::ArrowCursor);
    xtest::TXInput input(shelltest::DesktopDisplay());
    ASSERT_TRUE(input.Hover(area, QPoint(l + 200, t + 10))) << input.Failure().toStdString();
    EXPECT_TRUE(shelltest::ProcessUntil([&] { return area.cursor().shape() == Qt::PointingHandCursor; }));
}

// Each step shows the line as the status line paints it whole at that step, the text's new
// columns included, also once another text came.
TEST_F(BulletinOnDesktop, EachStepShowsTheLineAsTheStatusLinePaintsItWhole) {
    shelltest::WriteSimSettings(root_, market_.Port(), *http_);
    ASSERT_TRUE(PrepareLocalStore());
    ASSERT_TRUE(StartOffline());
    TfrmMain& window = *program_->MainWindow();
    ASSERT_NE(window.BulletinSurface(), nullptr);
    TBroadcost& line = window.StatusBar().Broadcast();
    ASSERT_TRUE(shelltest::ProcessUntil(
        [&] { return window.isVisible() && window.windowHandle()->isExposed() && line.ScrollTimerActive(); }));
    const auto [l, t, r, b] = window.StatusBar().BulletinBounds();
    const QRect inStatusLine(l, t, r - l + 1, b - t);
    const QRect lineRect(window.StatusArea()->mapTo(&window, inStatusLine.topLeft()), inStatusLine.size());

    // The line as a status line of the same size paints it whole when it draws `text` at `x`.
    const auto wholePaint = [&](const QString& text, int x) {
        QImage image(window.StatusArea()->size(), QImage::Format_RGB32);
        TCanvas canvas;
        TStatusBar bar(canvas, platform::kNoWindow, {}, TStatusFeed{}, common::CreateSetwellCenterObject());
        TCanvasScope scope(canvas, image);
        bar.SetBounds(TRect{0, 0, image.width(), image.height()});
        bar.Broadcast().SetText(text);
        int drawnAt = 0;
        do {
            drawnAt = bar.Broadcast().TextX();
            bar.PaintBulletin();  // draws, then moves the text on
        } while (drawnAt > x);
        EXPECT_EQ(drawnAt, x);
        return image.copy(inStatusLine);
    };

    const auto shots = [&](int wanted) {
        int taken = 0;
        for (int turn = 0; turn < 60 && taken < wanted; ++turn) {
            const int x = line.TextX();
            const QString text = line.Text();
            if (!shelltest::ProcessUntil([&] { return line.TextX() != x; }, 10000)) break;
            const int drawn = line.TextX() + TBroadcost::kStepPixels;
            const QImage shown = shelltest::OnScreen(window).copy(lineRect);
            // A step that began another text, or a step more before the picture was taken.
            if (line.Text() != text || drawn != x || line.TextX() + TBroadcost::kStepPixels != drawn) continue;
            EXPECT_EQ(shown, wholePaint(text, drawn)) << "text " << text.toStdString() << " at " << drawn;
            ++taken;
        }
        return taken;
    };
    EXPECT_EQ(shots(4), 4);
    line.SetText(QStringLiteral("[09:30]沪深两市早盘震荡 Shanghai 3,050.12"));
    EXPECT_EQ(shots(4), 4);
}

// After a login the line shows the headlines the server sent, on screen as the program paints them.
TEST_F(BulletinOnDesktop, AfterTheLoginTheLineShowsTheServedHeadlines) {
    const sim::SampleInfoFiles files = sim::WriteSampleInfoFiles(sample_, root_ / "web");
    shelltest::WriteSimSettings(root_, market_.Port(), *http_);
    ASSERT_TRUE(PrepareLocalStore());
    ASSERT_TRUE(shelltest::StartAndPressLogin(program_, prompts_));
    ASSERT_NE(program_->MainWindow(), nullptr);
    ASSERT_TRUE(shelltest::ProcessUntil([] { return common::CreateSetwellCenterObject()->GetOnline(); }, 30000));
    shelltest::ExpectServedHeadlineOnScreen(*program_->MainWindow(),
                                            QString::fromStdString(testsupport::ShownFirstHeadline(files)));
}

}  // namespace

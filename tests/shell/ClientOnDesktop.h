// The client as a person meets it on a private desktop (see OnDesktop.h): its main window's views
// reached through keys and clicks sent by the X server, and what the shared mechanisms of its
// windows must keep showing there: a served headline in the bulletin line, the chart's keys after a
// text note, a dialog in front of the windows that stay on top. The desktop suites and the walk's
// client leg run the same checks.
#pragma once

#include <gtest/gtest.h>

#include <QAction>
#include <QImage>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QWindow>
#include <algorithm>
#include <cstdint>
#include <vector>

#include "quote/charts/kline/DrawObjects.h"
#include "quote/charts/window/ChartHost.h"
#include "quote/charts/window/ChartWindow.h"
#include "quote/hub/DataCenter.h"
#include "quote/hub/tables/BrowseList.h"
#include "quote/panels/Canvas.h"
#include "quote/shell/Broadcost.h"
#include "quote/shell/ControlCenter.h"
#include "quote/shell/InstitutionStocks.h"
#include "quote/shell/MainWindow.h"
#include "quote/shell/PrivatePlacementWindow.h"
#include "quote/shell/ResearchWindows.h"
#include "quote/shell/settings/ProxyConfigDialog.h"
#include "shell/OnDesktop.h"
#include "shell/ShellTestSupport.h"
#include "support/x11/XKeys.h"
#include "tools/sim/SampleMarket.h"

namespace shelltest {

// The window's pixels as the X server shows them.
inline QImage OnScreen(QWidget& window) {
    return window.screen()->grabWindow(window.winId()).toImage().convertToFormat(QImage::Format_RGB32);
}

// The view in the main window's front, when shown.
inline QWidget* ActiveView(velmora::TfrmMain& window) {
    QMdiSubWindow* sub = window.MdiArea()->activeSubWindow();
    QWidget* view = sub ? sub->widget() : nullptr;
    return view && view->isVisible() ? view : nullptr;
}

// Clicks the view in front and types the code of a Shanghai share into the keyboard wizard, Enter:
// the share is the current security.
inline bool ChooseTyped(xtest::TXInput& input, velmora::TfrmMain& window, const sim::SampleMarket& sample,
                        const char* code) {
    const std::int64_t share = sample.Find(code, 1)->InnerCode();
    QWidget* view = ActiveView(window);
    if (!view || !input.Click(*view) || !input.Type(code) || !WizardShown() || !input.Press(Qt::Key_Return))
        return false;
    return ProcessUntil([&] { return velmora::GetDataCenter()->Browse().CurrentSecurity() == share; }, 30000);
}

// The share chosen as typed over the view in front, then the toolbar's K线: the chart in front.
inline velmora::TfrmGraph* OpenKLines(xtest::TXInput& input, velmora::TfrmMain& window,
                                      const sim::SampleMarket& sample, const char* code) {
    if (!ChooseTyped(input, window, sample, code)) return nullptr;
    window.Action(QStringLiteral("actKLine"))->trigger();
    velmora::TControlCenter& center = *velmora::GetControlCenter();
    const bool shown = ProcessUntil([&] { return center.CurrentView() == velmora::cwtGraph && ActiveView(window); });
    return shown ? dynamic_cast<velmora::TfrmGraph*>(center.View(velmora::cwtGraph)) : nullptr;
}

// Clicks the entry of the main window's menu bar through the display.
inline bool ClickMenuBar(xtest::TXInput& input, velmora::TfrmMain& window, const char* action) {
    QMenuBar* bar = window.menuBar();
    QAction* entry = window.Action(QString::fromLatin1(action));
    if (!bar || !entry || bar->actionGeometry(entry).isEmpty()) return false;
    return input.Click(*bar, bar->actionGeometry(entry).center());
}

// Where the window lies in the window manager's stacking order; -1 when it is not listed. (Its X
// window: one made anew for other hints is its window handle's.)
inline int StackPlace(const xtest::TXInput& input, const QWidget& window) {
    const std::vector<std::uint32_t> stacking = input.ClientStacking();
    const QWindow* handle = window.windowHandle();
    if (!handle) return -1;
    const auto found = std::find(stacking.begin(), stacking.end(), static_cast<std::uint32_t>(handle->winId()));
    return found == stacking.end() ? -1 : static_cast<int>(found - stacking.begin());
}

// The bulletin line within `bounds` of a status line of `size`, as the program paints `text` when
// its next paint is to draw it at `nextX`; a null image when no paint of the text leaves it there.
inline QImage BulletinLineDrawn(const velmora::TRect& bounds, QSize size, const QString& text, int nextX) {
    QImage image(size, QImage::Format_RGB32);
    velmora::TCanvas canvas;
    velmora::TCanvasScope scope(canvas, image);
    velmora::TBroadcost line(canvas, {}, {});
    line.SetBounds(bounds);
    line.SetText(text);
    while (line.TextX() > nextX && line.Text() == text) line.Paint();
    return line.TextX() == nextX && line.Text() == text ? image : QImage();
}

// After a login the bulletin line shows `headline` (the first the server sent), on screen as the
// program paints it: the welcome text scrolls away, the headline moves in from the right, and the
// line's label, edges and text show where the program draws them at a few steps (each picture
// taken between two steps).
inline void ExpectServedHeadlineOnScreen(velmora::TfrmMain& window, const QString& headline) {
    const velmora::TBroadcost& line = window.StatusBar().Broadcast();
    ASSERT_TRUE(ProcessUntil([&] { return line.Text() == headline && line.TextX() < line.Bounds().Right - 40; }, 240000))
        << line.Text().toStdString();
    ASSERT_TRUE(ProcessUntil([&] { return window.isVisible() && window.windowHandle()->isExposed(); }));
    const auto [l, t, r, b] = window.StatusBar().BulletinBounds();
    const QRect lineRect(window.StatusArea()->mapTo(&window, QPoint(l, t)), QSize(r - l + 1, b - t));
    const QRect drawnRect(l, t, r - l + 1, b - t);
    const QRect textRect = lineRect.adjusted(61, 0, -1, 0);
    const velmora::TColor ink = velmora::TColorTheme::Create()->Color(10);
    int shown = 0;
    for (int turn = 0; turn < 60 && shown < 3 && line.Text() == headline; ++turn) {
        const int x = line.TextX();
        ASSERT_TRUE(ProcessUntil([&] { return line.TextX() != x; }, 10000));
        const int nextX = line.TextX();
        const QImage screen = OnScreen(window);
        if (line.TextX() != nextX || line.Text() != headline) continue;
        const QImage drawn = BulletinLineDrawn(line.Bounds(), window.StatusArea()->size(), headline, nextX);
        ASSERT_FALSE(drawn.isNull()) << nextX;
        SCOPED_TRACE(nextX);
        ASSERT_GT(CountColor(screen, textRect, ink), 0) << "no text in the line";
        ASSERT_EQ(screen.copy(lineRect), drawn.copy(drawnRect));
        ++shown;
    }
    EXPECT_EQ(shown, 3);
}

// On the K-line chart in front: 画线 > 文字, a click in the price pane, a text typed and Enter draw
// the note; then the chart takes the keys again (zoom, cursor, one Escape for the tool and the
// cursor, typed codes), a click in the pane opens no second box, and a second note shows beside
// the first.
inline void ExpectTheChartTakesTheKeysAgainAfterATextNote(xtest::TXInput& input, velmora::TfrmMain& window,
                                                     velmora::TfrmGraph& view) {
    using namespace velmora;
    TGraphHolder& holder = view.Holder();
    const charts::TKLineModel& model = holder.KLineChart().Model;
    ASSERT_TRUE(ProcessUntil([&] {
        view.repaint();
        return holder.GetMode() == kKLineMode && model.Painted && model.BarCount > 20;
    }, 30000));

    // 画线 > 文字, a click in the price pane, abc123 and Enter.
    window.Action(QStringLiteral("actDrawText"))->trigger();
    const auto pane = model.KLineRect;
    const QPoint at(pane.Left + 40, (pane.Top + pane.Bottom) / 2);
    const QRect note(at, QSize(60, 24));
    const TColor ink = clYellow ^ view.Colors()[0];  // yellow drawn exclusive-or
    view.repaint();
    const int before = CountColor(view.grab().toImage(), note, ink);
    ASSERT_TRUE(input.Click(view, at)) << input.Failure().toStdString();
    QPointer<QLineEdit> box = charts::DrawTextEditor(holder.KLineChart().DrawCentre);
    ASSERT_NE(box, nullptr);
    ASSERT_TRUE(ProcessUntil([&] { return box->isVisible() && box->hasFocus(); }));
    ASSERT_TRUE(input.Type("abc123") && input.Press(Qt::Key_Return)) << input.Failure().toStdString();
    EXPECT_FALSE(box->isVisible());
    EXPECT_TRUE(ProcessUntil([&] {
        view.repaint();
        return CountColor(view.grab().toImage(), note, ink) > before + 15;
    })) << "the note is not drawn";

    // The tool is back at select: a click in the pane opens no box.
    ASSERT_TRUE(input.Click(view, QPoint(pane.Left + 200, pane.Top + 60))) << input.Failure().toStdString();
    QLineEdit* opened = charts::DrawTextEditor(holder.KLineChart().DrawCentre);
    EXPECT_FALSE(opened && opened->isVisible()) << "the click opened another box";
    if (opened && opened->isVisible()) ASSERT_TRUE(input.Press(Qt::Key_Escape));

    // A second note elsewhere: both show.
    const QPoint second(pane.Left + 200, pane.Top + 60);
    const QRect secondNote(second, QSize(60, 24));
    view.repaint();
    const int secondBefore = CountColor(view.grab().toImage(), secondNote, ink);
    window.Action(QStringLiteral("actDrawText"))->trigger();
    ASSERT_TRUE(input.Click(view, second)) << input.Failure().toStdString();
    box = charts::DrawTextEditor(holder.KLineChart().DrawCentre);
    ASSERT_TRUE(ProcessUntil([&] { return box && box->isVisible() && box->hasFocus(); }));
    ASSERT_TRUE(input.Type("xyz9") && input.Press(Qt::Key_Return)) << input.Failure().toStdString();
    EXPECT_TRUE(ProcessUntil([&] {
        view.repaint();
        const QImage drawn = view.grab().toImage();
        return CountColor(drawn, secondNote, ink) > secondBefore + 15 && CountColor(drawn, note, ink) > before + 15;
    })) << "the notes are not both drawn";

    // Up zooms in: fewer bars drawn.
    view.repaint();
    const std::int64_t shown = model.VisibleCount;
    ASSERT_TRUE(input.Press(Qt::Key_Up)) << input.Failure().toStdString();
    EXPECT_TRUE(ProcessUntil([&] {
        view.repaint();
        return model.VisibleCount < shown;
    })) << "Up did not zoom in";
    // Left shows the cursor; one Escape ends the select tool the note left and hides the cursor.
    ASSERT_TRUE(input.Press(Qt::Key_Left)) << input.Failure().toStdString();
    EXPECT_TRUE(ProcessUntil([&] {
        view.repaint();
        return model.CursorShown;
    })) << "Left showed no cursor";
    EXPECT_NE(holder.GetDrawTool(), 0) << "the note left no tool to end";
    ASSERT_TRUE(input.Press(Qt::Key_Escape)) << input.Failure().toStdString();
    EXPECT_EQ(holder.GetDrawTool(), 0);
    EXPECT_TRUE(ProcessUntil([&] {
        view.repaint();
        return !model.CursorShown;
    })) << "Escape kept the cursor";
    // A typed code opens the keyboard wizard.
    ASSERT_TRUE(input.Type("600")) << input.Failure().toStdString();
    EXPECT_TRUE(WizardShown());
    ASSERT_TRUE(input.Press(Qt::Key_Escape)) << input.Failure().toStdString();
}

// 机构股票池 and 私募揭秘 (both stay on top) opened from the menu bar, then 系统 → 通讯设置 clicked:
// the dialog opens above both in the window manager's stacking order, and a click on its 放弃
// where it shows closes it.
inline void ExpectADialogInFrontOfTheWindowsThatStayOnTop(xtest::TXInput& input, TModalRunner& modal,
                                                          velmora::TfrmMain& window) {
    ASSERT_TRUE(ClickMenuBar(input, window, "actInstitutionStocks")) << input.Failure().toStdString();
    ASSERT_TRUE(ClickMenuBar(input, window, "actPrivateInvest")) << input.Failure().toStdString();
    QWidget& institution = window.Research().InstitutionStocks();
    QWidget& placement = window.Research().PrivatePlacement();
    ASSERT_TRUE(ProcessUntil([&] { return StackPlace(input, institution) >= 0 && StackPlace(input, placement) >= 0; }));

    QMenu* system = window.Menu(QStringLiteral("系统(&S)"));
    ASSERT_NE(system, nullptr);
    QAction* settings = window.Action(QStringLiteral("actSetupNetwork"));
    const auto open = [&] {
        ASSERT_TRUE(input.Click(*window.menuBar(), window.menuBar()->actionGeometry(system->menuAction()).center()))
            << input.Failure().toStdString();
        ASSERT_TRUE(ProcessUntil([&] { return system->isVisible() && !system->actionGeometry(settings).isEmpty(); }));
        ASSERT_TRUE(input.Click(*system, system->actionGeometry(settings).center())) << input.Failure().toStdString();
    };
    bool closedByTheClick = false;
    EXPECT_TRUE(modal.Run(open, [&](QWidget& dialog) {
        ASSERT_NE(dynamic_cast<velmora::TProxyConfigFrm*>(&dialog), nullptr) << dialog.windowTitle().toStdString();
        ASSERT_TRUE(ProcessUntil([&] { return StackPlace(input, dialog) >= 0; }));
        EXPECT_GT(StackPlace(input, dialog), StackPlace(input, institution));
        EXPECT_GT(StackPlace(input, dialog), StackPlace(input, placement));
        QPushButton* cancel = nullptr;
        for (QPushButton* button : dialog.findChildren<QPushButton*>())
            if (button->text() == QStringLiteral("放弃")) cancel = button;
        ASSERT_NE(cancel, nullptr);
        EXPECT_TRUE(input.Click(*cancel)) << input.Failure().toStdString();
        closedByTheClick = ProcessUntil([&] { return !dialog.isVisible(); }, 5000);
    }));
    EXPECT_TRUE(closedByTheClick);
    EXPECT_TRUE(modal.strays.isEmpty()) << modal.strays.join(", ").toStdString();
}

}  // namespace shelltest

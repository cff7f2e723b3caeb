// The program on a private desktop against the simulated servers, typed and clicked through XTest
// as a person does: every text input of its windows gets what is typed and the keyboard wizard
// stays closed; outside an input the keys reach the view in front (the chart after a text note,
// the home page, which keeps its own keys), and what they apply (a colour scheme) shows at once;
// any key closes the ex-rights record; a dialog opened while windows that stay on top are shown
// opens in front of them and takes a click; the ranking pop-up opens within the work area; the
// K-line cross-hair's price label shows the price at its line also after a code typed over it.
#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <QToolBar>
#include <QToolButton>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <QWindow>
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <functional>
#include <iostream>
#include <memory>
#include <vector>

#include "common/SetwellCenter.h"
#include "platform/GbText.h"
#include "platform/qt/TypingFocus.h"
#include "quote/hub/DataCenter.h"
#include "quote/hub/basedata/BaseDataService.h"
#include "quote/hub/tables/BrowseList.h"
#include "quote/hub/tables/SecurityTables.h"
#include "quote/charts/window/ChartHost.h"
#include "quote/charts/window/ChartWindow.h"
#include "quote/charts/window/ExRightsWindow.h"
#include "quote/charts/kline/DrawObjects.h"
#include "quote/charts/technical/TechParam.h"
#include "quote/shell/ControlCenter.h"
#include "quote/shell/InstitutionStocks.h"
#include "quote/shell/MainWindow.h"
#include "quote/shell/PrivatePlacementWindow.h"
#include "quote/shell/ProgramStart.h"
#include "quote/shell/ResearchWindows.h"
#include "quote/shell/settings/ProxyConfigDialog.h"
#include "quote/shell/browser/BrowserHost.h"
#include "quote/shell/web/KeshTopWindow.h"
#include "quote/panels/Canvas.h"
#include "quote/panels/ColorTheme.h"
#include "quote/panels/DrawUtils.h"
#include "quote/panels/Level2Window.h"
#include "quote/views/orderbook/OrderBookView.h"
#include "shell/ClientOnDesktop.h"
#include "shell/OnDesktop.h"
#include "shell/ProgramAgainstSimulatorsTest.h"
#include "shell/ProgramOnSimulators.h"
#include "shell/ShellTestSupport.h"
#include "support/x11/XKeys.h"
#include "tools/sim/MarketHandlers.h"
#include "tools/sim/MarketServer.h"
#include "tools/sim/SampleBaseData.h"
#include "tools/sim/http/HttpSimServer.h"
#include "tools/sim/http/SampleWebWindowFiles.h"

namespace {

using namespace velmora;
using namespace std::chrono_literals;

class TypingOnDesktop : public shelltest::ProgramAgainstSimulatorsTest {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(ProgramAgainstSimulatorsTest::SetUp());
        ASSERT_FALSE(shelltest::DesktopDisplay().empty());
        ASSERT_TRUE(input_.Connected());
    }

    // The text inputs a person can reach in the window: shown, enabled, and not the inner field of
    // another input (a spin box's text field).
    static std::vector<QWidget*> InputsOf(const QWidget& window) {
        std::vector<QWidget*> inputs;
        for (QWidget* widget : window.findChildren<QWidget*>()) {
            if (!platform::TakesTypedKeys(widget) || !widget->isVisible() || !widget->isEnabled()) continue;
            bool inner = false;
            for (QWidget* up = widget->parentWidget(); up && up != &window; up = up->parentWidget())
                inner = inner || platform::TakesTypedKeys(up);
            if (!inner) inputs.push_back(widget);
        }
        return inputs;
    }

    // Clicks the input, types into it through XTest and says what went wrong; empty when its text
    // shows what was typed and the wizard stayed closed. A field's own text is typed again where it
    // has one (the login's account); a spin box gets a digit, a date box the Up key, a key box the
    // key pressed.
    QString TypeInto(QWidget& input) {
        if (!input_.Click(input)) return input_.Failure();
        if (!shelltest::ProcessUntil([&] {
                QWidget* focus = QApplication::focusWidget();
                return focus == &input || (focus && input.isAncestorOf(focus));
            })) {
            return QStringLiteral("the click gave it no focus");
        }
        QString expected, shown;
        bool typed = true;
        if (auto* date = qobject_cast<QDateTimeEdit*>(&input)) {
            const QString before = date->text();
            typed = input_.Press(Qt::Key_Down);
            shown = date->text();
            if (shown == before) expected = QStringLiteral("another date than ") + before;
            else expected = shown;
        } else if (auto* spin = qobject_cast<QAbstractSpinBox*>(&input)) {
            const QString before = spin->text();
            const QString digit = before.contains(QLatin1Char('7')) ? QStringLiteral("3") : QStringLiteral("7");
            typed = input_.Press(Qt::Key_A, Qt::ControlModifier) && input_.Type(digit.toStdString());
            shown = spin->text();
            expected = shown != before && shown.contains(digit) ? shown : QStringLiteral("%1 in place of %2").arg(digit, before);
        } else if (auto* line = qobject_cast<QLineEdit*>(&input); line && line->isReadOnly()) {
            typed = input_.Press(Qt::Key_F8);
            expected = QStringLiteral("F8");
            shown = line->text();
        } else {
            const auto text = [&] {
                if (auto* l = qobject_cast<QLineEdit*>(&input)) return l->text();
                if (auto* c = qobject_cast<QComboBox*>(&input)) return c->currentText();
                if (auto* p = qobject_cast<QPlainTextEdit*>(&input)) return p->toPlainText();
                if (auto* t = qobject_cast<QTextEdit*>(&input)) return t->toPlainText();
                return QString();
            };
            const QString own = text();
            const bool plain = !own.isEmpty() && std::all_of(own.begin(), own.end(), [](QChar c) { return c.unicode() > 0x20 && c.unicode() < 0x7F; });
            expected = plain ? own : QStringLiteral("47");
            typed = input_.Press(Qt::Key_A, Qt::ControlModifier) && input_.Press(Qt::Key_Backspace);
            if (typed && !text().isEmpty()) return QStringLiteral("Backspace left \"%1\"").arg(text());
            typed = typed && input_.Type(expected.toStdString());
            shown = text();
        }
        if (!typed) return input_.Failure();
        if (shown != expected) return QStringLiteral("shows \"%1\", not \"%2\"").arg(shown, expected);
        if (shelltest::WizardShown()) return QStringLiteral("the keyboard wizard opened");
        return {};
    }

    // Every input of the window typed into; each one's failure noted under the window's caption.
    void TypeIntoEach(const QString& caption, QWidget& window, int atLeast) {
        const std::vector<QWidget*> inputs = InputsOf(window);
        EXPECT_GE(static_cast<int>(inputs.size()), atLeast) << caption.toStdString();
        for (QWidget* input : inputs) {
            const QString failure = TypeInto(*input);
            const QString name = caption + QStringLiteral(": ") + QString::fromLatin1(input->metaObject()->className()) +
                                 QStringLiteral(" ") + input->objectName();
            covered_ << name;
            EXPECT_TRUE(failure.isEmpty()) << name.toStdString() << ": " << failure.toStdString();
        }
    }

    // Starts the program as main() does and logs in (`program`: lines of the settings' section
    // Program); its main window, or nullptr.
    TfrmMain* StartAndLogIn(const std::string& program = {}) {
        shelltest::WriteSimSettings(root_, market_.Port(), *http_, {}, program);
        // The indicator parameters the program installs: without them the chart is a placeholder.
        shelltest::InstallShippedTechParam(root_);
        charts::TTechParamFactory::Reset();
        GetControlCenter()->SetLogoutWait(200ms);
        if (!PrepareLocalStore() || !shelltest::StartAndPressLogin(program_, prompts_) || !program_->MainWindow())
            return nullptr;
        if (!shelltest::ProcessUntil([] { return common::CreateSetwellCenterObject()->GetOnline(); }, 30000))
            return nullptr;
        return program_->MainWindow();
    }
    // The same, then the price table in front.
    TfrmMain* StartOnThePriceTable() {
        TfrmMain* window = StartAndLogIn();
        if (!window) return nullptr;
        window->Action(QStringLiteral("actShowGrid"))->trigger();
        return shelltest::ProcessUntil([&] { return shelltest::ActiveView(*window) && GetControlCenter()->CurrentView() == cwtGrid; })
                   ? window
                   : nullptr;
    }
    xtest::TXInput input_{shelltest::DesktopDisplay()};
    shelltest::TModalRunner modal_;
    QStringList covered_;
};

TEST_F(TypingOnDesktop, EveryTextInputTakesWhatIsTypedAndTheWizardStaysClosed) {
    // (The login dialog's account boxes are disabled: the account is the configured one.)
    TfrmMain* main = StartOnThePriceTable();
    ASSERT_NE(main, nullptr);
    TfrmMain& window = *main;
    // Outside a text input typing goes to the keyboard wizard: a share chosen in it from the price
    // table.
    ASSERT_TRUE(shelltest::ChooseTyped(input_, window, sample_, "600000")) << input_.Failure().toStdString();

    const auto action = [&](const char* name) {
        return [&window, name] {
            QAction* entry = window.Action(QString::fromLatin1(name));
            ASSERT_NE(entry, nullptr) << name;
            entry->trigger();
        };
    };
    const auto menuEntry = [&](const char* menu, const char* text) {
        return [&window, menu, text] {
            QAction* found = nullptr;
            for (QMenu* m : window.findChildren<QMenu*>())
                for (QAction* entry : m->actions())
                    if (entry->text() == QString::fromUtf8(text) && (m->title() == QString::fromUtf8(menu) || !found))
                        found = entry;
            ASSERT_NE(found, nullptr) << text;
            found->trigger();
        };
    };
    // A window, what a person does first to enable its inputs, and the windows its buttons open.
    struct Window {
        const char* caption;
        std::function<void()> open;
        int inputs;  // at least
        std::function<void(QWidget&)> prepare{};
        std::vector<Window> buttons{};
    };
    const auto button = [&](const char* text) {
        return [&, text] {
            QWidget* top = QApplication::activeModalWidget();
            QPushButton* found = nullptr;
            for (QPushButton* b : top->findChildren<QPushButton*>())
                if (b->text() == QString::fromUtf8(text) && b->isVisible()) found = b;
            ASSERT_NE(found, nullptr) << text;
            EXPECT_TRUE(input_.Click(*found)) << input_.Failure().toStdString();
        };
    };
    const Window windows[] = {
        {"系统设置", action("actSetting"), 1},
        // A proxy that asks for a user: its address, port, user and password.
        {"通讯设置", action("actSetupNetwork"), 4, [&](QWidget& dialog) {
             auto* settings = dynamic_cast<TProxyConfigFrm*>(&dialog);
             ASSERT_NE(settings, nullptr);
             ASSERT_TRUE(input_.Click(*settings->ProxyTypeCombo()) && input_.Press(Qt::Key_End) &&
                         input_.Press(Qt::Key_Return) &&
                         input_.Click(*settings->NeedAuthor(), QPoint(8, settings->NeedAuthor()->height() / 2)))
                 << input_.Failure().toStdString();
         }, {{"增加", button("增加"), 3}}},
        {"设置外部工具", action("actAddExternal"), 0, {}, {{"新增", button("新增"), 3}}},
        {"常规数据下载", action("actDownData"), 2},
        {"自选股维护", menuEntry("自选股", "自选股维护"), 1},
        {"自定义板块管理", action("actSetCustomStock"), 1, {}, {{"新增", button("新增"), 1}}},
    };
    std::function<void(const Window&)> visit = [&](const Window& w) {
        SCOPED_TRACE(w.caption);
        const QString caption = QString::fromUtf8(w.caption);
        EXPECT_TRUE(modal_.Run(w.open, [&](QWidget& dialog) {
            if (w.prepare) w.prepare(dialog);
            TypeIntoEach(caption, dialog, w.inputs);
            for (const Window& inner : w.buttons) visit(inner);
        })) << "no window came";
    };
    for (const Window& w : windows) visit(w);
    EXPECT_TRUE(modal_.strays.isEmpty()) << modal_.strays.join(", ").toStdString();
    std::cout << "Inputs typed into: " << covered_.join("; ").toStdString() << "\n";
}

// A text note on the K-line chart: typed into its box, Enter draws it; then the chart takes the
// keys again (zoom, cursor, Escape, typed codes) and a click in the pane opens no second box.
TEST_F(TypingOnDesktop, TheChartTakesTheKeysAgainAfterATextNote) {
    TfrmMain* window = StartOnThePriceTable();
    ASSERT_NE(window, nullptr);
    TfrmGraph* view = shelltest::OpenKLines(input_, *window, sample_, "600000");
    ASSERT_NE(view, nullptr) << input_.Failure().toStdString();
    shelltest::ExpectTheChartTakesTheKeysAgainAfterATextNote(input_, *window, *view);
}

// The price label of the K-line chart's cross-hair line at `y`, as the chart draws it for `price`,
// in the chart's coordinates (the box beside the price pane).
QImage CrossHairLabel(const charts::THistoryGraph& chart, QSize size, int y, float price) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    TCanvas canvas;
    TCanvasScope scope(canvas, image);
    const auto& pane = chart.Model.KLineRect;
    const auto& colors = chart.Colors();
    canvas.Brush = TBrush{colors[0], bsSolid};
    DrawFrameRect(canvas, pane.Right + 1, y, pane.Right + 57, y + 14, colors[53]);
    canvas.Brush.Style = bsClear;
    DrawPriceLeft(canvas, pane.Right + 3, y + 1, price, colors[11], chart.Model.ThreeDecimals, false);
    return image.copy(pane.Right + 1, y, 56, 14);
}

// The cross-hair of the K-line chart, shown by a click on 600000's bars and moved with the mouse,
// keeps its line where the pointer stays when 600060 (prices an order of magnitude lower) is typed
// over the chart; its label then shows the price at the line on 600060's axis, not 600000's price.
TEST_F(TypingOnDesktop, TheCrossHairLabelShowsThePriceAtItsLineAfterATypedCode) {
    TfrmMain* window = StartOnThePriceTable();
    ASSERT_NE(window, nullptr);
    TfrmGraph* view = shelltest::OpenKLines(input_, *window, sample_, "600000");
    ASSERT_NE(view, nullptr) << input_.Failure().toStdString();
    TGraphHolder& holder = view->Holder();
    const charts::THistoryGraph& chart = holder.KLineChart();
    const charts::TKLineModel& model = chart.Model;
    const std::int64_t pufa = sample_.Find("600000", 1)->InnerCode();
    ASSERT_TRUE(shelltest::ProcessUntil([&] {
        view->repaint();
        return chart.Key() == pufa && holder.GetMode() == kKLineMode && model.Painted && model.BarCount > 20;
    }, 30000));

    // The label on the screen against the label drawn for the price at the line on the axis shown;
    // the dotted line across the pane at the pointer's row.
    const QPoint at(model.KLineRect.Left + (model.KLineRect.Right - model.KLineRect.Left) * 2 / 3,
                    model.KLineRect.Top + (model.KLineRect.Bottom - model.KLineRect.Top) * 2 / 5);
    float shownPrice = 0;
    const auto labelShowsTheLinesPrice = [&] {
        view->repaint();
        const QImage screen = shelltest::OnScreen(*window);
        const auto& pane = model.KLineRect;
        const QPoint origin = view->mapTo(window, QPoint(0, 0));
        const QRect line(origin + QPoint(pane.Left + 1, at.y()), QSize(pane.Right - pane.Left - 2, 1));
        if (shelltest::CountColor(screen, line, chart.Colors()[59]) < line.width() / 4) return false;
        shownPrice = model.PriceAtY(at.y());
        const QImage expected = CrossHairLabel(chart, view->size(), at.y(), shownPrice);
        return screen.copy(QRect(origin + QPoint(pane.Right + 1, at.y()), expected.size())) == expected;
    };

    // A click on 600000's bars, then the pointer moved up and left: the cross-hair follows it.
    ASSERT_TRUE(input_.Click(*view, at + QPoint(40, 30))) << input_.Failure().toStdString();
    ASSERT_TRUE(input_.Hover(*view, at)) << input_.Failure().toStdString();
    ASSERT_TRUE(shelltest::ProcessUntil([&] { return chart.MouseX == at.x() && chart.MouseY == at.y(); }));
    ASSERT_TRUE(model.CursorFollowsMouse);
    EXPECT_TRUE(shelltest::ProcessUntil(labelShowsTheLinesPrice, 10000)) << "600000's label is not its line's price";
    const float pufaPrice = shownPrice;

    // 600060 typed over the chart, Enter; the pointer stays.
    const std::int64_t other = sample_.Find("600060", 1)->InnerCode();
    ASSERT_TRUE(input_.Type("600060") && shelltest::WizardShown() && input_.Press(Qt::Key_Return))
        << input_.Failure().toStdString();
    ASSERT_TRUE(shelltest::ProcessUntil([&] {
        view->repaint();
        return chart.Key() == other && model.Painted && model.BarCount > 20 && model.MaxPrice > model.MinPrice;
    }, 30000));
    ASSERT_TRUE(pufaPrice > model.MaxPrice || pufaPrice < model.MinPrice)
        << "600060's axis " << model.MinPrice << "-" << model.MaxPrice << " holds 600000's " << pufaPrice;
    EXPECT_EQ(chart.MouseY, at.y());
    EXPECT_TRUE(model.CursorFollowsMouse);
    EXPECT_TRUE(shelltest::ProcessUntil(labelShowsTheLinesPrice, 10000))
        << "the label is not the price at its line on 600060's axis " << model.MinPrice << "-" << model.MaxPrice
        << " (" << shownPrice << "); it kept 600000's " << pufaPrice << ": " << model.CursorPrice;
}

// The colour most pixels of the rectangle have.
TColor MostPixels(const QImage& picture, const QRect& rect) {
    std::map<TColor, int> counts;
    const QRect inside = rect & picture.rect();
    for (int y = inside.top(); y <= inside.bottom(); y += 2)
        for (int x = inside.left(); x <= inside.right(); x += 2) ++counts[shelltest::PixelAt(picture, x, y)];
    TColor most = 0;
    int count = -1;
    for (const auto& [colour, n] : counts)
        if (n > count) most = colour, count = n;
    return most;
}

// A colour scheme typed over the price table shows on the table at once, not at its next refresh
// (held off here, so that only applying the scheme can repaint it).
TEST_F(TypingOnDesktop, AColourSchemeTypedOverThePriceTableShowsAtOnce) {
    TfrmMain* window = StartOnThePriceTable();
    ASSERT_NE(window, nullptr);
    auto* table = dynamic_cast<TfrmBaseMDI*>(shelltest::ActiveView(*window));
    ASSERT_NE(table, nullptr);
    const QRect area(table->mapTo(window, QPoint(0, 0)), table->size());
    ASSERT_TRUE(shelltest::ProcessUntil([&] { return MostPixels(shelltest::OnScreen(*window), area) == table->Colors()[0]; }));
    const TColor before = MostPixels(shelltest::OnScreen(*window), area);
    table->RefreshTimer().stop();
    ASSERT_TRUE(input_.Click(*table) && input_.Type("C2")) << input_.Failure().toStdString();
    EXPECT_TRUE(shelltest::WizardShown());
    ASSERT_TRUE(input_.Press(Qt::Key_Return)) << input_.Failure().toStdString();
    const TColor scheme = TColorTheme::Create()->Colors()[0];
    ASSERT_NE(scheme, before) << "the second scheme has a background of its own";
    EXPECT_TRUE(shelltest::ProcessUntil([&] { return MostPixels(shelltest::OnScreen(*window), area) == scheme; }, 8000))
        << "the table keeps its old colours";
}

// The main window's caption names the chart in front, also when the chart comes back after the
// price table.
TEST_F(TypingOnDesktop, TheCaptionNamesTheChartAgainAfterThePriceTable) {
    TfrmMain* window = StartOnThePriceTable();
    ASSERT_NE(window, nullptr);
    ASSERT_NE(shelltest::OpenKLines(input_, *window, sample_, "600000"), nullptr) << input_.Failure().toStdString();
    const std::int64_t pufa = sample_.Find("600000", 1)->InnerCode();
    const QString name = QString::fromStdString(platform::GbToUtf8(GetDataCenter()->Tables().GetSecurityName(pufa)));
    const QString chart = QStringLiteral("[历史Ｋ线 :: ") + name + QStringLiteral("]");
    ASSERT_TRUE(shelltest::ProcessUntil([&] { return window->windowTitle().contains(chart); }))
        << window->windowTitle().toStdString();
    window->Action(QStringLiteral("actShowGrid"))->trigger();
    ASSERT_TRUE(shelltest::ProcessUntil([&] { return GetControlCenter()->CurrentView() == cwtGrid && shelltest::ActiveView(*window); }));
    EXPECT_FALSE(window->windowTitle().contains(chart)) << window->windowTitle().toStdString();
    // Escape goes back to the K-lines.
    ASSERT_TRUE(input_.Click(*shelltest::ActiveView(*window)) && input_.Press(Qt::Key_Escape)) << input_.Failure().toStdString();
    ASSERT_TRUE(shelltest::ProcessUntil([&] { return GetControlCenter()->CurrentView() == cwtGraph && shelltest::ActiveView(*window); }))
        << int(GetControlCenter()->CurrentView());
    EXPECT_TRUE(shelltest::ProcessUntil([&] { return window->windowTitle().contains(chart); }))
        << window->windowTitle().toStdString();
}

TEST_F(TypingOnDesktop, ADialogOpensInFrontOfTheWindowsThatStayOnTopAndTakesAClick) {
    TfrmMain* main = StartAndLogIn();
    ASSERT_NE(main, nullptr);
    shelltest::ExpectADialogInFrontOfTheWindowsThatStayOnTop(input_, modal_, *main);
}

// Over the home page the page keeps every key but the function keys and those that start a typed
// code: Tab reaches its link, Space scrolls it, Escape stays on it, Ctrl+C copies what is selected
// and Enter follows the link that has the focus.
TEST_F(TypingOnDesktop, TheHomePageKeepsItsOwnKeys) {
    sim::WriteSampleWebWindowFiles(root_ / "web");
    std::ofstream(root_ / "web" / "Quenlo" / "index.html", std::ios::trunc)
        << "<html><head><meta charset=\"utf-8\"><title>Utester</title></head><body style=\"margin:0;height:4000px\">"
           "<a id=\"next\" href=\"#below\" style=\"position:absolute;left:10px;top:10px\">下一段</a>"
           "<p id=\"words\" style=\"position:absolute;top:80px\">行情首页</p>"
           "<p id=\"below\" style=\"position:absolute;top:3000px\">下面</p></body></html>";
    std::string hosts;
    for (const char* key : {"AddOnHost", "WebProductHost", "WebInfoHost", "SimTradeHost", "SignOnHost"})
        hosts += std::string(key) + "=" + http_->Url("") + "\n";
    TfrmMain* window = StartAndLogIn(hosts);
    ASSERT_NE(window, nullptr);
    TControlCenter& center = *GetControlCenter();
    auto* home = dynamic_cast<TfrmKeshTop*>(center.View(cwtKeshIndex));
    ASSERT_TRUE(shelltest::ProcessUntil([&] {
        home = dynamic_cast<TfrmKeshTop*>(center.View(cwtKeshIndex));
        return home && center.CurrentView() == cwtKeshIndex && home->Browser().Seen() &&
               home->Browser().Title() == QStringLiteral("Utester");
    }, 30000));
    auto* view = qobject_cast<QWebEngineView*>(home->Browser().View());
    ASSERT_NE(view, nullptr);
    const auto script = [&](const QString& js) {
        QVariant result;
        bool done = false;
        view->page()->runJavaScript(js, [&](const QVariant& v) { result = v, done = true; });
        shelltest::ProcessUntil([&] { return done; });
        return result;
    };
    const QPoint blank(400, 300);
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    struct Case {
        const char* name;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        const char* before;  // the page made ready after a click on it
        const char* ready;   // true once it is
        const char* shown;   // true once the page used the key
    };
    const Case cases[] = {
        {"Tab", Qt::Key_Tab, Qt::NoModifier, "", "true", "document.activeElement.id == 'next'"},
        {"Space", Qt::Key_Space, Qt::NoModifier, "window.scrollTo(0, 0)", "window.scrollY == 0", "window.scrollY > 0"},
        {"Escape", Qt::Key_Escape, Qt::NoModifier, "", "true", "true"},
        {"Ctrl+C", Qt::Key_C, Qt::ControlModifier, "getSelection().selectAllChildren(document.getElementById('words'))",
         "getSelection().toString() == '行情首页'", "true"},
        {"Enter", Qt::Key_Return, Qt::NoModifier, "window.scrollTo(0, 0); document.getElementById('next').focus()",
         "window.scrollY == 0 && document.activeElement.id == 'next'", "location.hash == '#below' && window.scrollY > 1000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(input_.Click(home->Browser(), blank)) << input_.Failure().toStdString();
        // The page may take the click after the script has run on a loaded machine, and the click
        // clears a selection or a link's focus: the page is made ready until it stays so.
        ASSERT_TRUE(shelltest::ProcessUntil([&] { return script(QStringLiteral("document.hasFocus()")).toBool(); }, 10000));
        ASSERT_TRUE(shelltest::ProcessUntil([&] {
            script(QString::fromUtf8(c.before));
            return script(QString::fromUtf8(c.ready)).toBool();
        }, 10000));
        ASSERT_TRUE(input_.Press(c.key, c.modifiers)) << input_.Failure().toStdString();
        EXPECT_TRUE(shelltest::ProcessUntil([&] { return script(QString::fromUtf8(c.shown)).toBool(); }, 10000));
        EXPECT_FALSE(shelltest::WizardShown());
        EXPECT_EQ(center.CurrentView(), cwtKeshIndex);
        if (shelltest::WizardShown()) ASSERT_TRUE(input_.Press(Qt::Key_Escape));
        if (c.key == Qt::Key_C) {
            EXPECT_TRUE(shelltest::ProcessUntil([] { return QGuiApplication::clipboard()->text() == QStringLiteral("行情首页"); }, 10000))
                << QGuiApplication::clipboard()->text().toStdString();
        }
    }
}

// A double click on an ex-rights marker of the K-line chart opens "复权记录"; any key closes it,
// also the keys its grid would use (letters, the arrows) and Tab. The chart behind it keeps its
// bars as they were (the double click asks for the record, not the marker's adjustment), while
// the window is open and after.
TEST_F(TypingOnDesktop, AnyKeyClosesTheExRightsRecord) {
    TfrmMain* window = StartOnThePriceTable();
    ASSERT_NE(window, nullptr);
    TDataCenter& hub = *GetDataCenter();
    const sim::SampleBaseData baseData(sample_);
    const std::string exCode = baseData.ExRightsText.substr(0, baseData.ExRightsText.find("\r\n"));
    ASSERT_TRUE(hub.BaseData().RequestExRights());
    TfrmGraph* view = shelltest::OpenKLines(input_, *window, sample_, "600000");
    ASSERT_NE(view, nullptr) << input_.Failure().toStdString();
    TGraphHolder& holder = view->Holder();
    const charts::TKLineModel& model = holder.KLineChart().Model;
    // The share typed over the chart, Enter.
    ASSERT_TRUE(input_.Type(exCode) && shelltest::WizardShown() && input_.Press(Qt::Key_Return)) << input_.Failure().toStdString();
    ASSERT_TRUE(shelltest::ProcessUntil([&] {
        view->repaint();
        common::TTickerbookItem current;
        const std::int64_t security = hub.Browse().CurrentSecurity();
        return hub.Tickerbook()->GetItemByInnerCode(current, security) && current.code == exCode &&
               holder.KLineChart().Key() == security && holder.GetMode() == kKLineMode && model.BarCount > 20 &&
               model.Stock.exRights.Size() > 0;
    }, 30000)) << exCode;
    // Zoomed out until the chart reaches back to an ex-rights date (the dividend page's, a year or more ago).
    const int markerY = model.KLineRect.Bottom - 3;
    int markerX = -1, markerIndex = -1;
    for (int zoom = 0; zoom < 16 && markerX < 0; ++zoom) {
        holder.ZoomOut();
        view->repaint();
        for (int x = model.KLineRect.Left + 1; x < model.KLineRect.Right && markerX < 0; ++x)
            if (holder.KLineChart().HitQuanMarker(x, markerY, markerIndex)) markerX = x;
    }
    ASSERT_GE(markerX, 0) << "no ex-rights marker among " << model.VisibleCount << " bars";
    // The bars as drawn, short of the latest ones (today's may move with the quotes).
    const QRect bars(model.KLineRect.Left + 1, model.KLineRect.Top + 1,
                     (model.KLineRect.Right - model.KLineRect.Left) * 2 / 3, model.KLineRect.Bottom - model.KLineRect.Top - 10);
    const auto drawnBars = [&] {
        view->repaint();
        return view->grab().toImage().copy(bars).convertToFormat(QImage::Format_RGB32);
    };
    const QImage before = drawnBars();

    const std::pair<const char*, Qt::Key> keys[] = {{"a letter", Qt::Key_A}, {"Up", Qt::Key_Up}, {"Down", Qt::Key_Down},
                                                    {"Tab", Qt::Key_Tab}, {"Space", Qt::Key_Space}};
    for (const auto& [name, pressed] : keys) {
        SCOPED_TRACE(name);
        const Qt::Key key = pressed;
        bool closed = false;
        EXPECT_TRUE(modal_.Run([&] { ASSERT_TRUE(input_.DoubleClick(*view, QPoint(markerX, markerY))) << input_.Failure().toStdString(); },
                               [&](QWidget& dialog) {
                                   ASSERT_NE(dynamic_cast<TfrmQuanInfo*>(&dialog), nullptr) << dialog.windowTitle().toStdString();
                                   ASSERT_TRUE(shelltest::ProcessUntil([&] { return dialog.isActiveWindow(); }));
                                   EXPECT_TRUE(drawnBars() == before) << "the bars changed behind the window";
                                   ASSERT_TRUE(input_.Press(key)) << input_.Failure().toStdString();
                                   closed = shelltest::ProcessUntil([&] { return !dialog.isVisible(); }, 5000);
                               }));
        EXPECT_TRUE(closed) << "the key left the window open";
        EXPECT_TRUE(shelltest::ProcessUntil([&] { return !QApplication::activeModalWidget(); }));
        EXPECT_TRUE(drawnBars() == before) << "the bars changed after the window closed";
    }
    EXPECT_TRUE(modal_.strays.isEmpty()) << modal_.strays.join(", ").toStdString();
}

// "81" typed over the price table opens the composite ranking's pop-up in the bottom-right corner
// of the screen's work area: its frame, title bar included, lies within the work area.
TEST_F(TypingOnDesktop, TheRankingPopupLiesWithinTheWorkArea) {
    TfrmMain* window = StartOnThePriceTable();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(input_.Click(*shelltest::ActiveView(*window)) && input_.Type("81")) << input_.Failure().toStdString();
    ASSERT_TRUE(shelltest::WizardShown());
    ASSERT_TRUE(input_.Press(Qt::Key_Return)) << input_.Failure().toStdString();
    TControlCenter& center = *GetControlCenter();
    ASSERT_TRUE(shelltest::ProcessUntil([&] { return center.RankingPopup() && center.RankingPopup()->isVisible(); }));
    QWidget& popup = *center.RankingPopup();
    const QRect area = popup.screen()->availableGeometry();
    // Once the window manager has framed it (a title bar above the window).
    const auto framed = [&] { return popup.frameGeometry().top() < popup.geometry().top(); };
    const auto inside = [&] { return framed() && area.contains(popup.frameGeometry()); };
    EXPECT_TRUE(shelltest::ProcessUntil(inside, 10000))
        << "frame " << popup.frameGeometry().x() << "," << popup.frameGeometry().y() << " "
        << popup.frameGeometry().width() << "x" << popup.frameGeometry().height() << " in " << area.width() << "x"
        << area.height();
    // In the corner.
    EXPECT_EQ(popup.frameGeometry().bottomRight(), area.bottomRight());
}

// An indicator's whole name typed over the K-line chart, Enter: that indicator, also where a
// shorter name begins like it (VOLER and VR, VMA). The volume averages' parameter
// section "VOLMA" draws no pane of its own: the wizard does not offer it.
TEST_F(TypingOnDesktop, ATypedIndicatorNameSelectsThatIndicator) {
    TfrmMain* window = StartOnThePriceTable();
    ASSERT_NE(window, nullptr);
    TfrmGraph* view = shelltest::OpenKLines(input_, *window, sample_, "600000");
    ASSERT_NE(view, nullptr) << input_.Failure().toStdString();
    TGraphHolder& holder = view->Holder();
    for (const char* name : {"VOLER", "VR", "VMA", "MACD"}) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(input_.Type(name) && shelltest::WizardShown()) << input_.Failure().toStdString();
        ASSERT_TRUE(input_.Press(Qt::Key_Return)) << input_.Failure().toStdString();
        EXPECT_TRUE(shelltest::ProcessUntil([&] {
            view->repaint();
            return holder.IndicatorName == name && holder.KLineChart().Model.TechName == name;
        })) << "shows " << holder.IndicatorName << " / " << holder.KLineChart().Model.TechName;
    }

    ASSERT_TRUE(input_.Type("VOL") && shelltest::WizardShown()) << input_.Failure().toStdString();
    QStringList offered;
    for (QWidget* widget : QApplication::allWidgets()) {
        auto* popup = dynamic_cast<THintwispPopup*>(widget);
        if (!popup || !popup->isVisible()) continue;
        for (int i = 0; i < popup->List()->count(); ++i) offered << popup->List()->item(i)->text().section(' ', 0, 0);
    }
    EXPECT_TRUE(offered.contains(QStringLiteral("VOLER"))) << offered.join(", ").toStdString();
    EXPECT_FALSE(offered.contains(QStringLiteral("VOLMA"))) << offered.join(", ").toStdString();
    ASSERT_TRUE(input_.Press(Qt::Key_Escape)) << input_.Failure().toStdString();
    EXPECT_TRUE(shelltest::ProcessUntil([] { return !shelltest::WizardShown(); }));
}

// A click on the Level-2 strip's "Level-2统计数据" tab opens the statistics window at once and leaves
// the tab that was active; a second click closes it.
TEST_F(TypingOnDesktop, TheStripsStatisticsTabOpensTheWindowAtOnce) {
    TfrmMain* window = StartOnThePriceTable();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(shelltest::ChooseTyped(input_, *window, sample_, "600000")) << input_.Failure().toStdString();
    TControlCenter& center = *GetControlCenter();
    ASSERT_TRUE(shelltest::ProcessUntil([&] { return center.CurrentView() == cwtGraph && shelltest::ActiveView(*window); }));
    auto* view = dynamic_cast<TfrmGraph*>(center.View(cwtGraph));
    ASSERT_NE(view, nullptr);
    TGraphHolder& holder = view->Holder();
    TLevel2Window& strip = holder.Level2Strip();
    ASSERT_TRUE(shelltest::ProcessUntil([&] {
        view->repaint();
        return holder.GetMode() == kMinuteMode && strip.PanelState == kPanelExpanded && strip.Height() > 0;
    }));
    const int before = strip.Tabs().TabIndex();
    const TRect tab = strip.Tabs().TabRects(TLevel2Window::kStatTab).Tab;
    const QPoint at((tab.Left + tab.Right) / 2, (tab.Top + tab.Bottom) / 2);
    ASSERT_TRUE(input_.Click(*view, at)) << input_.Failure().toStdString();
    // Once the click has come: no waiting for a refresh.
    ASSERT_NE(strip.StatWindow(), nullptr);
    EXPECT_TRUE(strip.StatWindow()->isVisible());
    EXPECT_EQ(strip.Tabs().TabIndex(), before);
    EXPECT_EQ(strip.PanelState, kPanelExpanded);
    ASSERT_TRUE(input_.Click(*view, at)) << input_.Failure().toStdString();
    EXPECT_FALSE(strip.StatWindow()->isVisible());
    EXPECT_EQ(strip.Tabs().TabIndex(), before);
}

// "L2" typed over a share's chart opens its order book in front; a click on the book's "返回" brings
// back the chart it came from, drawn where the book was, under the chart's caption. Then F5, the
// toolbar's 分时 and a typed code each show their chart in front.
TEST_F(TypingOnDesktop, TheOrderBooksReturnBringsBackTheChart) {
    TfrmMain* window = StartOnThePriceTable();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(shelltest::ChooseTyped(input_, *window, sample_, "600000")) << input_.Failure().toStdString();
    TControlCenter& center = *GetControlCenter();
    ASSERT_TRUE(shelltest::ProcessUntil([&] { return center.CurrentView() == cwtGraph && shelltest::ActiveView(*window); }));
    auto* chart = dynamic_cast<TfrmGraph*>(center.View(cwtGraph));
    ASSERT_NE(chart, nullptr);
    TGraphHolder& holder = chart->Holder();
    // The chart in front as the screen shows it: its window the area's front one, wholly exposed,
    // and the screen there drawn (lines, figures), not left in the background colour.
    const auto chartInFront = [&] {
        if (shelltest::ActiveView(*window) != chart || chart->visibleRegion().boundingRect() != chart->rect())
            return false;
        const QImage screen = shelltest::OnScreen(*window);
        const QRect area(chart->mapTo(window, QPoint(0, 0)), chart->size());
        const TColor background = chart->Colors()[0];
        int drawn = 0, all = 0;
        for (int y = area.top(); y <= area.bottom(); y += 2)
            for (int x = area.left(); x <= area.right(); x += 2, ++all)
                drawn += shelltest::PixelAt(screen, x, y) != background;
        return drawn * 100 > all;
    };
    ASSERT_TRUE(shelltest::ProcessUntil([&] { return holder.GetMode() == kMinuteMode && chartInFront(); }));
    const std::int64_t pufa = sample_.Find("600000", 1)->InnerCode();
    const QString caption = QStringLiteral("[分时走势 :: ") +
                            QString::fromStdString(platform::GbToUtf8(GetDataCenter()->Tables().GetSecurityName(pufa))) +
                            QStringLiteral("]");
    ASSERT_TRUE(shelltest::ProcessUntil([&] { return window->windowTitle().contains(caption); }))
        << window->windowTitle().toStdString();

    ASSERT_TRUE(input_.Type("L2") && input_.Press(Qt::Key_Return)) << input_.Failure().toStdString();
    auto* book = dynamic_cast<TfrmOrderBook*>(center.FeatureView(kOrderBookViewName));
    ASSERT_NE(book, nullptr);
    ASSERT_TRUE(shelltest::ProcessUntil([&] {
        return shelltest::ActiveView(*window) == book && book->Host().width() > 900 &&
               window->windowTitle().contains(QStringLiteral("Level-2委托队列"));
    })) << window->windowTitle().toStdString();
    const TRect bounds = book->Host().Graph().OuterRect();
    ASSERT_TRUE(input_.Click(book->Host(), QPoint(bounds.Right - 20, bounds.Top + 16))) << input_.Failure().toStdString();
    EXPECT_TRUE(shelltest::ProcessUntil([&] { return !book->isVisible() && chartInFront(); })) << "the area stays blank";
    EXPECT_TRUE(shelltest::ProcessUntil([&] { return window->windowTitle().contains(caption); }))
        << window->windowTitle().toStdString();
    EXPECT_EQ(center.CurrentView(), cwtGraph);

    ASSERT_TRUE(input_.Press(Qt::Key_F5)) << input_.Failure().toStdString();
    EXPECT_TRUE(shelltest::ProcessUntil([&] { return holder.GetMode() == kKLineMode && chartInFront(); })) << "F5";
    // F5 with the book still in front: the book goes, the chart comes forward in its other mode.
    ASSERT_TRUE(input_.Click(*chart) && input_.Type("L2") && input_.Press(Qt::Key_Return)) << input_.Failure().toStdString();
    ASSERT_TRUE(shelltest::ProcessUntil([&] { return shelltest::ActiveView(*window) == book && book->isVisible(); }));
    ASSERT_TRUE(input_.Press(Qt::Key_F5)) << input_.Failure().toStdString();
    EXPECT_TRUE(shelltest::ProcessUntil([&] { return !book->isVisible() && holder.GetMode() == kMinuteMode && chartInFront(); }))
        << "F5 over the book";
    QToolButton* minute = nullptr;
    for (QToolButton* button : window->ToolBar()->findChildren<QToolButton*>())
        if (button->text() == QStringLiteral("分时")) minute = button;
    ASSERT_NE(minute, nullptr);
    ASSERT_TRUE(input_.Click(*minute)) << input_.Failure().toStdString();
    EXPECT_TRUE(shelltest::ProcessUntil([&] { return holder.GetMode() == kMinuteMode && chartInFront(); })) << "分时";
    const std::int64_t other = sample_.Find("600084", 1)->InnerCode();
    ASSERT_TRUE(input_.Click(*chart) && input_.Type("600084") && input_.Press(Qt::Key_Return)) << input_.Failure().toStdString();
    EXPECT_TRUE(shelltest::ProcessUntil([&] { return holder.GetSecurity() == other && chartInFront(); })) << "a typed code";
}

// Over the home page, once clicked, the function keys work as elsewhere and a typed code opens the
// keyboard wizard; a text field of the page takes what is typed into it.
TEST_F(TypingOnDesktop, TheHomePageLeavesTheFunctionKeysAndTypedCodesToTheProgram) {
    sim::WriteSampleWebWindowFiles(root_ / "web");
    std::ofstream(root_ / "web" / "Quenlo" / "index.html", std::ios::trunc)
        << "<html><head><meta charset=\"utf-8\"><title>Utester</title></head><body style=\"margin:0\">"
           "<input id=\"find\" style=\"position:absolute;left:10px;top:10px;width:200px;height:30px\">"
           "<p style=\"position:absolute;top:80px\">行情首页</p></body></html>";
    std::string hosts;
    for (const char* key : {"AddOnHost", "WebProductHost", "WebInfoHost", "SimTradeHost", "SignOnHost"})
        hosts += std::string(key) + "=" + http_->Url("") + "\n";
    TfrmMain* window = StartAndLogIn(hosts);
    ASSERT_NE(window, nullptr);
    TControlCenter& center = *GetControlCenter();
    const auto homeInFront = [&]() -> TfrmKeshTop* {
        auto* home = dynamic_cast<TfrmKeshTop*>(center.View(cwtKeshIndex));
        const bool shown = home && center.CurrentView() == cwtKeshIndex && home->Browser().Seen() &&
                           home->Browser().Title() == QStringLiteral("Utester");
        return shown ? home : nullptr;
    };
    ASSERT_TRUE(shelltest::ProcessUntil([&] { return homeInFront() != nullptr; }, 30000));
    const QPoint blank(400, 300), field(60, 25);

    // A code typed after a click on the page: the wizard, Enter chooses.
    ASSERT_TRUE(input_.Click(homeInFront()->Browser(), blank)) << input_.Failure().toStdString();
    ASSERT_TRUE(input_.Type("600000")) << input_.Failure().toStdString();
    EXPECT_TRUE(shelltest::WizardShown());
    ASSERT_TRUE(input_.Press(Qt::Key_Return)) << input_.Failure().toStdString();
    const std::int64_t pufa = sample_.Find("600000", 1)->InnerCode();
    EXPECT_TRUE(shelltest::ProcessUntil([&] { return GetDataCenter()->Browse().CurrentSecurity() == pufa; }));

    // F9 after a click on the page: the fundamentals viewer in front.
    center.ShowChildWindow(cwtKeshIndex);  // the home page back in front, as it was
    ASSERT_TRUE(shelltest::ProcessUntil([&] { return homeInFront() != nullptr; }, 30000));
    ASSERT_TRUE(input_.Click(homeInFront()->Browser(), blank)) << input_.Failure().toStdString();
    ASSERT_TRUE(input_.Press(Qt::Key_F9)) << input_.Failure().toStdString();
    EXPECT_TRUE(shelltest::ProcessUntil([&] { return center.CurrentView() == cwtStockInfo && shelltest::ActiveView(*window); }, 30000))
        << "F9 over the page did nothing";

    // The page's text field takes what is typed into it.
    center.ShowChildWindow(cwtKeshIndex);  // the home page back in front, as it was
    ASSERT_TRUE(shelltest::ProcessUntil([&] { return homeInFront() != nullptr; }, 30000));
    TfrmKeshTop& home = *homeInFront();
    ASSERT_TRUE(input_.Click(home.Browser(), field)) << input_.Failure().toStdString();
    auto* view = qobject_cast<QWebEngineView*>(home.Browser().View());
    ASSERT_NE(view, nullptr);
    const auto fieldText = [&] {
        QString text;
        bool done = false;
        view->page()->runJavaScript(QStringLiteral("document.getElementById('find').value"), [&](const QVariant& v) {
            text = v.toString();
            done = true;
        });
        shelltest::ProcessUntil([&] { return done; });
        return text;
    };
    EXPECT_TRUE(shelltest::ProcessUntil([&] { return home.Browser().TextFieldFocused(); })) << "the page did not tell";
    ASSERT_TRUE(input_.Type("abc7")) << input_.Failure().toStdString();
    EXPECT_TRUE(shelltest::ProcessUntil([&] { return fieldText() == QStringLiteral("abc7"); })) << fieldText().toStdString();
    EXPECT_FALSE(shelltest::WizardShown());
}

}  // namespace

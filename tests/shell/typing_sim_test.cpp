// The program on a private desktop against the simulated servers: every text input of its windows,
// clicked and typed into through XTest as a person does, gets what is typed, and the keyboard
// wizard stays closed; a dialog opened while windows that stay on top are shown opens in front of
// them and takes a click.
#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <QWindow>
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <iostream>
#include <memory>
#include <vector>

#include "common/SetwellCenter.h"
#include "platform/qt/TypingFocus.h"
#include "quote/hub/DataCenter.h"
#include "quote/hub/tables/BrowseList.h"
#include "quote/shell/ControlCenter.h"
#include "quote/shell/InstitutionStocks.h"
#include "quote/shell/MainWindow.h"
#include "quote/shell/PrivatePlacementWindow.h"
#include "quote/shell/ProgramStart.h"
#include "quote/shell/ResearchWindows.h"
#include "quote/shell/settings/ProxyConfigDialog.h"
#include "shell/OnDesktop.h"
#include "shell/ProgramOnSimulators.h"
#include "shell/ShellTestSupport.h"
#include "support/x11/XKeys.h"
#include "tools/sim/MarketHandlers.h"
#include "tools/sim/MarketServer.h"
#include "tools/sim/http/HttpSimServer.h"

namespace {

using namespace velmora;
using namespace std::chrono_literals;

class TypingOnDesktop : public shelltest::ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        ASSERT_FALSE(shelltest::DesktopDisplay().empty());
        ASSERT_TRUE(input_.Connected());
        ASSERT_TRUE(temp_.isValid());
        qputenv("TMPDIR", temp_.path().toLocal8Bit());  // the single-instance lock of this test only
        cwd_ = std::filesystem::current_path();
        http_ = std::make_unique<sim::HttpSimServer>(root_ / "web");
        sim::RegisterMarketHandlers(market_, sample_);
        TDataCenterTimes times;
        times.LoginWait = 700ms;
        SetDataCenterTimes(times);
    }
    void TearDown() override {
        program_.reset();
        http_.reset();
        SetDataCenterTimes({});
        common::CreateSetwellCenterObject()->SetUserNumber(0);
        std::filesystem::current_path(cwd_);
        qunsetenv("TMPDIR");
        ShellTest::TearDown();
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

    // Starts the program as main() does and logs in with the configured account.
    void StartAndLogIn() {
        shelltest::WriteSimSettings(root_, market_.Port(), *http_);
        GetControlCenter()->SetLogoutWait(200ms);
        ASSERT_TRUE(PrepareLocalStore());
        ASSERT_TRUE(shelltest::StartAndPressLogin(program_, prompts_));
        ASSERT_NE(program_->MainWindow(), nullptr);
        ASSERT_TRUE(shelltest::ProcessUntil([] { return common::CreateSetwellCenterObject()->GetOnline(); }, 30000));
    }
    // Clicks the entry of the main window's menu bar through the display.
    bool ClickMenuBar(TfrmMain& window, const char* action) {
        QMenuBar* bar = window.menuBar();
        QAction* entry = window.Action(QString::fromLatin1(action));
        if (!bar || !entry || bar->actionGeometry(entry).isEmpty()) return false;
        return input_.Click(*bar, bar->actionGeometry(entry).center());
    }
    // Where the window lies in the window manager's stacking order; -1 when it is not listed. (Its
    // X window: one made anew for other hints is its window handle's.)
    int StackPlace(const QWidget& window) {
        const std::vector<std::uint32_t> stacking = input_.ClientStacking();
        const QWindow* handle = window.windowHandle();
        if (!handle) return -1;
        const auto found = std::find(stacking.begin(), stacking.end(), static_cast<std::uint32_t>(handle->winId()));
        return found == stacking.end() ? -1 : static_cast<int>(found - stacking.begin());
    }

    QTemporaryDir temp_;
    std::filesystem::path cwd_;
    sim::SampleMarket sample_;
    sim::MarketServer market_;
    std::unique_ptr<sim::HttpSimServer> http_;
    TMainWindowPrompts prompts_{[] { return true; }, [](const QString&, const QString&) {},
                                [](const QString&, const QString&) { return false; }, [](const QString&, const QString&) {}};
    std::unique_ptr<TProgramStart> program_;
    xtest::TXInput input_{shelltest::DesktopDisplay()};
    shelltest::TModalRunner modal_;
    QStringList covered_;
};

TEST_F(TypingOnDesktop, EveryTextInputTakesWhatIsTypedAndTheWizardStaysClosed) {
    // (The login dialog's account boxes are disabled: the account is the configured one.)
    ASSERT_NO_FATAL_FAILURE(StartAndLogIn());
    TfrmMain& window = *program_->MainWindow();
    // Outside a text input typing goes to the keyboard wizard: a share chosen in it from the price
    // table.
    const std::int64_t pufa = sample_.Find("600000", 1)->InnerCode();
    window.Action(QStringLiteral("actShowGrid"))->trigger();
    QWidget* table = nullptr;
    ASSERT_TRUE(shelltest::ProcessUntil([&] {
        QMdiSubWindow* sub = window.MdiArea()->activeSubWindow();
        table = sub ? sub->widget() : nullptr;
        return table && table->isVisible() && GetControlCenter()->CurrentView() == cwtGrid;
    }));
    ASSERT_TRUE(input_.Click(*table) && input_.Type("600000")) << input_.Failure().toStdString();
    EXPECT_TRUE(shelltest::WizardShown());
    ASSERT_TRUE(input_.Press(Qt::Key_Return)) << input_.Failure().toStdString();
    ASSERT_TRUE(shelltest::ProcessUntil([&] { return GetDataCenter()->Browse().CurrentSecurity() == pufa; }, 30000));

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

TEST_F(TypingOnDesktop, ADialogOpensInFrontOfTheWindowsThatStayOnTopAndTakesAClick) {
    ASSERT_NO_FATAL_FAILURE(StartAndLogIn());
    TfrmMain& window = *program_->MainWindow();

    // The two windows that stay on top, opened from the menu bar.
    ASSERT_TRUE(ClickMenuBar(window, "actInstitutionStocks")) << input_.Failure().toStdString();
    ASSERT_TRUE(ClickMenuBar(window, "actPrivateInvest")) << input_.Failure().toStdString();
    QWidget& institution = window.Research().InstitutionStocks();
    QWidget& placement = window.Research().PrivatePlacement();
    ASSERT_TRUE(shelltest::ProcessUntil([&] { return StackPlace(institution) >= 0 && StackPlace(placement) >= 0; }));

    // 系统 → 通讯设置, clicked.
    QMenu* system = window.Menu(QStringLiteral("系统(&S)"));
    ASSERT_NE(system, nullptr);
    QAction* settings = window.Action(QStringLiteral("actSetupNetwork"));
    const auto open = [&] {
        ASSERT_TRUE(input_.Click(*window.menuBar(), window.menuBar()->actionGeometry(system->menuAction()).center()))
            << input_.Failure().toStdString();
        ASSERT_TRUE(shelltest::ProcessUntil([&] { return system->isVisible() && !system->actionGeometry(settings).isEmpty(); }));
        ASSERT_TRUE(input_.Click(*system, system->actionGeometry(settings).center())) << input_.Failure().toStdString();
    };
    bool closedByTheClick = false;
    EXPECT_TRUE(modal_.Run(open, [&](QWidget& dialog) {
        ASSERT_NE(dynamic_cast<TProxyConfigFrm*>(&dialog), nullptr) << dialog.windowTitle().toStdString();
        // Above both in the window manager's stacking order.
        ASSERT_TRUE(shelltest::ProcessUntil([&] { return StackPlace(dialog) >= 0; }));
        EXPECT_GT(StackPlace(dialog), StackPlace(institution));
        EXPECT_GT(StackPlace(dialog), StackPlace(placement));
        // Its 放弃 button, clicked where it shows, closes it.
        QPushButton* cancel = nullptr;
        for (QPushButton* button : dialog.findChildren<QPushButton*>())
            if (button->text() == QStringLiteral("放弃")) cancel = button;
        ASSERT_NE(cancel, nullptr);
        EXPECT_TRUE(input_.Click(*cancel)) << input_.Failure().toStdString();
        closedByTheClick = shelltest::ProcessUntil([&] { return !dialog.isVisible(); }, 5000);
    }));
    EXPECT_TRUE(closedByTheClick);
    EXPECT_TRUE(modal_.strays.isEmpty()) << modal_.strays.join(", ").toStdString();
}

}  // namespace

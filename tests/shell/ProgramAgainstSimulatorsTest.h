// A test of the program started as main() starts it, logged in to the simulated market and HTTP
// servers on 127.0.0.1: the fixture the program tests share.
#pragma once

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTemporaryDir>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>

#include "common/SetwellCenter.h"
#include "quote/charts/technical/TechParam.h"
#include "quote/charts/window/ChartWindow.h"
#include "quote/hub/DataCenter.h"
#include "quote/hub/tables/SecurityTables.h"
#include "quote/shell/ControlCenter.h"
#include "quote/shell/ProgramStart.h"
#include "shell/ProgramOnSimulators.h"
#include "shell/ShellTestSupport.h"
#include "tools/sim/Level2Day.h"
#include "tools/sim/Level2Handlers.h"
#include "tools/sim/MarketDay.h"
#include "tools/sim/MarketHandlers.h"
#include "tools/sim/MarketServer.h"
#include "tools/sim/PriceTableHandlers.h"
#include "tools/sim/QuoteHandlers.h"
#include "tools/sim/QuoteMotion.h"
#include "tools/sim/SampleMarket.h"
#include "tools/sim/http/HttpSimServer.h"

namespace shelltest {

class ProgramAgainstSimulatorsTest : public ShellTest {
protected:
    ProgramAgainstSimulatorsTest() = default;
    // A sample market built with other options (its figures, how many securities).
    explicit ProgramAgainstSimulatorsTest(const sim::SampleMarketOptions& market) : sample_(market) {}

    void SetUp() override {
        ShellTest::SetUp();
        cwd_ = std::filesystem::current_path();
        WriteFiles();
        http_ = std::make_unique<sim::HttpSimServer>(root_ / "web");
        RegisterHandlers();
        velmora::SetDataCenterTimes(Times());
    }
    void TearDown() override {
        program_.reset();
        http_.reset();
        velmora::SetDataCenterTimes({});
        common::CreateSetwellCenterObject()->SetUserNumber(0);
        std::filesystem::current_path(cwd_);
        ShellTest::TearDown();
    }
    // The files under root_ before the servers start: what the HTTP server serves (below "web")
    // and what the program finds in its own folder.
    virtual void WriteFiles() {}
    // The market server's request handlers, as the simulator program registers them by default.
    virtual void RegisterHandlers() { sim::RegisterMarketHandlers(market_, sample_); }
    // The handlers of a market whose quotes move, as the simulator program wires them, the quote
    // families on `motion`, which the test can read; the Level-2 day they serve.
    std::shared_ptr<const sim::Level2Day> RegisterMovingQuoteHandlers(const std::shared_ptr<sim::QuoteMotion>& motion) {
        sim::MarketHandlerOptions options;
        options.MovingQuotes = true;
        sim::RegisterMarketHandlers(market_, sample_, options);
        auto day = std::make_shared<const sim::MarketDay>(sample_);
        sim::RegisterQuoteHandlers(market_, day, motion);
        sim::RegisterPriceTableHandlers(market_, day, motion);
        auto level2 = std::make_shared<const sim::Level2Day>(day, sim::QuoteMotion::LastMoveTime(), motion);
        sim::RegisterLevel2Handlers(market_, level2);
        return level2;
    }
    // The hub's waits: a login without a reply gives up after 0.7 s, not 100 s.
    virtual velmora::TDataCenterTimes Times() const {
        velmora::TDataCenterTimes times;
        times.LoginWait = std::chrono::milliseconds(700);
        return times;
    }

    // The K-line chart's indicator table as the program installs it: without it a chart window
    // is a placeholder that says the file is missing.
    void InstallTechParam() {
        InstallShippedTechParam(root_);
        velmora::charts::TTechParamFactory::Reset();
    }
    // Starts the program as main() does with the settings written under root_ and presses "登录";
    // `beforeLogin` runs while the login dialog is up. Whether the login went through is the
    // caller's to check.
    void StartProgram(const std::function<void()>& beforeLogin = {}) {
        velmora::GetControlCenter()->SetLogoutWait(std::chrono::milliseconds(200));
        ASSERT_TRUE(velmora::PrepareLocalStore());
        ASSERT_TRUE(StartAndPressLogin(program_, prompts_, beforeLogin));
        ASSERT_NE(program_->MainWindow(), nullptr);
    }
    // Starts the program as main() does against the simulators and presses "登录".
    void StartAndLogIn() {
        WriteSimSettings(root_, market_.Port(), *http_);
        InstallTechParam();
        ASSERT_NO_FATAL_FAILURE(StartProgram());
        ASSERT_TRUE(common::CreateSetwellCenterObject()->GetOnline());
    }
    // Logs in, shows the main window at 1024 x 768 and waits for the code table: where most tests begin.
    void StartOnScreen() {
        ASSERT_NO_FATAL_FAILURE(StartAndLogIn());
        velmora::TfrmMain& window = *program_->MainWindow();
        window.setWindowState(Qt::WindowNoState);
        window.setGeometry(0, 0, 1024, 768);
        velmora::TSecurityTables& tables = velmora::GetDataCenter()->Tables();
        ASSERT_TRUE(ProcessUntil([&] {
            auto lock = tables.Lock();
            return tables.StockCount() > 0;
        }));
    }

    // Where the keys go: the view on screen, else the main window.
    QWidget* KeyTarget() const {
        velmora::TfrmMain& window = *program_->MainWindow();
        QMdiSubWindow* sub = window.MdiArea()->activeSubWindow();
        return sub && sub->widget() ? sub->widget() : static_cast<QWidget*>(&window);
    }
    velmora::TfrmGraph* View() const {
        return dynamic_cast<velmora::TfrmGraph*>(velmora::GetControlCenter()->View(velmora::cwtGraph));
    }

    std::filesystem::path cwd_;
    sim::SampleMarket sample_;
    sim::MarketServer market_;
    std::unique_ptr<sim::HttpSimServer> http_;
    velmora::TMainWindowPrompts prompts_{[] { return true; }, [](const QString&, const QString&) {},
                                         [](const QString&, const QString&) { return false; },
                                         [](const QString&, const QString&) {}};
    std::unique_ptr<velmora::TProgramStart> program_;
};

}  // namespace shelltest

// The detail windows in the program started as main() starts it, against the simulated servers:
// a double click in the quote column's trade list opens the deal details with the server's ticks
// and its three pages fill; F1 on a K-line chart opens the K-line table and on an index's intraday
// chart the minute deals. Screenshots go to $VELMORA_PICTURES_DIR (default: the test's root folder).
#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>

#include "common/InnerCode.h"
#include "common/SetwellCenter.h"
#include "platform/GbText.h"
#include "quote/charts/technical/TechParam.h"
#include "quote/charts/window/ChartWindow.h"
#include "quote/hub/DataCenter.h"
#include "quote/hub/quotes/QuoteService.h"
#include "quote/hub/tables/BrowseList.h"
#include "quote/hub/tables/SecurityTables.h"
#include "quote/lists/details/DayLineTableView.h"
#include "quote/lists/details/DealDetailView.h"
#include "quote/lists/details/MinuteDealView.h"
#include "quote/panels/NumberText.h"
#include "quote/shell/ControlCenter.h"
#include "quote/shell/MainWindow.h"
#include "quote/shell/ProgramStart.h"
#include "shell/ProgramAgainstSimulatorsTest.h"
#include "shell/ProgramOnSimulators.h"
#include "shell/ShellTestSupport.h"
#include "tools/sim/Level2Day.h"
#include "tools/sim/MarketDay.h"
#include "tools/sim/MarketHandlers.h"
#include "tools/sim/MarketServer.h"
#include "tools/sim/http/HttpSimServer.h"

namespace {

using namespace velmora;
using namespace std::chrono_literals;

class DetailsAgainstSimulator : public shelltest::ProgramAgainstSimulatorsTest {
protected:
    // The hub's own waits.
    TDataCenterTimes Times() const override { return {}; }

    // Starts the program as main() does against the simulators and logs in.
    void StartAndLogIn() {
        shelltest::WriteSimSettings(root_, market_.Port(), *http_);
        InstallTechParam();
        ASSERT_NO_FATAL_FAILURE(StartProgram());
        ASSERT_TRUE(common::CreateSetwellCenterObject()->GetOnline());
        TfrmMain& window = *program_->MainWindow();
        window.setWindowState(Qt::WindowNoState);
        window.setGeometry(0, 0, 1280, 760);
        TDataCenter& hub = *GetDataCenter();
        ASSERT_TRUE(shelltest::ProcessUntil([&] {
            auto lock = hub.Tables().Lock();
            return hub.Tables().StockCount() > 0;
        }));
    }
    // Shows the intraday chart of a security as the command hub does for a chosen code.
    TfrmGraph* ShowChart(std::int64_t code, TCommandId command) {
        TControlCenter& center = *GetControlCenter();
        center.SelectSecurity(code);
        center.Execute({.id = command, .code = code});
        return dynamic_cast<TfrmGraph*>(center.View(cwtGraph));
    }
    // Repaints the view now and then until `done`.
    static bool PaintUntil(QWidget& view, const std::function<bool()>& done, int limitMs = 20000) {
        QElapsedTimer sincePaint;
        sincePaint.start();
        return shelltest::ProcessUntil(
            [&] {
                if (sincePaint.elapsed() > 200) {
                    view.repaint();
                    sincePaint.restart();
                }
                return done();
            },
            limitMs);
    }
    void Save(QWidget& view, const std::string& name) const {
        const QByteArray folder = qgetenv("VELMORA_PICTURES_DIR");
        const std::filesystem::path dir = folder.isEmpty() ? root_ : std::filesystem::path(folder.toStdString());
        const std::filesystem::path file = dir / name;
        EXPECT_TRUE(view.grab().save(QString::fromStdString(file.string()))) << file;
    }
    static std::int64_t Shanghai(const char* code) {
        return GetDataCenter()->Tickerbook()->FindInnerCode(code, common::kMarketShanghai);
    }
};

TEST_F(DetailsAgainstSimulator, ADoubleClickInTheTradeListOpensTheDealDetailsWithTheServersTicks) {
    StartAndLogIn();
    const sim::Level2Day level2(std::make_shared<const sim::MarketDay>(sample_));
    const sim::SampleSecurity* busiest = nullptr;
    std::size_t most = 0;
    for (const auto& s : sample_.Securities()) {
        if (s.kind != common::kKindAShare) continue;
        if (const std::size_t n = level2.Ticks(s)->size(); n > most) most = n, busiest = &s;
    }
    ASSERT_NE(busiest, nullptr);
    ASSERT_GT(most, 200u);
    const std::int64_t code = busiest->InnerCode();
    TfrmGraph* chart = ShowChart(code, TCommandId::ShowMinuteChart);
    ASSERT_NE(chart, nullptr);
    ASSERT_EQ(GetControlCenter()->CurrentView(), cwtGraph);

    // The quote column's trade list, double-clicked.
    chart->Graph()->StockContainer().Tabs().SetTabIndex(stockprice::kTabTicks);
    chart->repaint();
    const TRect list = chart->Graph()->StockContainer().TickList().BoundsRect();
    QTest::mouseDClick(chart, Qt::LeftButton, {}, QPoint(list.Left + 40, list.Top + 60));
    ASSERT_EQ(GetControlCenter()->CurrentView(), cwtDeal);
    auto* view = dynamic_cast<TfrmDetail*>(GetControlCenter()->View(cwtDeal));
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(program_->MainWindow()->MdiArea()->activeSubWindow()->widget(), view);
    EXPECT_TRUE(view->RefreshTimer().isActive());
    EXPECT_EQ(view->windowTitle(), "成交明细");

    // Page 1: the day's newest ticks at the foot of the tick table, the levels by price.
    const auto ticks = level2.Ticks(*busiest);
    const auto levels = level2.PriceLevels(*busiest);
    const sim::Level2Day::Tick& last = ticks->back();
    const std::string name = busiest->name;
    auto& tickTable = view->Table(kTickTable);
    auto& levelTable = view->Table(kPriceLevelTable);
    ASSERT_TRUE(PaintUntil(*view, [&] {
        return tickTable.rowLimit == static_cast<int>(ticks->size()) - 1 && !tickTable.rows.empty() &&
               tickTable.rows.back()[1].text == FixedText(last.price, 2).toStdString() &&
               levelTable.rows.size() == levels.size();
    })) << tickTable.rowLimit << " " << ticks->size() << " " << levelTable.rows.size() << " " << levels.size();
    EXPECT_EQ(tickTable.titleText, name + ":: 逐笔成交明细");
    EXPECT_EQ(tickTable.rows.back()[2].text, last.direction == 1 ? "多方" : last.direction == 255 ? "空方" : "-");
    EXPECT_EQ(view->LeftBar().Position(), static_cast<int>(ticks->size()) - tickTable.VisibleRows());
    for (std::size_t i = 1; i < levelTable.rows.size(); ++i) {
        EXPECT_GE(CellNumber(levelTable.rows[i - 1][0].text), CellNumber(levelTable.rows[i][0].text));
    }
    Save(*view, "deal-details-ticks.png");

    // Page 2 by its tab: the replay of the newest ticks with their restored orders.
    const TRect replayTab = view->PageTabs().TabRects(1).Tab;
    QTest::mouseClick(view, Qt::LeftButton, {}, QPoint(replayTab.Left + 5, replayTab.Top + 5));
    ASSERT_EQ(view->Page(), 2);
    auto& replay = view->Table(kReplayTable);
    ASSERT_TRUE(PaintUntil(*view, [&] {
        return !replay.rows.empty() && replay.rows.back()[0].text == std::to_string(ticks->size());
    }));
    EXPECT_EQ(replay.titleText, name + ":: 盘口还原");
    Save(*view, "deal-details-replay.png");

    // Page 3 by F1's variant: both cancellation lists as the server keeps them.
    const auto buys = level2.Cancels(*busiest, 0);
    const auto sells = level2.Cancels(*busiest, 1);
    ASSERT_FALSE(buys.empty());
    view->SetPage(3);
    view->RefreshData();
    auto& cancelBuys = view->Table(kCancelBuyTable);
    auto& cancelSells = view->Table(kCancelSellTable);
    ASSERT_TRUE(PaintUntil(*view, [&] {
        return cancelBuys.rowLimit == static_cast<int>(buys.size()) - 1 &&
               cancelSells.rowLimit == static_cast<int>(sells.size()) - 1 && !cancelBuys.rows.empty();
    })) << cancelBuys.rowLimit << " " << buys.size();
    EXPECT_EQ(cancelBuys.titleText, name + ":: 撤买明细");
    Save(*view, "deal-details-cancels.png");
}

TEST_F(DetailsAgainstSimulator, F1ShowsTheKLineTableOfAKLineChartAndTheMinuteDealsOfAnIndex) {
    StartAndLogIn();
    TDataCenter& hub = *GetDataCenter();
    // The K-line chart of 600000; F1 puts the table of its day bars in its place.
    const std::int64_t share = Shanghai("600000");
    ASSERT_NE(share, 0);
    ASSERT_NE(ShowChart(share, TCommandId::ShowKLineChart), nullptr);
    const auto dayBars = [&] {
        TStockData stock;
        hub.Quotes().GetStockData(1, stock, share);
        return stock.bars;
    };
    ASSERT_TRUE(shelltest::ProcessUntil([&] { return dayBars().dates.Size() > 100; }, 20000));
    QTest::keyClick(KeyTarget(), Qt::Key_F1);
    ASSERT_EQ(GetControlCenter()->CurrentView(), cwtDayLine);
    auto* table = dynamic_cast<TfrmDayLineNew*>(GetControlCenter()->View(cwtDayLine));
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->GetPeriod(), 1);
    table->repaint();
    const THisData2 bars = dayBars();
    const std::vector<TDetailRow>& rows = table->Table().rows;
    ASSERT_GE(rows.size(), 100u);
    EXPECT_EQ(table->Table().titleText, platform::GbToUtf8(hub.Tables().GetSecurityName(share)) + " :: 日线报表");
    // Newest first, the dates descending, the closes those of the day bars.
    const std::uint32_t newest = bars.dates[bars.dates.Size() - 1] % 100000000;
    char date[16];
    std::snprintf(date, sizeof date, "%04u-%02u-%02u", newest / 10000, newest / 100 % 100, newest % 100);
    EXPECT_EQ(rows.front()[1].text, date);
    EXPECT_EQ(rows.front()[3].text, FixedText(bars.close[bars.close.Size() - 1], 2).toStdString());
    for (std::size_t i = 1; i < rows.size(); ++i) EXPECT_GT(rows[i - 1][1].text, rows[i][1].text) << i;
    Save(*table, "kline-table-600000.png");
    // F8 on the table goes on with the next period in the chart.
    QTest::keyClick(KeyTarget(), Qt::Key_F8);
    EXPECT_EQ(GetControlCenter()->CurrentView(), cwtGraph);

    // The index's intraday chart; F1 shows its minute deals.
    ASSERT_NE(ShowChart(common::kShanghaiCompositeIndex, TCommandId::ShowMinuteChart), nullptr);
    QTest::keyClick(KeyTarget(), Qt::Key_F1);
    ASSERT_EQ(GetControlCenter()->CurrentView(), cwtIndexDeal);
    auto* minutes = dynamic_cast<TfrmIndexDealNew*>(GetControlCenter()->View(cwtIndexDeal));
    ASSERT_NE(minutes, nullptr);
    ASSERT_TRUE(PaintUntil(*minutes, [&] {
        return minutes->Morning().rows.size() == 121u && !minutes->Morning().rows[0][2].text.empty() &&
               !minutes->Morning().rows[120][2].text.empty();
    }));
    EXPECT_EQ(minutes->Morning().rows[0][1].text, "09:30");
    EXPECT_EQ(minutes->Afternoon().rows[0][1].text, "13:00");
    Save(*minutes, "minute-deals-000001.png");
}

}  // namespace

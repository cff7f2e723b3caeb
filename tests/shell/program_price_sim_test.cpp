// The chart window's quote column in the program started as main() starts it, against the
// simulated servers: typing a code and Enter shows that security's column with the server's
// figures; F5 switches the chart mode and the column's tab follows; "61" shows the price table in
// the server's order and refreshes it only while it is on screen. Screenshots go to
// $VELMORA_PICTURES_DIR (default: the test's root folder).
#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <fstream>
#include <functional>

#include "common/InnerCode.h"
#include "common/SetwellCenter.h"
#include "platform/GbText.h"
#include "quote/hub/DataCenter.h"
#include "quote/hub/basedata/BaseDataService.h"
#include "quote/hub/quotes/QuoteService.h"
#include "quote/hub/tables/BrowseList.h"
#include "quote/hub/tables/SecurityTables.h"
#include "quote/lists/pricetable/PriceTableWindow.h"
#include "quote/panels/DrawUtils.h"
#include "quote/shell/ControlCenter.h"
#include "quote/views/ViewInterfaces.h"
#include "quote/charts/window/ExRightsWindow.h"
#include "quote/shell/HintwispPopup.h"
#include "quote/shell/LoginDialog.h"
#include "quote/charts/technical/TechParam.h"
#include "quote/hub/level2lists/Level2ListReplies.h"
#include "quote/hub/level2/Level2Requests.h"
#include "quote/charts/kline/HubKLineSource.h"
#include "quote/charts/window/ChartWindow.h"
#include "quote/shell/ProgramStart.h"
#include "platform/RecordingReceiver.h"
#include "shell/MinuteBoxTexts.h"
#include "shell/ProgramAgainstSimulatorsTest.h"
#include "shell/ProgramOnSimulators.h"
#include "shell/ShellTestSupport.h"
#include "tools/sim/MarketDay.h"
#include "tools/sim/SampleLevel2Lists.h"
#include "tools/sim/SampleBaseData.h"
#include "tools/sim/SampleShareFinance.h"
#include "tools/sim/http/SampleF10Model.h"
#include "tools/sim/MarketHandlers.h"
#include "tools/sim/MarketServer.h"
#include "tools/sim/PriceTableHandlers.h"
#include "tools/sim/http/HttpSimServer.h"

namespace {

using namespace velmora;
using namespace std::chrono_literals;

// How many server-sorted board pages (10102) the simulated market was asked for.
int BoardRequests(const sim::MarketServer& market) {
    int count = 0;
    for (const sim::ReceivedPacket& packet : market.Received())
        for (const sim::Request& request : packet.Requests) count += request.Type == kBoardQuotesRequestType;
    return count;
}

// Counts the paint events of a widget while it lives.
class PaintWatch : public QObject {
public:
    PaintWatch(QWidget& widget, int& paints) : paints_(paints) { widget.installEventFilter(this); }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        paints_ += event->type() == QEvent::Paint;
        return false;
    }

private:
    int& paints_;
};

class PriceColumnAgainstSimulator : public shelltest::ProgramAgainstSimulatorsTest {
protected:
    // Types the code and takes the wizard's row whose text holds `row` (the first row when empty).
    void Type(const char* code, const QString& row = {}) {
        QTest::keyClicks(KeyTarget(), code);
        if (!row.isEmpty()) {
            THintwispPopup* popup = nullptr;
            for (QWidget* widget : QApplication::topLevelWidgets())
                if (auto* candidate = dynamic_cast<THintwispPopup*>(widget); candidate && candidate->isVisible()) popup = candidate;
            ASSERT_NE(popup, nullptr);
            int at = -1;
            for (int i = 0; i < popup->List()->count(); ++i)
                if (at < 0 && popup->List()->item(i)->text().contains(row)) at = i;
            ASSERT_GE(at, 0) << row.toStdString();
            for (int i = popup->List()->currentRow(); i < at; ++i) QTest::keyClick(KeyTarget(), Qt::Key_Down);
            ASSERT_EQ(popup->List()->currentRow(), at);
        }
        QTest::keyClick(KeyTarget(), Qt::Key_Return);
    }
    void Save(const QImage& image, const std::string& name) const {
        const QByteArray folder = qgetenv("VELMORA_PICTURES_DIR");
        const std::filesystem::path dir = folder.isEmpty() ? root_ : std::filesystem::path(folder.toStdString());
        const std::filesystem::path file = dir / name;
        EXPECT_TRUE(image.save(QString::fromStdString(file.string()))) << file;
    }
};

TEST_F(PriceColumnAgainstSimulator, TypedCodesShowTheirQuoteColumnWithTheServersFigures) {
    ASSERT_NO_FATAL_FAILURE(StartOnScreen());
    TfrmMain& window = *program_->MainWindow();
    TDataCenter& hub = *GetDataCenter();
    const sim::MarketDay day(sample_);
    // Both composite indexes are in the status line before the first code is typed.
    ASSERT_TRUE(shelltest::ProcessUntil([&] {
        return hub.Quotes().GetIndexNow(common::kShanghaiCompositeIndex).value != 0 &&
               hub.Quotes().GetIndexNow(common::kShenzhenComponentIndex).value != 0;
    }));

    struct Step {
        const char* typed;
        const char* row;  // the wizard row taken
        std::uint8_t market;
        const char* picture;
    };
    for (const Step& step : {Step{"000001", "上证指数", common::kMarketShanghai, "price-column-000001.png"},
                             Step{"600000", "", common::kMarketShanghai, "price-column-600000.png"},
                             Step{"000002", "", common::kMarketShenzhen, "price-column-000002.png"}}) {
        SCOPED_TRACE(step.typed);
        Type(step.typed, QString::fromUtf8(step.row));
        const auto chosen = [&] {
            common::TTickerbookItem current;
            return hub.Tickerbook()->GetItemByInnerCode(current, hub.Browse().CurrentSecurity()) &&
                   current.code == step.typed && current.market == step.market;
        };
        ASSERT_TRUE(shelltest::ProcessUntil(chosen));
        const std::int64_t code = hub.Browse().CurrentSecurity();
        EXPECT_EQ(GetControlCenter()->CurrentView(), cwtGraph);
        TfrmGraph* view = View();
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(window.MdiArea()->activeSubWindow()->widget(), view);
        common::TTickerbookItem item;
        ASSERT_TRUE(view->PanelHub().Item(code, item));
        const sim::SampleSecurity* security = sample_.Find(step.typed, item.market);
        ASSERT_NE(security, nullptr);
        EXPECT_EQ(item.market, step.market);
        const float close = day.TodayBar(*security).close;
        const bool isIndex = hub.Tables().IsIndex(code);

        // The column shows the server's quote once it has arrived.
        ASSERT_TRUE(shelltest::ProcessUntil([&] {
            view->repaint();
            TPricePanelGraph* graph = view->Graph();
            if (!graph || graph->Key() != code) return false;
            if (isIndex) return graph->Snapshot().index.value == close && graph->Snapshot().minutes.Size() > 10;
            const auto& book = graph->StockContainer().Book().Snapshot().stock;
            return book.price == close && book.bids[0].price != 0 &&
                   !graph->StockContainer().TickList().Cells().empty();
        }, 8000));
        TPricePanelGraph& graph = *view->Graph();
        EXPECT_EQ(graph.OuterRect().Right, view->width());
        EXPECT_EQ(graph.OuterRect().Left, view->width() - TPricePanelGraph::kWidth);
        EXPECT_EQ(graph.Title().CodeText(), QString::fromStdString(step.typed));
        EXPECT_EQ(graph.IndexContainer().Visible, isIndex);
        EXPECT_EQ(graph.StockContainer().Visible, !isIndex);
        if (isIndex) {
            const auto& cells = graph.IndexContainer().Market().Cells();
            ASSERT_GT(cells.size(), 2u);
            EXPECT_EQ(cells[1].text, QString::number(double(close), 'f', 2));  // after "最新指数"
        } else {
            // Every level of the book as the server quotes it.
            const sim::MarketDay::Book book = day.OrderBook(*security);
            const auto& now = graph.StockContainer().Book().Snapshot().stock;
            const int levels = graph.StockContainer().Book().TenLevels() ? 10 : 5;
            std::vector<QString> texts;
            for (const TBookCell& cell : graph.StockContainer().Book().Cells()) texts.push_back(cell.text);
            for (int level = 0; level < levels; ++level) {
                EXPECT_FLOAT_EQ(now.bids[level].price, book.bidPrices[level]) << level;
                EXPECT_FLOAT_EQ(now.offers[level].price, book.offerPrices[level]) << level;
                for (float price : {book.bidPrices[level], book.offerPrices[level]}) {
                    EXPECT_NE(std::find(texts.begin(), texts.end(), QString::number(double(price), 'f', 2)), texts.end())
                        << level << " " << price;
                }
            }
            // A Shenzhen stock's book draws its status from the finance file in its strip.
            EXPECT_EQ(graph.StockContainer().Book().ShowsStatusStrip(), item.market == common::kMarketShenzhen);
            EXPECT_EQ(std::find(texts.begin(), texts.end(), QStringLiteral("正常状态")) != texts.end(),
                      item.market == common::kMarketShenzhen);
            // The related tab exists exactly for a Shenzhen stock.
            const int tabs = graph.StockContainer().Tabs().GetTabCount();
            EXPECT_EQ(tabs, item.market == common::kMarketShenzhen ? 8 : 7);
            // Tab "财": the newest report's net profit (万元) is the income statement's 净利润, rounded
            // to the 万 as the statement's own figure rounds.
            const sim::SampleReport report =
                sim::SampleReportOf(sample_, *security, static_cast<std::uint32_t>(sim::NewestReportDate(sample_.TradeDate())), false);
            const QString netProfit = QString::number(std::round(report.netProfit / 10000.0), 'f', 0);
            // Its net assets per share to the thousandth, the statements' own (13.682, not the pages' 13.68 padded).
            const QString netAssets = QString::number(report.equity / report.capital, 'f', 3);
            const int shownTab = graph.StockContainer().Tabs().TabIndex();
            graph.StockContainer().Tabs().SetTabIndex(stockprice::kTabFinance);
            EXPECT_TRUE(shelltest::ProcessUntil([&] {
                view->repaint();
                const auto& cells = graph.StockContainer().Finance().Cells();
                const auto shown = [&](const QString& text) {
                    return std::any_of(cells.begin(), cells.end(), [&](const TBookCell& cell) { return cell.text == text; });
                };
                return shown(netProfit) && shown(netAssets);
            }, 8000)) << netProfit.toStdString() << " " << netAssets.toStdString();
            graph.StockContainer().Tabs().SetTabIndex(shownTab);
            view->repaint();
        }
        const QImage picture = window.grab().toImage();
        // The column's left border line in scheme colour 3 runs down the view.
        const QPoint origin = view->mapTo(&window, QPoint(graph.OuterRect().Left - 1, 0));
        EXPECT_EQ(shelltest::PixelAt(picture, origin.x(), origin.y() + 200), theme_->Colors()[3]);
        Save(picture, step.picture);
    }

    // F5 switches the chart to K-lines; the stock's tab "势" then shows its intraday chart.
    TfrmGraph* view = View();
    // The chart window hands its host to its commands, the command hub's chart control.
    ASSERT_EQ(static_cast<IGraphHolder*>(&view->Holder()), view->Commands().GraphHolder());
    ASSERT_EQ(static_cast<IChartControl*>(&view->Commands()), GetControlCenter()->ChartControl());
    EXPECT_EQ(view->Holder().GetMode(), kMinuteMode);
    QTest::keyClick(KeyTarget(), Qt::Key_F5);
    EXPECT_EQ(view->Holder().GetMode(), kKLineMode);
    EXPECT_EQ(GetControlCenter()->CurrentView(), cwtGraph);
    view->Graph()->StockContainer().Tabs().SetTabIndex(stockprice::kTabTrend);
    view->repaint();
    EXPECT_TRUE(view->Graph()->StockContainer().StockMinute().Visible);
    EXPECT_FALSE(view->Graph()->StockContainer().StockHistory().Visible);
    QTest::keyClick(KeyTarget(), Qt::Key_F5);
    view->repaint();
    EXPECT_EQ(view->Holder().GetMode(), kMinuteMode);
    EXPECT_TRUE(view->Graph()->StockContainer().StockHistory().Visible);

    // The column's data are asked for every 3 s while the chart window is on screen.
    EXPECT_TRUE(view->RefreshTimer().isActive());
    EXPECT_EQ(view->RefreshTimer().interval(), 3000);

    // A double click in the trade list opens the deal details through the command hub.
    view->Graph()->StockContainer().Tabs().SetTabIndex(stockprice::kTabTicks);
    view->repaint();
    const TRect list = view->Graph()->StockContainer().TickList().BoundsRect();
    QTest::mouseDClick(view, Qt::LeftButton, {}, QPoint(list.Left + 40, list.Top + 60));
    EXPECT_EQ(GetControlCenter()->CurrentView(), cwtDeal);
}

// Pixels of the K-line candles' colours in a rectangle of the window's picture.
int CandlePixels(const QImage& picture, const QRect& area, const ColorBlock& colors) {
    return shelltest::CountColor(picture, area, colors[29]) + shelltest::CountColor(picture, area, colors[30]);
}

// The quote column's own charts in the running program: the K-line panels of tab "势" of a share
// and "走势" of an index while the chart window shows minutes, and the trade statistics with their
// pies behind "统", each with the simulator's data.
TEST_F(PriceColumnAgainstSimulator, TheQuoteColumnShowsKLinePanelsAndTheStatisticsPies) {
    ASSERT_NO_FATAL_FAILURE(StartOnScreen());
    TfrmMain& window = *program_->MainWindow();
    TDataCenter& hub = *GetDataCenter();
    const ColorBlock& colors = theme_->Colors();
    const auto areaOf = [](TfrmGraph& view, QWidget& window, const TRect& r) {
        return QRect(view.mapTo(&window, QPoint(r.Left, r.Top)), QSize(r.Right - r.Left, r.Bottom - r.Top));
    };

    // 600000, tab "势" beside the minute chart: its day K-lines.
    Type("600000");
    const sim::SampleSecurity& share = *sample_.Find("600000", common::kMarketShanghai);
    ASSERT_TRUE(shelltest::ProcessUntil([&] { return hub.Browse().CurrentSecurity() == share.InnerCode(); }));
    TfrmGraph* view = View();
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(view->Holder().GetMode(), kMinuteMode);
    stockprice::TStockPrice& stock = view->Graph()->StockContainer();
    const auto clickTab = [&](TCustomDrawTabs& tabs, int tab) {
        const TRect r = tabs.TabRects(tab).Tab;
        QTest::mouseClick(view, Qt::LeftButton, {}, QPoint((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2));
    };
    view->repaint();
    clickTab(stock.Tabs(), stockprice::kTabTrend);
    QImage picture;
    ASSERT_TRUE(shelltest::ProcessUntil([&] {
        view->RefreshData();
        view->repaint();
        if (!stock.StockHistory().Visible) return false;
        picture = window.grab().toImage();
        return CandlePixels(picture, areaOf(*view, window, stock.StockHistory().BoundsRect()), colors) > 100;
    }, 30000)) << "no K-lines in tab 势";
    Save(picture, "price-column-kline-600000.png");

    // Tab "统": the deal statistics the simulator computes, as a table and a pie.
    const sim::SampleLevel2Lists lists(std::make_shared<sim::MarketDay>(sample_));
    const auto stats = lists.Stats(share);
    clickTab(stock.Tabs(), stockprice::kTabStatistics);
    const TTransStat& statistics = stock.TradeStatistics();
    const auto cellAfter = [&](const char* label) {
        const auto& cells = statistics.Cells();
        for (std::size_t i = 0; i + 1 < cells.size(); ++i)
            if (cells[i].text == QString::fromUtf8(label)) return cells[i + 1].text;
        return QString();
    };
    ASSERT_TRUE(shelltest::ProcessUntil([&] {
        view->RefreshData();
        view->repaint();
        return statistics.Visible && !cellAfter("大买单").isEmpty() && cellAfter("大买单").toDouble() > 0;
    }, 30000)) << "no statistics behind 统";
    EXPECT_NEAR(cellAfter("大买单").toDouble(), stats.dealStat[0] + stats.dealStat[2], 0.5);
    EXPECT_NEAR(cellAfter("小卖单").toDouble(), stats.dealStat[14], 0.5);
    picture = window.grab().toImage();
    const QRect pie = areaOf(*view, window, statistics.Pie().BoundsRect());
    EXPECT_GT(shelltest::CountColor(picture, pie, TTransStat::kSliceColors[0]), 20);
    EXPECT_GT(shelltest::CountColor(picture, pie, TTransStat::kSliceColors[3]), 20);
    Save(picture, "price-column-statistics-600000.png");

    // 000001 上证指数, tab "走势": the index's day K-lines.
    Type("000001", QStringLiteral("上证指数"));
    ASSERT_TRUE(shelltest::ProcessUntil([&] { return hub.Browse().CurrentSecurity() == common::kShanghaiCompositeIndex; }));
    indexprice::TIndexPrice& index = view->Graph()->IndexContainer();
    view->repaint();
    clickTab(index.Tabs(), indexprice::kTabTrend);
    ASSERT_TRUE(shelltest::ProcessUntil([&] {
        view->RefreshData();
        view->repaint();
        if (!index.History().Visible) return false;
        picture = window.grab().toImage();
        return CandlePixels(picture, areaOf(*view, window, index.History().BoundsRect()), colors) > 100;
    }, 30000)) << "no K-lines in tab 走势";
    Save(picture, "price-column-kline-000001.png");

    // 000001 and Enter take the keyboard wizard's first row: the Shenzhen share 000001; the index
    // is its own row further down.
    Type("000001");
    const sim::SampleSecurity* shenzhen = sample_.Find("000001", common::kMarketShenzhen);
    ASSERT_NE(shenzhen, nullptr);
    EXPECT_TRUE(shelltest::ProcessUntil([&] { return hub.Browse().CurrentSecurity() == shenzhen->InnerCode(); }));
}

// The quote window as a user works in it: 600000 and Enter show its minute chart beside the
// quote column and the Level-2 strip, F5 its K-line chart, an indicator switches the lower pane and
// PageDown steps to the next security of the browse list. Screenshots go next to the others.
TEST_F(PriceColumnAgainstSimulator, TheChartWindowShowsMinutesKLinesIndicatorsAndTheNextSecurity) {
    ASSERT_NO_FATAL_FAILURE(StartOnScreen());
    TfrmMain& window = *program_->MainWindow();
    TDataCenter& hub = *GetDataCenter();
    Type("600000");
    ASSERT_TRUE(shelltest::ProcessUntil([&] {
        common::TTickerbookItem current;
        return hub.Tickerbook()->GetItemByInnerCode(current, hub.Browse().CurrentSecurity()) && current.code == "600000";
    }));
    const std::int64_t code = hub.Browse().CurrentSecurity();
    TfrmGraph* view = View();
    ASSERT_NE(view, nullptr);
    TGraphHolder& holder = view->Holder();
    ASSERT_EQ(static_cast<IGraphHolder*>(&holder), view->Commands().GraphHolder());
    ASSERT_EQ(static_cast<IChartControl*>(&view->Commands()), GetControlCenter()->ChartControl());
    EXPECT_EQ(holder.Security, code);
    EXPECT_EQ(holder.GetMode(), kMinuteMode);

    // The minute chart fills with the server's minutes; the caption names the security.
    ASSERT_TRUE(shelltest::ProcessUntil([&] {
        view->RefreshData();
        view->repaint();
        return holder.MinuteChart().Data().code == code && holder.MinuteChart().Data().minutes.Size() > 10;
    }, 8000));
    EXPECT_TRUE(view->windowTitle().startsWith(QStringLiteral("分时走势 :: ")));
    EXPECT_TRUE(view->windowTitle().endsWith(QString::fromStdString(platform::GbToUtf8(hub.Tables().GetSecurityName(code)))));
    EXPECT_EQ(holder.MinuteChart().OuterRect().Right, view->width() - TGraphHolder::kPanelColumn);
    EXPECT_EQ(holder.PricePanel().Key(), code);
    // The minute mode's Level-2 requests reach the server for this security.
    const auto received = [&](std::int32_t type) {
        int count = 0;
        for (const sim::ReceivedPacket& packet : market_.Received())
            for (const sim::Request& request : packet.Requests) count += request.Type == type;
        return count;
    };
    const int deals = received(kPriceLevelDealsRequestType), chips = received(kOrderChipRequestType);
    view->RefreshData();
    EXPECT_TRUE(shelltest::ProcessUntil([&] {
        return received(kPriceLevelDealsRequestType) > deals && received(kOrderChipRequestType) > chips;
    }));
    Save(window.grab().toImage(), "chart-minute-600000.png");

    // F5: the K-line chart with the server's bars.
    QTest::keyClick(KeyTarget(), Qt::Key_F5);
    EXPECT_EQ(holder.GetMode(), kKLineMode);
    ASSERT_TRUE(shelltest::ProcessUntil([&] {
        view->repaint();
        return holder.KLineChart().Model.BarCount > 20;
    }, 8000));
    EXPECT_TRUE(view->windowTitle().startsWith(QStringLiteral("历史Ｋ线 :: ")));
    EXPECT_EQ(holder.Level2Strip().PanelState, kPanelCollapsed);
    Save(window.grab().toImage(), "chart-kline-600000.png");

    // A first click shows the cursor with the price at the click in the label on the price axis,
    // the same label a move to that point draws.
    {
        const auto& k = holder.KLineChart().Model.KLineRect;
        const QPoint at((k.Left + k.Right) / 2, (k.Top + k.Bottom) / 2);
        const QRect label(k.Right + 1, at.y(), 57, 15);
        QTest::mouseClick(view, Qt::LeftButton, {}, at);
        view->repaint();
        const QImage clicked = view->grab().toImage().copy(label);
        QTest::mouseMove(view, at + QPoint(0, 40));
        view->repaint();
        QTest::mouseMove(view, at);
        view->repaint();
        const QImage moved = view->grab().toImage().copy(label);
        EXPECT_EQ(clicked, moved);
    }

    // A double click on an ex-rights marker lists the security's records in "复权记录" with the
    // marked record selected (the first share of the simulator's ex-rights file has records).
    const sim::SampleBaseData baseData(sample_);
    const std::string exCode = baseData.ExRightsText.substr(0, baseData.ExRightsText.find("\r\n"));
    ASSERT_TRUE(hub.BaseData().RequestExRights());
    Type(exCode.c_str());
    std::int64_t exSecurity = 0;
    ASSERT_TRUE(shelltest::ProcessUntil([&] {
        view->repaint();
        common::TTickerbookItem current;
        exSecurity = hub.Browse().CurrentSecurity();
        return hub.Tickerbook()->GetItemByInnerCode(current, exSecurity) && current.code == exCode &&
               holder.KLineChart().Key() == exSecurity && holder.KLineChart().Model.BarCount > 20 &&
               holder.KLineChart().Model.Stock.exRights.Size() > 0;
    }, 8000));
    ASSERT_EQ(holder.GetMode(), kKLineMode);
    // Zoomed out until the chart reaches back to an ex-rights date (the dividend page's, a year or more ago).
    const auto& klineModel = holder.KLineChart().Model;
    const int markerY = klineModel.KLineRect.Bottom - 3;
    int markerX = -1, markerIndex = -1;
    for (int zoom = 0; zoom < 16 && markerX < 0; ++zoom) {
        holder.ZoomOut();
        view->repaint();
        for (int x = klineModel.KLineRect.Left + 1; x < klineModel.KLineRect.Right && markerX < 0; ++x)
            if (holder.KLineChart().HitQuanMarker(x, markerY, markerIndex)) markerX = x;
    }
    ASSERT_GE(markerX, 0) << "no ex-rights marker among " << klineModel.VisibleCount << " bars";
    QString listed, selectedDate;
    // Looks for the dialog until it is up: the mouse events may take longer than one look under load.
    QTimer lookForDialog;
    lookForDialog.setInterval(50);
    QObject::connect(&lookForDialog, &QTimer::timeout, [&] {
        auto* dialog = dynamic_cast<TfrmQuanInfo*>(QApplication::activeModalWidget());
        if (!dialog) return;
        lookForDialog.stop();
        listed = dialog->CodeLabel().text();
        if (QTableWidgetItem* item = dialog->Grid().item(dialog->Grid().currentRow(), 0)) selectedDate = item->text();
        Save(dialog->grab().toImage(), "ex-rights-record.png");
        dialog->accept();
    });
    lookForDialog.start();
    QTest::mouseMove(view, QPoint(markerX, markerY));
    QTest::mouseDClick(view, Qt::LeftButton, {}, QPoint(markerX, markerY));
    lookForDialog.stop();
    EXPECT_EQ(listed, QString::fromStdString(platform::GbToUtf8(hub.Tables().GetSecurityName(exSecurity)) + "[" + exCode + "]"));
    const std::int32_t markedDate = klineModel.Stock.exRights[std::size_t(markerIndex)].date;
    EXPECT_EQ(selectedDate, QStringLiteral("%1-%2-%3")
                                .arg(markedDate / 10000)
                                .arg(markedDate / 100 % 100, 2, 10, QLatin1Char('0'))
                                .arg(markedDate % 100, 2, 10, QLatin1Char('0')));
    Type("600000");
    ASSERT_TRUE(shelltest::ProcessUntil([&] { return holder.Security == code; }));

    // Another indicator in the lower pane from the menu "技术分析 → 分析指标 → 指标", which lists
    // the parameter file's indicators in the set's case-insensitive name order, and by typing its name.
    QMenu* indicators = window.Menu(QStringLiteral("指标"));
    ASSERT_NE(indicators, nullptr);
    QStringList buttons;
    QAction* rsi = nullptr;
    for (QAction* button : indicators->actions()) {
        buttons << button->text();
        if (button->text() == QStringLiteral("RSI")) rsi = button;
    }
    EXPECT_EQ(buttons.size(), 50) << buttons.join(' ').toStdString();  // the sections after the five averages and VOLMA
    EXPECT_EQ(buttons.mid(0, 4).join(' '), QStringLiteral("ACD AMV ASI B3612"));
    ASSERT_NE(rsi, nullptr);
    rsi->trigger();
    view->repaint();
    EXPECT_EQ(holder.KLineChart().Model.TechName, "RSI");
    EXPECT_TRUE(rsi->isChecked());
    Type("KDJ");
    view->repaint();
    EXPECT_EQ(holder.KLineChart().Model.TechName, "KDJ");
    EXPECT_EQ(holder.GetIndicatorName(), "KDJ");
    EXPECT_EQ(holder.GetMode(), kKLineMode);
    Save(window.grab().toImage(), "chart-kline-kdj-600000.png");

    // VOLER on day bars asks the server for the hand rates of exactly the visible dates; on week
    // bars only the quote is asked for.
    const auto handRates = [&] {
        std::vector<std::pair<std::int32_t, std::int32_t>> ranges;
        for (const sim::ReceivedPacket& packet : market_.Received())
            for (const sim::Request& request : packet.Requests) {
                if (request.Type != kHandRateRequestType) continue;
                const auto fields = request.Fields();
                EXPECT_GE(fields.size(), 8u);
                if (fields.size() < 8) continue;
                const auto i32 = [&](std::size_t at) {
                    return std::int32_t(std::uint32_t(fields[at]) | std::uint32_t(fields[at + 1]) << 8 |
                                        std::uint32_t(fields[at + 2]) << 16 | std::uint32_t(fields[at + 3]) << 24);
                };
                ranges.emplace_back(i32(fields.size() - 8), i32(fields.size() - 4));
            }
        return ranges;
    };
    GetControlCenter()->Execute({.id = TCommandId::SelectTech, .value = 1, .text = "VOLER"});
    view->repaint();
    const std::size_t before = handRates().size();
    view->RefreshData();
    ASSERT_TRUE(shelltest::ProcessUntil([&] { return handRates().size() > before; }));
    const auto& model = holder.KLineChart().Model;
    EXPECT_EQ(handRates().back(), std::make_pair(std::int32_t(model.GetFirstVisibleDate()),
                                                 std::int32_t(model.GetLastVisibleDate())));
    GetControlCenter()->Execute({.id = TCommandId::SetKLinePeriod, .value = 2});
    view->repaint();
    const std::size_t weekly = handRates().size();
    view->RefreshData();
    shelltest::ProcessUntil([] { return false; }, 300);
    EXPECT_EQ(handRates().size(), weekly);
    GetControlCenter()->Execute({.id = TCommandId::SetKLinePeriod, .value = 1});
    GetControlCenter()->Execute({.id = TCommandId::SelectTech, .value = 1, .text = "KDJ"});
    view->repaint();

    // PageDown: the next security of the browse list, still in K-line mode with its indicator.
    QTest::keyClick(KeyTarget(), Qt::Key_PageDown);
    ASSERT_TRUE(shelltest::ProcessUntil([&] { return hub.Browse().CurrentSecurity() != code; }));
    EXPECT_EQ(holder.Security, hub.Browse().CurrentSecurity());
    EXPECT_EQ(holder.KLineChart().Key(), hub.Browse().CurrentSecurity());
    EXPECT_EQ(holder.PricePanel().Key(), hub.Browse().CurrentSecurity());
    EXPECT_EQ(holder.KLineChart().Model.TechName, "KDJ");

    // A right release resets the chart's modes through the command hub, with nothing selected too.
    holder.SetIndexSuperposed(true);
    holder.SetAutoQuan(true);
    const QPoint chartPoint(200, 200);
    QTest::mousePress(view, Qt::RightButton, {}, chartPoint);
    QTest::mouseRelease(view, Qt::RightButton, {}, chartPoint);
    EXPECT_FALSE(holder.GetIndexSuperposed());
    EXPECT_FALSE(holder.GetAutoQuan());

    // Tab moves no focus; keys typed into an edit box on the chart stay there.
    auto* edit = new QLineEdit(view);
    edit->show();
    edit->setFocus();
    QApplication::processEvents();
    const std::int64_t shown = hub.Browse().CurrentSecurity();
    QTest::keyClicks(edit, "600004");
    QTest::keyClick(edit, Qt::Key_Return);
    QTest::keyClick(edit, Qt::Key_F5);
    EXPECT_EQ(edit->text(), QStringLiteral("600004"));
    EXPECT_EQ(hub.Browse().CurrentSecurity(), shown);
    EXPECT_EQ(holder.GetMode(), kKLineMode);
    // With a second focusable child, Tab would move the focus to it.
    window.activateWindow();
    view->setFocus();
    QApplication::processEvents();
    ASSERT_EQ(view->focusWidget(), view);
    QTest::keyClick(view, Qt::Key_Tab);
    EXPECT_EQ(view->focusWidget(), view);
    delete edit;

    // A resize shows a hidden price panel again.
    holder.SetPricePanelVisible(false);
    view->resize(view->width() - 10, view->height());
    QApplication::processEvents();
    EXPECT_TRUE(holder.PricePanelVisible);
}

// A share listed a few weeks ago, with fewer day bars than MACD needs for DEA: the indicator
// pane's scale holds every value the pane draws, DIF's from the bar it starts at included.
TEST_F(PriceColumnAgainstSimulator, AYoungSharesMacdPaneScalesEveryValueItDraws) {
    ASSERT_NO_FATAL_FAILURE(StartOnScreen());
    const sim::MarketDay day(sample_);
    const sim::SampleSecurity* young = nullptr;
    std::size_t bars = 0;
    for (const sim::SampleSecurity& s : sample_.Securities()) {
        if (s.kind != common::kKindAShare || s.market != common::kMarketShanghai) continue;
        bars = day.DayBars(s).size();
        if (bars > 27 && bars < 60) {
            young = &s;
            break;
        }
    }
    ASSERT_NE(young, nullptr) << "the sample lists no share with 28 to 59 day bars";
    Type(young->code.c_str());
    ASSERT_TRUE(shelltest::ProcessUntil([&] { return View() != nullptr; }));
    TfrmGraph* view = View();
    TGraphHolder& holder = view->Holder();
    ASSERT_TRUE(shelltest::ProcessUntil([&] { return holder.Security == young->InnerCode(); }));
    QTest::keyClick(KeyTarget(), Qt::Key_F5);
    ASSERT_EQ(holder.GetMode(), kKLineMode);
    Type("MACD");
    const auto& m = holder.KLineChart().Model;
    ASSERT_EQ(m.TechName, "MACD");
    ASSERT_TRUE(shelltest::ProcessUntil([&] {
        view->repaint();
        return m.BarCount >= std::int64_t(bars);
    }, 8000)) << m.BarCount << " of " << bars;
    view->repaint();
    const charts::TTechValue& v = m.KLine.GetTechValues();
    ASSERT_EQ(v.size(), 3u);
    ASSERT_LT(m.LegendWarmup(0), m.LastIndex);
    for (std::size_t line = 0; line < 3; ++line)
        for (std::int64_t i = std::max(m.FirstIndex, m.LegendWarmup(line)); i <= m.LastIndex; ++i) {
            EXPECT_GE(v[line][std::size_t(i)], m.TechMin) << "line " << line << " bar " << i;
            EXPECT_LE(v[line][std::size_t(i)], m.TechMax) << "line " << line << " bar " << i;
        }
}

// BVSV on day bars asks for the chart's visible days on every refresh. Typed while the server
// holds back the day history, the chart shows today's bar alone and asks for today; once the bars
// come, the next refresh asks for the days shown and the past days fill, in the chart and in the
// stored series.
TEST_F(PriceColumnAgainstSimulator, InnerAndOuterVolumesFillThePastDaysWhenTheDayBarsComeLate) {
    ASSERT_NO_FATAL_FAILURE(StartOnScreen());
    TDataCenter& hub = *GetDataCenter();
    Type("600000");
    ASSERT_TRUE(shelltest::ProcessUntil([&] { return View() != nullptr; }));
    TfrmGraph* view = View();
    TGraphHolder& holder = view->Holder();
    QTest::keyClick(KeyTarget(), Qt::Key_F5);
    ASSERT_EQ(holder.GetMode(), kKLineMode);
    Type("BVSV");
    ASSERT_EQ(holder.KLineChart().Model.TechName, "BVSV");

    market_.SetBehaviour(kHistoryRequestType, sim::Behaviour::Refuse(1));
    Type("600002");
    const sim::SampleSecurity& share = *sample_.Find("600002", common::kMarketShanghai);
    const std::int64_t code = share.InnerCode();
    ASSERT_TRUE(shelltest::ProcessUntil([&] { return holder.Security == code; }));
    const auto& model = holder.KLineChart().Model;
    const auto held = [&] {
        auto lock = hub.Tables().Lock();
        const TStockData* stock = hub.Tables().FindStock(code);
        return stock ? stock->innerOuter.Items() : std::vector<TInner_Outter>{};
    };
    // Today's bar alone, and today's volumes for it.
    ASSERT_TRUE(shelltest::ProcessUntil([&] {
        view->RefreshData();
        view->repaint();
        return model.BarCount == 1 && held().size() == 1;
    }, 8000));
    const std::int32_t today = static_cast<std::int32_t>(model.GetLastVisibleDate());
    EXPECT_EQ(held().front().date, today);

    market_.SetBehaviour(kHistoryRequestType, {});
    ASSERT_TRUE(shelltest::ProcessUntil([&] {
        view->RefreshData();
        view->repaint();
        return model.BarCount > 20;
    }, 8000));
    const std::int32_t first = static_cast<std::int32_t>(model.GetFirstVisibleDate());
    ASSERT_LT(first, today);
    const sim::SampleLevel2Lists lists(std::make_shared<sim::MarketDay>(sample_));
    const auto expected = lists.Series(kInnerOuterRequestType, share, first, today);
    ASSERT_GT(expected.size(), 20u);
    ASSERT_TRUE(shelltest::ProcessUntil([&] {
        view->RefreshData();
        view->repaint();
        const auto& shown = model.Stock.innerOuter;
        return shown.Size() >= expected.size() && shown[0].date <= first;
    }, 8000)) << "the chart holds " << model.Stock.innerOuter.Size() << " days";
    // The chart's copy holds the server's past days.
    const auto& shown = model.Stock.innerOuter;
    std::size_t at = 0;
    while (at < shown.Size() && shown[at].date < expected[0].date) ++at;
    ASSERT_LT(at, shown.Size());
    EXPECT_EQ(shown[at].date, expected[0].date);
    EXPECT_EQ(shown[at].inner, expected[0].first);
    EXPECT_EQ(shown[at].outer, expected[0].second);
    EXPECT_GT(expected[0].first + expected[0].second, 0.0f);
    // So does the stored series: int32 n, then n records of date and two values.
    const auto stored = [&] {
        for (const auto& entry : std::filesystem::recursive_directory_iterator(root_)) {
            if (entry.path().filename() != "600002_io.dat") continue;
            std::ifstream in(entry.path(), std::ios::binary);
            return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        }
        return std::string();
    };
    EXPECT_TRUE(shelltest::ProcessUntil([&] { return stored().size() >= 4 + 12 * expected.size(); }, 8000))
        << stored().size() << " bytes stored";
}

// BVSV's pane takes 600000's inner and outer volumes when they come after the bars; the index has
// none: after 600000, 上证指数's K-line shows zeros in that pane, not 600000's days.
TEST_F(PriceColumnAgainstSimulator, TheIndexKLineDoesNotKeepTheShareBeforesInnerAndOuterVolumes) {
    ASSERT_NO_FATAL_FAILURE(StartOnScreen());
    Type("600000");
    ASSERT_TRUE(shelltest::ProcessUntil([&] { return View() != nullptr; }));
    TfrmGraph* view = View();
    TGraphHolder& holder = view->Holder();
    QTest::keyClick(KeyTarget(), Qt::Key_F5);
    ASSERT_EQ(holder.GetMode(), kKLineMode);
    Type("BVSV");
    const auto& model = holder.KLineChart().Model;
    const auto anyVolume = [&] {
        const charts::TTechValue& values = model.KLine.GetTechValues();
        for (const auto& line : values)
            for (float v : line)
                if (v != 0) return true;
        return false;
    };
    ASSERT_TRUE(shelltest::ProcessUntil([&] {
        view->RefreshData();
        view->repaint();
        return anyVolume();
    }, 8000)) << "600000's volumes never reached the pane; the chart holds " << model.Stock.innerOuter.Size()
               << " days";

    Type("000001", QStringLiteral("上证指数"));
    ASSERT_TRUE(shelltest::ProcessUntil([&] { return holder.Security == common::kShanghaiCompositeIndex; }));
    ASSERT_TRUE(shelltest::ProcessUntil([&] {
        view->RefreshData();
        view->repaint();
        return model.IsIndexShown && model.BarCount > 1;
    }, 8000));
    EXPECT_EQ(model.KLine.GetTechValues().size(), 2u);
    EXPECT_FALSE(anyVolume());
}

// On 5-minute bars too, BVSV's pane reads the shown security's inner and outer volumes: after
// 600000, 600060's (zeros while it has none), never 600000's days.
TEST_F(PriceColumnAgainstSimulator, TheMinuteKLinesPaneReadsTheNextSecuritysInnerAndOuterVolumes) {
    ASSERT_NO_FATAL_FAILURE(StartOnScreen());
    Type("600000");
    ASSERT_TRUE(shelltest::ProcessUntil([&] { return View() != nullptr; }));
    TfrmGraph* view = View();
    TGraphHolder& holder = view->Holder();
    QTest::keyClick(KeyTarget(), Qt::Key_F5);
    ASSERT_EQ(holder.GetMode(), kKLineMode);
    Type("BVSV");
    const auto& model = holder.KLineChart().Model;
    // The pane's newest values and those the snapshot's newest day gives.
    const auto newest = [&] {
        const charts::TTechValue& values = model.KLine.GetTechValues();
        return values.size() == 2 && !values[0].empty() ? std::make_pair(values[0].back(), values[1].back())
                                                        : std::make_pair(-1.0f, -1.0f);
    };
    const auto snapshots = [&] {
        const auto& days = model.Stock.innerOuter;
        return days.Size() > 0 ? std::make_pair(days.Items().back().inner, days.Items().back().outer)
                               : std::make_pair(0.0f, 0.0f);
    };
    const auto readsSnapshot = [&] {
        view->RefreshData();
        view->repaint();
        return model.BarCount > 1 && newest() == snapshots() && newest().first != 0;
    };
    ASSERT_TRUE(shelltest::ProcessUntil(readsSnapshot, 8000)) << "600000's volumes never reached the pane";
    const auto first = newest();

    GetControlCenter()->Execute({.id = TCommandId::SetKLinePeriod, .value = charts::kPeriodMin5});
    Type("600060");
    const sim::SampleSecurity& next = *sample_.Find("600060", common::kMarketShanghai);
    ASSERT_TRUE(shelltest::ProcessUntil([&] { return holder.Security == next.InnerCode(); }));
    EXPECT_TRUE(shelltest::ProcessUntil([&] {
        view->RefreshData();
        view->repaint();
        return model.Period == charts::kPeriodMin5 && model.Key == next.InnerCode() && model.BarCount > 1 &&
               model.Stock.item.innerCode == next.InnerCode() && newest() == snapshots();
    }, 8000)) << "the pane shows " << newest().first << " / " << newest().second << ", 600060's day "
              << snapshots().first << " / " << snapshots().second;
    EXPECT_NE(newest(), first);
}

// The K-line's cursor stays on its day when another security is typed: the data tip then reads
// 600060's bar of that day, not 600000's day at the same place in the series.
TEST_F(PriceColumnAgainstSimulator, TheKLineTipReadsTheNextSecuritysBarOfTheCursorsDay) {
    ASSERT_NO_FATAL_FAILURE(StartOnScreen());
    Type("600000");
    ASSERT_TRUE(shelltest::ProcessUntil([&] { return View() != nullptr; }));
    TfrmGraph* view = View();
    TGraphHolder& holder = view->Holder();
    QTest::keyClick(KeyTarget(), Qt::Key_F5);
    ASSERT_EQ(holder.GetMode(), kKLineMode);
    const auto& model = holder.KLineChart().Model;
    ASSERT_TRUE(shelltest::ProcessUntil([&] {
        view->RefreshData();
        view->repaint();
        return model.BarCount > 30;
    }, 8000));
    for (int k = 0; k < 12; ++k) QTest::keyClick(KeyTarget(), Qt::Key_Left);
    view->repaint();
    ASSERT_TRUE(model.CursorShown);
    const std::uint32_t day = model.CursorDate;
    ASSERT_EQ(model.DateOf(model.CursorIndex), day);

    Type("600060");
    const sim::SampleSecurity& next = *sample_.Find("600060", common::kMarketShanghai);
    ASSERT_TRUE(shelltest::ProcessUntil([&] { return holder.Security == next.InnerCode(); }));
    ASSERT_TRUE(shelltest::ProcessUntil([&] {
        view->RefreshData();
        view->repaint();
        return model.Key == next.InnerCode() && model.BarCount > 30 && model.Stock.item.innerCode == next.InnerCode();
    }, 8000));
    ASSERT_TRUE(model.CursorShown);
    EXPECT_EQ(model.DateOf(model.CursorIndex), day);
}

// The K-line's cursor keeps its moment when the period goes from days to 5 minutes and back
// (600000): the tip reads the cursor day's last 5-minute bar, then that bar's day.
TEST_F(PriceColumnAgainstSimulator, TheKLineCursorKeepsItsMomentAcrossDaysAndMinutes) {
    ASSERT_NO_FATAL_FAILURE(StartOnScreen());
    Type("600000");
    ASSERT_TRUE(shelltest::ProcessUntil([&] { return View() != nullptr; }));
    TfrmGraph* view = View();
    TGraphHolder& holder = view->Holder();
    QTest::keyClick(KeyTarget(), Qt::Key_F5);
    ASSERT_EQ(holder.GetMode(), kKLineMode);
    const auto& model = holder.KLineChart().Model;
    const auto shows = [&](std::uint8_t period) {
        return shelltest::ProcessUntil([&] {
            view->RefreshData();
            view->repaint();
            return model.Period == period &&
                   model.BarCount > (period == charts::kPeriodDay ? 30 : 3 * sim::MarketDay::kFiveMinuteBarsPerDay);
        }, 8000);
    };
    ASSERT_TRUE(shows(charts::kPeriodDay));
    // Zoomed out so far that the 5-minute bars of the last days fit too: no bar in question is
    // out of sight, where the cursor would stop at the edge.
    for (int k = 0; k < 10; ++k) QTest::keyClick(KeyTarget(), Qt::Key_Down);
    ASSERT_TRUE(shows(charts::kPeriodDay));
    ASSERT_GT(model.VisibleCount, 6 * sim::MarketDay::kFiveMinuteBarsPerDay);
    for (int k = 0; k < 4; ++k) QTest::keyClick(KeyTarget(), Qt::Key_Left);  // three days before the last
    view->repaint();
    ASSERT_TRUE(model.CursorShown);
    const std::uint32_t day = model.DateOf(model.CursorIndex);

    // The minute history may come in more than one reply: the cursor's bar is waited for.
    const auto cursorOn = [&](std::uint32_t date, std::uint32_t digits) {
        return shelltest::ProcessUntil([&] {
            view->RefreshData();
            view->repaint();
            return model.DateOf(model.CursorIndex) % digits == date;
        }, 8000);
    };
    GetControlCenter()->Execute({.id = TCommandId::SetKLinePeriod, .value = charts::kPeriodMin5});
    ASSERT_TRUE(shows(charts::kPeriodMin5));
    const std::uint32_t stamp = day % 10000 * 10000 + 1500;
    EXPECT_TRUE(cursorOn(stamp, 100000000)) << day << " shows " << model.DateOf(model.CursorIndex);
    EXPECT_NE(model.CursorIndex, model.BarCount - 1);

    // A bar of the day before, back to the days.
    for (int k = 0; k < sim::MarketDay::kFiveMinuteBarsPerDay + 2; ++k) QTest::keyClick(KeyTarget(), Qt::Key_Left);
    view->repaint();
    const std::uint32_t before = model.DateOf(model.CursorIndex);
    ASSERT_NE(before / 10000, stamp / 10000);
    GetControlCenter()->Execute({.id = TCommandId::SetKLinePeriod, .value = charts::kPeriodDay});
    ASSERT_TRUE(shows(charts::kPeriodDay));
    EXPECT_TRUE(cursorOn(before / 10000, 10000)) << before << " shows " << model.DateOf(model.CursorIndex);
}

// The minute chart's data box reads the minute its cursor line stands on (600000): also where a
// click shows the line after the mouse moved while it was hidden, as a move with the line shown.
TEST_F(PriceColumnAgainstSimulator, TheMinuteDataBoxReadsTheMinuteUnderItsLine) {
    ASSERT_NO_FATAL_FAILURE(StartOnScreen());
    Type("600000");
    TfrmGraph* view = View();
    ASSERT_NE(view, nullptr);
    TL2MinuteGraph& chart = view->Holder().MinuteChart();
    ASSERT_TRUE(shelltest::ProcessUntil([&] {
        view->RefreshData();
        view->repaint();
        return view->Holder().GetMode() == kMinuteMode && chart.Data().minutes.Size() > 200;
    }, 30000));

    // The texts drawn inside the data box, top to bottom.
    const auto boxTexts = [&] {
        view->repaint();
        return shelltest::MinuteBoxTexts(chart, false);
    };
    const int left = chart.DrawLeft(), width = chart.DrawRight() - chart.DrawLeft();
    const int y = (chart.DrawTop() + chart.DrawBottom()) / 3;
    const QPoint late(left + width * 3 / 4, y), early(left + width / 3, y);

    // A click shows the line at the later minute; a click beside it hides it.
    QTest::mouseMove(view, late);
    QTest::mouseClick(view, Qt::LeftButton, {}, late);
    ASSERT_TRUE(chart.CursorShown);
    const QStringList atLate = boxTexts();
    ASSERT_FALSE(atLate.isEmpty());
    QTest::mouseClick(view, Qt::LeftButton, {}, late + QPoint(30, 0));
    ASSERT_FALSE(chart.CursorShown);
    // The mouse moves on, the line hidden, and a click shows it at the earlier minute.
    for (int x = late.x(); x > early.x(); x -= 25) QTest::mouseMove(view, QPoint(x, y));
    QTest::mouseMove(view, early);
    QTest::mouseClick(view, Qt::LeftButton, {}, early);
    ASSERT_TRUE(chart.CursorShown);
    const QStringList clicked = boxTexts();
    // The same place reached by a move with the line shown.
    QTest::mouseMove(view, early + QPoint(1, 0));
    QTest::mouseMove(view, early);
    const QStringList moved = boxTexts();
    EXPECT_EQ(clicked.join(' ').toStdString(), moved.join(' ').toStdString());
    EXPECT_NE(clicked.join(' ').toStdString(), atLate.join(' ').toStdString()) << "the box kept the minute it read before";
}

// Tab "统" of a share before the deal statistics' first reply (the server holds its replies back):
// the table names its rows without figures, where zeros would read as a share without deals; once
// the server answers, the reply's figures show.
TEST_F(PriceColumnAgainstSimulator, TheStatisticsTabShowsNoFiguresBeforeItsFirstReply) {
    ASSERT_NO_FATAL_FAILURE(StartOnScreen());
    Type("600000");
    const sim::SampleSecurity& share = *sample_.Find("600000", common::kMarketShanghai);
    ASSERT_TRUE(shelltest::ProcessUntil([&] { return GetDataCenter()->Browse().CurrentSecurity() == share.InnerCode(); }));
    TfrmGraph* view = View();
    ASSERT_NE(view, nullptr);
    stockprice::TStockPrice& stock = view->Graph()->StockContainer();
    view->repaint();
    const auto asked = [&] {
        for (const sim::ReceivedPacket& packet : market_.Received())
            for (const sim::Request& request : packet.Requests)
                if (request.Type == kDealStatRequestType) return true;
        return false;
    };
    ASSERT_FALSE(asked()) << "the statistics were asked before their tab showed";
    market_.HoldReplies(true);
    const TRect tab = stock.Tabs().TabRects(stockprice::kTabStatistics).Tab;
    QTest::mouseClick(view, Qt::LeftButton, {}, QPoint((tab.Left + tab.Right) / 2, (tab.Top + tab.Bottom) / 2));
    const TTransStat& statistics = stock.TradeStatistics();
    const auto texts = [&] {
        QStringList shown;
        for (const auto& cell : statistics.Cells()) shown << cell.text;
        return shown.join(' ');
    };
    const bool seen = shelltest::ProcessUntil([&] {
        view->repaint();
        return statistics.Visible && asked() && !statistics.Cells().empty();
    }, 30000);
    const QString before = texts();
    market_.HoldReplies(false);
    ASSERT_TRUE(seen);
    EXPECT_EQ(before.toStdString(), "成交单统计 手 比例 大买单 中买单 小买单 大卖单 中卖单 小卖单");
    const sim::SampleLevel2Lists lists(std::make_shared<sim::MarketDay>(sample_));
    const auto stats = lists.Stats(share);
    ASSERT_TRUE(shelltest::ProcessUntil([&] {
        view->RefreshData();
        view->repaint();
        return statistics.Cells().size() > 9;
    }, 30000)) << texts().toStdString();
    ASSERT_EQ(statistics.Cells()[3].text, QStringLiteral("大买单"));
    EXPECT_NEAR(statistics.Cells()[4].text.toDouble(), stats.dealStat[0] + stats.dealStat[2], 0.5);
}

// The minute chart's volume scale holds every minute of the day, the opening auction's tall one
// on the pane's left edge too: on the screen the tallest bar reaches the top gridline without
// being cut at the pane's top, and the top label, the volume at that gridline, is no more than the
// largest minute.
TEST_F(PriceColumnAgainstSimulator, TheMinuteVolumeScaleIsTheDrawnBars) {
    ASSERT_NO_FATAL_FAILURE(StartOnScreen());
    for (const char* code : {"600005", "600080", "600000"}) {
        SCOPED_TRACE(code);
        Type(code);
        ASSERT_TRUE(shelltest::ProcessUntil([&] { return View() != nullptr; }));
        TfrmGraph* view = View();
        TL2MinuteGraph& chart = view->Holder().MinuteChart();
        const std::int64_t key = sample_.Find(code, common::kMarketShanghai)->InnerCode();
        ASSERT_TRUE(shelltest::ProcessUntil([&] {
            view->RefreshData();
            view->repaint();
            return view->Holder().GetMode() == kMinuteMode && chart.Key() == key && chart.Data().minutes.Size() > 200 &&
                   chart.MaxVolume > 0;
        }, 30000));
        view->repaint();  // the grid of a paint has the count of the one before
        const QImage image = view->grab().toImage();
        const int L = chart.DrawLeft(), T = chart.DrawTop(), R = chart.DrawRight(), B = chart.DrawBottom();
        const int C = B - T - 55, third = C / 3, N = chart.GridCount, X0 = L + 62, base = B - 36;
        const int gridY = T + 20 + int(std::lround(double(third) / N)) + 2 * C / 3;  // the highest in the pane
        int tallest = base + 1;  // the highest row a bar reaches, the one on the frame's left edge too
        for (int x = X0; x <= R - 61; ++x)
            for (int y = base - third; y < base; ++y) {
                const TColor c = shelltest::PixelAt(image, x, y);
                if (c == 0x00FFFFFF || c == 0x00FCFC54 || c == 0x0088F8F0) {
                    tallest = std::min(tallest, y);
                    break;
                }
            }
        EXPECT_LE(tallest, gridY) << "the tallest bar ends below the top gridline";
        // A bar cut at the pane's top ends on its top row or the one below (a line leaves out its end).
        EXPECT_GT(tallest, base - third + 1) << "the tallest bar is cut at the pane's top";
        float drawn = 0;
        const auto& minutes = chart.Data().minutes.Items();
        for (std::size_t i = 0; i < minutes.size(); ++i) drawn = std::max(drawn, minutes[i].volume);
        const int labelY = B - 39 - int(std::lround(double(N - 1) * third / N));
        QString label;
        for (const TDrawnText& text : chart.DrawnTexts())
            if (text.x == L + 59 && text.y == labelY) label = text.text;
        ASSERT_FALSE(label.isEmpty());
        EXPECT_LE(label.toDouble(), drawn / 100) << "the top label is above the largest minute drawn";
    }
}

// 上证指数's minute data box: the index's points, and no figure for the average, which for an
// index would be its shares' average price in yuan (about 12) under a figure in points.
TEST_F(PriceColumnAgainstSimulator, TheIndexMinuteDataBoxShowsNoShareAverage) {
    ASSERT_NO_FATAL_FAILURE(StartOnScreen());
    Type("000001", QStringLiteral("上证指数"));
    ASSERT_TRUE(shelltest::ProcessUntil([&] { return View() != nullptr; }));
    TfrmGraph* view = View();
    ASSERT_TRUE(shelltest::ProcessUntil([&] { return view->Holder().Security == common::kShanghaiCompositeIndex; }));
    TL2MinuteGraph& chart = view->Holder().MinuteChart();
    ASSERT_TRUE(shelltest::ProcessUntil([&] {
        view->RefreshData();
        view->repaint();
        return view->Holder().GetMode() == kMinuteMode && chart.Data().minutes.Size() > 200;
    }, 30000));
    const QPoint at(chart.DrawLeft() + (chart.DrawRight() - chart.DrawLeft()) / 2,
                    (chart.DrawTop() + chart.DrawBottom()) / 3);
    QTest::mouseMove(view, at);
    QTest::mouseClick(view, Qt::LeftButton, {}, at);
    ASSERT_TRUE(chart.CursorShown);
    view->repaint();
    // The box, shadow included, stands left of the percentages beside the plot area.
    int percents = 0;
    for (const TDrawnText& text : chart.DrawnTexts()) {
        if (!text.text.endsWith(QLatin1Char('%')) || text.x < chart.DrawRight() - 60) continue;
        ++percents;
        EXPECT_GE(text.x, chart.BoxLeft + TL2MinuteGraph::kBoxWidth + 3) << text.text.toStdString();
    }
    EXPECT_GT(percents, 0);
    const TL2LocadMinuteData minute = chart.Data().minutes[std::size_t(chart.CursorIndex + chart.AxisStart)];
    ASSERT_GT(minute.averagePrice, 1.0f) << "the fixture's index minute holds no share average";
    // The box is drawn last: its time, five labels, then the values top to bottom, the average's
    // row left blank.
    const QStringList texts = shelltest::MinuteBoxTexts(chart);
    ASSERT_EQ(texts.size(), 10) << texts.join(' ').toStdString();
    EXPECT_EQ(texts[5].toStdString(), "均  价");
    EXPECT_EQ(texts[6].toStdString(), QString::number(minute.price, 'f', 2).toStdString());
    for (const QString& figure : texts.mid(6)) {
        EXPECT_NE(figure.toStdString(), "0.00") << texts.join(' ').toStdString();
        EXPECT_NE(figure.toStdString(), QString::number(minute.averagePrice, 'f', 2).toStdString());
    }
}

TEST_F(PriceColumnAgainstSimulator, TypedSixtyOneShowsShanghaiASharesInTheServersOrderAndRefreshesWhileShown) {
    ASSERT_NO_FATAL_FAILURE(StartOnScreen());
    TfrmMain& window = *program_->MainWindow();
    TDataCenter& hub = *GetDataCenter();
    // The quote list exists from the start.
    auto* view = dynamic_cast<TfrmPriceTable*>(GetControlCenter()->View(cwtGrid));
    ASSERT_NE(view, nullptr);

    Type("61");
    ASSERT_TRUE(shelltest::ProcessUntil([&] { return GetControlCenter()->CurrentView() == cwtGrid; }));
    EXPECT_EQ(window.MdiArea()->activeSubWindow()->widget(), view);
    EXPECT_EQ(view->ListKind(), 0);
    EXPECT_EQ(view->Title(), QStringLiteral("上证A股报价列表"));

    // The server's own order of the board by change, descending.
    const sim::MarketDay day(sample_);
    TBoardSortRequest asked;
    BuildStockSortRequest({1, 2, 3, 0, 0, 50}, asked);
    const auto sorted = sim::BoardOrder(sim::PriceRowsOf(day), asked.board, asked.sortField, false);
    ASSERT_FALSE(sorted.empty());
    const int shown = std::min<int>(view->Table().VisibleRows(), static_cast<int>(sorted.size()));
    ASSERT_GT(shown, 5);
    ASSERT_TRUE(shelltest::ProcessUntil([&] {
        view->repaint();
        return view->Table().Row(shown - 1).hasData;
    }, 8000));
    for (int i = 0; i < shown; ++i) {
        EXPECT_EQ(view->Table().Row(i).captions[1].toStdString(), sorted[std::size_t(i)].security->code) << i;
        EXPECT_EQ(view->Table().Row(i).captions[0], QString::number(i + 1));
    }
    EXPECT_EQ(view->Table().HeaderRow().captions[3], QStringLiteral("涨幅↓"));
    Save(view->grab().toImage(), "price-table-quotes.png");

    // The finance columns of the same list, built from the hub's tables; back to the quotes.
    view->ShowColumnSet(csFinance);
    EXPECT_EQ(view->Title(), QStringLiteral("上证A股财务列表"));
    ASSERT_TRUE(shelltest::ProcessUntil([&] {
        view->repaint();
        return view->Table().Row(shown - 1).hasData;
    }));
    EXPECT_EQ(view->Table().HeaderRow().captions[3], QStringLiteral("本年每股收益"));
    Save(view->grab().toImage(), "price-table-finance.png");
    int before = BoardRequests(market_);
    view->ShowColumnSet(csQuote);
    ASSERT_TRUE(shelltest::ProcessUntil([&] { return BoardRequests(market_) > before; }));

    // One request per refresh period while the list is on screen: it keeps asking, and in any
    // stretch of seven seconds it asks at most three times. A loaded machine may fire one refresh
    // late and the next on time, so the gap between two is no measure; the count in a window is.
    before = BoardRequests(market_);
    ASSERT_TRUE(shelltest::ProcessUntil([&] { return BoardRequests(market_) > before; }, 8000));
    before = BoardRequests(market_);
    QElapsedTimer clock;
    clock.start();
    shelltest::ProcessUntil([&] { return clock.elapsed() >= 7000; }, 20000);
    const int inWindow = BoardRequests(market_) - before;
    EXPECT_GE(inWindow, 1);
    EXPECT_LE(inWindow, 3);

    // A refresh that brings the rows shown again leaves the table's picture as it is: no paint
    // while two replies reach the view (a receiver registered after it hears each after it).
    RecordingReceiver replies;
    hub.AddReceiver(WM_PRICETABLE_DATA, replies.Handle());
    int paints = 0;
    PaintWatch watch(*view, paints);
    ASSERT_TRUE(shelltest::ProcessUntil([&] { return replies.Count() >= 2; }, 20000));
    EXPECT_EQ(paints, 0);
    hub.RemoveReceiver(WM_PRICETABLE_DATA, replies.Handle());

    // Another view on screen: no more pages.
    Type("600000");
    ASSERT_TRUE(shelltest::ProcessUntil([&] { return GetControlCenter()->CurrentView() == cwtGraph; }));
    const int stopped = BoardRequests(market_);
    EXPECT_FALSE(shelltest::ProcessUntil([&] { return BoardRequests(market_) > stopped; }, 3500));
}

// While the wizard's list is open, Enter and the arrows are the wizard's in every window that hands
// it the typing, and the wizard closes after its choice: three Downs move the table's selection,
// the typed 600000 with Enter opens 600000, not the highlighted row. A fundamentals host in front
// shows the chosen security itself.
TEST_F(PriceColumnAgainstSimulator, TypedCodesGoToTheWizardOverEveryWindow) {
    ASSERT_NO_FATAL_FAILURE(StartOnScreen());
    TDataCenter& hub = *GetDataCenter();
    TControlCenter& cc = *GetControlCenter();
    const std::shared_ptr<common::IHintwisp> wizard = cc.Hintwisp();
    ASSERT_NE(wizard, nullptr);
    const std::int64_t wanted = sample_.Find("600000", 1)->InnerCode();
    auto* table = dynamic_cast<TfrmPriceTable*>(cc.View(cwtGrid));
    ASSERT_NE(table, nullptr);
    const auto showTable = [&] {
        Type("61");
        ASSERT_TRUE(shelltest::ProcessUntil([&] {
            table->repaint();
            return cc.CurrentView() == cwtGrid && table->Table().Row(5).hasData;
        }, 8000));
    };
    struct Case {
        const char* what;
        std::function<void()> show;
        TChildWindowType view;  // where the choice shows
    };
    const Case cases[] = {
        {"the price table", showTable, cwtGraph},
        {"a chart opened from the table",
         [&] {
             showTable();
             QTest::keyClick(KeyTarget(), Qt::Key_Return);  // the wizard is closed: the row opens
             ASSERT_TRUE(shelltest::ProcessUntil([&] { return cc.CurrentView() == cwtGraph; }));
         },
         cwtGraph},
        {"the deal details",
         [&] {
             cc.ShowDealDetail();
             ASSERT_TRUE(shelltest::ProcessUntil([&] { return cc.CurrentView() == cwtDeal; }));
         },
         cwtGraph},
        {"the fundamentals host",
         [&] {
             cc.ShowChildWindow(cwtStockInfo);
             ASSERT_EQ(cc.CurrentView(), cwtStockInfo);
         },
         cwtStockInfo},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        cc.SelectSecurity(sample_.Find("600004", 1)->InnerCode());
        c.show();
        ASSERT_FALSE(wizard->IsOpen());
        for (int i = 0; i < 3; ++i) QTest::keyClick(KeyTarget(), Qt::Key_Down);
        QTest::keyClicks(KeyTarget(), "600000");
        ASSERT_TRUE(wizard->IsOpen());
        ASSERT_EQ(wizard->Typed(), "600000");
        QTest::keyClick(KeyTarget(), Qt::Key_Return);
        EXPECT_FALSE(wizard->IsOpen());
        ASSERT_TRUE(shelltest::ProcessUntil([&] { return hub.Browse().CurrentSecurity() == wanted; }, 5000)) << hub.Browse().CurrentSecurity();
        EXPECT_EQ(cc.CurrentView(), c.view);
        if (c.view == cwtStockInfo) {
            auto* host = dynamic_cast<IF10View*>(cc.View(cwtStockInfo));
            ASSERT_NE(host, nullptr);
            EXPECT_EQ(host->GetShownSecurity(), wanted);
        }
    }

    // A typed list number with Enter shows its list and closes the wizard: the next code typed opens its own list.
    showTable();
    Type("63");
    EXPECT_FALSE(wizard->IsOpen());
    ASSERT_TRUE(shelltest::ProcessUntil([&] { return table->Title() == QStringLiteral("深证A股报价列表"); }));
    Type("61");
    EXPECT_FALSE(wizard->IsOpen());
    ASSERT_TRUE(shelltest::ProcessUntil([&] { return table->Title() == QStringLiteral("上证A股报价列表"); }));

    // After Escape from F9, a code chosen over the table is the one F9 shows next.
    cc.ShowChildWindow(cwtStockInfo);
    QTest::keyClick(KeyTarget(), Qt::Key_Escape);
    ASSERT_NE(cc.CurrentView(), cwtStockInfo);
    cc.SelectSecurity(sample_.Find("600004", 1)->InnerCode());
    showTable();
    for (int i = 0; i < 3; ++i) QTest::keyClick(KeyTarget(), Qt::Key_Down);
    Type("600000");
    QTest::keyClick(KeyTarget(), Qt::Key_F9);
    ASSERT_EQ(cc.CurrentView(), cwtStockInfo);
    EXPECT_EQ(dynamic_cast<IF10View*>(cc.View(cwtStockInfo))->GetShownSecurity(), wanted);
}

// The simulated market's inner volume is below its outer volume on every day, so LBSB's ratios on
// 600000's day bars are all small and negative. Their sticks stay in the indicator pane: above and
// below it the window looks as it does under KDJ.
TEST_F(PriceColumnAgainstSimulator, VolumeRatioSticksStayInTheIndicatorPane) {
    ASSERT_NO_FATAL_FAILURE(StartOnScreen());
    Type("600000");
    ASSERT_TRUE(shelltest::ProcessUntil([&] { return View() != nullptr; }));
    TfrmGraph* view = View();
    TGraphHolder& holder = view->Holder();
    QTest::keyClick(KeyTarget(), Qt::Key_F5);
    ASSERT_EQ(holder.GetMode(), kKLineMode);
    const auto& model = holder.KLineChart().Model;
    Type("KDJ");
    ASSERT_TRUE(shelltest::ProcessUntil([&] {
        view->RefreshData();
        view->repaint();
        return model.TechName == "KDJ" && model.Painted && model.BarCount > 20;
    }, 8000));
    const QImage before = view->grab().toImage();
    const std::int64_t first = model.FirstIndex, last = model.LastIndex;

    Type("LBSB");
    const auto allNegative = [&] {
        const charts::TTechValue& values = model.KLine.GetTechValues();
        if (values.empty() || std::int64_t(values[0].size()) <= model.LastIndex) return false;
        for (std::int64_t i = model.FirstIndex; i <= model.LastIndex; ++i)
            if (!(values[0][std::size_t(i)] < 0)) return false;
        return true;
    };
    ASSERT_TRUE(shelltest::ProcessUntil([&] {
        view->RefreshData();
        view->repaint();
        return model.TechName == "LBSB" && allNegative();
    }, 8000)) << "the chart holds " << model.Stock.innerOuter.Size() << " days";
    ASSERT_EQ(model.FirstIndex, first);
    ASSERT_EQ(model.LastIndex, last);
    const QImage after = view->grab().toImage();
    ASSERT_EQ(after.size(), before.size());

    const auto& colors = holder.KLineChart().Colors();
    const QRgb up = ToQColor(colors[14]).rgb(), down = ToQColor(colors[16]).rgb();
    const TRect& t = model.TechRect;
    int inside = 0, outside = 0;
    for (int y = 0; y < after.height(); ++y)
        for (int x = t.Left; x <= t.Right && x < after.width(); ++x) {
            const QRgb p = after.pixel(x, y);
            if (p != up && p != down) continue;
            if (y >= t.Top && y <= t.Bottom) ++inside;
            else if (y < t.Top - 14 && p != before.pixel(x, y)) ++outside;  // not the title and legend rows
        }
    EXPECT_GT(inside, int(last - first)) << "the sticks show";
    EXPECT_EQ(outside, 0);
}

// The K-line chart's volume averages are written in the lots its volume axis and data tip count:
// a bond's lot is 10 shares, so "5MA: …" of a bond is the mean of the five bars' shares over 10.
TEST_F(PriceColumnAgainstSimulator, TheVolumeAveragesLegendCountsTheSecuritysLots) {
    ASSERT_NO_FATAL_FAILURE(StartOnScreen());
    for (const char* typed : {"010107", "600000"}) {
        SCOPED_TRACE(typed);
        const sim::SampleSecurity* security = sample_.Find(typed, common::kMarketShanghai);
        ASSERT_NE(security, nullptr);
        const float lot = sim::MarketDay::LotSize(security->kind);
        ASSERT_EQ(lot, typed[0] == '0' ? 10.0f : 100.0f);
        Type(typed);
        ASSERT_TRUE(shelltest::ProcessUntil([&] { return View() != nullptr && View()->Holder().Security == security->InnerCode(); }));
        TfrmGraph* view = View();
        TGraphHolder& holder = view->Holder();
        if (holder.GetMode() != kKLineMode) QTest::keyClick(KeyTarget(), Qt::Key_F5);
        ASSERT_EQ(holder.GetMode(), kKLineMode);
        const charts::THistoryGraph& chart = holder.KLineChart();
        const auto& model = chart.Model;
        ASSERT_TRUE(shelltest::ProcessUntil([&] {
            view->repaint();
            return model.Painted && model.BarCount > 30 && chart.Key() == security->InnerCode();
        }, 8000));
        // The legend row above the volume pane: "nMA: lots" for each average.
        const QRegularExpression legend(QStringLiteral("^(\\d+)MA: (\\d+)$"));
        int seen = 0;
        for (const auto& text : chart.WrittenTexts()) {
            const QRegularExpressionMatch match = legend.match(text.text);
            if (text.y != model.VolumeRect.Top - 13 || !match.hasMatch()) continue;
            ++seen;
            const int period = match.captured(1).toInt();
            double shares = 0;
            for (std::int64_t i = model.LastIndex - period + 1; i <= model.LastIndex; ++i) shares += model.KLine.GetBar(i).volume;
            EXPECT_NEAR(match.captured(2).toDouble(), shares / period / lot, 1.0) << text.text.toStdString();
        }
        EXPECT_EQ(seen, 3);
    }
}

// The oscillators that run from 0 to 100 (RSI, PSY, WR, MFI, DTLD) are drawn on a pane of 0 to
// 100 whose labels stand at their gridlines inside the pane's height: none reaches into the
// volume pane above or the date row below, and the last bar's value lies at its row of the
// labelled scale (WR's pane upside down, 0 at the top).
TEST_F(PriceColumnAgainstSimulator, TheOscillatorsPaneIsLabelledAtItsGridlines) {
    ASSERT_NO_FATAL_FAILURE(StartOnScreen());
    Type("600000");
    ASSERT_TRUE(shelltest::ProcessUntil([&] { return View() != nullptr; }));
    TfrmGraph* view = View();
    TGraphHolder& holder = view->Holder();
    QTest::keyClick(KeyTarget(), Qt::Key_F5);
    ASSERT_EQ(holder.GetMode(), kKLineMode);
    const charts::THistoryGraph& chart = holder.KLineChart();
    const auto& model = chart.Model;
    struct Case {
        const char* name;
        bool upsideDown;
    };
    for (const Case& c : {Case{"RSI", false}, Case{"PSY", false}, Case{"WR", true}, Case{"MFI", false}, Case{"DTLD", false}}) {
        SCOPED_TRACE(c.name);
        Type(c.name);
        ASSERT_TRUE(shelltest::ProcessUntil([&] {
            view->repaint();
            const charts::TTechValue& values = model.KLine.GetTechValues();
            return model.TechName == c.name && model.Painted && model.BarCount > 30 && !values.empty() &&
                   std::int64_t(values[0].size()) > model.LastIndex;
        }, 8000));
        const QImage image = view->grab().toImage();
        const TRect& t = model.TechRect;
        const int h = t.Height();
        // The row of a value on the labelled scale.
        const auto rowOf = [&](double v) { return t.Top + int(std::lround(h * (c.upsideDown ? v : 100 - v) / 100)); };
        // The axis labels: right of the pane, each written 7 pixels above its gridline.
        int labels = 0;
        for (const auto& text : chart.WrittenTexts()) {
            if (text.x != t.Right + 3 || text.y < t.Top - 40 || text.y > t.Bottom + 20) continue;
            ++labels;
            bool number = false;
            const double value = text.text.toDouble(&number);
            ASSERT_TRUE(number) << text.text.toStdString();
            EXPECT_GE(text.y, t.Top - 7) << text.text.toStdString() << " above the pane";
            EXPECT_LE(text.y, t.Bottom - 7) << text.text.toStdString() << " below the pane";
            EXPECT_NEAR(text.y + 7, rowOf(value), 1) << text.text.toStdString() << " away from its row";
        }
        EXPECT_EQ(labels, 4);
        // The first line's value at the last bar, drawn at its row.
        const float v = model.KLine.GetTechValues()[0][std::size_t(model.LastIndex)];
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 100.0f);
        const TColor line = chart.Colors()[39];
        const int x = model.BarX(model.LastIndex), y = rowOf(v);
        EXPECT_GT(shelltest::CountColor(image, QRect(x - 2, y - 2, 5, 5), line), 0) << "value " << v << " at row " << y;
    }
}

}  // namespace

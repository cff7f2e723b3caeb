// The chart views as the program starts them, against the simulated market server on 127.0.0.1:
// a 16-cell grid of a board refreshing twice, and the two special charts over 20 years of bars.
#include <QApplication>
#include <QImage>
#include <QMdiArea>
#include <QMenu>
#include <QWheelEvent>
#include <QMdiSubWindow>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <cstring>
#include <fstream>
#include <map>

#include "common/Hintwisp.h"
#include "common/InnerCode.h"
#include "common/SetwellCenter.h"
#include "quote/charts/boxcharts/BoxChartForms.h"
#include "quote/hub/DataCenter.h"
#include "quote/hub/quotes/QuoteRequests.h"
#include "quote/hub/quotes/QuoteService.h"
#include "quote/hub/tables/BrowseList.h"
#include "quote/hub/tables/SecurityTables.h"
#include "quote/shell/ControlCenter.h"
#include "quote/shell/LoginDialog.h"
#include "quote/charts/grid/MultiGraphView.h"
#include "quote/charts/technical/TechParam.h"
#include "quote/charts/window/ChartHost.h"
#include "quote/charts/window/ChartWindow.h"
#include "quote/shell/MainWindow.h"
#include "quote/shell/ProgramStart.h"
#include "shell/ProgramAgainstSimulatorsTest.h"
#include "shell/ProgramOnSimulators.h"
#include "shell/ShellTestSupport.h"
#include "tools/sim/MarketDay.h"
#include "tools/sim/MarketHandlers.h"
#include "tools/sim/MarketServer.h"
#include "tools/sim/http/HttpSimServer.h"

namespace {

using namespace velmora;
using namespace std::chrono_literals;

class ChartViewsAgainstSimulator : public shelltest::ProgramAgainstSimulatorsTest {
protected:
    // The hub's own waits.
    TDataCenterTimes Times() const override { return {}; }

    // Starts the program as main() does against the simulated servers and logs in.
    void StartAndLogIn() {
        shelltest::WriteSimSettings(root_, market_.Port(), *http_);
        GetControlCenter()->SetLogoutWait(200ms);
        ASSERT_TRUE(PrepareLocalStore());
        ASSERT_TRUE(shelltest::StartAndPressLogin(program_, prompts_));
        ASSERT_TRUE(common::CreateSetwellCenterObject()->GetOnline());
        TDataCenter& hub = *GetDataCenter();
        ASSERT_TRUE(shelltest::ProcessUntil([&] {
            auto lock = hub.Tables().Lock();
            return hub.Tables().StockCount() > 0;
        }));
    }

    // The requests of one type the server received after `from` packets, each with its packet.
    struct Seen {
        std::size_t packet;
        sim::Request request;
        std::size_t requestsInPacket;
    };
    std::vector<Seen> ReceivedOfType(std::int32_t type, std::size_t from) const {
        std::vector<Seen> seen;
        const std::vector<sim::ReceivedPacket> packets = market_.Received();
        for (std::size_t p = from; p < packets.size(); ++p) {
            for (const sim::Request& r : packets[p].Requests) {
                if (r.Type == type) seen.push_back({p, r, packets[p].Requests.size()});
            }
        }
        return seen;
    }
};

// The code texts of a 10104 request's entries: int32 n, then n entries of 9 text bytes and a market byte.
std::vector<std::string> CustomQuoteCodes(const sim::Request& request) {
    const auto fields = request.Fields();
    std::vector<std::string> codes;
    if (fields.size() < 4) return codes;
    const std::int32_t n = fields[0] | fields[1] << 8 | fields[2] << 16 | fields[3] << 24;
    for (std::int32_t i = 0; i < n && 4 + 10 * (i + 1) <= static_cast<std::int32_t>(fields.size()); ++i) {
        const auto* text = reinterpret_cast<const char*>(fields.data() + 4 + 10 * i);
        codes.emplace_back(text, strnlen(text, 9));
    }
    return codes;
}

TEST_F(ChartViewsAgainstSimulator, ASixteenCellGridOfABoardRefreshesItsPageAndOpensTheMinuteChart) {
    StartAndLogIn();
    TDataCenter& hub = *GetDataCenter();
    TControlCenter& center = *GetControlCenter();
    const std::int64_t first = hub.Tickerbook()->FindInnerCode("600000", common::kMarketShanghai);
    ASSERT_NE(first, 0);
    hub.Browse().SetCurrentSecurity(first);  // the browse list: the board of Shanghai A shares
    const std::vector<std::int64_t> board = hub.Browse().GetBrowseList();
    ASSERT_GE(board.size(), 20u);

    center.Execute({.id = TCommandId::ShowMultiGraph});
    auto* view = dynamic_cast<TfrmMultiGraph*>(center.View(cwtMultiGraph));
    ASSERT_NE(view, nullptr) << "the grid is the registered view of its kind";
    EXPECT_EQ(view->windowTitle(), QStringLiteral("多股同列"));
    EXPECT_EQ(view->RefreshTimer().interval(), 10000);
    EXPECT_TRUE(view->ViewActive());
    EXPECT_EQ(center.CurrentView(), cwtMultiGraph);

    // Down twice through the command hub's keys: 4 -> 9 -> 16 cells, each change refreshed.
    const std::size_t before = market_.Received().size();
    for (int i = 0; i < 2; ++i) {
        std::uint16_t key = common::VK_DOWN;
        center.HandleKeyDown(key, 0);
    }
    EXPECT_EQ(view->Graph().CellsPerPage(), 16);
    std::vector<std::string> page;
    for (std::size_t i = 0; i < 16; ++i) page.push_back(hub.Tables().GetCodeText(board[i]));

    // At the server: the 16 codes in one 10104 and one combined minute request of 16 (the last listed first).
    ASSERT_TRUE(shelltest::ProcessUntil([&] {
        const auto quotes = ReceivedOfType(kCustomQuotesRequestType, before);
        return !quotes.empty() && CustomQuoteCodes(quotes.back().request).size() == 16;
    }));
    auto quotes = ReceivedOfType(kCustomQuotesRequestType, before);
    EXPECT_EQ(CustomQuoteCodes(quotes.back().request), page);
    const auto minutes = [&](std::size_t from) {
        std::map<std::size_t, int> perPacket;
        for (const Seen& s : ReceivedOfType(kMinuteRequestType, from)) perPacket[s.packet]++;
        int sixteen = 0;
        for (const auto& [packet, count] : perPacket) sixteen += count == 16 ? 1 : 0;
        return sixteen;
    };
    ASSERT_TRUE(shelltest::ProcessUntil([&] { return minutes(before) >= 1; }));

    // Two refresh ticks of the view: each asks for the page again, once.
    const std::size_t beforeTicks = market_.Received().size();
    view->DoRefresh();
    ASSERT_TRUE(shelltest::ProcessUntil([&] {
        return minutes(beforeTicks) == 1 && ReceivedOfType(kCustomQuotesRequestType, beforeTicks).size() == 1;
    }));
    view->DoRefresh();
    ASSERT_TRUE(shelltest::ProcessUntil([&] {
        return minutes(beforeTicks) == 2 && ReceivedOfType(kCustomQuotesRequestType, beforeTicks).size() == 2;
    }));
    quotes = ReceivedOfType(kCustomQuotesRequestType, beforeTicks);
    ASSERT_EQ(quotes.size(), 2u);
    for (const Seen& s : quotes) EXPECT_EQ(CustomQuoteCodes(s.request), page);
    // Both composites' quotes (a tick drops what the one before left queued).
    EXPECT_TRUE(shelltest::ProcessUntil([&] { return ReceivedOfType(kIndexQuoteRequestType, beforeTicks).size() >= 2; }));

    // The minutes arrived: every cell of the page draws its price line.
    ASSERT_TRUE(shelltest::ProcessUntil([&] {
        TStockData stock;
        hub.Quotes().GetStockData(0, stock, board[15]);
        return stock.minutes.Size() > 10 && stock.now.price > 0;
    }));
    view->resize(1200, 800);
    const QImage shot = view->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const ColorBlock colors = view->Colors();
    const int w = view->width() / 4, h = view->height() / 4;
    for (int c = 0; c < 4; ++c) {
        for (int r = 0; r < 4; ++r) {
            EXPECT_GT(shelltest::CountColor(shot, QRect(c * w, r * h, w, h), colors[21]), 20) << c << "," << r;
        }
    }
    shelltest::SavePicture(shot, "multi-graph-16.png");

    // Ctrl with the wheel up: fewer cells, the page asked for again; the menu's layouts.
    const std::size_t beforeWheel = market_.Received().size();
    QWheelEvent wheel(QPointF(50, 50), view->mapToGlobal(QPointF(50, 50)), QPoint(), QPoint(0, 120), Qt::NoButton,
                      Qt::ControlModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(view, &wheel);
    EXPECT_EQ(view->Graph().CellsPerPage(), 9);
    ASSERT_TRUE(shelltest::ProcessUntil([&] {
        const auto asked = ReceivedOfType(kCustomQuotesRequestType, beforeWheel);
        return !asked.empty() && CustomQuoteCodes(asked.back().request).size() == 9;
    }));
    // Once more: four cells, their securities' minutes already at hand.
    QApplication::sendEvent(view, &wheel);
    EXPECT_EQ(view->Graph().CellsPerPage(), 4);
    ASSERT_TRUE(shelltest::ProcessUntil([&] {
        const auto asked = ReceivedOfType(kCustomQuotesRequestType, beforeWheel);
        return !asked.empty() && CustomQuoteCodes(asked.back().request).size() == 4;
    }));
    shelltest::SavePicture(view->grab().toImage(), "multi-graph-4.png");
    QMenu* layouts = nullptr;
    for (QAction* action : view->PopupMenu().actions()) {
        if (action->text() == QStringLiteral("视图组合")) layouts = action->menu();
    }
    ASSERT_NE(layouts, nullptr);
    ASSERT_EQ(layouts->actions().size(), 3);
    EXPECT_EQ(layouts->actions()[2]->text(), QStringLiteral("十六图模式"));
    layouts->actions()[2]->trigger();
    EXPECT_EQ(view->Graph().CellsPerPage(), 16);

    // A double-click on the third cell of the second column opens its security's minute chart.
    QTest::mouseMove(view, QPoint(w + 40, 2 * h + 40));
    QTest::mouseDClick(view, Qt::LeftButton, {}, QPoint(w + 40, 2 * h + 40));
    EXPECT_EQ(center.CurrentView(), cwtGraph);
    EXPECT_EQ(hub.Browse().CurrentSecurity(), board[4 + 2]);
    EXPECT_FALSE(view->ViewActive());
}

// Each cell of the grid labels its volume pane in the lots of its own security: a bond's lot is
// 10 shares, so the labels of a bond's cell are a third and two thirds of 1.1 times its largest
// minute (from the opening auction on) over 10 shares.
TEST_F(ChartViewsAgainstSimulator, TheGridsVolumeLabelsCountEachSecuritysLots) {
    StartAndLogIn();
    TDataCenter& hub = *GetDataCenter();
    TControlCenter& center = *GetControlCenter();
    const sim::SampleSecurity* bond = sample_.Find("010107", common::kMarketShanghai);
    ASSERT_NE(bond, nullptr);
    const float lot = sim::MarketDay::LotSize(bond->kind);
    ASSERT_EQ(lot, 10.0f);
    hub.Browse().SetCurrentSecurity(bond->InnerCode());  // the browse list: the bond's board
    center.Execute({.id = TCommandId::ShowMultiGraph});
    auto* view = dynamic_cast<TfrmMultiGraph*>(center.View(cwtMultiGraph));
    ASSERT_NE(view, nullptr);
    const std::vector<std::int64_t> page = view->Graph().PageCodes();
    ASSERT_NE(std::find(page.begin(), page.end(), bond->InnerCode()), page.end());
    float largest = 0;
    ASSERT_TRUE(shelltest::ProcessUntil([&] {
        TStockData stock;
        hub.Quotes().GetStockData(0, stock, bond->InnerCode());
        if (stock.minutes.Size() <= 200 || stock.now.price <= 0) return false;
        largest = 0;
        for (std::size_t i = 10; i < stock.minutes.Size(); ++i) largest = std::max(largest, stock.minutes[i].volume);
        return largest > 0;
    }));
    view->grab();
    std::vector<QString> labels;
    for (const auto& label : view->Graph().VolumeLabels())
        if (label.code == bond->InnerCode()) labels.push_back(label.text);
    ASSERT_EQ(labels.size(), 2u);
    for (int o = 1; o <= 2; ++o)
        EXPECT_NEAR(labels[std::size_t(o - 1)].toDouble(), o * 1.1 * largest / lot / 3, 1.0) << "label " << o;
}

TEST_F(ChartViewsAgainstSimulator, TheSpecialChartsChartTheKLineChartsBarsAndVisibleRange) {
    // The installation's indicator parameters, which every bar series reads.
    shelltest::InstallShippedTechParam(root_);
    charts::TTechParamFactory::Reset();
    StartAndLogIn();
    TDataCenter& hub = *GetDataCenter();
    TControlCenter& center = *GetControlCenter();
    TfrmMain& window = *program_->MainWindow();
    const std::int64_t stock = hub.Tickerbook()->FindInnerCode("600000", common::kMarketShanghai);
    ASSERT_TRUE(hub.Quotes().DownloadHistory(19000101, 21001231, stock));
    TStockData data;
    hub.Quotes().GetStockData(1, data, stock);
    ASSERT_GT(data.bars.Size(), 20u * 240);  // 20 years of weekdays

    // The chart window on the stock's K-lines, adjusted for ex-rights and zoomed out: a range of
    // its own, not the last 120 bars.
    center.Execute({.id = TCommandId::ShowSecurityChart, .code = stock, .value = kKLineMode});
    auto* view = dynamic_cast<TfrmGraph*>(center.View(cwtGraph));
    ASSERT_NE(view, nullptr);
    TGraphHolder& holder = view->Holder();
    center.Execute({.id = TCommandId::SetAutoQuan, .value = 1});
    ASSERT_TRUE(shelltest::ProcessUntil([&] {
        view->grab();
        return holder.KLineChart().Model.BarCount > 20 * 240;
    }));
    for (int i = 0; i < 4; ++i) holder.ZoomOut();
    view->grab();
    const charts::TKLineModel& model = holder.KLineChart().Model;
    const int first = static_cast<int>(model.FirstIndex), last = static_cast<int>(model.LastIndex);
    ASSERT_GT(last - first + 1, 120);

    struct Shown {
        QString caption;
        QImage picture;
        QImage window;
        int rows = 0;
        bool opened = false;
        bool closedByEscape = false;
        int begin = -1, end = -1, spin = -1;
        QString beginDate, endDate;
        float box = 0;
    };
    // The dialogs are modal: look at each while it shows, then close it.
    const auto inspect = [&](const char* action) {
        Shown shown;
        QTimer watcher;
        watcher.setInterval(10);
        QObject::connect(&watcher, &QTimer::timeout, [&] {
            auto* form = dynamic_cast<TSpecialGraphBaseForm*>(QApplication::activeModalWidget());
            if (!form || form->FirstTime()) return;
            watcher.stop();
            shown.opened = true;
            shown.caption = form->lblCaption->text();
            shown.picture = form->image->Image().copy();
            shown.window = form->grab().toImage();
            shown.begin = form->BeginIndex();
            shown.end = form->EndIndex();
            shown.spin = form->seTradeDate->value();
            shown.beginDate = form->cbbBeginDate->currentText();
            shown.endDate = form->cbbEndDate->currentText();
            if (auto* ox = dynamic_cast<TOXGraphForm*>(form)) shown.rows = ox->Drawing().Rows(), shown.box = ox->Drawing().BoxSize();
            if (auto* sidu = dynamic_cast<TSiDuGraphForm*>(form)) shown.rows = sidu->Drawing().Rows();
            QTest::keyClick(form, Qt::Key_Escape);  // Escape closes
            shown.closedByEscape = !form->isVisible();
            if (form->isVisible()) form->reject();
        });
        watcher.start();
        window.Action(QString::fromLatin1(action))->trigger();  // the menu's entry
        return shown;
    };
    const QString firstDate = QString::number(model.DateOf(first)), lastDate = QString::number(model.DateOf(last));

    const Shown ox = inspect("actOX");
    ASSERT_TRUE(ox.opened);
    EXPECT_TRUE(ox.closedByEscape);
    EXPECT_TRUE(ox.caption.startsWith(QStringLiteral("(600000 "))) << ox.caption.toStdString();
    EXPECT_TRUE(ox.caption.contains(QStringLiteral(")OX图，时间区间：")));
    // The chart's visible bars: first, last and their number.
    EXPECT_EQ(ox.begin, first);
    EXPECT_EQ(ox.end, last);
    EXPECT_EQ(ox.spin, last - first + 1);
    EXPECT_EQ(ox.beginDate, firstDate);
    EXPECT_EQ(ox.endDate, lastDate);
    // The box is a fortieth of the range of the chart's own (adjusted) bars.
    EXPECT_NEAR(ox.box, (model.KLine.rangeHigh - model.KLine.rangeLow) / 40, 0.0006);
    EXPECT_NEAR(ox.rows, 40, 1);
    EXPECT_GT(shelltest::CountColor(ox.picture, ox.picture.rect(), TOXDraw::kXColor), 100);
    EXPECT_GT(shelltest::CountColor(ox.picture, ox.picture.rect(), TOXDraw::kOColor), 100);
    shelltest::SavePicture(ox.window, "point-figure-chart.png");

    const Shown sidu = inspect("actSidu");
    ASSERT_TRUE(sidu.opened);
    EXPECT_TRUE(sidu.caption.contains(QStringLiteral(")四度空间图，时间区间：")));
    EXPECT_EQ(sidu.end, last);
    EXPECT_EQ(sidu.endDate, lastDate);
    EXPECT_NEAR(sidu.rows, 40, 1);
    EXPECT_GT(shelltest::CountColor(sidu.picture, sidu.picture.rect(), TSiDuDraw::kAxisColor), 100);
    shelltest::SavePicture(sidu.window, "profile-chart.png");

    // A chart without bars (a security the code table does not know): the charts say so and
    // open nothing.
    std::vector<QString> told;
    const auto inform = center.Services().inform;
    center.Services().inform = [&](const QString&, const QString& text) { told.push_back(text); };
    center.Execute({.id = TCommandId::ShowSecurityChart,
                    .code = common::InnerCodeOf("600999", common::kMarketShanghai, common::kKindAShare),
                    .value = kKLineMode});
    view->grab();
    EXPECT_EQ(model.BarCount, 0);
    const Shown none = inspect("actOX");
    const Shown noneSidu = inspect("actSidu");
    center.Services().inform = inform;
    EXPECT_FALSE(none.opened);
    EXPECT_FALSE(noneSidu.opened);
    EXPECT_EQ(told, (std::vector<QString>{QStringLiteral("没有K线数据，无法显示OX图"),
                                          QStringLiteral("没有K线数据，无法显示四度空间图")}));
}

}  // namespace

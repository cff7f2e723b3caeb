// The figures around the minute chart in the program started as main() starts it, against a
// simulated market whose quotes move: the Level-2 strip's best levels beside the price panel's
// quote book, the strip of an index, the cursor's data box past the day's last traded minute, and
// the strip's deal rankings after the quotes have stopped.
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QRegularExpression>
#include <QTest>
#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

#include "common/InnerCode.h"
#include "platform/Bytes.h"
#include "quote/charts/minute/L2MinuteGraph.h"
#include "quote/charts/window/ChartHost.h"
#include "quote/charts/window/ChartWindow.h"
#include "quote/hub/DataCenter.h"
#include "quote/hub/level2/Level2Requests.h"
#include "quote/hub/level2lists/Level2ListService.h"
#include "quote/hub/tables/BrowseList.h"
#include "quote/hub/tables/SecurityTables.h"
#include "quote/panels/Canvas.h"
#include "quote/panels/IndexPrice.h"
#include "quote/panels/Level2Graphs.h"
#include "quote/panels/Level2Window.h"
#include "quote/panels/PricePanelGraph.h"
#include "quote/panels/QuoteBooks.h"
#include "quote/panels/StockPrice.h"
#include "quote/shell/ControlCenter.h"
#include "quote/shell/MainWindow.h"
#include "shell/ClientOnDesktop.h"
#include "shell/MinuteBoxTexts.h"
#include "shell/OnDesktop.h"
#include "shell/ProgramAgainstSimulatorsTest.h"
#include "shell/ShellTestSupport.h"
#include "support/x11/XKeys.h"
#include "tools/sim/Level2Day.h"
#include "tools/sim/Level2Handlers.h"
#include "tools/sim/MarketDay.h"
#include "tools/sim/MarketHandlers.h"
#include "tools/sim/PriceTableHandlers.h"
#include "tools/sim/QuoteHandlers.h"
#include "tools/sim/QuoteMotion.h"
#include "tools/sim/SimReplies.h"

namespace {

using namespace velmora;

// The market as the simulator serves it with moving quotes, noting the best levels of each queue
// reply as the server served them.
class MovingMarketTest : public shelltest::ProgramAgainstSimulatorsTest {
protected:
    struct ServedQueues {
        int count = 0;
        float bid = 0, ask = 0;
        int quotes = 0;  // the security's quotes served before
    };

    void RegisterHandlers() override {
        level2_ = RegisterMovingQuoteHandlers(motion_);
        const sim::Handler queues = market_.HandlerOf(kBestQueuesRequestType);
        ASSERT_TRUE(queues);
        market_.SetHandler(kBestQueuesRequestType, [this, queues](const sim::Request& request) {
            platform::ByteReader in(request.Fields());
            if (const sim::SampleSecurity* security = sim::SecurityOf(sample_, in); security && !sim::IsIndex(*security)) {
                std::lock_guard guard(servedLock_);
                ServedQueues& served = served_[security->InnerCode()];
                ++served.count;
                served.bid = level2_->BestQueueNow(*security, true).price;
                served.ask = level2_->BestQueueNow(*security, false).price;
                served.quotes = motion_->Served(security->InnerCode());
            }
            return queues(request);
        });
        // The deal rankings are answered once the test lets them through.
        const sim::Handler rankings = market_.HandlerOf(kLevel2RankingsRequestType);
        ASSERT_TRUE(rankings);
        market_.SetHandler(kLevel2RankingsRequestType, [this, rankings](const sim::Request& request) {
            std::unique_lock guard(servedLock_);
            ++rankingsAsked_;
            rankingsGate_.wait(guard, [this] { return !holdRankings_; });
            guard.unlock();
            return rankings(request);
        });
    }
    void HoldRankings(bool hold) {
        {
            std::lock_guard guard(servedLock_);
            holdRankings_ = hold;
        }
        rankingsGate_.notify_all();
    }
    int RankingsAsked() const {
        std::lock_guard guard(servedLock_);
        return rankingsAsked_;
    }
    void TearDown() override {
    HoldRankings(false);
        shelltest::ProgramAgainstSimulatorsTest::TearDown();
    }
    ServedQueues Served(std::int64_t code) const {
        std::lock_guard guard(servedLock_);
        const auto it = served_.find(code);
        return it == served_.end() ? ServedQueues{} : it->second;
    }

    std::shared_ptr<sim::QuoteMotion> motion_ = std::make_shared<sim::QuoteMotion>(true);
    std::shared_ptr<const sim::Level2Day> level2_;
    mutable std::mutex servedLock_;
    std::map<std::int64_t, ServedQueues> served_;
    std::condition_variable rankingsGate_;
    bool holdRankings_ = false;
    int rankingsAsked_ = 0;
};

// One side's best level as drawn: its price and lots.
struct BestLevel {
    QString price, lots;
};

// The quote book's 卖一 and 买一 rows as the price panel drew them. The figures are kept by row,
// top to bottom: the status strip (a book that has one), the offers' totals, the offers from the
// deepest level to 卖一, the bids from 买一 down, the bids' totals.
std::pair<BestLevel, BestLevel> DrawnBook(const stockprice::TOffersPanel& book) {
    std::map<int, std::vector<const TBookCell*>> byRow;
    for (const TBookCell& cell : book.Cells()) byRow[cell.at.Y].push_back(&cell);
    std::vector<std::vector<const TBookCell*>> rows;
    for (const auto& [y, cells] : byRow) rows.push_back(cells);
    if (rows.size() % 2 == 1) rows.erase(rows.begin());
    if (rows.size() < 4) return {};
    const std::size_t levels = (rows.size() - 2) / 2;
    const auto level = [&](std::size_t row) { return BestLevel{rows[row].front()->text, rows[row].back()->text}; };
    return {level(levels), level(levels + 1)};
}

// The best level an order-detail panel of the strip drew: the price of its line "买一：price    n笔"
// and the lots of the orders drawn, when all n of them are.
BestLevel DrawnQueue(const TOrderDetailPanel& panel) {
    const QString line = panel.Headline();
    const QStringList parts = line.mid(3).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (parts.size() != 2) return {};
    const int orders = parts[1].chopped(1).toInt();
    if (panel.MoreMarkDrawn() || static_cast<int>(panel.DrawnCells().size()) != orders) return {parts[0], {}};
    long long lots = 0;
    for (const auto& cell : panel.DrawnCells()) lots += cell.lots;
    return {parts[0], QString::number(lots)};
}

class ChartFiguresAgainstSimulator : public MovingMarketTest {
protected:
    // Types a code and Enter; true once the chart window shows that security.
    bool Type(const char* code, std::int64_t key) {
        QTest::keyClicks(KeyTarget(), code);
        QTest::keyClick(KeyTarget(), Qt::Key_Return);
        return shelltest::ProcessUntil([&] {
            return GetControlCenter()->CurrentView() == cwtGraph && GetDataCenter()->Browse().CurrentSecurity() == key;
        });
    }
};

// While the quotes move, each refresh of the minute chart's window shows the strip's best levels
// ("委托明细") as the queue stands at the moment of the book the price panel shows: the same price
// at 买一 and at 卖一, and the orders queued there adding up to the book's lots. A queue asked after
// the market indexes' quotes, which move the market on, would stand a round from the book.
TEST_F(ChartFiguresAgainstSimulator, TheStripsBestLevelsAreTheBooksWhileQuotesMove) {
    ASSERT_NO_FATAL_FAILURE(StartOnScreen());
    TDataCenter& hub = *GetDataCenter();
    for (const auto& [typed, market] : {std::pair{"000002", common::kMarketShenzhen}, std::pair{"600000", common::kMarketShanghai}}) {
        SCOPED_TRACE(typed);
        const std::int64_t code = sample_.Find(typed, market)->InnerCode();
        ASSERT_TRUE(Type(typed, code));
        TfrmGraph* view = View();
        ASSERT_NE(view, nullptr);
        TGraphHolder& holder = view->Holder();
        ASSERT_EQ(holder.GetMode(), kMinuteMode);
        const TLevel2Window& strip = holder.Level2Strip();
        ASSERT_EQ(strip.Tabs().TabIndex(), TLevel2Window::kQueueTab);
        const TOrderQueueGraph& queues = strip.QueueGraph();
        const stockprice::TOffersPanel& book = view->Graph()->StockContainer().Book();

        // Both replies of the newest refresh taken in: the quote the server served last and the
        // queues it served after it; the count of each.
        const auto taken = [&]() -> std::pair<int, int> {
            const ServedQueues served = Served(code);
            const int quotes = motion_->Served(code);
            if (served.quotes != quotes) return {};
            auto lock = hub.Tables().Lock();
            const TStockData* record = hub.Tables().FindStock(code);
            if (!record || record->updateTime != sim::QuoteMotion::MoveTime(quotes - 1) ||
                record->bestBid.header.price != served.bid || record->bestAsk.header.price != served.ask)
                return {};
            return {quotes, served.count};
        };
        std::pair<int, int> seen{0, 0};
        for (int refresh = 0; refresh < 8; ++refresh) {
            SCOPED_TRACE(refresh);
            view->RefreshData();
            // A paint of them, with nothing arriving meanwhile.
            ASSERT_TRUE(shelltest::ProcessUntil([&] {
                const std::pair<int, int> before = taken();
                if (before.first <= seen.first || before.second <= seen.second) return false;
                view->repaint();
                if (taken() != before) return false;
                seen = before;
                return true;
            }, 60000));
            const auto [offer, bid] = DrawnBook(book);
            const BestLevel queuedBid = DrawnQueue(queues.BuyPanel());
            const BestLevel queuedAsk = DrawnQueue(queues.SellPanel());
            ASSERT_FALSE(bid.price.isEmpty());
            ASSERT_FALSE(queuedBid.lots.isEmpty()) << queues.BuyPanel().Headline().toStdString();
            ASSERT_FALSE(queuedAsk.lots.isEmpty()) << queues.SellPanel().Headline().toStdString();
            EXPECT_EQ(queuedBid.price.toStdString(), bid.price.toStdString()) << "买一";
            EXPECT_EQ(queuedBid.lots.toStdString(), bid.lots.toStdString()) << "买一";
            EXPECT_EQ(queuedAsk.price.toStdString(), offer.price.toStdString()) << "卖一";
            EXPECT_EQ(queuedAsk.lots.toStdString(), offer.lots.toStdString()) << "卖一";
        }
    }
}

// The minute chart's volume labels name lots at their gridlines on the scale the bars are drawn
// on: label k of N − 1 is k / N of 1.1 times the day's largest minute, in the security's own lot
// (10 shares for a bond, as the data box counts them). The scale takes every minute of the day,
// so a share's opening auction, its largest minute, stands on it rather than over the pane's top.
TEST_F(ChartFiguresAgainstSimulator, TheMinuteVolumeLabelsAreLotsOfTheDaysLargestMinute) {
    ASSERT_NO_FATAL_FAILURE(StartOnScreen());
    for (const char* typed : {"010107", "600000"}) {
        SCOPED_TRACE(typed);
        const sim::SampleSecurity* security = sample_.Find(typed, common::kMarketShanghai);
        ASSERT_NE(security, nullptr);
        const float lot = sim::MarketDay::LotSize(security->kind);
        ASSERT_EQ(lot, typed[0] == '0' ? 10.0f : 100.0f);
        ASSERT_TRUE(Type(typed, security->InnerCode()));
        TfrmGraph* view = View();
        ASSERT_NE(view, nullptr);
        TL2MinuteGraph& chart = view->Holder().MinuteChart();
        // The minutes and the quote with its previous close (the labels' base): on a loaded machine
        // the quote can come after the minutes.
        ASSERT_TRUE(shelltest::ProcessUntil([&] {
            view->repaint();
            return chart.Data().code == security->InnerCode() && chart.Data().minutes.Size() > 200 && chart.Data().item.prevClose > 0;
        }, 30000));
        view->repaint();  // the labels of a paint follow the grid count of the one before
        const int N = chart.GridCount;
        float largest = 0;
        std::size_t at = 0;
        for (std::size_t i = 0; i < chart.Data().minutes.Size(); ++i)
            if (chart.Data().minutes[i].volume > largest) largest = chart.Data().minutes[i].volume, at = i;
        if (typed[0] == '6') ASSERT_EQ(at, std::size_t(sim::MarketDay::kFirstTrade)) << "the opening auction is the largest";
        // The labels right-aligned in the left column, bottom up; the volume labels are the lowest N − 1.
        std::vector<std::pair<int, QString>> column;
        for (const TDrawnText& text : chart.DrawnTexts())
            if (text.x == chart.DrawLeft() + 59) column.emplace_back(text.y, text.text);
        std::sort(column.begin(), column.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
        ASSERT_GE(column.size(), std::size_t(N - 1));
        for (int k = 1; k <= N - 1; ++k) {
            const double expected = k * 1.1 * largest / lot / N;
            bool isNumber = false;
            const double drawn = column[std::size_t(k - 1)].second.toDouble(&isNumber);
            ASSERT_TRUE(isNumber) << column[std::size_t(k - 1)].second.toStdString();
            EXPECT_NEAR(drawn, expected, 1.0) << "label " << k << " of " << N - 1;
        }
    }
}

// Each price label of the minute chart is the price of its gridline, on the security's own step:
// a money-market fund near 1.000 and a fund near 1.02 (three decimals) as much as a share.
TEST_F(ChartFiguresAgainstSimulator, TheMinutePriceLabelsAreThePricesOfTheirGridlines) {
    ASSERT_NO_FATAL_FAILURE(StartOnScreen());
    const std::pair<const char*, std::uint8_t> securities[] = {
        {"510011", sim::kMoneyFundMarket}, {"500001", common::kMarketShanghai}, {"600000", common::kMarketShanghai}};
    for (const auto& [typed, market] : securities) {
        SCOPED_TRACE(typed);
        const sim::SampleSecurity* security = sample_.Find(typed, market);
        ASSERT_NE(security, nullptr);
        ASSERT_TRUE(Type(typed, security->InnerCode()));
        TfrmGraph* view = View();
        ASSERT_NE(view, nullptr);
        TL2MinuteGraph& chart = view->Holder().MinuteChart();
        // The price labels a paint drew, each with the gridline it stands on (the previous close's left
        // out): left of the plot, above the volume labels.
        struct Label {
            QString text;
            int gridline;
        };
        const auto priceLabels = [&] {
            const int N = chart.GridCount, T = chart.DrawTop(), third = (chart.DrawBottom() - T - 55) / 3, Ym = T + 20 + third;
            std::vector<Label> labels;
            for (const TDrawnText& text : chart.DrawnTexts()) {
                const int row = text.y + 8;  // the gridline the label stands on
                if (text.x != chart.DrawLeft() + 59 || row > Ym + third) continue;  // the volume labels lower
                const int k = int(std::lround(double(Ym - row) * N / third));
                if (k != 0) labels.push_back({text.text, k});
            }
            return labels;
        };
        // Until the security's minutes and previous close are in and a paint has drawn its price labels
        // (the labels of a paint follow the grid count of the one before).
        ASSERT_TRUE(shelltest::ProcessUntil([&] {
            view->repaint();
            return chart.Data().code == security->InnerCode() && chart.Data().minutes.Size() > 200 && chart.Data().item.prevClose > 0 &&
                   priceLabels().size() == std::size_t(2 * chart.GridCount);
        }, 30000)) << priceLabels().size() << " price labels of " << 2 * chart.GridCount;
        const int N = chart.GridCount;
        const double pc = chart.Data().item.prevClose;
        const double tick = security->kind == common::kKindAShare ? 0.01 : 0.001;
        for (const Label& label : priceLabels())
            EXPECT_NEAR(label.text.toDouble(), pc + label.gridline * (chart.TopPrice - pc) / N, tick / 100)
                << label.text.toStdString() << " at gridline " << label.gridline << " of " << N;
    }
}

// The order chips arrive in lots and stand beside the price axis, a third of the price pane long
// for 1.1 times the day's largest minute: a bond's lot of 10 shares draws its chips on the same
// scale as the bars, not ten times longer.
TEST_F(ChartFiguresAgainstSimulator, TheOrderChipsAreDrawnInTheSecuritysOwnLots) {
    ASSERT_NO_FATAL_FAILURE(StartOnScreen());
    int measured = 0;  // chips that end short of the cap
    for (const char* typed : {"010107", "600000"}) {
        SCOPED_TRACE(typed);
        const sim::SampleSecurity* security = sample_.Find(typed, common::kMarketShanghai);
        ASSERT_NE(security, nullptr);
        const double lot = sim::MarketDay::LotSize(security->kind);
        ASSERT_TRUE(Type(typed, security->InnerCode()));
        TfrmGraph* view = View();
        ASSERT_NE(view, nullptr);
        TL2MinuteGraph& chart = view->Holder().MinuteChart();
        chart.Profile.SetShowMinOrderChip(true);
        ASSERT_TRUE(shelltest::ProcessUntil([&] {
            view->repaint();
            return chart.Data().code == security->InnerCode() && chart.Data().minutes.Size() > 200 &&
                   !chart.Data().orderChips.Empty();
        }, 30000));
        // The picture and the figures of one paint.
        const QImage shot = view->grab().toImage().convertToFormat(QImage::Format_RGB32);
        const TMinuteChartData& data = chart.Data();
        const int T = chart.DrawTop(), C = chart.DrawBottom() - T - 55, third = C / 3, Ym = T + 20 + third;
        const int xs = chart.DrawLeft() + 62 + chart.AuctionWidth, cap = xs + third;
        const double pc = data.item.prevClose, u = chart.MaxVolume / lot;
        ASSERT_GT(u, 0);
        const auto rowOf = [&](float price) { return int(std::lround(Ym - third * (price - pc) / (chart.TopPrice - pc))); };
        for (const auto& chip : data.orderChips) {
            const int y = rowOf(chip.price);
            if (y >= Ym + third || y <= T + 20 || chip.price == data.price) continue;
            // A row that two chips share shows the longer.
            if (std::count_if(data.orderChips.begin(), data.orderChips.end(),
                              [&](const auto& other) { return rowOf(other.price) == y; }) > 1)
                continue;
            const QRgb color = ToQColor(chip.price < data.price ? TColor(0x00560EF9) : TColor(0x00BEFD24)).rgb();
            const int end = std::min(xs + int(std::lround(third * chip.volume / u)), cap);
            if (end - xs < 3) continue;
            SCOPED_TRACE(testing::Message() << "chip at " << chip.price << " of " << chip.volume << " lots");
            EXPECT_EQ(shot.pixel(xs + 1, y), color);
            EXPECT_EQ(shot.pixel(end - 1, y), color);
            if (end < cap) {
                EXPECT_NE(shot.pixel(end + 1, y), color) << "the line runs past its lots";
                ++measured;
            }
        }
    }
    EXPECT_GT(measured, 0) << "no chip short of the cap was measured";
}

class ChartFiguresOnDesktop : public MovingMarketTest {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(MovingMarketTest::SetUp());
        ASSERT_FALSE(shelltest::DesktopDisplay().empty());
        ASSERT_TRUE(input_.Connected());
    }
    // Logs in with the price table in front, types the code over it and Enter: the chart window in
    // front with the minute chart of that security, or nullptr.
    TfrmGraph* OpenMinuteChart(const char* code, std::int64_t key) {
        StartOnScreen();
        if (::testing::Test::HasFatalFailure()) return nullptr;
        TfrmMain& window = *program_->MainWindow();
        window.Action(QStringLiteral("actShowGrid"))->trigger();
        TControlCenter& center = *GetControlCenter();
        QWidget* table = nullptr;
        if (!shelltest::ProcessUntil([&] {
                table = shelltest::ActiveView(window);
                return table && center.CurrentView() == cwtGrid;
            }))
            return nullptr;
        if (!input_.Click(*table) || !input_.Type(code) || !shelltest::WizardShown() || !input_.Press(Qt::Key_Return))
            return nullptr;
        TfrmGraph* view = nullptr;
        shelltest::ProcessUntil([&] {
            view = center.CurrentView() == cwtGraph ? View() : nullptr;
            return view && shelltest::ActiveView(window) == view && view->Holder().Security == key &&
                   view->Holder().GetMode() == kMinuteMode;
        }, 30000);
        return view;
    }

    // With the chart in front: the code typed over it and Enter; the chart window once it shows that
    // security's minute chart, or nullptr.
    TfrmGraph* TypeOverChart(const char* code, std::int64_t key) {
        if (!input_.Type(code) || !shelltest::WizardShown() || !input_.Press(Qt::Key_Return)) return nullptr;
        TfrmGraph* view = nullptr;
        shelltest::ProcessUntil([&] {
            view = View();
            return view && view->Holder().Security == key && view->Holder().GetMode() == kMinuteMode;
        }, 30000);
        return view;
    }

    xtest::TXInput input_{shelltest::DesktopDisplay()};
};

// The strip under the minute chart names the best levels of a share's order queue ("买一：" in
// colour 10 in each panel's header band); an index has no order book, so its panels name none
// (no "买一：0.00    0笔") and draw no orders, while the price panel shows the index's own figures.
TEST_F(ChartFiguresOnDesktop, TheStripNamesAShareBestLevelsAndNoneOfAnIndex) {
    struct Case {
        const char* code;
        std::uint8_t market;
        bool index;
    };
    for (const Case& c : {Case{"600000", common::kMarketShanghai, false}, Case{"399001", common::kMarketShenzhen, true}}) {
        SCOPED_TRACE(c.code);
        const std::int64_t key = sample_.Find(c.code, c.market)->InnerCode();
        TfrmGraph* view = program_ ? TypeOverChart(c.code, key) : OpenMinuteChart(c.code, key);
        ASSERT_NE(view, nullptr) << input_.Failure().toStdString();
        TfrmMain& window = *program_->MainWindow();
        TGraphHolder& holder = view->Holder();
        const TOrderQueueGraph& queues = holder.Level2Strip().QueueGraph();
        const TPricePanelGraph& panel = *view->Graph();
        // Painted with the security's quote (a share's queue too).
        ASSERT_TRUE(shelltest::ProcessUntil([&] {
            view->repaint();
            if (!queues.Visible || queues.BuyPanel().Height() < 18) return false;
            if (c.index) return panel.IndexSnapshot().index.value > 0;
            return !queues.BuyPanel().DrawnCells().empty() && !queues.SellPanel().DrawnCells().empty();
        }, 30000));
        EXPECT_EQ(panel.IndexContainer().Visible, c.index);
        EXPECT_EQ(panel.StockContainer().Visible, !c.index);

        const QImage screen = shelltest::OnScreen(window);
        const QPoint origin = view->mapTo(&window, QPoint(0, 0));
        for (const TOrderDetailPanel* side : {&queues.BuyPanel(), &queues.SellPanel()}) {
            const QString name = side->Side == 0 ? QStringLiteral("买一：") : QStringLiteral("卖一：");
            // The header band's left half, where the line is drawn ("委托明细" stands at its right).
            const QRect band(origin + QPoint(side->Left() + 1, side->Top() + 1), QSize(side->Width() / 2, 16));
            const int inked = shelltest::CountColor(screen, band, side->Color(10));
            if (c.index) {
                EXPECT_TRUE(side->Headline().isEmpty()) << side->Headline().toStdString();
                EXPECT_EQ(inked, 0);
                EXPECT_TRUE(side->DrawnCells().empty());
            } else {
                EXPECT_TRUE(side->Headline().startsWith(name)) << side->Headline().toStdString();
                EXPECT_GT(inked, 0);
            }
        }
    }
}

// The minute cursor moved with the arrow keys goes on to the axis's end, past the day's last
// traded minute (the quotes move until 14:56:57); there its data box shows the time and the labels
// but no figures, where zeros would read as a price of 0.00 traded. Back on the last traded minute
// the box shows that minute's price.
TEST_F(ChartFiguresOnDesktop, TheMinuteCursorPastTheLastTradedMinuteShowsNoFigures) {
    struct Case {
        const char* code;
        std::uint8_t market;
        const char* emptyBox;  // past the last traded minute: the time and the labels only
        qsizetype figures;     // at the last traded minute (an index has no average)
    };
    for (const Case& c : {Case{"600000", common::kMarketShanghai, "15:00 价  格 均  价 涨  跌 成交量 成交额", 5},
                          Case{"399001", common::kMarketShenzhen, "15:00 指  数 涨  跌 成交额 成交量 均  价", 4}}) {
        SCOPED_TRACE(c.code);
        const std::int64_t key = sample_.Find(c.code, c.market)->InnerCode();
        TfrmGraph* view = program_ ? TypeOverChart(c.code, key) : OpenMinuteChart(c.code, key);
        ASSERT_NE(view, nullptr) << input_.Failure().toStdString();
        TL2MinuteGraph& chart = view->Holder().MinuteChart();
        ASSERT_TRUE(shelltest::ProcessUntil([&] {
            view->repaint();
            return chart.Data().minutes.Size() > 200 && chart.LatestMinute > 200;
        }, 30000));

        const auto boxTexts = [&] {
            view->repaint();
            return shelltest::MinuteBoxTexts(chart);
        };
        const int axisEnd = 250 - chart.AxisStart;
        // Right shows the cursor at the axis's start, End at the quote's minute; then on to the end.
        ASSERT_TRUE(input_.Press(Qt::Key_Right) && input_.Press(Qt::Key_End)) << input_.Failure().toStdString();
        ASSERT_TRUE(chart.CursorShown);
        for (int k = 0; k < 260 && chart.CursorIndex < axisEnd; ++k)
            ASSERT_TRUE(input_.Press(Qt::Key_Right)) << input_.Failure().toStdString();
        ASSERT_EQ(chart.CursorIndex, axisEnd);
        QStringList texts = boxTexts();
        ASSERT_GT(chart.CursorIndex + chart.AxisStart, chart.LatestMinute);
        EXPECT_EQ(texts.join(' ').toStdString(), c.emptyBox);
        EXPECT_FALSE(texts.contains(QStringLiteral("0.00")));

        // Back to the last traded minute: its figures, and none where it has none.
        for (int k = 0; k < 260 && chart.CursorIndex + chart.AxisStart > chart.LatestMinute; ++k)
            ASSERT_TRUE(input_.Press(Qt::Key_Left)) << input_.Failure().toStdString();
        texts = boxTexts();
        const std::size_t at = std::size_t(chart.CursorIndex + chart.AxisStart);
        ASSERT_LT(at, chart.Data().minutes.Size());
        ASSERT_EQ(texts.size(), 6 + c.figures) << texts.join(' ').toStdString();
        EXPECT_EQ(texts[6].toStdString(), QString::number(chart.Data().minutes[at].price, 'f', 2).toStdString());
        EXPECT_FALSE(texts.mid(6).contains(QStringLiteral("0.00"))) << texts.join(' ').toStdString();
    }
}

// After the quotes have stopped nothing the chart shows changes any more; 即时成交榜 chosen from the
// strip under the minute chart asks for the market's deal rankings and shows them once they are in:
// each table's first row names its share on screen, with nothing else arriving to paint it.
TEST_F(ChartFiguresOnDesktop, TheDealRankingsShowOnceTheyArriveAfterTheQuotesStopped) {
    for (int n = 0; n <= sim::QuoteMotion::kLastRound; ++n) motion_->Next(0);
    const std::int64_t key = sample_.Find("600000", common::kMarketShanghai)->InnerCode();
    TfrmGraph* view = OpenMinuteChart("600000", key);
    ASSERT_NE(view, nullptr) << input_.Failure().toStdString();
    TLevel2Window& strip = view->Holder().Level2Strip();
    ASSERT_TRUE(shelltest::ProcessUntil([&] {
        view->repaint();
        return strip.Tabs().TabRects(TLevel2Window::kDealRankTab).Tab.Right > 0 &&
               view->Holder().MinuteChart().Data().minutes.Size() > 200;
    }, 30000));
    ASSERT_EQ(DecodeRankings(GetDataCenter()->Level2Lists().GetLevel2Rankings())[0][0].innerCode, 0) << "asked before";
    // A few refreshes later the chart has everything it asks for: the same replies paint nothing.
    const int served = motion_->Served(key);
    ASSERT_TRUE(shelltest::ProcessUntil([&] { return motion_->Served(key) >= served + 3; }, 60000));
    // The order panels' highlights over, which repaint the chart once more when they end.
    const TOrderQueueGraph& queues = strip.QueueGraph();
    const TOrderDetailPanel* orderPanels[] = {&queues.BuyPanel(), &queues.SellPanel(),
                                              &view->Holder().MinuteChart().DetailPanel(),
                                              &view->Graph()->StockContainer().Book().Popup()};
    ASSERT_TRUE(shelltest::ProcessUntil([&] {
        return std::none_of(std::begin(orderPanels), std::end(orderPanels),
                            [](const TOrderDetailPanel* panel) { return panel->FreshTimer().isActive(); });
    }, 30000));

    // The rankings come in after the click has been painted, as from a server that takes its time.
    HoldRankings(true);
    const TRect tab = strip.Tabs().TabRects(TLevel2Window::kDealRankTab).Tab;
    ASSERT_TRUE(input_.Click(*view, QPoint((tab.Left + tab.Right) / 2, (tab.Top + tab.Bottom) / 2)))
        << input_.Failure().toStdString();
    ASSERT_TRUE(shelltest::ProcessUntil([&] {
        return strip.Tabs().TabIndex() == TLevel2Window::kDealRankTab && RankingsAsked() > 0;
    }));
    const TNowDealRankGraph& deals = strip.DealRankGraph();
    // What the click asked to repaint is painted before they come.
    for (int round = 0; round < 5; ++round) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
    ASSERT_EQ(deals.Rankings()[0][0].innerCode, 0);
    HoldRankings(false);
    // The first row's name cell of each table, where the share's name is drawn in colour 5.
    TfrmMain& window = *program_->MainWindow();
    const auto namesShown = [&] {
        const QImage screen = shelltest::OnScreen(window);
        const QPoint origin = view->mapTo(&window, QPoint(0, 0));
        const int unit = static_cast<int>(std::lround(deals.ColumnWidth() / 7.0));
        int shown = 0;
        for (int column = 0; column < 3; ++column) {
            const int x = deals.Left() + 6 + column * (deals.ColumnWidth() + 6);
            const QRect cell(origin + QPoint(x + 1, deals.Top() + 3 + 43), QSize(2 * unit - 2, 14));
            shown += shelltest::CountColor(screen, cell, deals.Color(5)) > 0 ? 1 : 0;
        }
        return shown;
    };
    EXPECT_TRUE(shelltest::ProcessUntil([&] {
        return deals.Rankings()[0][0].innerCode > 0 && deals.Rankings()[2][0].innerCode > 0 && namesShown() == 3;
    }, 60000)) << "shown: " << namesShown() << " of 3 tables";
    const TL2Rankings held = DecodeRankings(GetDataCenter()->Level2Lists().GetLevel2Rankings());
    EXPECT_EQ(deals.Rankings()[0][0].innerCode, held[0][0].innerCode);
    EXPECT_GT(held[0][0].innerCode, 0);
}

}  // namespace

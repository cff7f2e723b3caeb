// The quote column of a share in the program started as main() starts it, against a simulated
// market whose quotes move as in a trading session: the quote figures and the tick list agree with
// each other at one moment and keep agreeing while the quotes move on.
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <optional>
#include <tuple>
#include <utility>
#include <vector>

#include "common/SetwellCenter.h"
#include "quote/charts/technical/TechParam.h"
#include "quote/charts/window/ChartWindow.h"
#include "quote/hub/DataCenter.h"
#include "quote/hub/tables/BrowseList.h"
#include "quote/hub/tables/SecurityTables.h"
#include "quote/panels/PricePanelGraph.h"
#include "quote/panels/StockPrice.h"
#include "quote/shell/ControlCenter.h"
#include "quote/shell/ProgramStart.h"
#include "shell/ProgramAgainstSimulatorsTest.h"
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
#include "tools/sim/http/HttpSimServer.h"

namespace {

using namespace velmora;
using namespace std::chrono_literals;

class MovingQuotesAgainstSimulator : public shelltest::ProgramAgainstSimulatorsTest {
protected:
    void RegisterHandlers() override {
        // The quote families as the server wires them, with a motion the test can read.
        RegisterMovingQuoteHandlers(motion_);
    }
    // Types a code and Enter; true once the chart window shows that security.
    bool Type(const char* code) {
        QTest::keyClicks(KeyTarget(), code);
        QTest::keyClick(KeyTarget(), Qt::Key_Return);
        TDataCenter& hub = *GetDataCenter();
        return shelltest::ProcessUntil([&] {
            common::TTickerbookItem current;
            return GetControlCenter()->CurrentView() == cwtGraph &&
                   hub.Tickerbook()->GetItemByInnerCode(current, hub.Browse().CurrentSecurity()) && current.code == code;
        });
    }

    std::shared_ptr<sim::QuoteMotion> motion_ = std::make_shared<sim::QuoteMotion>(true);
};

// What the quote column of a share shows after one paint, and the ticks the program holds for it.
struct Column {
    // The market-data table: 现价, 总手, 外盘, 内盘.
    QString price, volume, outer, inner;
    // The tick list's newest row: time, price, lots.
    QString lastTime, lastPrice, lastLots;
    std::int32_t quoteTime = 0;  // hhmmss of the quote held
    float heldPrice = 0, bestBid = 0, bestOffer = 0;  // the quote held: its price and its book's best
    // The time of the newest trade the tick list draws (a Level-2 tick or a trade built from them).
    std::int64_t newestTradeTime = -1;
    // The held ticks, in lots, from the oldest the newest segment holds; the day's first on when
    // `wholeDay`.
    std::vector<std::pair<std::uint32_t, double>> ticks;
    bool wholeDay = false;
    std::int64_t tickCount = 0;  // the ticks of the day known to the program
};

// What the program holds of a share that a paint draws: what moved during a paint may be drawn only
// in part.
std::tuple<std::int32_t, std::int64_t, std::size_t> Held(const TStockData* record) {
    if (!record) return {-1, -1, 0};
    return {record->updateTime, record->tickSegments.Empty() ? -1 : record->tickSegments.Back().EndIndex(),
            record->deals.Size()};
}

// An empty column when the share moved during the paint.
Column Read(TfrmGraph& view, std::int64_t code) {
    TSecurityTables& tables = GetDataCenter()->Tables();
    const auto before = [&] {
        auto lock = tables.Lock();
        return Held(tables.FindStock(code));
    }();
    view.repaint();
    Column c;
    TPricePanelGraph* graph = view.Graph();
    if (!graph || graph->Key() != code) return c;
    const stockprice::TStockPrice& stock = graph->StockContainer();
    const auto& figures = stock.MarketData().Cells();
    if (figures.size() < 14) return c;
    c.price = figures[0].text;
    c.volume = figures[6].text;
    c.outer = figures[12].text;
    c.inner = figures[13].text;
    const auto& rows = stock.TickList().Cells();
    if (rows.size() >= 4) {
        c.lastTime = rows[rows.size() - 4].text;
        c.lastPrice = rows[rows.size() - 3].text;
        c.lastLots = rows[rows.size() - 2].text;
    }
    const IPanelHub& hub = view.PanelHub();
    auto lock = tables.Lock();
    const TStockData* record = tables.FindStock(code);
    if (!record || record->tickSegments.Empty()) return c;
    if (Held(record) != before) return Column{};
    c.quoteTime = record->updateTime;
    c.heldPrice = record->now.price;
    c.bestBid = record->now.bids[0].price;
    c.bestOffer = record->now.offers[0].price;
    const TL2FullTransList& newest = record->tickSegments.Back().ticks;
    c.wholeDay = record->tickSegments.Back().startIndex == 0;
    c.tickCount = record->tickSegments.Back().EndIndex();
    for (std::size_t i = 0; i < newest.Size(); ++i) c.ticks.emplace_back(newest[i].time, hub.VolumeToLots(newest[i].volume, code));
    if (stock.TickList().UsesLevel2Ticks()) {
        if (!newest.Empty()) c.newestTradeTime = newest[newest.Size() - 1].time;
    } else if (!record->deals.Empty()) {
        c.newestTradeTime = record->deals[record->deals.Size() - 1].time % kSellInitiatedTime;
    }
    return c;
}

// The lots of the held ticks after `time`; nothing when the ticks held do not reach back to it.
std::optional<double> LotsAfter(const Column& c, std::int32_t time) {
    if (c.ticks.empty() || c.ticks.front().first > static_cast<std::uint32_t>(time)) return std::nullopt;
    double lots = 0;
    for (const auto& [at, tickLots] : c.ticks) lots += at > static_cast<std::uint32_t>(time) ? tickLots : 0;
    return lots;
}

QString TimeText(std::int32_t hhmmss) {
    return QString::asprintf("%.2d:%.2d:%.2d", hhmmss / 10000, hhmmss / 100 % 100, hhmmss % 100);
}

// The tick list has caught up with the quote: its newest trade is the quote's.
bool CaughtUp(const Column& c) {
    return c.quoteTime != 0 && c.newestTradeTime == c.quoteTime && !c.lastTime.isEmpty();
}

// A Shenzhen share's tick list shows the Level-2 ticks, a Shanghai share's (without the Level-2
// preference) the trades built from them. While the quotes move, each paint that has caught up
// shows the quote's price as the newest trade's, at the quote's time, and 外盘 plus 内盘 as the
// day's lots; the ticks since the last look add up to the lots traded since, and once the deal
// details have filled in the day, all of them add up to the day's lots. The quotes move within the
// last half hour of continuous trading.
TEST_F(MovingQuotesAgainstSimulator, TheTickListFollowsTheQuoteWhileItMoves) {
    ASSERT_NO_FATAL_FAILURE(StartOnScreen());
    TDataCenter& hub = *GetDataCenter();
    for (const char* typed : {"000002", "600000"}) {
        SCOPED_TRACE(typed);
        ASSERT_TRUE(Type(typed));
        const std::int64_t code = hub.Browse().CurrentSecurity();
        TfrmGraph* view = View();
        ASSERT_NE(view, nullptr);

        Column seen;
        for (int move = 0; move < 5; ++move) {
            SCOPED_TRACE(move);
            if (move == 2) {
                // The deal details fill in the day's ticks; back in the chart window the tick list
                // then holds all of them.
                const TRect list = view->Graph()->StockContainer().TickList().BoundsRect();
                QTest::mouseDClick(view, Qt::LeftButton, {}, QPoint(list.Left + 40, list.Top + 60));
                ASSERT_EQ(GetControlCenter()->CurrentView(), cwtDeal);
                ASSERT_TRUE(shelltest::ProcessUntil([&] {
                    auto lock = hub.Tables().Lock();
                    const TStockData* record = hub.Tables().FindStock(code);
                    return record && !record->tickSegments.Empty() && record->tickSegments.Back().startIndex == 0;
                }, 60000));
                ASSERT_TRUE(Type(typed));
                ASSERT_EQ(View(), view);
            }
            Column c;
            ASSERT_TRUE(shelltest::ProcessUntil([&] {
                c = Read(*view, code);
                return CaughtUp(c) && c.quoteTime > seen.quoteTime;
            }, 60000)) << "quote " << c.quoteTime << " newest trade " << c.newestTradeTime;
            EXPECT_GE(c.quoteTime, sim::QuoteMotion::MoveTime(0));
            EXPECT_LE(c.quoteTime, sim::QuoteMotion::LastMoveTime());
            EXPECT_EQ(c.lastTime.toStdString(), TimeText(c.quoteTime).toStdString());
            EXPECT_EQ(c.lastPrice.toStdString(), c.price.toStdString());
            EXPECT_GT(c.volume.toLongLong(), 0) << c.volume.toStdString();
            EXPECT_EQ(c.outer.toLongLong() + c.inner.toLongLong(), c.volume.toLongLong())
                << c.outer.toStdString() << " + " << c.inner.toStdString();
            // The book stands around the moving price.
            EXPECT_LE(c.bestBid, c.heldPrice);
            EXPECT_GE(c.bestOffer, c.heldPrice);
            if (move > 0) {
                // The ticks since the last look add up to the volume traded since.
                const std::optional<double> traded = LotsAfter(c, seen.quoteTime);
                ASSERT_TRUE(traded.has_value()) << "held from " << c.ticks.front().first;
                EXPECT_GT(*traded, 0);
                EXPECT_EQ(std::llround(*traded), c.volume.toLongLong() - seen.volume.toLongLong());
            }
            if (move >= 2) {
                // The whole day's ticks add up to the day's volume.
                EXPECT_TRUE(c.wholeDay);
                double lots = 0, largest = 0;
                for (const auto& tick : c.ticks) {
                    lots += tick.second;
                    largest = std::max(largest, tick.second);
                }
                EXPECT_EQ(std::llround(lots), c.volume.toLongLong()) << lots;
                // The day is spread over its minutes: no one tick trades a large part of it.
                EXPECT_LT(largest, lots / 20);
            }
            seen = c;
        }
    }
}

// The market trades no more after its last move: later quotes repeat it and the tick list ends
// with its tick.
TEST_F(MovingQuotesAgainstSimulator, AfterTheLastMoveTheQuoteAndTheTickListStay) {
    const sim::SampleSecurity* share = sample_.Find("000002", common::kMarketShenzhen);
    ASSERT_NE(share, nullptr);
    // Before the program looks the market has moved up to its last move.
    for (int n = 0; n < sim::QuoteMotion::kLastRound; ++n) motion_->Next(share->InnerCode());
    ASSERT_NO_FATAL_FAILURE(StartOnScreen());
    ASSERT_TRUE(Type("000002"));
    const std::int64_t code = GetDataCenter()->Browse().CurrentSecurity();
    TfrmGraph* view = View();
    ASSERT_NE(view, nullptr);
    Column last;
    ASSERT_TRUE(shelltest::ProcessUntil([&] {
        last = Read(*view, code);
        return CaughtUp(last);
    }, 60000)) << "quote " << last.quoteTime << " newest trade " << last.newestTradeTime;
    EXPECT_EQ(last.quoteTime, sim::QuoteMotion::LastMoveTime());
    // Several quotes later the column shows the same.
    const int served = motion_->Served(share->InnerCode());
    ASSERT_TRUE(shelltest::ProcessUntil([&] { return motion_->Served(share->InnerCode()) >= served + 3; }, 60000));
    Column c;
    ASSERT_TRUE(shelltest::ProcessUntil([&] {
        c = Read(*view, code);
        return CaughtUp(c);
    }));
    EXPECT_EQ(c.quoteTime, last.quoteTime);
    EXPECT_EQ(c.price.toStdString(), last.price.toStdString());
    EXPECT_EQ(c.volume.toStdString(), last.volume.toStdString());
    EXPECT_EQ(c.outer.toStdString(), last.outer.toStdString());
    EXPECT_EQ(c.inner.toStdString(), last.inner.toStdString());
    EXPECT_EQ(c.tickCount, last.tickCount);
    EXPECT_EQ(c.lastTime.toStdString(), last.lastTime.toStdString());
    EXPECT_EQ(c.lastLots.toStdString(), last.lastLots.toStdString());
}

}  // namespace

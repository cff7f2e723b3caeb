// The detail windows over the simulator's day: the busiest share's three deal-detail pages, the
// K-line table of 600000 and the minute deals of the Shanghai composite index, checked against the
// simulator's figures and saved as pictures to $VELMORA_PICTURES_DIR (when set).
#include <gtest/gtest.h>

#include <QImage>
#include <filesystem>

#include "common/InnerCode.h"
#include "lists/details/FakeDetailSource.h"
#include "quote/lists/details/DayLineTableView.h"
#include "quote/lists/details/DealDetailView.h"
#include "quote/lists/details/MinuteDealView.h"
#include "tools/sim/Level2Day.h"
#include "tools/sim/MarketDay.h"

namespace {

using namespace velmora;
using detailtest::FakeSource;
using detailtest::Push;

// The members outlive the views, which are locals of the test bodies, so the sources inside the
// views can refer to state_ throughout. A new fixture is made for each test, so state_ starts
// empty.
class DetailPictures : public testing::Test {
protected:
    void SetUp() override { theme_->SelectScheme(0); }
    static void Save(QWidget& view, const std::string& name) {
        const QByteArray folder = qgetenv("VELMORA_PICTURES_DIR");
        // The view is rendered even when no folder is set, so a failed grab still shows. A fatal
        // failure here leaves only this helper; the test body goes on.
        QImage image = view.grab().toImage();
        ASSERT_FALSE(image.isNull());
        if (folder.isEmpty()) return;
        const std::filesystem::path file = std::filesystem::path(folder.toStdString()) / name;
        EXPECT_TRUE(image.save(QString::fromStdString(file.string()))) << file;
    }

    std::shared_ptr<TColorTheme> theme_ = TColorTheme::Create();  // shared with the views while it lives
    sim::SampleMarket sample_;
    // Declaration order matters: the day is built from sample_ and level2_ from day_.
    std::shared_ptr<const sim::MarketDay> day_ = std::make_shared<const sim::MarketDay>(sample_);
    sim::Level2Day level2_{day_};
    FakeSource::State state_;
};

TEST_F(DetailPictures, TheBusiestSharesDealDetailsShowTheSimulatorsDay) {
    const sim::SampleSecurity* busiest = nullptr;
    std::size_t most = 0;
    for (const auto& s : sample_.Securities()) {
        if (s.kind != common::kKindAShare) continue;
        // Only a strictly larger count replaces the choice, so the first of equal shares wins and
        // a share without ticks is never picked.
        if (const std::size_t n = level2_.Ticks(s)->size(); n > most) most = n, busiest = &s;
    }
    ASSERT_NE(busiest, nullptr);
    const float lot = sim::MarketDay::LotSize(busiest->kind);
    state_.snapshot.name = busiest->name;
    state_.snapshot.kind = busiest->kind;
    state_.snapshot.prevClose = busiest->prevClose;
    for (const auto& t : *level2_.Ticks(*busiest)) {
        // Lots become shares here and in the cancellations (3 lots of 100 give 300), while the
        // price levels below stay in lots.
        state_.ticks.push_back({static_cast<std::uint32_t>(t.time), t.price, t.lots * lot, t.direction, t.orderGroup, t.orderSide});
    }
    for (const auto& l : level2_.PriceLevels(*busiest)) Push(state_.snapshot.priceLevels, {l.price, l.lots, l.sellLots, l.buyLots});
    for (const auto& c : level2_.Cancels(*busiest, 0)) Push(state_.snapshot.cancelledBuys, {c.time, c.price, c.lots * lot});
    for (const auto& c : level2_.Cancels(*busiest, 1)) Push(state_.snapshot.cancelledSells, {c.time, c.price, c.lots * lot});

    TfrmDetail view(std::make_unique<FakeSource>(state_), nullptr);
    view.resize(1280, 720);
    view.SetViewActive(true);
    Save(view, "deal-details-ticks.png");
    const TBaseF1Graph& ticks = view.Table(kTickTable);
    ASSERT_FALSE(ticks.rows.empty());
    // The limit is the index of the last record, not the count: 5000 ticks give 4999.
    EXPECT_EQ(ticks.rowLimit, static_cast<int>(most) - 1);
    EXPECT_EQ(ticks.rows.back()[3].text, std::to_string(static_cast<long long>(state_.ticks.back().volume)));
    EXPECT_EQ(view.Table(kPriceLevelTable).rows.size(), state_.snapshot.priceLevels.Size());

    view.SetPage(2);
    Save(view, "deal-details-replay.png");
    const TBaseF1Graph& replay = view.Table(kReplayTable);
    ASSERT_FALSE(replay.rows.empty());
    EXPECT_EQ(replay.rows.back()[0].text, std::to_string(most));

    view.SetPage(3);
    Save(view, "deal-details-cancels.png");
    EXPECT_EQ(view.Table(kCancelBuyTable).rowLimit, static_cast<int>(state_.snapshot.cancelledBuys.Size()) - 1);
    EXPECT_FALSE(view.Table(kCancelSellTable).rows.empty());
}

TEST_F(DetailPictures, TheKLineTableAndTheMinuteDealsShowTheSimulatorsBarsAndMinutes) {
    const sim::SampleSecurity* share = sample_.Find("600000", common::kMarketShanghai);
    ASSERT_NE(share, nullptr);
    state_.snapshot.name = share->name;
    // The lists are parallel, one index meaning one bar in each, so they must grow together.
    for (const auto& bar : day_->DayBars(*share)) {
        Push(state_.bars.dates, static_cast<std::uint32_t>(bar.date));
        Push(state_.bars.open, bar.open);
        Push(state_.bars.high, bar.high);
        Push(state_.bars.low, bar.low);
        Push(state_.bars.close, bar.close);
        Push(state_.bars.amount, bar.amount);
        Push(state_.bars.volume, bar.lots * 100);
    }
    TfrmDayLineNew table(std::make_unique<FakeSource>(state_));
    table.resize(1280, 720);
    table.SetViewActive(true);
    Save(table, "kline-table-600000.png");
    const auto& rows = table.Table().rows;
    ASSERT_EQ(rows.size(), state_.bars.dates.Size());
    // The bars run from oldest to newest but the table shows the newest first, so the last date is
    // expected in the front row.
    const std::uint32_t newest = state_.bars.dates.Back();
    char date[16];
    // For 20240104, / 10000 gives 2024, / 100 % 100 gives 1 and % 100 gives 4, printed as
    // 2024-01-04.
    std::snprintf(date, sizeof date, "%04u-%02u-%02u", newest / 10000, newest / 100 % 100, newest % 100);
    EXPECT_EQ(rows.front()[1].text, date);
    EXPECT_EQ(table.Table().titleText, share->name + " :: 日线报表");

    const sim::SampleSecurity* index = sample_.Find("000001", common::kMarketShanghai);
    ASSERT_NE(index, nullptr);
    // The K-line table is still alive and its source reads this same state_, so its checks have to
    // come before the switch to the index.
    state_.index = true;
    state_.snapshot.name = index->name;
    const std::vector<sim::MarketDay::Point> points = day_->Minutes(*index);
    ASSERT_EQ(points.size(), 251u);
    std::vector<TL2LocadMinuteData> minutes;
    for (std::size_t i = 0; i < points.size(); ++i) {
        const auto& p = points[i];
        // The points hold running totals and the list takes each minute's own part: totals of 100,
        // 250 and 300 become 100, 150 and 50. The first point has nothing before it and keeps its
        // total.
        const float amount = p.cumAmount - (i > 0 ? points[i - 1].cumAmount : 0.f);
        const float lots = p.cumLots - (i > 0 ? points[i - 1].cumLots : 0.f);
        minutes.push_back({p.price, p.price, amount, lots * 100});
    }
    state_.minutes = TL2LocadMinuteList(minutes);
    // This is 15:00:00 as a number. Minutes after the stamp are left blank, so an earlier one
    // would empty the last afternoon row checked below.
    state_.stamp = 150000;
    TfrmIndexDealNew deals(std::make_unique<FakeSource>(state_));
    deals.resize(1280, 720);
    deals.SetViewActive(true);
    Save(deals, "minute-deals-000001.png");
    EXPECT_EQ(deals.Morning().rows[0][1].text, "09:30");
    EXPECT_FALSE(deals.Afternoon().rows[120][2].text.empty());
}

}  // namespace

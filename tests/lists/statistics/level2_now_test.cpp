// The Level-2 statistics window: tabs, refresh messages, industry list by code, thresholds,
// turnover cells, colours, sorting, the industry jump and pause.
#include <gtest/gtest.h>

#include <QApplication>
#include <QScrollBar>
#include <QTest>
#include <chrono>
#include <cstring>
#include <map>

#include "lists/support/FakeCommandHub.h"
#include "quote/lists/statistics/IndustryTable.h"
#include "quote/lists/statistics/Level2NowWindow.h"
#include "quote/panels/ColorTheme.h"
#include "support/DrawnCheck.h"

namespace {

using namespace velmora;
using namespace std::chrono_literals;

struct Requests {
    std::vector<std::string> asked;  // "stats", "stocks 7", "active 50" ...
};

class FakeNowHub : public ILevel2NowHub {
public:
    explicit FakeNowHub(std::shared_ptr<Requests> requests) : requests_(std::move(requests)) {}

    TStatSecurity Security(std::int64_t code) const override {
        const auto it = securities.find(code);
        return it == securities.end() ? TStatSecurity{} : it->second;
    }
    double VolumeToLots(double shares, std::int64_t) const override { return shares / 100; }
    void RequestIndustryStats() override { requests_->asked.push_back("stats"); }
    void RequestIndustryStocks(int industry) override { requests_->asked.push_back("stocks " + std::to_string(industry)); }
    void RequestActiveStocks(std::int32_t t) override { requests_->asked.push_back("active " + std::to_string(t)); }
    void RequestBigDealStocks(std::int32_t t) override { requests_->asked.push_back("bigdeal " + std::to_string(t)); }
    void RequestHighTurnoverStocks(double r) override { requests_->asked.push_back("turnover " + std::to_string(int(r * 100))); }
    std::array<TIndustryStat, kIndustryCount> GetIndustryStats() const override { return stats; }
    std::vector<TL2IndustryStocks> GetIndustryStocks(int industry) const override {
        const auto it = industryStocks.find(industry);
        return it == industryStocks.end() ? std::vector<TL2IndustryStocks>{} : it->second;
    }
    std::vector<THighActivityStocks> GetActiveStocks(std::int32_t) const override { return active; }
    std::vector<TBigDealStocks> GetBigDealStocks(std::int32_t) const override { return bigDeals; }
    std::vector<THighHandRateStocks> GetHighTurnoverStocks(double) const override { return highRate; }
    void AddLevel2ListsSink(std::function<void()> s) override { *sink = std::move(s); }

    std::map<std::int64_t, TStatSecurity> securities{
        {1, {true, "600001", "电子一", "C5", 1, 10000, 10.0}},
        {2, {true, "600002", "农业二", "A", 1, 0, 10.0}},
        {3, {true, "600003", "其他三", "O", 1, 100, 0.0}},
    };
    std::array<TIndustryStat, kIndustryCount> stats{};
    std::map<int, std::vector<TL2IndustryStocks>> industryStocks;
    std::vector<THighActivityStocks> active;
    std::vector<TBigDealStocks> bigDeals;
    std::vector<THighHandRateStocks> highRate;
    std::shared_ptr<std::function<void()>> sink = std::make_shared<std::function<void()>>();

private:
    std::shared_ptr<Requests> requests_;
};

class Level2NowTest : public testing::Test {
protected:
    void SetUp() override {
        theme_->SelectScheme(0);
        auto hub = std::make_unique<FakeNowHub>(requests_);
        hub_ = hub.get();
        // The reply lists its records in an order of its own: by code, reversed.
        for (std::size_t i = 0; i < kIndustryCount; ++i) {
            hub_->stats[kIndustryCount - 1 - i] = {std::string(kIndustries[i].code), 0.001f * float(i + 1)};
        }
        hub_->industryStocks[0] = {{1, 10.5f}};
        hub_->industryStocks[21] = {{2, 9.5f}, {1, 0.0f}};
        hub_->industryStocks[7] = {{1, 10.5f}};
        window_ = std::make_unique<TfrmLevel2Now>(std::move(hub), commands_);
        sink_ = hub_->sink;
    }
    // What the hub's sink does when a list was stored: posts; then the message is handled.
    void ListsArrived() {
        (*sink_)();
        platform::PumpMessages();
    }
    QStringList Column(QTreeWidget& list, int column) const {
        QStringList texts;
        for (int i = 0; i < list.topLevelItemCount(); ++i) texts << list.topLevelItem(i)->text(column);
        return texts;
    }
    QColor Scheme(int index) const { return ToQColor(theme_->Colors()[std::size_t(index)]); }

    std::shared_ptr<TColorTheme> theme_ = TColorTheme::Create();  // kept: the window shares it
    std::shared_ptr<Requests> requests_ = std::make_shared<Requests>();
    FakeNowHub* hub_ = nullptr;
    std::shared_ptr<std::function<void()>> sink_;
    liststest::FakeCommandHub commands_;
    std::unique_ptr<TfrmLevel2Now> window_;
};

// The industry list is filled with the first message and rebuilt on every fourth one after; the
// stock list beside it, on every message, shows the stocks of the industry focused in it.
TEST_F(Level2NowTest, OpeningAsksForTheIndustriesAndFillsTheListAtOnceThenOnEveryFourthMessageMatchedByCode) {
    window_->show();
    EXPECT_EQ(window_->windowTitle(), QStringLiteral("Level-2统计数据"));
    EXPECT_EQ(window_->Header().currentIndex(), 0);
    EXPECT_EQ(requests_->asked, (std::vector<std::string>{"stats", "stocks 0"}));
    EXPECT_TRUE(window_->Timer().isActive());
    EXPECT_EQ(window_->Timer().interval(), 3000);
    // No industry listed yet: no stocks beside the empty list.
    hub_->stats = {};
    ListsArrived();
    EXPECT_EQ(window_->IndustryList().topLevelItemCount(), 0);
    EXPECT_EQ(window_->IndustryStockList().topLevelItemCount(), 0);
    for (std::size_t i = 0; i < kIndustryCount; ++i)
        hub_->stats[kIndustryCount - 1 - i] = {std::string(kIndustries[i].code), 0.001f * float(i + 1)};
    ListsArrived();
    // The rows keep the reply's order (turnover ranking); each names its industry by its code.
    QTreeWidget& industries = window_->IndustryList();
    ASSERT_EQ(industries.topLevelItemCount(), 22);  // never "其他类"
    EXPECT_EQ(industries.topLevelItem(0)->text(0), QStringLiteral("综合类"));
    EXPECT_EQ(industries.topLevelItem(0)->text(1), "2.20");
    const QTreeWidgetItem* electronics = industries.findItems(QStringLiteral("电子"), Qt::MatchExactly, 0).first();
    EXPECT_EQ(electronics->text(1), "0.80");
    EXPECT_EQ(industries.topLevelItem(21)->text(0), QStringLiteral("农、林、牧、渔业"));
    EXPECT_EQ(industries.topLevelItem(21)->text(1), "0.10");
    EXPECT_EQ(industries.currentItem(), industries.topLevelItem(0));
    EXPECT_EQ(window_->Industry(), 21);
    // The focused industry's stocks: numbers, "-" for no price, the change in the fall colour.
    QTreeWidget& stocks = window_->IndustryStockList();
    EXPECT_EQ(Column(stocks, 0), (QStringList{"1", "2"}));
    EXPECT_EQ(Column(stocks, 3), (QStringList{"-5.00", "-"}));
    EXPECT_EQ(stocks.topLevelItem(0)->foreground(3).color(), Scheme(16));
    EXPECT_EQ(stocks.topLevelItem(0)->foreground(1).color(), Scheme(11));
    // New turnovers show with the fourth message after, the stocks on each.
    hub_->stats[1].turnover = 0.5f;  // 综合类
    hub_->industryStocks[21] = {{2, 9.5f}};
    for (int i = 0; i < 3; ++i) {
        ListsArrived();
        EXPECT_EQ(industries.topLevelItem(0)->text(1), "2.20") << i;
        EXPECT_EQ(stocks.topLevelItemCount(), 1) << i;
    }
    ListsArrived();
    EXPECT_EQ(industries.topLevelItem(0)->text(1), "50.00");
}

TEST_F(Level2NowTest, ThresholdsAreAskedAtOnceAndTurnoverRowsShowLotsAndAmount) {
    window_->show();
    requests_->asked.clear();
    QMenu* menu = window_->ThresholdMenu(2);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->actions()[0]->text(), QStringLiteral("单笔成交____手以上？"));
    menu->actions()[0]->trigger();  // the title does nothing
    menu->actions()[2]->trigger();  // "1000手"
    EXPECT_EQ(window_->BigDealThreshold(), 1000);
    EXPECT_EQ(requests_->asked, std::vector<std::string>{"bigdeal 1000"});
    EXPECT_EQ(window_->ThresholdMenu(1)->actions()[1]->text(), QStringLiteral("　　　50笔以上"));
    window_->ThresholdMenu(3)->actions()[5]->trigger();
    EXPECT_DOUBLE_EQ(window_->HandRate(), 0.05);
    EXPECT_EQ(window_->ThresholdMenu(0), nullptr);

    hub_->highRate = {{93000, 1, 10.0f, 0.05f}, {93001, 2, 9.0f, 0.05f}};
    window_->Header().setCurrentIndex(TfrmLevel2Now::kHighRateTab);
    ListsArrived();
    QTreeWidget& list = window_->HighRateList();
    ASSERT_EQ(list.topLevelItemCount(), 2);
    EXPECT_EQ(list.topLevelItem(0)->text(0), "09:30:00");
    EXPECT_EQ(list.topLevelItem(0)->text(4), "500");
    EXPECT_EQ(list.topLevelItem(0)->text(5), "500000.00");
    EXPECT_EQ(list.topLevelItem(0)->text(6), QStringLiteral("电子"));
    EXPECT_EQ(list.topLevelItem(1)->text(4), "-");  // no circulating shares
    EXPECT_EQ(list.topLevelItem(1)->foreground(3).color(), Scheme(16));
    EXPECT_EQ(list.topLevelItem(0)->foreground(6).color(), Scheme(14));
}

TEST_F(Level2NowTest, AlertListsSortByValueAndJumpToTheStocksIndustry) {
    window_->show();
    ListsArrived(), ListsArrived(), ListsArrived(), ListsArrived();
    hub_->active = {{93000, 1, 10.2f, 60}, {93005, 2, 9.8f, 70}, {93010, 3, 0.0f, 80}};
    window_->Header().setCurrentIndex(TfrmLevel2Now::kActivityTab);
    ListsArrived();
    QTreeWidget& list = window_->ActivityList();
    list.sortByColumn(2, Qt::AscendingOrder);
    EXPECT_EQ(Column(list, 2), (QStringList{"0.00", "9.80", "10.20"}));
    list.sortByColumn(2, Qt::DescendingOrder);
    EXPECT_EQ(Column(list, 2), (QStringList{"10.20", "9.80", "0.00"}));

    // A click on the industry cell of the C5 stock: tab 0, "电子" focused, its stocks asked for.
    requests_->asked.clear();
    QTreeWidgetItem* row = list.findItems(QStringLiteral("电子一"), Qt::MatchExactly, 1).first();
    emit list.itemClicked(row, TfrmLevel2Now::kActivityIndustryColumn);
    EXPECT_EQ(window_->Header().currentIndex(), 0);
    EXPECT_EQ(window_->IndustryList().currentItem()->text(0), QStringLiteral("电子"));
    EXPECT_EQ(window_->Industry(), 7);
    EXPECT_EQ(requests_->asked.back(), "stocks 7");
    // Again, on the focused industry: only the tab.
    window_->Header().setCurrentIndex(TfrmLevel2Now::kActivityTab);
    requests_->asked.clear();
    emit list.itemClicked(row, TfrmLevel2Now::kActivityIndustryColumn);
    EXPECT_EQ(window_->Header().currentIndex(), 0);
    EXPECT_EQ(requests_->asked, (std::vector<std::string>{"stats", "stocks 7"}));  // the tab's own requests
    // The industry list keeps the focused industry through its rebuilds.
    for (int i = 0; i < 4; ++i) ListsArrived();
    EXPECT_EQ(window_->IndustryList().currentItem()->text(0), QStringLiteral("电子"));
    EXPECT_EQ(window_->Industry(), 7);

    // A double click selects the row's security; an unknown security does nothing.
    emit list.itemDoubleClicked(row, 1);
    ASSERT_EQ(commands_.commands.size(), 1u);
    EXPECT_EQ(commands_.commands[0].code, 1);
    window_->SelectSecurityByCode(99);
    EXPECT_EQ(commands_.commands.size(), 1u);
}

TEST_F(Level2NowTest, PausingStopsTimedRequestsAndRebuildsAndShowsThePlaySign) {
    window_->show();
    window_->Header().setCurrentIndex(TfrmLevel2Now::kBigDealTab);
    QTest::mouseClick(&window_->RunningLabel(), Qt::LeftButton);
    EXPECT_FALSE(window_->Running());
    EXPECT_EQ(window_->RunningLabel().toolTip(), QStringLiteral("继续刷新"));
    requests_->asked.clear();
    window_->TimerTick();
    EXPECT_TRUE(requests_->asked.empty());
    hub_->bigDeals = {{93000, 1, 10.0f, 600.25f}};
    ListsArrived();
    EXPECT_EQ(window_->BigDealList().topLevelItemCount(), 0);
    QTest::mouseClick(&window_->RunningLabel(), Qt::LeftButton);
    EXPECT_EQ(window_->RunningLabel().toolTip(), QStringLiteral("停止刷新"));
    ListsArrived();
    ASSERT_EQ(window_->BigDealList().topLevelItemCount(), 1);
    EXPECT_EQ(window_->BigDealList().topLevelItem(0)->text(3), "600");
    EXPECT_EQ(window_->BigDealList().topLevelItem(0)->text(4), "600250.00");
    window_->hide();
    EXPECT_FALSE(window_->Timer().isActive());
}

// Every industry's name, the longest included, and a big deal's amount of nine figures read whole
// at the window's width, as drawn.
TEST_F(Level2NowTest, TheLongestIndustryAndANineFigureAmountReadWhole) {
    window_->show();
    for (int i = 0; i < 4; ++i) ListsArrived();
    ASSERT_EQ(window_->IndustryList().topLevelItemCount(), 22);
    // The name column widened, the turnover column narrowed: the list keeps its width, no sideways bar.
    EXPECT_FALSE(window_->IndustryList().horizontalScrollBar()->isVisible());
    auto findings = drawncheck::DrawnFindings(window_.get());
    EXPECT_TRUE(findings.empty()) << drawncheck::FindingsText(findings).toStdString();
    hub_->bigDeals = {{93000, 1, 99.5f, 90000.0f}};
    window_->Header().setCurrentIndex(TfrmLevel2Now::kBigDealTab);
    ListsArrived();
    ASSERT_EQ(window_->BigDealList().topLevelItemCount(), 1);
    EXPECT_EQ(window_->BigDealList().topLevelItem(0)->text(4), "895500000.00");
    findings = drawncheck::DrawnFindings(window_.get());
    EXPECT_TRUE(findings.empty()) << drawncheck::FindingsText(findings).toStdString();
}

// A big deal's amount is its price's cents times its shares exactly, though the price arrives as a
// float a little off the cents.
TEST_F(Level2NowTest, ABigDealsAmountIsExactToTheCent) {
    window_->show();
    window_->Header().setCurrentIndex(TfrmLevel2Now::kBigDealTab);
    const struct {
        float price, lots;
        const char* amount;
    } deals[] = {{34.77f, 3190, "11091630.00"},
                 {53.29f, 1000, "5329000.00"},
                 {0.981f, 1500, "147150.00"},
                 {113.74f, 2000, "22748000.00"}};
    for (const auto& deal : deals) {
        SCOPED_TRACE(deal.amount);
        hub_->bigDeals = {{101010, 1, deal.price, deal.lots}};
        ListsArrived();
        ASSERT_EQ(window_->BigDealList().topLevelItemCount(), 1);
        EXPECT_EQ(window_->BigDealList().topLevelItem(0)->text(4).toStdString(), deal.amount);
    }
}

// Every price cell shows the security's own decimals, as the quote table does: three for Shanghai's
// B shares, funds and warrants, two for Shenzhen's B shares (quoted on a cent) and A shares.
TEST_F(Level2NowTest, PriceCellsShowTheSecuritysOwnDecimals) {
    hub_->securities[11] = {true, "900902", "梧安B股", "C6", 1, 10000, 0.9f, 4};
    hub_->securities[12] = {true, "510050", "五零基金", "I", 1, 10000, 2.5f, 6};
    hub_->securities[13] = {true, "200002", "深万B", "J", 2, 10000, 9.0f, 4};
    hub_->securities[14] = {true, "600004", "沪A四", "A", 1, 10000, 9.0f, 2};
    const struct {
        std::int64_t code;
        float price;
        const char* shown;
    } cases[] = {{11, 0.906f, "0.906"}, {12, 2.485f, "2.485"}, {13, 9.05f, "9.05"}, {14, 9.05f, "9.05"}};
    window_->show();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown);
        hub_->active = {{94604, c.code, c.price, 60}};
        hub_->bigDeals = {{94604, c.code, c.price, 600.0f}};
        hub_->highRate = {{94604, c.code, c.price, 0.05f}};
        hub_->industryStocks[0] = {{c.code, c.price}};
        const struct {
            int tab;
            QTreeWidget& list;
            int column;
        } lists[] = {{TfrmLevel2Now::kActivityTab, window_->ActivityList(), 2},
                     {TfrmLevel2Now::kBigDealTab, window_->BigDealList(), 2},
                     {TfrmLevel2Now::kHighRateTab, window_->HighRateList(), 3},
                     {TfrmLevel2Now::kIndustryTab, window_->IndustryStockList(), 2}};
        for (const auto& shown : lists) {
            window_->Header().setCurrentIndex(shown.tab);
            for (int i = 0; i < 4; ++i) ListsArrived();
            if (shown.tab == TfrmLevel2Now::kIndustryTab) {
                // The stocks of the first industry in the list: show those of 农、林、牧、渔业.
                window_->ShowIndustry(0);
                ListsArrived();
            }
            ASSERT_EQ(shown.list.topLevelItemCount(), 1) << shown.tab;
            EXPECT_EQ(shown.list.topLevelItem(0)->text(shown.column).toStdString(), c.shown) << shown.tab;
        }
    }
    const auto findings = drawncheck::DrawnFindings(window_.get());
    EXPECT_TRUE(findings.empty()) << drawncheck::FindingsText(findings).toStdString();
}

TEST_F(Level2NowTest, TheSinkOutlivesTheWindowAndPostsNothingAfterIt) {
    window_.reset();
    (*sink_)();  // must not touch the window that is gone
    platform::PumpMessages();
    SUCCEED();
}

}  // namespace

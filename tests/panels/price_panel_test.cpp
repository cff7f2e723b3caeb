// The chart window's price panel: the stock container's tabs and layout, the index panels, the
// graph's title, containers and "盘口" button, each painted offscreen from a fake hub.
#include <QMenu>
#include <QTemporaryDir>
#include <algorithm>
#include <vector>

#include "common/InnerCode.h"
#include "common/ClientMessages.h"
#include "panels/panel_fixture.h"
#include "platform/Paths.h"
#include "quote/hub/TimeUtil.h"
#include "quote/hub/store/UserProfile.h"
#include "quote/panels/PricePanelGraph.h"

namespace velmora::test {
namespace {

using stockprice::TStockPrice;

// Paints the price panel graph offscreen from a fake hub and checks tabs, layout, snapshots and
// clicks. A test builds a graph for one security, shows it so that the panels get their positions,
// then sends mouse events at coordinates read from those panels and looks at visibility, pixels,
// the requests the hub recorded or the commands the sink collected. Tab clicks and security
// changes go through helpers that paint again afterwards, because the layout comes with a paint.
// The index tests reuse the same fixture and add figures and minutes to the Shanghai index.
const std::int64_t kShenzhenStock = TestCode(0x000002, 2, 2);
const std::int64_t kShanghaiStock = TestCode(0x600000, 1, 2);
// The arguments are the code's digits written as hex, the market (1 Shanghai, 2 Shenzhen) and the
// kind (1 index, 2 stock, 6 fund); 0x510050 is thus the fund 510050.
const std::int64_t kShanghaiFund = TestCode(0x510050, 1, 6);
const std::int64_t kShenzhenIndex = TestCode(0x399001, 2, 1);
const std::int64_t kShanghaiIndex = TestCode(0x000001, 1, 1);

// Records the commands the containers hand up.
class RecordingSink final : public ICommandSink {
public:
    std::vector<TCommand> commands;
    bool Execute(const TCommand& command) override {
        commands.push_back(command);
        return true;
    }
    int Count(TCommandId id) const {
        return int(std::count_if(commands.begin(), commands.end(), [id](const TCommand& c) { return c.id == id; }));
    }
    // The values of the chip-view commands, in order.
    std::vector<int> Chips() const {
        std::vector<int> values;
        for (const TCommand& c : commands)
            if (c.id == TCommandId::SetChipVisible) values.push_back(c.value);
        return values;
    }
};

// Gives the hub five securities that cover the cases the panel tells apart: a stock and an index
// on each market, and a Shanghai fund.
class PricePanelTest : public PanelFixture {
protected:
    void SetUp() override {
        PanelFixture::SetUp();
        ASSERT_TRUE(root.isValid());
        // The root folder is moved to a temporary directory, so settings that a click stores stay
        // out of the user's own files; TearDown clears it again before the directory is removed.
        platform::SetRootFolder(root.path().toStdString());
        // The image is 20 pixels wider than the graph, which therefore starts at x = 20 and leaves
        // a strip beside it.
        image = QImage(kWidth + 20, 760, QImage::Format_RGB32);
        image.fill(Qt::black);
        hub.AddStock(MakeItem(kShenzhenStock, 2, 2, 10.0f, "万科Ａ", "000002")).stock.price = 10.4f;
        hub.AddStock(MakeItem(kShanghaiStock, 1, 2, 8.0f, "东泰银行", "600000")).stock.price = 7.9f;
        hub.AddStock(MakeItem(kShanghaiFund, 1, 6, 2.5f, "上证50ETF", "510050"));
        hub.AddStock(MakeItem(kShenzhenIndex, 2, 1, 10000.0f, "深证成指", "399001"));
        hub.AddStock(MakeItem(kShanghaiIndex, 1, 1, 3000.0f, "上证指数", "000001"));
    }
    void TearDown() override {
        platform::SetRootFolder({});
        PanelFixture::TearDown();
    }

    // A graph at the right edge of the image showing `code`, the hub's current security.
    std::unique_ptr<TPricePanelGraph> Graph(std::int64_t code) {
        hub.current = code;
        auto graph = std::make_unique<TPricePanelGraph>(canvas, hub, code);
        graph->SetCommandSink(&sink);
        graph->SetColors(TColorTheme::Scheme(0));
        graph->SetBoundsRect({image.width() - kWidth, 0, image.width(), image.height() - 1});
        return graph;
    }
    void Show(TBaseGraph& graph) {
        image.fill(Qt::black);
        Paint([&] { graph.Paint(); });
    }
    void Select(std::unique_ptr<TPricePanelGraph>& graph, std::int64_t code) {
        // The hub's current security and the graph's own must change together; the paint then
        // brings the layout up to date.
        hub.current = code;
        graph->SetSecurity(code);
        Show(*graph);
    }
    static QString LastTab(const TStockPrice& stock) {
        return stock.Tabs().GetTab(stock.Tabs().GetTabCount() - 1).Caption;
    }
    void ClickTab(TPricePanelGraph& graph, int tab) {
        // The tab's place comes from the last layout, so the graph must have been shown before.
        // The click goes to the middle of the tab, and the paint after it lays out the newly
        // chosen body.
        const TRect r = graph.StockContainer().Tabs().TabRects(tab).Tab;
        graph.MouseDown(nullptr, TMouseButton::mbLeft, {}, (r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
        Show(graph);
    }
    // Which of the body panels are visible, by name.
    static std::vector<std::string> Bodies(const TStockPrice& s) {
        // Filled in a fixed order, so a whole expected list can be compared; an empty result means
        // that no body is shown.
        std::vector<std::string> shown;
        if (s.TickList().Visible) shown.push_back("ticks");
        if (s.MergedTickList().Visible) shown.push_back("merged");
        if (s.IndexMinute().Visible) shown.push_back("index");
        if (s.StockMinute().Visible) shown.push_back("minute");
        if (s.StockHistory().Visible) shown.push_back("kline");
        if (s.Finance().Visible) shown.push_back("finance");
        if (s.Related().Visible) shown.push_back("related");
        if (s.TradeStatistics().Visible) shown.push_back("stat");
        return shown;
    }

    static constexpr int kWidth = TPricePanelGraph::kWidth;
    QTemporaryDir root;
    RecordingSink sink;
};

TEST_F(PricePanelTest, TheRelatedTabFollowsTheMarketWhenSwitchingSecurities) {
    auto graph = Graph(kShenzhenStock);
    Show(*graph);
    const TStockPrice& stock = graph->StockContainer();
    struct Step {
        std::int64_t code;
        int tabs;
        const char* last;
    };
    // The Shenzhen stock comes twice in a row and again after securities without the related tab,
    // so a switch that added the tab each time, or failed to take it away, would show in the
    // counts 8 and 7.
    const Step steps[] = {
        {kShenzhenStock, 8, "关"}, {kShanghaiStock, 7, "统"}, {kShenzhenStock, 8, "关"},
        {kShenzhenStock, 8, "关"}, {kShenzhenIndex, 7, "统"}, {kShanghaiFund, 7, "统"},
        {kShenzhenStock, 8, "关"},
    };
    for (const Step& step : steps) {
        Select(graph, step.code);
        // An index's paint goes to the index container; the stock container lays out with its
        // next paint, so lay it out the way a paint would.
        if (hub.IsIndex(step.code)) graph->StockContainer().LayoutPanels();
        EXPECT_EQ(stock.Tabs().GetTabCount(), step.tabs) << std::hex << step.code;
        EXPECT_EQ(LastTab(stock), QString::fromUtf8(step.last)) << std::hex << step.code;
        int related = 0;
        for (int i = 0; i < stock.Tabs().GetTabCount(); ++i) related += stock.Tabs().GetTab(i).Caption == "关";
        EXPECT_LE(related, 1);
    }
}

TEST_F(PricePanelTest, TheActiveRelatedTabLeavesAnEmptyBodyOnAShanghaiStock) {
    auto graph = Graph(kShenzhenStock);
    Show(*graph);
    ClickTab(*graph, stockprice::kTabRelated);
    TStockPrice& stock = graph->StockContainer();
    EXPECT_EQ(Bodies(stock), std::vector<std::string>{"related"});
    EXPECT_FALSE(stock.Book().Visible);  // the related list takes the whole container
    Select(graph, kShanghaiStock);
    EXPECT_EQ(stock.Tabs().GetTabCount(), 7);
    // The index stays on the removed tab, one past the last of the seven left, so no body matches
    // it and the book gets its room back.
    EXPECT_EQ(stock.Tabs().TabIndex(), stockprice::kTabRelated);
    EXPECT_TRUE(Bodies(stock).empty());
    EXPECT_TRUE(stock.Book().Visible);
    ClickTab(*graph, stockprice::kTabFinance);
    EXPECT_EQ(Bodies(stock), std::vector<std::string>{"finance"});
}

TEST_F(PricePanelTest, EachTabShowsItsBodyAndTheChipTabKeepsTheLastOne) {
    struct Case {
        std::uint8_t mode;
        int tab;
        std::vector<std::string> bodies;
    };
    // The cases run in this order on one graph, and a chip row expects the body of the row before
    // it: after finance the chip tab still shows finance.
    const Case cases[] = {
        {kMinuteMode, stockprice::kTabTicks, {"ticks"}},
        {kMinuteMode, stockprice::kTabMergedTicks, {"merged"}},
        {kMinuteMode, stockprice::kTabIndex, {"index"}},
        {kMinuteMode, stockprice::kTabTrend, {"kline"}},     // the other chart mode: K-lines
        {kKLineMode, stockprice::kTabTrend, {"minute"}},     // and the intraday chart
        {kKLineMode, stockprice::kTabChip, {"minute"}},      // body unchanged
        {kMinuteMode, stockprice::kTabFinance, {"finance"}},
        {kMinuteMode, stockprice::kTabChip, {"finance"}},
        {kMinuteMode, stockprice::kTabRelated, {"related"}},
        {kMinuteMode, stockprice::kTabStatistics, {"stat"}},
        {kMinuteMode, stockprice::kTabChip, {"stat"}},
    };
    auto graph = Graph(kShenzhenStock);
    Show(*graph);
    for (const Case& c : cases) {
        // The mode goes first, because the trend tab picks its chart by it: K-lines in minute
        // mode, the minute chart in K-line mode.
        graph->SetChartMode(c.mode);
        ClickTab(*graph, c.tab);
        EXPECT_EQ(Bodies(graph->StockContainer()), c.bodies) << "tab " << c.tab << " mode " << int(c.mode);
    }
}

TEST_F(PricePanelTest, TheStatisticsTabShowsThePiesAndOnlyThenAsksForThem) {
    auto graph = Graph(kShanghaiStock);
    Show(*graph);
    TStockPrice& stock = graph->StockContainer();
    // Hidden behind another tab, a new security asks for no statistic.
    Select(graph, kShenzhenStock);
    EXPECT_TRUE(hub.statRequests.empty());
    // Chosen, the deal statistics are asked for at once and the pies take the whole container.
    ClickTab(*graph, stockprice::kTabStatistics);
    EXPECT_EQ(hub.statRequests, (std::vector<std::pair<TStatKind, std::int64_t>>{{TStatKind::Deals, kShenzhenStock}}));
    EXPECT_EQ(Bodies(stock), std::vector<std::string>{"stat"});
    EXPECT_FALSE(stock.Book().Visible);
    EXPECT_EQ(stock.TradeStatistics().BoundsRect().Top, stock.Top());
    EXPECT_EQ(stock.TradeStatistics().BoundsRect().Bottom, stock.Top() + stock.Height() - stock.Tabs().TabHeight());
    // Shown, every new security and every refresh asks again.
    Select(graph, kShanghaiStock);
    stock.RefreshData();
    // One request from the click, one from the new security and one from the refresh.
    EXPECT_EQ(hub.statRequests.size(), 3u);
    EXPECT_EQ(hub.statRequests.back().second, kShanghaiStock);
}

TEST_F(PricePanelTest, EveryClickSendsTheChipViewAndStoresTheSetting) {
    auto graph = Graph(kShenzhenStock);
    Show(*graph);
    TUserProfile profile;
    ClickTab(*graph, stockprice::kTabChip);
    EXPECT_TRUE(profile.GetShowPriceVolume());
    const TRect book = graph->StockContainer().Book().BoundsRect();
    // A middle click on the book changes no tab, yet it sends the chip view again with the setting
    // as it stands.
    graph->MouseDown(nullptr, TMouseButton::mbMiddle, {}, book.Left + 20, book.Top + 20);
    ClickTab(*graph, stockprice::kTabTicks);
    EXPECT_FALSE(profile.GetShowPriceVolume());
    // The chip tab sends 1, the middle click repeats the 1 and the ticks tab sends 0.
    EXPECT_EQ(sink.Chips(), (std::vector<int>{1, 1, 0}));
}

TEST_F(PricePanelTest, ARightClickOpensTheMenuAndReachesNoPanel) {
    auto graph = Graph(kShenzhenStock);
    Show(*graph);
    TStockPrice& stock = graph->StockContainer();
    // The point lies on the finance tab, which a left click would select; the tab index staying on
    // the ticks shows that the right click was not passed on.
    const TRect tab = stock.Tabs().TabRects(stockprice::kTabFinance).Tab;
    graph->MouseDown(nullptr, TMouseButton::mbRight, {}, tab.Left + 3, tab.Top + 3);
    EXPECT_TRUE(stock.PopupMenu().isVisible());
    stock.PopupMenu().hide();
    EXPECT_EQ(stock.Tabs().TabIndex(), stockprice::kTabTicks);
    EXPECT_TRUE(sink.Chips().empty());
    std::vector<int> tags;
    for (QAction* action : stock.PopupMenu().actions()) {
        tags.push_back(action->data().toInt());
        // Each action is triggered straight from the menu, so the sink holds just the three menu
        // commands, in menu order.
        action->trigger();
    }
    EXPECT_EQ(tags, (std::vector<int>{1100, 1200, 1300}));
    std::vector<std::pair<TCommandId, std::int64_t>> asked;
    for (const TCommand& c : sink.commands) asked.emplace_back(c.id, c.code);
    EXPECT_EQ(asked, (std::vector<std::pair<TCommandId, std::int64_t>>{{TCommandId::AddCustomStock, kShenzhenStock},
                                                                        {TCommandId::ShowBelongBoards, 0},
                                                                        {TCommandId::ShowF10, kShenzhenStock}}));
}

TEST_F(PricePanelTest, TheExpandedTickListCoversTheMarketDataOnItsOwn) {
    auto graph = Graph(kShenzhenStock);
    Show(*graph);
    TStockPrice& stock = graph->StockContainer();
    const int collapsedTop = stock.TickList().Top();
    // Collapsed, the list starts below the market data; expanded, it moves up to the bottom of the
    // book and the market data is hidden.
    EXPECT_EQ(collapsedTop, stock.MarketData().BoundsRect().Bottom);
    const TRect up = stock.TickList().UpRect();
    graph->MouseDown(nullptr, TMouseButton::mbLeft, {}, (up.Left + up.Right) / 2, (up.Top + up.Bottom) / 2);
    Show(*graph);
    EXPECT_EQ(stock.TickList().PanelState, kPanelExpanded);
    EXPECT_EQ(stock.TickList().Buttons, kDownButton);
    EXPECT_FALSE(stock.MarketData().Visible);
    EXPECT_EQ(stock.TickList().Top(), stock.Book().BoundsRect().Bottom);
    EXPECT_EQ(stock.MergedTickList().PanelState, kPanelCollapsed);  // its own state
    ClickTab(*graph, stockprice::kTabMergedTicks);
    // The merged list was never expanded, so choosing it brings the market data back above it.
    EXPECT_TRUE(stock.MarketData().Visible);
    EXPECT_EQ(stock.MergedTickList().Top(), stock.MarketData().BoundsRect().Bottom);
    EXPECT_EQ(stock.MergedTickList().BoundsRect().Bottom, stock.Tabs().Top() + 1);
}

TEST_F(PricePanelTest, TheIndexTabShowsTheMarketsMainIndex) {
    // Set before the paint, since the index chart takes the hub's trade date as its day.
    hub.tradeDate = 20261214;
    for (const auto& [code, index] : {std::pair{kShenzhenStock, kShenzhenIndex}, std::pair{kShanghaiStock, kShanghaiIndex}}) {
        auto graph = Graph(code);
        Show(*graph);
        ClickTab(*graph, stockprice::kTabIndex);
        EXPECT_EQ(graph->StockContainer().IndexMinute().Key(), index);
        EXPECT_EQ(graph->StockContainer().IndexMinute().Date(), 20261214);
        EXPECT_EQ(graph->IndexSnapshot().code, index);
    }
}

TEST_F(PricePanelTest, APaintAsksForNothingTheTabAndTheRefreshAskForTheShownDay) {
    hub.tradeDate = 20261214;
    auto graph = Graph(kShenzhenStock);
    Show(*graph);
    ClickTab(*graph, stockprice::kTabIndex);  // the new tab's day is asked for at once
    ASSERT_EQ(hub.minuteRequests.size(), 1u);
    EXPECT_EQ(hub.minuteRequests[0].code, kShenzhenIndex);
    EXPECT_EQ(hub.minuteRequests[0].date, 20261214);
    // Painting must stay free of requests, or each repaint would ask the hub for the same day
    // again.
    for (int i = 0; i < 3; ++i) Show(*graph);
    EXPECT_EQ(hub.minuteRequests.size(), 1u);
    graph->RefreshStockPanel();  // the chart host's refresh
    EXPECT_EQ(hub.minuteRequests.size(), 2u);
}

TEST_F(PricePanelTest, ADoubleClickInATickListOpensTheDealDetails) {
    auto graph = Graph(kShenzhenStock);
    Show(*graph);
    const TRect list = graph->StockContainer().TickList().BoundsRect();
    graph->DblClick(nullptr, list.Left + 20, list.Top + 30);
    EXPECT_EQ(sink.Count(TCommandId::ShowDealDetail), 1);
    const TRect book = graph->StockContainer().Book().BoundsRect();
    graph->DblClick(nullptr, book.Left + 20, book.Top + 30);
    EXPECT_EQ(sink.Count(TCommandId::ShowDealDetail), 1);
}

TEST_F(PricePanelTest, IndexesShowTheIndexContainerAndEverythingElseTheStockContainer) {
    for (const auto& [code, isIndex] : {std::pair{kShenzhenIndex, true}, std::pair{kShanghaiIndex, true},
                                        std::pair{kShanghaiStock, false}, std::pair{kShanghaiFund, false}}) {
        auto graph = Graph(code);
        Show(*graph);
        EXPECT_EQ(graph->IndexContainer().Visible, isIndex) << std::hex << code;
        EXPECT_EQ(graph->StockContainer().Visible, !isIndex) << std::hex << code;
        // Checked for the indexes too: the stock container keeps its place under the title while
        // it is hidden.
        EXPECT_EQ(graph->StockContainer().Left(), image.width() - kWidth);
        EXPECT_EQ(graph->StockContainer().Width(), kWidth - 1);
        EXPECT_EQ(graph->StockContainer().Top(), graph->Title().BoundsRect().Bottom);
    }
}

TEST_F(PricePanelTest, TheTitleShowsNameAndCodeAndEachPaintTakesAFreshSnapshot) {
    auto graph = Graph(kShanghaiStock);
    Show(*graph);
    EXPECT_EQ(graph->Title().NameText(), QStringLiteral("东泰银行"));
    EXPECT_EQ(graph->Title().CodeText(), QStringLiteral("600000"));
    EXPECT_EQ(graph->IndexSnapshot().code, kShanghaiIndex);
    // Only the hub's quote changes and the graph is not told, so the new price can come from the
    // next paint's snapshot alone.
    hub.quotes[kShanghaiStock].stock.price = 8.12f;
    Show(*graph);
    EXPECT_FLOAT_EQ(graph->StockContainer().Snapshot().stock.price, 8.12f);
    // The book has to paint from the same snapshot as its container, or two parts of one paint
    // could show different prices.
    EXPECT_FLOAT_EQ(graph->StockContainer().Book().Snapshot().stock.price, 8.12f);
    // The name in colour 18 on the background colour 0.
    const QRect ink = Ink(QRect(image.width() - kWidth, 0, 60, graph->Title().PanelHeight()));
    EXPECT_FALSE(ink.isEmpty());
    EXPECT_GT(CountColor(Scheme(18)), 20);
}

TEST_F(PricePanelTest, TheBoxIsDrawnAndCountedOnlyForAShenzhenNonIndex) {
    const int r = image.width();
    struct Case {
        std::int64_t code;
        bool drawn;
    };
    for (const Case c : {Case{kShenzhenStock, true}, Case{kShanghaiStock, false}, Case{kShenzhenIndex, false}}) {
        auto graph = Graph(c.code);
        Show(*graph);
        EXPECT_EQ(At(r - 20, 8), c.drawn ? Scheme(11) : At(r - 20, 8)) << std::hex << c.code;
        // Compares two yes-or-no answers, so the pixel must have colour 73 when the box is drawn
        // and must not have it otherwise.
        EXPECT_EQ(At(r - 6, 12) == Scheme(73), c.drawn) << std::hex << c.code;
        graph->MouseMove(nullptr, {}, r - 20, 15);
        EXPECT_EQ(graph->Cursor, c.drawn ? crHandPoint : crDefault);
    }
}

TEST_F(PricePanelTest, OneCountedClickOnTheBoxEndsItsReactions) {
    const int r = image.width();
    auto graph = Graph(kShenzhenStock);
    Show(*graph);
    // The edges are outside.
    for (const auto& [x, y] : {std::pair{r - 34, 15}, std::pair{r - 20, 8}, std::pair{r - 5, 15}, std::pair{r - 20, 25}}) {
        // Each point lies on one side of the box: x = r - 34 and r - 5, y = 8 and 25 do not count,
        // so a hit needs r - 34 < x < r - 5 and 8 < y < 25.
        graph->MouseDown(nullptr, TMouseButton::mbLeft, {}, x, y);
        EXPECT_EQ(graph->BoxActive, 1) << x << "," << y;
    }
    // One pixel right of the left edge and one below the top edge is enough to count, which sets
    // BoxActive to 0 and sends the command.
    graph->MouseDown(nullptr, TMouseButton::mbLeft, {}, r - 33, 9);
    EXPECT_EQ(graph->BoxActive, 0);
    EXPECT_EQ(sink.Count(TCommandId::HideAlertMonitor), 1);
    // With BoxActive at 0 a second click sends nothing and the hand cursor is gone, though the box
    // is still painted.
    graph->MouseDown(nullptr, TMouseButton::mbLeft, {}, r - 20, 15);
    EXPECT_EQ(sink.Count(TCommandId::HideAlertMonitor), 1);
    graph->MouseMove(nullptr, {}, r - 20, 15);
    EXPECT_EQ(graph->Cursor, crDefault);
    Show(*graph);
    EXPECT_EQ(At(r - 6, 12), Scheme(73));  // still drawn
}

// --- Index panels -----------------------------------------------------------------------------

class IndexPanelTest : public PricePanelTest {
protected:
    void SetUp() override {
        PricePanelTest::SetUp();
        TAllIndexNowData& now = hub.quotes[kShanghaiIndex].index;
        // Against the previous close of 3000, the high is above, the open below, and the low of
        // 3000.004 differs by less than the two decimals shown; the colours 14, 16 and 15 expected
        // later depend on this.
        now.value = 3012.346f, now.prevClose = 3000.0f, now.open = 2999.5f, now.high = 3020.0f, now.low = 3000.004f;
        now.change = 12.346f, now.changePercent = 0.41f, now.amount = 123456789.0f, now.volume = 2.5e9f;
        now.breadth = {0, 321, 45};  // rising, falling, unchanged
    }
    QString ValueOn(const indexprice::TIndexMarket& market, const char* label) const {
        const auto& cells = market.Cells();
        for (std::size_t i = 0; i < cells.size(); ++i) {
            if (cells[i].text != QString::fromUtf8(label)) continue;
            // The value is the first later cell on the same line (equal Y) at another X; a label
            // without one gives an empty string.
            for (std::size_t j = i + 1; j < cells.size(); ++j)
                if (cells[j].at.Y == cells[i].at.Y && cells[j].at.X != cells[i].at.X) return cells[j].text;
        }
        return {};
    }
    // Takes the cell stored right after the label, so it relies on the value being added directly
    // behind it. The loop stops one short of the end to keep i + 1 in range.
    TColor ColorOn(const indexprice::TIndexMarket& market, const char* label) const {
        const auto& cells = market.Cells();
        for (std::size_t i = 0; i + 1 < cells.size(); ++i)
            if (cells[i].text == QString::fromUtf8(label)) return cells[i + 1].color;
        return clBlack;
    }
    void AddMinutes(int count) {
        std::vector<TL2LocadMinuteData> points;
        // Volumes rise by 100 a minute from -150: record 10 has 850, record 199 has 19750. The
        // prices run from 2997 to 3003 and start over after seven.
        for (int i = 0; i < count; ++i) points.push_back({3000.0f + float(i % 7) - 3, 3000, 1e6f, float(100 * i) - 150});
        // Replaces the whole list, so a later call with a smaller count shortens it.
        hub.quotes[kShanghaiIndex].minutes = TL2LocadMinuteList(std::move(points));
    }
};

TEST_F(IndexPanelTest, TheMarketFiguresInTheirUnitsAndColours) {
    auto graph = Graph(kShanghaiIndex);
    Show(*graph);
    const indexprice::TIndexMarket& market = graph->IndexContainer().Market();
    struct Row {
        const char* label;
        const char* text;
        int color;
    };
    // Amounts are divided by 10000: 123456789 gives 12346万. Volume is turned into lots of 100
    // first, so 2.5e9 is 25 million lots, 2500万手. The rising and falling counts have fixed
    // colours, 14 even for 0 rising.
    const Row rows[] = {
        {"最新指数", "3012.35", 14}, {"指数涨跌", "12.35", 14},   {"涨跌幅度", "0.41%", 14},
        {"总成交额", "12346万", 17}, {"总成交量", "2500万手", 17}, {"前日收盘", "3000.00", 15},
        {"今日开盘", "2999.50", 16}, {"今日最高", "3020.00", 14}, {"今日最低", "3000.00", 15},
        {"上涨家数", "0", 14},       {"平盘家数", "45", 15},      {"下跌家数", "321", 16},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(ValueOn(market, row.label), QString::fromUtf8(row.text)) << row.label;
        EXPECT_EQ(ColorOn(market, row.label), Scheme(row.color)) << row.label;
    }
    EXPECT_EQ(market.Height(), market.PanelHeight());
}

TEST_F(IndexPanelTest, TheMinuteListSkipsTheOpeningCallAndEndsWithTheNewestMinute) {
    // The first record is the count less the rows that fit, but never below 10: 25 - 20 would be 5
    // and becomes 10, while 200 - 20 stays 180.
    EXPECT_EQ(indexprice::TIndexTrans::FirstRecord(5, 20), 10);
    EXPECT_EQ(indexprice::TIndexTrans::FirstRecord(10, 20), 10);
    EXPECT_EQ(indexprice::TIndexTrans::FirstRecord(25, 20), 10);
    EXPECT_EQ(indexprice::TIndexTrans::FirstRecord(200, 20), 180);
    auto graph = Graph(kShanghaiIndex);
    AddMinutes(10);
    Show(*graph);
    const indexprice::TIndexTrans& list = graph->IndexContainer().MinuteList();
    EXPECT_TRUE(list.Visible);
    EXPECT_TRUE(list.Cells().empty());  // before 09:25
    AddMinutes(200);
    Show(*graph);
    ASSERT_FALSE(list.Cells().empty());
    // Record 199: 19750 / 100 is 197.5, which rounds to 198.
    EXPECT_EQ(list.Cells().back().text, QString::number(std::llround((100.0 * 199 - 150) / 100)));
    // A row adds three cells, with the time first and the volume last, so the newest row's time is
    // third from the end.
    EXPECT_EQ(list.Cells()[list.Cells().size() - 3].text, QString::fromStdString(TTimeUtil::L2MinuteIndexToText(199, false)));
    EXPECT_LE(list.Cells().back().at.Y, list.BoundsRect().Bottom);
    AddMinutes(12);
    Show(*graph);
    ASSERT_EQ(list.Cells().size(), 6u);  // records 10 and 11
    EXPECT_EQ(list.Cells()[0].text, QString::fromStdString(TTimeUtil::L2MinuteIndexToText(10, false)));
    EXPECT_EQ(list.Cells()[2].text, QStringLiteral("9"));  // (1000 - 150) / 100 rounded
    hub.quotes[kShanghaiIndex].minutes = TL2LocadMinuteList(std::vector<TL2LocadMinuteData>(11, {3000, 3000, 0, -500}));
    Show(*graph);
    EXPECT_EQ(list.Cells()[2].text, QStringLiteral("0"));  // a negative volume shows as 0
}

TEST_F(IndexPanelTest, TheTrendTabShowsTheOtherChartModeAndDoubleClicksOpenTheDeals) {
    auto graph = Graph(kShanghaiIndex);
    Show(*graph);
    indexprice::TIndexPrice& index = graph->IndexContainer();
    const TRect trend = index.Tabs().TabRects(indexprice::kTabTrend).Tab;
    // Both rectangles are kept from before the tab click, so the same spot can be clicked again
    // after the list has gone.
    const TRect list = index.MinuteList().BoundsRect();
    graph->DblClick(nullptr, list.Left + 20, list.Top + 20);
    EXPECT_EQ(sink.Count(TCommandId::ShowDealDetail), 1);
    graph->MouseDown(nullptr, TMouseButton::mbLeft, {}, (trend.Left + trend.Right) / 2, (trend.Top + trend.Bottom) / 2);
    Show(*graph);
    EXPECT_FALSE(index.MinuteList().Visible);
    EXPECT_TRUE(index.History().Visible);
    EXPECT_FALSE(index.Minute().Visible);
    // The list is hidden now, so the same double click sends no further command.
    graph->DblClick(nullptr, list.Left + 20, list.Top + 20);
    EXPECT_EQ(sink.Count(TCommandId::ShowDealDetail), 1);
    graph->SetChartMode(kKLineMode);
    // With the trend tab still chosen, the mode alone swaps the history chart for the minute
    // chart.
    Show(*graph);
    EXPECT_TRUE(index.Minute().Visible);
    EXPECT_FALSE(index.History().Visible);
    EXPECT_EQ(index.Minute().BoundsRect().Top, index.Market().BoundsRect().Bottom);
    // Mouse-up reaches nothing: the tab stays.
    graph->MouseUp(nullptr, TMouseButton::mbLeft, {}, (trend.Left + trend.Right) / 2, (trend.Top + trend.Bottom) / 2);
    EXPECT_EQ(index.Tabs().TabIndex(), indexprice::kTabTrend);
}

}  // namespace
}  // namespace velmora::test

// The multi-chart grid: paging, cell order, the page's requests, cell ranges, mouse and drawing.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "quote/charts/grid/MultiGraph.h"
#include "quote/panels/ColorTheme.h"
#include "quote/panels/DrawUtils.h"

namespace {

using namespace velmora;

class FakeGridHub final : public IMultiGraphHub {
public:
    std::vector<std::int64_t> list;
    std::map<std::int64_t, TGridSecurity> securities;
    std::int64_t current = 0;
    std::vector<std::string> calls;  // the requests in the order they were made
    std::vector<std::int64_t> quoteCodes, minuteCodes;
    std::int64_t madeCurrent = 0;

    std::vector<std::int64_t> BrowseList() const override { return list; }
    void SetBrowseList(std::span<const std::int64_t> codes, std::int64_t code) override {
        list.assign(codes.begin(), codes.end());
        madeCurrent = code;
    }
    std::int64_t CurrentSecurity() const override { return current; }
    bool IsIndex(std::int64_t code) const override { return code < 0; }
    TGridSecurity Security(std::int64_t code) const override {
        const auto found = securities.find(code);
        return found == securities.end() ? TGridSecurity{} : found->second;
    }
    void CancelPendingRequests() override { calls.push_back("cancel"); }
    void RequestCustomQuotes(std::span<const std::int64_t> codes) override {
        calls.push_back("quotes");
        quoteCodes.assign(codes.begin(), codes.end());
    }
    void RequestMultiMinutes(std::span<const std::int64_t> codes) override {
        calls.push_back("minutes");
        minuteCodes.assign(codes.begin(), codes.end());
    }
    void RequestMarketIndexes() override { calls.push_back("indexes"); }
};

// Records the securities of the minute-chart and own-stock commands.
class FakeGridCommands final : public ICommandSink {
public:
    std::vector<std::int64_t> opened, added;
    bool Execute(const TCommand& command) override {
        if (command.id == TCommandId::ShowMinuteChart) opened.push_back(command.code);
        if (command.id == TCommandId::AddCustomStock) added.push_back(command.code);
        return true;
    }
};

std::vector<std::int64_t> Codes(int count) {
    std::vector<std::int64_t> codes;
    for (int i = 1; i <= count; ++i) codes.push_back(1000 + i);
    return codes;
}

class MultiGraphTest : public testing::Test {
protected:
    void SetUp() override { graph_.SetClientSize(800, 600); }
    void Load(int count, std::int64_t at = 0) {
        hub_.list = Codes(count);
        graph_.LoadListAt(at);
        graph_.Layout();
    }
    FakeGridHub hub_;
    FakeGridCommands commands_;
    TMultiGraph graph_{hub_, commands_};
};

TEST_F(MultiGraphTest, PagesWrapAtBothEnds) {
    Load(8);
    EXPECT_EQ(graph_.LastPage(), 1);
    graph_.NextPage();
    EXPECT_EQ(graph_.Page(), 1);
    graph_.NextPage();
    EXPECT_EQ(graph_.Page(), 0);
    graph_.PrevPage();
    EXPECT_EQ(graph_.Page(), 1);
    // An empty list has one page, page 0.
    Load(0);
    graph_.PrevPage();
    EXPECT_EQ(graph_.Page(), 0);
}

TEST_F(MultiGraphTest, LoadListAtTurnsToThePageOfTheCodeAndKeepsItForAnAbsentCode) {
    Load(20, 1000 + 14);  // position 13, 4 a page
    EXPECT_EQ(graph_.Page(), 3);
    graph_.LoadListAt(999);
    EXPECT_EQ(graph_.Page(), 3);
}

TEST_F(MultiGraphTest, CellsFillColumnByColumn) {
    Load(5);
    graph_.NextPage();
    EXPECT_EQ(graph_.PageCodes(), std::vector<std::int64_t>{1005});  // the 5th alone
    const TMultiGraph::Cell first = TMultiGraph::CellOf(0, 2);
    EXPECT_EQ(first.column, 0);
    EXPECT_EQ(first.row, 0);
    // In a 3 x 3 grid the 2nd security sits below the 1st and the 4th starts the 2nd column.
    EXPECT_EQ(TMultiGraph::CellOf(1, 3).column, 0);
    EXPECT_EQ(TMultiGraph::CellOf(1, 3).row, 1);
    EXPECT_EQ(TMultiGraph::CellOf(3, 3).column, 1);
    EXPECT_EQ(TMultiGraph::CellOf(3, 3).row, 0);
}

TEST_F(MultiGraphTest, ChangingTheCellCountKeepsThePageWhileItHoldsSecurities) {
    struct Case {
        int listCount;
        int startPage;  // with 4 cells
        int pageAt16;
    };
    for (const Case& c : {Case{40, 2, 2}, Case{20, 3, 0}, Case{33, 2, 2}, Case{32, 2, 0}}) {
        Load(c.listCount);
        for (int i = 0; i < c.startPage; ++i) graph_.NextPage();
        ASSERT_EQ(graph_.Page(), c.startPage);
        graph_.MoreCells();
        graph_.MoreCells();
        EXPECT_EQ(graph_.CellsPerPage(), 16);
        EXPECT_EQ(graph_.Dimension(), 4);
        EXPECT_EQ(graph_.Page(), c.pageAt16) << c.listCount << " securities";
        graph_.MoreCells();
        EXPECT_EQ(graph_.CellsPerPage(), 16);
        graph_.FewerCells();
        graph_.FewerCells();
        graph_.FewerCells();
        EXPECT_EQ(graph_.CellsPerPage(), 4);
        graph_.SetCellsPerPage(4);
        while (graph_.Page() != 0) graph_.NextPage();
    }
}

TEST_F(MultiGraphTest, RefreshDropsPendingRequestsAndAsksForThePageOnce) {
    Load(20);
    graph_.MoreCells();  // 9 a page
    graph_.NextPage();   // securities 10-18
    graph_.RequestData();
    EXPECT_EQ(hub_.calls, (std::vector<std::string>{"cancel", "quotes", "minutes", "indexes"}));
    const std::vector<std::int64_t> page = {1010, 1011, 1012, 1013, 1014, 1015, 1016, 1017, 1018};
    EXPECT_EQ(hub_.quoteCodes, page);
    EXPECT_EQ(hub_.minuteCodes, page);
    // The last page stops at the end of the list; the list is read afresh at every refresh.
    hub_.calls.clear();
    graph_.NextPage();
    graph_.RequestData();
    EXPECT_EQ(hub_.quoteCodes, (std::vector<std::int64_t>{1019, 1020}));
    hub_.list = Codes(3);  // the list shrank under the page
    graph_.RequestData();
    EXPECT_EQ(graph_.Page(), 0);
    EXPECT_EQ(hub_.quoteCodes, (std::vector<std::int64_t>{1001, 1002, 1003}));
}

TEST_F(MultiGraphTest, WheelTurnsPagesAndCtrlWheelChangesTheCellCount) {
    Load(20);
    graph_.Wheel(true, false);
    EXPECT_EQ(graph_.Page(), 1);
    EXPECT_EQ(hub_.quoteCodes, (std::vector<std::int64_t>{1005, 1006, 1007, 1008}));
    graph_.Wheel(false, false);
    EXPECT_EQ(graph_.Page(), 0);
    graph_.Wheel(true, true);
    EXPECT_EQ(graph_.CellsPerPage(), 9);
    EXPECT_EQ(hub_.quoteCodes.size(), 9u);
    graph_.Wheel(false, true);
    EXPECT_EQ(graph_.CellsPerPage(), 4);
}

TEST_F(MultiGraphTest, DoubleClickOpensTheMinuteChartOfTheCellUnderTheMouse) {
    Load(7);
    graph_.MoreCells();  // 3 x 3 of 266 x 200 pixels
    graph_.MouseMove(300, 250);  // column 1, row 1: position 4
    EXPECT_TRUE(graph_.DblClick());
    EXPECT_EQ(commands_.opened, std::vector<std::int64_t>{1005});
    EXPECT_EQ(hub_.madeCurrent, 1005);
    EXPECT_EQ(hub_.list, Codes(7));
    // Below or right of the last filled cell: the last security of the list.
    graph_.MouseMove(700, 500);
    EXPECT_TRUE(graph_.DblClick());
    EXPECT_EQ(commands_.opened.back(), 1007);
    graph_.MouseMove(10, 10);
    EXPECT_TRUE(graph_.AddUnderMouseToOwnStocks());
    EXPECT_EQ(commands_.added, std::vector<std::int64_t>{1001});
    // No list, or cells of no size: nothing happens.
    Load(0);
    EXPECT_FALSE(graph_.DblClick());
    Load(7);
    graph_.SetClientSize(1, 1);
    graph_.Layout();
    EXPECT_FALSE(graph_.DblClick());
    EXPECT_EQ(commands_.opened.size(), 2u);
}

TEST(GridPriceRange, SpansAroundThePreviousClose) {
    struct Case {
        float price, prevClose, high, low;
        bool three;
        bool valid;
        float top, bottom;
    };
    const Case cases[] = {
        {10.5f, 10.0f, 10.8f, 9.9f, false, true, 10.8f, 9.2f},   // the larger move sets the span
        {10.0f, 10.0f, 10.0f, 10.0f, false, true, 10.03f, 9.97f}, // flat: +-3 ticks
        {1.0f, 1.0f, 1.002f, 0.999f, true, true, 1.003f, 0.997f}, // three decimals: +-3 ticks of 0.001
        {10.0f, 10.0f, 10.05f, 10.0f, false, true, 10.1f, 9.9f},  // 3 ticks but under 1 %: +-1 %
        {0.0f, 10.0f, 10.5f, 9.5f, false, false, 0, 0},           // no price
        {10.0f, 10.0f, 9.0f, 9.5f, false, false, 0, 0},           // high below low
    };
    for (const Case& c : cases) {
        const TGridPriceRange range = GridPriceRange(c.price, c.prevClose, c.high, c.low, c.three);
        EXPECT_EQ(range.valid, c.valid) << c.price << " " << c.high;
        if (!c.valid) continue;
        EXPECT_NEAR(range.top, c.top, 1e-4);
        EXPECT_NEAR(range.bottom, c.bottom, 1e-4);
    }
}

// A rising security with a morning of minutes.
TGridSecurity Rising(std::int64_t code) {
    TGridSecurity security;
    security.code = code;
    security.name = "ABC";
    security.codeText = "600001";
    security.now.price = 10.5f;
    security.now.prevClose = 10.0f;
    security.now.open = 10.1f;
    security.now.high = 10.6f;
    security.now.low = 9.9f;
    std::vector<TL2LocadMinuteData> points(10 + 120);
    for (std::size_t i = 10; i < points.size(); ++i) {
        const float p = 10.1f + 0.4f * static_cast<float>(i - 10) / 120;
        points[i] = {p, p - 0.05f, p * 1000, 1000.0f + static_cast<float>(i % 7) * 300};
    }
    security.minutes = TL2LocadMinuteList(std::move(points));
    return security;
}

int Count(const QImage& image, const QRect& area, QRgb colour) {
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) n += image.pixel(x, y) == colour ? 1 : 0;
    }
    return n;
}

QImage Render(TMultiGraph& graph, const ColorBlock& colors, int width = 800, int height = 600) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::black);
    TCanvas canvas;
    {
        TCanvasScope scope(canvas, image);
        graph.SetClientSize(width, height);
        graph.Paint(canvas, colors);
    }
    return image;
}

TEST_F(MultiGraphTest, DenseGridsTintCellsAndDrawTheLinesInTheSchemeColours) {
    hub_.list = Codes(10);
    hub_.securities[1001] = Rising(1001);
    hub_.securities[1002] = Rising(1002);
    hub_.securities[1002].now.price = 9.95f;  // falling
    graph_.LoadListAt(1001);
    const ColorBlock colors = TColorTheme::Scheme(0);
    ASSERT_EQ(colors[0], clBlack);

    QImage four = Render(graph_, colors);
    const QRect firstCell(0, 0, 400, 300);
    EXPECT_EQ(Count(four, firstCell, qRgb(64, 0, 0)), 0) << "4 cells are not tinted";
    EXPECT_GT(Count(four, firstCell, ToQColor(colors[21]).rgb()), 100) << "price line";
    EXPECT_GT(Count(four, firstCell, ToQColor(colors[23]).rgb()), 100) << "volume bars";

    graph_.SetCellsPerPage(9);
    QImage nine = Render(graph_, colors);
    EXPECT_GT(Count(nine, QRect(0, 0, 266, 200), qRgb(64, 0, 0)), 1000);      // rising: red tint
    EXPECT_GT(Count(nine, QRect(0, 200, 266, 200), qRgb(0, 64, 0)), 1000);    // the 2nd, below: green
    EXPECT_EQ(Count(nine, QRect(266, 0, 266, 200), qRgb(64, 0, 0)), 0);       // unknown: empty
    EXPECT_EQ(Count(nine, QRect(266, 0, 266, 200), ToQColor(colors[21]).rgb()), 0);
    // Grid lines between the cells.
    EXPECT_EQ(nine.pixel(266, 100), ToQColor(colors[3]).rgb());
    EXPECT_EQ(nine.pixel(100, 200), ToQColor(colors[3]).rgb());

    // While the hub stands on an index nothing is drawn.
    hub_.current = -5;
    QImage index = Render(graph_, colors);
    EXPECT_EQ(Count(index, index.rect(), qRgb(0, 0, 0)), 800 * 600);
}

// The arrow of the change goes beside its percent sign and stays in the title row, above the
// chart's frame, for a rise and for a fall.
TEST_F(MultiGraphTest, ChangeArrowStandsBesideThePercentInTheTitleRow) {
    const ColorBlock colors = TColorTheme::Scheme(0);
    for (const float price : {10.5f, 9.85f}) {
        hub_.list = Codes(4);
        hub_.securities[1001] = Rising(1001);
        hub_.securities[1001].now.price = price;
        graph_.LoadListAt(1001);
        const QImage image = Render(graph_, colors);
        // The first cell: left 1, top 1; the chart frame starts at (46, 17).
        const int pl = 46, pt = 17;
        const QRgb ink = ToQColor(PriceColor(colors, price, 10.0f)).rgb();

        // The change alone, where the cell draws it.
        QImage alone(800, 600, QImage::Format_RGB32);
        alone.fill(Qt::black);
        int changeRight = 0;
        {
            TCanvas canvas;
            TCanvasScope scope(canvas, alone);
            DrawPriceRightSmall(canvas, pl + 192, pt - 14, (price - 10.0f) / 10.0f * 100, PriceColor(colors, price, 10.0f),
                                false, true);
        }
        for (int y = 0; y < pt; ++y) {
            for (int x = pl + 150; x < 400; ++x) {
                if (alone.pixel(x, y) == ink) changeRight = std::max(changeRight, x);
            }
        }
        ASSERT_GT(changeRight, pl + 150) << price;

        // Over the change's own columns the cell draws nothing more than the change.
        for (int y = 0; y < pt; ++y) {
            for (int x = pl + 150; x <= changeRight; ++x) {
                EXPECT_EQ(image.pixel(x, y) == ink, alone.pixel(x, y) == ink) << price << " at " << x << "," << y;
            }
        }
        // The arrow: right of the change, inside the cell, in the title row only.
        const QRect beside(changeRight + 1, 0, 30, pt);
        EXPECT_GT(Count(image, beside, ink), 10) << price;
        EXPECT_EQ(Count(image, QRect(changeRight + 1, pt, 30, 6), ink), 0) << price << ": arrow below the title row";
        EXPECT_EQ(Count(image, QRect(changeRight + 1, 0, 30, 2), ink), 0) << price << ": arrow over the cell's top";
    }
}

}  // namespace

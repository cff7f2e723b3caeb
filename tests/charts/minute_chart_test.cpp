// The Level-2 minute chart drawn offscreen: geometry, scales, titles, cursor, data box, layers
// and the pop-up menu.
#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>
#include <chrono>
#include <cstring>

#include "charts/MinuteChartSupport.h"
#include "common/TestFolder.h"
#include "panels/canvas_fixture.h"
#include "platform/Paths.h"
#include "quote/charts/minute/L2MinuteGraph.h"
#include "quote/hub/TimeUtil.h"
#include "quote/panels/ColorTheme.h"

using namespace velmora;
using namespace velmora::test;

namespace {

// The chart on a 600 x 380 rectangle: X0 62, W 478, C 325, Ym 128.
constexpr int kL = 0, kT = 0, kR = 600, kB = 380;
constexpr int kX0 = kL + 62, kW = kR - kL - 122, kC = kB - kT - 55, kYm = kT + 20 + kC / 3;

class MinuteChart : public CanvasFixture {
protected:
    void SetUp() override {
        platform::SetRootFolder(folder.Path());
        image = QImage(kR + 20, kB + 20, QImage::Format_RGB32);
        CanvasFixture::SetUp();
        stock = TestCode(600010, common::kMarketShanghai, common::kKindAShare);
        index = TestCode(1, common::kMarketShanghai, common::kKindIndex);
        AddSecurity(stock, common::kKindAShare, 10.0f, "浦江股份");
        AddSecurity(index, common::kKindIndex, 3000.0f, "上证指数");
        Select(stock);
    }
    void TearDown() override {
        graph.reset();
        platform::SetRootFolder({});
    }

    TMinuteChartData& AddSecurity(std::int64_t code, std::uint8_t kind, float pc, const char* name,
                                  std::size_t points = 251) {
        TMinuteChartData& d = hub.Add(MakeItem(code, common::kMarketShanghai, kind, pc, name));
        auto minutes = SampleMinutes(points, pc);
        float high = 0, low = 1e9f;
        for (const auto& m : minutes)
            if (m.price > 0) high = std::max(high, m.price), low = std::min(low, m.price);
        d.minutes = TL2LocadMinuteList(minutes);
        d.price = minutes.empty() ? 0 : minutes.back().price;
        d.open = minutes.size() > 10 ? minutes[10].price : 0;
        d.high = minutes.empty() ? 0 : high;
        d.low = minutes.empty() ? 0 : low;
        d.updateTime = 150000;
        panels.AddStock(d.item);
        return d;
    }
    void Select(std::int64_t code) {
        graph.reset();
        graph = std::make_unique<TL2MinuteGraph>(canvas, code, hub, panels);
        graph->SetColors(TColorTheme::Scheme(0));
        graph->SetBoundsRect({kL, kT, kR, kB});
    }
    void PaintChart() {
        image.fill(Qt::black);
        Paint([&] { graph->Paint(); });
    }
    TColor Scheme(int i) const { return TColorTheme::Scheme(0)[std::size_t(i)]; }
    const TDrawnText* Text(const QString& text) const {
        for (const auto& t : graph->DrawnTexts())
            if (t.text == text) return &t;
        return nullptr;
    }
    int CountIn(TColor color, QRect area) const {
        int n = 0;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x) n += At(x, y) == color ? 1 : 0;
        return n;
    }

    TestFolder folder;
    FakeMinuteHub hub;
    FakePanelHub panels;
    std::int64_t stock = 0, index = 0;
    std::unique_ptr<TL2MinuteGraph> graph;
};

TEST_F(MinuteChart, TheAuctionSwitchShadesTheBandAndMovesTheAxisStart) {
    const int band = static_cast<int>(SafeRound(kW * 10.0 / 250));  // 19
    struct Case {
        bool auction;
        int axisStart;
        int auctionWidth;
    } cases[] = {{true, 0, band}, {false, 10, 0}};
    hub.data[stock].minutes = {};  // nothing drawn over the band
    for (const Case& c : cases) {
        graph->Profile.SetShowVirtualAuction(c.auction);
        PaintChart();
        SCOPED_TRACE(c.auction);
        EXPECT_EQ(graph->AxisStart, c.axisStart);
        EXPECT_EQ(graph->AuctionWidth, c.auctionWidth);
        // The band fills L + 63 up to X0 + width, its right edge a line of colour 3.
        const int y = kYm + 40;
        if (c.auction) {
            EXPECT_EQ(At(kL + 63, y), Scheme(9));
            EXPECT_EQ(At(kX0 + band - 1, y), Scheme(9));
            EXPECT_EQ(At(kX0 + band, y), Scheme(3));
            EXPECT_NE(At(kX0 + band + 1, y), Scheme(9));
        } else {
            EXPECT_EQ(CountIn(Scheme(9), QRect(kL + 63, kT + 21, 30, kC - 20)), 0);
        }
    }
    // An index never gets the band, whatever the switch says.
    graph->Profile.SetShowVirtualAuction(true);
    Select(index);
    PaintChart();
    EXPECT_EQ(graph->AxisStart, 10);
    EXPECT_EQ(graph->AuctionWidth, 0);
}

TEST_F(MinuteChart, FrameGridAndPreviousCloseLineSitWhereTheGeometrySays) {
    hub.data[stock].minutes = {};
    PaintChart();
    // Double line of colour 3 at Ym and at T + 20 + 2C/3, from X0 to R - 61.
    for (int y : {kYm, kYm + 1, kT + 20 + 2 * kC / 3, kT + 20 + 2 * kC / 3 + 1}) {
        EXPECT_EQ(At(kX0 + 5, y), Scheme(3)) << y;
        EXPECT_EQ(At(kR - 62, y), Scheme(3)) << y;
    }
    // Plot area framed at X0 and R - 61 (the rectangle leaves out its right edge).
    EXPECT_EQ(At(kX0, kT + 100), Scheme(3));
    EXPECT_EQ(At(kR - 61, kT + 100), Scheme(3));
    // The grid count follows the height of this paint for the next: C div 75 when above 4, else 5.
    EXPECT_EQ(graph->GridCount, 5);
}

TEST_F(MinuteChart, PriceRangesFollowTheDayTheTicksAndTheTunnel) {
    struct Case {
        const char* what;
        std::uint8_t kind;
        float pc, high, low;
        bool tunnel;
        float offerAbove;  // an average offer price (0: none)
        double top;
    } cases[] = {
        // Flat days: N ticks when they reach beyond 1 %, else 1 % (N = 3 before the first paint);
        // every half-span then up to a whole number of ticks a gridline (3 ticks here).
        {"flat, 1 % wider", 1, 10.0f, 10.0f, 10.0f, false, 0, 10.12},
        {"flat, ticks wider", 1, 1.00f, 1.00f, 1.00f, false, 0, 1.03},
        {"flat, three decimals", 4, 0.100f, 0.100f, 0.100f, false, 0, 0.103},
        {"a real day", 1, 10.0f, 10.5f, 9.8f, false, 0, 10.51},
        {"a real day on whole ticks a line", 1, 10.0f, 10.48f, 9.8f, false, 0, 10.48},
        {"tunnel off ignores the offers", 1, 10.0f, 10.5f, 9.8f, false, 10.9f, 10.51},
        {"tunnel widens", 1, 10.0f, 10.5f, 9.8f, true, 10.9f, 10.9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TMinuteChartData& d = hub.data[stock];
        d.item.kind = c.kind;
        d.item.prevClose = c.pc;
        d.high = c.high, d.low = c.low, d.price = c.high;
        d.minutes = TL2LocadMinuteList(std::vector<TL2LocadMinuteData>{{c.high, c.high, 1, 100}});
        d.aveOfferPrices = TL2AveOfferPriceData(c.offerAbove > 0 ? std::vector<float>{c.offerAbove} : std::vector<float>{});
        graph->Profile.SetShowAveBidOfferPrice(c.tunnel);
        Select(stock);
        graph->LoadData();
        EXPECT_NEAR(graph->TopPrice, c.top, 1e-5);
        EXPECT_NEAR(graph->BottomPrice, 2 * c.pc - c.top, 1e-5);
    }
}

TEST_F(MinuteChart, AnIndexHasNoAverageLineAndItsVolumeScaleSkipsTheAuction) {
    TMinuteChartData& d = hub.data[index];
    auto minutes = SampleMinutes(251, 3000.0f);
    minutes[5].volume = 1e9f;  // an auction minute far above every other
    float largest = 0;
    for (std::size_t i = 11; i < minutes.size(); ++i) largest = std::max(largest, minutes[i].volume);
    d.minutes = TL2LocadMinuteList(minutes);
    Select(index);
    PaintChart();
    EXPECT_FLOAT_EQ(graph->MaxVolume, largest * 1.1f);
    EXPECT_EQ(CountIn(Scheme(22), QRect(kX0 + 1, kT + 21, kW - 2, 2 * kC / 3)), 0);
    EXPECT_GT(CountIn(Scheme(21), QRect(kX0 + 1, kT + 21, kW - 2, 2 * kC / 3)), 100);
    // The stock of the same shape draws both lines.
    Select(stock);
    PaintChart();
    EXPECT_GT(CountIn(Scheme(22), QRect(kX0 + 1, kT + 21, kW - 2, 2 * kC / 3)), 50);
}

TEST_F(MinuteChart, TitleShowsTheDailyLimitsByName) {
    struct Case {
        const char* name;
        std::uint8_t kind;
        const char* up;    // "" when no limits are shown
        const char* down;
        std::uint8_t market = common::kMarketShanghai;
        float pc = 0;      // 0: the fixture's previous close
    } cases[] = {
        {"浦江股份", 1, "11.00", "9.00"},
        {"ST浦江", 1, "10.50", "9.50"},
        {"S浦江", 1, "10.50", "9.50"},
        {"N浦江", 1, "", ""},
        {"PT浦江", 1, "", ""},
        {"浦江权证", 3, "", ""},
        {"浦江基金", 5, "", ""},
        {"浦江转债", 4, "11.000", "9.000"},
        // A Shenzhen B share quotes on a cent: its limits too (0.59 x 1.1 = 0.649, the limit 0.65).
        {"浦江B股", 4, "0.650", "0.530", common::kMarketShenzhen, 0.59f},
        {"浦江B股", 4, "0.649", "0.531", common::kMarketShanghai, 0.59f},
        // A name long enough to reach R - 243 hides them.
        {"浦江股份浦江股份浦江股份浦江股份浦江股份浦江股份浦江股份浦江股份", 1, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto& item = hub.data[stock].item;
        const auto [market, pc] = std::pair{item.market, item.prevClose};
        item.name = platform::Utf8ToGb(c.name);
        item.kind = c.kind;
        if (c.pc > 0) item.market = c.market, item.prevClose = c.pc;
        PaintChart();
        item.market = market, item.prevClose = pc;
        const TDrawnText* up = Text(QStringLiteral("涨停:"));
        if (*c.up == 0) {
            EXPECT_EQ(up, nullptr);
            continue;
        }
        ASSERT_NE(up, nullptr);
        // A six-character price leaves no room after the label at R - 233: the label moves left.
        if (std::strlen(c.up) <= 5)
            EXPECT_EQ(up->x, kR - 233);
        else
            EXPECT_LT(up->x, kR - 233);
        const TDrawnText* upPrice = Text(QString::fromUtf8(c.up));
        const TDrawnText* downPrice = Text(QString::fromUtf8(c.down));
        ASSERT_NE(upPrice, nullptr);
        ASSERT_NE(downPrice, nullptr);
        EXPECT_EQ(upPrice->x, kR - 155);
        EXPECT_EQ(upPrice->color, Scheme(14));
        EXPECT_EQ(downPrice->x, kR - 63);
        EXPECT_EQ(downPrice->color, Scheme(16));
    }
    // The title itself: the short name and the code in brackets at X0.
    hub.data[stock].item.name = platform::Utf8ToGb("浦江股份");
    hub.data[stock].item.code = "600010";
    PaintChart();
    const TDrawnText* title = Text(QStringLiteral("浦江股份[600010]"));
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->x, kX0);
}

// A price wider than its place (a fund at 100.000 rises to 110.000, a bond at 103.44 to 113.78)
// stands clear of its label: three blank columns or more between the colon's ink and the price's,
// in both decimal widths.
TEST_F(MinuteChart, TitleLimitsStandClearOfTheirLabels) {
    struct Case {
        const char* name;
        std::uint8_t kind;
        float pc;
    } cases[] = {{"宏国货币", 6, 100.0f}, {"浦江转债", 4, 148.43f}, {"浦江股份", 1, 123.45f}, {"浦江股份", 1, 10.0f},
                 {"国债0701", common::kKindGovernmentBond, 103.44f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name + std::to_string(c.pc));
        const std::int64_t code = TestCode(510011, common::kMarketShanghai, common::kKindFund);
        AddSecurity(code, common::kKindFund, c.pc, c.name).item.kind = c.kind;
        Select(code);
        PaintChart();
        ASSERT_NE(Text(QStringLiteral("涨停:")), nullptr);
        const auto inkColumns = [&](TColor color) {
            std::vector<int> columns;
            for (int x = kX0 + 100; x < kR - 60; ++x)  // the title, not the axis labels right of the plot
                for (int y = kT + 2; y < kT + 20; ++y)
                    if (At(x, y) == color) {
                        columns.push_back(x);
                        break;
                    }
            return columns;
        };
        const auto labels = inkColumns(Scheme(6));
        for (const int priceColor : {14, 16}) {
            const auto price = inkColumns(Scheme(priceColor));
            ASSERT_FALSE(price.empty());
            for (int x : labels)
                EXPECT_FALSE(x >= price.front() - 3 && x <= price.back() + 3)
                    << "label ink at " << x << " beside price ink " << price.front() << "-" << price.back();
        }
    }
}

// Limits as the exchanges round them: half up on the price step, where binary floating point would
// round 53.05 x 1.1 = 58.355 down.
TEST_F(MinuteChart, TitleLimitsRoundHalfUpOnThePriceStep) {
    struct Case {
        const char* name;
        std::uint8_t kind;
        float pc;
        const char* up;
        const char* down;
    } cases[] = {
        {"浦江股份", 1, 53.05f, "58.36", "47.75"},
        {"浦江实业", 1, 10.05f, "11.06", "9.05"},   // 11.055 and 9.045
        {"ST浦江", 1, 10.01f, "10.51", "9.51"},     // 5 %: 10.5105 and 9.5095
        {"ST浦江", 1, 3.03f, "3.18", "2.88"},       // 3.1815 and 2.8785
        {"浦江转债", 4, 1.005f, "1.106", "0.905"},  // three decimals: 1.1055 and 0.9045
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " " + c.up);
        hub.data[stock].item.name = platform::Utf8ToGb(c.name);
        hub.data[stock].item.kind = c.kind;
        hub.data[stock].item.prevClose = c.pc;
        PaintChart();
        const TDrawnText* upPrice = Text(QString::fromUtf8(c.up));
        const TDrawnText* downPrice = Text(QString::fromUtf8(c.down));
        ASSERT_NE(upPrice, nullptr);
        ASSERT_NE(downPrice, nullptr);
        EXPECT_EQ(upPrice->x, kR - 155);
        EXPECT_EQ(downPrice->x, kR - 63);
    }
}

TEST_F(MinuteChart, TimeLabelsAndPriceLabelsFollowTheScale) {
    PaintChart();
    const TDrawnText* first = Text(QStringLiteral("09:25"));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->x, kL + 47);
    EXPECT_EQ(first->y, kB - 35);
    ASSERT_NE(Text(QStringLiteral("15:00")), nullptr);
    EXPECT_EQ(Text(QStringLiteral("15:00"))->x, kL + 47 + 4 * (kW / 4));
    const TDrawnText* pc = Text(QStringLiteral("10.00"));
    ASSERT_NE(pc, nullptr);
    EXPECT_EQ(pc->x, kL + 59);
    EXPECT_EQ(pc->y, kYm - 8);
    EXPECT_EQ(pc->color, Scheme(15));
    Select(index);
    PaintChart();
    EXPECT_NE(Text(QStringLiteral("09:31")), nullptr);
}

TEST_F(MinuteChart, EveryPriceLabelIsThePriceOfItsGridline) {
    // A chart tall enough for 8 gridlines a half (C = 645), as a full-screen chart has.
    const int bottom = 700, ym = kT + 20 + (bottom - kT - 55) / 3, third = (bottom - kT - 55) / 3;
    image = QImage(kR + 20, bottom + 20, QImage::Format_RGB32);
    struct Case {
        const char* what;
        std::uint8_t kind;
        float pc, high, low;
        double tick;
        bool percentsExact;  // the previous close a power of ten: every percent label exact too
    } cases[] = {
        {"a money-market fund on a quiet day", common::kKindFund, 1.000f, 1.001f, 0.999f, 0.001, true},
        {"a fund moving 4 %", common::kKindFund, 1.020f, 1.064f, 0.976f, 0.001, false},
        {"a share on a quiet day", common::kKindAShare, 10.00f, 10.03f, 9.98f, 0.01, true},
        {"a share moving 3.7 %", common::kKindAShare, 10.00f, 10.37f, 9.80f, 0.01, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TMinuteChartData& d = hub.data[stock];
        d.item.kind = c.kind;
        d.item.prevClose = c.pc;
        d.high = c.high, d.low = c.low, d.price = c.high;
        d.minutes = TL2LocadMinuteList(std::vector<TL2LocadMinuteData>{{c.high, c.high, 1, 100}, {c.low, c.low, 1, 100}});
        Select(stock);
        graph->SetBoundsRect({kL, kT, kR, bottom});
        PaintChart();
        PaintChart();  // the grid count of this height
        const int n = graph->GridCount;
        ASSERT_EQ(n, 8);
        int prices = 0, percents = 0;
        for (const TDrawnText& t : graph->DrawnTexts()) {
            if (t.color != Scheme(kRiseColor) && t.color != Scheme(kFallColor)) continue;
            if (t.x != kL + 59 && t.x != kR - 57) continue;  // the title's limits
            const int row = t.y + 8;  // the gridline the label stands on
            const int k = int(SafeRound(double(ym - row) * n / third));
            ASSERT_EQ(ym - row, (k < 0 ? -1 : 1) * int(SafeRound(double(std::abs(k)) * third / n))) << t.text.toStdString();
            // A dotted gridline of colour 84, or the frame's line for the outermost, at the row or
            // a pixel off it (the labels are placed from the previous-close line, the lines from
            // the top, each rounded).
            bool onLine = false;
            for (int y = row - 1; y <= row + 1; ++y)
                for (int x : {kX0 + 150, kX0 + 151}) onLine = onLine || At(x, y) == Scheme(84) || At(x, y) == Scheme(3);
            EXPECT_TRUE(onLine) << t.text.toStdString();
            const double atLine = c.pc + k * (graph->TopPrice - c.pc) / n;
            if (t.text.endsWith(QLatin1Char('%'))) {
                ++percents;
                if (c.percentsExact)
                    EXPECT_NEAR(t.text.chopped(1).toDouble(), std::fabs(atLine - c.pc) / c.pc * 100, 1e-4)
                        << t.text.toStdString();
                continue;
            }
            ++prices;
            EXPECT_NEAR(t.text.toDouble(), atLine, c.tick / 100) << t.text.toStdString() << " at k " << k;
        }
        EXPECT_EQ(prices, 2 * n);
        EXPECT_EQ(percents, 2 * n);
        // The day still stands inside the scale.
        EXPECT_GE(graph->TopPrice, c.high - 1e-6);
        EXPECT_LE(graph->BottomPrice, c.low + 1e-6);
    }
}

TEST_F(MinuteChart, TheBiasTabHalvesTheVolumePane) {
    PaintChart();  // the grid count settles at 5
    PaintChart();
    auto volumeLabels = [&] {
        int n = 0;
        for (const auto& t : graph->DrawnTexts()) n += t.x == kL + 59 && t.color == Scheme(17) ? 1 : 0;
        return n;
    };
    EXPECT_EQ(volumeLabels(), graph->GridCount - 1);
    graph->Tabs().SetTabIndex(1);
    graph->TabChanged();
    ASSERT_TRUE(graph->BiasTab);
    PaintChart();
    EXPECT_EQ(volumeLabels(), graph->GridCount / 2 - 1);
    // No volume bar reaches above the raised, halved pane.
    const int paneTop = kB - 36 - kC / 6 - kC / 6;
    EXPECT_EQ(CountIn(0x00FCFC54, QRect(kX0 + 1, paneTop - 30, kW - 2, 29)), 0);
    // An index has one tab only: the bias tab falls back to the first.
    Select(index);
    graph->Tabs().SetTabIndex(1);
    graph->TabChanged();
    PaintChart();
    EXPECT_FALSE(graph->BiasTab);
    EXPECT_EQ(graph->Tabs().GetTabCount(), 1);
}

TEST_F(MinuteChart, CursorKeysStayOnTheAxis) {
    PaintChart();
    graph->CursorRight();  // hidden: the first minute
    EXPECT_TRUE(graph->CursorShown);
    EXPECT_EQ(graph->CursorIndex, 0);
    EXPECT_EQ(graph->CursorX, kL + 62);
    for (int i = 0; i < 400; ++i) graph->CursorRight();
    EXPECT_EQ(graph->CursorIndex + graph->AxisStart, 250);
    PaintChart();
    EXPECT_EQ(Text(QStringLiteral("15:00")) != nullptr, true);
    graph->CursorShown = false;
    graph->CursorLeft();  // hidden: the latest minute
    EXPECT_EQ(graph->CursorIndex, graph->LatestMinute - graph->AxisStart);
    for (int i = 0; i < 400; ++i) graph->CursorLeft();
    EXPECT_EQ(graph->CursorIndex, 0);
    graph->GoLast();
    EXPECT_EQ(graph->CursorIndex, TTimeUtil::HmsToL2MinuteIndex(150000) - graph->AxisStart);
    // With the auction shown the same keys run from 09:15 to 15:00.
    graph->Profile.SetShowVirtualAuction(true);
    PaintChart();
    graph->GoFirst();
    for (int i = 0; i < 400; ++i) graph->CursorRight();
    EXPECT_EQ(graph->CursorIndex + graph->AxisStart, 250);
}

TEST_F(MinuteChart, TheDataBoxStaysOnScreen) {
    // The axes as drawn without the box: the price labels left of the plot area, the percentages
    // right of it.
    PaintChart();
    const QRect leftAxis(kL + 2, kT + 20, kX0 - kL - 3, kB - kT - 56);
    const QRect rightAxis(kR - 59, kT + 20, 58, kB - kT - 56);
    const QImage left = image.copy(leftAxis), right = image.copy(rightAxis);
    ASSERT_LT(CountIn(Scheme(0), rightAxis), rightAxis.width() * rightAxis.height());  // labels there
    ASSERT_LT(CountIn(Scheme(0), leftAxis), leftAxis.width() * leftAxis.height());
    graph->MouseDown(nullptr, TMouseButton::mbLeft, {}, kX0 + 100, kYm);
    ASSERT_TRUE(graph->CursorShown);
    PaintChart();
    // Created off screen, the box (with its shadow) lands in the plot area's top-right corner,
    // leaving the percentages beside it as they were.
    EXPECT_EQ(graph->BoxLeft + TL2MinuteGraph::kBoxWidth + 3, kR - 60);
    EXPECT_EQ(graph->BoxTop, kT + 20);
    EXPECT_EQ(At(graph->BoxLeft, kT + 20 + 50), Scheme(52));  // its frame
    EXPECT_EQ(image.copy(rightAxis), right);
    // Dragged onto the price labels, it stops at the plot area's left edge.
    graph->MouseDown(nullptr, TMouseButton::mbLeft, {}, graph->BoxLeft + 10, graph->BoxTop + 10);
    ASSERT_TRUE(graph->DraggingBox);
    graph->MouseMove(nullptr, {}, kL + 5, kT + 30);
    graph->MouseUp(nullptr, TMouseButton::mbLeft, {}, kL + 5, kT + 30);
    PaintChart();
    EXPECT_EQ(graph->BoxLeft, kX0);
    EXPECT_EQ(image.copy(leftAxis), left);
    // Dragged below the bottom, its top becomes bottom - 150.
    graph->MouseDown(nullptr, TMouseButton::mbLeft, {}, graph->BoxLeft + 10, graph->BoxTop + 10);
    ASSERT_TRUE(graph->DraggingBox);
    graph->MouseMove(nullptr, {}, 200, kB - 20);
    EXPECT_EQ(graph->BoxTop, kB - 150);
    graph->MouseUp(nullptr, TMouseButton::mbLeft, {}, 200, kB - 20);
    EXPECT_FALSE(graph->DraggingBox);
    PaintChart();
    EXPECT_EQ(graph->BoxTop, kB - 150);
    // The box shows the values of the cursor's minute.
    const auto& m = hub.data[stock].minutes[std::size_t(graph->CursorIndex + graph->AxisStart)];
    EXPECT_FLOAT_EQ(graph->CursorPrice, m.price);
    EXPECT_NE(Text(QStringLiteral("价  格")), nullptr);
}

TEST_F(MinuteChart, MouseMapsToTheAxisAndShortDataDrawsOnlyTheFrame) {
    graph->MouseDown(nullptr, TMouseButton::mbLeft, {}, kX0 + 50, kYm);
    graph->MouseMove(nullptr, {}, kR - 60, kYm);
    EXPECT_EQ(graph->CursorIndex, 250 - graph->AxisStart);
    graph->MouseMove(nullptr, {}, kX0, kYm);
    EXPECT_EQ(graph->CursorIndex, 0);
    // No minutes at all: the frame and the labels, no lines, and the box shows zeros.
    hub.data[stock].minutes = {};
    PaintChart();
    EXPECT_EQ(CountIn(Scheme(21), QRect(kX0 + 1, kT + 21, kW - 2, 2 * kC / 3)), 0);
    EXPECT_FLOAT_EQ(graph->CursorPrice, 0);
    EXPECT_FALSE(graph->CursorBiasValid);
}

}  // namespace

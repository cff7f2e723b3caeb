// The minute chart's optional layers, info-mine markers, pop-up menu and order-detail pop-up.
#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>
#include <chrono>
#include <cmath>

#include "charts/MinuteChartSupport.h"
#include "common/TestFolder.h"
#include "panels/canvas_fixture.h"
#include "platform/Paths.h"
#include "quote/charts/minute/L2MinuteGraph.h"
#include "quote/hub/TimeUtil.h"
#include "quote/panels/ColorTheme.h"
#include "quote/panels/Level2Graphs.h"

using namespace velmora;
using namespace velmora::test;

namespace {

constexpr int kR = 600, kB = 380;
constexpr int kX0 = 62, kW = kR - 122, kC = kB - 55, kYm = 20 + kC / 3;
constexpr TColor kBidTunnel = 0x00244DFD, kOfferTunnel = 0x0000F88C, kZigZag = 0x000202C5;
constexpr TColor kChipBelow = 0x00560EF9, kChipAbove = 0x00BEFD24;

// Days since 1899-12-30 of a yyyymmdd date, plus a time of day.
double Serial(std::int32_t ymd, int hh, int mm) {
    using namespace std::chrono;
    const auto days = TTimeUtil::YmdToDate(ymd) - sys_days(year(1899) / December / 30);
    return double(days.count()) + (hh * 60 + mm) / 1440.0;
}

class MinuteLayers : public CanvasFixture {
protected:
    void SetUp() override {
        platform::SetRootFolder(folder.Path());
        image = QImage(kR + 20, kB + 20, QImage::Format_RGB32);
        CanvasFixture::SetUp();
        stock = TestCode(600010, common::kMarketShanghai, common::kKindAShare);
        index = TestCode(1, common::kMarketShanghai, common::kKindIndex);
        Fill(hub.Add(MakeItem(stock, common::kMarketShanghai, common::kKindAShare, 10.0f, "浦江股份")), 10.0f);
        Fill(hub.Add(MakeItem(index, common::kMarketShanghai, common::kKindIndex, 3000.0f, "上证指数")), 3000.0f);
        for (auto& [code, d] : hub.data) panels.AddStock(d.item);
        Select(stock);
    }
    void TearDown() override {
        graph.reset();
        platform::SetRootFolder({});
    }
    static void Fill(TMinuteChartData& d, float pc) {
        auto minutes = SampleMinutes(251, pc);
        float high = 0, low = 1e9f;
        for (const auto& m : minutes)
            if (m.price > 0) high = std::max(high, m.price), low = std::min(low, m.price);
        d.minutes = TL2LocadMinuteList(minutes);
        d.price = minutes.back().price, d.open = minutes[10].price, d.high = high, d.low = low;
        d.updateTime = 150000;
        std::vector<float> bids, offers, bidVolumes, offerVolumes;
        for (const auto& m : minutes) {
            bids.push_back(m.price == 0 ? 0 : m.price * 0.99f);
            offers.push_back(m.price == 0 ? 0 : m.price * (1.005f + 0.005f * float(offers.size() % 3)));
            bidVolumes.push_back(5000);
            offerVolumes.push_back(7000);
        }
        d.aveBidPrices = TL2AveBidPriceData(bids);
        d.aveOfferPrices = TL2AveOfferPriceData(offers);
        d.aveBidVolumes = TL2AveBidVolumeData(bidVolumes);
        d.aveOfferVolumes = TL2AveOfferVolumeData(offerVolumes);
        d.priceLevels = TL2PriceTransList({{pc * 1.01f, 5000, 0, 2000}, {pc * 0.99f, 3000, 0, 0}});
    }
    void Select(std::int64_t code) {
        graph.reset();
        graph = std::make_unique<TL2MinuteGraph>(canvas, code, hub, panels);
        graph->SetColors(TColorTheme::Scheme(0));
        graph->SetBoundsRect({0, 0, kR, kB});
        graph->Commands = &sink;
    }
    void PaintChart() {
        image.fill(Qt::black);
        Paint([&] { graph->Paint(); });
    }
    void AllLayers(bool on) {
        for (auto flag : {ProfileFlag::ShowVirtualAuction, ProfileFlag::ShowPriceVolume, ProfileFlag::ShowAveBidOfferPrice,
                          ProfileFlag::ShowAveBidOfferVolume, ProfileFlag::ShowMinZigZag, ProfileFlag::ShowMinOrderChip})
            graph->Profile.SetFlag(flag, on);
    }
    TColor Scheme(int i) const { return TColorTheme::Scheme(0)[std::size_t(i)]; }
    int Count(TColor color, QRect area = QRect(0, 0, kR, kB)) const {
        int n = 0;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x) n += At(x, y) == color ? 1 : 0;
        return n;
    }

    TestFolder folder;
    FakeMinuteHub hub;
    FakePanelHub panels;
    std::int64_t stock = 0, index = 0;
    // Counts the chart's repaint requests.
    struct RepaintCounter final : ICommandSink {
        int repaints = 0;
        bool Execute(const TCommand& command) override {
            repaints += command.id == TCommandId::RepaintGraph;
            return true;
        }
    } sink;
    std::unique_ptr<TL2MinuteGraph> graph;
};

TEST_F(MinuteLayers, EverySwitchOfTheMenuWritesTheInvertedValueChecksItAndRepaints) {
    const struct {
        int tag;
        ProfileFlag flag;
    } rows[] = {{kTagAuction, ProfileFlag::ShowVirtualAuction},   {kTagPriceVolume, ProfileFlag::ShowPriceVolume},
                {kTagTunnel, ProfileFlag::ShowAveBidOfferPrice},  {kTagOperatingLines, ProfileFlag::ShowAveBidOfferVolume},
                {kTagZigZag, ProfileFlag::ShowMinZigZag},         {kTagOrderChips, ProfileFlag::ShowMinOrderChip}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.tag);
        EXPECT_FALSE(graph->Profile.GetFlag(row.flag));  // off without a value
        const int before = sink.repaints;
        graph->PopupItemClick(row.tag);
        EXPECT_TRUE(TUserProfile().GetFlag(row.flag));  // written where every chart reads it
        EXPECT_TRUE(graph->MenuItem(row.tag)->isChecked());
        EXPECT_EQ(sink.repaints, before + 1);
        graph->MenuItem(row.tag)->trigger();  // the menu's own click
        EXPECT_FALSE(TUserProfile().GetFlag(row.flag));
        EXPECT_FALSE(graph->MenuItem(row.tag)->isChecked());
    }
    // "集合竞价" moves the axis start at once.
    PaintChart();
    EXPECT_EQ(graph->AxisStart, 10);
    graph->PopupItemClick(kTagAuction);
    EXPECT_EQ(graph->AxisStart, 0);
    graph->PopupItemClick(kTagAuction);
    EXPECT_EQ(graph->AxisStart, 10);
}

TEST_F(MinuteLayers, AnIndexHidesTheStockLayersAndKeepsTheZigZag) {
    Select(index);
    graph->EnablePopupItems();
    graph->PopupMenuPopup();
    for (int tag : {kTagPriceVolume, kTagTunnel, kTagOperatingLines, kTagOrderChips, kTagBuyDetails, kTagSellDetails})
        EXPECT_FALSE(graph->MenuItem(tag)->isVisible()) << tag;
    EXPECT_TRUE(graph->MenuItem(kTagZigZag)->isVisible());
    EXPECT_FALSE(graph->MenuItem(kTagAddCustomStock)->isEnabled());
    EXPECT_FALSE(graph->MenuItem(kTagBelongModul)->isEnabled());

    hub.data[index].orderChips = TOrderChipList({{3000.0f, 1e6f}});
    hub.data[index].aveBidPrices = hub.data[stock].aveBidPrices;
    AllLayers(true);
    graph->Tabs().SetTabIndex(1);
    graph->TabChanged();
    PaintChart();
    EXPECT_EQ(Count(kBidTunnel), 0);
    EXPECT_EQ(Count(kOfferTunnel), 0);
    EXPECT_EQ(Count(kChipBelow) + Count(kChipAbove), 0);
    EXPECT_FALSE(graph->BiasTab);
    EXPECT_GT(Count(kZigZag), 20);
    // The stock shows its items and draws the same layers.
    Select(stock);
    graph->PopupMenuPopup();
    for (int tag : {kTagPriceVolume, kTagTunnel, kTagOperatingLines, kTagOrderChips, kTagBuyDetails, kTagSellDetails})
        EXPECT_TRUE(graph->MenuItem(tag)->isVisible()) << tag;
    PaintChart();
    EXPECT_GT(Count(kBidTunnel), 50);
    EXPECT_GT(Count(kOfferTunnel), 50);
}

TEST_F(MinuteLayers, OrderChipLinesStopAtAThirdWithADottedTail) {
    graph->Profile.SetShowMinOrderChip(true);
    // A flat day on a wide scale: the lines keep to the previous-close line, out of the chips' way.
    TMinuteChartData& d = hub.data[stock];
    d.minutes = TL2LocadMinuteList(std::vector<TL2LocadMinuteData>(251, TL2LocadMinuteData{10.0f, 10.0f, 1e5f, 1e4f}));
    d.price = 10.0f, d.high = 10.3f, d.low = 9.7f;
    PaintChart();  // settles the scale
    const float price = d.price;
    const double top = graph->TopPrice;
    const int third = kC / 3;
    const float twentyPixels = 20 * graph->MaxVolume / 100 / float(third);
    hub.data[stock].orderChips = TOrderChipList({{price - 0.05f, 1e12f}, {price + 0.05f, twentyPixels}});
    PaintChart();
    const int y = int(SafeRound(kYm - third * ((price - 0.05) - 10.0) / (top - 10.0)));
    EXPECT_EQ(At(kX0 + 1, y), kChipBelow);
    EXPECT_EQ(At(kX0 + third - 1, y), kChipBelow);
    // The 5-pixel white tail: a pixel every 2 from the cap.
    EXPECT_EQ(At(kX0 + third, y), clWhite);
    EXPECT_EQ(At(kX0 + third + 2, y), clWhite);
    EXPECT_EQ(At(kX0 + third + 4, y), clWhite);
    EXPECT_NE(At(kX0 + third + 6, y), clWhite);
    // A short chip above the price: its own length in the other colour, no tail.
    const int y2 = int(SafeRound(kYm - third * ((price + 0.05) - 10.0) / (top - 10.0)));
    EXPECT_EQ(At(kX0 + 1, y2), kChipAbove);
    EXPECT_EQ(At(kX0 + 19, y2), kChipAbove);
    EXPECT_NE(At(kX0 + 21, y2), kChipAbove);
    EXPECT_NE(At(kX0 + third, y2), clWhite);
}

// A chip of the lots that a fifth of the largest minute's shares make draws a fifth of a third:
// a bond's lot is 10 shares, a share's 100.
TEST_F(MinuteLayers, OrderChipLinesMeasureTheSecuritysOwnLots) {
    struct Case {
        const char* name;
        std::uint8_t kind;
        float lot;
    } cases[] = {{"浦江股份", common::kKindAShare, 100}, {"国债0701", common::kKindGovernmentBond, 10}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::int64_t code = TestCode(c.kind == common::kKindAShare ? 600020 : 10107, common::kMarketShanghai, c.kind);
        TMinuteChartData& d = hub.Add(MakeItem(code, common::kMarketShanghai, c.kind, 10.0f, c.name));
        d.minutes = TL2LocadMinuteList(std::vector<TL2LocadMinuteData>(251, TL2LocadMinuteData{10.0f, 10.0f, 1e5f, 1e4f}));
        d.price = 10.0f, d.high = 10.3f, d.low = 9.7f;
        panels.AddStock(d.item);
        Select(code);
        graph->Profile.SetShowMinOrderChip(true);
        PaintChart();  // settles the scale
        const int third = kC / 3;
        ASSERT_GT(graph->MaxVolume, 0);
        const float fifth = graph->MaxVolume / 5 / c.lot;  // lots
        hub.data[code].orderChips = TOrderChipList({{10.05f, fifth}});
        PaintChart();
        const int y = int(SafeRound(kYm - third * (10.05 - 10.0) / (graph->TopPrice - 10.0)));
        const int end = kX0 + int(SafeRound(third / 5.0));
        EXPECT_EQ(At(kX0 + 1, y), kChipAbove);
        EXPECT_EQ(At(end - 1, y), kChipAbove);
        EXPECT_NE(At(end + 1, y), kChipAbove) << "the line runs past a fifth of a third";
        EXPECT_NE(At(kX0 + third, y), clWhite);
    }
}

TEST_F(MinuteLayers, MomentumBarsAreUnscaledWithinAThirdOfTheHalfSpan) {
    // Flat continuous trading but for one step of 1 point: b = mean of d + gap.
    std::vector<TL2LocadMinuteData> minutes(30, TL2LocadMinuteData{3000, 0, 0, 100});
    for (std::size_t i = 20; i < minutes.size(); ++i) minutes[i].price = 3001;
    const TMomentumInput input{3000, 3000, 3001, 3010, 2990, 100};
    const auto b = MomentumBars(minutes, input, 3030);
    ASSERT_EQ(b.size(), 19u);
    // p steps 3000 -> 3000.333 -> 3000.667 -> 3001 at q index 9, 10, 11.
    EXPECT_NEAR(b[9], 100.0 / 3 / 3, 1e-6);
    EXPECT_NEAR(b[10], 200.0 / 3 / 3, 1e-6);
    EXPECT_NEAR(b[11], 100.0 / 3, 1e-6);
    EXPECT_EQ(b[12], 0);  // no change, no bar
    // The largest |b / 10| = 3.33 lies within (3030 - 3000) / 3 = 10: drawn at its own height.
    image.fill(Qt::black);
    const TMinuteAxis axis = TMinuteAxis::Of(0, 0, kR, kB, 55, 10, 3000, 3030);
    Paint([&] { DrawMomentumBars(canvas, TColorTheme::Scheme(0), axis, minutes, input); });
    const int third = kC / 3;
    const int yPc = 20 + third;
    const int yt = 20 + int(SafeRound(third * (3000 - (3000 + b[11] / 10)) / 30.0 + third));
    const int x1 = kX0 + int(SafeRound(11.0 * kW / 239));
    EXPECT_EQ(At(x1, yt), Scheme(14));
    EXPECT_EQ(At(x1, yPc), Scheme(14));
    EXPECT_NE(At(x1, yt - 1), Scheme(14));
    // Twice the span: the same bars are squeezed into a third of it.
    const auto wide = MomentumBars(minutes, TMomentumInput{3000, 3300, 3001, 3010, 2990, 100}, 3030);
    EXPECT_GT(wide[11], 290);
}

TEST_F(MinuteLayers, YesterdaysInfoMinesAreNeitherDrawnNorHit) {
    graph->Profile.SetShowMinGG(true);
    const std::int32_t today = hub.tradeDate;
    const std::int32_t yesterday = today - 1;
    hub.data[stock].mines = SharedList<TNewsMineDateIndexListItem>(
        {{1, Serial(yesterday, 10, 30), "old", ""}, {1, Serial(today, 10, 30), "new", ""}, {2, Serial(today, 13, 30), "xw", ""}});
    PaintChart();
    const int e = TTimeUtil::HmsToL2MinuteIndex(103000);
    const int x = kX0 + int(SafeRound(double(e) / 241 * kW));
    EXPECT_EQ(At(x, 24), Scheme(83));
    // The category switched off draws nothing, yet its item is hit (the first of today at the point).
    const int e2 = TTimeUtil::HmsToL2MinuteIndex(133000);
    const int x2 = kX0 + int(SafeRound(double(e2) / 241 * kW));
    EXPECT_NE(At(x2, 24), Scheme(83));
    int hit = -1;
    EXPECT_TRUE(graph->HitInfoMineMarker(x + 2, 22, hit));
    EXPECT_EQ(hit, 1);  // not yesterday's item 0 at the same place
    EXPECT_TRUE(graph->HitInfoMineMarker(x2, 22, hit));
    EXPECT_EQ(hit, 2);
    EXPECT_FALSE(graph->HitInfoMineMarker(x + 5, 22, hit));
    EXPECT_FALSE(graph->HitInfoMineMarker(x, 27, hit));  // below the marker row
    // Only yesterday's: nothing at all.
    hub.data[stock].mines = SharedList<TNewsMineDateIndexListItem>({{1, Serial(yesterday, 10, 30), "old", ""}});
    PaintChart();
    EXPECT_NE(At(x, 24), Scheme(83));
    EXPECT_FALSE(graph->HitInfoMineMarker(x, 22, hit));
}

TEST_F(MinuteLayers, TheOrderDetailWaitIsOnlyForAQueuedRequest) {
    graph->MouseDown(nullptr, TMouseButton::mbLeft, {}, kX0 + 200, kYm);
    PaintChart();
    graph->ShowBuyOrderDetails(300, 150);
    EXPECT_EQ(hub.orderDetailRequests, 1);
    EXPECT_EQ(hub.orderDetailWaits, 1);
    EXPECT_TRUE(graph->DetailPanel().Visible);
    EXPECT_EQ(graph->DetailPanel().BoundsRect(), (TRect{202, 52, 598, 248}));
    EXPECT_FLOAT_EQ(graph->DetailPrice(), graph->CursorPrice);
    // Leaving the area hides it.
    graph->MouseMove(nullptr, {}, 100, 300);
    EXPECT_FALSE(graph->DetailPanel().Visible);
    // A request the hub dropped is never waited for.
    hub.queueOrderDetails = false;
    graph->ShowSellOrderDetails(300, 150);
    EXPECT_EQ(hub.orderDetailRequests, 2);
    EXPECT_EQ(hub.orderDetailWaits, 1);
    EXPECT_EQ(graph->DetailPanel().Side, 1);
}

TEST_F(MinuteLayers, EveryLayerOnDrawsEachInItsPlace) {
    AllLayers(true);
    graph->Tabs().SetTabIndex(1);
    graph->TabChanged();
    graph->MouseDown(nullptr, TMouseButton::mbLeft, {}, kX0 + 200, kYm);
    graph->MouseMove(nullptr, {}, kX0 + 200, kYm);
    PaintChart();
    // The histogram runs left from R - 62 in colours 14 and 17.
    EXPECT_GT(Count(Scheme(14), QRect(kR - 62 - kW / 4, 20, kW / 4, 2 * kC / 3)), 10);
    // The operating-line labels at R - 57 in colour 18.
    int labels = 0;
    for (const auto& t : graph->DrawnTexts()) labels += t.x == kR - 57 && t.color == Scheme(18) ? 1 : 0;
    EXPECT_EQ(labels, graph->GridCount - 1);
    // The tunnel's bias text after the cursor's box.
    bool bias = false;
    for (const auto& t : graph->DrawnTexts()) bias = bias || (t.text == QStringLiteral("乖离率差:") && t.x == 192);
    EXPECT_TRUE(bias);
    EXPECT_TRUE(graph->CursorBiasValid);
    EXPECT_NEAR(graph->CursorBiasDiff, graph->CursorOfferBias - graph->CursorBidBias, 1e-5);
    // The bias pane in the lowest sixth, each side of zero in its own colour.
    const QRect pane(kX0 + 1, kB - 36 - kC / 6, kW - 2, kC / 6);
    EXPECT_GT(Count(Scheme(16), pane), 20);
    EXPECT_GT(Count(Scheme(14), pane), 20);
}

}  // namespace

namespace {

// The batched series lines paint exactly the pixels the canvas's own lines paint, on an image
// (written straight into it) and through a clip (left to the painter).
TEST(MinuteLineBatch, PaintsTheCanvasLinesPixels) {
    const std::vector<std::pair<TPoint, TPoint>> segments = {
        {{5, 5}, {90, 40}}, {{90, 40}, {12, 70}}, {{50, 2}, {51, 78}}, {{80, 60}, {20, 61}},
        {{30, 30}, {30, 30}}, {{-40, 10}, {140, 20}}, {{70, 75}, {60, 3}}, {{10, 50}, {10, 20}},
    };
    for (bool clipped : {false, true}) {
        QImage expected(100, 80, QImage::Format_RGB32), actual(100, 80, QImage::Format_RGB32);
        expected.fill(Qt::black);
        actual.fill(Qt::black);
        TCanvas canvas;
        {
            TCanvasScope scope(canvas, expected);
            if (clipped) canvas.SetClipRect({10, 10, 70, 60});
            canvas.Pen = TPen{0x00336699};
            for (const auto& [from, to] : segments) {
                canvas.MoveTo(from.X, from.Y);
                canvas.LineTo(to.X, to.Y);
            }
            canvas.MoveTo(40, 70);
            canvas.LineTo(40, 30);  // a volume bar, drawn upwards
        }
        {
            TCanvasScope scope(canvas, actual);
            if (clipped) canvas.SetClipRect({10, 10, 70, 60});
            TLineBatch batch;
            for (const auto& [from, to] : segments) {
                batch.MoveTo(from.X, from.Y);
                batch.LineTo(to.X, to.Y);
            }
            batch.VLine(40, 70, 30);
            batch.Draw(canvas, 0x00336699);
        }
        EXPECT_EQ(actual, expected) << clipped;
    }
}

}  // namespace

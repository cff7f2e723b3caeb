// The order-book view's widget offscreen: its layout, its refresh and the mouse between panel and strip.
#include "panels/OrderBookFixture.h"
#include "quote/views/orderbook/OrderBookHost.h"

namespace velmora::test {
namespace {

// --- The order-book view's widget -----------------------------------------------------------------

class OrderBookHostTest : public OrderBookFixture {
protected:
    void SetUp() override {
        OrderBookFixture::SetUp();
        hub.quotes[code].orderQueues = Queues(50);
        host = std::make_unique<TOrderBookHost>(hub);  // after the current share is set
        host->resize(1000, 600);
        // The widget is never shown here, and Qt holds back a hidden widget's resize event until
        // it is, so the layout is asked for directly.
        host->Relayout();
    }
    std::unique_ptr<TOrderBookHost> host;
};

TEST_F(OrderBookHostTest, PanelOnTheRightStripAlongTheBottomBothOnTheCurrentShare) {
    EXPECT_EQ(host->Graph().OuterRect(), (TRect{1000 - TOrderBookHost::kGraphWidth, 0, 1000, 600}));
    // The strip's top is 600 - 200 + 5 = 405, and its right edge ends one pixel short of the
    // panel's left edge.
    EXPECT_EQ(host->Strip().BoundsRect(), (TRect{0, 600 - 200 + 5, 1000 - TOrderBookHost::kGraphWidth - 1, 600}));
    EXPECT_EQ(host->Graph().Key(), code);
    EXPECT_EQ(host->Strip().Key(), code);

    // Collapsing the strip lays the view out again; a new current share reaches both.
    host->Strip().Collapse();
    // The 200 of the open strip gives way to the tab bar's height plus 2; the offset of 5 stays.
    EXPECT_EQ(host->Strip().Top(), 600 - (host->Strip().TabBarHeight() + 2) + 5);
    hub.current = fund;
    EXPECT_TRUE(host->FollowCurrentSecurity());
    EXPECT_EQ(host->Graph().Key(), fund);
    EXPECT_EQ(host->Strip().Key(), fund);
    // The share has not changed since the call before, so there is nothing to follow and the
    // result is false.
    EXPECT_FALSE(host->FollowCurrentSecurity());
}

TEST_F(OrderBookHostTest, RefreshAsksForTheQueuesAndTheStripsData) {
    host->RefreshAll();
    EXPECT_EQ(hub.orderQueueRequests, std::vector<std::int64_t>{code});
    EXPECT_EQ(hub.bestQueueRequests, std::vector<std::int64_t>{code});
    host->Strip().Collapse();
    host->RefreshAll();
    // The lists add up over both refreshes: the queues are asked for again, while the collapsed
    // strip asks for nothing and stays at 1.
    EXPECT_EQ(hub.orderQueueRequests.size(), 2u);
    EXPECT_EQ(hub.bestQueueRequests.size(), 1u);
}

TEST_F(OrderBookHostTest, TheMouseReachesThePanelOrTheStrip) {
    QImage picture(1000, 600, QImage::Format_RGB32);
    {
        TCanvasScope scope(host->Canvas(), picture);
        host->PaintPanels();
    }
    auto& sell = host->Graph().Container().SellList();
    const TRect lock = sell.LockRect();
    host->RouteMouseDown(TMouseButton::mbLeft, {}, lock.Left + 5, lock.Top + 5);
    host->RouteMouseUp(TMouseButton::mbLeft, {}, lock.Left + 5, lock.Top + 5);
    EXPECT_FALSE(sell.Locked());
    // -120 is one wheel notch down, and it moves the list by a whole LargeChange.
    host->RouteWheel({}, -120, sell.Left() + 50, sell.Top() + 100);
    EXPECT_EQ(sell.ScrollBar().Position(), sell.ScrollBar().LargeChange());

    const TRect tab = host->Strip().Tabs().TabRects(TLevel2Window::kDealRankTab).Tab;
    // The press alone changes the tab and sends the ranking request; no release follows.
    host->RouteMouseDown(TMouseButton::mbLeft, {}, (tab.Left + tab.Right) / 2, (tab.Top + tab.Bottom) / 2);
    EXPECT_EQ(host->Strip().Tabs().TabIndex(), TLevel2Window::kDealRankTab);
    EXPECT_EQ(hub.rankingRequests, 1);

    int returns = 0;
    host->OnReturn = [&] { ++returns; };
    // A press inside the sell list must not count as a return; only the one near the top right
    // corner does.
    host->RouteMouseDown(TMouseButton::mbLeft, {}, sell.Left() + 50, sell.Top() + 100);
    EXPECT_EQ(returns, 0);
    host->RouteMouseDown(TMouseButton::mbLeft, {}, 1000 - 20, 15);  // "返回"
    EXPECT_EQ(returns, 1);
}

}  // namespace
}  // namespace velmora::test

// The panel host: painting order, mouse and wheel routing, cursor, refresh timer.
#include <QTest>

#include "panels/panel_fixture.h"
#include "quote/panels/DrawScrollBar.h"
#include "quote/panels/PanelHost.h"

namespace velmora::test {
namespace {

// A data panel that records the events the host forwards to it.
class RecordingPanel : public TCustomDrawDataPanel {
public:
    RecordingPanel(TCanvas& canvas, IPanelHub& hub, TColor fill) : TCustomDrawDataPanel(canvas, hub), fill_(fill) {}

    // One list for all event kinds, so the tests check the order of calls as well as their number.
    std::vector<std::string> heard;
    int refreshes = 0;
    bool handleWheel = false;

    // The fill comes after the base class has painted and covers the full bounds, so one pixel is
    // enough to tell which panel was drawn last there.
    void Paint() override {
        TCustomDrawDataPanel::Paint();
        canvas_.Brush.Style = bsSolid;
        canvas_.Brush.Color = fill_;
        canvas_.FillRect(BoundsRect());
    }
    void MouseDown(TMouseButton, TShiftState, int, int) override { heard.push_back("down"); }
    void MouseMove(TShiftState, int x, int) override {
        heard.push_back("move");
        // An even x asks for the hand and an odd x for the arrow, so a test picks the cursor by
        // the x it moves to.
        Cursor = x % 2 == 0 ? crHandPoint : crDefault;
    }
    void MouseUp(TMouseButton, TShiftState, int, int) override { heard.push_back("up"); }
    void DblClick(int, int) override { heard.push_back("dblclick"); }
    void MouseWheel(TShiftState, int, TPoint, bool& handled) override {
        heard.push_back("wheel");
        // Left false, the flag lets the host go on to the wheel-up or wheel-down call; true ends
        // the routing here.
        handled = handleWheel;
    }
    void MouseWheelDown(TShiftState, TPoint, bool&) override { heard.push_back("wheeldown"); }
    void MouseWheelUp(TShiftState, TPoint, bool&) override { heard.push_back("wheelup"); }
    void RefreshData() override { ++refreshes; }

private:
    TColor fill_;
};

class PanelHostTest : public PanelFixture {
protected:
    void SetUp() override {
        PanelFixture::SetUp();
        host.resize(300, 200);
        // The lower panel overlaps the upper one's bottom half; the first added wins there.
        host.OnLayout = [](TPanelHost& h, int width, int height) {
            h.PanelAt(0).SetBoundsRect({0, 0, width, height / 2});
            h.PanelAt(1).SetBoundsRect({0, height / 4, width, height});
        };
        // The resize came before the layout handler was set, so the layout is requested
        // explicitly. At 300 by 200 the upper panel covers y 0 to 100 and the lower one 50 to 200,
        // sharing 50 to 100.
        host.Relayout();
    }

    // Members are initialised in declaration order, so the host must stand before the two
    // references into it. The order of the Add calls also decides which panel is PanelAt(0).
    TPanelHost host;
    RecordingPanel& upper = host.Add<RecordingPanel>(hub, clRed);
    RecordingPanel& lower = host.Add<RecordingPanel>(hub, clBlue);
};

TEST_F(PanelHostTest, EventsGoToTheFirstVisiblePanelUnderThePointOnly) {
    host.RouteMouseDown(TMouseButton::mbLeft, 0, 10, 60);   // both hold it: the first added
    host.RouteMouseUp(TMouseButton::mbLeft, 0, 10, 60);
    host.RouteMouseMove(0, 10, 150);                         // only the lower one
    host.RouteDblClick(10, 100);                             // y = 100 is the upper one's bottom border
    host.RouteMouseDown(TMouseButton::mbLeft, 0, 0, 150);    // the left border of both: nobody
    EXPECT_EQ(upper.heard, (std::vector<std::string>{"down", "up"}));
    EXPECT_EQ(lower.heard, (std::vector<std::string>{"move", "dblclick"}));

    // A hidden panel is passed over in the search, so the press at (10, 60) now falls through to
    // the lower one.
    upper.Visible = false;
    upper.heard.clear();
    lower.heard.clear();
    host.RouteMouseDown(TMouseButton::mbLeft, 0, 10, 60);
    EXPECT_TRUE(upper.heard.empty());
    EXPECT_EQ(lower.heard, (std::vector<std::string>{"down"}));
}

// The upper panel leaves both turns unhandled, so -120 continues as wheel-down and 120 as
// wheel-up. The lower one reports its turn as handled and gets no direction call.
TEST_F(PanelHostTest, TheWheelGoesToThePanelAndThenToItsDirection) {
    host.RouteWheel(0, -120, 10, 20);
    host.RouteWheel(0, 120, 10, 20);
    lower.handleWheel = true;
    host.RouteWheel(0, 120, 10, 150);
    EXPECT_EQ(upper.heard, (std::vector<std::string>{"wheel", "wheeldown", "wheel", "wheelup"}));
    EXPECT_EQ(lower.heard, (std::vector<std::string>{"wheel"}));
}

TEST_F(PanelHostTest, TheHostShowsThePanelsCursorAfterAMove) {
    host.RouteMouseMove(0, 10, 150);
    EXPECT_EQ(host.cursor().shape(), Qt::PointingHandCursor);
    host.RouteMouseMove(0, 11, 150);
    EXPECT_EQ(host.cursor().shape(), Qt::ArrowCursor);
    // Brings the hand back first, so that the arrow after the next move proves a reset and is not
    // left over.
    host.RouteMouseMove(0, 10, 150);
    host.RouteMouseMove(0, 0, 0);  // no panel there: the arrow
    EXPECT_EQ(host.cursor().shape(), Qt::ArrowCursor);
}

TEST_F(PanelHostTest, QtMouseEventsReachThePanels) {
    host.show();
    QTest::mouseClick(&host, Qt::LeftButton, {}, QPoint(10, 150));
    QTest::mouseDClick(&host, Qt::LeftButton, {}, QPoint(10, 20));
    EXPECT_EQ(lower.heard.front(), "down");
    EXPECT_EQ(lower.heard.back(), "up");
    // A double click is sent along with ordinary presses and releases, so the entry is searched
    // for and not expected at a fixed place.
    EXPECT_NE(std::find(upper.heard.begin(), upper.heard.end(), "dblclick"), upper.heard.end());
}

// Painting and hit testing treat the overlap in opposite ways: at (10, 60) the lower panel is the
// one seen, while the upper one receives the mouse.
TEST_F(PanelHostTest, PaintingDrawsTheVisiblePanelsInOrder) {
    const QImage shot = host.grab().toImage();
    EXPECT_EQ(shot.pixelColor(10, 20), QColor(Qt::red));
    EXPECT_EQ(shot.pixelColor(10, 60), QColor(Qt::blue));  // painted after the upper one
    EXPECT_EQ(shot.pixelColor(10, 150), QColor(Qt::blue));
    upper.Visible = false;
    lower.Visible = false;
    const QImage empty = host.grab().toImage();
    EXPECT_EQ(empty.pixelColor(10, 20), QColor(Qt::black));  // the scheme's background
}

TEST_F(PanelHostTest, TheRefreshTimerRefreshesEveryDataPanel) {
    host.SetRefreshInterval(20);
    EXPECT_EQ(host.RefreshInterval(), 20);
    // Waiting runs the event loop, without which the timer could not fire. Two refreshes of each
    // panel show that it repeats; the wait gives up after 5 seconds.
    EXPECT_TRUE(QTest::qWaitFor([&] { return upper.refreshes >= 2 && lower.refreshes >= 2; }, 5000));
    host.SetRefreshInterval(0);
    EXPECT_EQ(host.RefreshInterval(), 0);
}

TEST_F(PanelHostTest, APanelThatTookThePressHearsTheReleaseElsewhere) {
    // A thumb dragged off the bar: letting go outside it ends the drag.
    auto& bar = host.Add<TDrawScrollBar>();
    // Both panels span the full width and were added earlier, so while visible they would take the
    // press meant for the bar.
    upper.Visible = lower.Visible = false;
    bar.SetBoundsRect({280, 0, 296, 200});
    bar.SetMax(10);
    // The layout is done before ThumbStart() is read, so that the position reflects the new bounds
    // and maximum.
    bar.Layout();
    const TRect thumb{bar.Left() + 1, bar.ThumbStart(), bar.Left() + 15, bar.ThumbStart() + 20};
    host.RouteMouseDown(TMouseButton::mbLeft, 0, thumb.Left + 5, thumb.Top + 5);
    ASSERT_TRUE(bar.Dragging());
    // The point (10, 10) is far left of the bar, which begins at x = 280. The release must go to
    // the panel that took the press, not to whatever lies under the pointer, or the drag would
    // never end.
    host.RouteMouseUp(TMouseButton::mbLeft, 0, 10, 10);
    EXPECT_FALSE(bar.Dragging());
}

}  // namespace
}  // namespace velmora::test

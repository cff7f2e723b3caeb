// The owner-drawn scroll bar: layout, thumb, drag, arrow hold, track paging, wheel.
#include "panels/panel_fixture.h"
#include "quote/panels/DrawScrollBar.h"

namespace velmora::test {
namespace {

// Drives the scroll bar through its mouse handlers and checks position, thumb and hold state. The
// bar has no timer here: while an arrow or the track is held, each paint may take one more step,
// so PaintTimes stands for time passing. SetUp replaces Wait with a counter, which keeps the tests
// from sleeping and lets them add up the requested delay. OnChange counts notifications; setting
// the position from code sends none, mouse input does.
class ScrollBarTest : public PanelFixture {
protected:
    void SetUp() override {
        PanelFixture::SetUp();
        bar.SetBoundsRect({100, 10, 116, 210});  // 16 wide, 200 high
        bar.Wait = [this](int ms) { waited += ms; };
        bar.OnChange = [this](TCustomDrawPanel&) { ++changes; };
    }
    void PaintTimes(int times) {
        for (int i = 0; i < times; ++i) PaintPanel(bar);
    }

    TDrawScrollBar bar{canvas};
    int changes = 0;
    int waited = 0;
};

// The bar's 16 pixels of width give square arrows, and the thumb is 20 long. TrackRect holds the
// places where the thumb may start, so it ends a thumb's length before the second arrow: 194 - 20
// - 2 = 172.
TEST_F(ScrollBarTest, LayoutOfBothDirections) {
    bar.Layout();
    EXPECT_EQ(bar.FirstArrowRect(), (TRect{100, 10, 116, 26}));
    EXPECT_EQ(bar.SecondArrowRect(), (TRect{100, 194, 116, 210}));
    EXPECT_EQ(bar.TrackRect(), (TRect{100, 28, 116, 172}));  // to the second arrow less the thumb, less 2 each end

    bar.Vertical = false;
    bar.SetBoundsRect({10, 300, 210, 316});
    bar.Layout();
    EXPECT_EQ(bar.FirstArrowRect(), (TRect{10, 300, 26, 316}));
    EXPECT_EQ(bar.SecondArrowRect(), (TRect{194, 300, 210, 316}));
    // Lying down, the 2 pixels come off the top and bottom instead of the ends, so the thumb
    // travels 148 pixels here against 144 upright.
    EXPECT_EQ(bar.TrackRect(), (TRect{26, 302, 174, 314}));
}

// The travel of 144 pixels is shared among 8 steps of 18, so position 4 puts the thumb at 28 + 72
// = 100. ThumbRect is read after a paint, which places the thumb.
TEST_F(ScrollBarTest, TheThumbMovesAlongTheTrackWithThePosition) {
    bar.SetMax(8);
    const struct {
        int position, top;
    } cases[] = {{0, 28}, {4, 28 + 72}, {8, 172}};
    for (const auto& c : cases) {
        bar.SetPosition(c.position);
        PaintPanel(bar);
        EXPECT_EQ(bar.ThumbRect(), (TRect{101, c.top, 115, c.top + 20})) << c.position;
        EXPECT_EQ(At(101, c.top), clGray);                   // outline
        EXPECT_EQ(At(102, c.top + 1), clSilver);             // light top-left line
        EXPECT_EQ(At(108, c.top + 10), clGray);              // grey inside
        EXPECT_EQ(At(108, c.top - 2), Scheme(75));           // the bar's colour around it
    }
}

TEST_F(ScrollBarTest, SettersKeepThePositionWithinMinAndMaxAndFireNothing) {
    bar.SetMax(10);
    bar.SetPosition(15);
    EXPECT_EQ(bar.Position(), 10);
    bar.SetMax(6);
    EXPECT_EQ(bar.Position(), 6);
    // Min is now above Max, 8 against 6, and Min wins: the position moves up to 8 and stays there.
    bar.SetMin(8);
    EXPECT_EQ(bar.Position(), 8);
    bar.SetPosition(-3);
    EXPECT_EQ(bar.Position(), 8);
    EXPECT_EQ(changes, 0);
}

TEST_F(ScrollBarTest, WithMinAndMaxZeroTheThumbSitsAtTheStartAndCannotBeDragged) {
    PaintPanel(bar);
    EXPECT_EQ(bar.ThumbRect().Top, bar.TrackRect().Top);
    bar.MouseDown(TMouseButton::mbLeft, 0, 108, bar.ThumbRect().Top + 5);
    // The press does start a drag. With a range of 0 the move then has nothing to choose from, so
    // it neither changes the position nor fires.
    ASSERT_TRUE(bar.Dragging());
    bar.MouseMove(0, 108, 150);
    EXPECT_EQ(bar.Position(), 0);
    EXPECT_EQ(changes, 0);
}

TEST_F(ScrollBarTest, DraggingFollowsTheMouseWithinTheRange) {
    bar.SetMax(8);
    PaintPanel(bar);
    bar.MouseDown(TMouseButton::mbLeft, 0, 108, bar.ThumbRect().Top + 5);
    // One step spans 18 pixels, so 36 pixels below the track's start means position 2. A mouse far
    // outside the bar is held at the nearer end.
    const struct {
        int y, position;
    } moves[] = {{28 + 36, 2}, {28 + 144, 8}, {500, 8}, {0, 0}};
    for (const auto& m : moves) {
        bar.MouseMove(0, 108, m.y);
        EXPECT_EQ(bar.Position(), m.position) << m.y;
    }
    // Four moves give four notifications, although the third leaves the position at 8.
    EXPECT_EQ(changes, 4);
    bar.MouseUp(TMouseButton::mbLeft, 0, 108, 0);
    bar.MouseMove(0, 108, 100);
    EXPECT_EQ(bar.Position(), 0);
}

// A hold first passes through a delay of eleven paints in which the position does not step. The
// press and these paints together notify 11 times, even at Max; the twelfth paint finds no room,
// ends the hold and stays silent.
TEST_F(ScrollBarTest, HoldingTheSecondArrowAtMaxFiresTenDelaysThenEndsTheHold) {
    bar.SetMax(3);
    bar.SetPosition(3);
    bar.MouseDown(TMouseButton::mbLeft, 0, 108, 200);
    EXPECT_EQ(bar.Position(), 3);
    EXPECT_EQ(bar.LastPress(), TDrawScrollBar::TPress::TowardsMax);
    EXPECT_TRUE(bar.HoldLineDown());
    PaintTimes(11);  // repeat counts 0 to 10: the delay
    EXPECT_EQ(changes, 11);
    EXPECT_TRUE(bar.HoldLineDown());
    PaintTimes(1);  // the first repeated step finds Max
    EXPECT_EQ(changes, 11);
    EXPECT_FALSE(bar.HoldLineDown());
    EXPECT_EQ(bar.Position(), 3);
    // Twelve paints have run, and the total matches one wait for each.
    EXPECT_EQ(waited, 12 * TDrawScrollBar::kLineRepeatWait);
}

// The press itself steps at once, 20 to 19. Eleven paints of delay follow, then three paints take
// it to 16, and releasing the button stops it.
TEST_F(ScrollBarTest, HoldingTheFirstArrowStepsOncePerPaintAfterTheDelay) {
    bar.SetMax(30);
    bar.SetPosition(20);
    bar.MouseDown(TMouseButton::mbLeft, 0, 108, 15);
    EXPECT_EQ(bar.Position(), 19);
    EXPECT_EQ(bar.LastPress(), TDrawScrollBar::TPress::TowardsMin);
    PaintTimes(11);
    EXPECT_EQ(bar.Position(), 19);
    PaintTimes(3);
    EXPECT_EQ(bar.Position(), 16);
    bar.MouseUp(TMouseButton::mbLeft, 0, 108, 15);
    PaintTimes(3);
    EXPECT_EQ(bar.Position(), 16);
}

TEST_F(ScrollBarTest, TrackPagingStopsOnceTheThumbPassesThePressPoint) {
    bar.SetMax(100);
    bar.SetLargeChange(10);
    // Track 28..172 (1.44 pixels a step): the thumb covers y = 120 from position 64 on. The paint
    // that finds the thumb (at 60: 114..134) past the press point ends the hold and takes its step.
    const int pressY = 120;
    // Nothing has been painted yet, so the bar must know its areas without an earlier paint.
    bar.MouseDown(TMouseButton::mbLeft, 0, 108, pressY);
    EXPECT_EQ(bar.Position(), 10);
    EXPECT_EQ(bar.LastPress(), TDrawScrollBar::TPress::TowardsMax);
    // Far more paints than the steps need: a hold that failed to end would run on to 100.
    PaintTimes(40);  // the button stays down all along
    EXPECT_FALSE(bar.HoldPageDown());
    EXPECT_EQ(bar.Position(), 70);
    PaintTimes(5);
    EXPECT_EQ(bar.Position(), 70);

    // Above the thumb the same, towards Min.
    bar.MouseUp(TMouseButton::mbLeft, 0, 108, pressY);
    // Paging back from 70, the thumb at position 10 starts at 28 + 14 = 42, still below the press
    // at 40, so one more step follows and reaches 0.
    bar.MouseDown(TMouseButton::mbLeft, 0, 108, 40);
    EXPECT_EQ(bar.LastPress(), TDrawScrollBar::TPress::TowardsMin);
    PaintTimes(40);
    EXPECT_FALSE(bar.HoldPageUp());
    EXPECT_EQ(bar.Position(), 0);
}

TEST_F(ScrollBarTest, APressOnTheThumbsEdgeOrTheBarsBorderStepsNeitherWay) {
    bar.SetMax(0);
    PaintPanel(bar);
    // The thumb covers 28 up to but not including 48. This point therefore misses the thumb, yet
    // lies neither above nor below it.
    bar.MouseDown(TMouseButton::mbLeft, 0, 108, 48);  // the thumb's bottom edge: track, but not beyond the thumb
    EXPECT_EQ(bar.LastPress(), TDrawScrollBar::TPress::Neither);
    bar.MouseDown(TMouseButton::mbLeft, 0, 100, 100);  // the bar's left border
    EXPECT_EQ(bar.LastPress(), TDrawScrollBar::TPress::Neither);
    EXPECT_FALSE(bar.HoldPageDown() || bar.HoldPageUp() || bar.Dragging());
    EXPECT_EQ(changes, 0);
}

TEST_F(ScrollBarTest, TheWheelStepsOneLine) {
    bar.SetMax(5);
    bool handled = false;
    bar.MouseWheelDown(0, {108, 100}, handled);
    bar.MouseWheelDown(0, {108, 100}, handled);
    bar.MouseWheelUp(0, {108, 100}, handled);
    EXPECT_EQ(bar.Position(), 1);
    EXPECT_EQ(changes, 3);
}

// At 52 pixels, two arrows of 16 and a thumb of 20 use up everything. Upright the track runs from
// 28 to 24, a length of -4; lying down it runs from 116 to 116. Neither can serve as a divisor, so
// the thumb rests at the track's start and a drag leaves the position at 5.
TEST_F(ScrollBarTest, ABarTooShortForItsArrowsAndThumbNeitherCrashesNorDivides) {
    for (const bool vertical : {true, false}) {
        bar.Vertical = vertical;
        // Two arrows and a thumb fill it: the track is shorter than nothing.
        bar.SetBoundsRect(vertical ? TRect{100, 10, 116, 62} : TRect{100, 10, 152, 26});
        bar.SetMax(10);
        bar.SetPosition(5);
        PaintPanel(bar);
        EXPECT_EQ(bar.ThumbStart(), vertical ? bar.TrackRect().Top : bar.TrackRect().Left);
        bar.MouseDown(TMouseButton::mbLeft, 0, vertical ? 108 : bar.ThumbRect().Left + 3,
                      vertical ? bar.ThumbRect().Top + 3 : 18);
        EXPECT_TRUE(bar.Dragging());
        bar.MouseMove(0, 300, 300);
        EXPECT_EQ(bar.Position(), 5);
        // Ends the drag before the same bar is turned and used for the second round.
        bar.MouseUp(TMouseButton::mbLeft, 0, 0, 0);
    }
}

TEST_F(ScrollBarTest, TheHandCursorShowsOverTheArrows) {
    PaintPanel(bar);
    bar.MouseMove(0, 108, 15);
    EXPECT_EQ(bar.Cursor, crHandPoint);
    bar.MouseMove(0, 108, 100);
    EXPECT_EQ(bar.Cursor, crDefault);
}

}  // namespace
}  // namespace velmora::test

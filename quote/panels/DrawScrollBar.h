// Owner-drawn scroll bar of the lists drawn on a canvas.
#pragma once

#include <functional>

#include "quote/panels/CustomDrawPanel.h"

namespace velmora {

// Two arrow squares, a track and a thumb of fixed length. Holding an arrow or the track repeats
// the step once per paint, so the owner's repaint after OnChange drives the next step.
class TDrawScrollBar : public TCustomDrawPanel {
public:
    static constexpr int kThumbLength = 20;
    static constexpr int kLineRepeatWait = 50;  // ms before each repeated arrow step
    static constexpr int kPageRepeatWait = 30;  // ms before each repeated page step
    static constexpr int kRepeatDelayPaints = 10;

    enum class TPress : std::uint8_t { TowardsMin = 0, TowardsMax = 1, Neither = 2 };

    explicit TDrawScrollBar(TCanvas& canvas);

    TNotifyEvent OnChange;
    bool Vertical = true;
    // The wait before a repeated step (the owner may replace it; tests do).
    std::function<void(int milliseconds)> Wait;

    void SetMax(int value);
    void SetMin(int value);
    void SetLargeChange(int value) { largeChange_ = value; }
    void SetPosition(int value);
    int Max() const { return max_; }
    int Min() const { return min_; }
    int Position() const { return position_; }
    int LargeChange() const { return largeChange_; }

    void LineDown();
    void LineUp();
    void PageDown();
    void PageUp();

    void Paint() override;
    void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
    void MouseMove(TShiftState shift, int x, int y) override;
    void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;
    void MouseWheelDown(TShiftState shift, TPoint mousePos, bool& handled) override;
    void MouseWheelUp(TShiftState shift, TPoint mousePos, bool& handled) override;

    // Works out the arrow squares and the track from the bounds (done at the start of every paint).
    void Layout();
    const TRect& FirstArrowRect() const { return firstArrow_; }
    const TRect& SecondArrowRect() const { return secondArrow_; }
    const TRect& TrackRect() const { return track_; }
    const TRect& ThumbRect() const { return thumb_; }
    // Where the thumb's leading edge lies for the current position.
    int ThumbStart() const;
    TPress LastPress() const { return lastPress_; }
    bool Dragging() const { return dragging_; }
    bool HoldLineDown() const { return holdLineDown_; }
    bool HoldLineUp() const { return holdLineUp_; }
    bool HoldPageDown() const { return holdPageDown_; }
    bool HoldPageUp() const { return holdPageUp_; }
    int RepeatCount() const { return repeatCount_; }

private:
    void Changed();
    int TrackLength() const;
    TRect ThumbAt(int start) const;

    int max_ = 0;
    int position_ = 0;
    int min_ = 0;
    int largeChange_ = 0;
    TRect firstArrow_, secondArrow_, track_, thumb_;
    bool dragging_ = false;
    bool holdLineDown_ = false, holdLineUp_ = false, holdPageDown_ = false, holdPageUp_ = false;
    TPress lastPress_ = TPress::Neither;
    int lastX_ = 0, lastY_ = 0;
    int repeatCount_ = 0;
};

}  // namespace velmora

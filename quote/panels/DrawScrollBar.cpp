// Owner-drawn scroll bar: layout, painting with the hold repeat, mouse handling.
#include "quote/panels/DrawScrollBar.h"

#include <algorithm>
#include <chrono>
#include <thread>

#include "quote/hub/TimeUtil.h"
#include "quote/panels/DrawUtils.h"

namespace velmora {

namespace {

// Keeps a position between two limits and shows it as a thumb between two arrow squares. Presses
// and wheel turns use the line and page steps, dragging uses SetPosition, and both report through
// Changed. A press also sets a hold flag, which Paint reads to wait and step again; release or a
// step at the limit clears it. Layout must run before the thumb is placed, because ThumbStart
// measures from the track it works out.
constexpr TColor kArrowColor = clSilver;
constexpr TColor kOutlineColor = clGray;
constexpr int kBarColor = 75;

}  // namespace

TDrawScrollBar::TDrawScrollBar(TCanvas& canvas) : TCustomDrawPanel(canvas) {
    Wait = [](int milliseconds) { std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds)); };
}

// A lower limit pulls the position down without calling OnChange. The other setters are silent
// too, so an owner may set values from its handler.
void TDrawScrollBar::SetMax(int value) {
    max_ = value;
    if (position_ > value) position_ = value;
}

void TDrawScrollBar::SetMin(int value) {
    min_ = value;
    if (position_ < value) position_ = value;
}

void TDrawScrollBar::SetPosition(int value) {
    if (value > max_) value = max_;
    if (value < min_) value = min_;
    position_ = value;
}

void TDrawScrollBar::Changed() {
    if (OnChange) OnChange(*this);
}

// At the limit the step clears its hold flag instead of reporting a change, which ends the repeat
// run by Paint.
void TDrawScrollBar::LineDown() {
    if (position_ < max_) {
        ++position_;
        Changed();
    } else {
        holdLineDown_ = false;
    }
}

void TDrawScrollBar::LineUp() {
    if (position_ > min_) {
        --position_;
        Changed();
    } else {
        holdLineUp_ = false;
    }
}

void TDrawScrollBar::PageDown() {
    if (position_ < max_) {
        // Added in 64 bits so a large page cannot overflow, then cut at the limit: 45 plus a page
        // of 10 with max_ 50 gives 50.
        position_ = static_cast<int>(std::min<long long>(static_cast<long long>(position_) + largeChange_, max_));
        Changed();
    } else {
        holdPageDown_ = false;
    }
}

void TDrawScrollBar::PageUp() {
    if (position_ > min_) {
        position_ = static_cast<int>(std::max<long long>(static_cast<long long>(position_) - largeChange_, min_));
        Changed();
    } else {
        holdPageUp_ = false;
    }
}

void TDrawScrollBar::Layout() {
    const int left = Left(), top = Top(), width = Width(), height = Height();
    if (Vertical) {
        firstArrow_ = Bounds(left, top, width, width);
        secondArrow_ = Bounds(left, top + height - width, width, width);
        // The track is the range of the thumb's leading edge, so the thumb's length comes off its
        // end. A bar 16 wide and 200 high at top 0 gets 16 to 164, then 18 to 162 after the trim
        // below.
        track_ = TRect{left, firstArrow_.Bottom, left + width, secondArrow_.Top - kThumbLength};
    } else {
        firstArrow_ = Bounds(left, top, height, height);
        secondArrow_ = Bounds(left + width - height, top, height, height);
        track_ = Bounds(firstArrow_.Right, top, secondArrow_.Left - firstArrow_.Right - kThumbLength, height);
    }
    track_.Top += 2;
    track_.Bottom -= 2;
}

// A bar shorter than its arrows and thumb has no room to move the thumb in: its track counts as
// empty, so the thumb stays at the track's start and nothing divides by the length.
int TDrawScrollBar::TrackLength() const {
    const int length = Vertical ? track_.Height() : track_.Width();
    return std::max(length, 0);
}

int TDrawScrollBar::ThumbStart() const {
    const double length = TrackLength();
    // Pixels per unit, counted from 0 and not from min_. With a track starting at 18, 144 long,
    // and max_ 50, position 25 lands at 18 + 72 = 90. A max_ of 0 must not become the divisor.
    const double scale = max_ > 0 ? length / max_ : length;
    const int start = Vertical ? track_.Top : track_.Left;
    return start + static_cast<int>(SafeRound(position_ * scale));
}

TRect TDrawScrollBar::ThumbAt(int start) const {
    if (Vertical) return Bounds(Left() + 1, start, Width() - 2, kThumbLength);
    return Bounds(start, Top() + 1, kThumbLength, Height() - 2);
}

void TDrawScrollBar::Paint() {
    TCustomDrawPanel::Paint();
    Layout();
    const TColor barColor = Color(kBarColor);
    FillSolidRect(canvas_, BoundsRect(), barColor);
    canvas_.Font.Name = QStringLiteral("宋体");
    canvas_.Font.Size = 9;
    canvas_.Font.Style = 0;
    canvas_.Pen.Width = 1;
    canvas_.Pen.Style = psSolid;
    canvas_.Pen.Mode = pmCopy;

    const auto drawArrow = [&](const TRect& square, const QString& glyph) {
        canvas_.Brush.Style = bsClear;
        TextOutAligned((square.Left + square.Right) / 2, (square.Top + square.Bottom) / 2, glyph, kArrowColor, 2, 1);
        canvas_.Pen.Color = kOutlineColor;
        canvas_.Polyline({{square.Left, square.Top}, {square.Right - 1, square.Top}, {square.Right - 1, square.Bottom - 1},
                          {square.Left, square.Bottom - 1}, {square.Left, square.Top}});
    };
    drawArrow(firstArrow_, Vertical ? QStringLiteral("▲") : QStringLiteral("<"));
    drawArrow(secondArrow_, Vertical ? QStringLiteral("▼") : QStringLiteral(">"));

    if (min_ <= position_ && position_ <= max_) {
        thumb_ = ThumbAt(ThumbStart());
        // DrawFrameRect fills with the current brush, which the arrows left clear; without a solid
        // one the thumb would have no body.
        canvas_.Brush.Style = bsSolid;
        canvas_.Brush.Color = kOutlineColor;
        DrawFrameRect(canvas_, thumb_.Left, thumb_.Top, thumb_.Right, thumb_.Bottom, kOutlineColor);
        const int l = thumb_.Left + 1, t = thumb_.Top + 1, r = thumb_.Right - 2, b = thumb_.Bottom - 2;
        canvas_.Pen.Color = kArrowColor;
        canvas_.Polyline({{l, b}, {l, t}, {r, t}});
        canvas_.Pen.Color = barColor;
        canvas_.Polyline({{r, t}, {r, b}, {l - 1, b}});
        canvas_.Brush.Style = bsClear;
    }

    // MouseDown zeroes the count, so the first eleven paints of a hold (0 to 10) just report a
    // change to bring on the next paint, and the twelfth steps. At 50 ms each, a held arrow waits
    // about 600 ms first.
    const bool repeating = repeatCount_ > kRepeatDelayPaints;
    if (holdLineDown_) {
        Wait(kLineRepeatWait);
        repeating ? LineDown() : Changed();
    }
    if (holdLineUp_) {
        Wait(kLineRepeatWait);
        repeating ? LineUp() : Changed();
    }
    // Adds 10 to each colour byte, so 0x202020 becomes 0x2A2A2A; a byte above 245 would carry into
    // the next.
    const TColor lighter = barColor + 0x0A0A0A;
    if (holdPageDown_) {
        Wait(kPageRepeatWait);
        const TRect area = Vertical ? TRect{Left(), thumb_.Bottom, Left() + Width(), secondArrow_.Top}
                                    : TRect{thumb_.Right, Top(), secondArrow_.Left, Top() + Height()};
        FillSolidRect(canvas_, TRect{area.Left + 1, area.Top + 1, area.Right - 1, area.Bottom - 1}, lighter);
        // Once the thumb's end has passed the pointer, later paints stop paging; the step below
        // still runs in this one.
        if (Vertical ? lastY_ < thumb_.Bottom : lastX_ < thumb_.Right) holdPageDown_ = false;
        repeating ? PageDown() : Changed();
    }
    if (holdPageUp_) {
        Wait(kPageRepeatWait);
        const TRect area = Vertical ? TRect{Left(), firstArrow_.Bottom, Left() + Width(), thumb_.Top}
                                    : TRect{firstArrow_.Right, Top(), thumb_.Left, Top() + Height()};
        FillSolidRect(canvas_, TRect{area.Left + 1, area.Top + 1, area.Right - 1, area.Bottom - 1}, lighter);
        if (Vertical ? thumb_.Top < lastY_ : thumb_.Left < lastX_) holdPageUp_ = false;
        repeating ? PageUp() : Changed();
    }
    // Counted after OnChange returns, so the handler should request a later repaint: a paint
    // nested inside it would see the same count.
    ++repeatCount_;
}

void TDrawScrollBar::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
    TCustomDrawPanel::MouseDown(button, shift, x, y);
    lastX_ = x;
    lastY_ = y;
    repeatCount_ = 0;
    lastPress_ = TPress::Neither;
    Layout();
    thumb_ = ThumbAt(ThumbStart());
    // track_ ends a thumb's length before the second arrow. The press area must reach the arrow,
    // or presses beyond the thumb near the end would be missed.
    TRect trackArea = track_;
    if (Vertical)
        trackArea.Bottom = secondArrow_.Top;
    else
        trackArea.Right = secondArrow_.Left;

    if (PointInRect(firstArrow_, x, y)) {
        LineUp();
        holdLineUp_ = true;
        lastPress_ = TPress::TowardsMin;
    } else if (PointInRect(secondArrow_, x, y)) {
        LineDown();
        holdLineDown_ = true;
        lastPress_ = TPress::TowardsMax;
    } else if (PointInRect(thumb_, x, y)) {
        dragging_ = true;
    } else if (PointInRect(trackArea, x, y)) {
        const int at = Vertical ? y : x;
        const int before = Vertical ? thumb_.Top : thumb_.Left;
        const int after = Vertical ? thumb_.Bottom : thumb_.Right;
        if (at < before) {
            PageUp();
            holdPageUp_ = true;
            lastPress_ = TPress::TowardsMin;
        } else if (at > after) {
            PageDown();
            holdPageDown_ = true;
            lastPress_ = TPress::TowardsMax;
        }
    }
}

void TDrawScrollBar::MouseMove(TShiftState shift, int x, int y) {
    TCustomDrawPanel::MouseMove(shift, x, y);
    if (dragging_) {
        const int length = TrackLength();
        if (max_ > 0 && length > 0) {
            // The inverse of ThumbStart: with the track at 18, 144 long, and max_ 50, a pointer at
            // 90 gives 72 / 2.88 = 25. The grip point within the thumb is not subtracted, so the
            // leading edge moves to the pointer.
            const double offset = Vertical ? y - track_.Top : x - track_.Left;
            const double value = offset / (static_cast<double>(length) / max_);
            SetPosition(static_cast<int>(std::clamp<std::int64_t>(SafeRound(value), min_, max_)));
            Changed();
        }
    } else if (PointInRect(firstArrow_, x, y) || PointInRect(secondArrow_, x, y)) {
        Cursor = crHandPoint;
    }
    // Paint compares these with the thumb to end a page repeat, so they must follow the pointer
    // during the hold.
    if (holdPageDown_ || holdPageUp_) {
        lastX_ = x;
        lastY_ = y;
    }
}

void TDrawScrollBar::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
    TCustomDrawPanel::MouseUp(button, shift, x, y);
    dragging_ = false;
    holdLineDown_ = holdLineUp_ = holdPageDown_ = holdPageUp_ = false;
}

void TDrawScrollBar::MouseWheelDown(TShiftState shift, TPoint mousePos, bool& handled) {
    TCustomDrawPanel::MouseWheelDown(shift, mousePos, handled);
    LineDown();
}

void TDrawScrollBar::MouseWheelUp(TShiftState shift, TPoint mousePos, bool& handled) {
    TCustomDrawPanel::MouseWheelUp(shift, mousePos, handled);
    LineUp();
}

}  // namespace velmora

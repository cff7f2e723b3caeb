// The scrolling bulletin line of the status line.
#pragma once

#include <QString>
#include <QTimer>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "quote/panels/Canvas.h"
#include "quote/panels/ColorTheme.h"

namespace velmora {

// The names of the hub's news headlines (UTF-8), copied under the hub's message lock.
using THeadlineSource = std::function<std::vector<std::string>()>;

// Asks the window for a repaint of the bulletin line alone; the scroll's steps repaint nothing else.
using TBulletinRepaint = std::function<void()>;

// The scrolling bulletin line of the status line: one headline at a time moves to the left by
// 4 pixels per paint; a timer asks the window for a repaint of the bulletin line alone every 80 ms,
// directly (a posted message per step would cost the idle client a turn of its loop more). When a
// headline has left the area the next one comes; after the last one the headlines are copied from
// the hub again.
// The timer runs only while there is something to see move: a text, an area with room for it and
// a window on screen (SetShown), so a hidden or minimised client is not woken for it.
class TBroadcost {
public:
    static constexpr int kStepPixels = 4;
    static constexpr int kScrollIntervalMs = 80;

    // `repaint` is called by the scroll timer.
    TBroadcost(TCanvas& canvas, TBulletinRepaint repaint, THeadlineSource headlines);
    ~TBroadcost();
    TBroadcost(const TBroadcost&) = delete;
    TBroadcost& operator=(const TBroadcost&) = delete;

    void SetBounds(const TRect& rect);
    const TRect& Bounds() const { return rect_; }
    // Shows the text from the right edge of the area.
    void SetText(const QString& text);
    // Whether the window shows the line (neither hidden nor minimised); shown from creation.
    void SetShown(bool shown);
    void Paint();
    void Reload();
    // The text alone as Paint draws it with its left edge at `x`, clipped to `clip`, on the canvas.
    void PaintText(int x, const TRect& clip);
    // What Paint does after drawing: the text a step further, or the next headline once it left.
    void Advance();

    const QString& Text() const { return text_; }
    // Where the next paint draws the text's left edge.
    int TextX() const { return x_; }
    // The text's width in the label's font, as the scroll measures it; -1 until a paint measured it.
    int TextWidth() const { return textWidth_; }
    bool ScrollTimerActive() const { return timer_.isActive(); }
    // Its timeout is the step; a receiver connected after the window's comes after the step's work.
    const QTimer& ScrollTimer() const { return timer_; }

private:
    // Starts or stops the scroll timer as the text, the area and the window allow.
    void FollowScrollState();

    TCanvas& canvas_;
    QTimer timer_;
    bool shown_ = true;
    int textWidth_ = -1;  // of text_ in the label's font, measured once per text
    int x_ = 0;
    int next_ = 0;  // index of the next headline
    std::shared_ptr<TColorTheme> theme_;
    ColorBlock colors_{};
    TRect rect_;
    std::vector<QString> items_;
    THeadlineSource headlines_;
    QString text_;
};

// The welcome text shown until headlines arrive.
QString WelcomeText();

}  // namespace velmora

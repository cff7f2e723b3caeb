// The status line: index figures, message counters and bulletin line.
#pragma once

#include <QTimer>
#include <functional>
#include <memory>

#include "common/SetwellCenter.h"
#include "platform/WindowMessages.h"
#include "quote/hub/records/QuoteRecords.h"
#include "quote/panels/Canvas.h"
#include "quote/panels/ColorTheme.h"
#include "quote/shell/Broadcost.h"

namespace velmora {

// The hub's instant-message counters as the status line shows them.
struct TMessageCounts {
    int unread = 0;
    int total = 0;
    bool operator==(const TMessageCounts&) const = default;
};

// What the status line reads of the hub besides the two index blocks the window hands it.
struct TStatusFeed {
    std::function<TMessageCounts()> messages;
    THeadlineSource headlines;
};

// Areas of the status line a click can hit.
enum TStatusArea : int {
    saNone = -1,
    saShenzhen = 0,
    saShanghai = 1,
    saBulletin = 2,
    saMessages = 3,
};

// The owner-drawn two-row status line at the bottom of the main window: the Shanghai and Shenzhen
// index summaries, the instant-message counters with their blinking light, the online mark and the
// brand, and the scrolling bulletin line. It paints on the canvas it is given; its two timers only
// ask for a repaint: the message light's `notify` (message 1124), the bulletin line's
// `repaintBulletin`.
class TStatusBar {
public:
    static constexpr int kBlinkIntervalMs = 200;
    // Narrower status lines leave out both amounts and both unchanged counts.
    static constexpr int kWideFrom = 721;
    static constexpr int kValuesWidth = 195;  // price, change and percent of an index
    static constexpr int kAmountWidth = 258;  // with the amount in 100 millions and "亿"

    TStatusBar(TCanvas& canvas, platform::WindowHandle notify, TBulletinRepaint repaintBulletin, TStatusFeed feed,
               std::shared_ptr<common::IL2SetwellCenter> config);
    ~TStatusBar();
    TStatusBar(const TStatusBar&) = delete;
    TStatusBar& operator=(const TStatusBar&) = delete;

    void SetBounds(const TRect& rect);
    // Copies of the two composite indexes' now-blocks, taken from the hub before each paint.
    void SetIndexes(const TAllIndexNowData& shanghai, const TAllIndexNowData& shenzhen);
    // `bulletin` false leaves the bulletin line out (a window of its own shows it), and its
    // scroll where it was.
    void Paint(bool online, bool bulletin = true);
    // The bulletin line alone, as Paint leaves it: what the scroll timer's repaint asks for.
    void PaintBulletin();
    // Whether a whole paint with these figures would show anything the last one did not, the
    // bulletin line aside (its own timer moves it): a periodic refresh that brought no change
    // repaints nothing.
    bool NeedsRepaint(const TAllIndexNowData& shanghai, const TAllIndexNowData& shenzhen, bool online) const;
    const TRect& BulletinBounds() const { return broadcast_.Bounds(); }

    // The area at a point of the status line (its own coordinates), and whether the hand cursor
    // shows there.
    int HitTest(int x, int y) const;
    bool IsHotSpot(int x, int y) const;

    TBroadcost& Broadcast() { return broadcast_; }
    bool BlinkTimerActive() const { return blinkTimer_.isActive(); }

private:
    int Middle() const;
    void PaintFrame();
    void PaintShanghai();
    void PaintShenzhen();
    // `room`: the pixels from x to the breadth counts that follow; what does not fit is left out.
    void PaintIndexValues(const TAllIndexNowData& data, int x, int priceY, int room);
    void PaintMessages();
    void PaintBrand();

    TCanvas& canvas_;
    std::shared_ptr<common::IL2SetwellCenter> config_;
    std::shared_ptr<TColorTheme> theme_;
    ColorBlock colors_{};
    TRect rect_;
    bool firstBounds_ = true;
    TAllIndexNowData shanghai_;
    TAllIndexNowData shenzhen_;
    bool online_ = false;
    bool painted_ = false;
    TMessageCounts paintedCounts_;
    TBroadcost broadcast_;
    // The message light's pictures, read with the first paint: the program's start draws nothing
    // of the status line before its login dialog is up.
    void LoadLightPictures();
    std::string skinFolder_;
    bool lightPicturesLoaded_ = false;
    TBitmap light_;
    TBitmap unlight_;
    QTimer blinkTimer_;
    bool lightPhase_ = false;
    TStatusFeed feed_;
    QString brandAddress_;
};

}  // namespace velmora

// The bulletin line in a window of its own over the status line.
#pragma once

#include <QImage>
#include <QPointer>
#include <QString>
#include <memory>

#include "platform/qt/ServerPictureWindow.h"
#include "quote/panels/Canvas.h"
#include "quote/panels/ColorTheme.h"

#include <QWidget>

namespace velmora {

class TStatusBar;

// The status line's bulletin line shown in a child window whose picture the X server keeps: a
// scroll step that only moves the text moves the picture there and sends the 4 columns that
// came in, so the idle program wakes once a step, for the timer (a repaint through the window's
// backing store waits for a round trip to the server). The line is painted as the status line
// would paint it (TStatusBar::PaintBulletin); another text, other colours or another size send
// the whole line. A step that only moves the text takes its new columns from a strip of the
// text drawn once, as the line draws it: it lays out no text and paints nothing.
class TBulletinSurface {
public:
    // `canvas` is the one the status line paints on. Null where such a window cannot be made (not
    // on X11): the status line shows the line then.
    static std::unique_ptr<TBulletinSurface> Create(TStatusBar& bar, TCanvas& canvas, QWidget& statusLine);
    ~TBulletinSurface();
    TBulletinSurface(const TBulletinSurface&) = delete;
    TBulletinSurface& operator=(const TBulletinSurface&) = delete;

    // The scroll timer's step: the line as its next paint draws it.
    void Step();
    // Follows the bulletin line's bounds in the status line.
    void Layout();
    // The window over the line (its container widget in the status line).
    QWidget* Container() const { return container_; }

private:
    TBulletinSurface(TStatusBar& bar, TCanvas& canvas, QWidget& statusLine);
    // Paints the line into picture_ and notes what it shows.
    void Render();
    void ShowWhole();
    // The text drawn once over the text area's background, kStripMargin columns of background on
    // either side, as the line draws it in its current colours.
    void DrawStrip();
    // The columns of picture_ from `from` on, with the text's left edge at `x` (line coordinates).
    void ComposeColumns(int from, int x);

    TStatusBar& bar_;
    TCanvas& canvas_;
    std::shared_ptr<TColorTheme> theme_;
    platform::ServerPictureWindow* window_ = nullptr;  // owned by the container
    QPointer<QWidget> container_;                      // goes with this or with the status line
    QImage picture_;
    // What the kept picture shows: the text, where it was drawn, in which colours.
    bool drawn_ = false;
    QString drawnText_;
    int drawnX_ = 0;
    ColorBlock drawnColors_{};
    // The strip, and the text and colours it shows.
    QImage strip_;
    QString stripText_;
    ColorBlock stripColors_{};
};

}  // namespace velmora

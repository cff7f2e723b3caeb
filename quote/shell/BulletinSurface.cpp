// The bulletin line in a window of its own over the status line.
#include "quote/shell/BulletinSurface.h"

#include <QGuiApplication>
#include <QPainter>
#include <QWidget>
#include <algorithm>
#include <cstring>

#include "quote/panels/DrawUtils.h"

#include "quote/shell/StatusBar.h"

namespace velmora {
namespace {

// The text's columns within the line (its label and left edge before, its right edge line after).
constexpr int kTextLeft = 61;
// Background columns on either side of the strip's text: past the text's measured width (taken in
// the larger label font) and whatever its glyphs reach beyond their advances.
constexpr int kStripMargin = 16;

}  // namespace

std::unique_ptr<TBulletinSurface> TBulletinSurface::Create(TStatusBar& bar, TCanvas& canvas, QWidget& statusLine) {
    // Its picture is painted pixel for pixel: not on a scaled screen.
    if (!platform::ServerPictureWindow::Available() || qApp->devicePixelRatio() != 1.0) return nullptr;
    return std::unique_ptr<TBulletinSurface>(new TBulletinSurface(bar, canvas, statusLine));
}

TBulletinSurface::TBulletinSurface(TStatusBar& bar, TCanvas& canvas, QWidget& statusLine)
    : bar_(bar), canvas_(canvas), theme_(TColorTheme::Create()) {
    window_ = new platform::ServerPictureWindow([this] { ShowWhole(); });
    // The embedded window is a child of the top-level window, stacked over its siblings when it is
    // made. A web page later gives the work area and the status line windows of their own (the
    // page's window needs native ancestors); made then, they would cover the line. Made now, they
    // lie under it, and later native windows come inside them.
    statusLine.winId();
    container_ = QWidget::createWindowContainer(window_, &statusLine);
    // Clicks and the pointer's shape stay the status line's.
    container_->setAttribute(Qt::WA_TransparentForMouseEvents);
    container_->setFocusPolicy(Qt::NoFocus);
    Layout();
}

TBulletinSurface::~TBulletinSurface() { delete container_.data(); }

void TBulletinSurface::Layout() {
    const auto [l, t, r, b] = bar_.BulletinBounds();
    container_->setGeometry(l, t, r - l + 1, b - t);  // its right edge line included
}

void TBulletinSurface::Render() {
    const auto [l, t, r, b] = bar_.BulletinBounds();
    const QSize size(r - l + 1, b - t);
    if (picture_.size() != size) picture_ = QImage(size, QImage::Format_RGB32);
    if (picture_.isNull()) return;
    const TBroadcost& line = bar_.Broadcast();
    drawnText_ = line.Text();
    drawnX_ = line.TextX();
    drawnColors_ = theme_->Colors();
    drawn_ = true;
    QPainter painter(&picture_);
    painter.translate(-l, -t);
    TCanvasScope scope(canvas_, painter);
    bar_.PaintBulletin();
}

void TBulletinSurface::ShowWhole() {
    Render();
    if (!picture_.isNull()) window_->Show(picture_);
}

void TBulletinSurface::DrawStrip() {
    const TBroadcost& line = bar_.Broadcast();
    const auto [l, t, r, b] = bar_.BulletinBounds();
    stripText_ = line.Text();
    stripColors_ = theme_->Colors();
    strip_ = line.TextWidth() < 0 ? QImage() : QImage(line.TextWidth() + 2 * kStripMargin, b - t, QImage::Format_RGB32);
    if (strip_.isNull()) return;
    // The text area's rows as the line paints them: its frame lines above and below, the
    // background between. The strip's column 0 is the line's column x - kStripMargin.
    const int x = line.TextX();
    const int left = x - kStripMargin, right = left + strip_.width();
    QPainter painter(&strip_);
    painter.translate(-left, -t);
    TCanvasScope scope(canvas_, painter);
    FillSolidRect(canvas_, TRect{left, t, right, b}, stripColors_[0]);
    DrawHLine(canvas_, left, t, right + 1, stripColors_[11]);
    DrawHLine(canvas_, left, b - 1, right + 1, stripColors_[11]);
    bar_.Broadcast().PaintText(x, TRect{left, t, right, b});
}

void TBulletinSurface::ComposeColumns(int from, int x) {
    const int l = bar_.BulletinBounds().Left;
    const int columns = picture_.width() - 1 - from;  // up to the right edge line
    if (columns <= 0 || strip_.height() != picture_.height()) return;
    for (int y = 0; y < picture_.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(picture_.scanLine(y));
        const auto* strip = reinterpret_cast<const QRgb*>(strip_.constScanLine(y));
        for (int p = from; p < from + columns; ++p) {
            // Past the strip's ends the text area shows its background, as the strip's margins do.
            const int s = l + p - x + kStripMargin;
            row[p] = strip[s >= 0 && s < strip_.width() ? s : 0];
        }
    }
}

void TBulletinSurface::Step() {
    TBroadcost& line = bar_.Broadcast();
    const auto [l, t, r, b] = bar_.BulletinBounds();
    // The same text in the same colours, a step further: the kept picture moves and only the
    // columns that came in are sent.
    const bool moved = drawn_ && picture_.size() == QSize(r - l + 1, b - t) && window_->Holds(picture_.size()) &&
                       line.Text() == drawnText_ && drawnX_ - line.TextX() == TBroadcost::kStepPixels &&
                       theme_->Colors() == drawnColors_;
    if (!moved) {
        ShowWhole();
        return;
    }
    const int x = line.TextX();
    if (strip_.isNull() || stripText_ != line.Text() || stripColors_ != drawnColors_ ||
        strip_.height() != picture_.height()) {
        DrawStrip();
        if (strip_.isNull()) {
            ShowWhole();
            return;
        }
    }
    // The text area moves left in the picture; the columns that came in are the strip's.
    const int step = TBroadcost::kStepPixels;
    const int end = picture_.width() - 1;  // the right edge line stays
    const int kept = std::max(0, end - kTextLeft - step);
    for (int y = 0; y < picture_.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(picture_.scanLine(y));
        std::memmove(row + kTextLeft, row + kTextLeft + step, sizeof(QRgb) * static_cast<std::size_t>(kept));
    }
    ComposeColumns(kTextLeft + kept, x);
    drawnX_ = x;
    line.Advance();
    const QRect text(kTextLeft, 0, end - kTextLeft, picture_.height());
    if (!window_->Scroll(text, -step, picture_)) window_->Show(picture_);
}

}  // namespace velmora

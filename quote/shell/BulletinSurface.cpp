// The bulletin line in a window of its own over the status line.
#include "quote/shell/BulletinSurface.h"

#include <QGuiApplication>
#include <QPainter>
#include <QWidget>

#include "quote/shell/StatusBar.h"

namespace velmora {
namespace {

// The text's columns within the line (its label and left edge before, its right edge line after).
constexpr int kTextLeft = 61;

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

void TBulletinSurface::Step() {
    const TBroadcost& line = bar_.Broadcast();
    // The same text in the same colours, a step further: the kept picture moves and only the
    // columns that came in are sent.
    const bool moved = drawn_ && window_->Holds(picture_.size()) && line.Text() == drawnText_ &&
                       drawnX_ - line.TextX() == TBroadcost::kStepPixels && theme_->Colors() == drawnColors_;
    if (!moved) {
        ShowWhole();
        return;
    }
    const QSize before = picture_.size();
    Render();
    const QRect text(kTextLeft, 0, picture_.width() - 1 - kTextLeft, picture_.height());
    if (picture_.size() != before || !window_->Scroll(text, -TBroadcost::kStepPixels, picture_)) window_->Show(picture_);
}

}  // namespace velmora

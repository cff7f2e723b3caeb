// A child window whose picture the X server keeps.
#include "platform/qt/ServerPictureWindow.h"

#include <xcb/xcb.h>

#include <QExposeEvent>
#include <QGuiApplication>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace platform {
namespace {

// Keeps a copy of a picture in a server-side pixmap and repaints the window from it, so that an
// expose or a sideways scroll needs few or no pixels sent again. Prepare() makes the pixmap and
// its graphics context, Send() uploads pixels into it, and Present() copies it to the window and
// flushes; Show() runs the three in that order. Scroll() shifts what the pixmap already holds and
// uploads only the uncovered strip. All of them share pixmap_, gc_, pixmapSize_ and depth_.
xcb_connection_t* Connection() {
    auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    auto* x11 = app ? app->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

// The server's format for pictures of `depth` bits, when it is 32 bits a pixel without padding.
bool Matches32BitPixels(xcb_connection_t* c, std::uint8_t depth) {
    const xcb_setup_t* setup = xcb_get_setup(c);
    // Send() copies pixel bytes as they lie in memory, so the server has to read them in this
    // order.
    if (setup->image_byte_order != XCB_IMAGE_ORDER_LSB_FIRST) return false;
    for (auto it = xcb_setup_pixmap_formats_iterator(setup); it.rem; xcb_format_next(&it))
        if (it.data->depth == depth) return it.data->bits_per_pixel == 32 && it.data->scanline_pad == 32;
    return false;
}

}  // namespace

bool ServerPictureWindow::Available() {
    xcb_connection_t* c = Connection();
    if (!c || xcb_connection_has_error(c)) return false;
    // Looks at the first screen's root depth only; Prepare() tests the depth the window really
    // has.
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    return screen && Matches32BitPixels(c, screen->root_depth);
}

ServerPictureWindow::ServerPictureWindow(std::function<void()> exposed) : exposed_(std::move(exposed)) {
    setSurfaceType(QSurface::RasterSurface);
    setFlags(Qt::FramelessWindowHint | Qt::WindowTransparentForInput | Qt::WindowDoesNotAcceptFocus);
}

ServerPictureWindow::~ServerPictureWindow() { Release(); }

void ServerPictureWindow::Release() {
    // Without an application object there is no connection: the ids are then only forgotten.
    xcb_connection_t* c = Connection();
    if (c && pixmap_) xcb_free_pixmap(c, pixmap_);
    if (c && gc_) xcb_free_gc(c, gc_);
    pixmap_ = gc_ = 0;
    pixmapSize_ = {};
}

bool ServerPictureWindow::Prepare(const QSize& size) {
    // A pixmap of the right size is kept with its content; any other is freed before a new one is
    // made.
    if (Holds(size)) return true;
    Release();
    xcb_connection_t* c = Connection();
    if (!c || size.isEmpty()) return false;
    const auto window = static_cast<xcb_window_t>(winId());
    if (depth_ == 0) {
        // Once: the depth Qt gave the window, which the pixmap must share to be copied into it.
        std::unique_ptr<xcb_get_geometry_reply_t, decltype(&std::free)> geometry(
            xcb_get_geometry_reply(c, xcb_get_geometry(c, window), nullptr), &std::free);
        if (!geometry || !Matches32BitPixels(c, geometry->depth)) return false;
        depth_ = geometry->depth;
    }
    pixmap_ = xcb_generate_id(c);
    // A new pixmap's content is undefined until Send() has filled it, so a true result does not
    // yet mean there is something to present.
    xcb_create_pixmap(c, depth_, pixmap_, window, static_cast<std::uint16_t>(size.width()),
                      static_cast<std::uint16_t>(size.height()));
    gc_ = xcb_generate_id(c);
    // No exposure events for the copies: the pixmap is always whole.
    const std::uint32_t noExposures = 0;
    xcb_create_gc(c, gc_, pixmap_, XCB_GC_GRAPHICS_EXPOSURES, &noExposures);
    pixmapSize_ = size;
    return true;
}

void ServerPictureWindow::Send(const QImage& picture, const QRect& part) {
    xcb_connection_t* c = Connection();
    // Clipped to the picture, since the row copies below read straight from its memory.
    const QRect rect = part & picture.rect();
    if (!c || rect.isEmpty()) return;
    const QImage pixels = picture.format() == QImage::Format_RGB32 ? picture : picture.convertToFormat(QImage::Format_RGB32);
    const std::size_t rowBytes = static_cast<std::size_t>(rect.width()) * 4;
    // Within the largest request the server takes (in 4-byte units; a put request's head is 24 bytes).
    const std::size_t limit = static_cast<std::size_t>(xcb_get_maximum_request_length(c)) * 4 - 24;
    // With a maximum of 65535 units the limit is 262116 bytes; a part 1000 pixels wide has 4000
    // bytes a row, so 65 rows fit and 200 rows go as 65, 65, 65 and 5. At least 1, so that the
    // loop always advances.
    const int rowsPerRequest = std::max(1, static_cast<int>(limit / rowBytes));
    std::vector<std::uint8_t> buffer;
    for (int y = rect.top(); y <= rect.bottom(); y += rowsPerRequest) {
        const int rows = std::min(rowsPerRequest, rect.bottom() + 1 - y);
        buffer.resize(rowBytes * static_cast<std::size_t>(rows));
        // Rows are packed without gaps, because the request carries just the part's width while an
        // image line spans the whole picture.
        for (int row = 0; row < rows; ++row)
            std::memcpy(buffer.data() + rowBytes * static_cast<std::size_t>(row), pixels.constScanLine(y + row) + rect.left() * 4,
                        rowBytes);
        xcb_put_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, pixmap_, gc_, static_cast<std::uint16_t>(rect.width()),
                      static_cast<std::uint16_t>(rows), static_cast<std::int16_t>(rect.left()), static_cast<std::int16_t>(y), 0,
                      depth_, static_cast<std::uint32_t>(buffer.size()), buffer.data());
    }
}

void ServerPictureWindow::Present(const QRect& part) {
    xcb_connection_t* c = Connection();
    const QRect rect = part & QRect(QPoint(0, 0), pixmapSize_);
    if (!c || !pixmap_ || rect.isEmpty()) return;
    const auto x = static_cast<std::int16_t>(rect.left()), y = static_cast<std::int16_t>(rect.top());
    xcb_copy_area(c, pixmap_, static_cast<xcb_window_t>(winId()), gc_, x, y, x, y, static_cast<std::uint16_t>(rect.width()),
                  static_cast<std::uint16_t>(rect.height()));
    // xcb only queues requests; this also sends off the uploads that Send() left in the queue.
    xcb_flush(c);
}

void ServerPictureWindow::Show(const QImage& picture) {
    if (!Prepare(picture.size())) return;
    Send(picture, picture.rect());
    Present(picture.rect());
}

bool ServerPictureWindow::Scroll(const QRect& area, int dx, const QImage& picture) {
    // False means nothing was done because the pixmap has another size, and the picture has to go
    // through Show(); an empty area counts as done.
    if (!Holds(picture.size())) return false;
    xcb_connection_t* c = Connection();
    const QRect moved = area & picture.rect();
    if (!c || moved.isEmpty()) return true;
    if (std::abs(dx) < moved.width()) {
        // For columns 0 to 99 and dx = -10 the target is 0 to 89, copied from 10 to 99, and
        // columns 90 to 99 are uploaded. The copy comes first: otherwise it would shift the fresh
        // strip as well.
        const QRect target = moved.translated(dx, 0) & moved;
        xcb_copy_area(c, pixmap_, pixmap_, gc_, static_cast<std::int16_t>(target.left() - dx),
                      static_cast<std::int16_t>(target.top()), static_cast<std::int16_t>(target.left()),
                      static_cast<std::int16_t>(target.top()), static_cast<std::uint16_t>(target.width()),
                      static_cast<std::uint16_t>(target.height()));
        // The shift is purely horizontal, so what is left is one rectangle and its bounding box
        // adds nothing; with dx = 0 it is empty and Send() returns at once.
        Send(picture, QRegion(moved).subtracted(target).boundingRect());
    } else {
        // Shifted by its full width or more, the area keeps no column that could be reused.
        Send(picture, moved);
    }
    Present(moved);
    return true;
}

void ServerPictureWindow::exposeEvent(QExposeEvent*) {
    // Qt also sends this event when the window stops being exposed.
    if (!isExposed()) return;
    // Before the first picture, or after a resize, the pixmap does not fit the window, and the
    // callback is called instead if one was given.
    if (pixmap_ && pixmapSize_ == size()) {
        Present(QRect(QPoint(0, 0), pixmapSize_));
    } else if (exposed_) {
        exposed_();
    }
}

}  // namespace platform

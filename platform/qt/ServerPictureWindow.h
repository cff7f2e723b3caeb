// A child window whose picture the X server keeps.
#pragma once

#include <QImage>
#include <QWindow>
#include <cstdint>
#include <functional>

namespace platform {

// A child window whose picture lives in a pixmap of the X server: a part of it moves there by a
// server-side copy and only the pixels that are new are sent, with no reply to wait for. Qt's
// shared-memory backing store waits for a round trip to the server before it repaints a part it
// has just shown (the server may still be reading it), which wakes the program and Qt's X event
// thread at every small animation step; this window costs one small request per step.
// Mouse and keys pass through it to the window below. Only where the application runs on X11
// with a 32-bit little-endian picture format (Available()); elsewhere nothing is made.
class ServerPictureWindow : public QWindow {
public:
    // Whether such windows can be made: the Qt xcb platform with a picture format that matches
    // QImage::Format_RGB32.
    static bool Available();

    // `exposed` is asked for the whole picture (Show) when the window is shown with no picture
    // of its size kept.
    explicit ServerPictureWindow(std::function<void()> exposed);
    ~ServerPictureWindow() override;
    ServerPictureWindow(const ServerPictureWindow&) = delete;
    ServerPictureWindow& operator=(const ServerPictureWindow&) = delete;

    // Sends the whole picture (Format_RGB32, the window's size) and shows it.
    void Show(const QImage& picture);
    // Moves `area` of the kept picture by `dx` pixels (negative: to the left), sends the columns
    // of `picture` the move left uncovered inside `area` and shows the area. False (nothing done)
    // when no picture of this size is kept: Show the whole one then.
    bool Scroll(const QRect& area, int dx, const QImage& picture);
    // Whether a picture of `size` is kept.
    bool Holds(const QSize& size) const { return pixmap_ != 0 && size == pixmapSize_; }

protected:
    void exposeEvent(QExposeEvent* event) override;

private:
    void Release();
    bool Prepare(const QSize& size);
    void Send(const QImage& picture, const QRect& part);
    void Present(const QRect& part);

    std::function<void()> exposed_;
    std::uint32_t pixmap_ = 0;
    std::uint32_t gc_ = 0;
    std::uint8_t depth_ = 0;
    QSize pixmapSize_;
};

}  // namespace platform

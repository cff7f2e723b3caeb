// Keys and clicks as a person sends them: a private X display with a window manager for the test
// program's application, and keyboard and mouse input sent to the display through XTest.
#pragma once

#include <sys/types.h>

#include <QPoint>
#include <QString>
#include <Qt>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class QObject;
class QWidget;

namespace xtest {

class PrivateXServer;

// Xvfb on a display number of its own with a window manager (openbox), which places the windows
// and gives the focus as on a desktop. Start it before the application object: it points the
// process at the display (DISPLAY) and at Qt's X11 platform. Both programs stop with the object.
class TPrivateDesktop {
public:
    TPrivateDesktop();
    ~TPrivateDesktop();
    // Empty when the display and its window manager run, else what failed.
    std::string Start(const std::string& screen = "1280x1024x24");
    const std::string& Display() const { return display_; }

private:
    std::unique_ptr<PrivateXServer> server_;
    pid_t manager_ = 0;
    std::string display_;
};

// The keyboard and the mouse of the display: each key and button is pressed and released through
// XTest, the server sends the events to the window that has the focus (or lies under the pointer),
// and every call returns once the application's windows got them all (false when they did not
// come, e.g. because no window of the application has the focus). Runs the event loop meanwhile.
class TXInput {
public:
    explicit TXInput(const std::string& display);
    ~TXInput();
    TXInput(const TXInput&) = delete;
    TXInput& operator=(const TXInput&) = delete;

    bool Connected() const;
    // Types the text key by key, with Shift where a character needs it (the printable ASCII
    // characters of the keyboard).
    bool Type(std::string_view text);
    // Presses and releases one key, with the modifiers held meanwhile.
    bool Press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    // Moves the pointer to the widget's point (its centre by default) once its window is shown on
    // the screen, and clicks, or double-clicks. A click comes as a person's next click does: after
    // the double-click interval since the last one, so that it never ends a double-click.
    bool Click(const QWidget& widget, std::optional<QPoint> at = std::nullopt, Qt::MouseButton button = Qt::LeftButton);
    bool DoubleClick(const QWidget& widget, std::optional<QPoint> at = std::nullopt);
    // Moves the pointer there without a click; the move reaches the program later.
    bool Hover(const QWidget& widget, std::optional<QPoint> at = std::nullopt);
    // Destroys the window's X window from this connection, as another program may (a tool that
    // closes windows by their id); returns once the server has done it. False when the window has
    // none.
    bool DestroyWindow(const QWidget& window);
    // The windows the window manager manages, from the bottom to the top of its stacking order
    // (_NET_CLIENT_LIST_STACKING); empty when it tells none.
    std::vector<std::uint32_t> ClientStacking() const;
    // Why the last call failed.
    const QString& Failure() const { return failure_; }

private:
    struct Keyboard;
    class DeliveryCounter;
    bool FakeKey(std::uint32_t keysym, bool press);
    bool FakeButton(int button, bool press);
    bool MovePointer(const QWidget& widget, std::optional<QPoint> at);
    // Whether the window's point `local` is shown at `placed`, where the program put it, and the
    // pointer, moved there, lies over the window (or a window inside it) and over nothing in front;
    // else `where` tells what the pointer met.
    bool PointerOver(std::uint32_t window, QPoint local, QPoint placed, QString& where);
    // Waits until the server handled what was sent and runs the event loop until every key and
    // button event sent reached the application's windows.
    bool Deliver();

    struct Connection;
    std::unique_ptr<Connection> connection_;
    std::unique_ptr<Keyboard> keyboard_;
    std::unique_ptr<DeliveryCounter> counter_;
    int sent_ = 0;  // key and button events sent since the last delivery
    std::int64_t lastClickMs_ = -1;  // when the last click was delivered (QElapsedTimer's clock)
    QString failure_;
};

}  // namespace xtest

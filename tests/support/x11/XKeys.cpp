// A private desktop and XTest input for the tests that type and click as a person does.
#include "support/x11/XKeys.h"

#include <X11/keysym.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QGuiApplication>
#include <QStringList>
#include <QStyleHints>
#include <QTest>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <thread>
#include <vector>

#include "support/x11/PrivateXServer.h"
#include "support/EventWait.h"

namespace xtest {
namespace {

using namespace std::chrono_literals;

// A loaded machine runs several test programs with their servers at once.
constexpr int kDeliveryLimitMs = 20000;
// How long Start keeps asking ManagerRuns before it gives the window manager up.
constexpr auto kManagerStartLimit = 20s;

// XCB hands out replies allocated with malloc, and the caller has to free them.
template <typename Reply>
using ReplyPtr = std::unique_ptr<Reply, decltype(&std::free)>;

// Whether a window manager runs on the display: it announces itself on the root window.
bool ManagerRuns(xcb_connection_t* connection, xcb_window_t root) {
    static constexpr char kName[] = "_NET_SUPPORTING_WM_CHECK";
    // The 1 asks for an existing atom only: when no client has ever named it, the reply holds
    // XCB_NONE and there is no manager. The length leaves out the closing zero byte.
    ReplyPtr<xcb_intern_atom_reply_t> atom(
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 1, sizeof kName - 1, kName), nullptr), &std::free);
    if (!atom || atom->atom == XCB_NONE) return false;
    ReplyPtr<xcb_get_property_reply_t> property(
        xcb_get_property_reply(connection,
                               xcb_get_property(connection, 0, root, atom->atom, XCB_ATOM_WINDOW, 0, 1), nullptr),
        &std::free);
    return property && xcb_get_property_value_length(property.get()) > 0;
}

// The keysym of a Qt key that is no letter or digit.
std::optional<std::uint32_t> NamedKeysym(Qt::Key key) {
    static constexpr std::pair<Qt::Key, std::uint32_t> kNamed[] = {
        {Qt::Key_Return, XK_Return},  {Qt::Key_Enter, XK_KP_Enter}, {Qt::Key_Escape, XK_Escape},
        {Qt::Key_Tab, XK_Tab},        {Qt::Key_Backspace, XK_BackSpace}, {Qt::Key_Delete, XK_Delete},
        {Qt::Key_Space, XK_space},    {Qt::Key_Home, XK_Home},      {Qt::Key_End, XK_End},
        {Qt::Key_Left, XK_Left},      {Qt::Key_Up, XK_Up},          {Qt::Key_Right, XK_Right},
        {Qt::Key_Down, XK_Down},      {Qt::Key_PageUp, XK_Prior},   {Qt::Key_PageDown, XK_Next},
        {Qt::Key_Insert, XK_Insert},  {Qt::Key_Minus, XK_minus},    {Qt::Key_Period, XK_period},
        {Qt::Key_Plus, XK_KP_Add},    {Qt::Key_Shift, XK_Shift_L},  {Qt::Key_Control, XK_Control_L},
        {Qt::Key_Alt, XK_Alt_L},
    };
    // Letters map to the lower-case keysyms: Qt::Key_C gives XK_a + 2, which is XK_c. A capital
    // comes from Qt::ShiftModifier in Press, not from here.
    if (key >= Qt::Key_A && key <= Qt::Key_Z) return XK_a + (key - Qt::Key_A);
    if (key >= Qt::Key_0 && key <= Qt::Key_9) return XK_0 + (key - Qt::Key_0);
    if (key >= Qt::Key_F1 && key <= Qt::Key_F12) return XK_F1 + (key - Qt::Key_F1);
    for (const auto& [qtKey, keysym] : kNamed)
        if (qtKey == key) return keysym;
    return std::nullopt;
}

}  // namespace

// --- The desktop ---------------------------------------------------------------------------------

TPrivateDesktop::TPrivateDesktop() = default;

// The window manager is a client of the server, so it is ended and reaped before the server goes.
TPrivateDesktop::~TPrivateDesktop() {
    if (manager_ > 0) {
        ::kill(manager_, SIGTERM);
        ::waitpid(manager_, nullptr, 0);
    }
    server_.reset();
}

// Returns an empty string on success, else the reason for the failure. It sets DISPLAY and
// QT_QPA_PLATFORM for the whole process, so it has to run before the QGuiApplication is made,
// which reads them. The window manager finds the display through the same environment.
std::string TPrivateDesktop::Start(const std::string& screen) {
    const std::optional<std::string> xvfb = FindProgram("Xvfb");
    if (!xvfb) return "Xvfb is not installed (scripts/install-deps.sh installs it)";
    const std::optional<std::string> openbox = FindProgram("openbox");
    if (!openbox) return "openbox is not installed (scripts/install-deps.sh installs it)";
    server_ = std::make_unique<PrivateXServer>();
    display_ = server_->Start(*xvfb, screen);
    if (display_.empty()) return "Xvfb did not start";
    ::setenv("DISPLAY", display_.c_str(), 1);
    ::setenv("QT_QPA_PLATFORM", "xcb", 1);

    // The window manager on the display, its output discarded; no session manager to talk to.
    const char* argv[] = {openbox->c_str(), "--sm-disable", nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    const bool spawned =
        ::posix_spawn(&manager_, openbox->c_str(), &actions, nullptr, const_cast<char**>(argv), environ) == 0;
    posix_spawn_file_actions_destroy(&actions);
    if (!spawned) return "openbox did not start";
    xcb_connection_t* connection = xcb_connect(display_.c_str(), nullptr);
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    bool runs = false;
    // A spawned process is not yet a working manager, so this asks every 20 ms until the root
    // window carries the announcement. It asks at least once, whatever the time.
    for (const auto limit = std::chrono::steady_clock::now() + kManagerStartLimit;
         !(runs = ManagerRuns(connection, root)) && std::chrono::steady_clock::now() < limit;) {
        std::this_thread::sleep_for(20ms);
    }
    xcb_disconnect(connection);
    return runs ? std::string() : "openbox did not take over the display";
}

// --- Input -----------------------------------------------------------------------------------------

struct TXInput::Connection {
    xcb_connection_t* handle = nullptr;
    xcb_window_t root = XCB_NONE;
};

// The server's keyboard map: the key and the level (1: with Shift) that give a keysym.
struct TXInput::Keyboard {
    // Laid out key by key, perKeycode entries for each: entry i belongs to key code first + i /
    // perKeycode at level i % perKeycode. With first 8 and perKeycode 7, entry 22 is key code 11
    // at level 1, so it needs Shift.
    std::vector<xcb_keysym_t> keysyms;
    int perKeycode = 0;
    xcb_keycode_t first = 0;

    struct Place {
        xcb_keycode_t keycode = 0;
        bool shifted = false;
    };
    // Searches all keys at level 0 before level 1, so a key that gives the keysym without Shift is
    // preferred. Levels above 1 are ignored. Key code 0 means not found, as X key codes begin at
    // 8; an empty map gives the same.
    Place Find(xcb_keysym_t keysym) const {
        for (int level = 0; level < std::min(perKeycode, 2); ++level)
            for (std::size_t i = static_cast<std::size_t>(level); i < keysyms.size(); i += static_cast<std::size_t>(perKeycode))
                if (keysyms[i] == keysym)
                    return {static_cast<xcb_keycode_t>(first + i / static_cast<std::size_t>(perKeycode)), level == 1};
        return {};
    }
};

// Counts the key and button events the application's windows receive from the server: each is
// delivered to its window once, before the window hands it to a widget.
class TXInput::DeliveryCounter : public QObject {
public:
    // A filter on the application object sees the events of all objects in the main thread. The
    // application must therefore exist before a TXInput is made.
    DeliveryCounter() { QCoreApplication::instance()->installEventFilter(this); }
    ~DeliveryCounter() override {
        // The application may already be gone when the counter is destroyed.
        if (QCoreApplication* app = QCoreApplication::instance()) app->removeEventFilter(this);
    }
    int Count() const { return count_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
            case QEvent::KeyPress:
            case QEvent::KeyRelease:
            case QEvent::MouseButtonPress:
            case QEvent::MouseButtonRelease:
                // Qt passes a press from the QWindow on to widgets; counting windows alone keeps
                // it at one. Spontaneous events come from the window system, so events the program
                // makes up itself do not count.
                if (watched->isWindowType() && event->spontaneous()) ++count_;
                break;
            default: break;
        }
        // False lets the event go on to its receiver: the counter watches and takes nothing away.
        return false;
    }

private:
    int count_ = 0;
};

// Opens a connection of its own, apart from Qt's, so that input reaches the program through the
// server. When connecting fails or the keyboard map does not come, the map stays empty and key
// lookups fail; Connected tells the first case.
TXInput::TXInput(const std::string& display)
    : connection_(std::make_unique<Connection>()), keyboard_(std::make_unique<Keyboard>()),
      counter_(std::make_unique<DeliveryCounter>()) {
    connection_->handle = xcb_connect(display.c_str(), nullptr);
    if (!Connected()) return;
    const xcb_setup_t* setup = xcb_get_setup(connection_->handle);
    connection_->root = xcb_setup_roots_iterator(setup).data->root;
    keyboard_->first = setup->min_keycode;
    // Both ends are included: key codes 8 to 255 make 248.
    const int count = setup->max_keycode - setup->min_keycode + 1;
    ReplyPtr<xcb_get_keyboard_mapping_reply_t> map(
        xcb_get_keyboard_mapping_reply(connection_->handle,
                                       xcb_get_keyboard_mapping(connection_->handle, setup->min_keycode,
                                                                static_cast<std::uint8_t>(count)),
                                       nullptr),
        &std::free);
    if (!map) return;
    keyboard_->perKeycode = map->keysyms_per_keycode;
    const xcb_keysym_t* keysyms = xcb_get_keyboard_mapping_keysyms(map.get());
    keyboard_->keysyms.assign(keysyms, keysyms + xcb_get_keyboard_mapping_keysyms_length(map.get()));
}

TXInput::~TXInput() {
    // xcb_connect returns an object even when it fails, and that too is released by
    // xcb_disconnect.
    if (connection_->handle) xcb_disconnect(connection_->handle);
}

bool TXInput::Connected() const { return connection_->handle && !xcb_connection_has_error(connection_->handle); }

// Queues one press or release and counts it in sent_ for the next Deliver. It presses the key
// alone: when the keysym lies on the shifted level, the caller has to hold Shift around it, as
// Type does.
bool TXInput::FakeKey(std::uint32_t keysym, bool press) {
    const Keyboard::Place place = keyboard_->Find(keysym);
    if (place.keycode == 0) {
        failure_ = QStringLiteral("no key of the keyboard gives keysym 0x%1").arg(keysym, 0, 16);
        return false;
    }
    xcb_test_fake_input(connection_->handle, press ? XCB_KEY_PRESS : XCB_KEY_RELEASE, place.keycode, XCB_CURRENT_TIME,
                        XCB_NONE, 0, 0, 0);
    ++sent_;
    return true;
}

// The event goes to whatever lies under the pointer, so MovePointer has to succeed first. Buttons
// carry X numbers: 1 left, 2 middle, 3 right.
bool TXInput::FakeButton(int button, bool press) {
    xcb_test_fake_input(connection_->handle, press ? XCB_BUTTON_PRESS : XCB_BUTTON_RELEASE,
                        static_cast<std::uint8_t>(button), XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    ++sent_;
    return true;
}

// Each character is sent and delivered before the next. An 'A' found on the shifted level makes
// four events: Shift down, key down, key up, Shift up. On failure the characters before the
// failing one have already been typed.
bool TXInput::Type(std::string_view text) {
    for (char c : text) {
        // The keysyms of printable ASCII characters are their codes.
        const auto keysym = static_cast<std::uint32_t>(static_cast<unsigned char>(c));
        const Keyboard::Place place = keyboard_->Find(keysym);
        if (c < 0x20 || c > 0x7E || place.keycode == 0) {
            failure_ = QStringLiteral("no key types '%1'").arg(QLatin1Char(c));
            return false;
        }
        if (place.shifted) FakeKey(XK_Shift_L, true);
        FakeKey(keysym, true);
        FakeKey(keysym, false);
        if (place.shifted) FakeKey(XK_Shift_L, false);
        // Key by key, as fast as a person types at most: each lands before the next is pressed.
        if (!Deliver()) return false;
    }
    return true;
}

bool TXInput::Press(Qt::Key key, Qt::KeyboardModifiers modifiers) {
    const std::optional<std::uint32_t> keysym = NamedKeysym(key);
    if (!keysym) {
        failure_ = QStringLiteral("no keysym for Qt key 0x%1").arg(static_cast<int>(key), 0, 16);
        return false;
    }
    // Modifiers go down in this order and come up in reverse, around the key. Control with C makes
    // four events, which the one Deliver at the end awaits together.
    std::vector<std::uint32_t> held;
    if (modifiers & Qt::ControlModifier) held.push_back(XK_Control_L);
    if (modifiers & Qt::ShiftModifier) held.push_back(XK_Shift_L);
    if (modifiers & Qt::AltModifier) held.push_back(XK_Alt_L);
    bool sent = true;
    for (std::uint32_t m : held) sent = sent && FakeKey(m, true);
    sent = sent && FakeKey(*keysym, true) && FakeKey(*keysym, false);
    for (auto m = held.rbegin(); m != held.rend(); ++m) sent = sent && FakeKey(*m, false);
    return sent && Deliver();
}

// Succeeds once the server itself reports the pointer over the widget's top-level window. It looks
// at X windows, so another widget covering this one inside the same window goes unnoticed.
bool TXInput::MovePointer(const QWidget& widget, std::optional<QPoint> at) {
    QWidget* window = widget.window();
    if (!widget.isVisible() || !QTest::qWaitForWindowExposed(window)) {
        failure_ = QStringLiteral("the window of %1 is not on the screen").arg(widget.objectName());
        return false;
    }
    // A window just shown is moved into place by the window manager, which then gives it the
    // focus: clicked before, the click could miss it.
    if (!window->isActiveWindow()) static_cast<void>(QTest::qWaitForWindowActive(window, 2000));
    // The point is given in the widget's coordinates, its centre by default, and is turned into
    // the top-level window's, whose X window is compared below.
    const QPoint local = widget.mapTo(window, at.value_or(widget.rect().center()));
    const auto id = static_cast<xcb_window_t>(window->windowHandle()->winId());
    // The program's moves and closings reach the screen through the window manager, which may lag
    // behind on a loaded machine: a window still on its way, or the empty frame of one just
    // closed, would take the click. A person clicks where the window is seen and stays.
    QString where;
    if (testsupport::ProcessEventsUntil([&] { return PointerOver(id, local, window->mapToGlobal(local), where); },
                                        kDeliveryLimitMs))
        return true;
    failure_ = QStringLiteral("the pointer did not come over the window of %1: %2").arg(widget.objectName(), where);
    return false;
}

// One attempt, repeated by MovePointer until it holds. The server's position of the point must
// equal the one Qt computes, which takes Qt's coordinates for X pixels, so a scale factor of 1.
// Then the pointer is moved and the windows under it are walked. On failure `where` says what was
// found, for the message.
bool TXInput::PointerOver(std::uint32_t window, QPoint local, QPoint placed, QString& where) {
    xcb_connection_t* c = connection_->handle;
    ReplyPtr<xcb_translate_coordinates_reply_t> shown(
        xcb_translate_coordinates_reply(c,
                                        xcb_translate_coordinates(c, window, connection_->root,
                                                                  static_cast<std::int16_t>(local.x()),
                                                                  static_cast<std::int16_t>(local.y())),
                                        nullptr),
        &std::free);
    if (!shown) {
        where = QStringLiteral("the window is gone from the display");
        return false;
    }
    const QPoint global(shown->dst_x, shown->dst_y);
    // With the program at 110,80 and the server still showing 100,80, the move is under way and
    // the pointer is left alone.
    if (global != placed) {
        where = QStringLiteral("the point is at %1,%2 on the screen, the program put it at %3,%4")
                    .arg(global.x()).arg(global.y()).arg(placed.x()).arg(placed.y());
        return false;
    }
    // Detail 0 means absolute coordinates. The server handles one connection's requests in order,
    // so the queries below see the pointer already moved.
    xcb_test_fake_input(c, XCB_MOTION_NOTIFY, 0, XCB_CURRENT_TIME, connection_->root,
                        static_cast<std::int16_t>(global.x()), static_cast<std::int16_t>(global.y()), 0);
    // From the root down through the windows under the pointer to the innermost one.
    QStringList path;
    // Each reply names the child under the pointer, so the walk goes from the root through a
    // manager's frame to the client window. A window lying on top leads the walk down another
    // branch, and `path` shows which.
    for (xcb_window_t under = connection_->root; under != XCB_NONE;) {
        ReplyPtr<xcb_query_pointer_reply_t> pointer(xcb_query_pointer_reply(c, xcb_query_pointer(c, under), nullptr),
                                                    &std::free);
        // No reply means that the window vanished between two steps.
        if (!pointer) break;
        if (under == window) return true;
        path << QStringLiteral("0x%1").arg(under, 0, 16);
        under = pointer->child;
    }
    where = QStringLiteral("at %1,%2 the pointer is over %3, not over 0x%4")
                .arg(global.x()).arg(global.y()).arg(path.join(QStringLiteral(" > "))).arg(window, 0, 16);
    return false;
}

namespace {
// Milliseconds since the first call, so 0 is a valid time; Click takes a negative lastClickMs_ for
// no click yet.
std::int64_t NowMs() {
    static QElapsedTimer clock;
    if (!clock.isValid()) clock.start();
    return clock.elapsed();
}
}  // namespace

bool TXInput::Click(const QWidget& widget, std::optional<QPoint> at, Qt::MouseButton button) {
    const int number = button == Qt::RightButton ? 3 : button == Qt::MiddleButton ? 2 : 1;
    // Two clicks closer than the double-click interval are a double-click to the application.
    if (lastClickMs_ >= 0) {
        // The 50 ms are a margin: with an interval of 400 ms the next click waits until 450 ms
        // after the last. Events are processed meanwhile, so the program keeps running.
        const std::int64_t interval = QGuiApplication::styleHints()->mouseDoubleClickInterval() + 50;
        while (NowMs() - lastClickMs_ < interval) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    // The chain stops at the first failure: no button is pressed unless the pointer is over the
    // window.
    const bool delivered = MovePointer(widget, at) && FakeButton(number, true) && FakeButton(number, false) && Deliver();
    // Set after a failure too, as the press may have gone out all the same.
    lastClickMs_ = NowMs();
    return delivered;
}

// All four button events go out before the one Deliver; waiting between the clicks could stretch
// them beyond the double-click interval.
bool TXInput::DoubleClick(const QWidget& widget, std::optional<QPoint> at) {
    const bool delivered = MovePointer(widget, at) && FakeButton(1, true) && FakeButton(1, false) &&
                           FakeButton(1, true) && FakeButton(1, false) && Deliver();
    lastClickMs_ = NowMs();
    return delivered;
}

// Pointer motion is not among the events counted, so there is no Deliver. True means that the
// pointer is there, not that the program has handled the move yet.
bool TXInput::Hover(const QWidget& widget, std::optional<QPoint> at) {
    if (!MovePointer(widget, at)) return false;
    xcb_flush(connection_->handle);
    return true;
}

bool TXInput::DestroyWindow(const QWidget& window) {
    // The window handle's: Qt may have made the widget a new X window since it first had one.
    const QWindow* handle = window.windowHandle();
    // Checked first because winId() would create the X window if there were none.
    if (!handle || !handle->handle()) {
        failure_ = QStringLiteral("the window has no X window");
        return false;
    }
    xcb_destroy_window(connection_->handle, static_cast<xcb_window_t>(handle->winId()));
    // The reply comes after the server has handled the destroy request, so the window is gone on
    // return. Qt learns of it later, from its own connection.
    std::free(xcb_get_input_focus_reply(connection_->handle, xcb_get_input_focus(connection_->handle), nullptr));
    if (Connected()) return true;
    failure_ = QStringLiteral("the connection to the display broke");
    return false;
}

// The window manager keeps this list on the root window, from the bottom window to the top one.
// The result is empty when there is no such list.
std::vector<std::uint32_t> TXInput::ClientStacking() const {
    static constexpr char kName[] = "_NET_CLIENT_LIST_STACKING";
    xcb_connection_t* c = connection_->handle;
    ReplyPtr<xcb_intern_atom_reply_t> atom(xcb_intern_atom_reply(c, xcb_intern_atom(c, 1, sizeof kName - 1, kName), nullptr),
                                           &std::free);
    if (!atom || atom->atom == XCB_NONE) return {};
    ReplyPtr<xcb_get_property_reply_t> property(
        xcb_get_property_reply(c, xcb_get_property(c, 0, connection_->root, atom->atom, XCB_ATOM_WINDOW, 0, 1 << 16), nullptr),
        &std::free);
    // A property that is not set comes back with format 0.
    if (!property || property->format != 32) return {};
    const auto* windows = static_cast<const xcb_window_t*>(xcb_get_property_value(property.get()));
    // The length is in bytes and a window id takes four: 12 bytes are three windows.
    return std::vector<std::uint32_t>(windows, windows + xcb_get_property_value_length(property.get()) / 4);
}

// Waits until the program's windows have received all that was sent since the last call. With 10
// events counted and 4 sent it waits for 14. This holds as long as no events are processed between
// the sending and this call: one counted early would be awaited a second time.
bool TXInput::Deliver() {
    const int expected = counter_->Count() + sent_;
    // Cleared before anything can fail, so a failed delivery does not raise the next call's
    // target.
    sent_ = 0;
    // A round trip: the server has handled every request sent before it.
    std::free(xcb_get_input_focus_reply(connection_->handle, xcb_get_input_focus(connection_->handle), nullptr));
    // Checked before the wait, which on a broken connection would run to its full limit.
    if (!Connected()) {
        failure_ = QStringLiteral("the connection to the display broke");
        return false;
    }
    if (testsupport::ProcessEventsUntil([&] { return counter_->Count() >= expected; }, kDeliveryLimitMs)) return true;
    failure_ = QStringLiteral("%1 of the key and button events sent did not reach a window of the program")
                   .arg(expected - counter_->Count());
    return false;
}

}  // namespace xtest

// System-wide hot keys on a real X server: a private Xvfb, the Qt xcb platform, key presses sent
// through the XTest extension as if typed on the keyboard.

#include <X11/keysym.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>

#include "platform/Desktop.h"
#include "platform/RecordingReceiver.h"
#include "platform/qt/QtHotKeys.h"
#include "platform/qt/QtMessageLoop.h"
#include "platform/qt/QtTestApp.h"  // RunLoopUntil; its offscreen App() is not used here
#include "support/x11/PrivateXServer.h"

namespace {

using namespace std::chrono_literals;
using platform::kHotKeyAlt;
using platform::kHotKeyControl;
using platform::kHotKeyShift;
using xtest::FindProgram;
using xtest::PrivateXServer;

// A second client of the server: types keys through XTest and grabs keys like another program.
class OtherClient {
public:
    explicit OtherClient(const std::string& display) : connection_(xcb_connect(display.c_str(), nullptr)) {
        root_ = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root;
    }
    ~OtherClient() { xcb_disconnect(connection_); }
    bool Connected() const { return !xcb_connection_has_error(connection_); }

    xcb_keycode_t Keycode(xcb_keysym_t keysym) const { return xtest::Keycode(connection_, keysym); }

    // Presses the keys in order, then releases them in reverse, as one chord.
    bool Type(std::initializer_list<xcb_keysym_t> keys) {
        bool sent = true;
        auto fake = [&](std::uint8_t type, xcb_keysym_t keysym) {
            const xcb_keycode_t code = Keycode(keysym);
            sent = sent && code != 0 &&
                   !Error(xcb_test_fake_input_checked(connection_, type, code, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0));
        };
        for (xcb_keysym_t key : keys) fake(XCB_KEY_PRESS, key);
        for (auto it = std::rbegin(keys); it != std::rend(keys); ++it) fake(XCB_KEY_RELEASE, *it);
        return sent;
    }

    // Grabs the key like another program would; false when the server refuses.
    bool GrabKey(std::uint16_t mask, xcb_keysym_t keysym) {
        return !Error(xcb_grab_key_checked(connection_, 0, root_, mask, Keycode(keysym), XCB_GRAB_MODE_ASYNC,
                                           XCB_GRAB_MODE_ASYNC));
    }

private:
    bool Error(xcb_void_cookie_t cookie) {
        xcb_generic_error_t* error = xcb_request_check(connection_, cookie);
        std::free(error);
        return error != nullptr;
    }

    xcb_connection_t* connection_;
    xcb_window_t root_ = XCB_NONE;
};

// Not Ctrl+Alt with a function key: the server itself takes those (they switch consoles).
constexpr std::uint16_t kCtrlShift = kHotKeyControl | kHotKeyShift;
constexpr std::uint16_t kF10 = 0x79, kF11 = 0x7A, kF12 = 0x7B;
constexpr platform::LParam HotKeyLParam(std::uint16_t modifiers, std::uint16_t key) {
    return modifiers | (platform::LParam{key} << 16);
}

// Each test runs in a process of its own (one ctest entry each) with its own server and application.
class X11HotKeysTest : public ::testing::Test {
protected:
    void SetUp() override {
        const std::optional<std::string> program = FindProgram("Xvfb");
        if (!program) GTEST_SKIP() << "Xvfb is not installed";
        server_ = std::make_unique<PrivateXServer>();
        display_ = server_->Start(*program);
        ASSERT_FALSE(display_.empty()) << "Xvfb did not start";
        ::setenv("DISPLAY", display_.c_str(), 1);
        ::setenv("QT_QPA_PLATFORM", "xcb", 1);
        static int argc = 1;
        static char name[] = "platform_x11_tests";
        static char* argv[] = {name, nullptr};
        app_ = std::make_unique<QApplication>(argc, argv);
        ASSERT_TRUE(platform::InstallQtMessageLoop());
        ASSERT_TRUE(platform::InstallQtHotKeys());
        other_ = std::make_unique<OtherClient>(display_);
        ASSERT_TRUE(other_->Connected());
    }

    void TearDown() override {
        window_.reset();
        other_.reset();
        app_.reset();  // before the server goes
        server_.reset();
    }

    // Types the chord and runs the event loop until the window has `count` messages in all.
    bool TypeAndWait(std::initializer_list<xcb_keysym_t> keys, std::size_t count) {
        return other_->Type(keys) && RunLoopUntil([&] { return window_->Count() >= count; });
    }

    std::unique_ptr<PrivateXServer> server_;
    std::string display_;
    std::unique_ptr<QApplication> app_;
    std::unique_ptr<OtherClient> other_;
    std::unique_ptr<RecordingReceiver> window_ = std::make_unique<RecordingReceiver>();
};

}  // namespace

TEST_F(X11HotKeysTest, TypedKeysReachTheWindowWhateverTheLockState) {
    struct Case {
        int id;
        std::uint16_t modifiers, key;
        std::initializer_list<xcb_keysym_t> chord;
    };
    constexpr std::uint16_t kKeypad2 = 0x62;
    const Case cases[] = {
        {4, kHotKeyControl, kKeypad2, {XK_Control_L, XK_KP_Down}},  // the key of keypad 2
        {1, kCtrlShift, kF12, {XK_Control_L, XK_Shift_L, XK_F12}},
        {2, kHotKeyControl | kHotKeyAlt, 'Q', {XK_Alt_L, XK_Control_L, XK_q}},
        {3, kHotKeyAlt, '5', {XK_Alt_L, XK_5}},
    };
    for (const Case& c : cases) ASSERT_TRUE(platform::RegisterHotKey(window_->Handle(), c.id, c.modifiers, c.key));

    std::size_t expected = 0;
    for (bool locks : {false, true}) {
        if (locks) {
            ASSERT_TRUE(other_->Type({XK_Caps_Lock}) && other_->Type({XK_Num_Lock}));
        }
        for (const Case& c : cases) {
            // Num Lock off: that key is Down, no hot key (the next wait would see it arrive first).
            if (c.key == kKeypad2 && !locks) {
                ASSERT_TRUE(other_->Type(c.chord));
                continue;
            }
            ASSERT_TRUE(TypeAndWait(c.chord, ++expected)) << "hot key " << c.id << (locks ? " with locks" : "");
            const auto seen = window_->Messages().back();
            EXPECT_EQ(seen.msg, platform::WM_HOTKEY);
            EXPECT_EQ(seen.wParam, static_cast<platform::WParam>(c.id));
            EXPECT_EQ(seen.lParam, HotKeyLParam(c.modifiers, c.key));
        }
    }
    // Only the modifiers registered: Ctrl+F12 is no hot key (else it would arrive before Alt+5).
    ASSERT_TRUE(other_->Type({XK_Control_L, XK_F12}));
    ASSERT_TRUE(TypeAndWait({XK_Alt_L, XK_5}, expected + 1));
    EXPECT_EQ(window_->Messages().size(), expected + 1);
    EXPECT_EQ(window_->Messages().back().wParam, 3u);
}

TEST_F(X11HotKeysTest, AKeyAnotherProgramHoldsIsRefusedAndAFreedKeyGoesToOthers) {
    ASSERT_TRUE(other_->GrabKey(XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_SHIFT, XK_F11));
    EXPECT_FALSE(platform::RegisterHotKey(window_->Handle(), 1, kCtrlShift, kF11));
    // Held in one lock state only: refused as well, and nothing of it stays grabbed by us.
    ASSERT_TRUE(other_->GrabKey(XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_LOCK, XK_F11));
    EXPECT_FALSE(platform::RegisterHotKey(window_->Handle(), 1, kHotKeyControl, kF11));
    EXPECT_TRUE(other_->GrabKey(XCB_MOD_MASK_CONTROL, XK_F11));

    ASSERT_TRUE(platform::RegisterHotKey(window_->Handle(), 2, kCtrlShift, kF12));
    EXPECT_FALSE(other_->GrabKey(XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_SHIFT, XK_F12));
    EXPECT_FALSE(platform::RegisterHotKey(window_->Handle(), 3, kCtrlShift, kF12));  // ours already
    platform::UnregisterHotKey(window_->Handle(), 2);
    EXPECT_TRUE(other_->GrabKey(XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_SHIFT | XCB_MOD_MASK_LOCK, XK_F12));
}

TEST_F(X11HotKeysTest, AfterUnregisteringTheKeyNoLongerArrives) {
    ASSERT_TRUE(platform::RegisterHotKey(window_->Handle(), 1, kCtrlShift, kF12));
    ASSERT_TRUE(TypeAndWait({XK_Control_L, XK_Shift_L, XK_F12}, 1));
    platform::UnregisterHotKey(window_->Handle(), 1);
    ASSERT_TRUE(platform::RegisterHotKey(window_->Handle(), 2, kCtrlShift, kF10));
    // The server keeps the order of events: had F12 still come, it would come before F10.
    ASSERT_TRUE(other_->Type({XK_Control_L, XK_Shift_L, XK_F12}));
    ASSERT_TRUE(TypeAndWait({XK_Control_L, XK_Shift_L, XK_F10}, 2));
    const auto seen = window_->Messages();
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[1].wParam, 2u);
    EXPECT_EQ(seen[1].lParam, HotKeyLParam(kCtrlShift, kF10));
}

TEST_F(X11HotKeysTest, AWindowThatWentAwayWithoutUnregisteringGivesItsKeyBack) {
    ASSERT_TRUE(platform::RegisterHotKey(window_->Handle(), 1, kCtrlShift, kF12));
    window_ = std::make_unique<RecordingReceiver>();
    ASSERT_TRUE(platform::RegisterHotKey(window_->Handle(), 1, kCtrlShift, kF10));
    EXPECT_TRUE(other_->GrabKey(XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_SHIFT, XK_F12));
}

// A hot key that types (a letter, no modifier) goes to a text input of the application while it
// has the focus, and is the hot key again once the focus is elsewhere.
TEST_F(X11HotKeysTest, AHotKeyThatTypesGoesToTheTextInputWithTheFocus) {
    ASSERT_TRUE(platform::RegisterHotKey(window_->Handle(), 1, 0, 'Q'));
    QWidget form;
    auto* edit = new QLineEdit(&form);
    auto* button = new QPushButton(QStringLiteral("b"), &form);
    auto* layout = new QVBoxLayout(&form);
    layout->addWidget(edit);
    layout->addWidget(button);
    form.show();
    form.activateWindow();
    ASSERT_TRUE(RunLoopUntil([&] { return QApplication::activeWindow() == &form; }));
    edit->setFocus();
    ASSERT_TRUE(RunLoopUntil([&] { return edit->hasFocus(); }));
    ASSERT_TRUE(other_->Type({XK_q}));
    ASSERT_TRUE(RunLoopUntil([&] { return edit->text() == QStringLiteral("q"); })) << edit->text().toStdString();
    // With the focus on the button the key is the hot key again.
    button->setFocus();
    ASSERT_TRUE(RunLoopUntil([&] { return button->hasFocus(); }));
    ASSERT_TRUE(TypeAndWait({XK_q}, 1));
    EXPECT_EQ(window_->Messages().back().msg, platform::WM_HOTKEY);
    EXPECT_EQ(edit->text(), QStringLiteral("q"));
}

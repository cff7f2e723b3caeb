// System-wide hot keys through root-window grabs on X11.
#include "platform/qt/QtHotKeys.h"

#include <X11/keysym.h>
#include <xcb/xcb.h>

#include <QAbstractNativeEventFilter>
#include <QGuiApplication>
#include <QThread>
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>
#include <vector>

#include "platform/Desktop.h"
#include "platform/qt/TypingFocus.h"

namespace platform {
namespace {

template <typename Reply>
using ReplyPtr = std::unique_ptr<Reply, decltype(&std::free)>;

template <typename Reply>
ReplyPtr<Reply> Owned(Reply* reply) {
    return ReplyPtr<Reply>(reply, &std::free);
}

// The keys a hot-key editor can produce, as virtual-key codes, and the X keysym of each.
struct KeyRange {
    std::uint16_t firstKey;
    std::uint16_t lastKey;
    xcb_keysym_t firstKeysym;
};
constexpr KeyRange kKeyRanges[] = {
    {'A', 'Z', XK_a},              // letters: the unshifted keysym names the key
    {'0', '9', XK_0},
    {0x60, 0x69, XK_KP_0},         // keypad digits
    {0x70, 0x87, XK_F1},           // F1..F24
    {0x08, 0x09, XK_BackSpace},    // Backspace, Tab
    {0x0D, 0x0D, XK_Return},
    {0x13, 0x13, XK_Pause},
    {0x1B, 0x1B, XK_Escape},
    {0x20, 0x20, XK_space},
    {0x21, 0x22, XK_Prior},        // Page Up, Page Down
    {0x23, 0x23, XK_End},
    {0x24, 0x27, XK_Home},         // Home, Left, Up, Right
    {0x28, 0x28, XK_Down},
    {0x2D, 0x2D, XK_Insert},
    {0x2E, 0x2E, XK_Delete},
    {0x6A, 0x6B, XK_KP_Multiply},  // keypad * +
    {0x6D, 0x6F, XK_KP_Subtract},  // keypad - . /
    {0xBA, 0xBA, XK_semicolon},
    {0xBB, 0xBB, XK_equal},
    {0xBC, 0xBC, XK_comma},
    {0xBD, 0xBD, XK_minus},
    {0xBE, 0xBE, XK_period},
    {0xBF, 0xBF, XK_slash},
    {0xC0, 0xC0, XK_grave},
    {0xDB, 0xDB, XK_bracketleft},
    {0xDC, 0xDC, XK_backslash},
    {0xDD, 0xDD, XK_bracketright},
    {0xDE, 0xDE, XK_apostrophe},
};

std::optional<xcb_keysym_t> KeysymOf(std::uint16_t key) {
    for (const KeyRange& range : kKeyRanges) {
        if (key >= range.firstKey && key <= range.lastKey) return range.firstKeysym + (key - range.firstKey);
    }
    return std::nullopt;
}

// The server's keyboard map: which keycode produces which keysyms.
class KeyboardMap {
public:
    explicit KeyboardMap(xcb_connection_t* connection) {
        const xcb_setup_t* setup = xcb_get_setup(connection);
        first_ = setup->min_keycode;
        const int count = setup->max_keycode - setup->min_keycode + 1;
        reply_.reset(xcb_get_keyboard_mapping_reply(
            connection, xcb_get_keyboard_mapping(connection, first_, static_cast<std::uint8_t>(count)), nullptr));
        if (!reply_) return;
        perKeycode_ = reply_->keysyms_per_keycode;
        keysyms_ = xcb_get_keyboard_mapping_keysyms(reply_.get());
        keysymCount_ = xcb_get_keyboard_mapping_keysyms_length(reply_.get());
    }

    struct Place {
        xcb_keycode_t keycode = 0;  // 0: no key produces the keysym
        int level = 0;              // 0 plain, 1 with Shift or (on the keypad) with Num Lock
    };
    // The key that produces the keysym plainly, else on its second level.
    Place Find(xcb_keysym_t keysym) const {
        for (int level = 0; level < std::min(perKeycode_, 2); ++level) {
            for (int index = level; index < keysymCount_; index += perKeycode_) {
                if (keysyms_[index] == keysym) return {static_cast<xcb_keycode_t>(first_ + index / perKeycode_), level};
            }
        }
        return {};
    }
    xcb_keycode_t KeycodeOf(xcb_keysym_t keysym) const { return Find(keysym).keycode; }

private:
    ReplyPtr<xcb_get_keyboard_mapping_reply_t> reply_{nullptr, &std::free};
    xcb_keycode_t first_ = 0;
    int perKeycode_ = 0;
    const xcb_keysym_t* keysyms_ = nullptr;
    int keysymCount_ = 0;
};

// The X modifier bits that Alt and Num Lock sit on in the server's modifier map.
struct ModifierBits {
    std::uint16_t alt = XCB_MOD_MASK_1;
    std::uint16_t numLock = XCB_MOD_MASK_2;
};

ModifierBits ReadModifierBits(xcb_connection_t* connection, const KeyboardMap& keyboard) {
    ModifierBits bits;
    auto reply = Owned(xcb_get_modifier_mapping_reply(connection, xcb_get_modifier_mapping(connection), nullptr));
    if (!reply) return bits;
    const xcb_keycode_t* keycodes = xcb_get_modifier_mapping_keycodes(reply.get());
    const int perModifier = reply->keycodes_per_modifier;
    const xcb_keycode_t altKeys[] = {keyboard.KeycodeOf(XK_Alt_L), keyboard.KeycodeOf(XK_Alt_R)};
    const xcb_keycode_t numLockKey = keyboard.KeycodeOf(XK_Num_Lock);
    for (int modifier = 3; modifier < 8; ++modifier) {  // Mod1..Mod5
        for (int i = 0; i < perModifier; ++i) {
            const xcb_keycode_t keycode = keycodes[modifier * perModifier + i];
            if (keycode == 0) continue;
            const auto bit = static_cast<std::uint16_t>(1u << modifier);
            if (keycode == altKeys[0] || keycode == altKeys[1]) bits.alt = bit;
            if (keycode == numLockKey) bits.numLock = bit;
        }
    }
    return bits;
}

// Grabs registered keys on every root window of the X connection that Qt uses, and turns their
// presses into HotKeyPressed. Lives on the user-interface thread.
class XcbHotKeys final : public QAbstractNativeEventFilter, public HotKeyBackEnd {
public:
    explicit XcbHotKeys(xcb_connection_t* connection) : connection_(connection) {
        for (auto it = xcb_setup_roots_iterator(xcb_get_setup(connection)); it.rem; xcb_screen_next(&it)) {
            roots_.push_back(it.data->root);
        }
        qApp->installNativeEventFilter(this);
        SetHotKeyBackEnd(this);
    }

    ~XcbHotKeys() override {
        SetHotKeyBackEnd(nullptr);
        if (qApp) qApp->removeNativeEventFilter(this);
        for (const KeyGrab& grab : grabs_) Ungrab(grab);
    }

    bool Grab(std::uint16_t modifiers, std::uint16_t key) override {
        const std::optional<xcb_keysym_t> keysym = KeysymOf(key);
        if (!keysym) return false;
        const KeyboardMap keyboard(connection_);
        const KeyboardMap::Place place = keyboard.Find(*keysym);
        if (place.keycode == 0) return false;
        const ModifierBits bits = ReadModifierBits(connection_, keyboard);
        std::uint16_t mask = 0;
        if (modifiers & kHotKeyAlt) mask |= bits.alt;
        if (modifiers & kHotKeyControl) mask |= XCB_MOD_MASK_CONTROL;
        if (modifiers & kHotKeyShift) mask |= XCB_MOD_MASK_SHIFT;
        // Keypad digits and the keypad point come with Num Lock only, as their own keys do.
        const bool needsNumLock = place.level == 1 && *keysym >= XK_KP_Space && *keysym <= XK_KP_9;
        const KeyGrab grab{modifiers, key, place.keycode, mask, bits.numLock, needsNumLock};
        // Two keys of ours on one keycode: the server would let the second grab replace the first.
        const auto sameKey = [&](const KeyGrab& g) { return g.SameKeyAs(grab); };
        if (std::any_of(grabs_.begin(), grabs_.end(), sameKey)) return false;

        std::vector<xcb_void_cookie_t> cookies;
        for (xcb_window_t root : roots_) {
            for (std::uint16_t locks : grab.LockVariants()) {
                // The keyboard waits for our answer to each press: a text input of ours with the
                // focus gets the key back (nativeEventFilter).
                cookies.push_back(xcb_grab_key_checked(connection_, 0, root, mask | locks, place.keycode,
                                                       XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_SYNC));
            }
        }
        bool refused = false;  // another client holds the key (BadAccess), or the request failed
        for (xcb_void_cookie_t cookie : cookies) {
            if (auto error = Owned(xcb_request_check(connection_, cookie))) refused = true;
        }
        if (refused || xcb_connection_has_error(connection_)) {
            Ungrab(grab);  // releases only the variants this client took
            return false;
        }
        grabs_.push_back(grab);
        return true;
    }

    void Release(std::uint16_t modifiers, std::uint16_t key) override {
        auto it = std::find_if(grabs_.begin(), grabs_.end(),
                               [&](const KeyGrab& g) { return g.modifiers == modifiers && g.key == key; });
        if (it == grabs_.end()) return;
        Ungrab(*it);
        grabs_.erase(it);
    }

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override {
        if (eventType != "xcb_generic_event_t") return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        if ((event->response_type & 0x7F) != XCB_KEY_PRESS) return false;
        const auto* press = static_cast<const xcb_key_press_event_t*>(message);
        if (std::find(roots_.begin(), roots_.end(), press->event) == roots_.end()) return false;
        std::optional<std::pair<std::uint16_t, std::uint16_t>> pressed;
        for (const KeyGrab& grab : grabs_) {
            if (grab.Matches(press->detail, press->state)) pressed = std::pair{grab.modifiers, grab.key};
        }
        // While one of our text inputs has the focus the press goes on to it, as if never grabbed;
        // else the keyboard runs on and the key is ours.
        const bool typing = pressed && TypingHasFocus();
        xcb_allow_events(connection_, typing ? XCB_ALLOW_REPLAY_KEYBOARD : XCB_ALLOW_ASYNC_KEYBOARD, press->time);
        xcb_flush(connection_);
        if (!pressed || typing) return true;
        // May release the grab (its window is gone): grabs_ is not in use any more here.
        HotKeyPressed(pressed->first, pressed->second);
        return true;
    }

private:
    struct KeyGrab {
        std::uint16_t modifiers;
        std::uint16_t key;
        xcb_keycode_t keycode;
        std::uint16_t mask;
        std::uint16_t numLock;
        bool needsNumLock;

        // The key works whatever the state of Caps Lock and (but on the keypad) Num Lock.
        std::vector<std::uint16_t> LockVariants() const {
            const std::uint16_t caps = XCB_MOD_MASK_LOCK;
            const auto both = static_cast<std::uint16_t>(caps | numLock);
            if (needsNumLock) return {numLock, both};
            return {0, caps, numLock, both};
        }
        bool SameKeyAs(const KeyGrab& other) const { return keycode == other.keycode && mask == other.mask; }
        bool Matches(xcb_keycode_t pressedKeycode, std::uint16_t state) const {
            if (pressedKeycode != keycode || (needsNumLock && !(state & numLock))) return false;
            const std::uint16_t locks = XCB_MOD_MASK_LOCK | numLock;
            return (state & 0xFF & ~locks) == mask;
        }
    };

    // Returns once the server has released the key, so that another program may take it at once.
    void Ungrab(const KeyGrab& grab) {
        for (xcb_window_t root : roots_) {
            for (std::uint16_t locks : grab.LockVariants()) {
                xcb_ungrab_key(connection_, grab.keycode, root, static_cast<std::uint16_t>(grab.mask | locks));
            }
        }
        std::free(xcb_get_input_focus_reply(connection_, xcb_get_input_focus(connection_), nullptr));
    }

    xcb_connection_t* connection_;
    std::vector<xcb_window_t> roots_;
    std::vector<KeyGrab> grabs_;
};

XcbHotKeys* theBackEnd = nullptr;

// Runs while the application object still has its X connection.
void RemoveBackEnd() {
    delete theBackEnd;
    theBackEnd = nullptr;
}

}  // namespace

bool InstallQtHotKeys() {
    auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    if (!app || QThread::currentThread() != app->thread()) return false;
    if (theBackEnd) return true;
    auto* x11 = app->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    if (!connection || xcb_connection_has_error(connection)) return false;
    theBackEnd = new XcbHotKeys(connection);
    qAddPostRoutine(RemoveBackEnd);
    return true;
}

}  // namespace platform

// Tests of hot-key registration.
#include <gtest/gtest.h>

#include <set>
#include <thread>
#include <utility>

#include "platform/Desktop.h"
#include "platform/RecordingReceiver.h"

using platform::kHotKeyAlt;
using platform::kHotKeyControl;
using platform::kHotKeyShift;
using platform::RegisterHotKey;
using platform::UnregisterHotKey;
using platform::WM_HOTKEY;

namespace {

// A display whose keys are all free except those listed as held by someone else.
class FakeDisplay : public platform::HotKeyBackEnd {
public:
    FakeDisplay() { platform::SetHotKeyBackEnd(this); }
    // The back end is a plain pointer to this object, so it must be cleared before the object
    // goes; later tests would otherwise call into a destroyed display.
    ~FakeDisplay() override { platform::SetHotKeyBackEnd(nullptr); }

    bool Grab(std::uint16_t modifiers, std::uint16_t key) override {
        if (heldElsewhere.contains({modifiers, key})) return false;
        // A pair that is already grabbed is refused too, because the insert then reports false.
        // Code that grabs a key twice without releasing it therefore fails here.
        return grabbed.insert({modifiers, key}).second;
    }
    void Release(std::uint16_t modifiers, std::uint16_t key) override { grabbed.erase({modifiers, key}); }

    std::set<std::pair<std::uint16_t, std::uint16_t>> grabbed, heldElsewhere;
};

constexpr std::uint16_t kCtrlAlt = kHotKeyControl | kHotKeyAlt;
constexpr std::uint16_t kF12 = 0x7B;

class HotKeysTest : public ::testing::Test {
protected:
    // Drops messages that an earlier test left queued, so that the counts below cover this test
    // alone.
    void SetUp() override { platform::DrainMessages(); }
    // Declared before the window, so it is destroyed after it: the back end is still there while
    // the window unregisters.
    FakeDisplay display;
    RecordingReceiver window;
};

}  // namespace

TEST_F(HotKeysTest, APressedKeyIsPostedToItsWindowWithIdModifiersAndKey) {
    ASSERT_TRUE(RegisterHotKey(window.Handle(), 7, kCtrlAlt, kF12));
    EXPECT_TRUE(display.grabbed.contains({kCtrlAlt, kF12}));
    EXPECT_FALSE(platform::HotKeyPressed(kHotKeyControl, kF12));  // other modifiers: not ours
    EXPECT_TRUE(platform::HotKeyPressed(kCtrlAlt, kF12));
    // A press only posts its message. The handler runs during this call, and the count would still
    // be 0 without it.
    platform::DrainMessages();
    ASSERT_EQ(window.Count(), 1u);
    const auto seen = window.Messages().front();
    EXPECT_EQ(seen.msg, WM_HOTKEY);
    EXPECT_EQ(seen.wParam, 7u);
    // The key is in the high word and the modifiers in the low word: 0x7B << 16 | 3, where 3 is
    // Control with Alt.
    EXPECT_EQ(seen.lParam, 0x007B0003);

    UnregisterHotKey(window.Handle(), 7);
    EXPECT_TRUE(display.grabbed.empty());
    EXPECT_FALSE(platform::HotKeyPressed(kCtrlAlt, kF12));
}

TEST_F(HotKeysTest, RefusedRegistrationsChangeNothing) {
    RecordingReceiver other;
    ASSERT_TRUE(RegisterHotKey(window.Handle(), 1, kHotKeyControl, 'Q'));
    display.heldElsewhere.insert({kHotKeyAlt, 'H'});
    struct Case {
        const char* what;
        platform::WindowHandle window;
        std::uint16_t modifiers, key;
    };
    // Each row asks under id 2, which is never granted, so the key of id 1 must stay the only one
    // grabbed after every row.
    const Case cases[] = {
        {"held by another program", window.Handle(), kHotKeyAlt, 'H'},
        {"held by this program under another id", window.Handle(), kHotKeyControl, 'Q'},
        {"held by this program for another window", other.Handle(), kHotKeyControl, 'Q'},
        {"unknown modifier bit (Win)", window.Handle(), 8, 'W'},
        {"no key", window.Handle(), kHotKeyControl, 0},
        {"no window", platform::kNoWindow, kHotKeyControl, 'W'},
        {"unregistered window", 999'999'999, kHotKeyControl, 'W'},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(RegisterHotKey(c.window, 2, c.modifiers, c.key)) << c.what;
        EXPECT_EQ(display.grabbed, (decltype(display.grabbed){{kHotKeyControl, 'Q'}})) << c.what;
    }
    // Off the user-interface thread nothing is registered or unregistered.
    std::thread([&] {
        EXPECT_FALSE(RegisterHotKey(window.Handle(), 2, kHotKeyShift, 'W'));
        UnregisterHotKey(window.Handle(), 1);
    }).join();
    // Still one key: the other thread neither added its own nor released that of id 1. The join
    // comes first, so the set is not read while that thread runs.
    EXPECT_EQ(display.grabbed.size(), 1u);
}

TEST_F(HotKeysTest, RegisteringAgainUnderTheSameIdReplacesTheKeyOnlyWhenTheNewOneIsGranted) {
    ASSERT_TRUE(RegisterHotKey(window.Handle(), 1, kHotKeyControl, 'Q'));
    // The same key under the same id succeeds although the display would refuse a second grab of a
    // pair it already holds.
    EXPECT_TRUE(RegisterHotKey(window.Handle(), 1, kHotKeyControl, 'Q'));
    display.heldElsewhere.insert({kHotKeyAlt, 'H'});
    EXPECT_FALSE(RegisterHotKey(window.Handle(), 1, kHotKeyAlt, 'H'));
    EXPECT_TRUE(platform::HotKeyPressed(kHotKeyControl, 'Q'));  // the old key still works
    ASSERT_TRUE(RegisterHotKey(window.Handle(), 1, kHotKeyShift, 'Q'));
    // The set holds the new key alone, so the replaced Control+Q was released and other programs
    // can take it.
    EXPECT_EQ(display.grabbed, (decltype(display.grabbed){{kHotKeyShift, 'Q'}}));
}

TEST_F(HotKeysTest, AWindowThatWentAwayGivesItsKeyBack) {
    auto gone = std::make_unique<RecordingReceiver>();
    ASSERT_TRUE(RegisterHotKey(gone->Handle(), 1, kCtrlAlt, kF12));
    // Destroying the receiver unregisters the window but makes no call to UnregisterHotKey, so the
    // registration outlives its window until something notices.
    gone.reset();
    // Found on the next press ...
    EXPECT_FALSE(platform::HotKeyPressed(kCtrlAlt, kF12));
    EXPECT_TRUE(display.grabbed.empty());

    // ... or on the next registration, which may then take the key.
    gone = std::make_unique<RecordingReceiver>();
    ASSERT_TRUE(RegisterHotKey(gone->Handle(), 1, kCtrlAlt, kF12));
    gone.reset();
    // Another window and another id ask for the key here, with no press in between. The stale
    // owner must be cleared first, or the display would refuse the pair as already grabbed.
    EXPECT_TRUE(RegisterHotKey(window.Handle(), 2, kCtrlAlt, kF12));
    EXPECT_EQ(display.grabbed.size(), 1u);
}

// Uses no fixture, so no fake display is set. Unregistering an id that was never granted must do
// no harm.
TEST(HotKeys, WithoutADisplayThatOffersThemRegisteringFails) {
    RecordingReceiver window;
    EXPECT_FALSE(RegisterHotKey(window.Handle(), 1, kHotKeyControl, 'H'));
    UnregisterHotKey(window.Handle(), 1);
    EXPECT_FALSE(platform::HotKeyPressed(kHotKeyControl, 'H'));
}

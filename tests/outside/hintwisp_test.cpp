// Tests of the keyboard wizard.
#include "common/Hintwisp.h"

#include <gtest/gtest.h>

#include <charconv>
#include <set>

#include "outside/GeneratedCodeTable.h"
#include "outside/TempRoot.h"
#include "platform/GbText.h"
#include "tools/sim/SampleMarket.h"

using common::THintEntry;

namespace {

// --- Command table ------------------------------------------------------------------------------

TEST(VerbaryTest, CodesKeepTheirOrderAndAreFoundInAnyCase) {
    // Registers codes that share beginnings and differ in case, then checks order, lookup and
    // which handler runs.
    auto verbary = common::CreateVerbaryObject();
    std::vector<std::string> ran;
    // The handler keeps its own copy of the tag, since the parameter is gone by the time it runs;
    // ran outlives the handlers and is held by reference.
    auto record = [&](const std::string& tag) {
        return [&ran, tag](const std::string& code) { ran.push_back(tag + ":" + code); };
    };
    EXPECT_TRUE(verbary->RegisterCommand("DAY", record("a")));
    EXPECT_TRUE(verbary->RegisterCommand("08", record("b")));
    EXPECT_TRUE(verbary->RegisterCommand("080", record("c")));
    EXPECT_TRUE(verbary->RegisterCommand("day", record("d")));  // same code: new handler, same place
    // An empty code, one of 17 characters and a missing handler are refused. A refusal takes no
    // place in the table, so the count below stays at 3.
    EXPECT_FALSE(verbary->RegisterCommand("", record("e")));
    EXPECT_FALSE(verbary->RegisterCommand(std::string(17, 'X'), record("e")));
    EXPECT_FALSE(verbary->RegisterCommand("X", nullptr));

    ASSERT_EQ(verbary->GetCount(), 3);
    EXPECT_EQ(verbary->GetCode(0), "DAY");
    // An index past the end gives an empty code instead of failing.
    EXPECT_EQ(verbary->GetCode(3), "");
    // The result is the code as first registered, not as asked for.
    EXPECT_EQ(verbary->Find("Day"), "DAY");
    // Search matches beginnings, the exact code included, in the order of registration. An empty
    // text matches nothing instead of everything.
    EXPECT_EQ(verbary->Search("08"), (std::vector<std::string>{"08", "080"}));
    EXPECT_TRUE(verbary->Search("").empty());

    EXPECT_TRUE(verbary->Execute("dAy"));
    EXPECT_TRUE(verbary->Execute("080"));
    EXPECT_FALSE(verbary->Execute("09"));
    // The second registration replaced handler a by d but kept the spelling "DAY", which is also
    // what the handler is given after "dAy". The failed "09" ran nothing.
    EXPECT_EQ(ran, (std::vector<std::string>{"d:DAY", "c:080"}));
}

// --- Keyboard wizard ----------------------------------------------------------------------------

class RecordingView : public common::IHintwispView {
public:
    // Keeps a copy of the last list shown. The parameters hide the fields of the same name, hence
    // this->.
    void ShowHints(const std::string& typed, const std::vector<THintEntry>& entries, int selected, int x,
                   int y) override {
        shown = true;
        this->typed = typed;
        lines = entries;
        this->selected = selected;
        position = {x, y};
    }
    // The last list stays in the fields after hiding, so a test has to look at shown to know
    // whether it is on screen.
    void HideHints() override { shown = false; }

    bool shown = false;
    std::string typed;
    std::vector<THintEntry> lines;
    int selected = -1;
    std::pair<int, int> position;
};

// Connects a wizard to a sample table, a few commands and handlers that write one line each into
// log_. Comparing the whole log shows that the right handler ran and that no other did.
class HintwispTest : public TempRootTest {
protected:
    void SetUp() override {
        TempRootTest::SetUp();
        ASSERT_TRUE(market_.WriteCodeTable(root_ / "System" / "CodeTable.dat"));
        ASSERT_TRUE(book_->LoadFromFile(root_ / "System" / "CodeTable.dat"));
        // The codes overlap on purpose: "01" begins "010" and collides with security codes, and
        // "MACD" shares its start with the moving-average groups.
        for (const char* code : {"01", "010", "06", "K0", "DAY", "MACD"}) {
            verbary_->RegisterCommand(code, [this](const std::string& c) { log_.push_back("command " + c); });
        }
        wizard_->SetTickerbook(book_);
        wizard_->SetVerbary(verbary_);
        wizard_->SetView(&view_);
        wizard_->SetPopupPosition(100, 200);
        wizard_->SetOnSecurity([this](const common::TTickerbookItem& item) { log_.push_back("security " + item.code); });
        wizard_->SetOnMAGroup([this](int group) { log_.push_back("group " + std::to_string(group)); });
        // Logs name, key number and shift state, so F5 alone gives "function 116/0". The handler
        // leaves the key as it is; a key that comes back as 0 was therefore cleared by the wizard.
        auto keyed = [this](const char* name) {
            return [this, name](std::uint16_t& key, common::TShiftState shift) {
                log_.push_back(std::string(name) + " " + std::to_string(key) + "/" + std::to_string(shift));
            };
        };
        wizard_->SetOnFunctionKey(keyed("function"));
        wizard_->SetOnNavigationKey(keyed("navigation"));
        auto plain = [this](const char* name) { return [this, name] { log_.push_back(name); }; };
        wizard_->SetOnDeleteKey(plain("delete"));
        wizard_->SetOnEscape(plain("escape"));
        wizard_->SetOnEnter(plain("enter"));
        wizard_->SetOnTogglePanel(plain("toggle"));
        wizard_->SetOnRefreshPanel(plain("refresh"));
        keys_ = wizard_->GetKeyDownHandler();
    }

    // Presses a key; returns what is left of it.
    std::uint16_t Press(std::uint16_t key, common::TShiftState shift = 0) {
        // The handler takes the key by reference and sets it to 0 when the key is used up, which
        // is how a caller learns that nothing is left to do.
        keys_(key, shift);
        return key;
    }
    // Digits and capital letters have the same numbers as their key codes. Small letters do not:
    // 'a' is 0x61, the code of keypad 1, so text has to be given in capitals.
    void Type(std::string_view text) {
        for (char c : text) Press(static_cast<std::uint16_t>(c));
    }

    sim::SampleMarket market_{sim::SampleMarketOptions{3, 200, 20261214}};
    std::shared_ptr<common::ITickerbook> book_ = common::CreateTickerbookObject();
    std::shared_ptr<common::IVerbary> verbary_ = common::CreateVerbaryObject();
    std::shared_ptr<common::IHintwisp> wizard_ = common::CreateHintwispObject();
    RecordingView view_;
    common::TKeyDownHandler keys_;
    std::vector<std::string> log_;
};

TEST_F(HintwispTest, TypedCodeAndEnterChooseTheSecurity) {
    Type("6000");
    EXPECT_TRUE(view_.shown);
    EXPECT_EQ(view_.typed, "6000");
    EXPECT_EQ(view_.position, std::make_pair(100, 200));
    ASSERT_FALSE(view_.lines.empty());
    for (const THintEntry& line : view_.lines) EXPECT_TRUE(line.code.starts_with("6000")) << line.code;
    // The two digits are appended to the open text, making 600000.
    Type("00");
    ASSERT_FALSE(view_.lines.empty());
    const sim::SampleSecurity* share = market_.Find("600000", common::kMarketShanghai);
    ASSERT_NE(share, nullptr);
    EXPECT_EQ(view_.lines[0], (THintEntry{THintEntry::Security, "600000", share->name, share->InnerCode(), 0}));
    EXPECT_EQ(view_.selected, 0);

    EXPECT_EQ(Press(common::VK_RETURN), 0);
    // With the list open, Enter chooses the selected line and the Enter handler is not called. The
    // list then closes and the text is emptied, so the next key starts afresh.
    EXPECT_EQ(log_, (std::vector<std::string>{"security 600000"}));
    EXPECT_FALSE(view_.shown);
    EXPECT_FALSE(wizard_->IsOpen());
    EXPECT_EQ(wizard_->Typed(), "");
}

TEST_F(HintwispTest, PinyinInitialsFindTheSecurityInAnyCase) {
    const sim::SampleSecurity* share = market_.Find("600000", common::kMarketShanghai);
    ASSERT_NE(share, nullptr);
    for (char c : share->pinyin) Press(static_cast<std::uint16_t>(c), common::ssShift);  // Shift is allowed for letters
    const auto lines = wizard_->Entries();
    // Looks for the inner code anywhere in the list, because several securities may share the same
    // initials and the position is not fixed.
    EXPECT_NE(std::find_if(lines.begin(), lines.end(), [&](const THintEntry& e) { return e.innerCode == share->InnerCode(); }),
              lines.end());
}

TEST_F(HintwispTest, ListOrderAndChoices) {
    // The command typed exactly comes first, the securities next, longer commands last.
    Type("01");
    auto lines = wizard_->Entries();
    ASSERT_GE(lines.size(), 2u);
    // A command's entry has neither a name nor an inner code.
    EXPECT_EQ(lines.front(), (THintEntry{THintEntry::Command, "01", "", 0, 0}));
    EXPECT_EQ(lines.back(), (THintEntry{THintEntry::Command, "010", "", 0, 0}));
    // Closes the list, or the first case below would be appended to "01".
    Press(common::VK_ESCAPE);

    struct Case {
        const char* typed;
        std::vector<std::uint16_t> keys;
        std::vector<std::string> log;
    };
    // The selection starts on the first line: for "MA", down, down, up goes 0, 1, 2, 1 and Enter
    // gives group 1. Two Backspaces empty "06" and close the list, so the Enter after them reaches
    // its own handler, whereas on the open but empty list of "QQQQQ" it is used up without a log
    // line.
    const Case cases[] = {
        {"K0", {common::VK_RETURN}, {"command K0"}},
        {"DAY", {common::VK_RETURN}, {"command DAY"}},
        {"MA3", {common::VK_RETURN}, {"group 3"}},
        {"MA", {common::VK_DOWN, common::VK_DOWN, common::VK_UP, common::VK_RETURN}, {"group 1"}},
        {"MA", {common::VK_UP, common::VK_RETURN}, {"group 0"}},          // the selection stops at the top
        {"06", {common::VK_BACK, common::VK_BACK, common::VK_RETURN}, {"enter"}},  // empty text closes the list
        {"DAY", {common::VK_ESCAPE}, {}},
        {"DAY", {common::VK_F(5)}, {"function 116/0"}},                   // closes the list, then as usual
        {"QQQQQ", {common::VK_RETURN}, {}},                                // nothing matches: Enter only closes
    };
    for (const Case& c : cases) {
        log_.clear();
        Type(c.typed);
        for (std::uint16_t key : c.keys) Press(key);
        EXPECT_EQ(log_, c.log) << c.typed;
        // Closing matters to the next case too, as its text would otherwise continue this one.
        EXPECT_FALSE(wizard_->IsOpen()) << c.typed;
    }

    // A click on a line.
    log_.clear();
    Type("MACD");
    lines = wizard_->Entries();
    ASSERT_EQ(lines.size(), 1u);
    // The number is a place in the list returned by Entries, and choosing it runs the command just
    // as Enter would.
    wizard_->Choose(0);
    EXPECT_EQ(log_, (std::vector<std::string>{"command MACD"}));
}

// The securities of the list as the wizard found them before it kept an index: the table searched
// kind by kind (shares first, then indexes, then the others), each kind in table order.
std::vector<THintEntry> ScannedSecurities(const common::ITickerbook& book, const std::string& typed, std::size_t room) {
    // Names each kind from 1 to 15 once. The generated tables also hold items of other kinds,
    // which are not asked for here.
    static constexpr std::uint8_t kKindOrder[] = {2, 1, 4, 6, 3, 5, 13, 7, 8, 10, 11, 9, 12, 14, 15};
    std::vector<THintEntry> found;
    for (std::uint8_t kind : kKindOrder) {
        // The result is a comma-separated list of inner codes. It needs a variable of its own
        // because rest is a view into it.
        const std::string listed = book.Search(typed, kind);
        std::string_view rest = listed;
        while (!rest.empty() && found.size() < room) {
            // Cuts off one number per round: "12,34" gives "12" and leaves "34". The last number
            // has no comma, so substr takes it whole and rest becomes empty, which ends the loop.
            const std::size_t comma = rest.find(',');
            const std::string_view number = rest.substr(0, comma);
            rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
            std::int64_t innerCode = 0;
            std::from_chars(number.data(), number.data() + number.size(), innerCode);
            common::TTickerbookItem item;
            // A number without an item is skipped and takes up no room. Names are stored in GB
            // encoding and listed in UTF-8.
            if (book.GetItemByInnerCode(item, innerCode))
                found.push_back({THintEntry::Security, item.code, platform::GbToUtf8(item.name), innerCode, 0});
        }
    }
    return found;
}

TEST_F(HintwispTest, IndexedListEqualsTheScanOfEveryKind) {
    // Two generated tables in turn: the second load must replace what the wizard indexed.
    for (std::uint64_t seed : {0x9E3779B97F4A7C15ull, 0xD1B54A32D192ED03ull}) {
        const auto table = outsidetest::GeneratedCodeTable(3000, seed);
        ASSERT_TRUE(outsidetest::WriteCodeTable(table, root_ / "System" / "CodeTable.dat"));
        // The same table object is loaded again and the wizard is not told, so it has to notice
        // the change by itself.
        ASSERT_TRUE(book_->LoadFromFile(root_ / "System" / "CodeTable.dat"));

        // Every one and two characters of the alphabet in use, and beginnings of real codes and initials.
        const std::string alphabet = "0123456789ABCDEFGHKMZ";
        // A set, so that beginnings shared by many items are typed once. The 21 characters give 21
        // + 21 * 21 = 462 short texts.
        std::set<std::string> typed;
        for (char a : alphabet) {
            typed.insert(std::string(1, a));
            for (char b : alphabet) typed.insert(std::string{a, b});
        }
        // Every seventh item adds its longer beginnings: code 600123 gives 600, 6001, 60012 and
        // 600123. A code of two characters adds nothing.
        for (std::size_t k = 0; k < table.items.size(); k += 7) {
            const auto& item = table.items[k];
            for (std::size_t len = 3; len <= item.code.size(); ++len) typed.insert(item.code.substr(0, len));
            std::string initials;
            // Put into capitals because Type needs them; the cast keeps toupper within its valid
            // range.
            for (char c : item.secondName) initials += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
            for (std::size_t len = 3; len <= initials.size(); ++len) typed.insert(initials.substr(0, len));
        }
        typed.insert("6000000000000000");  // sixteen characters, longer than any code

        std::size_t withSecurities = 0;
        for (const std::string& text : typed) {
            // Drops the previous text. If no list is open, this merely adds a line to the log,
            // which is not looked at here.
            Press(common::VK_ESCAPE);
            Type(text);
            const auto lines = wizard_->Entries();
            std::size_t before = 0;  // commands typed exactly and moving-average groups
            while (before < lines.size() && lines[before].kind != THintEntry::Security) ++before;
            // Lines ahead of the securities use up places in the list, so with two of them the
            // scan may return two fewer securities.
            const auto want = ScannedSecurities(*book_, text, common::IHintwisp::kMaxEntries - before);
            std::vector<THintEntry> got;
            // Stops at the first line that is no security, as longer commands may follow.
            for (std::size_t k = before; k < lines.size() && lines[k].kind == THintEntry::Security; ++k)
                got.push_back(lines[k]);
            auto describe = [](const std::vector<THintEntry>& entries) {
                std::string text;
                for (const auto& e : entries) text += e.code + "/" + std::to_string(e.innerCode) + " ";
                return text;
            };
            ASSERT_EQ(got, want) << "typed " << text << "\n got: " << describe(got) << "\nwant: " << describe(want);
            // Two empty lists would also be equal. Counting the texts that found something shows
            // that the comparison had real lists to work on.
            withSecurities += got.empty() ? 0 : 1;
        }
        // Both the crowded beginnings and the rare ones were asked for.
        EXPECT_GT(withSecurities, 300u);
    }
}

// No list is open here, so the keys go to their own handlers. Function and navigation keys are
// passed on with their value intact, while delete, escape, enter, toggle and refresh are used up
// and come back as 0.
TEST_F(HintwispTest, SpecialKeysGoToTheirHandlers) {
    struct Case {
        std::uint16_t key;
        common::TShiftState shift;
        std::string logged;  // empty: not handled
        std::uint16_t left;  // what is left of the key
    };
    const Case cases[] = {
        {common::VK_F(1), common::ssCtrl, "function 112/4", common::VK_F(1)},
        {common::VK_F(10), 0, "function 121/0", common::VK_F(10)},
        {common::VK_NEXT, 0, "navigation 34/0", common::VK_NEXT},
        {common::VK_LEFT, common::ssShift, "navigation 37/1", common::VK_LEFT},
        {common::VK_DELETE, 0, "delete", 0},
        {common::VK_ESCAPE, 0, "escape", 0},
        {common::VK_RETURN, 0, "enter", 0},
        {common::VK_ADD, 0, "toggle", 0},
        {common::VK_OEM_PLUS, common::ssShift, "toggle", 0},
        {'R', common::ssCtrl, "refresh", 0},
        {'6', common::ssCtrl, "", '6'},      // no typing with Ctrl
        {'6', common::ssShift, "", '6'},     // Shift+6 is not a digit
        {common::VK_TAB, 0, "", common::VK_TAB},
    };
    for (const Case& c : cases) {
        log_.clear();
        EXPECT_EQ(Press(c.key, c.shift), c.left) << c.key;
        // An empty expectation means an empty log, not a log with one empty line.
        EXPECT_EQ(log_, c.logged.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.logged}) << c.key;
        EXPECT_FALSE(wizard_->IsOpen());
    }
    // Keypad digits type like the main digits.
    EXPECT_EQ(Press(common::VK_NUMPAD0 + 6), 0);
    EXPECT_EQ(wizard_->Typed(), "6");
}

}  // namespace

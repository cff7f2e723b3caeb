// Our keyboard wizard: matches typed text against codes, spellings and commands.
#include "common/Hintwisp.h"
#include "common/TypedCodeKeys.h"

#include <algorithm>
#include <array>
#include <optional>

#include "outside/TypedCodeIndex.h"
#include "platform/AsciiCase.h"
#include "platform/GbText.h"

namespace outside {
namespace {

using common::THintEntry;
using common::TShiftState;

// Kinds of the code table in the order their securities are listed: shares before indexes,
// then the others.
constexpr std::array<std::uint8_t, 15> kKindOrder = {2, 1, 4, 6, 3, 5, 13, 7, 8, 10, 11, 9, 12, 14, 15};
constexpr int kMovingAverageGroups = 6;  // "MA0" (none) to "MA5"
// The number of entries that one Page Up or Page Down moves the selection.
constexpr int kPageLines = 10;

// The Windows key codes from Page Up to Down are consecutive: Page Up, Page Down, End, Home, Left,
// Up, Right, Down. One range test covers all eight.
bool IsNavigationKey(std::uint16_t key) { return key >= common::VK_PRIOR && key <= common::VK_DOWN; }

// The wizard has two states. While closed, a code character opens the list and other keys go to
// the handlers set from outside. While open, KeyInList sees each key first, and Rematch rebuilds
// the entries after every change of the typed text.
class Hintwisp final : public common::IHintwisp {
public:
    void SetTickerbook(std::shared_ptr<common::ITickerbook> tickerbook) override {
        tickerbook_ = std::move(tickerbook);
        // The version alone would not be enough here, as another table may happen to carry the
        // same version number as the old one.
        indexed_ = false;
    }
    void SetVerbary(std::shared_ptr<common::IVerbary> verbary) override { verbary_ = std::move(verbary); }

    void SetOnSecurity(std::function<void(const common::TTickerbookItem&)> handler) override {
        onSecurity_ = std::move(handler);
    }
    void SetOnFunctionKey(common::TKeyDownHandler handler) override { onFunctionKey_ = std::move(handler); }
    void SetOnNavigationKey(common::TKeyDownHandler handler) override { onNavigationKey_ = std::move(handler); }
    void SetOnDeleteKey(std::function<void()> handler) override { onDeleteKey_ = std::move(handler); }
    void SetOnEscape(std::function<void()> handler) override { onEscape_ = std::move(handler); }
    void SetOnRefreshPanel(std::function<void()> handler) override { onRefreshPanel_ = std::move(handler); }
    void SetOnEnter(std::function<void()> handler) override { onEnter_ = std::move(handler); }
    void SetOnTogglePanel(std::function<void()> handler) override { onTogglePanel_ = std::move(handler); }
    void SetOnMAGroup(std::function<void(int)> handler) override { onMAGroup_ = std::move(handler); }

    void SetPopupPosition(int x, int y) override {
        x_ = x;
        y_ = y;
        if (open_) Show();
    }
    void SetView(common::IHintwispView* view) override {
        // The old view is told to hide before it is let go, or its list would stay on the screen
        // with nobody to close it.
        if (view_ && open_) view_->HideHints();
        view_ = view;
        if (open_) Show();
    }

    common::TKeyDownHandler GetKeyDownHandler() override {
        // The handler holds a plain pointer to the wizard and must not be called after the wizard
        // is gone.
        return [this](std::uint16_t& key, TShiftState shift) { KeyDown(key, shift); };
    }

    bool IsOpen() const override { return open_; }
    std::string Typed() const override { return typed_; }
    std::vector<THintEntry> Entries() const override { return entries_; }
    int Selected() const override { return selected_; }

    void Choose(int index) override {
        // Enter on an empty list arrives here with -1, and the list just closes.
        if (index < 0 || index >= static_cast<int>(entries_.size())) {
            Close();
            return;
        }
        // This must be a copy, since Close empties entries_. Closing comes before the handlers so
        // that they find the wizard closed and may open it again without having their list removed
        // afterwards.
        const THintEntry entry = entries_[static_cast<std::size_t>(index)];
        Close();
        switch (entry.kind) {
            case THintEntry::Security: {
                common::TTickerbookItem item;
                // An entry carries only the inner code, so the full item is fetched now. If the
                // table no longer has it, nothing is called.
                if (tickerbook_ && tickerbook_->GetItemByInnerCode(item, entry.innerCode) && onSecurity_) {
                    // The copy keeps the function alive while it runs, even if it calls
                    // SetOnSecurity and replaces itself.
                    auto handler = onSecurity_;
                    handler(item);
                }
                break;
            }
            case THintEntry::Command:
                if (verbary_) verbary_->Execute(entry.code);
                break;
            case THintEntry::MAGroup:
                if (onMAGroup_) {
                    auto handler = onMAGroup_;
                    handler(entry.group);
                }
                break;
        }
    }

    void Close() override {
        const bool wasOpen = open_;
        open_ = false;
        typed_.clear();
        entries_.clear();
        selected_ = -1;
        // The state is already reset when the view is called, and a wizard that was closed before
        // does not call it at all.
        if (wasOpen && view_) view_->HideHints();
    }

private:
    void KeyDown(std::uint16_t& key, TShiftState shift) {
        if (key == 0) return;
        // A key set to 0 has been used up. When KeyInList returns false the list is closed and the
        // key goes on below: F5 with the list open closes it and then reaches the function key
        // handler.
        if (open_ && KeyInList(key, shift)) {
            key = 0;
            return;
        }
        // Characters are tried before the special keys, so the plus keys and 'R' further down are
        // reached only when TypedCodeChar gives nothing for them.
        if (const char c = common::TypedCodeChar(key, shift)) {
            typed_.assign(1, platform::AsciiUpper(c));
            open_ = true;
            Rematch();
            key = 0;
            return;
        }
        if (key >= common::VK_F1 && key <= common::VK_F12) {
            Pass(onFunctionKey_, key, shift);
        } else if (IsNavigationKey(key)) {
            Pass(onNavigationKey_, key, shift);
        } else if (key == common::VK_DELETE) {
            Fire(onDeleteKey_, key);
        } else if (key == common::VK_ESCAPE) {
            Fire(onEscape_, key);
        } else if (key == common::VK_RETURN) {
            Fire(onEnter_, key);
        } else if (key == common::VK_ADD || key == common::VK_OEM_PLUS) {
            Fire(onTogglePanel_, key);
        } else if (key == 'R' && (shift & common::ssCtrl)) {
            Fire(onRefreshPanel_, key);
        }
    }

    // A key while the list is open; false when it closed the list and is to be handled as usual.
    bool KeyInList(std::uint16_t key, TShiftState shift) {
        if (const char c = common::TypedCodeChar(key, shift)) {
            if (typed_.size() < kMaxTyped) {
                typed_.push_back(platform::AsciiUpper(c));
                Rematch();
            }
            // At the length limit the character is dropped, but the key still counts as used, so
            // it does not close the list.
            return true;
        }
        const int last = static_cast<int>(entries_.size()) - 1;
        switch (key) {
            case common::VK_BACK:
                // There is something to remove: the list opens with one character and closes as
                // soon as the last one is deleted.
                typed_.pop_back();
                if (typed_.empty()) {
                    Close();
                } else {
                    Rematch();
                }
                return true;
            case common::VK_UP: MoveSelection(-1, last); return true;
            case common::VK_DOWN: MoveSelection(1, last); return true;
            case common::VK_PRIOR: MoveSelection(-kPageLines, last); return true;
            case common::VK_NEXT: MoveSelection(kPageLines, last); return true;
            case common::VK_RETURN: Choose(selected_); return true;
            case common::VK_ESCAPE: Close(); return true;
            default: Close(); return false;
        }
    }

    void MoveSelection(int step, int last) {
        if (last < 0) return;
        // The selection stops at the ends instead of wrapping. With four entries and the third
        // selected, Page Down asks for 12 and gets 3, the last.
        selected_ = std::clamp(selected_ + step, 0, last);
        Show();
    }

    void Rematch() {
        entries_.clear();
        std::string exact;
        if (verbary_) {
            // A command typed in full comes first and is therefore the one Enter runs, since the
            // selection starts at the top.
            exact = verbary_->Find(typed_);
            if (!exact.empty()) entries_.push_back({THintEntry::Command, exact, {}, 0, 0});
        }
        for (int group = 0; group < kMovingAverageGroups; ++group) {
            std::string code = "MA" + std::to_string(group);
            // "M" and "MA" list all six groups, "MA3" only the one.
            if (platform::StartsWithNoCase(code, typed_)) entries_.push_back({THintEntry::MAGroup, code, {}, 0, group});
        }
        // Securities fill the room left before the partly typed commands are added, so with many
        // matches those commands may not appear.
        AddSecurities();
        if (verbary_) {
            for (std::string& code : verbary_->Search(typed_)) {
                if (Full()) break;
                // The exact command is already at the top. Both searches give the registered
                // spelling, so a plain comparison finds it.
                if (code != exact) entries_.push_back({THintEntry::Command, std::move(code), {}, 0, 0});
            }
        }
        if (entries_.size() > static_cast<std::size_t>(kMaxEntries)) entries_.resize(kMaxEntries);
        selected_ = entries_.empty() ? -1 : 0;
        Show();
    }

    void AddSecurities() {
        if (!tickerbook_) return;
        RefreshIndex();
        // The sizes are unsigned, so without the minimum a list beyond the limit would wrap to a
        // huge room instead of 0.
        const std::size_t room = static_cast<std::size_t>(kMaxEntries) - std::min(entries_.size(), std::size_t{kMaxEntries});
        index_.Find(typed_, room, ranks_);
        for (std::uint32_t rank : ranks_) {
            const TypedCodeIndex::Row& row = index_.At(rank);
            entries_.push_back({THintEntry::Security, row.code, Utf8Name(rank), row.innerCode, 0});
        }
    }

    // Indexes the code table again when a load has replaced it since the last index. A load during
    // the indexing leaves the older version noted, so the next key indexes once more.
    void RefreshIndex() {
        const std::uint64_t version = tickerbook_->GetVersion();
        if (indexed_ && version == indexedVersion_) return;
        // A negative count is treated as an empty table.
        std::vector<common::TTickerbookItem> items(static_cast<std::size_t>(std::max(tickerbook_->GetCount(), 0)));
        std::size_t got = 0;
        while (got < items.size() && tickerbook_->GetItem(static_cast<int>(got), items[got])) ++got;
        // Reading stops at the first item the table does not give. If 1000 were announced and the
        // 991st fails, 990 are indexed and the blank rest is cut off.
        items.resize(got);
        index_.Build(items, kKindOrder, kMaxEntries);
        // Ranks belong to one build of the index, so names kept under the old ranks must go with
        // it.
        utf8Names_.assign(index_.Size(), std::nullopt);
        indexedVersion_ = version;
        indexed_ = true;
    }

    // Names are turned into UTF-8 the first time they are shown.
    const std::string& Utf8Name(std::uint32_t rank) {
        auto& name = utf8Names_[rank];
        if (!name) name = platform::GbToUtf8(index_.At(rank).gbName);
        return *name;
    }

    bool Full() const { return entries_.size() >= static_cast<std::size_t>(kMaxEntries); }

    void Show() {
        if (view_) view_->ShowHints(typed_, entries_, selected_, x_, y_);
    }

    // Unlike Fire, this leaves the key as it is: the handler gets it by reference and decides
    // whether to set it to 0.
    static void Pass(const common::TKeyDownHandler& handler, std::uint16_t& key, TShiftState shift) {
        if (!handler) return;
        auto copy = handler;
        copy(key, shift);
    }
    static void Fire(const std::function<void()>& handler, std::uint16_t& key) {
        if (!handler) return;
        // The key is used up only when there is a handler. Without one it stays set for whoever
        // handles it next.
        key = 0;
        auto copy = handler;
        copy();
    }

    std::shared_ptr<common::ITickerbook> tickerbook_;
    std::shared_ptr<common::IVerbary> verbary_;
    std::function<void(const common::TTickerbookItem&)> onSecurity_;
    common::TKeyDownHandler onFunctionKey_;
    common::TKeyDownHandler onNavigationKey_;
    std::function<void()> onDeleteKey_;
    std::function<void()> onEscape_;
    std::function<void()> onRefreshPanel_;
    std::function<void()> onEnter_;
    std::function<void()> onTogglePanel_;
    std::function<void(int)> onMAGroup_;

    // Not owned. The view has to be taken out with SetView(nullptr) before it is destroyed.
    common::IHintwispView* view_ = nullptr;
    int x_ = 0;
    int y_ = 0;
    bool open_ = false;
    std::string typed_;
    std::vector<THintEntry> entries_;
    // An index into entries_, or -1 exactly when there are no entries.
    int selected_ = -1;

    TypedCodeIndex index_;
    bool indexed_ = false;
    std::uint64_t indexedVersion_ = 0;
    std::vector<std::optional<std::string>> utf8Names_;  // by rank
    // Filled anew by each search; kept as a member so that its memory is used again from key to
    // key.
    std::vector<std::uint32_t> ranks_;
};

}  // namespace
}  // namespace outside

namespace common {

std::shared_ptr<IHintwisp> CreateHintwispObject() { return std::make_shared<outside::Hintwisp>(); }

}  // namespace common

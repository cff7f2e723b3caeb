// The keyboard menu page's menu: its tree of pages and entries, keys, hit test and commands.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace velmora {

// One entry or page of the menu; an entry with children is a page.
struct TMenuItem {
    TMenuItem* parent = nullptr;
    int group = 0;            // a page of the root: its position there; an entry: its page's position
    std::string caption;      // UTF-8
    int command = 0;
    std::string spare;        // always empty
    int selected = -1;        // the selected child, -1 for none
    std::vector<std::unique_ptr<TMenuItem>> children;

    int Count() const { return static_cast<int>(children.size()); }
    TMenuItem& Child(int i) const { return *children.at(static_cast<std::size_t>(i)); }
    bool IsPage() const { return !children.empty(); }
};

// The menu's root pages, by position.
enum TMenuPage : int { kIndexPage = 0, kMarketListPage = 1, kBoardPage = 2 };

// What an entry runs.
struct TMenuRun {
    enum Kind { None, IndexChart, MarketList, CustomBoard, MultiChart, Exit } kind = None;
    int value = 0;            // the market list, the board's position
    std::int64_t code = 0;    // the index
};

// The commands: 1 to 6 on the root, 3100-3113 the index charts, 3200-3210 the market lists,
// 3300 + n the custom boards.
TMenuRun RunOf(int command);

// Where the last paint put the columns; the hit test reads it.
struct TMenuLayout {
    static constexpr int kFirstRowTop = 80;
    static constexpr int kTitleTop = 20;
    static constexpr int kMarkerLeft = 35;  // left of the column
    static constexpr int kMarkerDown = 5;   // below the row top
    static constexpr int kRightColumnRows = 12;  // the index page's left column holds 12 entries
    static constexpr int kIndexColumnGap = 40;

    int rowHeight = 1;
    int columnWidth = 0;
    int left = 0;        // the column (on the index page the left one)
    int rightLeft = 0;   // the index page's right column
};

class TKeyboardMenu {
public:
    TKeyboardMenu();

    TMenuItem& Root() { return root_; }
    TMenuItem& Current() { return *current_; }
    const TMenuItem& Current() const { return *current_; }
    bool OnRoot() const { return current_ == &root_; }
    // Which root page is current, -1 on the root.
    int CurrentPage() const { return OnRoot() ? -1 : current_->group; }

    // A new showing: the root with its first entry selected.
    void Reset();
    // The custom-board page's entries, one per board name (UTF-8).
    void SetBoards(const std::vector<std::string>& names);
    const std::vector<std::string>& Boards() const { return boards_; }

    // Escape: back to the parent page with the page left selected; false on the root.
    bool Escape();
    // Left, Up, Right, Down (37-40): moves the selection; false for other keys or no move.
    bool Arrow(int key);
    // Opens the selected entry: a page becomes current (selection 0) and nothing is returned; an
    // entry without children is returned to be run. Returns nullptr when nothing is selected.
    const TMenuItem* Open();
    // Selects entry `index` of the current page; returns whether it already was the selection.
    bool Select(int index);

    // The entry of the current page under (x, y), -1 for none.
    int HitTest(int x, int y, const TMenuLayout& layout) const;

    // The title of the current page: the root's caption, a page's without its leading number.
    std::string Title() const;

private:

    TMenuItem root_;
    TMenuItem* current_ = &root_;
    std::vector<std::string> boards_;
};

// A caption without its leading number and the separator after it ("1、大盘分析" -> "大盘分析").
std::string WithoutLeadingNumber(const std::string& caption);

}  // namespace velmora

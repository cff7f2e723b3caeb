// The keyboard menu page's menu tree and its rules.
#include "quote/lists/keyboardmenu/KeyboardMenu.h"

#include <algorithm>
#include <array>

#include "common/InnerCode.h"

namespace velmora {
namespace {

// Builds a two-level menu tree and turns an entry's command number into the action to run. The
// constructor fills the fixed pages, SetBoards refills the board page, and RunOf maps command
// ranges back to table rows or board positions. Keys and mouse work on one shared state: the
// current page and the selected child stored in it. Open and Escape move between pages, while
// Arrow and Select change the selection, so HitTest and Title follow whichever page is current.
constexpr int kIndexCommand = 3100;
constexpr int kMarketListCommand = 3200;
constexpr int kBoardCommand = 3300;
constexpr int kLastBoardCommand = 3399;

// A row's position is its offset from kIndexCommand, so row 13 runs as 3113; moving a row changes
// its command, and the number in its caption has to follow.
struct IndexRow {
    const char* caption;
    const char* code;
    std::uint8_t market;
};
constexpr std::array<IndexRow, 14> kIndexes{{
    {"1、上证指数", "000001", common::kMarketShanghai},
    {"2、上证180指数", "000010", common::kMarketShanghai},
    {"3、上证A股指数", "000002", common::kMarketShanghai},
    {"4、上证B股指数", "000003", common::kMarketShanghai},
    {"5、上证50 指数", "000016", common::kMarketShanghai},
    {"6、上证基金指数", "000011", common::kMarketShanghai},
    {"7、上证新综指数", "000008", common::kMarketShanghai},
    {"8、上证红利指数", "000015", common::kMarketShanghai},
    {"9、深证成份指数", "399001", common::kMarketShenzhen},
    {"10.深证100指数", "399004", common::kMarketShenzhen},
    {"11.深证综合指数", "399106", common::kMarketShenzhen},
    {"12.深证A股指数", "399002", common::kMarketShenzhen},
    {"13.深证B股指数", "399003", common::kMarketShenzhen},
    {"14.沪深300指数", "000300", common::kMarketShanghai},
}};

struct ListRow {
    const char* caption;
    int kind;
};
constexpr std::array<ListRow, 11> kMarketLists{{
    {"1、指数", 12},
    {"2、上证A股", 0},
    {"3、上证B股", 1},
    {"4、上证基金", 2},
    {"5、上证债券", 3},
    {"6、上证权证", 4},
    {"7、深证A股", 5},
    {"8、深证B股", 6},
    {"9、深证基金", 7},
    {"10.深证债券", 8},
    {"11.深证权证", 9},
}};
// Kept out of kMarketLists because the root's own entry, command 4, runs it.
constexpr int kOwnStockList = 11;

// The reference stays valid while the parent gains more children: the vector may move its
// pointers, but the items stay where they are on the heap. The constructor relies on this for
// `indexes` and `lists`.
TMenuItem& AddChild(TMenuItem& parent, int group, std::string caption, int command) {
    auto item = std::make_unique<TMenuItem>();
    item->parent = &parent;
    item->group = group;
    item->caption = std::move(caption);
    item->command = command;
    parent.children.push_back(std::move(item));
    return *parent.children.back();
}

}  // namespace

TMenuRun RunOf(int command) {
    if (command >= kIndexCommand && command < kIndexCommand + static_cast<int>(kIndexes.size())) {
        const IndexRow& row = kIndexes[static_cast<std::size_t>(command - kIndexCommand)];
        return {.kind = TMenuRun::IndexChart, .code = common::InnerCodeOf(row.code, row.market, common::kKindIndex)};
    }
    if (command >= kMarketListCommand && command < kMarketListCommand + static_cast<int>(kMarketLists.size()))
        return {.kind = TMenuRun::MarketList, .value = kMarketLists[static_cast<std::size_t>(command - kMarketListCommand)].kind};
    if (command >= kBoardCommand && command <= kLastBoardCommand) return {.kind = TMenuRun::CustomBoard, .value = command - kBoardCommand};
    // Commands 1 to 3 belong to the root's pages and fall to the default, whose kind is None.
    switch (command) {
        case 4: return {.kind = TMenuRun::MarketList, .value = kOwnStockList};
        case 5: return {.kind = TMenuRun::MultiChart};
        case 6: return {.kind = TMenuRun::Exit};
        default: return {};
    }
}

TKeyboardMenu::TKeyboardMenu() {
    root_.caption = "澜石投资信息平台";
    TMenuItem& indexes = AddChild(root_, 0, "1、大盘分析", 1);
    // The group passed for a root child must equal its position, since Escape writes it back as
    // the root's selection and CurrentPage compares it with TMenuPage.
    TMenuItem& lists = AddChild(root_, 1, "2、分类报价", 2);
    AddChild(root_, 2, "3、自定板块", 3);
    AddChild(root_, 3, "4、自选股　", 4);
    AddChild(root_, 4, "5、多股同列", 5);
    AddChild(root_, 5, "6、退出系统", 6);
    for (std::size_t i = 0; i < kIndexes.size(); ++i)
        AddChild(indexes, 0, kIndexes[i].caption, kIndexCommand + static_cast<int>(i));
    for (std::size_t i = 0; i < kMarketLists.size(); ++i)
        AddChild(lists, 1, kMarketLists[i].caption, kMarketListCommand + static_cast<int>(i));
    Reset();
}

// Selections inside the pages need no reset, because Open sets a page's selection to 0 on entering
// it.
void TKeyboardMenu::Reset() {
    current_ = &root_;
    root_.selected = 0;
}

void TKeyboardMenu::SetBoards(const std::vector<std::string>& names) {
    boards_ = names;
    // The page item itself survives and just its entries are replaced, so current_ stays valid
    // even while this page is shown.
    TMenuItem& page = root_.Child(kBoardPage);
    page.children.clear();
    page.selected = -1;
    // Commands 3300 to 3399 leave room for 100 entries; further names stay in boards_ but get no
    // entry.
    const int count = std::min<int>(static_cast<int>(names.size()), kLastBoardCommand - kBoardCommand + 1);
    for (int i = 0; i < count; ++i) AddChild(page, kBoardPage, names[static_cast<std::size_t>(i)], kBoardCommand + i);
}

bool TKeyboardMenu::Escape() {
    if (!current_->parent) return false;
    const int group = current_->group;
    current_ = current_->parent;
    current_->selected = group;
    return true;
}

bool TKeyboardMenu::Arrow(int key) {
    TMenuItem& page = *current_;
    const int count = page.Count();
    if (count == 0) return false;
    int next = page.selected;
    switch (key) {
        // Left and Right jump 12 entries, the height of the index page's left column, and stay put
        // when the target is outside the page. With 14 entries, Right takes 1 to 13 but leaves 2
        // alone; Up and Down wrap around instead.
        case 37: next = page.selected - 12 >= 0 ? page.selected - 12 : page.selected; break;
        case 38: next = page.selected <= 0 ? count - 1 : page.selected - 1; break;
        case 39: next = page.selected + 12 <= count - 1 ? page.selected + 12 : page.selected; break;
        case 40: next = page.selected >= count - 1 ? 0 : page.selected + 1; break;
        default: return false;
    }
    const bool moved = next != page.selected;
    page.selected = next;
    return moved;
}

const TMenuItem* TKeyboardMenu::Open() {
    TMenuItem& page = *current_;
    if (page.selected < 0 || page.selected >= page.Count()) return nullptr;
    TMenuItem& child = page.Child(page.selected);
    // A page without children counts as an entry, so an empty board page is returned with command
    // 3, which runs nothing.
    if (!child.IsPage()) return &child;
    current_ = &child;
    child.selected = 0;
    return nullptr;
}

bool TKeyboardMenu::Select(int index) {
    const bool already = current_->selected == index;
    current_->selected = index;
    return already;
}

int TKeyboardMenu::HitTest(int x, int y, const TMenuLayout& layout) const {
    const int count = current_->Count();
    const int row = (y - TMenuLayout::kFirstRowTop) / std::max(layout.rowHeight, 1);  // truncated toward zero
    const auto within = [&](int left) { return x >= left && x < left + layout.columnWidth; };
    if (CurrentPage() == kIndexPage) {
        int hit = -1;
        if (within(layout.left) && row >= 0 && row < TMenuLayout::kRightColumnRows) hit = row;
        else if (within(layout.rightLeft) && row >= 0) hit = row + TMenuLayout::kRightColumnRows;
        return hit < count ? hit : -1;
    }
    if (within(layout.left) && row >= 0 && row < count) return row;
    return -1;
}

std::string TKeyboardMenu::Title() const {
    return OnRoot() ? root_.caption : WithoutLeadingNumber(current_->caption);
}

// "10.深证100指数" loses its first three bytes; a caption that doesn't start with a digit comes back
// whole. The comma "、" takes several bytes in UTF-8, so it is compared as a string.
std::string WithoutLeadingNumber(const std::string& caption) {
    std::size_t at = 0;
    while (at < caption.size() && caption[at] >= '0' && caption[at] <= '9') ++at;
    if (at == 0) return caption;
    static const std::string kComma = "、";
    if (caption.compare(at, kComma.size(), kComma) == 0) at += kComma.size();
    else if (at < caption.size() && caption[at] == '.') ++at;
    return caption.substr(at);
}

}  // namespace velmora

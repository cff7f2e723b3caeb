// The keyboard menu page: the menu tree, keys, hit test, commands, the custom-board page and the
// painted page, offscreen.
#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QTest>

#include "common/InnerCode.h"
#include "outside/TempRoot.h"
#include "platform/GbText.h"
#include "quote/hub/store/CustomStockFile.h"
#include "quote/lists/keyboardmenu/KeyboardMenu.h"
#include "quote/lists/keyboardmenu/KeyboardMenuView.h"

namespace {

using namespace velmora;

// Checks the keyboard menu in two layers. TKeyboardMenu is tested as a plain object: Select() and
// Open() walk the tree, Arrow() and HitTest() find entries, Escape() goes back, and RunOf() turns
// an entry's command number into an action. Then the TfrmDosMenu widget gets real key presses and
// clicks, while recorders take the commands, the keys it passes on and the browse list. Board and
// own-stock files are written to a temporary root folder, and the page reads them when an entry is
// opened, so a test can change them between two key presses.
std::vector<std::pair<std::string, int>> Entries(const TMenuItem& page) {
    std::vector<std::pair<std::string, int>> entries;
    for (const auto& child : page.children) entries.emplace_back(child->caption, child->command);
    return entries;
}

// Command numbers follow the position: root entries are 1 to 6, indexes 3100 plus the entry, lists
// 3200 plus the entry, and boards 3300 plus the entry. Inserting an entry therefore shifts the
// commands of all entries after it on that page.
TEST(KeyboardMenu, TheTreeHasSixRootEntriesFourteenIndexesAndElevenLists) {
    TKeyboardMenu menu;
    EXPECT_EQ(menu.Root().caption, "澜石投资信息平台");
    // Captions are compared to the last character, including the full-width space that ends the
    // fourth one.
    EXPECT_EQ(Entries(menu.Root()), (std::vector<std::pair<std::string, int>>{
                                        {"1、大盘分析", 1}, {"2、分类报价", 2}, {"3、自定板块", 3},
                                        {"4、自选股　", 4}, {"5、多股同列", 5}, {"6、退出系统", 6}}));
    const TMenuItem& indexes = menu.Root().Child(0);
    ASSERT_EQ(indexes.Count(), 14);
    EXPECT_EQ(indexes.Child(9).caption, "10.深证100指数");
    EXPECT_EQ(indexes.Child(13).command, 3113);
    // Compares addresses: the parent link must point at the node in the tree, not at a copy of it.
    EXPECT_EQ(indexes.Child(13).parent, &indexes);
    const TMenuItem& lists = menu.Root().Child(1);
    ASSERT_EQ(lists.Count(), 11);
    EXPECT_EQ(lists.Child(0).caption, "1、指数");
    EXPECT_EQ(lists.Child(10).command, 3210);
    EXPECT_EQ(lists.Child(10).group, 1);
    EXPECT_EQ(menu.Root().Child(2).Count(), 0);  // no boards before the page is opened
}

TEST(KeyboardMenu, EntriesRunTheirCommands) {
    // The six digits of a security are written as hex digits in the low half, 399001 as 0x399001.
    // The page test further down expects this same code for command 3108.
    const auto index = [](std::int32_t low, std::int32_t high) { return common::MakeInnerCode(low, high); };
    struct Case {
        int command;
        TMenuRun::Kind kind;
        int value;
        std::int64_t code;
    };
    // Commands 3201 to 3210 map to lists 0 to 9, so the value is the command less 3201, while 3200
    // and 4 have values of their own, 12 and 11. Command 3 runs nothing because its entry opens a
    // page, and 3114 and 3211 lie one past the last entry of their pages.
    const Case cases[] = {
        {3100, TMenuRun::IndexChart, 0, index(0x000001, 0x01010101)},
        {3104, TMenuRun::IndexChart, 0, index(0x000016, 0x01010101)},
        {3108, TMenuRun::IndexChart, 0, index(0x399001, 0x01010102)},
        {3110, TMenuRun::IndexChart, 0, index(0x399106, 0x01010102)},
        {3113, TMenuRun::IndexChart, 0, index(0x000300, 0x01010101)},
        {3200, TMenuRun::MarketList, 12, 0},
        {3201, TMenuRun::MarketList, 0, 0},
        {3210, TMenuRun::MarketList, 9, 0},
        {4, TMenuRun::MarketList, 11, 0},
        {3300, TMenuRun::CustomBoard, 0, 0},
        {3305, TMenuRun::CustomBoard, 5, 0},
        {5, TMenuRun::MultiChart, 0, 0},
        {6, TMenuRun::Exit, 0, 0},
        {3, TMenuRun::None, 0, 0},
        {3114, TMenuRun::None, 0, 0},
        {3211, TMenuRun::None, 0, 0},
    };
    for (const Case& c : cases) {
        const TMenuRun run = RunOf(c.command);
        EXPECT_EQ(run.kind, c.kind) << c.command;
        EXPECT_EQ(run.value, c.value) << c.command;
        EXPECT_EQ(run.code, c.code) << c.command;
    }
}

TEST(KeyboardMenu, ArrowsWrapAndJumpColumnsEscapeReturnsToThePageLeft) {
    struct Case {
        const char* name;
        int page;  // root entry opened first, -1: the root
        int from;
        // Windows virtual key codes: 37 left, 38 up, 39 right, 40 down.
        int key;
        int to;
    };
    // The index page has twelve entries in its left column and two in the right, so left and right
    // move by 12: from 1 to 13 and back. From 2 the target would be 14, which does not exist, and
    // the selection stays. Up and down ignore the columns and wrap over the whole page.
    const Case cases[] = {
        {"down on the last entry", -1, 5, 40, 0},
        {"up on the first entry", -1, 0, 38, 5},
        {"left without a column to the left", -1, 3, 37, 3},
        {"right from 1 to the right column", 0, 1, 39, 13},
        {"right from 2: no entry 14", 0, 2, 39, 2},
        {"left from 13", 0, 13, 37, 1},
        {"down from 13 wraps", 0, 13, 40, 0},
    };
    for (const Case& c : cases) {
        TKeyboardMenu menu;
        if (c.page >= 0) {
            menu.Select(c.page);
            menu.Open();
        }
        // Set after Open(), because Current() is the page just opened and each page has a
        // selection of its own.
        menu.Current().selected = c.from;
        menu.Arrow(c.key);
        EXPECT_EQ(menu.Current().selected, c.to) << c.name;
    }
    TKeyboardMenu menu;
    menu.Select(1);
    // Null means that a page was opened and there is nothing to run.
    EXPECT_EQ(menu.Open(), nullptr);
    EXPECT_EQ(menu.Title(), "分类报价");
    menu.Current().selected = 7;
    // The result tells whether Escape was used up. On the root it is false, and the widget then
    // passes the key on.
    EXPECT_TRUE(menu.Escape());
    EXPECT_TRUE(menu.OnRoot());
    // The root marks the entry of the page just left, so Enter would open that page again.
    EXPECT_EQ(menu.Root().selected, 1);
    EXPECT_FALSE(menu.Escape());  // the root stays
}

TEST(KeyboardMenu, HitTestTruncatesRowsTowardZeroAndKnowsBothIndexColumns) {
    // Round numbers for the cases: the left column covers x from 300 up to but not including 500,
    // the right one starts at 700, and the first row starts at y = 80.
    const TMenuLayout layout{.rowHeight = 40, .columnWidth = 200, .left = 300, .rightLeft = 700};
    struct Case {
        int page, x, y, hit;
    };
    // The row is (y - 80) / 40 in integer division: y = 45 gives -35 / 40 = 0, a hit on the first
    // row, while y = 39 gives -41 / 40 = -1, a miss. In the right column twelve is added, so y =
    // 120 is entry 13. Row 12 of the left column is a miss even though the index page has an entry
    // 12, because that one is drawn on the right.
    const Case cases[] = {
        {-1, 310, 80, 0},         {-1, 310, 45, 0},  // less than a row above the first: row 0
        {-1, 310, 39, -1},        {-1, 299, 100, -1}, {-1, 500, 100, -1}, {-1, 499, 285, 5},
        {-1, 310, 80 + 240, -1},  {0, 310, 80 + 11 * 40, 11}, {0, 310, 80 + 12 * 40, -1},
        {0, 710, 81, 12},         {0, 710, 80 + 40, 13},      {0, 710, 80 + 80, -1},
        {0, 600, 100, -1},        {1, 310, 80 + 10 * 40, 10}, {1, 310, 80 + 11 * 40, -1},
    };
    for (const Case& c : cases) {
        TKeyboardMenu menu;
        if (c.page >= 0) {
            menu.Select(c.page);
            menu.Open();
        }
        EXPECT_EQ(menu.HitTest(c.x, c.y, layout), c.hit) << c.page << " " << c.x << "," << c.y;
    }
}

TEST(KeyboardMenu, PageTitlesLoseTheirLeadingNumberAsCharacters) {
    // The separator after the digits goes as one whole character: the dot is one byte but "、" is
    // three in UTF-8, and removing a single byte would leave broken text. A caption without
    // leading digits stays as it is, and one of digits alone becomes empty.
    const std::pair<const char*, const char*> cases[] = {
        {"1、大盘分析", "大盘分析"}, {"10.深证债券", "深证债券"}, {"澜石投资信息平台", "澜石投资信息平台"}, {"12", ""}};
    for (const auto& [caption, title] : cases) EXPECT_EQ(WithoutLeadingNumber(caption), title) << caption;
}

// --- The page ------------------------------------------------------------------------------------------

class CommandRecorder : public ICommandSink {
public:
    // Accepts each command without running it, so even the exit command leaves the test process
    // alive.
    bool Execute(const TCommand& command) override {
        commands.push_back(command);
        return true;
    }
    std::vector<TCommand> commands;
};

// Receives the keys the page has no use for. It leaves the key unchanged, although the reference
// would let a sink alter it.
class KeyRecorder : public IKeySink {
public:
    void HandleKeyDown(std::uint16_t& key, common::TShiftState) override { keys.push_back(key); }
    std::vector<std::uint16_t> keys;
};

// Gives each test a shown page over a fresh root folder. The page holds pointers to the recorders
// and callbacks into the fixture, so it must go first.
class KeyboardMenuPage : public TempRootTest {
protected:
    void SetUp() override {
        // Comes first because the page finds its files through root_.
        TempRootTest::SetUp();
        TKeyboardMenuLinks links;
        links.commands = &commands_;
        // Asks for the folder at each call instead of storing a copy in the links.
        links.rootFolder = [this] { return root_; };
        // Copies the codes, since a span only views memory that belongs to the caller.
        links.setBrowseList = [this](std::span<const std::int64_t> codes) { browse_.assign(codes.begin(), codes.end()); };
        page_ = std::make_unique<TfrmDosMenu>(std::move(links));
        page_->SetKeySink(&keys_);
        page_->resize(1000, 700);
        page_->show();
        // Painting works out the layout, which ClickEntry() needs to aim its clicks.
        page_->PaintMenu();
    }
    void TearDown() override {
        // Destroys the page while the recorders and the folder it refers to still exist.
        page_.reset();
        TempRootTest::TearDown();
    }
    void Key(Qt::Key key) { QTest::keyClick(page_.get(), key); }
    // Writes a group file in the format the page reads, with names converted from UTF-8 to GB and
    // counts taken from the lists so that they agree. A failed save ends only this helper; the
    // calling test runs on with its failure recorded.
    void WriteGroups(const char* file, const std::vector<std::pair<std::string, std::vector<std::int64_t>>>& groups) {
        TCustomStockData data;
        for (const auto& [name, keys] : groups)
            data.groups.push_back({platform::Utf8ToGb(name), static_cast<std::int32_t>(keys.size()), keys});
        data.count = static_cast<std::int32_t>(data.groups.size());
        ASSERT_TRUE(TCustomStockFile::SaveToFile(platform::ResolvePath(root_, file), data));
    }
    // Clicks the middle of entry `i` of the current page's (left) column.
    void ClickEntry(int i) {
        // Read anew at each call because the column width can differ from page to page. With rows
        // 40 high, entry 1 is clicked at y = 80 + 40 + 20 = 140.
        const TMenuLayout& layout = page_->Layout();
        QTest::mouseClick(page_.get(), Qt::LeftButton, {},
                          QPoint(layout.left + layout.columnWidth / 2, 80 + i * layout.rowHeight + layout.rowHeight / 2));
    }

    CommandRecorder commands_;
    KeyRecorder keys_;
    std::vector<std::int64_t> browse_;
    std::unique_ptr<TfrmDosMenu> page_;
};

TEST_F(KeyboardMenuPage, EnterOpensAPageAndRunsAnIndexChartKeepingTheKeysItUsed) {
    Key(Qt::Key_Return);
    EXPECT_EQ(page_->Menu().CurrentPage(), kIndexPage);
    // Eight steps down from entry 0 reach entry 8, command 3108, which is the index 399001.
    for (int i = 0; i < 8; ++i) Key(Qt::Key_Down);
    Key(Qt::Key_Return);
    ASSERT_EQ(commands_.commands.size(), 1u);
    EXPECT_EQ(commands_.commands[0].id, TCommandId::ShowSecurityChart);
    EXPECT_EQ(commands_.commands[0].code, common::InnerCodeOf("399001", common::kMarketShenzhen, common::kKindIndex));
    EXPECT_EQ(commands_.commands[0].value, 0);
    EXPECT_EQ(page_->Menu().CurrentPage(), kIndexPage);  // running keeps the page
    Key(Qt::Key_Escape);
    EXPECT_TRUE(page_->Menu().OnRoot());
    Key(Qt::Key_Escape);  // on the root Esc goes on to the command hub
    Key(Qt::Key_1);
    // Only two keys arrive: Enter, the arrows and the first Escape were used by the page itself.
    EXPECT_EQ(keys_.keys, (std::vector<std::uint16_t>{common::VK_ESCAPE, '1'}));
}

TEST_F(KeyboardMenuPage, TheFirstClickSelectsAndTheSecondOpens) {
    ClickEntry(1);
    EXPECT_TRUE(page_->Menu().OnRoot());
    EXPECT_EQ(page_->Menu().Root().selected, 1);
    ClickEntry(1);
    EXPECT_EQ(page_->Menu().CurrentPage(), kMarketListPage);
    // The page has just opened with another entry selected, so it again takes one click to select
    // and one to run. Entry 6 is command 3206, hence list 5.
    ClickEntry(6);
    ClickEntry(6);
    ASSERT_EQ(commands_.commands.size(), 1u);
    EXPECT_EQ(commands_.commands[0].id, TCommandId::ShowMarketList);
    EXPECT_EQ(commands_.commands[0].value, 5);
    QTest::mouseClick(page_.get(), Qt::LeftButton, {}, QPoint(5, 5));  // no entry: nothing
    EXPECT_EQ(page_->Menu().Current().selected, 6);
}

TEST_F(KeyboardMenuPage, TheBoardPageIsReloadedOnOpeningAndFitsTheWidestName) {
    page_->Menu().Root().selected = 2;
    Key(Qt::Key_Return);  // no board file: the root stays, nothing runs
    EXPECT_TRUE(page_->Menu().OnRoot());
    EXPECT_TRUE(commands_.commands.empty());

    WriteGroups("Data\\Group\\CustomBoard.dat", {{"一个相当长的自定义板块名称", {1}}, {"短", {2}}});
    Key(Qt::Key_Return);
    ASSERT_EQ(page_->Menu().CurrentPage(), kBoardPage);
    EXPECT_EQ(Entries(page_->Menu().Current()),
              (std::vector<std::pair<std::string, int>>{{"一个相当长的自定义板块名称", 3300}, {"短", 3301}}));
    // The reload changes the entries, and the layout follows only with the next paint.
    page_->PaintMenu();
    EXPECT_GT(page_->Layout().columnWidth, 4 * page_->Layout().rowHeight);  // the long name, not "短"
    Key(Qt::Key_Down);
    Key(Qt::Key_Return);
    ASSERT_EQ(commands_.commands.size(), 1u);
    EXPECT_EQ(commands_.commands[0].id, TCommandId::ShowCustomBoard);
    // The value is the board's position in the file, 3301 - 3300.
    EXPECT_EQ(commands_.commands[0].value, 1);

    // A missing file keeps the boards loaded before.
    std::filesystem::remove(platform::ResolvePath(root_, "Data\\Group\\CustomBoard.dat"));
    // Escape leaves the root on the board entry, so the Enter after it opens the page again and
    // tries another load.
    Key(Qt::Key_Escape);
    Key(Qt::Key_Return);
    EXPECT_EQ(page_->Menu().Current().Count(), 2);
}

TEST_F(KeyboardMenuPage, OwnStocksMultiChartAndExitRunTheirCommands) {
    // The argument is the position on the root, one less than the number in the caption: 4 is
    // "5、多股同列". Each run starts from the root with an empty command list, so a count of 1 belongs
    // to that run alone.
    const auto run = [&](int entry) {
        commands_.commands.clear();
        page_->Menu().Reset();
        page_->Menu().Root().selected = entry;
        Key(Qt::Key_Return);
    };
    run(4);  // no own-stock file: nothing
    EXPECT_TRUE(commands_.commands.empty());
    WriteGroups("Data\\Group\\ZXG.dat", {{"自选股", {}}});
    run(4);  // an empty first group: nothing
    EXPECT_TRUE(commands_.commands.empty());
    WriteGroups("Data\\Group\\ZXG.dat", {{"自选股", {11, 12}}});
    run(4);
    ASSERT_EQ(commands_.commands.size(), 1u);
    EXPECT_EQ(commands_.commands[0].id, TCommandId::ShowMultiGraph);
    // The codes travel through the setBrowseList link; the command only says which view to show.
    EXPECT_EQ(browse_, (std::vector<std::int64_t>{11, 12}));
    run(3);
    ASSERT_EQ(commands_.commands.size(), 1u);
    EXPECT_EQ(commands_.commands[0].id, TCommandId::ShowMarketList);
    EXPECT_EQ(commands_.commands[0].value, 11);
    run(5);
    ASSERT_EQ(commands_.commands.size(), 1u);
    EXPECT_EQ(commands_.commands[0].id, TCommandId::ExitProgram);
}

TEST_F(KeyboardMenuPage, ThePageShowsAnAquaTitleYellowEntriesAndTheMarker) {
    page_->Menu().Root().selected = 0;
    Key(Qt::Key_Return);
    Key(Qt::Key_Right);  // entry 12, in the right column
    const QImage image = page_->grab().toImage();
    // Counts exact colour matches, so blended edge pixels are left out and the thresholds are only
    // lower bounds. QRect's bottom() and right() are inclusive, hence the <=, and the area is
    // clipped to the picture.
    const auto count = [&](QRect area, QColor color) {
        int n = 0;
        for (int y = std::max(area.top(), 0); y <= area.bottom() && y < image.height(); ++y)
            for (int x = std::max(area.left(), 0); x <= area.right() && x < image.width(); ++x) n += image.pixelColor(x, y) == color;
        return n;
    };
    EXPECT_GT(count({0, 0, image.width(), 60}, QColor(0, 255, 255)), 20);
    const TMenuLayout& layout = page_->Layout();
    // No entry is cut off: "6、上证基金指数" is wider than "10.上证基金指数" in our fonts.
    const QFontMetrics metrics(TfrmDosMenu::EntryFont());
    for (const auto& child : page_->Menu().Current().children)
        EXPECT_LE(metrics.horizontalAdvance(QString::fromStdString(child->caption)), layout.columnWidth) << child->caption;
    EXPECT_GT(count({layout.left, 80, layout.columnWidth, 12 * layout.rowHeight}, QColor(255, 255, 0)), 200);
    EXPECT_GT(count({layout.rightLeft, 80, layout.columnWidth, 2 * layout.rowHeight}, QColor(255, 255, 0)), 20);
    const QRect marker = page_->MarkerRect();
    // Entry 12 is the first row of the right column, so the marker sits 35 pixels left of that
    // column and 5 below the row's top at 80.
    EXPECT_EQ(marker.topLeft(), QPoint(layout.rightLeft - 35, 80 + 5));
    EXPECT_GT(count(marker, QColor(0xFF, 0x30, 0x30)), 20);
    EXPECT_EQ(image.pixelColor(image.width() - 2, image.height() - 2), QColor(Qt::black));
    // Saves pictures for viewing only when the variable is set. The folder must exist already,
    // since save() does not create it and the check would then fail.
    if (const QByteArray folder = qgetenv("VELMORA_PICTURES_DIR"); !folder.isEmpty()) {
        EXPECT_TRUE(image.save(folder + "/keyboard-menu-indexes.png"));
        Key(Qt::Key_Escape);
        EXPECT_TRUE(page_->grab().toImage().save(folder + "/keyboard-menu.png"));
    }
}

}  // namespace

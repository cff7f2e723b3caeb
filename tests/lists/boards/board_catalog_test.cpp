// The catalogue tree's placement, the code-list file names (also hostile ones) and the conversion of
// a system board into a custom board.
#include "quote/lists/boards/BoardCatalog.h"

#include <gtest/gtest.h>

#include <fstream>

#include "lists/boards/BoardsTestSupport.h"
#include "platform/Paths.h"

namespace {

using namespace velmora;
using boardstest::BoardsTest;

// The catalogue as the simulator's: 行业板块 (1) and 地区板块 (2) at the top, their boards below by parent id.
TEST(CatalogTree, EachEntryHangsUnderItsParentIdWhereverItStands) {
    struct Entry {
        std::int32_t id, parent;
        std::uint8_t level;
    };
    struct Case {
        const char* what;
        std::vector<Entry> entries;
        std::vector<int> parents;
    };
    const Case cases[] = {
        {"industries under 行业板块 though listed after the regions",
         {{1, 0, 1}, {2, 0, 1}, {20, 2, 2}, {21, 2, 2}, {10, 1, 2}, {11, 1, 2}},
         {-1, -1, 1, 1, 0, 0}},
        {"a parent listed after its child", {{10, 1, 2}, {1, 0, 1}, {100, 10, 3}}, {1, -1, 0}},
        {"an unknown parent goes to the top", {{1, 0, 1}, {10, 7, 2}}, {-1, -1}},
        {"a top-level entry stays at the top whatever its parent", {{1, 0, 1}, {2, 1, 1}}, {-1, -1}},
        {"a parent loop is cut at the top", {{1, 2, 2}, {2, 1, 2}, {3, 1, 3}}, {-1, 0, 0}},
        {"its own parent", {{5, 5, 2}}, {-1}},
        {"nothing", {}, {}},
    };
    for (const Case& c : cases) {
        TBoardCatalogs entries;
        for (const Entry& e : c.entries)
            entries.push_back({.Id = e.id, .Name = "", .ParentId = e.parent, .Level = e.level, .Kind = 1});
        EXPECT_EQ(CatalogTreeParents(entries), c.parents) << c.what;
    }
}

TEST(BoardListFileName, StaysInsideTheGroupFolder) {
    struct Case {
        std::string name;
        std::string file;
    };
    const Case cases[] = {
        {"银行", "银行.lst"},
        {"../../etc/passwd", ".._.._etc_passwd.lst"},
        {"..", "_...lst"},
        {".", "_..lst"},
        {"", "_.lst"},
        {"a\\b:c*d?e\"f<g>h|i", "a_b_c_d_e_f_g_h_i.lst"},
        {std::string("tab\there\nnew\x7f", 13), "tab_here_new_.lst"},
        {"＊ST板块", "＊ST板块.lst"},
    };
    for (const Case& c : cases) {
        const std::string file = BoardListFileName(c.name);
        EXPECT_EQ(file, c.file) << c.name;
        const std::filesystem::path inside = std::filesystem::path("/g") / std::filesystem::u8path(file);
        EXPECT_EQ(inside.parent_path(), std::filesystem::path("/g")) << c.name;
    }
}

TEST_F(BoardsTest, ConvertingWritesTheCodeListAndAddsTheBoardOnce) {
    const std::filesystem::path boards = GroupFolder() / "CustomBoard.dat";
    const std::int64_t pufa = boardstest::CodeOf("600000"), vanke = boardstest::CodeOf("000002");
    const std::int64_t unknown = boardstest::Code(0x600999, 1, 2);
    auto known = [&](std::int64_t code) { return codeTable_->IndexOf(code) >= 0; };

    const TBoardConversion first =
        ConvertToCustomBoard(GroupFolder(), boards, platform::Utf8ToGb("*ST板块"), {pufa, unknown, vanke}, known);
    EXPECT_TRUE(first.added);
    EXPECT_EQ(first.message, QString());
    EXPECT_EQ(first.boardName, platform::Utf8ToGb("＊ST板块"));
    std::string list;
    ASSERT_TRUE(platform::ReadWholeFile(GroupFolder() / std::filesystem::u8path("＊ST板块.lst"), list));
    EXPECT_EQ(list, "600000\n600999\n000002\n");
    TCustomStockData data = Load(boards);
    ASSERT_EQ(data.groups.size(), 1u);
    EXPECT_EQ(data.groups[0].name, platform::Utf8ToGb("＊ST板块"));
    EXPECT_EQ(data.groups[0].keys, (std::vector<std::int64_t>{pufa, vanke}));  // only securities the code table knows

    // Again: refused, the boards unchanged, the code list written again.
    std::filesystem::remove(GroupFolder() / std::filesystem::u8path("＊ST板块.lst"));
    const TBoardConversion again =
        ConvertToCustomBoard(GroupFolder(), boards, platform::Utf8ToGb("*ST板块"), {pufa}, known);
    EXPECT_FALSE(again.added);
    EXPECT_EQ(again.message, QStringLiteral("此系统板块已经转换为自定义板块"));
    EXPECT_EQ(Load(boards).groups.size(), 1u);
    EXPECT_TRUE(std::filesystem::exists(GroupFolder() / std::filesystem::u8path("＊ST板块.lst")));

    // No limit here: an 11th board of more than 150 securities is added.
    std::vector<TCustomStock> ten;
    for (int i = 0; i < 10; ++i) ten.push_back({"b" + std::to_string(i), 0, {}});
    ASSERT_TRUE(TCustomStockFile::SaveToFile(boards, Groups(ten)));
    const std::vector<std::int64_t> big(200, pufa);
    EXPECT_TRUE(ConvertToCustomBoard(GroupFolder(), boards, "big", big, known).added);
    data = Load(boards);
    ASSERT_EQ(data.groups.size(), 11u);
    EXPECT_EQ(data.groups[10].keys.size(), 200u);

    // A hostile name writes its list inside the group folder only.
    EXPECT_TRUE(ConvertToCustomBoard(GroupFolder(), boards, "../escape", {pufa}, known).added);
    EXPECT_TRUE(std::filesystem::exists(GroupFolder() / ".._escape.lst"));
    EXPECT_FALSE(std::filesystem::exists(GroupFolder().parent_path() / "escape.lst"));

    // A board file that does not decode is never written over.
    { std::ofstream(boards, std::ios::binary | std::ios::trunc) << "garbage"; }
    const TBoardConversion damaged = ConvertToCustomBoard(GroupFolder(), boards, "new", {pufa}, known);
    EXPECT_FALSE(damaged.added);
    EXPECT_EQ(damaged.message, QStringLiteral("自定义板块文件无法读取，板块没有导入"));
    std::string bytes;
    ASSERT_TRUE(platform::ReadWholeFile(boards, bytes));
    EXPECT_EQ(bytes, "garbage");
    EXPECT_FALSE(std::filesystem::exists(GroupFolder() / "new.lst")) << "a list of a board that was not added";
}

// A board without a name (a catalogue node with a negative id, or a name of blanks) is refused:
// no "_.lst", no board without a name.
TEST_F(BoardsTest, ABoardWithoutANameIsRefused) {
    const std::filesystem::path boards = GroupFolder() / "CustomBoard.dat";
    auto known = [](std::int64_t) { return true; };
    for (const std::string name : {"", "  ", "\xA1\xA1"}) {  // the last a full-width blank
        const TBoardConversion refused = ConvertToCustomBoard(GroupFolder(), boards, name, {boardstest::CodeOf("600000")}, known);
        EXPECT_FALSE(refused.added);
        EXPECT_EQ(refused.message, QStringLiteral("板块名称为空，板块没有导入"));
    }
    EXPECT_FALSE(std::filesystem::exists(GroupFolder() / "_.lst"));
    EXPECT_FALSE(std::filesystem::exists(boards));
}

}  // namespace
